#pragma once
// The widgets of the main panel: the content rectangle holding the five pages, the four tabs, the
// featured card and the chat tab's dot. The store, settings and chat pages each come from a template
// of their slot's name ("StorePanel", "SettingPanel", "ChatPanel"), made into the empty slot when
// the panel wakes; its root carries the page's IMainPanelPage component (whose type the page
// registers before the main panel first opens). A tab whose page is missing is hidden and the others
// share the bar.
#include <array>

#include <nlohmann/json.hpp>

#include "core/GlobalEnum.h"
#include "ui/UIBasePanelCtrl.h"

namespace engine {
class GameObject;
class RectTransform;
}  // namespace engine

namespace dravo {

class ButtonTransition;
class IMainPanelPage;
class MusicListPanelTopItem;
class TitleCtrl;

class UIMainPanelCtrl : public UIBasePanelCtrl {
public:
    explicit UIMainPanelCtrl(const nlohmann::json& f = nlohmann::json::object());

    engine::RectTransform* ContentRect = nullptr;
    engine::GameObject* MusicListPanel = nullptr;
    engine::GameObject* StorePanel = nullptr;
    engine::GameObject* SettingPanel = nullptr;
    engine::GameObject* SearchPanel = nullptr;
    engine::GameObject* ChatPanel = nullptr;
    engine::GameObject* LocalMusicPanel = nullptr;
    ButtonTransition* MusicListTransition = nullptr;
    ButtonTransition* StoreTransition = nullptr;
    ButtonTransition* SettingTransition = nullptr;
    ButtonTransition* ChatTransition = nullptr;
    MusicListPanelTopItem* TopItem = nullptr;
    engine::GameObject* ChatPointObj = nullptr;
    ::dravo::TitleCtrl* TitleCtrl = nullptr;

    // The page component in a slot, or null while that page is not built in.
    IMainPanelPage* Page(GlobalEnum::MainPanelType type) const;
    // The tab of a page; the search page has none.
    ButtonTransition* Tab(GlobalEnum::MainPanelType type) const;
    // The pages with a tab, in the bar's order.
    static constexpr std::array<GlobalEnum::MainPanelType, 4> TabPages{
        GlobalEnum::MainPanelType::MusicList, GlobalEnum::MainPanelType::ActorList,
        GlobalEnum::MainPanelType::Settings, GlobalEnum::MainPanelType::ChatPanel};

    void Awake() override;

private:
    // Each empty slot gets its page from the template of the slot's name, when there is one.
    void FillSlots();
    // The root of the page made in a slot, or null.
    engine::GameObject* PageRoot(GlobalEnum::MainPanelType type) const;
    // Hides the tabs of missing pages and spreads the others evenly across the bar.
    void ArrangeTabs();
};

}  // namespace dravo
