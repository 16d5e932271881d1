#pragma once
// The rating panel: a row of five stars. Tapping a star lights it and those before it, then closes
// the panel; the fifth star, while the game has not been rated, also opens the game's store page and
// records the rating, so the store page opens once. Opened from the settings page (without a
// parameter) and on the way home from the settlement (with a close action).
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Delegate.h"
#include "engine/ui/PointerEventData.h"
#include "ui/UIBasePanel.h"
#include "ui/UIBasePanelCtrl.h"
#include "ui/UIOpenParameterBase.h"

namespace dravo {

class ButtonTransition;
class UIButton;

class EvaluationPanelParam : public UIOpenParameterBase {
public:
    EvaluationPanelParam() = default;
    explicit EvaluationPanelParam(engine::Action<> closeAction) : CloseAction(std::move(closeAction)) {}
    // Run when the panel closes; may be empty.
    engine::Action<> CloseAction;
};

// Template fields: "CloseBtn", "NotNowBtn" (optional, closes too) and "StarToggleList", the paths of
// the star toggles in order (two-look switches with distinct names).
class EvaluationPanelCtrl : public UIBasePanelCtrl {
public:
    explicit EvaluationPanelCtrl(const nlohmann::json& f = nlohmann::json::object());

    UIButton* CloseBtn = nullptr;
    UIButton* NotNowBtn = nullptr;
    std::vector<ButtonTransition*> StarToggleList;

    void Awake() override;

private:
    std::vector<std::string> m_StarPaths;
};

class EvaluationPanel : public UIBasePanel {
public:
    // The lowest star index that counts as a top rating.
    static constexpr int m_StarNum = 4;

    explicit EvaluationPanel(UIOpenParameterPtr param);

    void OnOpen(UIOpenParameterPtr param) override;
    void Close(engine::Action<> callBack = {}) override;

    void OnStarToggle(engine::PointerEventData& e);
    // Lights stars 0 to k and, for a top rating not yet recorded, opens the store page; then closes.
    void OnStar(int k);
    void OnCloseBtn(engine::PointerEventData&) { Close(); }

    EvaluationPanelCtrl* Ctrl() const { return m_Ctrl; }

private:
    void Bind(bool bind);

    EvaluationPanelCtrl* m_Ctrl = nullptr;
    engine::Action<> m_CloseAction;
    bool m_Bound = false;
    bool m_Mirrored = false;  // laid out from the right, for Arabic
};

}  // namespace dravo
