/*
 * Builds tweens that drive a transform's position, scale or Euler angles. Each function hands
 * Tweens::To a getter, a setter, an end value and a duration, then tags the result with the
 * transform through Targeted. The single-axis moves share AxisMove. Nothing is written to the
 * transform by these functions themselves; the setter does that as the tween runs.
 */
#include "engine/tween/TransformTweens.h"

#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"

namespace engine {
namespace {

Tween Targeted(Tween t, Transform* tr) { return t.SetTarget(tr); }

// Rereads the whole vector at each step and replaces one component, so tweens on different axes of
// one transform can overlap: while x is being moved, a y written by another tween is picked up and
// written back unchanged.
Tween AxisMove(Transform& tr, int axis, bool local, float end, float duration) {
    // The lambdas outlive this call and hold a copy of this pointer, so the transform must stay at
    // the same address until the tween is gone.
    Transform* p = &tr;
    if (local)
        return Targeted(Tweens::To([p, axis] { return p->LocalPosition()[axis]; },
                                   [p, axis](float v) {
                                       glm::vec3 pos = p->LocalPosition();
                                       pos[axis] = v;
                                       p->SetLocalPosition(pos);
                                   },
                                   end, duration),
                        p);
    return Targeted(Tweens::To([p, axis] { return p->Position()[axis]; },
                               [p, axis](float v) {
                                   glm::vec3 pos = p->Position();
                                   pos[axis] = v;
                                   p->SetPosition(pos);
                               },
                               end, duration),
                    p);
}

}  // namespace

Tween DoMove(Transform& t, const glm::vec3& end, float duration) {
    Transform* p = &t;
    return Targeted(Tweens::To([p] { return p->Position(); }, [p](const glm::vec3& v) { p->SetPosition(v); }, end,
                               duration),
                    p);
}
Tween DoLocalMove(Transform& t, const glm::vec3& end, float duration) {
    Transform* p = &t;
    return Targeted(Tweens::To([p] { return p->LocalPosition(); },
                               [p](const glm::vec3& v) { p->SetLocalPosition(v); }, end, duration),
                    p);
}
// The number indexes the vector's components (0 is x, 1 is y, 2 is z), and the flag picks local
// over world position.
Tween DoMoveX(Transform& t, float end, float duration) { return AxisMove(t, 0, false, end, duration); }
Tween DoMoveY(Transform& t, float end, float duration) { return AxisMove(t, 1, false, end, duration); }
Tween DoMoveZ(Transform& t, float end, float duration) { return AxisMove(t, 2, false, end, duration); }
Tween DoLocalMoveX(Transform& t, float end, float duration) { return AxisMove(t, 0, true, end, duration); }
Tween DoLocalMoveY(Transform& t, float end, float duration) { return AxisMove(t, 1, true, end, duration); }
Tween DoLocalMoveZ(Transform& t, float end, float duration) { return AxisMove(t, 2, true, end, duration); }

Tween DoScale(Transform& t, const glm::vec3& end, float duration) {
    Transform* p = &t;
    return Targeted(Tweens::To([p] { return p->LocalScale(); }, [p](const glm::vec3& v) { p->SetLocalScale(v); },
                               end, duration),
                    p);
}
// One number fills all three components, so 2 ends at (2, 2, 2) whatever the starting proportions
// were.
Tween DoScale(Transform& t, float end, float duration) { return DoScale(t, glm::vec3(end), duration); }

// Each angle is tweened as a plain number, with no shortest-way choice: y from 0 to 360 with a
// linear ease stands at 180 halfway through.
Tween DoLocalRotate(Transform& t, const glm::vec3& endEuler, float duration) {
    Transform* p = &t;
    return Targeted(Tweens::To([p] { return p->LocalEulerAngles(); },
                               [p](const glm::vec3& v) { p->SetLocalEulerAngles(v); }, endEuler, duration),
                    p);
}
Tween DoRotate(Transform& t, const glm::vec3& endEuler, float duration) {
    Transform* p = &t;
    return Targeted(Tweens::To([p] { return p->EulerAngles(); }, [p](const glm::vec3& v) { p->SetEulerAngles(v); },
                               endEuler, duration),
                    p);
}

}  // namespace engine
