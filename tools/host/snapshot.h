// ostrabel-host snapshot: the plug-in's editor as a host shows it, saved as PNG.
#pragma once

#include <string>
#include <vector>

#include "snapshot_window.h"

int Snapshot(const std::vector<std::string>& args);
const char* SnapshotUsage();

// ostrabel-host lock-wait: the instance lock's worst wait while the editor is busy.
int LockWait(const std::vector<std::string>& args);
const char* LockWaitUsage();

// Writes an opaque RGB PNG; false with a message in error when it cannot.
bool WritePicturePng(const ScreenPicture& picture, const std::string& path, std::string* error);
