// ostrabel-host snapshot: the plug-in's editor as a host shows it, saved as PNG.
#pragma once

#include <string>
#include <vector>

#include "snapshot_window.h"

int Snapshot(const std::vector<std::string>& args);
const char* SnapshotUsage();

// Writes an opaque RGB PNG; false with a message in error when it cannot.
bool WritePicturePng(const ScreenPicture& picture, const std::string& path, std::string* error);
