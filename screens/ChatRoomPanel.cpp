/*
 * Runs one chat with a singer, from the first questions to the song offered at the end. OnOpen
 * draws the exchanges and offers some of them; each answer event removes its exchange and draws a
 * new offer, until none is left and OnConversationOver offers the song. Both buttons leave through
 * Close with a follow-up action: one starts the level, the other restores the home music and the
 * chat page. m_ChatDataList holds the exchanges still to come and m_ItemDataList those on offer.
 * m_IsPlay is false while the room is open and set to true when it closes, and late callbacks
 * check it.
 */
#include "screens/ChatRoomPanel.h"

#include <algorithm>

#include "audio/MusicAudioMgr.h"
#include "bridge/BrovikADManager.h"
#include "content/NetworkManager.h"
#include "core/GlobalEnum.h"
#include "core/UIConst.h"
#include "core/events/EventManager.h"
#include "data/ChatDataMgr.h"
#include "data/MusicListDataMgr.h"
#include "data/PlayerDataMgr.h"
#include "engine/log/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "screens/ChatCover.h"
#include "screens/ChatRoomContentScroll.h"
#include "screens/ChatRoomPanelCtrl.h"
#include "screens/ChatRoomQuestionItem.h"
#include "screens/ChatTypes.h"
#include "screens/UIMainPanel.h"
#include "ui/LayoutMirror.h"
#include "ui/TextAutoScrolling.h"
#include "ui/UIButton.h"
#include "ui/UIEvent.h"
#include "ui/UIManager.h"

namespace dravo {

namespace {

void SetRect(engine::RectTransform* rect, glm::vec2 anchoredPosition, glm::vec2 sizeDelta) {
    if (!rect) return;
    rect->SetAnchoredPosition(anchoredPosition);
    rect->SetSizeDelta(sizeDelta);
}

void Show(engine::Component* c, bool show) {
    if (c) c->GetGameObject()->SetActive(show);
}

}  // namespace

// The component types are registered before the template is asked for.
ChatRoomPanel::ChatRoomPanel(UIOpenParameterPtr param) : UIBasePanel(UIConst::ChatRoomPanel, (RegisterChatTypes(), std::move(param))) {}

void ChatRoomPanel::OnOpen(UIOpenParameterPtr param) {
    UIManager* mgr = m_UIMgr();
    // Read before the base call, which can change it. Opening a room that is already open stops at
    // the check below, so the conversation is not restarted and the answer handler is not
    // subscribed twice.
    const bool wasOpen = mgr && mgr->IsOpen(this);
    UIBasePanel::OnOpen(param);
    m_Ctrl = GetCtrl<ChatRoomPanelCtrl>();
    if (!m_Ctrl || wasOpen || !mgr || !mgr->IsOpen(this)) return;
    // The header, the play button and the questions read from the right in a right-to-left language; the bubbles
    // keep their sides, the singer's and the player's, as a chat does.
    FollowsWritingDirection::AttachPart(m_Ctrl->GetGameObject(), "Header");
    FollowsWritingDirection::AttachPart(m_Ctrl->GetGameObject(), "PlayBtn", {"PlayDisc"});
    FollowsWritingDirection::AttachPart(m_Ctrl->GetGameObject(), "QuestionArea");
    // Opened without a parameter, the room uses the one already in mOpenParam.
    if (param) mOpenParam = param;
    auto chatParam = std::dynamic_pointer_cast<ChatRoomPanelParam>(mOpenParam);
    // A missing parameter, or one of another type, leaves a default MusicData.
    m_Music = chatParam ? chatParam->MusicData : MusicData{};

    // The subscription is handed to the controller to release; the button listeners, in contrast,
    // are removed by Close.
    m_Ctrl->AutoRelease(EventManager::OnChatSendAnswerNotify.Subscribe(engine::MakeAction<&ChatRoomPanel::OnChatSendAnswerNotify>(this)));
    BindButtons(true);
    if (m_Ctrl->QuestionParentObj) m_Ctrl->QuestionParentObj->SetActive(true);
    Show(m_Ctrl->PlayBtn, false);
    // Reset before the exchanges are drawn, because an empty table sets it again through
    // OnConversationOver further down.
    m_Over = false;

    m_ChatDataList = ChatDataMgr::Instance()->OnGetRandomData(kExchanges);
    OnRefreshQuestions();
    if (m_ChatDataList.empty()) {
        // A chat table without rows has nothing to ask: the song is offered at once.
        engine::Log::Warning("聊天室没有对话数据");
        OnConversationOver();
    }

    if (m_Ctrl->SingerText) m_Ctrl->SingerText->OnInit(m_Music.singer, GlobalEnum::TextAnchorType::Left);
    if (engine::Image* head = m_Ctrl->HeadImage) {
        // Kept from the first opening only: later the image may already show a singer's cover
        // instead of the template's picture.
        if (!m_SourceHead) m_SourceHead = head->GetSprite();
        ShowChatCover(head, m_SourceHead, m_Music, m_Alive, [this](engine::SpritePtr sprite) { OnCover(std::move(sprite)); });
        // The bubbles start with whatever picture the header has now; OnCover replaces both when a
        // cover arrives.
        if (m_Ctrl->ChatScroll) m_Ctrl->ChatScroll->SetHeadSprite(head->GetSprite());
    }
    if (BrovikADManager* ads = BrovikADManager::instance) ads->ShowBannerView();
    // When the table was empty, OnConversationOver has already set the closing layout, which must
    // not be overwritten.
    if (!m_Over) SetRect(m_Ctrl->ChatScrollRect, {0.0f, -5.0f}, {0.0f, 2.0f});

    ChatDataMgr::Instance()->OnChangeSinger(m_Music.singer);
    // From here until Close, OnCover accepts a cover, and a home clip still loading from an
    // earlier close is dropped when it arrives.
    m_IsPlay = false;
    StopMusic();
}

void ChatRoomPanel::OnCover(engine::SpritePtr sprite) {
    // A cover for a room that has closed, or for another singer's room, is not shown.
    if (!m_Ctrl || m_IsPlay) return;
    if (m_Ctrl->HeadImage) m_Ctrl->HeadImage->SetSprite(sprite);
    if (m_Ctrl->ChatScroll) m_Ctrl->ChatScroll->SetHeadSprite(sprite);
}

// Draws a new offer of at most m_ItemCount exchanges from those left. With 2 left and an
// m_ItemCount of 3, two are offered and a third question item is given an empty row.
void ChatRoomPanel::OnRefreshQuestions() {
    m_ItemDataList.clear();
    const int rows = static_cast<int>(m_ChatDataList.size());
    const int n = std::min(rows, m_ItemCount);
    std::vector<int> picked;
    for (int k = 0; k < n; ++k) {
        // The same picked list goes into each draw of this refresh; a negative index ends the
        // drawing early.
        const int i = ChatDataMgr::GetRandomIndex(picked, rows);
        if (i < 0) break;
        m_ItemDataList.push_back(m_ChatDataList[static_cast<size_t>(i)]);
    }
    if (!m_Ctrl) return;
    // Goes over the items on screen and not the offer, so that an item without an exchange is
    // emptied and does not keep an old question.
    for (size_t i = 0; i < m_Ctrl->QuestionItemList.size(); ++i) {
        std::optional<ChatDataTable> row;
        if (i < m_ItemDataList.size()) row = m_ItemDataList[i];
        m_Ctrl->QuestionItemList[i]->OnInit(row);
    }
}

// Only the answer's language id arrives, so the exchange is looked up by it; if two rows share an
// answer, one event removes the first of them.
void ChatRoomPanel::OnChatSendAnswerNotify(int answerLang) {
    auto same = [answerLang](const ChatDataTable& row) { return row.answer_lang == answerLang; };
    auto it = std::find_if(m_ChatDataList.begin(), m_ChatDataList.end(), same);
    // An answer that is not in the list, such as one already removed, changes nothing and leaves
    // the offer as it is.
    if (it == m_ChatDataList.end()) return;
    m_ChatDataList.erase(it);
    // OnRefreshQuestions rebuilds this list anyway; the removal counts for the last exchange,
    // after which no refresh follows.
    if (auto offered = std::find_if(m_ItemDataList.begin(), m_ItemDataList.end(), same); offered != m_ItemDataList.end())
        m_ItemDataList.erase(offered);
    if (!m_ChatDataList.empty())
        OnRefreshQuestions();
    else
        OnConversationOver();
}

void ChatRoomPanel::OnConversationOver() {
    m_Over = true;
    if (!m_Ctrl) return;
    if (m_Ctrl->QuestionParentObj) m_Ctrl->QuestionParentObj->SetActive(false);
    // A singer the catalogue no longer holds has no song to offer: only the way out stays.
    const MusicListDataMgr* music = MusicListDataMgr::Instance();
    // Either match is enough: a song whose own id is gone still counts if the singer has another
    // in the catalogue. An id of 0 means no song, whatever the singer's name.
    const bool hasSong = m_Music.id != 0 && std::any_of(music->AllMusicDatas().begin(), music->AllMusicDatas().end(),
                                                        [this](const MusicData& m) { return m.id == m_Music.id || m.singer == m_Music.singer; });
    if (!hasSong) engine::Log::Warning("聊天歌手没有歌曲: " + m_Music.singer);
    Show(m_Ctrl->PlayBtn, hasSong);
    for (ChatRoomQuestionItem* item : m_Ctrl->QuestionItemList) item->OnInit(std::nullopt);
    // Against the layout set in OnOpen, the height delta goes from 2 to -400, so the message view
    // becomes 402 units shorter, and its anchored position moves from -5 to 158.
    SetRect(m_Ctrl->ChatScrollRect, {0.0f, 158.0f}, {0.0f, -400.0f});
}

void ChatRoomPanel::BindButtons(bool attach) {
    // Makes repeated calls harmless: Close unbinds each time it is called, even when nothing was
    // bound.
    if (!m_Ctrl || attach == m_Bound) return;
    m_Bound = attach;
    const auto close = engine::MakeAction<&ChatRoomPanel::OnCloseBtn>(this);
    const auto play = engine::MakeAction<&ChatRoomPanel::OnPlayBtn>(this);
    if (attach) {
        UIEvent::AddListener(m_Ctrl->ClsoeBtn, EventTriggerType::PointerClick, close);
        UIEvent::AddListener(m_Ctrl->PlayBtn, EventTriggerType::PointerClick, play);
    } else {
        UIEvent::RemoveListener(m_Ctrl->ClsoeBtn, EventTriggerType::PointerClick, close);
        UIEvent::RemoveListener(m_Ctrl->PlayBtn, EventTriggerType::PointerClick, play);
    }
}

void ChatRoomPanel::OnPlayBtn(engine::PointerEventData&) {
    MusicListDataMgr* music = MusicListDataMgr::Instance();
    // The song comes from the data manager's choice for this singer, so its id can differ from the
    // one the room was opened with.
    const MusicData song = music->OnGetSingerMusicData(m_Music);
    // If the catalogue does not hold the song, the tap does nothing and the room stays open.
    if (!music->GetMusicDataById(song.id)) return;
    PlayerDataMgr* save = PlayerDataMgr::Instance();
    // Only a record with lockState 0 is unlocked here; a song without a record is left as it is.
    // This comes before the level change is broadcast.
    if (const PlayerMusicData* record = save->GetDataMyID(song.id); record && record->lockState == 0)
        save->OnUnlockMusicData(song);
    // Kept in a member because the follow-up action given to Close takes no arguments.
    m_PlayMusicId = song.id;
    Close(engine::MakeAction<&ChatRoomPanel::OnPlayClosed>(this));
}

void ChatRoomPanel::OnPlayClosed() {
    // Silences what is playing before the listeners of the level change run.
    StopMusic();
    EventManager::OnChangeLevel.BroadCastEvent(m_PlayMusicId);
}

void ChatRoomPanel::OnCloseBtn(engine::PointerEventData&) { Close(engine::MakeAction<&ChatRoomPanel::OnCloseClosed>(this)); }

void ChatRoomPanel::OnCloseClosed() {
    // The home screen's music comes back: the current song, looping (held silent with sound off).
    if (NetworkManager* net = NetworkManager::Instance()) {
        // The clip may finish loading after the panel is destroyed, so the callback holds a weak
        // reference to the alive flag and checks it before touching any member.
        std::weak_ptr<bool> alive = m_Alive;
        net->LoadAudioClip(PlayerDataMgr::Instance()->CurMusicId(),
                           engine::Action<engine::AudioClipPtr>::FromLambda([this, alive](engine::AudioClipPtr clip) {
                               // The clip is dropped if the panel is gone, if the room has been
                               // opened again (m_IsPlay is false then) or if loading gave nothing.
                               auto token = alive.lock();
                               if (!token || !*token || !m_IsPlay || !clip) return;
                               MusicAudioMgr* player = MusicAudioMgr::Instance();
                               if (!player) return;
                               player->Play(clip, true);
                               if (!PlayerDataMgr::Instance()->OpenSound()) player->PauceLoop(clip->Name());
                           }),
                           false);
    }
    UIManager* mgr = UIManager::Instance();
    if (!mgr) return;
    // A room opened from the toast lies over a main panel that is still open: it turns to its chat page.
    if (auto home = mgr->GetOpenPanel<UIMainPanel>()) {
        home->OnSetPanelType(GlobalEnum::MainPanelType::ChatPanel);
        return;
    }
    mgr->OpenPanel<UIMainPanel>(std::make_shared<UIMainPanelParam>(GlobalEnum::MainPanelType::ChatPanel, engine::Action<>{}));
}

void ChatRoomPanel::Close(engine::Action<> callBack) {
    UIManager* mgr = m_UIMgr();
    // Read before the base close changes it. Closing a room that is not open leaves the banner and
    // m_IsPlay alone but still passes the follow-up action on.
    const bool open = mgr && mgr->IsOpen(this);
    BindButtons(false);
    if (open) {
        if (BrovikADManager* ads = BrovikADManager::instance) ads->HideBannerView();
        // Set before the base close, so that a cover arriving from then on is turned away by
        // OnCover.
        m_IsPlay = true;
    }
    UIBasePanel::Close(std::move(callBack));
}

void ChatRoomPanel::StopMusic() {
    if (MusicAudioMgr* player = MusicAudioMgr::Instance()) {
        player->StopAll();
        player->StopAllLoop();
    }
}

}  // namespace dravo
