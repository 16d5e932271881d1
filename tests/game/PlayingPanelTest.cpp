/*
 * Drives the playing panel through touches, game events and simulated time, then checks its HUD,
 * the run data, the analytics and the advert calls. A test opens the panel with OpenSong, feeds it
 * EventManager broadcasts, moves time on with Step and Run, and reads the outcome from ctrl and
 * Data(). The panel goes from Ready to Playing and on to Pause or GameFail; a resume or revive
 * leads back through JustReady, a retry through Ready. Handlers and event lists outlive a panel,
 * so tests that loop over several runs clear or reset what the former run left.
 */
#include <tuple>

#include "PlayingPanelSupport.h"
#include "bridge/NoAdvertisingTipsPanel.h"
#include "content/MusicLoadPanel.h"
#include "ui/UIEvent.h"
#include "data/ActorDataMgr.h"
#include "data/LanguageDataMgr.h"
#include "engine/assets/Asset.h"
#include "engine/anim/Animator.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ReadyStorePanelHook.h"

using namespace dravo;
using namespace playingtest;
using Score = GlobalEnum::ScoreState;
using State = GlobalEnum::PlayingPanelType;

namespace {

// The run falls off the road at the platform of this score record.
void FailAt(int scoreId) { EventManager::OnGameFail.BroadCastEvent(scoreId); }

}  // namespace

// Runs with the guide finished, which puts the skin strip up in place of the start hint. The next
// test sets guide to 0 and expects the opposite.
TEST_F(PlayingPanelTest, OpensOnTheReadyScreenWithTheSongsBestScoreLivesAndStrip) {
    // The record goes into the save before the panel opens, because the best score text is checked
    // right after the opening with no event in between to refresh it.
    PlayerDataMgr::Instance()->GetPlayerData().musicDatas.push_back([] {
        PlayerMusicData r;
        r.id = kSongId;
        r.bestScoreNum = 1234;
        r.lockState = 1;
        return r;
    }());
    auto panel = OpenSong(kSongId, 3);
    ASSERT_TRUE(IsOpen(*panel));
    ASSERT_NE(ctrl, nullptr);
    EXPECT_EQ(panel->PanelType(), State::Ready);
    EXPECT_EQ(ctrl->SongNameText->GetText(), "Neon Rain");
    EXPECT_EQ(ctrl->BestScoreText->GetText(), "Best score:1234");
    EXPECT_TRUE(Shown(ctrl->ReadyPanelImageObj));
    EXPECT_FALSE(Shown(ctrl->PlayingPanelImageObj));
    EXPECT_FALSE(Shown(ctrl->PauseBtn));
    EXPECT_FALSE(ctrl->GameFailImageObj->ActiveSelf());
    EXPECT_FALSE(Shown(ctrl->GuideObj)) << "the guide is done";
    EXPECT_TRUE(panel->StoreShown());
    EXPECT_TRUE(Shown(ctrl->ReadyStorePanel));
    EXPECT_FALSE(Shown(ctrl->ReadyDownImageObj)) << "the strip takes the place of the start hint";
    EXPECT_FALSE(Shown(ctrl->ComboAnimator));
    EXPECT_EQ(ctrl->ScoreNum->GetText(), "0");
    EXPECT_EQ(ctrl->NoteNumText->GetText(), "0");

    // Three of five hearts, full and as slots.
    ASSERT_EQ(ctrl->HeartList.size(), 5u);
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(Shown(ctrl->HeartList[i]), i < 3) << i;
        EXPECT_EQ(Shown(ctrl->DieHeartList[i]), i < 3) << i;
    }
    EXPECT_FLOAT_EQ(ctrl->PlayingPanelTitleImageRect->AnchoredPosition().y, -260.0f) << "no status bar here";
    EXPECT_FLOAT_EQ(ctrl->PlayingPanelTitleTextRect->AnchoredPosition().y, -260.0f);
    // These are the sting and the tick of the fail screen. They have to be loaded by the time the
    // panel is open, long before a fail needs them.
    EXPECT_TRUE(EffectsAudioMgr::Instance()->ContainsClip("sound3"));
    EXPECT_TRUE(EffectsAudioMgr::Instance()->ContainsClip("sound9"));
    EXPECT_TRUE(PlayerDataMgr::Instance()->GetPlayerData().firstLogin == 1) << "the first run is marked as played";

    ASSERT_GE(ads->Count("BrovikReportIsPlaying"), 1);
    EXPECT_EQ(ads->Count("BrovikHideBannerView"), 1) << "no banner over a finished guide's ready screen";
    EXPECT_EQ(ads->Count("BrovikShowBannerView"), 0);
    // Opening the panel reports once. Later tests take the list's size after OpenSong as their
    // baseline for the same reason.
    ASSERT_EQ(analytics->events.size(), 1u);
    EXPECT_EQ(analytics->events[0].name, "Show_inGame");
    EXPECT_EQ(analytics->events[0].params, R"({"song_id":7})");
}

TEST_F(PlayingPanelTest, BeforeTheGuideIsDoneTheReadyScreenShowsTheHintAndBannerButNoStrip) {
    // The flag is changed before OpenSong because the panel picks the look of its ready screen
    // while opening.
    PlayerDataMgr::Instance()->GetPlayerData().guide = 0;
    auto panel = OpenSong(8, 1, "Quiet");
    EXPECT_EQ(ctrl->BestScoreText->GetText(), "Best score:0") << "a song the save has no record of";
    EXPECT_TRUE(Shown(ctrl->GuideObj));
    EXPECT_FALSE(panel->StoreShown());
    EXPECT_FALSE(Shown(ctrl->ReadyStorePanel));
    EXPECT_FALSE(Shown(ctrl->StoreBtn));
    EXPECT_TRUE(Shown(ctrl->ReadyDownTextObj));
    EXPECT_EQ(ads->Count("BrovikShowBannerView"), 1);
}

// Each row: the judgements of a run from its start, then what the HUD shows after the last one.
struct ScoringCase {
    const char* name;
    std::vector<Score> landings;
    // Perfect is worth 100, Great 50 and Miss nothing, so the first row gives 3 * 100 + 50 = 350.
    int score;
    // Perfects in a row up to the end of the run; a Great or a Miss puts it back to 0.
    int streak;
    bool streakShown;
    std::string streakText;  // after the last Perfect
    // The note text runs one behind notesCollected in these rows: 4 notes collected read as "3",
    // and a single one still reads as "0".
    std::string notesText;
    // Perfect and Great count as collected, Miss does not: Perfect then Miss leaves 1.
    int notesCollected;
    std::string label;
};

TEST_F(PlayingPanelTest, JudgementsTurnIntoPointsStreakCollectedNotesAndProgress) {
    const std::vector<ScoringCase> cases = {
        {"three Perfect then a Great", {Score::Perfect, Score::Perfect, Score::Perfect, Score::Great}, 350, 0, false,
         "X3", "3", 4, "Great"},
        {"a Miss after a Perfect", {Score::Perfect, Score::Miss}, 100, 0, false, "X1", "0", 1, "Miss"},
        {"the second Perfect of a run", {Score::Perfect, Score::Perfect}, 200, 2, true, "X2", "1", 2, "Perfect"},
        {"Great after Miss", {Score::Miss, Score::Great}, 50, 0, false, "", "0", 1, "Great"},
    };
    for (const ScoringCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto panel = OpenSong();
        ASSERT_NE(ctrl, nullptr);
        EXPECT_EQ(panel->NoteNum(), 1) << "the opening's empty judgement counts like the panel always has";
        for (Score s : c.landings) EventManager::OnUpdatesScore.BroadCastEvent(s);
        EXPECT_EQ(Data()->MusicScore(), c.score);
        EXPECT_EQ(ctrl->ScoreNum->GetText(), std::to_string(c.score));
        EXPECT_EQ(Data()->UnbelievableNum(), c.streak);
        EXPECT_EQ(Shown(ctrl->PrefectNumText), c.streakShown);
        // The streak text keeps its last value after it is hidden, so "X3" can still be read after
        // the Great that ended the streak. A row without a Perfect leaves the string empty and
        // skips the check.
        if (!c.streakText.empty()) {
            EXPECT_EQ(ctrl->PrefectNumText->GetText(), c.streakText);
        }
        EXPECT_EQ(ctrl->NoteNumText->GetText(), c.notesText);
        EXPECT_EQ(Data()->TotalNoteNum(), c.notesCollected);
        // The progress counts judgements, a Miss included, plus the one from the opening. Four
        // landings make 5, and the bar is then 5 / kRecords wide.
        const int counted = 1 + static_cast<int>(c.landings.size());
        EXPECT_EQ(panel->NoteNum(), counted);
        EXPECT_FLOAT_EQ(ctrl->ProgressRect->GetTransform().LocalScale().x, static_cast<float>(counted) / kRecords);
        EXPECT_TRUE(Shown(ctrl->ComboAnimator));
        auto* label = ctrl->ComboAnimator->GetGameObject()->GetComponentInChildren<engine::Text>(true);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->GetText(), c.label);
        // The label changes within the broadcast, but the animator needs an update before it
        // reports the new state.
        Step();
        EXPECT_EQ(ctrl->ComboAnimator->GetCurrentAnimatorStateInfo().name, "Combo_" + c.label);

        // The run ends; the run's counters the settlement does not take are put back by the panel.
        EventManager::OnEndGame.BroadCastEvent();
        EXPECT_FALSE(IsOpen(*panel));
        // Rows compare the collected count as an absolute number, so it has to be 0 again before
        // the next one: the first row leaves 4 and the second expects 1.
        Data()->OnChangeTotalNoteNum(0);
    }
}

// The judgement and the ready screen's best score read in the player's language; the combo animator
// still plays its state by the judgement's own name.
TEST_F(PlayingPanelTest, TheJudgementAndBestScoreReadInThePlayersLanguage) {
    auto lang = engine::AssetLoader::Instance().LoadSync<engine::TextAsset>("Lang");
    ASSERT_TRUE(lang);
    // Both the language table and the player's language are in place before the opening, since the
    // best score text is composed then.
    LanguageDataMgr::Instance()->OnInit(lang->Text());
    PlayerDataMgr::Instance()->GetPlayerData().Lang = std::string("JP");
    auto panel = OpenSong(8, 1, "Quiet");
    EXPECT_EQ(ctrl->BestScoreText->GetText(), "ベストスコア：0");
    auto* label = ctrl->ComboAnimator->GetGameObject()->GetComponentInChildren<engine::Text>(true);
    ASSERT_NE(label, nullptr);
    // Each entry holds the judgement, the text the player reads and the animator state. The state
    // name stays in English, so a translated label must never be used to look it up.
    const std::tuple<Score, const char*, const char*> cases[] = {
        {Score::Perfect, "パーフェクト", "Combo_Perfect"}, {Score::Great, "グレート", "Combo_Great"}, {Score::Miss, "ミス", "Combo_Miss"}};
    for (const auto& [state, shown, animState] : cases) {
        EventManager::OnUpdatesScore.BroadCastEvent(state);
        Step();
        EXPECT_EQ(label->GetText(), shown);
        EXPECT_EQ(ctrl->ComboAnimator->GetCurrentAnimatorStateInfo().name, animState);
    }
}

TEST_F(PlayingPanelTest, TheProgressBarFillsNoFurtherThanTheWholeSong) {
    auto panel = OpenSong();
    // With the judgement of the opening this makes kRecords + 5, which would stretch the bar past
    // its background if the scale were not capped at 1.
    for (int i = 0; i < kRecords + 4; ++i) EventManager::OnUpdatesScore.BroadCastEvent(Score::Great);
    EXPECT_FLOAT_EQ(ctrl->ProgressRect->GetTransform().LocalScale().x, 1.0f);
}

TEST_F(PlayingPanelTest, StarSlotsSitAlongTheBarAndACollectedStarFliesIntoItsSlot) {
    auto panel = OpenSong();
    ASSERT_EQ(ctrl->StarImageList.size(), 3u);
    const float width = ctrl->ProgressBgRect->Rect().width;
    // Fractions of the bar's width at which the three slots stand. The star image is a child of
    // its slot, so the position is read from the image's parent.
    const float at[] = {0.2f, 0.5f, 0.8f};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_FALSE(Shown(ctrl->StarImageList[i])) << "no star collected yet";
        EXPECT_NEAR(ctrl->StarImageList[i]->ParentRectTransform()->AnchoredPosition().x, at[i] * width, 0.01f);
    }
    EXPECT_FALSE(Shown(ctrl->TempStar));
    ASSERT_TRUE(Tap(ctrl->GameBeginBtn));
    // The star count goes up before the event is sent, as the flight is bound for the slot of the
    // star just counted: count 1 lands in slot 0.
    Data()->OnChangeStarNum();
    EventManager::OnUpdateStarObj.BroadCastEvent(300.0f);
    EXPECT_TRUE(Shown(ctrl->TempStar));
    // The flight starts at the x given by the event and at a fixed height below the bar.
    EXPECT_EQ(ctrl->TempStar->AnchoredPosition(), glm::vec2(300.0f, -1442.0f));
    // The first half second is a straight climb from -1442 to -460 with x unchanged; the second
    // half carries the star over to its slot.
    Run(0.5f);
    EXPECT_NEAR(ctrl->TempStar->AnchoredPosition().y, -460.0f, 0.01f);
    EXPECT_NEAR(ctrl->TempStar->AnchoredPosition().x, 300.0f, 0.01f);
    EXPECT_FALSE(Shown(ctrl->StarImageList[0]));
    Run(0.5f);
    Step();  // the landing runs at the update after the flight's end
    EXPECT_FALSE(Shown(ctrl->TempStar));
    EXPECT_TRUE(Shown(ctrl->StarImageList[0]));
    // World centres are compared because anchored positions depend on each object's own parent and
    // anchors and could not be set against each other.
    EXPECT_NEAR(glm::distance(ctrl->TempStar->WorldCenter(), ctrl->StarImageList[0]->WorldCenter()), 0.0f, 1.0f)
        << "the star ends on its slot";
    // The slot pops to twice its size and back within a quarter second.
    float largest = 0.0f;
    // Thirteen steps of 0.02 s are 0.26 s, just past the quarter second of the pop. The largest
    // scale is sampled at each step, since the peak lies somewhere in the middle.
    for (int i = 0; i < 13; ++i) {
        Step();
        largest = std::max(largest, ctrl->StarImageList[0]->GetTransform().LocalScale().x);
    }
    EXPECT_NEAR(largest, 2.0f, 0.01f);
    EXPECT_FLOAT_EQ(ctrl->StarImageList[0]->GetTransform().LocalScale().x, 1.0f);
    EXPECT_FALSE(Shown(ctrl->StarImageList[1]));
}

TEST_F(PlayingPanelTest, HeartsFollowTheLivesAndTheirMaximum) {
    auto panel = OpenSong(kSongId, 4);
    // One life goes: 3 full hearts are left while the slots stay at the maximum of 4.
    Data()->OnChangeLife();  // a barrier
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(Shown(ctrl->HeartList[i]), i < 3) << i;
        EXPECT_EQ(Shown(ctrl->DieHeartList[i]), i < 4) << i;
    }
    // Slots follow the maximum and full hearts follow the lives, so a maximum of 2 with no life
    // shows two empty slots.
    Data()->SetMaxLife(2);
    Data()->SetLife(0);
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_FALSE(Shown(ctrl->HeartList[i])) << i;
        EXPECT_EQ(Shown(ctrl->DieHeartList[i]), i < 2) << i;
    }
}

TEST_F(PlayingPanelTest, StartPauseAndResumeByTouch) {
    ASSERT_TRUE(ActorDataMgr::Instance()->ReadActorTable(R"([{"id":10001,"name":"Dot"},{"id":10003,"name":"Comet"}])"));
    ActorDataMgr::Instance()->OnChangeCurSelectedActor(10003);  // looked at in the strip, not worn
    std::vector<int> worn;
    // Collects the ids sent with UnlockActor, so the test can see which skin is put on when the
    // run starts.
    struct Wear {
        std::vector<int>* worn;
        void On(int id) { worn->push_back(id); }
    } wear{&worn};
    EventManager::UnlockActor.AddEventHandler(engine::MakeAction<&Wear::On>(&wear));

    auto panel = OpenSong();
    // Taken after the opening so that its own report does not count; the start must add exactly
    // one event and the resume none.
    const size_t shownEvents = analytics->events.size();
    ASSERT_TRUE(Tap(ctrl->GameBeginBtn));
    EXPECT_EQ(flow.heard, std::vector<std::string>{"Begin"});
    EXPECT_EQ(panel->PanelType(), State::Playing);
    EXPECT_FALSE(panel->StoreShown());
    EXPECT_TRUE(Shown(ctrl->PlayingPanelImageObj));
    EXPECT_TRUE(Shown(ctrl->PauseBtn));
    EXPECT_FALSE(Shown(ctrl->ReadyPanelImageObj));
    EXPECT_EQ(ads->Count("BrovikCancelSplashADWithCorvex"), 1);
    EXPECT_EQ(worn, std::vector<int>{10001}) << "the skin in use is put back on";
    ASSERT_EQ(analytics->events.size(), shownEvents + 1);
    EXPECT_EQ(analytics->events.back().name, "Click_ToPlay");
    EXPECT_EQ(analytics->events.back().params, R"({"song_id":7,"skin_id":10001})");

    ASSERT_TRUE(Tap(ctrl->PauseBtn));
    EXPECT_EQ(flow.heard.back(), "Pause");
    EXPECT_EQ(panel->PanelType(), State::Pause);
    EXPECT_TRUE(Shown(ctrl->PausePanelImageObj));
    EXPECT_FALSE(Shown(ctrl->PauseBtn));
    const int banners = ads->Count("BrovikShowBannerView");
    EXPECT_GE(banners, 1) << "the pause screen shows the banner";

    ASSERT_TRUE(Tap(ctrl->ResumeBtn));
    // A resume does not set the run going by itself. The panel waits in JustReady, a ready screen
    // without title and store button, until the player taps to go on.
    EXPECT_EQ(panel->PanelType(), State::JustReady);
    EXPECT_TRUE(Shown(ctrl->ReadyPanelImageObj));
    EXPECT_FALSE(Shown(ctrl->ReadyTitleImageObj));
    EXPECT_FALSE(Shown(ctrl->StoreBtn));
    ASSERT_TRUE(Tap(ctrl->GameBeginBtn));
    EXPECT_EQ(flow.heard, (std::vector<std::string>{"Begin", "Pause", "Resume"})) << "a resume, not a new start";
    EXPECT_EQ(panel->PanelType(), State::Playing);
    EXPECT_EQ(analytics->events.size(), shownEvents + 1) << "only the first start is reported";

    // Home from the pause screen ends the run.
    ASSERT_TRUE(Tap(ctrl->PauseBtn));
    // Leaving from here is heard as End, while leaving from the ready screen is heard as Exit.
    ASSERT_TRUE(Tap(ctrl->PausePanelBackHomeBtn));
    EXPECT_EQ(flow.heard.back(), "End");
    EXPECT_FALSE(IsOpen(*panel));
    // The handler points at wear on this test's stack, so it is taken off before wear goes out of
    // scope. The action is built from the same method and object as the one added.
    EventManager::UnlockActor.RemoveEventHandler(engine::MakeAction<&Wear::On>(&wear));
}

TEST_F(PlayingPanelTest, TheFailScreenCountsDownFiveSecondsThenEndsTheRun) {
    auto panel = OpenSong();
    ASSERT_TRUE(Tap(ctrl->GameBeginBtn));
    // The baseline keeps the sound checks independent of whatever was playing before the fail.
    const int sounds = SoundsPlaying();
    FailAt(4);
    EXPECT_EQ(panel->PanelType(), State::GameFail);
    EXPECT_TRUE(ctrl->GameFailImageObj->ActiveSelf());
    EXPECT_TRUE(ctrl->GameFailTextObj->ActiveSelf());
    EXPECT_FALSE(Shown(ctrl->PauseBtn));
    EXPECT_EQ(analytics->events.back().name, "Show_Revive");
    // The note_id of the report is the score id that came with the fail event.
    EXPECT_EQ(analytics->events.back().params, R"({"song_id":7,"note_id":4})");
    EXPECT_GE(ads->Count("BrovikShowBannerView"), 1);

    Step();  // 0.02 s: the sting and the first number
    EXPECT_EQ(ctrl->GameFailCountDownText->GetText(), "5");
    EXPECT_EQ(SoundsPlaying(), sounds + 1) << "sound3";
    EXPECT_FALSE(Shown(ctrl->NotRevive));
    // The number 5 came with the sting alone, so ticks start at 4: left = 4 expects sounds + 2,
    // and left = 0 expects sounds + 6. The give-up control joins in at 3.
    for (int left = 4; left >= 0; --left) {
        Run(1.0f);
        EXPECT_EQ(panel->GameFailCountDown(), left);
        EXPECT_EQ(ctrl->GameFailCountDownText->GetText(), std::to_string(left));
        EXPECT_EQ(SoundsPlaying(), sounds + 1 + (5 - left)) << "a sound9 tick each second";
        EXPECT_EQ(Shown(ctrl->NotRevive), left <= 3) << left;
        EXPECT_EQ(Shown(ctrl->NotReviveText), left <= 3) << left;
    }
    EXPECT_EQ(flow.Count("End"), 0);
    EXPECT_TRUE(IsOpen(*panel));
    // The 0 stays up for a full second before the run ends. From the fail to the end that is 0.02
    // s for the first step, five seconds of numbers and one more.
    Run(0.9f);
    EXPECT_EQ(flow.Count("End"), 0) << "one second after the last number";
    Run(0.1f);
    EXPECT_EQ(flow.Count("End"), 1);
    EXPECT_FALSE(IsOpen(*panel));
    EXPECT_EQ(SoundsPlaying(), sounds + 6) << "no tick after the end";
}

TEST_F(PlayingPanelTest, GivingUpEndsTheRunAtOnce) {
    auto panel = OpenSong();
    ASSERT_TRUE(Tap(ctrl->GameBeginBtn));
    FailAt(6);
    // The first step shows 5 and one second later the count is at 4, so the give-up control is
    // still hidden.
    Run(1.02f);
    EXPECT_FALSE(engine::UIDriver::IsTappable(ctrl->NotRevive->GetGameObject())) << "not offered before 3";
    // Two more seconds bring the count to 2, where the control can be tapped.
    Run(2.0f);
    ASSERT_TRUE(Tap(ctrl->NotRevive));
    EXPECT_EQ(flow.Count("End"), 1);
    EXPECT_FALSE(IsOpen(*panel));
    // The count stood at 2 and had 3 seconds to go, so 4 seconds would bring a second End if the
    // timer had outlived the panel.
    Run(4.0f);
    EXPECT_EQ(flow.Count("End"), 1) << "the countdown went with the panel";
}

struct ReviveCase {
    const char* name;
    // Lives set just before the fail. The revive lifts 0 to 1 and leaves a higher number as it is,
    // so 2 stays 2.
    int livesAtFail;
    int livesAfter;
};

TEST_F(PlayingPanelTest, ReviveRestartsFromTheFailedPlatformWithAtLeastOneLife) {
    for (const ReviveCase& c : {ReviveCase{"no life left", 0, 1}, ReviveCase{"two lives left", 2, 2}}) {
        SCOPED_TRACE(c.name);
        // Both rows share one flow recorder, and the checks below compare its revives as a whole
        // list.
        flow.heard.clear();
        flow.revives.clear();
        auto panel = OpenSong();
        ASSERT_TRUE(Tap(ctrl->GameBeginBtn));
        Data()->SetLife(c.livesAtFail);
        FailAt(5);
        Run(1.02f);
        ASSERT_EQ(panel->GameFailCountDown(), 4);
        ASSERT_TRUE(Tap(ctrl->ReviveBtn));
        EXPECT_EQ(ads->Count("BrovikShowRewardAdCorvex"), 0) << "a revive is not an advert";
        EXPECT_EQ(flow.revives, std::vector<int>{5});
        EXPECT_EQ(panel->PanelType(), State::JustReady);
        EXPECT_EQ(Data()->CurLife(), c.livesAfter);
        EXPECT_FALSE(panel->CountDownRunning());
        EXPECT_FALSE(ctrl->GameFailImageObj->ActiveSelf());
        // At 4 the countdown has 5 seconds left, so 6 seconds show that the revive stopped it and
        // did not just hide it.
        Run(6.0f);
        EXPECT_EQ(flow.Count("End"), 0);

        ASSERT_TRUE(Tap(ctrl->GameBeginBtn));
        EXPECT_EQ(flow.heard.back(), "Resume") << "the run goes on from the failed platform";
        EXPECT_EQ(panel->PanelType(), State::Playing);
        // Closed by hand, because the run is still going and the next row opens its own panel.
        panel->Close();
    }
}

TEST_F(PlayingPanelTest, ReviveCountsOnlyOnTheFailScreen) {
    auto panel = OpenSong();
    ASSERT_TRUE(Tap(ctrl->GameBeginBtn));
    // The handler is called directly instead of through a tap, so it is the panel's own state
    // check that has to refuse it, not a hidden button.
    panel->OnReviveBtn();
    EXPECT_EQ(flow.Count("Revive"), 0) << "not while playing";
    FailAt(3);
    panel->OnReviveBtn();
    // The first call has already moved the panel on from GameFail, so the second finds the wrong
    // state and sends nothing.
    panel->OnReviveBtn();
    EXPECT_EQ(flow.Count("Revive"), 1) << "once per fail";
}

TEST_F(PlayingPanelTest, RetryFromTheFailScreenStartsTheWholeSongAgain) {
    // Fails at different points of the fail screen: before its countdown started and in the middle.
    for (float wait : {0.0f, 2.5f}) {
        SCOPED_TRACE(wait);
        flow.heard.clear();
        auto panel = OpenSong(kSongId, 3);
        ASSERT_TRUE(Tap(ctrl->GameBeginBtn));
        // From here to the fail each counter is moved away from its starting value; the zeros
        // checked after the retry would prove nothing otherwise.
        for (Score s : {Score::Perfect, Score::Perfect, Score::Great}) EventManager::OnUpdatesScore.BroadCastEvent(s);
        Data()->OnChangeStarNum();
        // The flight takes about a second. Without a wait the star is still in the air at the
        // retry, and after 2.5 s it has had time to land, so both the flying star and the filled
        // slot have to be cleared.
        EventManager::OnUpdateStarObj.BroadCastEvent(200.0f);
        // Brings the lives from 3 down to 2, so the 3 expected after the retry shows them
        // refilled.
        Data()->OnChangeLife();
        Data()->OnChangeColorIndex();
        Data()->OnChangeAddDiamondNum(false);
        FailAt(7);
        Run(wait);
        const size_t eventsBefore = analytics->events.size();

        ASSERT_TRUE(Tap(ctrl->RetryBtn));
        EXPECT_EQ(flow.Count("Retry"), 1);
        EXPECT_EQ(panel->PanelType(), State::Ready);
        // The retry mark has to be dropped once the ready screen is back.
        EXPECT_FALSE(panel->IsGameRetry());
        EXPECT_FALSE(panel->CountDownRunning());
        EXPECT_EQ(Data()->MusicScore(), 0);
        EXPECT_EQ(ctrl->ScoreNum->GetText(), "0");
        EXPECT_EQ(ctrl->NoteNumText->GetText(), "0");
        EXPECT_EQ(Data()->TotalNoteNum(), 0);
        EXPECT_EQ(Data()->UnbelievableNum(), 0);
        EXPECT_EQ(Data()->StarNum(), 0);
        EXPECT_EQ(Data()->ColorIndex(), 0);
        EXPECT_EQ(Data()->AddDiamondNum(), 0);
        EXPECT_EQ(Data()->CurLife(), 3);
        EXPECT_EQ(Data()->MaxLife(), 3);
        // The rebuilt screen is in the same state as a first opening, with its one empty judgement
        // already counted.
        EXPECT_EQ(panel->NoteNum(), 1);
        EXPECT_FLOAT_EQ(ctrl->ProgressRect->GetTransform().LocalScale().x, 1.0f / kRecords);
        for (engine::RectTransform* slot : ctrl->StarImageList) EXPECT_FALSE(Shown(slot));
        EXPECT_FALSE(Shown(ctrl->TempStar));
        EXPECT_TRUE(Shown(ctrl->ReviveBtn));
        EXPECT_FALSE(Shown(ctrl->NotRevive));
        EXPECT_FALSE(ctrl->GameFailImageObj->ActiveSelf());
        EXPECT_EQ(ctrl->GameFailCountDownText->GetText(), "5");
        // The retry reports the ready screen again, just as an opening does, and nothing else.
        ASSERT_EQ(analytics->events.size(), eventsBefore + 1);
        EXPECT_EQ(analytics->events.back().name, "Show_inGame");

        // Longer than a whole countdown of about 6 seconds, so a timer left over from the fail
        // would send End within it.
        Run(7.0f);
        EXPECT_EQ(flow.Count("End"), 0) << "the old countdown is gone";
        EXPECT_EQ(panel->PanelType(), State::Ready);

        // The next start is a new start of the song, not a resume at the failed platform.
        ASSERT_TRUE(Tap(ctrl->GameBeginBtn));
        EXPECT_EQ(flow.heard, (std::vector<std::string>{"Begin", "Retry", "Begin"}));
        EXPECT_EQ(analytics->events.back().name, "Click_ToPlay");

        // A second fail counts from 5 again and offers the give-up control only at 3.
        FailAt(2);
        Run(1.02f);
        EXPECT_EQ(panel->GameFailCountDown(), 4);
        EXPECT_FALSE(Shown(ctrl->NotRevive));
        panel->Close();
    }
}

TEST_F(PlayingPanelTest, BackFromTheBackgroundOnTheFailScreenTheNativeAdvertHoldsTheCountdown) {
    auto panel = OpenSong();
    ASSERT_TRUE(Tap(ctrl->GameBeginBtn));
    // While the run is being played, going to the background must not make the panel listen for
    // native adverts.
    EventManager::OnApplicationPauseNotity.BroadCastEvent();
    EXPECT_TRUE(BrovikADManager::instance->onNativeOpen.Empty()) << "only the fail screen cares";

    FailAt(4);
    Run(1.02f);
    // Losing focus raises a pause; the fail screen stays.
    EventManager::OnPauseGame.BroadCastEvent();
    EXPECT_EQ(panel->PanelType(), State::GameFail);
    EXPECT_FALSE(Shown(ctrl->PausePanelImageObj));

    // On the fail screen the same notice makes the panel listen for the advert, which is why it
    // comes before the advert's open and close callbacks.
    EventManager::OnApplicationPauseNotity.BroadCastEvent();
    BrovikADManager::instance->BrovikCallback(std::string(BrovikADManager::NATIVE_OPEN));
    // Three seconds would take a running count from 4 to 1; it has to stand still while the advert
    // is open.
    Run(3.0f);
    EXPECT_EQ(panel->GameFailCountDown(), 4);
    const int banners = ads->Count("BrovikShowBannerView");
    BrovikADManager::instance->BrovikCallback(std::string(BrovikADManager::NATIVE_CLOSE));
    EXPECT_EQ(ads->Count("BrovikShowBannerView"), banners + 1);
    // The count goes on from the 4 it was held at and does not start over from 5.
    Run(1.0f);
    EXPECT_EQ(panel->GameFailCountDown(), 3);
}

TEST_F(PlayingPanelTest, ANativeAdvertClosingAfterTheCountdownStoppedStartsItAgain) {
    auto panel = OpenSong();
    ASSERT_TRUE(Tap(ctrl->GameBeginBtn));
    FailAt(4);
    Run(2.02f);
    ASSERT_EQ(panel->GameFailCountDown(), 3);
    EventManager::OnApplicationPauseNotity.BroadCastEvent();
    // The countdown was dropped meanwhile (a retry tapped and its screen not yet rebuilt is one way).
    timers->RemoveTask(engine::MakeAction<&PlayingPanel::CountDown>(panel.get()));
    // Closing the advert has to put the countdown task back if it is missing. The number goes on
    // from 3, so one second later it reads 2.
    BrovikADManager::instance->BrovikCallback(std::string(BrovikADManager::NATIVE_CLOSE));
    Run(1.0f);
    EXPECT_EQ(panel->GameFailCountDown(), 2);
}

TEST_F(PlayingPanelTest, DeviceSongsSendNoAnalytics) {
    // A song id of 0 marks a song from the device. Opening, start, fail and retry would each send
    // a report for another id.
    auto panel = OpenSong(0, 2, "my_recording");
    ASSERT_TRUE(Tap(ctrl->GameBeginBtn));
    FailAt(3);
    ASSERT_TRUE(Tap(ctrl->RetryBtn));
    EXPECT_TRUE(analytics->events.empty()) << ::testing::PrintToString(analytics->Names());
    // Shows that the retry really went through, so the empty event list is not just the result of
    // nothing having happened.
    EXPECT_EQ(flow.Count("Retry"), 1);
}

TEST_F(PlayingPanelTest, HomeFromTheReadyScreenLeavesTheRunAfterThePanelHasClosed) {
    PlayerDataMgr::Instance()->GetPlayerData().guide = 0;
    auto panel = OpenSong();
    bool closedWhenHeard = false;
    // Looks at the panel at the very moment OnExitGame is heard. Checking after the tap could not
    // tell whether the closing came before or after the event.
    struct Probe {
        UIManager* mgr;
        PlayingPanel* panel;
        bool* closed;
        void On() { *closed = !mgr->IsOpen(panel); }
    } probe{mgr, panel.get(), &closedWhenHeard};
    EventManager::OnExitGame.AddEventHandler(engine::MakeAction<&Probe::On>(&probe));
    ASSERT_TRUE(Tap(ctrl->ReadyPanelBackHomeBtn));
    EXPECT_EQ(flow.heard, std::vector<std::string>{"Exit"});
    EXPECT_TRUE(closedWhenHeard);
    EXPECT_TRUE(PlayerDataMgr::Instance()->IsGuide());
    EXPECT_EQ(ads->Count("BrovikReportIsPlaying"), 2);
    EXPECT_EQ(ads->LastBool("BrovikReportIsPlaying"), false) << "no run on screen any more";
    EventManager::OnExitGame.RemoveEventHandler(engine::MakeAction<&Probe::On>(&probe));
}

namespace {

// The skin strip as the store will provide it: records what it is asked.
struct StripProbe : engine::Component, IReadyStorePanel {
    // Kept as a list so that the order of the requests can be checked as well as their values.
    std::vector<bool> asked;
    void OnShowPanel(bool isShow) override { asked.push_back(isShow); }
};

}  // namespace

TEST_F(PlayingPanelTest, TheSkinStripOpensFromItsButtonAndClosesOnItsNotice) {
    PlayerDataMgr::Instance()->GetPlayerData().guide = 1;
    auto panel = OpenSong();
    // With the guide done the strip is open from the start, so it is closed first to give the
    // button something to open.
    panel->OnStorePanel(false);
    EXPECT_FALSE(Shown(ctrl->ReadyStorePanel));
    EXPECT_TRUE(Shown(ctrl->ReadyDownImageObj));
    ASSERT_TRUE(Tap(ctrl->StoreBtn));
    EXPECT_TRUE(Shown(ctrl->ReadyStorePanel));
    EXPECT_FALSE(Shown(ctrl->ReadyDownImageObj));
    EXPECT_FALSE(Shown(ctrl->ReadyDownTextObj));
    EventManager::OnCloseReadyStoreNotify.BroadCastEvent();
    EXPECT_FALSE(Shown(ctrl->ReadyStorePanel));
    EXPECT_TRUE(Shown(ctrl->ReadyDownTextObj));

    // With the strip's own component in place, the panel asks it instead.
    auto* strip = ctrl->ReadyStorePanel->GetGameObject()->AddComponent<StripProbe>();
    // The panel looks for the strip's component when it is needed, so one added after the opening
    // is still found. The button asks for true and the close notice for false.
    panel->OnStoreBtn();
    EventManager::OnCloseReadyStoreNotify.BroadCastEvent();
    EXPECT_EQ(strip->asked, (std::vector<bool>{true, false}));
    EXPECT_TRUE(Shown(ctrl->ReadyDownImageObj));
}

TEST_F(PlayingPanelTest, ClosingReleasesEverySubscriptionTimerAndButton) {
    auto panel = OpenSong();
    ASSERT_TRUE(Tap(ctrl->GameBeginBtn));
    FailAt(4);
    // Lets the countdown get going, so the end of the run meets a live timer as well as the
    // subscriptions.
    Run(1.02f);
    EventManager::OnEndGame.BroadCastEvent();
    EXPECT_FALSE(IsOpen(*panel));
    EXPECT_EQ(EventManager::OnGameFail.HandlerCount(), 0u);
    EXPECT_EQ(EventManager::OnUpdatesScore.HandlerCount(), 0u);
    EXPECT_EQ(EventManager::OnGameRetryNotity.HandlerCount(), 1u) << "only the test's own listener";
    EXPECT_EQ(EventManager::OnCloseReadyStoreNotify.HandlerCount(), 0u);
    EXPECT_EQ(EventManager::OnChangeLife.HandlerCount(), 0u);
    EXPECT_FALSE(panel->CountDownRunning());
    EXPECT_EQ(panel->NoteNum(), 0);
    EXPECT_EQ(panel->GameFailScoreId(), 0);
    EXPECT_EQ(UIEvent::Get(ctrl->GameBeginBtn->GetGameObject())->OnPointerClickrNotify.Count(), 0u);

    // Opened again for the next song, everything is attached once.
    OpenSong(8, 1, "Quiet");
    // A handler left over from the first opening would make this 2, and each tap would then act
    // twice.
    EXPECT_EQ(UIEvent::Get(ctrl->GameBeginBtn->GetGameObject())->OnPointerClickrNotify.Count(), 1u);
    EXPECT_EQ(EventManager::OnGameFail.HandlerCount(), 1u);
    EXPECT_EQ(ctrl->SongNameText->GetText(), "Quiet");
    EXPECT_EQ(panel->PanelType(), State::Ready);
}

TEST_F(PlayingPanelTest, TheSongLoadingScreenHandsOverToThisPanel) {
    // Fills MusicLoadPanel::OpenPlayingPanel, the hook the loading screen calls, so the two panels
    // are joined only through it.
    PlayingPanel::InstallHandOver();
    MusicData song;
    song.id = kSongId;
    song.name = "Neon Rain";
    song.hp = 2;
    MusicLoadPanel::OpenPlayingPanel(song);
    // A few updates give the panel time to open before it is looked up.
    Step(5);
    auto panel = mgr->GetPanel<PlayingPanel>();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(IsOpen(*panel));
    EXPECT_EQ(panel->CurMusicData().id, kSongId);
    EXPECT_EQ(Data()->CurLife(), 2);
    // The hook is static and would carry over into later tests, so it is emptied again.
    MusicLoadPanel::OpenPlayingPanel = nullptr;
}
