// The packaged templates of the two loading screens and the no-advert notice: they load without a
// warning, every ctrl field finds its element, and the layout fits the 1024 x 2048 screen.
#include "LoadingScreensSupport.h"
#include "bridge/NoAdvertisingTipsPanel.h"
#include "content/LoadingPanel.h"
#include "content/MusicLoadPanel.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

using namespace dravo;
using namespace loadingtest;

namespace {

// Opens the real templates and measures their elements in world units. The y axis points up, so an
// element is above another when its y is at least the other's y plus height.
class LoadingTemplatesTest : public PanelScreenTest {
protected:
    // Opens the panel with a log capture running; the panel's lines are checked afterwards.
    template <typename T>
    std::shared_ptr<T> OpenQuietly(engine::LogCapture& log, UIOpenParameterPtr param = nullptr) {
        // The caller creates the capture before this call, so lines written while the template
        // loads and binds are among those checked.
        auto panel = Open<T>(std::move(param));
        // Brings the layout up to date at once, so the rectangles read by the tests are the final
        // ones.
        engine::Canvas::ForceUpdateCanvases();
        // Compares levels as numbers, which relies on the enumerators rising with severity: a line
        // at Warning or higher fails and prints its own text.
        for (const auto& line : log.Lines())
            EXPECT_LT(static_cast<int>(line.level), static_cast<int>(engine::LogLevel::Warning)) << line.text;
        return panel;
    }
    static engine::UiRect World(engine::Component* c) { return engine::RectTransform::Of(c->GetGameObject())->WorldRect(); }
    // Every element of the panel lies on the screen.
    static void ExpectOnScreen(engine::GameObject* node) {
        // An element without a rectangle has nothing to measure, but its children are still
        // visited. The half unit on the four sides absorbs rounding in the layout.
        if (auto* rt = engine::RectTransform::Of(node)) {
            engine::UiRect r = rt->WorldRect();
            EXPECT_GE(r.x, -0.5f) << node->Name();
            EXPECT_GE(r.y, -0.5f) << node->Name();
            EXPECT_LE(r.x + r.width, 1024.5f) << node->Name();
            EXPECT_LE(r.y + r.height, 2048.5f) << node->Name();
        }
        for (engine::Transform* child : node->GetTransform().Children()) ExpectOnScreen(child->GetGameObject());
    }
};

}  // namespace

TEST_F(LoadingTemplatesTest, TheStartUpScreenBindsItsBarAndTextAboveTheBannerZone) {
    engine::LogCapture log;
    auto panel = OpenQuietly<LoadingPanel>(log, std::make_shared<LoadingPanelParam>());
    ASSERT_TRUE(IsOpen(*panel));
    auto* ctrl = panel->GetCtrl<LoadingPanelCtrl>();
    ASSERT_NE(ctrl, nullptr);
    EXPECT_TRUE(ctrl->UnboundFields().empty());
    ASSERT_NE(ctrl->ProgressNum, nullptr);
    ASSERT_NE(ctrl->ProgressBgRect, nullptr);
    ASSERT_NE(ctrl->ProgressRect, nullptr);
    // Part of the template's data and not of the class's layout, so a template saved without it
    // would otherwise go unnoticed.
    EXPECT_TRUE(ctrl->m_NeedAdapt);
    ExpectOnScreen(panel->PanelRoot());

    engine::UiRect bar = ctrl->ProgressBgRect->WorldRect();
    engine::UiRect text = World(ctrl->ProgressNum);
    EXPECT_FLOAT_EQ(bar.width, 760.0f);
    // The middle of the 1024-wide screen. With a width of 760 the bar runs from 132 to 892.
    EXPECT_NEAR(bar.Center().x, 512.0f, 0.5f);
    EXPECT_GE(text.y, bar.y + bar.height) << "the status text sits above the bar";
    EXPECT_GE(bar.y, 200.0f) << "clear of the banner at the bottom";
    // The bar grows from the background's left edge.
    EXPECT_NEAR(ctrl->ProgressRect->WorldRect().x, bar.x, 0.5f);
}

TEST_F(LoadingTemplatesTest, TheSongLoadingScreenKeepsItsContentAboveTheAdverts) {
    engine::LogCapture log;
    auto param = std::make_shared<MusicLoadPanelParam>();
    param->Data.name = "A Song";
    param->Data.singer = "A Singer";
    auto panel = OpenQuietly<MusicLoadPanel>(log, param);
    ASSERT_TRUE(IsOpen(*panel));
    auto* ctrl = panel->GetCtrl<MusicLoadPanelCtrl>();
    ASSERT_NE(ctrl, nullptr);
    EXPECT_TRUE(ctrl->UnboundFields().empty());
    // The list names the base type so that texts, images and rectangles, which are different
    // pointer types, can share one loop.
    for (engine::Component* c : std::initializer_list<engine::Component*>{
             ctrl->MusicNameText, ctrl->SingerNameText, ctrl->ProgressNumText, ctrl->ProgressRect, ctrl->ProgressBgRect,
             ctrl->MusicIconImage}) {
        // Leaves the test at the first missing control, before World would use a null pointer.
        ASSERT_NE(c, nullptr);
        // The lower part of the screen is left to the medium rectangle and the banner.
        EXPECT_GE(World(c).y, 850.0f) << c->GetGameObject()->Name();
    }
    ExpectOnScreen(panel->PanelRoot());
    engine::UiRect cover = World(ctrl->MusicIconImage);
    EXPECT_FLOAT_EQ(cover.width, cover.height) << "a round cover";
    // Together with the next check this fixes the order from top to bottom as cover, title,
    // singer, without tying the test to exact positions.
    EXPECT_GE(cover.y, World(ctrl->MusicNameText).y + World(ctrl->MusicNameText).height) << "the cover above the title";
    EXPECT_GE(World(ctrl->MusicNameText).y, World(ctrl->SingerNameText).y + World(ctrl->SingerNameText).height);
    EXPECT_GE(World(ctrl->ProgressNumText).y, ctrl->ProgressBgRect->WorldRect().y + ctrl->ProgressBgRect->WorldRect().height);
    // Equal left edges make the bar grow to the right from the start of its background. Half a
    // unit of difference is allowed.
    EXPECT_NEAR(ctrl->ProgressRect->WorldRect().x, ctrl->ProgressBgRect->WorldRect().x, 0.5f);
}

TEST_F(LoadingTemplatesTest, TheNoAdvertNoticeIsADimmedCardWithAHorizontalCountdown) {
    engine::LogCapture log;
    // Opened without a parameter: the notice has to cope with the null that OpenQuietly passes on
    // by default.
    auto panel = OpenQuietly<NoAdvertisingTipsPanel>(log);
    ASSERT_TRUE(IsOpen(*panel));
    auto* ctrl = panel->GetCtrl<TipsPanelCtrl>();
    ASSERT_NE(ctrl, nullptr);
    EXPECT_TRUE(ctrl->UnboundFields().empty());
    ASSERT_NE(ctrl->CountDownImage, nullptr);
    // The fill method has an effect only on an image of type Filled, so the two are checked
    // together.
    EXPECT_EQ(ctrl->CountDownImage->ImageType(), engine::Image::Type::Filled);
    EXPECT_EQ(ctrl->CountDownImage->GetFillMethod(), engine::Image::FillMethod::Horizontal);
    EXPECT_TRUE(ctrl->m_Mask);
    ExpectOnScreen(panel->PanelRoot());
}
