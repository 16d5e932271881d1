/*
 * Supplies the tuning table and gathers the widgets and clips that the tuning panel works on. A
 * row's place in the table is also its index in InputFields and TitleTexts, while its pair name
 * finds the two nodes. Awake fills both arrays and then collects clips from the object pools, so
 * the pools must hold their platforms by then or ChangeClips stays empty.
 */
#include "screens/DebuggingPanelCtrl.h"

#include <algorithm>

#include "core/ObjectPool.h"
#include "data/GameDataMgr.h"
#include "data/LangIds.h"
#include "engine/anim/Animator.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "ui/UIButton.h"
#include "ui/UINodeRef.h"

namespace dravo {

// Built on the first call and shared afterwards. The member pointers let the panel read and set
// each value without a branch per tuning. The row count must match kPairCount: one row too many
// does not compile, but one too few leaves a last entry with null pointers, whose pair Awake would
// turn into a string.
const std::array<DebuggingTuning, DebuggingPanelCtrl::kPairCount>& DebuggingPanelCtrl::Tunings() {
    using G = GameDataMgr;
    // Each row's minimum lies below its maximum, which std::clamp relies on when a typed value is
    // held to the range.
    static const std::array<DebuggingTuning, kPairCount> tunings{{
        {"ActorSpeed", kLangTuneActorSpeed, "调整角色移动速度，当前值为：", &G::ActorLeftMoveSpeed, &G::OnChangeActorSpeeed, 0.0f, 50.0f},
        // Typed as a strength; the game data keeps it negated.
        {"Gravity", kLangTuneGravity, "最大重力调整，当前值为：", &G::MaxGravity, &G::OnSetMaxGravity, 1.0f, 1000.0f},
        {"ActorMaxY", kLangTuneActorMaxY, "角色跳跃的最高距离，当前值为：", &G::ActorMaxY, &G::OnActorMaxY, 0.1f, 50.0f},
        {"NoteJumpAnim", kLangTuneNoteJumpAnim, "跳板动画数值调整，当前值为：", &G::NoteJumpAnim, &G::OnNoteJumpAnim, -5.0f, 5.0f},
        {"MusicBPM", kLangTuneMusicBpm, "音乐的的bpm值，当前值为：", &G::BPM, &G::OnChangeBPM, 1.0f, 600.0f},
        {"NoteSpeed", kLangTuneNoteSpeed, "跳板移动的速度的偏移量，实际移动速度跟BPM值相关，当前值为：", &G::NoteOffsetSpeed,
         &G::OnChangeNoteOffsetSpeed, 0.1f, 100.0f},
        {"NoteSpeedUpOffset", kLangTuneNoteSpeedUpOffset, "跳板初始冲刺速度偏移量，当前值为：", &G::NoteInitSpeedUp,
         &G::OnChangeSpeedUpOffset, 2.0f, 15.0f},
        {"NoteMaxX", kLangTuneNoteMaxX, "跳板初始冲刺距离，当前值为：", &G::SpeedUpMaxPos, &G::OnChangeSpeedUpMaxPos, 0.1f, 200.0f},
        {"CameraFollowSpeed", kLangTuneCameraFollowSpeed, "相机跟随速度，当前值为：", &G::CameraFollowSpeed,
         &G::OnChangeCameraFollowSpeed, 0.0f, 60.0f},
        {"CameraMoveDis", kLangTuneCameraMoveDis, "相机跟随移动的钳值，当前值为：", &G::CameraFollowMaxZ, &G::OnChangeCameraFollowMaxZ,
         0.0f, 10.0f},
        {"AudioVisualRange", kLangTuneAudioVisualRange, "音频跳动范围，当前值为：", &G::VisualRange, &G::OnChangeVisualRange, 0.0f,
         100000.0f},
        {"AudioUpLerp", kLangTuneAudioUpLerp, "音频跳动速度，取值范围[1，30]，当前值为：", &G::UpLerp, &G::OnChangeUpLerp, 1.0f, 30.0f},
        {"ChangeColorTime", kLangTuneChangeColorTime, "场景颜色切换所需要的时间，当前值为：", &G::ChangeColorTime,
         &G::OnChangeChangeColorTime, 0.0f, 10.0f},
    }};
    return tunings;
}

DebuggingPanelCtrl::DebuggingPanelCtrl(const nlohmann::json& f) : UIBasePanelCtrl(f) { Bind("CloseBtn", CloseBtn); }

void DebuggingPanelCtrl::Awake() {
    UIBasePanelCtrl::Awake();
    engine::GameObject* root = GetGameObject();
    for (size_t i = 0; i < kPairCount; ++i) {
        const std::string pair = Tunings()[i].pair;
        // Either pointer may end up null; the panel skips such a field or title and still serves
        // the others.
        InputFields[i] = UINodeRef::As<engine::InputField>(UINodeRef::Find(root, pair + "_InputField"));
        TitleTexts[i] = UINodeRef::As<engine::Text>(UINodeRef::Find(root, pair + "_TitleText"));
    }
    // The platforms' clips are shared by every copy the pools made at start-up, so a change reaches
    // the platforms already on the road as well as those still waiting in the pool.
    ChangeClips.clear();
    ObjectPool* pools = ObjectPool::Instance();
    for (const char* name : kClipTemplates) {
        // Without pools the iterator is only a placeholder that must not be compared, so the next
        // line tests the pools first.
        auto pool = pools ? pools->Pools().find(name) : decltype(pools->Pools().end()){};
        if (!pools || pool == pools->Pools().end() || pool->second.empty()) continue;
        // The first platform stands for its whole pool, because the clips are shared.
        auto* animator = pool->second.front()->GetComponent<engine::Animator>();
        if (!animator) continue;
        // The same clip can turn up under both templates. It is kept once, compared by pointer, so
        // that a new bounce height is written to it a single time.
        for (auto& clip : animator->SharedClips())
            if (std::find(ChangeClips.begin(), ChangeClips.end(), clip) == ChangeClips.end()) ChangeClips.push_back(clip);
    }
}

}  // namespace dravo
