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

// Scrolled up, the suggested list slides over the result as a sheet: below its title bar nothing of
// the result shows through, not even between the rows, while the part above the title still shows.
TEST_F(SettlementRenderTest, ScrolledUpTheListCoversTheResultBelowItsTitle) {
    auto& loader = engine::AssetLoader::Instance();
    loader.SetRoot(DRAVO_TEST_ASSETS);
    dravo::RegisterUIComponentTypes();
    dravo::RegisterGameComponentTypes();
    std::string songs = "[";
    for (int id = 1; id <= 12; ++id)
        songs += std::string(id > 1 ? "," : "") + R"({"id":)" + std::to_string(id) + R"(,"name":"Song )" +
                 std::to_string(id) + R"(","singer":"Singer","hp":3})";
    dravo::MusicListDataMgr::Instance()->OnInit(songs + "]");
    auto source = loader.LoadSync<engine::Template>("SettlementPanel");
    ASSERT_TRUE(source);
    engine::GameObject* root = source->Build(nullptr, "SettlementPanel");
    auto* ctrl = root->GetComponent<dravo::SettlementPanelCtrl>();
    ASSERT_NE(ctrl, nullptr);
    root->GetComponent<engine::Canvas>()->SetRenderMode(engine::Canvas::RenderMode::ScreenSpaceOverlay);
    Frames(1);
    ctrl->MusicName->OnInit("Neon Rain", dravo::GlobalEnum::TextAnchorType::Left);
    ctrl->ScoreNumText->SetText("8888");
    ctrl->BestScoreText->SetText("8888");
    auto* list = ctrl->SettlementSongScroll;
    for (const auto& song : dravo::MusicListDataMgr::Instance()->AllMusicDatas()) list->Data.push_back({0, song});
    list->m_Scroller->ReloadData(0.0f);
    Frames(1);
    const int topPos = list->TopPos;
    list->m_Scroller->SetScrollPosition(static_cast<float>(topPos));
    list->OnPlaceTitle();

    gltest::Picture pic = Render("SettlementPanelScrolled");
    ASSERT_GT(pic.width, 0);
    // The score's digits (white, 100 units tall, 480 to 600 down) lie under the rows now; the strips
    // between rows there must not show them.
    const float firstRowTop = static_cast<float>(list->GroupPadTop - topPos);
    int throughGaps = 0;
    for (float gap = firstRowTop; gap < 620; gap += 202)
        if (gap > 470) throughGaps += BrightPixels(pic, 312, gap - 8, 400, 16, 0.6f);
    EXPECT_EQ(throughGaps, 0) << "the result shows between the rows";
    const engine::Color under = pic.At(At(512 - 150, 540));
    EXPECT_LT(gltest::Brightness(under), 0.5f) << "no score digit inside a row";
    // The panel's own title bar is above the sheet and stays.
    EXPECT_GT(BrightPixels(pic, 362, 20, 300, 70), 20) << "RESULT still reads above the list";
}
