/*
 * Draws the focus outline from plain images: eight bars for a box, or two rings for a round
 * target. Awake builds all the pieces once and leaves the root inactive. Show records the target,
 * and Place does the rest each time it is called: it copies the target canvas's settings, converts
 * the target's world rectangle to this canvas's units, picks box or ring and positions the pieces.
 * Show and Place thus work as a pair, and a new target is not visible until Place has run.
 */
#include "ui/FocusFrame.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "ui/CircleImage.h"

namespace dravo {
namespace {

using engine::UiRect;

// The home screen's gold over a deep indigo edge, so the outline shows on cyan, gold and dark alike.
constexpr engine::Color kGold{1.0f, 0.82f, 0.28f, 1.0f};
constexpr engine::Color kEdge{0.05f, 0.04f, 0.13f, 0.9f};
constexpr float kEdgeWidth = 2.0f;

// In front of every panel, the ones shown on top included.
constexpr int kSortingOrder = 30000;

// Growing {10, 10, 50, 20} by 15 gives {-5, -5, 80, 50}: the centre stays and each side moves out.
UiRect Grow(const UiRect& r, float by) { return {r.x - by, r.y - by, r.width + 2 * by, r.height + 2 * by}; }

void Put(engine::RectTransform* rt, glm::vec2 min, glm::vec2 size) {
    rt->SetAnchoredPosition(min);
    // An outline wider than a tiny rectangle must not produce a negative size.
    rt->SetSizeDelta(glm::max(size, glm::vec2(0.0f)));
}

// Top, bottom, left and right bars of an outline of width w inside the rectangle.
void Outline(engine::RectTransform* const* bars, const UiRect& r, float w) {
    // y grows upwards, so the top bar starts one width below the upper edge. The side bars run the
    // full height and overlap the other two at the corners.
    Put(bars[0], {r.x, r.y + r.height - w}, {r.width, w});
    Put(bars[1], {r.x, r.y}, {r.width, w});
    Put(bars[2], {r.x, r.y}, {w, r.height});
    Put(bars[3], {r.x + r.width - w, r.y}, {w, r.height});
}

// Fills the parent, with the pivot at its lower left corner, so that pieces inside can be placed
// in the canvas's own coordinates.
engine::RectTransform* Stretch(engine::GameObject* obj) {
    engine::RectTransform* rt = engine::RectTransform::Ensure(obj);
    rt->SetAnchors({0, 0}, {1, 1});
    rt->SetPivot({0, 0});
    rt->SetSizeDelta({0, 0});
    rt->SetAnchoredPosition({0, 0});
    return rt;
}

}  // namespace

FocusFrame* FocusFrame::Create() {
    engine::GameObject* obj = engine::GameObject::Create("FocusFrame");
    return obj->AddComponent<FocusFrame>();
}

engine::RectTransform* FocusFrame::Bar(const char* name, engine::Transform* parent, bool dark) {
    engine::GameObject* bar = engine::GameObject::Create(name, parent);
    engine::RectTransform* rt = engine::RectTransform::Ensure(bar);
    // Anchor and pivot both sit at the lower left, so the anchored position is the bar's own
    // corner, as Put and Outline expect.
    rt->SetAnchors({0, 0}, {0, 0});
    rt->SetPivot({0, 0});
    auto* image = bar->AddComponent<engine::Image>();
    image->SetColor(dark ? kEdge : kGold);
    // The frame lies in front of the target and would otherwise take its touches.
    image->SetRaycastTarget(false);
    return rt;
}

void FocusFrame::Awake() {
    engine::GameObject* root = GetGameObject();
    engine::RectTransform::Ensure(root);
    m_Canvas = root->AddComponent<engine::Canvas>();
    m_Canvas->SetRaycastEnabled(false);
    m_Canvas->SetOverrideSorting(true);
    m_Canvas->SetSortingOrder(kSortingOrder);
    m_Box = engine::GameObject::Create("FocusBox", &root->GetTransform());
    Stretch(m_Box);
    // Names of their own, so that a script's element names never pick a piece of the frame.
    static const char* kNames[] = {"FocusEdgeTop", "FocusEdgeBottom", "FocusEdgeLeft", "FocusEdgeRight",
                                   "FocusTop",     "FocusBottom",     "FocusLeft",     "FocusRight"};
    for (int i = 0; i < 8; ++i) m_Bars[i] = Bar(kNames[i], &m_Box->GetTransform(), i < 4);
    m_Ring = engine::GameObject::Create("FocusRing", &root->GetTransform());
    Stretch(m_Ring);
    for (int i = 0; i < 2; ++i) {
        engine::RectTransform* rt = Bar(i == 0 ? "FocusEdgeRing" : "FocusGoldRing", &m_Ring->GetTransform(), i == 0);
        // CircleImage draws around the pivot, so a centred pivot lets Place set the ring's
        // position to the target's centre.
        rt->SetPivot({0.5f, 0.5f});
        auto* circle = rt->GetGameObject()->AddComponent<Ostrand::CircleImage>();
        circle->fill = false;
        // The dark ring is 7 + 2 * 2 = 11 units thick against the gold's 7, so 2 units of it show
        // on either side.
        circle->thickness = i == 0 ? kWidth + 2 * kEdgeWidth : kWidth;
        circle->segements = 72;
        m_Rings[i] = rt;
    }
    root->SetActive(false);
}

bool FocusFrame::Shown() const { return m_Target && GetGameObject()->ActiveSelf(); }

void FocusFrame::Show(engine::GameObject* target) {
    m_Target = target;
    if (!target) GetGameObject()->SetActive(false);
}

void FocusFrame::Place() {
    engine::RectTransform* targetRt = m_Target ? engine::RectTransform::Of(m_Target) : nullptr;
    engine::Canvas* source = targetRt ? engine::Canvas::Find(m_Target) : nullptr;
    if (source) source = source->RootCanvas();
    // The target is kept when the frame is hidden here, so a later Place shows it again once the
    // target is active.
    if (!source || m_Target->IsDestroyed() || !m_Target->ActiveInHierarchy()) {
        GetGameObject()->SetActive(false);
        return;
    }
    // Drawn the way the target's panel is drawn, at its scale, so an outline width is the same on
    // every screen size.
    engine::GameObject* root = GetGameObject();
    root->SetActive(true);
    root->SetLayer(source->GetGameObject()->Layer());
    m_Canvas->SetRenderMode(source->Mode());
    m_Canvas->SetWorldCameraName(source->WorldCameraName());
    m_Canvas->SetPlaneDistance(source->PlaneDistance());
    m_Canvas->SetSortingLayerName(source->SortingLayerName());
    m_Canvas->SetScaleFactor(source->ScaleFactor());
    // The mode, camera and scale just copied have to take effect before the scale and origin are
    // read below.
    m_Canvas->UpdateCanvas();

    const float scale = m_Canvas->ScaleFactor();
    const UiRect world = targetRt->WorldRect();
    const glm::vec2 origin = m_Canvas->Rect()->WorldRect().Min();
    // With origin 100 and scale 2, a world x of 300 and width of 80 become 100 and 40 in canvas
    // units.
    const UiRect local{(world.x - origin.x) / scale, (world.y - origin.y) / scale, world.width / scale,
                       world.height / scale};
    const float longest = std::max(local.width, local.height);
    // A CircleImage target gets the ring if its sides differ by at most a tenth of the longer one:
    // 100 by 91 is round, 100 by 85 gets the box.
    m_Round = m_Target->GetComponent<Ostrand::CircleImage>() && longest > 0 &&
              std::fabs(local.width - local.height) <= 0.1f * longest;
    m_Box->SetActive(!m_Round);
    m_Ring->SetActive(m_Round);
    UiRect outer = Grow(local, kGap + kWidth + kEdgeWidth);
    if (m_Round) {
        for (int i = 0; i < 2; ++i) {
            // For a 100 unit button the dark ring is 134 across and the gold 130, so the gold's
            // inner edge lies 8 units, kGap, outside the button.
            float diameter = longest + 2 * (kGap + kWidth + (i == 0 ? kEdgeWidth : 0.0f));
            m_Rings[i]->SetAnchoredPosition(local.Center());
            m_Rings[i]->SetSizeDelta({diameter, diameter});
        }
    } else {
        // The dark bars reach from 17 down to 6 units outside the element and the gold ones from
        // 15 to 8, the same 2 unit edge as on the rings.
        Outline(m_Bars, outer, kWidth + 2 * kEdgeWidth);
        Outline(m_Bars + 4, Grow(local, kGap + kWidth), kWidth);
    }
    m_Canvas->UpdateCanvas();
    // Back from canvas units to world coordinates, the reverse of the conversion above.
    m_Placed = {outer.x * scale + origin.x, outer.y * scale + origin.y, outer.width * scale, outer.height * scale};
}

}  // namespace dravo
