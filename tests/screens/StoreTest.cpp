// The skin store page and the ready screen's skin strip over their real templates: the order of the
// skins, the grid's rows and the row it opens at, the bonus figures and summary texts, the days left
// of a holiday skin, the use button and in-use mark, and the strip's showing rules.
#include <chrono>
#include <string>
#include <vector>

#include "MainPanelSupport.h"
#include "data/ActorDataMgr.h"
#include "engine/ui/Text.h"
#include "screens/ReadyStoreItem.h"
#include "screens/ReadyStorePanel.h"
#include "screens/StoreCellView.h"
#include "screens/StoreItem.h"
#include "screens/StorePanel.h"
#include "screens/StoreSkins.h"
#include "screens/StoreTypes.h"
#include "ui/UIButton.h"

using namespace dravo;

namespace {

// One skin of a test's table. Rows are written as bare braces, so the field order matters: {10014,
// 3, 100, 20, 1} is grade 3 with 100% diamonds, 20% score and the holiday flag. Grades 3, 2, 1 and
// 0 show as S, A, B and none.
struct SkinRow {
    int id, level, diamond, score, dayfree;
};

// Writes the rows as the JSON text the skin manager reads. The unlock fields are fixed at 0, and
// the item test expects no lock on such skins.
std::string Table(const std::vector<SkinRow>& rows) {
    std::string s = "[";
    for (const SkinRow& r : rows) {
        // The text is longer than its opening bracket only once a row has been added, so the first
        // row gets no comma and an empty table becomes [].
        if (s.size() > 1) s += ",";
        s += "{\"id\":" + std::to_string(r.id) + ",\"name\":\"S" + std::to_string(r.id) + "\",\"level\":" +
             std::to_string(r.level) + ",\"diamond_bonus\":" + std::to_string(r.diamond) + ",\"score_bonus\":" +
             std::to_string(r.score) + ",\"unlock_type\":0,\"unlock_num\":0,\"dayfree\":" + std::to_string(r.dayfree) + "}";
    }
    return s + "]";
}

// Reduces skins to their ids, so that an order can be compared as a whole and a failure prints
// both lists.
std::vector<int> Ids(const std::vector<ActorTable>& skins) {
    std::vector<int> ids;
    for (const ActorTable& s : skins) ids.push_back(s.id);
    return ids;
}

// Fixture for the grid page inside the home screen. A test sets its skins with UseTable, opens the
// page with OpenStore, then finds rows and items among the list's active cells.
class StoreTest : public screentest::MainPanelTest {
protected:
    void SetUp() override {
        MainPanelTest::SetUp();
        RegisterStoreTypes();
    }
    // Replaces the skin table and wears (and selects) the skin.
    static void UseTable(const std::vector<SkinRow>& rows, int worn) {
        // The worn id goes in first, so that it already stands in the player data when the manager
        // takes in the new table.
        PlayerDataMgr::Instance()->GetPlayerData().curActorId = worn;
        ActorDataMgr::Instance()->OnInit(Table(rows));
    }
    StorePanel* OpenStore() {
        OpenHome();
        // A function that returns a value cannot use ASSERT, so a failed tap is noted here and the
        // callers assert on the pointer they get back.
        EXPECT_TRUE(Tap(main->StoreTransition));
        Step(2);
        return Store();
    }
    // The home panel's StorePanel is a slot, and the page is its first child. Null until that
    // child exists.
    StorePanel* Store() const {
        engine::Transform& slot = main->StorePanel->GetTransform();
        return slot.ChildCount() ? FindCellPart<StorePanel>(slot.GetChild(0)->GetGameObject()) : nullptr;
    }
    // Null when the row has no cell at the moment, so a test jumps to a distant row before asking
    // for it.
    static StoreCellView* Row(StorePanel* store, int row) {
        engine::ListCell* cell = store->StoreScroller->CellAt(row);
        return cell ? dynamic_cast<StoreCellView*>(cell) : nullptr;
    }
    // Searches the active cells only, so null can also mean that the skin is scrolled out of view.
    // Empty places have no table and are passed over.
    static StoreItem* ItemOf(StorePanel* store, int id) {
        for (engine::ListCell* cell : store->StoreScroller->ActiveCells())
            if (auto* row = dynamic_cast<StoreCellView*>(cell))
                for (StoreItem* item : row->rowCellViews)
                    if (item->m_Table && item->m_Table->id == id) return item;
        return nullptr;
    }
    // Asks for the object's own switch, whatever its parents show. A missing object counts as off.
    static bool On(const engine::GameObject* o) { return o && o->ActiveSelf(); }

    // A long table of falling grades, one skin to a grade (past S they show no grade mark), so the
    // shown order is the table order however the sort treats equal grades.
    static std::vector<SkinRow> Graded(int count) {
        std::vector<SkinRow> rows;
        // Grades fall from 100, so 18 rows end at 83. Up to 97 rows stay above 3, the S grade.
        for (int i = 0; i < count; ++i) rows.push_back({20001 + i, 100 - i, 0, 0, 0});
        return rows;
    }
};

}  // namespace

// With 10014 among the holiday skins the expected order is 10014, 3, 4: grade 1 ahead of grade 3.
// Without it, holiday skins simply fall by grade, so 8 (grade 3) comes before 7 (grade 1). The
// other skins follow by falling grade, as 5, 1, 6 do with grades 2, 1, 0.
TEST(StoreOrder, HolidaySkinsLeadWithTheFrontSkinFirstAndTheRestFollowByGrade) {
    struct Case {
        const char* what;
        std::vector<SkinRow> rows;
        std::vector<int> order;
    };
    const std::vector<Case> cases = {
        // Sorted by grade the holiday skins come A (S grade), 10014, B: 10014 takes the front and B is
        // put where its count says, before A.
        {"holiday A, 10014, B",
         {{1, 1, 0, 0, 0}, {10014, 2, 0, 0, 1}, {3, 1, 0, 0, 1}, {4, 3, 0, 0, 1}, {5, 2, 0, 0, 0}, {6, 0, 0, 0, 0}},
         {10014, 3, 4, 5, 1, 6}},
        {"holiday skins only", {{7, 1, 0, 0, 1}, {8, 3, 0, 0, 1}}, {8, 7}},
        {"10014 that is no holiday skin keeps its grade's place", {{10014, 1, 0, 0, 0}, {9, 2, 0, 0, 0}}, {9, 10014}},
        {"one skin", {{11, 0, 0, 0, 0}}, {11}},
        {"no skins", {}, {}},
    };
    for (const Case& c : cases) {
        ActorDataMgr::Instance()->ReadActorTable(Table(c.rows));
        std::vector<ActorTable> order = StoreSkins::Order(ActorDataMgr::Instance()->ActorList());
        EXPECT_EQ(Ids(order), c.order) << c.what;
    }
}

// A row holds three skins, so position 7 is in row 2 and the grid opens at row 1. Positions 0 to 5
// lie in the first two rows and give 0, as there is no row before the first.
TEST(StoreOrder, TheGridOpensAtTheRowBeforeTheSelectedSkinsRow) {
    // (position of the selected skin, row the grid opens at)
    for (auto [position, row] : std::vector<std::pair<int, int>>{{0, 0}, {2, 0}, {3, 0}, {5, 0}, {6, 1}, {7, 1}, {15, 4}})
        EXPECT_EQ(StorePanel::JumpRow(position), row) << position;
}

TEST(StoreOrder, BonusSummaryTexts) {
    EXPECT_EQ(StoreSkins::BonusSummary(0), ": 100%");
    // A negative bonus reads like none at all; no minus figure reaches the player.
    EXPECT_EQ(StoreSkins::BonusSummary(-5), ": 100%");
    EXPECT_EQ(StoreSkins::BonusSummary(20), ": 100% <color=green>(+20%)</color><sprite=0>");
    // Shown, the icon tag takes no room and the addition is green.
    engine::Text text;
    text.SetText(StoreSkins::BonusSummary(20));
    EXPECT_EQ(text.DisplayText(), ": 100% (+20%)");
}

// Seven skins fill two rows of three and leave one skin for the third.
TEST_F(StoreTest, SevenSkinsMakeThreeRowsTheLastWithOneSkinAndTwoEmptyPlaces) {
    std::vector<SkinRow> rows;
    for (int i = 0; i < 7; ++i) rows.push_back({30001 + i, 2, 0, 0, 0});
    UseTable(rows, 30001);
    StorePanel* store = OpenStore();
    ASSERT_NE(store, nullptr);
    ASSERT_TRUE(Active(store->GetGameObject()));
    EXPECT_EQ(store->StoreScroller->CellCount(), 3);
    // The last row may be out of view when the page opens, and Row finds active cells only, so the
    // list is moved there and stepped first.
    store->StoreScroller->JumpToIndex(2);
    Step();
    StoreCellView* last = Row(store, 2);
    ASSERT_NE(last, nullptr);
    ASSERT_EQ(last->rowCellViews.size(), 3u);
    EXPECT_TRUE(On(last->rowCellViews[0]->GetGameObject()));
    EXPECT_TRUE(last->rowCellViews[0]->m_Table.has_value());
    // An empty place must be hidden and must also have no table. A table left on it would let
    // ItemOf find a skin that is not shown there.
    for (int i : {1, 2}) {
        EXPECT_FALSE(On(last->rowCellViews[i]->GetGameObject())) << i;
        EXPECT_FALSE(last->rowCellViews[i]->m_Table.has_value()) << i;
    }
}

TEST_F(StoreTest, TheGridOpensAtTheSelectedSkinsRow) {
    const std::vector<SkinRow> rows = Graded(18);
    // Eighteen skins make six rows. Position 13 is in row 4, so the grid opens at row 3, with rows
    // still left below it.
    for (auto [position, row] : std::vector<std::pair<int, int>>{{2, 0}, {7, 1}, {13, 3}}) {
        const int id = rows[static_cast<size_t>(position)].id;
        UseTable(rows, id);
        StorePanel* store = OpenStore();
        ASSERT_NE(store, nullptr);
        // The expected rows hold only if the sort left the table order alone, so that is checked
        // before the scroll position.
        ASSERT_EQ(StoreSkins::IndexOf(store->data, id), position) << "grades keep the table order here";
        EXPECT_FLOAT_EQ(store->StoreScroller->ScrollPosition(), store->StoreScroller->CellPosition(row)) << position;
        StoreItem* item = ItemOf(store, id);
        ASSERT_NE(item, nullptr) << "the selected skin is in view";
        EXPECT_TRUE(On(item->Look.m_SelectedRect));
        // The home screen is closed and stepped so that the next round opens the store anew with
        // its own selected skin.
        mgr->GetPanel<UIMainPanel>()->Close();
        Step(3);
    }
}

TEST_F(StoreTest, ItemsShowTheirGradeBonusAndTheSummaryTheSelectedSkinsBonuses) {
    // 40001 has both a diamond and a score bonus: its card shows the diamond figure alone, while
    // the summary further down lists both. 40002 has only a score bonus, so its card shows that
    // one.
    UseTable({{40001, 2, 20, 10, 0}, {40002, 3, 0, 15, 0}, {40003, 0, 0, 0, 0}, {40004, 1, 0, 0, 0}}, 40001);
    StorePanel* store = OpenStore();
    ASSERT_NE(store, nullptr);
    struct Case {
        int id;
        const char* grade;  // the grade background shown
        const char* icon;   // the bonus icon shown, or ""
        const char* figure;
    };
    for (const Case& c : {Case{40001, "m_A_Bg", "m_DiamondBonus", "+20%"}, Case{40002, "m_S_Bg", "m_ScoreBonus", "+15%"},
                          Case{40003, "m_None_Bg", "", ""}, Case{40004, "m_B_Bg", "", ""}}) {
        StoreItem* item = ItemOf(store, c.id);
        ASSERT_NE(item, nullptr) << c.id;
        SkinLook& look = item->Look;
        const std::pair<const char*, engine::GameObject*> grades[] = {
            {"m_S_Bg", look.m_S_Bg}, {"m_A_Bg", look.m_A_Bg}, {"m_B_Bg", look.m_B_Bg}, {"m_None_Bg", look.m_None_Bg}};
        // All four backgrounds are compared by name, so a second one left on fails just as a
        // missing one does.
        for (auto [name, obj] : grades) EXPECT_EQ(On(obj), std::string(name) == c.grade) << c.id << " " << name;
        const std::pair<const char*, engine::GameObject*> icons[] = {
            {"m_DiamondBonus", look.m_DiamondBonus}, {"m_ScoreBonus", look.m_ScoreBonus}, {"m_TimeBonus", look.m_TimeBonus}};
        // An empty icon name matches none of the three, so for such a skin every icon must be off.
        for (auto [name, obj] : icons) EXPECT_EQ(On(obj), std::string(name) == c.icon) << c.id << " " << name;
        EXPECT_EQ(look.AttributeBonusText->GetText(), c.figure) << c.id;
        EXPECT_FALSE(On(look.m_HolidaySkinBg)) << c.id;
        EXPECT_FALSE(On(look.LockObj)) << c.id;
    }
    EXPECT_EQ(ItemOf(store, 40001)->Look.AttributeBonusText->GetColor(), ItemOf(store, 40001)->Look.m_A_BonusColor);
    EXPECT_EQ(store->m_DiamondAdditionText->GetText(), ": 100% <color=green>(+20%)</color><sprite=0>");
    EXPECT_EQ(store->m_ScoreAdditionText->GetText(), ": 100% <color=green>(+10%)</color><sprite=0>");

    // Tapping another skin selects it: frame and summary follow, the worn skin stays.
    ASSERT_TRUE(Tap(ItemOf(store, 40003)->Btn));
    // Selecting and wearing are separate: the selected table moves to 40003, and the summary drops
    // to the plain text because that skin has no bonus.
    EXPECT_EQ(ActorDataMgr::Instance()->CurSelectedActorTable()->id, 40003);
    EXPECT_TRUE(On(ItemOf(store, 40003)->Look.m_SelectedRect));
    EXPECT_FALSE(On(ItemOf(store, 40001)->Look.m_SelectedRect));
    EXPECT_EQ(store->m_DiamondAdditionText->GetText(), ": 100%");
    EXPECT_EQ(PlayerDataMgr::Instance()->CurActorId(), 40001);
}

// The figure is 30 less the days since the first login: 18 days ago leaves 12d and 29 leaves 1d.
// At 30 the icon and the figure go, but the holiday background stays.
TEST_F(StoreTest, AHolidaySkinShowsItsDaysLeftUntilThe31stDay) {
    using namespace std::chrono;
    // The holiday skin has bonuses of 100 and 20 here, so the check that its diamond icon is off
    // proves that the days take the bonus's place.
    UseTable({{10014, 3, 100, 20, 1}, {50002, 1, 0, 5, 0}}, 50002);
    PlayerData& save = PlayerDataMgr::Instance()->GetPlayerData();
    struct Case {
        int daysAgo;
        bool icon;
        const char* figure;
    };
    for (const Case& c : {Case{0, true, "30d"}, Case{18, true, "12d"}, Case{29, true, "1d"}, Case{30, false, ""}}) {
        // Set before the store opens, so that the items are filled from the new first day.
        save.beginLoginDay = PlayerDataMgr::FormatDay(Tools::Now() - days(c.daysAgo));
        StorePanel* store = OpenStore();
        ASSERT_NE(store, nullptr);
        StoreItem* item = ItemOf(store, 10014);
        ASSERT_NE(item, nullptr);
        EXPECT_TRUE(On(item->Look.m_HolidaySkinBg));
        EXPECT_EQ(On(item->Look.m_TimeBonus), c.icon) << c.daysAgo;
        EXPECT_FALSE(On(item->Look.m_DiamondBonus)) << "a holiday skin shows its days, not its bonus";
        EXPECT_EQ(item->Look.AttributeBonusText->GetText(), c.figure) << c.daysAgo;
        mgr->GetPanel<UIMainPanel>()->Close();
        Step(3);
    }
}

// Three skins make a single row, so the old and the new item are both in view and their pointers
// can be kept across the tap.
TEST_F(StoreTest, UsingASkinMovesTheInUseMark) {
    UseTable({{60001, 2, 0, 0, 0}, {60002, 2, 0, 0, 0}, {60003, 1, 0, 0, 0}}, 60001);
    StorePanel* store = OpenStore();
    ASSERT_NE(store, nullptr);
    // Collects the ids announced by UnlockActor. Comparing the whole list shows that one use
    // announces 60003 once and nothing else.
    std::vector<int> unlocked;
    auto listen = EventManager::UnlockActor.Subscribe(
        engine::Action<int>::FromLambda([&](int id) { unlocked.push_back(id); }));
    StoreItem* before = ItemOf(store, 60001);
    StoreItem* next = ItemOf(store, 60003);
    ASSERT_TRUE(before && next);
    EXPECT_TRUE(On(before->m_InUseObj));
    EXPECT_FALSE(On(before->m_UseBtn->GetGameObject()));
    // The skin is not selected beforehand, so this one tap has to select it, wear it and swap mark
    // and button on both items.
    ASSERT_TRUE(Tap(next->m_UseBtn));
    listen->Release();
    EXPECT_EQ(unlocked, std::vector<int>{60003});
    EXPECT_EQ(PlayerDataMgr::Instance()->CurActorId(), 60003);
    EXPECT_EQ(ActorDataMgr::Instance()->CurSelectedActorTable()->id, 60003);
    EXPECT_TRUE(On(next->m_InUseObj));
    EXPECT_FALSE(On(next->m_UseBtn->GetGameObject()));
    EXPECT_TRUE(On(before->m_UseBtn->GetGameObject()));
    EXPECT_FALSE(On(before->m_InUseObj));
    EXPECT_TRUE(On(next->Look.m_SelectedRect));
}

// Each table must open at the top with its row count rounded up, so four skins make 2 rows and
// none make 0. The worn 70004 shares the lowest grade and lands at position 2 or 3, which opens at
// row 0 either way.
TEST_F(StoreTest, SmallAndOddTablesOpenSafely) {
    struct Case {
        const char* what;
        std::vector<SkinRow> rows;
        int worn;
        int rows_n;
    };
    const std::vector<Case> cases = {
        {"one skin", {{70001, 0, 0, 0, 0}}, 70001, 1},
        {"two skins", {{70001, 0, 0, 0, 0}, {70002, 3, 0, 0, 0}}, 70002, 1},
        {"holiday skins only", {{70001, 2, 0, 0, 1}, {70002, 3, 0, 0, 1}, {70003, 1, 0, 0, 1}, {70004, 1, 0, 0, 1}}, 70004, 2},
        {"a worn skin the table lacks", {{70001, 1, 0, 0, 0}}, 79999, 1},
        {"no skins", {}, 10001, 0},
    };
    for (const Case& c : cases) {
        UseTable(c.rows, c.worn);
        StorePanel* store = OpenStore();
        ASSERT_NE(store, nullptr) << c.what;
        EXPECT_EQ(store->StoreScroller->CellCount(), c.rows_n) << c.what;
        EXPECT_FLOAT_EQ(store->StoreScroller->ScrollPosition(), 0.0f) << c.what;
        const ActorTable* selected = ActorDataMgr::Instance()->CurSelectedActorTable();
        // With no selected skin, as can happen when the worn id is not in the table, the summary
        // must fall back to the plain text.
        if (!selected) EXPECT_EQ(store->m_ScoreAdditionText->GetText(), ": 100%") << c.what;
        // These test skins have no icon: the picture stays blank rather than show another skin.
        if (StoreItem* item = c.rows.empty() ? nullptr : ItemOf(store, c.rows[0].id))
            EXPECT_EQ(item->Look.ActorImage->GetSprite(), nullptr) << c.what;
        mgr->GetPanel<UIMainPanel>()->Close();
        Step(3);
    }
}

// ---------------------------------------------------------------- the ready strip

namespace {

// Fixture for the skin strip on a song's ready screen. Eight skins are listed by falling grade,
// with the worn 80002 second, and every selection event is recorded for the tests.
class ReadyStripTest : public playingtest::PlayingPanelTest {
protected:
    void SetUp() override {
        PlayingPanelTest::SetUp();
        RegisterStoreTypes();
        PlayerDataMgr::Instance()->GetPlayerData().curActorId = 80002;
        ActorDataMgr::Instance()->OnInit(Table({{80001, 3, 0, 0, 0}, {80002, 2, 0, 0, 0}, {80003, 2, 50, 0, 0},
                                                {80004, 1, 0, 0, 0}, {80005, 1, 0, 0, 0}, {80006, 0, 0, 0, 0},
                                                {80007, 0, 0, 0, 0}, {80008, 0, 0, 0, 0}}));
        // Stays subscribed during the tests, so the handler counts they read include this one.
        EventManager::OnChangeSelectedActor.AddEventHandler(engine::Action<bool>::FromClosure(
            this, &selections, [this](bool playing) { selections.push_back(playing); }));
    }
    ReadyStorePanel* Strip() const { return ctrl ? FindCellPart<ReadyStorePanel>(ctrl->ReadyStorePanel->GetGameObject()) : nullptr; }
    // Here each cell is itself one skin, unlike the grid, whose cells are rows of three.
    ReadyStoreItem* ItemOf(ReadyStorePanel* strip, int id) const {
        for (engine::ListCell* cell : strip->m_Scroller->ActiveCells())
            if (auto* item = dynamic_cast<ReadyStoreItem*>(cell); item && item->m_Table && item->m_Table->id == id) return item;
        return nullptr;
    }
    // One entry for each selection event, in order. True is the value the tests expect when the
    // character on the road is to change.
    std::vector<bool> selections;
};

}  // namespace

TEST_F(ReadyStripTest, TheStripOpensOnTheSkinInUseAndASecondShowingDoesNothing) {
    auto panel = OpenSong();
    ReadyStorePanel* strip = Strip();
    ASSERT_NE(strip, nullptr) << "the strip is made into its place on the ready screen";
    ASSERT_TRUE(panel->StoreShown());
    EXPECT_TRUE(Shown(strip));
    EXPECT_EQ(strip->m_Scroller->GetOrientation(), engine::RecyclingListView::Orientation::Horizontal);
    ASSERT_EQ(strip->data.size(), 8u);
    EXPECT_EQ(StoreSkins::IndexOf(strip->data, 80002), 1);
    // The worn skin is at position 1, so the strip opens one cell earlier, at 0.
    EXPECT_FLOAT_EQ(strip->m_Scroller->ScrollPosition(), strip->m_Scroller->CellPosition(0)) << "the skin before it leads";
    ReadyStoreItem* worn = ItemOf(strip, 80002);
    ASSERT_NE(worn, nullptr);
    EXPECT_TRUE(worn->Look.m_SelectedRect->ActiveSelf());
    EXPECT_FLOAT_EQ(worn->GetTransform().LocalScale().x, 1.1f);
    EXPECT_FLOAT_EQ(ItemOf(strip, 80001)->GetTransform().LocalScale().x, 1.0f);
    EXPECT_TRUE(strip->m_InUseObj->ActiveSelf());
    EXPECT_FALSE(strip->m_UseBtn->GetGameObject()->ActiveSelf());
    // Looks for one true among the entries instead of comparing the list, since opening the strip
    // may raise more than one event.
    EXPECT_NE(std::find(selections.begin(), selections.end(), true), selections.end())
        << "the worn skin's cell dresses the road's character";

    // Shown again while shown: nothing is rebuilt, nothing subscribes twice.
    const size_t handlers = EventManager::OnChangeSelectedActor.HandlerCount();
    // The strip is moved to its far end so that a rebuild, which would open it at the worn skin
    // again, shows as a changed position. The position is read back because the list may not stop
    // exactly where it was sent.
    strip->m_Scroller->SetScrollPosition(strip->m_Scroller->ScrollSize());
    const float scrolled = strip->m_Scroller->ScrollPosition();
    panel->OnStoreBtn();
    EXPECT_FLOAT_EQ(strip->m_Scroller->ScrollPosition(), scrolled);
    EXPECT_EQ(EventManager::OnChangeSelectedActor.HandlerCount(), handlers);

    // Closed by its button: the panel hears it, the strip lets go of its events.
    ASSERT_TRUE(Tap(strip->m_CloseBtn));
    EXPECT_FALSE(panel->StoreShown());
    EXPECT_FALSE(Shown(strip));
    // One handler fewer: the strip's own is gone and the fixture's listener remains.
    EXPECT_EQ(EventManager::OnChangeSelectedActor.HandlerCount(), handlers - 1);
    EXPECT_EQ(EventManager::UnlockActor.HandlerCount(), 0u);
}

TEST_F(ReadyStripTest, TappingASkinDressesTheCharacterAndItsUseButtonPutsItOn) {
    auto panel = OpenSong();
    ReadyStorePanel* strip = Strip();
    ASSERT_NE(strip, nullptr);
    ReadyStoreItem* other = ItemOf(strip, 80003);
    ASSERT_NE(other, nullptr);
    // Opening the strip has already recorded events, so they are dropped to leave only what the
    // tap causes.
    selections.clear();
    ASSERT_TRUE(Tap(other->m_Btn));
    EXPECT_EQ(selections, std::vector<bool>{true}) << "the road's character changes at once";
    EXPECT_EQ(ActorDataMgr::Instance()->CurSelectedActorTable()->id, 80003);
    EXPECT_FLOAT_EQ(other->GetTransform().LocalScale().x, 1.1f);
    EXPECT_FLOAT_EQ(ItemOf(strip, 80002)->GetTransform().LocalScale().x, 1.0f);
    EXPECT_TRUE(strip->m_UseBtn->GetGameObject()->ActiveSelf()) << "the selected skin is not worn yet";
    EXPECT_EQ(other->Look.AttributeBonusText->GetText(), "+50%");
    // The strip has one use button for all its skins, and it acts on the selected one, so 80003
    // had to be tapped first.
    ASSERT_TRUE(Tap(strip->m_UseBtn));
    EXPECT_EQ(PlayerDataMgr::Instance()->CurActorId(), 80003);
    EXPECT_TRUE(strip->m_InUseObj->ActiveSelf());
    EXPECT_FALSE(strip->m_UseBtn->GetGameObject()->ActiveSelf());
}
