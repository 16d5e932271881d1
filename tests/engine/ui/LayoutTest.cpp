/*
 * Checks the layout groups, the size fitter, text measuring and wrapping, and rich text parsing
 * against sizes worked out by hand. Layout tests set up elements, run a layout pass with
 * ForceUpdateCanvases or LayoutRebuilder::Rebuild, and only then read rects, because changed
 * settings show up in the rects after such a pass. The text numbers rest on the simple measurer,
 * where a narrow character is half the font size wide, a wide one the full size, and a line is 1.2
 * times the font size high.
 */
#include "UiTestSupport.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/Text.h"

using namespace engine;

class LayoutTest : public UiTest {
protected:
    // With its pivot on the top edge, the list keeps its top in place and grows downwards when a
    // fitter changes its height. Force-expand is off so that children get their preferred sizes
    // unless a test turns it on.
    void SetUp() override {
        UiTest::SetUp();
        canvas = MakeCanvas("Canvas");
        list = MakeBox("List", canvas, {300, 100});
        Rect(list)->SetPivot({0.5f, 1.0f});
        group = list->AddComponent<VerticalLayoutGroup>();
        group->SetPadding({10, 20, 30, 40});  // left, right, top, bottom
        group->SetSpacing(5);
        group->SetChildForceExpandHeight(false);
        group->SetChildForceExpandWidth(false);
    }
    // The box starts at 50x50, so a row that measures its preferred size shows that the group has
    // resized it. Tests that do not check a row's width leave preferredWidth at -1.
    GameObject* Row(const std::string& name, float preferredHeight, float preferredWidth = -1) {
        GameObject* row = MakeBox(name, list, {50, 50});
        auto* e = row->AddComponent<LayoutElement>();
        e->SetPreferredHeight(preferredHeight);
        e->SetPreferredWidth(preferredWidth);
        return row;
    }
    // World y points up: y is the bottom edge of the rect and Max().y the top edge.
    static UiRect R(GameObject* o) { return Rect(o)->WorldRect(); }
    Canvas* canvas = nullptr;
    GameObject* list = nullptr;
    VerticalLayoutGroup* group = nullptr;
};

TEST_F(LayoutTest, VerticalGroupStacksChildrenWithPaddingAndSpacingAndTheFitterSizesIt) {
    GameObject* a = Row("A", 100, 120);
    GameObject* b = Row("B", 60, 200);
    GameObject* hidden = Row("Hidden", 500);
    hidden->SetActive(false);
    auto* fitter = list->AddComponent<ContentSizeFitter>();
    fitter->SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
    Canvas::ForceUpdateCanvases();

    // 235 in all: top padding, A, one gap, B and bottom padding. Counting Hidden would add its 500
    // and a second gap.
    EXPECT_NEAR(Rect(list)->Size().y, 30 + 100 + 5 + 60 + 40, 1e-3) << "inactive children take no room";
    EXPECT_NEAR(Rect(list)->Size().x, 300, 1e-3) << "width left alone";
    float top = R(list).Max().y, left = R(list).x;
    EXPECT_NEAR(R(a).Max().y, top - 30, 1e-3);
    EXPECT_NEAR(R(a).height, 100, 1e-3);
    EXPECT_NEAR(R(b).Max().y, top - 30 - 100 - 5, 1e-3);
    EXPECT_NEAR(R(a).x, left + 10, 1e-3);
    EXPECT_NEAR(R(a).width, 120, 1e-3) << "controlled width: the preferred one";
    EXPECT_NEAR(R(b).width, 200, 1e-3);

    group->SetChildForceExpandWidth(true);
    Canvas::ForceUpdateCanvases();
    // Left and right padding take 10 + 20 from the list's 300, so A grows from its preferred 120
    // to 270.
    EXPECT_NEAR(R(a).width, 300 - 30, 1e-3) << "expanded over the inner width";
}

TEST_F(LayoutTest, AlignmentAndUncontrolledSizesPlaceChildrenInTheirCells) {
    // Without size control the group only positions its children. The stack is 50 + 30 = 80 high
    // in a list of 400, so the alignment decides where the spare 320 goes.
    group->SetChildControlWidth(false);
    group->SetChildControlHeight(false);
    group->SetChildAlignment(TextAnchor::LowerRight);
    group->SetPadding({0, 0, 0, 0});
    group->SetSpacing(0);
    Rect(list)->SetSizeDelta({300, 400});
    GameObject* a = MakeBox("A", list, {100, 50});
    GameObject* b = MakeBox("B", list, {40, 30});
    Canvas::ForceUpdateCanvases();
    EXPECT_NEAR(R(a).width, 100, 1e-3) << "own size kept";
    EXPECT_NEAR(R(b).Max().x, R(list).Max().x, 1e-3) << "right-aligned";
    EXPECT_NEAR(R(b).y, R(list).y, 1e-3) << "the stack sits at the bottom";
    // B fills the lowest 30 units and A stands on it: the first child stays on top even when the
    // stack is aligned to the bottom.
    EXPECT_NEAR(R(a).y, R(list).y + 30, 1e-3);
}

TEST_F(LayoutTest, FlexibleChildrenShareTheSpareRoom) {
    Rect(list)->SetSizeDelta({300, 500});
    group->SetPadding({0, 0, 0, 0});
    group->SetSpacing(0);
    GameObject* fixed = Row("Fixed", 100);
    GameObject* flex1 = Row("Flex1", 50);
    GameObject* flex3 = Row("Flex3", 50);
    flex1->GetComponent<LayoutElement>()->SetFlexibleHeight(1);
    flex3->GetComponent<LayoutElement>()->SetFlexibleHeight(3);
    Canvas::ForceUpdateCanvases();
    EXPECT_NEAR(R(fixed).height, 100, 1e-3);
    // The preferred heights take 100 + 50 + 50 of 500 and leave 300. Weights 1 and 3 split that
    // into 75 and 225, so the rows end at 125 and 275. Fixed has no flexible height and keeps its
    // 100.
    EXPECT_NEAR(R(flex1).height, 50 + 300 * 0.25f, 1e-3);
    EXPECT_NEAR(R(flex3).height, 50 + 300 * 0.75f, 1e-3);
}

TEST_F(LayoutTest, TextReportsItsMeasuredSizeToTheFitter) {
    // The label starts with no width, so its preferred width must be measured from the unwrapped
    // line, not from the current rect.
    GameObject* label = MakeBox("Label", canvas, {0, 0});
    auto* text = label->AddComponent<Text>();
    text->SetFontSize(20);
    text->SetText("<b>abcd</b>efgh");  // 8 characters of half the font size each
    auto* fitter = label->AddComponent<ContentSizeFitter>();
    fitter->SetHorizontalFit(ContentSizeFitter::FitMode::PreferredSize);
    fitter->SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
    LayoutRebuilder::Rebuild(Rect(label));
    EXPECT_NEAR(Rect(label)->Size().x, 80, 1e-3) << "markup takes no room";
    // One line at font size 20: 20 * 1.2 = 24.
    EXPECT_NEAR(Rect(label)->Size().y, 24, 1e-3);
    text->SetRichText(false);
    LayoutRebuilder::Rebuild(Rect(label));
    // The two tags add 3 + 4 characters to the 8 letters, and 15 * 10 = 150.
    EXPECT_NEAR(Rect(label)->Size().x, 150, 1e-3) << "without rich text the tags are characters";
}

TEST(TextLayoutTest, BestFitPicksTheLargestSizeThatFits) {
    // This test does not use the UiTest fixture, so it resets the shared world itself, before and
    // after.
    engine::World::Instance().Reset();
    GameObject* obj = GameObject::Create("T");
    auto* rt = RectTransform::Ensure(obj);
    rt->SetSizeDelta({100, 30});
    auto* text = obj->AddComponent<Text>();
    text->SetText("abcdefghij");  // ten characters
    text->SetBestFit(true);
    text->SetBestFitMinSize(4);
    text->SetBestFitMaxSize(40);
    text->SetHorizontalOverflow(Text::HorizontalOverflow::Overflow);
    // Width is the tighter limit: size 21 would need 105 units, while the height of 30 would allow
    // up to 25.
    EXPECT_EQ(text->ResolvedFontSize(), 20) << "one line: 10 x size/2 <= 100";
    text->SetHorizontalOverflow(Text::HorizontalOverflow::Wrap);
    rt->SetSizeDelta({100, 60});
    // Wrapped, size s holds 200/s characters a line, lines 1.2 s tall: 25 gives two lines of 8 and 2
    // in 60 units exactly; 26 needs 62.4.
    EXPECT_EQ(text->ResolvedFontSize(), 25);
    // The box would still take 25, so the upper bound alone decides the result.
    text->SetBestFitMaxSize(12);
    EXPECT_EQ(text->ResolvedFontSize(), 12) << "never above the largest size";
    rt->SetSizeDelta({1, 1});
    EXPECT_EQ(text->ResolvedFontSize(), 4) << "nothing fits: the smallest size";
    text->SetBestFit(false);
    EXPECT_EQ(text->ResolvedFontSize(), text->FontSize());
    engine::World::Instance().Reset();
}

TEST(TextLayoutTest, WrappingBreaksAtSpacesAndInsideLongWords) {
    SimpleTextMeasurer m;
    TextBlock b = LayoutText(m, "aa bb cc\ndddddddd", "Default", 10, 30.0f, 1.0f);
    // 30 units hold 6 characters.
    EXPECT_EQ(b.lines, (std::vector<std::string>{"aa bb", "cc", "dddddd", "dd"}));
    EXPECT_NEAR(b.height, 4 * 12, 1e-3);
    // A width limit of 0 means no wrapping, so both characters stay on one line of 2 * 10.
    EXPECT_EQ(LayoutText(m, "漢字", "Default", 10, 0, 1).width, 20) << "wide characters take a full size";
}

TEST(RichTextTest, TagsBecomeRunsAndUnpairedTagsStayText) {
    // A new run starts where the style changes, and inner tags keep the outer style: c is bold as
    // well as coloured. The tail "<u>f</u><b>g" changes no style and so stays a single run, which
    // makes six.
    auto runs = RichText::Parse("a<b>b<color=#FF000080>c</color></b><i>d<size=30>e</size></i><u>f</u><b>g");
    ASSERT_EQ(runs.size(), 6u);
    EXPECT_EQ(runs[0].text, "a");
    EXPECT_TRUE(runs[1].bold);
    EXPECT_EQ(runs[1].text, "b");
    EXPECT_EQ(runs[2].text, "c");
    ASSERT_TRUE(runs[2].color.has_value());
    // The last two hex digits, 80, are the alpha: 128 of 255, about 0.5.
    EXPECT_NEAR(runs[2].color->a, 128 / 255.0f, 1e-4);
    EXPECT_TRUE(runs[2].bold);
    EXPECT_TRUE(runs[3].italic);
    EXPECT_EQ(runs[4].size, 30);
    EXPECT_EQ(runs[5].text, "<u>f</u><b>g") << "unknown and unclosed tags are shown as typed";
    // A colour name that is not recognised leaves both its opening and its closing tag in the
    // text.
    EXPECT_EQ(RichText::Strip("<color=red>x</color><color=nope>y</color>"), "x<color=nope>y</color>");
}

TEST_F(UiTest, HorizontalGroupStacksAlongX) {
    Canvas* canvas = MakeCanvas("Canvas");
    GameObject* row = MakeBox("Row", canvas, {500, 80});
    auto* group = row->AddComponent<HorizontalLayoutGroup>();
    group->SetSpacing(10);
    group->SetPadding({5, 0, 0, 0});
    group->SetChildForceExpandWidth(false);
    // The children and the gap use 160 of the 495 units right of the padding. Left alignment keeps
    // the spare room on the right, so the x values below follow from padding and spacing alone.
    group->SetChildAlignment(TextAnchor::MiddleLeft);
    // Both boxes start at zero size, so any width or height measured later was given by the group.
    GameObject* a = MakeBox("A", row, {0, 0});
    a->AddComponent<LayoutElement>()->SetPreferredWidth(100);
    GameObject* b = MakeBox("B", row, {0, 0});
    b->AddComponent<LayoutElement>()->SetPreferredWidth(50);
    Canvas::ForceUpdateCanvases();
    UiRect rr = Rect(row)->WorldRect(), ra = Rect(a)->WorldRect(), rb = Rect(b)->WorldRect();
    EXPECT_NEAR(ra.x, rr.x + 5, 1e-3);
    EXPECT_NEAR(rb.x, rr.x + 5 + 100 + 10, 1e-3);
    EXPECT_NEAR(rb.width, 50, 1e-3);
    // Only the width expansion was turned off above, and there is no top or bottom padding, so A
    // gets the row's full 80.
    EXPECT_NEAR(ra.height, 80, 1e-3) << "height expanded across the row";
}

TEST(TextLayoutTest, TruncationKeepsTheLinesThatFit) {
    engine::World::Instance().Reset();
    GameObject* obj = GameObject::Create("T");
    RectTransform::Ensure(obj)->SetSizeDelta({50, 30});  // five characters a line at size 20 half-width 10
    auto* text = obj->AddComponent<Text>();
    text->SetFontSize(20);
    text->SetText("one two three");
    // "one two" would need 70 of 50 units, so each word gets its own line, "three" filling the
    // width exactly. Two lines would be 48 high, more than the box, so the text is cut after the
    // first.
    EXPECT_EQ(text->Layout().lines, (std::vector<std::string>{"one"})) << "24-unit lines: one fits in 30";
    text->SetVerticalOverflow(Text::VerticalOverflow::Overflow);
    // With vertical overflow the box height no longer limits the lines, and all three words come
    // back.
    EXPECT_EQ(text->Layout().lines.size(), 3u);
    engine::World::Instance().Reset();
}
