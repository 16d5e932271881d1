// The device-song score as the game itself builds it: its own detector settings (the shortest gap
// between beats, the accent level and the long pause) on a made-up signal, not the detector's
// defaults, which the detector's own tests use.
#include <cmath>
#include <vector>

#include "TestSupport.h"
#include "content/NetworkManager.h"
#include "data/MusicListDataMgr.h"
#include "engine/media/AudioClip.h"

using namespace dravo;

namespace {

// 10240 frames a second: a detector window (1024) is 0.1 s and windows start every 0.05 s, so every
// burst below starts exactly on a window.
constexpr int kRate = 10240;

struct Burst {
    double at;
    bool accent;
};

// Each burst fills one window: its first half at `lead`, its second at `tail`. The window half a
// step earlier sees only half the lead and stays below the beat level (0.1), so each burst is one
// beat at its own start, judged on the full window's level.
engine::AudioClip Signal(const std::vector<Burst>& bursts, double seconds) {
    std::vector<float> samples(static_cast<size_t>(seconds * kRate), 0.0f);
    for (const Burst& b : bursts) {
        const float lead = b.accent ? 0.18f : 0.15f, tail = b.accent ? 0.6f : 0.15f;  // means 0.39 and 0.15
        const size_t start = static_cast<size_t>(std::lround(b.at * kRate));
        for (size_t i = 0; i < 1024 && start + i < samples.size(); ++i) samples[start + i] = (i < 512 ? lead : tail) * (i % 2 ? -1.0f : 1.0f);
    }
    return engine::AudioClip("device", kRate, 1, samples);
}

}  // namespace

class DeviceScoreSettingsTest : public WorldTest {};

TEST_F(DeviceScoreSettingsTest, TheGamesOwnSettingsKeepBeatsAFractionOverTheGapApartAndClassifyThem) {
    // Ten beats 0.45 s apart (a little over the shortest gap of 0.4 s), the fourth and eighth loud;
    // then a pause of 1.2 s (at least 1 s: a long platform) and one more ordinary beat.
    std::vector<Burst> bursts;
    for (int k = 0; k < 10; ++k) bursts.push_back({0.4 + 0.45 * k, k == 3 || k == 7});
    bursts.push_back({0.4 + 0.45 * 9 + 1.2, false});
    bursts.push_back({0.4 + 0.45 * 9 + 1.2 + 0.45, false});
    const engine::AudioClip clip = Signal(bursts, 7.0);

    NetworkManager* net = NetworkManager::Instance();
    ASSERT_NE(net, nullptr);
    std::vector<CustomMusic> beats = net->DetectBeats(clip);
    ASSERT_EQ(beats.size(), bursts.size()) << "every beat 0.45 s after the one before is kept";
    for (size_t k = 0; k < beats.size(); ++k) {
        SCOPED_TRACE(k);
        EXPECT_NEAR(beats[k].noteTime, bursts[k].at, 1e-4);
        const int type = k == 10 ? 1 : bursts[k].accent ? 2 : 0;
        EXPECT_EQ(beats[k].noteType, type);
    }

    // The score the run plays: accents and the long platform where the detector put them.
    net->SaveBeatsToJson(beats);
    EXPECT_TRUE(beats.empty());
    const std::vector<MusicScore>* score = MusicListDataMgr::Instance()->CurMusicScoreList();
    ASSERT_NE(score, nullptr);
    ASSERT_EQ(score->size(), bursts.size());
    EXPECT_EQ((*score)[3].t, 8);
    EXPECT_EQ((*score)[7].t, 8);
    EXPECT_EQ((*score)[10].t, 3);
    EXPECT_EQ((*score)[10].p, 256.0f);
    EXPECT_EQ((*score)[10].st, 5650);
    EXPECT_EQ((*score)[0].t, 0);
}
