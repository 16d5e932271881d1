/*
 * Collects pointer, key, scroll and text events into one shared state that the game reads back
 * through the query methods. BeginFrame ages that state, so it has to run before the new frame's
 * events are fed in; called after them, it would wipe presses, scrolls and text before anyone read
 * them. While a text owner is set, key presses become text events instead of game keys. Nothing
 * here locks, so feeding and reading belong on one thread.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace engine {
namespace {

constexpr size_t kKeys = static_cast<size_t>(Key::Count);

struct InputState {
    std::vector<Touch> touches;
    std::array<bool, kKeys> keys{};
    std::array<bool, kKeys> pressedThisFrame{};
    float axis = 0.0f;
    uint32_t nextSerial = 1;
    std::vector<ScrollEvent> scrolls;
    std::vector<TextEvent> text;
    const void* textOwner = nullptr;
    glm::vec4 textRect{0.0f};
};
InputState g_Input;

// Finished touches stay listed until the next BeginFrame. Skipping them lets a finger that lifts
// and lands again within one frame start a new touch beside the old one.
Touch* FindTouch(int id) {
    for (Touch& t : g_Input.touches)
        if (t.fingerId == id && t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled) return &t;
    return nullptr;
}

struct KeyNameEntry {
    const char* name;
    Key key;
};
// Order matters for Key::Enter: KeyName returns the first match, "Return", while KeyFromName
// accepts both spellings.
constexpr KeyNameEntry kKeyNames[] = {
    {"Left", Key::Left},           {"Right", Key::Right},   {"Up", Key::Up},       {"Down", Key::Down},
    {"Space", Key::Space},         {"Escape", Key::Escape}, {"Return", Key::Enter}, {"Enter", Key::Enter},
    {"Backspace", Key::Backspace}, {"Delete", Key::Delete}, {"Home", Key::Home},   {"End", Key::End},
    {"Tab", Key::Tab},
};

bool SameName(const std::string& a, const char* b) {
    size_t i = 0;
    for (; i < a.size() && b[i]; ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    // Both strings must end together, so "Upx" does not match "Up".
    return i == a.size() && !b[i];
}

}  // namespace

Key KeyFromName(const std::string& name) {
    if (SameName(name, "Esc")) return Key::Escape;
    for (const auto& e : kKeyNames)
        if (SameName(name, e.name)) return e.key;
    return Key::None;
}

const char* KeyName(Key key) {
    for (const auto& e : kKeyNames)
        if (e.key == key) return e.name;
    return "None";
}

int Input::TouchCount() { return static_cast<int>(g_Input.touches.size()); }
Touch Input::GetTouch(int index) {
    if (index < 0 || index >= TouchCount()) return {};
    return g_Input.touches[static_cast<size_t>(index)];
}
const std::vector<Touch>& Input::Touches() { return g_Input.touches; }
// The key indexes the array directly, so it must be below Key::Count.
bool Input::GetKey(Key key) { return g_Input.keys[static_cast<size_t>(key)]; }
bool Input::GetKeyDown(Key key) { return g_Input.pressedThisFrame[static_cast<size_t>(key)]; }

float Input::Horizontal() {
    float keys = (GetKey(Key::Right) ? 1.0f : 0.0f) - (GetKey(Key::Left) ? 1.0f : 0.0f);
    // Keys and axis add up before the clamp: Right with an axis of 0.5 gives 1, Left with 0.5
    // gives -0.5.
    return std::clamp(keys + g_Input.axis, -1.0f, 1.0f);
}

const std::vector<ScrollEvent>& Input::ScrollEvents() { return g_Input.scrolls; }
const std::vector<TextEvent>& Input::TextEvents() { return g_Input.text; }

void Input::BeginTextInput(const void* owner, glm::vec4 screenRect) {
    if (!owner) return;
    // Only the change from no owner to an owner clears the keys; a handover between fields, or a
    // repeated call with a new rectangle, leaves them alone.
    if (!g_Input.textOwner) {
        // Keys held for the game when a field takes the keyboard are let go: steering stops.
        g_Input.keys.fill(false);
        g_Input.pressedThisFrame.fill(false);
    }
    g_Input.textOwner = owner;
    g_Input.textRect = screenRect;
}

void Input::EndTextInput(const void* owner) {
    // A field that has already lost the keyboard to another cannot end the new owner's input.
    if (owner && g_Input.textOwner == owner) g_Input.textOwner = nullptr;
}

bool Input::TextInputActive() { return g_Input.textOwner != nullptr; }
const void* Input::TextInputOwner() { return g_Input.textOwner; }
glm::vec4 Input::TextInputRect() { return g_Input.textRect; }

// Drops touches that finished last frame, then resets the rest to Stationary with no movement.
// Held keys, the axis and the text owner carry over.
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
    g_Input.scrolls.clear();
    g_Input.text.clear();
}

void Input::PointerDown(int fingerId, glm::vec2 position) {
    if (Touch* t = FindTouch(fingerId)) {
        // A repeated press of a finger already down only corrects its position; phase, delta and
        // serial stay.
        t->position = position;
        return;
    }
    g_Input.touches.push_back({fingerId, position, glm::vec2(0.0f), TouchPhase::Began, g_Input.nextSerial++});
}

void Input::PointerMove(int fingerId, glm::vec2 position) {
    Touch* t = FindTouch(fingerId);
    if (!t) return;
    // Movement adds up over the frame: moves from 10 to 14 to 17 leave a delta of 7, not 3.
    t->deltaPosition += position - t->position;
    t->position = position;
    // Began is kept for the whole first frame, so a finger that lands and slides at once is still
    // seen as new.
    if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
}

void Input::PointerUp(int fingerId, glm::vec2 position) {
    Touch* t = FindTouch(fingerId);
    if (!t) return;
    t->deltaPosition += position - t->position;
    t->position = position;
    t->phase = TouchPhase::Ended;
}

void Input::KeyChanged(Key key, bool down, bool repeat) {
    auto i = static_cast<size_t>(key);
    if (key == Key::None || i >= kKeys) return;
    if (g_Input.textOwner) {
        // The field edits with presses and repeats; releases still let go of what the game held.
        if (down) {
            TextEvent e;
            e.kind = TextEvent::Kind::Key;
            e.key = key;
            g_Input.text.push_back(std::move(e));
        } else {
            g_Input.keys[i] = false;
        }
        return;
    }
    if (repeat) return;
    // Only a change from up to down counts as a press. The flag outlasts a release in the same
    // frame, so a quick tap still shows in GetKeyDown.
    if (down && !g_Input.keys[i]) g_Input.pressedThisFrame[i] = true;
    g_Input.keys[i] = down;
}

// The value holds until it is set again or Reset runs; BeginFrame does not centre it.
void Input::SetHorizontalAxis(float value) { g_Input.axis = std::clamp(value, -1.0f, 1.0f); }

void Input::Scroll(glm::vec2 position, glm::vec2 delta) {
    if (delta == glm::vec2(0.0f)) return;
    g_Input.scrolls.push_back({position, delta});
}

void Input::TextTyped(const std::string& utf8) {
    if (utf8.empty()) return;
    g_Input.text.push_back({TextEvent::Kind::Text, utf8, 0, Key::None});
}

void Input::TextPasted(const std::string& utf8) {
    if (utf8.empty()) return;
    g_Input.text.push_back({TextEvent::Kind::Paste, utf8, 0, Key::None});
}

// Empty text is queued too, unlike in TextTyped and TextPasted, so the reader learns that the
// composition is now empty.
void Input::TextComposing(const std::string& utf8, int cursor) {
    g_Input.text.push_back({TextEvent::Kind::Composition, utf8, cursor, Key::None});
}

// Also drops the text owner and restarts touch serials at 1. Fingers still down are forgotten, and
// their moves are ignored until they press again.
void Input::Reset() { g_Input = InputState{}; }

}  // namespace engine
