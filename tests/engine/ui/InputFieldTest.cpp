// Typing into a text field through the keyboard's path: engine::Input's text events, as the SDL
// backend and the UI driver send them.
#include "UiTestSupport.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIDriver.h"

using namespace engine;

class InputFieldTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        Canvas* canvas = MakeCanvas("Canvas");
        Image* box = MakeImage("Field", canvas, {400, 60});  // x 312..712, y 994..1054
        field = box->GetGameObject()->AddComponent<InputField>();
        shown = MakeBox("Text", box, {400, 60})->AddComponent<Text>();
        shown->SetRaycastTarget(false);
        shown->SetFontSize(20);  // 10 units a character with the simple measurer
        shown->SetAlignment(TextAnchor::MiddleLeft);
        placeholder = MakeBox("Placeholder", box, {400, 60})->AddComponent<Text>();
        placeholder->SetRaycastTarget(false);
        field->SetTextComponent(shown);
        field->SetPlaceholder(placeholder);
        field->OnEndEdit().AddListener(Action<const std::string&>::FromLambda([this](const std::string& s) { ends.push_back(s); }));
        MakeImage("Elsewhere", canvas, {100, 100}, {0, -700});
    }
    // Taps the field and waits until the driver's steps have all been seen.
    void Run() {
        while (driver.Busy()) LoopFrames(1);
        LoopFrames(1);
    }
    void Focus() {
        driver.Tap("Field");
        Run();
        ASSERT_TRUE(field->IsFocused());
    }

    InputField* field = nullptr;
    Text* shown = nullptr;
    Text* placeholder = nullptr;
    UIDriver driver;
    std::vector<std::string> ends;
};

TEST_F(InputFieldTest, BackspaceAndDeleteTakeAWholeCharacterAsTheReaderSeesIt) {
    struct Case {
        const char* what;
        std::string text;
        std::string afterBackspace;
    };
    for (const Case& c : {
             Case{"ASCII", "ab", "a"},
             Case{"two-byte letter", "a\xC3\xA9", "a"},                            // aé
             Case{"letter with a combining accent", "ae\xCC\x81", "a"},            // e + U+0301
             Case{"CJK", "\xE4\xBD\xA0\xE5\xA5\xBD", "\xE4\xBD\xA0"},              // 你好
             Case{"emoji with a skin tone", "a\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD", "a"},  // 👍🏽
             Case{"joined emoji family",
                  "a\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7", "a"},
             Case{"second of two flags", "\xF0\x9F\x87\xAF\xF0\x9F\x87\xB5\xF0\x9F\x87\xAB\xF0\x9F\x87\xB7",
                  "\xF0\x9F\x87\xAF\xF0\x9F\x87\xB5"},                           // JP FR -> JP
             Case{"Hangul jamo syllable", "a\xE1\x84\x80\xE1\x85\xA1\xE1\x86\xA8", "a"},  // ᄀ ᅡ ᆨ
             Case{"Devanagari with a vowel sign", "\xE0\xA4\x95\xE0\xA4\xBF", ""},  // कि
         }) {
        field->SetText(c.text);
        Focus();
        driver.Key(Key::Backspace);
        Run();
        EXPECT_EQ(field->GetText(), c.afterBackspace) << c.what;
        // Delete takes the same character from in front of the caret.
        field->SetText(c.text);
        field->SetCaretPosition(c.afterBackspace.size());
        driver.Key("Delete");
        Run();
        EXPECT_EQ(field->GetText(), c.afterBackspace) << c.what << " (delete)";
        EXPECT_EQ(field->CaretPosition(), c.afterBackspace.size()) << c.what;
    }
    field->SetText("");
    driver.Key(Key::Backspace);
    Run();
    EXPECT_EQ(field->GetText(), "") << "nothing to take";
}

TEST_F(InputFieldTest, TypingGoesInAtTheCaretAndKeysGoToTheFieldNotTheGame) {
    Focus();
    EXPECT_TRUE(Input::TextInputActive());
    driver.Type("ac");
    driver.Key("Left");
    driver.Type("b");
    Run();
    EXPECT_EQ(field->GetText(), "abc");
    EXPECT_FALSE(placeholder->Enabled());
    // The game's steering keys stay up while the field holds the keyboard; Space types a space.
    Input::KeyChanged(Key::Right, true);
    EXPECT_FALSE(Input::GetKey(Key::Right));
    EXPECT_EQ(Input::Horizontal(), 0.0f);
    Input::KeyChanged(Key::Right, false);
    driver.Key("Home");
    driver.Key("Space");
    driver.Key("End");
    driver.Type("<b>");
    Run();
    EXPECT_EQ(field->GetText(), " abc<b>");
    EXPECT_EQ(shown->GetText(), " abc<b>") << "markup is typed, not applied";
    EXPECT_EQ(shown->DisplayText(), " abc<b>");
    // Enter ends the edit once; the keyboard goes back to the game.
    driver.Key("Return");
    driver.Type("lost");
    Run();
    EXPECT_FALSE(field->IsFocused());
    EXPECT_EQ(field->GetText(), " abc<b>") << "typing after the edit ended goes nowhere";
    EXPECT_EQ(ends, (std::vector<std::string>{" abc<b>"}));
    EXPECT_FALSE(Input::TextInputActive());
    Input::KeyChanged(Key::Right, true);
    EXPECT_TRUE(Input::GetKey(Key::Right));
    Input::KeyChanged(Key::Right, false);

    // A tap on the field edits again; a tap elsewhere ends it, as does Escape.
    Focus();
    driver.Tap("Elsewhere");
    Run();
    EXPECT_FALSE(field->IsFocused());
    EXPECT_EQ(ends.size(), 2u);
    Focus();
    driver.Key(Key::Escape);
    Run();
    EXPECT_FALSE(field->IsFocused());
    EXPECT_EQ(ends.size(), 3u);
}

TEST_F(InputFieldTest, CompositionShowsAtTheCaretUntilTheInputMethodCommits) {
    field->SetText("ab");
    Focus();
    driver.Key("Left");
    driver.Compose("ni", 2);
    Run();
    EXPECT_EQ(field->GetText(), "ab") << "a composition is not text yet";
    EXPECT_EQ(shown->GetText(), "anib");
    EXPECT_EQ(field->Composition(), "ni");
    // The input method owns its editing keys while it composes.
    driver.Key(Key::Backspace);
    driver.Compose("\xE4\xBD\xA0", 1);  // 你 as a candidate
    Run();
    EXPECT_EQ(field->GetText(), "ab");
    EXPECT_EQ(shown->GetText(), "a\xE4\xBD\xA0" "b");
    driver.Type("\xE4\xBD\xA0");  // committed
    Run();
    EXPECT_EQ(field->GetText(), "a\xE4\xBD\xA0" "b");
    EXPECT_EQ(field->Composition(), "");
    EXPECT_EQ(field->CaretPosition(), 4u);

    // Composing into an empty field hides the placeholder; leaving the field drops the composition.
    field->SetText("");
    driver.Compose("ka", 2);
    Run();
    EXPECT_FALSE(placeholder->Enabled());
    driver.Tap("Elsewhere");
    Run();
    EXPECT_EQ(field->GetText(), "");
    EXPECT_EQ(shown->GetText(), "");
    EXPECT_TRUE(placeholder->Enabled());
}

TEST_F(InputFieldTest, PasteFlattensLinesOnOneLineAndKeepsThemWhereNewlinesAreTyped) {
    Focus();
    driver.Paste("one\r\ntwo\tthree\nfour\x01");
    Run();
    EXPECT_EQ(field->GetText(), "one two three four");
    field->SetLineType(InputField::LineType::MultiLineNewline);
    field->SetText("");
    driver.Paste("a\r\nb");
    driver.Key("Return");
    Run();
    EXPECT_EQ(field->GetText(), "a\nb\n") << "Enter types a line break here";
    EXPECT_TRUE(field->IsFocused());

    // A paste obeys the limit and the content type like typing.
    field->SetLineType(InputField::LineType::SingleLine);
    field->SetContentType(InputField::ContentType::IntegerNumber);
    field->SetCharacterLimit(4);
    field->SetText("");
    driver.Paste("-12-3.456");
    Run();
    EXPECT_EQ(field->GetText(), "-123");
}

TEST_F(InputFieldTest, TheCaretBlinksAtTheCaretPositionAndALongLineShowsTheStretchAroundIt) {
    field->SetText("abcd");
    Focus();
    Canvas::ForceUpdateCanvases();
    LoopFrames(1);
    ASSERT_NE(field->Caret(), nullptr);
    EXPECT_TRUE(field->CaretShown());
    auto caretX = [this] { return RectTransform::Of(field->Caret()->GetGameObject())->WorldCenter().x; };
    auto caretY = [this] { return RectTransform::Of(field->Caret()->GetGameObject())->WorldCenter().y; };
    EXPECT_NEAR(caretX(), 312 + 40, 1.0) << "after four 10-unit characters from the left edge";
    EXPECT_NEAR(caretY(), 1024, 1.0) << "on the line, middle aligned";
    driver.Key("Left");
    Run();
    EXPECT_NEAR(caretX(), 312 + 30, 1.0);
    // Half a second on, half a second off; typing shows it again at once.
    LoopFrames(36);
    EXPECT_FALSE(field->CaretShown());
    LoopFrames(30);
    EXPECT_TRUE(field->CaretShown());
    LoopFrames(36);
    EXPECT_FALSE(field->CaretShown());
    driver.Type("x");
    Run();
    EXPECT_TRUE(field->CaretShown());
    shown->SetAlignment(TextAnchor::MiddleRight);
    driver.Key("End");
    Run();
    EXPECT_NEAR(caretX(), 712, 1.0) << "right aligned, the caret after the text sits at the right edge";
    shown->SetAlignment(TextAnchor::MiddleLeft);

    // 10,000 characters: the box (40 characters wide) shows the end with the caret in view.
    std::string longText(10000, 'a');
    longText += "END";
    field->SetText(longText);
    driver.Key("End");
    Run();
    EXPECT_EQ(field->GetText().size(), 10003u);
    EXPECT_EQ(shown->GetText().size(), 40u);
    EXPECT_EQ(shown->GetText().substr(37), "END");
    EXPECT_NEAR(caretX(), 712, 1.0);
    driver.Key("Home");
    Run();
    EXPECT_EQ(field->FirstShownCharacter(), 0);
    EXPECT_EQ(shown->GetText(), std::string(40, 'a'));
    EXPECT_NEAR(caretX(), 312, 1.0);
    // Leaving hides the caret.
    driver.Tap("Elsewhere");
    Run();
    EXPECT_FALSE(field->CaretShown());
}
