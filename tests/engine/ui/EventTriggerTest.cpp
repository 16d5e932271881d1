/*
 * Checks how an EventTrigger inside a scroll list shares touches with the list, and how
 * CanvasGroups decide whether its cell can be hit. The fixture puts a clickable cell into content
 * that is taller than its view. Whether the trigger or the ScrollRect gets a drag depends on the
 * callbacks registered on the trigger, so the first test adds a drag callback halfway through.
 */
#include "UiTestSupport.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/ScrollRect.h"

using namespace engine;

class EventTriggerTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        Canvas* canvas = MakeCanvas("Canvas");
        Image* view = MakeImage("View", canvas, {400, 400});
        scroll = view->GetGameObject()->AddComponent<ScrollRect>();
        GameObject* content = MakeBox("Content", view, {400, 2000});
        scroll->SetContent(Rect(content));
        // Pivot and anchors at the top centre hang the content from the view's top edge. At 2000
        // high in a 400 view it has 1600 units to scroll.
        Rect(content)->SetPivot({0.5f, 1});
        Rect(content)->SetAnchors({0.5f, 1}, {0.5f, 1});
        Image* cell = MakeImage("Cell", content, {400, 100}, {0, -150});
        trigger = cell->GetGameObject()->AddComponent<EventTrigger>();
        trigger->Entry(EventTrigger::Type::PointerClick)
            .AddListener(Action<PointerEventData&>::FromLambda([this](PointerEventData&) { ++clicks; }));
    }
    ScrollRect* scroll = nullptr;
    EventTrigger* trigger = nullptr;
    int clicks = 0;
};

TEST_F(EventTriggerTest, ATriggerForTapsLeavesDraggingToTheScrollList) {
    glm::vec2 cell = Rect(trigger)->WorldCenter();
    Tap(cell);
    EXPECT_EQ(clicks, 1);
    Down(cell);
    MoveTo(cell + glm::vec2(0, 40));
    MoveTo(cell + glm::vec2(0, 120));
    Up(cell + glm::vec2(0, 120));
    EXPECT_EQ(clicks, 1) << "a drag is not a tap";
    EXPECT_GT(scroll->ContentPosition().y, 50) << "the list behind the cell scrolled";

    // With drag callbacks of its own, the trigger takes the drag.
    int drags = 0;
    trigger->Entry(EventTrigger::Type::Drag)
        .AddListener(Action<PointerEventData&>::FromLambda([&](PointerEventData&) { ++drags; }));
    // Ends any movement left from the first drag, which could otherwise shift the list and spoil
    // the comparison with before.
    scroll->StopMovement();
    float before = scroll->ContentPosition().y;
    // Read again because the cell moved along with the list.
    cell = Rect(trigger)->WorldCenter();
    Down(cell);
    MoveTo(cell + glm::vec2(0, 40));
    Up(cell + glm::vec2(0, 40));
    EXPECT_EQ(drags, 1);
    EXPECT_FLOAT_EQ(scroll->ContentPosition().y, before) << "the list stays put";
}

TEST_F(EventTriggerTest, CanvasGroupCanMakeASubtreeTouchTransparent) {
    auto* group = trigger->GetGameObject()->AddComponent<CanvasGroup>();
    group->SetBlocksRaycasts(false);
    Tap(Rect(trigger)->WorldCenter());
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(eventSystem->Pointer(0) != nullptr);
    group->SetIgnoreParentGroups(true);
    group->SetBlocksRaycasts(true);
    // The outer group now refuses touches for everything under View. The cell's own group ignores
    // its parents, so the cell can still be hit.
    scroll->GetGameObject()->AddComponent<CanvasGroup>()->SetBlocksRaycasts(false);
    Tap(Rect(trigger)->WorldCenter());
    EXPECT_EQ(clicks, 1) << "a group that ignores its parents decides for itself";
}
