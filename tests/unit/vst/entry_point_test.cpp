// The entry point when memory runs out: every allocation it makes, one after
// the other, is made to fail. Each time the host gets no record, no exception
// and no half-built instance.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <new>

#include "vst/effect_vst.h"
#include "vst/entry_point.h"
#include "vst/plugin_factory.h"

namespace {

long allocationsUntilFailure = 0;  // 0: every allocation succeeds
bool failureHappened = false;

// An effect that declares no programs, so the entry point has to add one.
class ProgramlessEffect : public IEffectVST {
 public:
  explicit ProgramlessEffect(audioMasterCallback host)
      : IEffectVST(host, {
                             .effectName = "Bare",
                             .makerName = "tester",
                             .uniqueId = 0x62617265,
                             .makerId = 0x74737473,
                             .version = 0x10000,
                             .channelIO = "1-1 2-2",
                             .numParams = 2,
                             .numPrograms = 0,
                         }) {
    ++live;
  }
  ~ProgramlessEffect() override { --live; }
  static int live;
};
int ProgramlessEffect::live = 0;

VstIntPtr VSTCALLBACK SilentHost(AEffect*, VstInt32, VstInt32, VstIntPtr, void*, float) {
  return 0;
}

}  // namespace

IEffectVST* CreateEffectInstance(audioMasterCallback hostCallback) {
  return new ProgramlessEffect(hostCallback);
}

void* operator new(std::size_t size) {
  if (allocationsUntilFailure > 0 && --allocationsUntilFailure == 0) {
    failureHappened = true;
    throw std::bad_alloc();
  }
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}

namespace {

TEST(EntryPointTest, FailedAllocationsGiveNoRecordAndLeaveNothingBehind) {
  int failures = 0;
  for (long k = 1;; ++k) {
    SCOPED_TRACE("allocation " + std::to_string(k) + " fails");
    failureHappened = false;
    allocationsUntilFailure = k;
    AEffect* effect = nullptr;
    bool threw = false;
    try {
      effect = VSTPluginMain(&SilentHost);
    } catch (...) {
      threw = true;
    }
    allocationsUntilFailure = 0;
    EXPECT_FALSE(threw);
    if (!failureHappened) {  // k is past the last allocation: the instance is complete
      ASSERT_NE(effect, nullptr);
      EXPECT_EQ(effect->numPrograms, 1);
      char name[24] = {};
      effect->dispatcher(effect, effGetProgramName, 0, 0, name, 0.0f);
      EXPECT_STREQ(name, "Default");
      effect->dispatcher(effect, effClose, 0, 0, nullptr, 0.0f);
      break;
    }
    ++failures;
    EXPECT_EQ(effect, nullptr);
    EXPECT_EQ(ProgramlessEffect::live, 0);
    if (effect) effect->dispatcher(effect, effClose, 0, 0, nullptr, 0.0f);
    ProgramlessEffect::live = 0;
  }
  EXPECT_GT(failures, 2);  // the object, its parts and the program the entry point adds
  EXPECT_EQ(ProgramlessEffect::live, 0);
  AEffect* again = VSTPluginMain(&SilentHost);  // later calls work normally
  ASSERT_NE(again, nullptr);
  again->dispatcher(again, effClose, 0, 0, nullptr, 0.0f);
}

}  // namespace
