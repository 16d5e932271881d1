/*
 * Builds canvas geometry from the live particles whenever ModifiedMesh is called, replacing what
 * the mesh held before. Each visible particle becomes a fan of triangles around a centre vertex,
 * in this object's own space, coloured by the particle and the Image's tint. Awake finds the
 * system and the Image; without a system the mesh comes out empty.
 */
#include "scene/UiParticles.h"

#include <cmath>

#include <glm/gtc/constants.hpp>
#include <nlohmann/json.hpp>

#include "engine/anim/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Image.h"

namespace dravo {

UiParticles::UiParticles(const nlohmann::json& fields) {
    if (!fields.is_object()) return;
    // Any string other than "Star" selects Glow; a missing or non-string value leaves the default.
    if (auto it = fields.find("look"); it != fields.end() && it->is_string())
        m_Look = it->get<std::string>() == "Star" ? Look::Star : Look::Glow;
}

void UiParticles::Awake() {
    engine::GameObject* obj = GetGameObject();
    m_System = obj->GetComponent<engine::ParticleSystem>();
    m_Image = obj->GetComponent<engine::Image>();
    if (!m_Image) {
        m_Image = obj->AddComponent<engine::Image>();
        // Only an Image added here has its raycasts turned off; one already on the object keeps
        // its own setting.
        m_Image->SetRaycastTarget(false);
    }
}

void UiParticles::OnEnable() {
    // The canvas draws the particles; the cameras would draw them a second time, behind the panels.
    if (engine::GameObject* obj = GetGameObject())
        if (auto* renderer = obj->GetComponent<engine::ParticleSystemRenderer>()) renderer->SetEnabled(false);
}

glm::vec3 UiParticles::LocalPosition(const engine::Particle& p) const {
    // World-space particles are brought into local space here, while other spaces are taken as
    // local already. WorldPosition makes the opposite conversion.
    if (m_System && m_System->Main().simulationSpace == engine::ParticleSimulationSpace::World)
        return GetTransform().InverseTransformPoint(p.position);
    return p.position;
}

glm::vec3 UiParticles::WorldPosition(const engine::Particle& p) const {
    if (m_System && m_System->Main().simulationSpace == engine::ParticleSimulationSpace::World) return p.position;
    return GetTransform().TransformPoint(p.position);
}

void UiParticles::ModifiedMesh(engine::UiMeshData& out) {
    out.vertices.clear();
    out.indices.clear();
    if (!m_System) return;
    const engine::Color tint = m_Image ? m_Image->GetColor() : engine::Color::White();
    const glm::vec2 uv(0.5f);  // the plain white picture: only the colours show
    for (const engine::Particle& p : m_System->Particles()) {
        const float half = m_System->ParticleSize(p) * 0.5f;
        if (half <= 0.0f) continue;
        engine::Color c = m_System->ParticleColor(p) * tint;
        // The rim keeps the particle's colour and drops only alpha, so the blend towards the edge
        // fades without darkening.
        engine::Color rim = c;
        rim.a = 0.0f;
        const glm::vec3 centre = LocalPosition(p);
        const float turn = glm::radians(p.rotation);
        auto at = [&](float angle, float radius) {
            return centre + glm::vec3(std::cos(angle + turn) * radius, std::sin(angle + turn) * radius, 0.0f);
        };
        // Taken before the centre is added, since indices count over the whole mesh: a star uses 9
        // vertices, so the second star starts at 9.
        const auto base = static_cast<uint32_t>(out.vertices.size());
        out.vertices.push_back({centre, uv, c});
        if (m_Look == Look::Star) {
            // Tips on the axes, fading out; the waist between them keeps some of the core's light.
            engine::Color waist = c;
            waist.a *= 0.6f;
            for (int k = 0; k < 8; ++k) {
                // Steps of 45 degrees: even k are tips at full radius, odd k are waists. With half
                // at 10, a waist sits 1.2 from the centre.
                const float angle = glm::half_pi<float>() * 0.5f * static_cast<float>(k);
                const bool tip = k % 2 == 0;
                out.vertices.push_back({at(angle, tip ? half : half * kStarWaist), uv, tip ? rim : waist});
            }
            // The modulo closes the ring: k = 7 gives base, base + 8, base + 1.
            for (uint32_t k = 0; k < 8; ++k) out.indices.insert(out.indices.end(), {base, base + 1 + k, base + 1 + (k + 1) % 8});
        } else {
            // Bright in the middle, gone at the edge.
            for (int k = 0; k < kGlowSegments; ++k)
                out.vertices.push_back({at(glm::two_pi<float>() * static_cast<float>(k) / kGlowSegments, half), uv, rim});
            // With 16 segments, the last triangle joins base + 16 back to base + 1.
            for (uint32_t k = 0; k < kGlowSegments; ++k)
                out.indices.insert(out.indices.end(), {base, base + 1 + k, base + 1 + (k + 1) % kGlowSegments});
        }
    }
}

}  // namespace dravo
