#pragma once
// Plays named states, each a keyframe clip, on its object and the objects below it; cross-fades
// between states; float, integer, boolean and trigger parameters drive transitions between states.
// Ticked once a frame after LateUpdate (AnimSystem) while enabled on an active object; re-enabling
// starts again from the default state with the default parameter values.
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/anim/AnimationClip.h"
#include "engine/scene/Component.h"

namespace engine {

enum class AnimatorParameterType { Float = 1, Int = 3, Bool = 4, Trigger = 9 };
enum class AnimatorConditionMode { If = 1, IfNot = 2, Greater = 3, Less = 4, Equals = 6, NotEqual = 7 };

struct AnimatorParameter {
    std::string name;
    int hash = 0;
    AnimatorParameterType type = AnimatorParameterType::Float;
    float defaultValue = 0;  // bools and triggers 0 or 1
};

struct AnimatorCondition {
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    std::string parameter;
    float threshold = 0;
};

struct AnimatorTransition {
    std::string from;  // empty: from any state (never into the state already playing)
    std::string to;
    std::vector<AnimatorCondition> conditions;
    float duration = 0.1f;  // seconds
    bool hasExitTime = false;
    float exitTime = 1.0f;  // normalized time of the source state
};

struct AnimatorStateDef {
    std::string name;
    int hash = 0;
    std::shared_ptr<const AnimationClip> clip;
    float speed = 1;
};

// States, parameters and transitions; shared by copies of an animator until one of them is changed.
struct AnimatorController {
    std::vector<AnimatorStateDef> states;
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorTransition> transitions;
    int defaultState = 0;
    int FindState(int hash) const;
    int FindParameter(int hash) const;
    // {"defaultState": "Idle", "clips": [clip, ...], "states": [{"name", "clip": clip name or clip object,
    //  "speed"}], "parameters": [{"name", "type": "Float"|"Int"|"Bool"|"Trigger", "default"}],
    //  "transitions": [{"from": "Idle"|"Any", "to", "duration", "exitTime", "conditions":
    //  [{"parameter", "mode": "If"|"IfNot"|"Greater"|"Less"|"Equals"|"NotEqual", "threshold"}]}]}
    static std::shared_ptr<AnimatorController> FromJson(const nlohmann::json& j, std::string* error = nullptr);
};

struct AnimatorStateInfo {
    std::string name;
    int nameHash = 0;
    float normalizedTime = 0;  // whole cycles plus the fraction, as looping clips count them
    float length = 0;
    float speed = 1;
    bool loop = false;
    bool IsName(std::string_view n) const { return n == name; }
};

class Animator : public Component {
public:
    static constexpr float kKeepTime = -std::numeric_limits<float>::infinity();
    static int StringToHash(std::string_view name);

    Animator();
    ~Animator() override;

    // Building states in code.
    void AddState(const std::string& name, std::shared_ptr<const AnimationClip> clip, float speed = 1.0f);
    void AddParameter(const std::string& name, AnimatorParameterType type, float defaultValue = 0.0f);
    void AddTransition(AnimatorTransition t);
    void SetDefaultState(const std::string& name);
    void SetController(std::shared_ptr<AnimatorController> c);
    const AnimatorController& Controller() const { return *m_Controller; }
    bool HasState(std::string_view name) const;
    std::vector<std::shared_ptr<const AnimationClip>> AnimationClips() const;  // in state order, each once
    // The same clips to change: they are shared by every copy of this animator, so each copy plays
    // the change from its next frame.
    std::vector<std::shared_ptr<AnimationClip>> SharedClips();

    // Plays the state now. With kKeepTime a state that is already playing goes on, another starts at 0;
    // otherwise it starts at that normalized time. An unknown state logs a warning and changes nothing.
    void Play(std::string_view state, float normalizedTime = kKeepTime);
    // Blends from what plays to the state over a fraction of the state's length (CrossFade) or seconds
    // (CrossFadeInFixedTime); a duration of 0 switches at once.
    void CrossFade(std::string_view state, float normalizedDuration, float normalizedTimeOffset = 0.0f);
    void CrossFadeInFixedTime(std::string_view state, float seconds, float normalizedTimeOffset = 0.0f);

    float Speed() const { return m_Speed; }
    void SetSpeed(float s) { m_Speed = s; }

    // Parameters. An unknown name logs a warning; reading one gives 0 / false.
    void SetFloat(std::string_view name, float v) { SetParam(StringToHash(name), v, name); }
    void SetFloat(int hash, float v) { SetParam(hash, v, {}); }
    float GetFloat(std::string_view name) const { return GetParam(StringToHash(name)); }
    float GetFloat(int hash) const { return GetParam(hash); }
    void SetInteger(std::string_view name, int v) { SetParam(StringToHash(name), static_cast<float>(v), name); }
    int GetInteger(std::string_view name) const { return static_cast<int>(GetParam(StringToHash(name))); }
    void SetBool(std::string_view name, bool v) { SetParam(StringToHash(name), v ? 1.0f : 0.0f, name); }
    void SetBool(int hash, bool v) { SetParam(hash, v ? 1.0f : 0.0f, {}); }
    bool GetBool(std::string_view name) const { return GetParam(StringToHash(name)) != 0.0f; }
    bool GetBool(int hash) const { return GetParam(hash) != 0.0f; }
    void SetTrigger(std::string_view name) { SetParam(StringToHash(name), 1.0f, name); }
    void ResetTrigger(std::string_view name) { SetParam(StringToHash(name), 0.0f, name); }

    AnimatorStateInfo GetCurrentAnimatorStateInfo() const;
    AnimatorStateInfo GetNextAnimatorStateInfo() const;  // empty name when not in a transition
    bool IsInTransition() const { return m_Fading; }

    // Advances by dt seconds and writes the clips' values (AnimSystem calls it every frame).
    void Tick(float dt);

    void Deserialize(const nlohmann::json& fields);
    Component* CloneTo(GameObject& target) const override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Playing {
        int state = -1;
        float time = 0;      // seconds into the state, growing past the clip's length
        bool fresh = true;   // events at the very start still to fire
    };
    AnimatorController& EditController();
    void ResetToDefault();
    void StartFade(int state, float seconds, float normalizedOffset);
    // false when an event handler destroyed the animator (nothing of it may be touched then).
    bool Advance(Playing& p, float dt);
    void Apply();
    void SetParam(int hash, float v, std::string_view name);
    float GetParam(int hash) const;
    float StateLength(int state) const;
    AnimatorStateInfo Info(const Playing& p) const;
    bool ConditionsHold(const AnimatorTransition& t) const;

    std::shared_ptr<AnimatorController> m_Controller;
    std::vector<float> m_Values;  // parameter values, by parameter index
    Playing m_Cur, m_Next;
    bool m_Fading = false;
    float m_FadeDuration = 0, m_FadeTime = 0;
    bool m_Entered = false;  // the default state has been entered since the last enable
    float m_Speed = 1;
    std::shared_ptr<bool> m_Alive = std::make_shared<bool>(true);
};

}  // namespace engine
