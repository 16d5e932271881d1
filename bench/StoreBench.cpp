// The skin store's costs: a frame of the turning preview (the preview actor's turn and bounce and
// gathering what the preview camera sees; budget 1 ms of CPU), opening the store page over a table
// of 100 skins (budget 10 ms of wall time), and scrolling the grid end to end (no row may be made
// once the grid has its cells). Each prints its figure against its budget.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <string>

#include "core/ObjectPool.h"
#include "core/Singleton.h"
#include "core/TimeMgr.h"
#include "core/events/EventManager.h"
#include "data/ActorDataMgr.h"
#include "data/PlayerDataMgr.h"
#include "engine/anim/AnimComponents.h"
#include "engine/assets/AssetLoader.h"
#include "engine/assets/Template.h"
#include "engine/log/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/RenderScene.h"
#include "engine/render/Sprite.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RecyclingListView.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiScreen.h"
#include "game/ActorCtrl.h"
#include "game/ActorSpriteMgr.h"
#include "game/EmptyActorEntity.h"
#include "game/GameComponentTypes.h"
#include "game/MainScene.h"
#include "screens/StorePanel.h"
#include "screens/StoreTypes.h"
#include "ui/UIComponentTypes.h"

namespace {

// Measures the skin store on a world rebuilt for each benchmark: Fresh clears shared state and
// registers the component types, SkinTable fills the actor data, and StorePage puts the page on a
// canvas. The preview is judged by process CPU time, opening by wall time and scrolling by the
// number of cells made. Fresh has to run first, since the later steps load assets and use
// singletons that it resets or sets up. Going over a budget only changes the printed word; it does
// not fail the run.
double CpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Brings the process-wide state back to a known start. The asset root and the component types are
// set here, before any template is loaded or instantiated. The screen size matches the reference
// resolution that StorePage gives its scaler.
void Fresh() {
    engine::Log::SetConsoleEnabled(false);
    engine::World::Instance().Reset();
    // Scene managers of an earlier benchmark went with its world.
    dravo::SingletonRegistry::ResetAll();
    engine::UiScreen::SetSizeOverride(glm::vec2(1024, 2048));
    engine::Camera::SetFallbackScreenSize(1024, 2048);
    auto& loader = engine::AssetLoader::Instance();
    loader.SetRoot(DRAVO_ASSET_DIR);
    engine::RegisterRenderComponents();
    engine::RegisterAnimComponents();
    dravo::RegisterGameComponentTypes();
    dravo::RegisterUIComponentTypes();
    dravo::RegisterStoreTypes();
}

// A table of n skins over the packaged models and icons, which repeat.
void SkinTable(int n) {
    auto& loader = engine::AssetLoader::Instance();
    auto atlas = loader.LoadSync<engine::SpriteAtlas>("ActorSpriteAtlas");
    std::string table = "[";
    // Ids count up from 10001 while the other fields cycle. For i = 20 the row has id 10021, level
    // 0, diamond_bonus 20 (20 % 3 is 2, times 10) and dayfree 0, and its icon is that of 10005.
    for (int i = 0; i < n; ++i) {
        const int id = 10001 + i;
        if (i) table += ",";
        table += "{\"id\":" + std::to_string(id) + ",\"level\":" + std::to_string(i % 4) + ",\"diamond_bonus\":" +
                 std::to_string(i % 3 * 10) + ",\"score_bonus\":5,\"dayfree\":" + (i % 9 == 0 ? "1" : "0") + "}";
        // Only 16 icons are asked for, so they repeat from the 17th skin on. Without the atlas the
        // icons are left out and the table is still read.
        if (atlas) dravo::ActorSpriteMgr::Instance()->OnSetSpriteToDic(std::to_string(id), atlas->GetSprite(std::to_string(10001 + i % 16)));
    }
    // The last row becomes the current skin, 10100 for a table of 100. The same id is selected
    // again below, once the table has been read.
    dravo::PlayerDataMgr::Instance()->GetPlayerData().curActorId = 10001 + n - 1;
    dravo::ActorDataMgr::Instance()->ReadActorTable(table + "]");
    dravo::ActorDataMgr::Instance()->OnChangeCurSelectedActor(10001 + n - 1);
}

// Builds the canvas, puts the page under it and forces a layout, so the panel comes back already
// laid out. The result is null when the template cannot be loaded, and callers must check for that
// before using it.
dravo::StorePanel* StorePage() {
    engine::GameObject* canvasObj = engine::GameObject::Create("Home");
    engine::RectTransform::Ensure(canvasObj);
    canvasObj->AddComponent<engine::Canvas>();
    auto* scaler = canvasObj->AddComponent<engine::CanvasScaler>();
    scaler->SetUiScaleMode(engine::CanvasScaler::ScaleMode::ScaleWithScreenSize);
    scaler->SetReferenceResolution({1024, 2048});
    auto page = engine::AssetLoader::Instance().LoadSync<engine::Template>("StorePanel");
    if (!page) return nullptr;
    engine::GameObject* root = page->Instantiate(&canvasObj->GetTransform());
    engine::RectTransform::Of(root)->StretchToParent();
    engine::Canvas::ForceUpdateCanvases();
    return root->GetComponent<dravo::StorePanel>();
}

void BM_TurningPreviewFrame(benchmark::State& state) {
    Fresh();
    SkinTable(16);
    // The preview as the game sets it up, with the snowman (the skin of the most parts) on the stage.
    dravo::ActorDataMgr::Instance()->OnChangeCurSelectedActor(10014);
    auto model = engine::AssetLoader::Instance().LoadSync<engine::Template>("10014");
    engine::GameObject* obj = model->Instantiate();
    obj->SetName("10014");
    dravo::ObjectPool::Instance()->CreatePool(obj, 1);
    obj->SetActive(false);
    // Called only so that the manager exists before the first frame; the result is not needed.
    dravo::TimeMgr::Instance();
    auto* actors = engine::GameObject::Create("ActorCtrl")->AddComponent<dravo::ActorCtrl>();
    actors->m_RtCamera = dravo::MakeActorPreviewStage(actors->m_EmptyActorEntityParent);
    actors->SetPreviewTarget(std::make_shared<engine::RenderTexture>("ActorRt", 512, 512, 8));
    // Sent last, when the model's pool, the stage, its camera and the render target are all in
    // place.
    dravo::EventManager::OnChangeSelectedActor.BroadCastEvent(false);
    engine::RenderScene scene;
    size_t drawn = 0;
    // Read after the setup, so only the loop counts. The clock covers the whole process, so work
    // on other threads is included.
    const double cpu0 = CpuSeconds();
    int64_t frames = 0;
    for (auto _ : state) {
        engine::World::Instance().Frame(engine::kFixedStepTicks);
        scene.Collect(*actors->m_RtCamera);
        drawn = scene.Opaque().size() + scene.Transparent().size();
        ++frames;
    }
    // An average over the loop, not a worst case: 0.3 s of CPU over 600 frames gives 0.5 ms.
    const double ms = (CpuSeconds() - cpu0) * 1000.0 / static_cast<double>(frames);
    state.counters["cpu_ms_per_frame"] = ms;
    state.counters["parts_drawn"] = static_cast<double>(drawn);
    // An empty stage would be cheap to gather, so the result counts as within budget only if
    // something was drawn. No iteration count is fixed for this benchmark, so the library may run
    // it several times and this line may print more than once.
    std::printf("turning preview: %.3f ms CPU a frame (budget 1 ms), %zu parts drawn: %s\n", ms, drawn,
                ms <= 1.0 && drawn > 0 ? "within" : "OVER");
    engine::World::Instance().Reset();
}
BENCHMARK(BM_TurningPreviewFrame)->Unit(benchmark::kMicrosecond);

void BM_OpenStoreWith100Skins(benchmark::State& state) {
    Fresh();
    SkinTable(100);
    dravo::StorePanel* store = StorePage();
    if (!store) {
        state.SkipWithError("no StorePanel template");
        return;
    }
    double worst = 0;
    for (auto _ : state) {
        // Hiding comes before t0, so worst_ms covers the opening alone. The library's own time for
        // the iteration includes the hiding too.
        store->OnShowPanel(false);
        const auto t0 = std::chrono::steady_clock::now();
        store->OnShowPanel(true);
        // Inside the timed span, so that the layout the opening calls for is paid for here and not
        // left to a later frame.
        engine::Canvas::ForceUpdateCanvases();
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        // The slowest of the 50 openings is held against the budget, so a single slow one is
        // enough to print OVER.
        worst = std::max(worst, ms);
    }
    state.counters["rows"] = store->StoreScroller->CellCount();
    state.counters["worst_ms"] = worst;
    std::printf("opening the store with 100 skins: worst %.3f ms wall (budget 10 ms), %d rows: %s\n", worst,
                store->StoreScroller->CellCount(), worst <= 10.0 ? "within" : "OVER");
    engine::World::Instance().Reset();
}
BENCHMARK(BM_OpenStoreWith100Skins)->Unit(benchmark::kMillisecond)->Iterations(50);

void BM_ScrollStoreEndToEnd(benchmark::State& state) {
    Fresh();
    SkinTable(100);
    dravo::StorePanel* store = StorePage();
    if (!store) {
        state.SkipWithError("no StorePanel template");
        return;
    }
    store->OnShowPanel(true);
    engine::RecyclingListView* grid = store->StoreScroller;
    // Cells in use plus cells waiting for reuse. A cell passing from one group to the other leaves
    // the sum alone, so growth means that a new one was made.
    auto cells = [&] { return static_cast<int>(grid->ActiveCells().size()) + grid->RecycledCount(); };
    // One pass to let the grid make what it needs.
    for (float p = 0; p <= grid->ScrollSize(); p += 37) {
        grid->SetScrollPosition(p);
        engine::World::Instance().Frame(engine::kFixedStepTicks);
    }
    // The baseline has to be taken after the first pass; before it, the cells the grid needs
    // anyway would count as made.
    const int warm = cells();
    int64_t frames = 0;
    int made = 0;
    for (auto _ : state) {
        // Goes from the end back to the top, the opposite way to the first pass. The next
        // iteration starts with a jump from the top to the end.
        for (float p = grid->ScrollSize(); p >= 0; p -= 37) {
            grid->SetScrollPosition(p);
            engine::World::Instance().Frame(engine::kFixedStepTicks);
            ++frames;
        }
        // Assigned, not added up, because warm stays fixed: with 12 cells at first and 13 later,
        // the result is 1 however many passes follow.
        made = cells() - warm;
    }
    state.counters["rows_made"] = made;
    state.counters["frames"] = static_cast<double>(frames);
    std::printf("scrolling the store: %d rows made over %lld frames after the first pass (%d kept): %s\n", made,
                static_cast<long long>(frames), warm, made == 0 ? "none, as it should" : "ROWS MADE");
    engine::World::Instance().Reset();
}
BENCHMARK(BM_ScrollStoreEndToEnd)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
