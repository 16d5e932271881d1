#pragma once
// The part of a list cell the list view uses: what kind of cell it is (cells are reused only for
// rows that ask for the same kind) and which row it shows. Cell views derive from it.
#include <string>

#include "engine/scene/Component.h"

namespace engine {

class ListCell : public Component {
public:
    const std::string& Identifier() const { return m_Identifier; }
    void SetIdentifier(std::string id) { m_Identifier = std::move(id); }
    int DataIndex() const { return m_DataIndex; }
    void SetDataIndex(int i) { m_DataIndex = i; }
    // The list asks visible cells to show their row again (RefreshActiveCellViews).
    virtual void RefreshCellView() {}

private:
    std::string m_Identifier;
    int m_DataIndex = -1;
};

}  // namespace engine
