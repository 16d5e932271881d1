/*
 * Checks which object a touch at a screen point lands on when canvases and images overlap. Each
 * test stacks elements around the centre of the screen, asks HitAt for the top one, then changes
 * one property and asks again. The answers depend on sorting between canvases, on hierarchy order
 * inside a canvas, and on the switches and masks that let a touch through.
 */
#include "UiTestSupport.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/UiRaycaster.h"

using namespace engine;

namespace {
// The canvases are updated first, so a change made just before the call counts in the result. Null
// means nothing was hit.
GameObject* HitAt(glm::vec2 p) {
    Canvas::ForceUpdateCanvases();
    return UiRaycaster::RaycastTop(p);
}
const glm::vec2 kCentre{512, 1024};
}  // namespace

TEST_F(UiTest, RaycastTakesTheCanvasDrawnLast) {
    Canvas* high = MakeCanvas("High", "UI", 10);
    Canvas* low = MakeCanvas("Low", "UI", 0);
    // The layer is compared before the order: UiTest lists Effect below UI, so 99 here still loses
    // to 0 there.
    Canvas* effect = MakeCanvas("Effect", "Effect", 99);
    Image* hi = MakeImage("HighImage", high, {100, 100});
    MakeImage("LowImage", low, {100, 100});
    MakeImage("EffectImage", effect, {100, 100});
    EXPECT_EQ(HitAt(kCentre), hi->GetGameObject()) << "layer UI is above Effect, order 10 above 0";

    // Default is the lowest layer, so High's order of 10 no longer helps it.
    high->SetSortingLayerName("Default");
    EXPECT_EQ(HitAt(kCentre)->Name(), "LowImage");
    Canvas* twin = MakeCanvas("Twin", "UI", 0);
    MakeImage("TwinImage", twin, {100, 100});
    EXPECT_EQ(HitAt(kCentre)->Name(), "TwinImage") << "equal sorting: the later canvas is on top";
}

TEST_F(UiTest, RaycastInsideACanvasTakesLaterSiblingsAndChildrenFirst) {
    Canvas* canvas = MakeCanvas("Canvas");
    Image* back = MakeImage("Back", canvas, {300, 300});
    // Covers x from 387 to 437, clear of Front (462 to 562), so the two can be probed apart.
    Image* child = MakeImage("Child", back->GetGameObject(), {50, 50}, {-100, 0});
    Image* front = MakeImage("Front", canvas, {100, 100});
    EXPECT_EQ(HitAt(kCentre), front->GetGameObject());
    EXPECT_EQ(HitAt(kCentre + glm::vec2(-100, 0)), child->GetGameObject()) << "a child draws over its parent";
    // x = 632 is past Front's edge but inside Back, which ends at 662.
    EXPECT_EQ(HitAt(kCentre + glm::vec2(120, 0)), back->GetGameObject());
    EXPECT_EQ(HitAt(kCentre + glm::vec2(400, 0)), nullptr);
    front->GetTransform().SetAsFirstSibling();
    EXPECT_EQ(HitAt(kCentre), back->GetGameObject()) << "now drawn first, so under Back";
}

TEST_F(UiTest, RaycastSkipsWhatDoesNotCatchTouches) {
    Canvas* canvas = MakeCanvas("Canvas");
    Image* back = MakeImage("Back", canvas, {300, 300});
    Image* front = MakeImage("Front", canvas, {100, 100});
    front->SetRaycastTarget(false);
    EXPECT_EQ(HitAt(kCentre), back->GetGameObject()) << "raycast target off";
    front->SetRaycastTarget(true);
    // The alpha stays at zero for the rest of the test; the later hits on Back come from the other
    // switches.
    front->SetAlpha(0.0f);
    EXPECT_EQ(HitAt(kCentre), front->GetGameObject()) << "an invisible image still catches touches";
    front->SetEnabled(false);
    EXPECT_EQ(HitAt(kCentre), back->GetGameObject());
    front->SetEnabled(true);
    auto* group = front->GetGameObject()->AddComponent<CanvasGroup>();
    group->SetBlocksRaycasts(false);
    EXPECT_EQ(HitAt(kCentre), back->GetGameObject()) << "a canvas group that lets touches through";
    group->SetBlocksRaycasts(true);
    canvas->SetRaycastEnabled(false);
    EXPECT_EQ(HitAt(kCentre), nullptr);
}

TEST_F(UiTest, RectMaskClipsTouchesToItsPaddedRectangle) {
    Canvas* canvas = MakeCanvas("Canvas");
    GameObject* maskObj = MakeBox("Mask", canvas, {200, 200});
    auto* mask = maskObj->AddComponent<RectMask2D>();
    // The mask spans y from 924 to 1124, and the padding lowers its top to 1074. The content
    // reaches from 724 to 1324, so at the points below the mask alone decides.
    mask->SetPadding({0, 0, 0, 50});  // 50 off the top
    Image* content = MakeImage("Content", maskObj, {200, 600});
    EXPECT_EQ(HitAt(kCentre), content->GetGameObject());
    EXPECT_EQ(HitAt(kCentre + glm::vec2(0, 150)), nullptr) << "outside the mask";
    EXPECT_EQ(HitAt(kCentre + glm::vec2(0, 70)), nullptr) << "inside the mask but in its padding";
    EXPECT_EQ(HitAt(kCentre + glm::vec2(0, 40)), content->GetGameObject());

    UiRect clip = content->ClipRect();
    EXPECT_NEAR(clip.Max().y, 1024 + 50, 1e-3);
    // Spans y from 1514 to 1534, wholly outside the mask, so it is culled; Content is cut but
    // partly shown.
    Image* far = MakeImage("Far", maskObj, {20, 20}, {0, 500});
    EXPECT_TRUE(far->IsCulled());
    EXPECT_FALSE(content->IsCulled());
}

TEST_F(UiTest, NestedOverrideCanvasSortsOnItsOwn) {
    Canvas* panel = MakeCanvas("Panel", "UI", 5);
    Canvas* popup = MakeCanvas("Popup", "UI", 0);
    MakeImage("PopupImage", popup, {100, 100});
    Canvas* badge = MakeCanvas("Badge", "UI", 20, &panel->GetTransform());
    MakeImage("BadgeImage", badge, {100, 100});
    EXPECT_EQ(HitAt(kCentre)->Name(), "BadgeImage") << "nested without override: drawn with Panel at 5";
    // From here the badge's own order counts, and -1 puts it under Popup's 0 in the same layer.
    badge->SetOverrideSorting(true);
    badge->SetSortingOrder(-1);
    EXPECT_EQ(HitAt(kCentre)->Name(), "PopupImage");
}
