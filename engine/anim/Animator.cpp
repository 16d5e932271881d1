/*
 * Runs a state machine over animation clips and writes the sampled values to the animator's object
 * and its descendants. Each Tick enters the default state if nothing has been entered yet, looks
 * for a transition unless a fade is running, advances the playing states and sends their events,
 * then calls Apply to blend and write. Play, the cross-fades and the parameter setters change the
 * same current state, next state and values that Tick reads. States and parameters are held by
 * index into the controller, so replacing the controller resets them.
 */
#include "engine/anim/Animator.h"

#include <deque>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "engine/anim/AnimSystem.h"
#include "engine/anim/Animatable.h"
#include "engine/log/Log.h"
#include "engine/render/RendererComponent.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"

namespace engine {

// Ids are handed out from 1 in order of first use, so two names cannot collide, but the same name
// may get another id in another run: do not save them. The lock guards the shared table when
// several threads ask. For a known name try_emplace changes nothing and the old id comes back.
int Animator::StringToHash(std::string_view name) {
    static std::mutex mutex;
    static std::unordered_map<std::string, int> ids;
    std::lock_guard<std::mutex> lock(mutex);
    auto [it, added] = ids.try_emplace(std::string(name), static_cast<int>(ids.size()) + 1);
    return it->second;
}

// With two states of the same name the first one is found. Callers test for -1 before indexing.
int AnimatorController::FindState(int hash) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].hash == hash) return static_cast<int>(i);
    return -1;
}

int AnimatorController::FindParameter(int hash) const {
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].hash == hash) return static_cast<int>(i);
    return -1;
}

std::shared_ptr<AnimatorController> AnimatorController::FromJson(const nlohmann::json& j, std::string* error) {
    auto fail = [&](const std::string& why) -> std::shared_ptr<AnimatorController> {
        if (error) *error = why;
        return nullptr;
    };
    if (!j.is_object()) return fail("an animator is a JSON object");
    auto c = std::make_shared<AnimatorController>();
    // Clips are read before states because a state may name one of them, and states before
    // transitions and the default state, which are checked against them. The order of the keys in
    // the JSON does not matter.
    std::vector<std::shared_ptr<AnimationClip>> clips;
    if (auto it = j.find("clips"); it != j.end()) {
        if (!it->is_array()) return fail("\"clips\" is not a list");
        for (auto& cj : *it) {
            std::string why;
            auto clip = AnimationClip::FromJson(cj, &why);
            if (!clip) return fail("clip: " + why);
            clips.push_back(clip);
        }
    }
    if (auto it = j.find("states"); it != j.end()) {
        if (!it->is_array()) return fail("\"states\" is not a list");
        for (auto& s : *it) {
            if (!s.is_object() || !s.contains("name") || !s["name"].is_string()) return fail("a state needs a name");
            AnimatorStateDef def;
            def.name = s["name"].get<std::string>();
            def.hash = Animator::StringToHash(def.name);
            def.speed = s.value("speed", 1.0f);
            // A clip is given either by the name of one in "clips" or inline as an object. A state
            // without a clip is allowed and has length 0.
            if (auto cl = s.find("clip"); cl != s.end()) {
                if (cl->is_string()) {
                    auto found = std::find_if(clips.begin(), clips.end(), [&](auto& x) { return x->Name() == cl->get<std::string>(); });
                    if (found == clips.end()) return fail("state " + def.name + ": no clip " + cl->get<std::string>());
                    def.clip = *found;
                } else {
                    std::string why;
                    auto clip = AnimationClip::FromJson(*cl, &why);
                    if (!clip) return fail("state " + def.name + ": " + why);
                    if (clip->Name().empty()) clip->SetName(def.name);
                    def.clip = clip;
                }
            }
            c->states.push_back(std::move(def));
        }
    }
    if (auto it = j.find("parameters"); it != j.end()) {
        if (!it->is_array()) return fail("\"parameters\" is not a list");
        for (auto& p : *it) {
            if (!p.is_object() || !p.contains("name")) return fail("a parameter needs a name");
            AnimatorParameter par;
            par.name = p["name"].get<std::string>();
            par.hash = Animator::StringToHash(par.name);
            std::string type = p.value("type", std::string("Float"));
            if (type == "Float") par.type = AnimatorParameterType::Float;
            else if (type == "Int") par.type = AnimatorParameterType::Int;
            else if (type == "Bool") par.type = AnimatorParameterType::Bool;
            else if (type == "Trigger") par.type = AnimatorParameterType::Trigger;
            else return fail("parameter " + par.name + ": unknown type " + type);
            // Values of all four parameter types are kept as floats, so a default of true becomes
            // 1.
            if (auto d = p.find("default"); d != p.end())
                par.defaultValue = d->is_boolean() ? (d->get<bool>() ? 1.0f : 0.0f) : d->get<float>();
            c->parameters.push_back(std::move(par));
        }
    }
    if (auto it = j.find("transitions"); it != j.end()) {
        if (!it->is_array()) return fail("\"transitions\" is not a list");
        for (auto& t : *it) {
            if (!t.is_object() || !t.contains("to")) return fail("a transition needs a \"to\" state");
            AnimatorTransition tr;
            tr.from = t.value("from", std::string());
            // An empty "from" stands for any state; Tick tests for the empty string.
            if (tr.from == "Any") tr.from.clear();
            tr.to = t["to"].get<std::string>();
            tr.duration = t.value("duration", 0.1f);
            if (t.contains("exitTime")) {
                tr.hasExitTime = true;
                // In lengths of the source clip: 0.9 lets the transition go once nine tenths have
                // played.
                tr.exitTime = t["exitTime"].get<float>();
            }
            for (auto& cj : t.value("conditions", nlohmann::json::array())) {
                AnimatorCondition cond;
                cond.parameter = cj.value("parameter", std::string());
                cond.threshold = cj.value("threshold", 0.0f);
                std::string mode = cj.value("mode", std::string("If"));
                static const std::pair<const char*, AnimatorConditionMode> kModes[] = {
                    {"If", AnimatorConditionMode::If},           {"IfNot", AnimatorConditionMode::IfNot},
                    {"Greater", AnimatorConditionMode::Greater}, {"Less", AnimatorConditionMode::Less},
                    {"Equals", AnimatorConditionMode::Equals},   {"NotEqual", AnimatorConditionMode::NotEqual}};
                bool known = false;
                for (auto& [n, m] : kModes)
                    if (mode == n) cond.mode = m, known = true;
                if (!known) return fail("unknown condition mode " + mode);
                tr.conditions.push_back(cond);
            }
            // Refusing an unknown target here means Tick can hand the index it looks up to
            // StartFade without a check.
            if (c->FindState(Animator::StringToHash(tr.to)) < 0) return fail("transition to unknown state " + tr.to);
            c->transitions.push_back(std::move(tr));
        }
    }
    if (auto it = j.find("defaultState"); it != j.end()) {
        c->defaultState = c->FindState(Animator::StringToHash(it->get<std::string>()));
        if (c->defaultState < 0) return fail("unknown default state " + it->get<std::string>());
    }
    return c;
}

// Starts with an empty controller, and SetController puts one in for null, so the methods here use
// m_Controller without a null check.
Animator::Animator() : m_Controller(std::make_shared<AnimatorController>()) {}

// Advance holds its own reference to this flag, so it can still read it after an event handler has
// destroyed the animator.
Animator::~Animator() {
    *m_Alive = false;
    AnimSystem::Remove(this);
}

AnimatorController& Animator::EditController() {
    // Copy on write: a controller someone else also holds is copied before the first edit, so the
    // change stays with this animator. The clips inside are shared pointers and remain shared.
    // Changes to the controller should go through this method.
    if (m_Controller.use_count() > 1) m_Controller = std::make_shared<AnimatorController>(*m_Controller);
    return *m_Controller;
}

void Animator::SetController(std::shared_ptr<AnimatorController> c) {
    // The playing states and the parameter values are indices into the old controller or parallel
    // to its lists, so they are reset along with it.
    m_Controller = c ? std::move(c) : std::make_shared<AnimatorController>();
    ResetToDefault();
}

void Animator::AddState(const std::string& name, std::shared_ptr<const AnimationClip> clip, float speed) {
    AnimatorStateDef d{name, StringToHash(name), std::move(clip), speed};
    auto& c = EditController();
    // A state of the same name is replaced in its slot. Indices held by the current and next
    // states and by the default state stay valid.
    if (int i = c.FindState(d.hash); i >= 0) c.states[static_cast<size_t>(i)] = std::move(d);
    else c.states.push_back(std::move(d));
}

void Animator::AddParameter(const std::string& name, AnimatorParameterType type, float defaultValue) {
    auto& c = EditController();
    int hash = StringToHash(name);
    // A parameter that already exists keeps its type, its default and its current value.
    if (c.FindParameter(hash) >= 0) return;
    c.parameters.push_back({name, hash, type, defaultValue});
    // m_Values runs parallel to the controller's parameters, so both lists grow together.
    m_Values.push_back(defaultValue);
}

void Animator::AddTransition(AnimatorTransition t) { EditController().transitions.push_back(std::move(t)); }

void Animator::SetDefaultState(const std::string& name) {
    // The lookup comes before EditController so that an unknown name does not cause a copy. A new
    // default does not move an animator that has already entered a state; it counts at the next
    // entry, after a reset.
    int i = m_Controller->FindState(StringToHash(name));
    if (i >= 0) EditController().defaultState = i;
}

bool Animator::HasState(std::string_view name) const { return m_Controller->FindState(StringToHash(name)) >= 0; }

std::vector<std::shared_ptr<const AnimationClip>> Animator::AnimationClips() const {
    std::vector<std::shared_ptr<const AnimationClip>> out;
    // Two states that play the same clip object list it once.
    for (auto& s : m_Controller->states)
        if (s.clip && std::find(out.begin(), out.end(), s.clip) == out.end()) out.push_back(s.clip);
    return out;
}

std::vector<std::shared_ptr<AnimationClip>> Animator::SharedClips() {
    std::vector<std::shared_ptr<AnimationClip>> out;
    // These are the very clips the controller plays, not copies, so an edit shows in every
    // animator that uses them.
    for (auto& clip : AnimationClips()) out.push_back(std::const_pointer_cast<AnimationClip>(clip));
    return out;
}

void Animator::OnEnable() {
    // Enabling starts over: parameters return to their defaults and the state before disabling is
    // forgotten.
    ResetToDefault();
    AnimSystem::Add(this);
}

void Animator::OnDisable() { AnimSystem::Remove(this); }

void Animator::ResetToDefault() {
    m_Values.clear();
    for (auto& p : m_Controller->parameters) m_Values.push_back(p.defaultValue);
    m_Cur = {};
    m_Next = {};
    m_Fading = false;
    // The default state is entered by the next Tick, not here, so that a Play or cross-fade made
    // before that tick is not overridden.
    m_Entered = false;
}

float Animator::StateLength(int state) const {
    if (state < 0 || state >= static_cast<int>(m_Controller->states.size())) return 0.0f;
    const auto& clip = m_Controller->states[static_cast<size_t>(state)].clip;
    return clip ? clip->Length() : 0.0f;
}

void Animator::Play(std::string_view state, float normalizedTime) {
    int i = m_Controller->FindState(StringToHash(state));
    if (i < 0) {
        Log::Warning("Animator on " + GetGameObject()->Name() + ": state " + std::string(state) + " could not be found");
        return;
    }
    // Keeps the next Tick from replacing this state with the default one.
    m_Entered = true;
    bool same = m_Cur.state == i && !m_Fading;
    m_Fading = false;
    // Negative infinity stands for no given start time: a state already playing alone carries on,
    // any other starts at 0. A finite time restarts even the state that is playing. Asking for a
    // state in the middle of a fade ends the fade and starts that state afresh.
    if (std::isinf(normalizedTime) && normalizedTime < 0) {
        if (same) return;
        normalizedTime = 0.0f;
    }
    // Playing time is kept in seconds: 0.25 of a 2 second clip starts at 0.5. The pose is not
    // written until the next Tick.
    m_Cur = {i, normalizedTime * StateLength(i), true};
}

void Animator::StartFade(int state, float seconds, float normalizedOffset) {
    m_Entered = true;
    // With no duration, or no state to fade from, the switch is immediate, and the new pose is
    // applied at once without waiting for Tick.
    if (seconds <= 0.0f || m_Cur.state < 0) {
        m_Cur = {state, normalizedOffset * StateLength(state), true};
        m_Fading = false;
        Apply();
        return;
    }
    if (m_Fading) m_Cur = m_Next;  // a fade that is cut short lands where it was heading
    m_Next = {state, normalizedOffset * StateLength(state), true};
    m_Fading = true;
    m_FadeDuration = seconds;
    m_FadeTime = 0.0f;
}

void Animator::CrossFade(std::string_view state, float normalizedDuration, float normalizedTimeOffset) {
    int i = m_Controller->FindState(StringToHash(state));
    if (i < 0) {
        Log::Warning("Animator on " + GetGameObject()->Name() + ": state " + std::string(state) + " could not be found");
        return;
    }
    // The duration is a fraction of the target clip's length: 0.25 of a 2 second clip fades for
    // 0.5 seconds. A target without a clip has length 0 and is switched to at once.
    StartFade(i, normalizedDuration * StateLength(i), normalizedTimeOffset);
}

void Animator::CrossFadeInFixedTime(std::string_view state, float seconds, float normalizedTimeOffset) {
    int i = m_Controller->FindState(StringToHash(state));
    if (i < 0) {
        Log::Warning("Animator on " + GetGameObject()->Name() + ": state " + std::string(state) + " could not be found");
        return;
    }
    // The fade is in seconds here, but the offset is still a fraction of the target clip.
    StartFade(i, seconds, normalizedTimeOffset);
}

void Animator::SetParam(int hash, float v, std::string_view name) {
    int i = m_Controller->FindParameter(hash);
    if (i < 0) {
        // The name is there for the message; lookup goes by hash. The object is checked because
        // parameters may be set on an animator that has none.
        Log::Warning("Animator on " + (GetGameObject() ? GetGameObject()->Name() : std::string()) + ": parameter " +
                     (name.empty() ? std::to_string(hash) : std::string(name)) + " does not exist");
        return;
    }
    // Makes room when the controller has more parameters than there are values. The added entries
    // are 0, not the parameters' defaults.
    if (m_Values.size() < m_Controller->parameters.size()) m_Values.resize(m_Controller->parameters.size(), 0.0f);
    m_Values[static_cast<size_t>(i)] = v;
}

float Animator::GetParam(int hash) const {
    int i = m_Controller->FindParameter(hash);
    // An unknown parameter reads as 0 without a warning, unlike in SetParam.
    return i >= 0 && i < static_cast<int>(m_Values.size()) ? m_Values[static_cast<size_t>(i)] : 0.0f;
}

AnimatorStateInfo Animator::Info(const Playing& p) const {
    AnimatorStateInfo info;
    if (p.state < 0) return info;
    const AnimatorStateDef& s = m_Controller->states[static_cast<size_t>(p.state)];
    info.name = s.name;
    info.nameHash = s.hash;
    info.length = StateLength(p.state);
    info.speed = s.speed;
    info.loop = s.clip && s.clip->Loop();
    // Not wrapped for loops: 2.5 seconds into a looping 1 second clip gives 2.5, two full cycles
    // and a half. A state of length 0 reports 1, as if it had finished, so an exit time up to 1
    // does not hold it.
    info.normalizedTime = info.length > 0.0f ? p.time / info.length : 1.0f;
    return info;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo() const { return Info(m_Cur); }
AnimatorStateInfo Animator::GetNextAnimatorStateInfo() const { return m_Fading ? Info(m_Next) : AnimatorStateInfo{}; }

// All conditions must hold, and an empty list holds. Values are compared as floats whatever the
// parameter's type, and an unknown parameter counts as 0, so IfNot holds for it.
bool Animator::ConditionsHold(const AnimatorTransition& t) const {
    for (auto& c : t.conditions) {
        int i = m_Controller->FindParameter(StringToHash(c.parameter));
        float v = i >= 0 && i < static_cast<int>(m_Values.size()) ? m_Values[static_cast<size_t>(i)] : 0.0f;
        bool ok = false;
        switch (c.mode) {
            case AnimatorConditionMode::If: ok = v != 0.0f; break;
            case AnimatorConditionMode::IfNot: ok = v == 0.0f; break;
            case AnimatorConditionMode::Greater: ok = v > c.threshold; break;
            case AnimatorConditionMode::Less: ok = v < c.threshold; break;
            case AnimatorConditionMode::Equals: ok = v == c.threshold; break;
            case AnimatorConditionMode::NotEqual: ok = v != c.threshold; break;
        }
        if (!ok) return false;
    }
    // Tick calls this before advancing, so the exit time is compared with where the last tick left
    // the current state.
    if (t.hasExitTime && Info(m_Cur).normalizedTime < t.exitTime) return false;
    return true;
}

// Moves one playing state forward and sends the events it passes. It returns false when a handler
// destroyed this animator; the caller must then return without touching a member.
bool Animator::Advance(Playing& p, float dt) {
    if (p.state < 0) return true;
    const AnimatorStateDef& s = m_Controller->states[static_cast<size_t>(p.state)];
    float len = StateLength(p.state);
    float t0 = p.time, t1 = p.time + dt * m_Speed * s.speed;
    // Read and cleared together, so the special case for an event at time 0 applies to the first
    // advance of a state and no later one.
    bool fromStart = p.fresh;
    p.fresh = false;
    p.time = t1;
    // Time running backwards moves the state but sends no events.
    if (!s.clip || s.clip->Events().empty() || t1 < t0) return true;
    bool loop = s.clip->Loop() && len > 0.0f;
    if (!loop) {
        // Without a loop the event window stops at the clip's end, while p.time runs on past it.
        // Once a tick starts beyond the end there is nothing left to send.
        t1 = std::min(t1, len);
        if (t0 > len) return true;
    }
    // Events in (t0, t1] of every cycle crossed; one at the very start fires on the state's first tick.
    std::vector<const AnimationEvent*> due;
    // Start with the cycle that holds t0. With length 1, an event at 0.5, t0 = 0.4 and t1 = 1.6,
    // cycle 0 yields 0.5 and cycle 1 yields 1.5, so the event is sent twice.
    double cycle = loop ? std::floor(t0 / len) : 0.0;
    // Bounds the work for a very short clip and a large step: at most 1000 cycles are searched in
    // one call.
    for (int guard = 0; guard < 1000; ++guard) {
        double base = cycle * (loop ? len : 0.0);
        for (auto& e : s.clip->Events()) {
            double at = base + e.time;
            // The start is excluded because the tick before already covered it. A state just
            // started at 0 has no such tick, so an event at 0 is let in; one started at 0.5 still
            // skips it.
            bool after = fromStart && at == 0.0 ? at >= t0 : at > t0;
            if (after && at <= t1) due.push_back(&e);
        }
        if (!loop || (cycle + 1.0) * len > t1) break;
        cycle += 1.0;
    }
    std::vector<AnimationEvent> copies;
    for (auto* e : due) copies.push_back(*e);  // a handler may change the controller
    // A local reference keeps the flag itself alive even if the handler destroys the animator, and
    // owner is fetched beforehand for the same reason.
    std::shared_ptr<bool> alive = m_Alive;
    GameObject* owner = GetGameObject();
    for (auto& e : copies) {
        owner->SendMessage(e.function, e.parameter);
        if (!*alive) return false;
    }
    return true;
}

namespace {

// One sampled curve. The pointer leads into the clip's own list of bindings, so it is good just
// for the Apply call that filled it.
struct Value {
    const CurveBinding* binding;
    float v;
};

void Sample(const AnimationClip& clip, float time, std::vector<Value>& out) {
    float len = clip.Length();
    float t = time;
    // A looping clip wraps, so 2.5 in a 1 second clip samples at 0.5. Any other clip is held at
    // its end, so 1.3 samples at 1.
    if (clip.Loop() && len > 0.0f) t = std::fmod(time, len);
    else t = std::min(time, len);
    for (auto& b : clip.Bindings()) out.push_back({&b, b.curve.Evaluate(t)});
}

// Goes by the written path and property, so two clips blend a property when both spell it the same
// way.
bool SameTarget(const CurveBinding& a, const CurveBinding& b) { return a.path == b.path && a.property == b.property; }

void Write(GameObject& root, const CurveBinding& b, float v) {
    GameObject* obj = &root;
    if (!b.path.empty()) {
        Transform* t = root.GetTransform().Find(b.path);
        // A path that leads nowhere is skipped silently, so a clip may name children this object
        // does not have.
        if (!t) return;
        obj = t->GetGameObject();
    }
    Transform& tr = obj->GetTransform();
    switch (b.target) {
        case BindingTarget::Float:
            // The first live component that accepts the name takes the value; the break leaves the
            // loop, not the switch.
            for (auto& c : obj->Components())
                if (auto* a = dynamic_cast<IAnimatable*>(c.get()); a && !c->IsDestroyed() && a->SetAnimatedFloat(b.name, v)) break;
            break;
        case BindingTarget::LocalPosition: {
            // Reads the whole vector and changes one axis, so separate curves for x, y and z add
            // up and an axis without a curve keeps its value. The angles, scale and colour cases
            // work the same way.
            glm::vec3 p = tr.LocalPosition();
            p[b.channel] = v;
            tr.SetLocalPosition(p);
            break;
        }
        case BindingTarget::LocalEuler: {
            glm::vec3 e = tr.LocalEulerAngles();
            e[b.channel] = v;
            tr.SetLocalEulerAngles(e);
            break;
        }
        case BindingTarget::LocalScale: {
            glm::vec3 s = tr.LocalScale();
            s[b.channel] = v;
            tr.SetLocalScale(s);
            break;
        }
        case BindingTarget::MaterialFloat:
        case BindingTarget::MaterialChannel: {
            auto* r = obj->GetComponent<Renderer>();
            if (!r) break;
            static MaterialPropertyBlock block;  // refilled each write: animated every frame
            // SetPropertyBlock hands over the whole block, so the renderer's present overrides are
            // loaded first and those for other properties are kept.
            r->GetPropertyBlock(block);
            if (b.target == BindingTarget::MaterialFloat) {
                block.SetFloat(b.propertyId, v);
            } else {
                // Begins with the value in effect, so the channels without a curve keep theirs.
                glm::vec4 cur = r->EffectiveVector(0, b.propertyId);
                cur[b.channel] = v;
                // The material's own declaration decides between vector and colour. A property it
                // does not have, or a renderer without a material, is written as a colour.
                const MaterialProperty* known = r->SharedMaterial() ? r->SharedMaterial()->Properties().Find(b.propertyId) : nullptr;
                if (known && known->type == PropertyType::Vector) block.SetVector(b.propertyId, cur);
                else block.SetColor(b.propertyId, Color::FromVec4(cur));
            }
            r->SetPropertyBlock(block);
            break;
        }
        case BindingTarget::SpriteColor: {
            auto* s = obj->GetComponent<SpriteRenderer>();
            if (!s) break;
            glm::vec4 c = s->GetColor().ToVec4();
            c[b.channel] = v;
            s->SetColor(Color::FromVec4(c));
            break;
        }
        case BindingTarget::Active: obj->SetActive(v > 0.5f); break;
    }
}

}  // namespace

void Animator::Apply() {
    if (m_Cur.state < 0) return;
    // Every playing animator applies each frame: its lists live on in buffers kept per nesting depth
    // (a write may switch an object on whose animator applies at once), so a frame allocates none.
    struct Scratch {
        std::vector<Value> cur, next;
        std::vector<bool> used;
    };
    // A deque, because a nested Apply may append an entry while the outer one still holds a
    // reference to its own. A vector could move its elements and leave that reference dangling.
    static std::deque<Scratch> s_Scratch;
    static size_t s_Depth = 0;
    if (s_Scratch.size() <= s_Depth) s_Scratch.emplace_back();
    Scratch& scratch = s_Scratch[s_Depth];
    // Lowers the depth on every way out, an exception included, so the next call finds the right
    // buffer.
    struct DepthGuard {
        size_t& depth;
        ~DepthGuard() { --depth; }
    } guard{++s_Depth};
    std::vector<Value>& cur = scratch.cur;
    std::vector<Value>& next = scratch.next;
    cur.clear();
    next.clear();
    const auto& states = m_Controller->states;
    // Both clips are sampled in full before anything is written.
    if (auto& clip = states[static_cast<size_t>(m_Cur.state)].clip) Sample(*clip, m_Cur.time, cur);
    if (m_Fading && m_Next.state >= 0)
        if (auto& clip = states[static_cast<size_t>(m_Next.state)].clip) Sample(*clip, m_Next.time, next);
    // Weight of the next state: 0.1 seconds into a 0.4 second fade gives 0.25. It is 0 when no
    // fade runs.
    float w = m_Fading && m_FadeDuration > 0.0f ? std::clamp(m_FadeTime / m_FadeDuration, 0.0f, 1.0f) : 0.0f;
    GameObject& root = *GetGameObject();
    std::vector<bool>& used = scratch.used;
    used.assign(next.size(), false);
    for (auto& c : cur) {
        float v = c.v;
        for (size_t i = 0; i < next.size(); ++i)
            if (!used[i] && SameTarget(*c.binding, *next[i].binding)) {
                // A property both clips drive is mixed: 2 in the current clip and 10 in the next
                // give 4 at weight 0.25. A property found in the current clip alone is written
                // unmixed.
                v = c.v + (next[i].v - c.v) * w;
                used[i] = true;
                break;
            }
        Write(root, *c.binding, v);
    }
    // Curves that just the next clip has are written at full value from the start of the fade,
    // with no weight applied.
    for (size_t i = 0; i < next.size(); ++i)
        if (!used[i]) Write(root, *next[i].binding, next[i].v);
}

void Animator::Tick(float dt) {
    if (!GetGameObject() || m_Controller->states.empty()) return;
    if (!m_Entered) {
        m_Entered = true;
        m_Cur = {m_Controller->defaultState, 0.0f, true};
    }
    // Transitions wait until a running fade is over; Play and the cross-fades can still cut in.
    if (!m_Fading) {
        const std::string& curName = m_Controller->states[static_cast<size_t>(m_Cur.state)].name;
        for (auto& t : m_Controller->transitions) {
            if (!t.from.empty() && t.from != curName) continue;
            // An any-state transition does not restart the state it leads to. A transition that
            // names its source may lead back to that same state.
            if (t.from.empty() && t.to == curName) continue;
            if (!ConditionsHold(t)) continue;
            for (auto& c : t.conditions) {  // triggers are used up by the transition they fire
                int i = m_Controller->FindParameter(StringToHash(c.parameter));
                if (i >= 0 && m_Controller->parameters[static_cast<size_t>(i)].type == AnimatorParameterType::Trigger)
                    m_Values[static_cast<size_t>(i)] = 0.0f;
            }
            // The first transition in list order that holds is taken, and no other is tried in
            // this tick. The advance below already moves the state it starts.
            StartFade(m_Controller->FindState(StringToHash(t.to)), t.duration, 0.0f);
            break;
        }
    }
    // False means this animator no longer exists, so nothing of it may be touched after that,
    // Apply included.
    if (!Advance(m_Cur, dt)) return;
    if (m_Fading) {
        if (!Advance(m_Next, dt)) return;
        // The fade follows the animator's speed but not the speeds of its states: at speed 2 a 1
        // second fade takes half a second.
        m_FadeTime += dt * m_Speed;
        if (m_FadeTime >= m_FadeDuration) {
            // The next state takes over with the time it has reached, so its clip carries on
            // without a jump.
            m_Cur = m_Next;
            m_Fading = false;
        }
    }
    Apply();
}

void Animator::Deserialize(const nlohmann::json& fields) {
    if (!fields.is_object()) return;
    // The speed sits in the same JSON object as the controller's own keys. It is set even if the
    // controller then turns out malformed, in which case the old controller stays.
    m_Speed = fields.value("speed", 1.0f);
    std::string error;
    auto c = AnimatorController::FromJson(fields, &error);
    if (!c) {
        Log::Warning("Animator on " + GetGameObject()->Name() + ": " + error);
        return;
    }
    SetController(std::move(c));
}

Component* Animator::CloneTo(GameObject& target) const {
    auto* a = target.AddComponent<Animator>();
    // The clone shares the controller until one of the two edits it, see EditController.
    a->m_Controller = m_Controller;
    a->m_Speed = m_Speed;
    // The new animator's values were laid out for the empty controller it was built with, so they
    // are refilled from this one. The clone begins at the defaults and does not take over the
    // state or parameter values now in play.
    a->ResetToDefault();
    a->SetEnabled(Enabled());
    return a;
}

}  // namespace engine
