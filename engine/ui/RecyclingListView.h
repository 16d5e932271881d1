#pragma once
// A scrolling list that only has cells for the rows in view. Cells scrolled out are parked inactive
// and handed out again for rows that come into view; the data source fills them. Cells are stretched
// across the list and given the data source's size along it.
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/scene/Component.h"
#include "engine/ui/CallbackList.h"
#include "engine/ui/ListDataSource.h"

namespace engine {

class ListCell;
class RectTransform;
class ScrollRect;

class RecyclingListView : public Component {
public:
    enum class Orientation { Vertical, Horizontal };

    void SetDataSource(IListDataSource* source) { m_Source = source; }
    IListDataSource* DataSource() const { return m_Source; }
    Orientation GetOrientation() const { return m_Orientation; }
    void SetOrientation(Orientation o);
    // Space before the first row, after the last and between rows.
    void SetPadding(float leading, float trailing);
    void SetSpacing(float spacing) { m_Spacing = spacing; }
    float Spacing() const { return m_Spacing; }
    float PaddingLeading() const { return m_PadLeading; }

    ScrollRect* Scroller() const { return m_Scroll; }
    RectTransform* Content() const { return m_Content; }

    // Reads the rows again and shows those in view; the scroll position is kept where it still fits,
    // or set to the given fraction of the scrollable range when one is given.
    void ReloadData(float scrollPositionFactor = -1.0f);
    // Places the row so that its point at cellOffset (0 leading edge, 1 trailing edge) lies at
    // scrollerOffset of the view (0 start, 0.5 middle, 1 end), clamped to the scrollable range.
    void JumpToIndex(int index, float scrollerOffset = 0.0f, float cellOffset = 0.0f);
    // Calls RefreshCellView on every visible cell.
    void RefreshActiveCellViews();

    // Distance scrolled from the start, in UI units; 0 at the first row.
    float ScrollPosition() const;
    void SetScrollPosition(float position);
    // Largest resting scroll position.
    float ScrollSize() const;
    float ContentSize() const { return m_ContentSize; }
    float ViewSize() const;
    glm::vec2 Velocity() const;
    bool IsScrolling() const { return m_Scrolling; }

    int CellCount() const { return static_cast<int>(m_Offsets.size()); }
    // Leading edge of a row from the content's start.
    float CellPosition(int index) const;
    int StartIndex() const { return m_Start; }
    int EndIndex() const { return m_End; }

    // A parked cell of this kind, made active again, or null.
    GameObject* DequeueCell(const std::string& identifier = {});
    const std::vector<ListCell*>& ActiveCells() const { return m_Active; }
    ListCell* CellAt(int index) const;
    int RecycledCount() const { return static_cast<int>(m_Recycled.size()); }
    // Destroys the parked cells (they are made again on demand).
    void ClearRecycled();
    // Destroys every cell, visible and parked.
    void ClearAll();

    // Every move, with the scroll position.
    CallbackList<RecyclingListView&, float>& OnScrolled() { return m_OnScrolled; }
    // When the list starts or stops moving (dragged or coasting).
    CallbackList<RecyclingListView&, bool>& OnScrollingChanged() { return m_OnScrollingChanged; }

    void Awake() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    int Axis() const { return m_Orientation == Orientation::Vertical ? 1 : 0; }
    void LayoutContent();
    void RefreshVisible();
    void Recycle(ListCell* cell);
    void Place(ListCell* cell, int index);
    void OnScrollValueChanged(glm::vec2 normalized);

    IListDataSource* m_Source = nullptr;
    Orientation m_Orientation = Orientation::Vertical;
    ScrollRect* m_Scroll = nullptr;
    RectTransform* m_Content = nullptr;
    float m_PadLeading = 0, m_PadTrailing = 0, m_Spacing = 0;
    std::vector<float> m_Offsets, m_Sizes;
    float m_ContentSize = 0;
    std::vector<ListCell*> m_Active;
    std::vector<ListCell*> m_Recycled;
    int m_Start = 0, m_End = -1;
    bool m_Scrolling = false;
    bool m_Refreshing = false;
    CallbackList<RecyclingListView&, float> m_OnScrolled;
    CallbackList<RecyclingListView&, bool> m_OnScrollingChanged;
};

}  // namespace engine
