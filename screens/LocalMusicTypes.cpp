#include "screens/LocalMusicTypes.h"

#include "core/UIConst.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/InputField.h"
#include "screens/LocalMusicItem.h"
#include "screens/LocalMusicSearchPanel.h"
#include "screens/LocalSearchPanel.h"
#include "screens/LocalSearchPanelCtrl.h"
#include "screens/OpenLocalPanelItem.h"
#include "ui/UIManager.h"

namespace dravo {

namespace {

template <typename T>
void Add(const char* name) {
    if (!engine::ComponentRegistry::Contains(name)) engine::ComponentRegistry::Register<T>(name);
}

}  // namespace

void RegisterLocalMusicTypes() {
    Add<OpenLocalPanelItem>("OpenLocalPanelItem");
    Add<LocalSearchPanelCtrl>("LocalSearchPanelCtrl");
    Add<LocalMusicSearchPanel>("LocalMusicSearchPanel");
    Add<LocalMusicItem>("LocalMusicItem");
    // The engine's text field, for templates that do not wire it themselves yet.
    Add<engine::InputField>("InputField");
}

void RegisterLocalMusicPanels() { UIManager::RegisterPanel<LocalSearchPanel>(UIConst::LocalSearchPanel); }

}  // namespace dravo
