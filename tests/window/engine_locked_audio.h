// A host of a common design, for the editor window tests: its audio thread
// holds the host's engine lock around every processReplacing, and its edit
// callbacks (BeginEdit, Automate, EndEdit) take that lock too.
//
// Nothing here depends on timing: each edit callback first waits for a block
// that starts after it, so that block is inside the engine lock, and only then
// tries the lock (for two seconds). A plug-in that calls back while holding a
// lock its audio callback needs keeps that block waiting, and the try fails.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <thread>

#include "test_host.h"

class EngineLockedAudio {
 public:
  EngineLockedAudio(TestHost& host, PluginInstance& plugin);
  ~EngineLockedAudio();
  EngineLockedAudio(const EngineLockedAudio&) = delete;
  EngineLockedAudio& operator=(const EngineLockedAudio&) = delete;

  // Ends the audio thread and takes the hook out of the host; close the editor first.
  void Stop();

  int EditCalls() const { return editCalls_.load(); }
  // Edit callbacks that could not get the engine lock.
  int FailedTries() const { return failedTries_.load(); }
  std::uint64_t Blocks() const { return blocksStarted_.load(); }
  // The longest processReplacing call, in seconds.
  double LongestBlockSeconds() const { return double(longestBlockNs_.load()) * 1e-9; }

 private:
  void RunAudio();
  void OnEditCall();

  TestHost& host_;
  AEffect* effect_;
  std::timed_mutex engine_;
  std::atomic<bool> stopping_{false};
  std::atomic<bool> blockWanted_{false};
  std::atomic<std::uint64_t> blocksStarted_{0};
  std::atomic<int> editCalls_{0};
  std::atomic<int> failedTries_{0};
  std::atomic<std::int64_t> longestBlockNs_{0};
  std::thread audio_;
};
