#pragma once
// A float over time through keyframes with tangents (cubic Hermite between keys, flat beyond the ends).
// An infinite tangent holds the key's value until the next key (a step).
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace engine {

struct Keyframe {
    float time = 0, value = 0;
    float inTangent = 0, outTangent = 0;
};

class AnimationCurve {
public:
    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Keyframe> keys);
    static AnimationCurve Constant(float t0, float t1, float value);
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    // Tangents from the neighbouring keys: straight lines between keys.
    static AnimationCurve LinearThrough(const std::vector<std::pair<float, float>>& points);

    float Evaluate(float time) const;
    const std::vector<Keyframe>& Keys() const { return m_Keys; }
    void AddKey(const Keyframe& k);
    int Length() const { return static_cast<int>(m_Keys.size()); }
    float FirstTime() const { return m_Keys.empty() ? 0.0f : m_Keys.front().time; }
    float LastTime() const { return m_Keys.empty() ? 0.0f : m_Keys.back().time; }

    // [[t, v], ...] (straight between keys), {"keys": [...], "mode": "linear"|"constant"|"smooth"}, or
    // [{"time", "value", "in", "out"}, ...]. A plain number is a constant. false for anything else.
    static bool FromJson(const nlohmann::json& j, AnimationCurve& out);

private:
    std::vector<Keyframe> m_Keys;  // sorted by time
};

}  // namespace engine
