#pragma once
// The widgets of the card panel. DiamondObj, DiamondCard, SongCard and SongPackageCard are container
// nodes: their children, in order, are the list's objects. DiamondCard has at least seven: 3 is the
// unopened card (the diamonds fly from it), 4 the card opened by the advert, 1, 2, 5 and 6 further
// parts of the unopened look. The texts that carry a number ("DiamondGotText", "DiamondAdText",
// "DiamondOpenedText", "PackageTitleText") are filled from their language rows by the panel.
#include <vector>

#include <nlohmann/json.hpp>

#include "ui/UIBasePanelCtrl.h"

namespace engine {
class GameObject;
class Image;
class RectTransform;
class Text;
}  // namespace engine

namespace dravo {

class UIButton;

class CardsPanelCtrl : public UIBasePanelCtrl {
public:
    explicit CardsPanelCtrl(const nlohmann::json& f = nlohmann::json::object());

    UIButton* CloseBtn = nullptr;
    UIButton* GetBtn = nullptr;
    UIButton* AdOpenBtn = nullptr;
    UIButton* StartBtn = nullptr;
    UIButton* OpenBtn = nullptr;
    UIButton* PlayMusicBtn = nullptr;
    std::vector<engine::GameObject*> DiamondObj;
    engine::RectTransform* DiamondRect = nullptr;
    engine::Text* DiamondNum = nullptr;
    std::vector<engine::GameObject*> DiamondCard;
    std::vector<engine::GameObject*> SongCard;
    engine::Text* SongNameText = nullptr;
    engine::Image* SongIconImage = nullptr;
    std::vector<engine::GameObject*> SongPackageCard;
    engine::RectTransform* FxRect = nullptr;
    engine::GameObject* HandObj = nullptr;
    engine::GameObject* HandOneObj = nullptr;
    engine::Text* DiamondGotText = nullptr;
    engine::Text* DiamondAdText = nullptr;
    engine::Text* DiamondOpenedText = nullptr;
    engine::Text* PackageTitleText = nullptr;
    // The package's songs, one name a line.
    engine::Text* PackageSongsText = nullptr;

    void Awake() override;

private:
    engine::GameObject* m_DiamondObjRoot = nullptr;
    engine::GameObject* m_DiamondCardRoot = nullptr;
    engine::GameObject* m_SongCardRoot = nullptr;
    engine::GameObject* m_SongPackageCardRoot = nullptr;
};

}  // namespace dravo
