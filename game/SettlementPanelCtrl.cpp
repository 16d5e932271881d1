/*
 * Links the settlement screen's widget pointers to names in the template's JSON, then on waking
 * turns the star container into an ordered list of images.
 */
#include "game/SettlementPanelCtrl.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/SettlementSongScroll.h"
#include "ui/LocalTextCommon.h"
#include "ui/TextAutoScrolling.h"

namespace dravo {

SettlementPanelCtrl::SettlementPanelCtrl(const nlohmann::json& f) : UIBasePanelCtrl(f) {
    Bind("TitleImageRect", TitleImageRect);
    Bind("SettlementSongScroll", SettlementSongScroll);
    Bind("MusicName", MusicName);
    Bind("SongCaption", SongCaption);
    Bind("ScoreNumText", ScoreNumText);
    Bind("BestScoreText", BestScoreText);
    Bind("AddDiamondNumText", AddDiamondNumText);
    Bind("BackHomeBtn", BackHomeBtn);
    Bind("AdNextMiddleBtn", AdNextMiddleBtn);
    Bind("NextMiddleBtn", NextMiddleBtn);
    Bind("RetryBtn", RetryBtn);
    Bind("MusicImage", MusicImage);
    Bind("StarList", m_StarListRoot);
    Bind("NewRect", NewRect);
}

// StarList is filled only after the base Awake has run, and is cleared first so a second call
// can't double it. Children without an Image are skipped, so an index counts images, not child
// nodes. With no container the list stays empty.
void SettlementPanelCtrl::Awake() {
    UIBasePanelCtrl::Awake();
    StarList.clear();
    if (!m_StarListRoot) return;
    for (engine::Transform* child : m_StarListRoot->GetTransform().Children())
        if (auto* image = child->GetGameObject()->GetComponent<engine::Image>()) StarList.push_back(image);
}

}  // namespace dravo
