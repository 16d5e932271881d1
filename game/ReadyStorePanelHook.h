#pragma once
// What the in-game panel asks of the skin strip on its ready screen. The strip component (with the
// skin store) implements it on the node the panel's ReadyStorePanel field names; until a component
// there does, the panel scales that node itself.
namespace dravo {

class IReadyStorePanel {
public:
    virtual ~IReadyStorePanel() = default;
    // Shows or hides the strip.
    virtual void OnShowPanel(bool isShow) = 0;
};

}  // namespace dravo
