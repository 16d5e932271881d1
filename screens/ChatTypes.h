#pragma once
// The chat screens' component types, and their panels by name with the hooks that open the toast
// (the main panel's and the settlement's).
namespace dravo {

void RegisterChatTypes();
void RegisterChatPanels();

}  // namespace dravo
