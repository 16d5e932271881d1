// A returning player's journey through the skin store, in the game as it runs headless and driven
// only by taps: the store tab, a skin with a diamond bonus (the preview shows it), its use button,
// back to the songs and a song's play button; the run is played to its settlement in that skin,
// and the save holds the skin and the run's diamonds with the skin's bonus.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "GameBootSupport.h"
#include "app/Boot.h"
#include "app/Options.h"
#include "core/events/EventManager.h"
#include "data/ActorDataMgr.h"
#include "data/GameDataMgr.h"
#include "data/PlayerDataMgr.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioMixer.h"
#include "engine/loop/MainLoop.h"
#include "engine/platform/Platform.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RecyclingListView.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIDriver.h"
#include "game/ActorCtrl.h"
#include "game/ActorEntity.h"
#include "game/AutoPlayer.h"
#include "game/EmptyActorEntity.h"
#include "game/GameRoot.h"
#include "game/MainScene.h"
#include "game/PlayingPanel.h"
#include "game/SettlementPanel.h"
#include "screens/SongCell.h"
#include "screens/StoreCellView.h"
#include "screens/StoreItem.h"
#include "screens/StorePanel.h"
#include "ui/ListCellTemplate.h"
#include "ui/UIButton.h"
#include "ui/UIManager.h"

namespace {

namespace fs = std::filesystem;

// Lucky Clover: a grade A skin that doubles every diamond picked up while it is worn.
constexpr int kClover = 10008;

// Fixture that boots the whole game on a returning player's save and touches it through one
// driver. Store and ItemInView look up what is on screen at the moment, Tap acts on it and waits,
// and the test body reads the managers to see what came of it.
class StoreJourney : public BootedGameTest {
protected:
    void SetUp() override {
        BootedGameTest::SetUp();
        // Written before Start boots the game, so the boot finds 40 diamonds and song 1001, the
        // song whose play button the test looks for later.
        WriteSave(ReturningSave(R"("diamond":40,"curMusicId":1001)"));
    }
    void Start() { BootedGameTest::Start(7); }
    // A tap as the player makes it, and the frames until it has landed.
    bool Tap(engine::GameObject* obj) {
        // The null check comes first, so the result of a Find can be passed in unchecked: a
        // missing or untappable object gives false, and the caller's assertion reports it.
        if (!obj || !engine::UIDriver::IsTappable(obj) || !m_Driver.Tap(obj)) return false;
        const bool landed = RunUntil([&] { return !m_Driver.Busy(); }, 60);
        // This predicate is never true, so the wait uses up its whole limit of 3 and gives the
        // page time to answer the tap. The return value still comes from the wait before it.
        RunUntil([] { return false; }, 3);
        return landed;
    }
    static dravo::StorePanel* Store() {
        engine::GameObject* page = engine::UIDriver::Find("StorePanel");
        // The panel may sit on the object found by name or on that object's first child, so the
        // loop looks at these two levels and no deeper. A missing object or one without children
        // ends it with null.
        for (int i = 0; page && i < 2; ++i) {
            if (auto* store = dravo::FindCellPart<dravo::StorePanel>(page)) return store;
            page = page->GetTransform().ChildCount() ? page->GetTransform().GetChild(0)->GetGameObject() : nullptr;
        }
        return nullptr;
    }
    // The grid's item of a skin, scrolled into view as a player's finger would.
    dravo::StoreItem* ItemInView(dravo::StorePanel* store, int id) {
        // The active cells are read afresh on every try, because the list reuses them as it
        // scrolls. An item counts only when its select button and its use button can both be
        // tapped, since the test taps both without scrolling in between.
        for (int tries = 0; tries < 24; ++tries) {
            for (engine::ListCell* cell : store->StoreScroller->ActiveCells())
                if (auto* row = dynamic_cast<dravo::StoreCellView*>(cell))
                    for (dravo::StoreItem* item : row->rowCellViews)
                        if (item->m_Table && item->m_Table->id == id && item->m_UseBtn && item->Btn &&
                            engine::UIDriver::IsTappable(item->Btn->GetGameObject()) &&
                            engine::UIDriver::IsTappable(item->m_UseBtn->GetGameObject()))
                            return item;
            // Tries 0 to 11 scroll one way and 12 to 23 the other, so the skin is found whichever
            // side of the opening row it lies on.
            m_Driver.Scroll(store->StoreScroller->GetGameObject(), {0.0f, tries < 12 ? 120.0f : -120.0f});
            RunUntil([&] { return !m_Driver.Busy(); }, 60);
            // A fixed pause after the finger has lifted, so that the list has settled before its
            // cells are read again.
            RunUntil([] { return false; }, 30);
        }
        return nullptr;
    }

    engine::UIDriver m_Driver;
};

}  // namespace

TEST_F(StoreJourney, ASkinChosenAndPutOnInTheStoreIsWornThroughARunAndItsBonusIsSaved) {
    Start();
    // Instance is tested before StartedUp because the root may not exist yet while the game boots.
    ASSERT_TRUE(RunUntil([] { return dravo::GameRoot::Instance() && dravo::GameRoot::Instance()->StartedUp(); }, 60 * 30));
    ASSERT_TRUE(RunUntil([] { return dravo::UIManager::Instance()->IsOpenByName("UIMainPanel"); }, 60 * 5));
    dravo::ActorCtrl* actors = dravo::GameRoot::Instance()->ActorCtrl;
    ASSERT_NE(actors, nullptr);

    // An open panel may still have a button that cannot be tapped, so the tab itself is waited for
    // as well.
    ASSERT_TRUE(RunUntil([] { return engine::UIDriver::IsTappable(engine::UIDriver::Find("StoreTransition")); }, 60 * 5));
    ASSERT_TRUE(Tap(engine::UIDriver::Find("StoreTransition")));
    dravo::StorePanel* store = Store();
    ASSERT_NE(store, nullptr);
    ASSERT_TRUE(store->GetGameObject()->ActiveInHierarchy()) << "the store page shows";
    ASSERT_NE(actors->m_EmptyActorEntity, nullptr) << "the preview shows the selected skin";
    EXPECT_EQ(actors->m_EmptyActorEntity->mActorTable.id, 10001);

    dravo::StoreItem* clover = ItemInView(store, kClover);
    ASSERT_NE(clover, nullptr) << "the clover skin can be scrolled to";
    // This tap only selects: the selected table and the preview change here, while the worn skin
    // changes with the use button further down.
    ASSERT_TRUE(Tap(clover->Btn->GetGameObject()));
    ASSERT_NE(dravo::ActorDataMgr::Instance()->CurSelectedActorTable(), nullptr);
    EXPECT_EQ(dravo::ActorDataMgr::Instance()->CurSelectedActorTable()->id, kClover);
    ASSERT_NE(actors->m_EmptyActorEntity, nullptr);
    EXPECT_EQ(actors->m_EmptyActorEntity->mActorTable.id, kClover) << "the preview follows";
    EXPECT_EQ(store->m_DiamondAdditionText->GetText(), ": 100% <color=green>(+100%)</color><sprite=0>");
    ASSERT_TRUE(Tap(clover->m_UseBtn->GetGameObject()));
    EXPECT_EQ(dravo::PlayerDataMgr::Instance()->CurActorId(), kClover);
    EXPECT_TRUE(clover->m_InUseObj->ActiveSelf());

    // Back to the songs, and the first song's play button.
    ASSERT_TRUE(Tap(engine::UIDriver::Find("MusicListTransition")));
    dravo::SongCell* first = nullptr;
    ASSERT_TRUE(RunUntil([&] {
        engine::GameObject* view = engine::UIDriver::Find("MusicListScroller");
        auto* list = view ? view->GetComponent<engine::RecyclingListView>() : nullptr;
        // A list that is not there yet counts as one without cells, so the wait simply goes on.
        // Song 1001 is taken only once its play button can be tapped.
        for (engine::ListCell* c : list ? list->ActiveCells() : std::vector<engine::ListCell*>{})
            if (auto* cell = dravo::FindCellPart<dravo::SongCell>(c->GetGameObject()); cell && cell->MusicId() == 1001 &&
                                                                   cell->m_PlayBtn &&
                                                                   engine::UIDriver::IsTappable(cell->m_PlayBtn->GetGameObject()))
                first = cell;
        return first != nullptr;
    }, 60));
    ASSERT_TRUE(Tap(first->m_PlayBtn->GetGameObject()));
    ASSERT_TRUE(RunUntil([] { return Open<dravo::PlayingPanel>() != nullptr; }, 60 * 60)) << "the song loads";
    ASSERT_NE(actors->CurPlayerEntity, nullptr);
    EXPECT_EQ(actors->CurPlayerEntity->ActorId(), kClover) << "the character on the road wears the skin";
    EXPECT_EQ(actors->m_EmptyActorEntity, nullptr) << "the preview is put away with the home screen";

    // Read with the song loaded but before the automatic player joins, so the difference at the
    // end covers the run alone.
    const int before = dravo::PlayerDataMgr::Instance()->Diamond();
    int atEnd = -1, picked = -1, wornAtEnd = 0;  // the skin in use (pickups on the road dress the actor for a while)
    auto ending = dravo::EventManager::OnEndGame.Subscribe(engine::Action<>::FromLambda([&] {
        // Only the first end of the run is recorded; a second event would otherwise overwrite the
        // figures.
        if (atEnd >= 0) return;
        atEnd = dravo::PlayerDataMgr::Instance()->Diamond();
        picked = dravo::GameDataMgr::Instance()->AddDiamondNum();
        wornAtEnd = dravo::PlayerDataMgr::Instance()->CurActorId();
    }));
    engine::GameObject::Create("Player")->AddComponent<dravo::AutoPlayer>();
    const bool settled = RunUntil([] { return Open<dravo::SettlementPanel>() != nullptr; }, 60 * 60 * 4);
    // The handler refers to local variables, so it is released before the next assertion, which
    // may leave the test.
    ending->Release();
    ASSERT_TRUE(settled) << "the run reaches its settlement";
    EXPECT_EQ(wornAtEnd, kClover) << "the run ends with the skin still in use";
    // Without a pickup the sum below would compare 0 with 0 and prove nothing about the bonus.
    ASSERT_GT(picked, 0) << "the run picks up diamonds";
    const int base = dravo::GameDataMgr::Instance()->DiamondBonus();
    // With 12 diamonds picked up and a base of 1, the purse must have grown by 24.
    EXPECT_EQ(atEnd - before, picked * base * 2) << "each diamond counts twice in this skin";

    nlohmann::json saved = nlohmann::json::parse(std::ifstream(m_Root / "data" / "DravoGame.json"));
    EXPECT_EQ(saved["curActorId"], kClover);
    // At least, not exactly: the file is read after the settlement has opened, later than the
    // moment atEnd was taken.
    EXPECT_GE(saved["diamond"].get<int>(), atEnd) << "the save holds the run's diamonds";
}
