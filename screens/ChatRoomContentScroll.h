#pragma once
// The chat room's message list: a recycling list of bubbles, the singer's on the left and the
// player's on the right, each row as tall as its bubble. It starts with the singer's greeting, adds
// the player's question and the singer's answer as they are sent, and follows the newest message:
// a new message is shown at once in a row of the unmeasured height and, 0.05 s later, in a row of
// its measured height.
//
// Template fields: "m_Scroll" (the list's viewport; list view, scroll rect and clip mask are made
// there when the template has none), "m_Item", "m_SingerItem" (template names of the two bubbles).
#include <deque>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/scene/Component.h"
#include "engine/ui/ListDataSource.h"
#include "engine/ui/Sprite.h"
#include "screens/ChatRoomItem.h"

namespace engine {
class RecyclingListView;
}

namespace dravo {

class ChatRoomContentScroll : public engine::Component, public engine::IListDataSource {
public:
    static constexpr float kSecondReloadDelay = 0.05f;

    ChatRoomContentScroll() = default;
    explicit ChatRoomContentScroll(const nlohmann::json& fields);

    engine::RecyclingListView* m_Scroll = nullptr;
    std::string m_Item = "ChatRoomItem";
    std::string m_SingerItem = "ChatRoomSingerItem";
    // A deque, so a bubble's message stays where it is as messages are added.
    std::deque<ChatRoomItemData> m_Data;
    engine::SpritePtr m_HeadSprite;

    // The singer's picture for every singer bubble, shown at once on those in view.
    void SetHeadSprite(engine::SpritePtr sprite);
    void AddMessage(int dataType, int langId);
    void OnChatSendQuestionNotify(int langId);
    void OnChatSendAnswerNotify(int langId);
    // Reloads the list scrolled to its end.
    void OnReloadToEnd();

    int CellCount(engine::RecyclingListView& list) override;
    float CellSize(engine::RecyclingListView& list, int index) override;
    engine::GameObject* CellForRow(engine::RecyclingListView& list, int index) override;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Listen(bool attach);
    nlohmann::json m_Fields = nlohmann::json::object();
    bool m_Listening = false;
};

}  // namespace dravo
