/*
 * Drives a slider and an input field through simulated touches, keys and direct calls, then checks
 * both the stored value and what the listeners heard. The slider tests share a fixture that builds
 * a track 400 wide with a range of 0 to 10, so a touch's offset from x = 312, divided by 40, is
 * the expected value. The input field test builds its own box and runs as one long edit, so each
 * step depends on the text and focus left by the step before.
 */
#include "UiTestSupport.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

using namespace engine;

class SliderTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        Canvas* canvas = MakeCanvas("Canvas");
        Image* bg = MakeImage("Slider", canvas, {400, 40});  // x from 312 to 712
        slider = bg->GetGameObject()->AddComponent<Slider>();
        GameObject* area = MakeBox("Handle Slide Area", bg->GetGameObject(), {0, 0});
        Rect(area)->StretchToParent();
        handle = Rect(MakeImage("Handle", area, {20, 0})->GetGameObject());
        GameObject* fillArea = MakeBox("Fill Area", bg->GetGameObject(), {0, 0});
        Rect(fillArea)->StretchToParent();
        fill = Rect(MakeBox("Fill", fillArea, {0, 0}));
        // The handle and fill sit in areas stretched over the whole track, so the anchors the
        // slider gives them read directly as fractions of the track, from 0 to 1.
        slider->SetHandleRect(handle);
        slider->SetFillRect(fill);
        slider->SetMinValue(0);
        slider->SetMaxValue(10);
        slider->OnValueChanged().AddListener(Action<float>::FromLambda([this](float v) { heard.push_back(v); }));
    }
    Slider* slider = nullptr;
    RectTransform *handle = nullptr, *fill = nullptr;
    std::vector<float> heard;
};

TEST_F(SliderTest, PressAndDragSetTheValueAlongTheTrack) {
    Down({312 + 100, 1024});
    EXPECT_NEAR(slider->Value(), 2.5f, 1e-4) << "a press jumps to the touch";
    MoveTo({312 + 300, 1030});
    EXPECT_NEAR(slider->Value(), 7.5f, 1e-4) << "dragging follows at once, no threshold";
    // 900 lies beyond the track's end at 712. The release at the same point must not add a fourth
    // entry to heard, because the value is already 10.
    MoveTo({900, 1030});
    EXPECT_NEAR(slider->Value(), 10.0f, 1e-4) << "clamped past the end";
    Up({900, 1030});
    EXPECT_EQ(heard, (std::vector<float>{2.5f, 7.5f, 10.0f}));
    EXPECT_EQ(handle->AnchorMin().x, 1.0f);
    EXPECT_EQ(fill->AnchorMax().x, 1.0f);
    EXPECT_NEAR(handle->WorldCenter().x, 712, 1e-3);
}

TEST_F(SliderTest, WholeNumbersRoundAndOnlyChangesAreHeard) {
    slider->SetWholeNumbers(true);
    slider->SetValue(3.4f);
    slider->SetValue(2.6f);  // rounds to 3 again: no change
    EXPECT_EQ(slider->Value(), 3.0f);
    // 0.66 of the track is 6.6, which rounds to 7. Press and release share one point, so just one
    // change is heard.
    Down({312 + 400 * 0.66f, 1024});
    Up({312 + 400 * 0.66f, 1024});
    EXPECT_EQ(slider->Value(), 7.0f);
    EXPECT_EQ(heard, (std::vector<float>{3.0f, 7.0f}));
    // The silent setter skips the listeners but still has to move the visuals: 1 of 10 puts the
    // fill's edge at 0.1.
    slider->SetValueWithoutNotify(1.0f);
    EXPECT_EQ(heard.size(), 2u);
    EXPECT_NEAR(fill->AnchorMax().x, 0.1f, 1e-5);
}

TEST_F(SliderTest, ReversedDirectionAndDisabledSlider) {
    // Reversed, a touch a quarter of the way from the left means 1 - 0.25 = 0.75 of the range, and
    // the fill spans 0.25 to 1.
    slider->SetDirection(Slider::Direction::RightToLeft);
    Down({312 + 100, 1024});
    Up({312 + 100, 1024});
    EXPECT_NEAR(slider->Value(), 7.5f, 1e-4);
    EXPECT_NEAR(fill->AnchorMin().x, 0.25f, 1e-5) << "the fill grows from the right";
    slider->SetInteractable(false);
    // On an enabled slider this press would give 2.5, so an unchanged 7.5 shows that it was
    // ignored.
    Down({312 + 300, 1024});
    Up({312 + 300, 1024});
    EXPECT_NEAR(slider->Value(), 7.5f, 1e-4);
}

TEST_F(UiTest, InputFieldTakesTypingWhileSelectedAndEndsTheEditWhenLeft) {
    Canvas* canvas = MakeCanvas("Canvas");
    Image* box = MakeImage("Field", canvas, {300, 60});
    auto* field = box->GetGameObject()->AddComponent<InputField>();
    auto* shown = MakeBox("Text", box, {300, 60})->AddComponent<Text>();
    auto* placeholder = MakeBox("Placeholder", box, {300, 60})->AddComponent<Text>();
    // Both texts cover the box, so they are taken out of raycasts to leave the box image as the
    // target of the tap.
    shown->SetRaycastTarget(false);
    placeholder->SetRaycastTarget(false);
    field->SetTextComponent(shown);
    field->SetPlaceholder(placeholder);
    field->SetCharacterLimit(5);
    field->SetContentType(InputField::ContentType::IntegerNumber);
    std::vector<std::string> changes, ends;
    field->OnValueChanged().AddListener(Action<const std::string&>::FromLambda([&](const std::string& s) { changes.push_back(s); }));
    field->OnEndEdit().AddListener(Action<const std::string&>::FromLambda([&](const std::string& s) { ends.push_back(s); }));

    field->InsertText("12");
    EXPECT_EQ(field->GetText(), "") << "typing before the field is selected goes nowhere";
    EXPECT_TRUE(placeholder->Enabled());
    Tap({512, 1024});
    EXPECT_TRUE(field->IsFocused());
    // The letter and the point are dropped, and the limit of five then cuts off 5 and 6. The whole
    // insert is heard as one change, not one per character.
    field->InsertText("-1a2.3456");
    EXPECT_EQ(field->GetText(), "-1234") << "digits and a leading minus, five characters at most";
    EXPECT_EQ(shown->GetText(), "-1234");
    EXPECT_FALSE(placeholder->Enabled());
    field->Backspace();
    Tap({100, 100});  // elsewhere
    EXPECT_FALSE(field->IsFocused());
    EXPECT_EQ(changes, (std::vector<std::string>{"-1234", "-123"}));
    EXPECT_EQ(ends, (std::vector<std::string>{"-123"}));

    Tap({512, 1024});
    // The field kept "-123" from the first edit, so the 9 is appended and just fits the limit.
    field->InsertText("\n9");  // a single-line field drops line breaks
    Input::KeyChanged(Key::Enter, true);
    Frames(1);
    Input::KeyChanged(Key::Enter, false);
    EXPECT_FALSE(field->IsFocused()) << "Enter submits";
    EXPECT_EQ(ends.back(), "-1239");
}
