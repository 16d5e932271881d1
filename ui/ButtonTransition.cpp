/*
 * Shows one of two looks by scaling it to 1 and the other to 0; neither object is deactivated.
 */
#include "ui/ButtonTransition.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "ui/UINodeRef.h"

namespace dravo {

void ButtonTransition::Awake() {
    // A rect assigned before Awake is kept; the path in the fields serves only an unset one.
    if (!m_SelectedRect) m_SelectedRect = UINodeRef::Resolve<engine::RectTransform>(GetGameObject(), m_Fields, "m_SelectedRect");
    if (!m_NormalRect) m_NormalRect = UINodeRef::Resolve<engine::RectTransform>(GetGameObject(), m_Fields, "m_NormalRect");
}

void ButtonTransition::OnSetBtnStyle(bool selected) {
    IsSelected = selected;
    if (m_SelectedRect) m_SelectedRect->GetTransform().SetLocalScale(glm::vec3(selected ? 1.0f : 0.0f));
    if (m_NormalRect) m_NormalRect->GetTransform().SetLocalScale(glm::vec3(selected ? 0.0f : 1.0f));
}

}  // namespace dravo
