#pragma once
// A button that clicks audibly outside a run: after the button's own click it plays "sound1",
// unless a run is in progress.
#include <functional>

#include <nlohmann/json.hpp>

#include "engine/ui/Button.h"

namespace dravo {

class UIButton : public engine::Button {
public:
    UIButton() = default;
    explicit UIButton(const nlohmann::json& fields);

    int ID = 0;

    void OnPointerClick(engine::PointerEventData& e) override;

    // Whether a run is playing; the game root answers it (its BeginGame) once it exists.
    static void SetRunInProgressQuery(std::function<bool()> query);
    static bool RunInProgress();
};

}  // namespace dravo
