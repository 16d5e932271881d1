#pragma once
// A screen of the reference size (so one UI unit is one pixel), an event system, and helpers that
// build canvases and elements and play touches the way the main loop feeds them.
#include <string>
#include <vector>

#include "TestSupport.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SortingLayers.h"
#include "engine/ui/UiScreen.h"

class UiTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        engine::UiScreen::SetSizeOverride(glm::vec2(1024, 2048));
        engine::SortingLayers::SetOrder({"Default", "Mask", "Effect", "UI", "TopUI"});
        eventSystem = engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
    }
    void TearDown() override {
        WorldTest::TearDown();
        engine::UiScreen::SetSizeOverride(std::nullopt);
        engine::SortingLayers::Reset();
    }

    static engine::Canvas* MakeCanvas(const std::string& name, const std::string& layer = "Default", int order = 0,
                                      engine::Transform* parent = nullptr) {
        engine::GameObject* obj = engine::GameObject::Create(name, parent);
        auto* c = obj->AddComponent<engine::Canvas>();
        c->SetSortingLayerName(layer);
        c->SetSortingOrder(order);
        c->UpdateCanvas();
        return c;
    }
    static engine::RectTransform* Rect(engine::Component* c) { return engine::RectTransform::Of(c->GetGameObject()); }
    static engine::RectTransform* Rect(engine::GameObject* o) { return engine::RectTransform::Of(o); }

    // An element of the given size centred at a point of its parent (anchors and pivot in the middle).
    static engine::GameObject* MakeBox(const std::string& name, engine::Component* parent, glm::vec2 size,
                                       glm::vec2 pos = glm::vec2(0.0f)) {
        return MakeBox(name, parent->GetGameObject(), size, pos);
    }
    static engine::GameObject* MakeBox(const std::string& name, engine::GameObject* parent, glm::vec2 size,
                                       glm::vec2 pos = glm::vec2(0.0f)) {
        engine::GameObject* obj = engine::GameObject::Create(name, &parent->GetTransform());
        auto* rt = engine::RectTransform::Ensure(obj);
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(pos);
        return obj;
    }
    static engine::Image* MakeImage(const std::string& name, engine::Component* parent, glm::vec2 size,
                                    glm::vec2 pos = glm::vec2(0.0f)) {
        return MakeBox(name, parent, size, pos)->AddComponent<engine::Image>();
    }
    static engine::Image* MakeImage(const std::string& name, engine::GameObject* parent, glm::vec2 size,
                                    glm::vec2 pos = glm::vec2(0.0f)) {
        return MakeBox(name, parent, size, pos)->AddComponent<engine::Image>();
    }

    // Touches as the main loop delivers them: the finished ones are cleared at the start of a frame.
    static void Down(glm::vec2 p, int id = 0) {
        engine::Input::BeginFrame();
        engine::Input::PointerDown(id, p);
        Frames(1);
    }
    static void MoveTo(glm::vec2 p, int id = 0) {
        engine::Input::BeginFrame();
        engine::Input::PointerMove(id, p);
        Frames(1);
    }
    static void Up(glm::vec2 p, int id = 0) {
        engine::Input::BeginFrame();
        engine::Input::PointerUp(id, p);
        Frames(1);
    }
    static void Tap(glm::vec2 p, int id = 0) {
        Down(p, id);
        Up(p, id);
    }
    static void LoopFrames(int n) {
        for (int i = 0; i < n; ++i) {
            engine::Input::BeginFrame();
            Frames(1);
        }
    }

    engine::EventSystem* eventSystem = nullptr;
};
