#pragma once
// CPU particles: emitted over time and in bursts from a shape, moved by their speed and gravity, coloured
// by their start colour times the colour over their lifetime. Deterministic: the same seed and frame
// times give the same particles. Ticked once a frame after LateUpdate (AnimSystem) while live.
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json_fwd.hpp>

#include "engine/anim/Gradient.h"
#include "engine/render/Mesh.h"
#include "engine/render/RendererComponent.h"

namespace engine {

class ParticleSystemRenderer;

enum class ParticleSimulationSpace { Local = 0, World = 1 };
enum class ParticleShape { Point, Sphere, Hemisphere, Cone, Box, Circle };
enum class ParticleStopBehavior { StopEmittingAndClear = 0, StopEmitting = 1 };

struct Particle {
    glm::vec3 position{0.0f};  // in the simulation space
    glm::vec3 velocity{0.0f};
    float age = 0;
    float lifetime = 1;
    float startSize = 1;
    float rotation = 0;  // degrees
    Color startColor = Color::White();
    float random = 0;  // fixed per particle, for random-between settings over the lifetime
    float NormalizedAge() const { return lifetime > 0 ? age / lifetime : 1.0f; }
};

struct ParticleBurst {
    float time = 0;
    MinMaxCurve count{30.0f};
    int cycles = 1;  // 0: every interval for ever
    float interval = 0.01f;
};

class ParticleSystem : public Component {
public:
    struct MainModule {
        float duration = 5;
        bool loop = true;
        MinMaxCurve startDelay{0.0f};
        MinMaxCurve startLifetime{5.0f};
        MinMaxCurve startSpeed{5.0f};
        MinMaxCurve startSize{1.0f};
        MinMaxCurve startRotation{0.0f};  // degrees
        MinMaxGradient startColor;
        float gravityModifier = 0;
        ParticleSimulationSpace simulationSpace = ParticleSimulationSpace::Local;
        float simulationSpeed = 1;
        bool playOnAwake = true;
        int maxParticles = 1000;
    };
    struct EmissionModule {
        bool enabled = true;
        MinMaxCurve rateOverTime{10.0f};  // per second, the curve over the cycle
        std::vector<ParticleBurst> bursts;
    };
    struct ShapeModule {
        bool enabled = true;
        ParticleShape shape = ParticleShape::Cone;
        float radius = 1;
        float angle = 25;  // cone, degrees
        glm::vec3 boxSize{1.0f};
    };
    struct ColorOverLifetimeModule {
        bool enabled = false;
        MinMaxGradient color;
    };
    struct SizeOverLifetimeModule {
        bool enabled = false;
        MinMaxCurve size{1.0f};
    };

    static constexpr float kGravity = 9.81f;

    ParticleSystem();
    ~ParticleSystem() override;

    MainModule& Main() { return m_Main; }
    EmissionModule& Emission() { return m_Emission; }
    ShapeModule& Shape() { return m_Shape; }
    ColorOverLifetimeModule& ColorOverLifetime() { return m_ColorOverLifetime; }
    SizeOverLifetimeModule& SizeOverLifetime() { return m_SizeOverLifetime; }
    const MainModule& Main() const { return m_Main; }
    const ColorOverLifetimeModule& ColorOverLifetime() const { return m_ColorOverLifetime; }

    // withChildren: the particle systems of the objects below too.
    void Play(bool withChildren = true);
    void Stop(bool withChildren = true, ParticleStopBehavior behavior = ParticleStopBehavior::StopEmitting);
    void Pause(bool withChildren = true);
    void Clear(bool withChildren = true);
    // Back to time 0 with no particles and the seed's first random number, not playing.
    void Rewind(bool withChildren = true);
    // Runs the simulation for t seconds at once (from a rewind when restart is set), then pauses.
    void Simulate(float t, bool withChildren = true, bool restart = true);
    void Emit(int count);

    bool IsPlaying() const { return m_Playing; }
    bool IsPaused() const { return m_Paused; }
    bool IsStopped() const { return !m_Playing && !m_Paused; }
    bool IsEmitting() const { return m_Emitting; }
    float Time() const { return m_Time; }  // seconds into the current cycle, the start delay excluded
    int ParticleCount() const { return static_cast<int>(m_Particles.size()); }
    const std::vector<Particle>& Particles() const { return m_Particles; }

    // A particle's colour and size now.
    Color ParticleColor(const Particle& p) const;
    float ParticleSize(const Particle& p) const;

    uint32_t RandomSeed() const { return m_Seed; }
    void SetRandomSeed(uint32_t seed);

    // The renderer on the same object, added when there is none.
    ParticleSystemRenderer* GetRenderer();

    void Tick(float dt);

    // See the module fields: "duration", "loop", "startDelay", "startLifetime", "startSpeed", "startSize",
    // "startRotation" (numbers, [min, max] or curves), "startColor" (a colour or a gradient setting),
    // "gravityModifier", "simulationSpace" ("Local"|"World"), "simulationSpeed", "playOnAwake",
    // "maxParticles", "emission": {"enabled", "rateOverTime", "bursts": [{"time", "count", "cycles",
    // "interval"}]}, "shape": {"shape": "Point"|"Sphere"|"Hemisphere"|"Cone"|"Box"|"Circle", "radius",
    // "angle", "boxSize"}, "colorOverLifetime": colour setting, "sizeOverLifetime": curve, "seed".
    void Deserialize(const nlohmann::json& fields);
    Component* CloneTo(GameObject& target) const override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    template <typename F>
    void ForTree(bool withChildren, F&& f);
    float Random01();
    // New particles already aged between ageFrom and ageTo seconds (emitted earlier in the frame).
    void Spawn(int count, float ageFrom = 0.0f, float ageTo = 0.0f);
    void Step(float dt);

    MainModule m_Main;
    EmissionModule m_Emission;
    ShapeModule m_Shape;
    ColorOverLifetimeModule m_ColorOverLifetime;
    SizeOverLifetimeModule m_SizeOverLifetime;
    std::vector<Particle> m_Particles;
    uint32_t m_Seed = 1;
    uint32_t m_Rng = 1;
    float m_Time = 0, m_Delay = 0, m_DelayLeft = 0, m_EmitCarry = 0;
    bool m_Playing = false, m_Paused = false, m_Emitting = false;
    bool m_AwakePlayed = false;
};

// Draws a particle system's particles as quads facing the camera, tinted by their colours.
class ParticleSystemRenderer : public Renderer {
public:
    ParticleSystemRenderer();
    Bounds GetBounds() const override;
    const Mesh* RenderMesh() const override;
    glm::mat4 RenderMatrix() const override;
    void PrepareForCamera(const Camera& camera) override;
    bool AlwaysTransparent() const override { return true; }
    void Deserialize(const nlohmann::json& fields) { ReadRendererFields(fields); }
    Component* CloneTo(GameObject& target) const override;

private:
    ParticleSystem* System() const;
    mutable Mesh m_Mesh{"Particles"};
    glm::vec3 m_Right{1, 0, 0}, m_Up{0, 1, 0};
};

}  // namespace engine
