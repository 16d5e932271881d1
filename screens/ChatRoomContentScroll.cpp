/*
 * Holds the conversation and shows it through a recycling list. Question and answer events each
 * append a message, reload the list to its end and schedule a second reload. CellForRow hands the
 * bubble a reference to the stored message, the bubble writes its measured size there, and
 * CellSize returns it on the next reload. Enabling subscribes to the events and adds a greeting if
 * the conversation is empty; disabling unsubscribes, cancels the pending reload and drops the
 * messages.
 */
#include "screens/ChatRoomContentScroll.h"

#include "core/TimeMgr.h"
#include "core/events/EventManager.h"
#include "data/ChatDataMgr.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RecyclingListView.h"
#include "engine/ui/RectMask2D.h"
#include "ui/ListCellTemplate.h"
#include "ui/UINodeRef.h"

namespace dravo {

ChatRoomContentScroll::ChatRoomContentScroll(const nlohmann::json& fields) : m_Fields(fields) {
    for (auto [key, out] : {std::pair{"m_Item", &m_Item}, std::pair{"m_SingerItem", &m_SingerItem}})
        if (auto it = fields.find(key); it != fields.end() && it->is_string()) *out = it->get<std::string>();
}

// Before the first frame: the list and its data source (the enable that follows fills it).
void ChatRoomContentScroll::Awake() {
    engine::GameObject* view = UINodeRef::Resolve<engine::GameObject>(GetGameObject(), m_Fields, "m_Scroll");
    if (!view) view = GetGameObject();
    if (!view->GetComponent<engine::RectMask2D>()) view->AddComponent<engine::RectMask2D>();
    m_Scroll = view->GetComponent<engine::RecyclingListView>();
    if (!m_Scroll) m_Scroll = view->AddComponent<engine::RecyclingListView>();
    m_Scroll->SetDataSource(this);
}

void ChatRoomContentScroll::OnEnable() {
    // Subscribed before the greeting is added; the greeting itself goes straight to AddMessage and
    // raises no event.
    Listen(true);
    if (m_Data.empty()) {
        // The greeting is shown as every message is: first unmeasured, then at its height.
        AddMessage(ChatRoomItemData::kSinger, ChatDataMgr::Instance()->RandomGreetTable().lang_id);
        return;
    }
    OnReloadToEnd();
}

void ChatRoomContentScroll::OnDisable() {
    Listen(false);
    // A second reload still pending from AddMessage would otherwise run on a list that has been
    // disabled.
    if (TimeMgr* timers = TimeMgr::Instance()) timers->RemoveTask(engine::MakeAction<&ChatRoomContentScroll::OnReloadToEnd>(this));
    // Cleared before the reload, so that CellCount answers 0 during it.
    m_Data.clear();
    // The cells go too: a bubble must not keep a message that is gone.
    if (m_Scroll && !m_Scroll->IsDestroyed()) m_Scroll->ReloadData();
}

void ChatRoomContentScroll::OnDestroy() {
    Listen(false);
    if (TimeMgr* timers = TimeMgr::Instance()) timers->RemoveTask(engine::MakeAction<&ChatRoomContentScroll::OnReloadToEnd>(this));
    if (m_Scroll && !m_Scroll->IsDestroyed()) m_Scroll->SetDataSource(nullptr);
}

void ChatRoomContentScroll::Listen(bool attach) {
    // A call that changes nothing returns here, so OnDisable followed by OnDestroy unsubscribes
    // once and a handler is not added twice.
    if (attach == m_Listening) return;
    m_Listening = attach;
    // Removal passes a newly made action for the same method and object; the one used for adding
    // is not kept.
    const auto question = engine::MakeAction<&ChatRoomContentScroll::OnChatSendQuestionNotify>(this);
    const auto answer = engine::MakeAction<&ChatRoomContentScroll::OnChatSendAnswerNotify>(this);
    if (attach) {
        EventManager::OnChatSendQuestionNotify.AddEventHandler(question);
        EventManager::OnChatSendAnswerNotify.AddEventHandler(answer);
    } else {
        EventManager::OnChatSendQuestionNotify.RemoveEventHandler(question);
        EventManager::OnChatSendAnswerNotify.RemoveEventHandler(answer);
    }
}

void ChatRoomContentScroll::OnChatSendQuestionNotify(int langId) { AddMessage(ChatRoomItemData::kPlayer, langId); }
void ChatRoomContentScroll::OnChatSendAnswerNotify(int langId) { AddMessage(ChatRoomItemData::kSinger, langId); }

void ChatRoomContentScroll::AddMessage(int dataType, int langId) {
    m_Data.push_back({dataType, langId});
    OnReloadToEnd();
    // The first reload lays the new row out unmeasured while its bubble measures itself; the
    // second gives the row the measured height.
    if (TimeMgr* timers = TimeMgr::Instance())
        timers->AddTask(kSecondReloadDelay, false, engine::MakeAction<&ChatRoomContentScroll::OnReloadToEnd>(this));
}

void ChatRoomContentScroll::OnReloadToEnd() {
    if (m_Scroll) m_Scroll->ReloadData(1.0f);
}

void ChatRoomContentScroll::SetHeadSprite(engine::SpritePtr sprite) {
    // Kept for bubbles filled later, which get it in CellForRow; the loop below covers only the
    // cells in use now.
    m_HeadSprite = std::move(sprite);
    if (!m_Scroll) return;
    for (engine::ListCell* cell : m_Scroll->ActiveCells())
        if (auto* singer = dynamic_cast<ChatRoomSingerItem*>(cell)) singer->SetHead(m_HeadSprite);
}

int ChatRoomContentScroll::CellCount(engine::RecyclingListView&) { return static_cast<int>(m_Data.size()); }

float ChatRoomContentScroll::CellSize(engine::RecyclingListView&, int index) {
    if (index < 0 || index >= static_cast<int>(m_Data.size())) return 0.0f;
    // Starts at kUnmeasuredHeight and changes when ChatRoomItem measures the message, which is why
    // a reload is needed after the measuring one.
    return m_Data[static_cast<size_t>(index)].Height;
}

engine::GameObject* ChatRoomContentScroll::CellForRow(engine::RecyclingListView& list, int index) {
    if (index < 0 || index >= static_cast<int>(m_Data.size())) return nullptr;
    // A reference and not a copy: OnInit keeps its address and writes the measured size through
    // it.
    ChatRoomItemData& message = m_Data[static_cast<size_t>(index)];
    // Any type other than kSinger gets the player's bubble.
    const bool singer = message.DataType == ChatRoomItemData::kSinger;
    engine::GameObject* obj = DequeueOrMakeCell(list, singer ? m_SingerItem : m_Item);
    if (!obj) return nullptr;
    if (singer) {
        if (auto* item = obj->GetComponent<ChatRoomSingerItem>()) {
            // Set at every fill, since a reused bubble may still show an earlier picture.
            item->SetHead(m_HeadSprite);
            item->OnInit(message);
        }
    } else if (auto* item = FindCellPart<ChatRoomItem>(obj)) {
        item->OnInit(message);
    }
    return obj;
}

}  // namespace dravo
