#pragma once
// dynamic_cast with the answer remembered per dynamic type. The UI asks every frame which of an
// object's components are graphics, filters, layout elements or handlers, and a cast across
// interfaces is slow. For one complete type the distance between its Component part and its T part
// never changes, so the first cast of a type records it and later ones only add it. Main thread only.
#include <climits>
#include <cstddef>
#include <typeinfo>
#include <unordered_map>

#include "engine/scene/Component.h"

namespace engine {

template <typename T>
T* ComponentCast(Component* c) {
    if (!c) return nullptr;
    constexpr std::ptrdiff_t kNotDerived = PTRDIFF_MIN;
    static std::unordered_map<const std::type_info*, std::ptrdiff_t> s_Offset;
    const std::type_info* type = &typeid(*c);
    auto it = s_Offset.find(type);
    if (it == s_Offset.end()) {
        T* t = dynamic_cast<T*>(c);
        std::ptrdiff_t off = t ? reinterpret_cast<char*>(t) - reinterpret_cast<char*>(c) : kNotDerived;
        it = s_Offset.emplace(type, off).first;
    }
    if (it->second == kNotDerived) return nullptr;
    return reinterpret_cast<T*>(reinterpret_cast<char*>(c) + it->second);
}

template <typename T>
const T* ComponentCast(const Component* c) {
    return ComponentCast<T>(const_cast<Component*>(c));
}

}  // namespace engine
