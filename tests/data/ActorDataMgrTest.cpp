/*
 * Checks the skin table manager: reading the JSON table, finding and selecting rows, and drawing a
 * random skin for a pickup. Most tests feed a table through Loaded and then question the one
 * shared manager, so the selection and the list of drawn skins carry over from call to call. A
 * draw adds to RandomIndexList until the cycle is full; the next draw, or reading a new table,
 * empties it. Tests that loop over seeds set the seed before drawing and trace it, so a failing
 * sequence can be repeated.
 */
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "core/Tools.h"
#include "data/ActorDataMgr.h"
#include "engine/log/Log.h"

using dravo::ActorDataMgr;
using dravo::ActorTable;
using dravo::Tools;

namespace {

using ActorDataTest = WorldTest;

// Rows id, unlock_type; the other fields stay 0.
std::string SkinTable(const std::vector<std::pair<int, int>>& rows) {
    // Builds the JSON by hand: {{7, 0}, {8, 1}} gives
    // [{"id":7,"unlock_type":0},{"id":8,"unlock_type":1}]. No rows gives "[]", which
    // ReadActorTable refuses.
    std::string s = "[";
    for (size_t i = 0; i < rows.size(); ++i) {
        if (i) s += ",";
        s += "{\"id\":" + std::to_string(rows[i].first) + ",\"unlock_type\":" + std::to_string(rows[i].second) + "}";
    }
    return s + "]";
}

// Five skins; the first free one is 10001.
const std::string kFive = SkinTable({{10001, 0}, {10002, 1}, {10003, 2}, {10004, 0}, {10005, 1}});

// A failed read is reported here but does not stop the test, because EXPECT_TRUE carries on. The
// pointer is the shared instance, so pointers from earlier calls see the new table too.
ActorDataMgr* Loaded(const std::string& table) {
    ActorDataMgr* mgr = ActorDataMgr::Instance();
    EXPECT_TRUE(mgr->ReadActorTable(table));
    return mgr;
}

TEST_F(ActorDataTest, ReadsEveryFieldOfARow) {
    ActorDataMgr* mgr = Loaded(
        R"([{"id":10007,"name":"Comet","level":3,"diamond_bonus":20,"score_bonus":"15","unlock_type":1,)"
        R"("unlock_num":3,"dayfree":1}])");
    // ASSERT rather than EXPECT, since indexing an empty list below would be undefined behaviour.
    ASSERT_EQ(mgr->ActorList().size(), 1u);
    const ActorTable& a = mgr->ActorList()[0];
    EXPECT_EQ(a.id, 10007);
    EXPECT_EQ(a.name, "Comet");
    EXPECT_EQ(a.level, 3);
    EXPECT_EQ(a.diamond_bonus, 20);
    EXPECT_EQ(a.score_bonus, 15) << "a number written as text is still read";
    EXPECT_EQ(a.unlock_type, 1);
    EXPECT_EQ(a.unlock_num, 3);
    EXPECT_EQ(a.dayfree, 1);
}

TEST_F(ActorDataTest, UnreadableTablesLeaveNoSkinsAndAreLogged) {
    const char* cases[] = {
        "",                                   // nothing loaded
        "[{\"id\":10001,\"name\":\"Ori",      // truncated
        "{\"id\":10001}",                     // an object, not a list of rows
        "[1, \"10001\", null, []]",           // no row is an object
        "[]",                                 // no rows at all
        "null",
        "\xEF\xBB\xBF",                       // a byte-order mark and nothing else
    };
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        // Each pass starts from a good table with a skin selected, so the empty list and null
        // selection below prove that the failed read cleared them.
        ActorDataMgr* mgr = Loaded(kFive);
        mgr->OnChangeCurSelectedActor(10002);
        // Created after the good load and anew in each pass, so an error from one text cannot
        // satisfy the check for the next.
        engine::LogCapture log;
        EXPECT_FALSE(mgr->ReadActorTable(text));
        EXPECT_TRUE(mgr->ActorList().empty());
        EXPECT_EQ(mgr->CurSelectedActorTable(), nullptr);
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "角色列表没有读取到"));
        EXPECT_EQ(mgr->RandomActorName(10001), 0) << "no skin to show";
    }
}

TEST_F(ActorDataTest, WrongTypesAndForeignEntriesAreTolerated) {
    // Three entries give two rows: the bare 5 is skipped, while the row with wrong types stays and
    // its unreadable id and level become 0. The leading byte-order mark must not make the read
    // fail.
    ActorDataMgr* mgr = Loaded("\xEF\xBB\xBF" R"([{"id":"x","name":7,"level":[1]}, 5, {"ID":10009,"Unlock_Type":2}])");
    ASSERT_EQ(mgr->ActorList().size(), 2u);
    EXPECT_EQ(mgr->ActorList()[0].id, 0);
    EXPECT_EQ(mgr->ActorList()[0].level, 0);
    EXPECT_EQ(mgr->ActorList()[1].id, 10009) << "keys differing in case are found";
    EXPECT_EQ(mgr->ActorList()[1].unlock_type, 2);
}

TEST_F(ActorDataTest, HugeInputsDoNotBreakTheReader) {
    std::vector<std::pair<int, int>> rows;
    for (int i = 0; i < 20000; ++i) rows.emplace_back(20000 + i, i % 3);
    ActorDataMgr* mgr = Loaded(SkinTable(rows));
    EXPECT_EQ(mgr->ActorList().size(), 20000u);
    // The ids run from 20000 to 39999, so this is the last row, with i = 19999 and unlock_type 1.
    // It shows that the end of the table was read as well.
    EXPECT_EQ(mgr->GetTableById(39999)->unlock_type, 19999 % 3);

    // 1 << 20 is 1,048,576 characters; comparing sizes shows that the name is not cut short.
    std::string longName(1 << 20, 'n');
    mgr = Loaded("[{\"id\":1,\"name\":\"" + longName + "\"}]");
    EXPECT_EQ(mgr->ActorList()[0].name.size(), longName.size());

    engine::LogCapture log;
    // Brackets nested 100000 deep are valid in form, but a reader that recursed without a limit
    // could exhaust the stack. The test wants an ordinary failed read with the usual error.
    std::string deep = std::string(100000, '[') + std::string(100000, ']');
    EXPECT_FALSE(mgr->ReadActorTable(deep));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "角色列表没有读取到"));
}

TEST_F(ActorDataTest, LookupFindsTheFirstRowWithTheId) {
    ActorDataMgr* mgr = Loaded(R"([{"id":1,"name":"first"},{"id":2},{"id":1,"name":"second"}])");
    ASSERT_NE(mgr->GetTableById(1), nullptr);
    EXPECT_EQ(mgr->GetTableById(1)->name, "first");
    EXPECT_EQ(mgr->GetTableById(3), nullptr);
}

TEST_F(ActorDataTest, SelectionFollowsTheStoreAndSurvivesReordering) {
    ActorDataMgr* mgr = Loaded(kFive);
    // Reading a table selects nothing by itself; a selection needs OnChangeCurSelectedActor.
    EXPECT_EQ(mgr->CurSelectedActorTable(), nullptr);
    mgr->OnChangeCurSelectedActor(10003);
    ASSERT_NE(mgr->CurSelectedActorTable(), nullptr);
    EXPECT_EQ(mgr->CurSelectedActorTable()->id, 10003);

    // The store sorts the list in place; the selection must not move with it.
    std::reverse(mgr->ActorList().begin(), mgr->ActorList().end());
    EXPECT_EQ(mgr->CurSelectedActorTable()->id, 10003);
    // Choosing the skin that is already selected keeps it selected; the call is not a toggle.
    mgr->OnChangeCurSelectedActor(10003);
    EXPECT_EQ(mgr->CurSelectedActorTable()->id, 10003);

    mgr->OnChangeCurSelectedActor(10005);
    EXPECT_EQ(mgr->CurSelectedActorTable()->id, 10005);
    // The unknown id replaces the valid selection of 10005 instead of leaving it in place.
    mgr->OnChangeCurSelectedActor(4242);
    EXPECT_EQ(mgr->CurSelectedActorTable(), nullptr) << "an id without a row selects nothing";
}

// Five skins without the worn one and the first free one leave three to show, so a cycle has three
// distinct draws. The fourth call repeats one of them and empties the list, which makes four calls
// per cycle and twelve per seed.
TEST_F(ActorDataTest, PickupSkinsCycleThroughEveryOtherSkinBeforeRepeating) {
    for (uint32_t seed = 1; seed <= 60; ++seed) {
        SCOPED_TRACE(seed);
        Tools::SetSeed(seed);
        // Reading the table again empties the draw list, so each seed starts at the beginning of a
        // cycle.
        ActorDataMgr* mgr = Loaded(kFive);
        const int worn = 10003;
        for (int cycle = 0; cycle < 3; ++cycle) {
            std::set<int> shown;
            for (int k = 0; k < 3; ++k) {
                int id = mgr->RandomActorName(worn);
                EXPECT_NE(id, worn);
                EXPECT_NE(id, 10001) << "the first free skin is never shown";
                // insert reports false in second when the id was already in the set, which is how
                // a repeat is caught.
                EXPECT_TRUE(shown.insert(id).second) << "no repeat within a cycle";
            }
            EXPECT_EQ(shown, (std::set<int>{10002, 10004, 10005}));
            int again = mgr->RandomActorName(worn);
            EXPECT_TRUE(shown.count(again)) << "the fourth shows one of the three again";
            EXPECT_TRUE(mgr->RandomIndexList().empty()) << "and a new cycle begins";
        }
    }
}

TEST_F(ActorDataTest, PickupSkinsFollowTheSkinTheActorWearsNow) {
    // The first free skin need not be the first row; later free skins are shown.
    ActorDataMgr* mgr = Loaded(SkinTable({{1, 2}, {2, 0}, {3, 1}, {4, 0}, {5, 1}, {6, 2}}));
    // With six rows the cycle is four draws long, two fewer than the rows. Skin 2 is the first
    // free one and stays out, which leaves 1, 3, 4, 5 and 6. Skin 1 may appear once another skin
    // is worn.
    for (uint32_t seed = 1; seed <= 60; ++seed) {
        SCOPED_TRACE(seed);
        Tools::SetSeed(seed);
        ASSERT_TRUE(mgr->ReadActorTable(SkinTable({{1, 2}, {2, 0}, {3, 1}, {4, 0}, {5, 1}, {6, 2}})));
        // The actor changes skin on every pickup: each draw avoids the skin worn at that moment.
        int worn = 1;
        std::set<int> shown;
        for (int k = 0; k < 4; ++k) {
            int id = mgr->RandomActorName(worn);
            EXPECT_NE(id, worn);
            EXPECT_NE(id, 2);
            EXPECT_TRUE(shown.insert(id).second);
            worn = id;
        }
        EXPECT_EQ(mgr->RandomIndexList().size(), 4u);
        // One of the five possible skins is still undrawn here, yet the fifth call must return one
        // already shown, because the cycle ends by count and not when the skins run out.
        EXPECT_TRUE(shown.count(mgr->RandomActorName(worn)));
        EXPECT_TRUE(mgr->RandomIndexList().empty());
    }
}

// With one or two rows there is nothing left once the worn and the first free skin are both taken
// out, so the draw relaxes its rules. It gives up avoiding the free skin first: with {7, 0} and
// {8, 1} and 8 worn, it shows 7. Only a table with a single skin shows the worn one.
TEST_F(ActorDataTest, TablesTooSmallForACycleStillShowAnotherSkinWhenThereIsOne) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> rows;
        int worn;
        std::set<int> allowed;
    };
    const Case cases[] = {
        {"one skin, worn", {{7, 0}}, 7, {7}},
        {"one skin, not worn", {{7, 1}}, 0, {7}},
        {"worn skin is the free one", {{7, 0}, {8, 1}}, 7, {8}},
        {"worn skin is not the free one", {{7, 0}, {8, 1}}, 8, {7}},
        {"no free skin", {{7, 1}, {8, 2}}, 7, {8}},
        {"worn skin unknown", {{7, 0}, {8, 1}}, 99, {8}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ActorDataMgr* mgr = Loaded(SkinTable(c.rows));
        // Draws are random, so each case is repeated; the list must stay empty because such tables
        // never begin a cycle.
        for (int k = 0; k < 20; ++k) {
            EXPECT_TRUE(c.allowed.count(mgr->RandomActorName(c.worn)));
            EXPECT_TRUE(mgr->RandomIndexList().empty());
        }
    }
}

TEST_F(ActorDataTest, ANewTableStartsANewDraw) {
    ActorDataMgr* mgr = Loaded(kFive);
    mgr->RandomActorName(10003);
    // Two of the three draws leave the cycle half done, so the list has something for the new
    // table to clear.
    mgr->RandomActorName(10003);
    ASSERT_EQ(mgr->RandomIndexList().size(), 2u);
    mgr = Loaded(SkinTable({{1, 0}, {2, 1}, {3, 1}}));
    EXPECT_TRUE(mgr->RandomIndexList().empty());
    // Skin 2 is worn and 1 is the first free one, so only 3 remains. The cycle is one draw long,
    // and the call that ends it can only repeat 3.
    for (int k = 0; k < 10; ++k) EXPECT_EQ(mgr->RandomActorName(2), 3);
}

}  // namespace
