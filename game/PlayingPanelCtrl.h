#pragma once
// The widgets of the in-game panel, by screen. The three lists (star slots, full hearts, heart
// slots) are container nodes: their children, in order, are the entries.
#include <vector>

#include <nlohmann/json.hpp>

#include "ui/UIBasePanelCtrl.h"
#include "ui/UIButton.h"

namespace engine {
class Animator;
class GameObject;
class RectTransform;
class Text;
}  // namespace engine

namespace dravo {

class PlayingPanelCtrl : public UIBasePanelCtrl {
public:
    explicit PlayingPanelCtrl(const nlohmann::json& f = nlohmann::json::object());

    // Ready screen.
    engine::RectTransform* ReadyPanelImageObj = nullptr;
    engine::RectTransform* ReadyPanelTextObj = nullptr;
    UIButton* GameBeginBtn = nullptr;
    UIButton* ReadyPanelBackHomeBtn = nullptr;
    engine::RectTransform* GuideObj = nullptr;
    engine::Text* SongNameText = nullptr;
    engine::Text* BestScoreText = nullptr;
    engine::RectTransform* ReadyTitleImageObj = nullptr;
    engine::RectTransform* ReadyTitleTextObj = nullptr;
    UIButton* StoreBtn = nullptr;
    // The skin strip of the ready screen; the strip's component, when it has one, shows and hides it.
    engine::RectTransform* ReadyStorePanel = nullptr;
    engine::RectTransform* ReadyDownImageObj = nullptr;
    engine::RectTransform* ReadyDownTextObj = nullptr;

    // Playing screen.
    engine::RectTransform* PlayingPanelTitleImageRect = nullptr;
    engine::RectTransform* PlayingPanelTitleTextRect = nullptr;
    engine::RectTransform* PlayingPanelImageObj = nullptr;
    engine::RectTransform* PlayingPanelTextObj = nullptr;
    engine::RectTransform* ProgressBgRect = nullptr;
    engine::RectTransform* ProgressRect = nullptr;
    // Each star slot's parent is its holder, the node placed along the progress bar.
    std::vector<engine::RectTransform*> StarImageList;
    UIButton* PauseBtn = nullptr;
    engine::Text* ScoreNum = nullptr;
    // Plays "Combo_Perfect", "Combo_Great", "Combo_Miss" and "Combo_"; its label is the first text below it.
    engine::Animator* ComboAnimator = nullptr;
    engine::Text* PrefectNumText = nullptr;
    engine::RectTransform* TempStar = nullptr;
    std::vector<engine::RectTransform*> HeartList;
    std::vector<engine::RectTransform*> DieHeartList;
    engine::Text* NoteNumText = nullptr;
    engine::RectTransform* NoteNumImage = nullptr;

    // Pause screen.
    engine::RectTransform* PausePanelImageObj = nullptr;
    engine::RectTransform* PausePanelTextObj = nullptr;
    UIButton* PausePanelBackHomeBtn = nullptr;
    UIButton* ResumeBtn = nullptr;

    // Fail screen: the two roots are switched on and off, everything else is scaled.
    engine::GameObject* GameFailImageObj = nullptr;
    engine::GameObject* GameFailTextObj = nullptr;
    engine::Text* GameFailCountDownText = nullptr;
    UIButton* ReviveBtn = nullptr;
    UIButton* NotRevive = nullptr;
    engine::RectTransform* NotReviveText = nullptr;
    UIButton* RetryBtn = nullptr;

    void Awake() override;
    void FillReadyStoreSlot();

private:
    static void FillList(engine::RectTransform* container, std::vector<engine::RectTransform*>& out, bool inHolders);

    engine::RectTransform* m_StarImageListRoot = nullptr;
    engine::RectTransform* m_HeartListRoot = nullptr;
    engine::RectTransform* m_DieHeartListRoot = nullptr;
};

}  // namespace dravo
