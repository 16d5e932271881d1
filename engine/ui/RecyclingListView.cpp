/*
 * Shows a long list with cells for the visible rows only. ReloadData measures each row once into
 * offsets and sizes; RefreshVisible then finds the rows in view, parks the cells that left it and
 * asks the data source for missing ones. Scrolling moves the content's anchored position, and the
 * ScrollRect's value change leads back to RefreshVisible, which LateUpdate also runs. Cells pass
 * between the active and the parked vector, and the source takes parked ones back through
 * DequeueCell. A new source, padding or spacing shows its effect on the rows only after
 * ReloadData.
 */
#include "engine/ui/RecyclingListView.h"

#include <algorithm>
#include <string>

#include "engine/log/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/ListCell.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

namespace engine {

void RecyclingListView::Awake() {
    RectTransform::Ensure(GetGameObject());
    m_Scroll = GetGameObject()->GetComponent<ScrollRect>();
    if (!m_Scroll) m_Scroll = GetGameObject()->AddComponent<ScrollRect>();
    m_Content = m_Scroll->Content();
    // Content already assigned to the ScrollRect is used as it is; otherwise an object is made for
    // it.
    if (!m_Content) {
        GameObject* content = GameObject::Create("Content", &GetTransform());
        m_Content = RectTransform::Ensure(content);
        m_Scroll->SetContent(m_Content);
    }
    m_Scroll->OnValueChanged().AddListener(MakeAction<&RecyclingListView::OnScrollValueChanged>(this));
    // An orientation chosen before Awake was only stored, as there was no ScrollRect yet; it is
    // applied here.
    SetOrientation(m_Orientation);
}

void RecyclingListView::OnDestroy() {
    // The listener is bound to this object, so it must not outlive it in a ScrollRect that stays.
    if (m_Scroll && !m_Scroll->IsDestroyed())
        m_Scroll->OnValueChanged().RemoveListener(MakeAction<&RecyclingListView::OnScrollValueChanged>(this));
}

void RecyclingListView::SetOrientation(Orientation o) {
    m_Orientation = o;
    if (!m_Scroll) return;
    m_Scroll->SetVertical(o == Orientation::Vertical);
    m_Scroll->SetHorizontal(o == Orientation::Horizontal);
    LayoutContent();
}

void RecyclingListView::SetPadding(float leading, float trailing) {
    m_PadLeading = leading;
    m_PadTrailing = trailing;
}

float RecyclingListView::ViewSize() const {
    RectTransform* view = m_Scroll ? m_Scroll->Viewport() : nullptr;
    return view ? view->Size()[Axis()] : 0.0f;
}

// Content shorter than the view gives 0, so such a list rests at its start.
float RecyclingListView::ScrollSize() const { return std::max(0.0f, m_ContentSize - ViewSize()); }

float RecyclingListView::ScrollPosition() const {
    if (!m_Content) return 0.0f;
    glm::vec2 p = m_Content->AnchoredPosition();
    // Later rows come into view when vertical content moves up (+y) or horizontal content moves
    // left (-x), hence the sign.
    return m_Orientation == Orientation::Vertical ? p.y : -p.x;
}

void RecyclingListView::SetScrollPosition(float position) {
    if (!m_Scroll || !m_Content) return;
    position = std::clamp(position, 0.0f, ScrollSize());
    // Remaining speed would otherwise carry the content away from the requested position.
    m_Scroll->StopMovement();
    glm::vec2 p = m_Orientation == Orientation::Vertical ? glm::vec2(0.0f, position) : glm::vec2(-position, 0.0f);
    // Nothing moves in this case, so the rows are refreshed directly rather than through a value
    // change.
    if (p == m_Content->AnchoredPosition()) {
        RefreshVisible();
        return;
    }
    m_Scroll->SetContentPosition(p);
}

glm::vec2 RecyclingListView::Velocity() const { return m_Scroll ? m_Scroll->Velocity() : glm::vec2(0.0f); }

float RecyclingListView::CellPosition(int index) const {
    if (index < 0 || index >= CellCount()) return 0.0f;
    return m_Offsets[static_cast<size_t>(index)];
}

void RecyclingListView::LayoutContent() {
    if (!m_Content) return;
    if (m_Orientation == Orientation::Vertical) {
        // Stretched across the view and pinned to its top edge, with the pivot there too, so the
        // content grows downwards and its anchored y is the distance scrolled.
        m_Content->SetAnchors({0, 1}, {1, 1});
        m_Content->SetPivot({0.5f, 1.0f});
        m_Content->SetSizeDelta({0, m_ContentSize});
    } else {
        m_Content->SetAnchors({0, 0}, {0, 1});
        m_Content->SetPivot({0.0f, 0.5f});
        m_Content->SetSizeDelta({m_ContentSize, 0});
    }
}

void RecyclingListView::ReloadData(float scrollPositionFactor) {
    // Read before the cells and the content size change, so the old position can be restored
    // below.
    float keep = ScrollPosition();
    // Parking comes before the source is asked for rows, so that these cells can be reused at
    // once.
    for (ListCell* c : std::vector<ListCell*>(m_Active)) Recycle(c);
    m_Active.clear();
    m_Offsets.clear();
    m_Sizes.clear();
    int count = m_Source ? std::max(0, m_Source->CellCount(*this)) : 0;
    float pos = m_PadLeading;
    for (int i = 0; i < count; ++i) {
        float size = std::max(0.0f, m_Source->CellSize(*this, i));
        m_Offsets.push_back(pos);
        m_Sizes.push_back(size);
        // Spacing goes between rows, not after the last. With leading 10, sizes 50 and 30, spacing
        // 5 and trailing 10, the offsets are 10 and 65 and the content size is 95 + 10 = 105.
        pos += size + (i + 1 < count ? m_Spacing : 0.0f);
    }
    m_ContentSize = pos + m_PadTrailing;
    LayoutContent();
    // A negative factor keeps the old position. SetScrollPosition clamps either target, so a list
    // that became shorter ends at its new limit.
    float target = scrollPositionFactor >= 0 ? scrollPositionFactor * ScrollSize() : keep;
    m_Start = 0;
    m_End = -1;
    SetScrollPosition(target);
    RefreshVisible();
}

void RecyclingListView::JumpToIndex(int index, float scrollerOffset, float cellOffset) {
    if (CellCount() == 0) return;
    index = std::clamp(index, 0, CellCount() - 1);
    // With a row at 300 of size 50, a view of 200 and both offsets 0.5, the target is 300 + 25 -
    // 100 = 225; the row's middle, 325, is then the middle of the view.
    float target = m_Offsets[static_cast<size_t>(index)] + cellOffset * m_Sizes[static_cast<size_t>(index)] -
                   scrollerOffset * ViewSize();
    SetScrollPosition(target);
}

void RecyclingListView::RefreshActiveCellViews() {
    // Runs over a copy, so a cell whose refresh changes the active list does not break the loop.
    for (ListCell* c : std::vector<ListCell*>(m_Active)) c->RefreshCellView();
}

ListCell* RecyclingListView::CellAt(int index) const {
    for (ListCell* c : m_Active)
        if (c->DataIndex() == index) return c;
    return nullptr;
}

// The cell leaves the parked vector here and joins the active one only when RefreshVisible places
// it, so the source should return it from CellForRow.
GameObject* RecyclingListView::DequeueCell(const std::string& identifier) {
    for (auto it = m_Recycled.begin(); it != m_Recycled.end(); ++it) {
        if ((*it)->Identifier() != identifier) continue;
        ListCell* cell = *it;
        m_Recycled.erase(it);
        cell->GetGameObject()->SetActive(true);
        return cell->GetGameObject();
    }
    return nullptr;
}

// Does not take the cell out of the active vector; callers clear or rebuild that themselves.
void RecyclingListView::Recycle(ListCell* cell) {
    cell->SetDataIndex(-1);
    cell->GetGameObject()->SetActive(false);
    m_Recycled.push_back(cell);
}

void RecyclingListView::Place(ListCell* cell, int index) {
    RectTransform* rt = RectTransform::Ensure(cell->GetGameObject());
    float offset = m_Offsets[static_cast<size_t>(index)], size = m_Sizes[static_cast<size_t>(index)];
    if (m_Orientation == Orientation::Vertical) {
        rt->SetAnchors({0, 1}, {1, 1});
        rt->SetPivot({0.5f, 1.0f});
        rt->SetSizeDelta({0, size});
        // Offsets count down from the content's top while y points up, so a row at offset 65 sits
        // at y = -65.
        rt->SetAnchoredPosition({0, -offset});
    } else {
        rt->SetAnchors({0, 0}, {0, 1});
        rt->SetPivot({0.0f, 0.5f});
        rt->SetSizeDelta({size, 0});
        rt->SetAnchoredPosition({offset, 0});
    }
}

void RecyclingListView::RefreshVisible() {
    // The source and the cells run code in the middle of this method. A nested call returns here,
    // because it would alter the vectors being worked on.
    if (m_Refreshing || !m_Content) return;
    m_Refreshing = true;
    int count = CellCount();
    float from = ScrollPosition(), to = from + ViewSize();
    // An empty range: with no rows or a view without size, every active cell is parked and none is
    // requested.
    int start = 0, end = -1;
    if (count > 0 && ViewSize() > 0) {
        // First row ending after the view's start, last row starting before its end (rows are in
        // order, so both are found by halving).
        auto rowEnd = [&](int i) { return m_Offsets[static_cast<size_t>(i)] + m_Sizes[static_cast<size_t>(i)]; };
        // With four rows of 50 at 0, 50, 100 and 150 and a view from 60 to 150, row 0 ends at 50
        // and is passed, so start is 1. Row 3 begins exactly at 150 and does not count, so end is
        // 2.
        int lo = 0, hi = count;
        while (lo < hi) {
            int mid = (lo + hi) / 2;
            if (rowEnd(mid) <= from) lo = mid + 1; else hi = mid;
        }
        start = lo;
        // Continues from start, since the last visible row cannot come before the first; if none
        // fits, end becomes start - 1.
        hi = count;
        while (lo < hi) {
            int mid = (lo + hi) / 2;
            if (m_Offsets[static_cast<size_t>(mid)] < to) lo = mid + 1; else hi = mid;
        }
        end = lo - 1;
    }
    // Cells that left the view are parked before new rows are requested, so one pass can move a
    // cell from one end of the list to the other.
    std::vector<ListCell*> keep;
    for (ListCell* c : m_Active) {
        if (c->DataIndex() >= start && c->DataIndex() <= end)
            keep.push_back(c);
        else
            Recycle(c);
    }
    m_Active = keep;
    for (int i = start; i <= end && m_Source; ++i) {
        // A row that kept its cell is not filled again; RefreshActiveCellViews is the way to
        // update it.
        if (CellAt(i)) continue;
        GameObject* obj = m_Source->CellForRow(*this, i);
        // A row without a cell stays empty and is asked for again at the next refresh.
        if (!obj) continue;
        ListCell* cell = obj->GetComponent<ListCell>();
        if (!cell) cell = obj->AddComponent<ListCell>();
        // Accepting the cell would pull it away from the row it shows and list it twice.
        if (std::find(m_Active.begin(), m_Active.end(), cell) != m_Active.end()) {
            Log::Warning("RecyclingListView: the cell for row " + std::to_string(i) + " already shows another row");
            continue;
        }
        // A cell handed out twice (the source kept one) is taken from the parked ones.
        m_Recycled.erase(std::remove(m_Recycled.begin(), m_Recycled.end(), cell), m_Recycled.end());
        if (obj->GetTransform().GetParent() != &m_Content->GetTransform()) obj->GetTransform().SetParent(&m_Content->GetTransform(), false);
        cell->SetDataIndex(i);
        Place(cell, i);
        obj->SetActive(true);
        m_Active.push_back(cell);
    }
    // New cells are appended, so scrolling back puts lower rows last; sorting restores row order
    // for ActiveCells.
    std::sort(m_Active.begin(), m_Active.end(), [](ListCell* a, ListCell* b) { return a->DataIndex() < b->DataIndex(); });
    m_Start = start;
    m_End = end;
    m_Refreshing = false;
}

void RecyclingListView::OnScrollValueChanged(glm::vec2) {
    RefreshVisible();
    // Raised after the refresh, so listeners find the cells that match the new position.
    m_OnScrolled.Invoke(*this, ScrollPosition());
}

void RecyclingListView::ClearRecycled() {
    for (ListCell* c : m_Recycled) GameObject::Destroy(c->GetGameObject());
    m_Recycled.clear();
}

// Offsets and sizes are kept, so the next refresh asks the source for the visible rows again.
void RecyclingListView::ClearAll() {
    for (ListCell* c : m_Active) GameObject::Destroy(c->GetGameObject());
    m_Active.clear();
    ClearRecycled();
    m_Start = 0;
    m_End = -1;
}

void RecyclingListView::LateUpdate() {
    // Catches changes that come without a scroll event, such as a resized view.
    RefreshVisible();
    // Content beyond its limits counts as scrolling even at zero speed. Listeners hear only of a
    // change of state, not of each frame.
    bool scrolling = m_Scroll && (m_Scroll->Dragging() || m_Scroll->Velocity() != glm::vec2(0.0f) ||
                                  m_Scroll->OutOfBounds() != glm::vec2(0.0f));
    if (scrolling != m_Scrolling) {
        m_Scrolling = scrolling;
        m_OnScrollingChanged.Invoke(*this, scrolling);
    }
}

}  // namespace engine
