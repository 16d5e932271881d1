// A device song that is loud from its first moment, played headless in this process under many
// seeds: the platforms' lateral places are drawn at random, and every draw must be playable.
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "WholeRunSupport.h"
#include "app/Boot.h"
#include "app/GameSession.h"
#include "app/Options.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioMixer.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Text.h"

using namespace wholerun;

namespace {

class DeviceSongSeeds : public WorldTest {};

// One headless autoplay run of the device song under a seed, in a fresh data folder; its summary.
json PlayUnderSeed(const fs::path& song, const fs::path& data, uint32_t seed) {
    fs::remove_all(data);
    fs::create_directories(data);
    app::Options opt;
    opt.headless = true;
    opt.autoplay = true;
    opt.seed = seed;
    opt.fps = 60;
    opt.deviceSong = song.string();
    opt.dataDir = data.string();
    opt.musicDir = (data / "music").string();
    app::BootGame(opt, {DRAVO_GENERATED_DIR, DRAVO_TEST_ASSETS});
    engine::Log::SetConsoleEnabled(false);
    std::unique_ptr<engine::IPlatform> platform = engine::CreateHeadlessPlatform();
    engine::PlatformOptions po;
    po.fps = opt.fps;
    json summary;
    if (platform->Init(po)) {
        engine::SetCurrentPlatform(platform.get());
        if (platform->Audio().Open(44100, 2)) engine::AudioMixer::Instance().Connect(platform->Audio());
        summary = json::parse(app::RunGameSession(opt, *platform, true).summary, nullptr, false);
    }
    app::ShutdownGame();
    engine::Text::SetMeasurer(nullptr);
    engine::SetCurrentPlatform(nullptr);
    platform->Shutdown();
    return summary;
}

}  // namespace

TEST_F(DeviceSongSeeds, ALoudStartIsPlayableWhateverTheLateralDraws) {
    // A kick at the very first sample, then every half second: the first beat comes at once.
    Catalogue cat("seeds");
    fs::path song = cat.Root() / "loud_start.wav";
    std::vector<Record> kicks;
    for (int st = 0; st < 2000; st += 500) kicks.push_back(Record{0, st});
    Catalogue::WriteClicks(song, kicks, 3000, 22050);

    std::vector<uint32_t> failed;
    for (uint32_t seed = 0; seed <= 80; ++seed) {
        json s = PlayUnderSeed(song, cat.Root() / "data", seed);
        if (!s.is_object() || s.value("result", "") != "settled" || s.value("miss", -1) != 0) {
            failed.push_back(seed);
            ADD_FAILURE() << "seed " << seed << ": " << s.dump();
        }
    }
    EXPECT_TRUE(failed.empty()) << failed.size() << " of 81 seeds did not settle";
}
