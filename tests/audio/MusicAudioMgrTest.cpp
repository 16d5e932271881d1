/*
 * Checks the player for songs and looping previews. Each clip becomes an entry found by its name,
 * which is also read as a number, in one of two sets chosen by the bool: false for songs, true for
 * previews. A song's entry goes away at its end, a preview's stays until it is stopped, and both
 * hand their source back for a later play. Time moves only by the frames a test runs.
 */
#include <memory>

#include "TestSupport.h"
#include "audio/MusicAudioMgr.h"
#include "core/TimeMgr.h"

using namespace dravo;

namespace {

engine::AudioClipPtr Clip(const std::string& name, float seconds) {
    return std::make_shared<engine::AudioClip>(name, 1000, 1,
                                               std::vector<float>(static_cast<size_t>(seconds * 1000), 0.1f));
}

class MusicAudioMgrTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        ASSERT_NE(TimeMgr::Instance(), nullptr);
        mgr = MusicAudioMgr::Instance();
    }
    // Steps of 0.02 s: one frame of 1/50 s runs exactly one timer step.
    static void Seconds(double s) { Frames(static_cast<int>(s * 50 + 0.5), engine::kTicksPerSecond / 50); }
    MusicAudioMgr* mgr = nullptr;
};

}  // namespace

TEST_F(MusicAudioMgrTest, ResumingElsewhereMovesTheEndOfTheSong) {
    mgr->Play(Clip("1001", 2.0f), false);
    Seconds(0.5);
    mgr->Pauce("1001");
    // The pause outlasts the 2 s clip, so an end still counted from the first start would remove
    // the entry here.
    Seconds(3.0);
    EXPECT_EQ(mgr->EntryCount(false), 1u) << "a paused song does not end";
    // Resuming at 1.5 s of a 2 s clip leaves 0.5 s: after 24 frames, 0.48 s, the entry is still
    // there, and two frames later, at 0.52 s, it is gone.
    mgr->Resume("1001", 1.5f);
    EXPECT_NEAR(mgr->GetAudioSourceById(1001, false)->Time(), 1.5f, 1e-4f);
    Seconds(0.48);
    EXPECT_EQ(mgr->EntryCount(false), 1u);
    Seconds(0.04);
    EXPECT_EQ(mgr->EntryCount(false), 0u) << "ends clip length minus the resume point later";
    EXPECT_EQ(mgr->FreeSourceCount(), 1u) << "and frees its source";
}

TEST_F(MusicAudioMgrTest, PreviewsRestartInPlaceAndReuseFreedSources) {
    auto clip = Clip("7", 1.0f);
    mgr->Play(clip, true);
    engine::AudioSource* first = mgr->GetAudioSourceById(7, true);
    Seconds(0.5);
    mgr->Play(clip, true);
    EXPECT_EQ(mgr->EntryCount(true), 1u);
    // The same pointer shows that the second play restarted the running entry and took no further
    // source.
    EXPECT_EQ(mgr->GetAudioSourceById(7, true), first);
    mgr->StopLoopAudio("7");
    EXPECT_EQ(mgr->EntryCount(true), 0u);
    mgr->Play(clip, true);
    EXPECT_EQ(mgr->GetAudioSourceById(7, true), first) << "the freed source is taken again";
    Seconds(3.0);
    EXPECT_EQ(mgr->EntryCount(true), 1u) << "previews have no end";
}

TEST_F(MusicAudioMgrTest, AskingAboutAPausedPreviewRestartsIt) {
    mgr->Play(Clip("9", 1.0f), true);
    mgr->PauceLoop("9");
    EXPECT_FALSE(mgr->GetAudioSourceById(9, true)->IsPlaying());
    // GetIsPlaying is more than a query: it starts a paused entry again before it answers true.
    // For a name without an entry it answers false.
    EXPECT_TRUE(mgr->GetIsPlaying("9", true));
    EXPECT_TRUE(mgr->GetAudioSourceById(9, true)->IsPlaying());
    EXPECT_FALSE(mgr->GetIsPlaying("10", true));
}

TEST_F(MusicAudioMgrTest, SoundSwitchPausesAndResumesWhereItWas) {
    mgr->Play(Clip("3", 5.0f), true);
    engine::AudioSource* s = mgr->GetAudioSourceById(3, true);
    s->SetTime(1.25f);
    mgr->PauceLoop("3");
    mgr->ResumeLoop("3");
    EXPECT_TRUE(s->IsPlaying());
    EXPECT_NEAR(s->Time(), 1.25f, 1e-4f);
}

TEST_F(MusicAudioMgrTest, DeleteDestroysOnlyWhatIsCachedOrIdle) {
    // With nothing cached or idle the call has to be harmless.
    mgr->OnDelete();
    EXPECT_EQ(mgr->FreeSourceCount(), 0u);
    mgr->OnAddMusic(Clip("5", 1.0f), false);
    mgr->OnAddMusic(Clip("5", 1.0f), false);
    EXPECT_EQ(mgr->EntryCount(false), 1u) << "a second delivery of the same song is ignored";
    mgr->OnAddMusic(nullptr, false);
    EXPECT_NE(mgr->GetAudioClip("5", false), nullptr);
    EXPECT_EQ(mgr->GetAudioClip("5", true), nullptr);
    mgr->StopAll();
    mgr->OnDelete();
    EXPECT_EQ(mgr->EntryCount(false), 0u);
    // The sources are components of the manager's own object, so none may remain on it after
    // StopAll and OnDelete.
    EXPECT_EQ(mgr->GetGameObject()->GetComponent<engine::AudioSource>(), nullptr);
}

TEST_F(MusicAudioMgrTest, ASongThatEndedIsPlayedAgainAsANewEntry) {
    mgr->Play(Clip("11", 0.2f), false);
    Seconds(0.3);
    EXPECT_EQ(mgr->EntryCount(false), 0u);
    // Playing by name needs an existing entry, and this one went with the song's end; the clip
    // itself must be handed over again.
    mgr->Play("11", false);  // by name: no longer cached
    EXPECT_EQ(mgr->EntryCount(false), 0u);
    mgr->Play(Clip("11", 0.2f), false);
    EXPECT_EQ(mgr->EntryCount(false), 1u);
    // Zero, because the new entry took the source that the ended song had freed.
    EXPECT_EQ(mgr->FreeSourceCount(), 0u);
}
