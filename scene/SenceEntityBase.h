#pragma once
// The base of backdrop scene objects: follows the colour, pulse and retry events while enabled, keeps
// the bubble effect's animator and runs the light pulse on a renderer's material.
#include <memory>
#include <string>

#include "data/GameTables.h"
#include "engine/anim/Animator.h"
#include "engine/render/RendererComponent.h"
#include "game/Entity.h"

namespace dravo {

class SenceEntityBase : public Entity {
public:
    SenceEntityBase();

    void OnInit(TableRef table) override;

    // The pulse: on the last shared material of renderer whose name contains matName, property jumps
    // from 0 to peak, holds, and falls back to that material's own value; the bubble stops at the end.
    void TweenAnim(engine::Renderer& renderer, const std::string& matName, int property, float peak);

    const SceneResTable* mSenceTable = nullptr;
    int mSkyBoxColor;
    engine::Animator* m_BubbleAnimtor = nullptr;
    float mColoeAnimTime;
    static int Play();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    virtual void OnGameRetryNotity() {}
    virtual void OnSceneFeedback() {}
    virtual void OnChangeColor() {}

private:
    void HandleRetry() { OnGameRetryNotity(); }
    void HandleFeedback() { OnSceneFeedback(); }
    void HandleChangeColor() { OnChangeColor(); }
};

// Writes one float of one material slot through the renderer's block for that slot, leaving the shared
// material as it is.
void SetSlotFloat(engine::Renderer& renderer, int slot, int property, float value);

}  // namespace dravo
