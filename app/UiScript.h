#pragma once
// A UI script: one step a line, played through the same input a player gives (taps, drags, wheel
// turns, typing, keys), for demos, bug reports and checks.
//
//   tap NAME | tap X Y      press and lift on an element's centre, or at a point of the canvas
//   drag NAME DX DY         press on the element, move by (DX, DY), lift
//   scroll NAME DY          a wheel turn over the element; DY > 0 goes towards the list's end
//   type TEXT               the rest of the line, as the keyboard's text input sends it
//   key NAME                press a key for one frame (Return, Backspace, Escape, Left, Right, Up,
//                           Down, Space, Delete, Home, End, Tab)
//   wait SECONDS            let game time pass
//   wait-for NAME           until the element is visible (at most 30 game seconds)
//   shot FILE.png           save a picture of the screen (needs a window or the offscreen driver)
//   expect NAME             the element must be visible now
//   expect-focus NAME       the keys' focus must be on the element (or on a button inside it) now
//   quit                    end the game here (the script's end does too)
// Points and distances are in units of the portrait reference canvas (1024 x 2048), origin at the
// bottom left, y up. NAME is as UIDriver::Find takes it: "Name", "A/B", "A[text]". Blank lines and
// lines starting with # are skipped.
//
// Exit status: 0 when every step ran; 2 for a line that is not a step, a missing element for tap,
// drag or scroll, a wait-for that runs out, a shot that cannot be taken; 3 for an expect (or
// expect-focus) that fails.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/input/Input.h"
#include "engine/scene/Component.h"
#include "engine/time/Time.h"

namespace engine {
class IPlatform;
class UIDriver;
}  // namespace engine

namespace app {

struct UiStep {
    enum class Kind { Tap, TapAt, Drag, Scroll, Type, Key, Wait, WaitFor, Shot, Expect, ExpectFocus, Quit };
    Kind kind = Kind::Quit;
    int line = 0;
    std::string name;    // the element (Tap, Drag, Scroll, WaitFor, Expect, ExpectFocus)
    glm::vec2 value{0.0f};  // TapAt: the point; Drag: the move; Scroll: (0, DY); Wait: (seconds, 0)
    std::string text;    // Type: the text; Shot: the file
    engine::Key key = engine::Key::None;
};

struct UiScriptError {
    int line = 0;
    std::string message;
};

// Reads every line; the first bad one is the error.
std::optional<UiScriptError> ParseUiScript(const std::string& text, std::vector<UiStep>& out);

struct UiScriptResult {
    bool finished = false;
    int exitCode = 0;
    std::string message;  // one line, naming the script's line, when the script failed
};

// Runs the steps one after another, each once the input of the one before has been seen. Taps,
// drags and wheel turns wait up to kElementGraceSeconds for their element to show and to be
// uncovered (a screen fading in); still covered then, they go ahead as a finger would. When the
// script ends or fails the game is asked to quit.
class UiScriptRunner : public engine::Component {
public:
    static constexpr double kElementGraceSeconds = 5.0;
    static constexpr double kWaitForSeconds = 30.0;
    static constexpr int kDragFrames = 10;

    UiScriptRunner();
    ~UiScriptRunner() override;

    void Load(std::vector<UiStep> steps, std::string file, engine::IPlatform* platform, bool headless);
    const UiScriptResult& Result() const { return m_Result; }
    size_t CurrentStep() const { return m_Index; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void Advance();
    void Finish(int code, const std::string& message);
    bool Elapsed(double seconds) const;
    // The element, or null while it may still come (false once it is too late).
    bool Element(const UiStep& s, engine::GameObject*& out);
    void TakeShot();

    std::vector<UiStep> m_Steps;
    std::string m_File;
    engine::IPlatform* m_Platform = nullptr;
    bool m_Headless = false;
    size_t m_Index = 0;
    engine::Ticks m_StepStart = -1;
    int m_Settle = 0;
    std::string m_PendingShot;
    int m_PendingShotLine = 0;
    int m_Hook = 0;
    std::unique_ptr<engine::UIDriver> m_Driver;
    UiScriptResult m_Result;
};

}  // namespace app
