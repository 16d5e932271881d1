/*
 * Colours a block from the table entry picked by the current scheme index, and takes it away by a
 * fall or a delayed return. OnInit has to load mResTable before OnChangeColor can find a colour;
 * later scheme changes arrive through the event subscribed in Awake. The fall tween is targeted at
 * this and the recolouring at &animColor, so one can be killed without the other. Both ways out
 * end in DestroyObj, which cancels the tweens and the delayed task.
 */
#include "game/BarrierEntity.h"

#include "core/TimeMgr.h"
#include "core/events/EventManager.h"
#include "data/GameDataMgr.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"

namespace dravo {

void BarrierEntity::Awake() {
    NoteEntityBase::Awake();
    EventManager::OnChangeColor.AddEventHandler(engine::MakeAction<&BarrierEntity::OnChangeColor>(this));
}

void BarrierEntity::OnDestroy() {
    EventManager::OnChangeColor.RemoveEventHandler(engine::MakeAction<&BarrierEntity::OnChangeColor>(this));
    engine::Tweens::Kill(this);
    engine::Tweens::Kill(&animColor);
    if (TimeMgr* timer = TimeMgr::Instance()) timer->RemoveTask(engine::MakeAction<&BarrierEntity::OnAutoToPoolNow>(this));
}

void BarrierEntity::OnInit(TableRef table) {
    NoteEntityBase::OnInit(table);
    GameDataMgr* data = GameDataMgr::Instance();
    const NoteTable* look = data ? data->OnGetNoteTableById(mGameResTable.barrier_note_id) : nullptr;
    // With no matching row an empty record replaces the one from the last use, so old colours are
    // not applied again.
    mResTable = look ? *look : NoteTable{};
    OnChangeColor();
    m_State = GlobalEnum::NoteState::Idle;
}

void BarrierEntity::WriteBlock() {
    if (!mPedalMR) return;
    // The renderer's current block is read first, so properties other than these two colours
    // survive the write.
    mPedalMR->GetPropertyBlock(m_Block);
    m_Block.SetColor(m_Color, animColor);
    m_Block.SetColor(m_EmissionColor, animEmission);
    mPedalMR->SetPropertyBlock(m_Block);
}

void BarrierEntity::OnChangeColor() {
    // The subscription lasts from Awake to OnDestroy, so an inactive block still receives the
    // event and leaves here. OnInit calls this again and takes the scheme current by then.
    if (!GetGameObject() || !GetGameObject()->ActiveInHierarchy() || !mPedalMR) return;
    GameDataMgr* data = GameDataMgr::Instance();
    int index = data ? data->ColorIndex() : 0;
    if (index < 0 || index >= static_cast<int>(mResTable.NoteList.size())) return;
    const NoteColor& entry = mResTable.NoteList[static_cast<size_t>(index)];
    Rgba c = ColorFromList(entry.showColor), e = ColorFromList(entry.showEmissionColor);
    engine::Color toColor{c.r, c.g, c.b, c.a}, toEmission{e.r, e.g, e.b, e.a};
    mPedalMR->GetPropertyBlock(m_Block);
    // What the body shows now: the block's value over the material's.
    engine::Color fromColor = mPedalMR->EffectiveColor(0, m_Color);
    engine::Color fromEmission = mPedalMR->EffectiveColor(0, m_EmissionColor);
    float time = data ? data->ChangeColorTime() : 0.6f;
    // The old fade must end before a new one starts, or both would write the same colours. The
    // starting colours were read from what is shown, so a change halfway through a fade continues
    // without a jump.
    engine::Tweens::Kill(&animColor);
    if (time <= 0.0f) {
        animColor = toColor;
        animEmission = toEmission;
        WriteBlock();
        return;
    }
    // One tween drives both colours through k, which keeps them in step. The closure holds this,
    // which is why DestroyObj and OnDestroy kill the &animColor target.
    engine::Tweens::To([this, fromColor, fromEmission, toColor, toEmission](float k) {
        animColor = engine::Color::LerpUnclamped(fromColor, toColor, k);
        animEmission = engine::Color::LerpUnclamped(fromEmission, toEmission, k);
        WriteBlock();
    }, 0.0f, 1.0f, time).SetTarget(&animColor);
}

void BarrierEntity::OnJumpTrigger(bool isAddScore) {
    (void)isAddScore;  // a barrier always counts its miss
    EventManager::OnUpdatesScore.BroadCastEvent(GlobalEnum::ScoreState::Miss);
    GameDataMgr* data = GameDataMgr::Instance();
    if (!data) return;
    data->OnChangeLife();
    // Read after OnChangeLife, so the hit that uses up the last life also reports the failure, in
    // the same call.
    if (data->CurLife() <= 0) EventManager::OnGameFail.BroadCastEvent(ScoreId);
}

void BarrierEntity::OnDrop() {
    // A second call restarts the fall from the current height instead of leaving two tweens that
    // would each call DestroyObj.
    engine::Tweens::Kill(this);
    engine::DoMoveY(GetGameObject()->GetTransform(), kDropDepth, kDropTime)
        .SetEase(engine::Ease::OutQuad)
        .SetTarget(this)
        .OnComplete([this] { DestroyObj(); });
}

void BarrierEntity::OnAutoToPool() {
    if (TimeMgr* timer = TimeMgr::Instance())
        timer->AddTask(kAutoToPoolDelay, false, engine::MakeAction<&BarrierEntity::OnAutoToPoolNow>(this));
    else
        DestroyObj();
}

void BarrierEntity::OnAutoToPoolNow() { DestroyObj(); }

void BarrierEntity::DestroyObj() {
    engine::Tweens::Kill(this);
    engine::Tweens::Kill(&animColor);
    // The task is found by method and object, so the action built here must name the same pair as
    // the one in OnAutoToPool.
    if (TimeMgr* timer = TimeMgr::Instance()) timer->RemoveTask(engine::MakeAction<&BarrierEntity::OnAutoToPoolNow>(this));
    Entity::DestroyObj();
}

}  // namespace dravo
