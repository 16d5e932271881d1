/*
 * Fills the widget pointers in two stages: the constructor ties template field names to members,
 * and Awake then walks the children of one bound node to build the list of question buttons.
 */
#include "screens/ChatRoomPanelCtrl.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "screens/ChatRoomContentScroll.h"
#include "screens/ChatRoomQuestionItem.h"
#include "ui/TextAutoScrolling.h"
#include "ui/UIButton.h"

namespace dravo {

ChatRoomPanelCtrl::ChatRoomPanelCtrl(const nlohmann::json& f) : UIBasePanelCtrl(f) {
    Bind("ClsoeBtn", ClsoeBtn);
    Bind("HeadImage", HeadImage);
    Bind("SingerText", SingerText);
    Bind("QuestionParentObj", QuestionParentObj);
    Bind("QuestionItemList", m_QuestionItemRoot);
    Bind("PlayBtn", PlayBtn);
    Bind("ChatScroll", ChatScroll);
    Bind("ChatScrollRect", ChatScrollRect);
}

void ChatRoomPanelCtrl::Awake() {
    UIBasePanelCtrl::Awake();
    // Cleared first so that a second Awake does not list the buttons twice; without the root node
    // the list stays empty.
    QuestionItemList.clear();
    if (!m_QuestionItemRoot) return;
    for (engine::Transform* child : m_QuestionItemRoot->GetTransform().Children())
        if (auto* item = child->GetGameObject()->GetComponent<ChatRoomQuestionItem>()) QuestionItemList.push_back(item);
}

}  // namespace dravo
