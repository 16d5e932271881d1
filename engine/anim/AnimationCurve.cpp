/*
 * Builds keyframe curves from code or JSON and evaluates them. The builders leave the keys sorted
 * by time, which the binary search in Evaluate depends on. Straight, stepped and smooth curves
 * share one evaluation path and differ just in the tangents stored in their keys, so a new shape
 * is a matter of choosing tangents.
 */
#include "engine/anim/AnimationCurve.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

namespace engine {

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : m_Keys(std::move(keys)) {
    // The sort is stable so that two keys at one time keep their given order. They make a jump:
    // the curve runs up to the first one's value and goes on from the second one's.
    std::stable_sort(m_Keys.begin(), m_Keys.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

AnimationCurve AnimationCurve::Constant(float t0, float t1, float value) {
    return AnimationCurve({{t0, value, 0, 0}, {t1, value, 0, 0}});
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    // Two keys at the same time have no slope; 0 avoids a division by zero.
    float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
    return AnimationCurve({{t0, v0, slope, slope}, {t1, v1, slope, slope}});
}

AnimationCurve AnimationCurve::LinearThrough(const std::vector<std::pair<float, float>>& points) {
    std::vector<Keyframe> keys;
    for (auto& [t, v] : points) keys.push_back({t, v, 0, 0});
    // Sorting has to come before the tangents, which are worked out from each key's neighbours.
    std::stable_sort(keys.begin(), keys.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
    for (size_t i = 0; i < keys.size(); ++i) {
        if (i > 0) {
            float dt = keys[i].time - keys[i - 1].time;
            // The slope of the line to the neighbour, stored on both sides of the gap, makes the
            // cubic a straight line. Keys (0, 1) and (0.5, 0) get a slope of -2, and time 0.25
            // evaluates to 0.5.
            keys[i].inTangent = dt > 0 ? (keys[i].value - keys[i - 1].value) / dt : 0.0f;
        }
        if (i + 1 < keys.size()) {
            float dt = keys[i + 1].time - keys[i].time;
            keys[i].outTangent = dt > 0 ? (keys[i + 1].value - keys[i].value) / dt : 0.0f;
        }
    }
    AnimationCurve c;
    c.m_Keys = std::move(keys);
    return c;
}

void AnimationCurve::AddKey(const Keyframe& k) {
    auto it = std::upper_bound(m_Keys.begin(), m_Keys.end(), k.time, [](float t, const Keyframe& x) { return t < x.time; });
    m_Keys.insert(it, k);
}

float AnimationCurve::Evaluate(float time) const {
    if (m_Keys.empty()) return 0.0f;
    if (time <= m_Keys.front().time) return m_Keys.front().value;
    if (time >= m_Keys.back().time) return m_Keys.back().value;
    // The time is now strictly between the first and last keys, so a later key exists and has one
    // before it.
    auto it = std::upper_bound(m_Keys.begin(), m_Keys.end(), time, [](float t, const Keyframe& x) { return t < x.time; });
    const Keyframe& b = *it;
    const Keyframe& a = *(it - 1);
    float dt = b.time - a.time;
    if (dt <= 0.0f) return b.value;
    // An infinite tangent on either side of the gap makes it a step. This must be caught here,
    // since infinity in the sum below would not give a usable number.
    if (std::isinf(a.outTangent) || std::isinf(b.inTangent)) return a.value;
    float s = (time - a.time) / dt, s2 = s * s, s3 = s2 * s;
    // Hermite weights for s from 0 to 1. The tangents are slopes per unit of time, so they are
    // multiplied by dt to fit that range.
    float h00 = 2 * s3 - 3 * s2 + 1, h10 = s3 - 2 * s2 + s, h01 = -2 * s3 + 3 * s2, h11 = s3 - s2;
    return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

bool AnimationCurve::FromJson(const nlohmann::json& j, AnimationCurve& out) {
    if (j.is_number()) {
        out = Constant(0, 1, j.get<float>());
        return true;
    }
    const nlohmann::json* keys = &j;
    std::string mode = "linear";
    if (j.is_object()) {
        if (!j.contains("keys")) return false;
        keys = &j["keys"];
        mode = j.value("mode", mode);
    }
    if (!keys->is_array()) return false;
    // The first entry decides the form. Keys given as objects bring their own tangents, and the
    // mode is not looked at for them.
    if (!keys->empty() && (*keys)[0].is_object()) {
        std::vector<Keyframe> k;
        for (auto& e : *keys) {
            if (!e.is_object() || !e.contains("time") || !e.contains("value")) return false;
            k.push_back({e["time"].get<float>(), e["value"].get<float>(), e.value("in", 0.0f), e.value("out", 0.0f)});
        }
        out = AnimationCurve(std::move(k));
        return true;
    }
    std::vector<std::pair<float, float>> pts;
    for (auto& e : *keys) {
        if (!e.is_array() || e.size() != 2 || !e[0].is_number() || !e[1].is_number()) return false;
        pts.emplace_back(e[0].get<float>(), e[1].get<float>());
    }
    out = LinearThrough(pts);
    if (mode == "constant") {
        std::vector<Keyframe> k = out.m_Keys;
        // Infinite tangents turn each gap into a step, see Evaluate.
        for (auto& x : k) x.inTangent = x.outTangent = std::numeric_limits<float>::infinity();
        out.m_Keys = std::move(k);
    } else if (mode == "smooth") {
        for (auto& x : out.m_Keys) {
            // One shared tangent per key removes the corner. Points (0, 0), (1, 2), (2, 2) have
            // slopes 2 and 0 around the middle key, which gets 1; the end keys are made flat
            // below.
            float avg = (x.inTangent + x.outTangent) * 0.5f;
            x.inTangent = x.outTangent = avg;
        }
        if (!out.m_Keys.empty()) out.m_Keys.front().inTangent = out.m_Keys.front().outTangent = 0;
        if (out.m_Keys.size() > 1) out.m_Keys.back().inTangent = out.m_Keys.back().outTangent = 0;
    } else if (mode != "linear") {
        return false;
    }
    return true;
}

}  // namespace engine
