/*
 * Turns one press into two events: the question at once and the answer later, through a TimeMgr
 * task. OnInit stores the row and binds the click, OnBtn broadcasts the question and locks the
 * button, and OnSendAnswer delivers the id held in m_PendingAnswer. OnDisable removes the listener
 * and cancels a waiting answer.
 */
#include "screens/ChatRoomQuestionItem.h"

#include "audio/EffectsAudioMgr.h"
#include "core/GlobalEnum.h"
#include "core/TimeMgr.h"
#include "core/Tools.h"
#include "core/events/EventManager.h"
#include "engine/scene/GameObject.h"
#include "ui/LocalTextCommon.h"
#include "ui/UIButton.h"
#include "ui/UIEvent.h"
#include "ui/UINodeRef.h"

namespace dravo {

void ChatRoomQuestionItem::Awake() {
    m_Btn = UINodeRef::Resolve<UIButton>(GetGameObject(), m_Fields, "m_Btn");
    // Without a button from the "m_Btn" field, the one on the item's own node is used.
    if (!m_Btn) m_Btn = GetGameObject()->GetComponent<UIButton>();
    m_Text = UINodeRef::Resolve<LocalTextCommon>(GetGameObject(), m_Fields, "m_Text");
}

void ChatRoomQuestionItem::OnInit(const std::optional<ChatDataTable>& data) {
    m_Data = data;
    if (!data) {
        BindBtn(false);
        GetGameObject()->SetActive(false);
        return;
    }
    GetGameObject()->SetActive(true);
    if (m_Text) m_Text->OnInit(data->question_lang);
    if (m_Btn) m_Btn->SetInteractable(true);
    BindBtn(true);
}

void ChatRoomQuestionItem::BindBtn(bool attach) {
    // m_Bound keeps the listener single: OnInit may run again on an item that is already bound.
    if (attach == m_Bound) return;
    m_Bound = attach;
    const auto action = engine::MakeAction<&ChatRoomQuestionItem::OnBtn>(this);
    if (attach)
        UIEvent::AddListener(m_Btn, EventTriggerType::PointerClick, action);
    else
        UIEvent::RemoveListener(m_Btn, EventTriggerType::PointerClick, action);
}

bool ChatRoomQuestionItem::Interactable() const { return m_Btn && m_Btn->Interactable(); }

void ChatRoomQuestionItem::OnBtn(engine::PointerEventData&) {
    if (!m_Data || !Interactable()) return;
    EffectsAudioMgr::Instance()->Play(ToString(GlobalEnum::EffectAudioName::send_messnger));
    // Copied before the broadcast, so a row replaced later does not change the answer already on
    // its way.
    m_PendingAnswer = m_Data->answer_lang;
    EventManager::OnChatSendQuestionNotify.BroadCastEvent(m_Data->question_lang);
    // Only this question is asked: the others stay open until the answer brings new ones.
    BindBtn(false);
    if (m_Btn) m_Btn->SetInteractable(false);
    // The + 1 is there so that 600 ms can be drawn too; a draw of 350 gives 0.35 s.
    m_LastDelay = static_cast<float>(Tools::SysRandom(kMinAnswerDelayMs, kMaxAnswerDelayMs + 1)) / 1000.0f;
    if (TimeMgr* timers = TimeMgr::Instance())
        timers->AddTask(m_LastDelay, false, engine::MakeAction<&ChatRoomQuestionItem::OnSendAnswer>(this));
}

void ChatRoomQuestionItem::OnSendAnswer() {
    // Zeroed before the broadcast, so a listener finds nothing pending; 0 stands for no answer and
    // is not sent.
    const int answer = m_PendingAnswer;
    m_PendingAnswer = 0;
    if (answer != 0) EventManager::OnChatSendAnswerNotify.BroadCastEvent(answer);
}

// A room closed before the singer answered drops the answer with it.
void ChatRoomQuestionItem::OnDisable() {
    BindBtn(false);
    if (TimeMgr* timers = TimeMgr::Instance()) timers->RemoveTask(engine::MakeAction<&ChatRoomQuestionItem::OnSendAnswer>(this));
    m_PendingAnswer = 0;
}

void ChatRoomQuestionItem::OnDestroy() { OnDisable(); }

}  // namespace dravo
