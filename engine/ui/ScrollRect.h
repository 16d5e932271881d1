#pragma once
// Scrolls a content rectangle inside a viewport by dragging or with the mouse wheel. After a drag the
// content coasts and slows down (inertia); a wheel turn sets it coasting so that it comes to rest the
// turn's distance further. Pulled past its ends it stretches with resistance and springs back
// (elastic), or stops at the ends (clamped).
#include <glm/glm.hpp>

#include "engine/scene/Component.h"
#include "engine/ui/CallbackList.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/UiTypes.h"

namespace engine {

class RectTransform;

class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
public:
    enum class MovementType { Unrestricted, Elastic, Clamped };

    RectTransform* Content() const { return m_Content; }
    void SetContent(RectTransform* c) { m_Content = c; }
    // The visible window; the ScrollRect's own rectangle when not set.
    RectTransform* Viewport() const;
    void SetViewport(RectTransform* v) { m_Viewport = v; }
    bool Horizontal() const { return m_Horizontal; }
    bool Vertical() const { return m_Vertical; }
    void SetHorizontal(bool v) { m_Horizontal = v; }
    void SetVertical(bool v) { m_Vertical = v; }
    MovementType Movement() const { return m_Movement; }
    void SetMovementType(MovementType m) { m_Movement = m; }
    // Seconds the spring takes to bring stretched content back.
    float Elasticity() const { return m_Elasticity; }
    void SetElasticity(float e) { m_Elasticity = e; }
    bool Inertia() const { return m_Inertia; }
    void SetInertia(bool v) { m_Inertia = v; }
    // Fraction of the speed kept after one second of coasting.
    float DecelerationRate() const { return m_Deceleration; }
    void SetDecelerationRate(float r) { m_Deceleration = r; }

    glm::vec2 Velocity() const { return m_Velocity; }
    void SetVelocity(glm::vec2 v) { m_Velocity = v; }
    void StopMovement() { m_Velocity = glm::vec2(0.0f); }
    bool Dragging() const { return m_Dragging; }

    // The content's anchored position; listeners hear every change.
    glm::vec2 ContentPosition() const;
    void SetContentPosition(glm::vec2 p);
    // 0 at the start (left, top) to 1 at the end, per axis.
    glm::vec2 NormalizedPosition();
    // How far the content lies outside where it may rest, per axis (0 when inside).
    glm::vec2 OutOfBounds();

    // Called with the normalized position whenever the content moves.
    CallbackList<glm::vec2>& OnValueChanged() { return m_OnValueChanged; }

    void OnInitializePotentialDrag(PointerEventData& e) override;
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;
    // Moves the content by the turn's distance (screen pixels, +y towards the end), through the
    // inertia when it is on.
    void OnScroll(PointerEventData& e) override;
    void LateUpdate() override;
    void OnDisable() override;

    // Critically damped approach of current to target, the spring the elastic ends use.
    static float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt);

private:
    void UpdateBounds();
    glm::vec2 CalculateOffset(glm::vec2 delta) const;

    RectTransform* m_Content = nullptr;
    RectTransform* m_Viewport = nullptr;
    bool m_Horizontal = false;
    bool m_Vertical = true;
    MovementType m_Movement = MovementType::Elastic;
    float m_Elasticity = 0.1f;
    bool m_Inertia = true;
    float m_Deceleration = 0.135f;

    glm::vec2 m_Velocity{0.0f};
    bool m_Dragging = false;
    glm::vec2 m_PointerStart{0.0f};
    glm::vec2 m_ContentStart{0.0f};
    glm::vec2 m_PrevPosition{0.0f};
    UiRect m_ViewBounds, m_ContentBounds;
    CallbackList<glm::vec2> m_OnValueChanged;
};

}  // namespace engine
