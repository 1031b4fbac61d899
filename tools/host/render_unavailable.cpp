/*
 * Builds without audio-file support answer render with an error and give no usage line.
 */
#include "command_line.h"

int Render(const std::vector<std::string>&) {
  return Fail("this build has no audio-file support; use the native build to render");
}

const char* RenderUsage() {
  return "";
}
