#pragma once
// Colour over a 0..1 span through colour keys (rgb) and alpha keys, at most eight of each; and the
// "one colour, two colours, a gradient, two gradients or a random colour" setting that particle
// colours take.
#include <cstdint>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/anim/AnimationCurve.h"
#include "engine/render/Color.h"

namespace engine {

struct GradientColorKey {
    Color color;  // alpha ignored
    float time = 0;
};
struct GradientAlphaKey {
    float alpha = 1;
    float time = 0;
};

enum class GradientMode { Blend = 0, Fixed = 1 };

class Gradient {
public:
    static constexpr int kMaxKeys = 8;
    Gradient();  // white, opaque

    // Keys are sorted by time and cut to eight; an empty list keeps one white / opaque key.
    void SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys);
    const std::vector<GradientColorKey>& ColorKeys() const { return m_Color; }
    const std::vector<GradientAlphaKey>& AlphaKeys() const { return m_Alpha; }
    GradientMode Mode() const { return m_Mode; }
    void SetMode(GradientMode m) { m_Mode = m; }

    // t clamped to [0, 1]. Blend: straight between keys; Fixed: the first key at or after t.
    Color Evaluate(float t) const;

    // {"colorKeys": [[time, "#RRGGBB" | [r, g, b]], ...], "alphaKeys": [[time, alpha], ...], "mode": "Fixed"}
    static bool FromJson(const nlohmann::json& j, Gradient& out);

    friend bool operator==(const Gradient& a, const Gradient& b);

private:
    std::vector<GradientColorKey> m_Color;
    std::vector<GradientAlphaKey> m_Alpha;
    GradientMode m_Mode = GradientMode::Blend;
};

// The values are those of particle colour settings: 0 one colour, 1 a gradient, and so on.
enum class ParticleSystemGradientMode { Color = 0, Gradient = 1, TwoColors = 2, TwoGradients = 3, RandomColor = 4 };

struct MinMaxGradient {
    ParticleSystemGradientMode mode = ParticleSystemGradientMode::Color;
    Color color = Color::White();  // also colorMax
    Color colorMin = Color::White();
    Gradient gradient;  // also gradientMax
    Gradient gradientMin;

    MinMaxGradient() = default;
    MinMaxGradient(const Color& c) : color(c) {}  // NOLINT: a colour is the common case
    MinMaxGradient(const Gradient& g) : mode(ParticleSystemGradientMode::Gradient), gradient(g) {}  // NOLINT

    // t: where along the span (lifetime, or the system's cycle); random: 0..1, fixed per particle.
    Color Evaluate(float t, float random = 0.0f) const;
    // A colour text or [r, g, b, a] (one colour); {"mode": "Gradient", ...gradient} ; {"mode": "TwoColors",
    // "min": colour, "max": colour}; {"mode": "TwoGradients", "min": gradient, "max": gradient}.
    static bool FromJson(const nlohmann::json& j, MinMaxGradient& out);
};

// A number that is constant, random between two constants, a curve or random between two curves.
struct MinMaxCurve {
    enum class Mode { Constant = 0, Curve = 1, TwoCurves = 2, TwoConstants = 3 };
    Mode mode = Mode::Constant;
    float constant = 0, constantMin = 0;  // constant is also constantMax
    AnimationCurve curve, curveMin;       // curve is also curveMax
    float multiplier = 1;

    MinMaxCurve() = default;
    MinMaxCurve(float c) : constant(c) {}  // NOLINT
    MinMaxCurve(float lo, float hi) : mode(Mode::TwoConstants), constant(hi), constantMin(lo) {}

    float Evaluate(float t, float random = 0.0f) const;
    // A number, [min, max], or {"curve": curve, "multiplier": m} / {"min": curve, "max": curve}.
    static bool FromJson(const nlohmann::json& j, MinMaxCurve& out);
};

// Reads a colour: an HTML colour text or [r, g, b(, a)].
bool ColorFromJson(const nlohmann::json& j, Color& out);

}  // namespace engine
