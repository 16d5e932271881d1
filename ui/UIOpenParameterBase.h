#pragma once
// What a panel is opened with. Each panel that needs data derives its own (the song to settle, the
// action to run when loading ends); panels read theirs with dynamic_pointer_cast.
#include <memory>

namespace dravo {

class UIOpenParameterBase {
public:
    virtual ~UIOpenParameterBase() = default;
};

using UIOpenParameterPtr = std::shared_ptr<UIOpenParameterBase>;

}  // namespace dravo
