#pragma once
// A barrier block beside an obstructed platform: landing on it costs a life; it drops away when its
// platform is landed on, and recolours itself with the colour scheme.
#include "core/GlobalEnum.h"
#include "engine/render/Color.h"
#include "engine/render/Material.h"
#include "game/NoteEntityBase.h"

namespace dravo {

class BarrierEntity : public NoteEntityBase {
public:
    static constexpr float kDropDepth = -3.0f;
    static constexpr float kDropTime = 0.25f;
    static constexpr float kAutoToPoolDelay = 0.2f;

    void OnInit(TableRef table) override;
    void OnJumpTrigger(bool isAddScore) override;
    void OnDrop();
    // Back to the pool a moment later (start-up warms the barriers this way).
    void OnAutoToPool();
    void OnSetState(GlobalEnum::NoteState state) { m_State = state; }
    void OnChangeColor();
    void DestroyObj() override;

    int m_Color = engine::ShaderProperty::ToID("_Color");
    int m_EmissionColor = engine::ShaderProperty::ToID("_EmissionColor");
    GlobalEnum::NoteState m_State = GlobalEnum::NoteState::Idle;
    engine::MaterialPropertyBlock m_Block;
    engine::Color animColor, animEmission;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void OnAutoToPoolNow();
    void WriteBlock();
};

}  // namespace dravo
