#pragma once
// The song-loading screen: starts the level load, follows its real progress under the song's name,
// singer and turning cover, and hands over to the in-game panel when the load completes.
#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "data/MusicData.h"
#include "engine/core/Delegate.h"
#include "engine/ui/Sprite.h"
#include "ui/UIBasePanel.h"
#include "ui/UIBasePanelCtrl.h"
#include "ui/UIOpenParameterBase.h"

namespace engine {
class Image;
class RectTransform;
class Text;
}  // namespace engine

namespace dravo {

class MusicLoadPanelCtrl : public UIBasePanelCtrl {
public:
    explicit MusicLoadPanelCtrl(const nlohmann::json& f = nlohmann::json::object());
    engine::Text* MusicNameText = nullptr;
    engine::Text* SingerNameText = nullptr;
    engine::Text* ProgressNumText = nullptr;
    engine::RectTransform* ProgressRect = nullptr;
    engine::RectTransform* ProgressBgRect = nullptr;
    engine::Image* MusicIconImage = nullptr;
};

class MusicLoadPanelParam : public UIOpenParameterBase {
public:
    // Run when the panel opens: the level load.
    engine::Action<> OpenAction;
    // The song; a device song has id 0 and its file name as name.
    MusicData Data;
};

class MusicLoadPanel : public UIBasePanel {
public:
    // Opens the in-game panel for the loaded song once this panel has closed. The in-game panel
    // sets it; until then the hand-over has nowhere to go.
    static inline std::function<void(const MusicData&)> OpenPlayingPanel;

    explicit MusicLoadPanel(UIOpenParameterPtr param);

    void OnOpen(UIOpenParameterPtr param) override;
    void Close(engine::Action<> callBack = {}) override;

    // Progress text and bar for num (0 to 1), then the dots move on.
    void LoadingProgress(float num);
    void UpdateLoading();
    // Every 0.02 s: one degree further round, 50 degrees a second.
    void RotateIcon();
    // The load has completed: close, then open the in-game panel.
    void OnCloseLoadingPanel();
    // A failed song falls back to the first one: its load starts again from nothing.
    void OnChangeDefaultLevel(int musicId);
    // The load ended as failed: the notice where the progress was, then back to the main panel (and
    // the device-music list over it for a device song).
    void OnLoadFailed();
    bool ShowsLoadFailure() const { return m_LoadFailed; }
    // How long the notice stays before the main panel opens.
    static constexpr float kLoadFailedNoticeSeconds = 3.0f;

    const std::string& ProgressText() const { return m_ProgressText; }
    int StrIndex() const { return m_StrIndex; }
    const MusicData* Data() const { return m_Param ? &m_Param->Data : nullptr; }
    const engine::SpritePtr& SourceIcon() const { return m_SourceIcon; }

    static void RegisterTypes();

private:
    void OnProgressEvent(float num) { LoadingProgress(num); }
    void ShowTitle(engine::Text* text, const std::string& value);
    void RequestCover(const MusicData& data);
    void HandOver();
    void LeaveFailedLoad();
    void ShowNotice(bool on);

    bool m_LoadFailed = false;
    int m_StrIndex = 0;
    std::string m_ProgressText;
    int m_StrMaxLength = 6;
    engine::SpritePtr m_SourceIcon;
    MusicLoadPanelCtrl* m_Ctrl = nullptr;
    std::shared_ptr<MusicLoadPanelParam> m_Param;
    // Bumped on every open and close: a cover that arrives for an earlier opening is not shown.
    std::shared_ptr<int> m_Opening = std::make_shared<int>(0);
};

}  // namespace dravo
