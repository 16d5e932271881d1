/*
 * Runs one pooled platform of the track from set-up to its return. OnInit picks the look and hangs
 * on the prop and text, OnSetState places the platform, and Update carries it towards negative x
 * until it announces that it is past the destroy position. OnJumpTrigger turns a landing into
 * judgement, pickups and effects, and DestroyObj sends the attached objects back before the
 * platform itself. OnInit has to precede OnSetState, which uses the speed and record it stores.
 * IsShort splits the colouring: short platforms pack colours into mesh vertices, the others use
 * property blocks on their renderers.
 */
#include "game/NoteEntity.h"

#include <cmath>
#include <cstdlib>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "core/ObjectPool.h"
#include "core/Tools.h"
#include "core/events/EventManager.h"
#include "data/ActorDataMgr.h"
#include "data/GameDataMgr.h"
#include "data/PlayerDataMgr.h"
#include "audio/EffectsAudioMgr.h"
#include "bridge/BrovikToolsManager.h"
#include "engine/anim/Animator.h"
#include "engine/assets/AssetLoader.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"
#include "game/BarrierEntity.h"
#include "game/PlatformServices.h"
#include "scene/FxEntity.h"

namespace dravo {

using NoteState = GlobalEnum::NoteState;
using NType = GlobalEnum::NoteType;

// Resolved once at static initialisation, since ColorRenderer needs both ids on every frame of a
// fade.
int NoteEntity::_Color = engine::ShaderProperty::ToID("_Color");
int NoteEntity::_EmissionColor = engine::ShaderProperty::ToID("_EmissionColor");

namespace {
// CreateProp does not measure this skin and keeps the fixed height of 0.34 for it.
constexpr int kSkinWithoutBounds = 10012;
// Gets a lift of 0.17 above its measured height, where other measured skins get 0.029.
constexpr int kTallSkin = 10014;

// Passes a null renderer through as null, so a platform lacking a layer simply ends up without
// that filter.
engine::MeshFilter* FilterOf(engine::MeshRenderer* r) {
    return r ? r->GetGameObject()->GetComponent<engine::MeshFilter>() : nullptr;
}

// Drops the list's alpha: these colours go into EncodeColorsToVertexColor, which takes its alpha
// as a separate argument.
engine::Color Rgb(const std::vector<float>& v) {
    Rgba c = ColorFromList(v);
    return {c.r, c.g, c.b, 1.0f};
}

engine::Color RgbaOf(const std::vector<float>& v) {
    Rgba c = ColorFromList(v);
    return {c.r, c.g, c.b, c.a};
}

// Picks the entry for the game's current colour index. Null for an index outside the list tells
// callers to leave the colours alone. The pointer leads into the list itself, so it must not
// outlive a change of mResTable.
const NoteColor* EntryAt(const std::vector<NoteColor>& list) {
    GameDataMgr* data = GameDataMgr::Instance();
    int index = data ? data->ColorIndex() : 0;
    if (index < 0 || index >= static_cast<int>(list.size())) return nullptr;
    return &list[static_cast<size_t>(index)];
}
}  // namespace

// A missing or non-boolean IsShort keeps the value the object already has.
void NoteEntity::Deserialize(const nlohmann::json& fields) {
    if (fields.is_object() && fields.contains("IsShort") && fields["IsShort"].is_boolean())
        IsShort = fields["IsShort"].get<bool>();
}

// Only stores the value; RefreshVertexColors carries it into the mesh on a later Update. The
// property names are matched letter by letter, so their spelling has to stay the same as in
// whatever drives them.
bool NoteEntity::SetAnimatedFloat(std::string_view property, float value) {
    if (property == "RoundColor") RoundColor = value;
    else if (property == "LightAlphe") LightAlphe = value;
    else if (property == "ClickAlphe") ClickAlphe = value;
    else return false;
    return true;
}

// For an unknown property value is left untouched, so callers must look at the result first.
bool NoteEntity::GetAnimatedFloat(std::string_view property, float& value) const {
    if (property == "RoundColor") value = RoundColor;
    else if (property == "LightAlphe") value = LightAlphe;
    else if (property == "ClickAlphe") value = ClickAlphe;
    else return false;
    return true;
}

// Both Awake and OnInit call this, and whichever comes first does the work. The flag is set only
// once a game object exists, so an earlier call does not block a later one.
void NoteEntity::CollectLayers() {
    if (m_LayersCollected || !GetGameObject()) return;
    m_LayersCollected = true;
    CollectParts();
    PedalRenderer = mPedalMR;
    PedalMesh = FilterOf(mPedalMR);
    MeshRound = FilterOf(mPedalRound);
    CilckLight = FilterOf(mPedalClick);
    if (engine::Transform* light = m_transform->Find("None_/Pedal_Light"))
        MeshlLight = light->GetGameObject()->GetComponent<engine::MeshFilter>();
    m_Animator = GetGameObject()->GetComponent<engine::Animator>();
}

// First creation of the object: the plain platform's layers start from known colours and all draw with
// the track's shared material, so one material change recolours every plain platform.
void NoteEntity::Awake() {
    NoteEntityBase::Awake();
    CollectLayers();
    if (!IsShort) return;
    if (PedalMesh) PedalMesh->GetMesh()->FillColors({1.0f, 1.0f, 0.1f, 1.0f});
    for (engine::MeshFilter* f : {MeshlLight, MeshRound, CilckLight})
        if (f) f->GetMesh()->FillColors({1.0f, 1.0f, 1.0f, 1.0f});
    UseShareMaterial();
    // -1 differs from the alphas of 0 and 1 this class writes itself, so it marks a layer as not
    // yet written and makes the next RefreshVertexColors write it.
    TempRoundColor = TempLightAlphe = TempClickAlphe = -1.0f;
}

// Pools are filled at start-up, before a track exists, so a platform also picks the shared material up
// when it is set up for a run.
void NoteEntity::UseShareMaterial() {
    INotePlatformHost* host = INotePlatformHost::Current;
    auto shared = host ? host->ShareMaterial() : nullptr;
    // The pedal's material stands for all four layers: if it is already the shared one, the others
    // were switched in the same pass. Without a host or material nothing changes, and the next
    // OnInit tries again.
    if (!shared || (PedalRenderer && PedalRenderer->SharedMaterial() == shared)) return;
    for (engine::MeshFilter* f : {PedalMesh, MeshlLight, MeshRound, CilckLight})
        if (f)
            if (auto* r = f->GetGameObject()->GetComponent<engine::MeshRenderer>()) r->SetSharedMaterial(shared);
}

// Kill finds the fades by their target, and ColorRenderer is started for exactly these two
// renderers.
void NoteEntity::OnDestroy() {
    // Colour tweens write through these renderers.
    if (PedalRenderer) engine::Tweens::Kill(PedalRenderer);
    if (mPedalClick) engine::Tweens::Kill(mPedalClick);
}

// A platform that is disabled misses colour changes; OnInit makes up for that by applying the
// current colour index at once.
void NoteEntity::OnEnable() {
    EventManager::OnChangeColor.AddEventHandler(engine::MakeAction<&NoteEntity::OnChangeColor>(this));
}

void NoteEntity::OnDisable() {
    EventManager::OnChangeColor.RemoveEventHandler(engine::MakeAction<&NoteEntity::OnChangeColor>(this));
}

// The steps of a spiral are copies of one record and share its prop setting and id. Without this
// test each step would get the prop and the text, not just the first.
bool NoteEntity::IsLaterScrewStep() const {
    return NoteType() == static_cast<int32_t>(NType::ScrewPlatform) && !is_FirstScrew;
}

// Prepares a platform that may have served another kind of record before, so whatever a former use
// could have changed is set again. The base call comes first because the type and prop read below
// come from the record it takes in.
void NoteEntity::OnInit(TableRef table) {
    NoteEntityBase::OnInit(table);
    CollectLayers();
    // Clears the tilt of a former oblique platform or spiral step; builders that want a rotation
    // set it after this call.
    m_transform->SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    m_AnimType = NoteType() == static_cast<int32_t>(NType::Sway) ? GlobalEnum::NoteAnimType::LateralMovement
                                                                     : GlobalEnum::NoteAnimType::None;
    NotePropType = static_cast<GlobalEnum::NotePropType>(mScoreTable.i);

    GameDataMgr* data = GameDataMgr::Instance();
    bool isLong = NoteType() == static_cast<int32_t>(NType::LengthPlatform) ||
                  NoteType() == static_cast<int32_t>(NType::LengthPlatformAndDiamonds);
    const NoteTable* look = data ? data->OnGetNoteTableById(isLong ? mGameResTable.long_note_id
                                                                  : mGameResTable.normal_note_id)
                                 : nullptr;
    // Without a table entry an empty look replaces the previous one, so a reused platform does not
    // keep its former colour lists.
    mResTable = look ? *look : NoteTable{};

    if (IsShort) UseShareMaterial();
    m_MoveSpeed = data ? data->NoteMoveSpeed() : 0.0f;
    // OnColorAnim below writes the click layer of a short platform with alpha 1; with ClickAlphe
    // at 0 the next RefreshVertexColors takes it back to 0.
    ClickAlphe = 0.0f;
    TempClickAlphe = -1.0f;
    m_SprintSpeed = 40.0f * m_MoveSpeed;
    m_SprintEndPos = 0.0f;
    m_IsSprint = false;

    bool isAccent = NoteType() == static_cast<int32_t>(NType::AccentNote);
    if (IsShort && MeshRound) {
        const auto& current = MeshRound->SharedMesh();
        const std::string& want = isAccent ? std::string("Pedal_stress") : mResTable.PedalRoundMat;
        // The ring mesh is swapped only when its name lacks the wanted one, as when an accent
        // platform is reused as a plain one. An empty name is found in any string and so never
        // causes a swap.
        bool fits = current && current->Name().find(want) != std::string::npos;
        if (!fits) {
            if (INotePlatformHost* host = INotePlatformHost::Current) {
                if (auto mesh = host->OnGetShareMesh(isAccent)) {
                    MeshRound->SetSharedMesh(mesh);
                    m_RoundFromHost = true;
                }
            }
            if (engine::Mesh* ring = RoundMeshForWrite()) ring->FillColors({0.2f, 1.0f, 1.0f, 1.0f});
            TempRoundColor = -1.0f;
        }
    }

    // Needs mResTable and the ring mesh chosen above. A time of 0 applies the colours at once
    // instead of fading from those of the former use.
    OnColorAnim(0.0f);
    if (m_Animator) m_Animator->Play(isAccent ? "Pedal02_Idle" : "Pedal01_Idle", 0.0f);

    CreateProp();
    OnCreateText();
    if (mPedalRound) mPedalRound->GetGameObject()->GetTransform().SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
}

// Null when the platform has no ring, which EncodeColorsToVertexColor accepts. Taking a copy of a
// ring the host handed out would add a needless mesh.
engine::Mesh* NoteEntity::RoundMeshForWrite() {
    if (!MeshRound) return nullptr;
    // A ring handed out by the track is this platform's alone; otherwise take an own copy.
    if (m_RoundFromHost && MeshRound->SharedMesh()) return MeshRound->SharedMesh().get();
    return MeshRound->GetMesh();
}

// Places the platform or plays its landing clip. The place on the road is speed times the seconds
// left until st: speed 10, st 3000 and a timer of 1 give x = 20.
void NoteEntity::OnSetState(NoteState state) {
    m_State = state;
    IGameClock* clock = IGameClock::Current;
    float timer = clock ? clock->GameTimer() : 0.0f;
    GameDataMgr* data = GameDataMgr::Instance();
    float maxPos = data ? data->SpeedUpMaxPos() : 20.0f;
    bool screw = NoteType() == static_cast<int32_t>(NType::ScrewPlatform);
    float z = NotePlacement::ScoreZ(mScoreTable.p);
    switch (state) {
        case NoteState::InitialSprint: {
            // The fly-in starts where the track expects it (the fly-in distance beyond the place it had
            // the fly-in time earlier) but ends on the platform's own place on the road, which moves on
            // while it flies: a fixed end would let every platform built during a run reach the actor
            // early by the difference between the fly-in time and the time the flight really takes.
            glm::vec3 pos = m_transform->Position();
            float speedUpTime = data ? data->SpeedUpTime() : 0.0f;
            if (screw) {
                // A spiral step already stands where the builder put it, so only the target is
                // worked out: x 50, maxPos 20, speed 10 and a fly-in time of 1 give 40.
                m_SprintEndPos = pos.x - maxPos + m_MoveSpeed * speedUpTime;
            } else {
                // With the target at 20, speed 10, a fly-in time of 1 and maxPos 20, the flight
                // starts at 20 - 10 + 20 = 30.
                m_SprintEndPos = m_MoveSpeed * (static_cast<float>(mScoreTable.st) / 1000.0f - timer);
                m_transform->SetPosition({m_SprintEndPos - m_MoveSpeed * speedUpTime + maxPos, 0.0f, z});
            }
            m_IsSprint = true;
            break;
        }
        case NoteState::Idle:
            // Spiral steps keep the height and place from GenerateSpiral; the road formula would
            // flatten them all to y = 0.
            if (!screw) {
                m_IsSprint = false;
                m_transform->SetPosition({m_MoveSpeed * (static_cast<float>(mScoreTable.st) / 1000.0f - timer), 0.0f, z});
            }
            break;
        case NoteState::Transparent: {
            if (!m_Animator) break;
            bool accent = NoteType() == static_cast<int32_t>(NType::AccentNote);
            // Relies on OnJumpTrigger having set m_IsTriggerMiddle before it asks for this state.
            // An accent record overrides both this and the platform's length.
            bool strong = m_IsTriggerMiddle || NotePropType == GlobalEnum::NotePropType::Actor;
            const char* click = accent   ? "Pedal01_Click03"
                                : strong ? (IsShort ? "Pedal01_Click02" : "Pedal01_Click05")
                                         : (IsShort ? "Pedal01_Click03" : "Pedal01_Click04");
            m_Animator->Play(click, 0.0f);
            break;
        }
    }
}

void NoteEntity::Update() {
    float dt = engine::Time::DeltaTime();
    // Stands ahead of the clock test, so platforms sway even before the game has begun.
    if (m_AnimType == GlobalEnum::NoteAnimType::LateralMovement) {
        glm::vec3 pos = m_transform->Position();
        if (pos.z >= kSwayLimit || pos.z <= -kSwayLimit) LateralMoveSpeed = -LateralMoveSpeed;
        pos.z += LateralMoveSpeed * dt;
        m_transform->SetPosition(pos);
    }
    IGameClock* clock = IGameClock::Current;
    if (!clock || !clock->BeginGame()) return;
    glm::vec3 pos = m_transform->Position();
    if (m_IsSprint) {
        float step = m_SprintSpeed * dt;
        // Within one step of the target the platform snaps onto it, since a full step would
        // overshoot and swing back.
        if (std::fabs(m_SprintEndPos - pos.x) <= step) {
            pos.x = m_SprintEndPos;
            m_IsSprint = false;
        } else {
            pos.x += m_SprintEndPos > pos.x ? step : -step;
        }
    }
    pos.x -= m_MoveSpeed * dt;
    // The target travels with the road. At speed 10 and 0.02 s a frame, a flight from 30 to 20
    // moves 8 to 22, then both drift by 0.2 to 21.8 and 19.8. The next frame snaps to 19.8 and
    // drifts to 19.6, just where a platform without a fly-in would be.
    if (m_IsSprint) m_SprintEndPos -= m_MoveSpeed * dt;
    m_transform->SetPosition(pos);
    GameDataMgr* data = GameDataMgr::Instance();
    float destroyX = data ? data->DestroyPos().x : -6.0f;
    // Sends the record's id, not this object, so one notice stands for all the platforms built
    // from that record.
    if (pos.x <= destroyX) EventManager::OnReturnPlatformNotify.BroadCastEvent(ScoreId);
    RefreshVertexColors();
}

// Compares each animated alpha with the one last written, so a layer's mesh is touched only in
// frames where its value changed.
void NoteEntity::RefreshVertexColors() {
    if (!IsShort) return;
    const engine::Color white{1, 1, 1, 1}, black{0, 0, 0, 1};
    if (RoundColor != TempRoundColor && MeshRound) {
        EncodeColorsToVertexColor(RoundMeshForWrite(), RoundColors, white, white, RoundColor);
        TempRoundColor = RoundColor;
    }
    if (LightAlphe != TempLightAlphe && MeshlLight) {
        EncodeColorsToVertexColor(MeshlLight->GetMesh(), LightColors, white, black, LightAlphe);
        TempLightAlphe = LightAlphe;
    }
    if (ClickAlphe != TempClickAlphe && CilckLight) {
        EncodeColorsToVertexColor(CilckLight->GetMesh(), CilckColors, AClickColor, AClickColorE, ClickAlphe);
        TempClickAlphe = ClickAlphe;
    }
}

// Packs two colours into one vertex colour: each channel holds primary in the high 8 bits and
// secondary in the low 8. Primary 1 with secondary 0 gives 255 * 256 = 65280, and both at 1 give
// 65535, before scaling by inv65535. Channels must stay within 0 to 1, or the low part spills into
// the high one. The alpha is passed on unpacked, and that of the two colours is ignored.
void NoteEntity::EncodeColorsToVertexColor(engine::Mesh* mesh, std::vector<engine::Color>& cache,
                                           const engine::Color& primary, const engine::Color& secondary,
                                           float alpha) {
    if (!mesh) return;
    engine::Color p = primary.GammaToLinear(), s = secondary.GammaToLinear();
    auto q = [](float v) { return static_cast<int>(v * 255.0f + 0.5f); };
    auto channel = [&](float a, float b) { return static_cast<float>(q(a) * 256 + q(b)) * inv65535; };
    engine::Color packed{channel(p.r, s.r), channel(p.g, s.g), channel(p.b, s.b), alpha};
    cache.assign(static_cast<size_t>(mesh->VertexCount()), packed);
    // Every vertex the same colour: filled in place, where handing over a copy allocated every frame.
    mesh->FillColors(packed);
}

// The time matters only to long platforms; short ones switch at once in OnColorAnim.
void NoteEntity::OnChangeColor() {
    GameDataMgr* data = GameDataMgr::Instance();
    OnColorAnim(data ? data->ChangeColorTime() : 0.6f);
}

// Sets both colours at once or fades to them. A running fade is killed first, or two would write
// to the same renderer; the new one starts from the colours showing at that moment, so an
// interrupted fade goes on without a jump.
void NoteEntity::ColorRenderer(engine::MeshRenderer* renderer, const NoteColor* entry, float time) {
    if (!renderer || !entry) return;
    engine::Color color = RgbaOf(entry->showColor), emission = RgbaOf(entry->showEmissionColor);
    auto write = [renderer](const engine::Color& c, const engine::Color& e) {
        static engine::MaterialPropertyBlock block;  // refilled each write: a colour tween writes every frame
        // The block is shared by all calls, so it is loaded with this renderer's own values before
        // the two colours are changed.
        renderer->GetPropertyBlock(block);
        block.SetColor(_Color, c);
        block.SetColor(_EmissionColor, e);
        renderer->SetPropertyBlock(block);
    };
    engine::Tweens::Kill(renderer);
    if (time <= 0.0f) {
        write(color, emission);
        return;
    }
    engine::Color fromColor = renderer->EffectiveColor(0, _Color), fromEmission = renderer->EffectiveColor(0, _EmissionColor);
    // The callback holds the bare renderer pointer; naming the renderer as target is what lets
    // Kill stop it in time.
    engine::Tweens::To([write, fromColor, fromEmission, color, emission](float k) {
        write(engine::Color::LerpUnclamped(fromColor, color, k), engine::Color::LerpUnclamped(fromEmission, emission, k));
    }, 0.0f, 1.0f, time).SetTarget(renderer);
}

void NoteEntity::OnColorAnim(float time) {
    if (IsShort) {
        const NoteColor* click = EntryAt(mResTable.NoteClickList);
        if (!click) return;
        AClickColor = Rgb(click->showColor);
        AClickColorE = Rgb(click->showEmissionColor);
        const engine::Color white{1, 1, 1, 1}, black{0, 0, 0, 1};
        if (CilckLight) {
            EncodeColorsToVertexColor(CilckLight->GetMesh(), CilckColors, AClickColor, AClickColorE, 1.0f);
            // Records the alpha just written. If the old value stayed, an unchanged ClickAlphe
            // would look up to date and the layer would remain at 1.
            TempClickAlphe = 1.0f;
        }
        if (MeshlLight) {
            EncodeColorsToVertexColor(MeshlLight->GetMesh(), LightColors, white, black, 1.0f);
            TempLightAlphe = 1.0f;
        }
        if (MeshRound) {
            EncodeColorsToVertexColor(RoundMeshForWrite(), RoundColors, white, white, 1.0f);
            TempRoundColor = 1.0f;
        }
        return;
    }
    ColorRenderer(PedalRenderer, EntryAt(mResTable.NoteList), time);
    ColorRenderer(mPedalClick, EntryAt(mResTable.NoteClickList), time);
    if (mPedalRound && !mResTable.PedalRoundMat.empty()) {
        auto current = mPedalRound->SharedMaterial();
        // Comparing names first avoids a blocking load on each colour change; if the load fails,
        // the ring keeps its present material.
        if (!current || current->Name() != mResTable.PedalRoundMat) {
            auto mat = engine::AssetLoader::Instance().LoadSync<engine::Material>(mResTable.PedalRoundMat);
            if (mat) mPedalRound->SetSharedMaterial(mat);
            else Tools::Debug(GlobalEnum::DebugColor::Red, "跳台边框材质加载失败：" + mResTable.PedalRoundMat);
        }
    }
}

// Hangs on the star or actor skin the record asks for, if any. A skin's id doubles as its pool
// name, and OnJumpTrigger reads it back from the object's name.
void NoteEntity::CreateProp() {
    if (IsLaterScrewStep()) return;
    std::string name;
    float height = 0.0f;
    int skin = 0;
    switch (NotePropType) {
        case GlobalEnum::NotePropType::Star:
            name = "30002";
            height = 0.43f;
            break;
        case GlobalEnum::NotePropType::Actor:
            skin = ActorDataMgr::Instance() ? ActorDataMgr::Instance()->RandomActorName() : 0;
            name = std::to_string(skin);
            height = 0.34f;
            break;
        default:
            return;
    }
    ObjectPool* pool = ObjectPool::Instance();
    engine::GameObject* prop = pool ? pool->GetObjectFromPool(name) : nullptr;
    if (!prop) {
        Tools::Debug(GlobalEnum::DebugColor::Red, "创建" + name + "道具失败。");
        return;
    }
    if (NotePropType == GlobalEnum::NotePropType::Actor && skin != kSkinWithoutBounds) {
        // Skins stand on their own feet: the height of the skin model's bounds, lifted a little.
        engine::Transform& t = prop->GetTransform();
        engine::Transform* grand = t.ChildCount() > 0 && t.GetChild(0)->ChildCount() > 0 ? t.GetChild(0)->GetChild(0) : nullptr;
        // A skin whose bounds are 0.5 high is placed at 0.529, the tall one at 0.67. Without a
        // renderer at that spot in the hierarchy the fixed 0.34 stays.
        if (auto* r = grand ? grand->GetGameObject()->GetComponentInChildren<engine::Renderer>(true) : nullptr)
            height = r->GetBounds().Size().y + (skin == kTallSkin ? 0.17f : 0.029f);
    }
    prop->GetTransform().SetParent(m_transform, false);
    prop->GetTransform().SetLocalPosition({0.0f, height, 0.0f});
    m_CreatePropObj = prop;
}

// Puts the text on the platform whose id equals the player's maxScoreId for the current music. Id
// 0 is ruled out, or a stored value of 0 would match it.
void NoteEntity::OnCreateText() {
    if (IsLaterScrewStep() || ScoreId == 0) return;
    PlayerDataMgr* player = PlayerDataMgr::Instance();
    const PlayerMusicData* record = player ? player->GetDataMyID(player->CurMusicId()) : nullptr;
    if (!record || record->maxScoreId != ScoreId) return;
    ObjectPool* pool = ObjectPool::Instance();
    engine::GameObject* text = pool ? pool->GetObjectFromPool("Text") : nullptr;
    if (!text) {
        Tools::Debug(GlobalEnum::DebugColor::Red, "Text 没有缓存");
        return;
    }
    text->GetTransform().SetParent(m_transform, false);
    if (auto* entity = text->GetComponent<Entity>()) entity->OnInit({});
    m_TextEntity = text;
}

// Handles the actor's landing. The middle test must come before OnSetState, which chooses the clip
// by it; without an actor locator the actor counts as being at z = 0.
void NoteEntity::OnJumpTrigger(bool isAddScore) {
    float actorZ = 0.0f;
    if (IActorLocator* actor = IActorLocator::Current) actorZ = actor->ActorPosition().z;
    m_IsTriggerMiddle = std::fabs(actorZ - m_transform->Position().z) <= kMiddleRange;
    OnSetState(NoteState::Transparent);

    const std::vector<int32_t>* effect = nullptr;
    GlobalEnum::ScoreState judgement = GlobalEnum::ScoreState::Great;
    if (m_IsTriggerMiddle) {
        if (NoteType() == static_cast<int32_t>(NType::LengthPlatformAndDiamonds)) {
            // Collected first and handled afterwards, because a pickup may leave the platform and
            // so change the child list being walked. The prop, the text and barriers are left out.
            std::vector<Entity*> pickups;
            for (int i = 0; i < m_transform->ChildCount(); ++i) {
                engine::GameObject* child = m_transform->GetChild(i)->GetGameObject();
                if (child == m_CreatePropObj || child == m_TextEntity) continue;
                if (auto* e = child->GetComponent<Entity>(); e && !dynamic_cast<NoteEntityBase*>(e)) pickups.push_back(e);
            }
            for (Entity* e : pickups) {
                if (auto* diamond = dynamic_cast<IDiamondPickup*>(e)) diamond->AddDimond();
                else e->DestroyObj();
            }
        }
        judgement = GlobalEnum::ScoreState::Perfect;
        effect = &note_unbelievable_fx_id;
    }
    if (isAddScore) EventManager::OnUpdatesScore.BroadCastEvent(judgement);
    if (mScoreTable.e == 1) EventManager::OnSceneFeedback.BroadCastEvent();
    // Comes before PlayEffect, which reads the colour index afresh, so the effect follows a change
    // made by this landing.
    if (mScoreTable.b == 1)
        if (GameDataMgr* data = GameDataMgr::Instance()) data->OnChangeColorIndex();

    if (NotePropType == GlobalEnum::NotePropType::Star) {
        OnStarFlyAnim();
    } else if (NotePropType == GlobalEnum::NotePropType::Actor && m_CreatePropObj) {
        // The id must be read before ReturnChild, which clears the pointer.
        int skin = std::atoi(m_CreatePropObj->Name().c_str());
        ReturnChild(m_CreatePropObj);
        EventManager::OnChangeActorObj.BroadCastEvent(skin);
        effect = &note_actor_fx_id;
    }
    // The last assignment wins: an accent platform hit in the middle still scores Perfect but
    // plays the accent effect.
    if (NoteType() == static_cast<int32_t>(NType::AccentNote)) effect = &note_accent_fx_id;
    if (NoteType() == static_cast<int32_t>(NType::Obstructed)) {
        std::vector<BarrierEntity*> barriers;
        GetGameObject()->GetComponentsInChildren(barriers, true);
        for (BarrierEntity* b : barriers) b->OnDrop();
    }
    if (PlayerDataMgr* player = PlayerDataMgr::Instance(); player && player->OpenVibrate())
        BrovikToolsManager::Vibrator(30);
    if (IsShort) ClickAlphe = 0.0f;
    if (effect) PlayEffect(*effect);
}

// The list holds one effect id per colour index; an index beyond it plays nothing.
void NoteEntity::PlayEffect(const std::vector<int32_t>& ids) {
    GameDataMgr* data = GameDataMgr::Instance();
    int index = data ? data->ColorIndex() : 0;
    if (index < 0 || index >= static_cast<int>(ids.size())) return;
    ObjectPool* pool = ObjectPool::Instance();
    engine::GameObject* fx = pool ? pool->GetObjectFromPool(std::to_string(ids[static_cast<size_t>(index)])) : nullptr;
    if (!fx) return;
    auto* entity = fx->GetComponent<FxEntity>();
    if (!entity) {
        // Not an effect: back where it came from.
        pool->ReturnObjectToPool(fx);
        return;
    }
    fx->GetTransform().SetParent(m_transform, false);
    fx->GetTransform().SetLocalPosition({0.0f, kEffectHeight, 0.0f});
    entity->OnPlayAnim();
}

// The star's screen position has to be taken before ReturnChild gives the star away; without a
// camera, 0 is sent.
void NoteEntity::OnStarFlyAnim() {
    if (!m_CreatePropObj) return;
    float screenX = 0.0f;
    if (engine::Camera* camera = engine::Camera::Main())
        screenX = camera->WorldToScreenPoint(m_CreatePropObj->GetTransform().Position()).x;
    if (GameDataMgr* data = GameDataMgr::Instance()) data->OnChangeStarNum();
    EventManager::OnUpdateStarObj.BroadCastEvent(screenX);
    ReturnChild(m_CreatePropObj);
    if (EffectsAudioMgr* audio = EffectsAudioMgr::Instance()) audio->Play(ToString(GlobalEnum::EffectAudioName::sound6));
}

// Clears the caller's pointer before handing the object back, so a repeated call finds null and
// cannot return it twice.
void NoteEntity::ReturnChild(engine::GameObject*& child) {
    engine::GameObject* obj = std::exchange(child, nullptr);
    if (!obj) return;
    if (auto* e = obj->GetComponent<Entity>()) e->DestroyObj();
    else if (ObjectPool* pool = ObjectPool::Instance()) pool->ReturnObjectToPool(obj);
}

// Attached objects go back before Entity::DestroyObj, so they do not leave along with the platform
// and turn up on its next use.
void NoteEntity::DestroyObj() {
    if (mPedalRound) mPedalRound->GetGameObject()->GetTransform().SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    ReturnChild(m_CreatePropObj);
    // The marker may have gone back by itself when the actor passed it.
    if (m_TextEntity && m_TextEntity->ActiveSelf() && m_TextEntity->GetTransform().GetParent() == m_transform)
        ReturnChild(m_TextEntity);
    m_TextEntity = nullptr;
    // The track marks the first step of each spiral again; a reused platform starts unmarked.
    is_FirstScrew = false;
    m_IsSprint = false;
    Entity::DestroyObj();
}

}  // namespace dravo
