// The builders of the track: one score record into the platforms (and barriers and diamonds) of its kind.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "engine/log/Log.h"
#include "core/ObjectPool.h"
#include "core/Tools.h"
#include "data/GameDataMgr.h"
#include "data/MusicListDataMgr.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/BarrierEntity.h"
#include "game/NoteCtrl.h"
#include "game/NoteEntity.h"

namespace dravo {

using NType = GlobalEnum::NoteType;

namespace {
// Rounded to 5 decimals, halves to the even neighbour.
float Round5(double v) { return static_cast<float>(std::nearbyint(v * 100000.0) / 100000.0); }
}  // namespace

// Builds what one score record asks for. ReturnRecord has to run before the erase, because
// old->second is the list it is handed and erasing destroys it.
void NoteCtrl::CreateNoteObj(const MusicScore& record) {
    // A record id seen twice would leave the first one's platforms on the road for good.
    if (auto old = m_AllPlatformDic.find(record.id); old != m_AllPlatformDic.end()) {
        ReturnRecord(record.id, old->second);
        m_AllPlatformDic.erase(old);
    }
    // Sway, accent and plain records end in the same CreatePlatform call; NoteEntity::OnInit tells
    // them apart by the record's type.
    switch (static_cast<NType>(record.t)) {
        case NType::Normal: CreateNormal(record); break;
        case NType::NeedDiamonds: CreateDiamondBetweenTwoScore(record); break;
        case NType::ScrewPlatform: CreateScrewPlatform(record); break;
        case NType::LengthPlatform: CreateLengthPlatform(record); break;
        case NType::Sway: CreateSwayNote(record); break;
        case NType::Oblique: CreateOblique(record); break;
        case NType::LengthPlatformAndDiamonds: CreateLengthPlatformAndDiamonds(record); break;
        case NType::Obstructed: CreateObstructed(record); break;
        case NType::AccentNote: CreateAccentNote(record); break;
        default: break;  // a kind this game does not know builds nothing
    }
}

// Call it after OnInit: OnSetState works out the position from the record and from the road speed
// that OnInit stores.
void NoteCtrl::SetState(NoteEntity* note) const {
    // The first platforms of a run are already in place; later ones fly in.
    note->OnSetState(m_IsIdle ? GlobalEnum::NoteState::InitialSprint : GlobalEnum::NoteState::Idle);
}

// Takes a platform from the named pool and makes it ready. The result is null when the pool yields
// nothing, or an object without a NoteEntity, which goes straight back; builders that go on to use
// the platform must check.
NoteEntity* NoteCtrl::CreatePlatform(const std::string& poolName, const MusicScore& record, bool registerIt) {
    ObjectPool* pool = ObjectPool::Instance();
    engine::GameObject* obj = pool ? pool->GetObjectFromPool(poolName) : nullptr;
    if (!obj) return nullptr;
    auto* note = obj->GetComponent<NoteEntity>();
    if (!note) {
        pool->ReturnObjectToPool(obj);
        return nullptr;
    }
    obj->GetTransform().SetParent(&GetTransform(), false);
    note->OnInit(TableRef(&record));
    SetState(note);
    if (registerIt) m_AllPlatformDic[record.id] = {note};
    return note;
}

void NoteCtrl::CreateNormal(const MusicScore& record) { CreatePlatform("ShortNote", record); }

void NoteCtrl::CreateLengthPlatform(const MusicScore& record) { CreatePlatform("LongNote", record); }

// The platform sways by itself.
void NoteCtrl::CreateSwayNote(const MusicScore& record) { CreatePlatform("ShortNote", record); }

// The platform shows the accent look by itself.
void NoteCtrl::CreateAccentNote(const MusicScore& record) { CreatePlatform("ShortNote", record); }

// Tilts one way for p above 256 and the other way for the rest: 300 gives +kObliqueAngle, exactly
// 256 gives -kObliqueAngle. Tilt and lift must follow CreatePlatform, because OnInit resets the
// rotation and OnSetState puts the height at 0.
void NoteCtrl::CreateOblique(const MusicScore& record) {
    NoteEntity* note = CreatePlatform("ShortNote", record);
    if (!note) return;
    engine::Transform& t = note->GetGameObject()->GetTransform();
    t.SetEulerAngles({record.p > 256.0f ? kObliqueAngle : -kObliqueAngle, 0.0f, 0.0f});
    t.SetPosition(t.Position() + glm::vec3(0.0f, kObliqueLift, 0.0f));
}

// Hangs one pooled diamond on a platform, which must not be null. The position is relative to the
// platform when local is true and in world space otherwise; setting the parent afterwards would
// shift a world position.
engine::GameObject* NoteCtrl::CreateDiamond(NoteEntityBase* platform, const glm::vec3& position, bool local) {
    ObjectPool* pool = ObjectPool::Instance();
    engine::GameObject* diamond = pool ? pool->GetObjectFromPool(diamondName) : nullptr;
    if (!diamond) return nullptr;
    engine::Transform& parent = platform->GetGameObject()->GetTransform();
    diamond->GetTransform().SetParent(&parent, false);
    // In place before it wakes: a diamond checks its distance to the actor at once.
    if (local) diamond->GetTransform().SetLocalPosition(position);
    else diamond->GetTransform().SetPosition(position);
    if (auto* entity = diamond->GetComponent<Entity>()) {
        GameDataMgr* data = GameDataMgr::Instance();
        // diamondName is both the pool's key and, read as a number, the id in the prop table, so
        // it has to start with digits.
        entity->OnInit(TableRef(data ? data->GetPropTable(std::stoi(diamondName)) : nullptr));
    }
    m_DiamondDic[platform->ScoreId].push_back({diamond, &parent});
    return diamond;
}

// Diamonds along the actor's jump arc from the previous record, about one per unit of distance.
void NoteCtrl::CreateDiamondBetweenTwoScore(const MusicScore& record) {
    NoteEntity* note = CreatePlatform("ShortNote", record);
    if (!note) return;
    MusicListDataMgr* music = MusicListDataMgr::Instance();
    const int prevId = record.id - 1;
    const MusicScore* prev = music->OnGetScoreById(prevId);
    if (!prev && prevId == 0) prev = &m_StartRecord;  // the jump off the start platform
    if (!prev) prev = music->GetScoreById(prevId);    // logs the missing record
    if (!prev) return;

    GameDataMgr* data = GameDataMgr::Instance();
    const glm::vec3 from = EntryPoint(static_cast<float>(prev->st), prev->p);
    const glm::vec3 to = note->Position();
    const float distance = glm::distance(from, to);
    // The rounded distance is the number of arc sections, and diamonds sit only on the inner
    // joints: 6.4 units give 6 sections and 5 diamonds. With no section at all the division for dt
    // would fail, hence the return below.
    const int n = static_cast<int>(std::nearbyint(distance));
    const float speed = data->NoteMoveSpeed();
    if (n < 1 || speed <= 0.0f) return;
    const float flight = distance / speed;
    // A shorter flight gets a stronger pull, capped at MaxGravity, which must not be above 0 for
    // std::clamp to be valid. ActorMaxY 2 and a flight time of 1 give -4 unless capped.
    const float gravity = std::clamp(-2.0f * data->ActorMaxY() / (flight * flight), data->MaxGravity(), 0.0f);
    float height = from.y + kDiamondArcLift;
    // This launch speed brings the arc back to its starting height at the end of the flight. With
    // gravity -4, flight 1 and 4 sections, the diamonds sit 0.375, 0.5 and 0.375 above the arc's
    // start.
    float vy = -gravity * flight / 2.0f;
    const float dt = flight / static_cast<float>(n);
    for (int i = 1; i < n; ++i) {
        height += vy * dt + gravity * dt * dt / 2.0f;
        vy += gravity * dt;
        const float u = std::clamp(static_cast<float>(i) / static_cast<float>(n), 0.0f, 1.0f);
        CreateDiamond(note, {from.x + u * (to.x - from.x), height, from.z + u * (to.z - from.z)}, false);
    }
}

// Lays count + 1 points on one full loop: x runs evenly from start to end while y and z circle.
// With count 8 each step turns 45 degrees, c is 2 and the first angle is -90 degrees, the bottom;
// step 2 is at mid-height, one radius towards negative z. A count of 0 or less gives no points.
std::vector<NoteCtrl::SpiralPoint> NoteCtrl::GenerateSpiral(const glm::vec3& start, const glm::vec3& end, float radius,
                                                            int count) {
    std::vector<SpiralPoint> points;
    if (count <= 0) return points;
    const int n = count;
    const double c = std::nearbyint(static_cast<double>(n) / 4.0);
    points.reserve(static_cast<size_t>(n) + 1);
    for (int e = 0; e <= n; ++e) {
        // Starts at the bottom of the loop and turns towards negative z first.
        const double a = -2.0 * std::numbers::pi / n * (c + e);
        const double k = std::clamp(static_cast<double>(e) / n, 0.0, 1.0);
        SpiralPoint point;
        point.position.x = static_cast<float>(start.x + (end.x - start.x) * k);
        point.position.y = static_cast<float>((start.y + end.y) / 2.0 + radius + std::sin(a) * radius);
        point.position.z = Round5((start.z + end.z) / 2.0 + std::cos(a) * radius);
        point.rotation = {360.0f / static_cast<float>(n) * static_cast<float>(e), 0.0f, 0.0f};
        points.push_back(point);
    }
    return points;
}

void NoteCtrl::CreateScrewPlatform(const MusicScore& record) {
    const glm::vec3 start = EntryPoint(static_cast<float>(record.st), record.p);
    const glm::vec3 end = EntryPoint(static_cast<float>(record.et), record.p);
    const std::vector<SpiralPoint> points = GenerateSpiral(start, end, kSpiralRadius, m_CreateScrewPlatformCount);
    ObjectPool* pool = ObjectPool::Instance();
    // A deque leaves earlier elements in place while more are pushed, so the pointers given out
    // through TableRef stay valid; a vector could move them.
    std::deque<MusicScore>& steps = m_StepRecords[record.id];
    steps.clear();
    std::vector<NoteEntityBase*> list;
    const double span = static_cast<double>(record.et) - record.st;
    for (size_t index = 0; index < points.size(); ++index) {
        engine::GameObject* obj = pool ? pool->GetObjectFromPool("ShortNote") : nullptr;
        if (!obj) break;
        auto* note = obj->GetComponent<NoteEntity>();
        if (!note) {
            pool->ReturnObjectToPool(obj);
            break;
        }
        obj->GetTransform().SetParent(&GetTransform(), false);
        // Each step is due at its own share of the spiral's time.
        MusicScore step = record;
        // With 9 points between 1000 and 2000 the steps fall due at 1100, 1200 and so on up to
        // 1900, so none coincides with either end.
        step.st = static_cast<int32_t>(
            record.st + std::nearbyint(static_cast<double>(index + 1) / static_cast<double>(points.size() + 1) * span));
        steps.push_back(step);
        // Set before OnInit, which reads it when deciding whether this step may carry a prop or
        // the text.
        note->is_FirstScrew = index == 0;
        note->OnInit(TableRef(&steps.back()));
        obj->GetTransform().SetPosition(points[index].position);
        obj->GetTransform().SetEulerAngles(points[index].rotation);
        // Has to follow the placing: for a spiral step OnSetState keeps the position and derives
        // the end of the fly-in from it.
        SetState(note);
        list.push_back(note);
    }
    // When the pool runs dry part-way, the steps built so far are still registered under the
    // record.
    m_AllPlatformDic[record.id] = std::move(list);
}

void NoteCtrl::CreateLengthPlatformAndDiamonds(const MusicScore& record) {
    NoteEntity* note = CreatePlatform("LongNote", record);
    if (!note) return;
    // With a length of 8 and an inset of 0.5, b is 2 and the diamonds sit at -1.5, -3.5, 1.5 and
    // 3.5 along the platform.
    const float b = note->LenghtZ() / 4.0f;
    const float inset = kDiamondOnLongInset;
    for (float z : {inset - b, inset - 2.0f * b, b - inset, 2.0f * b - inset})
        CreateDiamond(note, {0.0f, kDiamondOnLongY, z}, true);
}

void NoteCtrl::CreateObstructed(const MusicScore& record) {
    NoteEntity* note = CreatePlatform("ShortNote", record);
    if (!note) return;
    // A record with too few counts keeps its platform and just gets no barriers.
    if (record.d.size() < 2) {
        engine::Log::Error("谱子属性d的长度不对");
        return;
    }
    ObjectPool* pool = ObjectPool::Instance();
    std::vector<NoteEntityBase*>& list = m_AllPlatformDic[record.id];
    engine::Transform& parent = note->GetGameObject()->GetTransform();
    const float length = note->LenghtZ();
    // One row to the left of the platform, then one to the right.
    for (int side = 0; side < 2; ++side) {
        const float sign = side == 0 ? 1.0f : -1.0f;
        // Counts of {2, 1} put barriers one and two platform lengths away on the positive z side
        // and one on the negative side; a count of 0 puts none.
        for (int i = 1; i <= record.d[static_cast<size_t>(side)]; ++i) {
            engine::GameObject* obj = pool->GetObjectFromPool("BarrierNote");
            if (!obj) return;
            auto* barrier = obj->GetComponent<BarrierEntity>();
            if (!barrier) {
                pool->ReturnObjectToPool(obj);
                return;
            }
            obj->GetTransform().SetParent(&parent, false);
            barrier->OnInit(TableRef(&record));
            obj->GetTransform().SetLocalPosition({0.0f, 0.0f, sign * length * static_cast<float>(i)});
            list.push_back(barrier);
        }
    }
}

}  // namespace dravo
