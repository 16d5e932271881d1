#pragma once
// The device-music screen: the list of the player's own audio files over the whole screen, and a
// close button. The game root opens it when the device's file list arrives; choosing a file
// (OnGoToLocalMusicNotify) starts its run and closes the screen.
#include "data/LocalMusicDataMgr.h"
#include "engine/ui/PointerEventData.h"
#include "screens/LocalSearchPanelCtrl.h"
#include "ui/UIBasePanel.h"

namespace dravo {

class LocalSearchPanel : public UIBasePanel {
public:
    explicit LocalSearchPanel(UIOpenParameterPtr param);

    void OnOpen(UIOpenParameterPtr param) override;
    void Close(engine::Action<> callBack = {}) override;

    void OnGoToLocalMusicNotify(AudioFile file);
    void OnCloseBtn(engine::PointerEventData&);

private:
    void BindClose(bool bind);

    LocalSearchPanelCtrl* m_Ctrl = nullptr;
    bool m_CloseBound = false;
};

}  // namespace dravo
