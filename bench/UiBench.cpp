// Costs of the UI logic that run every frame a finger is down: raycasting through stacked canvases,
// the layout pass, and a recycling list following a scroll.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/ListCell.h"
#include "engine/ui/RecyclingListView.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiRaycaster.h"
#include "engine/ui/UiScreen.h"

using namespace engine;

namespace {

// Times three pieces of UI work: finding the top hit at a point, forcing a layout pass, and moving
// a recycling list. BuildPanels resets the World and fixes the screen size for all of them, then
// stacks canvases with rising sorting orders and returns the last one made. The layout and list
// benchmarks ask it for one empty canvas and hang their own objects under that.
Canvas* BuildPanels(int canvases, int imagesEach) {
    World::Instance().Reset();
    UiScreen::SetSizeOverride(glm::vec2(1024, 2048));
    Canvas* last = nullptr;
    for (int c = 0; c < canvases; ++c) {
        GameObject* root = GameObject::Create("Panel" + std::to_string(c));
        last = root->AddComponent<Canvas>();
        last->SetSortingOrder(c * 5);
        for (int i = 0; i < imagesEach; ++i) {
            GameObject* img = GameObject::Create("Image", &root->GetTransform());
            auto* rt = RectTransform::Ensure(img);
            rt->SetSizeDelta({40, 40});
            // The factors scatter the images without random numbers, so each run has the same
            // layout. Image 30 lands at (210 - 450, 1590 - 950), which is (-240, 640).
            rt->SetAnchoredPosition({static_cast<float>((i * 37) % 900 - 450), static_cast<float>((i * 53) % 1900 - 950)});
            img->AddComponent<Image>();
        }
    }
    Canvas::ForceUpdateCanvases();
    return last;
}

void BM_RaycastThroughCanvases(benchmark::State& state) {
    BuildPanels(static_cast<int>(state.range(0)), 200);
    float x = 0;
    for (auto _ : state) {
        // The point sweeps along one horizontal line in steps of 13, up to 1001, and then starts
        // again from 0.
        x = x > 1000 ? 0 : x + 13;
        benchmark::DoNotOptimize(UiRaycaster::RaycastTop({x, 1024}));
    }
    World::Instance().Reset();
}
BENCHMARK(BM_RaycastThroughCanvases)->Arg(1)->Arg(4)->Arg(8);

void BM_LayoutPass(benchmark::State& state) {
    Canvas* canvas = BuildPanels(1, 0);
    GameObject* column = GameObject::Create("Column", &canvas->GetTransform());
    RectTransform::Ensure(column)->SetSizeDelta({600, 1800});
    column->AddComponent<VerticalLayoutGroup>()->SetSpacing(4);
    for (int i = 0; i < state.range(0); ++i) {
        GameObject* row = GameObject::Create("Row", &column->GetTransform());
        RectTransform::Ensure(row);
        row->AddComponent<Image>();
    }
    // Nothing changes between the calls, so this is the cost of a pass over a layout that is
    // already settled.
    for (auto _ : state) Canvas::ForceUpdateCanvases();
    World::Instance().Reset();
}
BENCHMARK(BM_LayoutPass)->Arg(20)->Arg(200);

// Serves 10000 rows of 202 units each, about 2.02 million in all. CellForRow takes a recycled cell
// when the list has one and builds a new one only otherwise, so scrolling can go on without
// creating objects.
class BenchRows : public IListDataSource {
public:
    int CellCount(RecyclingListView&) override { return 10000; }
    float CellSize(RecyclingListView&, int) override { return 202; }
    GameObject* CellForRow(RecyclingListView& list, int) override {
        if (GameObject* c = list.DequeueCell()) return c;
        GameObject* c = GameObject::Create("Cell");
        RectTransform::Ensure(c);
        c->AddComponent<Image>();
        return c;
    }
};

void BM_ListFollowsScroll(benchmark::State& state) {
    Canvas* canvas = BuildPanels(1, 0);
    GameObject* view = GameObject::Create("List", &canvas->GetTransform());
    RectTransform::Ensure(view)->SetSizeDelta({1024, 1600});
    auto* list = view->AddComponent<RecyclingListView>();
    // The list is given a pointer to this local, so it must stay alive as long as the list asks
    // for rows; it outlives the reset below.
    BenchRows rows;
    list->SetDataSource(&rows);
    list->ReloadData();
    float pos = 0;
    for (auto _ : state) {
        // At 37 units a step a new row comes up every five or six steps. The position returns to 0
        // past 1.9 million, before the rows run out.
        pos = pos > 1.9e6f ? 0 : pos + 37;
        list->SetScrollPosition(pos);
    }
    World::Instance().Reset();
}
BENCHMARK(BM_ListFollowsScroll);

}  // namespace
