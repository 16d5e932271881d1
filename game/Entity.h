#pragma once
// Pooled scene entities: a component set up from a table row and handed back to the object pool when
// its run is over.
#include <type_traits>
#include <typeinfo>

#include "data/GameTables.h"
#include "engine/scene/Component.h"

namespace dravo {

// A table row of any kind, with its kind kept so that a holder can ask for the kind it expects.
class TableRef {
public:
    TableRef() = default;
    template <typename T>
        requires std::is_base_of_v<BaseTable, T>
    TableRef(const T* row) : m_Row(row), m_Kind(row ? &typeid(T) : nullptr) {}

    const BaseTable* Get() const { return m_Row; }
    const BaseTable* Base() const { return m_Row; }
    // The row as a T; nothing when it is another kind of row (or no row).
    template <typename T>
    const T* As() const {
        return m_Kind && *m_Kind == typeid(T) ? static_cast<const T*>(m_Row) : nullptr;
    }
    explicit operator bool() const { return m_Row != nullptr; }
    const BaseTable* operator->() const { return m_Row; }

private:
    const BaseTable* m_Row = nullptr;
    const std::type_info* m_Kind = nullptr;
};

class Entity : public engine::Component {
public:
    virtual void OnInit(TableRef table) { mTable = table; }
    // Back to the object pool under the object's name.
    virtual void DestroyObj();

    TableRef mTable;
};

}  // namespace dravo
