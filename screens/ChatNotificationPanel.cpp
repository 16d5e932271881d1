/*
 * Slides in a greeting from a singer the player has not chatted with and takes it away after a
 * while. OnOpen binds the button and the close event, OnInitPanel picks the singer and fills the
 * card, and ShowAnim starts the slide and the closing timer. A tap records the singer as met and
 * opens the chat room once this panel has closed. m_Showing marks the time between ShowAnim and
 * Close, and late pictures and taps outside it are ignored.
 */
#include "screens/ChatNotificationPanel.h"

#include <algorithm>
#include <vector>

#include "audio/EffectsAudioMgr.h"
#include "core/GlobalEnum.h"
#include "core/TimeMgr.h"
#include "core/Tools.h"
#include "core/UIConst.h"
#include "core/events/EventManager.h"
#include "data/ChatDataMgr.h"
#include "data/MusicListDataMgr.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "screens/ChatCover.h"
#include "screens/ChatNotificationPanelCtrl.h"
#include "screens/ChatRoomPanel.h"
#include "screens/ChatTypes.h"
#include "ui/LayoutMirror.h"
#include "ui/LocalTextCommon.h"
#include "ui/TextAutoScrolling.h"
#include "ui/UIButton.h"
#include "ui/UIEvent.h"
#include "ui/UIManager.h"

namespace dravo {

// The component types are registered before the template is asked for.
ChatNotificationPanel::ChatNotificationPanel(UIOpenParameterPtr param)
    : UIBasePanel(UIConst::ChatNotificationPanel, (RegisterChatTypes(), std::move(param))) {}

void ChatNotificationPanel::OnOpen(UIOpenParameterPtr param) {
    UIManager* mgr = m_UIMgr();
    // Taken before the base OnOpen changes the state, so a repeated open neither picks another
    // singer nor restarts the slide.
    const bool wasOpen = mgr && mgr->IsOpen(this);
    UIBasePanel::OnOpen(param);
    m_Ctrl = GetCtrl<ChatNotificationPanelCtrl>();
    if (!m_Ctrl || wasOpen || !mgr || !mgr->IsOpen(this)) return;
    FollowsWritingDirection::AttachPart(m_Ctrl->GetGameObject(), "Rect");
    BindBtn(true);
    m_Ctrl->AutoRelease(
        EventManager::OnCloseChatNotificationNotify.Subscribe(engine::MakeAction<&ChatNotificationPanel::OnCloseSelf>(this)));
    OnInitPanel();
}

void ChatNotificationPanel::OnInitPanel() {
    const std::vector<std::string>& met = ChatDataMgr::Instance()->SingerList();
    std::vector<const MusicData*> strangers;
    // Filters by singer but collects songs, so a singer with three songs is three times as likely
    // to be picked as one with a single song.
    for (const MusicData& song : MusicListDataMgr::Instance()->ChatMusicList())
        if (std::find(met.begin(), met.end(), song.singer) == met.end()) strangers.push_back(&song);
    if (strangers.empty()) {
        // Every singer has been chatted with: nothing to announce.
        Close();
        return;
    }
    // Copied into the member because OnOpenRoom still needs the song after the panel has closed.
    m_ChatMusicData = *strangers[static_cast<size_t>(Tools::SysRandom(0, static_cast<int>(strangers.size())))];
    const ChatGreetingTable& greeting = ChatDataMgr::Instance()->OnGetRandomGreetStr();
    if (engine::Image* head = m_Ctrl->HeadImage) {
        // Saved only once: on a later opening the image may hold another singer's cover instead of
        // the template's picture.
        if (!m_SourceHead) m_SourceHead = head->GetSprite();
        // Capturing this relies on ShowChatCover testing m_Alive before it calls back; m_Showing
        // then rejects a panel that is closed but still exists.
        ShowChatCover(head, m_SourceHead, m_ChatMusicData, m_Alive, [this](engine::SpritePtr sprite) {
            if (m_Showing && m_Ctrl && m_Ctrl->HeadImage) m_Ctrl->HeadImage->SetSprite(std::move(sprite));
        });
    }
    if (m_Ctrl->SingerText) m_Ctrl->SingerText->OnInit(m_ChatMusicData.singer, GlobalEnum::TextAnchorType::Left);
    if (m_Ctrl->MessageText) m_Ctrl->MessageText->OnInit(greeting.lang_id);
    ShowAnim();
}

void ChatNotificationPanel::ShowAnim() {
    m_Showing = true;
    if (engine::RectTransform* card = m_Ctrl->Rect) {
        // An unfinished slide is stopped before the card returns to its start, or both would move
        // it. The new one changes y and keeps x.
        engine::Tweens::Kill(card);
        card->SetAnchoredPosition(m_SourceAnchoredPos);
        engine::Tweens::To([card] { return card->AnchoredPosition().y; },
                           [card](float y) { card->SetAnchoredPosition({card->AnchoredPosition().x, y}); },
                           m_TagetAnchoredPos.y, kSlideSeconds)
            .SetTarget(card);
    }
    if (TimeMgr* timers = TimeMgr::Instance())
        timers->AddTask(kShowSeconds, false, engine::MakeAction<&ChatNotificationPanel::OnCloseSelf>(this));
    EffectsAudioMgr::Instance()->Play(ToString(GlobalEnum::EffectAudioName::Receive_messenger));
}

void ChatNotificationPanel::BindBtn(bool attach) {
    // m_Bound keeps the listener single and lets Close call this even if nothing was attached.
    if (!m_Ctrl || attach == m_Bound) return;
    m_Bound = attach;
    const auto action = engine::MakeAction<&ChatNotificationPanel::OnChatBtn>(this);
    if (attach)
        UIEvent::AddListener(m_Ctrl->ChatBtn, EventTriggerType::PointerClick, action);
    else
        UIEvent::RemoveListener(m_Ctrl->ChatBtn, EventTriggerType::PointerClick, action);
}

void ChatNotificationPanel::OnCloseSelf() { Close(); }

void ChatNotificationPanel::OnChatBtn(engine::PointerEventData&) {
    if (!m_Showing) return;
    // The singer is recorded before closing, so the next notification will not offer them again.
    ChatDataMgr::Instance()->OnSetSingerList(m_ChatMusicData.singer);
    Close(engine::MakeAction<&ChatNotificationPanel::OnOpenRoom>(this));
}

void ChatNotificationPanel::OnOpenRoom() {
    if (UIManager* mgr = UIManager::Instance()) mgr->OpenPanel<ChatRoomPanel>(std::make_shared<ChatRoomPanelParam>(m_ChatMusicData));
}

void ChatNotificationPanel::Close(engine::Action<> callBack) {
    BindBtn(false);
    m_Showing = false;
    // A tap can close the panel before the timer fires; left running, it would cut the next
    // notification short.
    if (TimeMgr* timers = TimeMgr::Instance()) timers->RemoveTask(engine::MakeAction<&ChatNotificationPanel::OnCloseSelf>(this));
    if (m_Ctrl && m_Ctrl->Rect) engine::Tweens::Kill(m_Ctrl->Rect);
    UIBasePanel::Close(std::move(callBack));
}

}  // namespace dravo
