/*
 * Evaluates colour gradients and the constant, range or curve settings of particles, and reads
 * both from JSON. A Gradient keeps rgb keys and alpha keys in two sorted lists that are never
 * empty, which is what lets Sample use the first and last key unchecked. MinMaxGradient and
 * MinMaxCurve pick a formula by mode; the caller passes in the random number, so the same inputs
 * give the same result. Each FromJson validates into locals first, so a false return leaves the
 * output as it was.
 */
#include "engine/anim/Gradient.h"

#include <algorithm>

#include <nlohmann/json.hpp>

namespace engine {

// An array of three numbers gets alpha 1, so [1, 0.5, 0] is an opaque orange. Array components are
// taken as they are, with no clamping or scaling.
bool ColorFromJson(const nlohmann::json& j, Color& out) {
    if (j.is_string()) return Color::TryParseHtmlString(j.get<std::string>(), out);
    if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
        for (auto& v : j)
            if (!v.is_number()) return false;
        out = {j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), j.size() == 4 ? j[3].get<float>() : 1.0f};
        return true;
    }
    return false;
}

Gradient::Gradient() : m_Color{{Color::White(), 0.0f}}, m_Alpha{{1.0f, 0.0f}} {}

// The stable sort keeps keys of equal time in the order given, which makes a hard step possible:
// with red then blue both at 0.5, Sample returns red at 0.5 and starts from blue just after it.
void Gradient::SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys) {
    std::stable_sort(colorKeys.begin(), colorKeys.end(), [](auto& a, auto& b) { return a.time < b.time; });
    std::stable_sort(alphaKeys.begin(), alphaKeys.end(), [](auto& a, auto& b) { return a.time < b.time; });
    // The cut comes after the sort, so the latest keys are dropped: of ten keys, the two with the
    // highest times go.
    if (colorKeys.size() > kMaxKeys) colorKeys.resize(kMaxKeys);
    if (alphaKeys.size() > kMaxKeys) alphaKeys.resize(kMaxKeys);
    if (colorKeys.empty()) colorKeys.push_back({Color::White(), 0.0f});
    if (alphaKeys.empty()) alphaKeys.push_back({1.0f, 0.0f});
    m_Color = std::move(colorKeys);
    m_Alpha = std::move(alphaKeys);
}

namespace {
// Finds the first key at or after t and blends from the one before it. Times before the first key
// or after the last give that end key's value. Needs sorted, non-empty keys.
template <typename Key, typename Get>
auto Sample(const std::vector<Key>& keys, float t, GradientMode mode, Get get) -> decltype(get(keys[0])) {
    if (t <= keys.front().time) return get(keys.front());
    for (size_t i = 1; i < keys.size(); ++i) {
        if (t > keys[i].time) continue;
        // No blending: with keys at 0.5 and 1, t = 0.7 gives the value of the key at 1.
        if (mode == GradientMode::Fixed) return get(keys[i]);
        float span = keys[i].time - keys[i - 1].time;
        // With keys at 0.2 and 0.6, t = 0.3 gives a span of 0.4 and f = 0.25.
        float f = span > 0.0f ? (t - keys[i - 1].time) / span : 1.0f;
        return get(keys[i - 1]) + (get(keys[i]) - get(keys[i - 1])) * f;
    }
    return get(keys.back());
}
}  // namespace

Color Gradient::Evaluate(float t) const {
    t = std::clamp(t, 0.0f, 1.0f);
    // Colour and alpha are sampled apart because their keys have independent times; the mode
    // applies to both.
    glm::vec3 rgb = Sample(m_Color, t, m_Mode, [](const GradientColorKey& k) { return glm::vec3(k.color.r, k.color.g, k.color.b); });
    float a = Sample(m_Alpha, t, m_Mode, [](const GradientAlphaKey& k) { return k.alpha; });
    return {rgb.x, rgb.y, rgb.z, a};
}

// Compares exactly, with no tolerance. The alpha inside a colour key is left out because Evaluate
// does not read it.
bool operator==(const Gradient& a, const Gradient& b) {
    if (a.m_Mode != b.m_Mode || a.m_Color.size() != b.m_Color.size() || a.m_Alpha.size() != b.m_Alpha.size()) return false;
    for (size_t i = 0; i < a.m_Color.size(); ++i) {
        const Color &x = a.m_Color[i].color, &y = b.m_Color[i].color;
        if (a.m_Color[i].time != b.m_Color[i].time || x.r != y.r || x.g != y.g || x.b != y.b) return false;
    }
    for (size_t i = 0; i < a.m_Alpha.size(); ++i)
        if (a.m_Alpha[i].time != b.m_Alpha[i].time || a.m_Alpha[i].alpha != b.m_Alpha[i].alpha) return false;
    return true;
}

// A missing key list is passed on empty, so SetKeys fills in the white or opaque key and {} is a
// valid gradient.
bool Gradient::FromJson(const nlohmann::json& j, Gradient& out) {
    if (!j.is_object()) return false;
    std::vector<GradientColorKey> ck;
    std::vector<GradientAlphaKey> ak;
    if (auto it = j.find("colorKeys"); it != j.end()) {
        if (!it->is_array()) return false;
        for (auto& k : *it) {
            Color c;
            if (!k.is_array() || k.size() != 2 || !k[0].is_number() || !ColorFromJson(k[1], c)) return false;
            // JSON pairs put the time first, the key structs put it last, hence the swapped
            // indexes here and for alpha.
            ck.push_back({c, k[0].get<float>()});
        }
    }
    if (auto it = j.find("alphaKeys"); it != j.end()) {
        if (!it->is_array()) return false;
        for (auto& k : *it) {
            if (!k.is_array() || k.size() != 2 || !k[0].is_number() || !k[1].is_number()) return false;
            ak.push_back({k[1].get<float>(), k[0].get<float>()});
        }
    }
    out.SetKeys(std::move(ck), std::move(ak));
    // Any mode text other than "Fixed" means Blend.
    out.SetMode(j.value("mode", std::string()) == "Fixed" ? GradientMode::Fixed : GradientMode::Blend);
    return true;
}

Color MinMaxGradient::Evaluate(float t, float random) const {
    switch (mode) {
        case ParticleSystemGradientMode::Color: return color;
        case ParticleSystemGradientMode::Gradient: return gradient.Evaluate(t);
        case ParticleSystemGradientMode::TwoColors: return Color::Lerp(colorMin, color, random);
        case ParticleSystemGradientMode::TwoGradients:
            return Color::Lerp(gradientMin.Evaluate(t), gradient.Evaluate(t), random);
        // The random number is used as the position in the gradient, and t plays no part.
        case ParticleSystemGradientMode::RandomColor: return gradient.Evaluate(random);
    }
    return color;
}

bool MinMaxGradient::FromJson(const nlohmann::json& j, MinMaxGradient& out) {
    Color c;
    // The short forms are tried first; a text that is no colour then fails the object test below.
    if (ColorFromJson(j, c)) {
        out = MinMaxGradient(c);
        return true;
    }
    if (!j.is_object()) return false;
    std::string mode = j.value("mode", std::string("Gradient"));
    MinMaxGradient g;
    if (mode == "Gradient" || mode == "RandomColor") {
        // The gradient reader sees this same object and its "mode", which is not "Fixed" here, so
        // the keys blend. With TwoGradients, min and max each carry a mode of their own.
        if (!Gradient::FromJson(j, g.gradient)) return false;
        g.mode = mode == "Gradient" ? ParticleSystemGradientMode::Gradient : ParticleSystemGradientMode::RandomColor;
    } else if (mode == "TwoColors") {
        if (!j.contains("min") || !j.contains("max") || !ColorFromJson(j["min"], g.colorMin) || !ColorFromJson(j["max"], g.color))
            return false;
        g.mode = ParticleSystemGradientMode::TwoColors;
    } else if (mode == "TwoGradients") {
        if (!j.contains("min") || !j.contains("max") || !Gradient::FromJson(j["min"], g.gradientMin) ||
            !Gradient::FromJson(j["max"], g.gradient))
            return false;
        g.mode = ParticleSystemGradientMode::TwoGradients;
    } else {
        return false;
    }
    out = std::move(g);
    return true;
}

float MinMaxCurve::Evaluate(float t, float random) const {
    switch (mode) {
        case Mode::Constant: return constant;
        // The range [2, 6] with random 0.25 gives 3. The multiplier applies to the two curve modes
        // only.
        case Mode::TwoConstants: return constantMin + (constant - constantMin) * random;
        case Mode::Curve: return curve.Evaluate(t) * multiplier;
        case Mode::TwoCurves: {
            float lo = curveMin.Evaluate(t), hi = curve.Evaluate(t);
            return (lo + (hi - lo) * random) * multiplier;
        }
    }
    return constant;
}

bool MinMaxCurve::FromJson(const nlohmann::json& j, MinMaxCurve& out) {
    if (j.is_number()) {
        out = MinMaxCurve(j.get<float>());
        return true;
    }
    if (j.is_array() && j.size() == 2 && j[0].is_number() && j[1].is_number()) {
        out = MinMaxCurve(j[0].get<float>(), j[1].get<float>());
        return true;
    }
    if (!j.is_object()) return false;
    MinMaxCurve c;
    c.multiplier = j.value("multiplier", 1.0f);
    // "curve" wins when "min" and "max" are present too.
    if (j.contains("curve")) {
        if (!AnimationCurve::FromJson(j["curve"], c.curve)) return false;
        c.mode = Mode::Curve;
    } else if (j.contains("min") && j.contains("max")) {
        if (!AnimationCurve::FromJson(j["min"], c.curveMin) || !AnimationCurve::FromJson(j["max"], c.curve)) return false;
        c.mode = Mode::TwoCurves;
    } else {
        return false;
    }
    out = std::move(c);
    return true;
}

}  // namespace engine
