/*
 * Drives the settlement screen through its panel class in a simulated window and checks what it
 * shows, what it books in the save, and where its buttons lead. A test first writes the save, the
 * skin and the configuration, then calls Settle, which loads the run's figures into the run
 * counters and opens the panel. Opening already books the result and moves the current song on, so
 * preparation has to come before it. The screens the panel would open are replaced by hooks, and
 * those hooks and event handlers write what happened into lists on the fixture. Each Settle points
 * the fixture's controller at the newest panel, so tests read widgets through it right after
 * settling.
 */
#include <set>
#include <unistd.h>

#include "PlayingPanelSupport.h"
#include "screens/MenuKeys.h"
#include "ui/FocusNavigator.h"
#include "audio/MusicAudioMgr.h"
#include "content/BrovikMusicManager.h"
#include "bridge/NoAdvertisingTipsPanel.h"
#include "engine/media/MediaFetcher.h"
#include "data/ActorDataMgr.h"
#include "data/LangIds.h"
#include "data/LanguageDataMgr.h"
#include "data/LocalMusicDataMgr.h"
#include "engine/audio/AudioSource.h"
#include "engine/text/ShapingTextMeasurer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RecyclingListView.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/SettlementPanel.h"
#include "game/SettlementSongItem.h"
#include "game/SettlementSongScroll.h"
#include "core/GlobalEnum.h"
#include "ui/LocalTextCommon.h"
#include "ui/TextAutoScrolling.h"

using namespace dravo;
using namespace playingtest;

namespace {

// A lockState of 1 is an unlocked song and 0 a locked one. The defaults describe a song not yet
// settled, so Record(11, 1) is an open song without stars or a best score, and Record(12, 0) is
// one that waits behind the advert button.
PlayerMusicData Record(int id, int lockState, int settled = 0, int stars = 0, int best = 0, int daily = 0) {
    PlayerMusicData r;
    r.id = id;
    r.lockState = lockState;
    r.hasSettlement = settled;
    r.musicStarLevel = stars;
    r.bestScoreNum = best;
    r.dailyExperience = daily;
    return r;
}

// Playing effect sources of a clip.
int Sounding(const std::string& clip) {
    int n = 0;
    // Searches the live components of the whole world, so a source counts whichever object it
    // hangs on. Clip() is tested before its name is read, because a source may have no clip.
    for (engine::Component* c : engine::World::Instance().LiveComponents())
        if (auto* s = dynamic_cast<engine::AudioSource*>(c); s && s->IsPlaying() && s->Clip() && s->Clip()->Name() == clip)
            ++n;
    return n;
}

// What the run leaves in the run counters when it ends.
struct RunResult {
    // These are raw figures, before the skin and the configuration change them: a score of 1001
    // here can read 1251 on the screen.
    int score = 0;
    int stars = 0;
    int diamonds = 0;
    int notes = 0;
};

}  // namespace

class SettlementPanelTest : public PlayingPanelTest {
protected:
    static constexpr int kFirst = 11;  // catalogue ids 11 to 16
    static constexpr int kSongs = 6;

    // The base set-up runs first, and the small catalogue, actor table and configuration are
    // loaded after it, so these are the ones in force when a test starts.
    void SetUp() override {
        PlayingPanelTest::SetUp();
        // At 1000 samples a second on one channel, one sample is one millisecond, so the vector's
        // size is the clip's length: 2000 samples make 2 seconds.
        auto clip = [](const char* name, int ms) {
            engine::AssetLoader::Instance().Register(
                engine::AssetKind::AudioClip, name,
                std::make_shared<engine::AudioClip>(name, 1000, 1, std::vector<float>(static_cast<size_t>(ms), 0.1f)));
        };
        // The two result sounds are made far longer than the seven seconds the star sound test
        // listens for, so they are still under way at its last reading. The star sound is short
        // enough for three of them to pass in that time.
        clip("sound4", 60000);
        clip("sound5", 60000);
        clip("sound6", 2000);
        std::string songs = "[";
        // Builds ids 11 to 16 with levels 1 to 6. The comma goes before every entry but the first,
        // which keeps the JSON array valid.
        for (int i = 0; i < kSongs; ++i) {
            if (i) songs += ",";
            songs += R"({"id":)" + std::to_string(kFirst + i) + R"(,"level":)" + std::to_string(i + 1) +
                     R"(,"name":"Song )" + std::to_string(kFirst + i) + R"(","singer":"Singer","hp":3})";
        }
        MusicListDataMgr::Instance()->OnInit(songs + "]");
        // Both bonuses are 0, so a test that doesn't call Skin sees the run's own score and
        // diamonds on the screen.
        ActorDataMgr::Instance()->ReadActorTable(R"([{"id":10001,"name":"Pilot","diamond_bonus":0,"score_bonus":0}])");
        GameDataMgr::Instance()->OnGetGameConfigTable(R"({"default_scene":50001,"diamond_bonus":1})");

        SettlementPanel::OpenMainPanel = [this](GlobalEnum::MainPanelType type, engine::Action<> action) {
            opened.push_back("UIMainPanel:" + ToString(type));
            // The action is kept and not run. A test calls it itself when it wants to play the
            // part of the main panel having opened.
            mainPanelAction = action;
        };
        SettlementPanel::OpenEvaluationPanel = [this](engine::Action<> close) {
            opened.push_back("EvaluationPanel");
            // Kept for the same reason: calling it stands for the player closing the rating panel.
            evaluationClose = close;
        };
        SettlementPanel::OpenChatNotificationPanel = [this] { opened.push_back("ChatNotificationPanel"); };
        EventManager::OnChangeLevel.AddEventHandler(
            engine::Action<int>::FromClosure(this, &levels, [this](int id) { levels.push_back(id); }));
        EventManager::OnGoToLocalMusicNotify.AddEventHandler(engine::Action<AudioFile>::FromClosure(
            this, &deviceFiles, [this](AudioFile f) { deviceFiles.push_back(f.name); }));
        EventManager::OnCloseChatNotificationNotify.AddEventHandler(
            engine::Action<>::FromClosure(this, &chatClosed, [this] { ++chatClosed; }));
    }
    // The hooks are static and their closures hold this fixture's pointer. Left in place, they
    // would outlive the fixture and write into freed memory when a later test opens a panel.
    void TearDown() override {
        SettlementPanel::OpenMainPanel = nullptr;
        SettlementPanel::OpenEvaluationPanel = nullptr;
        SettlementPanel::OpenChatNotificationPanel = nullptr;
        PlayingPanelTest::TearDown();
    }

    // Returns a reference to the live save, so an assignment such as Save().starNum = 1 is what
    // the panel reads at its next opening.
    static PlayerData& Save() { return PlayerDataMgr::Instance()->GetPlayerData(); }
    // Replaces the whole actor table with one pilot, id 10001, as SetUp does, but with the given
    // bonuses. Both are percentages: a score bonus of 25 adds a quarter. Call it before Settle,
    // because the figures are worked out while the panel opens.
    static void Skin(int diamondBonus, int scoreBonus) {
        ActorDataMgr::Instance()->ReadActorTable(R"([{"id":10001,"name":"Pilot","diamond_bonus":)" +
                                                 std::to_string(diamondBonus) + R"(,"score_bonus":)" +
                                                 std::to_string(scoreBonus) + "}]");
    }
    static const PlayerMusicData* SaveRecord(int id) { return PlayerDataMgr::Instance()->GetDataMyID(id); }

    // The run of `song` ends and the game flow opens the settlement, with the device song for a
    // device-music run.
    std::shared_ptr<SettlementPanel> Settle(int song, const RunResult& run, const MusicData* deviceSong = nullptr) {
        // The current song is set before the counters are filled, because a change of current song
        // puts the star count back to 0. Done after the loop below, it would wipe the run's stars.
        MusicListDataMgr::Instance()->OnChangeCurMusicData(song);
        GameDataMgr* data = Data();
        // The manager takes a change, not a total. Subtracting the score it holds makes the result
        // exactly run.score: with 300 left from an earlier run and 100 wanted, the change is -200.
        data->OnChangeMusicScore(run.score - data->MusicScore());
        // Stars go up by one a call, so three stars take three calls. Diamonds are counted the
        // same way below.
        for (int i = 0; i < run.stars; ++i) data->OnChangeStarNum();
        // The call with true comes ahead of the counting calls with false. A run without diamonds
        // makes only this call, and its screen reads "+ 0" even when the run before it had three.
        data->OnChangeAddDiamondNum(true);
        for (int i = 0; i < run.diamonds; ++i) data->OnChangeAddDiamondNum(false);
        data->OnChangeTotalNoteNum(run.notes);
        // Drops what was reported earlier, so EventsNamed sees the events of this opening and what
        // follows it. A test that settles twice therefore can't count the first run's events in
        // the second.
        analytics->events.clear();
        // The param carries the device song's address, or null for a catalogue song. The
        // pointed-to song belongs to the caller, who keeps it alive while the panel is in use.
        auto panel = Open<SettlementPanel>(std::make_shared<SettlementPanelParam>(deviceSong));
        sctrl = panel->GetCtrl<SettlementPanelCtrl>();
        return panel;
    }
    std::vector<std::string> EventsNamed(const std::string& name) const { return analytics->ParamsOf(name); }
    // Needs a Settle before it, since the controller pointer is null until then.
    SettlementSongScroll* List() const { return sctrl->SettlementSongScroll; }

    // Belongs to the panel opened by the latest Settle, and is replaced by the next one. Widgets
    // of an earlier panel have to be read before settling again.
    SettlementPanelCtrl* sctrl = nullptr;
    // Names of the screens the panel asked for, in the order of asking. The main panel's entry
    // carries its type after a colon, as in "UIMainPanel:MusicList".
    std::vector<std::string> opened;
    engine::Action<> mainPanelAction;
    engine::Action<> evaluationClose;
    // Song ids from the level change event, one for each song started, whether the panel or the
    // test itself sent the event.
    std::vector<int> levels;
    std::vector<std::string> deviceFiles;
    int chatClosed = 0;
};

// Each row: the run, the worn skin and the save's best score before it, then what the screen shows.
struct FigureCase {
    const char* name;
    RunResult run;
    // The two skin bonuses are percentages, while the configuration's diamond bonus is a plain
    // factor, so 1 leaves the diamonds as they are.
    int skinDiamondBonus, skinScoreBonus, configDiamondBonus;
    int bestBefore;
    std::string score, diamonds, best;
    bool newRecord;
};

// The expected figures show how the bonuses round. The score bonus drops its fraction: 1001 gains
// 250, not 250.25, and reads 1251. The skin's diamond bonus counts in whole hundreds: 50 leaves 7
// diamonds at 7, 100 turns 3 into 6, and a configuration factor of 2 then makes 12. A bonus of 199
// still only doubles, so 1 becomes 2.
TEST_F(SettlementPanelTest, ResultFiguresCarryTheSkinBonusesAndTheBestScoreIsBooked) {
    const std::vector<FigureCase> cases = {
        {"score bonus 25 on 1001 truncates 250.25", {1001, 2, 7, 0}, 50, 25, 1, 0, "1251", "+ 7", "1251", true},
        {"diamond bonus 100 doubles, the configuration multiplies", {500, 1, 3, 0}, 100, 0, 2, 0, "500", "+ 12", "500", true},
        {"a lower score keeps the old best", {400, 3, 0, 0}, 0, 0, 1, 900, "400", "+ 0", "900", false},
        {"an equal score marks the record", {900, 0, 1, 0}, 199, 0, 1, 900, "900", "+ 2", "900", true},
    };
    for (const FigureCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The records are written anew for each case, because the settlement before it has booked
        // its own best score and stars into them.
        Save().musicDatas = {Record(kFirst, 1, 0, 0, c.bestBefore), Record(kFirst + 1, 1)};
        Skin(c.skinDiamondBonus, c.skinScoreBonus);
        GameDataMgr::Instance()->OnGetGameConfigTable(R"({"diamond_bonus":)" + std::to_string(c.configDiamondBonus) + "}");
        auto panel = Settle(kFirst, c.run);
        ASSERT_TRUE(IsOpen(*panel));
        ASSERT_NE(sctrl, nullptr);
        EXPECT_EQ(sctrl->ScoreNumText->GetText(), c.score);
        EXPECT_EQ(sctrl->AddDiamondNumText->GetText(), c.diamonds);
        EXPECT_EQ(sctrl->BestScoreText->GetText(), c.best);
        // The mark shows for a score equal to the old best as well as for a higher one: 900
        // against 900 is marked, 400 against 900 is not.
        EXPECT_EQ(Shown(sctrl->NewRect), c.newRecord);
        // The save has to hold the same number as the screen, bonus included, so the first case
        // books 1251 and not 1001.
        EXPECT_EQ(SaveRecord(kFirst)->bestScoreNum, std::stoi(c.best));
        ASSERT_EQ(sctrl->StarList.size(), 3u);
        // Stars fill from the left: with two stars, entries 0 and 1 show and entry 2 is hidden.
        for (int i = 0; i < 3; ++i) EXPECT_EQ(Shown(sctrl->StarList[static_cast<size_t>(i)]), i < c.run.stars) << i;
        EXPECT_EQ(sctrl->MusicName->m_Text->GetText(), "Song 11");
        panel->Close();
    }
}

TEST_F(SettlementPanelTest, OpeningBooksStarsCountersNotesAndTheTutorialFlag) {
    // The song already holds one star and the total is 1, so a three-star run adds 3 - 1 = 2 and
    // the total becomes 3. Adding the run's full three would give 4 and count the old star twice.
    Save().musicDatas = {Record(kFirst, 1, 0, 1), Record(kFirst + 1, 1)};
    Save().starNum = 1;
    // Ten short of the limit: the run's 30 notes would make 220, and the booked total stays at
    // 200.
    Save().totalNoteNum = 190;
    Save().totalGameCounts = 4;
    Save().autoOpenEvaluation = 1;
    auto panel = Settle(kFirst, {300, 3, 0, 30});
    const PlayerMusicData* record = SaveRecord(kFirst);
    EXPECT_EQ(record->musicStarLevel, 3);
    EXPECT_EQ(Save().starNum, 3) << "the star total grows by the gain over the song's record";
    EXPECT_EQ(record->hasSettlement, 1);
    EXPECT_EQ(Save().totalGameCounts, 5);
    EXPECT_EQ(Save().totalNoteNum, 200) << "the note total stops at its maximum";
    // The run's own counter is emptied once its notes are booked, so the next settlement can't add
    // them a second time.
    EXPECT_EQ(Data()->TotalNoteNum(), 0);
    EXPECT_EQ(Save().autoOpenEvaluation, 2) << "a three-star run counts towards the rating prompt";
    EXPECT_EQ(Save().guide, 1);
    EXPECT_EQ(panel->RunStars(), 3);
    panel->Close();

    // Worse runs keep the record's stars, and only a three-star run counts towards the prompt.
    for (int stars : {2, 1}) {
        SCOPED_TRACE(stars);
        panel = Settle(kFirst, {100, stars, 0, 5});
        EXPECT_EQ(SaveRecord(kFirst)->musicStarLevel, 3);
        EXPECT_EQ(Save().starNum, 3);
        EXPECT_EQ(Save().autoOpenEvaluation, 2);
        EXPECT_EQ(Save().totalNoteNum, 200);
        panel->Close();
    }
}

// The caption under the song's name says how the run ended: played to the end, ended on the fail
// screen (the countdown ran out or the revive was declined), or left from the pause screen.
TEST_F(SettlementPanelTest, TheCaptionSaysHowTheRunEndedInThePlayersLanguage) {
    // Loads the packaged language table, because the captions are compared with its rows and not
    // with texts written here.
    auto lang = engine::AssetLoader::Instance().LoadSync<engine::TextAsset>("Lang");
    ASSERT_TRUE(lang);
    LanguageDataMgr::Instance()->OnInit(lang->Text());
    enum class Ending { SongEnd, Countdown, Declined, PauseHome };
    struct Case {
        const char* name;
        Ending ending;
        const char* language;
        int langId;
        SettlementPanel::RunEnd end;
    };
    // The last row plays a song to its end straight after one that was given up. It would fail if
    // the reason for an earlier ending were carried over to the next run.
    const Case cases[] = {
        {"the song played to its end", Ending::SongEnd, "EN", kLangSongComplete, SettlementPanel::RunEnd::Complete},
        {"the fail countdown ran out", Ending::Countdown, "EN", kLangSongFailed, SettlementPanel::RunEnd::Failed},
        {"the revive declined", Ending::Declined, "JP", kLangSongFailed, SettlementPanel::RunEnd::Failed},
        {"home from the pause screen", Ending::PauseHome, "AR", kLangGaveUp, SettlementPanel::RunEnd::GaveUp},
        {"a completed song after a given-up one", Ending::SongEnd, "RU", kLangSongComplete, SettlementPanel::RunEnd::Complete},
    };
    Save().musicDatas = {Record(kFirst, 1), Record(kFirst + 1, 1)};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The language is set before the panel opens, so the caption is written in it from the
        // start. The cases use four languages, which also shows the caption isn't fixed to
        // English.
        PlayerDataMgr::Instance()->OnChangeLang(c.language);
        MusicListDataMgr::Instance()->OnChangeCurMusicData(kFirst);
        OpenSong(kFirst);
        ASSERT_TRUE(Tap(ctrl->GameBeginBtn));
        // Each branch ends the run the way a player would meet it, through an event or a tapped
        // button. The panel is told nothing about the ending directly, so it has to work it out
        // from what happened here.
        switch (c.ending) {
            case Ending::SongEnd: EventManager::OnEndGame.BroadCastEvent(); break;
            case Ending::Countdown:
                EventManager::OnGameFail.BroadCastEvent(3);
                Run(7.5f);  // five seconds down, then one more before the run ends
                break;
            case Ending::Declined:
                EventManager::OnGameFail.BroadCastEvent(3);
                // After 3.5 seconds the countdown of five is still running, so it is the tap on
                // the decline button that ends the run.
                Run(3.5f);
                ASSERT_TRUE(Tap(ctrl->NotRevive));
                break;
            case Ending::PauseHome:
                ASSERT_TRUE(Tap(ctrl->PauseBtn));
                ASSERT_TRUE(Tap(ctrl->PausePanelBackHomeBtn));
                break;
        }
        // Each way of ending must have told the game flow that the run is over before Settle takes
        // the flow's place and opens the screen.
        ASSERT_EQ(flow.heard.back(), "End");
        auto panel = Settle(kFirst, {300, 1, 0, 0});
        ASSERT_TRUE(IsOpen(*panel));
        EXPECT_EQ(panel->HowTheRunEnded(), c.end);
        ASSERT_NE(sctrl->SongCaption, nullptr);
        const std::optional<std::string> want = LanguageDataMgr::Instance()->GetText(c.langId, c.language);
        // Stops on a row that is absent or empty, since an empty caption would otherwise match an
        // empty row and pass.
        ASSERT_TRUE(want && !want->empty());
        EXPECT_EQ(sctrl->SongCaption->m_Text->GetText(), *want);
        panel->Close();
        // Gives the closed screen a few frames before the next case opens a song.
        Step(3);
    }
    // The loop compares the screen with the table, so a wrong text in the table would pass it.
    // This line fixes the wording of one row.
    EXPECT_EQ(LanguageDataMgr::Instance()->GetText(kLangSongFailed, "EN"), "Song failed");
}

// Every label of the screen and of its rows, in every language (and the caption in each of its three
// texts), fits its box with real fonts: it shrinks as far as it has to and never spills.
TEST_F(SettlementPanelTest, EveryLabelFitsItsBoxInEveryLanguage) {
    auto lang = engine::AssetLoader::Instance().LoadSync<engine::TextAsset>("Lang");
    ASSERT_TRUE(lang);
    LanguageDataMgr::Instance()->OnInit(lang->Text());
    engine::Text::SetMeasurer(std::make_shared<engine::ShapingTextMeasurer>());
    // The measurer is shared by every Text object. A destructor puts the default back even when an
    // ASSERT leaves the test early, so later tests don't measure with this one.
    struct PutBack {
        ~PutBack() { engine::Text::SetMeasurer(nullptr); }
    } putBack;
    Save().musicDatas = {Record(kFirst, 1), Record(kFirst + 1, 1)};
    Save().totalGameCounts = 3;  // from the second settlement on, the daily row leads the list
    auto panel = Settle(kFirst, {300, 1, 0, 0});
    // Lays the screen out at once, so that the list's rows exist and the boxes have their sizes
    // before the labels are collected.
    engine::Canvas::ForceUpdateCanvases();
    std::vector<LocalTextCommon*> labels;
    sctrl->GetGameObject()->GetComponentsInChildren(labels, true);
    std::set<std::string> names;
    for (LocalTextCommon* l : labels) names.insert(l->GetGameObject()->Name());
    // Guards the sweep below. A label that lost its localising component would drop out of the
    // list without a word, and the loop would pass without having measured it.
    for (const char* name : {"TitleText", "SongCaption", "ScoreCaption", "NewText", "BestCaption", "SongListTitleText",
                             "Caption", "AdText", "PlayText", "DailyCaption", "HotText"})
        EXPECT_TRUE(names.count(name)) << name << " is not a localised label of the screen";
    // Goes through the language types by number, 0 to 16. A language added to the enum needs this
    // bound raised, or its texts stay unmeasured.
    for (int v = 0; v < 17; ++v) {
        const std::string code = ToString(static_cast<GlobalEnum::LangType>(v));
        for (LocalTextCommon* l : labels) {
            ASSERT_NE(l->m_Text, nullptr);
            std::vector<int> rows = {l->m_LangId};
            // The caption holds one language id at a time but can show three texts, so it is
            // measured with all of them, whatever this run's ending was.
            if (l == sctrl->SongCaption) rows = {kLangSongComplete, kLangSongFailed, kLangGaveUp};
            for (int id : rows) {
                const std::optional<std::string> shown = LanguageDataMgr::Instance()->GetText(id, code);
                ASSERT_TRUE(shown.has_value()) << id << " " << code;
                // Writes the text straight into the label and leaves the player's language alone.
                // Layout then gives the size of the block as it would be drawn, after any
                // shrinking.
                l->m_Text->SetText(*shown);
                const engine::TextBlock block = l->m_Text->Layout();
                const glm::vec2 box = engine::RectTransform::Of(l->GetGameObject())->Size();
                // Half a unit is allowed for rounding in the layout, in height as well as in
                // width.
                EXPECT_LE(block.width, box.x + 0.5f) << code << " " << l->GetGameObject()->Name() << ": " << *shown;
                EXPECT_LE(block.height, box.y + 0.5f) << code << " " << l->GetGameObject()->Name() << ": " << *shown;
            }
        }
    }
    panel->Close();
}

// Song 12 has just been played and 11 and 12 are settled, so 13 comes next. By the time the checks
// run, the panel has already made 13 the current song. The run's song and stars therefore have to
// come from the panel's own copies, because the shared counters already belong to the next song.
TEST_F(SettlementPanelTest, TheNextSongBecomesCurrentAndShowSettlementNamesTheSongJustPlayed) {
    Save().musicDatas = {Record(kFirst, 1, 1), Record(kFirst + 1, 1, 1), Record(kFirst + 2, 1, 0)};
    auto panel = Settle(kFirst + 1, {700, 2, 0, 0});
    ASSERT_TRUE(panel->NextPlayerMusicData());
    EXPECT_EQ(panel->NextPlayerMusicData()->id, kFirst + 2) << "the first unsettled unlocked song";
    EXPECT_EQ(MusicListDataMgr::Instance()->CurPlayingMusicData()->id, kFirst + 2);
    EXPECT_EQ(Save().curMusicId, kFirst + 2);
    EXPECT_EQ(Data()->StarNum(), 0) << "the new current song starts without stars";
    EXPECT_EQ(panel->RunStars(), 2) << "the screen keeps the run's stars";
    EXPECT_EQ(panel->CurMusicId(), kFirst + 1);
    ASSERT_EQ(EventsNamed("Show_Settlement").size(), 1u);
    // Reports song 12 with its two stars, although song 13 is current by now. Reading the shared
    // data after the switch would report the wrong song with no stars.
    EXPECT_EQ(EventsNamed("Show_Settlement")[0], R"({"song_id":12,"star":2})");
    EXPECT_EQ(ads->Count("BrovikShowBannerView"), 1);
}

// Each row: the save's records when the last song of the catalogue has been played, and the songs
// the next one may be.
struct NextCase {
    const char* name;
    std::vector<PlayerMusicData> records;
    // A set, because with every song settled the choice is open: any member is right, but the song
    // just played is not among them unless the save has no other.
    std::set<int> next;
    bool locked;
};

TEST_F(SettlementPanelTest, AtTheEndOfTheListTheNextSongIsStillAnotherSongWhenThereIsOne) {
    const int last = kFirst + kSongs - 1;
    const std::vector<NextCase> cases = {
        {"every song settled: any other song", {Record(kFirst, 1, 1), Record(kFirst + 1, 1, 1), Record(last, 1, 1)},
         {kFirst, kFirst + 1}, false},
        {"a locked song waits: it comes next", {Record(kFirst, 1, 1), Record(kFirst + 3, 0), Record(last, 1, 1)},
         {kFirst + 3}, true},
        {"a save of one song offers it again", {Record(last, 1, 1)}, {last}, false},
    };
    for (const NextCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Replaces the records for each case, since the earlier settlement changed them. The song
        // played is 16, the last of the catalogue, so no later one can follow.
        Save().musicDatas = c.records;
        auto panel = Settle(last, {100, 1, 0, 0});
        ASSERT_TRUE(panel->NextPlayerMusicData());
        EXPECT_TRUE(c.next.count(panel->NextPlayerMusicData()->id)) << panel->NextPlayerMusicData()->id;
        // The two next buttons exclude each other: a locked song offers the advert button, an
        // unlocked one the plain button.
        EXPECT_EQ(Shown(sctrl->AdNextMiddleBtn), c.locked);
        EXPECT_EQ(Shown(sctrl->NextMiddleBtn), !c.locked);
        panel->Close();
    }
}

TEST_F(SettlementPanelTest, TheFirstSettlementOnlyLeadsOnToTheNextSong) {
    // A guide value of 0 marks a player who hasn't settled yet. Opening the panel sets it to 1, so
    // this first state holds for one settlement only.
    Save().guide = 0;
    Save().musicDatas = {Record(kFirst, 1), Record(kFirst + 1, 0)};
    auto panel = Settle(kFirst, {200, 1, 0, 0});
    EXPECT_FALSE(Shown(sctrl->BackHomeBtn));
    EXPECT_FALSE(Shown(sctrl->RetryBtn));
    EXPECT_FALSE(Tap(sctrl->BackHomeBtn)) << "a hidden button takes no tap";
    EXPECT_FALSE(panel->OnShowNotification());
    EXPECT_TRUE(opened.empty()) << "no chat notification on the first settlement";
    EXPECT_TRUE(Shown(sctrl->AdNextMiddleBtn)) << "the only way on: the locked next song";
    EXPECT_FALSE(Shown(sctrl->NextMiddleBtn));
    panel->Close();

    // From the second settlement on, every way on shows, and a locked next song brings the chat toast.
    Settle(kFirst, {200, 1, 0, 0});
    // The same song is settled again, with guide now at 1 from the first opening, and the home and
    // replay buttons appear.
    EXPECT_TRUE(Shown(sctrl->BackHomeBtn));
    EXPECT_TRUE(Shown(sctrl->RetryBtn));
    EXPECT_TRUE(Shown(sctrl->AdNextMiddleBtn));
    EXPECT_EQ(opened, std::vector<std::string>{"ChatNotificationPanel"});
}

TEST_F(SettlementPanelTest, NextSongClosesTheScreenStartsTheSongAndStopsThePreview) {
    Save().musicDatas = {Record(kFirst, 1, 1), Record(kFirst + 1, 1)};
    auto panel = Settle(kFirst, {300, 2, 0, 0});
    // The clip is named after a song id, and the audio manager finds its source by that id. This
    // one therefore stands for the preview of song 12.
    auto preview = std::make_shared<engine::AudioClip>("12", 1000, 1, std::vector<float>(60000, 0.1f));
    MusicAudioMgr::Instance()->Play(preview, true);
    // Makes sure the preview really sounds before the tap. Without it, the count of 0 further down
    // would also pass if nothing had ever played.
    ASSERT_TRUE(MusicAudioMgr::Instance()->GetAudioSourceById(kFirst + 1, true)->IsPlaying());
    // Only the growth of this count matters, as the banner may have been hidden before the tap
    // too.
    const int hidesBefore = ads->Count("BrovikHideBannerView");

    ASSERT_TRUE(Tap(sctrl->NextMiddleBtn));
    EXPECT_FALSE(IsOpen(*panel));
    EXPECT_EQ(levels, std::vector<int>{kFirst + 1});
    EXPECT_EQ(EventsNamed("Click_next_song"), std::vector<std::string>{R"({"song_id":12})"});
    EXPECT_EQ(MusicAudioMgr::Instance()->EntryCount(true), 0u) << "the screen's preview stops with it";
    EXPECT_EQ(chatClosed, 1);
    EXPECT_EQ(ads->Count("BrovikHideBannerView"), hidesBefore + 1);
    EXPECT_EQ(Data()->AdWatchRewardId(), 0);
}

TEST_F(SettlementPanelTest, ReplayStartsTheSameSongOrTheSameDeviceFile) {
    Save().musicDatas = {Record(kFirst, 1, 1), Record(kFirst + 1, 1)};
    auto panel = Settle(kFirst, {300, 3, 0, 0});
    ASSERT_TRUE(Tap(sctrl->RetryBtn));
    EXPECT_FALSE(IsOpen(*panel));
    EXPECT_EQ(levels, std::vector<int>{kFirst}) << "the song just played, not the next one";
    EXPECT_EQ(EventsNamed("Click_Replay"), std::vector<std::string>{R"({"song_id":11,"star":3})"});

    // A device-music run: nothing booked, nothing reported, and replay goes back to the file.
    LocalMusicDataMgr::Instance()->OnInit(
        R"([{"id":1,"name":"Tide Lines.mp3","path":"/music/Tide Lines.mp3","duration":95000}])");
    // The device song's name has no extension, while the file in the music list is "Tide
    // Lines.mp3". Replay has to find the one from the other.
    MusicData device;
    device.name = "Tide Lines";
    const size_t records = Save().musicDatas.size();
    // Forgets the first replay, so the empty list at the end proves that the device run started no
    // catalogue song.
    levels.clear();
    panel = Settle(kFirst + 1, {640, 2, 0, 0}, &device);
    EXPECT_TRUE(panel->IsDeviceRun());
    EXPECT_EQ(sctrl->MusicName->m_Text->GetText(), "Tide Lines");
    // A device run has no record to compare with, so its own score of 640 stands as the best, and
    // the new-record mark stays hidden.
    EXPECT_EQ(sctrl->BestScoreText->GetText(), "640");
    EXPECT_FALSE(Shown(sctrl->NewRect));
    EXPECT_TRUE(EventsNamed("Show_Settlement").empty());
    // Song 12 was the current one while the device file was settled. Its record must stay
    // untouched, or a device run would earn stars and scores for a catalogue song.
    EXPECT_EQ(SaveRecord(kFirst + 1)->bestScoreNum, 0);
    EXPECT_EQ(SaveRecord(kFirst + 1)->musicStarLevel, 0);
    EXPECT_EQ(Save().musicDatas.size(), records);
    ASSERT_TRUE(Tap(sctrl->RetryBtn));
    EXPECT_EQ(deviceFiles, std::vector<std::string>{"Tide Lines.mp3"});
    EXPECT_TRUE(levels.empty());
    EXPECT_TRUE(EventsNamed("Click_Replay").empty());
}

TEST_F(SettlementPanelTest, BackHomeOpensTheSongListAndTheRatingPanelOnlyAtTheSecondThreeStarSettlement) {
    Save().musicDatas = {Record(kFirst, 1, 1), Record(kFirst + 1, 1)};
    // The counter decides about the rating panel. The three-star run raises it from 1 to 2, going
    // home at 2 hands the main panel an action, and running that action raises it to 3. The second
    // run makes it 4, which is past the prompt, so going home then carries no action.
    Save().autoOpenEvaluation = 1;
    auto panel = Settle(kFirst, {300, 3, 0, 0});
    ASSERT_EQ(Save().autoOpenEvaluation, 2);
    ASSERT_TRUE(Tap(sctrl->BackHomeBtn));
    EXPECT_FALSE(IsOpen(*panel));
    ASSERT_EQ(opened, std::vector<std::string>{"UIMainPanel:MusicList"});
    ASSERT_TRUE(mainPanelAction) << "the main panel runs the rating prompt once it is open";
    mainPanelAction();
    EXPECT_EQ(opened.back(), "EvaluationPanel");
    EXPECT_EQ(Save().autoOpenEvaluation, 3);
    ASSERT_TRUE(evaluationClose);
    evaluationClose();
    EXPECT_EQ(opened.back(), "ChatNotificationPanel") << "closing the rating panel brings the chat toast";

    // Past 2 (another three-star run before going home) the prompt never comes this way.
    opened.clear();
    // Emptied so that the last check tells whether the second trip home passed an action, and not
    // whether the first one did.
    mainPanelAction = {};
    Settle(kFirst, {300, 3, 0, 0});
    ASSERT_EQ(Save().autoOpenEvaluation, 4);
    ASSERT_TRUE(Tap(sctrl->BackHomeBtn));
    EXPECT_EQ(opened, std::vector<std::string>{"UIMainPanel:MusicList"});
    EXPECT_FALSE(mainPanelAction);
}

TEST_F(SettlementPanelTest, TheAdvertNextButtonStartsTheLockedSongOnlyWhenTheAdvertCompletes) {
    Save().musicDatas = {Record(kFirst, 1, 1), Record(kFirst + 1, 0)};
    auto panel = Settle(kFirst, {300, 1, 0, 0});
    ASSERT_TRUE(Shown(sctrl->AdNextMiddleBtn));

    // With no advert ready, the tap brings up a notice, asks for no advert, and leaves the
    // settlement open so the player can try again.
    ads->rewardReady = false;
    ASSERT_TRUE(Tap(sctrl->AdNextMiddleBtn));
    Step(5);
    auto notice = mgr->GetPanel<NoAdvertisingTipsPanel>();
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(IsOpen(*notice));
    EXPECT_TRUE(IsOpen(*panel));
    EXPECT_EQ(ads->Count("BrovikShowRewardAdCorvex"), 0);
    // Time passes before the second try, because that tap has to reach the button again.
    Run(2.0f);

    ads->rewardReady = true;
    ASSERT_TRUE(Tap(sctrl->AdNextMiddleBtn));
    EXPECT_EQ(ads->LastText("BrovikShowRewardAdCorvex"), "ADNext");
    // Closing is reported before completion here, and it must neither start the song nor close the
    // screen. Only the completion callback below does that.
    BrovikADManager::instance->BrovikCallback(std::string(BrovikADManager::REWARD_CLOSE));
    EXPECT_TRUE(IsOpen(*panel)) << "an advert dismissed early changes nothing";
    EXPECT_TRUE(levels.empty());

    BrovikADManager::instance->BrovikCallback(std::string(BrovikADManager::REWARD_COMPLETE));
    EXPECT_FALSE(IsOpen(*panel));
    EXPECT_EQ(levels, std::vector<int>{kFirst + 1});
    // The song watched for now has a record in the save.
    EXPECT_NE(SaveRecord(kFirst + 1), nullptr);
    EXPECT_EQ(EventsNamed("Click_next_song"), std::vector<std::string>{R"({"song_id":12})"});
}

// Each row: the run's stars, the result sound, and how many star sounds ("sound6", 2 s long) are
// under way at 1 s, 3 s, 5 s and 7 s: one at a time, for as many clip lengths as there are stars.
struct StarSoundCase {
    int stars;
    const char* result;
    // Readings fall in the middle of each 2 second slot, away from its edges. With two stars the
    // sounds fill 0 to 2 s and 2 to 4 s, so the readings at 1, 3, 5 and 7 s are 1, 1, 0, 0.
    std::vector<int> starSounds;
};

TEST_F(SettlementPanelTest, StarSoundsFollowOneAnotherAfterTheResultSound) {
    const std::vector<StarSoundCase> cases = {
        {0, "sound4", {0, 0, 0, 0}},
        {2, "sound4", {1, 1, 0, 0}},
        {3, "sound5", {1, 1, 1, 0}},
    };
    Save().musicDatas = {Record(kFirst, 1, 1), Record(kFirst + 1, 1)};
    for (const StarSoundCase& c : cases) {
        SCOPED_TRACE(c.stars);
        auto panel = Settle(kFirst, {100, c.stars, 0, 0});
        // Three stars bring "sound5", anything less "sound4", and the other of the two must stay
        // silent.
        EXPECT_EQ(Sounding(c.result), 1);
        EXPECT_EQ(Sounding(c.stars < 3 ? "sound5" : "sound4"), 0);
        // The effect player holds each play for its clip's length; the 60 s result sound is one of them.
        std::vector<int> underWay;
        Run(1.0f);
        // One is taken off for the result sound, which is under way the whole time. What remains
        // is the number of star sounds.
        underWay.push_back(SoundsPlaying() - 1);
        for (int i = 0; i < 3; ++i) {
            Run(2.0f);
            underWay.push_back(SoundsPlaying() - 1);
        }
        EXPECT_EQ(underWay, c.starSounds);
        panel->Close();
        // The result sound lasts 60 seconds, so without this it would still be counted in the next
        // case and make its numbers one too high.
        EffectsAudioMgr::Instance()->StopAll();
    }
}

// Each row: the settlements so far (this one included) and the save's record of the daily song.
struct RowsCase {
    const char* name;
    // Counted before the panel opens. Opening adds one, so 0 here makes this the first settlement
    // and 1 the second.
    int settlementsBefore;
    // An id of 0 means the save holds no daily song yet, and the panel has to choose one.
    int dailyId;
    int dailyExperience;  // -1: no record
    bool dailyRow;
};

TEST_F(SettlementPanelTest, SuggestedSongsLeadWithTheDailySongFromTheSecondSettlement) {
    const std::vector<RowsCase> cases = {
        {"the first settlement has no daily row", 0, kFirst + 4, -1, false},
        {"the second settlement leads with the daily song", 1, kFirst + 4, -1, true},
        {"a daily song already played today is not offered", 1, kFirst + 4, 1, false},
        {"no daily song yet: the catalogue picks one", 1, 0, -1, true},
    };
    for (const RowsCase& c : cases) {
        SCOPED_TRACE(c.name);
        Save().musicDatas = {Record(kFirst, 1, 1), Record(kFirst + 1, 1)};
        // A value of -1 leaves the daily song without a record at all, which is a different state
        // from a record whose daily experience is 0.
        if (c.dailyExperience >= 0) Save().musicDatas.push_back(Record(c.dailyId, 1, 1, 0, 0, c.dailyExperience));
        Save().totalGameCounts = c.settlementsBefore;
        Save().dailyRecommendedMusicId = c.dailyId;
        auto panel = Settle(kFirst, {100, 1, 0, 0});
        const std::vector<MusicListScrollerData>& rows = List()->Data;
        // Used both as the number of extra rows and as the index of the first ordinary row, so the
        // loop below starts behind the daily row when there is one.
        const size_t daily = c.dailyRow ? 1 : 0;
        // Six songs in the catalogue: each is drawn once.
        ASSERT_EQ(rows.size(), kSongs + daily);
        // A set keeps one of each id, so six ids from six rows prove that no song was drawn twice.
        std::set<int> drawn;
        for (size_t i = daily; i < rows.size(); ++i) {
            EXPECT_EQ(rows[i].DataType, 0);
            drawn.insert(rows[i].musicData.id);
        }
        EXPECT_EQ(drawn.size(), static_cast<size_t>(kSongs));
        if (c.dailyRow) {
            EXPECT_EQ(rows[0].DataType, 1);
            // Compared with the save as it is after opening, because in the last case the id is
            // picked while the panel opens and stored there.
            EXPECT_EQ(rows[0].musicData.id, Save().dailyRecommendedMusicId);
            EXPECT_NE(rows[0].musicData.id, 0);
        }
        panel->Close();
    }
}

// The catalogue has 30 songs, more than the list takes, so the limit of twelve is what sets the
// row count. With the six songs of the other tests it couldn't be seen.
TEST_F(SettlementPanelTest, ALargeCatalogueGivesTwelveRowsAndTheListShowsThemAsCells) {
    std::string songs = "[";
    for (int i = 0; i < 30; ++i) songs += (i ? "," : "") + (R"({"id":)" + std::to_string(100 + i) + R"(,"name":"Track )" +
                                                            std::to_string(i) + R"(","singer":"Band","hp":3})");
    MusicListDataMgr::Instance()->OnInit(songs + "]");
    Save().musicDatas = {Record(100, 1, 1, 2), Record(101, 1)};
    // Makes this the first settlement, which has no daily row to add a thirteenth entry.
    Save().totalGameCounts = 0;
    auto panel = Settle(100, {100, 1, 0, 0});
    ASSERT_EQ(List()->Data.size(), 12u) << "the first settlement: twelve song rows";
    for (const auto& row : List()->Data) EXPECT_EQ(row.DataType, 0);
    // The list gets a frame to build its cells from the data before they are looked up.
    Step();

    engine::RecyclingListView* list = List()->m_Scroller;
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->CellCount(), 12);
    EXPECT_FLOAT_EQ(list->PaddingLeading(), static_cast<float>(List()->GroupPadTop));
    ASSERT_FALSE(list->ActiveCells().empty());
    auto* cell = list->CellAt(0)->GetGameObject()->GetComponent<SettlementSongItem>();
    ASSERT_NE(cell, nullptr);
    // Cell and data have to agree on the song, because the tap below starts whatever song the cell
    // holds.
    EXPECT_EQ(cell->MusicId(), List()->Data[0].musicData.id);
    EXPECT_EQ(cell->m_MusicName->GetText(), List()->Data[0].musicData.name);
    EXPECT_FLOAT_EQ(list->CellAt(0)->GetTransform().GetParent() ? 202.0f : 0.0f, 202.0f);
    EXPECT_FLOAT_EQ(engine::RectTransform::Of(list->CellAt(0)->GetGameObject())->SizeDelta().y, 202.0f);

    // A row's play button starts its song (the rows go with the screen).
    const int rowSong = cell->MusicId();
    ASSERT_TRUE(Tap(cell->m_PlayBtn));
    EXPECT_EQ(levels, std::vector<int>{rowSong});
    EXPECT_FALSE(IsOpen(*panel)) << "starting a song closes the screen";
}

// Each row: the content's position, then the title's lift and the mask's top padding.
struct TitleCase {
    float scrolled;
    // The lift follows the scroll up to TopPos, which is 685, and stays there. Scrolled by 300 the
    // title rises 300, and scrolled by 900 it rises 685.
    float lift;
    float maskTop;
};

TEST_F(SettlementPanelTest, TheListTitleSlidesWithTheRowsAndSticksAtTheTop) {
    Save().musicDatas = {Record(kFirst, 1, 1), Record(kFirst + 1, 1)};
    auto panel = Settle(kFirst, {100, 1, 0, 0});
    Step();
    SettlementSongScroll* scroll = List();
    ASSERT_NE(scroll->m_Title, nullptr);
    // The title's place before scrolling. The lifts are added to it, so the test doesn't depend on
    // where the template puts the title.
    const float restY = scroll->m_Title->AnchoredPosition().y;
    const float pad = static_cast<float>(scroll->PadTop);
    EXPECT_FLOAT_EQ(scroll->m_ScrollerMaskPad.w, pad);
    EXPECT_EQ(scroll->TopPos, 685);
    // The mask gives up as much top padding as the title rises, so rows are cut off at the title's
    // edge wherever it stands: pad - 300 at 300, and pad - 685 from 685 on.
    const std::vector<TitleCase> cases = {{0, 0, pad}, {300, 300, pad - 300}, {685, 685, pad - 685}, {900, 685, pad - 685}};
    for (const TitleCase& c : cases) {
        SCOPED_TRACE(c.scrolled);
        // Moves the content by hand and calls the placing directly, so the values can be checked
        // without a drag or its after-run.
        scroll->m_Scroller->Content()->SetAnchoredPosition({0, c.scrolled});
        scroll->OnPlaceTitle();
        EXPECT_FLOAT_EQ(scroll->m_Title->AnchoredPosition().y, restY + c.lift);
        EXPECT_FLOAT_EQ(scroll->m_ScrollerMaskPad.w, c.maskTop);
        EXPECT_FLOAT_EQ(scroll->ScrollerMask->Padding().w, c.maskTop);
    }
}

// Rows scrolled into view fetch their covers once the list comes to rest, and rows that appear
// without a scroll (a list laid out anew) fetch theirs at once.
TEST_F(SettlementPanelTest, CoversOfRowsScrolledIntoViewLoad) {
    struct Covers : engine::HostObject {
        // Plays the platform side of the cover loader. It hands out itself as the instance and
        // answers each cover request at once with the path of one local image, so no network is
        // needed.
        engine::HostValue Call(const std::string& method, const engine::HostArgs&) override {
            if (method == "instance") return std::shared_ptr<engine::HostObject>(self.lock());
            if (method == "BrovikLoadAndPostMusicCover") return std::string(DRAVO_TEST_ASSETS) + "/atlases/TestAtlas.png";
            return {};
        }
        // A weak pointer, because a shared one to itself would keep the object alive for good.
        std::weak_ptr<Covers> self;
    };
    auto covers = std::make_shared<Covers>();
    // Set before the class is registered, since a request for the instance locks this pointer and
    // would get null from an unset one.
    covers->self = covers;
    engine::Host::RegisterClass(BrovikMusicManager::HostClassName, covers);
    engine::GameObject::Create("BrovikMusicManager")->AddComponent<BrovikMusicManager>();
    std::string songs = "[";
    for (int i = 0; i < 12; ++i)
        songs += (i ? "," : "") + (R"({"id":)" + std::to_string(100 + i) + R"(,"cover":)" + std::to_string(100 + i) +
                                   R"(,"name":"Track )" + std::to_string(i) + R"(","singer":"Band","hp":3})");
    MusicListDataMgr::Instance()->OnInit(songs + "]");
    Save().musicDatas = {Record(100, 1, 1), Record(101, 1)};
    Save().totalGameCounts = 0;
    // Fetching takes real time, so the loop sleeps a millisecond between frames. It runs at least
    // four frames before it believes that nothing is pending, as the requests may not have been
    // made yet in the first ones. After 500 frames it gives up, and the check that follows reports
    // the covers still absent.
    auto settle = [] {
        for (int i = 0; i < 500; ++i) {
            Step();
            if (i >= 3 && engine::MediaFetcher::Instance().Pending() == 0) break;
            usleep(1000);
        }
    };
    // Collects the songs of visible rows whose cover isn't their own. The image is the same for
    // every song, so the sprite's name, which is the song's id, is what tells a right cover from
    // one left over when the cell showed another song.
    auto missing = [this] {
        std::vector<int> rows;
        for (engine::ListCell* c : List()->m_Scroller->ActiveCells()) {
            auto* cell = c->GetGameObject()->GetComponent<SettlementSongItem>();
            const auto& sprite = cell->m_MusicCoverImage->GetSprite();
            if (!sprite || sprite->Name() != std::to_string(cell->MusicId())) rows.push_back(cell->MusicId());
        }
        return rows;
    };
    auto panel = Settle(100, {100, 1, 0, 0});
    settle();
    engine::RecyclingListView* list = List()->m_Scroller;
    // Without visible rows the list of absent covers would be empty too, and the check after it
    // would prove nothing.
    ASSERT_FALSE(list->ActiveCells().empty());
    EXPECT_EQ(missing(), std::vector<int>{});

    // A drag up the screen brings the lower rows in; the covers come once the list rests.
    engine::GameObject* view = list->GetGameObject();
    // From a row near the bottom: the band above the rows (meter and title) does not scroll the list.
    engine::Canvas::ForceUpdateCanvases();
    // The drag is placed in world units, where y grows upwards: 200 above the view's lower edge,
    // then 900 further up, which moves the list towards its later rows.
    const engine::UiRect shown = engine::RectTransform::Of(view)->WorldRect();
    const glm::vec2 from{shown.x + shown.width / 2, shown.y + 200.0f};
    driver.Drag(from, from + glm::vec2{0.0f, 900.0f}, 10);

    // First the drag is played out, then the list's own movement after release. Both loops have a
    // limit, so a list that doesn't stop fails the check below and doesn't hang the test.
    for (int i = 0; i < 100 && driver.Busy(); ++i) Step();
    for (int i = 0; i < 600 && list->IsScrolling(); ++i) Step();
    ASSERT_FALSE(list->IsScrolling());
    // Proves that the drag really moved the list far enough to bring in new rows; 400 is nearly
    // two rows of 202.
    ASSERT_GT(list->ScrollPosition(), 400.0f);
    settle();
    EXPECT_EQ(missing(), std::vector<int>{}) << "rows scrolled into view";

    // The list laid out again from the top without a scroll (a taller window, a reload).
    list->ReloadData(0.0f);
    settle();
    EXPECT_EQ(missing(), std::vector<int>{}) << "rows that appear without a scroll";
    panel->Close();
}

TEST_F(SettlementPanelTest, ADailyRowCountsDownToMidnightAndIsMarkedWhenPlayed) {
    struct Clock {
        double secondsToMidnight;
        const char* text;
    };
    // Seconds are rounded to the nearest whole, and halves go to the even number: 2.5 reads 2 and
    // 3.5 reads 4. The last row is 18189.2 seconds, which gives 5 hours, 3 minutes and 9 seconds.
    for (const Clock& c : std::vector<Clock>{{0.4, "00:00:00"}, {2.5, "00:00:02"}, {3.5, "00:00:04"},
                                             {5 * 3600 + 3 * 60 + 9.2, "05:03:09"}})
        EXPECT_EQ(SettlementSongItem::CountDownText(c.secondsToMidnight), c.text) << c.secondsToMidnight;
    // A local time 400 milliseconds before midnight, built from a fixed date so the result doesn't
    // depend on when the test runs.
    const DateTime evening = std::chrono::local_days{std::chrono::year{2026} / 3 / 4} + std::chrono::hours(23) +
                             std::chrono::minutes(59) + std::chrono::seconds(59) + std::chrono::milliseconds(600);
    EXPECT_NEAR(SettlementSongItem::SecondsToMidnight(evening), 0.4, 1e-6);

    Save().musicDatas = {Record(kFirst, 1, 1), Record(kFirst + 1, 1)};
    Save().totalGameCounts = 3;
    Save().dailyRecommendedMusicId = kFirst + 3;
    auto panel = Settle(kFirst, {100, 1, 0, 0});
    Step();
    // With three settlements behind it the panel leads the list with the daily song, so cell 0 is
    // the daily row.
    auto* daily = List()->m_Scroller->CellAt(0)->GetGameObject()->GetComponent<SettlementSongItem>();
    ASSERT_NE(daily, nullptr);
    EXPECT_TRUE(daily->m_Daily);
    ASSERT_NE(daily->m_CountDownText, nullptr);
    // The text comes from the real clock, so only its length can be fixed: eight characters, as in
    // "05:03:09".
    EXPECT_EQ(daily->m_CountDownText->GetText().size(), 8u);
    ASSERT_TRUE(Tap(daily->m_PlayBtn));
    EXPECT_EQ(levels, std::vector<int>{kFirst + 3});
    ASSERT_NE(SaveRecord(kFirst + 3), nullptr);
    EXPECT_GT(SaveRecord(kFirst + 3)->dailyExperience, 0) << "the daily song is not offered again today";
    EXPECT_EQ(EventsNamed("Click_List_Play"), std::vector<std::string>{R"({"type":0,"song_id":14})"});
}

TEST_F(SettlementPanelTest, AStartedSongFromElsewhereClosesTheScreenAndTheReturnFromTheBackgroundRearmsTheBanner) {
    Save().musicDatas = {Record(kFirst, 1, 1), Record(kFirst + 1, 1)};
    auto panel = Settle(kFirst, {100, 1, 0, 0});
    EventManager::OnApplicationPauseNotity.BroadCastEvent();
    // Counted after the pause event, so the one extra show below belongs to the callback alone.
    const int shows = ads->Count("BrovikShowBannerView");
    BrovikADManager::instance->BrovikCallback(std::string(BrovikADManager::NATIVE_CLOSE));
    EXPECT_EQ(ads->Count("BrovikShowBannerView"), shows + 1);

    // Sent by the test, as another screen would send it. The panel has to close although none of
    // its own buttons was used.
    EventManager::OnChangeLevel.BroadCastEvent(kFirst + 1);
    EXPECT_FALSE(IsOpen(*panel));
    EXPECT_EQ(chatClosed, 1);
}

TEST_F(SettlementPanelTest, TheTemplateBindsEveryElementAndKeepsTheResultClearOfTheRowsAndButtons) {
    // Starts listening before the panel is built, because complaints about the template would be
    // logged during the build.
    engine::LogCapture log;
    Save().musicDatas = {Record(kFirst, 1, 1), Record(kFirst + 1, 1)};
    auto panel = Settle(kFirst, {100, 1, 0, 0});
    // The rectangles below are only meaningful once the layout has run.
    engine::Canvas::ForceUpdateCanvases();
    for (const auto& line : log.Lines())
        EXPECT_LT(static_cast<int>(line.level), static_cast<int>(engine::LogLevel::Warning)) << line.text;
    ASSERT_NE(sctrl, nullptr);
    EXPECT_TRUE(sctrl->UnboundFields().empty()) << ::testing::PrintToString(sctrl->UnboundFields());
    EXPECT_EQ(sctrl->StarList.size(), 3u);
    // Screen y grows upwards: the rows begin below every result element, the buttons lie under the list.
    const engine::UiRect list = engine::RectTransform::Of(List()->m_Scroller->GetGameObject())->WorldRect();
    // The top of the list's view is its y plus its height. The rows begin GroupPadTop below that,
    // as the padding keeps room for the result and the title.
    const float rowsTop = list.y + list.height - static_cast<float>(List()->GroupPadTop);
    for (engine::Component* c : std::initializer_list<engine::Component*>{
             sctrl->MusicImage, sctrl->ScoreNumText, sctrl->BestScoreText, sctrl->AddDiamondNumText, sctrl->NewRect,
             sctrl->StarList[0], sctrl->StarList[2], sctrl->TitleImageRect}) {
        const engine::UiRect r = engine::RectTransform::Of(c->GetGameObject())->WorldRect();
        EXPECT_GE(r.y, rowsTop) << c->GetGameObject()->Name();
        EXPECT_GE(r.x, 0.0f) << c->GetGameObject()->Name();
        EXPECT_LE(r.x + r.width, 1024.0f) << c->GetGameObject()->Name();
        EXPECT_LE(r.y + r.height, 2048.0f) << c->GetGameObject()->Name();
    }
    for (UIButton* b : {sctrl->BackHomeBtn, sctrl->NextMiddleBtn, sctrl->RetryBtn}) {
        const engine::UiRect r = engine::RectTransform::Of(b->GetGameObject())->WorldRect();
        // A button's upper edge may touch the list's lower edge, with half a unit allowed for
        // rounding, but must not reach into it.
        EXPECT_LE(r.y + r.height, list.y + 0.5f) << b->GetGameObject()->Name();
        EXPECT_GE(r.y, 0.0f);
        EXPECT_TRUE(engine::UIDriver::IsTappable(b->GetGameObject())) << b->GetGameObject()->Name();
    }
}

TEST_F(SettlementPanelTest, EnterTakesTheNextSongAndEscapeGoesHomeOnlyWhereHomeShows) {
    // The keys have to be registered first, or the presses below would reach no handler.
    RegisterMenuKeys();
    auto press = [this](engine::Key key) {
        driver.Key(key);
        Step(30);  // the key's frame, then the close animation
    };
    // The first settlement has no way home: Escape leaves it as it is.
    Save().guide = 0;
    Save().musicDatas = {Record(kFirst, 1), Record(kFirst + 1, 0)};
    auto panel = Settle(kFirst, {200, 1, 0, 0});
    press(engine::Key::Escape);
    EXPECT_TRUE(IsOpen(*panel));
    EXPECT_TRUE(opened.empty());
    panel->Close();

    // From here on the first settlement is behind the player, and the next song is unlocked, so
    // Enter has a plain next button to press.
    Save().musicDatas = {Record(kFirst, 1, 1), Record(kFirst + 1, 1)};
    panel = Settle(kFirst, {300, 2, 0, 0});
    press(engine::Key::Enter);
    EXPECT_FALSE(IsOpen(*panel)) << "nothing focused: the main button, the next song";
    EXPECT_EQ(levels, std::vector<int>{kFirst + 1});
    EXPECT_EQ(EventsNamed("Click_next_song"), std::vector<std::string>{R"({"song_id":12})"}) << "reported as a tap is";

    // Down from the button bar finds nothing below: the suggestions above it stay where they are.
    panel = Settle(kFirst, {300, 2, 0, 0});
    engine::RecyclingListView* list = List()->m_Scroller;
    ASSERT_TRUE(list);
    // Kept to show that the two presses leave the suggestions unscrolled. The focus has to end on
    // the next-song button and not on a row.
    const float before = list->ScrollPosition();
    press(engine::Key::Down);
    press(engine::Key::Down);
    ASSERT_TRUE(FocusNavigator::Current() && FocusNavigator::Current()->Focused());
    EXPECT_EQ(FocusNavigator::Current()->Focused()->Name(), "NextMiddleBtn");
    EXPECT_EQ(list->ScrollPosition(), before);
    panel->Close();
    Step(30);

    panel = Settle(kFirst, {300, 2, 0, 0});
    press(engine::Key::Escape);
    EXPECT_FALSE(IsOpen(*panel));
    ASSERT_FALSE(opened.empty());
    // Tests only the start of the entry, so any type of main panel counts as going home.
    EXPECT_EQ(opened.back().rfind("UIMainPanel:", 0), 0u) << opened.back();
}
