/*
 * Shows one singer in a reusable list row and opens their chat room on a tap. OnInit stores the
 * song, writes the name, asks for the cover and sets the dot from ChatDataMgr's singer list. OnBtn
 * hands the singer to the same manager, opens the room and then has the main panel closed. The
 * click listener follows the row's enabled state.
 */
#include "screens/ChatSingerItem.h"

#include <algorithm>

#include "audio/MusicAudioMgr.h"
#include "core/GlobalEnum.h"
#include "core/events/EventManager.h"
#include "data/ChatDataMgr.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "screens/ChatCover.h"
#include "screens/ChatRoomPanel.h"
#include "ui/LayoutMirror.h"
#include "ui/TextAutoScrolling.h"
#include "ui/UIButton.h"
#include "ui/UIEvent.h"
#include "ui/UIManager.h"
#include "ui/UINodeRef.h"

namespace dravo {

void ChatSingerItem::Awake() {
    engine::GameObject* root = GetGameObject();
    FollowsWritingDirection::Attach(root);
    m_Btn = UINodeRef::Resolve<UIButton>(root, m_Fields, "m_Btn");
    m_HeadIamge = UINodeRef::Resolve<engine::Image>(root, m_Fields, "m_HeadIamge");
    m_SingerText = UINodeRef::Resolve<TextAutoScrolling>(root, m_Fields, "m_SingerText");
    m_GreenPoint = UINodeRef::Resolve<engine::GameObject>(root, m_Fields, "m_GreenPoint");
    // The template's own picture is saved before a cover can replace it, since each OnInit passes
    // it to ShowChatCover.
    if (m_HeadIamge) m_SourceIcon = m_HeadIamge->GetSprite();
}

void ChatSingerItem::OnEnable() { BindBtn(true); }
void ChatSingerItem::OnDisable() { BindBtn(false); }

void ChatSingerItem::BindBtn(bool attach) {
    if (attach == m_Bound) return;
    m_Bound = attach;
    const auto action = engine::MakeAction<&ChatSingerItem::OnBtn>(this);
    if (attach)
        UIEvent::AddListener(m_Btn, EventTriggerType::PointerClick, action);
    else
        UIEvent::RemoveListener(m_Btn, EventTriggerType::PointerClick, action);
}

void ChatSingerItem::OnInit(const MusicData& data) {
    m_MusicData = data;
    m_HasMusic = true;
    if (m_SingerText) m_SingerText->OnInit(data.singer, GlobalEnum::TextAnchorType::Left);
    // The sprite may arrive after the row is gone. The destructor sets the flag to false, and the
    // lambda uses this without testing it, so it counts on ShowChatCover to check the flag.
    std::weak_ptr<bool> alive = m_Alive;
    // Captured by value for the reuse test: a row now showing cover 12 ignores the sprite it asked
    // for as cover 7.
    const int cover = data.cover;
    ShowChatCover(m_HeadIamge, m_SourceIcon, data, alive, [this, cover](engine::SpritePtr sprite) {
        // A row reused for another singer keeps that singer's picture.
        if (m_MusicData.cover == cover && m_HeadIamge) m_HeadIamge->SetSprite(std::move(sprite));
    });
    const std::vector<std::string>& met = ChatDataMgr::Instance()->SingerList();
    // Singers are matched by name, so rows with different songs of one singer share the same dot
    // state.
    if (m_GreenPoint) m_GreenPoint->SetActive(std::find(met.begin(), met.end(), data.singer) == met.end());
}

void ChatSingerItem::RefreshCellView() {
    // Running OnInit again rereads the singer list, so the dot is brought up to date; a row that
    // never had a song is left alone.
    if (m_HasMusic) OnInit(m_MusicData);
}

void ChatSingerItem::OnBtn(engine::PointerEventData&) {
    if (!m_HasMusic) return;
    ChatDataMgr* chat = ChatDataMgr::Instance();
    chat->OnGetRandomGreetStr();
    if (m_GreenPoint) m_GreenPoint->SetActive(false);
    chat->OnSetSingerList(m_MusicData.singer);
    if (UIManager* mgr = UIManager::Instance()) mgr->OpenPanel<ChatRoomPanel>(std::make_shared<ChatRoomPanelParam>(m_MusicData));
    if (MusicAudioMgr* player = MusicAudioMgr::Instance()) {
        player->StopAll();
        player->StopAllLoop();
    }
    // Sent last, once the room has been asked for and the music stopped.
    EventManager::OnCloseMainPanelNotify.BroadCastEvent();
}

}  // namespace dravo
