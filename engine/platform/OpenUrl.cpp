/*
 * Checks that an address is plain http(s), then starts the desktop opener as a child process and
 * returns without waiting for it to finish.
 */
#include "engine/platform/OpenUrl.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cctype>
#include <thread>

#include "engine/log/Log.h"

extern char** environ;

namespace engine {

bool IsOpenableUrl(const std::string& url) {
    auto starts = [&](const char* p) { return url.rfind(p, 0) == 0; };
    if (!starts("https://") && !starts("http://")) return false;
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7f) return false;  // no blanks or control characters
    return url.size() > 8;
}

bool OpenURL(const std::string& url) {
    if (!IsOpenableUrl(url)) {
        Log::Warning("not opening " + url + ": only http(s) addresses are opened");
        return false;
    }
    std::string opener = "xdg-open";
    char* argv[] = {opener.data(), const_cast<char*>(url.c_str()), nullptr};
    pid_t pid = 0;
    // Zero means only that the child was started. Its exit status is collected later and not
    // looked at, so a true result does not prove that a page appeared.
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0) {
        Log::Warning("cannot start xdg-open for " + url);
        return false;
    }
    // Reaped off the main loop: some openers wait for the browser.
    std::thread([pid] {
        // The thread holds its own copy of pid, since the caller's stack frame may be gone by now.
        int status = 0;
        waitpid(pid, &status, 0);
    }).detach();
    Log::Info("opened " + url);
    return true;
}

}  // namespace engine
