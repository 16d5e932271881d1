#include "game/ActorCtrl.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "core/ObjectPool.h"
#include "core/TimeMgr.h"
#include "core/Tools.h"
#include "core/events/EventManager.h"
#include "data/ActorDataMgr.h"
#include "data/GameDataMgr.h"
#include "data/MusicListDataMgr.h"
#include "data/PlayerDataMgr.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "game/ActorEntity.h"
#include "game/EmptyActorEntity.h"
#include "game/NoteEntityBase.h"

namespace dravo {

namespace {
constexpr float kPi = 3.14159265358979f;
// Flight time of the last jump of a song and of the fall, in road units.
constexpr float kNoTargetDistance = 3.0f;
// Share of the last flight after which the run ends.
constexpr float kEndGameShare = 0.6f;
constexpr float kLandingSlack = 0.01f;
// Flights within the slack landed in the frame that starts them (see OnFrame).
constexpr int kSameFrameLandings = 16;
constexpr float kSpiralLift = 0.4f;
constexpr float kSpiralArc = 0.8f;

// The turn of a rotation about the x axis, in degrees.
float TurnAboutX(const glm::quat& q) { return glm::degrees(2.0f * std::atan2(q.x, q.w)); }

// Whether the player has the skin: free ones always, others once bought or watched for in full.
bool Owns(const ActorTable& skin) {
    if (skin.unlock_type == static_cast<int32_t>(GlobalEnum::ActorUnlockType::Free)) return true;
    const PlayerActorData* record = PlayerDataMgr::Instance()->GetPlayerActorData(skin.id);
    if (!record) return false;
    if (skin.unlock_type == static_cast<int32_t>(GlobalEnum::ActorUnlockType::Diamond)) return record->ad_num > 0;
    return record->ad_num >= skin.unlock_num;
}

bool HasModel(const ActorTable& skin) {
    ObjectPool* pool = ObjectPool::Instance();
    return pool && pool->IsContains(std::to_string(skin.id));
}

// The skin worn in place of one the skin table does not have, or that has no model: the first the
// player owns, else the first skin of the table, among those with a model when any has one;
// nothing without a table.
const ActorTable* StandInSkin() {
    const std::vector<ActorTable>& skins = ActorDataMgr::Instance()->ActorList();
    for (bool needModel : {true, false}) {
        for (const ActorTable& skin : skins)
            if (Owns(skin) && (!needModel || HasModel(skin))) return &skin;
        for (const ActorTable& skin : skins)
            if (!needModel || HasModel(skin)) return &skin;
    }
    return nullptr;
}

// d wrapped into (-180, 180].
float WrapDegrees(float d) {
    d = std::fmod(d, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    if (d <= -180.0f) d += 360.0f;
    return d;
}
}  // namespace

void ActorCtrl::Awake() {
    IActorLocator::Current = this;
    ITrackActor::Current = this;
}

void ActorCtrl::OnDestroy() {
    if (IActorLocator::Current == this) IActorLocator::Current = nullptr;
    if (ITrackActor::Current == this) ITrackActor::Current = nullptr;
    CancelEndGameTask();
}

void ActorCtrl::CancelEndGameTask() {
    // Only when one was scheduled: asking for the timer manager at tear-down would create one.
    if (!m_EndGameTaskPending) return;
    m_EndGameTaskPending = false;
    if (TimeMgr* timer = TimeMgr::Instance()) timer->RemoveTask(engine::MakeAction<&ActorCtrl::OnEndGameTask>(this));
}

void ActorCtrl::OnEnable() {
    m_GameDataMgr = GameDataMgr::Instance();
    m_GameRoot = IGameClock::Current;
    EventManager::OnJump.AddEventHandler(engine::MakeAction<&ActorCtrl::RigiJump>(this));
    EventManager::OnChangeActorObj.AddEventHandler(engine::MakeAction<&ActorCtrl::OnChangeActorObj>(this));
    EventManager::OnChangeSelectedActor.AddEventHandler(engine::MakeAction<&ActorCtrl::OnChangeSelectedActor>(this));
    EventManager::OnGameRevive.AddEventHandler(engine::MakeAction<&ActorCtrl::OnGameRevive>(this));
    EventManager::OnGameRetryNotity.AddEventHandler(engine::MakeAction<&ActorCtrl::OnGameRetryNotity>(this));
    EventManager::OnCloseStorePanelRtNotify.AddEventHandler(
        engine::MakeAction<&ActorCtrl::OnCloseStorePanelRtNotify>(this));
    EventManager::UnlockActor.AddEventHandler(engine::MakeAction<&ActorCtrl::UnlockActor>(this));
}

void ActorCtrl::OnDisable() {
    EventManager::OnJump.RemoveEventHandler(engine::MakeAction<&ActorCtrl::RigiJump>(this));
    EventManager::OnChangeActorObj.RemoveEventHandler(engine::MakeAction<&ActorCtrl::OnChangeActorObj>(this));
    EventManager::OnChangeSelectedActor.RemoveEventHandler(
        engine::MakeAction<&ActorCtrl::OnChangeSelectedActor>(this));
    EventManager::OnGameRevive.RemoveEventHandler(engine::MakeAction<&ActorCtrl::OnGameRevive>(this));
    EventManager::OnGameRetryNotity.RemoveEventHandler(engine::MakeAction<&ActorCtrl::OnGameRetryNotity>(this));
    EventManager::OnCloseStorePanelRtNotify.RemoveEventHandler(
        engine::MakeAction<&ActorCtrl::OnCloseStorePanelRtNotify>(this));
    EventManager::UnlockActor.RemoveEventHandler(engine::MakeAction<&ActorCtrl::UnlockActor>(this));
}

// ---------------------------------------------------------------- set-up and skins

void ActorCtrl::OnInit(TableRef table, engine::Action<> callBack) {
    BaseGameCtrl::OnInit(table, callBack);
    ResetMotion();
    const ActorTable* row = table.As<ActorTable>();
    // A save may name a skin the table no longer has; every start would wait for it for ever.
    const int worn = PlayerDataMgr::Instance()->CurActorId();
    const ActorTable* wornRow = ActorDataMgr::Instance()->GetTableById(worn);
    // A worn skin without a model (a table row whose template is missing) is swapped the same way.
    const bool repair = (!row && !wornRow) || (row && row->id == worn && !HasModel(*row));
    if (repair) {
        const char* why = wornRow ? "没有模型" : "不在皮肤表中";
        row = StandInSkin();
        engine::Log::Warning("穿戴的皮肤" + std::to_string(worn) + why + "，改穿" +
                             (row ? std::to_string(row->id) : std::string("（无）")));
    }
    ObjectPool* pool = ObjectPool::Instance();
    if (!row || !pool || !pool->IsContains(std::to_string(row->id))) {
        engine::Log::Error("没有缓存角色。初始化失败");
        return;
    }
    m_ActorTable = *row;
    mBaseTable = TableRef(&m_ActorTable);
    OnCreateActorObj(m_ActorTable, &GetGameObject()->GetTransform(), m_SourcePos);
    if (repair) {
        // After the actor exists, so the skin-change event finds it already dressed.
        PlayerDataMgr* save = PlayerDataMgr::Instance();
        save->OnChangeActorUse(m_ActorTable.id);
        save->SaveData();
    }
    Tools::Notify(callBack);
}

void ActorCtrl::OnCreateActorObj(const ActorTable& record, engine::Transform* parent, const glm::vec3& position) {
    ObjectPool* pool = ObjectPool::Instance();
    const std::string name = std::to_string(record.id);
    // Without a model of the new skin the actor keeps its old one rather than vanish mid-run.
    if (!pool || !pool->IsContains(name)) {
        Tools::Debug(GlobalEnum::DebugColor::Red, "没有缓存角色：" + name);
        return;
    }
    const ActorTable skin = record;  // record may belong to the actor handed back below
    if (CurPlayerEntity) {
        CurPlayerEntity->DestroyObj();
        CurPlayerEntity = nullptr;
    }
    engine::GameObject* obj = pool->GetObjectFromPool(name);
    if (!obj) return;
    obj->GetTransform().SetParent(parent, false);
    ActorEntity* actor = obj->GetComponent<ActorEntity>();
    if (!actor) actor = obj->AddComponent<ActorEntity>();
    actor->OnInit(TableRef(&skin));
    actor->SetPostion(position);
    m_RotateAngle = 0.0f;
    CurPlayerEntity = actor;
    ActorId = skin.id;
    ActorDataMgr::Instance()->OnChangeWornActor(skin.id);
    EventManager::OnSetCameraFollow.BroadCastEvent(obj);
}

void ActorCtrl::OnDestroyObj() {
    if (CurPlayerEntity) {
        CurPlayerEntity->DestroyObj();
        CurPlayerEntity = nullptr;
    }
    // A run torn down during its last flight must not end later on its own.
    ResetMotion();
}

void ActorCtrl::ResetMotion() {
    m_IsJump = false;
    m_IsGmaeFail = false;
    m_ContinueJump = false;
    m_time = 0.0f;
    m_NextEntity = nullptr;
    CancelEndGameTask();
}

void ActorCtrl::OnChangeActorObj(int skinId) {
    if (CurPlayerEntity && CurPlayerEntity->ActorId() == skinId) return;
    const ActorTable* row = ActorDataMgr::Instance()->GetTableById(skinId);
    if (!row) {
        Tools::Debug(GlobalEnum::DebugColor::Red, "没有找到角色：" + std::to_string(skinId));
        return;
    }
    const ActorTable record = *row;
    glm::vec3 position = CurPlayerEntity ? CurPlayerEntity->Postion() : m_SourcePos;
    float turn = m_RotateAngle;
    OnCreateActorObj(record, &GetGameObject()->GetTransform(), position);
    // A skin picked up on a spiral keeps the turn it is flying with.
    if (CurPlayerEntity && CurPlayerEntity->ActorId() == skinId) SetRotateAngle(turn);
}

void ActorCtrl::OnChangeSelectedActor(bool isPlaying) {
    const ActorTable* selected = ActorDataMgr::Instance()->CurSelectedActorTable();
    if (!selected) return;
    if (isPlaying) {
        OnChangeActorObj(selected->id);
        return;
    }
    const ActorTable record = *selected;
    if (m_EmptyActorEntity) {
        m_EmptyActorEntity->DestroyObj();
        m_EmptyActorEntity = nullptr;
    }
    if (m_RtCamera) {
        m_RtCamera->SetTargetTexture(m_ActorRt);
        m_RtCamera->SetEnabled(true);
    }
    ObjectPool* pool = ObjectPool::Instance();
    engine::GameObject* obj = pool ? pool->GetObjectFromPool(std::to_string(record.id)) : nullptr;
    if (!obj) return;
    obj->GetTransform().SetParent(m_EmptyActorEntityParent, false);
    EmptyActorEntity* preview = obj->GetComponent<EmptyActorEntity>();
    if (!preview) preview = obj->AddComponent<EmptyActorEntity>();
    preview->OnInit(TableRef(&record));
    m_EmptyActorEntity = preview;
}

void ActorCtrl::OnCloseStorePanelRtNotify() {
    if (m_EmptyActorEntity) {
        m_EmptyActorEntity->DestroyObj();
        m_EmptyActorEntity = nullptr;
    }
    if (m_RtCamera) m_RtCamera->SetEnabled(false);
}

// ---------------------------------------------------------------- revive and retry

void ActorCtrl::OnGameRevive(int scoreId) {
    const MusicScore* record = MusicListDataMgr::Instance()->GetScoreById(scoreId);
    if (!record || !CurPlayerEntity) return;
    const float z = NotePlacement::ScoreZ(record->p);
    CurPlayerEntity->OnInit(TableRef(&CurPlayerEntity->mActorTable));
    CurPlayerEntity->SetPostion({0.0f, m_SourcePos.y, z});
    m_RotateAngle = 0.0f;
    ResetMotion();
}

void ActorCtrl::OnGameRetryNotity() {
    if (!CurPlayerEntity) {
        engine::Log::Error("重新开始，角色消失了，请检查逻辑。");
        return;
    }
    OnDestroyObj();
    OnInit(TableRef(&m_ActorTable), {});
}

// ---------------------------------------------------------------- the track's questions

void ActorCtrl::OnInitPosY(float y) {
    if (CurPlayerEntity) CurPlayerEntity->OnInitPosY(y);
}

glm::vec3 ActorCtrl::ActorPosition() const { return CurPlayerEntity ? CurPlayerEntity->Postion() : m_SourcePos; }

// ---------------------------------------------------------------- jumps

float ActorCtrl::NoteMoveSpeed() const {
    const GameDataMgr* data = m_GameDataMgr ? m_GameDataMgr : GameDataMgr::Instance();
    return data->NoteMoveSpeed();
}

float ActorCtrl::JumpGravity(float flightTime) {
    const GameDataMgr* data = GameDataMgr::Instance();
    float g = -2.0f * data->ActorMaxY() / (flightTime * flightTime);
    return std::min(std::max(g, data->MaxGravity()), 0.0f);
}

void ActorCtrl::RigiJump(NoteEntityBase* from, NoteEntityBase* to, bool continuing) {
    if (!CurPlayerEntity || m_IsJump) return;
    m_NextEntity = to;
    m_ContinueJump = continuing;
    m_JumpTime = (to ? to->Position().x : kNoTargetDistance) / NoteMoveSpeed();
    m_time = 0.0f;
    const float T = m_JumpTime;
    m_Gravity = JumpGravity(T);
    vY = -m_Gravity * T / 2.0f;
    vZ = 0.0f;
    vR = 0.0f;
    m_JumpKind = JumpKind::Plain;
    if (!to) {
        // The song's last jump: the run ends part-way through the flight.
        if (TimeMgr* timer = TimeMgr::Instance()) {
            engine::Action<> end = engine::MakeAction<&ActorCtrl::OnEndGameTask>(this);
            timer->RemoveTask(end);
            timer->AddTask(kEndGameShare * T, false, end);
            m_EndGameTaskPending = true;
        }
    } else if (continuing && to->NoteType() == static_cast<int32_t>(GlobalEnum::NoteType::Oblique)) {
        m_JumpKind = JumpKind::Oblique;
        vZ = (0.5f * to->Position().z - CurPlayerEntity->Postion().z) / T;
    } else if (continuing) {
        m_JumpKind = JumpKind::Spiral;
        glm::vec3 start = CurPlayerEntity->Postion();
        if (from) {
            start = from->Position() + kSpiralLift * from->GetGameObject()->GetTransform().Up();
            CurPlayerEntity->SetPostion(start);
        }
        vY = start.y;
        vZ = start.z;
        float target = TurnAboutX(to->GetGameObject()->GetTransform().LocalRotation());
        vR = m_RotateAngle + WrapDegrees(target - m_RotateAngle);
    }
    m_IsJump = true;
}

void ActorCtrl::OnEndGameTask() {
    m_EndGameTaskPending = false;
    const std::vector<MusicScore>* scores = MusicListDataMgr::Instance()->CurMusicScoreList();
    // A device song has no record in the save; the catalogue's current song is not it.
    const bool deviceSong = m_GameRoot && m_GameRoot->PlaysDeviceSong();
    if (scores && !scores->empty() && !deviceSong) {
        const MusicData* song = MusicListDataMgr::Instance()->CurPlayingMusicData();
        PlayerDataMgr* player = PlayerDataMgr::Instance();
        int songId = song ? song->id : player->CurMusicId();
        player->OnChangePlayerMusicMaxScoreId(songId, scores->back().id);
    }
    EventManager::OnEndGame.BroadCastEvent();
}

void ActorCtrl::SetRotateAngle(float degrees) {
    m_RotateAngle = degrees;
    if (!CurPlayerEntity || !CurPlayerEntity->m_Transform) return;
    CurPlayerEntity->m_Transform->SetLocalRotation(glm::angleAxis(glm::radians(degrees), m_RotateAxis));
}

void ActorCtrl::AdvanceJump(float dt) {
    m_time += dt;
    _workingPos = CurPlayerEntity->Postion();
    switch (m_JumpKind) {
        case JumpKind::Plain:
        case JumpKind::Oblique:
            _workingPos.y += vY * dt + m_Gravity * dt * dt / 2.0f;
            vY += m_Gravity * dt;
            if (m_JumpKind == JumpKind::Oblique) _workingPos.z += vZ * dt;
            break;
        case JumpKind::Spiral: {
            if (!m_NextEntity) break;
            const float s = m_JumpTime > 0.0f ? m_time / m_JumpTime : 1.0f;
            const float f = std::clamp(s, 0.0f, 1.0f);
            const float a = std::sin(s * kPi);
            const glm::vec3 next = m_NextEntity->Position();
            const glm::vec3 up = m_NextEntity->GetGameObject()->GetTransform().Up();
            const float len = glm::length(up);
            glm::vec2 target(next.y, next.z);
            if (len > 0.00001f) target += glm::vec2(up.y, up.z) / len * (kSpiralArc * a);
            const glm::vec2 start(vY, vZ);
            const glm::vec2 at = start + (target - start) * f;
            _workingPos.y = std::max(at.x, m_SourcePos.y);
            _workingPos.z = at.y;
            SetRotateAngle(m_RotateAngle + (vR - m_RotateAngle) * f);
            break;
        }
    }
    CurPlayerEntity->SetPostion(_workingPos);
    if (m_JumpTime - m_time <= kLandingSlack) {
        m_time = 0.0f;
        m_IsJump = false;
        // The track checks the landing and, from inside this call, starts the next jump.
        if (m_NextEntity) EventManager::OncomputedJumpDis.BroadCastEvent(m_NextEntity->ScoreId);
    }
}

// ---------------------------------------------------------------- the fall

void ActorCtrl::OnGameFail() {
    if (!CurPlayerEntity) return;
    const float T = kNoTargetDistance / NoteMoveSpeed();
    m_Gravity = JumpGravity(T);
    vY = m_Gravity * T / 2.0f;
    m_IsJump = false;
    m_IsGmaeFail = true;
}

void ActorCtrl::AdvanceFall(float dt) {
    _workingPos = CurPlayerEntity->Postion();
    _workingPos.y += vY * dt + m_Gravity * dt * dt / 2.0f;
    vY += m_Gravity * dt;
    CurPlayerEntity->SetPostion(_workingPos);
    const GameDataMgr* data = m_GameDataMgr ? m_GameDataMgr : GameDataMgr::Instance();
    if (_workingPos.y < data->DestroyPos().y) {
        m_IsGmaeFail = false;
        CurPlayerEntity->OnGameFail(m_NextEntity);
    }
}

// ---------------------------------------------------------------- the frame

// After every Update: the platforms have moved for this frame, so a landing is judged, and the next
// flight timed, against where they are now rather than a frame behind.
void ActorCtrl::LateUpdate() {
    m_GameRoot = IGameClock::Current;
    if (!m_GameRoot || !m_GameRoot->BeginGame()) return;
    OnFrame(engine::Time::DeltaTime());
}

void ActorCtrl::OnFrame(float dt) {
    if (!CurPlayerEntity) return;
    ActorId = CurPlayerEntity->ActorId();
    if (engine::Input::TouchCount() > 0 && engine::Input::GetTouch(0).phase == engine::TouchPhase::Moved &&
        !m_ContinueJump)
        CurPlayerEntity->OnHorizontalMove(dt);
    if (!m_ContinueJump) CurPlayerEntity->OnKeyMove(engine::Input::Horizontal(), dt);
    if (m_IsJump) AdvanceJump(dt);
    // A landing can start a flight that is already within the landing slack (a record that starts
    // where a spiral ends): it lands in this frame, not the next. Done here rather than from inside
    // the landing, which is the track's own jump step; bounded in case a score stacks many records
    // on one time.
    for (int again = 0; again < kSameFrameLandings && m_IsJump && CurPlayerEntity &&
                        m_JumpTime - m_time <= kLandingSlack;
         ++again)
        AdvanceJump(std::max(m_JumpTime - m_time, 0.0f));
    if (m_IsGmaeFail && CurPlayerEntity) AdvanceFall(dt);
}

}  // namespace dravo
