/*
 * Holds one process-wide set of fog, ambient, halo and sky values behind static functions. The
 * setters write into the shared state and raise its version even when the value is the same, so a
 * cached version that still matches means nothing was set since. FogFactor turns a distance into
 * the share of surface colour that remains, and ApplyFog blends with that share.
 */
#include "engine/render/RenderSettings.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Material.h"

namespace engine {
namespace {
struct State {
    bool fog = false;
    FogMode mode = FogMode::Linear;
    Color fogColor{0.5f, 0.5f, 0.5f, 1.0f};
    float start = 0.0f, end = 300.0f, density = 0.01f;
    float halo = 0.5f;
    Color ambient{0.212f, 0.227f, 0.259f, 1.0f};
    std::shared_ptr<Material> sky;
    unsigned version = 0;
};
State& S() {
    static State s;
    return s;
}
}  // namespace

bool RenderSettings::Fog() { return S().fog; }
void RenderSettings::SetFog(bool on) { S().fog = on, ++S().version; }
FogMode RenderSettings::GetFogMode() { return S().mode; }
void RenderSettings::SetFogMode(FogMode mode) { S().mode = mode, ++S().version; }
const Color& RenderSettings::FogColor() { return S().fogColor; }
void RenderSettings::SetFogColor(const Color& c) { S().fogColor = c, ++S().version; }
float RenderSettings::FogStartDistance() { return S().start; }
void RenderSettings::SetFogStartDistance(float d) { S().start = d, ++S().version; }
float RenderSettings::FogEndDistance() { return S().end; }
void RenderSettings::SetFogEndDistance(float d) { S().end = d, ++S().version; }
float RenderSettings::FogDensity() { return S().density; }
void RenderSettings::SetFogDensity(float d) { S().density = d, ++S().version; }
float RenderSettings::HaloStrength() { return S().halo; }
void RenderSettings::SetHaloStrength(float s) { S().halo = s, ++S().version; }
const Color& RenderSettings::AmbientLight() { return S().ambient; }
void RenderSettings::SetAmbientLight(const Color& c) { S().ambient = c, ++S().version; }
const std::shared_ptr<Material>& RenderSettings::Skybox() { return S().sky; }
void RenderSettings::SetSkybox(std::shared_ptr<Material> m) { S().sky = std::move(m), ++S().version; }
unsigned RenderSettings::Version() { return S().version; }

float RenderSettings::FogFactor(float distance) {
    const State& s = S();
    if (!s.fog) return 1.0f;
    float f = 1.0f;
    switch (s.mode) {
        case FogMode::Linear:
            // A start at or past the end leaves no gradient: everything beyond the end is fog.
            f = s.end > s.start ? (s.end - distance) / (s.end - s.start) : (distance < s.end ? 1.0f : 0.0f);
            break;
        case FogMode::Exponential: f = std::exp(-s.density * distance); break;
        // Squaring keeps near distances clearer and closes faster beyond: at density 0.01 both
        // modes give about 0.37 at distance 100, but at 200 this one gives 0.02 against 0.14.
        case FogMode::ExponentialSquared: f = std::exp(-(s.density * distance) * (s.density * distance)); break;
    }
    // Linear fog from 100 to 300 yields 1.25 at distance 50 and -0.5 at 400, so the range is
    // enforced here.
    return std::clamp(f, 0.0f, 1.0f);
}

Color RenderSettings::ApplyFog(const Color& c, float distance) {
    float f = FogFactor(distance);
    Color out = Color::LerpUnclamped(S().fogColor, c, f);
    // Fog changes the colour but not the coverage, so the input's alpha is put back.
    out.a = c.a;
    return out;
}

void RenderSettings::Reset() {
    // A fresh State starts at version 0, which could match a number some cache already holds;
    // carrying the count on avoids that.
    unsigned v = S().version;
    S() = State{};
    S().version = v + 1;
}

}  // namespace engine
