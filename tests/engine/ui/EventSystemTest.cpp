/*
 * Feeds touches into Input and checks which callbacks reach which elements, and in what order. The
 * probes of all elements write "Name.event" entries into one shared log, so the order across
 * elements can be compared as a single list. Tests often clear the log after a preparing gesture
 * to look at the later step alone. Frames runs the event system without a frame start, while
 * LoopFrames includes one, which matters for touches that have already ended.
 */
#include "PointerProbe.h"
#include "UiTestSupport.h"
#include "engine/ui/Button.h"

using namespace engine;

namespace {
// Panel and Button are both centred here. Button, as the child, lies on top and is what a touch
// hits.
const glm::vec2 kCentre{512, 1024};
}

class EventSystemTest : public UiTest {
protected:
    // Seen from the centre, Button spans x -50..50 and Other 150..250, so they never overlap, and
    // both lie inside Panel's -300..300. The base SetUp runs first because the canvas helpers
    // build on it.
    void SetUp() override {
        UiTest::SetUp();
        canvas = MakeCanvas("Canvas");
        panel = MakeImage("Panel", canvas, {600, 600});
        panel->GetGameObject()->AddComponent<PointerProbe>(&log);
        button = MakeImage("Button", panel->GetGameObject(), {100, 100});
        button->GetGameObject()->AddComponent<PointerProbe>(&log);
        other = MakeImage("Other", panel->GetGameObject(), {100, 100}, {200, 0});
        other->GetGameObject()->AddComponent<PointerProbe>(&log);
    }
    std::vector<std::string> log;
    Canvas* canvas = nullptr;
    Image *panel = nullptr, *button = nullptr, *other = nullptr;
};

TEST_F(EventSystemTest, TapSendsEnterDownUpClickExit) {
    Tap(kCentre);
    // Enter and exit go to the hit element and then to its ancestors. Down, up and click go only
    // to the nearest handler, so Panel gets none of them although it has a probe too.
    EXPECT_EQ(log, (std::vector<std::string>{"Button.enter", "Panel.enter", "Button.down", "Button.up", "Button.click",
                                             "Button.exit", "Panel.exit"}));
}

TEST_F(EventSystemTest, ASubmitSendsWhatATapSendsEvenToACoveredElement) {
    ASSERT_TRUE(EventSystem::Current());
    EXPECT_TRUE(EventSystem::Current()->Submit(button->GetGameObject()));
    const std::vector<std::string> tap = {"Button.enter", "Panel.enter", "Button.down", "Button.up", "Button.click",
                                          "Button.exit", "Panel.exit"};
    EXPECT_EQ(log, tap);
    // Covered by a later sibling, the element still gets the events; the cover gets none.
    Image* cover = MakeImage("Cover", panel->GetGameObject(), {300, 300});
    // Cover is centred over Button and is a later sibling, so a touch at that point would hit
    // Cover.
    cover->GetGameObject()->AddComponent<PointerProbe>(&log);
    Canvas::ForceUpdateCanvases();
    log.clear();
    EXPECT_TRUE(EventSystem::Current()->Submit(button->GetGameObject()));
    EXPECT_EQ(log, tap);
    button->GetGameObject()->SetActive(false);
    EXPECT_FALSE(EventSystem::Current()->Submit(button->GetGameObject())) << "an inactive element takes none";
    EXPECT_FALSE(EventSystem::Current()->Submit(nullptr));
}

TEST_F(EventSystemTest, MovingAcrossElementsExitsOnlyWhatWasLeft) {
    Down(kCentre);
    log.clear();
    // 200 to the right is the middle of Other. Panel is an ancestor of both elements, so it gets
    // neither an exit nor a second enter.
    MoveTo(kCentre + glm::vec2(200, 0));
    EXPECT_EQ(log, (std::vector<std::string>{"Button.exit", "Other.enter"})) << "the shared parent stays entered";
    log.clear();
    Up(kCentre + glm::vec2(200, 0));
    // The up goes to the element that was pressed, even though the touch now lies over Other.
    EXPECT_EQ(log, (std::vector<std::string>{"Button.up", "Other.exit", "Panel.exit"}))
        << "no click: lifted over another element than the one pressed";
}

TEST_F(EventSystemTest, ClickNeedsThePressAndTheLiftOnTheSameHandler) {
    Down(kCentre);
    MoveTo(kCentre + glm::vec2(200, 0));
    MoveTo(kCentre + glm::vec2(10, 0));
    // Cleared only after the return, so entry 0 is Button.up and entry 1 is the click.
    log.clear();
    Up(kCentre + glm::vec2(10, 0));
    EXPECT_EQ(log[1], "Button.click") << "coming back over the pressed element and lifting there clicks";
}

TEST_F(EventSystemTest, DownAndUpInsideOneFrameStillClick) {
    // Press and lift are both in Input before the event system runs, so it first meets this touch
    // when it is already over and has to send the whole sequence in one frame.
    Input::BeginFrame();
    Input::PointerDown(3, kCentre);
    Input::PointerUp(3, kCentre);
    Frames(1);
    EXPECT_NE(std::find(log.begin(), log.end(), "Button.click"), log.end());
    log.clear();
    Frames(3);  // the ended touch stays in Input without a frame start; it is not pressed again
    EXPECT_TRUE(log.empty());
}

TEST_F(EventSystemTest, DragPastTheThresholdTakesTheTouchFromTheButton) {
    // The drag handler sits on Panel while the press lands on Button, so it has to be found among
    // the ancestors of the pressed element.
    auto* dragger = panel->GetGameObject()->AddComponent<DragProbe>(&log);
    struct Case {
        float move;
        bool clicks;
    };
    // The drag threshold lies between these two distances: 6 units still count as a tap, 30 start
    // a drag and cost the button its click.
    for (Case c : {Case{6, true}, Case{30, false}}) {
        log.clear();
        Down(kCentre);
        MoveTo(kCentre + glm::vec2(0, c.move));
        Up(kCentre + glm::vec2(0, c.move));
        bool clicked = std::find(log.begin(), log.end(), "Button.click") != log.end();
        bool dragged = std::find(log.begin(), log.end(), "Panel.begin") != log.end();
        EXPECT_EQ(clicked, c.clicks) << c.move;
        EXPECT_EQ(dragged, !c.clicks) << c.move;
    }
    // Order within a drag: the button is let go before the first drag step, the drag ends at the lift.
    auto at = [&](const char* s) { return std::find(log.begin(), log.end(), s) - log.begin(); };
    // The log now holds just the 30-unit case, since each pass clears it first.
    EXPECT_LT(at("Panel.begin"), at("Button.up"));
    EXPECT_LT(at("Button.up"), at("Panel.drag"));
    EXPECT_LT(at("Panel.drag"), at("Panel.end"));
    // The drag reports where the finger went down, not where it crossed the threshold. The single
    // move arrives as one delta of 30.
    EXPECT_EQ(dragger->beginPress, kCentre);
    EXPECT_EQ(dragger->lastDelta, glm::vec2(0, 30));
}

TEST_F(EventSystemTest, PointerOverUiIsReportedPerTouch) {
    EXPECT_FALSE(eventSystem->IsPointerOverGameObject(0));
    Down(kCentre, 0);
    Down({20, 20}, 1);  // off every element
    EXPECT_TRUE(eventSystem->IsPointerOverGameObject(0));
    EXPECT_FALSE(eventSystem->IsPointerOverGameObject(1));
    EXPECT_TRUE(eventSystem->IsPointerOverGameObject()) << "any touch";
    // No frame runs between this move and the query, so the answer has to come from the touch's
    // current position. Panel covers x 212..812 and y 724..1324, which leaves (20, 40) outside.
    Input::PointerMove(0, {20, 40});
    EXPECT_FALSE(eventSystem->IsPointerOverGameObject(0)) << "answered where the touch is now";
    Up({20, 40}, 0);
    Up({20, 20}, 1);
    EXPECT_FALSE(eventSystem->IsPointerOverGameObject());
}

TEST_F(EventSystemTest, ATouchClearedBeforeTheFrameSawItsEndIsLifted) {
    auto* b = button->GetGameObject()->AddComponent<Button>();
    int clicks = 0;
    b->OnClick().AddListener(Action<>::FromLambda([&] { ++clicks; }));
    Down(kCentre);
    // Goes straight to Input, without a frame, so the event system gets no chance to see the lift.
    // It only finds that a touch it had pressed is gone, and must finish it as a lift with its
    // click.
    Input::PointerUp(0, kCentre);
    LoopFrames(1);  // the frame start drops the ended touch before the event system reads input
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, ButtonClickRespectsInteractableAndDestroyedTargetsAreForgotten) {
    auto* b = button->GetGameObject()->AddComponent<Button>();
    int clicks = 0;
    b->OnClick().AddListener(Action<>::FromLambda([&] { ++clicks; }));
    b->SetInteractable(false);
    Tap(kCentre);
    EXPECT_EQ(clicks, 0);
    b->SetInteractable(true);
    Down(kCentre);
    EXPECT_EQ(b->CurrentState(), Selectable::State::Pressed);
    Up(kCentre);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(b->CurrentState(), Selectable::State::Normal);

    // The button is destroyed between press and lift. Panel was entered by the same touch and is
    // still alive, so it must get its exit even though the pressed child is gone.
    Down(kCentre);
    GameObject::DestroyImmediate(button->GetGameObject());
    Up(kCentre);  // must not reach the destroyed button
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(log.back(), "Panel.exit");
}
