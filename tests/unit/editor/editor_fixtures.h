// What the editor tests build on: a plug-in core that records what the
// surface sends it, a drawing layer without a window that counts artwork
// decodes, and stand-in artwork made of flat, known colours.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "control.h"
#include "core_effect.h"
#include "graphics_raster.h"

namespace editor_test {

// Every call the surface makes on the core, in order: "begin 0", "set 0 0.5", "end 0".
class RecordingPlug : public CoreEffect {
 public:
  explicit RecordingPlug(std::int32_t numParams = 6) : CoreEffect(numParams) { DefinePedalParams(); }

  void BeginParamEdit(std::int32_t index) override;
  void NotifyParamChange(std::int32_t index, double value) override;
  void EndParamEdit(std::int32_t index) override;
  void UpdateEditorRect(std::int32_t width, std::int32_t height) override;

  std::vector<std::string> log;
  std::vector<std::pair<std::int32_t, double>> sent;
};

// A drawing layer whose artwork comes from a decode function (counting calls)
// and whose "screen" is a list of presented areas.
class TestSurface : public IGraphicsRaster {
 public:
  using Decoder = std::function<Bitmap*(std::int32_t resourceId)>;

  TestSurface(IEffectBase* plug, std::int32_t width, std::int32_t height, Decoder decoder = nullptr)
      : IGraphicsRaster(plug, width, height, 0), decoder_(std::move(decoder)) {}

  bool PresentArea(const IRectangle& area) override {
    presented.push_back(area);
    return true;
  }
  bool PaintText(const ITextStyle&, const char*, const IRectangle&) override { return true; }
  void ShowValueEntry(IControl* control, IParameter* parameter) override {
    valueEntries.push_back({control, parameter});
  }
  void* OpenEditorWindow(void*) override { return nullptr; }
  void CloseEditorWindow() override {}
  void* EditorWindowHandle() const override { return nullptr; }
  Bitmap* DecodeArtwork(std::int32_t resourceId, const char*) override {
    ++decodes;
    return decoder_ ? decoder_(resourceId) : nullptr;
  }

  // One tick of the window's timer: collect, then paint what was collected.
  IRectangle Tick() {
    IRectangle area;
    if (CollectDirtyArea(area)) PaintArea(area);
    return area;
  }

  int decodes = 0;
  std::vector<IRectangle> presented;
  std::vector<std::pair<IControl*, IParameter*>> valueEntries;

 private:
  Decoder decoder_;
};

// A bitmap filled with one pixel word.
Bitmap* FlatBitmap(std::int32_t width, std::int32_t height, PixelWord pixel);

// A control that records the input it receives and draws a flat rectangle.
class ProbeControl : public IControl {
 public:
  ProbeControl(IEffectBase* plug, const IRectangle& rectangle, std::int32_t paramIndex = -1)
      : IControl(plug, rectangle, paramIndex, {BlendKindNone, 1.0f}) {}

  void HandleMouseDown(std::int32_t x, std::int32_t y, const IMouseKeys& keys) override;
  void HandleMouseUp(std::int32_t x, std::int32_t y, const IMouseKeys& keys) override;
  void HandleMouseDrag(std::int32_t x, std::int32_t y, std::int32_t dX, std::int32_t dY,
                       const IMouseKeys& keys) override;
  void HandleDoubleClick(std::int32_t x, std::int32_t y, const IMouseKeys& keys) override;
  void HandleWheel(std::int32_t x, std::int32_t y, const IMouseKeys& keys, std::int32_t notches) override;
  void HandleKey(std::int32_t x, std::int32_t y, std::int32_t keyCode) override;
  bool DrawSelf(IGraphicsBase& surface) override;

  void SetDoubleClickActsAsPress(bool on) { doubleClickActsAsPress_ = on; }

  std::vector<std::string> events;
  int draws = 0;
};

}  // namespace editor_test
