#pragma once
// The widgets of the chat toast: the sliding card with the singer's picture, name and greeting, and
// the button over the card.
#include <nlohmann/json.hpp>

#include "ui/UIBasePanelCtrl.h"

namespace engine {
class Image;
class RectTransform;
}  // namespace engine

namespace dravo {

class LocalTextCommon;
class TextAutoScrolling;
class UIButton;

class ChatNotificationPanelCtrl : public UIBasePanelCtrl {
public:
    explicit ChatNotificationPanelCtrl(const nlohmann::json& f = nlohmann::json::object());

    engine::RectTransform* Rect = nullptr;
    engine::Image* HeadImage = nullptr;
    TextAutoScrolling* SingerText = nullptr;
    LocalTextCommon* MessageText = nullptr;
    UIButton* ChatBtn = nullptr;
};

}  // namespace dravo
