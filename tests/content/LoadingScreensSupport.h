#pragma once
// The real panel templates over the repository's assets, a UI manager, timers, and an advert bridge
// whose host mediation manager records every call. Time runs at 50 frames a second, so each frame is
// one fixed step and timers and tweens move together.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "bridge/BrovikADManager.h"
#include "core/TimeMgr.h"
#include "engine/assets/AssetLoader.h"
#include "engine/host/Host.h"
#include "engine/ui/UiTestSupport.h"
#include "ui/UIComponentTypes.h"
#include "ui/UIManager.h"

namespace loadingtest {

// The host's mediation manager: answers getInstance with itself and records the rest.
struct Mediation : engine::HostObject {
    std::vector<std::string> calls;
    std::vector<engine::HostArgs> args;
    std::weak_ptr<Mediation> self;
    engine::HostValue Call(const std::string& method, const engine::HostArgs& a) override {
        if (method == "getInstance") return std::shared_ptr<engine::HostObject>(self.lock());
        calls.push_back(method);
        args.push_back(a);
        return {};
    }
    int Count(const std::string& method) const {
        return static_cast<int>(std::count(calls.begin(), calls.end(), method));
    }
};

class PanelScreenTest : public UiTest {
protected:
    static constexpr int kFps = 50;

    void SetUp() override {
        UiTest::SetUp();
        engine::Host::Clear();
        mediation = std::make_shared<Mediation>();
        mediation->self = mediation;
        engine::Host::RegisterClass(dravo::BrovikADManager::HostClassName, mediation);
        dravo::BrovikADManager::instance = nullptr;
        engine::GameObject::Create("BrovikADManager")->AddComponent<dravo::BrovikADManager>();
        engine::AssetLoader::Instance().SetRoot(DRAVO_TEST_ASSETS);
        dravo::RegisterUIComponentTypes();
        mgr = dravo::UIManager::Instance();
        timers = dravo::TimeMgr::Instance();
    }
    void TearDown() override {
        UiTest::TearDown();
        engine::Host::Clear();
        dravo::BrovikADManager::instance = nullptr;
    }
    static void Step(int frames = 1) { Frames(frames, engine::kTicksPerSecond / kFps); }
    static void Run(float seconds) { Step(static_cast<int>(std::lround(seconds * kFps))); }
    // Until the template has arrived and the panel has opened.
    template <typename T>
    std::shared_ptr<T> Open(dravo::UIOpenParameterPtr param = nullptr) {
        auto panel = mgr->OpenPanel<T>(std::move(param));
        for (int i = 0; i < 10 && !mgr->IsOpen(panel.get()); ++i) Step();
        return panel;
    }
    bool IsOpen(const dravo::UIBasePanel& panel) const { return mgr->IsOpen(&panel); }

    std::shared_ptr<Mediation> mediation;
    dravo::UIManager* mgr = nullptr;
    dravo::TimeMgr* timers = nullptr;
};

// The dots after "loading" in a status text.
inline int Dots(const std::string& status) {
    const std::string word = "loading";
    if (status.rfind(word, 0) != 0) return -1;
    size_t i = word.size();
    while (i < status.size() && status[i] == '.') ++i;
    return static_cast<int>(i - word.size());
}

}  // namespace loadingtest
