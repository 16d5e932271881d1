#pragma once
// Each screen's keys for the focus navigator: the main button that Enter or Space taps while
// nothing has the focus (start, resume, revive, next song ...) and the way back that Escape taps
// (a close button, back home, resume from the pause screen), first reachable name first.
namespace dravo {

void RegisterMenuKeys();

}  // namespace dravo
