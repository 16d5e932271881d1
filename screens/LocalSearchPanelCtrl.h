#pragma once
// The widgets of the device-music screen: its close button and the list with its search field.
#include <nlohmann/json.hpp>

#include "ui/UIBasePanelCtrl.h"

namespace dravo {

class LocalMusicSearchPanel;
class UIButton;

class LocalSearchPanelCtrl : public UIBasePanelCtrl {
public:
    explicit LocalSearchPanelCtrl(const nlohmann::json& f = nlohmann::json::object());

    UIButton* CloseBtn = nullptr;
    ::dravo::LocalMusicSearchPanel* LocalMusicSearchPanel = nullptr;
};

}  // namespace dravo
