#pragma once
// Inside the tween library: the pooled tween objects, their timeline and the manager.
// Not for use outside engine/tween.
#include <cstdint>
#include <functional>
#include <memory>
#include <variant>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Renderer.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

namespace engine::detail {

enum class CoreKind : uint8_t { Tweener, Sequence };

struct FloatAccess {
    std::function<float()> get;
    std::function<void(float)> set;
};
template <typename T>
struct ValueAccess {
    std::function<T()> get;
    std::function<void(const T&)> set;
};
// Held as the caller's own functions (moved in), so making a tween wraps nothing.
using Access = std::variant<std::monostate, FloatAccess, ValueAccess<glm::vec2>, ValueAccess<glm::vec3>,
                            ValueAccess<glm::vec4>, ValueAccess<Color>>;

struct TweenCore;

struct SeqEntry {
    double at = 0;
    TweenCore* child = nullptr;  // or a callback
    TweenCallback callback;
};

struct TweenCore {
    uint32_t gen = 1;  // bumped at every kill: handles carrying an older one are inert
    bool alive = false;
    CoreKind kind = CoreKind::Tweener;
    TweenCore* parent = nullptr;

    // Settings.
    double duration = 0;
    double delay = 0;
    int loops = 1;  // < 0: endless
    LoopType loopType = LoopType::Restart;
    Ease ease = Ease::Linear;
    EaseCurve curve;
    bool autoKill = true;
    bool playing = true;
    bool relative = false;
    bool hasStart = false;
    TimeMode timeMode = TimeMode::Scaled;
    float timeScale = 1.0f;
    const void* target = nullptr;

    // State. elapsed counts from creation, delay included.
    double elapsed = 0;
    int64_t loopIndex = 0;
    int64_t completedLoops = 0;
    bool started = false;    // start values read, OnStart fired
    bool rendered = false;   // written at least once
    bool completed = false;

    TweenCallback onStart, onUpdate, onStepComplete, onComplete, onKill;

    // Tweener values, as up to four floats.
    Access access;
    glm::vec4 startValue{0.0f};
    glm::vec4 endValue{0.0f};
    glm::vec4 change{0.0f};

    // Sequence timeline, sorted by time (insertion order among equal times).
    std::vector<SeqEntry> entries;
    double lastInsert = 0;
    double seqLast = 0;         // last eased time rendered
    bool seqInclusive = true;   // callbacks exactly at seqLast are still due
};

// -1: endless. A zero-length tween plays one loop; an endless one inside a sequence plays one.
int EffectiveLoops(const TweenCore* c);
// Delay plus all loops; infinity when endless.
double Span(const TweenCore* c);
bool IsAlive(const TweenCore* c, uint32_t gen);

// Moves a tween to a time on its own timeline (delay included), writing values and firing
// what it passes. Returns false when a callback killed it.
bool GotoCore(TweenCore* c, double target);
// Back to the start without firing callbacks (start values written where started).
bool RewindCore(TweenCore* c);

class TweenManager {
public:
    static TweenManager& Get();

    TweenCore* Acquire(CoreKind kind);
    void Kill(TweenCore* c, bool complete);
    void Complete(TweenCore* c);
    void Goto(TweenCore* c, double seconds, bool andPlay);
    void Restart(TweenCore* c, bool includeDelay);
    void Rewind(TweenCore* c);
    void Clear();
    void Update(float dt, float unscaledDt);

    // Keeps recycling away while callbacks may still run on the stack.
    struct Busy {
        Busy() { ++Get().m_Depth; }
        ~Busy() {
            if (--Get().m_Depth == 0) Get().Flush();
        }
        Busy(const Busy&) = delete;
        Busy& operator=(const Busy&) = delete;
    };

    const std::vector<TweenCore*>& Active() const { return m_Active; }
    void MarkActiveDirty() { m_ActiveDirty = true; }
    bool CheckWorldNow() { return CheckWorld(); }
    size_t PooledCount() const { return m_Free.size(); }
    size_t AllocatedCount() const { return m_Storage.size(); }
    float timeScale = 1.0f;
    Ease defaultEase = Ease::OutQuad;

private:
    TweenManager() = default;
    void EnsureHook();
    bool CheckWorld();
    void AfterAdvance(TweenCore* c);
    void MarkDead(TweenCore* c, bool callOnKill);
    void Flush();
    static void ResetCore(TweenCore* c);

    std::vector<std::unique_ptr<TweenCore>> m_Storage;
    std::vector<TweenCore*> m_Free;
    std::vector<TweenCore*> m_Active;  // top-level only, in creation order
    std::vector<TweenCore*> m_Dead;    // killed, recycled once nothing runs
    int m_Depth = 0;
    int m_HookId = 0;
    bool m_ActiveDirty = false;
};

}  // namespace engine::detail
