// The note meter above the song list: the bar and the count of the save's total, the glow and the
// card button once it is full, the pulses while it stays full, and what hiding it stops.
#include <gtest/gtest.h>

#include "CardsSupport.h"
#include "data/LangIds.h"
#include "ui/LocalTextCommon.h"

using namespace dravo;
using screentest::CardsTest;

namespace {

class DrawCardItemTest : public CardsTest {
protected:
    DrawCardItem* Meter() {
        engine::GameObject* o = engine::UIDriver::Find("DrawCardItem");
        return o ? o->GetComponent<DrawCardItem>() : nullptr;
    }
    float FillShare(DrawCardItem* m) {
        return m->m_FragmentNumRect->Rect().Size().x / m->m_FragmentNumBgRect->Rect().Size().x;
    }
};

struct MeterCase {
    int total;  // in the save
    const char* text;
    float share;
    bool full;
};

}  // namespace

TEST_F(DrawCardItemTest, TheBarAndCountFollowTheSavedTotal) {
    SaveData().totalNoteNum = 0;
    OpenHome();
    DrawCardItem* meter = Meter();
    ASSERT_NE(meter, nullptr);
    ASSERT_NE(meter->m_FragmentNumRect, nullptr);
    ASSERT_EQ(meter->m_CardEffectImages.size(), 3u);
    // Totals outside the range can only come from code that writes the record directly: shown in range.
    const std::vector<MeterCase> cases = {
        {0, "0/200", 0.0f, false}, {180, "180/200", 0.9f, false}, {200, "200/200", 1.0f, true},
        {350, "200/200", 1.0f, true}, {-20, "0/200", 0.0f, false}, {199, "199/200", 0.995f, false}};
    for (const MeterCase& c : cases) {
        SCOPED_TRACE(c.total);
        SaveData().totalNoteNum = c.total;
        EventManager::OnChangeScoreNumNotity.BroadCastEvent();
        EXPECT_EQ(meter->m_FragmentNumText->GetText(), c.text);
        EXPECT_NEAR(FillShare(meter), c.share, 1e-4);
        EXPECT_FLOAT_EQ(meter->m_FragmentNumRect->Rect().Size().y, meter->m_FragmentNumBgRect->Rect().Size().y);
        EXPECT_EQ(meter->m_IsPlayAnim, c.full);
        EXPECT_EQ(meter->IsGlowing(), c.full);
        EXPECT_EQ(Active(meter->m_CardEffectLightRect->GetGameObject()), c.full);
        EXPECT_EQ(meter->m_HintText->m_LangId, c.full ? kLangDrawCard : kLangCollectNotesHint);
    }
    // A run's notes reach the meter through the save.
    SaveData().totalNoteNum = 150;
    Save().OnChangeTotalNoteNum(30);
    EXPECT_EQ(meter->m_FragmentNumText->GetText(), "180/200");
}

TEST_F(DrawCardItemTest, TheCardButtonDoesNothingUntilTheMeterIsFullThenDrawsAndTheGlowStops) {
    SaveData().totalNoteNum = 180;
    OpenHome();
    DrawCardItem* meter = Meter();
    ASSERT_NE(meter, nullptr);
    ASSERT_TRUE(Tap(meter->m_ShowCardsBtn));
    auto panel = mgr->GetPanel<CardsPanel>();
    EXPECT_FALSE(panel && IsOpen(*panel)) << "180 notes draw nothing";
    EXPECT_EQ(SaveData().drawCardNum, 0);

    Save().OnChangeTotalNoteNum(20);
    ASSERT_TRUE(meter->IsGlowing());
    ASSERT_TRUE(Tap(meter->m_ShowCardsBtn));
    for (int i = 0; i < 10 && !((panel = mgr->GetPanel<CardsPanel>()) && IsOpen(*panel)); ++i) Step();
    ASSERT_TRUE(panel && IsOpen(*panel));
    EXPECT_EQ(SaveData().drawCardNum, 1);
    EXPECT_EQ(SaveData().totalNoteNum, 0);
    EXPECT_FALSE(meter->IsGlowing()) << "the spent meter stops glowing";
    EXPECT_EQ(meter->m_FragmentNumText->GetText(), "0/200");
}

TEST_F(DrawCardItemTest, AFullMeterPulsesEveryThreeAndAHalfSecondsAndStopsWhenHidden) {
    SaveData().totalNoteNum = 150;
    OpenHome();
    DrawCardItem* meter = Meter();
    ASSERT_NE(meter, nullptr);
    Save().OnChangeTotalNoteNum(50);  // a settlement fills the meter: the glow begins now
    engine::RectTransform* ring = engine::RectTransform::Of(meter->m_CardEffectImages[1]->GetGameObject());
    // The second ring starts 0.5 s in and grows over 1.8 s.
    Run(0.4f);
    EXPECT_NEAR(ring->SizeDelta().x, DrawCardItem::kRingStartSize, 1.0f);
    Run(1.0f);
    const float grown = ring->SizeDelta().x;
    EXPECT_GT(grown, DrawCardItem::kRingStartSize + 20.0f);
    EXPECT_LT(meter->m_CardEffectImages[1]->Alpha(), 1.0f);
    Run(2.3f);  // past 3.5 s: the next pulse set the rings back and grows them again
    EXPECT_LT(ring->SizeDelta().x, grown);
    const glm::vec2 icon = meter->m_FragmentIconRect->AnchoredPosition();
    EXPECT_FLOAT_EQ(icon.x, -397.0f);
    EXPECT_GE(icon.y, 0.0f);
    EXPECT_LE(icon.y, 20.0f);

    // Another page hides the song list: the glow and its timers stop with it.
    meter->GetGameObject()->SetActive(false);
    EXPECT_FALSE(meter->m_IsPlayAnim);
    EXPECT_FALSE(meter->IsGlowing());
    EXPECT_FALSE(Active(meter->m_CardEffectLightRect->GetGameObject()));
    const size_t tasks = TimeMgr::Instance()->Tasks()->size();
    Run(4.0f);
    EXPECT_LE(TimeMgr::Instance()->Tasks()->size(), tasks);
    meter->GetGameObject()->SetActive(true);
    EXPECT_TRUE(meter->IsGlowing()) << "shown again at a full meter, it glows again";
}
