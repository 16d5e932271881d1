// The packaged settlement screen drawn offscreen on a portrait window: the gold stars of the run,
// the next-song button in its colour along the bottom, and suggested rows below the result.

#include "data/MusicListDataMgr.h"
#include "engine/assets/AssetLoader.h"
#include "engine/assets/Template.h"
#include "engine/gl/PortraitRenderSupport.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/RecyclingListView.h"
#include "engine/ui/RectTransform.h"
#include "game/GameComponentTypes.h"
#include "game/SettlementPanelCtrl.h"
#include "game/SettlementSongScroll.h"
#include "engine/ui/Text.h"
#include "ui/TextAutoScrolling.h"
#include "ui/UIComponentTypes.h"

namespace {

class SettlementRenderTest : public PortraitRenderTest {};

}  // namespace

TEST_F(SettlementRenderTest, TheResultStarsButtonsAndSuggestedRowsAreDrawn) {
    auto& loader = engine::AssetLoader::Instance();
    loader.SetRoot(DRAVO_TEST_ASSETS);
    dravo::RegisterUIComponentTypes();
    dravo::RegisterGameComponentTypes();
    dravo::MusicListDataMgr::Instance()->OnInit(
        R"([{"id":1,"name":"First Light","singer":"Ana Reyes","hp":3},{"id":2,"name":"Harbour","singer":"Tomas","hp":3},
            {"id":3,"name":"Glass Hours","singer":"Mei","hp":3},{"id":4,"name":"Low Tide","singer":"Oren","hp":3},
            {"id":5,"name":"Paper Moons","singer":"Ida","hp":3},{"id":6,"name":"Northbound","singer":"Sol","hp":3}])");
    auto source = loader.LoadSync<engine::Template>("SettlementPanel");
    ASSERT_TRUE(source);
    engine::GameObject* root = source->Build(nullptr, "SettlementPanel");
    auto* ctrl = root->GetComponent<dravo::SettlementPanelCtrl>();
    ASSERT_NE(ctrl, nullptr);
    root->GetComponent<engine::Canvas>()->SetRenderMode(engine::Canvas::RenderMode::ScreenSpaceOverlay);
    Frames(1);
    // Two of three stars, the unlocked next song, and the suggested rows.
    ctrl->StarList[2]->GetTransform().SetLocalScale(glm::vec3(0.0f));
    ctrl->AdNextMiddleBtn->GetTransform().SetLocalScale(glm::vec3(0.0f));
    ctrl->MusicName->OnInit("Neon Rain", dravo::GlobalEnum::TextAnchorType::Left);
    ctrl->ScoreNumText->SetText("1251");
    ctrl->BestScoreText->SetText("1251");
    ctrl->AddDiamondNumText->SetText("+ 7");
    auto* list = ctrl->SettlementSongScroll;
    for (const auto& song : dravo::MusicListDataMgr::Instance()->AllMusicDatas()) list->Data.push_back({0, song});
    list->Data.front().DataType = 1;
    list->m_Scroller->ReloadData(0.0f);
    list->OnPlaceTitle();

    gltest::Picture pic = Render("SettlementPanel");
    ASSERT_GT(pic.width, 0);
    const engine::Color star = pic.At(At(512 + 28 - 30, 300 + 55));
    EXPECT_GT(star.r, 0.8f) << "the middle star is gold";
    EXPECT_GT(star.g, 0.6f);
    EXPECT_LT(star.b, 0.7f);
    const engine::Color unearned = pic.At(At(512 + 28 + 90, 300 + 55 + 8));
    EXPECT_LT(gltest::Brightness(unearned), 0.5f) << "an unearned star shows only its ring";
    const engine::Color next = pic.At(At(512 + 90, 2048 - 120));
    EXPECT_GT(next.b, 0.8f) << "the next-song button, cyan, in the bottom bar";
    EXPECT_GT(next.g, 0.7f);
    // The first row's play button (a daily row, gold) sits just below the list's title.
    const engine::Color play = pic.At(At(1024 - 28 - 100, list->GroupPadTop + 101));
    EXPECT_GT(play.r, 0.8f);
    EXPECT_GT(play.g, 0.6f);
}
