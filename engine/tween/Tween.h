#pragma once
// Handles to tweens and sequences. A handle is a small value (pointer + generation) into the
// tween pool: copies refer to the same tween, and once that tween is killed (and its slot
// recycled for another) every handle to it is inert: setters and controls do nothing and
// queries answer as for a dead tween.
#include <cstdint>
#include <functional>

#include <glm/glm.hpp>

#include "engine/render/Renderer.h"
#include "engine/tween/Ease.h"

namespace engine {

namespace detail {
struct TweenCore;
}

// Restart jumps back to the start each loop; Yoyo plays forward then backward;
// Incremental starts each loop where the last ended (tweens only; sequences restart).
enum class LoopType { Restart, Yoyo, Incremental };

// Scaled tweens follow the frame delta times Tweens::TimeScale; unscaled ones follow the
// unscaled frame delta (and are not affected by Tweens::TimeScale).
enum class TimeMode { Scaled, Unscaled };

using TweenCallback = std::function<void()>;

class TweenRef {
public:
    TweenRef() = default;

    // Control. Playing is the default state of a new tween.
    void Play();
    void Pause();
    void TogglePause();
    // Back to the start (start values written) and playing again.
    void Restart(bool includeDelay = true);
    // Back to the start and paused.
    void Rewind();
    // Jumps to the end (the end of the current loop for endless loops) and completes.
    void Complete();
    // Ends the tween; with complete set it first jumps to the end, firing its completion.
    // A tween inside a sequence is killed with its sequence, not on its own.
    void Kill(bool complete = false);
    // Jumps to a time (excluding the delay, including loops), firing what it passes.
    void Goto(float seconds, bool andPlay = false);

    // Queries (a dead handle answers false / 0).
    bool IsActive() const;
    bool IsPlaying() const;
    bool IsComplete() const;
    bool IsNested() const;  // owned by a sequence
    float Elapsed(bool includeLoops = true) const;
    float Duration(bool includeLoops = true) const;  // -1 with endless loops and includeLoops
    float Delay() const;
    int Loops() const;
    int CompletedLoops() const;
    const void* Target() const;
    explicit operator bool() const { return IsActive(); }

    bool operator==(const TweenRef& other) const { return m_Core == other.m_Core && m_Gen == other.m_Gen; }

protected:
    friend class Sequence;
    friend class Tweens;
    TweenRef(detail::TweenCore* core, uint32_t gen) : m_Core(core), m_Gen(gen) {}
    detail::TweenCore* Live() const;

    void DoSetEase(Ease ease);
    void DoSetEaseCurve(EaseCurve curve);
    void DoSetLoops(int loops, LoopType type);
    void DoSetDelay(float seconds);
    void DoSetAutoKill(bool autoKill);
    void DoSetTarget(const void* target);
    void DoSetTimeScale(float scale);
    void DoSetUpdate(TimeMode mode);
    void DoSetRelative(bool relative);
    void DoOnStart(TweenCallback cb);
    void DoOnUpdate(TweenCallback cb);
    void DoOnStepComplete(TweenCallback cb);
    void DoOnComplete(TweenCallback cb);
    void DoOnKill(TweenCallback cb);

    detail::TweenCore* m_Core = nullptr;
    uint32_t m_Gen = 0;
};

// The chainable setup shared by tweens and sequences. Timing settings (delay, loops) are
// fixed once a tween joins a sequence.
template <typename Self>
class TweenSetup : public TweenRef {
public:
    // Linear, the library default, or any built-in curve. For a sequence it warps the
    // sequence's whole timeline.
    Self& SetEase(Ease ease) { DoSetEase(ease); return self(); }
    Self& SetEase(EaseCurve curve) { DoSetEaseCurve(std::move(curve)); return self(); }
    // loops < 0 loops forever (counted as one loop inside a sequence).
    Self& SetLoops(int loops, LoopType type = LoopType::Restart) { DoSetLoops(loops, type); return self(); }
    Self& SetDelay(float seconds) { DoSetDelay(seconds); return self(); }
    // On by default: a completed tween is killed and recycled. Off keeps it for Restart/Goto.
    Self& SetAutoKill(bool autoKill) { DoSetAutoKill(autoKill); return self(); }
    // Any identity to kill, complete or pause tweens by (Tweens::Kill(target)).
    Self& SetTarget(const void* target) { DoSetTarget(target); return self(); }
    Self& SetTimeScale(float scale) { DoSetTimeScale(scale); return self(); }
    Self& SetUpdate(TimeMode mode) { DoSetUpdate(mode); return self(); }
    // The end value counts from the start value (end = start + given end), read at start.
    Self& SetRelative(bool relative = true) { DoSetRelative(relative); return self(); }
    Self& OnStart(TweenCallback cb) { DoOnStart(std::move(cb)); return self(); }
    Self& OnUpdate(TweenCallback cb) { DoOnUpdate(std::move(cb)); return self(); }
    Self& OnStepComplete(TweenCallback cb) { DoOnStepComplete(std::move(cb)); return self(); }
    Self& OnComplete(TweenCallback cb) { DoOnComplete(std::move(cb)); return self(); }
    Self& OnKill(TweenCallback cb) { DoOnKill(std::move(cb)); return self(); }

protected:
    TweenSetup() = default;
    TweenSetup(detail::TweenCore* core, uint32_t gen) : TweenRef(core, gen) {}

private:
    Self& self() { return static_cast<Self&>(*this); }
};

// A tween of one value from its start (read from the getter when it starts, after its delay,
// unless given with SetStart) to its end value.
class Tween : public TweenSetup<Tween> {
public:
    Tween() = default;
    static Tween FromCore(detail::TweenCore* core);  // inside the library
    // Sets the start value instead of reading it when the tween starts.
    Tween& SetStart(float v);
    Tween& SetStart(const glm::vec2& v);
    Tween& SetStart(const glm::vec3& v);
    Tween& SetStart(const glm::vec4& v);
    Tween& SetStart(const Color& v);
    // Changes the end value; before the start only (a started tween keeps its course).
    Tween& SetEnd(float v);
    Tween& SetEnd(const glm::vec3& v);

private:
    friend class Tweens;
    friend class Sequence;
    Tween(detail::TweenCore* core, uint32_t gen) : TweenSetup(core, gen) {}
    Tween& DoSetStart(const glm::vec4& v);
};

// A timeline of tweens and callbacks. Nested tweens are owned by the sequence: they run on
// its clock and die with it. Items can be added until the sequence first updates.
class Sequence : public TweenSetup<Sequence> {
public:
    Sequence() = default;
    static Sequence FromCore(detail::TweenCore* core);  // inside the library
    // After everything so far.
    Sequence& Append(const TweenRef& t);
    // At the start time of the item added last.
    Sequence& Join(const TweenRef& t);
    // At a time from the sequence's start.
    Sequence& Insert(float atSeconds, const TweenRef& t);
    // Before everything, shifting what is there.
    Sequence& Prepend(const TweenRef& t);
    Sequence& AppendInterval(float seconds);
    Sequence& PrependInterval(float seconds);
    Sequence& AppendCallback(TweenCallback cb);
    Sequence& InsertCallback(float atSeconds, TweenCallback cb);
    Sequence& PrependCallback(TweenCallback cb);

    operator Tween() const { return Tween(m_Core, m_Gen); }

private:
    friend class Tweens;
    Sequence(detail::TweenCore* core, uint32_t gen) : TweenSetup(core, gen) {}
};

}  // namespace engine
