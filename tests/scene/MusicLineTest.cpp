/*
 * Takes a line from the object pool under a chosen device class and drives it through stars,
 * colour changes and retries, reading height and colour back from its renderer. The second star
 * shows the line and starts a rise of three seconds, and a retry hides it and ends the rise.
 * Colour follows the colour index whether or not the line is visible. A low-end device or a
 * disabled object takes no part in any of this. The device class must be set before the pool
 * creates the line.
 */
#include <string>

#include "PresentationTestSupport.h"
#include "core/events/EventManager.h"
#include "data/GameDataMgr.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "scene/DevicePerformanceEvaluator.h"
#include "scene/MusicLine.h"

using dravo::DevicePerformanceEvaluator;
using dravo::GameDataMgr;
using dravo::MusicLine;
using engine::Color;
using PerformanceClass = DevicePerformanceEvaluator::PerformanceClass;

namespace {

class MusicLineTest : public PresentationTest {
protected:
    void SetUp() override {
        PresentationTest::SetUp();
        GameDataMgr* data = GameDataMgr::Instance();
        data->OnInitGameResTable(Text("game_res"));
        data->OnInitLineData(Text("StripeColors"));
        data->OnGetGameConfigTable(R"({"default_scene":50001,"diamond_bonus":10})");
        data->GetRandomGameResTable();  // the guide is not finished: theme 50001, stripe keys 101, 102, 103
        ASSERT_EQ(data->CurGameResTableId(), 50001);
    }
    void TearDown() override {
        // The device class is static, so without this reset the next test would inherit it.
        DevicePerformanceEvaluator::Reset();
        PresentationTest::TearDown();
    }
    static std::string Text(const std::string& name) {
        auto t = engine::AssetLoader::Instance().LoadSync<engine::TextAsset>(name);
        return t ? t->Text() : std::string();
    }
    // The device class is known before start-up pools the lines.
    MusicLine* TakeLine(PerformanceClass device) {
        DevicePerformanceEvaluator::SetPerformanceClass(device);
        if (!Pool("FX_Line", "FX_Line", 1)) return nullptr;
        engine::GameObject* o = dravo::ObjectPool::Instance()->GetObjectFromPool("FX_Line");
        return o ? o->GetComponent<MusicLine>() : nullptr;
    }
    // Reads what slot 0 would be drawn with, including values laid over the shared material. This
    // works while the renderer is switched off too.
    static float Height(MusicLine* line) { return line->m_Mesh->EffectiveFloat(0, line->_MaxHeight); }
    static Color Stripe(MusicLine* line) { return line->m_Mesh->EffectiveColor(0, line->_StripeColor); }
    // Clears the count first, so the helper can be called again and still end on the second star.
    static void SecondStar() {
        GameDataMgr::Instance()->OnStarNumReset();
        GameDataMgr::Instance()->OnChangeStarNum();
        GameDataMgr::Instance()->OnChangeStarNum();  // the second star raises the line
    }
    // Steps to the wanted index instead of setting it, because the line follows the change. For 2
    // the index is set to 1 and moves on. For 0 it is set to -1 and the step ends on 0.
    static void NextColour(int to) {
        GameDataMgr::Instance()->SetColorIndex(to - 1);
        GameDataMgr::Instance()->OnChangeColorIndex();
    }
};

}  // namespace

TEST_F(MusicLineTest, TheSecondStarRaisesTheHiddenLineOverThreeSeconds) {
    MusicLine* line = TakeLine(PerformanceClass::HighEnd);
    ASSERT_NE(line, nullptr);
    ASSERT_NE(line->m_Mesh, nullptr);
    EXPECT_TRUE(line->iscanchange);
    EXPECT_FALSE(line->m_Mesh->Enabled()) << "hidden when enabled";
    EXPECT_FLOAT_EQ(Height(line), 0.0f);

    GameDataMgr::Instance()->OnChangeStarNum();
    Steps(5);
    EXPECT_FALSE(line->m_Mesh->Enabled()) << "one star is not enough";

    GameDataMgr::Instance()->OnChangeStarNum();
    EXPECT_TRUE(line->m_Mesh->Enabled());
    // A step is 0.02 s, so 75 of them reach the middle of the rise and 150 its end. The bounds at
    // the middle are wide and do not tie the rise to one curve.
    Steps(75);  // 1.5 s
    const float mid = Height(line);
    EXPECT_GT(mid, 0.3f);
    EXPECT_LT(mid, 1.2f);
    Steps(75);
    EXPECT_FLOAT_EQ(Height(line), 1.2f);
    Steps(20);
    EXPECT_FLOAT_EQ(Height(line), 1.2f);
    EXPECT_TRUE(line->m_Mesh->Enabled());
}

TEST_F(MusicLineTest, ARetryHidesTheLineEvenWhileItRises) {
    MusicLine* line = TakeLine(PerformanceClass::MidRange);
    ASSERT_NE(line, nullptr);
    SecondStar();
    Steps(50);
    ASSERT_GT(Height(line), 0.0f);
    dravo::EventManager::OnGameRetryNotity.BroadCastEvent();
    EXPECT_FALSE(line->m_Mesh->Enabled());
    EXPECT_FLOAT_EQ(Height(line), 0.0f);
    // Four seconds, longer than a whole rise, so a rise that had survived the retry would show.
    Steps(200);
    EXPECT_FLOAT_EQ(Height(line), 0.0f) << "the rise that was under way does not lift it again";
    SecondStar();
    EXPECT_TRUE(line->m_Mesh->Enabled());
}

TEST_F(MusicLineTest, TheStripeTakesTheColourOfEachColourSetEvenWhileHidden) {
    MusicLine* line = TakeLine(PerformanceClass::HighEnd);
    ASSERT_NE(line, nullptr);
    const dravo::ColorData expected[3] = {{0.31f, 0.89f, 1.0f, 1.0f},
                                          {0.718f, 0.482f, 1.0f, 1.0f},
                                          {1.0f, 0.702f, 0.278f, 1.0f}};
    // Covers each set once and ends with 0, the index that follows the last one when the sets
    // start over.
    for (int index : {1, 2, 0}) {
        SCOPED_TRACE(index);
        NextColour(index);
        const dravo::ColorData& e = expected[index];
        EXPECT_EQ(Stripe(line), (Color{e.r, e.g, e.b, e.a}));
        EXPECT_EQ(line->LineColor, (Color{e.r, e.g, e.b, e.a}));
        EXPECT_FALSE(line->m_Mesh->Enabled());
    }
}

TEST_F(MusicLineTest, OnALowEndDeviceTheLineNeverShowsNorChangesColour) {
    MusicLine* line = TakeLine(PerformanceClass::LowEnd);
    ASSERT_NE(line, nullptr);
    EXPECT_FALSE(line->iscanchange);
    const Color before = Stripe(line);
    // Three rounds offer each colour set, and each waits 4 s, longer than a rise. A line that
    // reacted to a star or a colour even once would be caught below.
    for (int i = 0; i < 3; ++i) {
        SecondStar();
        NextColour(i % 3);
        Steps(200);
    }
    EXPECT_FALSE(line->m_Mesh->Enabled());
    EXPECT_FLOAT_EQ(Height(line), 0.0f);
    EXPECT_EQ(Stripe(line), before);
}

TEST_F(MusicLineTest, ADisabledLineHearsNothing) {
    MusicLine* line = TakeLine(PerformanceClass::HighEnd);
    ASSERT_NE(line, nullptr);
    line->GetGameObject()->SetActive(false);
    SecondStar();
    NextColour(1);
    EXPECT_FALSE(line->m_Mesh->Enabled());
    // White is the stripe's colour before any set has reached it, so it shows that the colour
    // change was not heard.
    EXPECT_EQ(Stripe(line), Color::White());
}
