/*
 * Binds the template's widgets to typed members by name and passes each Update on to the panel's
 * hook.
 */
#include "screens/CalibrationPanelCtrl.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "ui/UIButton.h"

namespace dravo {

CalibrationPanelCtrl::CalibrationPanelCtrl(const nlohmann::json& f) : UIBasePanelCtrl(f) {
    Bind("BeatDisc", BeatDisc);
    Bind("Listening", Listening);
    Bind("Measured", Measured);
    Bind("TooFew", TooFew);
    Bind("OffsetValue", OffsetValue);
    Bind("MinusBtn", MinusBtn);
    Bind("PlusBtn", PlusBtn);
    Bind("StartBtn", StartBtn);
    Bind("DoneBtn", DoneBtn);
}

void CalibrationPanelCtrl::Update() {
    // OnFrame is empty before opening and after Close, and calling an empty std::function throws.
    if (OnFrame) OnFrame();
}

}  // namespace dravo
