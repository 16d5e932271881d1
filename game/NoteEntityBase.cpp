/*
 * Sets up a pooled road entity from its score record: the record and the current game resource row
 * are copied into the entity, the effect ids come out of that row, and three renderers are found
 * by path. Both Awake and OnInit run the part lookup, so either may come first. The getters read
 * the scene object live and return zeros without it.
 */
#include "game/NoteEntityBase.h"

#include "core/Tools.h"
#include "data/GameDataMgr.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace dravo {

namespace {
engine::MeshRenderer* RendererAt(engine::Transform& root, const char* path) {
    engine::Transform* t = root.Find(path);
    return t ? t->GetGameObject()->GetComponent<engine::MeshRenderer>() : nullptr;
}
}  // namespace

void NoteEntityBase::Awake() { CollectParts(); }

void NoteEntityBase::CollectParts() {
    // The flag is set only once a scene object exists, so an earlier call leaves the lookup open
    // for a later one.
    if (m_PartsCollected || !GetGameObject()) return;
    m_PartsCollected = true;
    m_transform = &GetGameObject()->GetTransform();
    mPedalMR = RendererAt(*m_transform, "None_/Pedal");
    mPedalClick = RendererAt(*m_transform, "None_/Pedal_Click");
    mPedalRound = RendererAt(*m_transform, "None_/Pedal_Round");
}

void NoteEntityBase::OnInit(TableRef table) {
    Entity::OnInit(table);
    CollectParts();
    if (const MusicScore* score = table.As<MusicScore>()) {
        mScoreTable = *score;
    } else {
        Tools::Debug(GlobalEnum::DebugColor::Red, "跳台数据不是乐谱记录");
        // A blank record overwrites the last use's data, so a reused entity does not keep an old
        // score row.
        mScoreTable = MusicScore{};
    }
    ScoreId = mScoreTable.id;
    GameDataMgr* data = GameDataMgr::Instance();
    const GameResTable* res = data ? data->GetGameResTableById(data->CurGameResTableId()) : nullptr;
    mGameResTable = res ? *res : GameResTable{};
    normal_note_fx_id = mGameResTable.normal_note_fx_id;
    long_note_fx_id = mGameResTable.long_note_fx_id;
    note_actor_fx_id = mGameResTable.note_actor_fx_id;
    note_unbelievable_fx_id = mGameResTable.note_unbelievable_fx_id;
    note_accent_fx_id = mGameResTable.note_accent_fx_id;
    mAnimType = mGameResTable.anim_type;
}

glm::vec3 NoteEntityBase::Position() const {
    return GetGameObject() ? GetGameObject()->GetTransform().Position() : glm::vec3(0.0f);
}

glm::vec3 NoteEntityBase::Angles() const {
    return GetGameObject() ? GetGameObject()->GetTransform().EulerAngles() : glm::vec3(0.0f);
}

float NoteEntityBase::LenghtZ() const { return mPedalMR ? mPedalMR->GetBounds().Size().z : 0.0f; }

}  // namespace dravo
