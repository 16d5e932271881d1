/*
 * Runs one particle effect from colouring to return. CollectParts caches the particle systems and
 * their template colours once, OnInit colours them from a NoteEffectTable row, OnPlayAnim starts
 * them together with the animator, and DestroyObj sends the effect back and clears its particles.
 * OnInit and OnPlayAnim each schedule DestroyObj on TimeMgr, so it can run more than once for one
 * use and must tolerate that.
 */
#include "scene/FxEntity.h"

#include "core/TimeMgr.h"
#include "core/Tools.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/render/Color.h"
#include "engine/render/MaterialProperties.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace dravo {

int FxEntity::TintColor = -1;

namespace {

// Fills only the first occurrence of each placeholder, in the order {0}, {1}, {2}. Text inserted
// for {0} is searched again for the later ones.
std::string Format(std::string text, const std::string& a, const std::string& b, const std::string& c) {
    const std::string args[] = {a, b, c};
    for (int i = 0; i < 3; ++i) {
        const std::string key = "{" + std::to_string(i) + "}";
        if (size_t at = text.find(key); at != std::string::npos) text.replace(at, key.size(), args[i]);
    }
    return text;
}

}  // namespace

void FxEntity::Awake() { CollectParts(); }

void FxEntity::OnDestroy() {
    // Its return timers would call a component that is gone.
    TimeMgr* timer = TimeMgr::IsDestroyed() ? nullptr : engine::World::Instance().FindObjectOfType<TimeMgr>();
    // RemoveTask is repeated until it reports nothing removed, since several timers for the same
    // action can be waiting.
    while (timer && timer->RemoveTask(engine::MakeAction<&FxEntity::DestroyObj>(this))) {
    }
}

void FxEntity::CollectParts() {
    // Must run only once: the colour lists are appended to, and a later run would record colours
    // already changed by a row. Index i has to mean the same particle system in parArray, colors,
    // mains and lifecolors.
    if (m_Collected) return;
    m_Collected = true;
    // Shared by all instances; a negative value marks the id as not looked up yet.
    if (TintColor < 0) TintColor = engine::ShaderProperty::ToID("_TintColor");
    m_Animator = GetGameObject()->GetComponentInChildren<engine::Animator>(true);
    parArray.clear();
    GetGameObject()->GetComponentsInChildren(parArray, true);
    for (engine::ParticleSystem* ps : parArray) {
        colors.push_back(ps->Main().startColor);
        isenables.push_back(ps->ColorOverLifetime().enabled);
        // Points into the particle system itself, so it is valid only as long as that system
        // lives.
        mains.push_back(&ps->Main());
        lifecolors.push_back(ps->ColorOverLifetime().color);
    }
    // Stays 0 when there is no animator or its first clip is missing.
    waittime = 0;
    if (m_Animator) {
        auto clips = m_Animator->AnimationClips();
        if (!clips.empty() && clips.front()) waittime = clips.front()->Length();
    }
}

void FxEntity::SetParticleColor(engine::MinMaxGradient& g, const NoteParticleColor& p) {
    // State is used directly as the gradient mode. Only 1 (key lists) and 0 (a single colour) read
    // data from the row; another value changes the mode alone.
    g.mode = static_cast<engine::ParticleSystemGradientMode>(p.State);
    if (p.State == 1) {
        std::vector<engine::GradientColorKey> colorKeys = g.gradient.ColorKeys();
        std::vector<engine::GradientAlphaKey> alphaKeys = g.gradient.AlphaKeys();
        // The template fixes the number of keys: with 3 keys and 2 listed colours, the first two
        // change and the third stays. A colour that can't be parsed also leaves its key as it was.
        for (size_t k = 0; k < colorKeys.size() && k < p.ColorList.size(); ++k) {
            engine::Color c;
            if (engine::Color::TryParseHtmlString(p.ColorList[k], c)) colorKeys[k].color = c;
        }
        for (size_t k = 0; k < alphaKeys.size() && k < p.AlphaList.size(); ++k) alphaKeys[k].alpha = p.AlphaList[k];
        g.gradient.SetKeys(std::move(colorKeys), std::move(alphaKeys));
    } else if (p.State == 0) {
        engine::Color c;
        if (!p.ColorList.empty() && engine::Color::TryParseHtmlString(p.ColorList[0], c)) g.color = c;
    }
}

void FxEntity::OnInit(TableRef table) {
    Entity::OnInit(table);
    // Called here as well so that OnInit doesn't depend on Awake having run.
    CollectParts();
    const NoteEffectTable* row = table.As<NoteEffectTable>();
    if (!row) {
        Tools::Debug(GlobalEnum::DebugColor::Red, "特效配表错误！");
        return;
    }
    m_ResTable = *row;
    for (size_t i = 0; i < parArray.size(); ++i) {
        engine::ParticleSystem* ps = parArray[i];
        const std::string& parName = ps->GetGameObject()->Name();
        const NoteEffectGradient* entry = nullptr;
        for (const NoteEffectGradient& g : m_ResTable.gradient) {
            // The row's name has to contain the particle's name, not the other way round: an entry
            // "spark_small" serves a particle "spark". The first match wins, so the order of
            // entries matters.
            if (g.name.find(parName) != std::string::npos) {
                entry = &g;
                break;
            }
        }
        if (!entry) {
            // The rest keep their template colours.
            Tools::Debug(GlobalEnum::DebugColor::Red,
                         Format("EffectGradient未找到。ObjName:{0}，tempParName:{1},m_ResTable.Id:{2}", Name(), parName,
                                std::to_string(m_ResTable.id)));
            break;
        }
        // Each colouring starts again from the template's colours, not from a previous row's.
        if (!entry->ParticleColorList.empty()) {
            engine::MinMaxGradient start = colors[i];
            SetParticleColor(start, entry->ParticleColorList[0]);
            mains[i]->startColor = start;
        }
        // The first colour entry is for the start colour, the second for colour over lifetime; a
        // row with one entry leaves the lifetime colour alone.
        if (entry->ParticleColorList.size() > 1) {
            engine::MinMaxGradient life = lifecolors[i];
            SetParticleColor(life, entry->ParticleColorList[1]);
            ps->ColorOverLifetime().color = life;
        }
    }
    // This timer brings the effect back even if OnPlayAnim is never called.
    if (TimeMgr* timer = TimeMgr::Instance())
        timer->AddTask(kPrepareReturnTime, false, engine::MakeAction<&FxEntity::DestroyObj>(this));
}

void FxEntity::OnPlayAnim() {
    CollectParts();
    for (engine::ParticleSystem* ps : parArray) ps->Play(false);
    float wait = kDefaultPlayTime;
    if (m_Animator) {
        m_Animator->CrossFade(m_AnimName, 0.0f);
        // With an animator, the length of its first clip replaces the default play time.
        wait = waittime;
    }
    if (TimeMgr* timer = TimeMgr::Instance())
        timer->AddTask(wait, false, engine::MakeAction<&FxEntity::DestroyObj>(this));
}

void FxEntity::DestroyObj() {
    // A copy already back in its pool (returned early by its platform) is not filed a second time.
    if (GetGameObject()->ActiveSelf()) Entity::DestroyObj();
    // Done even when the object was already inactive, so no old particles are left for the next
    // use.
    for (engine::ParticleSystem* ps : parArray) ps->Stop(false, engine::ParticleStopBehavior::StopEmittingAndClear);
}

}  // namespace dravo
