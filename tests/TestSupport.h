#pragma once
// Every test starts from an empty world, fresh singletons and a quiet console.
#include <gtest/gtest.h>

#include "core/Singleton.h"
#include "core/events/EventManager.h"
#include "engine/assets/AssetLoader.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/scene/World.h"

class WorldTest : public ::testing::Test {
protected:
    void SetUp() override { ResetAll(); }
    void TearDown() override { ResetAll(); }
    static void ResetAll() {
        engine::Log::SetConsoleEnabled(false);
        engine::World::Instance().Reset();
        dravo::SingletonRegistry::ResetAll();
        dravo::EventManager::ResetAll();
        engine::AssetLoader::Instance().Reset();
        engine::Input::Reset();
    }
    // Runs n frames of 1/60 s.
    static void Frames(int n, engine::Ticks frame = engine::kTicksPerSecond / 60) {
        for (int i = 0; i < n; ++i) engine::World::Instance().Frame(frame);
    }
};
