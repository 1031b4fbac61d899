#include <unistd.h>

#include <cstdlib>
#include <iostream>

#include "snapshot_display.h"

namespace {

// Set in the private run, so that a server that failed to give a display is not tried again.
constexpr char kPrivateRunVariable[] = "OSTRABEL_PRIVATE_DISPLAY";

}  // namespace

int RunOnPrivateDisplay(const std::vector<std::string>& commandArgs) {
  const char* display = std::getenv("DISPLAY");
  if ((display && *display) || std::getenv(kPrivateRunVariable)) return -1;
  char self[4096] = {};
  const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
  if (length <= 0) return -1;
  // 24-bit colour, so that the picture read back is the editor's exact pixels.
  std::vector<std::string> command = {"xvfb-run", "-a", "-s", "-screen 0 1280x1024x24 -nolisten tcp -noreset",
                                      std::string(self, std::size_t(length))};
  command.insert(command.end(), commandArgs.begin(), commandArgs.end());
  std::vector<char*> argv;
  for (std::string& word : command) argv.push_back(word.data());
  argv.push_back(nullptr);
  setenv(kPrivateRunVariable, "1", 1);
  execvp(argv[0], argv.data());  // returns only when xvfb-run cannot be started
  unsetenv(kPrivateRunVariable);
  std::cerr << "ostrabel-host: no X display (DISPLAY is not set) and no xvfb-run to make one\n";
  return -1;
}
