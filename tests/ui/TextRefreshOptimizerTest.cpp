/*
 * Checks a component that switches off unused text features, limits how often the text's mesh is
 * rebuilt and can freeze the text for good. Make builds a label with a rich-text string, a red
 * colour and a gradient, and lets the optimizer see them when the object is activated. Rebuilds
 * are measured by how far the text's dirty version moves over a number of frames. The label
 * members always refer to the label made last.
 */
#include "engine/ui/RectMask2D.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTestSupport.h"
#include "ui/TextRefreshOptimizer.h"

using namespace dravo;

namespace {

class TextRefreshOptimizerTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        canvas = MakeCanvas("Canvas", "UI");
    }
    TextRefreshOptimizer* Make(engine::GameObject* parent, nlohmann::json settings = nlohmann::json::object(),
                               glm::vec2 pos = {0, 0}) {
        engine::GameObject* obj = MakeBox("Label", parent, {200, 40}, pos);
        // Inactive until the text, colour and gradient are set, so the optimizer records the
        // finished look as the one to return to.
        obj->SetActive(false);
        // Overwrites the members on each call, so after a second Make the checks on text and
        // gradient concern the new label.
        text = obj->AddComponent<engine::Text>();
        text->SetText("<b>1200</b>");
        text->SetColor({1, 0, 0, 1});
        gradient = obj->AddComponent<TextVertexGradient>();
        gradient->enableVertexGradient = true;
        gradient->colorGradient.topLeft = {0, 1, 0, 1};
        auto* o = obj->AddComponent<TextRefreshOptimizer>(settings);
        obj->SetActive(true);
        return o;
    }
    // Mesh rebuilds of the text over n frames.
    unsigned RebuildsOver(int frames) {
        unsigned before = text->DirtyVersion();
        Frames(frames);
        return text->DirtyVersion() - before;
    }

    engine::Canvas* canvas = nullptr;
    engine::Text* text = nullptr;
    TextVertexGradient* gradient = nullptr;
};

}  // namespace

TEST_F(TextRefreshOptimizerTest, TrimsWhatTheTextDoesNotUseAndRemembersItsLook) {
    TextRefreshOptimizer* o = Make(canvas->GetGameObject());
    EXPECT_FALSE(text->RichTextEnabled());
    EXPECT_FALSE(text->RaycastTarget());
    EXPECT_FALSE(gradient->enableVertexGradient);
    EXPECT_FLOAT_EQ(o->GetOriginalColor().r, 1.0f);
    EXPECT_FLOAT_EQ(o->GetOriginalVertexGradient().topLeft.g, 1.0f);

    // With optimization off, the same label keeps its rich text, its raycast target and its
    // gradient.
    TextRefreshOptimizer* kept = Make(canvas->GetGameObject(), {{"enableOptimization", false}});
    EXPECT_TRUE(text->RichTextEnabled());
    EXPECT_TRUE(text->RaycastTarget());
    EXPECT_TRUE(gradient->enableVertexGradient);
    EXPECT_FALSE(kept->IsStatic());
}

TEST_F(TextRefreshOptimizerTest, RebuildsAtItsIntervalAndOnlyWhileVisible) {
    Make(canvas->GetGameObject());
    Frames(1);
    // Sixty frames are one second, so a 0.1 s interval gives about ten rebuilds; the lower bound
    // of 8 leaves room for intervals that end a frame late.
    unsigned visible = RebuildsOver(60);
    EXPECT_GE(visible, 8u);
    EXPECT_LE(visible, 10u) << "every 0.1 s, not every frame";

    // Outside its mask: once the visibility check has run, nothing more is rebuilt.
    engine::GameObject* window = MakeBox("Window", canvas, {100, 100});
    window->AddComponent<engine::RectMask2D>();
    // The label is 40 high and centred 600 above a window that reaches only 50 up, so no part of
    // it is inside the mask.
    Make(window, nlohmann::json::object(), {0, 600});
    Frames(31);
    EXPECT_EQ(RebuildsOver(60), 0u);

    // The same hidden place with the visibility rule off, which shows that the zero above comes
    // from that rule and not from the mask itself.
    Make(window, {{"onlyUpdateWhenVisible", false}}, {0, 600});
    Frames(31);
    EXPECT_GE(RebuildsOver(60), 8u);
}

TEST_F(TextRefreshOptimizerTest, SettersRebuildAndStaticTextsStopWithTheirOriginalLook) {
    TextRefreshOptimizer* o = Make(canvas->GetGameObject(), {{"disableVertexGradient", false}});
    unsigned v = text->DirtyVersion();
    o->SetText("1300");
    EXPECT_EQ(text->GetText(), "1300");
    EXPECT_GT(text->DirtyVersion(), v);
    EXPECT_FLOAT_EQ(text->GetColor().r, 1.0f) << "the colour survives a new text";
    EXPECT_TRUE(gradient->enableVertexGradient);

    o->SetColor({0, 0, 1, 1});
    VertexGradient g;
    g.bottomRight = {0.5f, 0.5f, 0.5f, 1};
    o->SetVertexGradient(g);
    EXPECT_FLOAT_EQ(gradient->colorGradient.bottomRight.r, 0.5f);
    EXPECT_FLOAT_EQ(text->GetColor().b, 1.0f);

    // Read again so that the rise checked below is due to MarkAsStatic and not to the setters
    // before it.
    v = text->DirtyVersion();
    o->MarkAsStatic();
    EXPECT_TRUE(o->IsStatic());
    EXPECT_FALSE(o->Enabled());
    EXPECT_GT(text->DirtyVersion(), v);
    // The text was blue just before, so red shows that freezing restores the recorded colour; the
    // gradient's green corner returns the same way.
    EXPECT_FLOAT_EQ(text->GetColor().r, 1.0f);
    EXPECT_FLOAT_EQ(text->GetColor().b, 0.0f);
    EXPECT_FLOAT_EQ(gradient->colorGradient.topLeft.g, 1.0f);
    EXPECT_EQ(RebuildsOver(30), 0u);
}
