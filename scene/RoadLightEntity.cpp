/*
 * Carries one road light from setup, through material loading, to a timed sweep that ends by
 * parking it again. Setup and sweep methods call FindParts before touching the parts, so it does
 * not matter whether Awake or an init call comes first. OnInitPos gives both the first idle state
 * and the state after a sweep, and m_Sweep is the handle through which a running sweep is stopped.
 * Load callbacks can arrive late, so they hold a weak reference to m_Alive and test it before
 * going on.
 */
#include "scene/RoadLightEntity.h"

#include "core/ResourceMgr.h"
#include "core/Tools.h"
#include "data/GameDataMgr.h"
#include "engine/anim/Animator.h"
#include "engine/log/Log.h"
#include "engine/render/Material.h"
#include "engine/render/MaterialProperties.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"

namespace dravo {

void RoadLightEntity::Awake() { FindParts(); }

void RoadLightEntity::OnDestroy() {
    *m_Alive = false;
    // The sweep's setters and its completion handler capture this, so it has to stop before the
    // object goes.
    m_Sweep.Kill();
}

void RoadLightEntity::FindParts() {
    // m_tran doubles as the mark that the lookups are done, which makes repeated calls cheap.
    if (m_tran) return;
    m_tran = &GetTransform();
    m_anim = GetGameObject()->GetComponent<engine::Animator>();
    m_AlphaScale = engine::ShaderProperty::ToID("_AlphaScale");
    // Meshes are found by child order: swapping the children in the template swaps their materials
    // and end alphas. A missing child leaves its pointer null, and later code skips it.
    if (m_tran->ChildCount() > 0) m_Mesh = m_tran->GetChild(0)->GetGameObject()->GetComponent<engine::MeshRenderer>();
    if (m_tran->ChildCount() > 1) m_Mesh1 = m_tran->GetChild(1)->GetGameObject()->GetComponent<engine::MeshRenderer>();
}

void RoadLightEntity::OnInit(TableRef table) {
    Entity::OnInit(table);
    FindParts();
    // A row of another type resets the copy, so a reused light does not keep the previous row's
    // matNames.
    if (const PropTable* row = table.As<PropTable>())
        m_PropTable = *row;
    else
        m_PropTable = PropTable{};
    OnInitPos();
}

void RoadLightEntity::OnInitRoadLight(engine::Action<> callBack) {
    FindParts();
    // Entry 0 onto the first mesh, then entry 1 onto the second, then the caller hears of it.
    LoadMaterial(0, m_Mesh, engine::Action<>::FromLambda([this, alive = std::weak_ptr<bool>(m_Alive), callBack] {
        if (!alive.lock()) return;
        LoadMaterial(1, m_Mesh1, engine::Action<>::FromLambda([alive, callBack] {
            if (!alive.lock()) return;
            Tools::Notify(callBack);
        }));
    }));
}

void RoadLightEntity::LoadMaterial(size_t index, engine::MeshRenderer* target, engine::Action<> next) {
    IResourceMgr* loader = ResourceMgr::GetManager(GlobalEnum::LoadType::Resource);
    // A missing entry counts as done so the chain still reaches the caller: with one name, index 1
    // fails 1 < 1 and next runs at once.
    if (index >= m_PropTable.matNames.size() || !loader) {
        next();
        return;
    }
    const std::string name = m_PropTable.matNames[index];
    std::weak_ptr<bool> alive = m_Alive;
    // A material that cannot be had leaves the mesh as it is; the level load still goes on.
    loader->LoadAsset<engine::Material>(
        name,
        [alive, target, next](std::shared_ptr<engine::Material> material) {
            if (!alive.lock()) return;
            if (target && material) target->SetSharedMaterial(std::move(material));
            next();
        },
        false,
        engine::Action<>::FromLambda([alive, name, next] {
            if (!alive.lock()) return;
            engine::Log::Error("road light material " + name + " could not be loaded");
            next();
        }));
}

void RoadLightEntity::OnInitPos() {
    FindParts();
    m_Sweep.Kill();
    if (m_anim) m_anim->SetEnabled(false);
    m_tran->SetLocalPosition(m_StartPos);
    if (m_Mesh) m_Mesh->GetTransform().SetLocalPosition(m_ZerotPos);
    if (m_Mesh1) m_Mesh1->GetTransform().SetLocalPosition(m_ZerotPos);
}

void RoadLightEntity::SetAlpha(engine::MeshRenderer* mesh, float alpha) {
    if (!mesh) return;
    static engine::MaterialPropertyBlock block;  // refilled each call: tweens call this every frame
    // Reading the mesh's own block first drops what the previous mesh left in the shared static
    // one.
    mesh->GetPropertyBlock(block);
    block.SetFloat(m_AlphaScale, alpha);
    mesh->SetPropertyBlock(block);
}

void RoadLightEntity::RoadAnim() {
    FindParts();
    m_Sweep.Kill();
    m_tran->SetLocalPosition(m_AnimStartPos);
    if (m_anim) {
        m_anim->SetEnabled(true);
        m_anim->Play("Transition", 0.0f);
    }
    // With a colour-change time of 0.4, both fades last 0.6 and start after the 0.05 delay.
    const float duration = GameDataMgr::Instance()->ChangeColorTime() * kSweepTimeFactor;
    engine::MeshRenderer* mesh = m_Mesh;
    engine::MeshRenderer* mesh1 = m_Mesh1;
    engine::Tween fade =
        engine::Tweens::To([this, mesh](float a) { SetAlpha(mesh, a); }, kSweepStartAlpha, kMeshEndAlpha, duration)
            .SetEase(engine::Ease::InExpo);
    engine::Tween fade1 =
        engine::Tweens::To([this, mesh1](float a) { SetAlpha(mesh1, a); }, kSweepStartAlpha, kMesh1EndAlpha, duration)
            .SetEase(engine::Ease::InExpo);
    m_Sweep = engine::Tweens::CreateSequence();
    m_Sweep.SetTarget(this)
        .SetEase(engine::Ease::Linear)
        .SetDelay(kSweepDelay)
        .Append(fade)
        .Join(fade1)
        .OnComplete([this] {
            // Cleared before OnInitPos, whose Kill would otherwise act on the sequence that is
            // just completing.
            m_Sweep = {};  // done: nothing left to kill
            OnInitPos();
        });
}

}  // namespace dravo
