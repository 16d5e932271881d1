/*
 * Opens the song loading panel and feeds it the load's events directly, so progress, completion
 * and failure happen at moments the tests choose. A host object answers cover lookups with a local
 * picture, and the hand-over to the in-game panel is replaced by a callback that collects the
 * songs in loads. Dots and rotation follow simulated frames, while picture fetches also need real
 * time, which Settle gives them. The static callback, the fetcher and the manager instance outlive
 * a test, so TearDown resets them before the base fixture takes the world down.
 */
#include <unistd.h>

#include "LoadingScreensSupport.h"
#include "content/BrovikMusicManager.h"
#include "content/MusicLoadPanel.h"
#include "content/NetworkManager.h"
#include "core/events/EventManager.h"
#include "data/LanguageDataMgr.h"
#include "data/MusicListDataMgr.h"
#include "data/PlayerDataMgr.h"
#include "engine/assets/Asset.h"
#include "engine/media/MediaFetcher.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

using namespace dravo;
using namespace loadingtest;

namespace {

// The music service's cover lookup: every song's cover is the given picture file.
struct Covers : engine::HostObject {
    std::string path;
    int asked = 0;
    // Weak, so that the object does not keep itself alive. It has to be filled after make_shared,
    // otherwise the lock yields null and the lookup of the instance fails.
    std::weak_ptr<Covers> self;
    engine::HostValue Call(const std::string& method, const engine::HostArgs&) override {
        if (method == "instance") return std::shared_ptr<engine::HostObject>(self.lock());
        if (method == "BrovikLoadAndPostMusicCover") {
            // Counts requests and not deliveries, which lets a test tell that no cover was asked
            // for.
            ++asked;
            return path;
        }
        return {};
    }
};

struct Loads {
    int started = 0;
    std::vector<MusicData> handedOver;
    void OnStart() { ++started; }
};

class MusicLoadPanelTest : public PanelScreenTest {
protected:
    void SetUp() override {
        // Must run first: the base class clears the registered host classes, and a registration
        // made before it would be lost.
        PanelScreenTest::SetUp();
        covers = std::make_shared<Covers>();
        covers->self = covers;
        covers->path = std::string(DRAVO_TEST_ASSETS) + "/atlases/TestAtlas.png";
        engine::Host::RegisterClass(BrovikMusicManager::HostClassName, covers);
        BrovikMusicManager::instance = nullptr;
        engine::GameObject::Create("BrovikMusicManager")->AddComponent<BrovikMusicManager>();
        // Song 7 is the one with a cover and song 8 the one without. Id 0, used for device
        // recordings, is not in the list.
        MusicListDataMgr::Instance()->OnInit(
            R"([{"id":7,"name":"Neon Rain","singer":"Mara Vell","cover":1},{"id":8,"name":"Quiet","singer":"Oko","cover":0}])");
        // The callback holds a pointer to this fixture, which is why TearDown has to clear it
        // before the fixture is destroyed.
        MusicLoadPanel::OpenPlayingPanel = [this](const MusicData& d) { loads.handedOver.push_back(d); };
    }
    void TearDown() override {
        MusicLoadPanel::OpenPlayingPanel = nullptr;
        // Drops fetches that are still running, so that a picture asked for in one test is not
        // delivered in the next.
        engine::MediaFetcher::Instance().Reset();
        BrovikMusicManager::instance = nullptr;
        PanelScreenTest::TearDown();
    }
    std::shared_ptr<MusicLoadPanel> OpenSong(int id, const std::string& name, const std::string& singer) {
        auto param = std::make_shared<MusicLoadPanelParam>();
        param->OpenAction = engine::MakeAction<&Loads::OnStart>(&loads);
        param->Data.id = id;
        param->Data.name = name;
        param->Data.singer = singer;
        auto panel = Open<MusicLoadPanel>(param);
        // Later checks read through this pointer after the panel has closed too; another opening
        // replaces it.
        ctrl = panel->GetCtrl<MusicLoadPanelCtrl>();
        return panel;
    }
    // Until the picture fetches have been delivered.
    void Settle() {
        // At least four frames run before an empty queue counts as done, since a fetch may not
        // have started yet. The one-millisecond sleep gives the fetcher real time, and 500 rounds
        // bound the wait.
        for (int i = 0; i < 500; ++i) {
            Step();
            if (i >= 3 && engine::MediaFetcher::Instance().Pending() == 0) break;
            usleep(1000);
        }
    }
    std::string Status() const { return ctrl->ProgressNumText->GetText(); }
    float IconTurn() const { return ctrl->MusicIconImage->GetTransform().LocalEulerAngles().z; }

    std::shared_ptr<Covers> covers;
    Loads loads;
    MusicLoadPanelCtrl* ctrl = nullptr;
};

// Degrees in (-180, 180].
float Wrapped(float degrees) {
    // The remainder keeps its sign and lies between -360 and 360, so one correction is enough: 310
    // becomes -50 and -190 becomes 170.
    float d = std::fmod(degrees, 360.0f);
    if (d > 180) d -= 360;
    if (d <= -180) d += 360;
    return d;
}

}  // namespace

TEST_F(MusicLoadPanelTest, ShowsTheLoadsRealProgressAndHandsOverToTheInGamePanelWhenItCompletes) {
    auto panel = OpenSong(8, "Quiet", "Oko");
    ASSERT_NE(ctrl, nullptr);
    EXPECT_EQ(loads.started, 1);
    EXPECT_EQ(ctrl->MusicNameText->GetText(), "Quiet");
    EXPECT_EQ(ctrl->SingerNameText->GetText(), "Oko");
    EXPECT_EQ(Status(), "loading..0.00%");
    EXPECT_FLOAT_EQ(ctrl->ProgressRect->SizeDelta().x, 0.0f);
    EXPECT_EQ(mediation->Count("BrovikShowBannerView"), 1);
    ASSERT_EQ(mediation->Count("BrovikShowMRECViewWithCorvex"), 1);
    // The recorder adds to calls and args in step, so the last index belongs to the latest call.
    // This expects the medium rectangle to be the last thing the opening asked for.
    EXPECT_EQ(std::get<int32_t>(mediation->args[mediation->calls.size() - 1][0]), 1) << "the medium rectangle of type 1";

    const float barHeight = ctrl->ProgressRect->SizeDelta().y;
    const char* expected[] = {"11.11%", "22.22%", "33.33%", "44.44%", "55.56%", "66.67%", "77.78%", "88.89%", "100.00%"};
    int lastDots = Dots(Status());
    for (int step = 1; step <= 9; ++step) {
        EventManager::OnLoading.BroadCastEvent(static_cast<float>(step) / 9);
        const std::string text = Status();
        // Compares just the end of the text, because the number of dots in front of the percentage
        // changes with the step.
        EXPECT_EQ(text.substr(text.size() - std::string(expected[step - 1]).size()), expected[step - 1]);
        // Neighbours in the cycle of one to seven dots always differ, also at the wrap from seven
        // to one.
        EXPECT_NE(Dots(text), lastDots) << "the dots move on with every progress event";
        lastDots = Dots(text);
        EXPECT_NEAR(ctrl->ProgressRect->SizeDelta().x, 760.0f * step / 9, 0.01f);
        EXPECT_FLOAT_EQ(ctrl->ProgressRect->SizeDelta().y, barHeight) << "the bar keeps its height";
        if (step == 4) {
            // The song failed and the first one is loaded instead: from nothing again.
            EventManager::OnChangeDefaultLevel.BroadCastEvent(7);
            // The text 100.00% ends in the same five characters, so the zero width on the next
            // line is what tells a restart from a full bar.
            EXPECT_EQ(Status().substr(Status().size() - 5), "0.00%");
            EXPECT_FLOAT_EQ(ctrl->ProgressRect->SizeDelta().x, 0.0f);
        }
    }
    // A progress of 100% does not end the load; the hand-over waits for the finish event.
    EXPECT_TRUE(loads.handedOver.empty());

    EventManager::OnLoadingFinishNotity.BroadCastEvent();
    // No frame runs in between: the closing and the hand-over happen inside the broadcast.
    EXPECT_FALSE(IsOpen(*panel));
    ASSERT_EQ(loads.handedOver.size(), 1u);
    // Still the song the panel was opened with, although the change to level 7 came in between.
    EXPECT_EQ(loads.handedOver[0].id, 8);
    EXPECT_EQ(loads.handedOver[0].name, "Quiet");
    EXPECT_EQ(mediation->Count("BrovikHideMRECViewWithCorvex"), 1);
    // Handlers left behind would react to the next song's events and hand over twice.
    EXPECT_EQ(EventManager::OnLoading.HandlerCount(), 0u);
    EXPECT_EQ(EventManager::OnLoadingFinishNotity.HandlerCount(), 0u);
    EXPECT_EQ(EventManager::OnChangeDefaultLevel.HandlerCount(), 0u);
    EXPECT_EQ(timers->Tasks()->size(), 0u);

    // The next song's panel starts from nothing and hands over its own song.
    OpenSong(0, "My Recording", "");
    // The count goes on from the first opening, as both share the same loads object.
    EXPECT_EQ(loads.started, 2);
    EXPECT_EQ(ctrl->MusicNameText->GetText(), "My Recording");
    EXPECT_EQ(Status().substr(Status().size() - 5), "0.00%");
    EventManager::OnLoadingFinishNotity.BroadCastEvent();
    ASSERT_EQ(loads.handedOver.size(), 2u);
    EXPECT_EQ(loads.handedOver[1].id, 0);
    EXPECT_EQ(loads.handedOver[1].name, "My Recording");
}

TEST_F(MusicLoadPanelTest, TheProgressLineReadsInThePlayersLanguage) {
    auto lang = engine::AssetLoader::Instance().LoadSync<engine::TextAsset>("Lang");
    ASSERT_TRUE(lang);
    LanguageDataMgr::Instance()->OnInit(lang->Text());
    PlayerDataMgr::Instance()->GetPlayerData().Lang = std::string("HI");
    OpenSong(8, "Quiet", "Oko");
    EXPECT_EQ(Status(), "लोड हो रहा है..0.00%");
    EventManager::OnLoading.BroadCastEvent(1.0f / 9);
    // One progress event adds one dot, from two to three, in a translated line as in the English
    // one.
    EXPECT_EQ(Status(), "लोड हो रहा है...11.11%");
}

TEST_F(MusicLoadPanelTest, WithoutProgressThePanelStaysAndOnlyTheDotsMove) {
    auto panel = OpenSong(8, "Quiet", "Oko");
    EventManager::OnLoading.BroadCastEvent(1.0f / 9);
    std::vector<int> dots;
    for (int tick = 0; tick < 8; ++tick) {
        Run(0.1f);
        dots.push_back(Dots(Status()));
        EXPECT_EQ(Status().substr(Status().size() - 6), "11.11%");
    }
    // Two dots after opening, three after the progress event; then one more every tenth of a second.
    EXPECT_EQ(dots, (std::vector<int>{4, 5, 6, 7, 1, 2, 3, 4}));
    // Far longer than the start-up panel's twelve seconds, without a finish event.
    Run(30);
    EXPECT_TRUE(IsOpen(*panel)) << "no time-out";
}

TEST_F(MusicLoadPanelTest, TheCoverTurnsFiftyDegreesASecondFromZeroOnEveryOpening) {
    auto panel = OpenSong(8, "Quiet", "Oko");
    EXPECT_NEAR(IconTurn(), 0.0f, 1e-3f);
    Run(1);
    const float turned = Wrapped(IconTurn());
    // At 50 frames a second a frame turns the cover by 1 degree, so the tolerance is one frame
    // plus rounding.
    EXPECT_NEAR(std::fabs(turned), 50.0f, 1.01f);
    EXPECT_LT(turned, 0.0f) << "clockwise, as the start-up spinner turns";
    Run(2);
    // Three seconds come to 150 degrees. The tolerance is tripled because the error of the first
    // second is multiplied as well.
    EXPECT_NEAR(Wrapped(IconTurn()), Wrapped(turned * 3), 3.01f);

    EventManager::OnLoadingFinishNotity.BroadCastEvent();
    const float atClose = IconTurn();
    Run(1);
    EXPECT_FLOAT_EQ(IconTurn(), atClose) << "a closed panel does not turn";

    OpenSong(8, "Quiet", "Oko");
    EXPECT_NEAR(IconTurn(), 0.0f, 1e-3f);
}

TEST_F(MusicLoadPanelTest, ACatalogueSongWithACoverShowsItUntilThePanelCloses) {
    auto panel = OpenSong(7, "Neon Rain", "Mara Vell");
    EXPECT_EQ(panel->SourceIcon(), nullptr) << "the template's own picture";
    // The request goes out during the opening, before the picture has been fetched.
    EXPECT_EQ(covers->asked, 1);
    Settle();
    ASSERT_NE(ctrl->MusicIconImage->GetSprite(), nullptr);
    // The sprite carries the song id as its name, which shows whose cover it is.
    EXPECT_EQ(ctrl->MusicIconImage->GetSprite()->Name(), "7");
    EventManager::OnLoadingFinishNotity.BroadCastEvent();
    EXPECT_EQ(ctrl->MusicIconImage->GetSprite(), nullptr) << "the template's picture is back";

    // Songs without a cover, and device songs, keep the template's picture and ask nothing.
    OpenSong(8, "Quiet", "Oko");
    OpenSong(0, "My Recording", "");
    Settle();
    EXPECT_EQ(covers->asked, 1);
    EXPECT_EQ(ctrl->MusicIconImage->GetSprite(), nullptr);
}

TEST_F(MusicLoadPanelTest, ACoverThatArrivesAfterThePanelClosedIsNotShown) {
    OpenSong(7, "Neon Rain", "Mara Vell");
    EventManager::OnLoadingFinishNotity.BroadCastEvent();
    // The fetch was still on its way when the panel closed; this lets it arrive, so the check
    // below sees the late delivery and not just its absence.
    Settle();
    EXPECT_EQ(ctrl->MusicIconImage->GetSprite(), nullptr);

    // Nor one asked for by an earlier opening of the panel.
    OpenSong(7, "Neon Rain", "Mara Vell");
    EventManager::OnLoadingFinishNotity.BroadCastEvent();
    OpenSong(8, "Quiet", "Oko");
    // Song 8 has no cover of its own, so a sprite appearing here could only be the late one of
    // song 7.
    Settle();
    EXPECT_EQ(ctrl->MusicIconImage->GetSprite(), nullptr);
}

// A load that ends as failed: the notice stays where the progress was, the load never hands over,
// and after a few seconds the way back is the main panel.
TEST_F(MusicLoadPanelTest, AFailedLoadShowsItsNoticeThenGoesBackToTheMainPanel) {
    auto panel = OpenSong(0, "mine", "");
    engine::LogCapture log;
    NetworkManager::Instance()->OnLevelLoadFailed("not audio: a test");
    EXPECT_TRUE(panel->ShowsLoadFailure());
    const std::string notice = Status();
    EXPECT_EQ(notice, "This song can't be played.");
    // Ten ticks of the dots would fall into this second if their task were still running.
    Run(1.0f);
    EXPECT_EQ(Status(), notice) << "the loading dots do not write over it";
    EXPECT_TRUE(IsOpen(*panel));
    // One second has passed already, so this ends well after the notice time and does not depend
    // on the exact frame.
    Run(MusicLoadPanel::kLoadFailedNoticeSeconds);
    EXPECT_FALSE(IsOpen(*panel));
    // The main panel is not registered in this test build, so the error about its name is the
    // proof that the way back was taken.
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "No panel named UIMainPanel in this build"))
        << "the main panel is asked for by name";
    EXPECT_TRUE(loads.handedOver.empty());
    EXPECT_FALSE(panel->ShowsLoadFailure());
    // The next song's load starts with the progress line again.
    OpenSong(7, "Neon Rain", "Mara Vell");
    // The text object is used again after the notice, so its overflow mode has to be back to what
    // the progress line needs.
    EXPECT_EQ(ctrl->ProgressNumText->HorizontalMode(), engine::Text::HorizontalOverflow::Overflow);
    EXPECT_NE(Status(), notice);
}
