/*
 * Turns requests to tap, drag, scroll and type into a queue of small steps and feeds them to Input
 * over the following frames. The public calls work out screen positions at once and go through
 * Enqueue, which also keeps two hooks registered with the World. OnFrameEnd takes touch steps and
 * OnFrameStart takes the rest; both look only at the front of the one queue, so neither can
 * overtake the other. m_Down, m_Last and m_Held remember what is pressed, so that Cancel and the
 * destructor can release it. Lookup by name is separate and static, and walks the canvases from
 * front to back.
 */
#include "engine/ui/UIDriver.h"

#include <algorithm>
#include <vector>

#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRaycaster.h"
#include "engine/ui/UiScreen.h"

namespace engine {
namespace {

// Used by CanvasScale only when no root canvas outside world space exists.
constexpr float kReferenceWidth = 1024.0f, kReferenceHeight = 2048.0f;

struct Segment {
    std::string name;
    std::string text;
    // Set by an opening bracket, so a segment with brackets asks for a text even when nothing
    // stands between them.
    bool byText = false;
};

std::string Trim(const std::string& s) {
    size_t a = s.find_first_not_of(" \t"), b = s.find_last_not_of(" \t");
    return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

// "A/B[some text]/C": slashes inside brackets belong to the text.
std::vector<Segment> ParsePath(const std::string& path) {
    // "List/Cell[A/B]" gives the segment List, then Cell with the text "A/B". The last segment is
    // pushed after the loop, so the result has at least one entry, and a trailing slash adds one
    // with an empty name.
    std::vector<Segment> out;
    Segment cur;
    bool inText = false;
    for (char c : path) {
        if (inText) {
            if (c == ']') inText = false;
            else cur.text += c;
        } else if (c == '[') {
            inText = true;
            cur.byText = true;
        } else if (c == '/') {
            out.push_back(cur);
            cur = {};
        } else {
            cur.name += c;
        }
    }
    out.push_back(cur);
    return out;
}

bool ShowsText(GameObject* obj, const std::string& text) {
    std::vector<Text*> texts;
    obj->GetComponentsInChildren(texts);
    for (Text* shown : texts)
        if (shown->IsActiveAndEnabled() && Trim(shown->DisplayText()) == text) return true;
    return false;
}

bool Matches(GameObject* obj, const Segment& s) {
    // The name is compared first, which spares most nodes the search for texts below them.
    return obj->Name() == s.name && (!s.byText || ShowsText(obj, Trim(s.text)));
}

// Depth first below (and with) obj: the first node that matches the path from segment i on.
GameObject* FindPath(GameObject* obj, const std::vector<Segment>& path, size_t i, bool includeSelf) {
    // An inactive or destroyed node ends the search for its whole subtree.
    if (!obj->ActiveInHierarchy() || obj->IsDestroyed()) return nullptr;
    // After a match the next segment is sought strictly below, so "A/A" needs two nested nodes. If
    // that fails, or the last node matched is not visible, the search goes on among the children
    // with the same segment, so an early dead end does not hide a later match.
    if (includeSelf && Matches(obj, path[i])) {
        if (i + 1 == path.size()) {
            if (UIDriver::IsVisible(obj)) return obj;
        } else if (GameObject* hit = FindPath(obj, path, i + 1, false)) {
            return hit;
        }
    }
    for (Transform* c : obj->GetTransform().Children())
        if (GameObject* hit = FindPath(c->GetGameObject(), path, i, true)) return hit;
    return nullptr;
}

// Overlap along both axes; a rectangle without width or height is a line or point that must lie inside.
bool Overlaps(const UiRect& a, const UiRect& b) {
    for (int axis = 0; axis < 2; ++axis) {
        float lo = std::max(a.Min()[axis], b.Min()[axis]), hi = std::min(a.Max()[axis], b.Max()[axis]);
        // The size tested is that of a, so the element goes first and the screen or mask second.
        // On a screen 1000 wide, an element from 1000 to 1100 only touches the edge and is out,
        // while one of zero width at 1000 is in.
        if (a.Size()[axis] > 0 ? hi <= lo : hi < lo) return false;
    }
    return true;
}

}  // namespace

UIDriver::UIDriver(int pointerId) : m_PointerId(pointerId) {}

UIDriver::~UIDriver() {
    World& w = World::Instance();
    // Both hooks capture this, so they must not outlive the driver.
    if (m_Hook) w.RemoveLateFrameHook(m_Hook);
    if (m_InputHook) w.RemoveInputHook(m_InputHook);
    if (m_Down) Input::PointerUp(m_PointerId, m_Last);  // never leave a finger on the screen
    if (m_Held != engine::Key::None) Input::KeyChanged(m_Held, false);
}

bool UIDriver::Busy() const {
    // A world reset drops the frame hooks, and with them whatever was still queued.
    World& w = World::Instance();
    return !m_Steps.empty() && m_Hook && w.HasLateFrameHook(m_Hook) && m_InputHook && w.HasInputHook(m_InputHook);
}

GameObject* UIDriver::Find(const std::string& name) {
    std::vector<Segment> path = ParsePath(name);
    if (path.empty() || path.front().name.empty()) return nullptr;
    auto canvases = Canvas::SortedCanvases();
    // Sorted canvases run from back to front in drawing order, hence the reverse walk.
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it)
        if (GameObject* hit = FindPath((*it)->GetGameObject(), path, 0, true)) return hit;
    return nullptr;
}

bool UIDriver::IsVisible(const GameObject* obj) {
    if (!obj || obj->IsDestroyed() || !obj->ActiveInHierarchy()) return false;
    RectTransform* rt = RectTransform::Of(obj);
    Canvas* canvas = Canvas::Find(obj);
    if (!rt || !canvas || !canvas->IsActiveAndEnabled()) return false;
    if (CanvasGroup::EffectiveAlpha(obj) <= 0.001f) return false;
    UiRect world = rt->WorldRect(), local = rt->Rect();
    for (int axis = 0; axis < 2; ++axis)
        if (local.Size()[axis] > 0 && world.Size()[axis] <= 1e-4f) return false;  // scaled to nothing
    glm::vec2 screen = UiScreen::Size();
    if (!Overlaps(world, UiRect::FromMinMax(glm::vec2(0.0f), screen))) return false;
    // Starts at the parent: a mask on the element itself does not count against it.
    for (const Transform* t = obj->GetTransform().GetParent(); t; t = t->GetParent())
        for (auto& c : t->GetGameObject()->Components())
            if (auto* mask = dynamic_cast<RectMask2D*>(c.get());
                mask && mask->IsActiveAndEnabled() && !Overlaps(world, mask->ClipRect()))
                return false;
    return true;
}

glm::vec2 UIDriver::ScreenCenter(const GameObject* obj) {
    RectTransform* rt = RectTransform::Of(obj);
    return rt ? rt->WorldCenter() : glm::vec2(0.0f);
}

bool UIDriver::IsTappable(const GameObject* obj) {
    if (!obj || !RectTransform::Of(obj) || !obj->ActiveInHierarchy()) return false;
    // Brings the layout up to date first, since both the centre and the raycast depend on it.
    Canvas::ForceUpdateCanvases();
    GameObject* top = UiRaycaster::RaycastTop(ScreenCenter(obj));
    // A hit on a descendant counts too, such as a label drawn over its button.
    return top && top->GetTransform().IsChildOf(&obj->GetTransform());
}

float UIDriver::CanvasScale() {
    auto canvases = Canvas::SortedCanvases();
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it)
        if ((*it)->IsRootCanvas() && (*it)->Mode() != Canvas::RenderMode::WorldSpace) return (*it)->ScaleFactor();
    glm::vec2 screen = UiScreen::Size();
    // The smaller ratio keeps the whole reference area on the screen. At 1080 x 1920 the ratios
    // are about 1.05 and 0.94, so 0.94 is returned.
    return std::min(screen.x / kReferenceWidth, screen.y / kReferenceHeight);
}

bool UIDriver::Tap(GameObject* obj) {
    if (!obj || obj->IsDestroyed() || !obj->ActiveInHierarchy() || !RectTransform::Of(obj)) {
        Log::Warning("UIDriver: nothing to tap");
        return false;
    }
    Canvas::ForceUpdateCanvases();
    // The point is fixed now; if the element moves before the steps are fed, the tap does not
    // follow it.
    TapAt(ScreenCenter(obj));
    return true;
}

bool UIDriver::Tap(const std::string& name) {
    GameObject* obj = Find(name);
    if (!obj) {
        Log::Warning("UIDriver: no element named " + name);
        return false;
    }
    return Tap(obj);
}

void UIDriver::TapAt(glm::vec2 p) {
    // Press and lift are fed at the ends of two different frames, as OnFrameEnd takes one touch
    // step per call.
    Enqueue(Step::At(Step::Kind::Down, p));
    Enqueue(Step::At(Step::Kind::Up, p));
}

void UIDriver::Drag(glm::vec2 from, glm::vec2 to, int frames) {
    // At least one move is queued, which also keeps the division below from dividing by zero. From
    // 0 to 100 over 4 frames the moves go to 25, 50, 75 and 100, and with press and lift the drag
    // takes six frames.
    frames = std::max(frames, 1);
    Enqueue(Step::At(Step::Kind::Down, from));
    for (int i = 1; i <= frames; ++i) Enqueue(Step::At(Step::Kind::Move, from + (to - from) * (static_cast<float>(i) / frames)));
    Enqueue(Step::At(Step::Kind::Up, to));
}

bool UIDriver::Drag(GameObject* obj, glm::vec2 delta, int frames) {
    if (!obj || obj->IsDestroyed() || !obj->ActiveInHierarchy() || !RectTransform::Of(obj)) return false;
    Canvas::ForceUpdateCanvases();
    glm::vec2 c = ScreenCenter(obj);
    Drag(c, c + delta, frames);
    return true;
}

bool UIDriver::Scroll(GameObject* obj, glm::vec2 delta) {
    if (!obj || obj->IsDestroyed() || !obj->ActiveInHierarchy() || !RectTransform::Of(obj)) return false;
    Canvas::ForceUpdateCanvases();
    ScrollAt(ScreenCenter(obj), delta);
    return true;
}

void UIDriver::ScrollAt(glm::vec2 p, glm::vec2 delta) {
    Step s = Step::At(Step::Kind::Scroll, p);
    s.delta = delta;
    Enqueue(s);
}

void UIDriver::Type(const std::string& utf8) {
    Step s = Step::At(Step::Kind::Text);
    s.text = utf8;
    Enqueue(s);
}

void UIDriver::Paste(const std::string& utf8) {
    Step s = Step::At(Step::Kind::Paste);
    s.text = utf8;
    Enqueue(s);
}

void UIDriver::Compose(const std::string& utf8, int cursor) {
    Step s = Step::At(Step::Kind::Compose);
    s.text = utf8;
    s.cursor = cursor;
    Enqueue(s);
}

void UIDriver::Key(engine::Key key) {
    // None also marks "no key held" in m_Held, so it can't be played as a key.
    if (key == engine::Key::None) return;
    Step down = Step::At(Step::Kind::KeyDown);
    down.key = key;
    Enqueue(down);
    Step up = Step::At(Step::Kind::KeyUp);
    up.key = key;
    Enqueue(up);
}

bool UIDriver::Key(const std::string& name) {
    engine::Key key = KeyFromName(name);
    if (key == engine::Key::None) return false;
    Key(key);
    return true;
}

void UIDriver::Cancel() {
    // This drops any lift or key release still queued, so both are sent directly below. The hooks
    // stay registered and do nothing while the queue is empty.
    m_Steps.clear();
    if (m_Down) Input::PointerUp(m_PointerId, m_Last);
    m_Down = false;
    if (m_Held != engine::Key::None) Input::KeyChanged(m_Held, false);
    m_Held = engine::Key::None;
}

void UIDriver::Enqueue(Step s) {
    World& w = World::Instance();
    // Hooks are checked on each call because a world reset drops them while the stored ids stay
    // non-zero.
    if (!m_Hook || !w.HasLateFrameHook(m_Hook)) m_Hook = w.AddLateFrameHook([this](float) { OnFrameEnd(); });
    if (!m_InputHook || !w.HasInputHook(m_InputHook))
        m_InputHook = w.AddInputHook([this](float) { OnFrameStart(); });
    m_Steps.push_back(std::move(s));
}

void UIDriver::OnFrameEnd() {
    // A key, text or wheel step at the front holds back the touches behind it until OnFrameStart
    // has fed it.
    if (m_Steps.empty() || !m_Steps.front().Touch()) return;
    Step s = m_Steps.front();
    m_Steps.pop_front();
    // Kept for Cancel and the destructor, which lift the finger where it last was.
    m_Last = s.position;
    switch (s.kind) {
        case Step::Kind::Down:
            Input::PointerDown(m_PointerId, s.position);
            m_Down = true;
            break;
        case Step::Kind::Move: Input::PointerMove(m_PointerId, s.position); break;
        case Step::Kind::Up:
            Input::PointerUp(m_PointerId, s.position);
            m_Down = false;
            break;
        default: break;
    }
}

void UIDriver::OnFrameStart() {
    // Text and wheel steps in a row go in one frame, as a keyboard's burst would; a key is held for
    // one frame, so its release waits for the next.
    bool pressed = false;
    // Stops at the first touch step, which waits for the end of the frame, and everything queued
    // after it waits too.
    while (!m_Steps.empty() && !m_Steps.front().Touch()) {
        Step& s = m_Steps.front();
        // Two keys in a row overlap by a frame boundary: the first goes down in frame 1, its
        // release and the second press come in frame 2, and the second release in frame 3.
        if (s.kind == Step::Kind::KeyUp && pressed) return;
        if (s.kind == Step::Kind::KeyDown && pressed) return;
        switch (s.kind) {
            case Step::Kind::Scroll: Input::Scroll(s.position, s.delta); break;
            case Step::Kind::Text: Input::TextTyped(s.text); break;
            case Step::Kind::Paste: Input::TextPasted(s.text); break;
            case Step::Kind::Compose: Input::TextComposing(s.text, s.cursor); break;
            case Step::Kind::KeyDown:
                // A keyboard types the space it presses.
                if (s.key == engine::Key::Space && Input::TextInputActive()) Input::TextTyped(" ");
                Input::KeyChanged(s.key, true);
                // Remembered until the release is fed, so a cancel in between can let the key go.
                m_Held = s.key;
                pressed = true;
                break;
            case Step::Kind::KeyUp:
                Input::KeyChanged(s.key, false);
                m_Held = engine::Key::None;
                break;
            default: break;
        }
        m_Steps.pop_front();
    }
}

}  // namespace engine
