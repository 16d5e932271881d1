#pragma once
// The short notice a screen shows when the player asked for a rewarded advert and none is ready. It
// empties its countdown image over m_CountdownTimer seconds and then closes itself; it needs no input.
#include <nlohmann/json.hpp>

#include "engine/time/Time.h"
#include "ui/UIBasePanel.h"
#include "ui/UIBasePanelCtrl.h"

namespace engine {
class Image;
}

namespace dravo {

class TipsPanelCtrl : public UIBasePanelCtrl {
public:
    explicit TipsPanelCtrl(const nlohmann::json& f = nlohmann::json::object()) : UIBasePanelCtrl(f) {
        Bind("CountDownImage", CountDownImage);
    }
    // Drawn with a fill amount: full when the notice opens, empty when it goes.
    engine::Image* CountDownImage = nullptr;
};

class NoAdvertisingTipsPanel : public UIBasePanel {
public:
    explicit NoAdvertisingTipsPanel(UIOpenParameterPtr param);

    void OnOpen(UIOpenParameterPtr param) override;
    void Close(engine::Action<> callBack = {}) override;

    // On every timer step: less time left, less of the image filled; closes at nothing left.
    void Countdown();

    float CountdownTimer = 0.0f;

    static void RegisterTypes();

private:
    TipsPanelCtrl* m_Ctrl = nullptr;
    float m_CountdownTimer = 1.5f;
    engine::Ticks m_OpenedAt = 0;  // fixed-step time when the notice opened
};

}  // namespace dravo
