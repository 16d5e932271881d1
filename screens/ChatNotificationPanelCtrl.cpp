/*
 * Fills the toast's widget pointers when the controller is constructed, handing each one to Bind
 * under the same name as its field.
 */
#include "screens/ChatNotificationPanelCtrl.h"

#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "ui/LocalTextCommon.h"
#include "ui/TextAutoScrolling.h"
#include "ui/UIButton.h"

namespace dravo {

ChatNotificationPanelCtrl::ChatNotificationPanelCtrl(const nlohmann::json& f) : UIBasePanelCtrl(f) {
    Bind("Rect", Rect);
    Bind("HeadImage", HeadImage);
    Bind("SingerText", SingerText);
    Bind("MessageText", MessageText);
    Bind("ChatBtn", ChatBtn);
}

}  // namespace dravo
