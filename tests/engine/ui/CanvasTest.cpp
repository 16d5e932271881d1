/*
 * Checks how a root canvas takes its scale and rect from the screen size, how canvases sort for
 * drawing, and that an idle canvas leaves its transforms alone. The tests build canvases with the
 * UiTest helpers and bring them up to date before reading results, either with UpdateCanvas
 * directly or by running frames. The screen size is a UiScreen override, and a canvas picks up a
 * new one at its next update.
 */
#include "UiTestSupport.h"

using namespace engine;

namespace {
// expectedScale is screen units per canvas unit, so a canvas measures screen / expectedScale in
// its own units.
struct ScalerCase {
    glm::vec2 screen;
    float match;
    float expectedScale;
};
}  // namespace

TEST_F(UiTest, CanvasScalerMatchesWidthOrHeight) {
    // Expected scales are for a 1024x2048 reference. At match 0.5 the two ratios blend as a
    // geometric mean: sqrt(1.0547 * 0.9375) = 0.9944. A plain average would give 0.9961, which the
    // 1e-4 tolerance rejects.
    const ScalerCase cases[] = {
        {{1080, 1920}, 0.0f, 1080.0f / 1024.0f},  // width governs
        {{1080, 1920}, 1.0f, 1920.0f / 2048.0f},  // height governs
        {{1080, 1920}, 0.5f, std::sqrt(1080.0f / 1024.0f * 1920.0f / 2048.0f)},
        {{512, 1024}, 0.0f, 0.5f},
        {{2048, 2048}, 1.0f, 1.0f},
    };
    for (const auto& c : cases) {
        UiScreen::SetSizeOverride(c.screen);
        Canvas* canvas = MakeCanvas("Canvas");
        auto* scaler = canvas->GetGameObject()->AddComponent<CanvasScaler>();
        scaler->SetReferenceResolution({1024, 2048});
        scaler->SetMatchWidthOrHeight(c.match);
        canvas->UpdateCanvas();
        EXPECT_NEAR(canvas->ScaleFactor(), c.expectedScale, 1e-4) << c.screen.x << "x" << c.screen.y << " m" << c.match;
        EXPECT_NEAR(canvas->Width(), c.screen.x / c.expectedScale, 1e-2);
        EXPECT_NEAR(canvas->Height(), c.screen.y / c.expectedScale, 1e-2);
        // The canvas covers the screen exactly, whatever its scale.
        UiRect r = canvas->Rect()->WorldRect();
        EXPECT_NEAR(r.x, 0, 1e-2);
        EXPECT_NEAR(r.y, 0, 1e-2);
        EXPECT_NEAR(r.width, c.screen.x, 1e-2);
        EXPECT_NEAR(r.height, c.screen.y, 1e-2);
        // Destroyed at once so that each case runs with a single canvas.
        GameObject::DestroyImmediate(canvas->GetGameObject());
    }
}

TEST_F(UiTest, MatchWeightIsClampedAndTheCanvasFollowsAScreenChangeAtTheFrameEnd) {
    Canvas* canvas = MakeCanvas("Canvas");
    auto* scaler = canvas->GetGameObject()->AddComponent<CanvasScaler>();
    // 7 is stored as 1, so height alone governs: the 1024-high screen gives scale 0.5, and 1024 /
    // 0.5 is the height of 2048 expected below.
    scaler->SetMatchWidthOrHeight(7.0f);
    EXPECT_EQ(scaler->MatchWidthOrHeight(), 1.0f);
    UiScreen::SetSizeOverride(glm::vec2(512, 1024));
    Frames(1);
    EXPECT_NEAR(canvas->ScaleFactor(), 0.5f, 1e-5);
    EXPECT_NEAR(canvas->Height(), 2048, 1e-2);
}

TEST_F(UiTest, ARootCanvasUnderAPlainParentStillCoversTheScreen) {
    GameObject* root = GameObject::Create("UIRoot");
    // If the parent's offset or its scale of 2 reached the canvas, the rect would be shifted and
    // twice as wide.
    root->GetTransform().SetLocalPosition({50, -20, 3});
    root->GetTransform().SetLocalScale({2, 2, 2});
    Canvas* canvas = MakeCanvas("Panel", "UI", 5, &root->GetTransform());
    EXPECT_TRUE(canvas->IsRootCanvas());
    UiRect r = canvas->Rect()->WorldRect();
    EXPECT_NEAR(r.x, 0, 1e-2);
    EXPECT_NEAR(r.y, 0, 1e-2);
    EXPECT_NEAR(r.width, 1024, 1e-2);
}

TEST_F(UiTest, CanvasesSortByLayerThenOrderThenHierarchy) {
    Canvas* top = MakeCanvas("Top", "TopUI", -5);
    Canvas* ui10 = MakeCanvas("Ui10", "UI", 10);
    Canvas* ui0a = MakeCanvas("Ui0a", "UI", 0);
    Canvas* ui0b = MakeCanvas("Ui0b", "UI", 0);
    Canvas* unknown = MakeCanvas("Unknown", "NoSuchLayer", 3);  // sorts with Default
    Canvas* nested = MakeCanvas("Nested", "Default", 0, &ui10->GetTransform());
    Canvas* nestedOverride = MakeCanvas("NestedOverride", "TopUI", 1, &ui0a->GetTransform());
    nestedOverride->SetOverrideSorting(true);
    std::vector<Canvas*> sorted = Canvas::SortedCanvases();
    // The layer outranks the order, so Top comes after Ui10 despite its -5. Ui0a and Ui0b tie on
    // both and keep their hierarchy order. Nested is absent because it does not override sorting.
    EXPECT_EQ(sorted, (std::vector<Canvas*>{unknown, ui0a, ui0b, ui10, top, nestedOverride}));
    EXPECT_EQ(nested->SortingCanvas(), ui10) << "a nested canvas draws with its parent";
    EXPECT_EQ(nested->SortingLayerOrder(), SortingLayers::Order("UI"));
}

TEST_F(UiTest, AnIdleCanvasLeavesItsTransformsUntouched) {
    // Renderers skip unchanged transforms by their version; the per-frame canvas update must not
    // bump it when nothing moved.
    Canvas* canvas = MakeCanvas("Canvas");
    canvas->GetGameObject()->AddComponent<CanvasScaler>();
    Image* image = MakeImage("Image", canvas, {100, 100}, {10, 20});
    // One frame lets the first layout finish, so the version read next is a settled one.
    Frames(1);
    unsigned before = image->GetTransform().Version();
    Frames(3);
    EXPECT_EQ(image->GetTransform().Version(), before);
    Rect(image)->SetAnchoredPosition({11, 20});
    EXPECT_NE(image->GetTransform().Version(), before);
}
