/*
 * Moves a content rectangle within a view, driven by pointer events and by a step each frame. The
 * drag handlers place the content relative to where the drag began, while LateUpdate measures its
 * speed and, after release, coasts or springs back. Both work on m_ViewBounds and m_ContentBounds,
 * which UpdateBounds must refresh before CalculateOffset reads them. The moves made here go
 * through SetContentPosition, which tells the listeners.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {
// How far content moves when pulled `over` past its end, in a view of `viewSize`.
float RubberDelta(float over, float viewSize) {
    if (viewSize <= 0) return 0;
    return (1.0f - 1.0f / (std::fabs(over) * 0.55f / viewSize + 1.0f)) * viewSize * (over < 0 ? -1.0f : 1.0f);
}
}  // namespace

// The fallback can be null as well, so callers test the result before they use it.
RectTransform* ScrollRect::Viewport() const { return m_Viewport ? m_Viewport : RectTransform::Of(GetGameObject()); }

glm::vec2 ScrollRect::ContentPosition() const { return m_Content ? m_Content->AnchoredPosition() : glm::vec2(0.0f); }

// An axis that is switched off keeps its present coordinate, and an unchanged position raises no
// event. Nothing is limited to the ends here; unless movement is Unrestricted, LateUpdate brings
// the content back.
void ScrollRect::SetContentPosition(glm::vec2 p) {
    if (!m_Content) return;
    if (!m_Horizontal) p.x = m_Content->AnchoredPosition().x;
    if (!m_Vertical) p.y = m_Content->AnchoredPosition().y;
    if (p == m_Content->AnchoredPosition()) return;
    m_Content->SetAnchoredPosition(p);
    m_OnValueChanged.Invoke(NormalizedPosition());
}

// Puts both boxes into the view's local space, so they can be compared even if the content is
// scaled or rotated; its box then encloses all four corners.
void ScrollRect::UpdateBounds() {
    RectTransform* view = Viewport();
    if (!view || !m_Content) return;
    m_ViewBounds = view->Rect();
    auto corners = m_Content->WorldCorners();
    glm::vec2 lo = view->WorldToLocal(glm::vec2(corners[0])), hi = lo;
    for (auto& c : corners) {
        glm::vec2 p = view->WorldToLocal(glm::vec2(c));
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    // Content smaller than the view rests as if it filled the view, placed by its pivot.
    glm::vec2 size = hi - lo, center = (lo + hi) * 0.5f;
    glm::vec2 excess = m_ViewBounds.Size() - size;
    glm::vec2 pivot = m_Content->Pivot();
    for (int a = 0; a < 2; ++a)
        if (excess[a] > 0) {
            // With a view of 100, content of 60 and pivot 0, the excess is 40 and the center
            // shifts by +20, so the left edge stays put and the box grows to the right.
            center[a] -= excess[a] * (pivot[a] - 0.5f);
            size[a] = m_ViewBounds.Size()[a];
        }
    m_ContentBounds = UiRect::FromMinMax(center - size * 0.5f, center + size * 0.5f);
}

// Returns the correction that brings the content back to its limits once it has moved by delta,
// not the overshoot itself. With the view at 0..100 and content at 0..300, a delta of +20 gives
// -20 and a delta of -250 gives +50. The 0.001 margin keeps rounding noise from counting as a
// stretch.
glm::vec2 ScrollRect::CalculateOffset(glm::vec2 delta) const {
    glm::vec2 offset(0.0f);
    if (m_Movement == MovementType::Unrestricted) return offset;
    glm::vec2 min = m_ContentBounds.Min() + delta, max = m_ContentBounds.Max() + delta;
    if (m_Horizontal) {
        float minOffset = m_ViewBounds.Min().x - min.x, maxOffset = m_ViewBounds.Max().x - max.x;
        if (minOffset < -0.001f)
            offset.x = minOffset;
        else if (maxOffset > 0.001f)
            offset.x = maxOffset;
    }
    if (m_Vertical) {
        float minOffset = m_ViewBounds.Min().y - min.y, maxOffset = m_ViewBounds.Max().y - max.y;
        if (maxOffset > 0.001f)
            offset.y = maxOffset;
        else if (minOffset < -0.001f)
            offset.y = minOffset;
    }
    return offset;
}

glm::vec2 ScrollRect::OutOfBounds() {
    UpdateBounds();
    return CalculateOffset(glm::vec2(0.0f));
}

// For content 300 high in a view of 100, h is 200; with the content's top 50 above the view's, y
// is 0.25. An axis without room to scroll reports 0, and stretched content can give values outside
// 0 to 1.
glm::vec2 ScrollRect::NormalizedPosition() {
    UpdateBounds();
    glm::vec2 out(0.0f);
    float w = m_ContentBounds.width - m_ViewBounds.width;
    float h = m_ContentBounds.height - m_ViewBounds.height;
    if (w > 0) out.x = (m_ViewBounds.x - m_ContentBounds.x) / w;
    if (h > 0) out.y = (m_ContentBounds.Max().y - m_ViewBounds.Max().y) / h;  // 0 at the top
    return out;
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData&) { m_Velocity = glm::vec2(0.0f); }

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    RectTransform* view = Viewport();
    if (!view || !m_Content || !IsActiveAndEnabled()) return;
    UpdateBounds();
    m_PointerStart = view->WorldToLocal(e.position);
    m_ContentStart = m_Content->AnchoredPosition();
    // The first speed sample in LateUpdate then covers only movement made since the drag began.
    m_PrevPosition = m_ContentStart;
    m_Dragging = true;
}

void ScrollRect::OnDrag(PointerEventData& e) {
    if (!m_Dragging || !m_Content) return;
    RectTransform* view = Viewport();
    UpdateBounds();
    glm::vec2 pointerDelta = view->WorldToLocal(e.position) - m_PointerStart;
    glm::vec2 position = m_ContentStart + pointerDelta;
    // The bounds describe the content where it is now, so the delta is taken from its current
    // position and not from m_ContentStart.
    glm::vec2 offset = CalculateOffset(position - m_Content->AnchoredPosition());
    position += offset;
    if (m_Movement == MovementType::Elastic) {
        // Adding offset has put the content exactly at its end; this gives back the damped part of
        // the pull. Clamped movement stays at the end.
        if (offset.x != 0) position.x -= RubberDelta(offset.x, m_ViewBounds.width);
        if (offset.y != 0) position.y -= RubberDelta(offset.y, m_ViewBounds.height);
    }
    SetContentPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData&) { m_Dragging = false; }

void ScrollRect::OnScroll(PointerEventData& e) {
    RectTransform* view = Viewport();
    if (!view || !m_Content || !IsActiveAndEnabled() || m_Dragging) return;
    glm::vec2 delta(m_Horizontal ? e.scrollDelta.x : 0.0f, m_Vertical ? e.scrollDelta.y : 0.0f);
    if (delta == glm::vec2(0.0f)) return;
    // Claimed only after the checks above, so a turn along a switched-off axis leaves the event
    // unused.
    e.used = true;
    // Towards the end is content moving up (vertical) or left (horizontal), in the view's units.
    glm::vec2 local = view->WorldToLocal(e.position + delta) - view->WorldToLocal(e.position);
    glm::vec2 move(-local.x, local.y);
    UpdateBounds();
    if (m_Inertia && m_Deceleration > 0.0f && m_Deceleration < 1.0f) {
        // Coasting from v with v *= rate^t covers v / -ln(rate): that speed lands the content the
        // turn's distance away. Turns the same way add up; a turn back cancels the coast first.
        float k = -std::log(m_Deceleration);
        for (int a = 0; a < 2; ++a) {
            if (move[a] == 0.0f) continue;
            if (m_Velocity[a] * move[a] < 0.0f) m_Velocity[a] = 0.0f;
            m_Velocity[a] += move[a] * k;
        }
        return;
    }
    glm::vec2 position = m_Content->AnchoredPosition() + move;
    // Without inertia the jump is cut off at the ends, for Elastic as well as Clamped.
    if (m_Movement != MovementType::Unrestricted) position += CalculateOffset(move);
    SetContentPosition(position);
}

void ScrollRect::OnDisable() {
    m_Dragging = false;
    m_Velocity = glm::vec2(0.0f);
}

// velocity is read and written back, so the caller must carry it from one step to the next. decay
// approximates e^-x and stays within 0 to 1 for dt of zero or more, which keeps long frames
// stable. From 0 to 10 at rest, with smoothTime 0.1 and dt 0.05, x is 1, decay 0.368 and the
// result about 2.63.
float ScrollRect::SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * dt;
    float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * decay;
    float out = target + (change + temp) * decay;
    if ((target - current > 0.0f) == (out > target)) {  // never overshoot
        out = target;
        velocity = dt > 0 ? (out - target) / dt : 0.0f;
    }
    return out;
}

void ScrollRect::LateUpdate() {
    if (!m_Content) return;
    float dt = Time::DeltaTime();
    UpdateBounds();
    glm::vec2 offset = CalculateOffset(glm::vec2(0.0f));
    if (!m_Dragging && (offset != glm::vec2(0.0f) || m_Velocity != glm::vec2(0.0f)) && dt > 0) {
        glm::vec2 position = m_Content->AnchoredPosition();
        for (int axis = 0; axis < 2; ++axis) {
            if ((axis == 0 && !m_Horizontal) || (axis == 1 && !m_Vertical)) {
                m_Velocity[axis] = 0;
                continue;
            }
            // A stretched axis springs instead of coasting, and the speed it arrived with carries
            // over into the spring.
            if (m_Movement == MovementType::Elastic && offset[axis] != 0) {
                float v = m_Velocity[axis];
                float target = position[axis] + offset[axis];
                position[axis] = SmoothDamp(position[axis], target, v, m_Elasticity, dt);
                if (std::fabs(v) < 1.0f) v = 0;
                // Once slow, the spring crawls towards its rest for seconds; under half a unit away
                // (half a pixel) it is there.
                if (v == 0 && std::fabs(target - position[axis]) < 0.5f) position[axis] = target;
                m_Velocity[axis] = v;
            } else if (m_Inertia) {
                // Raising the rate to dt makes the slowdown independent of the frame rate: at
                // 0.135, half a second leaves about 37% of the speed.
                m_Velocity[axis] *= std::pow(m_Deceleration, dt);
                if (std::fabs(m_Velocity[axis]) < 1.0f) m_Velocity[axis] = 0;
                position[axis] += m_Velocity[axis] * dt;
            } else {
                m_Velocity[axis] = 0;
            }
        }
        if (m_Movement == MovementType::Clamped) {
            glm::vec2 cur = m_Content->AnchoredPosition();
            // The bounds still belong to the position before this step, so the correction is
            // computed from the distance moved.
            position += CalculateOffset(position - cur);
        }
        SetContentPosition(position);
    }
    if (m_Dragging && m_Inertia && dt > 0) {
        glm::vec2 now = (m_Content->AnchoredPosition() - m_PrevPosition) / dt;
        // Blends the speed over several frames so that one uneven frame does not decide the coast
        // after release. At dt 0.02 each frame contributes a fifth.
        m_Velocity += (now - m_Velocity) * std::min(1.0f, dt * 10.0f);
    }
    m_PrevPosition = m_Content->AnchoredPosition();
}

}  // namespace engine
