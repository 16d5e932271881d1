#pragma once
// The settings page, the language and rating panels and the tuning panel: their component types
// (for templates) and their panels (opened by name, and the settlement's way to the rating panel).

namespace dravo {

void RegisterSettingTypes();
void RegisterSettingPanels();

}  // namespace dravo
