/*
 * Drives the game's widgets with simulated touches on a test canvas and checks what listeners,
 * sounds and transforms show afterwards. Each test builds its boxes under the fixture's canvas,
 * hooks recorders or counters to them, sends taps, drags or single pointer steps, and reads the
 * results. Where a driver sends the input, frames are run before the results are read. State that
 * outlives a single test, such as the button's run query, is reset in the fixture's teardown.
 */
#include <memory>

#include "audio/EffectsAudioMgr.h"
#include "core/TimeMgr.h"
#include "engine/assets/AssetLoader.h"
#include "engine/ui/Button.h"
#include "engine/ui/UIDriver.h"
#include "engine/ui/UiTestSupport.h"
#include "ui/ButtonTransition.h"
#include "ui/EmptyImage.h"
#include "ui/UIButton.h"
#include "ui/UIEvent.h"
#include "ui/UISlider.h"

using namespace dravo;
using engine::Action;
using engine::PointerEventData;

namespace {

class WidgetsTest : public UiTest {
protected:
    void SetUp() override {
        // The base fixture is set up first, since the canvas is made with its helpers; teardown
        // goes the other way round.
        UiTest::SetUp();
        canvas = MakeCanvas("Canvas", "UI");
    }
    void TearDown() override {
        // The query is static and one test installs a lambda that refers to a local variable.
        // Clearing it here keeps later tests from calling into a stack frame that is gone.
        UIButton::SetRunInProgressQuery(nullptr);
        UiTest::TearDown();
    }
    engine::Canvas* canvas = nullptr;
};

// The tag is copied into the listener, but the log is held by reference and must outlive every
// event that can still reach the listener.
Action<PointerEventData&> Record(std::vector<std::string>& log, std::string tag) {
    return Action<PointerEventData&>::FromLambda([&log, tag](PointerEventData&) { log.push_back(tag); });
}

}  // namespace

TEST_F(WidgetsTest, UIEventCallsEveryListenerOfAKindInOrderAndRemovesOneAtATime) {
    engine::Image* box = MakeImage("Box", canvas, {200, 200});
    engine::GameObject* obj = box->GetGameObject();
    std::vector<std::string> heard;
    // Kept in variables because removal needs the same action that was added.
    auto first = Record(heard, "first");
    auto second = Record(heard, "second");
    UIEvent::AddListener(obj, EventTriggerType::PointerClick, first);
    UIEvent::AddListener(obj, EventTriggerType::PointerClick, second);
    UIEvent::AddListener(obj, EventTriggerType::PointerDown, Record(heard, "down"));
    // A kind given by bare number must be accepted without a crash, and its tag must stay out of
    // the log below.
    UIEvent::AddListener(obj, static_cast<EventTriggerType>(7), Record(heard, "no such kind"));
    EXPECT_EQ(UIEvent::m_UIEvents.at(obj), obj->GetComponent<UIEvent>());
    EXPECT_EQ(UIEvent::Get(obj), obj->GetComponent<UIEvent>()) << "one UIEvent per object";

    engine::UIDriver driver;
    // One tap is a press followed by a click, so "down" comes once and before both click
    // listeners, which run in the order they were added.
    ASSERT_TRUE(driver.Tap(obj));
    LoopFrames(3);
    EXPECT_EQ(heard, (std::vector<std::string>{"down", "first", "second"}));

    heard.clear();
    // Removes one listener of the kind; the other click listener and the one for PointerDown must
    // still fire.
    UIEvent::RemoveListener(obj, EventTriggerType::PointerClick, first);
    driver.Tap(obj);
    LoopFrames(3);
    EXPECT_EQ(heard, (std::vector<std::string>{"down", "second"}));

    // An object never given a listener: nothing happens and nothing is added.
    engine::Image* other = MakeImage("Other", canvas, {10, 10}, {400, 400});
    UIEvent::RemoveListener(other->GetGameObject(), EventTriggerType::PointerClick, second);
    EXPECT_EQ(other->GetGameObject()->GetComponent<UIEvent>(), nullptr);
    EXPECT_EQ(UIEvent::m_UIEvents.count(other->GetGameObject()), 0u);

    engine::GameObject::DestroyImmediate(obj);
    // From here obj serves only as a map key and is not dereferenced.
    EXPECT_EQ(UIEvent::m_UIEvents.count(obj), 0u) << "a destroyed object leaves the map";
}

TEST_F(WidgetsTest, UIEventDragSlotsTakeTheDrag) {
    engine::Image* box = MakeImage("Box", canvas, {400, 400});
    std::vector<std::string> heard;
    UIEvent::AddListener(box->GetGameObject(), EventTriggerType::BeginDrag, Record(heard, "begin"));
    UIEvent::AddListener(box->GetGameObject(), EventTriggerType::EndDrag, Record(heard, "end"));
    engine::UIDriver driver;
    driver.Drag(box->GetGameObject(), {150, 0}, 5);
    LoopFrames(10);
    // However many moves lie between, the log must hold exactly one begin and one end.
    EXPECT_EQ(heard, (std::vector<std::string>{"begin", "end"}));
}

TEST_F(WidgetsTest, UIButtonClicksWithSoundOnlyOutsideARun) {
    ASSERT_NE(TimeMgr::Instance(), nullptr);
    EffectsAudioMgr* fx = EffectsAudioMgr::Instance();
    // The clip is handed over before the first tap, so that the click has a sound to play.
    fx->PreAudioClipToMgr(std::make_shared<engine::AudioClip>("sound1", 1000, 1, std::vector<float>(500, 0.1f)));
    engine::Image* img = MakeImage("Play", canvas, {200, 100});
    auto* button = img->GetGameObject()->AddComponent<UIButton>();
    int clicks = 0;
    button->OnClick().AddListener(Action<>::FromLambda([&] { ++clicks; }));

    engine::UIDriver driver;
    driver.Tap(button->GetGameObject());
    LoopFrames(3);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(fx->PlayingCount(), 1u);

    bool running = true;
    // The lambda reads the local variable at the time of the call, so the button asks anew on each
    // click instead of keeping an earlier answer.
    UIButton::SetRunInProgressQuery([&] { return running; });
    driver.Tap(button->GetGameObject());
    LoopFrames(3);
    EXPECT_EQ(clicks, 2);
    // The one playing sound is still that of the first tap; a second sound would make the count 2.
    // The click itself has to go through, hence clicks is 2.
    EXPECT_EQ(fx->PlayingCount(), 1u) << "silent during a run";
}

TEST_F(WidgetsTest, ButtonTransitionShowsOneLookAtATime) {
    engine::GameObject* tab = MakeBox("Tab", canvas, {100, 100});
    engine::GameObject* selected = MakeBox("Selected", tab, {100, 100});
    engine::GameObject* normal = MakeBox("m_NormalRect", tab, {100, 100});
    // The component is added while the tab is inactive, and the references are checked only after
    // activation, when its start-up has had the chance to run.
    tab->SetActive(false);
    // Only one of the two names is given. The other child is called after the field itself, which
    // is the fallback being tested.
    auto* t = tab->AddComponent<ButtonTransition>(nlohmann::json{{"m_SelectedRect", "Selected"}});
    tab->SetActive(true);
    ASSERT_EQ(t->m_SelectedRect, Rect(selected));
    ASSERT_EQ(t->m_NormalRect, Rect(normal)) << "found by its field name";
    // Going back to true covers the switch in both directions. The look that is off is hidden by a
    // scale of zero, and the other has scale one.
    for (bool on : {true, false, true}) {
        t->OnSetBtnStyle(on);
        EXPECT_EQ(t->IsSelected, on);
        EXPECT_EQ(selected->GetTransform().LocalScale(), glm::vec3(on ? 1.0f : 0.0f));
        EXPECT_EQ(normal->GetTransform().LocalScale(), glm::vec3(on ? 0.0f : 1.0f));
    }
}

TEST_F(WidgetsTest, UISliderReportsTheValueOnceTheFingerLifts) {
    engine::Image* bg = MakeImage("Slider", canvas, {400, 40});  // x from 312 to 712
    auto* slider = bg->GetGameObject()->AddComponent<UISlider>();
    slider->SetMaxValue(10);
    std::vector<float> changes, ends;
    slider->OnValueChanged().AddListener(Action<float>::FromLambda([&](float v) { changes.push_back(v); }));
    slider->onValueChangeEnd = Action<float>::FromLambda([&](float v) { ends.push_back(v); });
    // With the bar running from 312 to 712 and a maximum of 10, x = 412 is (412 - 312) / 400 =
    // 0.25, or 2.5. The moves then give 5 and 7.5.
    Down({412, 1024});
    MoveTo({512, 1024});
    MoveTo({612, 1024});
    EXPECT_TRUE(ends.empty());
    Up({612, 1024});
    // One change for the press and one for each move. Lifting at the same x adds no fourth change,
    // only the end report.
    EXPECT_EQ(changes.size(), 3u);
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_NEAR(ends[0], 7.5f, 1e-4);
}

TEST_F(WidgetsTest, EmptyImageDrawsNothingButCatchesTouches) {
    engine::Image* under = MakeImage("Under", canvas, {400, 400});
    auto* button = under->GetGameObject()->AddComponent<engine::Button>();
    int clicks = 0;
    button->OnClick().AddListener(Action<>::FromLambda([&] { ++clicks; }));
    // Made after the button and as large as the canvas, so it lies on top of everything and takes
    // the touch first.
    engine::GameObject* blocker = MakeBox("Blocker", canvas, {1024, 2048});
    auto* empty = blocker->AddComponent<EmptyImage>();
    EXPECT_FALSE(empty->DrawsGeometry());
    // Remembered to show at the end that a touch does not mark the graphic as changed.
    unsigned version = empty->DirtyVersion();
    std::vector<std::string> heard;
    UIEvent::AddListener(blocker, EventTriggerType::PointerClick, Record(heard, "blocked"));
    engine::UIDriver driver;
    // Taps a screen point instead of naming a target, so hit testing decides who receives it.
    driver.TapAt(engine::UIDriver::ScreenCenter(under->GetGameObject()));
    LoopFrames(3);
    EXPECT_EQ(heard, std::vector<std::string>{"blocked"});
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(empty->DirtyVersion(), version);
}
