// Cost of one scheduler step with many live tasks: none due (every task only counts down)
// and all due (every task fires and restarts its period).
#include <benchmark/benchmark.h>

#include "core/Singleton.h"
#include "core/TimeMgr.h"
#include "engine/log/Log.h"
#include "engine/scene/World.h"

namespace {

// Times TimeMgr::Tick with many repeating tasks, each bound to a Counter of its own. RunTick does
// the work for both benchmarks, which differ only in the period they pass; the hits are summed
// after the loop to show how many tasks fired.
struct Counter {
    int64_t hits = 0;
    void OnTick() { ++hits; }
};

void RunTick(benchmark::State& state, float period) {
    engine::Log::SetConsoleEnabled(false);
    engine::World::Instance().Reset();
    dravo::SingletonRegistry::ResetAll();
    dravo::TimeMgr* mgr = dravo::TimeMgr::Instance();
    const int tasks = static_cast<int>(state.range(0));
    // Sized once and never grown, because each task keeps a pointer to its element and a
    // reallocation would leave those pointers dangling.
    std::vector<Counter> counters(static_cast<size_t>(tasks));
    for (Counter& c : counters) mgr->AddTask(period, true, engine::Action<>::Bind<&Counter::OnTick>(&c));
    for (auto _ : state) mgr->Tick();
    int64_t hits = 0;
    for (const Counter& c : counters) hits += c.hits;
    benchmark::DoNotOptimize(hits);
    state.SetItemsProcessed(state.iterations() * tasks);
    // Divided by the iterations: 1000 tasks that all fire on every step show as 1000.
    state.counters["fired"] = benchmark::Counter(static_cast<double>(hits), benchmark::Counter::kAvgIterations);
    engine::World::Instance().Reset();
    dravo::SingletonRegistry::ResetAll();
}

void BM_TimerTickNoneDue(benchmark::State& state) { RunTick(state, 1.0e6f); }
void BM_TimerTickAllDue(benchmark::State& state) { RunTick(state, 0.02f); }

BENCHMARK(BM_TimerTickNoneDue)->Arg(10)->Arg(100)->Arg(1000);
BENCHMARK(BM_TimerTickAllDue)->Arg(10)->Arg(100)->Arg(1000);

}  // namespace
