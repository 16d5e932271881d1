// `dravo --calibrate` as a player starts it: the calibration comes up over the first screen and
// stays on top of it, so its buttons take the taps; the offset set there is kept for the next start.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "ProcessSupport.h"

namespace fs = std::filesystem;

namespace {

// Plays the steps on `dravo --headless --calibrate` over a fresh data folder; the settings file after.
struct Played {
    CommandResult run;
    nlohmann::json settings;
};
Played PlayCalibration(const std::string& name, const std::string& steps) {
    const fs::path dir = fs::temp_directory_path() / ("dravo_calibration_" + name + "_" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::ofstream(dir / "steps.txt") << steps;
    Played p;
    p.run = RunCommand("((" + std::string(DRAVO_BINARY) + " --headless --calibrate --script " +
                       (dir / "steps.txt").string() + " --data-dir " + (dir / "data").string() + ") 2>&1)");
    std::ifstream in(dir / "data" / "DravoSettings.json");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);
    p.settings = nlohmann::json::parse(text, nullptr, false);
    fs::remove_all(dir);
    return p;
}

}  // namespace

TEST(CalibrationJourneyTest, TheCalibrationStaysOverTheFirstScreenAndItsOffsetIsKept) {
    // Long enough for the start-up's loading to finish and the first screen to open under it.
    Played p = PlayCalibration("taps", "wait-for PlusBtn\nwait 6\ntap PlusBtn\ntap PlusBtn\nwait 0.5\nquit\n");
    ASSERT_EQ(p.run.code, 0) << p.run.out;
    EXPECT_EQ(p.run.out.find("covered"), std::string::npos) << "the first screen came up over the calibration\n"
                                                            << p.run.out;
    EXPECT_EQ(p.settings.value("audioOffsetMs", 0), 2) << p.settings.dump();
}

TEST(CalibrationJourneyTest, KeysReachTheButtonsBetweenSessionsAndEscapeIsDone) {
    Played p = PlayCalibration("keys",
                               "wait-for PlusBtn\nwait 6\nkey Down\nexpect-focus StartBtn\nkey Right\n"
                               "expect-focus PlusBtn\nkey Return\nkey Return\nkey Return\nkey Left\n"
                               "expect-focus MinusBtn\nkey Space\nkey Escape\nwait 0.5\nexpect GameBeginBtn\n"
                               "quit\n");
    ASSERT_EQ(p.run.code, 0) << p.run.out;
    EXPECT_EQ(p.settings.value("audioOffsetMs", 0), 2) << "three up, one down\n" << p.settings.dump();
}
