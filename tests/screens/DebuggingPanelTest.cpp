// The tuning panel over its real template: each field's value reaches the game data at once, held to a
// playable range, and the bounce height rewrites the platforms' landing clips.
#include <gtest/gtest.h>

#include <cmath>

#include "../content/LoadingScreensSupport.h"
#include "core/ObjectPool.h"
#include "core/ResourceMgr.h"
#include "data/GameDataMgr.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimComponents.h"
#include "engine/anim/Animator.h"
#include "engine/render/RenderComponents.h"
#include "engine/log/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "game/GameComponentTypes.h"
#include "screens/DebuggingPanel.h"

using namespace dravo;

namespace {

// Types text into the tuning panel's own input fields and reads the outcome back through
// GameDataMgr, the field titles and a pooled platform's animation clips. OpenTuning opens the
// panel and keeps its controller in ctrl; Type and Title go through that pointer, so a test has to
// call OpenTuning first. Both look a field up by its pair name in the controller's Tunings table,
// where one index serves the table, the input fields and the titles. Values are read straight
// after typing, with no frame stepped in between.
class DebuggingPanelTest : public loadingtest::PanelScreenTest {
protected:
    // The registrations come after the base fixture is up and before a test opens the panel or
    // loads the ShortNote prefab, whose Animator the last test looks up by type.
    void SetUp() override {
        PanelScreenTest::SetUp();
        RegisterGameComponentTypes();
        engine::RegisterAnimComponents();
        engine::RegisterRenderComponents();
    }
    std::shared_ptr<DebuggingPanel> OpenTuning(engine::Action<> openAction = {}) {
        auto param = std::make_shared<DebuggingPanelParam>();
        param->OpenAction = std::move(openAction);
        auto panel = Open<DebuggingPanel>(param);
        ctrl = panel->m_Ctrl;
        return panel;
    }
    // An unknown name is recorded as a failure but does not stop the test: index 0 is returned so
    // that the caller still has a valid element to work on.
    size_t Index(const std::string& pair) const {
        for (size_t i = 0; i < DebuggingPanelCtrl::kPairCount; ++i)
            if (DebuggingPanelCtrl::Tunings()[i].pair == pair) return i;
        ADD_FAILURE() << pair;
        return 0;
    }
    void Type(const std::string& pair, const std::string& text) { ctrl->InputFields[Index(pair)]->SetText(text); }
    std::string Title(const std::string& pair) const { return ctrl->TitleTexts[Index(pair)]->GetText(); }
    // The size check has to come first: the sizes are unsigned, so subtracting a longer tail would
    // wrap round to a huge offset.
    static bool EndsWith(const std::string& s, const std::string& tail) {
        return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
    }
    DebuggingPanelCtrl* ctrl = nullptr;
};

TEST_F(DebuggingPanelTest, EveryPairIsFoundAndTheOpenActionRunsOnceOpen) {
    int ran = 0;
    auto panel = OpenTuning(engine::Action<>::FromClosure(this, &ran, [&ran] { ++ran; }));
    ASSERT_TRUE(IsOpen(*panel));
    EXPECT_EQ(ran, 1);
    for (size_t i = 0; i < DebuggingPanelCtrl::kPairCount; ++i) {
        EXPECT_TRUE(ctrl->InputFields[i]) << DebuggingPanelCtrl::Tunings()[i].pair;
        ASSERT_TRUE(ctrl->TitleTexts[i]) << DebuggingPanelCtrl::Tunings()[i].pair;
    }
    // Without the language table the titles are the panel's own, followed by the value in use.
    EXPECT_EQ(Title("CameraFollowSpeed"), "相机跟随速度，当前值为：2.00");
}

// The rows are typed into one open panel and their values stay, so the two checks after the loop
// depend on the tempo of 140 and the note speed of 12 left by earlier rows.
TEST_F(DebuggingPanelTest, EachTypedValueReachesItsReader) {
    OpenTuning();
    GameDataMgr* d = GameDataMgr::Instance();
    // What is stored can differ from what is typed: 9.8 for Gravity is kept as -9.8, 1 for
    // NoteSpeedUpOffset reads back as 2, and 40 for AudioUpLerp is held to 30. The title has to
    // end with the stored value at two decimals, not with the typed text.
    struct Case {
        const char* pair;
        const char* typed;
        float (GameDataMgr::*read)() const;
        float stored;
        const char* titleEnd;
    } cases[] = {
        {"ActorSpeed", "0.75", &GameDataMgr::ActorLeftMoveSpeed, 0.75f, "0.75"},
        {"Gravity", "9.8", &GameDataMgr::MaxGravity, -9.8f, "-9.80"},
        {"ActorMaxY", "6", &GameDataMgr::ActorMaxY, 6.0f, "6.00"},
        {"NoteJumpAnim", "-0.3", &GameDataMgr::NoteJumpAnim, -0.3f, "-0.30"},
        {"MusicBPM", "140", &GameDataMgr::BPM, 140.0f, "140.00"},
        {"NoteSpeed", "12", &GameDataMgr::NoteOffsetSpeed, 12.0f, "12.00"},
        {"NoteSpeedUpOffset", "1", &GameDataMgr::NoteInitSpeedUp, 2.0f, "2.00"},
        {"NoteMaxX", "25", &GameDataMgr::SpeedUpMaxPos, 25.0f, "25.00"},
        {"CameraFollowSpeed", "3.5", &GameDataMgr::CameraFollowSpeed, 3.5f, "3.50"},
        {"CameraMoveDis", "0.8", &GameDataMgr::CameraFollowMaxZ, 0.8f, "0.80"},
        {"AudioVisualRange", "5000", &GameDataMgr::VisualRange, 5000.0f, "5000.00"},
        {"AudioUpLerp", "40", &GameDataMgr::UpLerp, 30.0f, "30.00"},
        {"ChangeColorTime", "1.2", &GameDataMgr::ChangeColorTime, 1.2f, "1.20"},
    };
    for (const Case& c : cases) {
        Type(c.pair, c.typed);
        EXPECT_FLOAT_EQ((d->*c.read)(), c.stored) << c.pair;
        EXPECT_TRUE(EndsWith(Title(c.pair), c.titleEnd)) << c.pair << ": " << Title(c.pair);
    }
    // The values are read by the motion as they are now: 60 / 140 x 12 with no song tempo.
    EXPECT_FLOAT_EQ(d->NoteMoveSpeed(), 60.0f / 140.0f * 12.0f);
    EXPECT_FLOAT_EQ(d->SpeedUpTime(), 0.5f);
}

// Values carry over from row to row, so the refused rows of a pair stand before its accepted ones:
// ActorSpeed is expected to keep its initial 0.5 until " 2 " is taken at the end, and NoteSpeed
// its 9 until 1e30 is held to 100.
TEST_F(DebuggingPanelTest, TextThatIsNoNumberChangesNothingAndWildNumbersAreHeldToAPlayableRange) {
    OpenTuning();
    GameDataMgr* d = GameDataMgr::Instance();
    struct Case {
        const char* pair;
        const char* typed;
        bool refused;
        float (GameDataMgr::*read)() const;
        float stored;
    } cases[] = {
        {"ActorSpeed", "", true, &GameDataMgr::ActorLeftMoveSpeed, 0.5f},
        {"ActorSpeed", "-", true, &GameDataMgr::ActorLeftMoveSpeed, 0.5f},
        {"ActorSpeed", "fast", true, &GameDataMgr::ActorLeftMoveSpeed, 0.5f},
        {"ActorSpeed", "1.5x", true, &GameDataMgr::ActorLeftMoveSpeed, 0.5f},
        {"NoteSpeed", "nan", true, &GameDataMgr::NoteOffsetSpeed, 9.0f},
        {"NoteSpeed", "inf", true, &GameDataMgr::NoteOffsetSpeed, 9.0f},
        {"NoteSpeed", "1e30", false, &GameDataMgr::NoteOffsetSpeed, 100.0f},
        {"NoteSpeed", "-4", false, &GameDataMgr::NoteOffsetSpeed, 0.1f},
        {"Gravity", "-20", false, &GameDataMgr::MaxGravity, -1.0f},
        {"NoteMaxX", "0", false, &GameDataMgr::SpeedUpMaxPos, 0.1f},
        {"MusicBPM", "0", false, &GameDataMgr::BPM, 1.0f},
        {"ActorSpeed", " 2 ", false, &GameDataMgr::ActorLeftMoveSpeed, 2.0f},
    };
    for (const Case& c : cases) {
        engine::LogCapture log;
        // A different text goes in first, so that the row's own text is a change even if the field
        // already holds it. "?" is no number either, so the log is cleared before the text under
        // test is typed.
        Type(c.pair, "?");
        log.Clear();
        Type(c.pair, c.typed);
        // Compared in both directions: a refused text must log the error, and a number that is
        // merely pulled into range must not.
        EXPECT_EQ(log.Contains(engine::LogLevel::Error, "输入不合规"), c.refused) << c.pair << " " << c.typed;
        EXPECT_FLOAT_EQ((d->*c.read)(), c.stored) << c.pair << " " << c.typed;
        // The move speed divides 60 by the tempo, so a tempo of 0 would make it infinite. Held to
        // 1, with the note speed at 0.1 from the row before, it is 60 / 1 x 0.1 = 6.
        EXPECT_TRUE(std::isfinite(d->NoteMoveSpeed()) && std::isfinite(d->SpeedUpTime())) << c.typed;
    }
}

TEST_F(DebuggingPanelTest, TheBounceHeightRewritesTheLandingClipsOfEveryPooledPlatform) {
    IResourceMgr* loader = ResourceMgr::GetManager(GlobalEnum::LoadType::Resource);
    engine::GameObject* prefab = loader->Load<engine::GameObject>("ShortNote", GlobalEnum::AssetType::Prefab);
    ASSERT_TRUE(prefab);
    // The pool is filled and one copy taken out before the panel opens, so the check below is made
    // on a platform already in use, not on one created after the change.
    ObjectPool::Instance()->CreatePool(prefab, 3);
    engine::GameObject* copy = ObjectPool::Instance()->GetObjectFromPool("ShortNote");  // a platform on the road
    ASSERT_TRUE(copy);
    OpenTuning();
    ASSERT_FALSE(ctrl->ChangeClips.empty());
    Type("NoteJumpAnim", "0.4");
    auto* animator = copy->GetComponent<engine::Animator>();
    ASSERT_TRUE(animator);
    int clicks = 0;
    for (const auto& clip : animator->AnimationClips()) {
        // Stays null when the clip has no height curve for the None_ child. That is acceptable for
        // the other clips but fails a landing clip.
        const engine::CurveBinding* lift = nullptr;
        for (const auto& b : clip->Bindings())
            if (b.path == "None_" && b.property == "localPosition.y") lift = &b;
        const float L = clip->Length();
        if (clip->Name().find("_Click") == std::string::npos) {
            // A clip outside the _Click group passes with no height curve at all, or with one that
            // is not at 0.4 a quarter of the way through, which is where the rewritten curve
            // peaks.
            EXPECT_FALSE(lift && std::abs(lift->curve.Evaluate(0.25f * L) - 0.4f) < 1e-4f) << clip->Name() << " keeps its curve";
            continue;
        }
        ++clicks;
        ASSERT_TRUE(lift) << clip->Name();
        // The expected shape scales with the clip's length: at rest at the start, 0.4 at a
        // quarter, back to 0 at three quarters and level to the end. In a clip of 2 seconds the
        // peak is at 0.5 s and the landing at 1.5 s.
        EXPECT_NEAR(lift->curve.Evaluate(0.0f), 0.0f, 1e-5f) << clip->Name();
        EXPECT_NEAR(lift->curve.Evaluate(0.25f * L), 0.4f, 1e-5f) << clip->Name();
        EXPECT_NEAR(lift->curve.Evaluate(0.75f * L), 0.0f, 1e-5f) << clip->Name();
        EXPECT_NEAR(lift->curve.Evaluate(L), 0.0f, 1e-5f) << clip->Name();
    }
    // Without this count the loop would also pass if no clip had _Click in its name.
    EXPECT_EQ(clicks, 4);
}

}  // namespace
