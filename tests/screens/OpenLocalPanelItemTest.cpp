// The song list's device-music entry: the advert, the storage permission with its quarter-second
// check, and the fetch, each tapped as a player would.
#include "LocalMusicSupport.h"

using localmusic::FakeHost;
using localmusic::LocalMusicTest;

namespace {

// The fixture places the entry's cell, and each test registers fake host classes for the fetcher,
// the advert or the permission before tapping the button. What the tap led to is read from the
// calls the fakes recorded and from the captured log. Seconds moves game time on, so that a
// delayed permission check gets its chance to run.
class OpenLocalPanelItemTest : public LocalMusicTest {
protected:
    void SetUp() override {
        LocalMusicTest::SetUp();
        engine::GameObject* cell = Place("OpenLocalPanelItem");
        ASSERT_NE(cell, nullptr);
        item = cell->GetComponent<dravo::OpenLocalPanelItem>();
        ASSERT_NE(item, nullptr);
        // A missing m_OpenBtn leaves the button null, so the assert below reports it instead of
        // the test crashing.
        button = item->m_OpenBtn ? item->m_OpenBtn->GetGameObject() : nullptr;
        ASSERT_NE(button, nullptr);
    }
    // Frames of 1/60 s until the given game time has passed (timers tick on the fixed steps within).
    static void Seconds(float s) { Frames(static_cast<int>(s * 60.0f) + 1); }

    dravo::OpenLocalPanelItem* item = nullptr;
    engine::GameObject* button = nullptr;
};

}  // namespace

TEST_F(OpenLocalPanelItemTest, WithPermissionAndNoAdvertOneTapFetchesAtOnce) {
    auto fetcher = RegisterFetcher();
    item->OnInit(dravo::MusicData{});  // a song record changes nothing
    engine::LogCapture log;
    Tap(button);
    // Comparing the whole list also rules out other calls on the fetcher.
    EXPECT_EQ(fetcher->calls, std::vector<std::string>{"FetchAudioFiles"});
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "===FetchAudioFiles==="));
    // One second is well past the quarter-second delay, so a check left waiting would have fetched
    // a second time by now.
    Seconds(1.0f);
    EXPECT_EQ(fetcher->Count("FetchAudioFiles"), 1) << "no later check fetches again";
}

TEST_F(OpenLocalPanelItemTest, AReadyAdvertComesFirstAndOnlyItsCompletionFetches) {
    auto fetcher = RegisterFetcher();
    std::vector<std::string> shown;
    auto mediation = std::make_shared<FakeHost>([&](const std::string& method, const engine::HostArgs& args) -> engine::HostValue {
        // Ready for this one placement only: a question about another one gets false, and no
        // advert would be shown.
        if (method == "BrovikIsRewardADReady") return engine::AsString(args.at(0)) == "card_diamond";
        if (method == "BrovikShowRewardAdCorvex") shown.push_back(engine::AsString(args.at(0)));
        return {};
    });
    // The class answers whatever method is called on it with the mediation object, so the calls
    // that follow reach the recording lambda above. It is registered before the manager component
    // is added, so that it is there when the component needs it.
    engine::Host::RegisterClass(dravo::BrovikADManager::HostClassName,
                                std::make_shared<FakeHost>([mediation](const std::string&, const engine::HostArgs&) {
                                    return engine::HostValue(std::shared_ptr<engine::HostObject>(mediation));
                                }));
    // The object's name matters: the advert messages below are addressed to "BrovikADManager" by
    // name.
    engine::GameObject::Create("BrovikADManager")->AddComponent<dravo::BrovikADManager>();
    Tap(button);
    EXPECT_EQ(shown, std::vector<std::string>{"card_diamond"});
    EXPECT_EQ(fetcher->Count("FetchAudioFiles"), 0);
    auto message = [](const char* text) {
        engine::World::Instance().SendMessage("BrovikADManager", "BrovikCallback", text);
        Frames(1);
    };
    // The close is sent first on purpose. It must not fetch, yet the completion after it still
    // does, so a close does not use up the waiting fetch.
    message("Brovik_REWARD_CLOSE");
    EXPECT_EQ(fetcher->Count("FetchAudioFiles"), 0) << "a dismissed advert opens nothing";
    message("Brovik_REWARD_COMPLETE");
    EXPECT_EQ(fetcher->Count("FetchAudioFiles"), 1);
}

TEST_F(OpenLocalPanelItemTest, APermissionIsCheckedAgainAQuarterSecondAfterItsRequest) {
    struct Case {
        const char* what;
        bool grantOnRequest;
        int fetches;
        bool refusedLogged;
    };
    for (Case c : {Case{"refused", false, 0, true}, Case{"granted in the dialog", true, 1, false}}) {
        SCOPED_TRACE(c.what);
        // The fakes capture locals of one pass by reference, so those of the pass before must be
        // gone before the next tap.
        engine::Host::Clear();
        auto fetcher = RegisterFetcher();
        // Starts false so that the tap has to ask. The request then sets it to the case's outcome,
        // and the later check reads that value.
        bool granted = false;
        std::vector<std::string> requested;
        auto permission = std::make_shared<FakeHost>([&](const std::string& method, const engine::HostArgs& args) -> engine::HostValue {
            if (method == "HasUserAuthorizedPermission") return granted;
            if (method == "RequestUserPermission") {
                requested.push_back(engine::AsString(args.at(0)));
                granted = c.grantOnRequest;
            }
            return {};
        });
        engine::Host::RegisterClass(dravo::StoragePermission::HostClassName, permission);
        engine::LogCapture log;
        Tap(button);
        EXPECT_EQ(requested, std::vector<std::string>{"android.permission.READ_EXTERNAL_STORAGE"});
        // This holds for the granted case too: the answer is not looked at until the delayed
        // check.
        EXPECT_EQ(fetcher->Count("FetchAudioFiles"), 0) << "nothing before the check";
        Seconds(0.3f);
        EXPECT_EQ(fetcher->Count("FetchAudioFiles"), c.fetches);
        EXPECT_EQ(log.Contains(engine::LogLevel::Error, "请求权限失败。"), c.refusedLogged);
        // The task is looked up by the same object and method it was scheduled with; it must have
        // left the timer after running.
        EXPECT_FALSE(dravo::TimeMgr::Instance()->ContainsTask(engine::MakeAction<&dravo::OpenLocalPanelItem::OnCheckPermission>(item)));
        Seconds(1.0f);
        EXPECT_EQ(fetcher->Count("FetchAudioFiles"), c.fetches) << "the check runs once";
    }
}

TEST_F(OpenLocalPanelItemTest, AfterARefusalTheNextTapAsksAgainWithOneCheckForQuickTaps) {
    auto fetcher = RegisterFetcher();
    int requests = 0;
    engine::Host::RegisterClass(dravo::StoragePermission::HostClassName,
                                std::make_shared<FakeHost>([&](const std::string& method, const engine::HostArgs&) -> engine::HostValue {
                                    if (method == "RequestUserPermission") ++requests;
                                    return method == "HasUserAuthorizedPermission" ? engine::HostValue(false) : engine::HostValue{};
                                }));
    engine::LogCapture log;
    Tap(button);
    // The second tap lands before the first check is due, so it sends a request of its own but
    // must not add a second check.
    Tap(button);
    EXPECT_EQ(requests, 2);
    Seconds(0.3f);
    // Each failed check logs one error, so the number of errors is the number of checks run: 1 for
    // the first two taps, 2 after the third.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u) << "one pending check for both taps";
    Tap(button);
    EXPECT_EQ(requests, 3);
    Seconds(0.3f);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 2u);
    EXPECT_EQ(fetcher->Count("FetchAudioFiles"), 0);
}

TEST_F(OpenLocalPanelItemTest, AMissingOrFailingFetcherIsLoggedAndOpensNothing) {
    {
        engine::LogCapture log;
        Tap(button);
        EXPECT_TRUE(log.ContainsSubstring("Audio Fetch Error: "));
        EXPECT_TRUE(log.ContainsSubstring("com.corvex3d.myplugin.AudioFileFetcher"));
    }
    // The fake throws from inside the host call. The exception has to end up as a log line with
    // its message, not escape through the tap.
    RegisterFetcher([](const std::string&, const engine::HostArgs&) -> engine::HostValue {
        throw std::runtime_error("ClassNotFoundException");
    });
    engine::LogCapture log;
    Tap(button);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Audio Fetch Error: ClassNotFoundException"));
}

TEST_F(OpenLocalPanelItemTest, ARecycledCellTapsOnlyOnceAndAGoneCellIsNotCalledBack) {
    auto fetcher = RegisterFetcher();
    // Hiding and showing the cell runs its enable steps again; a second binding of the button
    // would make one tap fetch twice.
    item->GetGameObject()->SetActive(false);
    item->GetGameObject()->SetActive(true);
    Tap(button);
    EXPECT_EQ(fetcher->Count("FetchAudioFiles"), 1) << "the button is bound once however often the cell is shown";

    // Refused, then the cell goes before its check: the check goes with it.
    auto permission = std::make_shared<FakeHost>([](const std::string& method, const engine::HostArgs&) -> engine::HostValue {
        return method == "HasUserAuthorizedPermission" ? engine::HostValue(false) : engine::HostValue{};
    });
    // Registered only now, because the tap above had to fetch without being refused.
    engine::Host::RegisterClass(dravo::StoragePermission::HostClassName, permission);
    Tap(button);
    // The cell goes while its check is still waiting. Neither item nor button may be used after
    // this.
    engine::GameObject::Destroy(item->GetGameObject());
    Frames(1);
    engine::LogCapture log;
    // Half a second covers the quarter-second delay, so a check that outlived its cell would log
    // the refusal here.
    Seconds(0.5f);
    EXPECT_FALSE(log.Contains(engine::LogLevel::Error, "请求权限失败。"));
}
