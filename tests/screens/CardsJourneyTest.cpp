// A returning player whose note meter is nearly full fills it over runs and draws the three cards in
// turn, in the game as it runs headless and only through taps: a diamond card (with its advert bonus)
// from the settlement, a song card whose song is played, then a song package that starts one of its
// songs. The save on disk is read after every draw.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "GameBootSupport.h"
#include "app/Boot.h"
#include "app/Options.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioMixer.h"
#include "engine/loop/MainLoop.h"
#include "engine/platform/Platform.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RecyclingListView.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIDriver.h"
#include "game/AutoPlayer.h"
#include "game/GameRoot.h"
#include "game/MainScene.h"
#include "game/PlayingPanel.h"
#include "game/SettlementPanel.h"
#include "data/MusicListDataMgr.h"
#include "data/PlayerDataMgr.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/ui/RectTransform.h"
#include "scene/EffectsMgr.h"
#include "scene/UiParticles.h"
#include "screens/CardsPanel.h"
#include "screens/DrawCardItem.h"
#include "screens/MusicListPanel.h"
#include "screens/SongCell.h"
#include "screens/UIMainPanel.h"
#include "ui/ListCellTemplate.h"
#include "ui/UIButton.h"
#include "ui/UIManager.h"
#include "ui/UINodeRef.h"

namespace {

namespace fs = std::filesystem;

constexpr int kSong = 1004;  // the shortest demo song: 146 notes a run

class CardsJourney : public BootedGameTest {
protected:
    void SetUp() override {
        BootedGameTest::SetUp();
        WriteSave(ReturningSave(R"("openSound":1,"curMusicId":)" + std::to_string(kSong) +
                                R"(,"totalNoteNum":190,"drawCardNum":0,"diamond":5)"));
    }
    void Start() { BootedGameTest::Start(11); }
    // A finger's tap on a button that shows, then the frames the click takes to land.
    bool Tap(engine::Component* c) {
        if (!c || !engine::UIDriver::IsTappable(c->GetGameObject())) return false;
        m_Driver.Tap(c->GetGameObject());
        RunUntil([&] { return !m_Driver.Busy(); }, 60);
        Frames(3);
        return true;
    }
    // From the ready screen on, a player who taps start and steers, up to the run's settlement.
    bool PlayToSettlement() {
        if (!RunUntil([] { return Open<dravo::PlayingPanel>() != nullptr; }, 60 * 60)) return false;
        engine::GameObject* player = engine::GameObject::Create("Player");
        player->AddComponent<dravo::AutoPlayer>();
        const bool settled = RunUntil([] { return Open<dravo::SettlementPanel>() != nullptr; }, 60 * 60 * 4);
        engine::GameObject::Destroy(player);
        Frames(30);
        m_Runs += settled;
        return settled;
    }
    static dravo::DrawCardItem* MeterOf(dravo::UIBasePanel* panel) {
        engine::GameObject* o = panel ? dravo::UINodeRef::Find(panel->PanelRoot(), "DrawCardItem") : nullptr;
        return o ? o->GetComponent<dravo::DrawCardItem>() : nullptr;
    }
    nlohmann::json SavedGame() const {
        std::ifstream in(m_Root / "data" / "DravoGame.json", std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);
        return nlohmann::json::parse(text, nullptr, false);
    }
    static bool HasRecord(const nlohmann::json& save, int id) {
        for (const auto& r : save["musicDatas"])
            if (r.value("id", 0) == id) return true;
        return false;
    }
    // The meter's card, opened from the settlement once replays have filled the meter again.
    std::shared_ptr<dravo::CardsPanel> ReplayUntilFullAndDraw(int maxRuns) {
        for (int run = 0; run < maxRuns; ++run) {
            dravo::DrawCardItem* meter = MeterOf(Open<dravo::SettlementPanel>().get());
            if (!meter) return nullptr;
            if (meter->m_IsPlayAnim) {
                Tap(meter->m_ShowCardsBtn);
                RunUntil([] { return Open<dravo::CardsPanel>() != nullptr; }, 60);
                Frames(6);
                return Open<dravo::CardsPanel>();
            }
            // The card button of a meter that is not full draws nothing.
            Tap(meter->m_ShowCardsBtn);
            EXPECT_EQ(Open<dravo::CardsPanel>(), nullptr) << meter->m_FragmentNumText->GetText();
            auto* retry = Open<dravo::SettlementPanel>()->GetCtrl<dravo::SettlementPanelCtrl>()->RetryBtn;
            if (!Tap(retry) || !PlayToSettlement()) return nullptr;
        }
        return nullptr;
    }

    engine::UIDriver m_Driver;
    int m_Runs = 0;
};

}  // namespace

TEST_F(CardsJourney, TheMeterFillsOverRunsAndTheThreeCardsAreDrawnInTurn) {
    Start();
    ASSERT_TRUE(RunUntil([] { return dravo::GameRoot::Instance() && dravo::GameRoot::Instance()->StartedUp(); }, 60 * 30));
    ASSERT_TRUE(RunUntil([] { return dravo::UIManager::Instance() && dravo::UIManager::Instance()->IsOpenByName("UIMainPanel"); },
                         60 * 40));
    // The home screen's meter (above the list, which shows the current song) has the save's 190 notes.
    ASSERT_TRUE(RunUntil([] { return MeterOf(Open<dravo::UIMainPanel>().get()) != nullptr; }, 60 * 40));
    Frames(30);
    dravo::DrawCardItem* homeMeter = MeterOf(Open<dravo::UIMainPanel>().get());
    ASSERT_NE(homeMeter, nullptr);
    ASSERT_NE(homeMeter->m_FragmentNumText, nullptr);
    EXPECT_EQ(homeMeter->m_FragmentNumText->GetText(), "190/200");
    EXPECT_FALSE(homeMeter->m_IsPlayAnim);

    // The current song's row, just below the middle of the list: its play button.
    engine::GameObject* page = engine::UIDriver::Find("MusicListPanel");
    auto* list = page ? page->GetComponent<dravo::MusicListPanel>() : nullptr;
    ASSERT_NE(list, nullptr);
    dravo::SongCell* row = nullptr;
    for (engine::ListCell* cell : list->MusicListScroller->ActiveCells())
        if (auto* song = dravo::FindCellPart<dravo::SongCell>(cell->GetGameObject()); song && song->MusicId() == kSong) row = song;
    ASSERT_NE(row, nullptr);
    ASSERT_TRUE(Tap(row->m_PlayBtn));
    ASSERT_TRUE(PlayToSettlement());

    // The game's own effects: the full meter sparkles over its card button on the settlement.
    dravo::DrawCardItem* settled = MeterOf(Open<dravo::SettlementPanel>().get());
    ASSERT_NE(settled, nullptr);
    ASSERT_TRUE(settled->m_IsPlayAnim);
    Frames(40);
    dravo::EffectsMgr* fx = dravo::EffectsMgr::Instance();
    ASSERT_TRUE(fx && fx->FxDrawCard && fx->FxDrawCard->ActiveInHierarchy());
    int sparks = 0;
    const auto* button = engine::RectTransform::Of(settled->m_ShowCardsBtn->GetGameObject());
    for (engine::ParticleSystem* ps : fx->FxDrawCardList)
        for (const engine::Particle& p : ps->Particles()) {
            ++sparks;
            EXPECT_TRUE(button->ContainsWorldPoint(glm::vec2(ps->GetGameObject()->GetComponent<dravo::UiParticles>()->WorldPosition(p))));
        }
    EXPECT_GT(sparks, 0);

    // First draw, from the settlement: the diamond card, and its advert bonus (the desktop's advert
    // completes at once).
    const int diamondsBefore = dravo::PlayerDataMgr::Instance()->Diamond();
    auto cards = ReplayUntilFullAndDraw(1);
    ASSERT_NE(cards, nullptr) << "190 notes and a run fill the meter";
    EXPECT_EQ(cards->CardType(), dravo::GlobalEnum::CardType::Diamonds);
    nlohmann::json save = SavedGame();
    EXPECT_EQ(save.value("drawCardNum", -1), 1);
    EXPECT_EQ(save.value("totalNoteNum", -1), 0);
    auto* ctrl = cards->GetCtrl<dravo::CardsPanelCtrl>();
    ASSERT_TRUE(Tap(ctrl->AdOpenBtn));
    Frames(90);
    EXPECT_EQ(SavedGame().value("diamond", 0), diamondsBefore + 1200);
    ASSERT_TRUE(Tap(ctrl->GetBtn));
    ASSERT_EQ(Open<dravo::CardsPanel>(), nullptr);
    ASSERT_NE(Open<dravo::SettlementPanel>(), nullptr) << "the settlement stays under the card";
    EXPECT_EQ(MeterOf(Open<dravo::SettlementPanel>().get())->m_FragmentNumText->GetText(), "0/200");

    // Second draw after two more runs: the song card, whose song is played.
    cards = ReplayUntilFullAndDraw(3);
    ASSERT_NE(cards, nullptr);
    ASSERT_EQ(cards->CardType(), dravo::GlobalEnum::CardType::Song);
    ASSERT_EQ(cards->RewardDatas().size(), 1u);
    const int songId = cards->RewardDatas().front().id;
    save = SavedGame();
    EXPECT_EQ(save.value("drawCardNum", -1), 2);
    EXPECT_EQ(save.value("totalNoteNum", -1), 0);
    EXPECT_TRUE(HasRecord(save, songId));
    ctrl = cards->GetCtrl<dravo::CardsPanelCtrl>();
    ASSERT_TRUE(Tap(ctrl->StartBtn));
    ASSERT_TRUE(RunUntil([] { return Open<dravo::PlayingPanel>() != nullptr; }, 60 * 60));
    EXPECT_EQ(dravo::MusicListDataMgr::Instance()->CurPlayingMusicData()->id, songId) << "the card's song is played";
    ASSERT_TRUE(PlayToSettlement());

    // Third draw: the package of five songs; its open button starts one of them.
    cards = ReplayUntilFullAndDraw(4);
    ASSERT_NE(cards, nullptr);
    ASSERT_EQ(cards->CardType(), dravo::GlobalEnum::CardType::SongPackage);
    std::set<int> package;
    for (const auto& s : cards->RewardDatas()) package.insert(s.id);
    EXPECT_EQ(package.size(), 5u);
    save = SavedGame();
    EXPECT_EQ(save.value("drawCardNum", -1), 3);
    for (int id : package) EXPECT_TRUE(HasRecord(save, id)) << id;
    EXPECT_EQ(save.value("totalGameCounts", 0), 3 + m_Runs) << "every run was played to its settlement";
    EXPECT_GE(m_Runs, 5) << "one run to the first draw, two to the second, the song card's and more to the third";
    ctrl = cards->GetCtrl<dravo::CardsPanelCtrl>();
    ASSERT_TRUE(Tap(ctrl->OpenBtn));
    ASSERT_TRUE(RunUntil([] { return Open<dravo::PlayingPanel>() != nullptr; }, 60 * 60));
    EXPECT_TRUE(package.count(dravo::MusicListDataMgr::Instance()->CurPlayingMusicData()->id));
}
