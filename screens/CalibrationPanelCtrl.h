#pragma once
// The widgets of the audio offset calibration: the pulsing beat disc, the three status lines, the
// offset with its 1 ms buttons, and the start and done buttons. Its frame drives the panel's session.
#include <functional>

#include <nlohmann/json.hpp>

#include "ui/UIBasePanelCtrl.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace dravo {

class UIButton;

class CalibrationPanelCtrl : public UIBasePanelCtrl {
public:
    explicit CalibrationPanelCtrl(const nlohmann::json& f = nlohmann::json::object());

    engine::GameObject* BeatDisc = nullptr;
    engine::GameObject* Listening = nullptr;
    engine::GameObject* Measured = nullptr;
    engine::GameObject* TooFew = nullptr;
    engine::Text* OffsetValue = nullptr;
    UIButton* MinusBtn = nullptr;
    UIButton* PlusBtn = nullptr;
    UIButton* StartBtn = nullptr;
    UIButton* DoneBtn = nullptr;

    // Called every frame while the panel shows.
    std::function<void()> OnFrame;

    void Update() override;
};

}  // namespace dravo
