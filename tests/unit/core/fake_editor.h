// An editor surface that records what the core tells it.
#pragma once

#include <cstdint>
#include <vector>

#include "core/effect_editor.h"

// One recorded ShowParamValue call.
struct ShownValue {
  std::int32_t param;
  double value;
  bool isNormalized;
};

class FakeEditor : public IEffectEditor {
 public:
  // If destroyed is given, the destructor sets it, so a test can tell when the owner deleted the
  // editor.
  FakeEditor(std::int32_t width, std::int32_t height, bool* destroyed = nullptr)
      : width_(width), height_(height), destroyed_(destroyed) {}
  ~FakeEditor() override {
    if (destroyed_) *destroyed_ = true;
  }

  void ShowParamValue(std::int32_t paramIndex, double value, bool isNormalized) override {
    shown.push_back({paramIndex, value, isNormalized});
  }
  void ShowControlValue(std::int32_t, double) override {}
  void PrepareDrawing() override { ++prepareCalls; }
  std::int32_t Width() const override { return width_; }
  std::int32_t Height() const override { return height_; }
  // Reports the public offered field, which is true unless a test clears it.
  bool IsEditorOffered() const override { return offered; }
  // Remembers the parent it was given and returns windowToReturn, which is null unless a test sets
  // it.
  void* OpenEditorWindow(void* parent) override {
    openedWith = parent;
    return windowToReturn;
  }
  // Only counts calls, so a test can check how many closes the core made.
  void CloseEditorWindow() override { ++closeCalls; }

  std::vector<ShownValue> shown;
  int prepareCalls = 0;
  int closeCalls = 0;
  void* openedWith = nullptr;
  void* windowToReturn = nullptr;
  bool offered = true;

 private:
  std::int32_t width_;
  std::int32_t height_;
  bool* destroyed_;
};
