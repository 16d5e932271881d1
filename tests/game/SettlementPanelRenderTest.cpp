// The packaged settlement screen drawn offscreen on a portrait window: the gold stars of the run,
// the next-song button in its colour along the bottom, and suggested rows below the result; and its
// labels drawn with real fonts in languages of five scripts, each in its own letters.
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "core/events/EventManager.h"
#include "screens/LabelRenderSupport.h"
#include "data/MusicListDataMgr.h"
#include "data/PlayerDataMgr.h"
#include "engine/text/ShapingTextMeasurer.h"
#include "engine/assets/AssetLoader.h"
#include "engine/assets/Template.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/RecyclingListView.h"
#include "engine/ui/RectTransform.h"
#include "game/GameComponentTypes.h"
#include "game/SettlementPanelCtrl.h"
#include "game/SettlementSongScroll.h"
#include "engine/ui/Text.h"
#include "ui/LocalTextCommon.h"
#include "ui/TextAutoScrolling.h"
#include "ui/UIComponentTypes.h"

namespace {

// The result of a run as the panel shows it: the unlocked next song, a score that is the best, and
// the catalogue as the suggested rows.
void ShowResult(dravo::SettlementPanelCtrl* ctrl) {
    ctrl->AdNextMiddleBtn->GetTransform().SetLocalScale(glm::vec3(0.0f));
    ctrl->MusicName->OnInit("Neon Rain", dravo::GlobalEnum::TextAnchorType::Left);
    ctrl->ScoreNumText->SetText("1251");
    ctrl->BestScoreText->SetText("1251");
    auto* list = ctrl->SettlementSongScroll;
    for (const auto& song : dravo::MusicListDataMgr::Instance()->AllMusicDatas()) list->Data.push_back({0, song});
    list->Data.front().DataType = 1;
    list->m_Scroller->ReloadData(0.0f);
    list->OnPlaceTitle();
}

class SettlementRenderTest : public PortraitRenderTest {};

// The same screen measured and drawn with real fonts and the packaged language table.
class SettlementLanguagesRenderTest : public LabelRenderTest {
protected:
    void SetUp() override {
        LabelRenderTest::SetUp();
        if (!platform) return;
        dravo::RegisterGameComponentTypes();
    }
    // Ink of a label: light letters over a dark screen, or dark letters over a bright button. The
    // label's box in canvas units from the canvas's top-left corner (world units are the screen's, y up).
    static LabelInk InkOf(const gltest::Picture& pic, engine::GameObject* canvas, engine::Text* text, bool darkLetters) {
        const engine::UiRect screen = engine::RectTransform::Of(canvas)->WorldRect();
        const engine::UiRect r = engine::RectTransform::Of(text->GetGameObject())->WorldRect();
        const float unit = 1024.0f / screen.width;
        const float left = (r.x - screen.x) * unit, top = (screen.y + screen.height - r.y - r.height) * unit;
        LabelInk ink;
        ink.columns = static_cast<int>(r.width * unit / 2);
        ink.rows = static_cast<int>(r.height * unit / 2);
        for (int y = 0; y < ink.rows; ++y)
            for (int x = 0; x < ink.columns; ++x) {
                const float b = gltest::Brightness(pic.At(At(left + 2.0f * x + 1.0f, top + 2.0f * y + 1.0f)));
                ink.on.push_back(darkLetters ? b < 0.3f : b > 0.5f);
            }
        return ink;
    }
};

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
    ctrl->AddDiamondNumText->SetText("+ 7");
    ShowResult(ctrl);

    gltest::Picture pic = Render("SettlementPanel");
    ASSERT_GT(pic.width, 0);
    const engine::Color star = pic.At(At(512 + 28 - 30, 300 + 55));
    EXPECT_GT(star.r, 0.8f) << "the middle star is gold";
    EXPECT_GT(star.g, 0.6f);
    EXPECT_LT(star.b, 0.7f);
    const engine::Color unearned = pic.At(At(512 + 28 + 90, 300 + 55 + 8));
    EXPECT_LT(gltest::Brightness(unearned), 0.5f) << "an unearned star shows only its ring";
    // Right of the arrow, above the caption: the button's own colour.
    const engine::Color next = pic.At(At(512 + 232, 2048 - 120 - 56));
    EXPECT_GT(next.b, 0.8f) << "the next-song button, cyan, in the bottom bar";
    EXPECT_GT(next.g, 0.7f);
    // The first row's play button (a daily row, gold) sits just below the list's title.
    const engine::Color play = pic.At(At(1024 - 28 - 100, ctrl->SettlementSongScroll->GroupPadTop + 101));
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

// In Arabic, Thai, Hindi, Japanese and Russian every label shows its language's row, none the English
// text, and the picture shows it drawn: letters where the labels are, unlike the English ones and unlike
// each other's, with the marks of each script (the Devanagari headline joining a word's letters, Arabic
// letters joined along their baseline, Thai marks above the letters) rather than boxes for missing glyphs.
TEST_F(SettlementLanguagesRenderTest, EachLanguageDrawsTheLabelsInItsOwnScript) {
    if (!platform) GTEST_SKIP();
    dravo::MusicListDataMgr::Instance()->OnInit(
        R"([{"id":1,"name":"First Light","singer":"Ana Reyes","hp":3},{"id":2,"name":"Harbour","singer":"Tomas","hp":3},
            {"id":3,"name":"Glass Hours","singer":"Mei","hp":3}])");
    auto source = engine::AssetLoader::Instance().LoadSync<engine::Template>("SettlementPanel");
    ASSERT_TRUE(source);
    engine::GameObject* root = source->Build(nullptr, "SettlementPanel");
    auto* ctrl = root->GetComponent<dravo::SettlementPanelCtrl>();
    ASSERT_NE(ctrl, nullptr);
    root->GetComponent<engine::Canvas>()->SetRenderMode(engine::Canvas::RenderMode::ScreenSpaceOverlay);
    Frames(1);
    ShowResult(ctrl);

    auto* next = root->GetTransform().Find("ButtonBar/NextMiddleBtn/Caption");
    auto* listTitle = root->GetTransform().Find("SettlementSongScroll/SongListTitle/SongListTitleText");
    auto* title = root->GetTransform().Find("ResultRect/TitleImageRect/TitleText");
    ASSERT_TRUE(next && listTitle && title);
    struct Label {
        const char* name;
        engine::Text* text;
        bool darkLetters;
    };
    const std::vector<Label> checked = {
        {"title", title->GetGameObject()->GetComponent<engine::Text>(), false},
        {"list title", listTitle->GetGameObject()->GetComponent<engine::Text>(), false},
        {"next song", next->GetGameObject()->GetComponent<engine::Text>(), true}};

    const std::vector<std::string> languages = {"EN", "AR", "TH", "HI", "JP", "RU"};
    std::map<std::string, std::vector<LabelInk>> ink;
    for (const std::string& lang : languages) {
        SCOPED_TRACE(lang);
        dravo::PlayerDataMgr::Instance()->GetPlayerData().Lang = lang;
        dravo::EventManager::OnChangeLanguageNotify.BroadCastEvent();
        // Every label of the screen and of its rows shows its row in this language.
        std::vector<dravo::LocalTextCommon*> labels;
        root->GetComponentsInChildren(labels, true);
        ASSERT_GT(labels.size(), 12u);
        for (dravo::LocalTextCommon* l : labels) {
            const auto want = dravo::LanguageDataMgr::Instance()->GetText(l->m_LangId, lang);
            const auto english = dravo::LanguageDataMgr::Instance()->GetText(l->m_LangId, "EN");
            ASSERT_TRUE(want && english) << l->m_LangId;
            EXPECT_EQ(l->m_Text->GetText(), *want) << l->GetGameObject()->Name();
            if (lang != "EN") EXPECT_NE(l->m_Text->GetText(), *english) << l->GetGameObject()->Name();
        }
        gltest::Picture pic = Render("SettlementPanel_" + lang);
        ASSERT_GT(pic.width, 0);
        for (const Label& label : checked) ink[lang].push_back(InkOf(pic, root, label.text, label.darkLetters));
    }
    for (size_t i = 0; i < checked.size(); ++i) {
        SCOPED_TRACE(checked[i].name);
        EXPECT_GT(ink["EN"][i].Count(), 60);
        for (const std::string& lang : languages) {
            if (lang == "EN") continue;
            EXPECT_GT(ink[lang][i].Count(), 60) << lang << ": the label is drawn";
            EXPECT_GT(ink[lang][i].Differing(ink["EN"][i]), 100) << lang << ": not the English text";
            for (const std::string& other : languages)
                if (other != lang && other != "EN") EXPECT_GT(ink[lang][i].Differing(ink[other][i]), 100) << lang << " / " << other;
        }
    }
    // Devanagari's headline runs along a word; Arabic letters join along the baseline; Latin and
    // Cyrillic letters stand apart. Thai marks sit above the letters, higher than Cyrillic capitals.
    for (size_t i = 0; i < checked.size(); ++i) {
        SCOPED_TRACE(checked[i].name);
        EXPECT_GE(ink["HI"][i].LongestRun(), 50);
        for (const char* apart : {"EN", "RU"}) EXPECT_LE(ink[apart][i].LongestRun(), 30) << apart;
    }
    for (size_t i : {size_t{0}, size_t{2}}) EXPECT_GE(ink["AR"][i].LongestRun(), 40) << checked[i].name;
    for (size_t i : {size_t{1}, size_t{2}}) EXPECT_LE(ink["TH"][i].TopRow(), ink["RU"][i].TopRow() - 6) << checked[i].name;
}
