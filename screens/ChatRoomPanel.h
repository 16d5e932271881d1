#pragma once
// The chat room: a conversation with one singer. The singer greets; the player asks one of up to
// three questions, the singer answers after a short pause, and new questions are offered until five
// have been answered (or the chat table's rows run out). Then a play button offers one of the
// singer's songs, unlocked for the player, and starts its run. Closing the room goes back to the
// main panel's chat page with the current song's music playing again.
//
// Opened with a ChatRoomPanelParam (the singer's song) from the chat page and the chat toast.
#include <memory>
#include <vector>

#include "data/ChatData.h"
#include "data/MusicData.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/Sprite.h"
#include "ui/UIBasePanel.h"
#include "ui/UIOpenParameterBase.h"

namespace dravo {

class ChatRoomPanelCtrl;

class ChatRoomPanelParam : public UIOpenParameterBase {
public:
    ChatRoomPanelParam() = default;
    explicit ChatRoomPanelParam(::dravo::MusicData music) : MusicData(std::move(music)) {}
    ::dravo::MusicData MusicData;
};

class ChatRoomPanel : public UIBasePanel {
public:
    static constexpr int kExchanges = 5;

    explicit ChatRoomPanel(UIOpenParameterPtr param);
    ~ChatRoomPanel() override { *m_Alive = false; }

    std::vector<ChatDataTable> m_ChatDataList;
    std::vector<ChatDataTable> m_ItemDataList;
    int m_ItemCount = 3;
    bool m_IsPlay = false;

    void OnOpen(UIOpenParameterPtr param) override;
    void Close(engine::Action<> callBack = {}) override;

    // Offers up to m_ItemCount of the rows still to be asked.
    void OnRefreshQuestions();
    void OnChatSendAnswerNotify(int answerLang);
    void OnCloseBtn(engine::PointerEventData&);
    void OnPlayBtn(engine::PointerEventData&);

    const ::dravo::MusicData& Singer() const { return m_Music; }
    bool ConversationOver() const { return m_Over; }
    ChatRoomPanelCtrl* Ctrl() const { return m_Ctrl; }

private:
    void OnConversationOver();
    void BindButtons(bool attach);
    void OnCover(engine::SpritePtr sprite);
    void OnPlayClosed();
    void OnCloseClosed();
    static void StopMusic();

    ChatRoomPanelCtrl* m_Ctrl = nullptr;
    ::dravo::MusicData m_Music;
    engine::SpritePtr m_SourceHead;
    bool m_Bound = false;
    bool m_Over = false;
    int m_PlayMusicId = 0;
    std::shared_ptr<bool> m_Alive = std::make_shared<bool>(true);
};

}  // namespace dravo
