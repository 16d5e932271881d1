#pragma once
// One row of the store's grid: three skins side by side.
//
// Template field: "rowCellViews", the paths of the row's items in column order (by default the
// children that carry a StoreItem).
#include <vector>

#include <nlohmann/json.hpp>

#include "data/ActorData.h"
#include "engine/ui/ListCell.h"

namespace dravo {

class StoreItem;

class StoreCellView : public engine::ListCell {
public:
    StoreCellView() = default;
    explicit StoreCellView(const nlohmann::json& fields) : m_Fields(fields) {}

    std::vector<StoreItem*> rowCellViews;

    // Fills the items from the list starting at startingIndex; items past its end are hidden.
    void SetData(const std::vector<ActorTable>& data, int startingIndex);
    void RefreshCellView() override;

    void Awake() override;

private:
    nlohmann::json m_Fields = nlohmann::json::object();
    bool m_Resolved = false;
};

}  // namespace dravo
