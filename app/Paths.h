#pragma once
// Content generated at build time (demo catalogue, synthesised sounds), found relative to the
// binary: generated/ beside it, else ../share/dravo. Packaged assets and the data folder are
// AppPaths' business.
#include <string>

namespace app {

std::string FindGeneratedDir();

}  // namespace app
