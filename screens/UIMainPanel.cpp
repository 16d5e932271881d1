/*
 * Drives the main screen: it registers the component types its template needs, opens with a chosen
 * page, and turns tab clicks and game events into page switches or a close. Every page change goes
 * through OnSetPanelType, which tells pages, tabs and the featured card together. OnOpen attaches
 * the tab listeners and event subscriptions, and Close detaches the tabs and announces the end to
 * the other screens. Both compare the manager's open state before and after the base call, or
 * before it alone, so their own work is done once per opening.
 */
#include "screens/UIMainPanel.h"

#include "audio/MusicAudioMgr.h"
#include "bridge/BrovikADManager.h"
#include "bridge/BrovikToolsManager.h"
#include "content/NetworkManager.h"
#include "core/Tools.h"
#include "core/UIConst.h"
#include "core/events/EventManager.h"
#include "data/ChatDataMgr.h"
#include "data/LocalMusicDataMgr.h"
#include "data/MusicListDataMgr.h"
#include "data/PlayerDataMgr.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/log/Log.h"
#include "engine/ui/RectTransform.h"
#include "game/SettlementPanel.h"
#include "screens/DailyMusicItem.h"
#include "screens/MainPanelPage.h"
#include "screens/MusicItem.h"
#include "screens/MusicListPanel.h"
#include "screens/MusicListPanelTopItem.h"
#include "screens/SearchPanel.h"
#include "screens/TitleCtrl.h"
#include "screens/DrawCardItem.h"
#include "screens/UIMainPanelCtrl.h"
#include "ui/ButtonTransition.h"
#include "ui/UIEvent.h"
#include "ui/UIManager.h"

namespace dravo {

void UIMainPanel::RegisterTypes() {
    engine::ComponentRegistry::RegisterOnce<UIMainPanelCtrl>("UIMainPanelCtrl");
    engine::ComponentRegistry::RegisterOnce<TitleCtrl>("TitleCtrl");
    engine::ComponentRegistry::RegisterOnce<MusicListPanel>("MusicListPanel");
    engine::ComponentRegistry::RegisterOnce<MusicListPanelTopItem>("MusicListPanelTopItem");
    engine::ComponentRegistry::RegisterOnce<MusicItem>("MusicItem");
    engine::ComponentRegistry::RegisterOnce<DailyMusicItem>("DailyMusicItem");
    engine::ComponentRegistry::RegisterOnce<SearchPanel>("SearchPanel");
    DrawCardItem::RegisterType();
}

// The component types are registered before the template is asked for.
UIMainPanel::UIMainPanel(UIOpenParameterPtr param) : UIBasePanel(UIConst::UIMainPanel, (RegisterTypes(), param)) {}

void UIMainPanel::OnOpen(UIOpenParameterPtr param) {
    UIManager* mgr = m_UIMgr();
    // Read before the base call, which may change the answer. If the panel was open already, the
    // setup below is skipped, so events and tabs are not subscribed a second time.
    const bool wasOpen = mgr && mgr->IsOpen(this);
    UIBasePanel::OnOpen(param);
    m_Ctrl = GetCtrl<UIMainPanelCtrl>();
    if (!m_Ctrl || wasOpen || !mgr || !mgr->IsOpen(this)) return;
    // The parameter of this call wins over the stored one. A parameter of another type casts to
    // null, and the panel then opens as if it had been given none.
    m_Param = std::dynamic_pointer_cast<UIMainPanelParam>(param ? param : mOpenParam);
    // A parameter is for one opening: the next one without a parameter shows the song list.
    mOpenParam.reset();

    BindTabs(true);
    // The control takes over each subscription through AutoRelease, which is why Close has no
    // matching unsubscribe calls; only the tab listeners are detached by hand.
    m_Ctrl->AutoRelease(EventManager::OnOpenSearchPanel.Subscribe(engine::MakeAction<&UIMainPanel::OnOpenSearchPanel>(this)));
    m_Ctrl->AutoRelease(EventManager::OnChangeLevel.Subscribe(engine::MakeAction<&UIMainPanel::OnChangeLevel>(this)));
    m_Ctrl->AutoRelease(
        EventManager::OnCloseMainPanelNotify.Subscribe(engine::MakeAction<&UIMainPanel::OnCloseMainPanelNotify>(this)));
    m_Ctrl->AutoRelease(EventManager::OnChatSingerNotify.Subscribe(engine::MakeAction<&UIMainPanel::OnChatPoint>(this)));
    m_Ctrl->AutoRelease(
        EventManager::OnGoToLocalMusicNotify.Subscribe(engine::MakeAction<&UIMainPanel::OnGoToLocalMusicNotify>(this)));
    m_Ctrl->AutoRelease(EventManager::OnCloseSearchPanel.Subscribe(engine::MakeAction<&UIMainPanel::OnCloseSearchPanel>(this)));

    MusicListDataMgr::Instance()->OnChangeCurMusicData(PlayerDataMgr::Instance()->CurMusicId());
    if (NetworkManager* net = NetworkManager::Instance()) net->OnLogEvent("Show_Home");
    if (BrovikADManager* ads = BrovikADManager::instance) ads->HideBannerView();

    // An opening action suppresses the chat notification below, so the two never compete for the
    // same opening. It is held back until the page has been chosen, so whatever it opens or
    // switches acts on a panel that already shows a page.
    const bool hasAction = m_Param && static_cast<bool>(m_Param->OpenAction);
    if (m_Param && m_Param->MainPanelType == GlobalEnum::MainPanelType::ChatPanel) {
        OnSetPanelType(GlobalEnum::MainPanelType::ChatPanel);
    } else {
        // Any type other than ChatPanel ends here, so a parameter asking for Settings still shows
        // the song list.
        OnSetPanelType(GlobalEnum::MainPanelType::MusicList);
        if (!hasAction) {
            if (OpenChatNotificationPanel)
                Tools::Notify(OpenChatNotificationPanel);
            else if (UIManager::HasPanel(UIConst::ChatNotificationPanel))
                mgr->OpenPanelByName(UIConst::ChatNotificationPanel);
        }
    }
    if (hasAction) Tools::Notify(m_Param->OpenAction);
    OnStatusBarOffset();
    OnChatPoint();
}

void UIMainPanel::OnStatusBarOffset() {
    if (!m_Ctrl || !m_Ctrl->ContentRect) return;
    const float h = BrovikToolsManager::GetStatusBarHeight();
    engine::RectTransform* content = m_Ctrl->ContentRect;
    // With vertically stretched anchors and a centred pivot, a bar height of 40 gives a size delta
    // of -40 and an offset of -20: the top edge drops by 40 while the bottom edge stays in place.
    // The horizontal values are kept.
    content->SetSizeDelta({content->SizeDelta().x, -h});
    content->SetAnchoredPosition({content->AnchoredPosition().x, -h / 2.0f});
}

void UIMainPanel::OnSetPanelType(GlobalEnum::MainPanelType type) {
    if (!m_Ctrl) return;
    using T = GlobalEnum::MainPanelType;
    // All five pages are told, not just the old and new one, so no record of the current page is
    // needed. A page that is not there is skipped.
    for (T page : {T::MusicList, T::ActorList, T::Settings, T::Search, T::ChatPanel})
        if (IMainPanelPage* p = m_Ctrl->Page(page)) p->OnShowPanel(page == type);
    // The search page is not among TabPages, so while it shows every tab gets the unselected look.
    for (T tab : UIMainPanelCtrl::TabPages)
        if (ButtonTransition* t = m_Ctrl->Tab(tab)) t->OnSetBtnStyle(tab == type);
    // The featured card is set up again on each return to the song list, not only when the panel
    // opens.
    if (type == T::MusicList && m_Ctrl->TopItem) m_Ctrl->TopItem->OnInit();
}

void UIMainPanel::OnChatPoint() {
    if (!m_Ctrl || !m_Ctrl->ChatPointObj) return;
    m_Ctrl->ChatPointObj->SetActive(ChatPointShown(ChatDataMgr::Instance()->SingerList().size()));
}

void UIMainPanel::BindTabs(bool attach) {
    // Attaching twice or detaching twice does nothing, so each tab holds at most one listener from
    // this panel.
    if (!m_Ctrl || attach == m_TabsBound) return;
    m_TabsBound = attach;
    using T = GlobalEnum::MainPanelType;
    // Attaching and detaching share one list of tabs and handlers, so the two cannot drift apart.
    // Removal depends on the action built now matching the one added earlier, which holds as both
    // name the same method and object.
    auto bind = [attach](ButtonTransition* tab, UIEvent::Callback cb) {
        if (attach)
            UIEvent::AddListener(tab, EventTriggerType::PointerClick, std::move(cb));
        else
            UIEvent::RemoveListener(tab, EventTriggerType::PointerClick, cb);
    };
    bind(m_Ctrl->MusicListTransition, engine::MakeAction<&UIMainPanel::OnTab<T::MusicList>>(this));
    bind(m_Ctrl->StoreTransition, engine::MakeAction<&UIMainPanel::OnTab<T::ActorList>>(this));
    bind(m_Ctrl->SettingTransition, engine::MakeAction<&UIMainPanel::OnTab<T::Settings>>(this));
    bind(m_Ctrl->ChatTransition, engine::MakeAction<&UIMainPanel::OnTab<T::ChatPanel>>(this));
}

void UIMainPanel::OnOpenSearchPanel() { OnSetPanelType(GlobalEnum::MainPanelType::Search); }

// Closing the search page brings back the song list it was opened from.
void UIMainPanel::OnCloseSearchPanel() { OnSetPanelType(GlobalEnum::MainPanelType::MusicList); }

void UIMainPanel::OnChangeLevel(int) { CloseSelf(); }
void UIMainPanel::OnCloseMainPanelNotify() { CloseSelf(); }
void UIMainPanel::OnGoToLocalMusicNotify(AudioFile) { CloseSelf(); }

void UIMainPanel::CloseSelf() { Close(); }

void UIMainPanel::Close(engine::Action<> callBack) {
    UIManager* mgr = m_UIMgr();
    // Taken before the base call closes the panel. Closing a panel that is not open still reaches
    // the base class, but sends no broadcasts and stops no audio.
    const bool open = mgr && mgr->IsOpen(this);
    UIBasePanel::Close(std::move(callBack));
    if (!open) return;
    BindTabs(false);
    EventManager::OnCloseStorePanelRtNotify.BroadCastEvent();
    EventManager::OnCloseChatNotificationNotify.BroadCastEvent();
    // The song list's previews end with the screen.
    if (MusicAudioMgr* player = MusicAudioMgr::Instance()) player->StopAllLoop();
}

}  // namespace dravo
