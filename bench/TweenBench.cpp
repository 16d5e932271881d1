// Cost of the tween update: a thousand live tweens advanced once per frame, and the cost of
// tweens that come and go (pooled, so steady play allocates no tween objects).
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/log/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"

using namespace engine;

namespace {

void BM_UpdateFloatTweens(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    Tweens::Clear();
    const int n = static_cast<int>(state.range(0));
    std::vector<float> values(n, 0.0f);
    for (int i = 0; i < n; ++i) {
        float* p = &values[i];
        Tweens::To([p] { return *p; }, [p](float v) { *p = v; }, 1.0f, 0.5f + 0.001f * i)
            .SetEase(Ease::OutCubic)
            .SetLoops(-1, LoopType::Yoyo);
    }
    for (auto _ : state) {
        Tweens::Update(1.0f / 60.0f);
        benchmark::DoNotOptimize(values.data());
    }
    state.SetItemsProcessed(state.iterations() * n);
    Tweens::Clear();
}
BENCHMARK(BM_UpdateFloatTweens)->Arg(1000);

void BM_UpdateTransformTweens(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    World::Instance().Reset();
    Tweens::Clear();
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) {
        Transform& t = GameObject::Create("Bench")->GetTransform();
        DoLocalMove(t, glm::vec3(1, 2, 3), 1.0f).SetLoops(-1, LoopType::Yoyo);
    }
    for (auto _ : state) Tweens::Update(1.0f / 60.0f);
    state.SetItemsProcessed(state.iterations() * n);
    Tweens::Clear();
    World::Instance().Reset();
}
BENCHMARK(BM_UpdateTransformTweens)->Arg(1000);

void BM_UpdateSequences(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    Tweens::Clear();
    const int n = static_cast<int>(state.range(0));
    std::vector<float> values(n, 0.0f);
    for (int i = 0; i < n; ++i) {
        float* p = &values[i];
        Sequence s = Tweens::CreateSequence();
        s.Append(Tweens::To([p] { return *p; }, [p](float v) { *p = v; }, 1.0f, 0.4f))
            .Append(Tweens::To([p] { return *p; }, [p](float v) { *p = v; }, 0.0f, 0.4f))
            .SetLoops(-1, LoopType::Yoyo);
    }
    for (auto _ : state) Tweens::Update(1.0f / 60.0f);
    state.SetItemsProcessed(state.iterations() * n);
    Tweens::Clear();
}
BENCHMARK(BM_UpdateSequences)->Arg(1000);

// Short tweens started and finished every frame: all from the pool after the first frames.
void BM_CreateAndCompleteTweens(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    Tweens::Clear();
    float value = 0;
    const size_t before = Tweens::AllocatedCount();
    for (auto _ : state) {
        for (int i = 0; i < 100; ++i)
            Tweens::To([&value] { return value; }, [&value](float v) { value = v; }, 1.0f, 0.01f);
        Tweens::Update(1.0f / 60.0f);
    }
    state.SetItemsProcessed(state.iterations() * 100);
    // Tween objects made beyond those already pooled: at most one frame's worth.
    state.counters["new_objects"] = static_cast<double>(Tweens::AllocatedCount() - before);
    Tweens::Clear();
}
BENCHMARK(BM_CreateAndCompleteTweens);

}  // namespace
