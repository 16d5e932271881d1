#pragma once
// Opens panels by type, keeps one panel per type for reuse, stacks open panels Step apart in sorting
// order, moves the one shared dimming mask behind the panels that want it, and parks closed panels on
// a hidden root. The main scene provides it wired to the UI camera, the mask and the two roots
// (template fields "m_UICamera", "m_Mask", "m_2DUIRoot", "m_DisUIRoot": names of scene objects);
// whatever is not wired is made here, so a scene without them still shows panels.
#include <functional>
#include <map>
#include <string>
#include <memory>
#include <typeindex>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/GlobalEnum.h"
#include "core/Singleton.h"
#include "ui/UIBasePanel.h"

namespace engine {
class Image;
}

namespace dravo {

class UIManager : public Singleton<UIManager> {
public:
    static constexpr int Step = 5;

    UIManager() = default;
    explicit UIManager(const nlohmann::json& fields) : m_Fields(fields) {}

    engine::GameObject* m_UICamera = nullptr;
    engine::Image* m_Mask = nullptr;
    engine::Transform* m_2DUIRoot = nullptr;
    engine::Transform* m_DisUIRoot = nullptr;

    // The stacked open panels, most recent last; every panel ever made, one per type.
    static inline std::vector<UIBasePanel*> m_BasePanels;
    static inline std::map<std::type_index, std::shared_ptr<UIBasePanel>> m_PanelDics;

    // T derives from UIBasePanel and is built from the open parameter.
    template <typename T>
    std::shared_ptr<T> OpenPanel(UIOpenParameterPtr param = nullptr) {
        if (auto panel = GetPanel<T>()) {
            panel->OnOpen(std::move(param));
            return panel;
        }
        auto panel = std::make_shared<T>(std::move(param));
        m_PanelDics[std::type_index(typeid(T))] = panel;
        return panel;
    }
    template <typename T>
    std::shared_ptr<T> PreOpenPanel(engine::Action<> callBack, UIOpenParameterPtr param = nullptr) {
        if (auto panel = GetPanel<T>()) {
            panel->OnOpen(std::move(param));
            return panel;
        }
        auto panel = std::make_shared<T>(std::move(param));
        panel->PreOpenAction = std::move(callBack);
        m_PanelDics[std::type_index(typeid(T))] = panel;
        return panel;
    }
    template <typename T>
    std::shared_ptr<T> GetPanel() const {
        auto it = m_PanelDics.find(std::type_index(typeid(T)));
        return it == m_PanelDics.end() ? nullptr : std::static_pointer_cast<T>(it->second);
    }

    // Panels opened by their template's name, for callers that must not depend on the panel's type.
    using Opener = std::function<void(UIOpenParameterPtr)>;
    static void RegisterOpener(const std::string& name, Opener opener);
    template <typename T>
    static void RegisterPanel(const std::string& name) {
        RegisterOpener(name, [](UIOpenParameterPtr param) {
            if (UIManager* mgr = Instance()) mgr->OpenPanel<T>(std::move(param));
        });
    }
    static bool HasPanel(const std::string& name);
    // False, with a red log line, when no panel of that name is built in.
    bool OpenPanelByName(const std::string& name, UIOpenParameterPtr param = nullptr);

    // The panel of type T while it is open; nothing otherwise.
    template <typename T>
    std::shared_ptr<T> GetOpenPanel() const {
        auto panel = GetPanel<T>();
        return panel && IsOpen(panel.get()) ? panel : nullptr;
    }

    void PushPanel(UIBasePanel* panel);
    void PopPanel(UIBasePanel* panel);
    UIBasePanel* GetTopPanel() const;
    // Sorting order for the next stacked panel.
    int GetPlayerIndex() const;
    bool IsOpen(const UIBasePanel* panel) const;
    // Whether a panel of that template name is open, for callers that must not know its type.
    bool IsOpenByName(const std::string& name) const;
    // The mask becomes parent's first child, stretched over it.
    void SetMask(engine::Transform* parent);
    engine::Transform* GetRootByType(GlobalEnum::CanvasType type) const;
    engine::GameObject* GetCamera() const { return m_UICamera; }
    engine::Image* Mask() const { return m_Mask; }

    // Layer numbers of the open and the hidden panels.
    static int OpenLayer();
    static int HiddenLayer();

    void Awake() override;
    void OnDestroy() override;

private:
    engine::GameObject* FindWired(const char* key) const;
    nlohmann::json m_Fields = nlohmann::json::object();
};

}  // namespace dravo
