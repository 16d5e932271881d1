// The menus played with keys and a controller: the focus the arrows move on the in-game panel's
// views and on the home screen, Enter and Space on the focused or the main button, Escape's way
// back, a scrolled list following the focus, text fields keeping the keys, and the mouse hiding
// the frame. Controller buttons go through the window backend's mapping, as they arrive.
#include <SDL.h>

#include "MainPanelSupport.h"
#include "core/events/EventManager.h"
#include "engine/backend/sdl/SdlInputMap.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "screens/LanguagePanel.h"
#include "screens/MenuKeys.h"
#include "screens/ReadyStorePanel.h"
#include "screens/StoreTypes.h"
#include "ui/ListCellTemplate.h"
#include "ui/UINodeRef.h"
#include "screens/SettingTypes.h"
#include "engine/ui/UiScreen.h"
#include "ui/FocusFrame.h"
#include "ui/FocusNavigator.h"
#include "ui/FocusTargets.h"

using namespace dravo;
using State = GlobalEnum::PlayingPanelType;
using engine::Key;

namespace {

// A key as the keyboard sends it, or a controller button through the backend's mapping.
struct Press {
    // A press holds either a key or a pad button. The unused pad is -1 and not 0, because SDL
    // numbers the A button 0.
    Key key = Key::None;
    int pad = -1;
    // The pad button wins when there is one, and takes the same mapping as a real controller's
    // event, so the tests cover that mapping too.
    Key Mapped() const { return pad >= 0 ? engine::MapPadButton(static_cast<Uint8>(pad)) : key; }
};
const Press kEnter{Key::Enter}, kSpace{Key::Space}, kEscape{Key::Escape}, kDown{Key::Down}, kUp{Key::Up};
const Press kPadA{Key::None, SDL_CONTROLLER_BUTTON_A}, kPadB{Key::None, SDL_CONTROLLER_BUTTON_B},
    kPadStart{Key::None, SDL_CONTROLLER_BUTTON_START}, kPadDown{Key::None, SDL_CONTROLLER_BUTTON_DPAD_DOWN};

// Gives "" when there is no navigator, when the frame is hidden and when nothing has the focus. A
// hidden frame therefore reads as "" even while the navigator still remembers an element.
std::string FocusedName() {
    FocusNavigator* nav = FocusNavigator::Current();
    return nav && nav->FrameShown() && nav->Focused() ? nav->Focused()->Name() : "";
}

// Whether the rectangle lies inside every mask above the element (a list's window).
bool WholeInItsList(const engine::GameObject* obj) {
    // Both rectangles are in screen coordinates. The walk starts at the parent, so a mask on the
    // element itself does not count, and an element with no active mask above it is whole.
    engine::UiRect r = FocusTargets::ScreenRect(obj);
    for (const engine::Transform* t = obj->GetTransform().GetParent(); t; t = t->GetParent())
        if (auto* mask = t->GetGameObject()->GetComponent<engine::RectMask2D>(); mask && mask->IsActiveAndEnabled()) {
            engine::UiRect clip = mask->ClipRect();
            // Half a unit is allowed on each side for rounding: against a mask starting at 100, an
            // edge at 99.6 passes and one at 99 does not.
            if (r.x < clip.x - 0.5f || r.y < clip.y - 0.5f || r.x + r.width > clip.x + clip.width + 0.5f ||
                r.y + r.height > clip.y + clip.height + 0.5f)
                return false;
        }
    return true;
}

// Either fixture with the screens' keys registered and keys pressed one after another.
template <typename Base>
class KeysTest : public Base {
protected:
    // Both registrations are done before a test body opens its first screen, so each test finds
    // the keys working from the start.
    void SetUp() override {
        Base::SetUp();
        // The ready screen's skin strip is built in, as in the game (its close button is the first
        // way back there).
        RegisterStoreTypes();
        RegisterMenuKeys();
    }
    void Keys(const std::vector<Press>& presses) {
        for (const Press& p : presses) {
            // The explicit this is needed because driver comes from a base that depends on the
            // template parameter. Two frames follow each press, so one press is dealt with before
            // the next.
            this->driver.Key(p.Mapped());
            Base::Step(2);
        }
    }
};
using PlayingKeysTest = KeysTest<playingtest::PlayingPanelTest>;
using HomeKeysTest = KeysTest<screentest::MainPanelTest>;

}  // namespace

TEST_F(PlayingKeysTest, EachViewAnswersTheKeysAndTheControllerWithItsOwnButtons) {
    enum class View { Ready, Pause, Fail };
    struct Case {
        const char* name;
        View view;
        std::vector<Press> keys;
        const char* focused;  // where the frame is after the keys ("" when it is not shown)
        const char* heard;    // the last game-flow event after the keys ("" for none since the view opened)
        State state;
        // True by default, so only the row that closes the strip and stays on the ready screen has
        // to say otherwise.
        bool stripShown = true;  // the ready screen's skin strip after the keys
    };
    // The first arrow only shows the frame on the view's main button; the next one moves it. So on
    // the pause screen the first Down shows it on resume, the second goes on to the home button
    // and Enter taps that, which gives "End". Enter with no frame shown taps the main button
    // directly.
    const Case cases[] = {
        {"Enter on the ready screen starts", View::Ready, {kEnter}, "", "Begin", State::Playing},
        {"Space on the ready screen starts", View::Ready, {kSpace}, "", "Begin", State::Playing},
        {"the controller's A starts", View::Ready, {kPadA}, "", "Begin", State::Playing},
        {"an arrow first shows the focus on the start", View::Ready, {kDown}, "GameBeginBtn", "", State::Ready},
        {"the D-pad does the same", View::Ready, {kPadDown}, "GameBeginBtn", "", State::Ready},
        {"up from the start reaches the top buttons", View::Ready, {kDown, kUp}, "ReadyPanelBackHomeBtn", "", State::Ready},
        {"Escape on the ready screen closes the skin strip first", View::Ready, {kEscape}, "", "", State::Ready, false},
        {"and then goes home", View::Ready, {kEscape, kEscape}, "", "Exit", State::Ready},
        {"Escape on the pause screen resumes", View::Pause, {kEscape}, "", "", State::JustReady},
        {"so does the controller's B", View::Pause, {kPadB}, "", "", State::JustReady},
        {"and its Start", View::Pause, {kPadStart}, "", "", State::JustReady},
        {"Enter on the pause screen resumes", View::Pause, {kEnter}, "", "", State::JustReady},
        {"down, down, Enter goes home", View::Pause, {kDown, kDown, kEnter}, "", "End", State::Pause},
        {"the fail screen's focus starts on revive", View::Fail, {kDown}, "ReviveBtn", "", State::GameFail},
        {"Enter on the fail screen revives", View::Fail, {kEnter}, "", "Revive", State::JustReady},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto panel = OpenSong();
        // Pause and fail can only be reached from a started song, so both begin with a tap on the
        // start button.
        if (c.view != View::Ready) {
            ASSERT_TRUE(Tap(ctrl->GameBeginBtn));
            if (c.view == View::Pause) ASSERT_TRUE(Tap(ctrl->PauseBtn));
            if (c.view == View::Fail) {
                // The failure is announced by its event, and the game runs on for a little over a
                // second so that the view is up before the keys come.
                EventManager::OnGameFail.BroadCastEvent(4);
                Run(1.02f);
            }
        }
        // The taps above were the mouse: the frame waits for a key.
        flow.heard.clear();
        EXPECT_EQ(FocusedName(), "");
        Keys(c.keys);
        Step(30);  // a close animation
        if (*c.focused) EXPECT_EQ(FocusedName(), c.focused);
        // Only the last event since the view opened counts. Without the clearing above, the
        // "Begin" of the tap that started the song would be found here in the pause and fail
        // cases.
        EXPECT_EQ(flow.heard.empty() ? "" : flow.heard.back(), c.heard);
        // Keys that leave the screen may have closed the panel, so its state is read only while it
        // is open.
        if (IsOpen(*panel)) EXPECT_EQ(panel->PanelType(), c.state);
        if (IsOpen(*panel) && c.view == View::Ready && c.state == State::Ready) {
            engine::GameObject* slot = UINodeRef::Find(panel->PanelRoot(), "ReadyStorePanel");
            ASSERT_TRUE(slot && slot->GetTransform().ChildCount() > 0);
            // The strip is the first child below its slot. It is still found after Escape has
            // closed it, so m_Show tells whether it shows, not its presence.
            auto* strip = FindCellPart<ReadyStorePanel>(slot->GetTransform().Children().front()->GetGameObject());
            ASSERT_TRUE(strip) << "the skin strip is built in";
            EXPECT_EQ(strip->m_Show, c.stripShown);
        }
        // A case that went home may already have closed the panel. The frames after it let a
        // closing animation end before the next song opens.
        if (IsOpen(*panel)) panel->Close();
        Step(30);
    }
}

TEST_F(PlayingKeysTest, TheKeysTapAsAFingerDoesWithTheSameReport) {
    auto panel = OpenSong();
    // Opening the song may report events too, so the check counts from here: Enter must add
    // exactly one, the same click report with the same song and skin that a tap gives.
    const size_t before = analytics->events.size();
    Keys({kEnter});
    ASSERT_EQ(flow.heard, std::vector<std::string>{"Begin"});
    ASSERT_EQ(analytics->events.size(), before + 1);
    EXPECT_EQ(analytics->events.back().name, "Click_ToPlay");
    EXPECT_EQ(analytics->events.back().params, R"({"song_id":7,"skin_id":10001})");
}

TEST_F(HomeKeysTest, ArrowsWalkTheSongListWhichScrollsEachFocusedRowIntoView) {
    OpenHome();
    engine::RecyclingListView* list = List()->MusicListScroller;
    ASSERT_TRUE(list);
    // The list does not open at its very top, which is what lets the last check ask for a position
    // smaller than this one.
    const float start = list->ScrollPosition();
    Keys({kDown});
    ASSERT_NE(FocusedName(), "") << "the first key shows the focus";
    bool scrolled = false, reachedTabs = false;
    std::vector<std::string> seen;
    // The 40 steps are a bound, so that a focus which gets stuck fails the test instead of looping
    // on. The walk normally ends at the tab bar.
    for (int i = 0; i < 40 && !reachedTabs; ++i) {
        Keys({kDown});
        engine::GameObject* focused = FocusNavigator::Current()->Focused();
        ASSERT_TRUE(focused);
        seen.push_back(focused->Name());
        EXPECT_TRUE(FocusTargets::Reachable(focused)) << focused->Name();
        // Only elements inside the list are held to its window; the others on the way are not
        // clipped by it.
        if (focused->GetTransform().IsChildOf(&list->GetTransform())) {
            EXPECT_TRUE(WholeInItsList(focused)) << "step " << i << ": " << focused->Name();
            scrolled = scrolled || list->ScrollPosition() > start + 1.0f;
        }
        // The component alone would not do, since buttons in the song rows have a selected look as
        // well; the name tells the tabs apart.
        reachedTabs = focused->GetComponent<ButtonTransition>() && focused->Name().find("Transition") != std::string::npos;
    }
    EXPECT_TRUE(scrolled) << "the list moved with the focus";
    EXPECT_TRUE(reachedTabs) << "past the list's last row the tab bar";
    // ScrollSize() is the furthest the list can scroll, so being within one unit of it means that
    // the last row was reached.
    EXPECT_GE(list->ScrollPosition(), list->ScrollSize() - 1.0f) << "every row was passed on the way";
    // And back up: the list follows to its first row, whole in view.
    for (int i = 0; i < 60; ++i) Keys({kUp});
    // The list recycles its cells, so row 0 has one only when it is near the window; the cell is
    // checked before use.
    ASSERT_TRUE(list->CellAt(0));
    EXPECT_TRUE(WholeInItsList(list->CellAt(0)->GetGameObject()));
    EXPECT_LT(list->ScrollPosition(), start);
}

TEST_F(HomeKeysTest, AHeaderSlidUnderTheTitleBarIsSkippedUntilTheListShowsItAgain) {
    OpenHome();
    engine::RecyclingListView* list = List()->MusicListScroller;
    ASSERT_TRUE(list);
    engine::GameObject* header = List()->TitleRect->GetGameObject()->GetTransform().Find("Header")->GetGameObject();
    // Capped at the list's end, so that a shorter list is not asked to scroll further than it can.
    list->SetScrollPosition(std::min(600.0f, list->ScrollSize()));
    Step(3);
    // Unless the header is really out of view, the rest would pass without testing the skipping.
    ASSERT_FALSE(WholeInItsList(header)) << "the header went under the mask";
    Keys({kDown});
    // The first key only shows the focus, so this is the element the navigator picked by itself;
    // it must pick one that can be seen in full.
    engine::GameObject* first = FocusNavigator::Current()->Focused();
    ASSERT_TRUE(first);
    EXPECT_TRUE(WholeInItsList(first)) << first->Name() << " hardly shows";
    // Up and up: the list goes back to its top and the featured card comes within reach, whole.
    const engine::Transform* card = header->GetTransform().Children().front();
    bool reachedHeader = false;
    // At most 40 presses, ending as soon as the focus lands inside the featured card. It must then
    // be whole, so the list has to have scrolled far enough and not just started to.
    for (int i = 0; i < 40 && !reachedHeader; ++i) {
        Keys({kUp});
        engine::GameObject* f = FocusNavigator::Current()->Focused();
        ASSERT_TRUE(f);
        reachedHeader = f->GetTransform().IsChildOf(card);
        if (reachedHeader) EXPECT_TRUE(WholeInItsList(f)) << f->Name();
    }
    EXPECT_TRUE(reachedHeader);
}

// One screen serves all the cases: each ends on the song list, which is where the next one starts.
// On the list itself Escape has nothing to go back to and must change nothing.
TEST_F(HomeKeysTest, EscapeGoesBackAPageAndDoesNothingOnTheSongList) {
    struct Case {
        const char* name;
        std::function<void()> open;
        bool songsAfter;
    };
    // These run as void functions because ASSERT_TRUE returns from its function on failure and
    // needs one without a result.
    const Case cases[] = {
        {"the song list", [] {}, true},
        {"the store page", [this] { ASSERT_TRUE(Tap(main->StoreTransition)); }, true},
        {"the search page", [this] { ASSERT_TRUE(Tap(List()->m_SearchBtn)); }, true},
    };
    auto panel = OpenHome();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.open();
        Keys({kEscape});
        EXPECT_TRUE(IsOpen(*panel)) << "never closes the home screen";
        EXPECT_EQ(Active(main->MusicListPanel), c.songsAfter);
        EXPECT_TRUE(Selected(main->MusicListTransition));
    }
}

TEST_F(HomeKeysTest, EscapeClosesThePanelOnTopAndTheFocusComesBackBelow) {
    RegisterSettingPanels();
    auto home = OpenHome();
    // The first press shows the frame and the second moves it, so the place to come back to is not
    // simply the default one.
    Keys({kDown, kDown});
    const std::string below = FocusedName();
    ASSERT_NE(below, "");
    auto languages = Open<LanguagePanel>();
    ASSERT_TRUE(IsOpen(*languages));
    Step(30);  // its open animation
    ASSERT_NE(FocusedName(), "");
    // The panel opens without a key press in between, so the focus must have moved into it by
    // itself and with its frame still shown.
    EXPECT_TRUE(FocusNavigator::Current()->Focused()->GetTransform().IsChildOf(&languages->PanelRoot()->GetTransform()))
        << "the focus moves to the panel on top";
    Keys({kEscape});
    Step(30);
    EXPECT_FALSE(IsOpen(*languages));
    // No key is pressed after the panel closes. FocusedName() gives "" for a hidden frame, so this
    // checks both that the frame shows and that it is on the same element.
    EXPECT_EQ(FocusedName(), below);
}

TEST_F(HomeKeysTest, AFocusedTextFieldTakesTheKeysUntilEscapeEndsTheEdit) {
    OpenHome();
    ASSERT_TRUE(Tap(List()->m_SearchBtn));
    SearchPanel* search = Search();
    ASSERT_TRUE(search && search->m_SearchInputField);
    engine::GameObject* field = search->m_SearchInputField->GetGameObject();
    FocusNavigator* nav = FocusNavigator::Current();
    std::vector<engine::GameObject*> targets = nav->Targets();
    ASSERT_NE(std::find(targets.begin(), targets.end(), field), targets.end()) << "the field can be reached";
    // Focused directly, as the way there by arrows does not matter here; that the arrows can reach
    // the field is covered by the targets check above.
    nav->Focus(field);
    // Enter on a focused field starts the edit, and from then on the keys belong to the text.
    Keys({kEnter});
    ASSERT_TRUE(engine::Input::TextInputActive());
    driver.Type("Lant");
    // Of these three only Space writes anything: "Lant" becomes "Lant " with a blank at its end.
    // It must not tap the focused element either.
    Keys({kDown, kUp, kSpace});
    EXPECT_EQ(nav->Focused(), field) << "arrows go to the field, not to the focus";
    EXPECT_EQ(search->m_SearchInputField->GetText(), "Lant ");
    EXPECT_TRUE(Active(main->SearchPanel));
    Keys({kEscape});
    EXPECT_FALSE(engine::Input::TextInputActive()) << "the first Escape ends the edit";
    EXPECT_TRUE(Active(main->SearchPanel)) << "and only that";
    // With the edit over, the same key means back again and leaves the search page.
    Keys({kEscape});
    EXPECT_FALSE(Active(main->SearchPanel));
    EXPECT_TRUE(Active(main->MusicListPanel));
}

TEST_F(HomeKeysTest, TheMouseHidesTheFrameAndTheNextKeyShowsItWhereItWas) {
    OpenHome();
    Keys({kDown, kDown, kDown});
    FocusNavigator* nav = FocusNavigator::Current();
    engine::GameObject* focused = nav->Focused();
    ASSERT_TRUE(focused && nav->FrameShown());
    // The frame lies around the focused button.
    engine::UiRect frame = nav->Frame()->PlacedRect(), button = FocusTargets::ScreenRect(focused);
    // Each side is compared strictly, so the frame must stand out all around the button; how far
    // it does is left open.
    EXPECT_LT(frame.x, button.x);
    EXPECT_LT(frame.y, button.y);
    EXPECT_GT(frame.x + frame.width, button.x + button.width);
    EXPECT_GT(frame.y + frame.height, button.y + button.height);
    // A tap on the title's empty corner.
    driver.TapAt(glm::vec2(4.0f, engine::UiScreen::Size().y - 4.0f));
    // The tap must hide the frame without clearing the focus, or the next key would have nowhere
    // to return to.
    Step(3);
    EXPECT_FALSE(nav->FrameShown());
    Keys({kDown});
    EXPECT_TRUE(nav->FrameShown());
    EXPECT_EQ(nav->Focused(), focused) << "shown where it was, not moved";
}

TEST_F(HomeKeysTest, AHeldArrowStepsOnceThenRepeatsAfterAPauseUntilLetGo) {
    OpenHome();
    // Shows the frame first; otherwise the held key's press would only show it and the count would
    // be one short.
    Keys({kDown});
    FocusNavigator* nav = FocusNavigator::Current();
    int steps = 0;
    engine::GameObject* last = nav->Focused();
    // Counts changes of focus and not key events, so it must run after each single frame: two
    // moves between calls would count as one.
    auto count = [&] {
        if (nav->Focused() != last) ++steps;
        last = nav->Focused();
    };
    bool held = false;
    // The hook runs with the frame's input and sends the key down only once. No release follows,
    // so the key stays held and any further steps come from the repeat and not from new presses.
    const int hook = engine::World::Instance().AddInputHook([&](float) {
        if (!held) engine::Input::KeyChanged(Key::Down, true);
        held = true;
    });
    // count() stands in the loop's increment, so it runs after each Step(). Over the first 0.4
    // seconds just the press itself may move the focus.
    for (int i = 0; i < static_cast<int>(0.4f * kFps); ++i, count()) Step();
    EXPECT_EQ(steps, 1) << "the press, then a pause";
    for (int i = 0; i < static_cast<int>(0.5f * kFps); ++i, count()) Step();
    // After 0.9 seconds in all, at least three moves are due: the press and two repeats. The exact
    // rate is left open.
    EXPECT_GE(steps, 3) << "then steps while held";
    // The hook refers to the local held, so it has to go before the test ends; the key is then let
    // go by hand.
    engine::World::Instance().RemoveInputHook(hook);
    engine::Input::KeyChanged(Key::Down, false);
    const int whenLetGo = steps;
    // A full second is longer than the pause before repeating, so a key still taken as held would
    // show up as more steps.
    for (int i = 0; i < kFps; ++i, count()) Step();
    EXPECT_EQ(steps, whenLetGo);
}
