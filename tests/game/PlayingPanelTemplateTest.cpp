// The packaged in-game panel template: it loads without a warning, every ctrl field finds its
// element, everything lies on the 1024 x 2048 screen, and each screen's controls can be tapped
// while that screen shows, and only then.
#include "PlayingPanelSupport.h"
#include "engine/anim/Animator.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

using namespace dravo;
using namespace playingtest;
using State = GlobalEnum::PlayingPanelType;

namespace {

// Walks the whole tree below node. A node without a RectTransform is not measured itself, but its
// children still are. Half a unit of slack on each side absorbs rounding.
void ExpectOnScreen(engine::GameObject* node) {
    if (auto* rt = engine::RectTransform::Of(node)) {
        engine::UiRect r = rt->WorldRect();
        EXPECT_GE(r.x, -0.5f) << node->Name();
        EXPECT_GE(r.y, -0.5f) << node->Name();
        EXPECT_LE(r.x + r.width, 1024.5f) << node->Name();
        EXPECT_LE(r.y + r.height, 2048.5f) << node->Name();
    }
    for (engine::Transform* child : node->GetTransform().Children()) ExpectOnScreen(child->GetGameObject());
}

bool Tappable(engine::Component* c) { return c && engine::UIDriver::IsTappable(c->GetGameObject()); }

}  // namespace

TEST_F(PlayingPanelTest, TheTemplateBindsEveryControlAndFitsThePortraitScreen) {
    // Created before the panel opens, so that warnings raised while the template loads are caught.
    engine::LogCapture log;
    auto panel = OpenSong();
    // Brings the layout up to date before any rectangle is read.
    engine::Canvas::ForceUpdateCanvases();
    for (const auto& line : log.Lines())
        EXPECT_LT(static_cast<int>(line.level), static_cast<int>(engine::LogLevel::Warning)) << line.text;
    ASSERT_TRUE(IsOpen(*panel));
    ASSERT_NE(ctrl, nullptr);
    EXPECT_TRUE(ctrl->UnboundFields().empty()) << ::testing::PrintToString(ctrl->UnboundFields());
    EXPECT_EQ(ctrl->StarImageList.size(), 3u);
    // The template holds five hearts although this song has only 3 hp.
    EXPECT_EQ(ctrl->HeartList.size(), 5u);
    EXPECT_EQ(ctrl->DieHeartList.size(), 5u);
    EXPECT_TRUE(ctrl->m_NeedAdapt);
    for (const char* state : {"Combo_", "Combo_Perfect", "Combo_Great", "Combo_Miss"})
        EXPECT_TRUE(ctrl->ComboAnimator->HasState(state)) << state;

    // Every screen, shown in turn, lies on the screen.
    for (State s : {State::Ready, State::Playing, State::Pause, State::GameFail}) {
        panel->PanelType(s);
        engine::Canvas::ForceUpdateCanvases();
        SCOPED_TRACE(static_cast<int>(s));
        ExpectOnScreen(panel->PanelRoot());
    }
    // The progress bar grows from its left end.
    panel->PanelType(State::Playing);
    engine::Canvas::ForceUpdateCanvases();
    // Matching left edges, to within half a unit, show that the bar is anchored at that end.
    EXPECT_NEAR(ctrl->ProgressRect->WorldRect().x, ctrl->ProgressBgRect->WorldRect().x, 0.5f);
    // Here y grows upwards, so a lower edge of at least 1500 out of 2048 puts the bar in about the
    // top quarter.
    EXPECT_GE(ctrl->ProgressBgRect->WorldRect().y, 1500.0f) << "the HUD sits at the top";
}

TEST_F(PlayingPanelTest, EachScreensControlsAreTappableOnlyOnThatScreen) {
    auto panel = OpenSong();
    struct Row {
        State state;
        std::vector<engine::Component*> tappable;
    };
    // Lists the controls that belong to each screen; the panel must already be open, since the
    // pointers come from its ctrl.
    const std::vector<Row> rows = {
        {State::Ready, {ctrl->GameBeginBtn, ctrl->ReadyPanelBackHomeBtn, ctrl->StoreBtn}},
        {State::Playing, {ctrl->PauseBtn}},
        {State::Pause, {ctrl->ResumeBtn, ctrl->PausePanelBackHomeBtn}},
        {State::GameFail, {ctrl->ReviveBtn, ctrl->RetryBtn}},
    };
    // Gathers all 3 + 1 + 2 + 2 = 8 controls, so each screen is also tested against the controls
    // of the other three.
    std::vector<engine::Component*> all;
    for (const Row& r : rows) all.insert(all.end(), r.tappable.begin(), r.tappable.end());
    for (const Row& r : rows) {
        SCOPED_TRACE(static_cast<int>(r.state));
        panel->PanelType(r.state);
        for (engine::Component* c : all) {
            // A control should be tappable exactly when it is in the current screen's own row.
            const bool expected = std::find(r.tappable.begin(), r.tappable.end(), c) != r.tappable.end();
            EXPECT_EQ(Tappable(c), expected) << c->GetGameObject()->Name();
        }
    }
    // The give-up control joins the fail screen when it is shown.
    panel->OnGameFail(3);
    // The control does not appear at once, so enough frames are run for it to show before it is
    // checked.
    Run(2.1f);
    EXPECT_TRUE(Tappable(ctrl->NotRevive));
}
