#pragma once
// What a pointer handler is told: where the pointer is and was pressed, how it moved, which objects
// it is over, pressing and dragging.
#include <glm/glm.hpp>

namespace engine {

class GameObject;

struct PointerEventData {
    int pointerId = 0;
    glm::vec2 position{0.0f};       // screen pixels, origin bottom-left
    glm::vec2 delta{0.0f};          // since the last frame
    glm::vec2 pressPosition{0.0f};
    bool dragging = false;
    bool eligibleForClick = false;
    bool useDragThreshold = true;
    int clickCount = 0;
    float clickTime = 0.0f;
    glm::vec2 scrollDelta{0.0f};    // a wheel turn: screen pixels, +y towards the end of a list
    bool used = false;              // a scroll handler took the turn

    GameObject* pointerCurrentRaycast = nullptr;  // the graphic under the pointer now
    GameObject* pointerPressRaycast = nullptr;    // the graphic under it when pressed
    GameObject* pointerEnter = nullptr;           // the deepest object the pointer has entered
    GameObject* pointerPress = nullptr;           // the object that took the press
    GameObject* rawPointerPress = nullptr;
    GameObject* pointerDrag = nullptr;            // the object that takes the drag
};

}  // namespace engine
