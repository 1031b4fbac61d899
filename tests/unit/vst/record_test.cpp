/*
 * Builds each instance through the Plugin fixture and checks the effect record the host sees: its
 * fields for each set of constructor options, how the editor flag and rectangle follow the editor
 * attached, how latency changes and effClose act on it, and where instances land in memory. Each
 * test's fixture host is current while it runs, so any host call would be recorded and checked.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "vst_fixtures.h"

namespace {

class RecordTest : public ::testing::Test {
 protected:
  FakeHost host_;
};

TEST_F(RecordTest, FieldsFollowTheConstructorArguments) {
  // Each row's expected flags differ from the default 0x1018 only where its option changes them;
  // version shows the expected hex-digits-as-decimal form, so 0x20300 gives 20300 and 0x10203
  // gives 10203.
  const struct {
    const char* name;
    TestOptions options;
    VstInt32 flags, inputs, outputs, version, delay;
  } cases[] = {
      {"mono and stereo", {}, 0x1018, 2, 2, 20300, 0},
      {"stereo only: not mono", {.channels = "2-2"}, 0x1010, 2, 2, 20300, 0},
      {"mono only", {.channels = "1-1"}, 0x1018, 1, 1, 20300, 0},
      {"wider outputs", {.channels = "1-2 2-4"}, 0x1018, 2, 4, 20300, 0},
      {"program chunks", {.doesChunks = true}, 0x1038, 2, 2, 20300, 0},
      {"instrument", {.isInstrument = true}, 0x1118, 2, 2, 20300, 0},
      {"version and latency", {.version = 0x10203, .latency = 64}, 0x1018, 2, 2, 10203, 64},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Plugin plugin(c.options);
    const AEffect& e = *plugin.record;
    EXPECT_EQ(e.magic, 0x56737450);
    EXPECT_EQ(e.flags, c.flags);
    EXPECT_EQ(e.numInputs, c.inputs);
    EXPECT_EQ(e.numOutputs, c.outputs);
    EXPECT_EQ(e.version, c.version);
    EXPECT_EQ(e.initialDelay, c.delay);
    EXPECT_EQ(e.numParams, 6);
    EXPECT_EQ(e.numPrograms, 4);
    EXPECT_EQ(e.uniqueID, 0x74737431);
    EXPECT_EQ(e.ioRatio, 1.0f);
    // The cast goes through IEffectVST* first so the expected address is that base subobject's,
    // which need not match the TestEffect pointer's own.
    EXPECT_EQ(e.object, static_cast<void*>(static_cast<IEffectVST*>(plugin.fx)));
    EXPECT_EQ(e.user, nullptr);
    EXPECT_EQ(e.resvd1, 0);
    EXPECT_EQ(e.resvd2, 0);
    EXPECT_EQ(e.realQualities, 0);
    EXPECT_EQ(e.offQualities, 0);
    // ASSERT rather than EXPECT so one stray byte stops the loop instead of reporting every later
    // byte too.
    for (char byte : e.future) ASSERT_EQ(byte, 0);
    EXPECT_NE(e.dispatcher, nullptr);
    EXPECT_NE(e.process, nullptr);
    EXPECT_NE(e.processReplacing, nullptr);
    EXPECT_NE(e.processDoubleReplacing, nullptr);
    EXPECT_NE(e.getParameter, nullptr);
    EXPECT_NE(e.setParameter, nullptr);
    // Every channel starts connected, with room for 1024 frames.
    EXPECT_EQ(plugin.fx->BlockSize(), 1024);
    for (VstInt32 i = 0; i < c.inputs; ++i) EXPECT_TRUE(plugin.fx->IsInputConnected(i)) << i;
    for (VstInt32 i = 0; i < c.outputs; ++i) EXPECT_TRUE(plugin.fx->IsOutputConnected(i)) << i;
  }
  // The fixture's host_ is the current host for every Plugin built in the loop, so an empty record
  // proves none of the constructions called back.
  EXPECT_TRUE(host_.calls.empty());  // construction never calls the host
}

TEST_F(RecordTest, AttachingAnEditorSetsTheFlagAndTheRectangle) {
  Plugin plugin;
  ERect* rect = nullptr;
  EXPECT_EQ(plugin.Dispatch(effEditGetRect, 0, 0, &rect), 0);
  EXPECT_EQ(rect, nullptr);

  auto* editor = new FakeEditor(225, 333);
  plugin.fx->AttachEditor(editor);
  // A null editor must not replace or drop the one already attached.
  plugin.fx->AttachEditor(nullptr);  // nothing happens
  // Attaching a showable editor adds the lowest bit to the default 0x1018.
  EXPECT_EQ(plugin.record->flags, 0x1019);
  EXPECT_EQ(plugin.Dispatch(effEditGetRect, 0, 0, &rect), 1);
  ASSERT_NE(rect, nullptr);
  EXPECT_EQ(rect->top, 0);
  EXPECT_EQ(rect->left, 0);
  EXPECT_EQ(rect->bottom, 333);
  EXPECT_EQ(rect->right, 225);
  // With no place to write the rectangle pointer the request answers 0 even though an editor
  // exists.
  EXPECT_EQ(plugin.Dispatch(effEditGetRect), 0);  // without a pointer
  EXPECT_EQ(plugin.fx->Editor(), editor);
}

TEST_F(RecordTest, AnEditorThatCannotShowItselfIsNotOffered) {
  Plugin plugin;
  auto* editor = new FakeEditor(225, 333);
  // An editor that is not offered leaves the flags at 0x1018 and makes rectangle, open and close
  // requests answer 0 without reaching it.
  editor->offered = false;  // its artwork could not be decoded, say
  int parent = 0, window = 0;
  editor->windowToReturn = &window;
  plugin.fx->AttachEditor(editor);
  EXPECT_EQ(plugin.record->flags, 0x1018);
  ERect* rect = nullptr;
  EXPECT_EQ(plugin.Dispatch(effEditGetRect, 0, 0, &rect), 0);
  EXPECT_EQ(rect, nullptr);
  EXPECT_EQ(plugin.Dispatch(effEditOpen, 0, 0, &parent), 0);
  EXPECT_EQ(plugin.Dispatch(effEditClose), 0);
  EXPECT_EQ(editor->openedWith, nullptr);
  EXPECT_EQ(editor->closeCalls, 0);
  EXPECT_EQ(plugin.fx->Editor(), editor);  // still owned and destroyed by the core
}

TEST_F(RecordTest, ChangeLatencyRewritesTheRecord) {
  Plugin plugin;
  plugin.fx->ChangeLatency(128);
  EXPECT_EQ(plugin.record->initialDelay, 128);
  EXPECT_EQ(plugin.fx->Latency(), 128);
  EXPECT_TRUE(host_.calls.empty());  // the host is not told
}

TEST_F(RecordTest, CloseDestroysTheInstanceAndItsEditor) {
  bool destroyed = false;
  Plugin plugin;
  plugin.fx->AttachEditor(new FakeEditor(10, 10, &destroyed));
  EXPECT_EQ(plugin.Dispatch(effClose), 0);
  // The record is gone after effClose, so it is cleared to keep the Plugin destructor from sending
  // effClose a second time.
  plugin.record = nullptr;
  EXPECT_TRUE(destroyed);
}

// Effects keep vector-aligned buffers inside the instance; the heap of the
// 32-bit Windows runtime aligns to 8 bytes only, so every instance, whatever
// the heap, starts on the instance alignment.
TEST(InstanceMemoryTest, InstancesStartOnTheInstanceAlignment) {
  // Constructed only so the fixture callback has a current host.
  FakeHost host;
  std::vector<std::unique_ptr<Plugin>> plugins;
  for (int i = 0; i < 16; ++i) {
    plugins.push_back(std::make_unique<Plugin>());
    // The address checked is the IEffectBase subobject's, the part the alignment applies to.
    const auto address = reinterpret_cast<std::uintptr_t>(static_cast<IEffectBase*>(plugins.back()->fx));
    EXPECT_EQ(address % IEffectBase::kInstanceAlignment, 0u) << i;
  }
}

}  // namespace
