// Showing a drawn 1080 x 1920 frame in a window without a GPU: the scale of the frame into
// the window's own 32-bit pixels with bars, at common window sizes (width x height).
#include "platform/sdl/FrameScaler.h"
#include "platform/sdl/PixelBuffer.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

double Min(const std::vector<double>& v) {
    return v.empty() ? 0.0 : *std::min_element(v.begin(), v.end());
}
double Max(const std::vector<double>& v) {
    return v.empty() ? 0.0 : *std::max_element(v.begin(), v.end());
}

void BM_ScaleIntoWindow(benchmark::State& state) {
    engine::PixelBuffer frame(1080, 1920);
    for (int y = 0; y < frame.Height(); ++y) {
        std::uint32_t* row = frame.Row(y);
        for (int x = 0; x < frame.Width(); ++x) {
            row[x] = engine::PixelBuffer::Pack(static_cast<std::uint8_t>(x),
                                               static_cast<std::uint8_t>(y), 90);
        }
    }
    const int w = static_cast<int>(state.range(0));
    const int h = static_cast<int>(state.range(1));
    std::vector<std::uint32_t> window(static_cast<std::size_t>(w) * h);
    engine::FrameScaler scaler;
    engine::FrameScaler::Target target;
    target.pixels = window.data();
    target.width = w;
    target.height = h;
    target.pitch = w;
    for (auto _ : state) {
        scaler.Draw(frame, target);
        benchmark::DoNotOptimize(window.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ScaleIntoWindow)
    ->ComputeStatistics("min", Min)
    ->ComputeStatistics("max", Max)
    ->Args({540, 960})    // half size
    ->Args({720, 1280})   // the default window on a 1440-high desktop
    ->Args({1920, 1080})  // full screen on a landscape monitor
    ->Args({1080, 1920})  // one to one
    ->Args({2160, 3840})  // a 4K portrait screen, enlarged
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
