#include "engine/input/Input.h"

#include <algorithm>
#include <array>

namespace engine {
namespace {

struct InputState {
    std::vector<Touch> touches;
    std::array<bool, 8> keys{};
    std::array<bool, 8> pressedThisFrame{};
    float axis = 0.0f;
    uint32_t nextSerial = 1;
};
InputState g_Input;

Touch* FindTouch(int id) {
    for (Touch& t : g_Input.touches)
        if (t.fingerId == id && t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled) return &t;
    return nullptr;
}

}  // namespace

int Input::TouchCount() { return static_cast<int>(g_Input.touches.size()); }
Touch Input::GetTouch(int index) {
    if (index < 0 || index >= TouchCount()) return {};
    return g_Input.touches[static_cast<size_t>(index)];
}
const std::vector<Touch>& Input::Touches() { return g_Input.touches; }
bool Input::GetKey(Key key) { return g_Input.keys[static_cast<size_t>(key)]; }
bool Input::GetKeyDown(Key key) { return g_Input.pressedThisFrame[static_cast<size_t>(key)]; }

float Input::Horizontal() {
    float keys = (GetKey(Key::Right) ? 1.0f : 0.0f) - (GetKey(Key::Left) ? 1.0f : 0.0f);
    return std::clamp(keys + g_Input.axis, -1.0f, 1.0f);
}

void Input::BeginFrame() {
    auto& ts = g_Input.touches;
    ts.erase(std::remove_if(ts.begin(), ts.end(),
                            [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; }),
             ts.end());
    for (Touch& t : ts) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = glm::vec2(0.0f);
    }
    g_Input.pressedThisFrame.fill(false);
}

void Input::PointerDown(int fingerId, glm::vec2 position) {
    if (Touch* t = FindTouch(fingerId)) {
        t->position = position;
        return;
    }
    g_Input.touches.push_back({fingerId, position, glm::vec2(0.0f), TouchPhase::Began, g_Input.nextSerial++});
}

void Input::PointerMove(int fingerId, glm::vec2 position) {
    Touch* t = FindTouch(fingerId);
    if (!t) return;
    t->deltaPosition += position - t->position;
    t->position = position;
    if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
}

void Input::PointerUp(int fingerId, glm::vec2 position) {
    Touch* t = FindTouch(fingerId);
    if (!t) return;
    t->deltaPosition += position - t->position;
    t->position = position;
    t->phase = TouchPhase::Ended;
}

void Input::KeyChanged(Key key, bool down) {
    auto i = static_cast<size_t>(key);
    if (down && !g_Input.keys[i]) g_Input.pressedThisFrame[i] = true;
    g_Input.keys[i] = down;
}

void Input::SetHorizontalAxis(float value) { g_Input.axis = std::clamp(value, -1.0f, 1.0f); }

void Input::Reset() { g_Input = InputState{}; }

}  // namespace engine
