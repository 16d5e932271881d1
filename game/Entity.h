#pragma once
// The pooled scene entities' base: an entity is set up with one table row and goes back to the object
// pool when it is done. Rows reach OnInit through a TableRef, which remembers the row's own type so that
// an entity can tell whether it was handed the kind of row it expects.
#include <type_traits>
#include <typeinfo>

#include "data/GameTables.h"
#include "engine/scene/Component.h"

namespace dravo {

// A row of some table (or nothing), with the type it was given as. It does not own the row: rows live in
// their tables for the whole process, and entities copy what they keep.
class TableRef {
public:
    TableRef() = default;
    template <typename T>
        requires std::is_base_of_v<BaseTable, T>
    TableRef(const T* row) : m_Row(row), m_Type(row ? &typeid(T) : nullptr) {}  // NOLINT: rows pass as they are

    // The row as a T when it was given as exactly a T, else nothing.
    template <typename T>
    const T* As() const {
        return m_Type && *m_Type == typeid(T) ? static_cast<const T*>(m_Row) : nullptr;
    }
    const BaseTable* Base() const { return m_Row; }
    explicit operator bool() const { return m_Row != nullptr; }

private:
    const BaseTable* m_Row = nullptr;
    const std::type_info* m_Type = nullptr;
};

class Entity : public engine::Component {
public:
    TableRef mTable;

    virtual void OnInit(TableRef table) { mTable = table; }
    // Hands the entity's scene object back to the object pool.
    virtual void DestroyObj();
};

}  // namespace dravo
