#pragma once
// The component on a panel template's root: the template's flags and its references to the panel's
// widgets. A panel type derives its own ctrl, lists its widget fields with Bind in its constructor,
// and registers it under its class name:
//
//     class ShopPanelCtrl : public UIBasePanelCtrl {
//     public:
//         explicit ShopPanelCtrl(const nlohmann::json& f = {}) : UIBasePanelCtrl(f) {
//             Bind("m_CloseBtn", m_CloseBtn);
//             Bind("m_Title", m_Title);
//         }
//         engine::Button* m_CloseBtn = nullptr;
//         engine::Text* m_Title = nullptr;
//     };
//     engine::ComponentRegistry::Register<ShopPanelCtrl>("ShopPanelCtrl");
//
// Template entry: {"type": "ShopPanelCtrl", "m_Mask": true, "m_CloseBtn": "Frame/CloseBtn"}. A field
// given a text binds to the node at that path; a field left out binds to the node named like the field.
// Bindings resolve when the ctrl wakes, with the whole copy in place.
#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "core/events/UIFEventAutoRelease.h"
#include "ui/UINodeRef.h"

namespace engine {
class Canvas;
}

namespace dravo {

class UIBasePanelCtrl : public UIFEventAutoRelease {
public:
    UIBasePanelCtrl() = default;
    explicit UIBasePanelCtrl(const nlohmann::json& fields);

    engine::Canvas* ctrlCanvas = nullptr;
    glm::vec2 m_ReferenceResolution;
    bool m_Mask = false;
    bool m_AlwaysShow = false;
    bool m_ShowTop = false;
    bool m_PreLoad = false;
    bool m_NeedAdapt = false;

    // Releases every subscription made through the ctrl and hides the panel's root.
    void Disabled() override;
    // Takes ctrlCanvas (adding a canvas when the template has none) and binds the widget fields.
    virtual void Awake() override;

    // Fields that found no element, for template checks.
    const std::vector<std::string>& UnboundFields() const { return m_Unbound; }

protected:
    template <typename T>
    void Bind(const std::string& field, T*& slot) {
        m_Bindings.push_back({field, [&slot](engine::GameObject* node) {
                                  slot = UINodeRef::As<T>(node);
                                  return slot != nullptr;
                              }});
    }

private:
    struct Binding {
        std::string field;
        std::function<bool(engine::GameObject*)> assign;
    };
    nlohmann::json m_Fields = nlohmann::json::object();
    std::vector<Binding> m_Bindings;
    std::vector<std::string> m_Unbound;
};

}  // namespace dravo
