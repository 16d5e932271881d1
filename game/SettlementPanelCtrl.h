#pragma once
// The widgets of the settlement screen. StarList is a container node: its children, in order, are
// the star images.
#include <vector>

#include <nlohmann/json.hpp>

#include "ui/UIBasePanelCtrl.h"
#include "ui/UIButton.h"

namespace engine {
class Image;
class RectTransform;
class Text;
}  // namespace engine

namespace dravo {

class LocalTextCommon;
class SettlementSongScroll;
class TextAutoScrolling;

class SettlementPanelCtrl : public UIBasePanelCtrl {
public:
    explicit SettlementPanelCtrl(const nlohmann::json& f = nlohmann::json::object());

    engine::RectTransform* TitleImageRect = nullptr;
    ::dravo::SettlementSongScroll* SettlementSongScroll = nullptr;
    TextAutoScrolling* MusicName = nullptr;
    // Under the song's name: how the run ended.
    LocalTextCommon* SongCaption = nullptr;
    engine::Text* ScoreNumText = nullptr;
    engine::Text* BestScoreText = nullptr;
    engine::Text* AddDiamondNumText = nullptr;
    UIButton* BackHomeBtn = nullptr;
    UIButton* AdNextMiddleBtn = nullptr;
    UIButton* NextMiddleBtn = nullptr;
    UIButton* RetryBtn = nullptr;
    engine::Image* MusicImage = nullptr;
    std::vector<engine::Image*> StarList;
    engine::RectTransform* NewRect = nullptr;

    void Awake() override;

private:
    engine::RectTransform* m_StarListRoot = nullptr;
};

}  // namespace dravo
