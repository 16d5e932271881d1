// Cost of one world frame with many live components, and of activating a deep subtree.
#include <benchmark/benchmark.h>

#include "engine/log/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace {

// Measures a whole World frame over many objects that each carry a Spinner, and switching a parent
// of such objects off and on. Spinner's two callbacks do almost nothing, so the figures show
// mainly the engine's own cost per component.
class Spinner : public engine::Component {
public:
    void Update() override { angle += 0.5f; }
    void FixedUpdate() override { ++steps; }
    float angle = 0;
    int steps = 0;
};

void BM_WorldFrame(benchmark::State& state) {
    engine::Log::SetConsoleEnabled(false);
    engine::World& world = engine::World::Instance();
    world.Reset();
    for (int64_t i = 0; i < state.range(0); ++i) engine::GameObject::Create("o")->AddComponent<Spinner>();
    for (auto _ : state) world.Frame(engine::kTicksPerSecond / 60);
    state.SetItemsProcessed(state.iterations() * state.range(0));
    world.Reset();
}
BENCHMARK(BM_WorldFrame)->Arg(100)->Arg(1000)->Arg(10000);

void BM_ToggleSubtree(benchmark::State& state) {
    engine::Log::SetConsoleEnabled(false);
    engine::World& world = engine::World::Instance();
    world.Reset();
    engine::GameObject* root = engine::GameObject::Create("root");
    // All children hang directly from root, so the argument sets the width of the subtree, not its
    // depth.
    for (int64_t i = 0; i < state.range(0); ++i)
        engine::GameObject::Create("c", &root->GetTransform())->AddComponent<Spinner>();
    for (auto _ : state) {
        // One iteration is two changes of state, off and on, yet each child is counted as one
        // item.
        root->SetActive(false);
        root->SetActive(true);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    world.Reset();
}
BENCHMARK(BM_ToggleSubtree)->Arg(100)->Arg(1000);

}  // namespace
