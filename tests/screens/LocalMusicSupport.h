#pragma once
// The device-music screens on a portrait test canvas: their packaged templates, the language table,
// and host classes of our own standing in for the phone's permission dialog, advert mediation and
// audio-file fetcher.
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "bridge/BrovikADManager.h"
#include "bridge/StoragePermission.h"
#include "core/TimeMgr.h"
#include "data/LanguageDataMgr.h"
#include "data/LocalMusicDataMgr.h"
#include "engine/assets/AssetLoader.h"
#include "engine/assets/Template.h"
#include "engine/host/Host.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/UIDriver.h"
#include "engine/ui/UiTestSupport.h"
#include "screens/LocalMusicTypes.h"
#include "screens/OpenLocalPanelItem.h"
#include "ui/UIButton.h"
#include "ui/UIComponentTypes.h"

namespace localmusic {

// A host class or object that records its calls and answers through a function.
class FakeHost : public engine::HostObject {
public:
    using Answer = std::function<engine::HostValue(const std::string& method, const engine::HostArgs& args)>;
    explicit FakeHost(Answer answer = {}) : m_Answer(std::move(answer)) {}
    engine::HostValue Call(const std::string& method, const engine::HostArgs& args) override {
        calls.push_back(method);
        return m_Answer ? m_Answer(method, args) : engine::HostValue{};
    }
    int Count(const std::string& method) const {
        int n = 0;
        for (const std::string& c : calls) n += c == method;
        return n;
    }
    std::vector<std::string> calls;

private:
    Answer m_Answer;
};

inline std::string FileList(const std::vector<std::string>& names, int64_t duration = 180000) {
    nlohmann::json list = nlohmann::json::array();
    int64_t id = 1;
    for (const std::string& name : names)
        list.push_back({{"id", id++}, {"name", name}, {"path", "/music/" + name}, {"duration", duration}});
    // Names that are not valid UTF-8 are passed through as the host would send their bytes.
    return list.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

class LocalMusicTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        engine::Host::Clear();
        engine::AssetLoader::Instance().SetRoot(DRAVO_TEST_ASSETS);
        dravo::RegisterUIComponentTypes();
        dravo::RegisterLocalMusicTypes();
        auto lang = engine::AssetLoader::Instance().LoadSync<engine::TextAsset>("Lang");
        if (lang) dravo::LanguageDataMgr::Instance()->OnInit(lang->Text());
        dravo::TimeMgr::Instance();
        canvas = MakeCanvas("SongListCanvas", "UI", 0);
        auto* scaler = canvas->GetGameObject()->AddComponent<engine::CanvasScaler>();
        scaler->SetUiScaleMode(engine::CanvasScaler::ScaleMode::ScaleWithScreenSize);
        scaler->SetReferenceResolution({1024, 2048});
    }
    void TearDown() override {
        engine::Host::Clear();
        UiTest::TearDown();
    }
    // Frames as the main loop runs them, each starting by clearing the touches that have ended.
    static void Frames(int n) { LoopFrames(n); }
    // A copy of a packaged template on the test canvas, its top at the given distance from the top.
    engine::GameObject* Place(const std::string& name, float top = 300.0f) {
        auto source = engine::AssetLoader::Instance().LoadSync<engine::Template>(name);
        EXPECT_TRUE(source) << name;
        if (!source) return nullptr;
        engine::GameObject* obj = source->Instantiate(&canvas->GetTransform());
        auto* rt = engine::RectTransform::Of(obj);
        rt->SetAnchoredPosition({rt->AnchoredPosition().x, -top});
        Frames(1);
        return obj;
    }
    // Taps an element as a finger would, and lets the click land.
    void Tap(engine::GameObject* obj) {
        ASSERT_NE(obj, nullptr);
        ASSERT_TRUE(driver.Tap(obj));
        for (int i = 0; i < 10 && driver.Busy(); ++i) Frames(1);
        Frames(1);
    }
    std::shared_ptr<FakeHost> RegisterFetcher(FakeHost::Answer answer = {}) {
        auto fetcher = std::make_shared<FakeHost>(std::move(answer));
        engine::Host::RegisterClass(dravo::OpenLocalPanelItem::FetcherClassName, fetcher);
        return fetcher;
    }

    engine::Canvas* canvas = nullptr;
    engine::UIDriver driver;
};

}  // namespace localmusic
