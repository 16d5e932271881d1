// A text field drawn with real fonts while it is typed into: the typed text and the caret show where
// the field says, for Latin and CJK text and an input method's composition.
#include "engine/gl/GlTestSupport.h"
#include "engine/input/Input.h"
#include "engine/text/FontLibrary.h"
#include "engine/text/ShapingTextMeasurer.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"

using engine::Color;
using gltest::Brightness;
using gltest::GlRenderTest;
using gltest::Picture;

namespace {

class InputFieldPictureTest : public GlRenderTest {
protected:
    void SetUp() override {
        GlRenderTest::SetUp();
        if (!platform) return;
        if (engine::FontLibrary::Shared().Chain("Default")->Empty()) GTEST_SKIP() << "no fonts installed";
        engine::Text::SetMeasurer(std::make_shared<engine::ShapingTextMeasurer>());
        engine::Canvas* canvas = MakeCanvas();
        auto* box = Element<engine::Image>(canvas, {180, 40}, {100, 150});  // x 10..190, y 130..170
        box->SetColor({0.15f, 0.15f, 0.3f, 1});
        field = box->GetGameObject()->AddComponent<engine::InputField>();
        auto* rt = engine::RectTransform::Ensure(engine::GameObject::Create("Text", &box->GetTransform()));
        rt->SetAnchors({0, 0}, {1, 1});
        rt->SetSizeDelta({-16, 0});  // 8 units of padding each side
        text = rt->GetGameObject()->AddComponent<engine::Text>();
        text->SetFontSize(22);
        text->SetColor({1, 1, 1, 1});
        text->SetAlignment(engine::TextAnchor::MiddleLeft);
        text->SetHorizontalOverflow(engine::Text::HorizontalOverflow::Overflow);
        text->SetRaycastTarget(false);
        field->SetTextComponent(text);
        field->SetCaretColor({1.0f, 0.3f, 0.6f, 1});
        field->SetCaretWidth(3);
    }
    void TearDown() override {
        engine::Text::SetMeasurer(nullptr);
        GlRenderTest::TearDown();
    }
    // One frame with this frame's keyboard events, as the main loop runs it.
    void Feed(const std::function<void()>& events) {
        engine::Input::BeginFrame();
        events();
        Frames(1);
    }
    // A frame of its own (no events left from the last one), drawn.
    Picture Shot() {
        engine::Input::BeginFrame();
        return Render();
    }
    // Columns in the field's row where the caret's pink shows.
    std::vector<int> CaretColumns(const Picture& pic) const {
        std::vector<int> cols;
        for (int x = 0; x < pic.width; ++x) {
            Color c = pic.At({x + 0.5f, 150.5f});
            if (c.r > 0.8f && c.g < 0.5f && c.b > 0.4f) cols.push_back(x);
        }
        return cols;
    }
    // Bright (glyph) pixels of the field's row band between two columns.
    int Lit(const Picture& pic, int from, int to) const {
        int n = 0;
        for (int y = 135; y < 166; ++y)
            for (int x = from; x < to; ++x) {
                Color c = pic.At({x + 0.5f, y + 0.5f});
                n += Brightness(c) > 0.6f && !(c.r > 0.8f && c.g < 0.5f) ? 1 : 0;
            }
        return n;
    }
    engine::InputField* field = nullptr;
    engine::Text* text = nullptr;
};

}  // namespace

TEST_F(InputFieldPictureTest, TypedTextAndTheCaretShowWhereTheFieldPutsThem) {
    field->ActivateInputField();
    Picture empty = Shot();
    std::vector<int> caret = CaretColumns(empty);
    ASSERT_FALSE(caret.empty()) << "a focused empty field shows its caret";
    EXPECT_NEAR(caret.front(), 18, 3) << "at the text's left edge";
    EXPECT_EQ(Lit(empty, 10, 190), 0);

    Feed([] { engine::Input::TextTyped("Dravo \xE4\xBD\xA0\xE5\xA5\xBD"); });  // Dravo 你好
    Picture typed = Shot();
    caret = CaretColumns(typed);
    ASSERT_FALSE(caret.empty());
    float width = engine::Text::Measurer().Width(text->GetText(), text->Font(), text->FontSize());
    EXPECT_NEAR(caret.front(), 18 + width, 3) << "right after the last glyph";
    EXPECT_GT(Lit(typed, 18, caret.front()), 60) << "the glyphs show before the caret";
    EXPECT_EQ(Lit(typed, caret.back() + 3, 190), 0) << "and nothing after it";

    // An input method composing: shown at the caret, and the caret at the composition's own caret.
    Feed([] { engine::Input::TextComposing("ni", 1); });
    Picture composing = Shot();
    caret = CaretColumns(composing);
    ASSERT_FALSE(caret.empty());
    float before = engine::Text::Measurer().Width("Dravo \xE4\xBD\xA0\xE5\xA5\xBD" "n", text->Font(), text->FontSize());
    EXPECT_NEAR(caret.front(), 18 + before, 3);
    EXPECT_GT(Lit(composing, caret.back() + 2, 190), 5) << "the rest of the composition after the caret";

    // Backspace after the commit takes the committed character; half a second later the caret is off.
    Feed([] {
        engine::Input::TextTyped("\xE4\xBD\xA0");
        engine::Input::KeyChanged(engine::Key::Backspace, true);
        engine::Input::KeyChanged(engine::Key::Backspace, false);
    });
    EXPECT_EQ(field->GetText(), "Dravo \xE4\xBD\xA0\xE5\xA5\xBD");
    for (int i = 0; i < 36; ++i) Feed([] {});
    EXPECT_TRUE(CaretColumns(Shot()).empty()) << "the caret blinks";
}
