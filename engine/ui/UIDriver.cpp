#include "engine/ui/UIDriver.h"

#include <algorithm>
#include <vector>

#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiRaycaster.h"

namespace engine {
namespace {
GameObject* FindIn(GameObject* obj, const std::string& name) {
    if (!obj->ActiveInHierarchy() || obj->IsDestroyed()) return nullptr;
    if (obj->Name() == name) return obj;
    for (Transform* c : obj->GetTransform().Children())
        if (GameObject* hit = FindIn(c->GetGameObject(), name)) return hit;
    return nullptr;
}
}  // namespace

UIDriver::UIDriver(int pointerId) : m_PointerId(pointerId) {}

UIDriver::~UIDriver() {
    if (m_Hook) World::Instance().RemoveLateFrameHook(m_Hook);
    if (m_Down) Input::PointerUp(m_PointerId, m_Last);  // never leave a finger on the screen
}

bool UIDriver::Busy() const {
    // A world reset drops the frame hook, and with it whatever was still queued.
    return !m_Steps.empty() && m_Hook && World::Instance().HasLateFrameHook(m_Hook);
}

GameObject* UIDriver::Find(const std::string& name) {
    std::string first = name, rest;
    if (size_t slash = name.find('/'); slash != std::string::npos) {
        first = name.substr(0, slash);
        rest = name.substr(slash + 1);
    }
    auto canvases = Canvas::SortedCanvases();
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        GameObject* hit = FindIn((*it)->GetGameObject(), first);
        if (!hit) continue;
        if (rest.empty()) return hit;
        if (Transform* t = hit->GetTransform().Find(rest); t && t->GetGameObject()->ActiveInHierarchy())
            return t->GetGameObject();
    }
    return nullptr;
}

glm::vec2 UIDriver::ScreenCenter(const GameObject* obj) {
    RectTransform* rt = RectTransform::Of(obj);
    return rt ? rt->WorldCenter() : glm::vec2(0.0f);
}

bool UIDriver::IsTappable(const GameObject* obj) {
    if (!obj || !RectTransform::Of(obj) || !obj->ActiveInHierarchy()) return false;
    Canvas::ForceUpdateCanvases();
    GameObject* top = UiRaycaster::RaycastTop(ScreenCenter(obj));
    return top && top->GetTransform().IsChildOf(&obj->GetTransform());
}

bool UIDriver::Tap(GameObject* obj) {
    if (!obj || obj->IsDestroyed() || !obj->ActiveInHierarchy() || !RectTransform::Of(obj)) {
        Log::Warning("UIDriver: nothing to tap");
        return false;
    }
    Canvas::ForceUpdateCanvases();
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
    Enqueue({Step::Kind::Down, p});
    Enqueue({Step::Kind::Up, p});
}

void UIDriver::Drag(glm::vec2 from, glm::vec2 to, int frames) {
    frames = std::max(frames, 1);
    Enqueue({Step::Kind::Down, from});
    for (int i = 1; i <= frames; ++i) Enqueue({Step::Kind::Move, from + (to - from) * (static_cast<float>(i) / frames)});
    Enqueue({Step::Kind::Up, to});
}

bool UIDriver::Drag(GameObject* obj, glm::vec2 delta, int frames) {
    if (!obj || obj->IsDestroyed() || !obj->ActiveInHierarchy() || !RectTransform::Of(obj)) return false;
    Canvas::ForceUpdateCanvases();
    glm::vec2 c = ScreenCenter(obj);
    Drag(c, c + delta, frames);
    return true;
}

void UIDriver::Cancel() {
    m_Steps.clear();
    if (m_Down) Input::PointerUp(m_PointerId, m_Last);
    m_Down = false;
}

void UIDriver::Enqueue(Step s) {
    World& w = World::Instance();
    if (!m_Hook || !w.HasLateFrameHook(m_Hook)) m_Hook = w.AddLateFrameHook([this](float) { OnFrameEnd(); });
    m_Steps.push_back(s);
}

void UIDriver::OnFrameEnd() {
    if (m_Steps.empty()) return;
    Step s = m_Steps.front();
    m_Steps.pop_front();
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
    }
}

}  // namespace engine
