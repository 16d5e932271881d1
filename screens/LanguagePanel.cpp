/*
 * Opens and closes the language screen. OnOpen fetches the controller, lays out the title bar and
 * binds the close button; Close unbinds it and leaves the rest to the base class. The rows and the
 * choice of language are handled by the list component.
 */
#include "screens/LanguagePanel.h"

#include "core/UIConst.h"
#include "screens/LanguageScrolled.h"
#include "screens/SettingTypes.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "ui/LayoutMirror.h"
#include "ui/UIButton.h"
#include "ui/UIEvent.h"
#include "ui/UIManager.h"

namespace dravo {

// The component types are registered before the template is asked for.
LanguagePanel::LanguagePanel(UIOpenParameterPtr param)
    : UIBasePanel(UIConst::LanguagePanel, (RegisterSettingTypes(), std::move(param))) {}

void LanguagePanel::OnOpen(UIOpenParameterPtr param) {
    UIManager* mgr = m_UIMgr();
    // Read before the base call, so that a repeated OnOpen on an open panel can be told apart and
    // skips the setup below.
    const bool wasOpen = mgr && mgr->IsOpen(this);
    UIBasePanel::OnOpen(param);
    m_Ctrl = GetCtrl<LanguagePanelCtrl>();
    if (!m_Ctrl || wasOpen || !mgr || !mgr->IsOpen(this)) return;
    if (engine::Transform* bar = m_Ctrl->GetTransform().Find("TitleBar")) FollowWritingDirection(bar->GetGameObject(), m_Mirrored);
    BindClose(true);
}

void LanguagePanel::BindClose(bool bind) {
    // m_CloseBound keeps the listener single and makes a Close without a binding do nothing here.
    if (!m_Ctrl || m_CloseBound == bind) return;
    m_CloseBound = bind;
    const auto action = engine::MakeAction<&LanguagePanel::OnCloseBtn>(this);
    if (bind)
        UIEvent::AddListener(m_Ctrl->CloseBtn, EventTriggerType::PointerClick, action);
    else
        UIEvent::RemoveListener(m_Ctrl->CloseBtn, EventTriggerType::PointerClick, action);
}

void LanguagePanel::Close(engine::Action<> callBack) {
    // Clears m_CloseBound as well, without which the next opening would not bind the button.
    BindClose(false);
    UIBasePanel::Close(std::move(callBack));
}

}  // namespace dravo
