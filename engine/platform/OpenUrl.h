#pragma once
// Opens a web address with the desktop's own opener (xdg-open), passed as one argument and never
// through a shell. Only http(s) addresses are opened.
#include <string>

namespace engine {

bool IsOpenableUrl(const std::string& url);
// False when the address is refused or the opener cannot be started.
bool OpenURL(const std::string& url);

}  // namespace engine
