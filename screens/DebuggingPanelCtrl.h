#pragma once
// The widgets of the tuning panel: the close button, one text field and one title per tuning value
// ("<pair>_InputField" and "<pair>_TitleText", found by name below the panel), and the platforms'
// animation clips that the bounce height rewrites.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ui/UIBasePanelCtrl.h"

namespace engine {
class AnimationClip;
class InputField;
class Text;
}  // namespace engine

namespace dravo {

class GameDataMgr;
class UIButton;

// One tuning value of the game data: its pair name, its title row of the language table, the title
// the panel falls back to without the table, how it is read and set, and the range a typed value is
// held to so that the game stays playable whatever is typed.
struct DebuggingTuning {
    const char* pair;
    int langId;
    const char* fallbackTitle;
    float (GameDataMgr::*get)() const;
    void (GameDataMgr::*set)(float);
    float min;
    float max;
};

class DebuggingPanelCtrl : public UIBasePanelCtrl {
public:
    static constexpr size_t kPairCount = 13;
    static const std::array<DebuggingTuning, kPairCount>& Tunings();
    // The pools (named as their templates) whose platforms' animators hold the landing clips.
    static constexpr std::array<const char*, 2> kClipTemplates{"ShortNote", "LongNote"};

    explicit DebuggingPanelCtrl(const nlohmann::json& f = nlohmann::json::object());

    UIButton* CloseBtn = nullptr;
    std::array<engine::InputField*, kPairCount> InputFields{};
    std::array<engine::Text*, kPairCount> TitleTexts{};
    std::vector<std::shared_ptr<engine::AnimationClip>> ChangeClips;

    void Awake() override;
};

}  // namespace dravo
