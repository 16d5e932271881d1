#pragma once
// Menus played with the keyboard or a game controller. The arrow keys (the D-pad) move a focus
// between the buttons of the top panel, to the nearest one in the pressed direction by their
// rectangles on the screen, scrolling a list to bring the focused row into view; Space or Enter
// (A) taps the focused button, or the panel's main button while nothing has the focus; Escape (B)
// taps the panel's way back. The taps go through the event system exactly as a finger's would.
// A frame shows the focus; the mouse hides it and the next key shows it where it was.
//
// The keys are left alone while a run plays (they steer and pause), while a text field has them
// (the field takes every key; its Escape ends the edit), and on a panel that reads them itself.
// A panel names its main button and its way back with SetPanelKeys; without that, Escape taps a
// "CloseBtn" or "m_CloseBtn" and Enter with nothing focused only shows the focus.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/scene/Component.h"
#include "engine/ui/UiTypes.h"

namespace engine {
class GameObject;
}

namespace dravo {

class FocusFrame;
class UIBasePanel;

class FocusNavigator : public engine::Component {
public:
    struct PanelKeys {
        // Node names below the panel: the first one a finger could reach now is used.
        std::vector<std::string> main;
        std::vector<std::string> back;
        // When set, asked instead of the back names: the node Escape taps, or null for nothing.
        std::function<engine::GameObject*(engine::GameObject* panelRoot)> backNode;
        // When set and true: the panel reads the keys itself now; the navigator leaves it alone.
        std::function<bool(engine::GameObject* panelRoot)> ownsKeys;
        bool Owns(engine::GameObject* panelRoot) const { return ownsKeys && ownsKeys(panelRoot); }
        // A toast or a notice: it never takes the keys from the panel below, whose buttons its
        // own join.
        bool overlay = false;
    };
    // By the panel's template name; the last call for a name counts.
    static void SetPanelKeys(const std::string& panelName, PanelKeys keys);
    static const PanelKeys* KeysOf(const std::string& panelName);

    // The navigator that serves the keys now (the last one enabled), or null.
    static FocusNavigator* Current();

    // The panel the keys serve now: the front panel that is open and not an overlay; null when
    // none is, or while a run plays.
    UIBasePanel* KeyPanel() const;
    // The buttons the focus can reach now: the key panel's and those of the overlays in front of it.
    std::vector<engine::GameObject*> Targets() const;
    engine::GameObject* MainButton() const;
    engine::GameObject* BackButton() const;

    engine::GameObject* Focused() const { return m_Focused; }
    // Whether the frame is up (the keys are in use, a button has the focus, no run is playing).
    bool FrameShown() const;
    FocusFrame* Frame() const { return m_Frame; }
    // Puts the focus on a button (null: nothing) and shows the frame, as the keys would.
    void Focus(engine::GameObject* target);

    // Held arrow keys step again after this long, then at this rate.
    static constexpr float kRepeatDelay = 0.45f;
    static constexpr float kRepeatInterval = 0.12f;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnDestroy() override;

private:
    void OnFrameStart();
    void OnFrameEnd();
    bool Move(glm::vec2 direction, bool scrollOn);
    void Confirm();
    void Back();
    static bool Valid(const engine::GameObject* obj, const std::vector<engine::GameObject*>& targets);
    // Still a button of the key panel or an overlay in front of it that a finger could reach.
    bool StillThere(const engine::GameObject* obj, const UIBasePanel* panel) const;
    engine::GameObject* Initial(const std::vector<engine::GameObject*>& targets) const;
    glm::vec2 PressedDirection();
    static void Forget(engine::GameObject* freed);

    FocusFrame* m_Frame = nullptr;
    engine::GameObject* m_FrameObject = nullptr;
    engine::GameObject* m_Focused = nullptr;
    const UIBasePanel* m_Panel = nullptr;
    std::map<const UIBasePanel*, engine::GameObject*> m_Remembered;
    engine::UiRect m_LastRect;
    bool m_HadFocus = false;
    bool m_LastInList = false;
    int m_PickWait = 0;  // frames before looking again for a button to focus on a panel that had none
    bool m_KeysOn = false;  // a key was pressed since the mouse was last used
    uint32_t m_LastTouchSerial = 0;
    // Seen at the frame's start, before any component: a key that paused the run or closed a
    // panel reading the keys itself is not taken a second time by the panel that shows next.
    bool m_ServeKeys = false;
    const UIBasePanel* m_PanelAtStart = nullptr;
    glm::vec2 m_Pending{0.0f};  // a move waiting for a list to bring its next rows
    int m_PendingSteps = 0;
    static constexpr int kMaxListSteps = 3;
    glm::vec2 m_Held{0.0f};
    float m_HeldFor = 0, m_SinceStep = 0;
    int m_InputHook = 0;
    int m_LateHook = 0;
};

}  // namespace dravo
