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

TEST(CalibrationJourneyTest, TheCalibrationStaysOverTheFirstScreenAndItsOffsetIsKept) {
    const fs::path dir = fs::temp_directory_path() / ("dravo_calibration_journey_" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    // Long enough for the start-up's loading to finish and the first screen to open under it.
    std::ofstream(dir / "steps.txt") << "wait-for PlusBtn\nwait 6\ntap PlusBtn\ntap PlusBtn\nwait 0.5\nquit\n";
    CommandResult r = RunCommand("((" + std::string(DRAVO_BINARY) + " --headless --calibrate --script " +
                                 (dir / "steps.txt").string() + " --data-dir " + (dir / "data").string() + ") 2>&1)");
    ASSERT_EQ(r.code, 0) << r.out;
    EXPECT_EQ(r.out.find("covered"), std::string::npos) << "the first screen came up over the calibration\n" << r.out;
    std::ifstream in(dir / "data" / "DravoSettings.json");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);
    nlohmann::json settings = nlohmann::json::parse(text, nullptr, false);
    EXPECT_EQ(settings.value("audioOffsetMs", 0), 2) << text;
    fs::remove_all(dir);
}
