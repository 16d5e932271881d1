// The note meter on the home screen's song list and the card panel, drawn offscreen on a portrait
// window: the bar's gold fill up to the saved total, the pink card button, the diamond card's gem
// and its gold advert button, the song card's cyan play button.

#include "core/events/EventManager.h"
#include "data/MusicListDataMgr.h"
#include "data/PlayerDataMgr.h"
#include "engine/assets/AssetLoader.h"
#include "engine/assets/Template.h"
#include "engine/gl/PortraitRenderSupport.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "game/GameComponentTypes.h"
#include "screens/CardsPanel.h"
#include "screens/DrawCardItem.h"
#include "screens/UIMainPanel.h"
#include "ui/UIComponentTypes.h"

namespace {

class CardsRenderTest : public PortraitRenderTest {
protected:
    engine::GameObject* Build(const char* name) {
        auto& loader = engine::AssetLoader::Instance();
        loader.SetRoot(DRAVO_TEST_ASSETS);
        dravo::RegisterUIComponentTypes();
        dravo::RegisterGameComponentTypes();
        dravo::UIMainPanel::RegisterTypes();
        dravo::CardsPanel::RegisterTypes();
        auto source = loader.LoadSync<engine::Template>(name);
        if (!source) return nullptr;
        engine::GameObject* root = source->Build(nullptr, name);
        root->GetComponent<engine::Canvas>()->SetRenderMode(engine::Canvas::RenderMode::ScreenSpaceOverlay);
        return root;
    }
    static bool Gold(engine::Color c) { return c.r > 0.85f && c.g > 0.65f && c.b < 0.5f; }
    static bool Cyan(engine::Color c) { return c.r < 0.5f && c.g > 0.7f && c.b > 0.8f; }
};

}  // namespace

TEST_F(CardsRenderTest, TheSongListShowsTheMeterFilledToTheSavedTotalBetweenTheCardAndTheTitle) {
    dravo::MusicListDataMgr::Instance()->OnInit(
        R"([{"id":1,"name":"First Light","singer":"Ana Reyes","hp":3},{"id":2,"name":"Harbour","singer":"Tomas","hp":3}])");
    dravo::PlayerDataMgr::Instance()->GetPlayerData().totalNoteNum = 150;
    engine::GameObject* root = Build("UIMainPanel");
    ASSERT_NE(root, nullptr);
    Frames(2);
    gltest::Picture pic = Render("SongListMeter");
    ASSERT_GT(pic.width, 0);
    // The bar runs from x 182 to 722, 886 units down the canvas: three quarters gold, the rest dark.
    EXPECT_TRUE(Gold(pic.At(At(300, 886)))) << "the filled part";
    EXPECT_TRUE(Gold(pic.At(At(560, 880))));
    EXPECT_LT(gltest::Brightness(pic.At(At(700, 880))), 0.2f) << "beyond 150/200 the bar is empty";
    const engine::Color card = pic.At(At(892 - 30, 868 + 40));
    EXPECT_GT(card.r, 0.8f) << "the pink card button";
    EXPECT_LT(card.g, 0.6f);
    EXPECT_GT(BrightPixels(pic, 602, 816, 120, 44, 0.6f), 20) << "the count over the bar's right end";
}

TEST_F(CardsRenderTest, TheDiamondAndSongCardsAreDrawnWithTheirButtons) {
    engine::GameObject* root = Build("CardsPanel");
    ASSERT_NE(root, nullptr);
    auto* ctrl = root->GetComponent<dravo::CardsPanelCtrl>();
    ASSERT_NE(ctrl, nullptr);
    Frames(1);
    for (auto* o : ctrl->SongCard) o->SetActive(false);
    for (auto* o : ctrl->SongPackageCard) o->SetActive(false);
    ctrl->HandObj->SetActive(false);
    ctrl->HandOneObj->SetActive(false);
    // The counts are data the panel writes; here as it writes them.
    ctrl->DiamondGotText->SetText("You got 200 diamonds!");
    ctrl->DiamondAdText->SetText("Watch an ad for 1000 more");
    gltest::Picture pic = Render("DiamondCard");
    ASSERT_GT(pic.width, 0);
    EXPECT_TRUE(Cyan(pic.At(At(512, 1024 - 150 + 30)))) << "the unopened card's gem";
    EXPECT_TRUE(Gold(pic.At(At(512 + 270, 1024 + 470)))) << "the advert button";
    EXPECT_GT(BrightPixels(pic, 262, 1024 + 270, 500, 40), 20) << "the diamonds granted, in words";

    for (auto* o : ctrl->DiamondCard) o->SetActive(false);
    for (auto* o : ctrl->SongCard) o->SetActive(true);
    ctrl->SongNameText->SetText("Harbour");
    pic = Render("SongCard");
    EXPECT_TRUE(Cyan(pic.At(At(512 + 270, 1024 + 470)))) << "the song card's play button";
    EXPECT_GT(BrightPixels(pic, 362, 1024 + 80, 300, 60), 20) << "the song's name";
}
