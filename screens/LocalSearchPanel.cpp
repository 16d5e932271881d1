/*
 * Opens the device-music screen and closes it on its close button or once a file is chosen. OnOpen
 * attaches both listeners after the base class has opened the panel. Close detaches the button's,
 * while the broadcast subscription is handed to the controller through AutoRelease.
 */
#include "screens/LocalSearchPanel.h"

#include "core/UIConst.h"
#include "core/events/EventManager.h"
#include "screens/LocalMusicTypes.h"
#include "ui/UIButton.h"
#include "ui/UIEvent.h"
#include "ui/UIManager.h"

namespace dravo {

// The component types are registered before the template is asked for.
LocalSearchPanel::LocalSearchPanel(UIOpenParameterPtr param)
    : UIBasePanel(UIConst::LocalSearchPanel, (RegisterLocalMusicTypes(), std::move(param))) {}

void LocalSearchPanel::OnOpen(UIOpenParameterPtr param) {
    UIManager* mgr = m_UIMgr();
    // This is read before the base call, which may change the answer. Opening a panel that is
    // already open must not subscribe a second time.
    const bool wasOpen = mgr && mgr->IsOpen(this);
    UIBasePanel::OnOpen(param);
    m_Ctrl = GetCtrl<LocalSearchPanelCtrl>();
    // The second IsOpen covers an opening that did not leave the panel open: nothing is attached
    // then.
    if (!m_Ctrl || wasOpen || !mgr || !mgr->IsOpen(this)) return;
    m_Ctrl->AutoRelease(
        EventManager::OnGoToLocalMusicNotify.Subscribe(engine::MakeAction<&LocalSearchPanel::OnGoToLocalMusicNotify>(this)));
    BindClose(true);
}

void LocalSearchPanel::BindClose(bool bind) {
    if (!m_Ctrl || m_CloseBound == bind) return;
    m_CloseBound = bind;
    const auto action = engine::MakeAction<&LocalSearchPanel::OnCloseBtn>(this);
    if (bind)
        UIEvent::AddListener(m_Ctrl->CloseBtn, EventTriggerType::PointerClick, action);
    else
        UIEvent::RemoveListener(m_Ctrl->CloseBtn, EventTriggerType::PointerClick, action);
}

void LocalSearchPanel::OnGoToLocalMusicNotify(AudioFile) { Close(); }

void LocalSearchPanel::OnCloseBtn(engine::PointerEventData&) { Close(); }

void LocalSearchPanel::Close(engine::Action<> callBack) {
    // Unbinding needs the button held by m_Ctrl, so it comes before the base class closes the
    // panel.
    BindClose(false);
    UIBasePanel::Close(std::move(callBack));
}

}  // namespace dravo
