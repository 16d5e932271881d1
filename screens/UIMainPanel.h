#pragma once
// The home screen: a title bar with the player's diamonds and stars over one of five pages (song
// list, skin store, settings, search, chat) and a bar of four tabs. Opened after start-up for a
// returning player, from the settlement's home button, when the player leaves a run from its ready
// screen and when the chat room closes; it closes itself when a song starts or the chat room takes
// over.
#include <memory>

#include "core/GlobalEnum.h"
#include "engine/core/Delegate.h"
#include "engine/ui/PointerEventData.h"
#include "ui/UIBasePanel.h"
#include "ui/UIOpenParameterBase.h"

namespace dravo {

struct AudioFile;
class UIMainPanelCtrl;

class UIMainPanelParam : public UIOpenParameterBase {
public:
    UIMainPanelParam() = default;
    UIMainPanelParam(GlobalEnum::MainPanelType type, engine::Action<> openAction)
        : MainPanelType(type), OpenAction(std::move(openAction)) {}
    // Only ChatPanel is acted on; any other page shows the song list.
    GlobalEnum::MainPanelType MainPanelType = GlobalEnum::MainPanelType::MusicList;
    // Run once the screen has opened; may be empty.
    engine::Action<> OpenAction;
};

class UIMainPanel : public UIBasePanel {
public:
    explicit UIMainPanel(UIOpenParameterPtr param);
    static void RegisterTypes();
    // The chat notification shown over the song list; installed by the chat screens. Without them,
    // the panel of that name is opened when one is built in.
    static inline engine::Action<> OpenChatNotificationPanel;

    void OnOpen(UIOpenParameterPtr param) override;
    void Close(engine::Action<> callBack = {}) override;

    // Shows one page, hides the other four and gives the tabs their looks.
    void OnSetPanelType(GlobalEnum::MainPanelType type);
    // The chat dot: shown while fewer than 20 singers have been chatted with.
    void OnChatPoint();
    static bool ChatPointShown(size_t singersChattedWith) { return singersChattedWith < 20; }

    // Event handlers.
    void OnOpenSearchPanel();
    void OnCloseSearchPanel();
    void OnChangeLevel(int id);
    void OnCloseMainPanelNotify();
    void OnGoToLocalMusicNotify(AudioFile file);

    UIMainPanelCtrl* Ctrl() const { return m_Ctrl; }
    const std::shared_ptr<UIMainPanelParam>& Param() const { return m_Param; }

private:
    template <GlobalEnum::MainPanelType Type>
    void OnTab(engine::PointerEventData&) {
        OnSetPanelType(Type);
    }
    void BindTabs(bool attach);
    void OnStatusBarOffset();
    void CloseSelf();

    UIMainPanelCtrl* m_Ctrl = nullptr;
    std::shared_ptr<UIMainPanelParam> m_Param;
    bool m_TabsBound = false;
};

}  // namespace dravo
