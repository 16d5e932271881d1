#pragma once
// dynamic_cast with the answer remembered per dynamic type. The UI asks every frame which of an
// object's components are graphics, filters, layout elements or handlers, and a cast across
// interfaces is slow. For one complete type the distance between its Component part and its T part
// never changes, so the first cast of a type records it and later ones only add it. Main thread only.
#include <climits>
#include <cstddef>
#include <typeinfo>
#include <cstdint>
#include <vector>

#include "engine/scene/Component.h"

namespace engine {

namespace detail {

// Dynamic type to offset, open addressing on the type's address: the UI asks this thousands of times
// a frame, and a probe here is a multiply and a compare where a hash map chases a bucket list.
class CastTable {
public:
    static constexpr std::ptrdiff_t kUnknown = PTRDIFF_MAX;
    std::ptrdiff_t Find(const std::type_info* type) const {
        for (size_t i = Home(type, m_Slots.size());; i = (i + 1) & (m_Slots.size() - 1)) {
            const Slot& s = m_Slots[i];
            if (s.type == type) return s.offset;
            if (!s.type) return kUnknown;
        }
    }
    void Insert(const std::type_info* type, std::ptrdiff_t offset) {
        if (2 * (m_Count + 1) > m_Slots.size()) Grow();
        Place(m_Slots, type, offset);
        ++m_Count;
    }

private:
    struct Slot {
        const std::type_info* type = nullptr;
        std::ptrdiff_t offset = 0;
    };
    static size_t Home(const std::type_info* type, size_t size) {
        auto h = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(type)) * 0x9E3779B97F4A7C15ull;
        return static_cast<size_t>(h >> 40) & (size - 1);
    }
    static void Place(std::vector<Slot>& slots, const std::type_info* type, std::ptrdiff_t offset) {
        size_t i = Home(type, slots.size());
        while (slots[i].type) i = (i + 1) & (slots.size() - 1);
        slots[i] = Slot{type, offset};
    }
    void Grow() {
        std::vector<Slot> bigger(m_Slots.size() * 2);
        for (const Slot& s : m_Slots)
            if (s.type) Place(bigger, s.type, s.offset);
        m_Slots.swap(bigger);
    }
    std::vector<Slot> m_Slots = std::vector<Slot>(64);
    size_t m_Count = 0;
};

}  // namespace detail

template <typename T>
T* ComponentCast(Component* c) {
    if (!c) return nullptr;
    constexpr std::ptrdiff_t kNotDerived = PTRDIFF_MIN;
    static detail::CastTable s_Offset;
    // The last type asked about answers first: runs of one type (rect transforms up a chain) are common.
    static const std::type_info* s_LastType = nullptr;
    static std::ptrdiff_t s_LastOffset = 0;
    const std::type_info* type = &typeid(*c);
    std::ptrdiff_t off;
    if (type == s_LastType) {
        off = s_LastOffset;
    } else {
        off = s_Offset.Find(type);
        if (off == detail::CastTable::kUnknown) {
            T* t = dynamic_cast<T*>(c);
            off = t ? reinterpret_cast<char*>(t) - reinterpret_cast<char*>(c) : kNotDerived;
            s_Offset.Insert(type, off);
        }
        s_LastType = type;
        s_LastOffset = off;
    }
    if (off == kNotDerived) return nullptr;
    return reinterpret_cast<T*>(reinterpret_cast<char*>(c) + off);
}

template <typename T>
const T* ComponentCast(const Component* c) {
    return ComponentCast<T>(const_cast<Component*>(c));
}

}  // namespace engine
