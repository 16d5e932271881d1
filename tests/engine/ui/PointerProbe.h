/*
 * Components that turn UI events into lines of text, such as "Play.click", in a log supplied by
 * the caller. Several probes can share one log, which then shows the order of events across
 * objects.
 */
#pragma once
// Records the pointer events it receives, tagged with its object's name.
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/ui/EventHandlers.h"

class PointerProbe : public engine::Component,
                     public engine::IPointerEnterHandler,
                     public engine::IPointerExitHandler,
                     public engine::IPointerDownHandler,
                     public engine::IPointerUpHandler,
                     public engine::IPointerClickHandler {
public:
    // The log is borrowed and must outlive the probe; it is written to without a null check.
    explicit PointerProbe(std::vector<std::string>* log) : m_Log(log) {}
    void OnPointerEnter(engine::PointerEventData&) override { Log("enter"); }
    void OnPointerExit(engine::PointerEventData&) override { Log("exit"); }
    void OnPointerDown(engine::PointerEventData&) override { Log("down"); }
    void OnPointerUp(engine::PointerEventData&) override { Log("up"); }
    void OnPointerClick(engine::PointerEventData&) override { Log("click"); }

private:
    // The name is read at the time of the event, so renaming the object changes later entries.
    void Log(const char* what) { m_Log->push_back(Name() + "." + what); }
    std::vector<std::string>* m_Log;
};

class DragProbe : public engine::Component,
                  public engine::IBeginDragHandler,
                  public engine::IDragHandler,
                  public engine::IEndDragHandler {
public:
    explicit DragProbe(std::vector<std::string>* log) : m_Log(log) {}
    void OnBeginDrag(engine::PointerEventData& e) override {
        m_Log->push_back(Name() + ".begin");
        // Where the finger first went down, kept from the event that starts the drag.
        beginPress = e.pressPosition;
    }
    void OnDrag(engine::PointerEventData& e) override {
        m_Log->push_back(Name() + ".drag");
        // Overwritten by each drag event, so the last one stays; the log tells how many there
        // were.
        lastDelta = e.delta;
    }
    void OnEndDrag(engine::PointerEventData&) override { m_Log->push_back(Name() + ".end"); }
    glm::vec2 beginPress{0.0f}, lastDelta{0.0f};

private:
    std::vector<std::string>* m_Log;
};
