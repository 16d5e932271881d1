/*
 * Gives backdrop scenes their event wiring and a timed light pulse. Enabling subscribes private
 * handlers that forward to the virtual hooks, so a subclass overrides a hook without handling
 * subscriptions. Awake finds the bubble animator that the end of a pulse switches off. Pulse
 * tweens are tagged with the game object, which lets OnDestroy kill them together.
 */
#include "scene/SenceEntityBase.h"

#include <vector>

#include "core/events/EventManager.h"
#include "data/GameDataMgr.h"
#include "engine/render/Material.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"

namespace dravo {

int SenceEntityBase::Play() {
    static const int id = engine::Animator::StringToHash("Play");
    return id;
}

// GameDataMgr must exist before a scene object is built. The colour time is copied here, so a
// later change to it does not reach this object.
SenceEntityBase::SenceEntityBase()
    : mSkyBoxColor(engine::ShaderProperty::ToID("_TintColor")),
      mColoeAnimTime(GameDataMgr::Instance()->ChangeColorTime()) {}

void SenceEntityBase::Awake() {
    std::vector<engine::Animator*> animators;
    GetGameObject()->GetComponentsInChildren(animators, true);
    for (auto* a : animators) {
        // The name must match exactly; without such a child m_BubbleAnimtor stays null, which
        // TweenAnim allows for.
        if (a->GetGameObject()->Name() != "FX_Bubble") continue;
        m_BubbleAnimtor = a;
        a->SetBool(Play(), false);
        break;
    }
}

void SenceEntityBase::OnEnable() {
    EventManager::OnChangeColor.AddEventHandler(engine::MakeAction<&SenceEntityBase::HandleChangeColor>(this));
    EventManager::OnSceneFeedback.AddEventHandler(engine::MakeAction<&SenceEntityBase::HandleFeedback>(this));
    EventManager::OnGameRetryNotity.AddEventHandler(engine::MakeAction<&SenceEntityBase::HandleRetry>(this));
}

void SenceEntityBase::OnDisable() {
    // Removal names the same method and object as OnEnable did; a new event needs a line in both
    // methods.
    EventManager::OnChangeColor.RemoveEventHandler(engine::MakeAction<&SenceEntityBase::HandleChangeColor>(this));
    EventManager::OnSceneFeedback.RemoveEventHandler(engine::MakeAction<&SenceEntityBase::HandleFeedback>(this));
    EventManager::OnGameRetryNotity.RemoveEventHandler(engine::MakeAction<&SenceEntityBase::HandleRetry>(this));
}

void SenceEntityBase::OnDestroy() {
    // Pulses and colour fades call back into this object.
    engine::Tweens::Kill(GetGameObject());
}

void SenceEntityBase::OnInit(TableRef table) {
    Entity::OnInit(table);
    mSenceTable = table.As<SceneResTable>();
}

void SetSlotFloat(engine::Renderer& renderer, int slot, int property, float value) {
    static engine::MaterialPropertyBlock block;  // refilled each call: tweens call this every frame
    renderer.GetPropertyBlock(block, slot);
    block.SetFloat(property, value);
    renderer.SetPropertyBlock(block, slot);
}

void SenceEntityBase::TweenAnim(engine::Renderer& renderer, const std::string& matName, int property, float peak) {
    const auto& mats = renderer.SharedMaterials();
    int slot = -1;
    // Searching from the end makes the last match win: for "Light" among "LightA", "Wall",
    // "LightB", slot is 2.
    for (int i = static_cast<int>(mats.size()) - 1; i >= 0; --i) {
        if (mats[i] && mats[i]->Name().find(matName) != std::string::npos) {
            slot = i;
            break;
        }
    }
    if (slot < 0) return;
    // Read from the shared material, which the pulse does not write, so an overlapping pulse
    // cannot shift the resting value.
    const float rest = mats[slot]->GetFloat(property);
    // The tweens keep this pointer, so the renderer must outlive the sequence.
    engine::Renderer* r = &renderer;
    auto write = [r, slot, property](float v) { SetSlotFloat(*r, slot, property, v); };
    auto seq = engine::Tweens::CreateSequence();
    // The whole pulse takes 0.01 + 0.88 + 0.01 = 0.9 seconds.
    seq.Append(engine::Tweens::To(write, 0.0f, peak, 0.01f).SetEase(engine::Ease::OutQuint))
        .AppendInterval(0.88f)
        .Append(engine::Tweens::To(write, peak, rest, 0.01f).SetEase(engine::Ease::OutQuint))
        .SetEase(engine::Ease::Linear)
        .SetTarget(GetGameObject())
        .OnComplete([this] {
            if (m_BubbleAnimtor) m_BubbleAnimtor->SetBool(Play(), false);
        });
}

}  // namespace dravo
