/*
 * Recolours a placed scene to the run's current colour index: fog, sky, backdrop, road, buildings
 * and sprites take their values from one entry of the scene row's renderSettings. Awake sorts the
 * child renderers by role, and OnInit loads the materials the row names. The last arrival calls
 * InitColor, which applies the set with mColoeAnimTime at zero; later calls of OnChangeColor fade
 * over the configured time. Renderer tweens hold raw pointers, so OnDestroy kills them, while
 * DestroyObj gives the materials back and makes loads still under way void.
 */
#include "scene/MoonSenceEntity.h"

#include <set>

#include "core/IResourceMgr.h"
#include "core/ResourceMgr.h"
#include "core/TimeMgr.h"
#include "data/GameDataMgr.h"
#include "engine/log/Log.h"
#include "engine/render/RenderSettings.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"

namespace dravo {

namespace {

// Copies up to four entries over r, g, b, a; more than four is a data error.
bool CopyColor(const std::vector<float>& values, engine::Color& c) {
    // Three entries set r, g and b and leave the alpha the caller passed in. A fifth entry returns
    // false with the first four already written.
    for (size_t i = 0; i < values.size(); ++i) {
        switch (i) {
            case 0: c.r = values[i]; break;
            case 1: c.g = values[i]; break;
            case 2: c.b = values[i]; break;
            case 3: c.a = values[i]; break;
            default:
                engine::Log::Error("Invalid Color index(" + std::to_string(i) + ")!");
                return false;
        }
    }
    return true;
}

// Entries first..first+3 of a colour list; entries it does not give count as 1.
engine::Color ColorAt(const std::vector<float>& list, size_t first) {
    // A list of four entries read with first = 4 therefore gives opaque white.
    auto at = [&](size_t i) { return i < list.size() ? list[i] : 1.0f; };
    return {at(first), at(first + 1), at(first + 2), at(first + 3)};
}

IResourceMgr* Loader() { return ResourceMgr::GetManager(GlobalEnum::LoadType::Resource); }

}  // namespace

MoonSenceEntity::MoonSenceEntity()
    : m_AlphaScale(engine::ShaderProperty::ToID("_AlphaScale")),
      m_Snow(engine::ShaderProperty::ToID("_Snow")),
      m_MatColor(engine::ShaderProperty::ToID("_Color")),
      m_SnowColor(engine::ShaderProperty::ToID("_SnowColor")),
      m_MatEmissionColor(engine::ShaderProperty::ToID("_EmissionColor")),
      m_MatAdditiveColor(engine::ShaderProperty::ToID("_TintColor")),
      m_MatTex(engine::ShaderProperty::ToID("_MainTex")),
      m_MatEmissionTex(engine::ShaderProperty::ToID("_EmissionTex")) {}

void MoonSenceEntity::Awake() {
    SenceEntityBase::Awake();
    std::vector<engine::Renderer*> renderers;
    GetGameObject()->GetComponentsInChildren(renderers, true);
    for (auto* r : renderers) {
        const std::string& name = r->GetGameObject()->Name();
        auto* mesh = dynamic_cast<engine::MeshRenderer*>(r);
        auto* sprite = dynamic_cast<engine::SpriteRenderer*>(r);
        // The three names count only on mesh renderers. Sprites go to the sprite list whatever
        // they are called, and what remains is treated as a building.
        if (mesh && name == "Backdrop") {
            m_BackDropMesh_Back = mesh;
        } else if (mesh && name == "Backdrop_1") {
            m_BackDropMesh_Front = mesh;
        } else if (mesh && name == "Road") {
            m_RoadMesh = mesh;
        } else if (sprite) {
            m_SrList.push_back(sprite);
        } else {
            m_Builiding.push_back(r);
        }
    }
}

void MoonSenceEntity::OnDestroy() {
    // The timed callback is bound to this object, so it has to go before the object does.
    if (auto* time = TimeMgr::Instance())
        time->RemoveTask(engine::MakeAction<&MoonSenceEntity::OnBackdropFadeDone>(this));
    // Renderer tweens are registered with the renderer as target and write through a raw pointer
    // to it. The fog and sky tweens touch no renderer.
    for (auto* r : {m_BackDropMesh_Back, m_BackDropMesh_Front, m_RoadMesh})
        if (r) engine::Tweens::Kill(r);
    for (auto* r : m_Builiding) engine::Tweens::Kill(r);
    for (auto* p : m_SrList) engine::Tweens::Kill(p);
    SenceEntityBase::OnDestroy();
}

void MoonSenceEntity::OnInit(TableRef table) {
    SenceEntityBase::OnInit(table);
    // Materials kept from an earlier placement are used again, so only the colours need applying.
    if (!m_MatDic.empty()) {
        InitColor();
        return;
    }
    if (!mSenceTable) return;
    std::vector<std::string> names;
    // Several settings may name the same material. Lists {A, B} and {B, C} give three loads, so
    // m_Expected matches the number of callbacks to wait for.
    std::set<std::string> seen;
    for (const auto& setting : mSenceTable->renderSettings)
        for (const auto& change : setting.changeList)
            for (const auto& mat : change.matList)
                if (seen.insert(mat).second) names.push_back(mat);
    // Both counters are set before the first request, so a load that completes inside LoadAsset is
    // still counted correctly.
    m_Expected = static_cast<int>(names.size());
    m_Arrived = 0;
    if (names.empty()) {
        InitColor();
        return;
    }
    IResourceMgr* loader = Loader();
    if (!loader) return;
    // The callbacks carry the generation by value and watch m_Alive weakly: the first tells a
    // cleared placement from the current one, the second tells whether the entity still exists.
    const int generation = m_LoadGeneration;
    std::weak_ptr<int> alive = m_Alive;
    for (const auto& name : names) {
        loader->LoadAsset<engine::Material>(
            name,
            [this, alive, generation, name](std::shared_ptr<engine::Material> m) {
                // This test comes first because OnMaterialLoaded reads members through this.
                if (alive.expired()) return;
                OnMaterialLoaded(generation, name, std::move(m));
            },
            false);
    }
}

void MoonSenceEntity::OnMaterialLoaded(int generation, const std::string& name,
                                       std::shared_ptr<engine::Material> material) {
    // A load that arrives after the scene was cleared belongs to no placement any more.
    if (generation != m_LoadGeneration || !material) return;
    m_MatDic.emplace(name, std::move(material));
    // Colours wait for the last material, since GiveMaterials refuses a list with a name missing
    // from m_MatDic. With three expected, the third arrival applies them.
    if (++m_Arrived == m_Expected) InitColor();
}

void MoonSenceEntity::InitColor() {
    // A cross-fade still waiting to settle would put the old set's backdrop back over the snapped one.
    if (auto* time = TimeMgr::Instance())
        time->RemoveTask(engine::MakeAction<&MoonSenceEntity::OnBackdropFadeDone>(this));
    // False selects the branch of OnChangeBackdrop that works on the front layer alone, and the
    // zero time makes ColorTween and OnSpriteChange write their targets directly. Both are set
    // back below so that the next colour change fades.
    m_HasRoadLight = false;
    mColoeAnimTime = 0.0f;
    OnChangeColor();
    m_HasRoadLight = true;
    mColoeAnimTime = GameDataMgr::Instance()->ChangeColorTime();
}

void MoonSenceEntity::OnGameRetryNotity() { InitColor(); }

void MoonSenceEntity::OnSetFog(const engine::Color& color) {
    engine::RenderSettings::SetFog(true);
    engine::RenderSettings::SetFogMode(engine::FogMode::Linear);
    // The fade starts from the fog colour in force now, so a change that interrupts another goes
    // on from where that one had got to.
    ColorTween(m_FogTween, [](const engine::Color& c) { engine::RenderSettings::SetFogColor(c); },
               engine::RenderSettings::FogColor(), color, mColoeAnimTime);
}

void MoonSenceEntity::OnChangeColor() {
    if (!mSenceTable) return;
    const int index = GameDataMgr::Instance()->ColorIndex();
    // The index picks the entry directly, so a row with three settings accepts 0 to 2. Outside
    // that range the scene keeps its present look.
    if (index < 0 || index >= static_cast<int>(mSenceTable->renderSettings.size())) {
        engine::Log::Error("Scene " + std::to_string(mSenceTable->id) + " has no render setting for colour index " +
                           std::to_string(index));
        return;
    }
    const SceneRenderSettings& s = mSenceTable->renderSettings[index];

    // The list is read into a local first, so a bad fog list leaves m_Color and the fog untouched.
    engine::Color fog = engine::Color::White();
    if (!CopyColor(s.fogColor, fog)) return;
    m_Color = fog;
    OnSetFog(fog);
    engine::RenderSettings::SetFogStartDistance(s.fogStartDistance);
    engine::RenderSettings::SetFogEndDistance(s.fogEndDistance);
    engine::RenderSettings::SetHaloStrength(s.haloStrength);

    // m_Color still holds the fog colour here, so a sky list of three entries takes the fog's
    // alpha.
    if (!CopyColor(s.skyBoxColor, m_Color)) return;
    if (auto sky = engine::RenderSettings::Skybox()) {
        const int tint = mSkyBoxColor;
        // The tween holds the sky material weakly: it neither keeps it alive nor writes to it once
        // it is gone.
        std::weak_ptr<engine::Material> weakSky = sky;
        ColorTween(m_SkyTween,
                   [weakSky, tint](const engine::Color& c) {
                       if (auto m = weakSky.lock()) m->SetColor(tint, c);
                   },
                   sky->GetColor(tint), m_Color, mColoeAnimTime);
    }

    // Without a usable backdrop change the road, buildings and sprites are left as they are; fog
    // and sky have already been changed by then.
    if (!OnChangeBackdrop(s)) return;
    if (m_RoadMesh) OnMeshChange(*m_RoadMesh, s);
    for (auto* r : m_Builiding) OnMeshChange(*r, s);
    for (auto* p : m_SrList) OnSpriteChange(*p, s);
}

void MoonSenceEntity::ColorTween(engine::TweenRef& running, std::function<void(const engine::Color&)> listener,
                                 const engine::Color& from, const engine::Color& to, float duration) {
    // The old fade ends even when the new value is written at once; otherwise its next step would
    // overwrite that value.
    running.Kill();
    if (duration <= 0.0f || from == to) {
        listener(to);
        return;
    }
    running = engine::Tweens::To(std::move(listener), from, to, duration).SetTarget(GetGameObject());
}

// The first entry with the object's name wins. Null means the set has nothing for that object.
const ChangeColor* MoonSenceEntity::FindChange(const SceneRenderSettings& s, const std::string& objName) const {
    for (const auto& change : s.changeList)
        if (change.objName == objName) return &change;
    return nullptr;
}

bool MoonSenceEntity::GiveMaterials(engine::Renderer& r, const ChangeColor& change) {
    // The whole list is gathered before the renderer is touched, so a missing material leaves it
    // with its old set rather than half of the new one.
    std::vector<std::shared_ptr<engine::Material>> mats;
    for (const auto& name : change.matList) {
        auto it = m_MatDic.find(name);
        if (it == m_MatDic.end()) {
            engine::Log::Error("Scene material " + name + " of " + change.objName + " is not loaded");
            return false;
        }
        mats.push_back(it->second);
    }
    r.SetSharedMaterials(std::move(mats));
    return true;
}

// Fades material slot 0 only. The renderer is the tween's target, which is what lets Tweens::Kill
// on that renderer stop it.
void MoonSenceEntity::AlphaTween(engine::Renderer& r, float from, float to, float duration) {
    engine::Renderer* target = &r;
    const int alpha = m_AlphaScale;
    engine::Tweens::To([target, alpha](float v) { SetSlotFloat(*target, 0, alpha, v); }, from, to, duration)
        .SetTarget(target);
}

bool MoonSenceEntity::OnChangeBackdrop(const SceneRenderSettings& s) {
    if (!m_BackDropMesh_Front || !m_BackDropMesh_Back) {
        engine::Log::Error("Scene object has no Backdrop and Backdrop_1");
        return false;
    }
    auto* front = m_BackDropMesh_Front;
    auto* back = m_BackDropMesh_Back;
    // Snap: the front layer takes the set's materials, looked up under its own name, and appears
    // within 0.1 seconds while the back layer is hidden.
    if (!m_HasRoadLight) {
        const ChangeColor* change = FindChange(s, front->GetGameObject()->Name());
        if (!change) {
            engine::Log::Error("Scene render setting has no change for " + front->GetGameObject()->Name());
            return false;
        }
        if (!GiveMaterials(*front, *change)) return false;
        // Kill works by target, so it has to come before AlphaTween or it would end the new fade
        // as well.
        engine::Tweens::Kill(front);
        AlphaTween(*front, 0.0f, 1.0f, 0.1f);
        back->GetGameObject()->SetActive(false);
        return true;
    }
    // Cross-fade: the front, still with the old set, goes from 1 to 0 while the back goes from 0
    // to 1 with the new one. OnBackdropFadeDone then swaps the roles back, so each change can
    // begin with the front layer showing.
    engine::Tweens::Kill(front);
    AlphaTween(*front, 1.0f, 0.0f, mColoeAnimTime);
    back->GetGameObject()->SetActive(true);
    // The back layer has its own entry in the set, under its own object name.
    const ChangeColor* change = FindChange(s, back->GetGameObject()->Name());
    if (!change) {
        engine::Log::Error("Scene render setting has no change for " + back->GetGameObject()->Name());
        return false;
    }
    if (!GiveMaterials(*back, *change)) return false;
    engine::Tweens::Kill(back);
    AlphaTween(*back, 0.0f, 1.0f, mColoeAnimTime);
    // The timer runs as long as the two fades, so the layers settle when the back one has reached
    // full alpha.
    if (auto* time = TimeMgr::Instance())
        time->AddTask(mColoeAnimTime, false, engine::MakeAction<&MoonSenceEntity::OnBackdropFadeDone>(this));
    return true;
}

// Hands the new set to the front layer and hides the back one. The front's alpha was faded to 0,
// so a tween from 1 to 1 is used to write it back to full.
void MoonSenceEntity::OnBackdropFadeDone() {
    if (!m_BackDropMesh_Front || !m_BackDropMesh_Back) return;
    m_BackDropMesh_Front->SetSharedMaterials(m_BackDropMesh_Back->SharedMaterials());
    AlphaTween(*m_BackDropMesh_Front, 1.0f, 1.0f, 0.1f);
    m_BackDropMesh_Back->GetGameObject()->SetActive(false);
}

void MoonSenceEntity::OnMeshChange(engine::Renderer& r, const SceneRenderSettings& s) {
    const ChangeColor* change = FindChange(s, r.GetGameObject()->Name());
    // Objects the set does not name keep their look.
    if (!change) return;
    auto shared = r.SharedMaterial();
    if (!shared) return;
    const std::string& shader = shared->ShaderName();
    // The shader decides how the change is applied: plain colours come from colorList, entries 0
    // to 3 for the colour and 4 to 7 for the snow, while the cut-out shader copies values from
    // loaded materials.
    if (shader == colorHash) {
        engine::MaterialPropertyBlock block;
        // The block is read before it is written so that other properties already overridden in
        // this slot survive.
        r.GetPropertyBlock(block, 0);
        block.SetColor(m_MatColor, ColorAt(change->colorList, 0));
        block.SetColor(m_SnowColor, ColorAt(change->colorList, 4));
        r.SetPropertyBlock(block, 0);
    } else if (shader == emissionCutOutHash) {
        // The renderer keeps its own materials here. Each slot only gets the colours and textures
        // of the material at the same place in matList, as overrides in its property block.
        const auto& mats = r.SharedMaterials();
        for (int i = 0; i < static_cast<int>(mats.size()); ++i) {
            if (!mats[i]) continue;
            // Slots beyond the end of matList stay as they are: with three slots and two names,
            // the third is not touched.
            if (i >= static_cast<int>(change->matList.size())) break;
            auto target = m_MatDic.find(change->matList[i]);
            if (target == m_MatDic.end()) {
                engine::Log::Error("Scene material " + change->matList[i] + " of " + change->objName +
                                   " is not loaded");
                continue;
            }
            // Read from the material and not from the property block, where a dip still running
            // may have left a lower value. It is the level the dip below returns to.
            const float alpha = mats[i]->GetFloat(m_AlphaScale);
            const engine::Material& m = *target->second;
            engine::MaterialPropertyBlock block;
            r.GetPropertyBlock(block, i);
            block.SetFloat(m_AlphaScale, alpha);
            block.SetColor(m_MatColor, m.GetColor(m_MatColor));
            block.SetColor(m_MatEmissionColor, m.GetColor(m_MatEmissionColor));
            block.SetTexture(m_MatTex, m.GetTexture(m_MatTex));
            block.SetTexture(m_MatEmissionTex, m.GetTexture(m_MatEmissionTex));
            r.SetPropertyBlock(block, i);

            engine::Renderer* target_r = &r;
            const int prop = m_AlphaScale;
            auto write = [target_r, i, prop](float v) { SetSlotFloat(*target_r, i, prop, v); };
            // The slot dips to 0 and comes back, with a pause of 0.1 seconds at the bottom. A
            // colour time of 1 second gives 0.5 + 0.1 + 0.5 = 1.1 seconds in all.
            const float half = mColoeAnimTime * 0.5f;
            engine::Tweens::CreateSequence()
                .Append(engine::Tweens::To(write, alpha, 0.0f, half))
                .AppendInterval(0.1f)
                .Append(engine::Tweens::To(write, 0.0f, alpha, half))
                .SetTarget(target_r);
        }
    }
}

void MoonSenceEntity::OnSpriteChange(engine::SpriteRenderer& p, const SceneRenderSettings& s) {
    // Done before the lookup, so a sprite the new set does not name stops at the colour it has
    // reached.
    engine::Tweens::Kill(&p);
    const ChangeColor* change = FindChange(s, p.GetGameObject()->Name());
    if (!change) return;
    const engine::Color to = ColorAt(change->colorList, 0);
    // Sprites take twice the colour time, 1 second for a setting of 0.5. Zero, as InitColor sets
    // it, writes the colour directly.
    const float duration = mColoeAnimTime * 2.0f;
    if (duration <= 0.0f) {
        p.SetColor(to);
        return;
    }
    engine::SpriteRenderer* sprite = &p;
    // The start colour is read from the sprite itself, so a fade that replaces another goes on
    // without a jump.
    engine::Tweens::To([sprite] { return sprite->GetColor(); },
                       [sprite](const engine::Color& c) { sprite->SetColor(c); }, to, duration)
        .SetTarget(sprite);
}

void MoonSenceEntity::OnSceneFeedback() {
    if (m_RoadMesh) TweenAnim(*m_RoadMesh, "Light", m_AlphaScale, 1.0f);
    // Scene 50002 gets a snow target of 0; other scenes, and an entity without a row, get 0.3.
    const float snow = (mSenceTable && mSenceTable->id == 50002) ? 0.0f : 0.3f;
    for (auto* r : m_Builiding) {
        // One slot with the plain colour shader is enough for the building to take part; those
        // without one are passed over.
        bool plain = false;
        for (const auto& m : r->SharedMaterials())
            if (m && m->ShaderName() == colorHash) plain = true;
        if (plain) TweenAnim(*r, "Builiding", m_Snow, snow);
    }
    if (m_BubbleAnimtor) m_BubbleAnimtor->SetBool(Play(), true);
}

// The backdrop layers let go of their materials before the loader is told to unload them. Emptying
// m_MatDic makes the next OnInit load again.
void MoonSenceEntity::DestroyObj() {
    SenceEntityBase::DestroyObj();
    if (m_BackDropMesh_Back) m_BackDropMesh_Back->SetSharedMaterials({});
    if (m_BackDropMesh_Front) m_BackDropMesh_Front->SetSharedMaterials({});
    if (IResourceMgr* loader = Loader())
        for (const auto& [name, mat] : m_MatDic) loader->UnLoadAsset(name);
    m_MatDic.clear();
    // Loads still under way carry the old number, so OnMaterialLoaded drops them and they do not
    // count towards the next placement.
    ++m_LoadGeneration;
    m_Expected = m_Arrived = 0;
}

}  // namespace dravo
