/*
 * Implements the tween and sequence handles: every call first resolves the handle to its pooled
 * core through Live, and does nothing or answers with a default when the tween is gone. Setters
 * write straight into the core, while restarting, completing, killing and seeking go to the
 * TweenManager. A sequence keeps a list of entries sorted by time, each holding a child tween or a
 * callback, and its builder calls extend that list and the duration. Once a child has joined, its
 * parent drives it, so the child's own playback controls no longer act.
 */
#include "engine/tween/Tween.h"

#include <algorithm>

#include "engine/log/Log.h"
#include "engine/tween/TweenCore.h"

namespace engine {

using detail::CoreKind;
using detail::SeqEntry;
using detail::TweenCore;
using detail::TweenManager;

namespace {

// Timing of a nested tween is part of its sequence's layout.
bool TimingLocked(TweenCore* c) {
    // AddChildAt and Prepend have already counted the child's span into the sequence, so a later
    // change of delay or loops would no longer match the layout.
    if (!c->parent) return false;
    Log::Warning("Tween: the timing of a tween inside a sequence is fixed when it joins");
    return true;
}

}  // namespace

TweenCore* TweenRef::Live() const { return detail::IsAlive(m_Core, m_Gen) ? m_Core : nullptr; }

void TweenRef::Play() {
    // A completed tween ignores Play; running it again takes Restart or Goto.
    if (auto* c = Live(); c && !c->parent && !c->completed) c->playing = true;
}
void TweenRef::Pause() {
    if (auto* c = Live(); c && !c->parent) c->playing = false;
}
void TweenRef::TogglePause() {
    if (auto* c = Live(); c && !c->parent) {
        if (c->playing) Pause();
        else Play();
    }
}
void TweenRef::Restart(bool includeDelay) {
    if (auto* c = Live(); c && !c->parent) TweenManager::Get().Restart(c, includeDelay);
}
void TweenRef::Rewind() {
    if (auto* c = Live(); c && !c->parent) TweenManager::Get().Rewind(c);
}
void TweenRef::Complete() {
    if (auto* c = Live(); c && !c->parent) TweenManager::Get().Complete(c);
}
void TweenRef::Kill(bool complete) {
    auto* c = Live();
    if (!c) return;
    if (c->parent) {
        Log::Warning("Tween: a tween inside a sequence is killed with its sequence");
        return;
    }
    TweenManager::Get().Kill(c, complete);
}
void TweenRef::Goto(float seconds, bool andPlay) {
    if (auto* c = Live(); c && !c->parent) TweenManager::Get().Goto(c, seconds, andPlay);
}

bool TweenRef::IsActive() const { return Live() != nullptr; }
bool TweenRef::IsPlaying() const {
    auto* c = Live();
    if (!c || c->completed) return false;
    while (c->parent) c = c->parent;
    // Here c is the outermost sequence, whose flag decides for everything nested in it.
    return c->playing;
}
bool TweenRef::IsComplete() const {
    auto* c = Live();
    return c && c->completed;
}
bool TweenRef::IsNested() const {
    auto* c = Live();
    return c && c->parent;
}
float TweenRef::Elapsed(bool includeLoops) const {
    auto* c = Live();
    if (!c) return 0;
    // Elapsed time includes the delay, so this stays at 0 until the delay is over. With delay 1,
    // duration 2 and elapsed 6, t is 5, and in loop index 2 the time within the loop is 5 - 2 * 2
    // = 1.
    double t = std::max(0.0, c->elapsed - c->delay);
    if (!includeLoops && c->duration > 0) t = c->completed ? c->duration : t - c->loopIndex * c->duration;
    return static_cast<float>(t);
}
float TweenRef::Duration(bool includeLoops) const {
    auto* c = Live();
    if (!c) return 0;
    if (!includeLoops) return static_cast<float>(c->duration);
    // The delay is not part of the result: three loops of 2 s give 6 whatever the delay.
    int loops = detail::EffectiveLoops(c);
    return loops < 0 ? -1.0f : static_cast<float>(c->duration * loops);
}
float TweenRef::Delay() const {
    auto* c = Live();
    return c ? static_cast<float>(c->delay) : 0.0f;
}
int TweenRef::Loops() const {
    auto* c = Live();
    return c ? c->loops : 0;
}
int TweenRef::CompletedLoops() const {
    auto* c = Live();
    return c ? static_cast<int>(c->completedLoops) : 0;
}
const void* TweenRef::Target() const {
    auto* c = Live();
    return c ? c->target : nullptr;
}

void TweenRef::DoSetEase(Ease ease) {
    if (auto* c = Live()) {
        // Unset is resolved now, so changing the default ease later does not affect this tween.
        c->ease = ease != Ease::Unset ? ease
                  : c->kind == CoreKind::Sequence ? Ease::Linear
                                                  : TweenManager::Get().defaultEase;
        // Drops a custom curve set earlier, so that the built-in ease chosen last is the one left.
        c->curve = nullptr;
    }
}
void TweenRef::DoSetEaseCurve(EaseCurve curve) {
    if (auto* c = Live()) c->curve = std::move(curve);
}
void TweenRef::DoSetLoops(int loops, LoopType type) {
    if (auto* c = Live(); c && !TimingLocked(c)) {
        // Zero loops becomes one; a negative count is kept and means endless.
        c->loops = loops == 0 ? 1 : loops;
        c->loopType = type;
    }
}
void TweenRef::DoSetDelay(float seconds) {
    if (auto* c = Live(); c && !TimingLocked(c)) c->delay = std::max(0.0f, seconds);
}
void TweenRef::DoSetAutoKill(bool autoKill) {
    if (auto* c = Live()) c->autoKill = autoKill;
}
void TweenRef::DoSetTarget(const void* target) {
    if (auto* c = Live()) c->target = target;
}
void TweenRef::DoSetTimeScale(float scale) {
    if (auto* c = Live()) c->timeScale = std::max(0.0f, scale);
}
void TweenRef::DoSetUpdate(TimeMode mode) {
    if (auto* c = Live()) c->timeMode = mode;
}
void TweenRef::DoSetRelative(bool relative) {
    // The end value is worked out from the start value when the tween starts, so the flag is fixed
    // from then on.
    if (auto* c = Live(); c && !c->started) c->relative = relative;
}
void TweenRef::DoOnStart(TweenCallback cb) {
    if (auto* c = Live()) c->onStart = std::move(cb);
}
void TweenRef::DoOnUpdate(TweenCallback cb) {
    if (auto* c = Live()) c->onUpdate = std::move(cb);
}
void TweenRef::DoOnStepComplete(TweenCallback cb) {
    if (auto* c = Live()) c->onStepComplete = std::move(cb);
}
void TweenRef::DoOnComplete(TweenCallback cb) {
    if (auto* c = Live()) c->onComplete = std::move(cb);
}
void TweenRef::DoOnKill(TweenCallback cb) {
    if (auto* c = Live()) c->onKill = std::move(cb);
}

// ---- Tween ----

Tween Tween::FromCore(TweenCore* core) { return Tween(core, core->gen); }

// Values of every width are stored as a vec4 padded with zeros, so a float 3 becomes (3, 0, 0, 0).
// Sequences have no value of their own and are left alone.
Tween& Tween::DoSetStart(const glm::vec4& v) {
    if (auto* c = Live(); c && c->kind == CoreKind::Tweener && !c->started) {
        c->startValue = v;
        c->hasStart = true;
    }
    return *this;
}
Tween& Tween::SetStart(float v) { return DoSetStart(glm::vec4(v, 0, 0, 0)); }
Tween& Tween::SetStart(const glm::vec2& v) { return DoSetStart(glm::vec4(v, 0, 0)); }
Tween& Tween::SetStart(const glm::vec3& v) { return DoSetStart(glm::vec4(v, 0)); }
Tween& Tween::SetStart(const glm::vec4& v) { return DoSetStart(v); }
Tween& Tween::SetStart(const Color& v) { return DoSetStart(glm::vec4(v.r, v.g, v.b, v.a)); }

Tween& Tween::SetEnd(float v) {
    if (auto* c = Live(); c && c->kind == CoreKind::Tweener && !c->started) c->endValue = glm::vec4(v, 0, 0, 0);
    return *this;
}
Tween& Tween::SetEnd(const glm::vec3& v) {
    if (auto* c = Live(); c && c->kind == CoreKind::Tweener && !c->started) c->endValue = glm::vec4(v, 0);
    return *this;
}

// ---- Sequence ----

Sequence Sequence::FromCore(TweenCore* core) { return Sequence(core, core->gen); }

namespace {

// Gate for all the builder calls: a null result makes them leave the sequence as it is. A nested
// sequence is refused because its length is already laid out in its parent.
TweenCore* OpenSequence(TweenCore* c) {
    if (!c || c->kind != CoreKind::Sequence) return nullptr;
    if (c->started || c->parent) {
        Log::Warning("Tween: a sequence that has started or is nested takes no more items");
        return nullptr;
    }
    return c;
}

void InsertEntry(TweenCore* seq, SeqEntry entry) {
    // Keeps the list sorted by time, and puts a new entry after those with an equal time, so items
    // at the same moment stay in the order they were added.
    auto it = std::upper_bound(seq->entries.begin(), seq->entries.end(), entry.at,
                               [](double at, const SeqEntry& e) { return at < e.at; });
    seq->entries.insert(it, std::move(entry));
}

// The child as a new item, or null when it cannot join.
TweenCore* TakeChild(TweenCore* seq, TweenCore* child) {
    if (!child) return nullptr;
    // A child has one owner and starts from zero on the sequence's clock, so the sequence itself,
    // an owned tween or one that has already run is turned away.
    if (child == seq || child->parent || child->started || child->elapsed > 0) {
        Log::Warning("Tween: only a fresh tween outside any sequence can join a sequence");
        return nullptr;
    }
    // Setting the parent is what locks the child's timing and switches off its own controls.
    child->parent = seq;
    TweenManager::Get().MarkActiveDirty();
    return child;
}

// Every entry moves by the same amount, so the list stays sorted.
void Shift(TweenCore* seq, double by) {
    for (SeqEntry& e : seq->entries) e.at += by;
    seq->duration += by;
}

// The duration grows only when the child reaches past the end: in a 3 s sequence a 2 s child at
// 0.5 leaves it at 3, while one at 2 makes it 4.
void AddChildAt(TweenCore* seq, double at, TweenCore* child) {
    at = std::max(0.0, at);
    InsertEntry(seq, SeqEntry{at, child, nullptr});
    seq->lastInsert = at;
    seq->duration = std::max(seq->duration, at + detail::Span(child));
}

// A callback takes no time, but one placed past the end still lengthens the sequence up to its
// moment.
void AddCallbackAt(TweenCore* seq, double at, TweenCallback cb) {
    at = std::max(0.0, at);
    InsertEntry(seq, SeqEntry{at, nullptr, std::move(cb)});
    seq->lastInsert = at;
    seq->duration = std::max(seq->duration, at);
}

}  // namespace

Sequence& Sequence::Insert(float atSeconds, const TweenRef& t) {
    // The sequence is checked before the child is taken, so a refused call does not leave the
    // child marked as owned.
    if (TweenCore* seq = OpenSequence(Live()))
        if (TweenCore* child = TakeChild(seq, t.Live())) AddChildAt(seq, atSeconds, child);
    return *this;
}
Sequence& Sequence::Append(const TweenRef& t) {
    if (TweenCore* seq = OpenSequence(Live()))
        if (TweenCore* child = TakeChild(seq, t.Live())) AddChildAt(seq, seq->duration, child);
    return *this;
}
// After appending A (2 s) and B (1 s), the last insert time is 2, so a joined tween starts
// together with B.
Sequence& Sequence::Join(const TweenRef& t) {
    if (TweenCore* seq = OpenSequence(Live()))
        if (TweenCore* child = TakeChild(seq, t.Live())) AddChildAt(seq, seq->lastInsert, child);
    return *this;
}
Sequence& Sequence::Prepend(const TweenRef& t) {
    TweenCore* seq = OpenSequence(Live());
    if (!seq) return *this;
    TweenCore* child = TakeChild(seq, t.Live());
    if (!child) return *this;
    // Room is made first; shifting after the insert would move the new child as well. The shift
    // also adds the child's span to the duration.
    Shift(seq, detail::Span(child));
    InsertEntry(seq, SeqEntry{0.0, child, nullptr});
    seq->lastInsert = 0;
    return *this;
}
Sequence& Sequence::AppendInterval(float seconds) {
    if (TweenCore* seq = OpenSequence(Live())) {
        // The gap's start counts as the last insert time: after 2 s of items and a 1 s interval,
        // Join places a tween at 2 and Append at 3.
        seq->lastInsert = seq->duration;
        seq->duration += std::max(0.0f, seconds);
    }
    return *this;
}
Sequence& Sequence::PrependInterval(float seconds) {
    if (TweenCore* seq = OpenSequence(Live())) Shift(seq, std::max(0.0f, seconds));
    return *this;
}
Sequence& Sequence::InsertCallback(float atSeconds, TweenCallback cb) {
    if (TweenCore* seq = OpenSequence(Live())) AddCallbackAt(seq, atSeconds, std::move(cb));
    return *this;
}
// Sits at the current end without moving it, so a tween appended next starts at the same time and
// follows the callback in the list.
Sequence& Sequence::AppendCallback(TweenCallback cb) {
    if (TweenCore* seq = OpenSequence(Live())) AddCallbackAt(seq, seq->duration, std::move(cb));
    return *this;
}
Sequence& Sequence::PrependCallback(TweenCallback cb) {
    if (TweenCore* seq = OpenSequence(Live())) AddCallbackAt(seq, 0.0, std::move(cb));
    return *this;
}

}  // namespace engine
