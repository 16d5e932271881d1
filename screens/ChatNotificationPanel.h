#pragma once
// The chat toast: a card that slides down from the top with a greeting from a singer the player has
// not chatted with yet, and closes itself after 3 s. Tapping it opens that singer's chat room. The
// main panel opens it when it opens without a parameter, the settlement in its two cases; either
// closes it when it closes (OnCloseChatNotificationNotify). With every singer chatted with, it
// closes at once without showing.
#include <memory>

#include "data/MusicData.h"
#include "engine/tween/Tween.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/Sprite.h"
#include "glm/glm.hpp"
#include "ui/UIBasePanel.h"

namespace dravo {

class ChatNotificationPanelCtrl;

class ChatNotificationPanel : public UIBasePanel {
public:
    static constexpr float kShowSeconds = 3.0f;
    static constexpr float kSlideSeconds = 0.5f;

    explicit ChatNotificationPanel(UIOpenParameterPtr param);
    ~ChatNotificationPanel() override { *m_Alive = false; }

    glm::vec2 m_SourceAnchoredPos{0.0f, 130.0f};
    glm::vec2 m_TagetAnchoredPos{0.0f, -158.0f};
    MusicData m_ChatMusicData;

    void OnOpen(UIOpenParameterPtr param) override;
    void Close(engine::Action<> callBack = {}) override;

    // The 3 s task's callback and the close event's handler.
    void OnCloseSelf();
    void OnChatBtn(engine::PointerEventData&);
    bool Showing() const { return m_Showing; }

private:
    void OnInitPanel();
    void ShowAnim();
    void BindBtn(bool attach);
    void OnOpenRoom();

    ChatNotificationPanelCtrl* m_Ctrl = nullptr;
    engine::SpritePtr m_SourceHead;
    bool m_Bound = false;
    bool m_Showing = false;
    std::shared_ptr<bool> m_Alive = std::make_shared<bool>(true);
};

}  // namespace dravo
