/*
 * Holds the main panel's widgets and answers which page and which tab belong to a page type. The
 * constructor binds the widgets to their template fields; on waking, pages are first built into
 * the empty slots and the tab bar is then laid out from the pages that exist. A page may sit on
 * its slot object or on the slot's first child, and Page hides that difference from callers.
 */
#include "screens/UIMainPanelCtrl.h"

#include <vector>

#include "engine/assets/AssetLoader.h"
#include "engine/assets/Template.h"
#include "engine/log/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "screens/MainPanelPage.h"
#include "screens/MusicListPanelTopItem.h"
#include "screens/TitleCtrl.h"
#include "ui/ButtonTransition.h"
#include "ui/ListCellTemplate.h"

namespace dravo {

UIMainPanelCtrl::UIMainPanelCtrl(const nlohmann::json& f) : UIBasePanelCtrl(f) {
    Bind("ContentRect", ContentRect);
    Bind("MusicListPanel", MusicListPanel);
    Bind("StorePanel", StorePanel);
    Bind("SettingPanel", SettingPanel);
    Bind("SearchPanel", SearchPanel);
    Bind("ChatPanel", ChatPanel);
    Bind("LocalMusicPanel", LocalMusicPanel);
    Bind("MusicListTransition", MusicListTransition);
    Bind("StoreTransition", StoreTransition);
    Bind("SettingTransition", SettingTransition);
    Bind("ChatTransition", ChatTransition);
    Bind("TopItem", TopItem);
    Bind("ChatPointObj", ChatPointObj);
    Bind("TitleCtrl", TitleCtrl);
}

void UIMainPanelCtrl::Awake() {
    UIBasePanelCtrl::Awake();
    // The order matters: ArrangeTabs asks Page which pages exist, so run first it would hide the
    // tabs of pages that are about to be made.
    FillSlots();
    ArrangeTabs();
}

void UIMainPanelCtrl::FillSlots() {
    for (engine::GameObject* slot : {StorePanel, SettingPanel, ChatPanel}) {
        // A slot is left alone when it is unset, already carries a page or has any child, so an
        // existing page is never doubled.
        if (!slot || FindCellPart<IMainPanelPage>(slot) || !slot->GetTransform().Children().empty()) continue;
        engine::AssetLoader& loader = engine::AssetLoader::Instance();
        if (loader.Resolve(engine::AssetKind::Template, slot->Name()).empty()) continue;  // not built in
        auto source = loader.LoadSync<engine::Template>(slot->Name());
        if (!source) continue;
        engine::GameObject* page = source->Instantiate(&slot->GetTransform());
        if (!FindCellPart<IMainPanelPage>(page)) {
            // Its page type is not registered: a template alone cannot show or hide itself.
            engine::Log::Warning(slot->Name() + ": the template has no page component; the page stays out");
            // Destroyed at once rather than later, so the slot is empty again when ArrangeTabs
            // inspects it and the tab of this page is hidden.
            engine::GameObject::DestroyImmediate(page);
            continue;
        }
        if (auto* rect = engine::RectTransform::Of(page)) rect->StretchToParent();
        // The slot holds a page now; the page shows and hides itself.
        slot->SetActive(true);
    }
}

IMainPanelPage* UIMainPanelCtrl::Page(GlobalEnum::MainPanelType type) const {
    using T = GlobalEnum::MainPanelType;
    switch (type) {
        case T::MusicList: return FindCellPart<IMainPanelPage>(MusicListPanel);
        case T::Search: return FindCellPart<IMainPanelPage>(SearchPanel);
        default: break;
    }
    // A page made from its own template sits in its slot, on the slot's first child.
    if (engine::GameObject* root = PageRoot(type)) return FindCellPart<IMainPanelPage>(root);
    // Reached when the slot is unset or has no children, so the page can only be a component on
    // the slot object itself.
    engine::GameObject* slot = type == T::ActorList ? StorePanel : type == T::Settings ? SettingPanel : ChatPanel;
    return FindCellPart<IMainPanelPage>(slot);
}

engine::GameObject* UIMainPanelCtrl::PageRoot(GlobalEnum::MainPanelType type) const {
    using T = GlobalEnum::MainPanelType;
    engine::GameObject* slot = type == T::ActorList ? StorePanel : type == T::Settings ? SettingPanel : type == T::ChatPanel ? ChatPanel : nullptr;
    // Only the first child counts as the page root; further children of a slot are not looked at.
    if (!slot || slot->GetTransform().Children().empty()) return nullptr;
    return slot->GetTransform().Children().front()->GetGameObject();
}

ButtonTransition* UIMainPanelCtrl::Tab(GlobalEnum::MainPanelType type) const {
    using T = GlobalEnum::MainPanelType;
    switch (type) {
        case T::MusicList: return MusicListTransition;
        case T::ActorList: return StoreTransition;
        case T::Settings: return SettingTransition;
        case T::ChatPanel: return ChatTransition;
        case T::Search: return nullptr;
    }
    return nullptr;
}

void UIMainPanelCtrl::ArrangeTabs() {
    std::vector<engine::RectTransform*> shown;
    for (GlobalEnum::MainPanelType type : TabPages) {
        ButtonTransition* tab = Tab(type);
        if (!tab) continue;
        // Presence is judged by the page component, not by the slot object, so a slot that stayed
        // empty hides its tab and takes no share of the bar.
        const bool present = Page(type) != nullptr;
        tab->GetGameObject()->SetActive(present);
        if (present)
            if (auto* rect = engine::RectTransform::Of(tab->GetGameObject())) shown.push_back(rect);
    }
    // Each tab takes an equal share of the bar's width, in order.
    const float share = shown.empty() ? 1.0f : 1.0f / static_cast<float>(shown.size());
    for (size_t i = 0; i < shown.size(); ++i) {
        // With three tabs shown the share is 1/3, so the second one is anchored from 0.333 to
        // 0.667. The zero position and size below make it fill exactly that span, whatever layout
        // the template gave it.
        shown[i]->SetAnchors({share * static_cast<float>(i), 0.0f}, {share * static_cast<float>(i + 1), 1.0f});
        shown[i]->SetAnchoredPosition({0.0f, 0.0f});
        shown[i]->SetSizeDelta({0.0f, 0.0f});
    }
}

}  // namespace dravo
