// The card draws: the cycle of three cards, what each grants and unlocks, the advert bonus with and
// without an advert, the song card's preview and start, the package's random start, and small
// catalogues.
#include <gtest/gtest.h>

#include "CardsSupport.h"

using namespace dravo;
using screentest::CardsTest;

namespace {

// Draws cards through the fixture's Draw, which fills the meter to 200 notes, sets the place in
// the cycle and opens the panel, then checks the save, the panel's controls, the analytics events
// and the levels started. Draw also points cards at the new panel's controls and hands the panel a
// close action that counts in closes, so cards must be read after the latest Draw. Grants land
// after a delay, so the times passed to Run decide whether a check falls before or after the
// landing. A row here is one draw of the cycle test.
struct CycleCase {
    int before;                // drawCardNum in the save
    // One-based number of the card just drawn: a save at 3 goes to 1, not to 4 or 0.
    int after;
    GlobalEnum::CardType type;
    size_t songs;
    const char* shown;         // the group on screen
};

}  // namespace

TEST_F(CardsTest, EachDrawAdvancesTheCycleSpendsTheNotesAndShowsItsCard) {
    const std::vector<CycleCase> cases = {
        {0, 1, GlobalEnum::CardType::Diamonds, 0, "DiamondCard"},
        {1, 2, GlobalEnum::CardType::Song, 1, "SongCard"},
        {2, 3, GlobalEnum::CardType::SongPackage, 5, "SongPackageCard"},
        {3, 1, GlobalEnum::CardType::Diamonds, 0, "DiamondCard"},  // the fourth draw starts over
    };
    // The rows share one save: Draw resets the note total and the cycle place, while diamonds and
    // song records carry over from row to row.
    for (const CycleCase& c : cases) {
        SCOPED_TRACE(c.before);
        // The check below compares the whole list of events, so those of the previous draw must go
        // first.
        analytics->events.clear();
        auto panel = Draw(c.before);
        ASSERT_NE(cards, nullptr);
        EXPECT_EQ(Save().DrawCardNum(), c.after);
        EXPECT_EQ(panel->CardType(), c.type);
        EXPECT_EQ(Save().TotalNoteNum(), 0) << "a draw spends the full meter";
        const auto& songs = panel->RewardDatas();
        EXPECT_EQ(songs.size(), c.songs);
        // Ids builds a set, so a song given twice would make it smaller than the list: a package
        // with one repeat would count 4, not 5.
        EXPECT_EQ(Ids(songs).size(), c.songs) << "distinct songs";
        for (const auto& s : songs) EXPECT_NE(Save().GetDataMyID(s.id), nullptr);
        // The event's type counts from zero while the save counts from one: the draw from 3 leaves
        // drawCardNum at 1 and reports type 0.
        EXPECT_EQ(EventsNamed("Show_RewardView"), std::vector<std::string>{"{\"type\":" + std::to_string(c.after - 1) + "}"});
        for (const char* group : {"DiamondCard", "SongCard", "SongPackageCard"}) {
            const auto& parts = std::string(group) == "DiamondCard" ? cards->DiamondCard
                                : std::string(group) == "SongCard" ? cards->SongCard
                                                                   : cards->SongPackageCard;
            ASSERT_FALSE(parts.empty());
            // The first part stands for its group, because a shown group may still have hidden
            // parts, such as the diamond card's part 4.
            EXPECT_EQ(Active(parts[0]), std::string(group) == c.shown) << group;
        }
        EXPECT_EQ(Active(cards->HandObj), c.after < 3);
        EXPECT_EQ(Active(cards->HandOneObj), c.after == 3);
        if (c.type == GlobalEnum::CardType::Song) EXPECT_EQ(cards->SongNameText->GetText(), songs.front().name);
        if (c.type == GlobalEnum::CardType::SongPackage) EXPECT_EQ(cards->PackageTitleText->GetText(), "5 songs: one plays free!");
        if (c.type == GlobalEnum::CardType::Diamonds) {
            // Guards the indexing below; the advert test reads parts up to index 6.
            ASSERT_GE(cards->DiamondCard.size(), 7u);
            EXPECT_TRUE(Active(cards->DiamondCard[3])) << "the unopened card";
            EXPECT_FALSE(Active(cards->DiamondCard[4]));
        }
        ASSERT_TRUE(Tap(cards->CloseBtn));
        EXPECT_FALSE(IsOpen(*panel));
        Run(1.5f);  // the diamond card's grant lands before the next draw
    }
    // The count runs on over the four rows, one close each.
    EXPECT_EQ(closes, 4) << "every close runs the opener's close action";
}

TEST_F(CardsTest, TheDiamondCardGrantsItsTwoHundredDiamondsJustOverASecondAfterOpening) {
    SaveData().diamond = 50;
    auto panel = Draw(0);
    EXPECT_TRUE(Active(cards->DiamondObj.front())) << "the decoration shows while diamonds are granted";
    EXPECT_EQ(cards->DiamondNum->GetText(), "50");
    // Together with the next Run this brackets the landing between 1.0 and 1.2 s: 50 before it, 50
    // + 200 = 250 after.
    Run(1.0f);
    EXPECT_EQ(Save().Diamond(), 50) << "the diamonds are still flying";
    Run(0.2f);
    EXPECT_EQ(Save().Diamond(), 250);
    EXPECT_EQ(cards->DiamondNum->GetText(), "250") << "the counter follows the save";
    // Now 2.2 s after the draw, past the decoration's 2 s.
    Run(1.0f);
    EXPECT_FALSE(Active(cards->DiamondObj.front())) << "the decoration goes 2 s after the grant began";
}

TEST_F(CardsTest, ClosingTheDiamondCardAtOnceStillGrantsItsDiamonds) {
    SaveData().diamond = 0;
    auto panel = Draw(0);
    // No time has run since the draw, so the grant is still pending when the panel closes and has
    // to complete without it.
    ASSERT_TRUE(Tap(cards->GetBtn));
    ASSERT_FALSE(IsOpen(*panel));
    Run(1.5f);
    EXPECT_EQ(Save().Diamond(), 200);
}

TEST_F(CardsTest, TheAdvertBonusIsGrantedOnceWithOrWithoutAnAdvert) {
    struct Case {
        bool ready;
        bool notice;
    };
    for (const Case c : {Case{true, false}, Case{false, true}}) {
        SCOPED_TRACE(c.ready);
        SaveData().diamond = 0;
        analytics->events.clear();
        ads->rewardReady = c.ready;
        auto panel = Draw(0);
        // Lets the card's own 200 land first, so that the bonus can be told apart from it.
        Run(1.5f);
        ASSERT_EQ(Save().Diamond(), 200);
        ASSERT_TRUE(Tap(cards->AdOpenBtn));
        // With an advert ready the bonus waits for the completion callback; without one the tap
        // alone brings the notice and the bonus.
        if (c.ready) {
            EXPECT_EQ(ads->LastText("BrovikShowRewardAdCorvex"), CardsPanel::AdPlacement);
            EXPECT_TRUE(EventsNamed("Click_GET_Reward").empty()) << "nothing before the advert completes";
            BrovikADManager::instance->BrovikCallback(std::string(BrovikADManager::REWARD_COMPLETE));
        }
        Step(5);
        auto notice = mgr->GetPanel<NoAdvertisingTipsPanel>();
        // The panel may not exist when no notice was opened, hence the null check before asking
        // whether it is open.
        EXPECT_EQ(notice && mgr->IsOpen(notice.get()), c.notice);
        EXPECT_EQ(EventsNamed("Click_GET_Reward"), std::vector<std::string>{R"({"type":0})"});
        EXPECT_TRUE(Active(cards->DiamondCard[4])) << "the opened card";
        for (size_t i : {1u, 2u, 3u, 5u, 6u}) EXPECT_FALSE(Active(cards->DiamondCard[i])) << i;
        EXPECT_FALSE(Active(cards->HandObj));
        EXPECT_FALSE(engine::UIDriver::IsTappable(cards->AdOpenBtn->GetGameObject())) << "one bonus per card";
        // A second completion of an advert grants nothing more.
        BrovikADManager::instance->BrovikCallback(std::string(BrovikADManager::REWARD_COMPLETE));
        // Long enough for the bonus to land: 200 + 1000 = 1200, where a second bonus would make
        // 2200.
        Run(1.2f);
        EXPECT_EQ(Save().Diamond(), 1200);
        panel->Close();
        Run(2.0f);  // the notice closes itself
    }
}

TEST_F(CardsTest, TheSongCardPreviewsItsSongAndStartsIt) {
    auto panel = Draw(1);
    ASSERT_EQ(panel->RewardDatas().size(), 1u);
    const int id = panel->RewardDatas().front().id;
    std::vector<int> switched;
    // The handler is identified by this and the address of switched; the removal at the end passes
    // the same pair with an empty body. It writes to a local by reference, so it must not outlive
    // the test.
    EventManager::OnSwitchSongsToPlay.AddEventHandler(
        engine::Action<int>::FromClosure(this, &switched, [&switched](int s) { switched.push_back(s); }));
    ASSERT_TRUE(Tap(cards->PlayMusicBtn));
    Settle();
    EXPECT_EQ(MusicListDataMgr::Instance()->ListPanelPlayMusicId(), id);
    EXPECT_EQ(switched, std::vector<int>{id});
    EXPECT_TRUE(PreviewSounding(id));
    ASSERT_TRUE(Tap(cards->PlayMusicBtn));
    EXPECT_EQ(switched.size(), 1u) << "a playing preview is left as it is";

    ASSERT_TRUE(Tap(cards->StartBtn));
    EXPECT_EQ(levels, std::vector<int>{id});
    EXPECT_EQ(EventsNamed("Click_GET_Reward"), std::vector<std::string>{R"({"type":1})"});
    EXPECT_FALSE(IsOpen(*panel));
    EXPECT_FALSE(PreviewSounding(id)) << "starting the song stops the preview";
    EXPECT_EQ(closes, 1);
    EventManager::OnSwitchSongsToPlay.RemoveEventHandler(engine::Action<int>::FromClosure(this, &switched, [](int) {}));
}

TEST_F(CardsTest, ARewardSongWithoutARecordGetsOneAndTheOthersKeepTheirs) {
    // Songs 105 to 108 are advert songs the save has not met yet: the song card prefers them.
    MusicListDataMgr::Instance()->OnInit(R"([{"id":101,"level":1,"name":"A","hp":3},{"id":102,"level":2,"name":"B","hp":3},
        {"id":105,"level":5,"name":"E","hp":3,"unlock_type":2},{"id":106,"level":6,"name":"F","hp":3,"unlock_type":2}])");
    // Leaves two records in the save, so that 105 and 106 have none when the draw picks between
    // them.
    SaveData().musicDatas.resize(2);
    // A copy, since the draw adds a record to the live list.
    const auto kept = SaveData().musicDatas;
    auto panel = Draw(1);
    ASSERT_EQ(panel->RewardDatas().size(), 1u);
    const int id = panel->RewardDatas().front().id;
    // Either advert song may be drawn, so the test accepts both.
    EXPECT_TRUE(id == 105 || id == 106) << id;
    ASSERT_NE(Save().GetDataMyID(id), nullptr) << "the drawn song is in the save";
    for (const auto& r : kept) EXPECT_EQ(*Save().GetDataMyID(r.id), r) << "records already there are left as they were";
}

TEST_F(CardsTest, SmallCataloguesGiveWhatTheyHave) {
    struct Case {
        const char* catalogue;
        int draw;
        size_t songs;
    };
    // A package normally holds five songs; with three in the catalogue it gives 3, with one it
    // gives 1, without repeats to fill it up.
    const std::vector<Case> cases = {
        {R"([{"id":101,"name":"A","hp":3},{"id":102,"name":"B","hp":3},{"id":103,"name":"C","hp":3}])", 2, 3},
        {R"([{"id":101,"name":"A","hp":3}])", 2, 1},
        {R"([{"id":101,"name":"A","hp":3}])", 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.catalogue) + " draw " + std::to_string(c.draw));
        MusicListDataMgr::Instance()->OnInit(c.catalogue);
        Run(0.5f);
        // Levels and events gather over the cases, and the checks below expect exactly one of
        // each.
        levels.clear();
        analytics->events.clear();
        // Every song of the catalogue already has a record: the draw is among all of them.
        const auto records = SaveData().musicDatas;
        auto panel = Draw(c.draw);
        const auto& songs = panel->RewardDatas();
        ASSERT_EQ(songs.size(), c.songs);
        EXPECT_EQ(SaveData().musicDatas, records) << "no record is made or changed";
        // The package starts a song from its open button, the song card from its start button.
        dravo::UIButton* start = c.draw == 2 ? cards->OpenBtn : cards->StartBtn;
        ASSERT_TRUE(Tap(start));
        ASSERT_EQ(levels.size(), 1u);
        // A package picks its song at random, so membership is checked, not a particular id.
        EXPECT_TRUE(Ids(songs).count(levels.front())) << "a song of the card starts";
        // The type equals the cycle place before the draw: 2 for the package, 1 for the song card.
        EXPECT_EQ(EventsNamed("Click_GET_Reward"), std::vector<std::string>{"{\"type\":" + std::to_string(c.draw) + "}"});
        EXPECT_FALSE(IsOpen(*panel));
    }
}

TEST_F(CardsTest, ADrawFromAnEmptyCatalogueOffersNothingToPlay) {
    MusicListDataMgr::Instance()->OnInit("[]");
    for (int draw : {1, 2}) {
        auto panel = Draw(draw);
        EXPECT_TRUE(panel->RewardDatas().empty());
        // The tap's result is left unchecked: whether or not the button accepts it, no level may
        // start and the panel must stay open.
        Tap(draw == 1 ? cards->StartBtn : cards->OpenBtn);
        EXPECT_TRUE(levels.empty());
        EXPECT_TRUE(IsOpen(*panel)) << "the card stays until it is closed";
        ASSERT_TRUE(Tap(cards->CloseBtn));
    }
}
