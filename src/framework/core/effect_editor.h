// What the plug-in core needs of its editor. The editor framework implements
// it; the core knows no more of the editor than this.
#pragma once

#include <cstdint>

class IEffectEditor {
 public:
  virtual ~IEffectEditor() = default;

  // Updates every control bound to the parameter; a plain value is normalised first.
  virtual void ShowParamValue(std::int32_t paramIndex, double value, bool isNormalized) = 0;
  // Sets one control's value without a parameter behind it (an indicator, say).
  virtual void ShowControlValue(std::int32_t controlIndex, double value) = 0;
  // Called once when the core takes the editor.
  virtual void PrepareDrawing() = 0;

  // The editor's own size (its layout at 100 %).
  virtual std::int32_t Width() const = 0;
  virtual std::int32_t Height() const = 0;
  // Its size in pixels at the scale it shows at: what hosts are told.
  virtual std::int32_t PixelWidth() const { return Width(); }
  virtual std::int32_t PixelHeight() const { return Height(); }
  // Looks again at where the scale comes from, before a host asks for the
  // size or opens the window. Called without the instance lock.
  virtual void RefreshScale() {}
  // The host's scale factor for the editor (1.0 is its own size); false when
  // the editor does not scale. Called without the instance lock.
  virtual bool TakeHostScale(float /*factor*/) { return false; }

  // False when the editor cannot show itself in a host's window on this
  // platform, or its artwork could not be decoded: hosts are then not told
  // of an editor at all.
  virtual bool IsEditorOffered() const { return true; }
  // Creates the editor window inside the host's window; none when that fails.
  virtual void* OpenEditorWindow(void* parentWindow) = 0;
  virtual void CloseEditorWindow() = 0;
  // The host's idle call for an open editor (effEditIdle), with the instance
  // lock held: a window that needs the host's thread does its work here.
  virtual void IdleEditorWindow() {}
};
