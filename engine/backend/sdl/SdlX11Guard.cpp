#include "engine/backend/sdl/SdlX11Guard.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <dlfcn.h>

#include <atomic>
#include <cstring>
#include <string>

#include "engine/log/Log.h"

namespace engine {
namespace {

std::atomic<bool> g_Lost{false};

// SDL opens libX11 itself; the handlers are set through the library it loaded.
using SetErrorHandler = XErrorHandler (*)(XErrorHandler);
using SetIOErrorHandler = XIOErrorHandler (*)(XIOErrorHandler);
using IOErrorExitHandler = void (*)(Display*, void*);
using SetIOErrorExitHandler = void (*)(Display*, IOErrorExitHandler, void*);

void NoteLost(const char* why) {
    if (!g_Lost.exchange(true)) Log::Warning(std::string("window: ") + why + "; the game saves and quits");
}

int OnXError(Display*, XErrorEvent* e) {
    // A request on a window that no longer exists; later ones fail the same way and are ignored.
    if (e->error_code == BadWindow || e->error_code == BadDrawable)
        NoteLost("the window was destroyed from outside");
    else
        Log::Warning("window: X error " + std::to_string(e->error_code) + " on request " +
                     std::to_string(e->request_code));
    return 0;
}

int OnXIOError(Display*) {
    NoteLost("the connection to the display was closed");
    return 0;
}

// Called after OnXIOError in place of Xlib's exit(1): the display stays marked broken and the
// loop ends on its next poll.
void OnXIOErrorExit(Display*, void*) { NoteLost("the connection to the display was closed"); }

}  // namespace

void InstallX11LostWindowGuard() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::strcmp(driver, "x11") != 0) return;
    void* x11 = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
    if (!x11) return;
    auto setError = reinterpret_cast<SetErrorHandler>(dlsym(x11, "XSetErrorHandler"));
    auto setIOError = reinterpret_cast<SetIOErrorHandler>(dlsym(x11, "XSetIOErrorHandler"));
    auto setIOErrorExit = reinterpret_cast<SetIOErrorExitHandler>(dlsym(x11, "XSetIOErrorExitHandler"));
    if (setError) setError(&OnXError);
    if (setIOError) setIOError(&OnXIOError);
    // Without an exit handler (libX11 before 1.7) Xlib still exits after a broken connection.
    if (setIOErrorExit) {
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        SDL_Window* window = SDL_GL_GetCurrentWindow();
        if (window && SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11)
            setIOErrorExit(info.info.x11.display, &OnXIOErrorExit, nullptr);
    }
    dlclose(x11);  // NOLOAD took a reference; SDL keeps its own
}

bool X11WindowLost() { return g_Lost.load(); }

}  // namespace engine
