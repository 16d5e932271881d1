#pragma once
// Keyframe curves bound to things under an animator's object, and events at times.
// A binding names a child by path ("" for the object itself, "None_/Pedal_Round" for a descendant) and a
// property:
//     "RoundColor"                       a float of a component that takes it (see IAnimatable)
//     "localPosition.x|y|z", "localEulerAngles.x|y|z", "localScale.x|y|z"
//     "material._AlphaScale"             a float of the renderer's materials, through its property block
//     "material._Color.r|g|b|a"          a channel of a colour (or .x .y .z .w of a vector)
//     "color.r|g|b|a"                    the sprite renderer's colour
//     "active"                           the object's active flag (above 0.5 is active)
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/anim/AnimationCurve.h"
#include "engine/assets/Asset.h"

namespace engine {

class GameObject;

enum class BindingTarget { Float, LocalPosition, LocalEuler, LocalScale, MaterialFloat, MaterialChannel, SpriteColor, Active };

struct CurveBinding {
    std::string path;
    std::string property;  // as written
    BindingTarget target = BindingTarget::Float;
    std::string name;      // the float, or the material property
    int channel = 0;       // axis or colour channel
    int propertyId = -1;   // material property id
    AnimationCurve curve;
    // Parses property into target, name and channel; false for a form it does not know.
    bool Resolve();
};

struct AnimationEvent {
    float time = 0;
    std::string function;   // delivered as a message to the animator's object
    std::string parameter;
};

class AnimationClip : public Asset {
public:
    AnimationClip() = default;
    explicit AnimationClip(std::string name) : Asset(std::move(name)) {}

    // The last key or event time unless set.
    float Length() const;
    void SetLength(float seconds) { m_Length = seconds; }
    bool Loop() const { return m_Loop; }
    void SetLoop(bool loop) { m_Loop = loop; }
    float FrameRate() const { return m_FrameRate; }

    // false (error logged) for a property form it does not know.
    bool AddCurve(std::string path, std::string property, AnimationCurve curve);
    // Replaces the curve bound to that path and property, or adds it; false as AddCurve.
    bool SetCurve(const std::string& path, const std::string& property, AnimationCurve curve);
    void AddEvent(AnimationEvent e);
    const std::vector<CurveBinding>& Bindings() const { return m_Bindings; }
    const std::vector<AnimationEvent>& Events() const { return m_Events; }

    // {"name": "Pedal01_Idle", "length": 1, "loop": true,
    //  "curves": [{"path": "", "property": "RoundColor", "keys": [[0, 1], [0.5, 0]]}],
    //  "events": [{"time": 0.5, "function": "OnHit", "parameter": "x"}]}
    // (each curve's "keys" may also be any AnimationCurve form). Nothing and a reason when malformed.
    static std::shared_ptr<AnimationClip> FromJson(const nlohmann::json& j, std::string* error = nullptr);

private:
    std::vector<CurveBinding> m_Bindings;
    std::vector<AnimationEvent> m_Events;
    float m_Length = -1;
    bool m_Loop = false;
    float m_FrameRate = 60;
};

}  // namespace engine
