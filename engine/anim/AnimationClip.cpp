/*
 * Turns property strings and JSON into the curve bindings and timed events an animator plays. A
 * binding is resolved into a target, a name and a channel before it enters the clip, so playback
 * needs no string parsing to know what to write. The code path and the JSON path both refuse a
 * property that does not resolve: AddCurve logs an error, FromJson gives up the whole clip.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/log/Log.h"
#include "engine/render/MaterialProperties.h"

namespace engine {
namespace {
// Axis and colour letters share the same indices, so "color.y" means the same channel as
// "color.g".
int ChannelOf(const std::string& s) {
    if (s == "x" || s == "r") return 0;
    if (s == "y" || s == "g") return 1;
    if (s == "z" || s == "b") return 2;
    if (s == "w" || s == "a") return 3;
    return -1;
}
}  // namespace

bool CurveBinding::Resolve() {
    const std::string& p = property;
    auto dot = p.find('.');
    // Split at the first dot: "localPosition.y" gives the head "localPosition" and the rest "y",
    // which is channel 1.
    std::string head = p.substr(0, dot), rest = dot == std::string::npos ? std::string() : p.substr(dot + 1);
    if (p == "active") {
        target = BindingTarget::Active;
        return true;
    }
    if (head == "localPosition" || head == "localEulerAngles" || head == "localScale" || head == "color") {
        channel = ChannelOf(rest);
        // Position, angles and scale are written through a three-component vector, so channel 3
        // would index past its end. "color.a" passes with 3, "localScale.w" is refused.
        if (channel < 0 || (head != "color" && channel > 2)) return false;
        target = head == "localPosition"      ? BindingTarget::LocalPosition
                 : head == "localEulerAngles" ? BindingTarget::LocalEuler
                 : head == "localScale"       ? BindingTarget::LocalScale
                                              : BindingTarget::SpriteColor;
        return true;
    }
    if (head == "material") {
        if (rest.empty()) return false;
        auto d2 = rest.find('.');
        name = rest.substr(0, d2);
        propertyId = ShaderProperty::ToID(name);
        // A second dot picks a channel: "material._Color.g" gives the name "_Color" and channel 1,
        // while "material._AlphaScale" has none and is a plain float.
        if (d2 == std::string::npos) {
            target = BindingTarget::MaterialFloat;
            return true;
        }
        channel = ChannelOf(rest.substr(d2 + 1));
        target = BindingTarget::MaterialChannel;
        return channel >= 0;
    }
    // Any other name without a dot is accepted here. Whether a component really has such a float
    // shows up when the value is written.
    if (dot != std::string::npos || p.empty()) return false;
    target = BindingTarget::Float;
    name = p;
    return true;
}

float AnimationClip::Length() const {
    // A negative length means unset, so an explicit 0 counts. Otherwise the latest key or event
    // decides: keys up to 0.5 and an event at 0.8 give 0.8.
    if (m_Length >= 0) return m_Length;
    float len = 0;
    for (auto& b : m_Bindings) len = std::max(len, b.curve.LastTime());
    for (auto& e : m_Events) len = std::max(len, e.time);
    return len;
}

bool AnimationClip::AddCurve(std::string path, std::string property, AnimationCurve curve) {
    CurveBinding b;
    b.path = std::move(path);
    b.property = std::move(property);
    b.curve = std::move(curve);
    if (!b.Resolve()) {
        Log::Error("AnimationClip " + Name() + ": unknown property " + b.property);
        return false;
    }
    m_Bindings.push_back(std::move(b));
    return true;
}

bool AnimationClip::SetCurve(const std::string& path, const std::string& property, AnimationCurve curve) {
    // The text is compared as written, so "color.r" and "color.x" are two bindings although both
    // resolve to channel 0.
    for (CurveBinding& b : m_Bindings)
        if (b.path == path && b.property == property) {
            b.curve = std::move(curve);
            return true;
        }
    return AddCurve(path, property, std::move(curve));
}

void AnimationClip::AddEvent(AnimationEvent e) {
    // Keeps the list sorted by time. An event goes in after those with the same time, so ties keep
    // the order they were added in.
    auto it = std::upper_bound(m_Events.begin(), m_Events.end(), e.time,
                               [](float t, const AnimationEvent& x) { return t < x.time; });
    m_Events.insert(it, std::move(e));
}

std::shared_ptr<AnimationClip> AnimationClip::FromJson(const nlohmann::json& j, std::string* error) {
    auto fail = [&](const std::string& why) -> std::shared_ptr<AnimationClip> {
        if (error) *error = why;
        return nullptr;
    };
    if (!j.is_object()) return fail("a clip is a JSON object");
    auto clip = std::make_shared<AnimationClip>(j.value("name", std::string()));
    if (j.contains("length")) {
        if (!j["length"].is_number()) return fail("\"length\" is not a number");
        clip->SetLength(j["length"].get<float>());
    }
    clip->SetLoop(j.value("loop", false));
    if (auto it = j.find("curves"); it != j.end()) {
        if (!it->is_array()) return fail("\"curves\" is not a list");
        for (auto& c : *it) {
            if (!c.is_object() || !c.contains("property") || !c["property"].is_string())
                return fail("a curve needs a \"property\"");
            AnimationCurve curve;
            if (!c.contains("keys") || !AnimationCurve::FromJson(c["keys"], curve))
                return fail("curve " + c["property"].get<std::string>() + " has no readable \"keys\"");
            CurveBinding b;
            b.path = c.value("path", std::string());
            b.property = c["property"].get<std::string>();
            b.curve = std::move(curve);
            if (!b.Resolve()) return fail("unknown property " + b.property);
            clip->m_Bindings.push_back(std::move(b));
        }
    }
    if (auto it = j.find("events"); it != j.end()) {
        if (!it->is_array()) return fail("\"events\" is not a list");
        for (auto& e : *it) {
            if (!e.is_object() || !e.contains("time") || !e.contains("function")) return fail("an event needs a time and a function");
            // AddEvent sorts as it inserts, so the JSON may list events in any order.
            clip->AddEvent({e["time"].get<float>(), e["function"].get<std::string>(), e.value("parameter", std::string())});
        }
    }
    return clip;
}

}  // namespace engine
