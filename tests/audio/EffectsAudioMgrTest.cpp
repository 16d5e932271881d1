/*
 * Checks how one-shot sounds share audio sources: a clip is registered or fetched by name, a play
 * takes a source, and the source returns to the idle ones when the clip's length has passed. The
 * fixture resets the world and brings up TimeMgr before it takes the manager. Time then moves only
 * by the frames a test runs, so clip lengths can be checked without waiting.
 */
#include <memory>

#include "TestSupport.h"
#include "audio/EffectsAudioMgr.h"
#include "core/TimeMgr.h"
#include "engine/assets/AssetLoader.h"

using namespace dravo;

namespace {

// Uses 1000 samples for each second, so a clip of 0.3 s is a vector of 300 values.
std::shared_ptr<engine::AudioClip> Clip(const std::string& name, float seconds) {
    return std::make_shared<engine::AudioClip>(name, 1000, 1,
                                               std::vector<float>(static_cast<size_t>(seconds * 1000), 0.2f));
}

class EffectsAudioMgrTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        ASSERT_NE(TimeMgr::Instance(), nullptr);
        fx = EffectsAudioMgr::Instance();
    }
    // Adding 0.5 rounds to the nearest frame; a plain cast would lose one whenever the product
    // falls just below a whole number.
    static void Seconds(double s) { Frames(static_cast<int>(s * 50 + 0.5), engine::kTicksPerSecond / 50); }
    EffectsAudioMgr* fx = nullptr;
};

}  // namespace

TEST_F(EffectsAudioMgrTest, OverlappingPlaysTakeTheirOwnSourcesAndGiveThemBack) {
    fx->PreAudioClipToMgr(Clip("sound1", 0.3f));
    // The tenth play starts at 0.18 s and the count is taken at 0.20 s, before the first clip ends
    // at 0.3 s.
    for (int i = 0; i < 10; ++i) {
        fx->Play("sound1");
        Seconds(0.02);
    }
    EXPECT_EQ(fx->PlayingCount(), 10u) << "ten clicks within the clip's length all sound";
    EXPECT_EQ(fx->FreeSourceCount(), 0u);
    Seconds(0.5);
    EXPECT_EQ(fx->PlayingCount(), 0u);
    EXPECT_EQ(fx->FreeSourceCount(), 10u);
    fx->Play("sound1");
    EXPECT_EQ(fx->FreeSourceCount(), 9u) << "an idle source is reused, none added";
}

TEST_F(EffectsAudioMgrTest, AnUnregisteredEffectIsLoadedFromTheBuiltInResources) {
    // Registers with the loader and not with the manager, which therefore has to fetch the clip on
    // the first play.
    engine::AssetLoader::Instance().Register(engine::AssetKind::AudioClip, "sound9", Clip("sound9", 0.1f));
    EXPECT_FALSE(fx->ContainsClip("sound9"));
    fx->Play("sound9");
    EXPECT_TRUE(fx->ContainsClip("sound9"));
    EXPECT_EQ(fx->PlayingCount(), 1u);
    fx->Play("no_such_sound");
    EXPECT_EQ(fx->PlayingCount(), 1u) << "nothing plays for a clip that cannot be had";
}

TEST_F(EffectsAudioMgrTest, PlayClipPrefersTheRegisteredClip) {
    auto registered = Clip("sound2", 0.1f);
    fx->PreAudioClipToMgr(registered);
    // Had the 5 s clip been played, it would still be sounding at the check after 0.2 s.
    fx->PlayClip(Clip("sound2", 5.0f));
    ASSERT_NE(fx->GetAudioClip("sound2"), nullptr);
    EXPECT_EQ(fx->GetAudioClip("sound2").get(), registered.get());
    Seconds(0.2);
    EXPECT_EQ(fx->PlayingCount(), 0u) << "the registered, shorter clip played";
}

TEST_F(EffectsAudioMgrTest, GatesRefuseNewPlays) {
    fx->PreAudioClipToMgr(Clip("sound3", 0.1f));
    fx->pauceSoundEffectAll = true;
    fx->Play("sound3");
    EXPECT_EQ(fx->PlayingCount(), 0u);
    fx->pauceSoundEffectAll = false;
    fx->pauceMusicAll = true;
    fx->Play("sound3");
    EXPECT_EQ(fx->PlayingCount(), 1u) << "the looping gate leaves one-shot sounds alone";
    struct Counter {
        int n = 0;
        void On() { ++n; }
    } c;
    fx->pauceMusicAll = false;
    // The callback is bound to the address of c, so c has to outlive the frames run below.
    fx->Play("sound3", false, 1.0f, engine::Action<>::Bind<&Counter::On>(&c));
    Seconds(0.2);
    EXPECT_EQ(c.n, 1) << "the callback runs once, at the end";
}
