/*
 * Extends the engine slider with a fill and handle found by path on waking, and with a callback at
 * pointer release.
 */
#include "ui/UISlider.h"

#include "core/Tools.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTemplateTypes.h"
#include "ui/UINodeRef.h"

namespace dravo {

UISlider::UISlider(const nlohmann::json& fields) : m_Fields(fields) { engine::ReadSliderFields(*this, fields); }

void UISlider::Awake() {
    engine::Slider::Awake();
    for (const char* key : {"fillRect", "handleRect"}) {
        auto it = m_Fields.find(key);
        if (it == m_Fields.end() || !it->is_string()) continue;
        auto* rt = UINodeRef::As<engine::RectTransform>(UINodeRef::Find(GetGameObject(), it->get<std::string>()));
        // A path that finds nothing still calls the setter, with null, while an absent key skips
        // it.
        if (std::string(key) == "fillRect")
            SetFillRect(rt);
        else
            SetHandleRect(rt);
    }
}

void UISlider::OnPointerUp(engine::PointerEventData& e) {
    // The base handles the release first, so Value() is read after it.
    engine::Slider::OnPointerUp(e);
    Tools::Notify(onValueChangeEnd, Value());
}

}  // namespace dravo
