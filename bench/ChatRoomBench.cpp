// Scrolling a chat room of 200 messages, in the game booted headless with its real templates and
// fonts: the room is opened, 200 questions and answers of the chat table are put into its list,
// the list is scrolled once end to end (every bubble is measured as it first shows), and then it
// is scrolled up and down a frame at a time. Reports the time of such a frame and how many bubbles
// were measured again while scrolling (none should be: a message keeps its measured size).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/Boot.h"
#include "app/Options.h"
#include "data/ChatDataMgr.h"
#include "data/MusicListDataMgr.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioMixer.h"
#include "engine/log/Log.h"
#include "engine/loop/MainLoop.h"
#include "engine/platform/Platform.h"
#include "engine/ui/RecyclingListView.h"
#include "game/GameRoot.h"
#include "game/MainScene.h"
#include "screens/ChatRoomContentScroll.h"
#include "screens/ChatRoomItem.h"
#include "screens/ChatRoomPanel.h"
#include "screens/ChatRoomPanelCtrl.h"
#include "ui/UIManager.h"

namespace fs = std::filesystem;

namespace {

void BM_ChatRoomScroll200(benchmark::State& state) {
    const fs::path data = fs::temp_directory_path() / ("dravo_chat_bench_" + std::to_string(getpid()));
    fs::remove_all(data);
    fs::create_directories(data);
    // A returning player, so the game rests on the home screen.
    std::ofstream(data / "DravoGame.json") << R"({"firstLogin":1,"guide":1,"totalGameCounts":3,"curActorId":10001,"actorIdArray":[10001],)"
                                              R"("actorDatas":[{"id":10001,"used":true,"ad_num":0}],"Lang":"EN"})";
    engine::Log::SetConsoleEnabled(false);
    app::Options opt;
    opt.seed = 7;
    opt.dataDir = data.string();
    app::BootGame(opt, {DRAVO_BENCH_GENERATED_DIR, DRAVO_BENCH_ASSET_DIR});
    std::unique_ptr<engine::IPlatform> platform = engine::CreateHeadlessPlatform();
    engine::PlatformOptions po;
    po.fps = 60;
    if (!platform->Init(po)) {
        state.SkipWithError("no headless platform");
        return;
    }
    engine::SetCurrentPlatform(platform.get());
    if (platform->Audio().Open(44100, 2)) engine::AudioMixer::Instance().Connect(platform->Audio());
    dravo::BuildMainScene();
    engine::MainLoop loop(*platform);
    for (int i = 0; i < 60 * 30 && !(dravo::GameRoot::Instance() && dravo::GameRoot::Instance()->StartedUp()); ++i) loop.Step();

    const auto& songs = dravo::MusicListDataMgr::Instance()->AllMusicDatas();
    dravo::ChatDataMgr::Instance()->OnGetRandomGreetStr();
    auto room = dravo::UIManager::Instance()->OpenPanel<dravo::ChatRoomPanel>(std::make_shared<dravo::ChatRoomPanelParam>(songs.front()));
    for (int i = 0; i < 30 && !room->Ctrl(); ++i) loop.Step();
    dravo::ChatRoomContentScroll* chat = room->Ctrl() ? room->Ctrl()->ChatScroll : nullptr;
    const auto& rows = dravo::ChatDataMgr::Instance()->DialogueStrList();
    if (!chat || rows.empty()) {
        state.SkipWithError("the chat room did not open");
        return;
    }
    chat->m_Data.clear();
    for (int i = 0; chat->m_Data.size() < 200; ++i) {
        const dravo::ChatDataTable& row = rows[static_cast<size_t>(i) % rows.size()];
        chat->m_Data.push_back({dravo::ChatRoomItemData::kPlayer, row.question_lang});
        chat->m_Data.push_back({dravo::ChatRoomItemData::kSinger, row.answer_lang});
    }
    engine::RecyclingListView* list = chat->m_Scroll;
    // The first pass shows every bubble once; a reload then lays every row out at its measured height.
    const int64_t first = dravo::ChatRoomItem::MeasureCount();
    list->ReloadData(0.0f);
    loop.Step();
    for (float y = 0; y <= list->ScrollSize() + 1; y += 120.0f) {
        list->SetScrollPosition(y);
        loop.Step();
    }
    list->ReloadData(0.0f);
    const int64_t measuredOnce = dravo::ChatRoomItem::MeasureCount() - first;

    const int64_t before = dravo::ChatRoomItem::MeasureCount();
    float y = 0, step = 60.0f;
    int64_t frames = 0;
    for (auto _ : state) {
        y += step;
        if (y >= list->ScrollSize() || y <= 0) step = -step;
        list->SetScrollPosition(y);
        loop.Step();
        ++frames;
    }
    state.counters["messages"] = static_cast<double>(chat->m_Data.size());
    state.counters["measured_first_pass"] = static_cast<double>(measuredOnce);
    state.counters["remeasured_while_scrolling"] = static_cast<double>(dravo::ChatRoomItem::MeasureCount() - before);
    state.counters["content_height"] = list->ContentSize();
    state.counters["frames"] = static_cast<double>(frames);

    room->Close();
    app::ShutdownGame();
    platform->Shutdown();
    engine::SetCurrentPlatform(nullptr);
    std::error_code ec;
    fs::remove_all(data, ec);
}
BENCHMARK(BM_ChatRoomScroll200)->Unit(benchmark::kMicrosecond)->Iterations(600);

}  // namespace
