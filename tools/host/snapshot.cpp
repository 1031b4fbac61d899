// ostrabel-host snapshot PLUGIN OUT.png [NAME=VALUE...] [--press X,Y] [--about]
// Opens the plug-in's editor in a real window, sets the parameters, lets the
// editor's timer run, optionally holds a press or opens the about panel, and
// writes what the screen shows.
#include "snapshot.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>

#include "command_line.h"
#include "snapshot_display.h"
#include "session.h"
#include "test_host.h"

namespace {

// Long enough for several of the editor's repaint ticks (41 ms at 24 per second).
constexpr std::uint32_t kSettleMs = 250;
// Where the about panel answers the mouse while it is hidden.
constexpr std::int32_t kAboutX = 57;
constexpr std::int32_t kAboutY = 55;

struct SnapshotOptions {
  std::string plugin;
  std::string out;
  std::vector<std::pair<std::string, float>> params;
  // The press point, like the about point, is in the editor's own layout and scaled by the host's
  // scale hint later.
  bool press = false;
  std::int32_t pressX = 0;
  std::int32_t pressY = 0;
  bool about = false;
  float scale = 0.0f;  // the host's scale hint; 0 sends none
};

// Accepts exactly "X,Y": the trailing %c catches extra text such as "3,4px", which makes sscanf
// return 3 and fails the parse.
bool ParsePoint(const std::string& text, std::int32_t* x, std::int32_t* y) {
  int a = 0, b = 0;
  char end = 0;
  if (std::sscanf(text.c_str(), "%d,%d%c", &a, &b, &end) != 2) return false;
  *x = a;
  *y = b;
  return true;
}

bool ParseOptions(const std::vector<std::string>& args, SnapshotOptions* options) {
  // The first two arguments are always the plugin and the output path; each later word is an
  // option or NAME=VALUE.
  if (args.size() < 2) return false;
  options->plugin = args[0];
  options->out = args[1];
  for (std::size_t i = 2; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--press" && i + 1 < args.size()) {
      options->press = true;
      if (!ParsePoint(args[++i], &options->pressX, &options->pressY)) return false;
    } else if (a == "--about") {
      options->about = true;
    } else if (a == "--scale" && i + 1 < args.size()) {
      char* end = nullptr;
      options->scale = std::strtof(args[++i].c_str(), &end);
      // Rejects trailing text and any value not above zero; !(scale > 0) also rejects NaN.
      if (*end != '\0' || !(options->scale > 0.0f)) return false;
    } else {
      std::pair<std::string, float> setting;
      if (!ParseSetting(a, &setting)) return false;
      options->params.push_back(setting);
    }
  }
  return true;
}

}  // namespace

const char* SnapshotUsage() {
  return "  ostrabel-host snapshot PLUGIN OUT.png [NAME=VALUE...] [--press X,Y] [--about] [--scale S]\n"
         "      the editor as the screen shows it, as PNG (X,Y: a left press held while the picture is taken,\n"
         "      in the editor's own layout; S: the host's scale hint, as 1.5 for 150 %)\n";
}

// Runs on a private display when RunOnPrivateDisplay returns a status, and goes on in this process
// when it returns a negative value.
int Snapshot(const std::vector<std::string>& args) {
  SnapshotOptions options;
  if (!ParseOptions(args, &options)) {
    std::cerr << "usage:\n" << SnapshotUsage();
    return 2;
  }
  // The rerun gets the command name back in front of the original arguments.
  std::vector<std::string> again = {"snapshot"};
  again.insert(again.end(), args.begin(), args.end());
  if (const int status = RunOnPrivateDisplay(again); status >= 0) return status;
  EditorHostWindow window;
  if (!window.Available()) {
    std::cerr << "ostrabel-host: snapshot: " << window.Error() << "\n";
    return 1;
  }
  PluginLibrary library;
  if (!library.Load(options.plugin)) {
    std::cerr << "ostrabel-host: " << library.Error() << "\n";
    return 1;
  }
  TestHost host;
  PluginInstance plugin(host, library.Entry());
  if (!plugin.Valid()) {
    std::cerr << "ostrabel-host: " << options.plugin << " returned no effect\n";
    return 1;
  }
  // A fixed 44100 Hz and 512 frames, since no audio is processed here.
  plugin.Start(44100.0, 512);
  std::string unknown;
  if (!ApplyParams(plugin, options.params, &unknown)) {
    std::cerr << "ostrabel-host: no parameter named " << unknown << "\n";
    return 1;
  }
  // The hint several hosts send an editor before they ask for its size.
  if (options.scale > 0.0f)
    plugin.Dispatch(effVendorSpecific, kHostScaleIndex, kHostScaleValue, nullptr, options.scale);
  // Layout coordinates become screen pixels with rounding: at scale 1.5 the point 57,55 becomes
  // 86,83.
  const float factor = options.scale > 0.0f ? options.scale : 1.0f;
  const auto onScreen = [&](std::int32_t v) { return static_cast<std::int32_t>(v * factor + 0.5f); };
  // The flag test runs first, so OpenEditor is not called on a plug-in without the editor flag; a
  // zero result also counts as no editor.
  if ((plugin.Effect()->flags & effFlagsHasEditor) == 0 || window.OpenEditor(plugin.Effect()) == 0) {
    std::cerr << "ostrabel-host: " << options.plugin << " opens no editor\n";
    return 1;
  }
  // Lets the editor paint and its timer run before any mouse input.
  window.Pump(kSettleMs);
  if (options.about) {
    window.Press(MouseButton::Left, onScreen(kAboutX), onScreen(kAboutY));
    window.Release(MouseButton::Left, onScreen(kAboutX), onScreen(kAboutY));
    window.Pump(kSettleMs);
  }
  if (options.press) {
    window.Press(MouseButton::Left, onScreen(options.pressX), onScreen(options.pressY));
    window.Pump(kSettleMs);
  }
  // Taken while the press is still held, so pressed states show in the picture; the release comes
  // after.
  const ScreenPicture picture = window.CaptureScreen();
  if (options.press) {
    window.Release(MouseButton::Left, onScreen(options.pressX), onScreen(options.pressY));
    window.Pump(kSettleMs);
  }
  // The editor closes before the PNG is written; the picture is held by value.
  window.CloseEditor(plugin.Effect());
  std::string error;
  if (!WritePicturePng(picture, options.out, &error)) {
    std::cerr << "ostrabel-host: snapshot: " << error << "\n";
    return 1;
  }
  std::cout << options.out << ": " << picture.width << " x " << picture.height << "\n";
  return 0;
}
