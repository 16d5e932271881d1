/*
 * Runs a song's road around one map that holds each record's platform entities by record id.
 * OnInit readies meshes and look, then builds the start platform as id 0 and the first records.
 * After that OncomputedJumpDis drives the run: it checks the landing, picks the next platform,
 * broadcasts the jump and then may have OnCreateNote append a record. Passed platforms and
 * tear-down both go back to the pools through ReturnRecord, which keeps the side maps for diamonds
 * and step records in line with the main one. Platforms draw their ring meshes and shared material
 * from here through INotePlatformHost.
 */
#include "game/NoteCtrl.h"

#include "engine/log/Log.h"

#include <algorithm>
#include <cmath>

#include "content/NetworkManager.h"
#include "core/IResourceMgr.h"
#include "core/ObjectPool.h"
#include "core/ResourceMgr.h"
#include "core/Tools.h"
#include "core/events/EventManager.h"
#include "data/GameDataMgr.h"
#include "data/MusicListDataMgr.h"
#include "engine/assets/AssetLoader.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"
#include "game/NoteEntity.h"
#include "game/NoteEntityBase.h"

namespace dravo {

using NType = GlobalEnum::NoteType;

namespace {
constexpr const char* kStressMeshName = "Pedal_stress";
constexpr size_t kStressRingIndex = 5;  // the accent ring's place among the scene's ring meshes

// Accepts null, so callers may pass the result of a failed lookup and simply get false.
bool IsKind(const NoteEntityBase* e, NType kind) { return e && e->NoteType() == static_cast<int32_t>(kind); }

bool IsLong(const NoteEntityBase* e) { return IsKind(e, NType::LengthPlatform) || IsKind(e, NType::LengthPlatformAndDiamonds); }

// Still on the road for this record: out of the pool and not handed to another record since.
bool OnRoadFor(const NoteEntityBase* e, int id) {
    // An entity pointer outlives its use here, because the pool hands the same object out again.
    // Being active is therefore not enough: if the entity now carries record 20, a question about
    // record 12 must answer false, or the newer platform would be returned by mistake.
    return e && e->GetGameObject() && !e->GetGameObject()->IsDestroyed() && e->GetGameObject()->ActiveSelf() &&
           e->ScoreId == id;
}

engine::Color ColorOf(const std::vector<float>& v) {
    Rgba c = ColorFromList(v);
    return {c.r, c.g, c.b, c.a};
}
}  // namespace

// ---------------------------------------------------------------- lifecycle

void NoteCtrl::Awake() {
    LoadSceneResources();
    // Published only after the resources are loaded, so a platform that asks the host for a mesh
    // or the material finds them in place.
    INotePlatformHost::Current = this;
}

// The ring meshes and the plain platforms' material come with the scene: the packaged ring set
// "PedalRoundMeshes" (one child per mesh, the accent ring sixth) and the material "Note_Platform", of
// which the track keeps its own copy so that recolouring leaves the loaded asset alone.
void NoteCtrl::LoadSceneResources() {
    engine::AssetLoader& loader = engine::AssetLoader::Instance();
    // Both halves skip what is already set, so meshes or a material given beforehand are kept and
    // the second call from OnInit costs nothing.
    if (RoundMeshes.empty()) {
        if (auto rings = loader.LoadSync<engine::Template>("PedalRoundMeshes")) {
            engine::GameObject* built = rings->Build(&GetTransform(), rings->Root().name);
            // Child order matters: OnGetShareMesh takes the accent ring by its index in
            // RoundMeshes. Children without a mesh are skipped and do not count towards that
            // index.
            for (engine::Transform* child : built->GetTransform().Children())
                if (auto* filter = child->GetGameObject()->GetComponent<engine::MeshFilter>(); filter && filter->SharedMesh())
                    RoundMeshes.push_back(filter->SharedMesh());
            // The built set was needed only to reach its meshes; the shared pointers in
            // RoundMeshes keep those alive after the objects are gone.
            engine::GameObject::DestroyImmediate(built);
        } else {
            engine::Log::Error("跳台边框网格加载失败：PedalRoundMeshes");
        }
    }
    if (!m_ShareMaterial) {
        if (auto material = loader.LoadSync<engine::Material>("Note_Platform"))
            m_ShareMaterial = material->Instantiate();
        else
            engine::Log::Error("跳台共享材质加载失败：Note_Platform");
    }
}

// Must stay a mirror image of OnDisable, with the same method and object in each pair. A handler
// left out there would still be called while the track is disabled, and would be registered twice
// after the next enable.
void NoteCtrl::OnEnable() {
    EventManager::OncomputedJumpDis.AddEventHandler(engine::MakeAction<&NoteCtrl::OncomputedJumpDis>(this));
    EventManager::OnGameRevive.AddEventHandler(engine::MakeAction<&NoteCtrl::OnGameRevive>(this));
    EventManager::OnScrewPlatShortNotify.AddEventHandler(engine::MakeAction<&NoteCtrl::OnScrewPlatShortNotify>(this));
    EventManager::OnEndGame.AddEventHandler(engine::MakeAction<&NoteCtrl::OnEndGameNotify>(this));
    EventManager::OnChangeColor.AddEventHandler(engine::MakeAction<&NoteCtrl::OnChangeColor>(this));
    EventManager::OnReturnPlatformNotify.AddEventHandler(engine::MakeAction<&NoteCtrl::OnReturnPlatformNotify>(this));
}

void NoteCtrl::OnDisable() {
    EventManager::OncomputedJumpDis.RemoveEventHandler(engine::MakeAction<&NoteCtrl::OncomputedJumpDis>(this));
    EventManager::OnGameRevive.RemoveEventHandler(engine::MakeAction<&NoteCtrl::OnGameRevive>(this));
    EventManager::OnScrewPlatShortNotify.RemoveEventHandler(engine::MakeAction<&NoteCtrl::OnScrewPlatShortNotify>(this));
    EventManager::OnEndGame.RemoveEventHandler(engine::MakeAction<&NoteCtrl::OnEndGameNotify>(this));
    EventManager::OnChangeColor.RemoveEventHandler(engine::MakeAction<&NoteCtrl::OnChangeColor>(this));
    EventManager::OnReturnPlatformNotify.RemoveEventHandler(engine::MakeAction<&NoteCtrl::OnReturnPlatformNotify>(this));
}

void NoteCtrl::OnDestroy() {
    // Colour tweens hold their own reference to the material, so dropping ours would not end them;
    // they have to be stopped by target.
    if (m_ShareMaterial) engine::Tweens::Kill(m_ShareMaterial.get());
    // Cleared only if it is still this track, so that a newer host that has already registered
    // itself is not wiped out.
    if (INotePlatformHost::Current == this) INotePlatformHost::Current = nullptr;
}

// ---------------------------------------------------------------- placement

float NoteCtrl::OnCalculateX(float scoreT, float offset) const {
    // The distance is the time left until the record is due, times the road speed. A record at
    // 5000 ms with the timer at 2 s, no offset and speed 4 stands at (5 - 2) * 4 = 12, and reaches
    // 0 exactly when it is due. Without game data the speed is 0 and each record lands on x = 0.
    IGameClock* clock = IGameClock::Current;
    float timer = clock ? clock->GameTimer() : 0.0f;
    GameDataMgr* data = GameDataMgr::Instance();
    float speed = data ? data->NoteMoveSpeed() : 0.0f;
    return (scoreT / 1000.0f - timer - offset) * speed;
}

float NoteCtrl::OnCalculateZ(float p) const { return NotePlacement::CalculateZ(p); }

glm::vec3 NoteCtrl::OnGetScorePoint(float scoreT, float p, float offset) const {
    glm::vec3 point{OnCalculateX(scoreT, offset), 0.0f, NotePlacement::ScoreZ(p)};
    // During a run new platforms start out at the fly-in distance.
    if (IGameClock* clock = IGameClock::Current; clock && clock->BeginGame())
        if (GameDataMgr* data = GameDataMgr::Instance()) point.x += data->SpeedUpMaxPos();
    return point;
}

// Zero during set-up, since OnInit clears m_IsIdle before it builds. Rolling creation sets the
// flag, and the record's start is then shortened by the time the fly-in takes.
float NoteCtrl::EntryOffset() const {
    GameDataMgr* data = GameDataMgr::Instance();
    return m_IsIdle && data ? data->SpeedUpTime() : 0.0f;
}

glm::vec3 NoteCtrl::EntryPoint(float scoreT, float p) const {
    // For a record at 10000 ms with the timer at 4 s, speed 3, a speed-up time of 1 s and a fly-in
    // distance of 20, a rolling record starts at (10 - 4 - 1) * 3 + 20 = 35.
    glm::vec3 point = OnGetScorePoint(scoreT, p, EntryOffset());
    // Records built during a run fly in, also when the run stands still at that moment (a barrier
    // that took the last life is judged on the step that builds the next record): without the fly-in
    // distance a spiral would end its fly-in that far short and a revive would leave it there.
    IGameClock* clock = IGameClock::Current;
    // OnGetScorePoint has already added the fly-in distance while the run is on, so it is added
    // here only in the opposite case. The two conditions exclude each other, which keeps the
    // distance from being counted twice.
    if (m_IsIdle && !(clock && clock->BeginGame()))
        if (GameDataMgr* data = GameDataMgr::Instance()) point.x += data->SpeedUpMaxPos();
    return point;
}

// ---------------------------------------------------------------- set-up and rolling creation

void NoteCtrl::OnInit(TableRef table, engine::Action<> callBack) {
    BaseGameCtrl::OnInit(table, callBack);
    const GameResTable* res = table.As<GameResTable>();
    if (!res) {
        engine::Log::Error("创建跳台时，资源管理表转换出错，请检查逻辑是否正确。");
        return;
    }
    // The order from here on is fixed: the run's table names the look, the look names the ring
    // mesh, and OnChachStressMesh reads that name to fill the queues before any platform is built.
    m_ResTable = *res;
    LoadSceneResources();  // in case the scene had not provided them when the track woke
    GameDataMgr* data = GameDataMgr::Instance();
    const NoteTable* look = data ? data->OnGetNoteTableById(m_ResTable.normal_note_id) : nullptr;
    mResTable = look ? *look : NoteTable{};
    OnChachStressMesh();

    // A road left from an earlier set-up would otherwise never go back to its pools.
    if (!m_AllPlatformDic.empty()) OnDestroyObj();
    // Cleared before the first platform is built, because EntryOffset and EntryPoint read it:
    // set-up records belong in place, not at the fly-in distance.
    m_IsIdle = false;
    // The start platform: in the centre, where the actor stands at time 0.
    m_StartRecord = MusicScore{};
    // Id 0 marks the start platform: landing on it triggers no score and creates no record.
    // Rewriting m_StartRecord is possible only because the old road has just been returned, as a
    // platform keeps a reference to its record.
    m_StartRecord.id = 0;
    m_StartRecord.p = 256.0f;
    m_StartRecord.d = {0, 0};
    CreateNormal(m_StartRecord);

    const std::vector<MusicScore>* scores = MusicListDataMgr::Instance()->CurMusicScoreList();
    // A score of three records builds three, a longer one stops at m_InitNum. The list elements
    // themselves are passed on and stay referenced by their platforms, so the score list must not
    // be changed or resized while the road stands.
    const int count = scores ? std::min(m_InitNum, static_cast<int>(scores->size())) : 0;
    for (int i = 0; i < count; ++i) CreateNoteObj((*scores)[static_cast<size_t>(i)]);
    m_CreateIndex = count;

    OnChangeColorByTime(0.0f);
    m_ScrewPlatformIndex = 0;
    Tools::Notify(callBack);
}

void NoteCtrl::OnCreateNote() {
    // Set even when the score has run out, so it says that rolling creation has begun, not that a
    // record was built.
    m_IsIdle = true;
    const std::vector<MusicScore>* scores = MusicListDataMgr::Instance()->CurMusicScoreList();
    if (!scores || m_CreateIndex >= static_cast<int>(scores->size())) return;
    CreateNoteObj((*scores)[static_cast<size_t>(m_CreateIndex)]);
    ++m_CreateIndex;
}

// ---------------------------------------------------------------- the jump step

bool NoteCtrl::InThePlatfrom(const NoteEntityBase* platform) const {
    // Compares squared distances to avoid a root, with the limit included. Height counts as well
    // as x and z. The short limit of 0.7 is already a square, about 0.84 units.
    IActorLocator* actor = IActorLocator::Current;
    if (!platform || !actor) return false;
    glm::vec3 d = actor->ActorPosition() - platform->Position();
    return glm::dot(d, d) <= (IsLong(platform) ? kLongLandRangeSq : kShortLandRangeSq);
}

NoteEntityBase* NoteCtrl::GetCurPlatform(int curNoteId) const {
    auto it = m_AllPlatformDic.find(curNoteId);
    if (it == m_AllPlatformDic.end() || it->second.empty()) return nullptr;
    const std::vector<NoteEntityBase*>& list = it->second;
    // A lone platform must pass the range test, and null here means a missed landing. A record
    // with several entities that is not a barrier record, such as a spiral, returns its first
    // entity untested; OncomputedJumpDis then swaps in the step the actor is on.
    if (list.size() == 1) return InThePlatfrom(list.front()) ? list.front() : nullptr;
    if (!IsKind(list.front(), NType::Obstructed)) return list.front();
    // The platform or one of its barriers; a barrier that has dropped away is no longer there.
    for (NoteEntityBase* e : list)
        if (OnRoadFor(e, curNoteId) && InThePlatfrom(e)) return e;
    return nullptr;
}

NoteEntityBase* NoteCtrl::GetNextPlatform(int curNoteId, NoteEntityBase* current, bool& continuing) {
    continuing = false;
    // The following record has to be on the road even for a jump within a spiral; without it there
    // is no next platform at all.
    auto next = m_AllPlatformDic.find(curNoteId + 1);
    if (!current || next == m_AllPlatformDic.end() || next->second.empty()) return nullptr;
    NoteEntityBase* first = next->second.front();
    ITrackActor* actor = ITrackActor::Current;
    switch (static_cast<NType>(current->NoteType())) {
        // With eight steps, landings on steps 0 to 6 move the index to 1 to 7 and chain on. The
        // landing on step 7 finds no further step, resets the index for the next spiral, raises
        // isRepetPlat for the caller and leads to the next record.
        case NType::ScrewPlatform: {
            auto spiral = m_AllPlatformDic.find(curNoteId);
            if (spiral != m_AllPlatformDic.end() && m_ScrewPlatformIndex < m_CreateScrewPlatformCount &&
                m_ScrewPlatformIndex + 1 < static_cast<int>(spiral->second.size())) {
                ++m_ScrewPlatformIndex;
                continuing = true;
                return spiral->second[static_cast<size_t>(m_ScrewPlatformIndex)];
            }
            m_ScrewPlatformIndex = 0;
            isRepetPlat = true;
            return first;
        }
        // Tilted platforms put the actor's base height at kObliqueActorY, and the kinds below set
        // it back to 0. A jump chains on only if the next record is tilted too, so the last one of
        // a row ends the chain.
        case NType::Oblique:
            continuing = IsKind(first, NType::Oblique);
            if (actor) actor->OnInitPosY(kObliqueActorY);
            return first;
        case NType::Normal:
        case NType::NeedDiamonds:
        case NType::LengthPlatform:
        case NType::Sway:
        case NType::LengthPlatformAndDiamonds:
        case NType::Obstructed:
        case NType::AccentNote:
            if (actor) actor->OnInitPosY(0.0f);
            return first;
    }
    return nullptr;
}

void NoteCtrl::OncomputedJumpDis(int curNoteId) {
    ITrackActor* actor = ITrackActor::Current;
    if (!actor || !actor->HasActor()) return;
    // Lowered on each landing, so that it is true further down only if this very landing left a
    // spiral.
    isRepetPlat = false;
    NoteEntityBase* current = GetCurPlatform(curNoteId);
    if (!current) {
        actor->OnGameFail();
        return;
    }
    const bool screw = IsKind(current, NType::ScrewPlatform);
    if (screw) {
        // The lookup cannot fail, as GetCurPlatform has just found this record. An index that does
        // not fit this spiral starts again at its first step.
        const std::vector<NoteEntityBase*>& spiral = m_AllPlatformDic.at(curNoteId);
        if (m_ScrewPlatformIndex < 0 || m_ScrewPlatformIndex >= static_cast<int>(spiral.size())) m_ScrewPlatformIndex = 0;
        current = spiral[static_cast<size_t>(m_ScrewPlatformIndex)];
    }
    // Only the first step of a spiral scores; the rest of the loop is one record.
    if (curNoteId > 0) current->OnJumpTrigger(!screw || m_ScrewPlatformIndex == 0);

    // Has to follow the score trigger: GetNextPlatform advances or resets the spiral index, and a
    // reset to 0 on the last step would make that step look like the first and score again.
    bool continuing = false;
    NoteEntityBase* next = GetNextPlatform(curNoteId, current, continuing);
    EventManager::OnJump.BroadCastEvent(current, next, continuing);

    // The start platform adds nothing, as set-up has already built the first records. Landing on
    // the first real record then adds the ninth, which keeps the window's length steady.
    if (!next || current->ScoreId == 0) return;
    if (screw) {
        // A spiral adds its one new record when the actor leaves it.
        int old = m_CreateScrewPlatformIndex++;
        // The value before this landing is compared, so counting from 0 the first five spiral
        // landings can never pass, and later ones pass only on the step that leaves the spiral.
        if (!(old >= 5 && isRepetPlat)) return;
    }
    OnCreateNote();
}

// ---------------------------------------------------------------- passed platforms, revive, tear-down

void NoteCtrl::ReturnRecord(int id, std::vector<NoteEntityBase*>& list) {
    // Empties the record's list but leaves its entry in m_AllPlatformDic to the caller, because
    // OnDestroyObj calls this while looping over that map.
    ObjectPool* pool = ObjectPool::Instance();
    // Diamonds that nobody collected go back with their platform rather than riding along into the pool.
    if (auto placed = m_DiamondDic.find(id); placed != m_DiamondDic.end()) {
        for (const PlacedDiamond& d : placed->second) {
            // A diamond that is inactive or has another parent has been collected or reused since,
            // and returning it here would take it from its new place.
            if (d.obj->IsDestroyed() || !d.obj->ActiveSelf() || d.obj->GetTransform().GetParent() != d.parent) continue;
            if (auto* e = d.obj->GetComponent<Entity>()) e->DestroyObj();
            else if (pool) pool->ReturnObjectToPool(d.obj);
        }
        m_DiamondDic.erase(placed);
    }
    // Taken before the loop, while the platform is still on the road. A barrier that no longer
    // hangs under this platform is left alone below.
    const engine::Transform* owner = list.empty() || !list.front() ? nullptr : &list.front()->GetGameObject()->GetTransform();
    const bool obstructed = IsKind(list.empty() ? nullptr : list.front(), NType::Obstructed);
    for (size_t i = 0; i < list.size(); ++i) {
        NoteEntityBase* e = list[i];
        if (!OnRoadFor(e, id)) continue;  // a barrier that dropped away went back by itself
        if (obstructed && i > 0 && e->GetGameObject()->GetTransform().GetParent() != owner) continue;
        e->DestroyObj();
    }
    list.clear();
    // Dropped only after the entities have gone back, since spiral steps refer to these copies.
    m_StepRecords.erase(id);
}

void NoteCtrl::OnReturnPlatformNotify(int id) {
    auto it = m_AllPlatformDic.find(id);
    if (it == m_AllPlatformDic.end()) return;
    std::vector<NoteEntityBase*>& list = it->second;
    if (!list.empty() && IsKind(list.front(), NType::ScrewPlatform)) {
        GameDataMgr* data = GameDataMgr::Instance();
        // With the limit at -6, a spiral whose last step is at -5.5 stays whole, and a later
        // notice for the same id tests it again.
        float destroyX = data ? data->DestroyPos().x : -6.0f;
        // A spiral goes as a whole once its last step has passed too.
        if (list.back()->Position().x > destroyX) return;
    }
    ReturnRecord(id, list);
    m_AllPlatformDic.erase(it);
}

void NoteCtrl::OnGameRevive(int scoreId) {
    // The map is ordered by id, so reviving at 12 resets 12 and every later record on the road,
    // while earlier ones are left as they are. An id that is not on the road changes nothing.
    if (m_AllPlatformDic.find(scoreId) == m_AllPlatformDic.end()) return;
    for (auto it = m_AllPlatformDic.lower_bound(scoreId); it != m_AllPlatformDic.end(); ++it)
        for (NoteEntityBase* e : it->second)
            if (auto* note = dynamic_cast<NoteEntity*>(e)) note->OnSetState(GlobalEnum::NoteState::Idle);
}

void NoteCtrl::OnDestroyObj() {
    for (auto& [id, list] : m_AllPlatformDic) ReturnRecord(id, list);
    m_AllPlatformDic.clear();
    m_StepRecords.clear();
    m_DiamondDic.clear();
    // Creation starts over from the first record; OnInit relies on this when it clears an old
    // road.
    m_CreateIndex = 0;
}

// ---------------------------------------------------------------- colours

void NoteCtrl::OnChangeColor() {
    GameDataMgr* data = GameDataMgr::Instance();
    OnChangeColorByTime(data ? data->ChangeColorTime() : 0.6f);
}

void NoteCtrl::OnChangeColorByTime(float time) {
    GameDataMgr* data = GameDataMgr::Instance();
    if (!data || !m_ShareMaterial) return;
    int index = data->ColorIndex();
    if (index < 0 || index >= static_cast<int>(mResTable.NoteList.size())) return;
    const NoteColor& entry = mResTable.NoteList[static_cast<size_t>(index)];
    const engine::Color color = ColorOf(entry.showColor), emission = ColorOf(entry.showEmissionColor);
    std::shared_ptr<engine::Material> material = m_ShareMaterial;
    // A running change is stopped first, or it would keep writing its own colours over the new
    // ones. The new tweens read the material as it is, so an interrupted change goes on from the
    // shade it had reached.
    engine::Tweens::Kill(material.get());
    if (time <= 0.0f) {
        material->SetColor(m_Color, color);
        material->SetColor(m_EmissionColor, emission);
        return;
    }
    for (auto [id, target] : {std::pair{m_Color, color}, std::pair{m_EmissionColor, emission}}) {
        // A plain copy, because lambdas cannot capture a structured binding before C++20. The
        // captured shared pointer keeps the material alive as long as the tween.
        int property = id;
        engine::Tweens::To([material, property] { return material->GetColor(property); },
                           [material, property](const engine::Color& c) { material->SetColor(property, c); }, target,
                           time)
            .SetTarget(material.get());
    }
}

// ---------------------------------------------------------------- ring meshes

std::shared_ptr<engine::Mesh> NoteCtrl::RoundMeshNamed(const std::string& name) const {
    for (const auto& mesh : RoundMeshes)
        if (mesh && mesh->Name() == name) return mesh;
    return nullptr;
}

void NoteCtrl::OnChachStressMesh() {
    // Tops the queue up to kStressMeshCount instead of refilling it, so a repeated set-up clones
    // only what was used.
    if (auto stress = RoundMeshNamed(kStressMeshName))
        while (mesheStressQueue.size() < static_cast<size_t>(kStressMeshCount)) mesheStressQueue.push_back(stress->Clone());
    const std::string name = mResTable.PedalRoundMat;
    if (name.empty()) return;  // a look without a ring name keeps whatever ring its template has
    size_t want = static_cast<size_t>(kRoundMeshCount);
    // Must be compared before msedhName is overwritten below. A new ring gets 40 copies plus one
    // for each extra spiral platform, so 16 extras make 56; an unchanged ring is only topped up to
    // 40.
    if (name != msedhName) {
        // Copies of the previous ring would never fit a platform of this look.
        mesheQueue.clear();
        want += static_cast<size_t>(std::max(0, m_ScrewPlatPoolNum));
    }
    if (auto ring = RoundMeshNamed(name))
        while (mesheQueue.size() < want) mesheQueue.push_back(ring->Clone());
    msedhName = name;
}

std::shared_ptr<engine::Mesh> NoteCtrl::OnGetShareMesh(bool isStress) {
    // Each call gives one clone away for good, as nothing here puts it back in the queue. An empty
    // queue makes a single clone on the spot and logs that it ran dry, even if the clone worked.
    // The result is null when no source mesh exists.
    std::deque<std::shared_ptr<engine::Mesh>>& queue = isStress ? mesheStressQueue : mesheQueue;
    if (queue.empty()) {
        std::shared_ptr<engine::Mesh> source =
            isStress ? (RoundMeshes.size() > kStressRingIndex ? RoundMeshes[kStressRingIndex] : nullptr)
                     : RoundMeshNamed(msedhName);
        if (source) queue.push_back(source->Clone());
        engine::Log::Error(isStress ? "===Instantiate===mesheStressQueue===" : "===Instantiate===mesheQueue===");
        if (queue.empty()) return nullptr;
    }
    std::shared_ptr<engine::Mesh> mesh = std::move(queue.front());
    queue.pop_front();
    return mesh;
}

// ---------------------------------------------------------------- spiral pool and end of a run

void NoteCtrl::OnScrewPlatShortNotify() {
    m_ScrewPlatPoolNum = 0;
    const std::vector<MusicScore>* scores = MusicListDataMgr::Instance()->CurMusicScoreList();
    if (!scores) return;
    const int spirals = static_cast<int>(std::count_if(scores->begin(), scores->end(), [](const MusicScore& s) {
        return s.t == static_cast<int32_t>(NType::ScrewPlatform);
    }));
    // The start-up pool carries three spirals' worth of plain platforms.
    if (spirals < 4) return;
    // Five spirals need 8 * (5 - 3) = 16 extra platforms. The number is kept because
    // OnEndGameNotify removes that many again and OnChachStressMesh sizes the ring queue by it.
    m_ScrewPlatPoolNum = m_CreateScrewPlatformCount * (spirals - 3);
    IResourceMgr* loader = ResourceMgr::GetManager(GlobalEnum::LoadType::Resource);
    engine::GameObject* templateObj = loader ? loader->Load<engine::GameObject>("ShortNote", GlobalEnum::AssetType::Prefab) : nullptr;
    ObjectPool* pool = ObjectPool::Instance();
    if (!templateObj || !pool) return;
    pool->CreatePool(templateObj, m_ScrewPlatPoolNum);
    // The loaded copy only served as the pattern.
    engine::GameObject::DestroyImmediate(templateObj);
}

void NoteCtrl::OnEndGameNotify() {
    if (m_ScrewPlatPoolNum != 0) {
        if (ObjectPool* pool = ObjectPool::Instance())
            for (int i = 0; i < m_ScrewPlatPoolNum; ++i) {
                // Takes the extras out of the pool one by one to shrink it back to its start-up
                // size, and stops early if the pool has no more to give.
                engine::GameObject* extra = pool->GetObjectFromPool("ShortNote");
                if (!extra) break;
                extra->SetActive(false);  // no frame of its own before it goes
                engine::GameObject::Destroy(extra);
            }
        m_ScrewPlatPoolNum = 0;
        if (NetworkManager* net = NetworkManager::Instance()) net->OnClearMusicIconDic();
    }
    // Emptied after each run, with or without extra spirals; the next OnInit clones a full set
    // again.
    mesheStressQueue.clear();
    mesheQueue.clear();
}

}  // namespace dravo
