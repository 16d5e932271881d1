// The timeline of one tween or sequence: delay, loops, eases, values and nested items.
#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/tween/TweenCore.h"

namespace engine::detail {
namespace {

// A frame that crosses more loops than this (a tiny loop and a long frame) skips the rest
// rather than stalling the frame on callbacks.
constexpr int64_t kMaxLoopStepsPerGoto = 1000;

template <class... F>
struct Overload : F... {
    using F::operator()...;
};
template <class... F>
Overload(F...) -> Overload<F...>;

glm::vec4 Read(const Access& access, const glm::vec4& fallback) {
    return std::visit(Overload{
                          [&](const std::monostate&) { return fallback; },
                          [&](const FloatAccess& a) { return a.get ? glm::vec4(a.get(), 0, 0, 0) : fallback; },
                          [&](const ValueAccess<glm::vec2>& a) {
                              return a.get ? glm::vec4(a.get(), 0, 0) : fallback;
                          },
                          [&](const ValueAccess<glm::vec3>& a) { return a.get ? glm::vec4(a.get(), 0) : fallback; },
                          [&](const ValueAccess<glm::vec4>& a) { return a.get ? a.get() : fallback; },
                          [&](const ValueAccess<Color>& a) {
                              if (!a.get) return fallback;
                              Color c = a.get();
                              return glm::vec4(c.r, c.g, c.b, c.a);
                          },
                      },
                      access);
}

void Write(const Access& access, const glm::vec4& v) {
    std::visit(Overload{
                   [](const std::monostate&) {},
                   [&](const FloatAccess& a) {
                       if (a.set) a.set(v.x);
                   },
                   [&](const ValueAccess<glm::vec2>& a) {
                       if (a.set) a.set(glm::vec2(v));
                   },
                   [&](const ValueAccess<glm::vec3>& a) {
                       if (a.set) a.set(glm::vec3(v));
                   },
                   [&](const ValueAccess<glm::vec4>& a) {
                       if (a.set) a.set(v);
                   },
                   [&](const ValueAccess<Color>& a) {
                       if (a.set) a.set(Color{v.x, v.y, v.z, v.w});
                   },
               },
               access);
}

float Eased(const TweenCore* c, double t) {
    float ft = static_cast<float>(t);
    if (c->curve) return c->curve(std::clamp(ft, 0.0f, 1.0f));
    return EvaluateEase(c->ease, ft);
}

bool Fire(TweenCore* c, uint32_t gen, const TweenCallback& cb) {
    if (cb) cb();
    return IsAlive(c, gen);
}

// For the one-off callbacks: a copy, so the callback may replace itself on its tween.
bool FireCopy(TweenCore* c, uint32_t gen, const TweenCallback& cb) {
    if (!cb) return true;
    TweenCallback copy = cb;
    copy();
    return IsAlive(c, gen);
}

void Startup(TweenCore* c) {
    c->started = true;
    if (c->kind != CoreKind::Tweener) return;
    if (!c->hasStart) c->startValue = Read(c->access, c->startValue);
    if (c->relative) c->endValue += c->startValue;
    c->change = c->endValue - c->startValue;
}

// Writes the value at a point of one loop (local time already turned for yoyo).
void Apply(TweenCore* c, int64_t loop, double local) {
    float e = c->duration > 0 ? Eased(c, local / c->duration) : 1.0f;
    glm::vec4 v;
    if (c->loopType == LoopType::Incremental && loop > 0) {
        v = c->startValue + c->change * static_cast<float>(loop) + c->change * e;
    } else if (e == 1.0f) {
        v = c->endValue;  // land exactly, whatever start + change rounds to
    } else if (e == 0.0f) {
        v = c->startValue;
    } else {
        v = c->startValue + c->change * e;
    }
    Write(c->access, v);
}

bool RenderSequenceStep(TweenCore* c, double now) {
    const uint32_t gen = c->gen;
    const double prev = c->seqLast;
    const bool inclusive = c->seqInclusive;
    c->seqLast = now;
    c->seqInclusive = false;
    auto& es = c->entries;  // fixed once the sequence has started
    if (now >= prev) {
        // Forward in time order: an earlier item ends before a later one reads its start.
        for (size_t i = 0; i < es.size(); ++i) {
            SeqEntry& e = es[i];
            if (e.child) {
                double rel = now - e.at;
                if (rel < 0 && !e.child->started) continue;
                GotoCore(e.child, rel);
            } else if ((e.at > prev || (inclusive && e.at == prev)) && e.at <= now) {
                if (e.callback) e.callback();
            }
            if (!IsAlive(c, gen)) return false;
        }
    } else {
        // Backward (yoyo) in reverse order, so the earliest item writes its start value last.
        for (size_t i = es.size(); i-- > 0;) {
            SeqEntry& e = es[i];
            if (e.child) {
                if (e.child->started) GotoCore(e.child, now - e.at);
            } else if (e.at >= now && e.at < prev) {
                if (e.callback) e.callback();
            }
            if (!IsAlive(c, gen)) return false;
        }
    }
    return true;
}

// The next time strictly between from and to (in the direction of to) where an item starts or
// ends, or to itself.
double NextBoundary(const TweenCore* c, double from, double to) {
    double best = to;
    const bool forward = to >= from;
    auto consider = [&](double t) {
        if (forward ? (t > from && t < best) : (t < from && t > best)) best = t;
    };
    for (const SeqEntry& e : c->entries) {
        if (!e.child) continue;
        consider(e.at);
        consider(e.at + Span(e.child));
    }
    return best;
}

// A long frame is played as the steps between the items' starts and ends it passes, so
// items finish, report and hand their values on in the order of time.
bool RenderSequence(TweenCore* c, double now) {
    const uint32_t gen = c->gen;
    double at = c->seqLast;
    do {
        at = NextBoundary(c, at, now);
        if (!RenderSequenceStep(c, at)) return false;
    } while (at != now && IsAlive(c, gen));
    return IsAlive(c, gen);
}

bool Render(TweenCore* c, int64_t loop, double pos) {
    const uint32_t gen = c->gen;
    const bool backward = c->loopType == LoopType::Yoyo && (loop % 2) == 1;
    const double local = backward ? c->duration - pos : pos;
    if (c->kind == CoreKind::Tweener) {
        Apply(c, loop, local);
        return IsAlive(c, gen);
    }
    double eased = local;
    if (c->curve || c->ease != Ease::Linear) eased = c->duration > 0 ? Eased(c, local / c->duration) * c->duration : 0.0;
    return RenderSequence(c, eased);
}

bool RewindEntries(TweenCore* c) {
    const uint32_t gen = c->gen;
    for (size_t i = c->entries.size(); i-- > 0;) {
        TweenCore* child = c->entries[i].child;
        if (child && child->started && !RewindCore(child)) return false;
        if (!IsAlive(c, gen)) return false;
    }
    c->seqLast = 0;
    c->seqInclusive = true;
    return true;
}

}  // namespace

bool IsAlive(const TweenCore* c, uint32_t gen) { return c && c->alive && c->gen == gen; }

int EffectiveLoops(const TweenCore* c) {
    if (c->duration <= 0) return 1;
    if (c->loops < 0) return c->parent ? 1 : -1;
    return std::max(c->loops, 1);
}

double Span(const TweenCore* c) {
    int loops = EffectiveLoops(c);
    if (loops < 0) return std::numeric_limits<double>::infinity();
    return c->delay + c->duration * loops;
}

bool RewindCore(TweenCore* c) {
    const uint32_t gen = c->gen;
    if (c->kind == CoreKind::Sequence) {
        if (!RewindEntries(c)) return false;
    } else if (c->started) {
        Apply(c, 0, 0.0);
        if (!IsAlive(c, gen)) return false;
    }
    c->elapsed = 0;
    c->loopIndex = 0;
    c->completedLoops = 0;
    c->completed = false;
    return true;
}

bool GotoCore(TweenCore* c, double target) {
    const uint32_t gen = c->gen;
    const int loops = EffectiveLoops(c);
    const double dur = c->duration;
    const double span = Span(c);
    target = std::clamp(target, 0.0, span);
    const bool reachEnd = target >= span;
    if (target == c->elapsed && c->rendered && !(reachEnd && !c->completed)) return true;
    const bool forward = target >= c->elapsed;
    c->elapsed = target;

    double t = target - c->delay;
    if (!c->started) {
        if (!(t > 0) && !reachEnd) return true;  // still waiting out the delay
        Startup(c);
        if (!FireCopy(c, gen, c->onStart)) return false;
    }
    t = std::max(t, 0.0);

    int64_t loop = 0;
    double pos = 0;
    bool complete = false;
    if (dur <= 0) {
        complete = reachEnd;
    } else if (loops >= 0 && t >= dur * loops) {
        loop = loops - 1;
        pos = dur;
        complete = true;
    } else {
        loop = static_cast<int64_t>(std::floor(t / dur));
        if (loops >= 0) loop = std::min<int64_t>(loop, loops - 1);
        pos = std::clamp(t - static_cast<double>(loop) * dur, 0.0, dur);
    }

    if (forward) {
        if (loop - c->loopIndex > kMaxLoopStepsPerGoto) {
            c->completedLoops += loop - kMaxLoopStepsPerGoto - c->loopIndex;
            c->loopIndex = loop - kMaxLoopStepsPerGoto;
        }
        // Finish every loop passed, so each one ends on its end value and reports it.
        while (c->loopIndex < loop) {
            if (!Render(c, c->loopIndex, dur)) return false;
            ++c->completedLoops;
            if (!FireCopy(c, gen, c->onStepComplete)) return false;
            ++c->loopIndex;
            if (c->kind == CoreKind::Sequence && c->loopType != LoopType::Yoyo && !RewindEntries(c)) return false;
        }
    } else {
        c->loopIndex = loop;
        c->completedLoops = loop;
        if (!complete) c->completed = false;
    }

    if (!Render(c, loop, pos)) return false;
    c->rendered = true;
    if (!Fire(c, gen, c->onUpdate)) return false;
    if (complete && !c->completed) {
        c->completed = true;
        c->completedLoops = loop + 1;
        if (!FireCopy(c, gen, c->onStepComplete)) return false;
        if (!FireCopy(c, gen, c->onComplete)) return false;
    }
    return true;
}

}  // namespace engine::detail
