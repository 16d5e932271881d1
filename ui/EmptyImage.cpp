/*
 * Applies the JSON fields to a graphic that draws nothing.
 */
#include "ui/EmptyImage.h"

#include "engine/ui/UiTemplateTypes.h"

namespace dravo {

EmptyImage::EmptyImage(const nlohmann::json& fields) { engine::ReadGraphicFields(*this, fields); }

}  // namespace dravo
