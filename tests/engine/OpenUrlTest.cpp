/*
 * Runs a table of addresses through IsOpenableUrl: http and https addresses with a host pass,
 * while other schemes, a leading dash, inner whitespace, a bare scheme and empty text are refused.
 */
#include <gtest/gtest.h>

#include "engine/platform/OpenUrl.h"

TEST(OpenUrlTest, OnlyPlainWebAddressesAreOpened) {
    struct Case {
        const char* url;
        bool ok;
    } cases[] = {
        {"https://dravo.example/privacy", true},
        {"http://dravo.example/terms?x=1&y=2", true},
        {"file:///etc/passwd", false},
        {"-e https://x.example", false},
        {"https://x.example/a b", false},
        {"https://x.example/\n--help", false},
        {"javascript:alert(1)", false},
        {"https://", false},
        {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(engine::IsOpenableUrl(c.url), c.ok) << c.url;
}
