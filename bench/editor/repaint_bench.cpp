// Repainting the pedal's editor into its backing bitmap, as the window's
// timer does: the whole face (what an opening, an exposure or a change of
// scale costs) at 100, 150 and 200 %, and the area of one knob that was turned
// (what a drag costs per tick).
#include <benchmark/benchmark.h>

#include <memory>

#include "control.h"
#include "graphics_raster.h"
#include "vst/effect_vst.h"
#include "vst/plugin_factory.h"

namespace {

VstIntPtr VSTCALLBACK SilentHost(AEffect*, VstInt32, VstInt32, VstIntPtr, void*, float) {
  return 0;
}

struct Pedal {
  Pedal() : plug(CreateEffectInstance(&SilentHost)), surface(dynamic_cast<IGraphicsRaster*>(plug->Editor())) {
    plug->Effect()->dispatcher(plug->Effect(), effOpen, 0, 0, nullptr, 0.0f);
  }
  std::unique_ptr<IEffectVST> plug;
  IGraphicsRaster* surface;
};

void FullRepaint(benchmark::State& state) {
  Pedal pedal;
  const auto percent = static_cast<std::int32_t>(state.range(0));
  pedal.surface->Rescale(percent);
  for (auto _ : state) {
    pedal.surface->MarkAllChanged();
    IRectangle area;
    pedal.surface->CollectDirtyArea(area);
    pedal.surface->PaintArea(area);
    benchmark::DoNotOptimize(pedal.surface->BackingPixels());
  }
  state.SetItemsProcessed(state.iterations() * pedal.surface->PixelWidth() * pedal.surface->PixelHeight());
}
BENCHMARK(FullRepaint)->Arg(100)->Arg(150)->Arg(200)->Unit(benchmark::kMicrosecond);

// The Level knob moved to a new frame each tick: the dirty area is its 50 x 50
// rectangle (the parameter side of a turn is not counted).
void OneKnobRepaint(benchmark::State& state) {
  Pedal pedal;
  IRectangle area;
  pedal.surface->CollectDirtyArea(area);
  pedal.surface->PaintArea(area);
  IControl* level = pedal.surface->ControlAt(4);
  int step = 0;
  for (auto _ : state) {
    level->TakeValueFromPlug((++step % 64) / 64.0);
    area = {};
    pedal.surface->CollectDirtyArea(area);
    pedal.surface->PaintArea(area);
    benchmark::DoNotOptimize(pedal.surface->BackingPixels());
  }
  state.SetItemsProcessed(state.iterations() * 50 * 50);
}
BENCHMARK(OneKnobRepaint)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
