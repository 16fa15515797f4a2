// The --dump snapshot of a store with many saved keys: the time should grow with the
// number of keys, not with its square (a million keys once took minutes).

#include "app/lib/Snapshot.h"
#include "platform/engine/Engine.h"
#include "platform/services/Services.h"
#include "platform/store/MemoryStore.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

void BM_SnapshotOfManyKeys(benchmark::State& state) {
    engine::MemoryStore store;
    const auto keys = static_cast<int>(state.range(0));
    for (int i = 0; i < keys; ++i) {
        store.SetInt("k" + std::to_string(i), i);
    }
    engine::Services::InstallDefaults();
    engine::Services::InstallStore(&store);
    engine::Engine engine;
    for (auto _ : state) {
        benchmark::DoNotOptimize(dashfall::MakeSnapshot(engine));
    }
    state.SetComplexityN(state.range(0));
    engine::Services::Reset();
}
BENCHMARK(BM_SnapshotOfManyKeys)
    ->RangeMultiplier(10)
    ->Range(1000, 1000000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

}  // namespace

BENCHMARK_MAIN();
