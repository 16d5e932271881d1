#pragma once
// A value between a minimum and a maximum, set by pressing or dragging along the slider. The fill
// and the handle follow the value through their anchors.
#include "engine/ui/CallbackList.h"
#include "engine/ui/Selectable.h"

namespace engine {

class RectTransform;

class Slider : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    float MinValue() const { return m_Min; }
    float MaxValue() const { return m_Max; }
    void SetMinValue(float v);
    void SetMaxValue(float v);
    bool WholeNumbers() const { return m_Whole; }
    void SetWholeNumbers(bool v);
    Direction GetDirection() const { return m_Direction; }
    void SetDirection(Direction d);

    float Value() const { return m_Value; }
    // Clamped (and rounded with whole numbers); listeners hear a change.
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    float NormalizedValue() const;
    void SetNormalizedValue(float n);

    RectTransform* FillRect() const { return m_Fill; }
    RectTransform* HandleRect() const { return m_Handle; }
    void SetFillRect(RectTransform* r);
    void SetHandleRect(RectTransform* r);

    CallbackList<float>& OnValueChanged() { return m_OnValueChanged; }

    void OnPointerDown(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnInitializePotentialDrag(PointerEventData& e) override { e.useDragThreshold = false; }

private:
    float Clamp(float v) const;
    void Set(float v, bool notify);
    void UpdateVisuals();
    void UpdateDrag(const PointerEventData& e);
    int Axis() const { return m_Direction == Direction::LeftToRight || m_Direction == Direction::RightToLeft ? 0 : 1; }
    bool Reversed() const { return m_Direction == Direction::RightToLeft || m_Direction == Direction::TopToBottom; }

    float m_Min = 0, m_Max = 1, m_Value = 0;
    bool m_Whole = false;
    Direction m_Direction = Direction::LeftToRight;
    RectTransform* m_Fill = nullptr;
    RectTransform* m_Handle = nullptr;
    CallbackList<float> m_OnValueChanged;
};

}  // namespace engine
