/*
 * Checks the rules by which the game picks songs: random draws, the daily song, the next locked
 * song, the chat list, the song after a run and the card draw. The picks depend on two sources,
 * the catalogue and the lock, settlement and daily-song records in the save, so each test sets up
 * both with Start and then changes the save step by step. Where a pick is random, it is drawn many
 * times and the set of results is compared with the set of allowed songs. Tests that start over
 * with other songs must reset the singletons and delete the save file first.
 */
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "DataTestSupport.h"
#include "core/Tools.h"

using namespace dravo;

namespace {

class MusicSelectionTest : public DataTest {
protected:
    void SetUp() override {
        DataTest::SetUp();
        // A fixed seed makes the random picks the same in each run.
        Tools::SetSeed(1234);
    }
    // Sets a song's lock state, keeping the rest of its record.
    static void SetLock(int id, int lockState) {
        const PlayerMusicData* r = Save().GetDataMyID(id);
        // In a helper this ASSERT only leaves the helper; the calling test goes on after the
        // failure is recorded.
        ASSERT_NE(r, nullptr);
        // The record is written as a whole, so the other fields are passed back unchanged. The
        // callers below pass 1, the state of an unlocked song.
        Save().AddMusicData(r->id, r->level, r->musicStarLevel, r->bestScoreNum, r->maxScoreId, r->ad_num, lockState,
                            r->dailyExperience, r->hasSettlement);
    }
    static std::set<int> Ids(const std::vector<MusicData>& songs) {
        std::set<int> ids;
        for (const auto& s : songs) ids.insert(s.id);
        return ids;
    }
    // The ids a selection gives over many draws.
    template <typename F>
    static std::set<int> Draws(F draw, int times = 200) {
        // For five equally likely songs, 200 draws miss one with a chance of about 5 * 0.8^200,
        // which is practically zero. A missing id therefore means that the song cannot be picked.
        std::set<int> ids;
        for (int i = 0; i < times; ++i) ids.insert(draw());
        return ids;
    }
};

}  // namespace

TEST_F(MusicSelectionTest, RandomIndexGivesEveryIndexOnceThenMinusOne) {
    std::vector<int> list;
    std::set<int> got;
    // The caller's list remembers the indexes already given, so the same list has to be passed on
    // each call. Once all three are used the result is -1, which must not be used as an index.
    for (int i = 0; i < 3; ++i) got.insert(MusicListDataMgr::GetRandomIndex(list, 3));
    EXPECT_EQ(got, (std::set<int>{0, 1, 2}));
    EXPECT_EQ(MusicListDataMgr::GetRandomIndex(list, 3), -1);
    std::vector<int> none;
    EXPECT_EQ(MusicListDataMgr::GetRandomIndex(none, 0), -1);
}

TEST_F(MusicSelectionTest, RandomSongsAreDistinctAndAtMostTheCatalogue) {
    Start({{1}, {2}, {3}, {4}, {5}});
    // Twelve songs are asked for and five exist: the result is shorter and no song is repeated to
    // fill it.
    std::vector<MusicData> songs = List().GetRandomMusicDatas(12);
    EXPECT_EQ(songs.size(), 5u);
    EXPECT_EQ(Ids(songs), (std::set<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(List().GetRandomMusicDatas(2).size(), 2u);
    EXPECT_EQ(Draws([] { return List().GetRandomMusicDatas(1)[0].id; }), (std::set<int>{1, 2, 3, 4, 5}));
}

TEST_F(MusicSelectionTest, DailySongPrefersLockedHotThenTypeFourThenLockedThenAny) {
    struct Case {
        const char* what;
        std::vector<Song> songs;
        std::set<int> expected;
    };
    // A song's values are id, level, unlock type, singer and the hot mark; type 0 starts unlocked.
    // In the first case song 1 is hot but unlocked, and 4 and 5 are locked but not hot, which
    // leaves 2 and 3. Each later case removes the group that won before it.
    const std::vector<Case> cases = {
        {"locked hot songs", {{1, 1, 0, "", 1}, {2, 2, 2, "", 1}, {3, 3, 4, "", 1}, {4, 4, 4}, {5, 5, 2}}, {2, 3}},
        {"locked of type 4, none hot", {{1, 1, 0, "", 1}, {2, 2, 2}, {3, 3, 4}, {4, 4, 4}}, {3, 4}},
        {"locked, none hot or of type 4", {{1, 1, 0, "", 1}, {2, 2, 2}, {3, 3, 2}}, {2, 3}},
        {"nothing locked", {{1, 1, 0, "", 1}, {2, 2, 0}, {3, 3, 0}}, {1, 2, 3}},
    };
    for (const Case& c : cases) {
        // Both the objects in memory and the save file have to go, or the lock records of the
        // previous case would carry over.
        SingletonRegistry::ResetAll();
        std::filesystem::remove(SavePath());
        Start(c.songs);
        EXPECT_EQ(Draws([] { return List().GetDeliveryRandomData()->id; }), c.expected) << c.what;
    }
}

TEST_F(MusicSelectionTest, DailySongIsStoredAndRestored) {
    Start({{1, 1, 0}, {2, 2, 2}, {3, 3, 0}});
    List().GetRecommendedSongs();
    ASSERT_NE(List().RecommendedSongs(), nullptr);
    EXPECT_EQ(List().RecommendedSongs()->id, 2) << "the only locked song";
    EXPECT_EQ(Save().DailyRecommendedMusicId(), 2);

    Save().RecordDailyRecommendedId(3);
    List().GetRecordSong();
    EXPECT_EQ(List().RecommendedSongs()->id, 3);

    // Song 99 is not in the catalogue, so a new song is drawn for this session only. The saved id
    // is not overwritten.
    Save().RecordDailyRecommendedId(99);
    List().GetRecordSong();
    EXPECT_EQ(List().RecommendedSongs()->id, 2) << "a song the catalogue lost is drawn again";
    EXPECT_EQ(Save().DailyRecommendedMusicId(), 99) << "and the save keeps its id";
}

TEST_F(MusicSelectionTest, NextLockedSongFollowsTheCurrentSong) {
    Start({{1, 1, 0}, {2, 2, 2}, {3, 3, 0}, {4, 4, 2}, {5, 5, 0}});
    // The search goes forward from the current song, so from 3 it finds 4 and not 2, although 2
    // comes earlier.
    Save().OnChangeCurMusicId(3);
    EXPECT_EQ(List().GetNextLockData()->id, 4);
    Save().OnChangeCurMusicId(1);
    EXPECT_EQ(List().GetNextLockData()->id, 2);
    Save().OnChangeCurMusicId(5);
    EXPECT_EQ(List().GetNextLockData()->id, 2) << "after the last song: the first locked record";
    Save().OnChangeCurMusicId(4);
    EXPECT_EQ(List().GetNextLockData()->id, 2) << "no later song locked: the first locked record";

    SetLock(2, 1);
    SetLock(4, 1);
    EXPECT_EQ(Draws([] { return List().GetNextLockData()->id; }), (std::set<int>{1, 2, 3, 4, 5}))
        << "nothing locked: any unlocked song";
}

TEST_F(MusicSelectionTest, ChatListHoldsOneSongPerSingerAndAtMostTwenty) {
    std::vector<Song> songs;
    // Songs 4, 8 and so on to 40 are locked, ten in all and each with a different singer. Songs 26
    // to 40 repeat the singers of 1 to 15, so the rule of one song per singer has something to
    // drop.
    for (int i = 1; i <= 40; ++i) songs.push_back({i, i, i % 4 == 0 ? 2 : 0, "Singer " + std::to_string(i % 25)});
    Start(songs);
    Save().RecordDailyRecommendedId(1);
    // A new list can depend on the list before it, so the rules are checked over several rounds.
    for (int round = 0; round < 3; ++round) {
        List().OnChangeChatMusicList();
        const auto& chat = List().ChatMusicList();
        EXPECT_EQ(chat.size(), 20u);
        std::set<std::string> singers;
        for (const MusicData& m : chat) singers.insert(m.singer);
        EXPECT_EQ(singers.size(), chat.size()) << "no singer twice";
        EXPECT_FALSE(Ids(chat).count(1)) << "the first song is not offered when it is the daily song";
    }
    // Locked songs come first, in save order.
    EXPECT_EQ(List().ChatMusicList()[0].id, 4);
    EXPECT_EQ(List().ChatMusicList()[1].id, 8);
}

TEST_F(MusicSelectionTest, ChatListWithoutLockedSongsContinuesFromTheLastEntry) {
    std::vector<Song> songs;
    for (int i = 1; i <= 25; ++i) songs.push_back({i, i, 0});
    Start(songs);
    List().OnChangeChatMusicList();
    ASSERT_EQ(List().ChatMusicList().size(), 20u);
    EXPECT_EQ(List().ChatMusicList().front().id, 1);
    EXPECT_EQ(List().ChatMusicList().back().id, 20);
    List().OnChangeChatMusicList();
    const auto& chat = List().ChatMusicList();
    ASSERT_EQ(chat.size(), 20u);
    // The second list runs from 20 to 25, which are indexes 0 to 5, and goes on with song 1 at
    // index 6. Song 20 is therefore in both lists.
    EXPECT_EQ(chat.front().id, 20) << "from the last entry of the list before";
    EXPECT_EQ(chat[5].id, 25);
    EXPECT_EQ(chat[6].id, 1) << "then again from the first song";

    SingletonRegistry::ResetAll();
    std::filesystem::remove(SavePath());
    // Songs 1 and 3 share a singer, so the second of them is left out.
    Start({{1, 1, 0, "A"}, {2, 2, 0, "B"}, {3, 3, 0, "A"}});
    List().OnChangeChatMusicList();
    EXPECT_EQ(Ids(List().ChatMusicList()), (std::set<int>{1, 2})) << "a short catalogue, one song per singer";
}

TEST_F(MusicSelectionTest, SingerOffersTheNextLockedSongOfTheSameSinger) {
    // Ana has songs 1, 2, 3, 5 and 6, of which 3 and 5 are locked. Bo's locked song 4 lies between
    // them and must not be offered for Ana.
    Start({{1, 1, 0, "Ana"}, {2, 2, 0, "Ana"}, {3, 3, 2, "Ana"}, {4, 4, 2, "Bo"}, {5, 5, 2, "Ana"}, {6, 6, 0, "Ana"}});
    List().OnChangeChatMusicList();
    const MusicData* three = List().GetMusicDataById(3);
    EXPECT_EQ(List().OnGetSingerMusicData(*three).id, 3) << "a locked song is offered itself";

    const MusicData two = *List().GetMusicDataById(2);
    MusicData chosen = List().OnGetSingerMusicData(two);
    EXPECT_EQ(chosen.id, 3) << "not in the locked list: its first song";
    // Starts as false, so the check also fails if the singer has no entry in the chat list at all.
    bool replaced = false;
    for (const MusicData& m : List().ChatMusicList())
        if (m.singer == "Ana") replaced = m.id == 3;
    EXPECT_TRUE(replaced) << "the singer's chat entry is the chosen song";

    Save().RecordDailyRecommendedId(5);
    EXPECT_EQ(List().OnGetSingerMusicData(two).id, 3);
    // Song 3 is now unlocked and 5 is excluded as the daily song. The choice falls back to all of
    // Ana's songs in order, where 3 follows 2, and after 6 comes 1 again.
    SetLock(3, 1);
    EXPECT_EQ(List().OnGetSingerMusicData(two).id, 3)
        << "no locked candidate (5 is the daily song): the song after it among all of the singer's";
    EXPECT_EQ(List().OnGetSingerMusicData(*List().GetMusicDataById(6)).id, 1) << "the last one wraps round";
}

TEST_F(MusicSelectionTest, NextSongAfterARun) {
    Start({{1, 1, 0}, {2, 2, 2}, {3, 3, 0}, {4, 4, 2}});
    Save().OnRecordPlayerMusicToSettlement(1);
    // Song 1 is settled, and 2 and 4 are locked, which leaves 3.
    EXPECT_EQ(List().OnGetSettlementNextMusicData(1)->id, 3) << "the first unlocked song not yet settled";
    Save().RecordDailyRecommendedId(2);
    // Song 2 is still locked, but as the daily song it may be played, and it comes before 3 in the
    // catalogue.
    EXPECT_EQ(List().OnGetSettlementNextMusicData(1)->id, 2) << "the daily song counts as unlocked";
    Save().OnRecordPlayerMusicToSettlement(2);
    Save().OnRecordPlayerMusicToSettlement(3);
    // Songs 1, 2 and 3 are settled now. The search for a locked song ignores settlement, so 2 is
    // offered again before 4.
    EXPECT_EQ(List().OnGetSettlementNextMusicData(3)->id, 2) << "else the first locked song";
    SetLock(2, 1);
    SetLock(4, 1);
    Save().OnRecordPlayerMusicToSettlement(4);
    // With all songs unlocked and settled, the pick is random among the songs other than the one
    // just played, 3.
    EXPECT_EQ(Draws([] { return List().OnGetSettlementNextMusicData(3)->id; }), (std::set<int>{1, 2, 4}))
        << "else any other song";

    SingletonRegistry::ResetAll();
    std::filesystem::remove(SavePath());
    Start({{1, 1, 0}});
    Save().OnRecordPlayerMusicToSettlement(1);
    ASSERT_TRUE(List().OnGetSettlementNextMusicData(1).has_value()) << "a one-song catalogue offers it again";
    EXPECT_EQ(List().OnGetSettlementNextMusicData(1)->id, 1);
}

TEST_F(MusicSelectionTest, CardDrawPrefersSongsWithoutRecords) {
    Start({{1, 1, 0}, {2, 2, 2}, {3, 3, 4}, {4, 4, 4}});
    // Every song has a record: the draw is among all songs.
    EXPECT_EQ(Ids(List().GetRandomSongs_Tow(10)), (std::set<int>{1, 2, 3, 4}));
    EXPECT_EQ(List().GetRandomSongs_Tow(2).size(), 2u);

    // A catalogue that grew after the save was made: new songs of type 4, then of type 2, come first.
    List().OnInit(Catalogue({{1, 1, 0}, {2, 2, 2}, {3, 3, 4}, {4, 4, 4}, {5, 5, 4}, {6, 6, 2}, {7, 7, 4}}));
    // OnInit changed the catalogue but not the save, so 5, 6 and 7 have no records. Two cards take
    // the type 4 songs 5 and 7, a third adds the type 2 song 6, and only a larger draw reaches the
    // recorded songs.
    EXPECT_EQ(Ids(List().GetRandomSongs_Tow(2)), (std::set<int>{5, 7}));
    EXPECT_EQ(Ids(List().GetRandomSongs_Tow(3)), (std::set<int>{5, 6, 7}));
    EXPECT_EQ(Ids(List().GetRandomSongs_Tow(7)), (std::set<int>{1, 2, 3, 4, 5, 6, 7}));
}

TEST_F(MusicSelectionTest, EmptyCatalogueSelectsNothingWithoutFailing) {
    Start({});
    // The selections report "no song" in different ways: an optional without a value, a null
    // pointer or an empty list. Callers have to check the form that fits the method.
    EXPECT_FALSE(List().GetDeliveryRandomData().has_value());
    List().GetRecommendedSongs();
    EXPECT_EQ(List().RecommendedSongs(), nullptr);
    EXPECT_TRUE(List().GetRandomMusicDatas(3).empty());
    EXPECT_TRUE(List().GetRandomSongs_Tow(3).empty());
    EXPECT_FALSE(List().GetNextLockData().has_value());
    List().OnChangeChatMusicList();
    EXPECT_TRUE(List().ChatMusicList().empty());
    EXPECT_FALSE(List().OnGetSettlementNextMusicData(1).has_value());
    EXPECT_EQ(List().OnGetFirstFreeData(), nullptr);
}
