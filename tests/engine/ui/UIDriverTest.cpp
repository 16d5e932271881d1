/*
 * Checks that UIDriver finds elements by name, path or shown text, and that its taps go through
 * the input and event system like a finger's. The fixture puts a button named Play on a panel and
 * counts its clicks. A tap is just queued by the call, so frames must run before the count
 * changes. The other tests cover, hide, scale or move elements and check that lookups and taps
 * follow what is really on screen.
 */
#include "UiTestSupport.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIDriver.h"

using namespace engine;

class UIDriverTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        back = MakeCanvas("Back", "UI", 0);
        Image* panel = MakeImage("Panel", back, {800, 800});
        Image* play = MakeImage("Play", panel->GetGameObject(), {200, 100});
        button = play->GetGameObject()->AddComponent<Button>();
        // The count moves when the button raises its click event, so it shows that a tap went all
        // the way through.
        button->OnClick().AddListener(Action<>::FromLambda([this] { ++clicks; }));
    }
    Canvas* back = nullptr;
    Button* button = nullptr;
    int clicks = 0;
};

TEST_F(UIDriverTest, TapReachesTheButtonThroughTheEventSystem) {
    UIDriver driver;
    ASSERT_TRUE(driver.Tap("Play"));
    Frames(1);
    EXPECT_EQ(clicks, 0) << "the touch goes through input, not straight to the button";
    Frames(2);
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(driver.Busy());
    // The same in the main loop, where each frame starts by clearing finished touches.
    driver.Tap(button->GetGameObject());
    // LoopFrames starts each frame with Input::BeginFrame, which plain Frames, used above, leaves
    // to the caller.
    LoopFrames(3);
    EXPECT_EQ(clicks, 2);
}

TEST_F(UIDriverTest, ATapOnACoveredButtonHitsTheCover) {
    Canvas* front = MakeCanvas("Front", "TopUI", 0);
    // As large as the screen and on a layer above UI, so it takes the touch wherever the button
    // is.
    MakeImage("Blocker", front, {1024, 2048});
    EXPECT_FALSE(UIDriver::IsTappable(button->GetGameObject()));
    UIDriver driver;
    driver.Tap(button->GetGameObject());
    Frames(3);
    EXPECT_EQ(clicks, 0);
    front->GetGameObject()->SetActive(false);
    EXPECT_TRUE(UIDriver::IsTappable(button->GetGameObject()));
}

TEST_F(UIDriverTest, FindLooksInActiveCanvasesFrontFirst) {
    Canvas* front = MakeCanvas("Front", "TopUI", 0);
    Image* twin = MakeImage("Play", front, {10, 10});
    EXPECT_EQ(UIDriver::Find("Play"), twin->GetGameObject());
    // The path asks for a Play under Panel, which passes over the twin in the front canvas.
    EXPECT_EQ(UIDriver::Find("Panel/Play"), button->GetGameObject());
    twin->GetGameObject()->SetActive(false);
    EXPECT_EQ(UIDriver::Find("Play"), button->GetGameObject());
    back->GetGameObject()->SetActive(false);
    EXPECT_EQ(UIDriver::Find("Play"), nullptr);
    UIDriver driver;
    // Must exist before the tap for the warning to be caught.
    LogCapture log;
    EXPECT_FALSE(driver.Tap("Play"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "UIDriver: no element named Play"));
}

TEST_F(UIDriverTest, TapsLandOnAScaledCanvas) {
    UiScreen::SetSizeOverride(glm::vec2(540, 1170));  // a tall phone: the width governs
    auto* scaler = back->GetGameObject()->AddComponent<CanvasScaler>();
    // Zero matches the width alone, so one unit is 540 / 1024, about 0.527 pixels, whatever the
    // height.
    scaler->SetMatchWidthOrHeight(0.0f);
    Rect(button)->SetAnchoredPosition({300, -700});
    Canvas::ForceUpdateCanvases();
    glm::vec2 centre = UIDriver::ScreenCenter(button->GetGameObject());
    float k = 540.0f / 1024.0f;
    // 270 and 585 are the middle of the 540 x 1170 screen. The offset of 300 units becomes about
    // 158 pixels, so x is about 428.
    EXPECT_NEAR(centre.x, 270 + 300 * k, 1e-2);
    EXPECT_NEAR(centre.y, 585 - 700 * k, 1e-2);
    UIDriver driver;
    driver.Tap(button->GetGameObject());
    LoopFrames(3);
    EXPECT_EQ(clicks, 1);
}

TEST_F(UIDriverTest, FindTakesPathsAndShownTextAndOnlyWhatIsVisible) {
    auto label = [](GameObject* parent, const std::string& name, const std::string& shown) {
        auto* t = MakeBox(name, parent, {200, 50})->AddComponent<Text>();
        t->SetText(shown);
        return t;
    };
    Image* list = MakeImage("List", back, {600, 400}, {0, -600});
    // Both cells share a name on purpose: a plain "Cell" must give the first, and the shown text
    // tells them apart.
    GameObject* cellA = MakeImage("Cell", list, {600, 100}, {0, 100})->GetGameObject();
    GameObject* cellB = MakeImage("Cell", list, {600, 100}, {0, -100})->GetGameObject();
    label(cellA, "Title", "Tide");
    // The outer spaces are left out when matching, and a slash inside the brackets does not split
    // the path.
    label(cellB, "Title", "  Two Words / More ");
    GameObject* playB = MakeImage("Play", cellB, {50, 50})->GetGameObject();

    struct Case {
        const char* name;
        GameObject* want;
    };
    // "Cell/Play" has to try the second cell, since the first has no Play. "Panel/Cell" finds
    // nothing because the cells are under List.
    for (const Case& c : {Case{"Cell", cellA}, Case{"List/Cell", cellA}, Case{"Cell[Tide]", cellA},
                          Case{"Cell[Two Words / More]", cellB}, Case{"List/Cell[Two Words / More]/Play", playB},
                          Case{"Cell/Play", playB}, Case{"Cell[Nope]", nullptr}, Case{"Panel/Cell", nullptr},
                          Case{"", nullptr}})
        EXPECT_EQ(UIDriver::Find(c.name), c.want) << c.name;

    // Not visible: faded out, scaled to nothing, off the screen, or clipped away by a mask.
    auto* group = cellA->AddComponent<CanvasGroup>();
    group->SetAlpha(0);
    EXPECT_EQ(UIDriver::Find("Cell"), cellB) << "the faded first cell is skipped";
    // Undone before the next check, so that each way of hiding is tried by itself.
    group->SetAlpha(1);
    cellA->GetTransform().SetLocalScale(glm::vec3(0.0f));
    EXPECT_EQ(UIDriver::Find("Cell[Tide]"), nullptr);
    cellA->GetTransform().SetLocalScale(glm::vec3(1.0f));
    list->GetGameObject()->AddComponent<RectMask2D>();
    // The cell now spans y from 774 to 874: still on the screen, but above the list's top edge at
    // 624, so the mask is what hides it.
    RectTransform::Of(cellA)->SetAnchoredPosition({0, 400});  // above the list's window
    EXPECT_EQ(UIDriver::Find("Cell"), cellB);
    RectTransform::Of(cellB)->SetAnchoredPosition({5000, 0});  // off the screen
    EXPECT_EQ(UIDriver::Find("Cell"), nullptr);
    EXPECT_FALSE(UIDriver::IsVisible(cellB));
}
