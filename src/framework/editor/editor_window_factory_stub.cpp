// Stand-in until the editor window exists: an editor that paints into its
// backing bitmap but never opens a window, and so is not offered to hosts.
#include "editor_window_factory.h"
#include "window_paths.h"

namespace {

class WindowlessEditor final : public IGraphicsRaster {
 public:
  using IGraphicsRaster::IGraphicsRaster;

  bool IsEditorOffered() const override { return false; }
  bool PresentArea(const IRectangle&) override { return true; }
  bool PaintText(const ITextStyle&, const char*, const IRectangle&) override { return true; }
  void ShowValueEntry(IControl*, IParameter*) override {}
  void* OpenEditorWindow(void*) override { return nullptr; }
  void CloseEditorWindow() override {}
  void* EditorWindowHandle() const override { return nullptr; }
  Bitmap* DecodeArtwork(std::int32_t resourceId, const char* name) override {
    switch (ArtworkDecoderFor(name)) {
      case ArtworkDecoder::Png:
        return LoadPngResource(ModuleInstance(), resourceId, nullptr);
      case ArtworkDecoder::Jpeg:
        return LoadJpegResource(ModuleInstance(), resourceId, nullptr);
      case ArtworkDecoder::None:
        break;
    }
    return nullptr;
  }
};

}  // namespace

IGraphicsRaster* CreateEditorWindow(IEffectBase* plug, std::int32_t width, std::int32_t height,
                                    std::int32_t frameRate) {
  return new WindowlessEditor(plug, width, height, frameRate);
}
