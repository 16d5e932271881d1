/*
 * Keeps a value within a range and mirrors it in the anchors of a fill and a handle. Pointer input
 * becomes a fraction of the track in UpdateDrag, then a value in Set, which clamps, stores,
 * redraws and notifies in that order, so listeners see a finished slider.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

float Slider::Clamp(float v) const {
    // The limits may be given in reverse, but std::clamp needs the lower one first.
    float lo = std::min(m_Min, m_Max), hi = std::max(m_Min, m_Max);
    v = std::clamp(v, lo, hi);
    if (m_Whole) v = std::round(v);
    return v;
}

void Slider::Set(float v, bool notify) {
    v = Clamp(v);
    if (v == m_Value) {
        // An equal value can still need new anchors: 5 in 0..10 sits at 0.5, but at 0.25 once the
        // maximum becomes 20.
        UpdateVisuals();
        return;
    }
    m_Value = v;
    UpdateVisuals();
    if (notify) m_OnValueChanged.Invoke(v);
}

void Slider::SetValue(float v) { Set(v, true); }
void Slider::SetValueWithoutNotify(float v) { Set(v, false); }

void Slider::SetMinValue(float v) {
    m_Min = v;
    Set(m_Value, true);
}
void Slider::SetMaxValue(float v) {
    m_Max = v;
    Set(m_Value, true);
}
void Slider::SetWholeNumbers(bool v) {
    m_Whole = v;
    Set(m_Value, true);
}
void Slider::SetDirection(Direction d) {
    m_Direction = d;
    UpdateVisuals();
}

float Slider::NormalizedValue() const {
    if (m_Max == m_Min) return 0.0f;
    // Reversed limits work as well: from 10 to 0, a value of 7 gives -3 / -10 = 0.3.
    return std::clamp((m_Value - m_Min) / (m_Max - m_Min), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float n) { SetValue(m_Min + (m_Max - m_Min) * std::clamp(n, 0.0f, 1.0f)); }

void Slider::SetFillRect(RectTransform* r) {
    m_Fill = r;
    UpdateVisuals();
}
void Slider::SetHandleRect(RectTransform* r) {
    m_Handle = r;
    UpdateVisuals();
}

void Slider::UpdateVisuals() {
    int axis = Axis();
    float n = NormalizedValue();
    if (m_Fill) {
        glm::vec2 lo(0.0f), hi(1.0f);
        if (Reversed())
            lo[axis] = 1.0f - n;
        else
            hi[axis] = n;
        m_Fill->SetAnchors(lo, hi);
    }
    if (m_Handle) {
        glm::vec2 lo(0.0f), hi(1.0f);
        lo[axis] = hi[axis] = Reversed() ? 1.0f - n : n;
        m_Handle->SetAnchors(lo, hi);
    }
}

void Slider::UpdateDrag(const PointerEventData& e) {
    // The track the value runs along: the handle's parent, else the fill's, else the slider itself.
    RectTransform* track = nullptr;
    if (m_Handle) track = m_Handle->ParentRectTransform();
    if (!track && m_Fill) track = m_Fill->ParentRectTransform();
    if (!track) track = RectTransform::Of(GetGameObject());
    if (!track) return;
    UiRect r = track->Rect();
    // A track without length would make the division below meaningless.
    if (r.Size()[Axis()] <= 0) return;
    glm::vec2 local = track->WorldToLocal(e.position);
    // With the track starting at -100 and 200 long, a pointer at -40 gives 0.3, or 0.7 when
    // reversed.
    float n = std::clamp((local[Axis()] - r.Min()[Axis()]) / r.Size()[Axis()], 0.0f, 1.0f);
    SetNormalizedValue(Reversed() ? 1.0f - n : n);
}

void Slider::OnPointerDown(PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (IsActiveAndEnabled() && IsInteractable()) UpdateDrag(e);
}

void Slider::OnDrag(PointerEventData& e) {
    if (IsActiveAndEnabled() && IsInteractable()) UpdateDrag(e);
}

}  // namespace engine
