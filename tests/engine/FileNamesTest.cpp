// Names from the file system as text: valid UTF-8 for display and JSON, a lossless escape for paths.
#include <gtest/gtest.h>

#include <string>

#include "engine/media/FileNames.h"
#include "engine/media/MediaFetcher.h"

using namespace engine;

TEST(FileNamesTest, InvalidBytesBecomeReplacementCharacters) {
    // Each offending byte gets a replacement character of its own (EF BF BD), not one per broken
    // sequence: the two bytes left of a cut-off character become two of them.
    struct Case {
        std::string in, out;
    } cases[] = {
        {"plain.mp3", "plain.mp3"},
        {"caf\xC3\xA9.ogg", "caf\xC3\xA9.ogg"},                // é, well formed
        {"caf\xE9.ogg", "caf\xEF\xBF\xBD.ogg"},                // Latin-1 é
        {"\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD"},              // an overlong slash
        {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // a surrogate
        {"end\xE2\x82", "end\xEF\xBF\xBD\xEF\xBF\xBD"},        // cut short
        {"\xF0\x9F\x8E\xB5", "\xF0\x9F\x8E\xB5"},              // a four-byte note
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ValidUtf8(c.in), c.out);
        EXPECT_TRUE(IsValidUtf8(ValidUtf8(c.in)));
        // Text counts as valid exactly when the conversion leaves it unchanged.
        EXPECT_EQ(IsValidUtf8(c.in), c.in == c.out);
    }
}

TEST(FileNamesTest, PathsRoundTripThroughTextAndTheFetcherOpensThem) {
    // The awkward paths hold a byte that is not UTF-8, a literal percent sign, something that
    // already reads like an escape (%41), and a path that itself starts like a file URL. Each must
    // come back byte for byte.
    for (std::string path : {std::string("/music/plain song.mp3"), std::string("/music/caf\xE9 100%.ogg"),
                             std::string("/m/\x01\xFF\x80%41"), std::string("file:///looks/escaped")}) {
        const std::string text = PathToText(path);
        EXPECT_TRUE(IsValidUtf8(text));
        EXPECT_EQ(PathFromText(text), path);
        std::string opened;
        ASSERT_TRUE(MediaFetcher::ToLocalPath("file://" + text, opened));
        EXPECT_EQ(opened, path);
    }
    EXPECT_EQ(PathToText("/music/plain.mp3"), "/music/plain.mp3") << "a UTF-8 path stays as it is";
    EXPECT_EQ(PathToText("/m/caf\xE9.ogg"), "file:///m/caf%E9.ogg");
}

TEST(FileNamesTest, LogExcerptsAreShortAndPrintable) {
    EXPECT_EQ(LogExcerpt("[1,2]"), "[1,2]");
    // The explicit length of 5 keeps the zero byte in the string.
    EXPECT_EQ(LogExcerpt(std::string("a\0b\n\xFF", 5)), "a\\x00b\\x0A\\xFF");
    const std::string big(1 << 20, 'x');
    const std::string cut = LogExcerpt(big, 16);
    // The first 16 characters are kept, followed by the full size, 1 << 20 = 1048576.
    EXPECT_EQ(cut, std::string(16, 'x') + "... (1048576 bytes)");
}
