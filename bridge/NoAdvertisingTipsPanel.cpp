#include "bridge/NoAdvertisingTipsPanel.h"

#include "bridge/BrovikADManager.h"
#include "core/TimeMgr.h"
#include "core/UIConst.h"
#include "data/LangIds.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Image.h"
#include "ui/LocalTextCommon.h"
#include "ui/UIManager.h"

namespace dravo {

TipsPanelCtrl::TipsPanelCtrl(const nlohmann::json& f) : UIBasePanelCtrl(f) {
    Bind("CountDownImage", CountDownImage);
    Bind("Message", Message);
}

void NoAdvertisingTipsPanel::RegisterTypes() {
    if (!engine::ComponentRegistry::Contains("TipsPanelCtrl"))
        engine::ComponentRegistry::Register<TipsPanelCtrl>("TipsPanelCtrl");
}

// The ctrl type is registered before the template is asked for.
NoAdvertisingTipsPanel::NoAdvertisingTipsPanel(UIOpenParameterPtr param)
    : UIBasePanel(UIConst::NoAdvertisingTipsPanel, (RegisterTypes(), param)) {}

void NoAdvertisingTipsPanel::OnOpen(UIOpenParameterPtr param) {
    UIManager* mgr = m_UIMgr();
    bool wasOpen = mgr && mgr->IsOpen(this);
    auto notice = std::dynamic_pointer_cast<TipsPanelParam>(param);
    const bool own = notice && notice->TextId > 0;
    // The game's own notice stays above whatever opens next (a first start's ready screen comes up
    // while it is still being read).
    if (mCtrlBase && !wasOpen) mCtrlBase->m_ShowTop = own;
    UIBasePanel::OnOpen(param);
    m_Ctrl = GetCtrl<TipsPanelCtrl>();
    if (!m_Ctrl || wasOpen || !mgr || !mgr->IsOpen(this)) return;
    m_TextId = own ? notice->TextId : kLangNoAdvert;
    m_Lifetime = own && notice->Seconds > 0.0f ? notice->Seconds : m_CountdownTimer;
    // The same panel serves both: every opening sets its text again.
    if (m_Ctrl->Message) m_Ctrl->Message->OnInit(m_TextId);
    CountdownTimer = m_Lifetime;
    m_OpenedAt = engine::Time::FixedTicks();
    if (m_Ctrl->CountDownImage) m_Ctrl->CountDownImage->SetFillAmount(1.0f);
    if (TimeMgr* timers = TimeMgr::Instance())
        timers->AddTask(engine::Time::DeltaTime(), true, engine::MakeAction<&NoAdvertisingTipsPanel::Countdown>(this));
    m_ShowsBanner = !own && BrovikADManager::instance;
    if (m_ShowsBanner) BrovikADManager::instance->ShowBannerView();
}

void NoAdvertisingTipsPanel::Countdown() {
    // Counted from the steps that really passed since the notice opened: the task's period is one
    // frame, which at a low frame rate spans two steps, and taking one step off per call would
    // stretch the notice to twice its time.
    double passed = engine::TicksToSeconds(engine::Time::FixedTicks() - m_OpenedAt);
    CountdownTimer = static_cast<float>(m_Lifetime - passed);
    if (m_Ctrl && m_Ctrl->CountDownImage) m_Ctrl->CountDownImage->SetFillAmount(CountdownTimer / m_Lifetime);
    if (CountdownTimer <= 0.0f) Close();
}

void NoAdvertisingTipsPanel::Close(engine::Action<> callBack) {
    UIManager* mgr = m_UIMgr();
    bool wasOpen = mgr && mgr->IsOpen(this);
    UIBasePanel::Close(std::move(callBack));
    if (!wasOpen || mgr->IsOpen(this)) return;
    if (TimeMgr* timers = TimeMgr::Instance())
        timers->RemoveTask(engine::MakeAction<&NoAdvertisingTipsPanel::Countdown>(this));
    if (m_ShowsBanner && BrovikADManager::instance) BrovikADManager::instance->HideBannerView();
    m_ShowsBanner = false;
}

}  // namespace dravo
