#pragma once
// What the keyboard's focus can land on, and how it gets there: the buttons of a panel (elements
// with click or press listeners, usable buttons and text fields) that a finger could reach now, the
// nearest of them in a direction by their screen rectangles, and scrolling a list so that an
// element comes fully into view.
#include <vector>

#include <glm/glm.hpp>

#include "engine/ui/UiTypes.h"

namespace engine {
class GameObject;
}

namespace dravo {

class FocusTargets {
public:
    // Whether the element does something when tapped: listeners for its click or press, a usable
    // button with click listeners, or a usable text field.
    static bool Acts(const engine::GameObject* obj);
    // Acts, visible, and a tap on its visible part would reach it (nothing of another panel on top;
    // an element half scrolled out of its list counts).
    static bool Reachable(const engine::GameObject* obj);
    // The reachable elements below root (root included), in tree order. Canvases are brought up to
    // date once first.
    static std::vector<engine::GameObject*> Under(engine::GameObject* root);
    // The element nearest to `from` in a direction (a unit axis vector, +y up the screen): one whose
    // centre lies past from's edge that way, or failing that past from's centre and in line with
    // it; elements in line with from come first, then the closest. Null when none lies that way.
    static engine::GameObject* Nearest(const engine::UiRect& from, glm::vec2 direction,
                                       const std::vector<engine::GameObject*>& candidates,
                                       const engine::GameObject* exclude = nullptr);
    // The first in reading order: top row first, then from the left.
    static engine::GameObject* First(const std::vector<engine::GameObject*>& candidates);
    // Scrolls every list the element lies in so that its row shows whole (or, when the row is
    // longer than the view, the element, its start first). True when anything moved.
    static bool ScrollIntoView(engine::GameObject* obj);
    // Scrolls the list the element lies in one row's length further in a direction, as far as the
    // list goes. True when it moved.
    static bool ScrollOn(engine::GameObject* obj, glm::vec2 direction);
    // Scrolls the first list below root whose window `from` lies over (a header laid over a list
    // that moves it) one step in a direction, so that what it hid comes out. True when it moved.
    static bool ScrollBeside(engine::GameObject* root, const engine::UiRect& from, glm::vec2 direction);
    // The element's rectangle on the screen, in pixels.
    static engine::UiRect ScreenRect(const engine::GameObject* obj);
};

}  // namespace dravo
