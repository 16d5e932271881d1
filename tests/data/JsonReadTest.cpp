/*
 * Reads the same field "v" as Long, Int and Float, so each case shows which types can hold the
 * number and which give 0.
 */
#include <gtest/gtest.h>

#include <limits>

#include "data/JsonRead.h"

using namespace dravo::jsonread;

// Values at and past the edges of a field's range fall back instead of wrapping or overflowing.
TEST(JsonReadTest, OutOfRangeNumbersFallBack) {
    // 2147483648 is one past the int32 maximum, so Int gives 0 while Long keeps it. 1e39 is beyond
    // a float's largest value, about 3.4e38. Numbers in quotes are read too, under the same
    // limits.
    struct Case {
        const char* json;
        int64_t asLong;
        int32_t asInt;
        float asFloat;
    } cases[] = {
        {R"({"v":9223372036854775807})", std::numeric_limits<int64_t>::max(), 0, 9.223372e18f},
        {R"({"v":9223372036854775808.0})", 0, 0, 9.223372e18f},
        {R"({"v":"9223372036854775808"})", 0, 0, 9.223372e18f},
        {R"({"v":-9223372036854775808.0})", std::numeric_limits<int64_t>::min(), 0, -9.223372e18f},
        {R"({"v":2147483648})", 2147483648, 0, 2147483648.0f},
        {R"({"v":1e39})", 0, 0, 0.0f},
        {R"({"v":-1e300})", 0, 0, 0.0f},
        {R"({"v":"12"})", 12, 12, 12.0f},
    };
    for (const Case& c : cases) {
        auto j = Parse(c.json);
        ASSERT_TRUE(j) << c.json;
        EXPECT_EQ(Long(*j, "v"), c.asLong) << c.json;
        EXPECT_EQ(Int(*j, "v"), c.asInt) << c.json;
        EXPECT_FLOAT_EQ(Float(*j, "v"), c.asFloat) << c.json;
    }
}
