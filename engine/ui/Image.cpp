/*
 * Stores how a sprite is drawn and filled, bumping the dirty version on changes so a renderer
 * knows when to rebuild.
 */
#include "engine/ui/Image.h"

#include <algorithm>

#include "engine/ui/RectTransform.h"

namespace engine {

void Image::SetSprite(SpritePtr sprite) {
    if (sprite == m_Sprite) return;
    m_Sprite = std::move(sprite);
    SetVerticesDirty();
}
void Image::SetType(Type t) {
    m_Type = t;
    SetVerticesDirty();
}
void Image::SetFillMethod(FillMethod m) {
    m_FillMethod = m;
    SetVerticesDirty();
}
void Image::SetFillAmount(float amount) {
    // Clamping comes before the comparison, so setting 1.5 on a full image becomes 1 and causes no
    // rebuild.
    amount = std::clamp(amount, 0.0f, 1.0f);
    if (amount == m_FillAmount) return;
    m_FillAmount = amount;
    SetVerticesDirty();
}
void Image::SetFillOrigin(int origin) {
    m_FillOrigin = std::max(origin, 0);
    SetVerticesDirty();
}
void Image::SetFillClockwise(bool v) {
    m_Clockwise = v;
    SetVerticesDirty();
}
void Image::SetPreserveAspect(bool v) {
    m_PreserveAspect = v;
    SetVerticesDirty();
}

void Image::SetNativeSize() {
    RectTransform* rt = Rect();
    if (!m_Sprite || !rt) return;
    // Bringing the anchors together stops the parent's size from adding to the size delta, which
    // then is the whole size.
    rt->SetAnchorMax(rt->AnchorMin());
    rt->SetSizeDelta(m_Sprite->NativeSize());
}

float Image::PreferredWidth() const { return m_Sprite ? m_Sprite->NativeSize().x : 0.0f; }
float Image::PreferredHeight() const { return m_Sprite ? m_Sprite->NativeSize().y : 0.0f; }

}  // namespace engine
