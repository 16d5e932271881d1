/*
 * Fills and redraws one row of the grid: SetData hands each item a pointer to its skin, or null
 * where the list has run out, and RefreshCellView passes a redraw on to every item. Both work on
 * the item list that Awake gathers once.
 */
#include "screens/StoreCellView.h"

#include "engine/scene/GameObject.h"
#include "screens/StoreItem.h"
#include "ui/LayoutMirror.h"
#include "ui/UINodeRef.h"

namespace dravo {

void StoreCellView::Awake() {
    if (m_Resolved) return;
    m_Resolved = true;
    FollowsWritingDirection::Attach(GetGameObject());
    rowCellViews.clear();
    engine::GameObject* root = GetGameObject();
    if (auto it = m_Fields.find("rowCellViews"); it != m_Fields.end() && it->is_array()) {
        for (const auto& path : *it)
            if (path.is_string())
                if (engine::GameObject* node = UINodeRef::Find(root, path.get<std::string>()))
                    if (auto* item = node->GetComponent<StoreItem>()) rowCellViews.push_back(item);
        // A "rowCellViews" array settles the row even if none of its paths lead to an item; the
        // scan of direct children below is only for templates without one.
        return;
    }
    for (engine::Transform* child : root->GetTransform().Children())
        if (auto* item = child->GetGameObject()->GetComponent<StoreItem>()) rowCellViews.push_back(item);
}

void StoreCellView::SetData(const std::vector<ActorTable>& data, int startingIndex) {
    // Covers a SetData that comes before the engine's own Awake; with m_Resolved set, a later call
    // returns at once.
    Awake();
    for (size_t i = 0; i < rowCellViews.size(); ++i) {
        // With 8 skins and startingIndex 6 the items get skins 6, 7 and null. The sign is tested
        // separately because a negative start wraps in the cast: -1 plus 1 would come round to a
        // valid 0.
        const size_t at = static_cast<size_t>(startingIndex) + i;
        rowCellViews[i]->OnInit(startingIndex >= 0 && at < data.size() ? &data[at] : nullptr);
    }
}

void StoreCellView::RefreshCellView() {
    for (StoreItem* item : rowCellViews) item->Refresh();
}

}  // namespace dravo
