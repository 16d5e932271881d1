#pragma once
// One of the chat room's question buttons. Pressed, it sends its question into the conversation
// (OnChatSendQuestionNotify) and, after the singer's pause of 0.2 to 0.6 s, the singer's answer
// (OnChatSendAnswerNotify). It answers one press only; the room offers new questions after the answer.
//
// Template fields: "m_Btn" (the button), "m_Text" (a Text with LocalTextCommon).
#include <optional>

#include <nlohmann/json.hpp>

#include "data/ChatData.h"
#include "engine/scene/Component.h"
#include "engine/ui/PointerEventData.h"

namespace dravo {

class LocalTextCommon;
class UIButton;

class ChatRoomQuestionItem : public engine::Component {
public:
    // The singer's pause before answering, in milliseconds (both ends included).
    static constexpr int kMinAnswerDelayMs = 200;
    static constexpr int kMaxAnswerDelayMs = 600;

    ChatRoomQuestionItem() = default;
    explicit ChatRoomQuestionItem(const nlohmann::json& fields) : m_Fields(fields) {}

    UIButton* m_Btn = nullptr;
    LocalTextCommon* m_Text = nullptr;
    std::optional<ChatDataTable> m_Data;

    // Offers a question; nothing hides the item.
    void OnInit(const std::optional<ChatDataTable>& data);
    void OnBtn(engine::PointerEventData&);
    // The singer's answer to the question asked.
    void OnSendAnswer();
    bool Interactable() const;
    // The delay drawn for the last question asked, in seconds.
    float LastAnswerDelay() const { return m_LastDelay; }

    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void BindBtn(bool attach);
    nlohmann::json m_Fields = nlohmann::json::object();
    bool m_Bound = false;
    float m_LastDelay = 0.0f;
    int m_PendingAnswer = 0;
};

}  // namespace dravo
