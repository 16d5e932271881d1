/*
 * Parses a text script into steps and plays them on the running UI, one at a time. The runner's
 * Update takes the current step once the driver is idle: it returns to try again next frame, calls
 * Advance to go on, or calls Finish, which stores the result and asks the world to quit. Pictures
 * take a detour: Update only notes the file name, the late frame hook saves the picture, and no
 * further step starts before that. A run ends with 0 on success, 2 when a step cannot be carried
 * out and 3 when an expectation fails.
 */
#include "app/UiScript.h"

#include <cmath>
#include <cstdlib>
#include <sstream>

#include "engine/log/Log.h"
#include "engine/platform/Platform.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIDriver.h"
#include "ui/FocusNavigator.h"

namespace app {
namespace {

// A string with nothing but blanks leaves a at npos, and testing that first keeps both values out
// of the substr arithmetic.
std::string Trim(const std::string& s) {
    size_t a = s.find_first_not_of(" \t"), b = s.find_last_not_of(" \t");
    return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

// Words split at spaces outside brackets, so "Cell[Two Words] 0 300" is three words.
std::vector<std::string> Words(const std::string& s) {
    std::vector<std::string> out;
    std::string cur;
    int depth = 0;
    for (char c : s) {
        if (c == '[') ++depth;
        // A stray closing bracket is ignored: a negative depth would stop every later space from
        // splitting.
        if (c == ']' && depth > 0) --depth;
        if ((c == ' ' || c == '\t') && depth == 0) {
            if (!cur.empty()) out.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    if (!cur.empty()) out.push_back(cur);
    return out;
}

// The whole string has to be a number: "12px" fails because strtod stops at the p. strtod also
// accepts "inf" and "nan", which the isfinite test turns away. On failure out is left as it was.
bool Number(const std::string& s, float& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    double v = std::strtod(s.c_str(), &end);
    if (end != s.c_str() + s.size() || !std::isfinite(v)) return false;
    out = static_cast<float>(v);
    return true;
}

// The words before the last n, joined back as the element's name.
std::string NameBefore(const std::vector<std::string>& w, size_t n) {
    std::string name;
    // Written as i + n < size because size - n would wrap round when there are fewer than n words.
    // With the words Song, List, 0, 300 and n = 2 the name is "Song List"; a run of spaces outside
    // brackets becomes one.
    for (size_t i = 0; i + n < w.size(); ++i) name += (i ? " " : "") + w[i];
    return name;
}

std::string Where(const std::string& file, int line) { return file + ":" + std::to_string(line) + ": "; }

}  // namespace

// Stops at the first bad line. out then holds the steps above that line, so the result has to be
// checked before the steps are used.
std::optional<UiScriptError> ParseUiScript(const std::string& text, std::vector<UiStep>& out) {
    out.clear();
    std::istringstream in(text);
    std::string raw;
    int line = 0;
    while (std::getline(in, raw)) {
        // Counted before blank lines and # lines are skipped, so messages give the line number an
        // editor shows.
        ++line;
        // A file with Windows line ends leaves the carriage return here, and Trim does not remove
        // it; it would otherwise end up in names and typed text.
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        std::string s = Trim(raw);
        if (s.empty() || s[0] == '#') continue;
        size_t cut = s.find_first_of(" \t");
        std::string verb = s.substr(0, cut);
        std::string rest = cut == std::string::npos ? std::string() : Trim(s.substr(cut));
        std::vector<std::string> w = Words(rest);
        UiStep step;
        step.line = line;
        auto fail = [&](const std::string& why) { return UiScriptError{line, why}; };
        if (verb == "tap") {
            float x = 0, y = 0;
            // Exactly two numbers are a point and anything else is a name, so "tap 3 4" never
            // looks for an element called "3 4", while "tap 3 4 5" does look for one called "3 4
            // 5".
            if (w.size() == 2 && Number(w[0], x) && Number(w[1], y)) {
                step.kind = UiStep::Kind::TapAt;
                step.value = {x, y};
            } else if (!rest.empty()) {
                step.kind = UiStep::Kind::Tap;
                step.name = rest;
            } else {
                return fail("tap needs an element or a point: tap NAME | tap X Y");
            }
        } else if (verb == "drag") {
            float dx = 0, dy = 0;
            // The last two words are the move and all before them the name: "drag Cell[Two Words]
            // 0 300" gives the name "Cell[Two Words]" and the move 0, 300.
            if (w.size() < 3 || !Number(w[w.size() - 2], dx) || !Number(w.back(), dy))
                return fail("drag needs an element and a move: drag NAME DX DY");
            step.kind = UiStep::Kind::Drag;
            step.name = NameBefore(w, 2);
            step.value = {dx, dy};
        } else if (verb == "scroll") {
            float dy = 0;
            if (w.size() < 2 || !Number(w.back(), dy)) return fail("scroll needs an element and a distance: scroll NAME DY");
            step.kind = UiStep::Kind::Scroll;
            step.name = NameBefore(w, 1);
            step.value = {0.0f, dy};
        } else if (verb == "type") {
            // Everything after the one space that follows the word, spaces inside and at the end kept.
            step.kind = UiStep::Kind::Type;
            // Read from raw because rest has lost its outer blanks. Only blanks can stand before
            // the verb, so the first "type" found is the verb itself. With two spaces after the
            // verb, one of them belongs to the text.
            std::string body = raw.substr(raw.find("type") + 4);
            if (!body.empty() && (body[0] == ' ' || body[0] == '\t')) body.erase(0, 1);
            if (body.empty()) return fail("type needs text: type TEXT");
            step.text = body;
        } else if (verb == "key") {
            step.kind = UiStep::Kind::Key;
            step.key = engine::KeyFromName(rest);
            if (w.size() != 1 || step.key == engine::Key::None) return fail("unknown key '" + rest + "'");
        } else if (verb == "wait") {
            float seconds = 0;
            if (w.size() != 1 || !Number(w[0], seconds) || seconds < 0)
                return fail("wait needs game seconds: wait SECONDS");
            step.kind = UiStep::Kind::Wait;
            step.value = {seconds, 0.0f};
        } else if (verb == "expect-focus") {
            if (rest.empty()) return fail("expect-focus needs an element: expect-focus NAME");
            step.kind = UiStep::Kind::ExpectFocus;
            step.name = rest;
        } else if (verb == "wait-for" || verb == "expect") {
            if (rest.empty()) return fail(verb + " needs an element: " + verb + " NAME");
            step.kind = verb == "expect" ? UiStep::Kind::Expect : UiStep::Kind::WaitFor;
            step.name = rest;
        } else if (verb == "shot") {
            if (rest.empty()) return fail("shot needs a file: shot FILE.png");
            step.kind = UiStep::Kind::Shot;
            step.text = rest;
        } else if (verb == "quit") {
            if (!rest.empty()) return fail("quit takes nothing after it");
            step.kind = UiStep::Kind::Quit;
        } else {
            return fail("unknown step '" + verb + "'");
        }
        out.push_back(std::move(step));
    }
    return std::nullopt;
}

UiScriptRunner::UiScriptRunner() : m_Driver(std::make_unique<engine::UIDriver>()) {}
// Defined here, where UIDriver is a complete type, as unique_ptr needs in order to delete it.
UiScriptRunner::~UiScriptRunner() = default;

// Starts the script from its first step with a clean result. The platform is kept as a plain
// pointer and used when a picture is saved, so it must outlive the run.
void UiScriptRunner::Load(std::vector<UiStep> steps, std::string file, engine::IPlatform* platform, bool headless) {
    m_Steps = std::move(steps);
    m_File = std::move(file);
    m_Platform = platform;
    m_Headless = headless;
    m_Index = 0;
    m_StepStart = -1;
    m_Result = {};
}

void UiScriptRunner::OnEnable() {
    // A picture is taken once the frame is complete: after every update, layout and tween.
    m_Hook = engine::World::Instance().AddLateFrameHook([this](float) { TakeShot(); });
}

// The hook captures this, so it must be gone before the runner is; the world would otherwise call
// into a destroyed object.
void UiScriptRunner::OnDisable() {
    engine::World::Instance().RemoveLateFrameHook(m_Hook);
    m_Hook = 0;
}

// Measures game time from m_StepStart, so it means something only after Update has stamped the
// current step.
bool UiScriptRunner::Elapsed(double seconds) const {
    return engine::Time::GameTicks() - m_StepStart >= engine::SecondsToTicks(seconds);
}

void UiScriptRunner::Advance() {
    ++m_Index;
    // Cleared, not set to the current time: the next step is stamped when it really starts, so the
    // frames the driver spends on this one do not count against its limits.
    m_StepStart = -1;
    // The input just queued is seen the frame after it is fed.
    m_Settle = 1;
}

void UiScriptRunner::Finish(int code, const std::string& message) {
    // The first outcome stands; a later call changes neither the code nor the message.
    if (m_Result.finished) return;
    m_Result = {true, code, message};
    m_Driver->Cancel();
    engine::World::Instance().RequestQuit();
}

// Has three answers. True with an object means act on it now, true with a null object means try
// again next frame, and false means the element was still missing when the grace time ran out. An
// element that exists but stays covered is used after the grace time, with a warning.
bool UiScriptRunner::Element(const UiStep& s, engine::GameObject*& out) {
    out = engine::UIDriver::Find(s.name);
    if (out && engine::UIDriver::IsTappable(out)) return true;
    if (!Elapsed(kElementGraceSeconds)) {
        // Cleared even when a covered element was found, because the caller takes a non-null
        // object as leave to act.
        out = nullptr;
        return true;  // may still come, or be uncovered
    }
    if (!out) return false;
    engine::Log::Warning("script " + Where(m_File, s.line) + s.name + " is covered; the input goes to what is on top");
    return true;
}

void UiScriptRunner::TakeShot() {
    if (m_PendingShot.empty()) return;
    std::string file = m_PendingShot;
    // Emptied before the saving, so the picture is taken once and Update is free to go on.
    m_PendingShot.clear();
    engine::Canvas::ForceUpdateCanvases();
    if (!m_Platform || !m_Platform->SaveScreenshot(file))
        Finish(2, Where(m_File, m_PendingShotLine) + "shot " + file + ": the picture could not be saved");
}

void UiScriptRunner::Update() {
    // The next step waits until the driver has fed all of this one's input and the picture asked
    // for has been taken.
    if (m_Result.finished || m_Driver->Busy() || !m_PendingShot.empty()) return;
    if (m_Settle > 0) {
        --m_Settle;
        return;
    }
    // Reached only after the last step's input has been played out, so a final tap still takes
    // effect. A script without steps also ends here, with 0.
    if (m_Index >= m_Steps.size()) {
        Finish(0, "");
        return;
    }
    const UiStep& s = m_Steps[m_Index];
    // Stamped on the first visit only. A step that returns without Advance comes back here with
    // its old stamp, which is how its time adds up.
    if (m_StepStart < 0) m_StepStart = engine::Time::GameTicks();
    std::string where = Where(m_File, s.line);
    // Points and distances in the script are multiplied by this before they reach the driver: at a
    // scale of 2, a drag of 0 300 moves by 0 600.
    float scale = engine::UIDriver::CanvasScale();
    engine::GameObject* obj = nullptr;
    using K = UiStep::Kind;
    switch (s.kind) {
        case K::Tap:
        case K::Drag:
        case K::Scroll: {
            if (!Element(s, obj)) {
                const char* verb = s.kind == K::Tap ? "tap " : s.kind == K::Drag ? "drag " : "scroll ";
                Finish(2, where + verb + s.name + ": no such element on the screen");
                return;
            }
            if (!obj) return;
            if (s.kind == K::Tap) m_Driver->Tap(obj);
            else if (s.kind == K::Drag) m_Driver->Drag(obj, s.value * scale, kDragFrames);
            else m_Driver->Scroll(obj, s.value * scale);
            break;
        }
        case K::TapAt: m_Driver->TapAt(s.value * scale); break;
        case K::Type:
            // Checked at once, with no grace time; a tap on the field in the step before has been
            // fed and settled by now.
            if (!engine::Input::TextInputActive()) {
                Finish(2, where + "type: no text field has the keyboard (tap one first)");
                return;
            }
            m_Driver->Type(s.text);
            break;
        case K::Key: m_Driver->Key(s.key); break;
        case K::Wait:
            if (!Elapsed(s.value.x)) return;
            break;
        case K::WaitFor:
            // Looked up again each frame until the time limit, whereas expect below looks once and
            // fails with its own code.
            if (!engine::UIDriver::Find(s.name)) {
                if (Elapsed(kWaitForSeconds))
                    Finish(2, where + "wait-for " + s.name + ": not visible after " +
                                  std::to_string(static_cast<int>(kWaitForSeconds)) + " seconds");
                return;
            }
            break;
        case K::Shot:
            if (m_Headless) {
                Finish(2, where + "shot " + s.text + ": a headless run has no picture (run with a window or offscreen)");
                return;
            }
            // Advance follows at once and moves the index on, so the line is stored as well for
            // the message TakeShot may need.
            m_PendingShot = s.text;
            m_PendingShotLine = s.line;
            break;
        case K::Expect:
            if (!engine::UIDriver::Find(s.name)) {
                Finish(3, where + "expect " + s.name + ": not visible");
                return;
            }
            break;
        case K::ExpectFocus: {
            dravo::FocusNavigator* nav = dravo::FocusNavigator::Current();
            // A focus whose frame is not shown counts as no focus.
            engine::GameObject* focused = nav && nav->FrameShown() ? nav->Focused() : nullptr;
            engine::GameObject* want = engine::UIDriver::Find(s.name);
            // The focus may be on something nested inside the named element. A named element that
            // cannot be found fails too, and the message then still tells where the focus is.
            if (!focused || !want || !focused->GetTransform().IsChildOf(&want->GetTransform())) {
                Finish(3, where + "expect-focus " + s.name + ": the focus is on " +
                              (focused ? focused->Name() : std::string("nothing")));
                return;
            }
            break;
        }
        case K::Quit: Finish(0, ""); return;
    }
    // Only a step that is done, or whose input has been handed to the driver, gets here; waiting
    // and failing ones have returned.
    Advance();
}

}  // namespace app
