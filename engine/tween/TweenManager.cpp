/*
 * Owns the tween objects, steps the live ones from the world's late frame hook, and implements the
 * static functions that make and control them. The factories take an object from the single
 * manager's pool and put it on the active list, and Update then moves the playing top-level ones
 * along their timelines. A kill just marks the object and raises its generation; Flush returns it
 * to the pool once the depth counted by Busy is zero. Callbacks can therefore create or kill
 * tweens in mid-pass without shifting the list under a running loop.
 */
#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "engine/tween/TweenCore.h"
#include "engine/tween/Tweens.h"

namespace engine::detail {

TweenManager& TweenManager::Get() {
    static TweenManager manager;
    return manager;
}

void TweenManager::ResetCore(TweenCore* c) {
    // Keeps the generation and the entry vector's storage; everything else as new.
    uint32_t gen = c->gen;
    std::vector<SeqEntry> entries = std::move(c->entries);
    entries.clear();
    *c = TweenCore{};
    // If this fell back to 1, an old handle could match the object's next life.
    c->gen = gen;
    c->entries = std::move(entries);
}

bool TweenManager::CheckWorld() {
    // A world reset removes our hook and destroys every object the old tweens write to.
    if (m_HookId != 0 && !World::Instance().HasLateFrameHook(m_HookId)) {
        // Zeroed first, so the next EnsureHook registers a new hook.
        m_HookId = 0;
        Clear();
        return false;
    }
    return true;
}

void TweenManager::EnsureHook() {
    // Tweens on a transform die with its object, so none writes to freed memory.
    static bool listening = false;
    if (!listening) {
        listening = true;
        World::Instance().AddDestroyListener([](GameObject* obj) { Tweens::Kill(&obj->GetTransform()); });
    }
    // Must run before the test below: it zeroes the id of a hook the world has dropped.
    CheckWorld();
    if (m_HookId == 0)
        m_HookId = World::Instance().AddLateFrameHook(
            [](float dt) { Get().Update(dt, Time::UnscaledDeltaTime()); });
}

TweenCore* TweenManager::Acquire(CoreKind kind) {
    EnsureHook();
    // Does nothing inside a callback, so an object still in use on the stack is not handed out
    // here.
    Flush();
    TweenCore* c;
    if (!m_Free.empty()) {
        c = m_Free.back();
        m_Free.pop_back();
    } else {
        // Each object has its own allocation, so the raw pointers in the lists stay valid when
        // this vector grows.
        m_Storage.push_back(std::make_unique<TweenCore>());
        c = m_Storage.back().get();
    }
    c->alive = true;
    c->kind = kind;
    c->ease = kind == CoreKind::Sequence ? Ease::Linear : defaultEase;
    m_Active.push_back(c);
    return c;
}

void TweenManager::MarkDead(TweenCore* c, bool callOnKill) {
    // This guard lets an object enter m_Dead once per life, which keeps duplicates out of the free
    // list.
    if (!c->alive) return;
    c->alive = false;
    // Raised before any onKill runs, so a GotoCore further up the stack sees the tween as gone and
    // returns false.
    ++c->gen;
    m_Dead.push_back(c);
    m_ActiveDirty = true;
    for (SeqEntry& e : c->entries)
        if (e.child) MarkDead(e.child, callOnKill);
    if (callOnKill && c->onKill) {
        // Moved to a local, which owns the function while it runs. Nested items have reported
        // their own kill by now.
        TweenCallback onKill = std::move(c->onKill);
        onKill();
    }
}

void TweenManager::Kill(TweenCore* c, bool complete) {
    Busy busy;
    if (complete && !c->completed) {
        uint32_t gen = c->gen;
        Complete(c);
        // With autoKill on, Complete has already killed it; with it off, the tween is still alive
        // and is killed below.
        if (!IsAlive(c, gen)) return;
    }
    MarkDead(c, true);
}

void TweenManager::AfterAdvance(TweenCore* c) {
    if (!c->completed || !c->alive) return;
    // Without autoKill a finished tween stays on the active list, stopped, and can be rewound or
    // restarted.
    c->playing = false;
    if (c->autoKill) MarkDead(c, true);
}

void TweenManager::Complete(TweenCore* c) {
    Busy busy;
    if (c->completed) return;
    // Endless loops end with the loop under way.
    if (EffectiveLoops(c) < 0) c->loops = static_cast<int>(std::min<int64_t>(c->loopIndex + 1, INT32_MAX));
    // The loop count is finite by now, so Span is too. An endless tween with delay 1 and duration
    // 2 at loopIndex 3 gets 4 loops and goes to 1 + 2 * 4 = 9.
    if (GotoCore(c, Span(c))) AfterAdvance(c);
}

void TweenManager::Goto(TweenCore* c, double seconds, bool andPlay) {
    Busy busy;
    uint32_t gen = c->gen;
    // Set before the move, so that AfterAdvance can still stop a tween that lands on its end.
    if (andPlay) c->playing = true;
    // Seconds count from the end of the delay: with delay 0.5, a request for 2 goes to 2.5 and a
    // negative one to 0.5. GotoCore clamps the upper end.
    if (!GotoCore(c, c->delay + std::max(seconds, 0.0))) return;
    if (IsAlive(c, gen)) AfterAdvance(c);
}

void TweenManager::Restart(TweenCore* c, bool includeDelay) {
    Busy busy;
    if (!RewindCore(c)) return;
    // RewindCore leaves elapsed at 0, the start of the delay; this skips the wait. It also leaves
    // started set, so a tween that had begun neither rereads its start value nor fires onStart
    // again.
    if (!includeDelay) c->elapsed = c->delay;
    c->playing = true;
}

void TweenManager::Rewind(TweenCore* c) {
    Busy busy;
    if (!RewindCore(c)) return;
    c->playing = false;
}

void TweenManager::Clear() {
    // No callbacks run here, so nothing can append to m_Active during this loop.
    for (TweenCore* c : m_Active) MarkDead(c, false);
    Flush();
}

void TweenManager::Update(float dt, float unscaledDt) {
    // Comes before Busy so that, outside any callback, Clear can recycle the old tweens at once.
    if (!CheckWorld()) return;
    Busy busy;
    // Tweens made during this pass join the list past n and first advance next time.
    const size_t n = m_Active.size();
    // By index, since a callback may grow the vector and invalidate iterators. Nothing is erased
    // before Busy ends.
    for (size_t i = 0; i < n; ++i) {
        TweenCore* c = m_Active[i];
        // A nested tween is moved by its sequence; stepping it here too would advance it twice.
        if (!c->alive || c->parent || !c->playing) continue;
        double step = c->timeMode == TimeMode::Unscaled ? unscaledDt : static_cast<double>(dt) * timeScale;
        // Applies in both time modes. A scaled tween with dt 0.02, global scale 0.5 and own scale
        // 2 steps 0.02; an unscaled one ignores the global scale.
        step *= c->timeScale;
        // Written as a negation so that NaN, as well as a negative step, becomes 0.
        if (!(step >= 0)) step = 0;
        if (GotoCore(c, c->elapsed + step)) AfterAdvance(c);
    }
}

void TweenManager::Flush() {
    if (m_Depth > 0) return;
    // Dead entries must leave the active list before they are pooled, or a reused object would be
    // listed twice. Tweens that gained a parent go too, and the rest keep their order.
    if (m_ActiveDirty) {
        m_ActiveDirty = false;
        m_Active.erase(std::remove_if(m_Active.begin(), m_Active.end(),
                                      [](TweenCore* c) { return !c->alive || c->parent; }),
                       m_Active.end());
    }
    for (TweenCore* c : m_Dead) {
        ResetCore(c);
        m_Free.push_back(c);
    }
    m_Dead.clear();
}

}  // namespace engine::detail

namespace engine {

using detail::CoreKind;
using detail::TweenCore;
using detail::TweenManager;

namespace {

Tween MakeTween(detail::Access access, const glm::vec4& end, float duration) {
    TweenCore* c = TweenManager::Get().Acquire(CoreKind::Tweener);
    c->access = std::move(access);
    c->endValue = end;
    // Negative lengths become 0, and so does NaN, because std::max returns its first argument when
    // the comparison fails. A zero-length tween lands on its end value when first advanced past
    // its delay.
    c->duration = std::max(0.0f, duration);
    return Tween::FromCore(c);
}

// The r, g, b, a order must match the one Read and Write use for Color.
glm::vec4 ToVec(const Color& c) { return {c.r, c.g, c.b, c.a}; }

}  // namespace

Tween Tweens::To(std::function<float()> getter, std::function<void(float)> setter, float endValue, float duration) {
    // A float travels in x; Write passes on just that component, so the zeros are padding.
    return MakeTween(detail::FloatAccess{std::move(getter), std::move(setter)}, glm::vec4(endValue, 0, 0, 0),
                     duration);
}
Tween Tweens::To(std::function<glm::vec2()> getter, std::function<void(const glm::vec2&)> setter,
                 const glm::vec2& endValue, float duration) {
    return MakeTween(detail::ValueAccess<glm::vec2>{std::move(getter), std::move(setter)},
                     glm::vec4(endValue, 0, 0), duration);
}
Tween Tweens::To(std::function<glm::vec3()> getter, std::function<void(const glm::vec3&)> setter,
                 const glm::vec3& endValue, float duration) {
    return MakeTween(detail::ValueAccess<glm::vec3>{std::move(getter), std::move(setter)}, glm::vec4(endValue, 0),
                     duration);
}
Tween Tweens::To(std::function<glm::vec4()> getter, std::function<void(const glm::vec4&)> setter,
                 const glm::vec4& endValue, float duration) {
    return MakeTween(detail::ValueAccess<glm::vec4>{std::move(getter), std::move(setter)}, endValue, duration);
}
Tween Tweens::To(std::function<Color()> getter, std::function<void(const Color&)> setter, const Color& endValue,
                 float duration) {
    return MakeTween(detail::ValueAccess<Color>{std::move(getter), std::move(setter)}, ToVec(endValue), duration);
}
Tween Tweens::To(std::function<void(float)> setter, float from, float to, float duration) {
    // With no getter, Read falls back to startValue, so the start has to be supplied here.
    return MakeTween(detail::FloatAccess{nullptr, std::move(setter)}, glm::vec4(to, 0, 0, 0), duration)
        .SetStart(from);
}
Tween Tweens::To(std::function<void(const glm::vec3&)> setter, const glm::vec3& from, const glm::vec3& to,
                 float duration) {
    return MakeTween(detail::ValueAccess<glm::vec3>{nullptr, std::move(setter)}, glm::vec4(to, 0), duration)
        .SetStart(from);
}
Tween Tweens::To(std::function<void(const Color&)> setter, const Color& from, const Color& to, float duration) {
    return MakeTween(detail::ValueAccess<Color>{nullptr, std::move(setter)}, ToVec(to), duration).SetStart(from);
}
Tween Tweens::DoFade(std::function<float()> getAlpha, std::function<void(float)> setAlpha, float endAlpha,
                     float duration) {
    return To(std::move(getAlpha), std::move(setAlpha), endAlpha, duration);
}

// While its duration is still zero, a playing sequence completes on the next Update and autoKill
// ends it.
Sequence Tweens::CreateSequence() { return Sequence::FromCore(TweenManager::Get().Acquire(CoreKind::Sequence)); }

namespace {
// Runs f on each live top-level tween with the target that existed when the call began.
template <typename F>
int ForTarget(const void* target, F&& f) {
    auto& m = TweenManager::Get();
    // Holds off Flush, so the size taken below and the indices stay valid while f kills tweens and
    // runs callbacks.
    TweenManager::Busy busy;
    const auto& active = m.Active();
    int count = 0;
    for (size_t i = 0, n = active.size(); i < n; ++i) {
        TweenCore* c = active[i];
        if (!c->alive || c->parent || c->target != target) continue;
        f(c);
        ++count;
    }
    return count;
}
}  // namespace

int Tweens::Kill(const void* target, bool complete) {
    return ForTarget(target, [complete](TweenCore* c) { TweenManager::Get().Kill(c, complete); });
}
int Tweens::Complete(const void* target) {
    return ForTarget(target, [](TweenCore* c) { TweenManager::Get().Complete(c); });
}
int Tweens::Pause(const void* target) {
    return ForTarget(target, [](TweenCore* c) { c->playing = false; });
}
int Tweens::Play(const void* target) {
    return ForTarget(target, [](TweenCore* c) {
        // A finished tween kept alive stays stopped, yet still counts in the result.
        if (!c->completed) c->playing = true;
    });
}
bool Tweens::IsTweening(const void* target) {
    // After a world reset this drops the old tweens first, so they are not reported as running.
    TweenManager::Get().CheckWorldNow();
    for (TweenCore* c : TweenManager::Get().Active())
        if (c->alive && !c->parent && c->target == target && c->playing) return true;
    return false;
}
int Tweens::KillAll(bool complete) {
    auto& m = TweenManager::Get();
    TweenManager::Busy busy;
    const auto& active = m.Active();
    int count = 0;
    // Tweens that callbacks create during the loop lie past n and survive.
    for (size_t i = 0, n = active.size(); i < n; ++i) {
        TweenCore* c = active[i];
        if (!c->alive || c->parent) continue;
        m.Kill(c, complete);
        ++count;
    }
    return count;
}
void Tweens::Clear() { TweenManager::Get().Clear(); }

// Both clocks get the same delta, so the two time modes differ here just by the global scale.
void Tweens::Update(float deltaSeconds) { TweenManager::Get().Update(deltaSeconds, deltaSeconds); }
void Tweens::Update(float deltaSeconds, float unscaledDeltaSeconds) {
    TweenManager::Get().Update(deltaSeconds, unscaledDeltaSeconds);
}

// Zero freezes scaled tweens while unscaled ones run on; negative values and NaN become 0.
void Tweens::SetTimeScale(float scale) { TweenManager::Get().timeScale = std::max(0.0f, scale); }
float Tweens::TimeScale() { return TweenManager::Get().timeScale; }
void Tweens::SetDefaultEase(Ease ease) {
    // Acquire copies this default into new tweeners, so Unset is replaced before it can reach
    // them.
    TweenManager::Get().defaultEase = ease == Ease::Unset ? Ease::OutQuad : ease;
}
Ease Tweens::DefaultEase() { return TweenManager::Get().defaultEase; }

size_t Tweens::ActiveCount() {
    TweenManager::Get().CheckWorldNow();
    size_t n = 0;
    // Dead and nested entries can remain in the list until the next Flush, hence the filter.
    for (TweenCore* c : TweenManager::Get().Active())
        if (c->alive && !c->parent) ++n;
    return n;
}
size_t Tweens::PlayingCount() {
    TweenManager::Get().CheckWorldNow();
    size_t n = 0;
    for (TweenCore* c : TweenManager::Get().Active())
        if (c->alive && !c->parent && c->playing) ++n;
    return n;
}
size_t Tweens::PooledCount() { return TweenManager::Get().PooledCount(); }
// Storage is not released, so this does not fall; it exceeds PooledCount by the tweens in use or
// waiting for Flush.
size_t Tweens::AllocatedCount() { return TweenManager::Get().AllocatedCount(); }

}  // namespace engine
