#pragma once
// Components whose own float fields animation clips may drive (a clip curve on property "RoundColor"
// of an object sets the field of that name on the first component there that takes it).
#include <string_view>

namespace engine {

class IAnimatable {
public:
    virtual ~IAnimatable() = default;
    // false when the component has no animatable float of that name.
    virtual bool SetAnimatedFloat(std::string_view property, float value) = 0;
    virtual bool GetAnimatedFloat(std::string_view /*property*/, float& /*value*/) const { return false; }
};

}  // namespace engine
