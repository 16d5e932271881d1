#pragma once
// Turns the frame's touches into pointer events on UI objects. Each touch is raycast through the
// canvases; the object under it gets enter and exit as the touch moves over it, down and up, a click
// when the touch is lifted over the object it pressed, and begin drag, drag and end drag once it has
// moved further than the drag threshold. A wheel turn goes to the nearest scroll handler under it.
#include <cstdint>
#include <map>
#include <vector>

#include <glm/glm.hpp>

#include "engine/input/Input.h"
#include "engine/scene/Component.h"
#include "engine/ui/PointerEventData.h"

namespace engine {

class EventSystem : public Component {
public:
    // The enabled event system that processes input (the last one enabled).
    static EventSystem* Current();

    // Pixels a touch must move from its press before a drag begins.
    float DragThreshold() const { return m_DragThreshold; }
    void SetDragThreshold(float pixels) { m_DragThreshold = pixels < 0 ? 0 : pixels; }

    // Whether the touch with this id is over an interface element; any touch for a negative id.
    bool IsPointerOverGameObject(int pointerId = -1) const;
    // The pointer's state, or null when the id was never seen.
    const PointerEventData* Pointer(int pointerId) const;
    // The object that took the last press and has a select handler (an input field being typed in).
    GameObject* CurrentSelected() const { return m_Selected; }
    void SetSelectedGameObject(GameObject* obj);
    // The topmost touchable object at a screen point.
    static GameObject* RaycastTop(glm::vec2 screenPoint);

    // A keyboard's or controller's confirm on an element: the events a touch pressed and lifted at its
    // centre would send (enter, select, down, up, click, exit), to that element whatever lies on
    // top of it, so the element cannot tell the two apart. False for a missing or inactive element.
    bool Submit(GameObject* target);
    // The pointer id the confirms of Submit carry.
    static constexpr int kSubmitPointerId = -2;

    // Reads engine::Input and sends the events; Update calls it once a frame.
    void Process();

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    struct PointerState {
        PointerEventData data;
        uint32_t serial = 0;
        uint32_t lastEndedSerial = 0;
        bool live = false;
        GameObject* lastPress = nullptr;  // for counting double taps
        std::vector<GameObject*> hovered;
    };

    void Press(PointerState& p, glm::vec2 position);
    void Move(PointerState& p, glm::vec2 position);
    void Release(PointerState& p);
    void DeliverScroll(const ScrollEvent& e);
    void HandleEnterExit(PointerState& p, GameObject* target);
    // What a pointer at that point hits: the raycast's top, or the element a Submit aims at.
    GameObject* HitAt(glm::vec2 screenPoint) const;
    void ForgetDeadObjects();
    static void ForgetFreed(GameObject* freed);
    template <typename Dead>
    void Forget(Dead&& dead);

    std::map<int, PointerState> m_Pointers;
    std::vector<Touch> m_TouchBuffer;
    std::vector<int> m_SeenBuffer;
    bool m_Processing = false;
    float m_DragThreshold = 10.0f;
    GameObject* m_Selected = nullptr;
    GameObject* m_SubmitHit = nullptr;
};

}  // namespace engine
