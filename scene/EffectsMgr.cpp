/*
 * Plays reward effects in two ways. A fixed effect is a single object that is moved, sorted and
 * restarted in place, while gold and diamonds fly as copies borrowed from ObjectPool, which a
 * tween sequence carries to a target and then gives back. Deserialize has to run before Awake,
 * which resolves the stored paths, and Start then creates the pools from the templates Awake
 * found. The flight targets begin with the configured values and are replaced by
 * OnGoldAndDiamondPosNotity events while the component is enabled.
 */
#include "scene/EffectsMgr.h"

#include <nlohmann/json.hpp>

#include "core/ObjectPool.h"
#include "core/Tools.h"
#include "core/events/EventManager.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"

namespace dravo {

namespace {

// The position in this array is the index into m_Paths, and Awake reads those indexes by number,
// so a change of order must be made in both places.
constexpr const char* kFieldNames[6] = {"FxDrawCard", "FxSongPackage", "FxRewardSong", "m_GoldObj", "m_DiamondObj",
                                        "m_FlySpace"};

// Uniform in [-1, 1) times half, from the game's shared generator.
float Scatter(float half) {
    const float u = static_cast<float>(Tools::Randomn().NextUInt()) / 4294967296.0f;  // [0, 1)
    // Maps u to the range around zero: with half = 0.5, u = 0 gives -0.5 and u = 0.75 gives 0.25.
    return (u * 2.0f - 1.0f) * half;
}

// The canvas that draws an effect takes its sorting order.
void SortAt(const engine::GameObject* effect, int orderLayer) {
    if (engine::Canvas* canvas = engine::Canvas::Find(effect)) canvas->SetSortingOrder(orderLayer);
}

// Writes out only after the first three elements have proved to be numbers, so a malformed entry
// leaves the previous value whole. Further elements are ignored.
bool ReadVec3(const nlohmann::json& j, glm::vec3& out) {
    if (!j.is_array() || j.size() < 3) return false;
    for (int i = 0; i < 3; ++i)
        if (!j[static_cast<size_t>(i)].is_number()) return false;
    out = {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
    return true;
}

}  // namespace

// Empty when there is no template, which PlayFlyAnim takes as nothing to play.
std::string EffectsMgr::m_GoldName() const { return m_GoldObj ? m_GoldObj->Name() : std::string(); }
std::string EffectsMgr::m_DiamondName() const { return m_DiamondObj ? m_DiamondObj->Name() : std::string(); }

void EffectsMgr::Deserialize(const nlohmann::json& fields) {
    if (!fields.is_object()) return;
    for (int i = 0; i < 6; ++i) {
        auto it = fields.find(kFieldNames[i]);
        // A missing or non-string entry leaves the path as it was; an empty path makes FindChild
        // return null.
        if (it != fields.end() && it->is_string()) m_Paths[i] = it->get<std::string>();
    }
    if (auto it = fields.find("GoldTargetPso"); it != fields.end()) ReadVec3(*it, GoldTargetPso);
    if (auto it = fields.find("DinmondTargetPso"); it != fields.end()) ReadVec3(*it, DinmondTargetPso);
}

engine::GameObject* EffectsMgr::FindChild(const std::string& path) const {
    if (path.empty()) return nullptr;
    engine::Transform* t = GetTransform().Find(path);
    return t ? t->GetGameObject() : nullptr;
}

void EffectsMgr::Awake() {
    // A path that finds nothing leaves its member alone, so an effect already set through
    // SetFixedEffect is not overwritten with null.
    if (auto* o = FindChild(m_Paths[0])) SetFixedEffect(EffectsType::DrawCard, o);
    if (auto* o = FindChild(m_Paths[1])) SetFixedEffect(EffectsType::SongPackage, o);
    if (auto* o = FindChild(m_Paths[2])) SetFixedEffect(EffectsType::RewardSong, o);
    if (auto* o = FindChild(m_Paths[3])) m_GoldObj = o;
    if (auto* o = FindChild(m_Paths[4])) m_DiamondObj = o;
    if (auto* o = FindChild(m_Paths[5])) m_FlySpace = &o->GetTransform();
}

engine::Transform* EffectsMgr::FlySpace() const { return m_FlySpace ? m_FlySpace : &GetTransform(); }

void EffectsMgr::Start() {
    ObjectPool* pool = ObjectPool::Instance();
    if (!pool) return;
    // PlayFlyAnim later asks the pool for copies by the template's name, so the templates must
    // keep the names they have here.
    if (m_GoldObj) pool->CreatePool(m_GoldObj, kFlyPoolSize);
    if (m_DiamondObj) pool->CreatePool(m_DiamondObj, kFlyPoolSize);
}

void EffectsMgr::OnEnable() {
    EventManager::OnGoldAndDiamondPosNotity.AddEventHandler(
        engine::MakeAction<&EffectsMgr::OnGoldAndDiamondPosNotity>(this));
}

void EffectsMgr::OnDisable() {
    EventManager::OnGoldAndDiamondPosNotity.RemoveEventHandler(
        engine::MakeAction<&EffectsMgr::OnGoldAndDiamondPosNotity>(this));
}

void EffectsMgr::SetFixedEffect(EffectsType type, engine::GameObject* effect) {
    std::vector<engine::ParticleSystem*>* list = FixedEffectList(type);
    // Types without a particle list, such as Gold, are turned away here before anything changes.
    if (!list) return;
    switch (type) {
        case EffectsType::DrawCard: FxDrawCard = effect; break;
        case EffectsType::SongPackage: FxSongPackage = effect; break;
        case EffectsType::RewardSong: FxRewardSong = effect; break;
        default: break;
    }
    // Cleared first so that no particle systems of the previous effect remain; a null effect
    // leaves the list empty.
    list->clear();
    if (effect) effect->GetComponentsInChildren(*list, true);
}

engine::GameObject* EffectsMgr::FixedEffect(EffectsType type) const {
    switch (type) {
        case EffectsType::DrawCard: return FxDrawCard;
        case EffectsType::SongPackage: return FxSongPackage;
        case EffectsType::RewardSong: return FxRewardSong;
        default: return nullptr;
    }
}

std::vector<engine::ParticleSystem*>* EffectsMgr::FixedEffectList(EffectsType type) {
    switch (type) {
        case EffectsType::DrawCard: return &FxDrawCardList;
        case EffectsType::SongPackage: return &FxSongPackageList;
        case EffectsType::RewardSong: return &FxRewardSongList;
        default: return nullptr;
    }
}

void EffectsMgr::PlayEffects(EffectsType type, int orderLayer, const glm::vec3& pos, bool /*isLoop*/, int num) {
    switch (type) {
        // For flying items pos is the source and num the size of the burst; the fixed effects
        // below ignore num.
        case EffectsType::Gold: PlayFlyAnim(m_GoldName(), GoldTargetPso, pos, orderLayer, num); return;
        case EffectsType::Diamond: PlayFlyAnim(m_DiamondName(), DinmondTargetPso, pos, orderLayer, num); return;
        case EffectsType::DrawCard:
        case EffectsType::SongPackage:
        case EffectsType::RewardSong: {
            engine::GameObject* effect = FixedEffect(type);
            if (!effect) return;
            // StopEffects leaves the object inactive, so it has to be activated again before it
            // can play.
            effect->SetActive(true);
            effect->GetTransform().SetPosition(pos);
            SortAt(effect, orderLayer);
            for (engine::ParticleSystem* ps : *FixedEffectList(type)) {
                // The particle renderers carry a sorting order of their own, so they get it as
                // well as the canvas.
                ps->GetRenderer()->SetSortingOrder(orderLayer);
                // Rewinding first makes a repeated call start the effect over instead of
                // continuing it.
                ps->Rewind(false);
                ps->Play(false);
            }
            return;
        }
        default: return;
    }
}

void EffectsMgr::StopEffects(EffectsType type) {
    if (engine::GameObject* effect = FixedEffect(type)) effect->SetActive(false);
}

void EffectsMgr::OnChangeFxPos(EffectsType type, const glm::vec3& pos) {
    // Depends on the order of the enum: values below DrawCard are rejected here, and FixedEffect
    // returns null for others that have no fixed effect.
    if (static_cast<int>(type) < static_cast<int>(EffectsType::DrawCard)) return;
    if (engine::GameObject* effect = FixedEffect(type)) effect->GetTransform().SetPosition(pos);
}

void EffectsMgr::OnGoldAndDiamondPosNotity(glm::vec3 goldTarget, glm::vec3 diamondTarget) {
    GoldTargetPso = goldTarget;
    DinmondTargetPso = diamondTarget;
}

void EffectsMgr::PlayFlyAnim(const std::string& name, const glm::vec3& target, const glm::vec3& source,
                             int orderLayer, int num) {
    ObjectPool* pool = ObjectPool::Instance();
    if (!pool || name.empty()) return;
    engine::Transform* space = FlySpace();
    // All flying items share this canvas, so a new burst also changes the order of items still in
    // flight.
    SortAt(space->GetGameObject(), orderLayer);
    // The scatter is in the effect space: items start up to half a unit from the source there.
    const glm::vec3 from = space->InverseTransformPoint(source);
    for (int i = 0; i < num; ++i) {
        engine::GameObject* obj = pool->GetObjectFromPool(name);
        if (!obj) return;  // the pool ran dry: the rest of the burst is skipped
        engine::Image* picture = obj->GetComponentInChildren<engine::Image>(true);
        engine::Transform& t = obj->GetTransform();
        // The parent is set before the local position because from is expressed in the coordinates
        // of space.
        t.SetParent(space, false);
        t.SetLocalScale(glm::vec3(1.0f));
        const float u = Scatter(kFlyScatter);
        const float v = Scatter(kFlyScatter);
        t.SetLocalPosition({from.x + u, from.y + v, from.z});

        engine::Sequence seq = engine::Tweens::CreateSequence();
        // Item 0 leaves at once and item 3 after 0.3 s. With 1.2 s per item, a burst of 10 is over
        // after 0.9 + 1.2 = 2.1 s.
        seq.SetTarget(&t).SetDelay(static_cast<float>(i) * kFlyStagger);
        seq.Append(engine::DoMove(t, target, kFlyTime).SetEase(engine::Ease::InExpo));
        // Grows to double size in the first 0.2 s, then shrinks to 0.8 by 1.0 s, the moment the
        // move ends.
        seq.Insert(0.0f, engine::DoScale(t, 2.0f, 0.2f));
        seq.Insert(0.2f, engine::DoScale(t, 0.8f, 0.8f));
        if (picture) {
            // The fade is inserted at kFlyTime, so the item stays opaque until it has reached the
            // target.
            seq.Insert(kFlyTime, engine::Tweens::DoFade([picture] { return picture->GetColor().a; },
                                                        [picture](float a) {
                                                            engine::Color c = picture->GetColor();
                                                            c.a = a;
                                                            picture->SetColor(c);
                                                        },
                                                        0.0f, kFadeTime));
        } else {
            // Without an image the sequence still lasts kFlyTime + kFadeTime, so the item goes
            // back at the same time as a faded one.
            seq.AppendInterval(kFadeTime);
        }
        seq.OnComplete([obj, picture] {
            // The fade ended at alpha 0; without this reset the next burst would get an invisible
            // copy.
            if (picture) picture->SetColor(engine::Color::White());
            // Looked up again because the pool may have gone during the flight; in that case the
            // item is left where it is.
            ObjectPool* p = ObjectPool::Instance();
            if (!p) return;
            obj->GetTransform().SetParent(&p->GetTransform(), false);
            obj->GetTransform().SetLocalScale(glm::vec3(1.0f));
            p->ReturnObjectToPool(obj);
        });
    }
}

}  // namespace dravo
