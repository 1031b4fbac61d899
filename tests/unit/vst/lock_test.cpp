// Every way into an instance waits while a block is being processed: the
// block holds the instance lock, and each entry takes it for its whole run.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

#include "vst_fixtures.h"

namespace {

TEST(InstanceLockTest, EveryEntryWaitsForTheBlockInProgress) {
  FakeHost host;
  Plugin plugin;
  std::mutex mutex;
  std::condition_variable released;
  bool release = false;
  std::atomic<bool> inBlock{false};
  std::atomic<bool> blockEnded{false};
  plugin.fx->processor = [&](double**, double**, std::int32_t) {
    inBlock = true;
    std::unique_lock<std::mutex> lock(mutex);
    released.wait(lock, [&] { return release; });
    blockEnded = true;  // still inside the block, and so inside the instance lock
  };
  AEffect* record = plugin.record;
  char text[64];
  const struct {
    const char* name;
    std::function<void()> call;
  } entries[] = {
      {"setParameter", [&] { record->setParameter(record, 0, 0.25f); }},
      {"getParameter", [&] { (void)record->getParameter(record, 0); }},
      {"dispatcher", [&] { record->dispatcher(record, effGetParamDisplay, 0, 0, text, 0.0f); }},
      {"SetParameterFromGUI", [&] { plugin.fx->SetParameterFromGUI(1, 0.75); }},
  };
  for (const auto& entry : entries) {
    SCOPED_TRACE(entry.name);
    inBlock = false;
    blockEnded = false;
    release = false;
    std::thread audio([&] {
      float in[16] = {}, out[16] = {};
      float* inputs[] = {in, in};
      float* outputs[] = {out, out};
      record->processReplacing(record, inputs, outputs, 16);
    });
    while (!inBlock) std::this_thread::yield();
    std::atomic<bool> endedBeforeReturn{false};
    std::thread caller([&] {
      entry.call();
      endedBeforeReturn = blockEnded.load();
    });
    // Long enough for an entry that does not wait to come back; one that
    // waits comes back only after the block.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    {
      std::lock_guard<std::mutex> lock(mutex);
      release = true;
    }
    released.notify_all();
    audio.join();
    caller.join();
    EXPECT_TRUE(endedBeforeReturn);
  }
}

}  // namespace
