/*
 * Exercises the player save from its first creation through changes, writing, reloading and
 * matching with the song catalogue. The tests start the managers with a small catalogue, given as
 * rows of id, level and a third number that is 0 for a free song, then act through Save() and look
 * at the record in memory or at the file. Changes stay in memory until SaveData writes them, and
 * Restart loads the file again, so a test that wants its changes to survive must save first.
 * Events are observed by handlers added after the start.
 */
#include <chrono>
#include <string>
#include <vector>

#include "DataTestSupport.h"
#include "audio/MusicAudioMgr.h"
#include "core/TimeMgr.h"
#include "data/GameDataMgr.h"

using namespace dravo;
using engine::LogCapture;
using engine::LogLevel;

namespace {

// Gives the tests today's date in the save's own format, and the record ids in stored order, so
// that one comparison checks both which songs are present and how they are sorted.
class PlayerDataMgrTest : public DataTest {
protected:
    static std::string Today() { return PlayerDataMgr::FormatDay(Tools::Now()); }
    static std::vector<int> RecordIds() {
        std::vector<int> ids;
        for (const auto& r : Save().PlayerMusicList()) ids.push_back(r.id);
        return ids;
    }
};

// Counts the broadcasts of one event while alive.
struct Heard {
    int count = 0;
    void On() { ++count; }
};

}  // namespace

TEST_F(PlayerDataMgrTest, FirstStartMakesTheInitialRecord) {
    // Capturing has to begin before Start, because the message is logged while the save is being
    // loaded. It goes out at Error level although a first start is a normal case.
    LogCapture log;
    // Levels out of catalogue order: the records follow the level.
    Start({{11, 3, 2}, {12, 1, 2}, {13, 2, 0}, {14, 4, 4}});
    EXPECT_TRUE(log.Contains(LogLevel::Error, "本地没有数据，玩家第一次进游戏，创建初始数据。"));
    const PlayerData& d = Save().GetPlayerData();
    EXPECT_EQ(d.curMusicId, 13) << "the first free song";
    // Sorted by level: levels 1, 2, 3 and 4 belong to songs 12, 13, 11 and 14.
    EXPECT_EQ(RecordIds(), (std::vector<int>{12, 13, 11, 14}));
    EXPECT_EQ(Save().GetDataMyID(11)->lockState, 0);
    EXPECT_EQ(Save().GetDataMyID(12)->lockState, 0);
    // Song 13 is the one whose third number is 0, so its record alone begins with lockState 1.
    EXPECT_EQ(Save().GetDataMyID(13)->lockState, 1);
    EXPECT_EQ(Save().GetDataMyID(14)->lockState, 0);
    EXPECT_EQ(Save().GetDataMyID(11)->level, 3);
    EXPECT_EQ(d.openSound, 1);
    EXPECT_EQ(d.openVibrate, 0);
    EXPECT_EQ(d.curActorId, 10001);
    EXPECT_EQ(d.actorIdArray, (std::vector<int32_t>{10001}));
    EXPECT_TRUE(d.actorDatas.empty());
    EXPECT_EQ(d.Lang, std::optional<std::string>("EN"));
    // The last login day stays empty until the first SaveData stamps it, while the first day is
    // set at once because the thirty-day window counts from it.
    EXPECT_EQ(d.lastLoginDay, std::optional<std::string>(""));
    EXPECT_EQ(d.beginLoginDay, std::optional<std::string>(Today()));
    EXPECT_TRUE(Save().FirstLogin());
    EXPECT_TRUE(Save().HasComment());
    EXPECT_FALSE(Save().IsGuide());
    EXPECT_TRUE(Save().OpenSound());
    EXPECT_FALSE(Save().OpenVibrate());
}

TEST_F(PlayerDataMgrTest, CatalogueWithoutAFreeSongOpensItsFirstSong) {
    LogCapture log;
    // Neither third number is 0, so the fallback takes song 21, opens it and logs a warning about
    // it.
    Start({{21, 1, 2}, {22, 2, 4}});
    EXPECT_EQ(Save().CurMusicId(), 21);
    EXPECT_EQ(Save().GetDataMyID(21)->lockState, 1) << "the first run has a song to play";
    EXPECT_EQ(Save().GetDataMyID(22)->lockState, 0);
    EXPECT_TRUE(log.ContainsSubstring("no free song"));
}

TEST_F(PlayerDataMgrTest, EmptyCatalogueStartsAndChangesNothingOfAStoredSave) {
    Start({});
    EXPECT_EQ(Save().CurMusicId(), 0);
    EXPECT_TRUE(Save().PlayerMusicList().empty());
    Save().SaveData();

    // The songs arrive on the next start.
    Restart({{1, 1, 2}, {2, 2, 0}});
    EXPECT_EQ(RecordIds(), (std::vector<int>{1, 2}));
    // The stored current song was 0. Song 2 is the free one here, yet song 1 is chosen: a stored
    // save falls back to the first listed song, unlike a first start, which looks for a free one.
    EXPECT_EQ(Save().CurMusicId(), 1) << "an unknown current song becomes the first song";
    Save().OnAddLikeMusic(2);
    Save().OnChangInterRewardMusicId(2);
    Save().SaveData();

    // A start without a catalogue (the service never answered) keeps likes and records.
    Restart({});
    EXPECT_EQ(Save().LikeMusicIds(), (std::vector<int32_t>{2}));
    // Against an empty catalogue no id can be found, so matching as usual would clear this value,
    // as the next test shows for an id the catalogue lacks.
    EXPECT_EQ(Save().ShowInterRewardMusicId(), 2);
    EXPECT_EQ(RecordIds(), (std::vector<int>{1, 2}));
}

TEST_F(PlayerDataMgrTest, StoredSaveIsReconciledWithTheCatalogue) {
    PlayerData stored;
    // Songs 99, 98, 97 and 96 are not in the catalogue below. They stand in three different places
    // of the save, and the checks at the end show that these are treated differently.
    stored.curMusicId = 99;
    stored.showInterRewardMusicId = 98;
    stored.likeMusicIds = {3, 97, 1, 96};
    PlayerMusicData three;
    three.id = 3;
    // Stored levels are ten times the catalogue's, so a record rebuilt from the catalogue would be
    // noticed.
    three.level = 30;
    three.musicStarLevel = 2;
    three.bestScoreNum = 1500;
    three.maxScoreId = 40;
    three.lockState = 1;
    three.hasSettlement = 1;
    PlayerMusicData one;
    one.id = 1;
    one.level = 10;
    one.musicStarLevel = 3;
    stored.musicDatas = {three, one};
    // Written with the byte-order mark that SaveData puts in front, so loading has to skip it.
    WriteFile(SavePath(), "\xEF\xBB\xBF" + SerializePlayerData(stored));

    LogCapture log;
    Start({{1, 1, 0}, {2, 2, 2}, {3, 3, 2}, {4, 4, 0}});
    EXPECT_TRUE(log.Contains(LogLevel::Error, "===m_PlayerData===succeed"));
    EXPECT_EQ(RecordIds(), (std::vector<int>{1, 2, 3, 4})) << "catalogue order once a song was added";
    EXPECT_EQ(*Save().GetDataMyID(3), three) << "existing records keep every value";
    EXPECT_EQ(*Save().GetDataMyID(1), one);
    EXPECT_EQ(Save().GetDataMyID(2)->lockState, 0);
    EXPECT_EQ(Save().GetDataMyID(2)->level, 2);
    EXPECT_EQ(Save().GetDataMyID(4)->lockState, 1);
    // Three outcomes for unknown ids: the current song 99 becomes the first song, the reward song
    // 98 is cleared to 0, and the likes 97 and 96 stay.
    EXPECT_EQ(Save().CurMusicId(), 1);
    EXPECT_EQ(Save().ShowInterRewardMusicId(), 0);
    EXPECT_EQ(Save().LikeMusicIds(), (std::vector<int32_t>{3, 97, 1, 96})) << "liked again when they come back";
}

TEST_F(PlayerDataMgrTest, RecordsOfSongsThatLeftStayWhenNothingWasAdded) {
    Start({{1, 1, 0}, {2, 2, 0}, {3, 3, 0}});
    Save().SaveData();
    // Both listed songs already have records, so neither the new order nor the absence of song 2
    // touches the list. In the next start song 5 is new, and that triggers the reordering.
    Restart({{3, 3, 0}, {1, 1, 0}});
    EXPECT_EQ(RecordIds(), (std::vector<int>{1, 2, 3})) << "no song added: the list stays as it was";
    Restart({{3, 3, 0}, {5, 5, 0}});
    EXPECT_EQ(RecordIds(), (std::vector<int>{3, 5, 1, 2}))
        << "a song added: catalogue order, then the records of songs it does not list now";
}

TEST_F(PlayerDataMgrTest, SaveRoundTripIsByteForByte) {
    Start({{1, 1, 0}, {2, 2, 2}});
    // The rules are id, unlock type and unlock number. Skin 10002 needs three steps and gets one
    // below, so the save holds a half-finished unlock as well as a worn skin.
    Save().AddAllActorData(std::vector<PlayerDataMgr::SkinUnlockRule>{{10001, 0, 0}, {10002, 1, 3}});
    Save().OnAddDiamond(250);
    Save().OnChangePlayerMusicDataStar(1, 3);
    Save().OnChangePlayerMusicScore(1, 98765);
    Save().OnAddLikeMusic(2);
    Save().OnChangeLang("JP");
    Save().OnUnlockPlayerActorData(10002);
    Save().GetPlayerData().beginLoginDay.reset();  // a string never set is written as null
    Save().SaveData();
    std::string first = ReadFile(SavePath());
    ASSERT_EQ(first.substr(0, 3), "\xEF\xBB\xBF") << "UTF-8 with a byte-order mark";
    EXPECT_EQ(first.find('\n'), std::string::npos) << "compact";
    EXPECT_NE(first.find("\"beginLoginDay\":null"), std::string::npos);
    EXPECT_NE(first.find("\"used\":true"), std::string::npos);

    Restart({{1, 1, 0}, {2, 2, 2}});
    // DataStr holds the text without the mark, so the three bytes of the mark are cut off before
    // comparing.
    EXPECT_EQ(Save().DataStr(), first.substr(3));
    EXPECT_EQ(SerializePlayerData(Save().GetPlayerData()), first.substr(3)) << "read and written again, unchanged";
    // With the file gone, a write would show by creating it again. The save was stamped today and
    // has not changed since loading, so SaveData has no reason to write.
    std::filesystem::remove(SavePath());
    Save().SaveData();
    EXPECT_FALSE(std::filesystem::exists(SavePath())) << "an unchanged save is not written";
}

TEST_F(PlayerDataMgrTest, JsonNamesAndOrderOfTheRecord) {
    PlayerData d;
    d.openSound = 1;
    d.curMusicId = 5;
    d.actorIdArray = {10001};
    d.musicDatas.push_back({});
    d.musicDatas[0].id = 5;
    d.musicDatas[0].lockState = 1;
    d.actorDatas.push_back({});
    d.actorDatas[0].id = 10001;
    d.actorDatas[0].used = true;
    d.lastLoginDay = "01-02-2026";
    d.Lang = "EN";
    // The exact text pins down key order, compact form and the null for beginLoginDay, which was
    // never set. A renamed or moved field in the serializer fails here.
    EXPECT_EQ(SerializePlayerData(d),
              R"({"openVibrate":0,"openSound":1,"hasComment":0,"curMusicId":5,"gold":0,"diamond":0,"starNum":0,)"
              R"("curActorId":0,"actorIdArray":[10001],"musicDatas":[{"id":5,"level":0,"musicStarLevel":0,)"
              R"("bestScoreNum":0,"maxScoreId":0,"ad_num":0,"lockState":1,"dailyExperience":0,"hasSettlement":0}],)"
              R"("likeMusicIds":[],"actorDatas":[{"id":10001,"used":true,"ad_num":0}],"guide":0,"firstLogin":0,)"
              R"("totalNoteNum":0,"dailyRecommendedMusicId":0,"lastLoginDay":"01-02-2026","beginLoginDay":null,)"
              R"("drawCardNum":0,"showInterNum":0,"showInterRewardMusicId":0,"showInterGetRewardNum":0,)"
              R"("totalGameCounts":0,"Lang":"EN","autoOpenEvaluation":0})");

    // Readers take keys in any order and any case and ignore unknown keys; a missing key leaves zero.
    auto read = ParsePlayerData(R"({"DIAMOND":12,"unknown":{"x":1},"curMusicId":7,"musicDatas":[{"ID":3}],)"
                                R"("actorDatas":[{"id":1,"used":true}],"Lang":"DE","gold":4.0})");
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->diamond, 12);
    EXPECT_EQ(read->curMusicId, 7);
    ASSERT_EQ(read->musicDatas.size(), 1u);
    EXPECT_EQ(read->musicDatas[0].id, 3);
    EXPECT_TRUE(read->actorDatas[0].used);
    EXPECT_EQ(read->Lang, std::optional<std::string>("DE"));
    // A number written as 4.0 is accepted for a whole-number field.
    EXPECT_EQ(read->gold, 4);
    EXPECT_EQ(read->guide, 0);
    EXPECT_FALSE(read->lastLoginDay.has_value());
    // Rejected are empty text, roots that are not objects, cut-off text and a lone byte-order
    // mark. An object without one known key is rejected too, whereas the unknown key above did no
    // harm because known ones stood beside it.
    for (const char* bad : {"", "[]", "42", "\"x\"", "null", "{\"a\":", "\xEF\xBB\xBF", "{}", "{\"other\":1}"})
        EXPECT_FALSE(ParsePlayerData(bad).has_value()) << bad;
}

TEST_F(PlayerDataMgrTest, SavingWritesOnlyChangesAndStampsTheDay) {
    Start({{1, 1, 0}});
    LogCapture log;
    Save().SaveData();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "PlayerDataMgr====SaveData====End"));
    ASSERT_TRUE(std::filesystem::exists(SavePath())) << "a first start is saved";
    // The date is also updated in memory, so the next save on the same day sees no difference.
    EXPECT_EQ(Save().LastLoginDay(), Today());

    std::filesystem::remove(SavePath());
    Save().SaveData();
    EXPECT_FALSE(std::filesystem::exists(SavePath())) << "nothing changed since the last write";
    Save().OnAddDiamond(1);
    Save().SaveData();
    ASSERT_TRUE(std::filesystem::exists(SavePath()));
    // The file begins with the byte-order mark, so the parser must accept text with it as well as
    // without it.
    EXPECT_EQ(ParsePlayerData(ReadFile(SavePath()))->diamond, 1);

    // A save last written on another day is written again, with today's date.
    PlayerData old = *ParsePlayerData(ReadFile(SavePath()));
    old.lastLoginDay = "01-01-2000";
    WriteFile(SavePath(), "\xEF\xBB\xBF" + SerializePlayerData(old));
    Restart({{1, 1, 0}});
    // Loading keeps the old date; it is the following SaveData that replaces it. The changed day
    // alone is enough reason to write.
    EXPECT_EQ(Save().LastLoginDay(), "01-01-2000");
    Save().SaveData();
    EXPECT_EQ(ParsePlayerData(ReadFile(SavePath()))->lastLoginDay, std::optional<std::string>(Today()));
    std::filesystem::remove(SavePath());
    Save().SaveData();
    EXPECT_FALSE(std::filesystem::exists(SavePath()));
}

// Start is not called, so there is no record. SaveData must then leave the disk alone rather than
// write an empty save over a real one.
TEST_F(PlayerDataMgrTest, NothingIsSavedBeforeTheRecordExists) {
    LogCapture log;
    Save().SaveData();
    EXPECT_FALSE(std::filesystem::exists(SavePath()));
    EXPECT_FALSE(Save().HasData());
}

TEST_F(PlayerDataMgrTest, CountersAndTheirEvents) {
    Start({{1, 1, 0}});
    Heard diamond, stars, notes, lang;
    // Added after Start, so the counts below cover just the calls made in this test.
    EventManager::OnChangeDiamondNotify.AddEventHandler(engine::Action<>::Bind<&Heard::On>(&diamond));
    EventManager::OnChangeStarNumNotify.AddEventHandler(engine::Action<>::Bind<&Heard::On>(&stars));
    EventManager::OnChangeScoreNumNotity.AddEventHandler(engine::Action<>::Bind<&Heard::On>(&notes));
    EventManager::OnChangeLanguageNotify.AddEventHandler(engine::Action<>::Bind<&Heard::On>(&lang));

    Save().OnAddDiamond(30);
    // A negative amount spends diamonds, 30 - 10 = 20, and is announced like a gain.
    Save().OnAddDiamond(-10);
    EXPECT_EQ(Save().Diamond(), 20);
    EXPECT_EQ(diamond.count, 2);
    Save().OnAddStarNum(2);
    EXPECT_EQ(Save().StarNum(), 2);
    EXPECT_EQ(stars.count, 1);

    Save().OnChangeTotalNoteNum(150);
    // 150 + 150 would be 300, but the total stops at 200. In the other direction it stops at 0, as
    // the -5 below shows.
    Save().OnChangeTotalNoteNum(150);
    EXPECT_EQ(Save().TotalNoteNum(), 200);
    Save().OnChangeTotalNoteNum(-200);
    EXPECT_EQ(Save().TotalNoteNum(), 0);
    Save().OnChangeTotalNoteNum(-5);
    EXPECT_EQ(Save().TotalNoteNum(), 0);
    // Four calls, four events: the call that left the total at 0 is announced too.
    EXPECT_EQ(notes.count, 4);

    std::vector<int> cycle;
    for (int i = 0; i < 7; ++i) {
        Save().OnChangeDrawCardNum();
        cycle.push_back(Save().DrawCardNum());
    }
    // The counter goes from 3 back to 1, so after the first draw it never returns to the 0 of a
    // new save.
    EXPECT_EQ(cycle, (std::vector<int>{1, 2, 3, 1, 2, 3, 1}));

    // 4 lies past the end of the range and is stored as 1, while 3 is stored unchanged.
    Save().OnChangeShowInterNum(4);
    EXPECT_EQ(Save().ShowInterNum(), 1);
    Save().OnChangeShowInterNum(3);
    EXPECT_EQ(Save().ShowInterNum(), 3);

    // Both switches flip the stored value. A new save has vibration off and sound on, so the two
    // pairs of checks run in opposite order.
    Save().OnChangeVibrateSwitch();
    EXPECT_TRUE(Save().OpenVibrate());
    Save().OnChangeVibrateSwitch();
    EXPECT_FALSE(Save().OpenVibrate());
    Save().OnChangeSoundSwitch();
    EXPECT_FALSE(Save().OpenSound());
    Save().OnChangeSoundSwitch();
    EXPECT_TRUE(Save().OpenSound());

    Save().OnChangeLang("JP");
    EXPECT_EQ(Save().Lang(), "JP");
    EXPECT_EQ(lang.count, 1);

    Save().OnChangeAuto();
    Save().OnChangeGuide();
    Save().OnChangeFirstLogin();
    Save().OnChangeHasComment();
    EXPECT_EQ(Save().AutoOpenEvaluation(), 1);
    EXPECT_TRUE(Save().IsGuide());
    EXPECT_FALSE(Save().FirstLogin());
    EXPECT_FALSE(Save().HasComment());
}

TEST_F(PlayerDataMgrTest, SongProgressKeepsTheBest) {
    Start({{1, 1, 0}, {2, 2, 2}, {3, 7, 2}});
    Heard stars;
    EventManager::OnChangeStarNumNotify.AddEventHandler(engine::Action<>::Bind<&Heard::On>(&stars));

    Save().OnChangePlayerMusicDataStar(1, 1);
    Save().OnChangePlayerMusicDataStar(1, 2);
    EXPECT_EQ(Save().StarNum(), 2) << "1, then the gain of 1";
    // A worse result leaves both the song's stars and the total alone and sends no event, which is
    // why the count stays at 2.
    Save().OnChangePlayerMusicDataStar(1, 1);
    EXPECT_EQ(Save().StarNum(), 2);
    EXPECT_EQ(Save().GetDataMyID(1)->musicStarLevel, 2);
    EXPECT_EQ(stars.count, 2);

    Save().OnChangePlayerMusicScore(1, 500);
    Save().OnChangePlayerMusicScore(1, 300);
    EXPECT_EQ(Save().GetDataMyID(1)->bestScoreNum, 500);
    Save().OnChangePlayerMusicMaxScoreId(1, 40);
    Save().OnChangePlayerMusicMaxScoreId(1, 12);
    EXPECT_EQ(Save().GetDataMyID(1)->maxScoreId, 40);

    // Songs without a record get one with the catalogue level, locked.
    Save().GetPlayerData().musicDatas.clear();
    Save().OnChangePlayerMusicDataStar(3, 2);
    // The total is kept apart from the song records: clearing them left it at 2, and the two stars
    // of song 3 make it 4.
    EXPECT_EQ(Save().StarNum(), 4);
    EXPECT_EQ(Save().GetDataMyID(3)->level, 7);
    EXPECT_EQ(Save().GetDataMyID(3)->lockState, 0);
    Save().OnChangePlayerMusicScore(2, 900);
    EXPECT_EQ(Save().GetDataMyID(2)->bestScoreNum, 900);
    // 8 is accepted although 40 was reached before, because the earlier record was cleared and
    // this one begins at 0.
    Save().OnChangePlayerMusicMaxScoreId(1, 8);
    EXPECT_EQ(Save().GetDataMyID(1)->maxScoreId, 8);
    // The records were made in the order 3, 2, 1. Their catalogue levels 7, 2 and 1 put them in
    // the order 1, 2, 3.
    EXPECT_EQ(RecordIds(), (std::vector<int>{1, 2, 3})) << "new records are kept in level order";
    Save().OnChangePlayerMusicDataStar(1, 0);
    EXPECT_EQ(stars.count, 3) << "no gain, no event";
}

TEST_F(PlayerDataMgrTest, DailyExperienceSettlementAndLikes) {
    Start({{1, 1, 0}, {2, 2, 2}});
    Save().OnRecordPlayerMusicToSettlement(1);
    EXPECT_EQ(Save().GetDataMyID(1)->hasSettlement, 1);
    Save().OnChangePlayerMusicDataStar(1, 2);
    // Sets the daily mark and clears the settlement mark set above, but leaves the two stars as
    // they were.
    Save().OnDailyExperience(1);
    EXPECT_EQ(Save().GetDataMyID(1)->dailyExperience, 1);
    EXPECT_EQ(Save().GetDataMyID(1)->hasSettlement, 0);
    EXPECT_EQ(Save().GetDataMyID(1)->musicStarLevel, 2);
    // Song 42 has no record, and marking it must not create one.
    Save().OnRecordPlayerMusicToSettlement(42);
    EXPECT_EQ(Save().GetDataMyID(42), nullptr);

    Save().OnAddLikeMusic(2);
    // A second like of the same song is ignored, and the list keeps the order in which songs were
    // liked. Removing song 5, which is not in it, changes nothing.
    Save().OnAddLikeMusic(2);
    Save().OnAddLikeMusic(1);
    EXPECT_EQ(Save().LikeMusicIds(), (std::vector<int32_t>{2, 1}));
    Save().OnRemoveLikeMusic(2);
    Save().OnRemoveLikeMusic(5);
    EXPECT_EQ(Save().LikeMusicIds(), (std::vector<int32_t>{1}));
    EXPECT_EQ(Save().GetLockMusic().size(), 1u);
    EXPECT_EQ(Save().GetUnLockMusic().size(), 1u);
}

TEST_F(PlayerDataMgrTest, UnlockingASongKeepsItsProgress) {
    Start({{1, 1, 0}, {2, 2, 2}, {3, 3, 2}});
    Save().OnChangePlayerMusicDataStar(2, 3);
    Save().OnChangePlayerMusicScore(2, 1234);
    Save().OnChangePlayerMusicMaxScoreId(2, 56);
    Save().OnUnlockMusicData(*List().GetMusicDataById(2));
    const PlayerMusicData* two = Save().GetDataMyID(2);
    EXPECT_EQ(two->musicStarLevel, 3);
    EXPECT_EQ(two->bestScoreNum, 1234);
    EXPECT_EQ(two->maxScoreId, 56);
    EXPECT_EQ(two->lockState, 0);

    Save().OnRecordPlayerMusicToSettlement(1);
    // Taken as a copy because GetDataMyID returns a pointer; comparing through the pointer after
    // the call would compare the record with itself.
    const PlayerMusicData before = *Save().GetDataMyID(1);
    Save().OnUnlockMusicData(*List().GetMusicDataById(1));
    EXPECT_EQ(*Save().GetDataMyID(1), before) << "an unlocked song is not locked again";

    // Song 9 is in neither the catalogue nor the save, so its record must be built from the data
    // passed in.
    MusicData fresh;
    fresh.id = 9;
    fresh.level = 9;
    Save().OnUnlockMusicData(fresh);
    ASSERT_NE(Save().GetDataMyID(9), nullptr);
    EXPECT_EQ(Save().GetDataMyID(9)->lockState, 0);
    EXPECT_EQ(Save().GetDataMyID(9)->musicStarLevel, 0);
}

TEST_F(PlayerDataMgrTest, SkinRecordsAndUnlockSteps) {
    Start({{1, 1, 0}});
    // AddAllActorData is also called with SkinUnlockRule elsewhere, so it accepts different row
    // types. The field names matter, since it reads the rows through them.
    struct Row {
        int32_t id, unlock_type, unlock_num;
    };
    std::vector<Row> table = {{10001, 0, 0}, {10002, 1, 3}, {10003, 2, 500}, {10004, 1, 1}};
    Save().AddAllActorData(table);
    ASSERT_EQ(Save().PlayerActorDatas().size(), 4u);
    EXPECT_TRUE(Save().GetPlayerActorData(10001)->used);
    EXPECT_FALSE(Save().GetPlayerActorData(10002)->used);
    Save().AddAllActorData(table);
    EXPECT_EQ(Save().PlayerActorDatas().size(), 4u) << "records are added once";

    std::vector<int> heard;
    EventManager::UnlockActor.AddEventHandler(engine::Action<int>::FromLambda([&](int id) { heard.push_back(id); }));
    Save().OnUnlockPlayerActorData(10002);
    Save().OnUnlockPlayerActorData(10002);
    // Two of the three steps needed: they are counted in ad_num, but the skin is not put on yet.
    // The third call reaches 3 and makes it the worn skin, taking the mark off the others.
    EXPECT_FALSE(Save().GetPlayerActorData(10002)->used);
    EXPECT_EQ(Save().GetPlayerActorData(10002)->ad_num, 2);
    EXPECT_EQ(Save().CurActorId(), 10001);
    Save().OnUnlockPlayerActorData(10002);
    EXPECT_TRUE(Save().GetPlayerActorData(10002)->used);
    EXPECT_EQ(Save().CurActorId(), 10002);
    for (int id : {10001, 10003, 10004}) EXPECT_FALSE(Save().GetPlayerActorData(id)->used) << id;
    // The event is sent for each step, including the two that did not complete the unlock, so
    // listeners can't take it as proof that the skin is unlocked.
    EXPECT_EQ(heard, (std::vector<int>{10002, 10002, 10002}));

    // Type 2 needs a single call. Its number, 500, is not a count of steps: ad_num is just 1 when
    // the skin is already worn.
    Save().OnUnlockPlayerActorData(10003);
    EXPECT_EQ(Save().CurActorId(), 10003) << "a diamond skin is put on at once";
    EXPECT_EQ(Save().GetPlayerActorData(10003)->ad_num, 1);
    EXPECT_FALSE(Save().GetPlayerActorData(10002)->used);

    LogCapture log;
    heard.clear();
    // An unknown skin is logged and sends no event. The list was cleared first so that earlier
    // steps don't hide this.
    Save().OnUnlockPlayerActorData(777);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "角色表数据有问题，没有全部存在玩家身上"));
    EXPECT_TRUE(heard.empty());

    // Putting on a skin by choice sends the same UnlockActor event as an unlock step.
    Save().OnChangeActorUse(10001);
    EXPECT_EQ(Save().CurActorId(), 10001);
    EXPECT_EQ(heard, (std::vector<int>{10001}));
    int used = 0;
    // used is a bool, so the sum counts the worn skins; there must be exactly one.
    for (const auto& a : Save().PlayerActorDatas()) used += a.used;
    EXPECT_EQ(used, 1);
}

TEST_F(PlayerDataMgrTest, FirstThirtyDays) {
    using namespace std::chrono;
    Start({{1, 1, 0}});
    // Isovertenday is true while the window is still open, not once it has passed.
    EXPECT_TRUE(Save().Isovertenday()) << "today is the first day of a new save";
    EXPECT_EQ(Save().Getovertenday(), 30);
    Save().GetPlayerData().beginLoginDay = "15-01-2026";
    const DateTime begin = DateTime(local_days{year{2026} / January / 15});
    for (int day = 0; day <= 31; ++day) {
        // One minute before midnight shows that calendar days are counted, not hours: day 29 at
        // 23:59 is still inside with 1 day left, and day 30 is outside with 0. Day 31 would give
        // -1 and is held at 0.
        DateTime now = begin + days(day) + hours(23) + minutes(59);
        EXPECT_EQ(Save().Isovertenday(now), day < 30) << day;
        EXPECT_EQ(Save().Getovertenday(now), std::max(0, 30 - day)) << day;
    }
    Save().GetPlayerData().beginLoginDay = "not a date";
    // A first day that can't be read closes the window instead of granting a new one.
    EXPECT_FALSE(Save().Isovertenday(begin));
    EXPECT_EQ(Save().Getovertenday(begin), 0);

    // 16 days lead from 15 January to the 31st and 4 more into February. Day and month are padded
    // to two digits.
    EXPECT_EQ(PlayerDataMgr::FormatDay(begin + days(20)), "04-02-2026");
    EXPECT_EQ(PlayerDataMgr::ParseDay("04-02-2026"), local_days{year{2026} / February / 4});
    // Besides empty text, this covers missing padding, a day that does not exist, the wrong
    // separator and letters in place of digits.
    for (const char* bad : {"", "4-2-2026", "31-02-2026", "04/02/2026", "aa-bb-cccc"})
        EXPECT_FALSE(PlayerDataMgr::ParseDay(bad).has_value()) << bad;
}

TEST_F(PlayerDataMgrTest, SoundSwitchPausesAndResumesTheCurrentSongsPreview) {
    ASSERT_NE(TimeMgr::Instance(), nullptr);
    Start({{1, 1, 0}, {2, 2, 0}});
    Save().OnChangeCurMusicId(2);
    MusicAudioMgr* audio = MusicAudioMgr::Instance();
    // The clip is named after the song id: Play is given no other id, and the source is then
    // looked up by 2. Song 2 was made current first because the sound switch acts on the current
    // song's preview.
    auto clip = std::make_shared<engine::AudioClip>("2", 1000, 1, std::vector<float>(2000, 0.1f));
    audio->Play(clip, true);
    ASSERT_TRUE(audio->GetAudioSourceById(2, true)->IsPlaying());
    Save().OnChangeSoundSwitch();
    EXPECT_FALSE(Save().OpenSound());
    EXPECT_FALSE(audio->GetAudioSourceById(2, true)->IsPlaying());
    Save().OnChangeSoundSwitch();
    EXPECT_TRUE(Save().OpenSound());
    EXPECT_TRUE(audio->GetAudioSourceById(2, true)->IsPlaying());
}

TEST_F(PlayerDataMgrTest, ChangingTheSongStartsTheRunStarsAgain) {
    Start({{1, 1, 0}, {2, 2, 0}});
    GameDataMgr::Instance()->OnChangeStarNum();
    GameDataMgr::Instance()->OnChangeStarNum();
    ASSERT_EQ(GameDataMgr::Instance()->StarNum(), 2);
    // The song is changed through the list, and this one call has to reach both managers: the
    // stars of the run go back to 0 and the save takes the new current song.
    List().OnChangeCurMusicData(2);
    EXPECT_EQ(GameDataMgr::Instance()->StarNum(), 0);
    EXPECT_EQ(Save().CurMusicId(), 2);
}

TEST_F(PlayerDataMgrTest, HugeSavesAndEdgeValuesAreRead) {
    PlayerData big;
    big.Lang = "EN";
    for (int i = 1; i <= 50000; ++i) {
        PlayerMusicData m;
        m.id = i;
        m.level = i;
        m.lockState = 1;
        big.musicDatas.push_back(m);
    }
    // Written without a byte-order mark, so this also covers loading a plain file.
    WriteFile(SavePath(), SerializePlayerData(big));
    Start({{1, 1, 0}, {2, 2, 0}});
    EXPECT_EQ(Save().PlayerMusicList().size(), 50000u) << "no song added, so every record stays";

    // Both ends of the 32-bit range must come through without being clipped or wrapped.
    auto edge = ParsePlayerData(R"({"diamond":2147483647,"starNum":-2147483648,"likeMusicIds":[1,2]})");
    ASSERT_TRUE(edge.has_value());
    EXPECT_EQ(edge->diamond, INT32_MAX);
    EXPECT_EQ(edge->starNum, INT32_MIN);
}
