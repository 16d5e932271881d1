#include "bridge/NoAdvertisingTipsPanel.h"
#include "content/LoadingScreensSupport.h"
#include "data/LangIds.h"
#include "engine/ui/Image.h"
#include "ui/LocalTextCommon.h"

using namespace dravo;
using namespace loadingtest;

namespace {

class NoAdvertisingTipsPanelTest : public PanelScreenTest {
protected:
    float Fill() const { return panel->GetCtrl<TipsPanelCtrl>()->CountDownImage->FillAmount(); }
    // Seconds of game time until the notice has gone, at the given frame rate.
    float LifetimeAt(int fps) {
        float t = 0;
        while (IsOpen(*panel) && t < 5) {
            Frames(1, engine::kTicksPerSecond / fps);
            t += 1.0f / fps;
        }
        return t;
    }
    std::shared_ptr<NoAdvertisingTipsPanel> panel;
};

}  // namespace

TEST_F(NoAdvertisingTipsPanelTest, TheCountdownEmptiesOverOneAndAHalfSecondsAndThenTheNoticeCloses) {
    panel = Open<NoAdvertisingTipsPanel>();
    ASSERT_TRUE(IsOpen(*panel));
    EXPECT_FLOAT_EQ(panel->CountdownTimer, 1.5f);
    EXPECT_FLOAT_EQ(Fill(), 1.0f);
    EXPECT_EQ(mediation->Count("BrovikShowBannerView"), 1);
    EXPECT_TRUE(panel->Mask()) << "the notice dims the screen behind it";

    Run(0.5f);
    EXPECT_NEAR(panel->CountdownTimer, 1.0f, 1e-4f);
    EXPECT_NEAR(Fill(), 2.0f / 3, 1e-4f);
    Run(0.96f);
    EXPECT_TRUE(IsOpen(*panel));
    EXPECT_NEAR(Fill(), 0.04f / 1.5f, 1e-4f);
    Run(0.04f);
    EXPECT_FALSE(IsOpen(*panel)) << "gone after exactly 1.5 s";
    EXPECT_FLOAT_EQ(Fill(), 0.0f);
    EXPECT_EQ(mediation->Count("BrovikHideBannerView"), 1);
    EXPECT_EQ(timers->Tasks()->size(), 0u);

    // Opened again, it starts full and counts down anew.
    mgr->OpenPanel<NoAdvertisingTipsPanel>();
    EXPECT_TRUE(IsOpen(*panel));
    EXPECT_FLOAT_EQ(Fill(), 1.0f);
    EXPECT_FLOAT_EQ(panel->CountdownTimer, 1.5f);
    Run(1.5f);
    EXPECT_FALSE(IsOpen(*panel));
    EXPECT_EQ(mediation->Count("BrovikShowBannerView"), 2);
    EXPECT_EQ(mediation->Count("BrovikHideBannerView"), 2);
}

// The countdown task's period is one frame; at 30 frames a second it fires every second step, and
// the notice must still last its one and a half seconds, not three.
TEST_F(NoAdvertisingTipsPanelTest, TheNoticeLastsOneAndAHalfSecondsAtAnyFrameRate) {
    for (int fps : {60, 30, 20}) {
        SCOPED_TRACE(fps);
        panel = mgr->OpenPanel<NoAdvertisingTipsPanel>();
        while (!IsOpen(*panel)) Frames(1, engine::kTicksPerSecond / fps);
        EXPECT_NEAR(LifetimeAt(fps), 1.5f, 0.051f);
    }
}

TEST_F(NoAdvertisingTipsPanelTest, ClosedEarlyItStopsCountingAndHidesTheBanner) {
    panel = Open<NoAdvertisingTipsPanel>();
    Run(0.3f);
    panel->Close();
    EXPECT_EQ(mediation->Count("BrovikHideBannerView"), 1);
    EXPECT_EQ(timers->Tasks()->size(), 0u);
    float left = panel->CountdownTimer;
    Run(2);
    EXPECT_FLOAT_EQ(panel->CountdownTimer, left);
    EXPECT_EQ(mediation->Count("BrovikHideBannerView"), 1);
}

// The game's own notice: another row of the language table for as long as asked, with no banner;
// the next no-advert notice has its own text and time again.
TEST_F(NoAdvertisingTipsPanelTest, AGivenTextShowsForItsOwnTimeWithoutTheBanner) {
    auto notice = std::make_shared<TipsPanelParam>();
    notice->TextId = kLangSaveFolderInUse;
    notice->Seconds = 6.0f;
    panel = Open<NoAdvertisingTipsPanel>(notice);
    ASSERT_TRUE(IsOpen(*panel));
    auto* message = panel->GetCtrl<TipsPanelCtrl>()->Message;
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(panel->TextId(), kLangSaveFolderInUse);
    EXPECT_EQ(message->m_LangId, kLangSaveFolderInUse);
    EXPECT_EQ(mediation->Count("BrovikShowBannerView"), 0) << "no advert goes with it";
    EXPECT_TRUE(panel->Ctrl()->m_ShowTop) << "above whatever opens while it is read";
    Run(5.9f);
    EXPECT_TRUE(IsOpen(*panel));
    EXPECT_NEAR(Fill(), 0.1f / 6.0f, 1e-3f);
    Run(0.1f);
    EXPECT_FALSE(IsOpen(*panel));
    EXPECT_EQ(mediation->Count("BrovikHideBannerView"), 0);

    mgr->OpenPanel<NoAdvertisingTipsPanel>();
    EXPECT_EQ(message->m_LangId, kLangNoAdvert);
    EXPECT_FALSE(panel->Ctrl()->m_ShowTop);
    EXPECT_FLOAT_EQ(panel->CountdownTimer, 1.5f);
    EXPECT_EQ(mediation->Count("BrovikShowBannerView"), 1);
}
