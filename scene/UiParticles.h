#pragma once
// Draws the particle system beside it as part of the canvas it sits in. The reward screens' effects
// play over panels: drawn by the world's cameras they would sit behind every canvas, so the canvas
// draws them instead, in its own place in the canvas order, and the system's renderer stays off.
// Needs an Image on the same object (added when missing): its colour tints every particle.
#include <nlohmann/json_fwd.hpp>

#include <glm/glm.hpp>

#include "engine/scene/Component.h"
#include "engine/ui/MeshModifier.h"

namespace engine {
class Image;
class ParticleSystem;
struct Particle;
}  // namespace engine

namespace dravo {

class UiParticles : public engine::Component, public engine::IMeshModifier {
public:
    // How one particle looks: a soft round glow, or a four-pointed twinkle.
    enum class Look { Glow, Star };
    static constexpr int kGlowSegments = 16;
    static constexpr float kStarWaist = 0.12f;  // the star's inner corners, from its centre, by its size

    UiParticles() = default;
    // "look": "Glow" | "Star".
    explicit UiParticles(const nlohmann::json& fields);

    Look m_Look = Look::Glow;

    // Where a particle of the system is now, in world space (on a screen canvas: screen units).
    glm::vec3 WorldPosition(const engine::Particle& p) const;
    engine::ParticleSystem* System() const { return m_System; }

    void ModifiedMesh(engine::UiMeshData& out) override;

    void Awake() override;
    void OnEnable() override;

private:
    // A particle's centre in this object's own space.
    glm::vec3 LocalPosition(const engine::Particle& p) const;

    engine::ParticleSystem* m_System = nullptr;
    engine::Image* m_Image = nullptr;
};

}  // namespace dravo
