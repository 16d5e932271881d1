#pragma once
// The widgets of the chat room: its close button, the singer's picture and name, the question area
// with its question buttons, the play button shown when the conversation is over, and the message
// list with its rectangle.
#include <vector>

#include <nlohmann/json.hpp>

#include "ui/UIBasePanelCtrl.h"

namespace engine {
class GameObject;
class Image;
class RectTransform;
}  // namespace engine

namespace dravo {

class ChatRoomContentScroll;
class ChatRoomQuestionItem;
class TextAutoScrolling;
class UIButton;

class ChatRoomPanelCtrl : public UIBasePanelCtrl {
public:
    explicit ChatRoomPanelCtrl(const nlohmann::json& f = nlohmann::json::object());

    UIButton* ClsoeBtn = nullptr;
    engine::Image* HeadImage = nullptr;
    TextAutoScrolling* SingerText = nullptr;
    engine::GameObject* QuestionParentObj = nullptr;
    // The question buttons: the ChatRoomQuestionItem children of the "QuestionItemList" node, in order.
    std::vector<ChatRoomQuestionItem*> QuestionItemList;
    UIButton* PlayBtn = nullptr;
    ChatRoomContentScroll* ChatScroll = nullptr;
    engine::RectTransform* ChatScrollRect = nullptr;

    void Awake() override;

private:
    engine::GameObject* m_QuestionItemRoot = nullptr;
};

}  // namespace dravo
