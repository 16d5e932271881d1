// The device-music screen and the song list's entry row drawn offscreen on a portrait window, with
// real fonts: each file's row shows its name and length, rows below the last file show nothing,
// and the title bar and the entry row show their texts.
#include <string>

#include <nlohmann/json.hpp>

#include "screens/LabelRenderSupport.h"
#include "data/LocalMusicDataMgr.h"
#include "engine/assets/AssetLoader.h"
#include "engine/assets/Template.h"
#include "engine/text/ShapingTextMeasurer.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RecyclingListView.h"
#include "engine/ui/Text.h"
#include "screens/LocalMusicSearchPanel.h"
#include "screens/LocalMusicTypes.h"
#include "screens/LocalSearchPanelCtrl.h"
#include "ui/UIComponentTypes.h"

namespace {

// Adds the device-music types to the offscreen fixture and builds a packaged screen as a root
// object of its own. A test loads its data, calls Build, then renders and counts bright pixels
// inside boxes given in canvas units.
class LocalMusicRenderTest : public LabelRenderTest {
protected:
    void SetUp() override {
        LabelRenderTest::SetUp();
        // The base SetUp also returns early without a platform, but that return ends just the
        // base's part, so the check is repeated here.
        if (!platform) return;
        dravo::RegisterLocalMusicTypes();
    }
    // Returns null, after a recorded failure, when the template can't be loaded; callers must
    // check before using the root.
    engine::GameObject* Build(const std::string& name) {
        auto source = engine::AssetLoader::Instance().LoadSync<engine::Template>(name);
        EXPECT_TRUE(source) << name;
        if (!source) return nullptr;
        engine::GameObject* root = source->Build(nullptr, name);
        if (auto* canvas = root->GetComponent<engine::Canvas>())
            canvas->SetRenderMode(engine::Canvas::RenderMode::ScreenSpaceOverlay);
        // Lets the new screen run before the caller counts its rows or draws it.
        Frames(2);
        return root;
    }
};

nlohmann::json Files() {
    nlohmann::json list = nlohmann::json::array();
    const char* names[] = {"Midnight Run.ogg", "Paper Lanterns.mp3", "sunrise.demo.final.wav", "Café Nights.ogg"};
    int64_t id = 1;
    // The id goes up after each push, so the lengths are 67, 127, 187 and 247 seconds, shown as
    // 1:07, 2:07, 3:07 and 4:07. None is zero, because a zero length draws no text to count.
    for (const char* name : names) list.push_back({{"id", id}, {"name", name}, {"path", std::string("/m/") + name}, {"duration", 60000 * id + 7000}}), ++id;
    return list;
}

}  // namespace

TEST_F(LocalMusicRenderTest, TheFileRowsShowTheirNamesUnderTheTitleAndTheSearchField) {
    // The library is filled before Build, so the list has its files when the screen starts.
    dravo::LocalMusicDataMgr::Instance()->OnInit(Files().dump());
    engine::GameObject* root = Build("LocalSearchPanel");
    ASSERT_NE(root, nullptr);
    auto* ctrl = root->GetComponent<dravo::LocalSearchPanelCtrl>();
    ASSERT_NE(ctrl, nullptr);
    ASSERT_NE(ctrl->LocalMusicSearchPanel, nullptr);
    // Stops here if the rows are missing, before pixel counts that would say less about the cause.
    ASSERT_EQ(ctrl->LocalMusicSearchPanel->m_SearchScroller->ActiveCells().size(), 4u);

    gltest::Picture pic = Render("LocalSearchPanel");
    ASSERT_GT(pic.width, 0);
    EXPECT_GT(BrightPixels(pic, 160, 20, 500, 110), 40) << "the title";
    EXPECT_GT(BrightPixels(pic, 150, 190, 600, 100, 0.55f), 30) << "the placeholder of the search field";
    // Rows start 340 units down: the name in each row's upper half, the length below it.
    constexpr float kRowsTop = 340, kRow = 202;
    // The row tops are 340, 542, 744 and 946. For row 2 the name is looked for from 744 + 45 = 789
    // down to 845, its length from 854 to 894.
    for (int i = 0; i < 4; ++i) {
        const float top = kRowsTop + kRow * i;
        EXPECT_GT(BrightPixels(pic, 232, top + 45, 480, 56), 40) << "the name of row " << i;
        EXPECT_GT(BrightPixels(pic, 270, top + 110, 200, 40, 0.55f), 10) << "the length of row " << i;
    }
    // The fifth row would start at 340 + 4 x 202 = 1148. The box from 1168 to 1328 lies inside it
    // and must hold no bright pixel at all.
    EXPECT_EQ(BrightPixels(pic, 232, kRowsTop + kRow * 4 + 20, 480, 160), 0) << "nothing below the last file";
    // The point is x = 886, y = 441, halfway down the first row's 202 units.
    const engine::Color play = pic.At(At(1024 - 28 - 110, kRowsTop + 101));
    EXPECT_GT(play.b, 0.8f) << "the cyan play button";

    // A search that finds nothing says so in the middle of the screen.
    ctrl->LocalMusicSearchPanel->m_SearchInputField->SetText("zzz");
    gltest::Picture none = Render("LocalSearchPanelNoMatch");
    // The same box in which row 0 showed its name, now empty: the old rows must be gone, not just
    // covered by the note.
    EXPECT_EQ(BrightPixels(none, 232, kRowsTop + 45, 480, 56), 0);
    // The box starts at 570 and leaves 100 units free on both sides of the 1024 wide canvas.
    EXPECT_GT(BrightPixels(none, 100, 150 + 300 + 120, 824, 80, 0.55f), 30) << "the no-match note";
}

TEST_F(LocalMusicRenderTest, TheEntryRowShowsItsFolderAndTexts) {
    // The row is a list cell and not a whole screen, so it gets a canvas here, scaled to the 1024
    // x 2048 units in which the boxes below are given.
    engine::GameObject* canvasObj = engine::GameObject::Create("SongList");
    engine::RectTransform::Ensure(canvasObj);
    auto* canvas = canvasObj->AddComponent<engine::Canvas>();
    canvas->SetRenderMode(engine::Canvas::RenderMode::ScreenSpaceOverlay);
    auto* scaler = canvasObj->AddComponent<engine::CanvasScaler>();
    scaler->SetUiScaleMode(engine::CanvasScaler::ScaleMode::ScaleWithScreenSize);
    scaler->SetReferenceResolution({1024, 2048});
    // Sizes the canvas before the row goes in, because the row takes its width from its parent.
    canvas->UpdateCanvas();
    auto source = engine::AssetLoader::Instance().LoadSync<engine::Template>("OpenLocalPanelItem");
    ASSERT_TRUE(source);
    engine::GameObject* cell = source->Instantiate(&canvasObj->GetTransform());
    // The row hangs from the top edge and y grows upward, so -400 puts it 400 units down. The
    // checks below add the same 400: the name is looked for from 445 to 501.
    engine::RectTransform::Of(cell)->SetAnchoredPosition({0, -400});
    gltest::Picture pic = Render("OpenLocalPanelItem");
    ASSERT_GT(pic.width, 0);
    EXPECT_GT(BrightPixels(pic, 232, 400 + 45, 400, 56), 40) << "My music";
    EXPECT_GT(BrightPixels(pic, 232, 400 + 110, 500, 40, 0.55f), 20) << "the line under it";
    // The point is x = 76, y = 501, halfway down the row.
    const engine::Color folder = pic.At(At(28 + 108 - 60, 400 + 101));
    EXPECT_GT(folder.r, 0.8f) << "the gold folder disc";
    EXPECT_GT(folder.g, 0.6f);
}
