// A display for the snapshot command where the session has none.
#pragma once

#include <string>
#include <vector>

// Without a window system display (no DISPLAY on Linux), runs this command
// again on a private virtual X server (xvfb-run -a, 24-bit colour) and returns
// its exit status. Returns -1 to go on here: a display is there, this already
// is the private run, or no virtual server can be had.
int RunOnPrivateDisplay(const std::vector<std::string>& commandArgs);
