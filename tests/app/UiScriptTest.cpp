// The UI script's lines as the runner gets them, and the lines it refuses.
#include <gtest/gtest.h>

#include "app/UiScript.h"

using app::UiStep;
using K = UiStep::Kind;

// Comment and blank lines give no step but still count as lines, with \r\n endings as well: the
// script has 16 lines, the first two are skipped, and 14 steps numbered 3 to 16 remain.
TEST(UiScriptTest, EveryStepParsesWithItsArguments) {
    std::vector<UiStep> steps;
    auto error = app::ParseUiScript("# a demo\r\n"
                                    "\n"
                                    "   tap GameBeginBtn\n"
                                    "tap 512 1024.5\n"
                                    "tap MusicItem[Two Words]\n"
                                    "drag List/Cell[Song 3] 0 -600\n"
                                    "scroll SongList 1200\n"
                                    "type  two  spaces \n"
                                    "key Return\n"
                                    "key backspace\n"
                                    "wait 2.5\n"
                                    "wait-for SettlementPanel/NextMiddleBtn\n"
                                    "shot out/first.png\n"
                                    "expect RetryBtn\n"
                                    "expect-focus DailyMusicItem/PlayBtn\n"
                                    "quit\n",
                                    steps);
    ASSERT_FALSE(error) << error->line << ": " << error->message;
    // Stops the test on a wrong count, because the loop below indexes want by the size of steps
    // and the key checks read steps[6] and steps[7].
    ASSERT_EQ(steps.size(), 14u);
    // What value holds depends on the kind: the position for TapAt, the distance for Drag, the
    // amount in y for Scroll and the seconds in x for Wait. So "scroll SongList 1200" gives {0,
    // 1200} and "wait 2.5" gives {2.5, 0}.
    struct Want {
        K kind;
        int line;
        const char* name;
        glm::vec2 value;
        const char* text;
    };
    // Blanks before a step word are dropped, and a name in brackets may contain them. type takes
    // the rest of its line as it is after one separating blank, so the second blank and the
    // trailing one stay in the text.
    const Want want[] = {
        {K::Tap, 3, "GameBeginBtn", {0, 0}, ""},
        {K::TapAt, 4, "", {512, 1024.5f}, ""},
        {K::Tap, 5, "MusicItem[Two Words]", {0, 0}, ""},
        {K::Drag, 6, "List/Cell[Song 3]", {0, -600}, ""},
        {K::Scroll, 7, "SongList", {0, 1200}, ""},
        {K::Type, 8, "", {0, 0}, " two  spaces "},
        {K::Key, 9, "", {0, 0}, ""},
        {K::Key, 10, "", {0, 0}, ""},
        {K::Wait, 11, "", {2.5f, 0}, ""},
        {K::WaitFor, 12, "SettlementPanel/NextMiddleBtn", {0, 0}, ""},
        {K::Shot, 13, "", {0, 0}, "out/first.png"},
        {K::Expect, 14, "RetryBtn", {0, 0}, ""},
        {K::ExpectFocus, 15, "DailyMusicItem/PlayBtn", {0, 0}, ""},
        {K::Quit, 16, "", {0, 0}, ""},
    };
    for (size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE("line " + std::to_string(want[i].line));
        EXPECT_EQ(steps[i].kind, want[i].kind);
        EXPECT_EQ(steps[i].line, want[i].line);
        EXPECT_EQ(steps[i].name, want[i].name);
        // Exact comparison works here because 1024.5 and 2.5 have exact float values; a number
        // such as 0.1 in the script would need care with its type.
        EXPECT_EQ(steps[i].value, want[i].value);
        EXPECT_EQ(steps[i].text, want[i].text);
    }
    EXPECT_EQ(steps[6].key, engine::Key::Enter);
    EXPECT_EQ(steps[7].key, engine::Key::Backspace);
}

TEST(UiScriptTest, ABadLineIsReportedWithItsNumber) {
    struct Case {
        const char* script;
        int line;
        const char* says;
    };
    for (const Case& c : {
             Case{"tap A\nhop B\n", 2, "unknown step 'hop'"},
             Case{"Tap A\n", 1, "unknown step 'Tap'"},
             Case{"tap\n", 1, "tap needs"},
             Case{"\n\ndrag A 10\n", 3, "drag needs"},
             Case{"drag A ten 10\n", 1, "drag needs"},
             Case{"scroll A\n", 1, "scroll needs"},
             Case{"type\n", 1, "type needs"},
             Case{"key Hyper\n", 1, "unknown key"},
             Case{"key\n", 1, "unknown key"},
             Case{"wait -1\n", 1, "wait needs"},
             Case{"wait soon\n", 1, "wait needs"},
             Case{"wait 1e999\n", 1, "wait needs"},
             Case{"wait-for\n", 1, "wait-for needs"},
             Case{"expect\n", 1, "expect needs"},
             Case{"expect-focus\n", 1, "expect-focus needs"},
             Case{"shot\n", 1, "shot needs"},
             Case{"quit now\n", 1, "quit takes nothing"},
         }) {
        std::vector<UiStep> steps;
        auto error = app::ParseUiScript(c.script, steps);
        // An ASSERT, because the next two lines dereference error, which is empty when a script
        // was accepted.
        ASSERT_TRUE(error) << c.script;
        EXPECT_EQ(error->line, c.line) << c.script;
        EXPECT_NE(error->message.find(c.says), std::string::npos) << c.script << " -> " << error->message;
    }
    std::vector<UiStep> steps;
    EXPECT_FALSE(app::ParseUiScript("", steps)) << "an empty script is a script that does nothing";
    EXPECT_TRUE(steps.empty());
}
