/*
 * Keeps the scene side of panel display: the two roots, the shared mask, the stack of open panels
 * and the openers by name. Awake has to run first, because it registers the component types and
 * finds or makes the roots and the mask. The stack decides the next sorting order, while whether a
 * panel is open is read from its root's layer, so the two can differ. The stack and the panel
 * table are static, so Awake and OnDestroy both empty them to keep one manager's panels out of the
 * next.
 */
#include "ui/UIManager.h"

#include "engine/log/Log.h"
#include "engine/scene/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SortingLayers.h"
#include "ui/FocusNavigator.h"
#include "ui/UIComponentTypes.h"
#include "ui/UINodeRef.h"

namespace dravo {

int UIManager::OpenLayer() { return engine::World::NameToLayer(ToString(GlobalEnum::CanvasType::UI2D)); }
int UIManager::HiddenLayer() { return engine::World::NameToLayer(ToString(GlobalEnum::CanvasType::DisUI)); }

// Looks below the manager first and then in the whole world, so its own child wins over an object
// of the same name elsewhere. A missing or non-text field gives null; Awake then makes the roots
// and the mask itself, but the camera stays null.
engine::GameObject* UIManager::FindWired(const char* key) const {
    auto it = m_Fields.find(key);
    if (it == m_Fields.end() || !it->is_string()) return nullptr;
    const std::string name = it->get<std::string>();
    if (engine::GameObject* own = UINodeRef::Find(GetGameObject(), name)) return own;
    return engine::World::Instance().Find(name);
}

void UIManager::Awake() {
    RegisterUIComponentTypes();
    const std::string uiLayer = ToString(GlobalEnum::EntityLayer::UI);
    if (!engine::SortingLayers::Exists(uiLayer)) engine::SortingLayers::Register(uiLayer);

    if (!m_UICamera) m_UICamera = FindWired("m_UICamera");
    if (!m_2DUIRoot)
        if (engine::GameObject* o = FindWired("m_2DUIRoot")) m_2DUIRoot = &o->GetTransform();
    if (!m_DisUIRoot)
        if (engine::GameObject* o = FindWired("m_DisUIRoot")) m_DisUIRoot = &o->GetTransform();
    if (!m_Mask)
        if (engine::GameObject* o = FindWired("m_Mask")) m_Mask = o->GetComponent<engine::Image>();

    if (!m_2DUIRoot) m_2DUIRoot = &engine::GameObject::Create("2DUIRoot")->GetTransform();
    if (!m_DisUIRoot) m_DisUIRoot = &engine::GameObject::Create("DisUIRoot")->GetTransform();
    for (engine::Transform* root : {m_2DUIRoot, m_DisUIRoot}) {
        // The scale is saved and written back, so a root scaled in the scene keeps that scale
        // while its position and rotation are reset.
        glm::vec3 scale = root->LocalScale();
        root->SetParent(&GetTransform(), false);
        root->SetLocalPosition(glm::vec3(0.0f));
        // glm::quat takes w first, so this is the identity rotation.
        root->SetLocalRotation(glm::quat(1, 0, 0, 0));
        root->SetLocalScale(scale);
    }
    if (!m_Mask) {
        // The mask waits under the hidden root until SetMask moves it behind a panel.
        engine::GameObject* mask = engine::GameObject::Create("Mask", m_DisUIRoot);
        m_Mask = mask->AddComponent<engine::Image>();
        m_Mask->SetColor({0, 0, 0, 0.7f});
    }
    m_BasePanels.clear();
    m_PanelDics.clear();
    // The keyboard's and controller's way through the panels this manager opens.
    engine::GameObject::Create("FocusNavigator", &GetTransform())->AddComponent<FocusNavigator>();
}

void UIManager::OnDestroy() {
    Singleton<UIManager>::OnDestroy();
    for (auto& [type, panel] : m_PanelDics) panel->StopTweens();
    // The stack holds plain pointers into panels the table owns, so it is emptied before the table
    // lets them go.
    m_BasePanels.clear();
    m_PanelDics.clear();
}

void UIManager::PushPanel(UIBasePanel* panel) {
    // Pushing the panel already on top changes nothing, so reopening it does not stack it twice.
    if (!panel || GetTopPanel() == panel) return;
    m_BasePanels.push_back(panel);
}

void UIManager::PopPanel(UIBasePanel* panel) {
    if (panel && GetTopPanel() == panel) m_BasePanels.pop_back();
}

UIBasePanel* UIManager::GetTopPanel() const { return m_BasePanels.empty() ? nullptr : m_BasePanels.back(); }

int UIManager::GetPlayerIndex() const {
    UIBasePanel* top = GetTopPanel();
    // With the top panel at order 10 the next one gets 15; with an empty stack it gets 0.
    return top ? top->SortingOrder() + Step : 0;
}

bool UIManager::IsOpen(const UIBasePanel* panel) const {
    return panel && panel->PanelRoot() && panel->PanelRoot()->Layer() == OpenLayer();
}

void UIManager::SetMask(engine::Transform* parent) {
    if (!m_Mask || !parent) return;
    engine::Transform& t = m_Mask->GetTransform();
    t.SetParent(parent, false);
    t.SetAsFirstSibling();
    engine::RectTransform* rt = engine::RectTransform::Ensure(m_Mask->GetGameObject());
    // Anchors on opposite corners make the size the parent's plus the delta, so a zero delta over
    // an 800 by 600 parent gives 800 by 600.
    rt->SetAnchors({0, 0}, {1, 1});
    rt->SetPivot({0.5f, 0.5f});
    rt->SetSizeDelta({0, 0});
    rt->SetAnchoredPosition({0, 0});
    t.SetLocalPosition(glm::vec3(0.0f));
    t.SetLocalRotation(glm::quat(1, 0, 0, 0));
    t.SetLocalScale(glm::vec3(1.0f));
    rt->Apply();
}

engine::Transform* UIManager::GetRootByType(GlobalEnum::CanvasType type) const {
    // Every type other than DisUI falls to the open root.
    return type == GlobalEnum::CanvasType::DisUI ? m_DisUIRoot : m_2DUIRoot;
}

}  // namespace dravo

namespace dravo {

namespace {
// The map is built on first use, so openers can be registered during static initialisation
// whatever the order of the files.
std::map<std::string, UIManager::Opener>& Openers() {
    static std::map<std::string, UIManager::Opener> openers;
    return openers;
}
}  // namespace

// Registering a name again replaces its earlier opener.
void UIManager::RegisterOpener(const std::string& name, Opener opener) { Openers()[name] = std::move(opener); }

bool UIManager::IsOpenByName(const std::string& name) const {
    // The stack can still hold a panel closed while another was above it: ask each panel itself.
    for (const auto& [type, panel] : m_PanelDics)
        if (panel && panel->UIName() == name && IsOpen(panel.get())) return true;
    return false;
}

bool UIManager::HasPanel(const std::string& name) { return Openers().count(name) != 0; }

bool UIManager::OpenPanelByName(const std::string& name, UIOpenParameterPtr param) {
    auto it = Openers().find(name);
    if (it == Openers().end()) {
        engine::Log::Error("No panel named " + name + " in this build");
        return false;
    }
    // True means an opener was found and called; what the opener did is not checked.
    it->second(std::move(param));
    return true;
}

}  // namespace dravo
