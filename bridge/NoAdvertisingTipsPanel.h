#pragma once
// The short notice a screen shows when the player asked for a rewarded advert and none is ready. It
// empties its countdown image over m_CountdownTimer seconds and then closes itself; it needs no input.
// Opened with a TipsPanelParam it shows another text of the language table for as long as asked
// (the game's own notices, such as a start that will not be saved), without the banner.
#include <nlohmann/json.hpp>

#include "engine/time/Time.h"
#include "ui/UIBasePanel.h"
#include "ui/UIBasePanelCtrl.h"
#include "ui/UIOpenParameterBase.h"

namespace engine {
class Image;
}

namespace dravo {

class LocalTextCommon;

class TipsPanelCtrl : public UIBasePanelCtrl {
public:
    explicit TipsPanelCtrl(const nlohmann::json& f = nlohmann::json::object());
    // Drawn with a fill amount: full when the notice opens, empty when it goes.
    engine::Image* CountDownImage = nullptr;
    // The notice's text.
    LocalTextCommon* Message = nullptr;
};

// A notice of the game's own: the language-table row to show and how long it stays.
class TipsPanelParam : public UIOpenParameterBase {
public:
    int TextId = 0;
    float Seconds = 5.0f;
};

class NoAdvertisingTipsPanel : public UIBasePanel {
public:
    explicit NoAdvertisingTipsPanel(UIOpenParameterPtr param);

    void OnOpen(UIOpenParameterPtr param) override;
    void Close(engine::Action<> callBack = {}) override;

    // On every timer step: less time left, less of the image filled; closes at nothing left.
    void Countdown();

    float CountdownTimer = 0.0f;
    // The row the notice shows now.
    int TextId() const { return m_TextId; }

    static void RegisterTypes();

private:
    TipsPanelCtrl* m_Ctrl = nullptr;
    float m_CountdownTimer = 1.5f;
    float m_Lifetime = 1.5f;  // this opening's: m_CountdownTimer, or the given notice's time
    int m_TextId = 0;
    bool m_ShowsBanner = false;
    engine::Ticks m_OpenedAt = 0;  // fixed-step time when the notice opened
};

}  // namespace dravo
