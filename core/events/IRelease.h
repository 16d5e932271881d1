#pragma once
// A handle that undoes one subscription.
#include <memory>

namespace dravo {

class IRelease {
public:
    virtual ~IRelease() = default;
    // Undoes the subscription; calling it again does nothing.
    virtual void Release() = 0;
};

using IReleasePtr = std::shared_ptr<IRelease>;

}  // namespace dravo
