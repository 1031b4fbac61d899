#include "editor_fixtures.h"

#include <cstdio>

namespace editor_test {

Bitmap* FlatBitmap(std::int32_t width, std::int32_t height, PixelWord pixel) {
  auto* bitmap = new MemoryBitmap(width, height);
  for (std::int32_t i = 0; i < width * height; ++i) bitmap->GetPixels()[i] = pixel;
  return bitmap;
}

namespace {

template <class... Args>
std::string Line(const char* format, Args... args) {
  char line[96];
  std::snprintf(line, sizeof line, format, args...);
  return line;
}

std::string At(const char* what, std::int32_t x, std::int32_t y) {
  return Line("%s %d,%d", what, int(x), int(y));
}

}  // namespace

void RecordingPlug::BeginParamEdit(std::int32_t index) {
  log.push_back(Line("begin %d", int(index)));
}

void RecordingPlug::NotifyParamChange(std::int32_t index, double value) {
  log.push_back(Line("set %d %g", int(index), value));
  sent.push_back({index, value});
}

void RecordingPlug::EndParamEdit(std::int32_t index) {
  log.push_back(Line("end %d", int(index)));
}

void RecordingPlug::UpdateEditorRect(std::int32_t width, std::int32_t height) {
  log.push_back(Line("rect %dx%d", int(width), int(height)));
}

void ProbeControl::HandleMouseDown(std::int32_t x, std::int32_t y, const IMouseKeys& keys) {
  events.push_back(At(keys.R ? "right-down" : "down", x, y));
}

void ProbeControl::HandleMouseUp(std::int32_t x, std::int32_t y, const IMouseKeys&) {
  events.push_back(At("up", x, y));
}

void ProbeControl::HandleMouseDrag(std::int32_t x, std::int32_t y, std::int32_t dX, std::int32_t dY,
                                   const IMouseKeys&) {
  events.push_back(Line("drag %d,%d by %d,%d", int(x), int(y), int(dX), int(dY)));
}

void ProbeControl::HandleDoubleClick(std::int32_t x, std::int32_t y, const IMouseKeys&) {
  events.push_back(At("double", x, y));
}

void ProbeControl::HandleWheel(std::int32_t x, std::int32_t y, const IMouseKeys&, std::int32_t notches) {
  events.push_back(Line("wheel %d,%d %d", int(x), int(y), int(notches)));
}

void ProbeControl::HandleKey(std::int32_t x, std::int32_t y, std::int32_t keyCode) {
  events.push_back(Line("key %d,%d %d", int(x), int(y), int(keyCode)));
}

bool ProbeControl::DrawSelf(IGraphicsBase&) {
  ++draws;
  return true;
}

}  // namespace editor_test
