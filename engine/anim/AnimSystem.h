#pragma once
// Ticks live animators and particle systems once a frame, from the world's late-frame hook (after
// every LateUpdate), in the order they went live. The hook is put in place by the first one to go live
// and again after a world reset.
namespace engine {

class Animator;
class ParticleSystem;

class AnimSystem {
public:
    static void Add(Animator* a);
    static void Remove(Animator* a);
    static void Add(ParticleSystem* p);
    static void Remove(ParticleSystem* p);
    static void Tick(float deltaSeconds);
    static int AnimatorCount();
    static int ParticleSystemCount();
};

}  // namespace engine
