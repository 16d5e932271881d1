// The log file beside the save and what the console shows by default.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/log/Log.h"

namespace fs = std::filesystem;

namespace {

// Binary mode keeps the bytes as they were written. A file that cannot be opened reads as an empty
// string, which fails the searches that expect text but would satisfy the one that expects none.
std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

TEST(LogFileTest, EveryLineGoesToTheFileAndTheLastTwoRunsAreKept) {
    // The process id keeps test processes that run at once out of each other's folder.
    fs::path dir = fs::temp_directory_path() / ("dravo_log_" + std::to_string(getpid()));
    fs::remove_all(dir);
    engine::Log::SetConsoleEnabled(false);
    // Logged before OpenFile yet expected in the file below, so early lines have to be held and
    // written out once a file opens.
    engine::Log::Info("before the file opened");
    ASSERT_TRUE(engine::Log::OpenFile((dir / "dravo.log").string()));
    engine::Log::Error("===getMusicList===");
    engine::Log::Warning("first run's warning");
    // Read while the log is still open: lines must reach the file without waiting for CloseFile.
    std::string first = Read(dir / "dravo.log");
    EXPECT_NE(first.find("[info] before the file opened"), std::string::npos) << first;
    EXPECT_NE(first.find("[error] ===getMusicList==="), std::string::npos);
    EXPECT_NE(first.find("[warning] first run's warning"), std::string::npos);

    ASSERT_TRUE(engine::Log::OpenFile((dir / "dravo.log").string()));
    engine::Log::Info("second run");
    // Opening the same path again starts a new run. The second run moves to dravo.1.log and
    // displaces the first run that was kept there.
    ASSERT_TRUE(engine::Log::OpenFile((dir / "dravo.log").string()));
    engine::Log::Info("third run");
    EXPECT_NE(Read(dir / "dravo.log").find("third run"), std::string::npos);
    EXPECT_NE(Read(dir / "dravo.1.log").find("second run"), std::string::npos);
    EXPECT_EQ(Read(dir / "dravo.1.log").find("first run"), std::string::npos) << "only two runs";
    engine::Log::CloseFile();
    // The console switch is static state, so later tests in this process would inherit it.
    engine::Log::SetConsoleEnabled(true);
    fs::remove_all(dir);
}

TEST(LogFileTest, TheConsoleShowsFailuresOfTheEngineButNotTheGamesErrorLog) {
    // Three parent_path calls climb from tests/engine/LogFileTest.cpp to the folder that holds
    // tests.
    const std::string root = fs::path(__FILE__).parent_path().parent_path().parent_path().string() + "/";
    struct Case {
        engine::LogLevel level;
        const char* file;
        bool shown;
    };
    // Level and folder decide together: an Error from data is hidden while a Warning from data is
    // shown.
    const Case cases[] = {
        {engine::LogLevel::Error, "engine/backend/sdl/SdlPlatform.cpp", true},
        {engine::LogLevel::Error, "app/main.cpp", true},
        {engine::LogLevel::Error, "host/desktop/DesktopAudioFiles.cpp", true},
        {engine::LogLevel::Error, "game/GameRoot.cpp", false},  // the game's trace lines ride on its error log
        {engine::LogLevel::Error, "data/PlayerDataMgr.cpp", false},
        {engine::LogLevel::Warning, "data/DravoSettings.cpp", true},
        {engine::LogLevel::Info, "engine/backend/sdl/SdlPlatform.cpp", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        EXPECT_EQ(engine::Log::ShownByDefault(c.level, root + c.file), c.shown);
    }
}
