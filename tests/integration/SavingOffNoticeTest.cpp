// A start that will not be saved (another game holds the data folder) says so on screen, once,
// after the loading screen: over the home screen for a returning player, over the first song's
// loading for a new one. The game in this process, as the binary boots it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "GameBootSupport.h"
#include "TestSupport.h"
#include "app/Boot.h"
#include "app/Options.h"
#include "bridge/NoAdvertisingTipsPanel.h"
#include "data/LangIds.h"
#include "data/SaveFile.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioMixer.h"
#include "engine/loop/MainLoop.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Text.h"
#include "game/GameRoot.h"
#include "game/MainScene.h"
#include "game/PlayingPanel.h"
#include "engine/ui/Canvas.h"
#include "ui/LocalTextCommon.h"
#include "ui/UIManager.h"

namespace {

namespace fs = std::filesystem;

class SavingOffNotice : public BootedGameTest {
protected:
    void Returning() { WriteSave(ReturningSave()); }
    // Every frame notes whether the notice showed.
    void OnFrame() override {
        ++m_Frames;
        if (auto notice = Notice()) {
            if (!m_WasShowing) ++m_Showings;
            m_WasShowing = true;
        } else {
            m_WasShowing = false;
        }
    }
    static std::shared_ptr<dravo::NoAdvertisingTipsPanel> Notice() {
        dravo::UIManager* ui = dravo::UIManager::Instance();
        return ui ? ui->GetOpenPanel<dravo::NoAdvertisingTipsPanel>() : nullptr;
    }
    static bool StartedUp() { return dravo::GameRoot::Instance() && dravo::GameRoot::Instance()->StartedUp(); }

    int m_Showings = 0;
    int m_Frames = 0;
    bool m_WasShowing = false;
};

}  // namespace

TEST_F(SavingOffNotice, ASecondGameOnTheFolderSaysOnceThatItWillNotSave) {
    struct Case {
        const char* what;
        bool returning;
        const char* screen;  // what the notice shows over
    };
    for (const Case& c : {Case{"a returning player", true, "UIMainPanel"}, Case{"a first start", false, "MusicLoadPanel"}}) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        m_Showings = 0;
        if (c.returning) Returning();
        dravo::SaveFolderLock other;  // the first game, still running
        ASSERT_EQ(other.Take((m_Root / "data").string()), dravo::SaveFolderLock::State::Held);
        Start();
        ASSERT_TRUE(RunUntil(StartedUp, 60 * 30));
        m_Loop->Step();
        auto notice = Notice();
        ASSERT_NE(notice, nullptr) << "the notice shows as the loading screen goes";
        EXPECT_EQ(notice->TextId(), dravo::kLangSaveFolderInUse);
        auto* message = notice->GetCtrl<dravo::TipsPanelCtrl>()->Message;
        ASSERT_NE(message, nullptr);
        EXPECT_EQ(message->m_Text->GetText(), "Another Dravo is using this data folder. This game will not be saved.");
        EXPECT_TRUE(dravo::UIManager::Instance()->IsOpenByName(c.screen));
        const int shownFrom = m_Frames;
        // Whatever opens while it is read (a first start's ready screen) opens below it.
        bool coveredOnce = false;
        ASSERT_TRUE(RunUntil(
            [&] {
                auto shown = Notice();
                if (!shown) return true;
                auto* ready = dravo::UIManager::Instance()->GetOpenPanel<dravo::PlayingPanel>().get();
                if (ready && ready->Ctrl()->ctrlCanvas->SortingOrder() >= shown->Ctrl()->ctrlCanvas->SortingOrder())
                    coveredOnce = true;
                return false;
            },
            60 * 10));
        EXPECT_FALSE(coveredOnce) << "the notice stays on top";
        EXPECT_GE(m_Frames - shownFrom, 60 * 5) << "up long enough to read";
        RunUntil([] { return false; }, 60 * 8);
        EXPECT_EQ(m_Showings, 1) << "once";
    }
}

TEST_F(SavingOffNotice, AStartThatSavesShowsNoNotice) {
    Returning();
    Start();
    ASSERT_TRUE(RunUntil(StartedUp, 60 * 30));
    RunUntil([] { return false; }, 60 * 3);
    EXPECT_EQ(m_Showings, 0);
}
