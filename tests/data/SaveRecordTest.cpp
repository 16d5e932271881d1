// What a stored record may hold: a mistyped value is damage, a value out of its range is mended,
// and songs the catalogue stops listing keep their progress.
#include <string>
#include <vector>

#include "DataTestSupport.h"

using namespace dravo;
using engine::LogCapture;

namespace {

class SaveRecordTest : public DataTest {
protected:
    const std::vector<Song> kSongs = {{1, 1, 0}, {2, 2, 2}, {3, 3, 2}};

    void SaveWithDiamonds(int diamonds) {
        // The count is reached by adding the difference to the present one, as OnAddDiamond takes
        // no total.
        Save().OnAddDiamond(diamonds - Save().Diamond());
        Save().SaveData();
    }
    // Files put aside are told by their prefix, matched at the start of the name.
    std::vector<std::string> AsideFiles() const {
        std::vector<std::string> out;
        for (const std::string& name : FolderEntries())
            if (name.rfind("DravoGame.json.corrupt-", 0) == 0) out.push_back(name);
        return out;
    }
    // The text of the current save with one key's value replaced by raw JSON.
    std::string WithValue(const std::string& key, const std::string& value) const {
        // The ordered JSON type keeps the keys in their written order, so the text differs from a
        // real save in this one value. The value is parsed as JSON: a string has to bring its own
        // quotes.
        nlohmann::ordered_json j = nlohmann::ordered_json::parse(SerializePlayerData(Save().GetPlayerData()));
        j[key] = nlohmann::ordered_json::parse(value);
        return j.dump();
    }
};

}  // namespace

TEST_F(SaveRecordTest, AMistypedOrUnrepresentableValueIsDamageAndTheBackupIsRestored) {
    struct Case {
        const char* key;
        const char* value;
    };
    // 2147483648 and -2147483649 lie one step outside the range of a signed 32-bit integer, and
    // 12.5 would lose its fraction. None may be rounded, wrapped or cut to fit. In the lists, one
    // bad element or field is enough to make the whole save damaged.
    const std::vector<Case> cases = {
        {"musicDatas", "\"x\""},
        {"musicDatas", "[1, 2]"},
        {"musicDatas", R"([{"id":1,"bestScoreNum":"900"}])"},
        {"diamond", "\"abc\""},
        {"diamond", "1e308"},
        {"diamond", "3000000000"},
        {"diamond", "2147483648"},
        {"diamond", "-2147483649"},
        {"diamond", "12.5"},
        {"diamond", "true"},
        {"likeMusicIds", "[1, \"2\"]"},
        {"actorDatas", R"([{"id":10001,"used":"yes"}])"},
        {"Lang", "3"},
        {"lastLoginDay", "{}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = " + c.value);
        SingletonRegistry::ResetAll();
        for (const std::string& name : FolderEntries()) std::filesystem::remove(m_Folder + "/" + name);
        Start(kSongs);
        SaveWithDiamonds(10);
        SaveWithDiamonds(20);  // the backup holds 10
        // Built from the game in memory, which holds 20. Loading 10 afterwards therefore means
        // that the whole file was refused, not just the bad value.
        const std::string bytes = WithValue(c.key, c.value);
        WriteFile(SavePath(), bytes);

        LogCapture log;
        Restart(kSongs);
        // The message has to begin with the top-level key, even where the bad value sits deeper,
        // as with bestScoreNum inside musicDatas.
        EXPECT_TRUE(log.ContainsSubstring("The save text is damaged: " + std::string(c.key)));
        EXPECT_EQ(Save().Diamond(), 10) << "the backup, not a quietly zeroed save";
        ASSERT_EQ(AsideFiles().size(), 1u);
        EXPECT_EQ(ReadFile(m_Folder + "/" + AsideFiles()[0]), bytes);
    }
}

TEST_F(SaveRecordTest, AnObjectWithOneKnownKeyIsNoSave) {
    Start(kSongs);
    SaveWithDiamonds(10);
    SaveWithDiamonds(20);
    // Valid JSON with a value of the right type, yet the rest of the record is missing. Taking it
    // would swap real progress for 99 diamonds and defaults.
    WriteFile(SavePath(), "{\"diamond\":99}");
    Restart(kSongs);
    EXPECT_EQ(Save().Diamond(), 10);
    EXPECT_EQ(AsideFiles().size(), 1u);
}

TEST_F(SaveRecordTest, AValueOutsideItsRangeIsMendedAndTheSaveStaysGood) {
    struct Case {
        const char* key;
        const char* value;
        const char* mended;
    };
    // Numbers move to the nearest end of their range: 250 becomes 200 and -5 becomes 0. The last
    // column is JSON text, quotes included, because it is compared with dump().
    for (const Case& c : {Case{"totalNoteNum", "250", "200"}, Case{"totalNoteNum", "-5", "0"},
                          Case{"drawCardNum", "7", "3"}, Case{"Lang", "\"XX\"", "\"EN\""}}) {
        SCOPED_TRACE(std::string(c.key) + " = " + c.value);
        SingletonRegistry::ResetAll();
        for (const std::string& name : FolderEntries()) std::filesystem::remove(m_Folder + "/" + name);
        Start(kSongs);
        // Saved once, so there is no backup yet. The 10 found after the restart must come from the
        // mended save itself.
        SaveWithDiamonds(10);
        WriteFile(SavePath(), WithValue(c.key, c.value));

        LogCapture log;
        Restart(kSongs);
        EXPECT_TRUE(log.ContainsSubstring("The save's"));
        EXPECT_EQ(Save().Diamond(), 10);
        EXPECT_TRUE(AsideFiles().empty()) << "no damage";
        Save().SaveData();
        // The mark takes three bytes, so the JSON text begins at offset 3.
        auto stored = nlohmann::json::parse(ReadFile(SavePath()).substr(3));  // after the byte-order mark
        EXPECT_EQ(stored[c.key].dump(), c.mended) << "the mended value is saved";
    }
}

TEST_F(SaveRecordTest, ASongTheCatalogueStopsListingKeepsItsRecordForItsReturn) {
    // Song 2 is bought with an advert and played; song 3 is liked.
    Start(kSongs);
    Save().AddMusicData(2, 2, 3, 900, 40, 1, 1, 0, 1);
    Save().OnAddLikeMusic(2);
    Save().OnAddLikeMusic(3);
    Save().SaveData();
    // A copy and not the pointer, since the restart replaces the game that owns the record.
    const PlayerMusicData played = *Save().GetDataMyID(2);

    // One answer without song 2, with a new song 4.
    Restart({{1, 1, 0}, {3, 3, 2}, {4, 4, 2}});
    ASSERT_NE(Save().GetDataMyID(2), nullptr) << "kept in the save";
    EXPECT_EQ(*Save().GetDataMyID(2), played);
    // The record is still held, so the choice of the next song to unlock has to leave out songs
    // that are not listed now.
    EXPECT_NE(List().GetNextLockData()->id, 2) << "but never offered while it is not listed";
    // Asked twenty times, as a single answer would show little if the choice varies from call to
    // call.
    for (int n = 0; n < 20; ++n)
        if (auto next = List().OnGetSettlementNextMusicData(1)) EXPECT_NE(next->id, 2);
    // The record also has to survive being written while its song is unlisted, because the next
    // restart reads it from this file.
    Save().SaveData();

    // It comes back, as it was.
    Restart({{1, 1, 0}, {2, 2, 2}, {3, 3, 2}, {4, 4, 2}, {5, 5, 2}});
    ASSERT_NE(Save().GetDataMyID(2), nullptr);
    EXPECT_EQ(*Save().GetDataMyID(2), played) << "stars, best score and its unlock";
    EXPECT_EQ(Save().LikeMusicIds(), (std::vector<int32_t>{2, 3}));
    std::vector<int> ids;
    for (const auto& r : Save().PlayerMusicList()) ids.push_back(r.id);
    // Song 2 returns to its place between 1 and 3, not to the end of the list.
    EXPECT_EQ(ids, (std::vector<int>{1, 2, 3, 4, 5})) << "back in catalogue order";
}

TEST_F(SaveRecordTest, RecordsAddedLaterKeepTheLevelOrder) {
    // Equal levels keep the order they came in, as a stable sort after each record would.
    Start({{1, 2, 0}, {2, 1, 0}, {3, 2, 0}});
    // The second argument is the level. Songs 1, 2 and 3 have levels 2, 1 and 2, and songs 7, 8
    // and 9 join with 2, 0 and 5. Sorted by level that is 8, then 2, then 1, 3 and 7 in order of
    // arrival, then 9.
    Save().AddMusicData(7, 2, 0, 0, 0, 0, 0, 0, 0);
    Save().AddMusicData(8, 0, 0, 0, 0, 0, 0, 0, 0);
    Save().AddMusicData(9, 5, 0, 0, 0, 0, 0, 0, 0);
    std::vector<int> ids;
    for (const auto& r : Save().PlayerMusicList()) ids.push_back(r.id);
    EXPECT_EQ(ids, (std::vector<int>{8, 2, 1, 3, 7, 9}));

    // A list in catalogue order (not level order) is sorted when a record is added.
    Save().SaveData();
    Restart({{1, 2, 0}, {2, 1, 0}, {3, 2, 0}, {4, 0, 0}});
    // Song 6 joins at level 1, behind song 2 of the same level. Songs 4 and 8 share level 0, and
    // the listed song 4 comes before 8, which the catalogue does not name. The result is 4, 8, 2,
    // 6, 1, 3, 7, 9.
    Save().AddMusicData(6, 1, 0, 0, 0, 0, 0, 0, 0);
    ids.clear();
    for (const auto& r : Save().PlayerMusicList()) ids.push_back(r.id);
    EXPECT_EQ(ids, (std::vector<int>{4, 8, 2, 6, 1, 3, 7, 9}));
}

TEST_F(SaveRecordTest, EveryBookingReachesTheDiskAtOnce) {
    // One function makes the booking and the other looks for it in the parsed save. Both are plain
    // function pointers, so the lambdas capture nothing and reach the game through Save() and
    // List().
    struct Case {
        const char* name;
        void (*book)();
        bool (*stored)(const PlayerData&);
    };
    // The first case loads a new catalogue with song 9 before unlocking it, since the start below
    // does not list that song.
    const std::vector<Case> cases = {
        {"a song unlocked",
         [] { List().OnInit(Catalogue({{1, 1, 0}, {2, 2, 2}, {3, 3, 2}, {9, 9, 2}})), Save().OnUnlockMusicData(*List().GetMusicDataById(9)); },
         [](const PlayerData& d) { return std::any_of(d.musicDatas.begin(), d.musicDatas.end(), [](auto& m) { return m.id == 9; }); }},
        {"a skin unlock step", [] { Save().OnUnlockPlayerActorData(10002); },
         [](const PlayerData& d) { return d.actorDatas.size() > 1 && d.actorDatas[1].ad_num == 1; }},
        {"a skin worn", [] { Save().OnChangeActorUse(10002); }, [](const PlayerData& d) { return d.curActorId == 10002; }},
        {"a card draw", [] { Save().OnChangeDrawCardNum(); }, [](const PlayerData& d) { return d.drawCardNum == 1; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SingletonRegistry::ResetAll();
        for (const std::string& name : FolderEntries()) std::filesystem::remove(m_Folder + "/" + name);
        Start(kSongs);
        Save().AddAllActorData(std::vector<PlayerDataMgr::SkinUnlockRule>{{10001, 0, 0}, {10002, 1, 3}});
        // Puts the state before the booking on disk, so that what the check finds has to come from
        // the booking.
        Save().SaveData();
        // No SaveData follows. The booking has to write the file by itself, or a crash right after
        // it would lose what the player was given.
        c.book();
        std::optional<PlayerData> stored = ParsePlayerData(ReadFile(SavePath()));
        // Stops here if the file does not parse, because the next line reads through the optional.
        ASSERT_TRUE(stored.has_value());
        EXPECT_TRUE(c.stored(*stored)) << "saved without waiting for the game to quit";
    }
}
