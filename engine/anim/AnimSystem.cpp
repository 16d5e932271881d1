/*
 * Keeps a list of live animators and one of live particle systems, and ticks both from a
 * late-frame hook on the world. Add puts an object on its list and makes sure the hook is in
 * place; Remove blanks the object's slot, which is closed at once or, during a tick, when the
 * outermost Tick ends. Both lists, the hook id and the nesting depth sit in one function-local
 * static.
 */
#include "engine/anim/AnimSystem.h"

#include <algorithm>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/scene/World.h"

namespace engine {
namespace {

// Removal during a tick leaves a hole that is closed after it, so the walk never skips anyone.
template <typename T>
struct TickList {
    std::vector<T*> items;
    bool holes = false;
    void Add(T* t) {
        if (std::find(items.begin(), items.end(), t) == items.end()) items.push_back(t);
    }
    void Remove(T* t) {
        auto it = std::find(items.begin(), items.end(), t);
        if (it == items.end()) return;
        *it = nullptr;
        holes = true;
    }
    void Compact() {
        if (!holes) return;
        items.erase(std::remove(items.begin(), items.end(), nullptr), items.end());
        holes = false;
    }
    int Count() const {
        return static_cast<int>(std::count_if(items.begin(), items.end(), [](T* t) { return t != nullptr; }));
    }
};

struct State {
    TickList<Animator> animators;
    TickList<ParticleSystem> particles;
    int hook = -1;
    // Number of Tick calls now running. It is a count, not a flag, so that a nested Tick does not
    // compact the lists while the outer loop is indexing them.
    int depth = 0;
};
State& S() {
    static State s;
    return s;
}

void EnsureHook() {
    World& w = World::Instance();
    // A stored id does not prove the hook still exists after a world reset, so the world is asked
    // too.
    if (S().hook >= 0 && w.HasLateFrameHook(S().hook)) return;
    S().hook = w.AddLateFrameHook([](float dt) { AnimSystem::Tick(dt); });
}

}  // namespace

void AnimSystem::Add(Animator* a) {
    S().animators.Add(a);
    EnsureHook();
}
void AnimSystem::Remove(Animator* a) {
    S().animators.Remove(a);
    if (S().depth == 0) S().animators.Compact();
}
void AnimSystem::Add(ParticleSystem* p) {
    S().particles.Add(p);
    EnsureHook();
}
void AnimSystem::Remove(ParticleSystem* p) {
    S().particles.Remove(p);
    if (S().depth == 0) S().particles.Compact();
}

void AnimSystem::Tick(float dt) {
    State& s = S();
    ++s.depth;
    // The size is read once, so an animator added during the walk waits for the next tick.
    // Indexing also survives the reallocation such an add can cause, where an iterator would not.
    for (size_t i = 0, n = s.animators.items.size(); i < n; ++i)
        if (Animator* a = s.animators.items[i]) a->Tick(dt);
    for (size_t i = 0, n = s.particles.items.size(); i < n; ++i)
        if (ParticleSystem* p = s.particles.items[i]) p->Tick(dt);
    --s.depth;
    if (s.depth == 0) {
        s.animators.Compact();
        s.particles.Compact();
    }
}

int AnimSystem::AnimatorCount() { return S().animators.Count(); }
int AnimSystem::ParticleSystemCount() { return S().particles.Count(); }

}  // namespace engine
