#pragma once
// Which graphics lie under a screen point: canvases from the front (the last drawn) to the back,
// and inside a canvas later siblings and children before earlier ones, as they are drawn.
#include <vector>

#include <glm/glm.hpp>

namespace engine {

class GameObject;
class Graphic;

class UiRaycaster {
public:
    // Topmost first.
    static std::vector<Graphic*> RaycastAll(glm::vec2 screenPoint);
    static GameObject* RaycastTop(glm::vec2 screenPoint);
    // The graphics of every sorting canvas in drawing order (back to front).
    static std::vector<Graphic*> DrawOrder();
};

}  // namespace engine
