#pragma once
// Font checks for the text tests: the Noto fonts come from fonts-noto-core and fonts-noto-cjk.
#include <gtest/gtest.h>

#include <string>

#include "engine/text/FontLibrary.h"

namespace texttest {

inline engine::FontLibrary& Library() { return engine::FontLibrary::Shared(); }

inline bool HasFont(const std::string& file) { return Library().FindFile(file).has_value(); }

}  // namespace texttest

#define REQUIRE_FONT(file)                                                 \
    do {                                                                   \
        if (!texttest::HasFont(file)) GTEST_SKIP() << file << " is not installed"; \
    } while (0)
