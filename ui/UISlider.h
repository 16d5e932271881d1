#pragma once
// A slider that also reports its value once the finger is lifted (a setting saved once, not on
// every step of a drag).
#include <nlohmann/json.hpp>

#include "engine/core/Delegate.h"
#include "engine/ui/Slider.h"

namespace dravo {

class UISlider : public engine::Slider {
public:
    UISlider() = default;
    // The slider's fields, plus "fillRect" and "handleRect": paths of the fill and the handle.
    explicit UISlider(const nlohmann::json& fields);

    engine::Action<float> onValueChangeEnd;

    void OnPointerUp(engine::PointerEventData& e) override;
    void Awake() override;

private:
    nlohmann::json m_Fields = nlohmann::json::object();
};

}  // namespace dravo
