// Outside Windows the editor has no window a host can hold yet.
#include "snapshot_window.h"

EditorHostWindow::EditorHostWindow(std::int32_t, std::int32_t)
    : error_("the Linux build has no editor window yet; take snapshots with the Windows host under Wine") {}

EditorHostWindow::~EditorHostWindow() = default;

bool EditorHostWindow::Available() const {
  return false;
}

VstIntPtr EditorHostWindow::OpenEditor(AEffect*) {
  return 0;
}

void EditorHostWindow::CloseEditor(AEffect*) {}

void EditorHostWindow::Pump(std::uint32_t) {}

std::vector<EditorHostWindow::ChildWindow> EditorHostWindow::Children() const {
  return {};
}

void* EditorHostWindow::Editor() const {
  return nullptr;
}

std::vector<EditorHostWindow::ChildWindow> EditorHostWindow::EditorChildren() const {
  return {};
}

void EditorHostWindow::Press(MouseButton, std::int32_t, std::int32_t) {}
void EditorHostWindow::Release(MouseButton, std::int32_t, std::int32_t) {}
void EditorHostWindow::DragTo(std::int32_t, std::int32_t) {}
void EditorHostWindow::DoubleClick(std::int32_t, std::int32_t) {}
void EditorHostWindow::Wheel(std::int32_t, std::int32_t, std::int32_t) {}

ScreenPicture EditorHostWindow::CaptureScreen(std::int32_t, std::int32_t, std::int32_t, std::int32_t) const {
  return {};
}

ScreenPicture EditorHostWindow::CaptureScreen() const {
  return {};
}

ScreenPicture EditorHostWindow::CaptureBacking() const {
  return {};
}
