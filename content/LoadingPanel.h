#pragma once
// The start-up loading screen. It starts the start-up load and shows a bar that runs on time, not on
// the load's progress: m_MinDuration seconds, stopped while the launch advert is up and then run out in
// the seconds its close gives. It closes once both the bar is full and the load has reported completion.
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Delegate.h"
#include "engine/tween/Tween.h"
#include "ui/UIBasePanel.h"
#include "ui/UIBasePanelCtrl.h"
#include "ui/UIOpenParameterBase.h"

namespace engine {
class RectTransform;
class Text;
}  // namespace engine

namespace dravo {

class LoadingPanelCtrl : public UIBasePanelCtrl {
public:
    explicit LoadingPanelCtrl(const nlohmann::json& f = nlohmann::json::object());
    engine::Text* ProgressNum = nullptr;  // the status text
    engine::RectTransform* ProgressBgRect = nullptr;
    engine::RectTransform* ProgressRect = nullptr;
};

class LoadingPanelParam : public UIOpenParameterBase {
public:
    // Run when the panel opens: the start-up load.
    engine::Action<> OpenAction;
    // Run when the panel closes: what follows the loading.
    engine::Action<> CloseAction;
    // Run when the panel opens: hides the black cover the game root keeps over the first frames.
    engine::Action<> HideCoverAction;
};

class LoadingPanel : public UIBasePanel {
public:
    explicit LoadingPanel(UIOpenParameterPtr param);
    ~LoadingPanel() override;

    void OnOpen(UIOpenParameterPtr param) override;
    void Close(engine::Action<> callBack = {}) override;

    // Every 0.1 s: the next run of dots and the progress.
    void UpdateLoading();
    // The bar from startNum to full over time seconds, replacing a running animation.
    void OnProgressAnimSeq(float startNum, float time);
    void OnLoadProgressNotify(float value);
    // Every second once the bar is full: closes as soon as the load has finished.
    void OnFinishAction();
    // 12 s after the launch advert opened: cancels it if it is still up.
    void OnClosePanelByTime();

    void OnLoadingFinishNotify();
    void OnPauseLoadingNotify();
    void OnLoadingFinishByTimeNotify(int time);

    float ProgressNum() const { return m_ProgressNum; }
    const std::string& ProgressText() const { return m_ProgressText; }
    int StrIndex() const { return m_StrIndex; }
    bool SplashClose() const { return m_SplashClose; }
    bool LoadingFinished() const { return m_OnLoadingFinish; }
    const engine::Sequence& Seq() const { return m_Seq; }

    // Makes the ctrl type known to templates (done by the constructor).
    static void RegisterTypes();

private:
    void OnBarFull();
    // The status text from the dot index and the progress, in the player's language.
    void ShowStatus();

    float m_ProgressNum = 0.0f;
    std::string m_ProgressText;
    int m_StrMaxLength = 6;
    int m_StrIndex = 0;
    float m_MinDuration = 12.0f;
    bool m_SplashClose = false;
    bool m_OnLoadingFinish = false;
    engine::Sequence m_Seq;
    LoadingPanelCtrl* m_Ctrl = nullptr;
    std::shared_ptr<LoadingPanelParam> m_Param;
};

}  // namespace dravo
