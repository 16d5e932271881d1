// The keys' focus frame as the game draws it offscreen, through a UI script on a returning data
// folder: on the settings page the arrows put a gold outline around a whole row (and only there),
// and a tap of the mouse takes it away again.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "ProcessSupport.h"
#include "ShotSupport.h"

namespace fs = std::filesystem;

namespace {

bool Gold(const uint8_t* p) { return p[0] > 220 && p[1] > 160 && p[1] < 230 && p[2] < 130; }

// The pixels gold in `with` and not in `without`: what the frame added.
struct Added {
    int count = 0;
    int minX = 1 << 30, minY = 1 << 30, maxX = -1, maxY = -1;
};
Added GoldAdded(const Shot& with, const Shot& without) {
    Added a;
    for (int y = 0; y < with.height; ++y)
        for (int x = 0; x < with.width; ++x) {
            size_t i = (static_cast<size_t>(y) * with.width + x) * 4;
            if (!Gold(&with.rgba[i]) || Gold(&without.rgba[i])) continue;
            ++a.count;
            a.minX = std::min(a.minX, x);
            a.maxX = std::max(a.maxX, x);
            a.minY = std::min(a.minY, y);
            a.maxY = std::max(a.maxY, y);
        }
    return a;
}

}  // namespace

TEST(FocusFramePictureTest, TheArrowsOutlineASettingsRowInGoldAndTheMouseTakesTheOutlineAway) {
    const fs::path dir = fs::temp_directory_path() / ("dravo_focus_picture_" + std::to_string(getpid()));
    fs::remove_all(dir);
    CommandResult first = RunCommand(std::string(DRAVO_BINARY) + " --headless --autoplay --song 1001 --data-dir " +
                                     (dir / "data").string());
    ASSERT_EQ(first.code, 0) << first.out;
    CommandResult r = RunOffscreenScript(dir,
                                         "wait-for MusicListScroller\nwait 4\ntap SettingTransition\nwait 1\nshot " +
                                             (dir / "plain.png").string() +
                                             "\nkey Down\nkey Down\nkey Down\nexpect-focus LanguageCard\nwait 0.3\nshot " +
                                             (dir / "framed.png").string() +
                                             "\n# the page's heading: no button there\ntap 700 1800\nwait 0.3\nshot " +
                                             (dir / "mouse.png").string() + "\n",
                                         {"plain.png", "framed.png", "mouse.png"});
    if (r.code != 0 && r.out.find("OpenGL") != std::string::npos) GTEST_SKIP() << "no OpenGL here: " << r.out;
    ASSERT_EQ(r.code, 0) << r.out;

    const Shot plain = LoadShot(dir / "plain.png"), framed = LoadShot(dir / "framed.png"),
               mouse = LoadShot(dir / "mouse.png");
    ASSERT_TRUE(plain.Loaded() && framed.Loaded() && mouse.Loaded());
    const Added frame = GoldAdded(framed, plain);
    EXPECT_GT(frame.count, 1500) << "an outline a few pixels wide round a row";
    EXPECT_GT(frame.maxX - frame.minX, framed.width * 8 / 10) << "as wide as the row";
    EXPECT_LT(frame.maxY - frame.minY, framed.height / 10) << "as tall as one row";
    EXPECT_GT(frame.minY, framed.height / 5) << "below the page's heading";
    EXPECT_LT(GoldAdded(mouse, plain).count, 100) << "the mouse hid it";
    fs::remove_all(dir);
}
