/*
 * Follows a title that is wider than its window as it slides to its end and back, and checks that
 * one which fits stays put. The fixture nests a text with a size fitter inside a 200-unit window
 * that carries the scroller. OnInit sets the text, measures it at once and either starts the
 * motion or leaves the text at its anchor. The tests then step to chosen times and read the text's
 * anchored x.
 */
#include <string>

#include "engine/tween/Tweens.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTestSupport.h"
#include "ui/TextAutoScrolling.h"

using namespace dravo;

namespace {

// A 200-unit window; with the simple measurer every character of a size-20 text is 10 units wide.
class TextAutoScrollingTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        engine::Canvas* canvas = MakeCanvas("Canvas", "UI");
        engine::GameObject* window = MakeBox("Title", canvas, {200, 50});
        // The window stays inactive until the label, its fitter and the scroller all exist, so
        // nothing is enabled half built.
        window->SetActive(false);
        engine::GameObject* label = MakeBox("Label", window, {10, 50});
        text = label->AddComponent<engine::Text>();
        text->SetFontSize(20);
        text->SetHorizontalOverflow(engine::Text::HorizontalOverflow::Overflow);
        label->AddComponent<engine::ContentSizeFitter>()->SetHorizontalFit(
            engine::ContentSizeFitter::FitMode::PreferredSize);
        scroller = window->AddComponent<TextAutoScrolling>();
        window->SetActive(true);
    }
    float X() const { return Rect(text)->AnchoredPosition().x; }
    // Runs until the given time since the text was set.
    void At(double seconds) {
        // Times are absolute and turned into frames at 60 per second, and only the difference is
        // run: At(4.4) after At(1.0) runs 264 - 60 = 204 frames. Times must therefore not
        // decrease.
        int target = static_cast<int>(seconds * 60 + 0.5);
        Frames(target - m_Frames);
        m_Frames = target;
    }

    engine::Text* text = nullptr;
    TextAutoScrolling* scroller = nullptr;
    int m_Frames = 0;
};

}  // namespace

TEST_F(TextAutoScrollingTest, FindsItsWindowTextAndFitter) {
    EXPECT_EQ(scroller->m_MaskRect, Rect(scroller));
    EXPECT_EQ(scroller->m_Text, text);
    EXPECT_NE(scroller->m_ContentSizeFitter, nullptr);
}

TEST_F(TextAutoScrollingTest, ALongTitleHoldsScrollsToItsEndHoldsAndScrollsBack) {
    scroller->OnInit(std::string(30, 'a'), GlobalEnum::TextAnchorType::Left);
    EXPECT_FLOAT_EQ(Rect(text)->Rect().width, 300.0f) << "measured at once";
    EXPECT_EQ(Rect(text)->AnchorMin(), glm::vec2(0, 0.5f));
    EXPECT_EQ(Rect(text)->Pivot(), glm::vec2(0, 0.5f));
    struct Step {
        double at;
        float x;
    };
    // One pass is a 3 s slide plus a 1.5 s hold. The first slide goes from 0 to 0, so movement
    // starts at 4.5 s and is halfway, at -50, at 6.0 s. The way back starts at 9.0 s and the next
    // way out at 13.5 s.
    const Step steps[] = {
        {1.0, 0}, {4.4, 0},              // 3 s towards 0 from 0, then the 1.5 s hold
        {6.0, -50}, {7.5, -100},         // 3 s to -(300 - 200)
        {8.9, -100},                     // 1.5 s hold
        {10.5, -50}, {12.0, 0}, {13.4, 0},  // the next pass slides back over 3 s and holds
        {15.0, -50},
    };
    for (const Step& s : steps) {
        At(s.at);
        EXPECT_NEAR(X(), s.x, 1.5f) << "at " << s.at << " s";
    }
    EXPECT_TRUE(engine::Tweens::IsTweening(scroller));
    scroller->GetGameObject()->SetActive(false);
    EXPECT_FALSE(engine::Tweens::IsTweening(scroller)) << "disabling stops it";
}

TEST_F(TextAutoScrollingTest, ATitleThatFitsSitsStillAtItsAnchor) {
    for (auto anchor : {GlobalEnum::TextAnchorType::Middle, GlobalEnum::TextAnchorType::Left}) {
        scroller->OnInit(std::string(30, 'a'), GlobalEnum::TextAnchorType::Left);
        // Moves 6 s on from the present count, far enough into the second slide that the next
        // OnInit has an offset to clear.
        At(m_Frames / 60.0 + 6.0);
        ASSERT_LT(X(), -10.0f);
        // 20 characters of 10 units equal the 200-unit window, so this pins the boundary: equal
        // width counts as fitting.
        scroller->OnInit(std::string(20, 'b'), anchor);  // exactly as wide as the window
        EXPECT_FALSE(engine::Tweens::IsTweening(scroller));
        EXPECT_EQ(Rect(text)->AnchoredPosition(), glm::vec2(0, 0));
        glm::vec2 expected = anchor == GlobalEnum::TextAnchorType::Middle ? glm::vec2(0.5f, 0.5f) : glm::vec2(0, 0.5f);
        EXPECT_EQ(Rect(text)->AnchorMin(), expected);
        EXPECT_EQ(Rect(text)->Pivot(), expected);
        // Five seconds is longer than the 4.5 s before a scrolling title would start to move.
        At(m_Frames / 60.0 + 5.0);
        EXPECT_EQ(X(), 0.0f);
    }
}
