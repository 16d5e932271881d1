#pragma once
// What a recycling list view asks of its owner.
namespace engine {

class GameObject;
class RecyclingListView;

class IListDataSource {
public:
    virtual ~IListDataSource() = default;
    virtual int CellCount(RecyclingListView& list) = 0;
    // Size of the row along the scrolling axis.
    virtual float CellSize(RecyclingListView& list, int index) = 0;
    // The cell for a row: list.DequeueCell(identifier) when one of that kind is free, else a new one.
    virtual GameObject* CellForRow(RecyclingListView& list, int index) = 0;
};

}  // namespace engine
