/*
 * Keeps the loaded tables, the chosen theme, the motion settings and the run counters in one
 * object and hands them out through small getters. The loaders have to run first; until then
 * lookups give null and lists are empty. Setters written inline just store their value, with small
 * arithmetic in a few, while those defined in the source file also clamp it or broadcast an event.
 * Counters carry over from one run to the next until a caller resets them, since choosing a theme
 * does not touch them.
 */
#pragma once
// The game's static configuration (the seven tables), the theme of the level, the tuning
// values of the motion and the counters of the run in progress.
#include <glm/glm.hpp>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/Singleton.h"
#include "data/GameTables.h"
#include "engine/core/Delegate.h"

namespace dravo {

// Getters return references and pointers into the members, so callers should fetch them again
// after a table reload or a new theme choice.
class GameDataMgr : public SingletonData<GameDataMgr> {
public:
    // Table parsing, each from its asset's text.
    void OnInitGameResTable(const std::string& text);
    void OnInitSceneTable(const std::string& text);
    void OnInitNoteTable(const std::string& text);
    void OnInitPropTable(const std::string& text);
    void OnInitEffectTable(const std::string& text);
    void OnInitLineData(const std::string& text);
    void OnGetGameConfigTable(const std::string& text);

    const std::vector<GameResTable>& ResTableList() const { return m_ResTableList; }
    // Null before the first successful GetRandomGameResTable, and null again if a later call finds
    // no theme. The pointer looks into the stored copy, which the next choice overwrites.
    const GameResTable* CurGameResTable() const { return m_CurGameResTable ? &*m_CurGameResTable : nullptr; }
    int32_t CurGameResTableId() const { return m_CurGameResTableId; }
    // Several accessors share their name with a record type, such as SceneResTable and NoteTable.
    // Inside the class the plain name means the method, so the type needs the dravo:: prefix.
    const std::vector<dravo::SceneResTable>& SceneTable() const { return m_SceneTable; }
    int32_t CurSceneId() const { return m_CurSceneId; }
    const dravo::SceneResTable* SceneResTable() const { return m_SceneResTable ? &*m_SceneResTable : nullptr; }
    const std::vector<dravo::NoteTable>& NoteTable() const { return m_NoteTable; }
    const std::vector<dravo::PropTable>& PropTable() const { return m_PropTable; }
    const std::vector<NoteEffectTable>& EffectTable() const { return m_EffectTable; }
    const ColorLineData& LineData() const { return m_LineData; }
    // Gives 0 before the configuration is loaded, which GetRandomGameResTable takes as no default
    // theme.
    int32_t DefaultSceneId() const { return m_GameConfigTable ? m_GameConfigTable->default_scene : 0; }
    int32_t DiamondBonus() const { return m_GameConfigTable ? m_GameConfigTable->diamond_bonus : 0; }

    // Lookups: the first row with the id, or nothing.
    const GameResTable* GetGameResTableById(int32_t id) const;
    const dravo::NoteTable* OnGetNoteTableById(int32_t id) const;
    const dravo::PropTable* GetPropTable(int32_t id) const;
    const NoteEffectTable* GetEffectTable(int32_t id) const;
    const dravo::LineData* GetLineData(int32_t id) const;

    // Chooses the theme of the level about to be built, then calls callBack.
    void GetRandomGameResTable(const engine::Action<>& callBack = {});

    // Tuning values.
    float ActorLeftMoveSpeed() const { return m_ActorLeftMoveSpeed; }
    void OnChangeActorSpeeed(float v) { m_ActorLeftMoveSpeed = v; }
    float MaxGravity() const { return m_MaxGravity; }
    // Takes the strength as a positive number and stores it negated: 85 becomes -85. MaxGravity
    // returns the negative value, so passing its result back in here would flip the sign.
    void OnSetMaxGravity(float v) { m_MaxGravity = -v; }
    float ActorMaxY() const { return m_ActorMaxY; }
    void OnActorMaxY(float v) { m_ActorMaxY = v; }
    float NoteJumpAnim() const { return m_NoteJumpAnim; }
    void OnNoteJumpAnim(float v) { m_NoteJumpAnim = v; }
    float BPM() const { return m_BPM; }
    // This tempo counts in NoteMoveSpeed only when there is no current song or its bpm is not
    // positive.
    void OnChangeBPM(float v) { m_BPM = v; }
    float NoteOffsetSpeed() const { return m_NoteOffsetSpeed; }
    void OnChangeNoteOffsetSpeed(float v) { m_NoteOffsetSpeed = v; }
    float NoteInitSpeedUp() const { return m_InitSpeedUp; }
    // Limits the value to 2 through 15, which also keeps the divisor in SpeedUpTime away from
    // zero.
    void OnChangeSpeedUpOffset(float v);
    float SpeedUpMaxPos() const { return m_SpeedUpMaxPos; }
    void OnChangeSpeedUpMaxPos(float v) { m_SpeedUpMaxPos = v; }
    float CameraFollowSpeed() const { return m_CameraFollowSpeed; }
    void OnChangeCameraFollowSpeed(float v) { m_CameraFollowSpeed = v; }
    float CameraFollowMaxZ() const { return m_CameraFollowMaxZ; }
    void OnChangeCameraFollowMaxZ(float v) { m_CameraFollowMaxZ = v; }
    float VisualRange() const { return m_VisualRange; }
    void OnChangeVisualRange(float v) { m_VisualRange = v; }
    float UpLerp() const { return m_UpLerp; }
    void OnChangeUpLerp(float v);
    float ChangeColorTime() const { return m_ChangeColorTime; }
    void OnChangeChangeColorTime(float v) { m_ChangeColorTime = v; }

    // Derived values.
    float NoteMoveSpeed() const;
    // The distance cancels out as long as it is not zero, leaving 1 / m_InitSpeedUp: 20 / (20 * 5)
    // = 0.2. Changing m_SpeedUpMaxPos therefore does not change this time.
    float SpeedUpTime() const { return m_SpeedUpMaxPos / (m_SpeedUpMaxPos * m_InitSpeedUp); }
    // With m_UpLerp held between 1 and 30 by its setter, the result runs from 4 to 120; the
    // default 6 gives 24.
    float UpLerpOne() const { return m_UpLerp * 4.0f; }
    glm::vec2 DestroyPos() const { return {-6.0f, -0.25f}; }

    // Run state.
    int32_t ColorIndex() const { return m_ColorIndex; }
    // Sets the index without broadcasting OnChangeColor, as does OnResetColorIndex;
    // OnChangeColorIndex is the one that notifies.
    void SetColorIndex(int32_t v) { m_ColorIndex = v; }
    void OnChangeColorIndex();
    void OnResetColorIndex() { m_ColorIndex = 0; }
    int32_t MaxLife() const { return m_MaxLife; }
    void SetMaxLife(int32_t life);
    int32_t CurLife() const { return m_life; }
    // The value is stored as given and is not compared with m_MaxLife.
    void SetLife(int32_t life);
    void OnChangeLife();
    int32_t MusicScore() const { return m_MusicScore; }
    // Adds num to the score; it is not a new total. The sum is made in 64 bits and then clamped,
    // so 2147483600 + 100 ends at 2147483647 instead of overflowing.
    void OnChangeMusicScore(int32_t num) {
        m_MusicScore = static_cast<int32_t>(std::clamp<int64_t>(int64_t{m_MusicScore} + num, INT32_MIN, INT32_MAX));
    }
    int32_t StarNum() const { return m_StarNum; }
    void OnChangeStarNum();
    // Also lets OnChangeStarNum send its event again when the count next reaches 2.
    void OnStarNumReset() { m_StarNum = 0; }
    int32_t UnbelievableNum() const { return m_UnbelievableNum; }
    // True adds one and false resets to zero. The flag of OnChangeAddDiamondNum works the other
    // way round: there true resets.
    void OnChangeUnbelievableNum(bool isAdd) { m_UnbelievableNum = isAdd ? m_UnbelievableNum + 1 : 0; }
    int32_t AddDiamondNum() const { return m_AddDiamondNum; }
    void OnChangeAddDiamondNum(bool isReset) { m_AddDiamondNum = isReset ? 0 : m_AddDiamondNum + 1; }
    int32_t TotalNoteNum() const { return m_TotalNoteNum; }
    // Replaces the total, unlike OnChangeMusicScore, which adds to it.
    void OnChangeTotalNoteNum(int32_t num) { m_TotalNoteNum = num; }
    int32_t AdWatchRewardId() const { return m_AdWatchRewardId; }
    void OnChangeAdWatchRewardId(int32_t id) { m_AdWatchRewardId = id; }

private:
    std::vector<GameResTable> m_ResTableList;
    std::optional<GameResTable> m_CurGameResTable;
    // Kept apart from m_CurGameResTable because that is cleared at the start of a choice, when
    // this id is still needed to leave out the theme in use.
    int32_t m_CurGameResTableId = 0;
    std::vector<dravo::SceneResTable> m_SceneTable;
    int32_t m_CurSceneId = 0;
    std::optional<dravo::SceneResTable> m_SceneResTable;
    std::vector<dravo::NoteTable> m_NoteTable;
    std::vector<dravo::PropTable> m_PropTable;
    std::vector<NoteEffectTable> m_EffectTable;
    int32_t m_AdWatchRewardId = 0;
    // Empty until OnGetGameConfigTable has run; after a failed read it holds the fallback values
    // rather than staying empty.
    std::optional<GameConfigTable> m_GameConfigTable;
    float m_ActorLeftMoveSpeed = 0.5f;
    float m_MaxGravity = -85.0f;
    float m_ActorMaxY = 4.5f;
    float m_NoteJumpAnim = -0.5f;
    float m_BPM = 120.0f;
    float m_NoteOffsetSpeed = 9.0f;
    float m_InitSpeedUp = 5.0f;
    float m_SpeedUpMaxPos = 20.0f;
    float m_CameraFollowSpeed = 2.0f;
    float m_CameraFollowMaxZ = 0.5f;
    float m_VisualRange = 4000.0f;
    float m_UpLerp = 6.0f;
    float m_ChangeColorTime = 0.6f;
    // Highest colour index, not the number of colours: 2 allows 0, 1 and 2.
    int32_t m_ColorCount = 2;
    int32_t m_ColorIndex = 0;
    int32_t m_MaxLife = 0;
    int32_t m_life = 0;
    int32_t m_MusicScore = 0;
    int32_t m_StarNum = 0;
    int32_t m_UnbelievableNum = 0;
    int32_t m_AddDiamondNum = 0;
    int32_t m_TotalNoteNum = 0;
    ColorLineData m_LineData;
};

}  // namespace dravo
