// Decoding one scale's artwork from the plug-in's embedded pictures: what the
// first editor opened at that scale pays once per process (the artwork cache
// keeps the bitmaps after that).
#include <benchmark/benchmark.h>

#include <memory>

#include "artwork_ids.h"
#include "bitmap.h"

namespace {

void DecodeScaleArtwork(benchmark::State& state) {
  const auto scale = static_cast<std::int32_t>(state.range(0));
  std::int64_t pixels = 0;
  for (auto _ : state) {
    for (std::int32_t piece = 0; piece < kArtworkPieceCount; ++piece) {
      const std::int32_t id = ArtworkResourceId(static_cast<ArtworkPiece>(piece), scale);
      std::unique_ptr<Bitmap> bitmap(LoadPngResource(nullptr, id, nullptr));
      if (!bitmap) {
        state.SkipWithError("artwork missing");
        return;
      }
      pixels += std::int64_t(bitmap->GetWidth()) * bitmap->GetHeight();
      benchmark::DoNotOptimize(bitmap->GetPixels());
    }
  }
  state.SetItemsProcessed(pixels);
  state.SetLabel(std::to_string(kArtworkScalePercent[scale]) + " %");
}
BENCHMARK(DecodeScaleArtwork)->DenseRange(0, kArtworkScaleCount - 1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
