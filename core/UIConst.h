#pragma once
// Panel names. Each equals its panel's class name and is also the name of the panel's template asset.
#include <array>
#include <string_view>

namespace dravo {

struct UIConst {
    static constexpr const char* UIMainPanel = "UIMainPanel";
    static constexpr const char* LoadingPanel = "LoadingPanel";
    static constexpr const char* SettlementPanel = "SettlementPanel";
    static constexpr const char* PlayingPanel = "PlayingPanel";
    static constexpr const char* DebuggingPanel = "DebuggingPanel";
    static constexpr const char* MusicLoadPanel = "MusicLoadPanel";
    static constexpr const char* NoAdvertisingTipsPanel = "NoAdvertisingTipsPanel";
    static constexpr const char* EvaluationPanel = "EvaluationPanel";
    static constexpr const char* CardsPanel = "CardsPanel";
    static constexpr const char* LanguagePanel = "LanguagePanel";
    static constexpr const char* ChatRoomPanel = "ChatRoomPanel";
    static constexpr const char* ChatNotificationPanel = "ChatNotificationPanel";
    static constexpr const char* LocalSearchPanel = "LocalSearchPanel";

    // Every panel name, for checks that walk them all (templates present, names unique).
    static constexpr std::array<std::string_view, 13> All{
        UIMainPanel, LoadingPanel, SettlementPanel, PlayingPanel, DebuggingPanel,
        MusicLoadPanel, NoAdvertisingTipsPanel, EvaluationPanel, CardsPanel, LanguagePanel,
        ChatRoomPanel, ChatNotificationPanel, LocalSearchPanel,
    };
};

}  // namespace dravo
