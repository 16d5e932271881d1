#pragma once
// A two-look toggle driven from code (tabs, switches, language items): the selected look at full
// scale and the normal one folded away, or the other way round.
#include <nlohmann/json.hpp>

#include "engine/scene/Component.h"

namespace engine {
class RectTransform;
}

namespace dravo {

class ButtonTransition : public engine::Component {
public:
    ButtonTransition() = default;
    // "m_SelectedRect" and "m_NormalRect": paths of the two looks (by default, children so named).
    explicit ButtonTransition(const nlohmann::json& fields) : m_Fields(fields) {}

    engine::RectTransform* m_SelectedRect = nullptr;
    engine::RectTransform* m_NormalRect = nullptr;
    bool IsSelected = false;

    void OnSetBtnStyle(bool selected);

    void Awake() override;

private:
    nlohmann::json m_Fields = nlohmann::json::object();
};

}  // namespace dravo
