#pragma once
// Fades, disables or makes touch-transparent a whole subtree at once.
#include "engine/scene/Component.h"

namespace engine {

class CanvasGroup : public Component {
public:
    float Alpha() const { return m_Alpha; }
    void SetAlpha(float a);
    bool Interactable() const { return m_Interactable; }
    void SetInteractable(bool v) { m_Interactable = v; }
    bool BlocksRaycasts() const { return m_BlocksRaycasts; }
    void SetBlocksRaycasts(bool v) { m_BlocksRaycasts = v; }
    bool IgnoreParentGroups() const { return m_IgnoreParents; }
    void SetIgnoreParentGroups(bool v) { m_IgnoreParents = v; }

    // What the groups at and above an object allow.
    static bool AllowsRaycasts(const GameObject* obj);
    static bool AllowsInteraction(const GameObject* obj);
    static float EffectiveAlpha(const GameObject* obj);

private:
    float m_Alpha = 1.0f;
    bool m_Interactable = true;
    bool m_BlocksRaycasts = true;
    bool m_IgnoreParents = false;
};

}  // namespace engine
