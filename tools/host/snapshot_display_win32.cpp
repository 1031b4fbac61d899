// Windows always has a desktop to open windows on.
#include "snapshot_display.h"

int RunOnPrivateDisplay(const std::vector<std::string>&) {
  return -1;
}
