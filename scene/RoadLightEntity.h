#pragma once
// A light that sweeps along the road when the colour set changes. Idle it waits out of view with its
// animator off; a sweep brings it in, plays "Transition" and fades its two meshes, then parks it again.
// Pooled under "30003"; the props controller builds one per road light of the theme.
#include <memory>

#include <glm/glm.hpp>

#include "data/GameTables.h"
#include "engine/core/Delegate.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/Tween.h"
#include "game/Entity.h"

namespace engine {
class Animator;
class Transform;
}  // namespace engine

namespace dravo {

class RoadLightEntity : public Entity {
public:
    engine::MeshRenderer* m_Mesh = nullptr;   // on the first child
    engine::MeshRenderer* m_Mesh1 = nullptr;  // on the second child
    engine::Transform* m_tran = nullptr;
    engine::Animator* m_anim = nullptr;
    int m_AlphaScale = -1;
    PropTable m_PropTable;
    glm::vec3 m_StartPos{-20.0f, 0.0f, 0.0f};
    glm::vec3 m_AnimStartPos{-1.0f, 0.0f, 0.0f};
    glm::vec3 m_ZerotPos{0.0f, 0.0f, 0.0f};

    // Alpha at the start of a sweep and where each mesh fades to.
    static constexpr float kSweepStartAlpha = 0.5f;
    static constexpr float kMeshEndAlpha = 0.0f;
    static constexpr float kMesh1EndAlpha = 0.25f;
    static constexpr float kSweepDelay = 0.05f;
    static constexpr float kSweepTimeFactor = 1.5f;  // of the colour-change time

    void OnInit(TableRef table) override;
    // Loads the two meshes' materials (entry 0, then entry 1 of matNames), then calls callBack.
    void OnInitRoadLight(engine::Action<> callBack);
    void OnInitPos();
    void RoadAnim();

    bool IsSweeping() const { return m_Sweep.IsActive(); }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void FindParts();
    void LoadMaterial(size_t index, engine::MeshRenderer* target, engine::Action<> next);
    void SetAlpha(engine::MeshRenderer* mesh, float alpha);

    engine::Sequence m_Sweep;
    std::shared_ptr<bool> m_Alive = std::make_shared<bool>(true);
};

}  // namespace dravo
