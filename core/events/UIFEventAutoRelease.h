#pragma once
// Holds a panel's subscriptions and releases them all when the panel's controller is disabled
// (the panel closes). Base of every panel controller component.
#include <vector>

#include "core/events/IRelease.h"
#include "engine/scene/Component.h"

namespace dravo {

class UIFEventAutoRelease : public engine::Component {
public:
    // Keeps the handle until the controller is disabled.
    void AutoRelease(IReleasePtr handle);
    // Releases every handle, in the order given. The handles stay listed; releasing them again
    // does nothing.
    void RemoveAllListener();
    // Called when the controller is disabled. Panel controllers extend it to hide their root.
    virtual void Disabled();

    const std::vector<IReleasePtr>& ReleaseIDList() const { return releaseIDList; }

protected:
    // Subclasses that override OnDisable call this one.
    void OnDisable() override;

    std::vector<IReleasePtr> releaseIDList;
};

}  // namespace dravo
