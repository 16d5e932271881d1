/*
 * Checks how advert messages from the host reach game code. A message carries a text to the object
 * named BrovikADManager, and the exact text decides which callback slot fires; a slot that has
 * fired is empty until it is armed again. The fixture clears the host, makes a fresh manager for
 * each test and sends its messages through Message, which runs one frame after each.
 */
#include <string>
#include <vector>

#include "TestSupport.h"
#include "bridge/BrovikADManager.h"
#include "bridge/BrovikFirebaseRepoter.h"
#include "bridge/BrovikToolsManager.h"
#include "engine/host/Host.h"

using namespace dravo;
using engine::GameObject;

namespace {

// Counts calls for each handler apart. The slots hold the address of this object, and as a fixture
// member g outlives the world reset in TearDown.
struct Grants {
    int reward = 0, splashA = 0, splashB = 0, closed = 0;
    void OnReward() { ++reward; }
    void OnSplashA() { ++splashA; }
    void OnSplashB() { ++splashB; }
    void OnClosed() { ++closed; }
};

class AdBridgeTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        engine::Host::Clear();
        // The pointer is static and survives a world reset, so it is cleared by hand before the
        // new component is added.
        BrovikADManager::instance = nullptr;
        ads = GameObject::Create("BrovikADManager")->AddComponent<BrovikADManager>();
    }
    void TearDown() override {
        engine::Host::Clear();
        WorldTest::TearDown();
    }
    void Message(const std::string& text) {
        engine::World::Instance().SendMessage("BrovikADManager", "BrovikCallback", text);
        Frames(1);
    }
    BrovikADManager* ads = nullptr;
    Grants g;
};

using Void = BrovikADManager::CustomVoid;

}  // namespace

TEST_F(AdBridgeTest, RewardGrantsOnceAndOnlyOnCompletion) {
    ads->onRewardComplete.Set(Void::Bind<&Grants::OnReward>(&g));
    Message("Brovik_REWARD_CLOSE");
    EXPECT_EQ(g.reward, 0) << "dismissed early: nothing granted";
    EXPECT_FALSE(ads->onRewardComplete.Empty()) << "the grant stays armed";
    // The text must match exactly: another case, a trailing blank or an empty text fires nothing
    // and leaves the grant armed for the real message.
    for (const char* wrong : {"brovik_reward_complete", "Brovik_REWARD_COMPLETE ", ""}) Message(wrong);
    EXPECT_EQ(g.reward, 0);
    Message("Brovik_REWARD_COMPLETE");
    Message("Brovik_REWARD_COMPLETE");
    EXPECT_EQ(g.reward, 1);
}

TEST_F(AdBridgeTest, ASecondRequestReplacesTheFirstGrant) {
    Grants other;
    ads->onRewardComplete.Set(Void::Bind<&Grants::OnReward>(&g));
    ads->onRewardComplete.Set(Void::Bind<&Grants::OnReward>(&other));
    Message("Brovik_REWARD_COMPLETE");
    EXPECT_EQ(g.reward, 0);
    EXPECT_EQ(other.reward, 1);
}

TEST_F(AdBridgeTest, SplashHandlersWaitTogetherAndFireOnce) {
    // Add collects handlers where Set replaces the one before; one message fires both and empties
    // the slot.
    ads->onSplashOpen.Add(Void::Bind<&Grants::OnSplashA>(&g));
    ads->onSplashOpen.Add(Void::Bind<&Grants::OnSplashB>(&g));
    engine::LogCapture log;
    Message("Brovik_SPLASH_OPEN");
    Message("Brovik_SPLASH_OPEN");
    EXPECT_EQ(g.splashA, 1);
    EXPECT_EQ(g.splashB, 1);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "====CorvexCallback:Brovik_SPLASH_OPEN"));
}

TEST_F(AdBridgeTest, ReArmingASlotFromItsOwnHandlerIsUndone) {
    struct Rearm {
        BrovikADManager* ads;
        int calls = 0;
        void On() {
            ++calls;
            // Arms the slot while it is firing. The slot is emptied after the handler has run, so
            // this Set is lost and the second message finds nothing to call.
            ads->onBannerOpen.Set(Void::Bind<&Rearm::On>(this));
        }
    } r{ads};
    ads->onBannerOpen.Set(Void::Bind<&Rearm::On>(&r));
    Message("Brovik_BANNER_OPEN");
    Message("Brovik_BANNER_OPEN");
    EXPECT_EQ(r.calls, 1);
}

TEST_F(AdBridgeTest, WithoutAHostEverythingFallsBack) {
    EXPECT_FALSE(ads->IsAvailableRewardVideo("Activities_ADPlay"));
    ads->ShowRewardVideo("Activities_ADPlay");
    EXPECT_EQ(BrovikToolsManager::GetAppVersion(), "1.0.0");
    EXPECT_EQ(BrovikToolsManager::GetStatusBarHeight(), 0.0f);
    // The capture starts here, so it covers just the vibration and the event report, which must
    // stay silent without a host.
    engine::LogCapture log;
    BrovikToolsManager::Vibrator(30);
    BrovikFirebaseRepoter::LogFirebaseEvent("Show_Home", std::nullopt);
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(AdBridgeTest, DelayCallsOnceAfterGameTimeAndNotAfterDestruction) {
    ads->Delay(Void::Bind<&Grants::OnClosed>(&g), 0.5f);
    // Half a second is 30 frames of 1/60 s: nothing may happen after 29, and 31 are past the end
    // with one to spare.
    Frames(29);
    EXPECT_EQ(g.closed, 0);
    Frames(2);
    EXPECT_EQ(g.closed, 1);
    Frames(60);
    EXPECT_EQ(g.closed, 1);
    ads->Delay(Void::Bind<&Grants::OnClosed>(&g), 0.1f);
    // Destroyed before any of the 0.1 s has run; the 30 frames that follow last 0.5 s, well past
    // the time of the call. ads must not be used after this line.
    GameObject::DestroyImmediate(ads->GetGameObject());
    Frames(30);
    EXPECT_EQ(g.closed, 1);
}
