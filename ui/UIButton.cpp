/*
 * Adds a click sound to the engine button, gated by one process-wide query that tells whether a
 * run is in progress. Until SetRunInProgressQuery installs that query, RunInProgress answers false
 * and clicks sound.
 */
#include "ui/UIButton.h"

#include "audio/EffectsAudioMgr.h"
#include "core/GlobalEnum.h"
#include "engine/ui/UiTemplateTypes.h"

namespace dravo {

namespace {
std::function<bool()>& RunQuery() {
    static std::function<bool()> query;
    return query;
}
}  // namespace

UIButton::UIButton(const nlohmann::json& fields) {
    engine::ReadSelectableFields(*this, fields);
    // A fractional or text value fails the integer test and leaves ID at 0.
    if (auto it = fields.find("ID"); it != fields.end() && it->is_number_integer()) ID = it->get<int>();
}

void UIButton::SetRunInProgressQuery(std::function<bool()> query) { RunQuery() = std::move(query); }

bool UIButton::RunInProgress() { return RunQuery() && RunQuery()(); }

void UIButton::OnPointerClick(engine::PointerEventData& e) {
    engine::Button::OnPointerClick(e);
    if (RunInProgress()) return;
    if (EffectsAudioMgr* audio = EffectsAudioMgr::Instance())
        audio->Play(ToString(GlobalEnum::EffectAudioName::sound1));
}

}  // namespace dravo
