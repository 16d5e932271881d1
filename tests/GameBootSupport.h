#pragma once
// The whole game booted in this process, headless, over the packaged assets and the generated demo
// catalogue, as `dravo --headless` boots it: for journeys played through the screens. Each test gets
// its own data folder (and music folder) under a temporary root; the saves below write a returning
// player's save into it before the start.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include <unistd.h>

#include "TestSupport.h"
#include "app/Boot.h"
#include "app/Options.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioMixer.h"
#include "engine/log/Log.h"
#include "engine/loop/MainLoop.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIDriver.h"
#include "game/MainScene.h"
#include "ui/UIManager.h"

class BootedGameTest : public WorldTest {
protected:
    // A returning player's save: the guide is done, so the game starts on the home screen. Extra keys
    // (a JSON object's members, without braces) are added to it.
    static std::string ReturningSave(const std::string& extra = "") {
        return std::string(R"({"firstLogin":1,"guide":1,"totalGameCounts":3,"curActorId":10001,"actorIdArray":[10001],)") +
               R"("actorDatas":[{"id":10001,"used":true,"ad_num":0}],"Lang":"EN")" + (extra.empty() ? "" : "," + extra) + "}";
    }

    void SetUp() override {
        WorldTest::SetUp();
        m_Root = std::filesystem::temp_directory_path() /
                 ("dravo_boot_" + std::to_string(::getpid()) + "_" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(m_Root);
        std::filesystem::create_directories(m_Root / "data");
        std::filesystem::create_directories(m_Root / "music");
    }
    void TearDown() override {
        m_Loop.reset();
        if (m_Booted) app::ShutdownGame();
        engine::Text::SetMeasurer(nullptr);
        engine::SetCurrentPlatform(nullptr);
        if (m_Platform) m_Platform->Shutdown();
        m_Platform.reset();
        m_Booted = false;
        std::filesystem::remove_all(m_Root);
        WorldTest::TearDown();
    }
    void WriteSave(const std::string& json) { std::ofstream(m_Root / "data" / "DravoGame.json") << json; }

    // Boots the game and builds its scene; the loop is then stepped by RunUntil.
    void Start(uint32_t seed = 7) {
        app::Options opt;
        opt.headless = true;
        opt.seed = seed;
        opt.dataDir = (m_Root / "data").string();
        opt.musicDir = (m_Root / "music").string();
        app::BootGame(opt, {DRAVO_GENERATED_DIR, DRAVO_TEST_ASSETS});
        m_Booted = true;
        engine::Log::SetConsoleEnabled(std::getenv("DRAVO_TEST_LOG") != nullptr);
        m_Platform = engine::CreateHeadlessPlatform();
        engine::PlatformOptions po;
        po.fps = 60;
        ASSERT_TRUE(m_Platform->Init(po));
        engine::SetCurrentPlatform(m_Platform.get());
        if (m_Platform->Audio().Open(44100, 2)) engine::AudioMixer::Instance().Connect(m_Platform->Audio());
        dravo::BuildMainScene();
        m_Loop = std::make_unique<engine::MainLoop>(*m_Platform);
    }
    // Frames until done holds (checked before each), at most maxFrames; false when it never held.
    virtual bool RunUntil(const std::function<bool()>& done, int maxFrames) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            if (!m_Loop->Step()) return false;
            OnFrame();
        }
        return done();
    }
    void Frames(int n) { RunUntil([] { return false; }, n); }
    // Called after every frame RunUntil steps.
    virtual void OnFrame() {}
    template <typename T>
    static std::shared_ptr<T> Open() {
        dravo::UIManager* ui = dravo::UIManager::Instance();
        return ui ? ui->GetOpenPanel<T>() : nullptr;
    }

    std::filesystem::path m_Root;
    bool m_Booted = false;
    std::unique_ptr<engine::IPlatform> m_Platform;
    std::unique_ptr<engine::MainLoop> m_Loop;
};
