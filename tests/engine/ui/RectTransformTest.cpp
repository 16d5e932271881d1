/*
 * Checks the rectangles that RectTransform works out from anchors, pivot, position and size.
 * Elements are built under a canvas of 1024 x 2048 units with its lower-left corner at the origin,
 * and their world rectangles are compared with values worked out by hand. The later tests change a
 * parent, a rotation or a scale and read the result straight away, with no canvas update in
 * between.
 */
#include "UiTestSupport.h"

using namespace engine;

namespace {
struct PlacementCase {
    const char* what;
    // Anchors are fractions of the parent and the pivot a fraction of the element. `sizeDelta` is
    // added to the distance between the anchors, so it is the plain size when they coincide.
    glm::vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    UiRect expectedWorld;  // in a 400 x 200 parent whose lower-left corner is at (100, 100)
};
}  // namespace

TEST_F(UiTest, AnchorsPivotAndOffsetsPlaceTheRectangle) {
    // In the top-right case the anchor is (500, 300); the offset puts the element's top-right
    // corner at (490, 295), and taking off 40 x 20 gives (450, 275). With insets the width is 400
    // - 20 = 380, and the centred pivot leaves 10 on each side.
    const PlacementCase cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {40, 20}, {280, 190, 40, 20}},
        {"lower-left pivot at the centre anchor", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {40, 20}, {300, 200, 40, 20}},
        {"top-right corner, offset inwards", {1, 1}, {1, 1}, {1, 1}, {-10, -5}, {40, 20}, {450, 275, 40, 20}},
        {"stretched with insets", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -40}, {110, 120, 380, 160}},
        {"stretched across the top band", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 50}, {100, 250, 400, 50}},
        {"half width from the left", {0, 0}, {0.5f, 1}, {0, 0}, {5, 0}, {0, 0}, {105, 100, 200, 200}},
    };
    Canvas* canvas = MakeCanvas("Canvas");
    GameObject* parent = MakeBox("Parent", canvas, {400, 200});
    // With anchor and pivot both in the lower-left corner, the anchored position is that corner's
    // place in the canvas.
    Rect(parent)->SetAnchors({0, 0}, {0, 0});
    Rect(parent)->SetPivot({0, 0});
    Rect(parent)->SetAnchoredPosition({100, 100});
    for (const auto& c : cases) {
        GameObject* child = MakeBox(c.what, parent, {0, 0});
        RectTransform* rt = Rect(child);
        rt->SetAnchors(c.anchorMin, c.anchorMax);
        rt->SetPivot(c.pivot);
        rt->SetAnchoredPosition(c.anchoredPosition);
        rt->SetSizeDelta(c.sizeDelta);
        UiRect r = rt->WorldRect();
        EXPECT_NEAR(r.x, c.expectedWorld.x, 1e-3) << c.what;
        EXPECT_NEAR(r.y, c.expectedWorld.y, 1e-3) << c.what;
        EXPECT_NEAR(r.width, c.expectedWorld.width, 1e-3) << c.what;
        EXPECT_NEAR(r.height, c.expectedWorld.height, 1e-3) << c.what;
    }
}

TEST_F(UiTest, OffsetsAreTheEdgesRelativeToTheAnchors) {
    Canvas* canvas = MakeCanvas("Canvas");
    RectTransform* rt = Rect(MakeBox("Panel", canvas, {0, 0}));
    rt->StretchToParent();
    rt->SetOffsetMin({10, 20});
    // Measured from the upper-right anchor, so negative values pull the edge inwards: the width is
    // 1024 - 10 - 30.
    rt->SetOffsetMax({-30, -40});
    EXPECT_EQ(rt->OffsetMin(), glm::vec2(10, 20));
    EXPECT_EQ(rt->OffsetMax(), glm::vec2(-30, -40));
    UiRect r = rt->WorldRect();
    EXPECT_NEAR(r.x, 10, 1e-3);
    EXPECT_NEAR(r.y, 20, 1e-3);
    EXPECT_NEAR(r.width, 1024 - 40, 1e-3);
    EXPECT_NEAR(r.height, 2048 - 60, 1e-3);
}

TEST_F(UiTest, ChildrenFollowWhenTheParentResizesOrTheyAreReparented) {
    Canvas* canvas = MakeCanvas("Canvas");
    GameObject* a = MakeBox("A", canvas, {200, 200}, {-300, 0});
    GameObject* b = MakeBox("B", canvas, {400, 400}, {200, 0});
    RectTransform* child = Rect(MakeBox("Child", a, {0, 0}));
    child->StretchToParent();
    EXPECT_NEAR(child->WorldRect().width, 200, 1e-3);

    Rect(a)->SetSizeDelta({300, 100});
    EXPECT_NEAR(child->WorldRect().width, 300, 1e-3);
    EXPECT_NEAR(child->WorldRect().height, 100, 1e-3);

    // With false the child keeps its anchors and offsets, not its place on screen, so it fills B.
    child->GetTransform().SetParent(&b->GetTransform(), false);
    UiRect r = child->WorldRect();
    EXPECT_NEAR(r.Center().x, 512 + 200, 1e-3) << "placed in the new parent's rectangle";
    EXPECT_NEAR(r.width, 400, 1e-3);
}

TEST_F(UiTest, ScaledAndRotatedElementsContainTheRightPoints) {
    Canvas* canvas = MakeCanvas("Canvas");
    RectTransform* rt = Rect(MakeBox("Bar", canvas, {200, 20}));
    // The bar reaches 100 units along its length and 10 across. After the turn, 90 up is inside
    // and 90 sideways is not.
    rt->GetTransform().SetLocalEulerAngles({0, 0, 90});
    EXPECT_TRUE(rt->ContainsWorldPoint({512, 1024 + 90})) << "a tall bar after a quarter turn";
    EXPECT_FALSE(rt->ContainsWorldPoint({512 + 90, 1024}));
    rt->GetTransform().SetLocalEulerAngles({0, 0, 0});
    // Half of 100 is 50, so 40 from the centre is inside and 60 is outside.
    rt->GetTransform().SetLocalScale({0.5f, 1, 1});
    EXPECT_FALSE(rt->ContainsWorldPoint({512 + 60, 1024}));
    EXPECT_TRUE(rt->ContainsWorldPoint({512 + 40, 1024}));
}
