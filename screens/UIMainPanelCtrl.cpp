#include "screens/UIMainPanelCtrl.h"

#include <vector>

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
    ArrangeTabs();
}

IMainPanelPage* UIMainPanelCtrl::Page(GlobalEnum::MainPanelType type) const {
    using T = GlobalEnum::MainPanelType;
    switch (type) {
        case T::MusicList: return FindCellPart<IMainPanelPage>(MusicListPanel);
        case T::ActorList: return FindCellPart<IMainPanelPage>(StorePanel);
        case T::Settings: return FindCellPart<IMainPanelPage>(SettingPanel);
        case T::Search: return FindCellPart<IMainPanelPage>(SearchPanel);
        case T::ChatPanel: return FindCellPart<IMainPanelPage>(ChatPanel);
    }
    return nullptr;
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
        const bool present = Page(type) != nullptr;
        tab->GetGameObject()->SetActive(present);
        if (present)
            if (auto* rect = engine::RectTransform::Of(tab->GetGameObject())) shown.push_back(rect);
    }
    // Each tab takes an equal share of the bar's width, in order.
    const float share = shown.empty() ? 1.0f : 1.0f / static_cast<float>(shown.size());
    for (size_t i = 0; i < shown.size(); ++i) {
        shown[i]->SetAnchors({share * static_cast<float>(i), 0.0f}, {share * static_cast<float>(i + 1), 1.0f});
        shown[i]->SetAnchoredPosition({0.0f, 0.0f});
        shown[i]->SetSizeDelta({0.0f, 0.0f});
    }
}

}  // namespace dravo
