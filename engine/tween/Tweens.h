#pragma once
// The tween library's entry point: factories and the control of every running tween.
// Tweens advance once per frame after LateUpdate (a late frame hook of the world, added with
// the first tween and again after a world reset, which ends every tween from before it).
// They run only on the frame delta they are given, so headless runs are deterministic.
// Killed tweens go back to a pool and are reused: steady play allocates no tween objects.
// Callbacks may create, kill or complete tweens at any time; tweens created during an update
// first advance on the next one.
#include <cstddef>
#include <functional>

#include <glm/glm.hpp>

#include "engine/render/Renderer.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

namespace engine {

class Tweens {
public:
    // From the getter's value when the tween starts to endValue.
    static Tween To(std::function<float()> getter, std::function<void(float)> setter, float endValue,
                    float duration);
    static Tween To(std::function<glm::vec2()> getter, std::function<void(const glm::vec2&)> setter,
                    const glm::vec2& endValue, float duration);
    static Tween To(std::function<glm::vec3()> getter, std::function<void(const glm::vec3&)> setter,
                    const glm::vec3& endValue, float duration);
    static Tween To(std::function<glm::vec4()> getter, std::function<void(const glm::vec4&)> setter,
                    const glm::vec4& endValue, float duration);
    static Tween To(std::function<Color()> getter, std::function<void(const Color&)> setter, const Color& endValue,
                    float duration);
    // Between two given values, for a listener only.
    static Tween To(std::function<void(float)> setter, float from, float to, float duration);
    static Tween To(std::function<void(const glm::vec3&)> setter, const glm::vec3& from, const glm::vec3& to,
                    float duration);
    static Tween To(std::function<void(const Color&)> setter, const Color& from, const Color& to, float duration);
    // Alpha fades of anything that exposes its alpha.
    static Tween DoFade(std::function<float()> getAlpha, std::function<void(float)> setAlpha, float endAlpha,
                        float duration);
    // A new empty sequence, playing (Pause it to build one that waits).
    static Sequence CreateSequence();

    // By target. Kill and Complete act on top-level tweens (nested ones go with their sequence).
    static int Kill(const void* target, bool complete = false);
    static int Complete(const void* target);
    static int Pause(const void* target);
    static int Play(const void* target);
    static bool IsTweening(const void* target);  // a live, playing tween has this target
    static int KillAll(bool complete = false);
    // Drops every tween without calling anything (a world reset does this).
    static void Clear();

    // Advances every playing tween. The world's frame hook calls it; tests may call it directly.
    static void Update(float deltaSeconds);
    static void Update(float deltaSeconds, float unscaledDeltaSeconds);

    static void SetTimeScale(float scale);
    static float TimeScale();
    // The ease of new tweens that set none (sequences are linear unless told).
    static void SetDefaultEase(Ease ease);
    static Ease DefaultEase();

    static size_t ActiveCount();     // live top-level tweens and sequences
    static size_t PlayingCount();    // of those, playing
    static size_t PooledCount();     // recycled slots ready for reuse
    static size_t AllocatedCount();  // tween objects ever made
};

}  // namespace engine
