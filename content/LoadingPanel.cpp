/*
 * Runs the bar animation and the load side by side and closes the panel when both are done. OnOpen
 * subscribes to the events, starts the load through the parameter's action, then starts the tween
 * and the repeating status task. A full bar leads to OnBarFull, which closes at once or polls each
 * second for m_OnLoadingFinish. A pause event stops the tween and arms a timeout; the event that
 * carries a time disarms it and resumes from m_ProgressNum.
 */
#include "content/LoadingPanel.h"

#include "bridge/BrovikADManager.h"
#include "content/LoadingText.h"
#include "core/TimeMgr.h"
#include "core/Tools.h"
#include "core/UIConst.h"
#include "core/events/EventManager.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/UIManager.h"

namespace dravo {

LoadingPanelCtrl::LoadingPanelCtrl(const nlohmann::json& f) : UIBasePanelCtrl(f) {
    Bind("ProgressNum", ProgressNum);
    Bind("ProgressBgRect", ProgressBgRect);
    Bind("ProgressRect", ProgressRect);
}

namespace {
// The launch advert gets this long before it is cancelled.
constexpr float kSplashTimeout = 12.0f;
constexpr float kBarHeight = 20.0f;
}  // namespace

// Runs for every panel constructed, so the check keeps the type from being registered twice.
void LoadingPanel::RegisterTypes() {
    if (!engine::ComponentRegistry::Contains("LoadingPanelCtrl"))
        engine::ComponentRegistry::Register<LoadingPanelCtrl>("LoadingPanelCtrl");
}

// The ctrl type is registered before the template is asked for.
LoadingPanel::LoadingPanel(UIOpenParameterPtr param) : UIBasePanel(UIConst::LoadingPanel, (RegisterTypes(), param)) {}

// The tween's callbacks capture this, so the sequence must not outlive the panel.
LoadingPanel::~LoadingPanel() { m_Seq.Kill(); }

void LoadingPanel::OnOpen(UIOpenParameterPtr param) {
    UIManager* mgr = m_UIMgr();
    // Read before the base call changes the state: opening a panel that is already open must not
    // subscribe, start the load or add the tasks again.
    bool wasOpen = mgr && mgr->IsOpen(this);
    UIBasePanel::OnOpen(param);
    m_Ctrl = GetCtrl<LoadingPanelCtrl>();
    if (!m_Ctrl || wasOpen || !mgr || !mgr->IsOpen(this)) return;
    // A parameter of the right type replaces the kept one; mOpenParam is tried only when none is
    // held.
    if (auto given = std::dynamic_pointer_cast<LoadingPanelParam>(param)) m_Param = given;
    if (!m_Param) m_Param = std::dynamic_pointer_cast<LoadingPanelParam>(mOpenParam);

    // Subscribed ahead of OpenAction, so events the load raises straight away are heard.
    m_Ctrl->AutoRelease(EventManager::OnLoadingFinishNotity.Subscribe(
        engine::MakeAction<&LoadingPanel::OnLoadingFinishNotify>(this)));
    m_Ctrl->AutoRelease(EventManager::OnPauseLoadingNotify.Subscribe(
        engine::MakeAction<&LoadingPanel::OnPauseLoadingNotify>(this)));
    m_Ctrl->AutoRelease(EventManager::OnLoadingFinishByTimeNotify.Subscribe(
        engine::MakeAction<&LoadingPanel::OnLoadingFinishByTimeNotify>(this)));
    // Cleared before the load starts, so a load that reports completion at once still counts.
    m_SplashClose = false;
    m_OnLoadingFinish = false;
    if (m_Param) Tools::Notify(m_Param->OpenAction);

    if (TimeMgr* timers = TimeMgr::Instance())
        timers->AddTask(0.1f, true, engine::MakeAction<&LoadingPanel::UpdateLoading>(this));
    OnProgressAnimSeq(0.0f, m_MinDuration);
    // The status shows from the first frame, not only from the first tick 0.1 s on.
    OnLoadProgressNotify(m_ProgressNum);
    ShowStatus();
    if (BrovikADManager::instance) BrovikADManager::instance->ShowBannerView();
    if (m_Param) Tools::Notify(m_Param->HideCoverAction);
}

void LoadingPanel::Close(engine::Action<> callBack) {
    UIManager* mgr = m_UIMgr();
    bool wasOpen = mgr && mgr->IsOpen(this);
    UIBasePanel::Close(std::move(callBack));
    // Only a close that hid the panel hands over, and only once.
    if (!wasOpen || mgr->IsOpen(this)) return;
    // The tween and the tasks go before CloseAction runs, so none of them ticks on during what
    // follows. Each task is found again by an action built from the same method and object.
    m_Seq.Kill();
    if (TimeMgr* timers = TimeMgr::Instance()) {
        timers->RemoveTask(engine::MakeAction<&LoadingPanel::UpdateLoading>(this));
        timers->RemoveTask(engine::MakeAction<&LoadingPanel::OnClosePanelByTime>(this));
        timers->RemoveTask(engine::MakeAction<&LoadingPanel::OnFinishAction>(this));
    }
    if (m_Param) Tools::Notify(m_Param->CloseAction);
    if (BrovikADManager::instance) BrovikADManager::instance->HideBannerView();
}

void LoadingPanel::UpdateLoading() {
    m_StrIndex = LoadingText::NextIndex(m_StrIndex, m_StrMaxLength);
    ShowStatus();
}

// The tween updates m_ProgressText but not the label, which catches up on the next 0.1 s tick.
void LoadingPanel::ShowStatus() {
    if (m_Ctrl && m_Ctrl->ProgressNum)
        m_Ctrl->ProgressNum->SetText(
            LoadingText::Status(m_StrIndex, m_ProgressText, LoadingText::WordInPlayerLanguage()));
}

// The time covers just the part still to fill: from 0.4 over 3 s, the remaining 0.6 takes the
// whole 3 s. The old sequence is killed first, or two tweens would write the same progress.
void LoadingPanel::OnProgressAnimSeq(float startNum, float time) {
    m_Seq.Kill();
    engine::Tween bar = engine::Tweens::To([this](float v) { OnLoadProgressNotify(v); }, startNum, 1.0f, time);
    m_Seq = engine::Tweens::CreateSequence();
    m_Seq.Append(bar).OnComplete([this] { OnBarFull(); });
}

// The value is stored even when the widgets are absent, because a resumed bar starts from it. With
// a background 500 wide, 0.3 makes the bar 150 wide.
void LoadingPanel::OnLoadProgressNotify(float value) {
    m_ProgressNum = value;
    m_ProgressText = LoadingText::Progress(value);
    if (!m_Ctrl || !m_Ctrl->ProgressRect || !m_Ctrl->ProgressBgRect) return;
    m_Ctrl->ProgressRect->SetSizeDelta({m_Ctrl->ProgressBgRect->Rect().width * value, kBarHeight});
}

// If the load ends at 3 s and the bar fills at 12 s, the panel closes here at 12 s. If the load
// ends at 12.4 s, the check added below closes it at about 13 s.
void LoadingPanel::OnBarFull() {
    if (m_OnLoadingFinish) {
        Close();
        return;
    }
    // The bar can fill twice (an advert shown after it was full restarts it from there): one check is enough.
    TimeMgr* timers = TimeMgr::Instance();
    auto check = engine::MakeAction<&LoadingPanel::OnFinishAction>(this);
    if (timers && !timers->ContainsTask(check)) timers->AddTask(1.0f, true, check);
}

void LoadingPanel::OnFinishAction() {
    if (m_OnLoadingFinish) Close();
}

// Only asks for the cancel; restarting the bar is left to OnLoadingFinishByTimeNotify.
void LoadingPanel::OnClosePanelByTime() {
    if (!m_SplashClose && BrovikADManager::instance) BrovikADManager::instance->CancelSplashView();
}

void LoadingPanel::OnLoadingFinishNotify() { m_OnLoadingFinish = true; }

void LoadingPanel::OnPauseLoadingNotify() {
    // The bar stays where it is until the advert has gone.
    if (m_Seq.IsPlaying()) {
        // Killing loses nothing, as the position reached is kept in m_ProgressNum.
        m_Seq.Pause();
        m_Seq.Kill();
    }
    TimeMgr* timers = TimeMgr::Instance();
    auto byTime = engine::MakeAction<&LoadingPanel::OnClosePanelByTime>(this);
    // A further pause while the timeout is pending does not extend it.
    if (timers && !timers->ContainsTask(byTime)) timers->AddTask(kSplashTimeout, false, byTime);
}

void LoadingPanel::OnLoadingFinishByTimeNotify(int time) {
    m_SplashClose = true;
    if (TimeMgr* timers = TimeMgr::Instance())
        timers->RemoveTask(engine::MakeAction<&LoadingPanel::OnClosePanelByTime>(this));
    OnProgressAnimSeq(m_ProgressNum, static_cast<float>(time));
}

}  // namespace dravo
