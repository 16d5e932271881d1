/*
 * Drives a RecyclingListView of 100-unit rows in a 400 x 1000 view and checks which cells exist,
 * where they sit and how the scroll position moves. The fixture builds the list on top of UiTest,
 * hands it a small data source and loads it once, so a test starts with rows 0 to 9 live. Tests
 * change the source's fields and must call ReloadData for the list to ask again. Touch and wheel
 * tests queue input in a UIDriver and run main loop frames until the list has settled.
 */
#include "UiTestSupport.h"
#include "engine/ui/ListCell.h"
#include "engine/ui/RecyclingListView.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UIDriver.h"

using namespace engine;

namespace {

// A cell is built just when the list has none to hand back, so `created` tells fresh cells from
// reused ones.
class Rows : public IListDataSource {
public:
    int count = 100;
    float size = 100;
    int created = 0;
    std::vector<int> asked;
    int CellCount(RecyclingListView&) override { return count; }
    float CellSize(RecyclingListView&, int) override { return size; }
    GameObject* CellForRow(RecyclingListView& list, int index) override {
        asked.push_back(index);
        // The identifier must match the one given to new cells below, as it is what the list looks
        // up recycled cells by.
        GameObject* cell = list.DequeueCell("row");
        if (!cell) {
            ++created;
            cell = GameObject::Create("Cell");
            RectTransform::Ensure(cell);
            cell->AddComponent<Image>();
            cell->AddComponent<ListCell>()->SetIdentifier("row");
        }
        // Done for reused cells too, which still carry the name of their former row.
        cell->SetName("Cell" + std::to_string(index));
        return cell;
    }
};

}  // namespace

class ListViewTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        Canvas* canvas = MakeCanvas("Canvas");
        Image* view = MakeImage("List", canvas, {400, 1000});  // y from 524 to 1524
        view->GetGameObject()->AddComponent<RectMask2D>();
        list = view->GetGameObject()->AddComponent<RecyclingListView>();
        // The list is given the address of a fixture member, which lives through every later
        // reload in the test.
        list->SetDataSource(&rows);
        list->OnScrollingChanged().AddListener(
            Action<RecyclingListView&, bool>::FromLambda([this](RecyclingListView&, bool s) { scrolling.push_back(s); }));
        list->OnScrolled().AddListener(
            Action<RecyclingListView&, float>::FromLambda([this](RecyclingListView&, float) { ++scrolled; }));
        list->ReloadData();
    }
    // Frames of the main loop until the list has been still for a while (at most `limit`).
    int SettleFrames(int limit = 600) {
        // The returned count includes the ten still frames, so a list already at rest gives 10,
        // and reaching `limit` means it was not seen to settle earlier.
        int n = 0;
        for (int still = 0; n < limit && still < 10; ++n) {
            float before = list->ScrollPosition();
            LoopFrames(1);
            // One frame of movement, or of reported scrolling, starts the count of still frames
            // again from zero.
            still = list->ScrollPosition() == before && !list->IsScrolling() ? still + 1 : 0;
        }
        return n;
    }
    Rows rows;
    RecyclingListView* list = nullptr;
    std::vector<bool> scrolling;
    int scrolled = 0;
};

TEST_F(ListViewTest, CellsAreMadeForTheRowsInViewAndReusedWhenScrolledOut) {
    EXPECT_EQ(rows.created, 10) << "ten 100-unit rows fill the 1000-unit view";
    EXPECT_EQ(list->StartIndex(), 0);
    EXPECT_EQ(list->EndIndex(), 9);
    // The view now covers 50 to 1050, which touches rows 0 to 10: eleven cells.
    list->SetScrollPosition(50);
    EXPECT_EQ(rows.created, 11) << "a row half in view at each end";
    // The view covers 2000 to 3000, rows 20 to 29, and shares no row with the last position.
    // Eleven cells are given back and ten taken again, which leaves the one in RecycledCount.
    list->SetScrollPosition(2000);
    EXPECT_EQ(rows.created, 11) << "rows scrolled out are reused";
    EXPECT_EQ(list->StartIndex(), 20);
    EXPECT_EQ(list->ActiveCells().size(), 10u);
    for (ListCell* c : list->ActiveCells()) EXPECT_TRUE(c->GetGameObject()->ActiveSelf());
    EXPECT_EQ(list->RecycledCount(), 1);
    EXPECT_NEAR(Rect(list->CellAt(20)->GetGameObject())->WorldRect().Max().y, 1524, 1e-3)
        << "row 20 sits at the top of the view";
    EXPECT_EQ(list->ContentSize(), 10000);
    EXPECT_GT(scrolled, 0);
}

TEST_F(ListViewTest, JumpToIndexPlacesTheRowAtTheRequestedPointOfTheView) {
    struct Case {
        int index;
        float scrollerOffset, cellOffset, expectedPosition;
    };
    // The position is index * 100 + cellOffset * 100 - scrollerOffset * 1000, held between 0 and
    // 10000 - 1000 = 9000. The third case gives 5000 + 50 - 500 = 4550; the fourth gives 200 - 500
    // = -300 and is held at 0.
    const Case cases[] = {
        {50, 0.5f, 0.0f, 4500},   // the row's leading edge at the middle
        {50, 0.0f, 0.0f, 5000},   // at the top
        {50, 0.5f, 0.5f, 4550},   // the row's middle at the view's middle
        {2, 0.5f, 0.0f, 0},       // cannot scroll before the start
        {99, 0.0f, 0.0f, 9000},   // nor past the end
        {500, 0.0f, 0.0f, 9000},  // an index past the last row means the last row
    };
    for (const Case& c : cases) {
        list->JumpToIndex(c.index, c.scrollerOffset, c.cellOffset);
        EXPECT_NEAR(list->ScrollPosition(), c.expectedPosition, 1e-3) << c.index << " " << c.scrollerOffset;
    }
    list->JumpToIndex(50, 0.5f, 0.0f);
    EXPECT_NEAR(Rect(list->CellAt(50)->GetGameObject())->WorldRect().Max().y, 1024, 1e-3);
    // At 4500 the view starts exactly where row 44 (4400 to 4500) ends, and a row that merely
    // touches the edge gets no cell.
    EXPECT_EQ(list->CellAt(44), nullptr);
    EXPECT_NE(list->CellAt(45), nullptr);
}

TEST_F(ListViewTest, ReloadKeepsThePositionWhereItFitsAndClearAllDropsEveryCell) {
    list->SetScrollPosition(8000);
    rows.count = 30;
    // Thirty rows are 3000 units long, so the furthest position is 3000 - 1000 = 2000.
    list->ReloadData();
    EXPECT_NEAR(list->ScrollPosition(), 2000, 1e-3) << "clamped to the new end";
    list->ReloadData(0.0f);
    EXPECT_EQ(list->ScrollPosition(), 0);
    rows.count = 0;
    list->ReloadData();
    EXPECT_TRUE(list->ActiveCells().empty());
    // A reload with no rows empties the active cells; the recycled ones need this call to go as
    // well.
    list->ClearAll();
    EXPECT_EQ(list->RecycledCount(), 0);
    rows.count = 5;
    // `created` runs on from SetUp, so the new cells are counted from here. Five rows fill 500 of
    // the 1000 units, so all five are live at once.
    int before = rows.created;
    list->ReloadData();
    Frames(1);
    EXPECT_EQ(rows.created, before + 5) << "cells are made again after a clear";
}

TEST_F(ListViewTest, AFlingCoastsThenStopsAndReportsScrolling) {
    UIDriver driver;
    driver.Drag({512, 900}, {512, 1300}, 4);  // 100 pixels a frame, upwards: the content scrolls on
    while (driver.Busy()) LoopFrames(1);
    LoopFrames(1);
    float released = list->ScrollPosition();
    EXPECT_GT(released, 250);
    EXPECT_GT(list->Velocity().y, 1000) << "the drag's speed carries on";
    ASSERT_FALSE(scrolling.empty());
    EXPECT_TRUE(scrolling.front());
    // A result under the limit shows that the list stopped by itself. The velocity must then be
    // exactly zero, not just small.
    int frames = SettleFrames();
    EXPECT_LT(frames, 600) << "coasting must come to a stop";
    EXPECT_EQ(list->Velocity(), glm::vec2(0.0f));
    EXPECT_GT(list->ScrollPosition(), released + 100) << "it coasted";
    EXPECT_EQ(scrolling.back(), false);
}

TEST_F(ListViewTest, PulledPastTheStartItStretchesAndSpringsBack) {
    UIDriver driver;
    // The finger moves 500 units back while the list is already at 0, so the position goes
    // negative.
    driver.Drag({512, 1300}, {512, 800}, 5);  // downwards at the top
    while (driver.Busy()) LoopFrames(1);
    float stretched = list->ScrollPosition();
    EXPECT_LT(stretched, -50) << "pulled past the start";
    EXPECT_GT(stretched, -480) << "with resistance: less than the finger moved";
    LoopFrames(60);
    EXPECT_NEAR(list->ScrollPosition(), 0, 0.5) << "back inside within a second";
    EXPECT_FALSE(list->IsScrolling());
}

TEST_F(ListViewTest, HorizontalListScrollsAlongX) {
    list->SetOrientation(RecyclingListView::Orientation::Horizontal);
    rows.size = 200;
    // The reload makes the list read the new cell size, and the argument puts it at the start
    // instead of keeping the position.
    list->ReloadData(0.0f);
    EXPECT_EQ(list->EndIndex(), 1) << "two 200-unit cells in a 400-unit wide view";
    list->JumpToIndex(10, 0, 0);
    EXPECT_NEAR(list->ScrollPosition(), 2000, 1e-3);
    // The view is 400 wide around x = 512, so its left edge is 312, where cell 10 must begin.
    EXPECT_NEAR(Rect(list->CellAt(10)->GetGameObject())->WorldRect().x, 312, 1e-3);
}

TEST_F(ListViewTest, AWheelTurnCoastsToTheTurnsDistanceAndATurnBackCancelsIt) {
    UIDriver driver;
    ASSERT_TRUE(driver.Scroll(list->GetGameObject(), {0, 300}));
    LoopFrames(2);
    float early = list->ScrollPosition();
    EXPECT_GT(early, 0) << "the list moves at once";
    EXPECT_LT(early, 150) << "and on through its inertia, not in one jump";
    EXPECT_TRUE(list->IsScrolling());
    SettleFrames();
    EXPECT_NEAR(list->ScrollPosition(), 300, 15) << "it comes to rest the turn's distance down";

    // Two turns add up; a turn back stops the coast before it sets off the other way.
    driver.Scroll(list->GetGameObject(), {0, 200});
    driver.Scroll(list->GetGameObject(), {0, 200});
    LoopFrames(3);
    EXPECT_GT(list->Velocity().y, 0);
    // Taken in mid-coast, as the turn back counts from here. Were the forward rest kept, the list
    // would stop near 300 + 400 - 100 = 600 instead.
    float turnedBack = list->ScrollPosition();
    EXPECT_GT(turnedBack, 300);
    driver.Scroll(list->GetGameObject(), {0, -100});
    LoopFrames(2);
    EXPECT_LT(list->Velocity().y, 0) << "now going back";
    SettleFrames();
    EXPECT_NEAR(list->ScrollPosition(), turnedBack - 100, 10) << "the rest of the forward coast is dropped";

    // Over the first row (a cell on top of the list) the turn still reaches the list; at the
    // start it stops there.
    list->SetScrollPosition(0);
    // Brings the layout up to date after the jump, before the driver aims at the first row's cell.
    Canvas::ForceUpdateCanvases();
    driver.Scroll(list->CellAt(0)->GetGameObject(), {0, -500});
    SettleFrames();
    EXPECT_NEAR(list->ScrollPosition(), 0, 0.5);
}

TEST_F(ListViewTest, WithoutInertiaAWheelTurnMovesAtOnceWithinTheEnds) {
    list->Scroller()->SetInertia(false);
    UIDriver driver;
    driver.Scroll(list->GetGameObject(), {0, 250});
    LoopFrames(1);
    EXPECT_NEAR(list->ScrollPosition(), 250, 1e-3);
    // Far more than the content holds. ScrollSize is the furthest position, 10000 - 1000 = 9000,
    // not the content's length.
    driver.Scroll(list->GetGameObject(), {0, 1e6f});
    LoopFrames(1);
    EXPECT_NEAR(list->ScrollPosition(), list->ScrollSize(), 1e-3) << "no further than the end";
}
