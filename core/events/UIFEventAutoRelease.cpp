#include "core/events/UIFEventAutoRelease.h"

#include <utility>

namespace dravo {

void UIFEventAutoRelease::AutoRelease(IReleasePtr handle) {
    if (handle) releaseIDList.push_back(std::move(handle));
}

void UIFEventAutoRelease::RemoveAllListener() {
    // By index: a handle's release may not touch this list, but stay safe if it does.
    for (size_t i = 0; i < releaseIDList.size(); ++i) {
        IReleasePtr handle = releaseIDList[i];
        handle->Release();
    }
}

void UIFEventAutoRelease::Disabled() { RemoveAllListener(); }

void UIFEventAutoRelease::OnDisable() { Disabled(); }

}  // namespace dravo
