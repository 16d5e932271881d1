// Broadcast cost by number of handlers, and what a change during a broadcast costs.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "core/events/FEvent.h"

namespace {

struct Counter {
    int64_t sum = 0;
    void OnValue(int v) { sum += v; }
};

void BM_EventBroadcast(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    std::vector<Counter> receivers(n);
    dravo::FEvent<int> event;
    for (Counter& r : receivers) event.AddEventHandler(engine::Action<int>::Bind<&Counter::OnValue>(&r));
    for (auto _ : state) {
        event.BroadCastEvent(1);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * n);
    benchmark::DoNotOptimize(receivers.data());
}
BENCHMARK(BM_EventBroadcast)->Arg(1)->Arg(10)->Arg(100);

// One handler removes and re-adds another during each broadcast: the list is copied each time.
struct Churner {
    dravo::FEvent<int>* event;
    Counter* other;
    void OnValue(int) {
        auto h = engine::Action<int>::Bind<&Counter::OnValue>(other);
        event->RemoveEventHandler(h);
        event->AddEventHandler(h);
    }
};

void BM_EventBroadcastWithChange(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    std::vector<Counter> receivers(n);
    dravo::FEvent<int> event;
    Churner churner{&event, &receivers[0]};
    event.AddEventHandler(engine::Action<int>::Bind<&Churner::OnValue>(&churner));
    for (Counter& r : receivers) event.AddEventHandler(engine::Action<int>::Bind<&Counter::OnValue>(&r));
    for (auto _ : state) {
        event.BroadCastEvent(1);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_EventBroadcastWithChange)->Arg(1)->Arg(10)->Arg(100);

// A panel's open and close: subscribe, then release, with n other handlers on the event.
void BM_EventSubscribeRelease(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    std::vector<Counter> receivers(n + 1);
    dravo::FEvent<int> event;
    for (int i = 1; i <= n; ++i) event.AddEventHandler(engine::Action<int>::Bind<&Counter::OnValue>(&receivers[i]));
    auto handler = engine::Action<int>::Bind<&Counter::OnValue>(&receivers[0]);
    for (auto _ : state) {
        dravo::IReleasePtr handle = event.Subscribe(handler);
        handle->Release();
    }
}
BENCHMARK(BM_EventSubscribeRelease)->Arg(1)->Arg(10)->Arg(100);

}  // namespace
