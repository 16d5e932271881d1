/*
 * Moves a keyboard focus over the buttons of the open panels. OnFrameStart notes which panel may
 * receive keys; Update then settles which panel and element hold the focus, turns arrows into
 * Move, Enter or Space into Confirm and Escape into Back, and hands the result to the frame, which
 * OnFrameEnd places. m_KeysOn says whether the frame shows: touches and scrolling turn it off,
 * keys turn it on. The focus is a raw pointer, so Forget clears it when an object is destroyed. Of
 * several enabled navigators, the one enabled last does the work.
 */
#include "ui/FocusNavigator.h"

#include <algorithm>
#include <iterator>
#include <limits>

#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "ui/FocusFrame.h"
#include "ui/FocusTargets.h"
#include "ui/UIButton.h"
#include "ui/UIManager.h"

namespace dravo {
namespace {

using engine::GameObject;
using engine::Input;
using engine::Key;

// The enabled navigators in the order they were enabled; the last is Current.
std::vector<FocusNavigator*>& Navigators() {
    static std::vector<FocusNavigator*> n;
    return n;
}

// A map keeps its nodes in place, so a pointer from KeysOf survives later registrations;
// registering the same name again changes the entry it points to.
std::map<std::string, FocusNavigator::PanelKeys>& Keys() {
    static std::map<std::string, FocusNavigator::PanelKeys> k;
    return k;
}

const std::vector<std::string> kDefaultBack = {"CloseBtn", "m_CloseBtn"};

bool Overlay(const UIBasePanel* p) {
    const FocusNavigator::PanelKeys* k = FocusNavigator::KeysOf(p->UIName());
    return k && k->overlay;
}

// The open panels that take part, back to front: those on the stack and those shown on top of
// everything (a closing panel has left the stack already).
std::vector<UIBasePanel*> OpenPanels() {
    std::vector<UIBasePanel*> out;
    UIManager* mgr = UIManager::IsDestroyed() ? nullptr : UIManager::Instance();
    if (!mgr) return out;
    auto& stack = UIManager::m_BasePanels;
    for (auto& [type, panel] : UIManager::m_PanelDics) {
        if (!panel || !mgr->IsOpen(panel.get()) || !panel->PanelRoot() || !panel->PanelRoot()->ActiveInHierarchy())
            continue;
        // A panel that isn't a top one must be on the stack, which leaves out one that is closing.
        if (!panel->mTop() && std::find(stack.begin(), stack.end(), panel.get()) == stack.end()) continue;
        out.push_back(panel.get());
    }
    // Sorting order first, then the place on the stack. A top panel missing from the stack gets
    // the end position, so it ranks in front of stacked panels of equal order: with two on the
    // stack these have 0 and 1, it has 2.
    auto rank = [&](const UIBasePanel* p) {
        auto at = std::find(stack.begin(), stack.end(), p);
        return std::make_pair(p->SortingOrder(), static_cast<long>(at - stack.begin()));
    };
    std::stable_sort(out.begin(), out.end(), [&](UIBasePanel* a, UIBasePanel* b) { return rank(a) < rank(b); });
    return out;
}

GameObject* FindIn(GameObject* obj, const std::string& name) {
    if (!obj || !obj->ActiveInHierarchy() || obj->IsDestroyed()) return nullptr;
    // A match that can't be reached does not end the search; its children and the nodes after it
    // are still tried.
    if (obj->Name() == name && FocusTargets::Reachable(obj)) return obj;
    for (engine::Transform* c : obj->GetTransform().Children())
        if (GameObject* hit = FindIn(c->GetGameObject(), name)) return hit;
    return nullptr;
}

// Over the layout as it stands now: a panel opened this frame has not been laid out yet.
GameObject* FindReachable(GameObject* root, const std::string& name) {
    engine::Canvas::ForceUpdateCanvases();
    return FindIn(root, name);
}

// The content of the list the element lies in, or null.
const engine::Transform* ListContent(const GameObject* obj) {
    // Being under the ScrollRect is not enough: a scrollbar is not part of the content. With
    // nested lists the innermost that holds the element wins.
    for (const engine::Transform* t = obj->GetTransform().GetParent(); t; t = t->GetParent())
        if (auto* sr = t->GetGameObject()->GetComponent<engine::ScrollRect>();
            sr && sr->Content() && obj->GetTransform().IsChildOf(&sr->Content()->GetTransform()))
            return &sr->Content()->GetTransform();
    return nullptr;
}

// Does nothing for a null target, which Back relies on when the panel has no back button.
void Tap(GameObject* target) {
    engine::EventSystem* es = engine::EventSystem::Current();
    if (!target || !es) return;
    FocusTargets::ScrollIntoView(target);
    es->Submit(target);
}

}  // namespace

void FocusNavigator::SetPanelKeys(const std::string& panelName, PanelKeys keys) { Keys()[panelName] = std::move(keys); }

const FocusNavigator::PanelKeys* FocusNavigator::KeysOf(const std::string& panelName) {
    auto it = Keys().find(panelName);
    return it == Keys().end() ? nullptr : &it->second;
}

FocusNavigator* FocusNavigator::Current() { return Navigators().empty() ? nullptr : Navigators().back(); }

void FocusNavigator::Awake() {
    static bool s_Listening = false;  // destroy listeners outlive World::Reset: register once
    if (!s_Listening) {
        s_Listening = true;
        engine::World::Instance().AddDestroyListener(&FocusNavigator::Forget);
    }
    m_Frame = FocusFrame::Create();
    // The frame has a root object of its own, so it doesn't go with this component's object;
    // OnDestroy destroys it through this pointer.
    m_FrameObject = m_Frame->GetGameObject();
}

void FocusNavigator::OnEnable() {
    Navigators().push_back(this);
    engine::World& w = engine::World::Instance();
    // Both hooks capture this, so OnDisable has to remove them before the navigator can go away.
    m_InputHook = w.AddInputHook([this](float) { OnFrameStart(); });
    m_LateHook = w.AddLateFrameHook([this](float) { OnFrameEnd(); });
}

void FocusNavigator::OnDisable() {
    auto& n = Navigators();
    n.erase(std::remove(n.begin(), n.end(), this), n.end());
    engine::World& w = engine::World::Instance();
    w.RemoveInputHook(m_InputHook);
    w.RemoveLateFrameHook(m_LateHook);
    m_InputHook = m_LateHook = 0;
    if (m_Frame) m_Frame->Show(nullptr);
}

void FocusNavigator::OnDestroy() {
    if (m_FrameObject) engine::GameObject::Destroy(m_FrameObject);
    m_Frame = nullptr;
    m_FrameObject = nullptr;
}

// Runs for destroyed objects and drops the pointers to them held by enabled navigators, so that no
// later frame follows one.
void FocusNavigator::Forget(GameObject* freed) {
    for (FocusNavigator* n : Navigators()) {
        if (n->m_Focused == freed) n->m_Focused = nullptr;
        for (auto it = n->m_Remembered.begin(); it != n->m_Remembered.end();)
            it = it->second == freed ? n->m_Remembered.erase(it) : std::next(it);
        // Tested before the frame's target is read, because m_Frame is a component of the object
        // that is going.
        if (n->m_FrameObject == freed) {
            n->m_FrameObject = nullptr;
            n->m_Frame = nullptr;
        } else if (n->m_Frame && n->m_Frame->Target() == freed) {
            n->m_Frame->Show(nullptr);
        }
    }
}

// The frontmost open panel that isn't an overlay, or null while a button's run is in progress,
// which suspends the keys.
UIBasePanel* FocusNavigator::KeyPanel() const {
    if (UIButton::RunInProgress()) return nullptr;
    std::vector<UIBasePanel*> open = OpenPanels();
    for (auto it = open.rbegin(); it != open.rend(); ++it)
        if (!Overlay(*it)) return *it;
    return nullptr;
}

std::vector<GameObject*> FocusNavigator::Targets() const {
    std::vector<GameObject*> out;
    UIBasePanel* key = KeyPanel();
    if (!key) return out;
    const PanelKeys* k = KeysOf(key->UIName());
    // A panel that handles its own keys offers no targets, and neither do the overlays in front of
    // it.
    if (k && k->Owns(key->PanelRoot())) return out;
    out = FocusTargets::Under(key->PanelRoot());
    // The overlays in front of it lend their buttons.
    std::vector<UIBasePanel*> open = OpenPanels();
    for (auto it = std::find(open.begin(), open.end(), key); it != open.end(); ++it)
        if (*it != key && Overlay(*it)) {
            std::vector<GameObject*> more = FocusTargets::Under((*it)->PanelRoot());
            out.insert(out.end(), more.begin(), more.end());
        }
    return out;
}

GameObject* FocusNavigator::MainButton() const {
    UIBasePanel* panel = KeyPanel();
    const PanelKeys* k = panel ? KeysOf(panel->UIName()) : nullptr;
    if (!k || k->Owns(panel->PanelRoot())) return nullptr;
    // The order of the names is the priority: the first one with a reachable element is taken.
    for (const std::string& name : k->main)
        if (GameObject* hit = FindReachable(panel->PanelRoot(), name)) return hit;
    return nullptr;
}

GameObject* FocusNavigator::BackButton() const {
    UIBasePanel* panel = KeyPanel();
    if (!panel) return nullptr;
    const PanelKeys* k = KeysOf(panel->UIName());
    if (k && k->Owns(panel->PanelRoot())) return nullptr;
    if (k && k->backNode) {
        engine::Canvas::ForceUpdateCanvases();
        // A registered backNode has the final say: if it gives nothing reachable, the names are
        // not tried.
        GameObject* node = k->backNode(panel->PanelRoot());
        return node && FocusTargets::Reachable(node) ? node : nullptr;
    }
    // The default names are for unregistered panels. A registered one with an empty back list has
    // no back button.
    for (const std::string& name : k ? k->back : kDefaultBack)
        if (GameObject* hit = FindReachable(panel->PanelRoot(), name)) return hit;
    return nullptr;
}

bool FocusNavigator::FrameShown() const { return m_Frame && m_Frame->Shown(); }

// The target isn't checked here; the next Update drops it if it doesn't belong to the key panel or
// an overlay in front of it.
void FocusNavigator::Focus(GameObject* target) {
    m_KeysOn = true;
    m_Focused = target;
    if (target) FocusTargets::ScrollIntoView(target);
}

GameObject* FocusNavigator::Initial(const std::vector<GameObject*>& targets) const {
    if (GameObject* main = MainButton()) return main;
    // The panel's own first button before a passing toast's.
    UIBasePanel* panel = KeyPanel();
    std::vector<GameObject*> own;
    for (GameObject* t : targets)
        if (panel && panel->PanelRoot() && t->GetTransform().IsChildOf(&panel->PanelRoot()->GetTransform()))
            own.push_back(t);
    return FocusTargets::First(own.empty() ? targets : own);
}

bool FocusNavigator::Valid(const GameObject* obj, const std::vector<GameObject*>& targets) {
    return obj && std::find(targets.begin(), targets.end(), obj) != targets.end();
}

// Tests one element by its ancestors, without gathering the targets as Valid requires. An overlay
// counts only at or above the panel's sorting order.
bool FocusNavigator::StillThere(const GameObject* obj, const UIBasePanel* panel) const {
    if (!obj || obj->IsDestroyed() || !FocusTargets::Reachable(obj)) return false;
    auto under = [obj](const UIBasePanel* p) {
        return p->PanelRoot() && obj->GetTransform().IsChildOf(&p->PanelRoot()->GetTransform());
    };
    if (under(panel)) return true;
    for (UIBasePanel* p : OpenPanels())
        if (Overlay(p) && p->SortingOrder() >= panel->SortingOrder() && under(p)) return true;
    return false;
}

void FocusNavigator::OnFrameStart() {
    UIBasePanel* panel = KeyPanel();
    const PanelKeys* k = panel ? KeysOf(panel->UIName()) : nullptr;
    m_ServeKeys = panel && !(k && k->Owns(panel->PanelRoot()));
    // Update compares this with the panel it finds, so a key press doesn't act on a panel that
    // came to the front in between.
    m_PanelAtStart = panel;
}

void FocusNavigator::OnFrameEnd() {
    if (m_Frame && m_Frame->Target()) m_Frame->Place();
}

glm::vec2 FocusNavigator::PressedDirection() {
    static const std::pair<Key, glm::vec2> kArrows[] = {
        {Key::Up, {0, 1}}, {Key::Down, {0, -1}}, {Key::Left, {-1, 0}}, {Key::Right, {1, 0}}};
    for (const auto& [key, dir] : kArrows)
        if (Input::GetKeyDown(key)) {
            // A fresh press steps at once and restarts both timers. If two arrows go down
            // together, the first in kArrows wins.
            m_Held = dir;
            m_HeldFor = 0;
            m_SinceStep = 0;
            return dir;
        }
    for (const auto& [key, dir] : kArrows)
        if (dir == m_Held) {
            if (!Input::GetKey(key)) break;
            // Unscaled, so the repeat rate doesn't follow the game's time scale.
            float dt = engine::Time::UnscaledDeltaTime();
            m_HeldFor += dt;
            m_SinceStep += dt;
            // m_SinceStep also runs during the delay, so with an interval shorter than the delay
            // the first repeat comes as soon as the delay ends.
            if (m_HeldFor < kRepeatDelay || m_SinceStep < kRepeatInterval) return glm::vec2(0.0f);
            m_SinceStep = 0;
            return dir;
        }
    m_Held = glm::vec2(0.0f);
    return m_Held;
}

// Returns whether the key had an effect. With scrollOn false no list is scrolled, and the focus
// goes to the nearest target even if it lies outside the list.
bool FocusNavigator::Move(glm::vec2 direction, bool scrollOn) {
    if (!m_KeysOn) {
        // The first key after the mouse shows where the focus is.
        m_KeysOn = true;
        if (m_Focused) return true;
    }
    std::vector<GameObject*> targets = Targets();
    if (!Valid(m_Focused, targets)) {
        // A focus that is missing or no longer a target is replaced by the starting one, and the
        // key press is used up by that.
        m_Focused = Initial(targets);
        if (m_Focused) FocusTargets::ScrollIntoView(m_Focused);
        return m_Focused != nullptr;
    }
    GameObject* next = FocusTargets::Nearest(FocusTargets::ScreenRect(m_Focused), direction, targets, m_Focused);
    // Within a list the rows not made yet come before whatever lies past the list's edge.
    const engine::Transform* list = ListContent(m_Focused);
    bool leavesList = list && (!next || !next->GetTransform().IsChildOf(list));
    // The rows that come into view don't exist yet, so the direction is kept and Update repeats
    // the move in a later frame.
    if (scrollOn && leavesList && FocusTargets::ScrollOn(m_Focused, direction)) {
        m_Pending = direction;
        return true;
    }
    if (!next) {
        // Nothing that way: a list beside the focus may hold it back (the song list's header).
        UIBasePanel* panel = KeyPanel();
        if (scrollOn && !list && panel &&
            FocusTargets::ScrollBeside(panel->PanelRoot(), FocusTargets::ScreenRect(m_Focused), direction)) {
            m_Pending = direction;
            return true;
        }
        return false;
    }
    m_Focused = next;
    FocusTargets::ScrollIntoView(next);
    return true;
}

void FocusNavigator::Confirm() {
    if (!m_KeysOn) {
        m_KeysOn = true;
        // Focus shown again after the mouse is only shown; with nothing focused the main button goes.
        if (m_Focused) return;
        if (GameObject* main = MainButton()) {
            m_Focused = main;
            Tap(main);
        }
        return;
    }
    GameObject* target = m_Focused ? m_Focused : MainButton();
    if (!target) return;
    // Set before the tap: the tap may destroy the target, and assigning afterwards would bring
    // back a pointer that Forget had cleared.
    m_Focused = target;
    Tap(target);
}

void FocusNavigator::Back() { Tap(BackButton()); }

void FocusNavigator::Update() {
    if (Current() != this) return;
    // A new press of the mouse or a finger (told by its serial: a press fed between frames is
    // already stationary when the frame sees it).
    for (const engine::Touch& t : Input::Touches())
        if (t.serial > m_LastTouchSerial || (t.phase == engine::TouchPhase::Began && t.serial != m_LastTouchSerial)) {
            // Recording the serial makes a held touch count once: with 4 stored, touch 5 turns the
            // frame off when first seen and is ignored while it stays down.
            m_LastTouchSerial = t.serial;
            m_KeysOn = false;
        }
    if (!Input::ScrollEvents().empty()) m_KeysOn = false;

    UIBasePanel* panel = m_ServeKeys ? KeyPanel() : nullptr;
    const PanelKeys* k = panel ? KeysOf(panel->UIName()) : nullptr;
    // A panel that closed starts afresh when it opens again; one only covered keeps its focus.
    const std::vector<UIBasePanel*> open = OpenPanels();
    // m_Panel is only compared with the open panels, not followed, since a closed panel may
    // already be gone. The remembered panels below are handled the same way.
    const bool lastStillOpen = m_Panel && std::find(open.begin(), open.end(), m_Panel) != open.end();
    if (m_Panel && !lastStillOpen) {
        m_Panel = nullptr;
        m_Focused = nullptr;
    }
    for (auto it = m_Remembered.begin(); it != m_Remembered.end();)
        it = std::find(open.begin(), open.end(), it->first) == open.end() ? m_Remembered.erase(it) : std::next(it);
    if (!panel || (k && k->Owns(panel->PanelRoot()))) {
        if (m_Frame) m_Frame->Show(nullptr);
        m_Pending = glm::vec2(0.0f);
        return;
    }
    if (panel != m_Panel) {
        // m_Panel is still open at this point, so it was merely covered, and its focus is kept for
        // when it comes back to the front.
        if (m_Panel && m_Focused) m_Remembered[m_Panel] = m_Focused;
        m_Panel = panel;
        auto it = m_Remembered.find(panel);
        m_Focused = it != m_Remembered.end() ? it->second : nullptr;
        // Without this, the last rectangle from the other panel would steer the choice of a row in
        // this one.
        m_HadFocus = false;
        m_Pending = glm::vec2(0.0f);
    }
    if (m_Focused && !StillThere(m_Focused, panel)) m_Focused = nullptr;

    if (panel == m_PanelAtStart) {
        bool acted = false;
        if (m_Pending != glm::vec2(0.0f)) {
            // The list has made the rows it scrolled to; a few more steps where rows are short.
            glm::vec2 dir = m_Pending;
            m_Pending = glm::vec2(0.0f);
            // Counts the scrolls made for one key press. At kMaxListSteps scrollOn turns false, so
            // Move can't set m_Pending again and the chain ends.
            acted = Move(dir, ++m_PendingSteps < kMaxListSteps);
        } else {
            m_PendingSteps = 0;
        }
        glm::vec2 dir = PressedDirection();
        // Move stands first so that it runs even when acted is already true.
        if (dir != glm::vec2(0.0f)) acted = Move(dir, true) || acted;
        if (Input::GetKeyDown(Key::Enter) || Input::GetKeyDown(Key::Space)) {
            Confirm();
            acted = true;
        } else if (Input::GetKeyDown(Key::Escape)) {
            Back();
            acted = true;
        }
        // The count below then drops to -1, so a key that left nothing focused leads to a new pick
        // in this same frame.
        if (acted) m_PickWait = 0;
    }

    std::vector<GameObject*> targets;
    if (m_KeysOn && !m_Focused && --m_PickWait <= 0) {
        targets = Targets();
        // An empty panel isn't searched every frame: after 10 is set, the countdown reaches 0 and
        // searches again on the tenth frame.
        m_PickWait = targets.empty() ? 10 : 0;
    }
    if (m_KeysOn && !m_Focused && !targets.empty()) {
        // The focused button went: a list row gives way to the row now nearest, anything else (a
        // view of the panel replaced by another) to the panel's main button.
        if (m_HadFocus && m_LastInList) {
            // Squared distances between centres order the rows as well as real ones, so no root is
            // needed.
            float best = std::numeric_limits<float>::max();
            for (GameObject* c : targets) {
                glm::vec2 d = FocusTargets::ScreenRect(c).Center() - m_LastRect.Center();
                if (float dd = glm::dot(d, d); dd < best) {
                    best = dd;
                    m_Focused = c;
                }
            }
        } else {
            m_Focused = Initial(targets);
        }
    }
    if (m_Focused) {
        // Stored every frame while the element exists, because its place is needed after it has
        // gone.
        m_LastRect = FocusTargets::ScreenRect(m_Focused);
        m_LastInList = ListContent(m_Focused) != nullptr;
        m_HadFocus = true;
    }
    // While the mouse or a finger is in use the frame is hidden but m_Focused stays, so the next
    // key shows it at the same element.
    if (m_Frame) m_Frame->Show(m_KeysOn ? m_Focused : nullptr);
}

}  // namespace dravo
