// Without a window system (no X11 at build time) there is no window a host can hold.
#include "snapshot_window.h"

// Ignores the position and only records why no window exists, so Available() is false and Error()
// explains it.
EditorHostWindow::EditorHostWindow(std::int32_t, std::int32_t)
    : error_("this build of the host has no window system (it was built without X11)") {}

EditorHostWindow::~EditorHostWindow() = default;

bool EditorHostWindow::Available() const {
  return false;
}

// Never asks the plug-in to open its editor, and answers 0 as a failed open.
VstIntPtr EditorHostWindow::OpenEditor(AEffect*) {
  return 0;
}

void EditorHostWindow::CloseEditor(AEffect*) {}

// Returns at once without waiting, so no time passes and no effEditIdle is sent.
void EditorHostWindow::Pump(std::uint32_t, EditIdle) {}

std::vector<EditorHostWindow::ChildWindow> EditorHostWindow::Children() const {
  return {};
}

void* EditorHostWindow::Editor() const {
  return nullptr;
}

std::vector<EditorHostWindow::ChildWindow> EditorHostWindow::EditorChildren() const {
  return {};
}

// Input has no window to go to and is dropped.
void EditorHostWindow::Press(MouseButton, std::int32_t, std::int32_t) {}
void EditorHostWindow::Release(MouseButton, std::int32_t, std::int32_t) {}
void EditorHostWindow::DragTo(std::int32_t, std::int32_t) {}
void EditorHostWindow::DoubleClick(std::int32_t, std::int32_t) {}
void EditorHostWindow::Wheel(std::int32_t, std::int32_t, std::int32_t) {}
void EditorHostWindow::ReplacePopupText(const std::string&) {}
void EditorHostWindow::PressEnterInPopup() {}

// An empty picture (0 by 0), which WritePicturePng refuses with "nothing to write".
ScreenPicture EditorHostWindow::CaptureScreen(std::int32_t, std::int32_t, std::int32_t, std::int32_t) const {
  return {};
}

ScreenPicture EditorHostWindow::CaptureScreen() const {
  return {};
}

ScreenPicture EditorHostWindow::CaptureBacking() {
  return {};
}
