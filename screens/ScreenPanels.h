#pragma once
// Makes the menu screens known to the panel manager by name and connects the screens that lead to
// them (the settlement's way home).
namespace dravo {

void RegisterScreenPanels();

}  // namespace dravo
