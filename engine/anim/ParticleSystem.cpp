/*
 * Simulates particles and turns them into a mesh of camera-facing quads. A system registers with
 * AnimSystem while enabled; Tick scales the time and Step moves the living particles, drops the
 * dead and walks the emission clock, calling Spawn for new ones. Playing, emitting and paused are
 * separate flags, so a system can stop emitting while its last particles live on. All randomness
 * comes from one seeded stream, so the number and order of draws decide the outcome. The renderer
 * reads the system on its own object, and PrepareForCamera must set the quad axes before
 * RenderMesh uses them.
 */
#include "engine/anim/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>
#include <nlohmann/json.hpp>

#include "engine/anim/AnimSystem.h"
#include "engine/log/Log.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"

namespace engine {

ParticleSystem::ParticleSystem() = default;

// OnEnable handed AnimSystem this raw pointer, so it has to be withdrawn before the object goes.
ParticleSystem::~ParticleSystem() { AnimSystem::Remove(this); }

void ParticleSystem::OnEnable() {
    AnimSystem::Add(this);
    if (m_Main.playOnAwake) {
        // Rewind clears the flags, so Play cannot return early, and resets the random stream, so
        // each enabling replays the same effect.
        Rewind(false);
        Play(false);
    }
}

void ParticleSystem::OnDisable() {
    AnimSystem::Remove(this);
    // A parked object keeps no particles in flight; it starts clean when it shows again.
    Stop(false, ParticleStopBehavior::StopEmittingAndClear);
}

// Runs f on this system first, then on the others below it if asked. The callbacks call Play and
// Rewind with false, as the walk already reaches the children.
template <typename F>
void ParticleSystem::ForTree(bool withChildren, F&& f) {
    f(*this);
    if (!withChildren || !GetGameObject()) return;
    std::vector<ParticleSystem*> all;
    GetGameObject()->GetComponentsInChildren(all, true);
    for (ParticleSystem* p : all)
        if (p != this) f(*p);
}

void ParticleSystem::SetRandomSeed(uint32_t seed) {
    // Zero is replaced because xorshift never leaves zero: every later number would be 0 as well.
    // The seed is kept so that Rewind can restart the stream.
    m_Seed = seed ? seed : 1;
    m_Rng = m_Seed;
}

float ParticleSystem::Random01() {
    // xorshift32: small, fast and the same everywhere.
    uint32_t x = m_Rng;
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    m_Rng = x;
    // The upper 24 bits fit a float exactly, so the result is at least 0 and always below 1.
    return static_cast<float>(x >> 8) / static_cast<float>(1u << 24);
}

void ParticleSystem::Play(bool withChildren) {
    ForTree(withChildren, [](ParticleSystem& p) {
        // Resuming keeps the clock, the remaining delay and the particles as they were.
        if (p.m_Paused) {
            p.m_Paused = false;
            p.m_Playing = true;
            return;
        }
        // A system that has stopped emitting but still has live particles passes this test: it
        // starts a new cycle and keeps them.
        if (p.m_Playing && p.m_Emitting) return;
        p.m_Playing = true;
        p.m_Emitting = true;
        p.m_Time = 0;
        p.m_EmitCarry = 0;
        p.m_DelayLeft = p.m_Main.startDelay.Evaluate(0, p.Random01());
    });
}

// Also lifts a pause, so a paused system with particles left runs on until they die, unless they
// are cleared.
void ParticleSystem::Stop(bool withChildren, ParticleStopBehavior behavior) {
    ForTree(withChildren, [behavior](ParticleSystem& p) {
        p.m_Emitting = false;
        p.m_Paused = false;
        if (behavior == ParticleStopBehavior::StopEmittingAndClear) p.m_Particles.clear();
        p.m_Playing = !p.m_Particles.empty();  // the last ones live out their lives
    });
}

void ParticleSystem::Pause(bool withChildren) {
    ForTree(withChildren, [](ParticleSystem& p) {
        // A system that is not playing must not be marked paused, or the next Play would take the
        // resume branch and not start emission. m_Emitting is left alone for the resume.
        if (!p.m_Playing) return;
        p.m_Playing = false;
        p.m_Paused = true;
    });
}

void ParticleSystem::Clear(bool withChildren) {
    ForTree(withChildren, [](ParticleSystem& p) { p.m_Particles.clear(); });
}

// Returns to the state before the first Play, random stream included, but starts nothing.
void ParticleSystem::Rewind(bool withChildren) {
    ForTree(withChildren, [](ParticleSystem& p) {
        p.m_Particles.clear();
        p.m_Time = 0;
        p.m_EmitCarry = 0;
        p.m_DelayLeft = 0;
        p.m_Rng = p.m_Seed;
        p.m_Playing = p.m_Paused = p.m_Emitting = false;
    });
}

// Runs fixed steps so the result does not hang on the frame rate: t = 0.04 gives two steps of 1/60
// and one of about 0.0067. It calls Step directly, so simulationSpeed is not applied.
void ParticleSystem::Simulate(float t, bool withChildren, bool restart) {
    ForTree(withChildren, [t, restart](ParticleSystem& p) {
        if (restart) p.Rewind(false);
        p.Play(false);
        const float step = 1.0f / 60.0f;
        for (float left = t; left > 0.0f; left -= step) p.Step(std::min(step, left));
        p.m_Playing = false;
        // Left paused so that a later Play goes on from this point instead of starting a new
        // cycle.
        p.m_Paused = true;
    });
}

// Leaves the clock and the emission carry alone, so the steady rate is not disturbed; maxParticles
// still holds.
void ParticleSystem::Emit(int count) { Spawn(count); }

// Creates up to count particles whose ages are spread between ageFrom and ageTo. Those over
// maxParticles are dropped, not postponed. Start values are read at the current place in the
// cycle.
void ParticleSystem::Spawn(int count, float ageFrom, float ageTo) {
    if (count <= 0) return;
    float cycle = m_Main.duration > 0 ? m_Time / m_Main.duration : 0.0f;
    const Transform* tr = GetGameObject() ? &GetGameObject()->GetTransform() : nullptr;
    // World particles are placed with the transform of this moment and then stay behind when the
    // object moves; local ones are stored untransformed and follow it.
    bool world = m_Main.simulationSpace == ParticleSimulationSpace::World && tr;
    for (int i = 0; i < count && static_cast<int>(m_Particles.size()) < m_Main.maxParticles; ++i) {
        Particle p;
        // With no shape, or with Point, particles leave from the origin along +z.
        glm::vec3 pos(0.0f), dir(0, 0, 1);
        if (m_Shape.enabled) {
            // All three numbers are drawn whatever the shape needs, so changing the shape does not
            // shift the later draws.
            float u = Random01(), v = Random01(), w = Random01();
            float theta = glm::two_pi<float>() * v;
            switch (m_Shape.shape) {
                case ParticleShape::Point: break;
                case ParticleShape::Sphere:
                case ParticleShape::Hemisphere: {
                    // An even z gives an even spread over the sphere's surface: u = 0.25 gives z =
                    // 0.5 and r of about 0.87.
                    float z = 1.0f - 2.0f * u, r = std::sqrt(std::max(0.0f, 1.0f - z * z));
                    dir = {r * std::cos(theta), r * std::sin(theta), z};
                    if (m_Shape.shape == ParticleShape::Hemisphere) dir.z = std::abs(dir.z);
                    // The cube root fills the volume evenly: w = 0.125 gives half the radius,
                    // which encloses an eighth of the volume.
                    pos = dir * (m_Shape.radius * std::cbrt(w));
                    break;
                }
                case ParticleShape::Cone: {
                    // The square root spreads points evenly over the base disc: u = 0.25 gives r =
                    // 0.5.
                    float r = std::sqrt(u);
                    float s = std::sin(glm::radians(m_Shape.angle)), c = std::cos(glm::radians(m_Shape.angle));
                    pos = {r * m_Shape.radius * std::cos(theta), r * m_Shape.radius * std::sin(theta), 0};
                    // The tilt grows with the distance from the axis: straight along +z at the
                    // centre, the full angle at the rim.
                    dir = glm::normalize(glm::vec3(s * r * std::cos(theta), s * r * std::sin(theta), c));
                    break;
                }
                case ParticleShape::Box:
                    // Centred on the origin, reaching half of boxSize each way; the direction
                    // stays +z.
                    pos = (glm::vec3(u, v, w) - 0.5f) * m_Shape.boxSize;
                    break;
                case ParticleShape::Circle: {
                    float r = std::sqrt(u) * m_Shape.radius;
                    dir = {std::cos(theta), std::sin(theta), 0};
                    pos = dir * r;
                    break;
                }
            }
        }
        // Kept for the particle's whole life, while each start value below takes a draw of its own
        // so that size, speed and the rest vary independently.
        p.random = Random01();
        p.lifetime = std::max(1e-4f, m_Main.startLifetime.Evaluate(cycle, Random01()));
        float speed = m_Main.startSpeed.Evaluate(cycle, Random01());
        p.startSize = m_Main.startSize.Evaluate(cycle, Random01());
        p.rotation = m_Main.startRotation.Evaluate(cycle, Random01());
        p.startColor = m_Main.startColor.Evaluate(cycle, Random01());
        p.position = world ? tr->TransformPoint(pos) : pos;
        p.velocity = (world ? tr->TransformDirection(dir) : dir) * speed;
        // Spread over the part of the frame since they left, and moved on by that much.
        float age = ageFrom + (ageTo - ageFrom) * (static_cast<float>(i) + 0.5f) / static_cast<float>(count);
        // Ages sit in the middle of equal slices: four particles over 0 to 0.02 s get 0.0025,
        // 0.0075, 0.0125 and 0.0175.
        if (age > 0.0f) {
            glm::vec3 g(0, -kGravity * m_Main.gravityModifier, 0);
            p.age = age;
            p.position += p.velocity * age + 0.5f * g * age * age;
            p.velocity += g * age;
        }
        // Already dead within the frame it was born in, so it takes no place under maxParticles.
        if (p.age >= p.lifetime) continue;
        m_Particles.push_back(p);
    }
}

void ParticleSystem::Step(float dt) {
    if (dt <= 0.0f) return;
    // Existing particles first; the new ones start at age 0.
    glm::vec3 g(0, -kGravity * m_Main.gravityModifier, 0);
    for (Particle& p : m_Particles) {
        p.age += dt;
        p.velocity += g * dt;
        p.position += p.velocity * dt;
    }
    // The dead go before anything is spawned, which frees their places under maxParticles in the
    // same step.
    m_Particles.erase(std::remove_if(m_Particles.begin(), m_Particles.end(), [](const Particle& p) { return p.age >= p.lifetime; }),
                      m_Particles.end());

    if (m_Emitting) {
        float t = dt;
        if (m_DelayLeft > 0.0f) {
            // The delay may end within a frame: with 0.01 s left and a step of 0.016 s, 0.006 s
            // remain for emission.
            float used = std::min(m_DelayLeft, t);
            m_DelayLeft -= used;
            t -= used;
        }
        // Splits the step at the end of each cycle. With a duration of 1, a clock at 0.95 and a
        // step of 0.1, a looping system emits for 0.05, wraps to 0 and emits for another 0.05.
        while (t > 0.0f && m_Emitting) {
            float dur = std::max(m_Main.duration, 1e-4f);
            float span = std::min(t, dur - m_Time);
            float from = m_Time, to = m_Time + span;
            if (m_Emission.enabled) {
                m_EmitCarry += std::max(0.0f, m_Emission.rateOverTime.Evaluate(from / dur, Random01())) * span;
                // The fraction is carried over so that no rate is lost to rounding: 100 per second
                // over 0.016 s is 1.6, so one spawns; the next step has 2.2 and spawns two.
                int n = static_cast<int>(m_EmitCarry);
                m_EmitCarry -= static_cast<float>(n);
                float after = t - span;  // time left in this frame once this span is done
                Spawn(n, after, after + span);
                for (const ParticleBurst& b : m_Emission.bursts) {
                    // Zero or fewer cycles means repeating until the emission cycle ends; the
                    // break below stops it long before the large bound.
                    int cycles = b.cycles <= 0 ? 1 << 20 : b.cycles;
                    for (int k = 0; k < cycles; ++k) {
                        float at = b.time + static_cast<float>(k) * std::max(b.interval, 1e-4f);
                        // The span includes its start but not its end, so a burst lying exactly on
                        // a boundary fires once, in the span that begins there.
                        if (at >= to || at >= dur) break;
                        if (at >= from) {
                            // Time from the burst to the end of the whole step: fired at 0.004 in
                            // a single span from 0 to 0.016, its particles start 0.012 s old, all
                            // alike.
                            float age = (t - span) + (to - at);
                            Spawn(static_cast<int>(std::lround(b.count.Evaluate(from / dur, Random01()))), age, age);
                        }
                    }
                }
            }
            m_Time = to;
            t -= span;
            // The small tolerance keeps a rounding remainder from leaving a sliver of a span at
            // the cycle's end.
            if (m_Time >= dur - 1e-7f) {
                if (m_Main.loop) {
                    m_Time = 0;
                } else {
                    m_Time = dur;
                    m_Emitting = false;
                }
            }
            if (span <= 0.0f && !m_Main.loop) break;
        }
    }
    // The system counts as playing until the last particle is gone; from then on Tick does
    // nothing.
    if (!m_Emitting && m_Particles.empty()) m_Playing = false;
}

void ParticleSystem::Tick(float dt) {
    if (!m_Playing) return;
    Step(dt * m_Main.simulationSpeed);
}

// The particle's fixed random number picks the same place in a two-colour range each time, so the
// colour does not flicker.
Color ParticleSystem::ParticleColor(const Particle& p) const {
    Color c = p.startColor;
    if (m_ColorOverLifetime.enabled) c = c * m_ColorOverLifetime.color.Evaluate(p.NormalizedAge(), p.random);
    return c;
}

// The lifetime curve scales the start size, so a value of 1 leaves it unchanged.
float ParticleSystem::ParticleSize(const Particle& p) const {
    float s = p.startSize;
    if (m_SizeOverLifetime.enabled) s *= m_SizeOverLifetime.size.Evaluate(p.NormalizedAge(), p.random);
    return s;
}

ParticleSystemRenderer* ParticleSystem::GetRenderer() {
    if (!GetGameObject()) return nullptr;
    if (auto* r = GetGameObject()->GetComponent<ParticleSystemRenderer>()) return r;
    return GetGameObject()->AddComponent<ParticleSystemRenderer>();
}

namespace {
// A missing key keeps the present value silently; a malformed one keeps it too, but logs a
// warning.
void ReadCurve(const nlohmann::json& f, const char* key, MinMaxCurve& out, const std::string& owner) {
    if (auto it = f.find(key); it != f.end() && !MinMaxCurve::FromJson(*it, out))
        Log::Warning("ParticleSystem on " + owner + ": " + key + " is not a number, range or curve");
}
void ReadGradient(const nlohmann::json& f, const char* key, MinMaxGradient& out, const std::string& owner) {
    if (auto it = f.find(key); it != f.end() && !MinMaxGradient::FromJson(*it, out))
        Log::Warning("ParticleSystem on " + owner + ": " + key + " is not a colour setting");
}
}  // namespace

void ParticleSystem::Deserialize(const nlohmann::json& f) {
    if (!f.is_object()) return;
    // The component must already be attached to an object here.
    std::string owner = GetGameObject()->Name();
    m_Main.duration = f.value("duration", m_Main.duration);
    m_Main.loop = f.value("loop", m_Main.loop);
    ReadCurve(f, "startDelay", m_Main.startDelay, owner);
    ReadCurve(f, "startLifetime", m_Main.startLifetime, owner);
    ReadCurve(f, "startSpeed", m_Main.startSpeed, owner);
    ReadCurve(f, "startSize", m_Main.startSize, owner);
    ReadCurve(f, "startRotation", m_Main.startRotation, owner);
    ReadGradient(f, "startColor", m_Main.startColor, owner);
    m_Main.gravityModifier = f.value("gravityModifier", m_Main.gravityModifier);
    if (f.value("simulationSpace", std::string()) == "World") m_Main.simulationSpace = ParticleSimulationSpace::World;
    m_Main.simulationSpeed = f.value("simulationSpeed", m_Main.simulationSpeed);
    m_Main.playOnAwake = f.value("playOnAwake", m_Main.playOnAwake);
    m_Main.maxParticles = f.value("maxParticles", m_Main.maxParticles);
    if (auto e = f.find("emission"); e != f.end() && e->is_object()) {
        m_Emission.enabled = e->value("enabled", true);
        ReadCurve(*e, "rateOverTime", m_Emission.rateOverTime, owner);
        for (auto& b : e->value("bursts", nlohmann::json::array())) {
            ParticleBurst burst;
            burst.time = b.value("time", 0.0f);
            ReadCurve(b, "count", burst.count, owner);
            burst.cycles = b.value("cycles", 1);
            burst.interval = b.value("interval", 0.01f);
            m_Emission.bursts.push_back(burst);
        }
    }
    if (auto s = f.find("shape"); s != f.end() && s->is_object()) {
        static const std::pair<const char*, ParticleShape> kShapes[] = {
            {"Point", ParticleShape::Point}, {"Sphere", ParticleShape::Sphere}, {"Hemisphere", ParticleShape::Hemisphere},
            {"Cone", ParticleShape::Cone},   {"Box", ParticleShape::Box},       {"Circle", ParticleShape::Circle}};
        std::string name = s->value("shape", std::string("Cone"));
        // An unknown shape name leaves the shape as it was; a missing one means Cone.
        for (auto& [n, v] : kShapes)
            if (name == n) m_Shape.shape = v;
        m_Shape.enabled = s->value("enabled", true);
        m_Shape.radius = s->value("radius", m_Shape.radius);
        m_Shape.angle = s->value("angle", m_Shape.angle);
        if (auto b = s->find("boxSize"); b != s->end() && b->is_array() && b->size() == 3)
            m_Shape.boxSize = {(*b)[0].get<float>(), (*b)[1].get<float>(), (*b)[2].get<float>()};
    }
    if (f.contains("colorOverLifetime")) {
        // The key's presence is what switches this on; it has no enabled field, unlike emission
        // and shape.
        m_ColorOverLifetime.enabled = true;
        ReadGradient(f, "colorOverLifetime", m_ColorOverLifetime.color, owner);
    }
    if (f.contains("sizeOverLifetime")) {
        m_SizeOverLifetime.enabled = true;
        ReadCurve(f, "sizeOverLifetime", m_SizeOverLifetime.size, owner);
    }
    // Has to come before the restart below, which begins the random stream from this seed.
    if (f.contains("seed") && f["seed"].is_number_integer()) SetRandomSeed(f["seed"].get<uint32_t>());
    // Fields arrive after the component went live: a system that plays on awake starts again with them.
    if (IsActiveAndEnabled() && m_Main.playOnAwake) {
        Rewind(false);
        Play(false);
    } else if (!m_Main.playOnAwake) {
        // Undoes a start that OnEnable may have made before this data turned playOnAwake off.
        Rewind(false);
    }
}

// Copies settings and seed but no live particles, clock or pause, so the copy runs its own effect
// from the beginning.
Component* ParticleSystem::CloneTo(GameObject& target) const {
    auto* c = target.AddComponent<ParticleSystem>();
    c->m_Main = m_Main;
    c->m_Emission = m_Emission;
    c->m_Shape = m_Shape;
    c->m_ColorOverLifetime = m_ColorOverLifetime;
    c->m_SizeOverLifetime = m_SizeOverLifetime;
    c->SetRandomSeed(m_Seed);
    c->SetEnabled(Enabled());
    if (c->IsActiveAndEnabled() && m_Main.playOnAwake) c->Play(false);
    return c;
}

// ---- renderer ----

ParticleSystemRenderer::ParticleSystemRenderer() {
    // Built once and shared, so changing this material changes each renderer that still uses it.
    static std::shared_ptr<Material> defaultMaterial = [] {
        auto m = std::make_shared<Material>("Particles/Additive", "Default-Particle");
        m->SetRenderQueue(kRenderQueueTransparent);
        return m;
    }();
    // Checked at every construction, not just the first, so a material made before its shader was
    // available gets it later.
    if (defaultMaterial->Shader().file.empty() && ShaderLibrary::Exists("Particles/Additive"))
        defaultMaterial->SetShader("Particles/Additive");
    SetSharedMaterial(defaultMaterial);
}

ParticleSystem* ParticleSystemRenderer::System() const {
    return GetGameObject() ? GetGameObject()->GetComponent<ParticleSystem>() : nullptr;
}

glm::mat4 ParticleSystemRenderer::RenderMatrix() const {
    ParticleSystem* ps = System();
    // World particles already hold world positions; the object's matrix would move them a second
    // time.
    if (ps && ps->Main().simulationSpace == ParticleSimulationSpace::World) return glm::mat4(1.0f);
    return GetTransform().LocalToWorldMatrix();
}

void ParticleSystemRenderer::PrepareForCamera(const Camera& camera) {
    glm::quat toSim(1, 0, 0, 0);
    ParticleSystem* ps = System();
    // RenderMatrix will turn local particles with the object, so the camera axes are turned back
    // by that rotation first and the quads still face the camera.
    if (ps && ps->Main().simulationSpace == ParticleSimulationSpace::Local) toSim = glm::inverse(GetTransform().Rotation());
    glm::quat cam = camera.GetTransform().Rotation();
    m_Right = toSim * (cam * glm::vec3(1, 0, 0));
    m_Up = toSim * (cam * glm::vec3(0, 1, 0));
}

// Rebuilds the one mesh kept in this renderer on each call, so the result is overwritten by the
// next call. Null means there is nothing to draw.
const Mesh* ParticleSystemRenderer::RenderMesh() const {
    ParticleSystem* ps = System();
    if (!ps || ps->ParticleCount() == 0) return nullptr;
    size_t n = ps->Particles().size();
    std::vector<glm::vec3> pos, nrm;
    std::vector<glm::vec2> uv;
    std::vector<Color> col;
    std::vector<uint32_t> idx;
    pos.reserve(n * 4);
    uv.reserve(n * 4);
    col.reserve(n * 4);
    idx.reserve(n * 6);
    glm::vec3 facing = glm::normalize(glm::cross(m_Up, m_Right));
    for (const Particle& p : ps->Particles()) {
        float h = ps->ParticleSize(p) * 0.5f;
        float a = glm::radians(p.rotation), c = std::cos(a), s = std::sin(a);
        // The quad's half axes, turned by the particle's rotation: at 90 degrees r points along
        // m_Up and u against m_Right.
        glm::vec3 r = (m_Right * c + m_Up * s) * h, u = (m_Up * c - m_Right * s) * h;
        auto base = static_cast<uint32_t>(pos.size());
        pos.insert(pos.end(), {p.position - r - u, p.position + r - u, p.position + r + u, p.position - r + u});
        uv.insert(uv.end(), {{0, 0}, {1, 0}, {1, 1}, {0, 1}});
        Color pc = ps->ParticleColor(p);
        col.insert(col.end(), {pc, pc, pc, pc});
        // Two triangles over the four corners just added, wound to match the facing normal. The
        // second particle has base 4 and gets 4, 6, 5 and 4, 7, 6.
        idx.insert(idx.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
    }
    nrm.assign(pos.size(), facing);
    m_Mesh.SetVertices(std::move(pos));
    m_Mesh.SetNormals(std::move(nrm));
    m_Mesh.SetUV(std::move(uv));
    m_Mesh.SetColors(std::move(col));
    m_Mesh.SetTriangles(std::move(idx));
    return &m_Mesh;
}

Bounds ParticleSystemRenderer::GetBounds() const {
    ParticleSystem* ps = System();
    if (!ps || ps->ParticleCount() == 0) return {GetTransform().Position(), glm::vec3(0.0f)};
    // Starts at the first particle, not at zero, so the box does not stretch to the origin. It is
    // built in simulation space and transformed at the end.
    Bounds b{ps->Particles()[0].position, glm::vec3(0.0f)};
    for (const Particle& p : ps->Particles()) {
        float h = ps->ParticleSize(p) * 0.5f;
        b.Encapsulate(Bounds{p.position, glm::vec3(h)});
    }
    return b.Transformed(RenderMatrix());
}

Component* ParticleSystemRenderer::CloneTo(GameObject& target) const {
    auto* c = target.AddComponent<ParticleSystemRenderer>();
    CopyRendererTo(*c);
    return c;
}

}  // namespace engine
