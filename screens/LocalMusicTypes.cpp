/*
 * Makes the components of the device-music screen known under the names that templates use, and
 * ties the panel class to its panel name.
 */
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

void RegisterLocalMusicTypes() {
    // These strings have to match the names written in the templates. RegisterOnce matters because
    // the constructor of LocalSearchPanel runs this function each time.
    engine::ComponentRegistry::RegisterOnce<OpenLocalPanelItem>("OpenLocalPanelItem");
    engine::ComponentRegistry::RegisterOnce<LocalSearchPanelCtrl>("LocalSearchPanelCtrl");
    engine::ComponentRegistry::RegisterOnce<LocalMusicSearchPanel>("LocalMusicSearchPanel");
    engine::ComponentRegistry::RegisterOnce<LocalMusicItem>("LocalMusicItem");
    // The engine's text field, for templates that do not wire it themselves yet.
    engine::ComponentRegistry::RegisterOnce<engine::InputField>("InputField");
}

// Only the panel is registered here; its component types follow when the panel is constructed.
void RegisterLocalMusicPanels() { UIManager::RegisterPanel<LocalSearchPanel>(UIConst::LocalSearchPanel); }

}  // namespace dravo
