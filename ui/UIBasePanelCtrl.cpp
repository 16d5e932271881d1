#include "ui/UIBasePanelCtrl.h"

#include <typeinfo>

#include "core/GameConfig.h"
#include "engine/log/Log.h"
#include "engine/ui/Canvas.h"

namespace dravo {

namespace {
bool Flag(const nlohmann::json& fields, const char* key) {
    auto it = fields.find(key);
    return it != fields.end() && it->is_boolean() && it->get<bool>();
}
}  // namespace

UIBasePanelCtrl::UIBasePanelCtrl(const nlohmann::json& fields)
    : m_Fields(fields.is_object() ? fields : nlohmann::json::object()) {
    m_Mask = Flag(m_Fields, "m_Mask");
    m_AlwaysShow = Flag(m_Fields, "m_AlwaysShow");
    m_ShowTop = Flag(m_Fields, "m_ShowTop");
    m_PreLoad = Flag(m_Fields, "m_PreLoad");
    m_NeedAdapt = Flag(m_Fields, "m_NeedAdapt");
}

void UIBasePanelCtrl::Awake() {
    m_ReferenceResolution = {GlobalStaticVariable::StandardW, GlobalStaticVariable::StandardH};
    ctrlCanvas = GetGameObject()->GetComponent<engine::Canvas>();
    // A panel draws through its own canvas; a template without one still gets a working panel.
    if (!ctrlCanvas) ctrlCanvas = GetGameObject()->AddComponent<engine::Canvas>();
    m_Unbound.clear();
    for (const Binding& b : m_Bindings) {
        engine::GameObject* node = UINodeRef::Find(GetGameObject(), UINodeRef::PathFor(m_Fields, b.field));
        if (!b.assign(node)) {
            m_Unbound.push_back(b.field);
            engine::Log::Warning(Name() + ": " + b.field + (node ? " names an element of the wrong kind" : " finds no element"));
        }
    }
}

void UIBasePanelCtrl::Disabled() {
    UIFEventAutoRelease::Disabled();
    // Released handles do nothing a second time; dropping them keeps reopened panels from piling them up.
    releaseIDList.clear();
    GetGameObject()->SetActive(false);
}

}  // namespace dravo
