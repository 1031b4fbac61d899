/*
 * Implements the test doubles: RecordingPlug turns each edit call from the surface into a text
 * line in log and keeps every value sent as an index and value pair in sent, while ProbeControl
 * logs each input event as a line in events and counts draws. Shared helpers format numbers and
 * points, so tests compare exact strings such as "set 0 0.5" or "drag 30,110 by 0,-20".
 */
#include "editor_fixtures.h"

#include <cstdio>
#include <string>

namespace editor_test {

Bitmap* FlatBitmap(std::int32_t width, std::int32_t height, PixelWord pixel) {
  auto* bitmap = new MemoryBitmap(width, height);
  // Writes width × height consecutive pixel words, so zero or negative sizes write none; the
  // bitmap is made with new and not kept here.
  for (std::int32_t i = 0; i < width * height; ++i) bitmap->GetPixels()[i] = pixel;
  return bitmap;
}

namespace {

// A value as printf's %g writes it.
std::string Number(double value) {
  char text[32];
  // %g gives six significant digits with no trailing zeros: 1.0 prints "1", 0.51 prints "0.51".
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}

std::string Point(std::int32_t x, std::int32_t y) {
  return std::to_string(x) + "," + std::to_string(y);
}

std::string At(const char* what, std::int32_t x, std::int32_t y) {
  return std::string(what) + " " + Point(x, y);
}

}  // namespace

void RecordingPlug::BeginParamEdit(std::int32_t index) {
  log.push_back("begin " + std::to_string(index));
}

void RecordingPlug::NotifyParamChange(std::int32_t index, double value) {
  log.push_back("set " + std::to_string(index) + " " + Number(value));
  sent.push_back({index, value});
}

void RecordingPlug::EndParamEdit(std::int32_t index) {
  log.push_back("end " + std::to_string(index));
}

void RecordingPlug::UpdateEditorRect(std::int32_t width, std::int32_t height) {
  log.push_back("rect " + std::to_string(width) + "x" + std::to_string(height));
}

void ProbeControl::HandleMouseDown(std::int32_t x, std::int32_t y, const IMouseKeys& keys) {
  // Only the right button is told apart: keys.R gives "right-down 10,20", anything else "down
  // 10,20".
  events.push_back(At(keys.R ? "right-down" : "down", x, y));
}

void ProbeControl::HandleMouseUp(std::int32_t x, std::int32_t y, const IMouseKeys&) {
  events.push_back(At("up", x, y));
}

void ProbeControl::HandleMouseDrag(std::int32_t x, std::int32_t y, std::int32_t dX, std::int32_t dY,
                                   const IMouseKeys&) {
  events.push_back("drag " + Point(x, y) + " by " + Point(dX, dY));
}

void ProbeControl::HandleDoubleClick(std::int32_t x, std::int32_t y, const IMouseKeys&) {
  events.push_back(At("double", x, y));
}

void ProbeControl::HandleWheel(std::int32_t x, std::int32_t y, const IMouseKeys&, std::int32_t notches) {
  events.push_back("wheel " + Point(x, y) + " " + std::to_string(notches));
}

void ProbeControl::HandleKey(std::int32_t x, std::int32_t y, std::int32_t keyCode) {
  events.push_back("key " + Point(x, y) + " " + std::to_string(keyCode));
}

bool ProbeControl::DrawSelf(IGraphicsBase&) {
  // Counts the call and reports success without writing pixels.
  ++draws;
  return true;
}

}  // namespace editor_test
