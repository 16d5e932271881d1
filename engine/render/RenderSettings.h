#pragma once
// Scene-wide look: fog, the sky material, ambient light and halo strength. One set for the process,
// as scenes share the window.
#include <memory>

#include "engine/render/Color.h"

namespace engine {

class Material;

enum class FogMode { Linear = 1, Exponential = 2, ExponentialSquared = 3 };

class RenderSettings {
public:
    static bool Fog();
    static void SetFog(bool on);
    static FogMode GetFogMode();
    static void SetFogMode(FogMode mode);
    static const Color& FogColor();
    static void SetFogColor(const Color& c);
    static float FogStartDistance();
    static void SetFogStartDistance(float d);
    static float FogEndDistance();
    static void SetFogEndDistance(float d);
    static float FogDensity();
    static void SetFogDensity(float d);
    static float HaloStrength();
    static void SetHaloStrength(float s);
    static const Color& AmbientLight();
    static void SetAmbientLight(const Color& c);
    static const std::shared_ptr<Material>& Skybox();
    static void SetSkybox(std::shared_ptr<Material> m);

    // How much of a surface's own colour survives at that distance from the camera: 1 near, 0 lost in fog.
    // 1 everywhere when fog is off.
    static float FogFactor(float distance);
    // The fog colour blended over a colour seen at that distance.
    static Color ApplyFog(const Color& c, float distance);

    // Moves on every change, for renderers that cache the uniforms.
    static unsigned Version();
    // Back to the defaults: fog off, linear, grey, 0 to 300; halo 0.5; no sky.
    static void Reset();
};

}  // namespace engine
