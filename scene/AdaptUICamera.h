#pragma once
// Added to a panel's root when its ctrl asks for it: fits the panel's canvas scaler to the reference
// resolution, matching the width on screens narrower than 1:2 and the height otherwise. Once, when
// it is created.
#include "engine/scene/Component.h"

namespace dravo {

class AdaptUICamera : public engine::Component {
public:
    // 0 (match width) below the reference width-to-height ratio, else 1 (match height).
    static float MatchFor(float screenWidth, float screenHeight);

protected:
    void Awake() override;
};

}  // namespace dravo
