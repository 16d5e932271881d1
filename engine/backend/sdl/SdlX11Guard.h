#pragma once
// On X11, the window destroyed from outside (another client, a window manager's kill) comes back as
// an X error or a broken connection, on which Xlib's default handlers end the process at once with
// status 1 and no save. The guard turns both into a request to quit, so the loop ends normally.

namespace engine {

// Installs the guard when the video driver is x11; harmless elsewhere.
void InstallX11LostWindowGuard();
// True once the window or the display is gone.
bool X11WindowLost();

}  // namespace engine
