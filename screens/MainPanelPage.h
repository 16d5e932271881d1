#pragma once
// A page of the main panel (song list, store, settings, search, chat): shown and hidden by the main
// panel, doing whatever else showing means for it on its own.
namespace dravo {

class IMainPanelPage {
public:
    virtual ~IMainPanelPage() = default;
    virtual void OnShowPanel(bool isShow) = 0;
};

}  // namespace dravo
