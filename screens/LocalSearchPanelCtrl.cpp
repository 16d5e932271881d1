/*
 * Fills the two widget pointers from the template fields that bear the members' own names.
 */
#include "screens/LocalSearchPanelCtrl.h"

#include "screens/LocalMusicSearchPanel.h"
#include "ui/UIButton.h"

namespace dravo {

LocalSearchPanelCtrl::LocalSearchPanelCtrl(const nlohmann::json& f) : UIBasePanelCtrl(f) {
    Bind("CloseBtn", CloseBtn);
    Bind("LocalMusicSearchPanel", LocalMusicSearchPanel);
}

}  // namespace dravo
