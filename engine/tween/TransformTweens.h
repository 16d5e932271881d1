#pragma once
// Tweens of a scene object's transform. Each one has the transform as its target, so
// Tweens::Kill(&transform) stops them; kill them before the object is destroyed.
#include <glm/glm.hpp>

#include "engine/tween/Tween.h"

namespace engine {

class Transform;

Tween DoMove(Transform& t, const glm::vec3& end, float duration);
Tween DoLocalMove(Transform& t, const glm::vec3& end, float duration);
// One axis of the position; the other two are left as they are at each step.
Tween DoMoveX(Transform& t, float end, float duration);
Tween DoMoveY(Transform& t, float end, float duration);
Tween DoMoveZ(Transform& t, float end, float duration);
Tween DoLocalMoveX(Transform& t, float end, float duration);
Tween DoLocalMoveY(Transform& t, float end, float duration);
Tween DoLocalMoveZ(Transform& t, float end, float duration);
Tween DoScale(Transform& t, const glm::vec3& end, float duration);  // local scale
Tween DoScale(Transform& t, float end, float duration);
// Euler angles in degrees, tweened as angles (so -360 is a whole turn, not no turn).
// With SetRelative the angles are added to the current ones; Incremental loops keep turning.
Tween DoLocalRotate(Transform& t, const glm::vec3& endEuler, float duration);
Tween DoRotate(Transform& t, const glm::vec3& endEuler, float duration);

}  // namespace engine
