/*
 * Opens the start-up loading panel from its template, broadcasts the load and advert events by
 * hand, and steps simulated time until the bar, the status text or the closing can be checked. The
 * callbacks are counted in hooks and the panel's controls are reached through ctrl, which
 * OpenLoading fills, so a test opens the panel before it reads BarWidth. Expected bar values go
 * through Eased, on the tween library's own default ease, so they follow that ease if it changes.
 * Advert calls are counted on the mediation recorder that the base fixture registers as the host
 * class.
 */
#include <regex>

#include "LoadingScreensSupport.h"
#include "content/LoadingPanel.h"
#include "content/LoadingText.h"
#include "core/events/EventManager.h"
#include "data/LanguageDataMgr.h"
#include "data/PlayerDataMgr.h"
#include "engine/assets/Asset.h"
#include "engine/ui/RectTransform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"

using namespace dravo;
using namespace loadingtest;

namespace {

struct Hooks {
    int opened = 0, closed = 0, coverHidden = 0;
    void OnOpen() { ++opened; }
    void OnClose() { ++closed; }
    void OnHideCover() { ++coverHidden; }
};

class LoadingPanelTest : public PanelScreenTest {
protected:
    std::shared_ptr<LoadingPanel> OpenLoading() {
        auto param = std::make_shared<LoadingPanelParam>();
        // The actions are bound to the address of the fixture's hooks, so resetting the counters
        // by assignment keeps the bindings valid while replacing the object would not.
        param->OpenAction = engine::MakeAction<&Hooks::OnOpen>(&hooks);
        param->CloseAction = engine::MakeAction<&Hooks::OnClose>(&hooks);
        param->HideCoverAction = engine::MakeAction<&Hooks::OnHideCover>(&hooks);
        auto panel = Open<LoadingPanel>(param);
        // Refreshed on each opening, because a test that rebuilds the world leaves the previous
        // pointer behind.
        ctrl = panel->GetCtrl<LoadingPanelCtrl>();
        return panel;
    }
    float BarWidth() const { return ctrl->ProgressRect->SizeDelta().x; }
    // The bar's value t of the way through a run from start to full, on the library's default ease.
    static float Eased(float start, float t) {
        // The ease shapes only the part still to run: from 0.2, an eased fraction of 0.5 gives 0.2
        // + 0.8 * 0.5 = 0.6. With start 0 it is the plain ease.
        return start + (1 - start) * engine::EvaluateEase(engine::Tweens::DefaultEase(), t);
    }
    Hooks hooks;
    LoadingPanelCtrl* ctrl = nullptr;
};

}  // namespace

TEST(LoadingTextTest, ProgressHasTwoDecimalsAndDotsCycleFromTwoToSevenThenOne) {
    // The values cover rounding both ways: 2/3 is 66.666... and goes up to 66.67%, 1/9 goes down
    // to 11.11%, and 0.99999 already reads 100.00%.
    const std::pair<float, const char*> cases[] = {
        {0.0f, "0.00%"},      {1.0f / 9, "11.11%"}, {2.0f / 9, "22.22%"}, {0.125f, "12.50%"},
        {0.005f, "0.50%"},    {0.99999f, "100.00%"}, {1.0f, "100.00%"}, {2.0f / 3, "66.67%"},
    };
    for (const auto& [value, text] : cases) EXPECT_EQ(LoadingText::Progress(value), text) << value;

    std::vector<int> dots;
    int index = 0;
    for (int tick = 0; tick < 8; ++tick) {
        // The index runs 0 to 6 and the text shows index + 1 dots. The first step from 0 gives
        // index 1 and two dots; after index 6 with seven dots it wraps to 0, which is one dot.
        index = LoadingText::NextIndex(index, 6);
        dots.push_back(Dots(LoadingText::Status(index, "")));
    }
    EXPECT_EQ(dots, (std::vector<int>{2, 3, 4, 5, 6, 7, 1, 2}));
    EXPECT_EQ(LoadingText::Status(4, "3.33%"), "loading.....3.33%");
}

// The bar runs on time; the panel closes when the bar is full and the load has finished. Times in
// seconds from the opening; -1: never.
TEST_F(LoadingPanelTest, TheBarRunsTwelveSecondsPausesForTheLaunchAdvertAndWaitsForTheLoad) {
    struct Case {
        const char* name;
        float loadDone, splashOpen, splashClose;
        float closesAt;
    };
    // A row adds up like this: advert closes at 7 s, the bar needs 1 s more and is full at 8 s,
    // the load ends at 9.5 s, and the checks at 9 s and 10 s make it close at 10 s.
    const Case cases[] = {
        {"load done early, no advert", 3, -1, -1, 12},
        {"load done late: the first 1 s check after it", 20.5f, -1, -1, 21},
        {"advert from 2 s to 7 s: the bar then takes 1 s", 3, 2, 7, 8},
        {"advert from 2 s to 7 s, load done late", 9.5f, 2, 7, 10},
        {"advert closes before the bar starts moving again: still 1 s", 1, 0.5f, 0.6f, 1.6f},
        {"advert after the bar was full: it fills again, the load still decides", 16.5f, 12.5f, 13, 17},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The counters belong to the fixture object, which lives through all the cases, and SetUp
        // does not reset them.
        hooks = {};
        mediation->calls.clear();
        // One loading panel per process: start each case from a fresh world.
        TearDown();
        // The calls stay balanced: the first TearDown undoes the framework's own SetUp, and the
        // framework's final TearDown undoes the last one made here.
        SetUp();
        auto panel = OpenLoading();
        ASSERT_TRUE(panel && IsOpen(*panel));
        EXPECT_EQ(hooks.opened, 1);
        EXPECT_EQ(hooks.coverHidden, 1);
        EXPECT_EQ(mediation->Count("BrovikShowBannerView"), 1);

        float closedAt = -1;
        float pausedValue = -1;
        // Stops at the first frame in which the panel is gone. If 30 s pass without that, closedAt
        // stays -1 and the closing time check fails.
        for (int frame = 1; frame <= 30 * kFps && closedAt < 0; ++frame) {
            float t = static_cast<float>(frame) / kFps;
            // Compares whole frame numbers, so a float time fires exactly once: 0.6 s is frame 30.
            // The -1 of an event that never comes is ruled out first.
            auto due = [&](float at) { return at >= 0 && std::lround(at * kFps) == frame; };
            if (due(c.loadDone)) EventManager::OnLoadingFinishNotity.BroadCastEvent();
            if (due(c.splashOpen)) EventManager::OnPauseLoadingNotify.BroadCastEvent();
            if (due(c.splashClose)) {
                // Read before the broadcast, since the close message sets the bar moving again.
                pausedValue = panel->ProgressNum();
                EventManager::OnLoadingFinishByTimeNotify.BroadCastEvent(1);
            }
            Step();
            if (!IsOpen(*panel)) closedAt = t;
        }
        // A frame lasts 0.02 s, so this allows for two frames of lag between an event and its
        // effect.
        EXPECT_NEAR(closedAt, c.closesAt, 0.05f);
        EXPECT_EQ(hooks.closed, 1);
        EXPECT_EQ(panel->ProgressText(), "100.00%");
        EXPECT_FLOAT_EQ(BarWidth(), 760.0f);
        EXPECT_FLOAT_EQ(ctrl->ProgressRect->SizeDelta().y, 20.0f);
        EXPECT_EQ(mediation->Count("BrovikHideBannerView"), 1);
        EXPECT_EQ(mediation->Count("BrovikCancelSplashADWithCorvex"), 0);
        // Leaves out the advert that opens at 12.5 s, when the bar is already full and the
        // twelve-second curve no longer gives its value.
        if (c.splashOpen >= 0 && c.splashOpen < 12) {
            EXPECT_NEAR(pausedValue, Eased(0, c.splashOpen / 12.0f), 0.01f)
                << "the bar stood still while the advert showed";
        }
        EXPECT_EQ(timers->Tasks()->size(), 0u) << "every task of the panel is gone";
        EXPECT_EQ(EventManager::OnPauseLoadingNotify.HandlerCount(), 0u);
    }
}

TEST_F(LoadingPanelTest, TheBarStandsStillUnderTheAdvertAndMovesAgainFromThere) {
    auto panel = OpenLoading();
    Run(2);
    EventManager::OnPauseLoadingNotify.BroadCastEvent();
    float at = BarWidth();
    // Within 1% of the full width of 760, as the pause takes hold on a frame and not at the exact
    // time.
    EXPECT_NEAR(at, 760.0f * Eased(0, 2.0f / 12), 760.0f * 0.01f);
    Run(3);
    EXPECT_FLOAT_EQ(BarWidth(), at);
    EXPECT_FALSE(panel->Seq().IsActive());
    EventManager::OnLoadingFinishByTimeNotify.BroadCastEvent(1);
    Run(0.5f);
    // Halfway through the one-second run, which starts from the paused width and not from zero.
    EXPECT_NEAR(panel->ProgressNum(), Eased(at / 760.0f, 0.5f), 0.02f);
    EXPECT_TRUE(panel->SplashClose());
    Run(0.6f);
    EXPECT_FLOAT_EQ(panel->ProgressNum(), 1.0f);
    EXPECT_TRUE(IsOpen(*panel)) << "the load has not finished yet";
    EXPECT_EQ(hooks.closed, 0);
    // The bar filled before this, so the panel learns of the finished load at its next one-second
    // check, which falls within the following second.
    EventManager::OnLoadingFinishNotity.BroadCastEvent();
    Run(1);
    EXPECT_FALSE(IsOpen(*panel));
    EXPECT_EQ(hooks.closed, 1);
}

TEST_F(LoadingPanelTest, AnAdvertStillUpAfterTwelveSecondsIsCancelledAndTheBarFinishesAfterIt) {
    auto panel = OpenLoading();
    Run(1);
    EventManager::OnPauseLoadingNotify.BroadCastEvent();
    EventManager::OnLoadingFinishNotity.BroadCastEvent();
    // The twelve seconds count from the pause message, not from the opening: here 12.9 s have
    // passed since the panel opened and the cancel is still to come.
    Run(11.9f);
    EXPECT_EQ(mediation->Count("BrovikCancelSplashADWithCorvex"), 0);
    Run(0.2f);
    EXPECT_EQ(mediation->Count("BrovikCancelSplashADWithCorvex"), 1);
    Run(5);
    EXPECT_EQ(mediation->Count("BrovikCancelSplashADWithCorvex"), 1) << "cancelled once";
    EXPECT_TRUE(IsOpen(*panel)) << "the bar waits for the advert to go";
    // The cancel alone does not move the bar; it still shows the value of the pause at 1 s.
    EXPECT_NEAR(panel->ProgressNum(), Eased(0, 1.0f / 12), 0.01f);

    // The host answers the cancel with the close message; the bar then takes its one second.
    EventManager::OnLoadingFinishByTimeNotify.BroadCastEvent(1);
    Run(0.9f);
    EXPECT_TRUE(IsOpen(*panel));
    Run(0.2f);
    EXPECT_FALSE(IsOpen(*panel));
}

TEST_F(LoadingPanelTest, AnAdvertThatClosesInTimeIsNotCancelled) {
    auto panel = OpenLoading();
    EventManager::OnPauseLoadingNotify.BroadCastEvent();
    Run(4);
    EventManager::OnLoadingFinishByTimeNotify.BroadCastEvent(1);
    // Goes on to 14 s after the pause, beyond the twelve-second limit. The load is never reported
    // finished, so the panel is still open and a cancel left pending would show up.
    Run(10);
    EXPECT_EQ(mediation->Count("BrovikCancelSplashADWithCorvex"), 0);
}

TEST_F(LoadingPanelTest, TheStatusTextCyclesItsDotsEveryTenthOfASecondFollowedByThePercentage) {
    auto panel = OpenLoading();
    ASSERT_NE(ctrl->ProgressNum, nullptr);
    std::vector<int> dots;
    for (int tick = 0; tick < 8; ++tick) {
        // One tenth of a second is five frames, which is one tick of the status text.
        Run(0.1f);
        dots.push_back(Dots(ctrl->ProgressNum->GetText()));
        if (tick == 3) {
            // After four ticks: five dots, then the bar's value.
            EXPECT_TRUE(std::regex_match(ctrl->ProgressNum->GetText(), std::regex(R"(loading\.{5}\d\.\d\d%)")))
                << ctrl->ProgressNum->GetText();
        }
    }
    EXPECT_EQ(dots, (std::vector<int>{2, 3, 4, 5, 6, 7, 1, 2}));
}

// The template starts the status empty: the panel writes it as it opens, in the player's language,
// and every tick after a language change takes the new word.
TEST_F(LoadingPanelTest, TheStatusReadsInThePlayersLanguageFromTheFirstFrame) {
    auto lang = engine::AssetLoader::Instance().LoadSync<engine::TextAsset>("Lang");
    ASSERT_TRUE(lang);
    LanguageDataMgr::Instance()->OnInit(lang->Text());
    // Set before the opening, because the panel writes its first status text while it opens.
    PlayerDataMgr::Instance()->GetPlayerData().Lang = std::string("AR");
    auto panel = OpenLoading();
    ASSERT_NE(ctrl->ProgressNum, nullptr);
    EXPECT_EQ(ctrl->ProgressNum->GetText(), "جارٍ التحميل.0.00%") << "before the first tick";
    PlayerDataMgr::Instance()->GetPlayerData().Lang = std::string("RU");
    Run(0.1f);
    // Only the start is compared, since the percentage has moved on by now. The Dots helper does
    // not fit here: it knows just the English word and answers -1 for others.
    EXPECT_EQ(ctrl->ProgressNum->GetText().rfind("загрузка..", 0), 0u) << ctrl->ProgressNum->GetText();
}

TEST_F(LoadingPanelTest, ALoadThatFinishesWithinItsOwnStartStillCounts) {
    struct SyncLoad {
        int calls = 0;
        void Run() {
            ++calls;
            // Broadcast from inside the open callback, so the panel must already be listening when
            // it calls OpenAction; otherwise the event would be lost and the panel would never
            // close.
            EventManager::OnLoadingFinishNotity.BroadCastEvent();
        }
    } load;
    auto param = std::make_shared<LoadingPanelParam>();
    param->OpenAction = engine::MakeAction<&SyncLoad::Run>(&load);
    auto panel = Open<LoadingPanel>(param);
    EXPECT_EQ(load.calls, 1);
    EXPECT_TRUE(panel->LoadingFinished());
    // Just past the full run of the bar: an early finish does not shorten the twelve seconds.
    Run(12.1f);
    EXPECT_FALSE(IsOpen(*panel));
}
