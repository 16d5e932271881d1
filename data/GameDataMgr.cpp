/*
 * Fills the static tables from JSON text, looks rows up by id, picks the theme of a level and
 * changes the run counters. Text goes through jsonread and a row parser into a member list, which
 * the lookups search from the front. GetRandomGameResTable combines the theme, scene and
 * configuration tables, so those three must be loaded before it is called. The life, colour and
 * star methods store the new value before they broadcast, so a listener that reads the manager
 * sees it.
 */
#include "data/GameDataMgr.h"

#include <algorithm>

#include "core/Tools.h"
#include "core/events/EventManager.h"
#include "data/MusicListDataMgr.h"
#include "data/PlayerDataMgr.h"
#include "engine/log/Log.h"

namespace dravo {
namespace {

// Rows of a list table, or nothing (and the table's error line) when the text is empty,
// does not parse or is not a list.
template <typename T, typename F>
std::vector<T> ReadRows(const std::string& text, const char* failure, F parse) {
    auto j = text.empty() ? std::nullopt : jsonread::Parse(text);
    if (!j || !j->is_array()) {
        engine::Log::Error(failure);
        // The loaders assign this empty list over their member, so a failed reload also drops the
        // rows read earlier.
        return {};
    }
    // An empty array is a valid table without rows and logs nothing; entries that are not objects
    // are skipped just as silently.
    return jsonread::Rows<T>(*j, parse);
}

// The first of two rows with the same id wins. The pointer aims into the vector, so it must not be
// kept across a reload of that table.
template <typename T>
const T* FindById(const std::vector<T>& rows, int32_t id) {
    for (const T& r : rows)
        if (r.id == id) return &r;
    return nullptr;
}

// Shared by the note, prop, effect and line loaders, so the log line alone does not tell which of
// them failed.
constexpr const char* kNoteTableFailure = "音符资源表读取失败";

}  // namespace

void GameDataMgr::OnInitGameResTable(const std::string& text) {
    m_ResTableList = ReadRows<GameResTable>(text, "资源管理表读取失败", ParseGameResTable);
}

void GameDataMgr::OnInitSceneTable(const std::string& text) {
    m_SceneTable = ReadRows<dravo::SceneResTable>(text, "场景资源表读取失败", ParseSceneResTable);
}

void GameDataMgr::OnInitNoteTable(const std::string& text) {
    m_NoteTable = ReadRows<dravo::NoteTable>(text, kNoteTableFailure, ParseNoteTable);
}

void GameDataMgr::OnInitPropTable(const std::string& text) {
    m_PropTable = ReadRows<dravo::PropTable>(text, kNoteTableFailure, ParsePropTable);
}

void GameDataMgr::OnInitEffectTable(const std::string& text) {
    m_EffectTable = ReadRows<NoteEffectTable>(text, kNoteTableFailure, ParseNoteEffectTable);
}

void GameDataMgr::OnInitLineData(const std::string& text) {
    auto j = text.empty() ? std::nullopt : jsonread::Parse(text);
    if (!j || !j->is_object()) {
        engine::Log::Error(kNoteTableFailure);
        // A failed read still counts as done: the flag is set over an empty list, and GetLineData
        // then returns null whatever the key.
        m_LineData = ColorLineData{};
        m_LineData.hasData = true;
        return;
    }
    m_LineData = ParseColorLineData(*j);
}

void GameDataMgr::OnGetGameConfigTable(const std::string& text) {
    auto j = text.empty() ? std::nullopt : jsonread::Parse(text);
    if (!j || !j->is_object()) {
        // No configuration: the guide's theme and the standard diamond credit.
        m_GameConfigTable = GameConfigTable{50001, 10};
        return;
    }
    m_GameConfigTable = ParseGameConfigTable(*j);
}

// Unlike the other lookups, this one logs a miss; the caller still has to handle null.
const GameResTable* GameDataMgr::GetGameResTableById(int32_t id) const {
    const GameResTable* r = FindById(m_ResTableList, id);
    if (!r) engine::Log::Error("查找的id:" + std::to_string(id) + ",在配表中没有找到。");
    return r;
}

const dravo::NoteTable* GameDataMgr::OnGetNoteTableById(int32_t id) const { return FindById(m_NoteTable, id); }
const dravo::PropTable* GameDataMgr::GetPropTable(int32_t id) const { return FindById(m_PropTable, id); }
const NoteEffectTable* GameDataMgr::GetEffectTable(int32_t id) const { return FindById(m_EffectTable, id); }

// Stripe rows carry key instead of id, so FindById cannot serve them.
const dravo::LineData* GameDataMgr::GetLineData(int32_t id) const {
    for (const dravo::LineData& l : m_LineData.data)
        if (l.key == id) return &l;
    return nullptr;
}

// Outside the guide the configured default wins, even if it is already in use. Otherwise the draw
// leaves out the current theme: with rows 1, 2, 3 and 2 in use, the candidates are 1 and 3.
void GameDataMgr::GetRandomGameResTable(const engine::Action<>& callBack) {
    m_CurGameResTable.reset();
    const GameResTable* chosen = nullptr;
    int32_t defaultScene = DefaultSceneId();
    // default_scene is matched against theme ids in m_ResTableList, not against m_SceneTable; 0
    // stands for no default.
    if (PlayerDataMgr::Instance()->GetPlayerData().guide != 1 && defaultScene != 0)
        chosen = FindById(m_ResTableList, defaultScene);
    // A default theme that names no row falls back to the random choice, and a table whose
    // only row is in use keeps it, so a level always has a theme when the table has any.
    if (!chosen) {
        std::vector<const GameResTable*> candidates;
        for (const GameResTable& r : m_ResTableList)
            if (r.id != m_CurGameResTableId) candidates.push_back(&r);
        if (!candidates.empty())
            chosen = candidates[static_cast<size_t>(Tools::SysRandom(0, static_cast<int>(candidates.size())))];
        else
            chosen = FindById(m_ResTableList, m_CurGameResTableId);
    }
    // When the theme table is empty, the current theme stays unset while both stored ids keep
    // their last values.
    if (chosen) {
        m_CurGameResTable = *chosen;
        m_CurGameResTableId = chosen->id;
        m_CurSceneId = chosen->scene_id;
    }
    const dravo::SceneResTable* scene = FindById(m_SceneTable, m_CurSceneId);
    // A scene id without a row clears the scene, so the previous level's scene is not carried
    // over.
    m_SceneResTable = scene ? std::optional<dravo::SceneResTable>(*scene) : std::nullopt;
    // Called last, and also when no theme was found, so callBack can read the finished choice but
    // must allow for null.
    Tools::Notify(callBack);
}

void GameDataMgr::OnChangeSpeedUpOffset(float v) { m_InitSpeedUp = std::clamp(v, 2.0f, 15.0f); }
void GameDataMgr::OnChangeUpLerp(float v) { m_UpLerp = std::clamp(v, 1.0f, 30.0f); }

// Seconds per beat times the offset: 60 / 120 * 9 = 4.5 with the default values, and 3.6 for a
// song at 150. A song tempo of zero or less is passed over, as it would make the quotient infinite
// or negative.
float GameDataMgr::NoteMoveSpeed() const {
    float tempo = m_BPM;
    if (const MusicData* song = MusicListDataMgr::Instance()->CurPlayingMusicData(); song && song->bpm > 0.0f)
        tempo = song->bpm;
    return 60.0f / tempo * m_NoteOffsetSpeed;
}

// The index wraps only after passing m_ColorCount, so a count of 2 gives the cycle 0, 1, 2, 0.
void GameDataMgr::OnChangeColorIndex() {
    ++m_ColorIndex;
    if (m_ColorIndex > m_ColorCount) m_ColorIndex = 0;
    EventManager::OnChangeColor.BroadCastEvent();
}

void GameDataMgr::SetMaxLife(int32_t life) {
    m_MaxLife = life;
    EventManager::OnChangeMaxLifeNum.BroadCastEvent();
}

void GameDataMgr::SetLife(int32_t life) {
    m_life = life;
    EventManager::OnChangeLife.BroadCastEvent();
}

void GameDataMgr::OnChangeLife() {
    --m_life;
    EventManager::OnChangeLife.BroadCastEvent();
}

// The count stops at 3, so it reaches 2 once between resets and the music line event goes out
// once: 0, 1, 2 (event), 3, 3.
void GameDataMgr::OnChangeStarNum() {
    m_StarNum = std::min(m_StarNum + 1, 3);
    if (m_StarNum == 2) EventManager::OnPlayMusicLineNotify.BroadCastEvent();
}

}  // namespace dravo
