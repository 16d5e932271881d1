/*
 * Supplies a panel type, its ctrl, an in-memory template and a fixture for tests that open and
 * close panels through UIManager. A test registers a template for a number N and then opens
 * ProbePanel<N>, whose name is also the template's key, so the registration must come first.
 * Loading takes a few frames, after which the ctrl's fields are bound to the template's elements
 * and OnOpen starts the panel's subscriptions. The counters on the panel let tests tell how often
 * each step ran.
 */
#pragma once
// A small panel of our own for exercising the framework: a canvas root with a frame, a close button
// and a title. Each test registers it in memory under a panel name with the ctrl flags it needs.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/events/EventManager.h"
#include "engine/assets/AssetLoader.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTestSupport.h"
#include "ui/UIBasePanel.h"
#include "ui/UIButton.h"
#include "ui/UIComponentTypes.h"
#include "ui/UIEvent.h"
#include "ui/UIManager.h"

namespace paneltest {

class ProbeCtrl : public dravo::UIBasePanelCtrl {
public:
    // Bind ties a field to the key it has in the template's ctrl data. PanelTemplate gives paths
    // for the button and the frame but none for m_Title, which is therefore found by its element
    // name.
    explicit ProbeCtrl(const nlohmann::json& f = nlohmann::json::object()) : UIBasePanelCtrl(f) {
        Bind("m_CloseBtn", m_CloseBtn);
        Bind("m_Title", m_Title);
        Bind("m_Frame", m_Frame);
    }
    dravo::UIButton* m_CloseBtn = nullptr;
    engine::Text* m_Title = nullptr;
    engine::GameObject* m_Frame = nullptr;
};

struct ProbeParam : dravo::UIOpenParameterBase {
    explicit ProbeParam(std::string t) : title(std::move(t)) {}
    std::string title;
};

// Counts its steps, shows its parameter's title, subscribes to an event and to its close button
// while open.
class ProbePanelBase : public dravo::UIBasePanel {
public:
    using UIBasePanel::UIBasePanel;
    int inits = 0, opens = 0, resets = 0, diamondNotices = 0;
    std::vector<std::string> titles;

    void OnInit() override {
        UIBasePanel::OnInit();
        ++inits;
    }
    void OnOpen(dravo::UIOpenParameterPtr param) override {
        // Must be read before the base call, which opens the panel; afterwards the answer would be
        // true for a first open too.
        bool wasOpen = m_UIMgr()->IsOpen(this);
        UIBasePanel::OnOpen(param);
        auto* ctrl = GetCtrl<ProbeCtrl>();
        // Leaves early when the ctrl is not a ProbeCtrl, and when the panel was already open,
        // where going on would subscribe a second time.
        if (!ctrl || wasOpen) return;
        ++opens;
        // A null parameter or one of another type gives null here, and the title keeps the
        // template's text.
        if (auto p = std::dynamic_pointer_cast<ProbeParam>(param)) {
            titles.push_back(p->title);
            if (ctrl->m_Title) ctrl->m_Title->SetText(p->title);
        }
        // The ctrl takes over this handle and releases it on closing. The button listener below is
        // not handed over, so Close removes it by hand.
        ctrl->AutoRelease(dravo::EventManager::OnChangeDiamondNotify.Subscribe(
            engine::MakeAction<&ProbePanelBase::OnDiamonds>(this)));
        dravo::UIEvent::AddListener(ctrl->m_CloseBtn, dravo::EventTriggerType::PointerClick,
                                    engine::MakeAction<&ProbePanelBase::OnCloseClick>(this));
    }
    void Close(engine::Action<> callBack = {}) override {
        // The ctrl is null if the template has not loaded, and Close may still be called then.
        if (auto* ctrl = GetCtrl<ProbeCtrl>())
            dravo::UIEvent::RemoveListener(ctrl->m_CloseBtn, dravo::EventTriggerType::PointerClick,
                                           engine::MakeAction<&ProbePanelBase::OnCloseClick>(this));
        UIBasePanel::Close(std::move(callBack));
    }
    void ResetPanel() override { ++resets; }
    void OnDiamonds() { ++diamondNotices; }
    void OnCloseClick(engine::PointerEventData&) { Close(); }
};

// One panel type per name, as the game has one class per panel.
template <int N>
class ProbePanel : public ProbePanelBase {
public:
    // The number becomes part of the name, so ProbePanel<2> looks for the template "ProbePanel2".
    static std::string Name() { return "ProbePanel" + std::to_string(N); }
    explicit ProbePanel(dravo::UIOpenParameterPtr p) : ProbePanelBase(Name(), std::move(p)) {}
};

// The flags form the base of the ctrl's data, and the type and paths are written over them. The
// ctrl is the root's second component, after the canvas; tests that alter the template reach it as
// components[1].
inline nlohmann::json PanelTemplate(const std::string& name, nlohmann::json flags = nlohmann::json::object()) {
    using nlohmann::json;
    json ctrl = flags;
    ctrl["type"] = "ProbeCtrl";
    ctrl["m_CloseBtn"] = "Frame/CloseBtn";
    ctrl["m_Frame"] = "Frame";
    return json{
        {"name", name},
        {"components", json::array({json{{"type", "Canvas"}}, ctrl})},
        {"children",
         json::array({json{
             {"name", "Frame"},
             {"rect", {{"sizeDelta", {600, 400}}}},
             {"components", json::array({json{{"type", "Image"}}})},
             {"children",
              json::array({json{{"name", "CloseBtn"},
                                {"rect", {{"sizeDelta", {100, 100}}, {"anchoredPosition", {200, 100}}}},
                                {"components", json::array({json{{"type", "Image"}}, json{{"type", "UIButton"}, {"ID", 7}}})}},
                           json{{"name", "Header"},
                                {"children", json::array({json{{"name", "m_Title"},
                                                              {"rect", {{"sizeDelta", {400, 60}}}},
                                                              {"components", json::array({json{{"type", "Text"}, {"text", "-"}}})}}})}}})}}})}};
}

class PanelTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // The types named in the templates must be registered before a template is instantiated.
        dravo::RegisterUIComponentTypes();
        engine::ComponentRegistry::Register<ProbeCtrl>("ProbeCtrl");
        mgr = dravo::UIManager::Instance();
    }
    template <int N>
    static void Template(nlohmann::json flags = nlohmann::json::object()) {
        // ASSERT_TRUE returns from the function it stands in, which is why this helper is void; a
        // failure ends the helper, not the calling test.
        ASSERT_TRUE(engine::AssetLoader::Instance().RegisterTemplate(ProbePanel<N>::Name(),
                                                                     PanelTemplate(ProbePanel<N>::Name(), flags).dump()));
    }
    // Until every requested template has arrived.
    static void Load() { Frames(3); }
    template <int N>
    std::shared_ptr<ProbePanel<N>> Open(dravo::UIOpenParameterPtr p = nullptr) {
        auto panel = mgr->OpenPanel<ProbePanel<N>>(std::move(p));
        Load();
        return panel;
    }

    dravo::UIManager* mgr = nullptr;
};

}  // namespace paneltest
