/*
 * Exercises the plug-in's chunk opcodes through its dispatcher: the byte layout of saved chunks,
 * how loaded bytes are read, clamped and written back into program slots, which sizes are refused
 * with no side effects, and chunks handed back into the same or another instance. Each test builds
 * fresh Plugin instances from the fixtures, with a FakeHost member declared in the fixture.
 * Expected bytes are assembled with Join from the fixture's byte constants. GetChunk and
 * ValueBytes turn dispatcher output and value lists into byte vectors that compare directly with
 * ProgramBytes.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "state_bytes.h"
#include "vst_fixtures.h"

namespace {

using Log = std::vector<std::string>;

// The handler log expected after any chunk load: one entry per parameter in index order, whether
// the load succeeded or the value changed.
const Log kAllParams = {"param 0", "param 1", "param 2", "param 3", "param 4", "param 5"};
const Bytes kMarker = {0x74, 0x66, 0x66, 0x70};
const Bytes kVersion1 = {0x00, 0x00, 0x01, 0x00};    // 0x10000
const Bytes kVersion2 = {0x00, 0x00, 0x02, 0x00};    // 0x20000
const Bytes kVersionOld = {0xFF, 0xFF, 0x00, 0x00};  // 0xFFFF
// A fresh program slot's six values at eight bytes each, so marker, version and these make 4 + 4 +
// 48 = 56 bytes, the chunk size the tests assert.
const Bytes kInitValues = Join({kHalf, kHalf, kHalf, kHalf, kHalf, kOne});

// Serializes doubles through StateChunk the same way a program slot stores them, so an expected
// value list can be compared with ProgramBytes.
Bytes ValueBytes(const std::vector<double>& values) {
  StateChunk chunk;
  for (double v : values) chunk.AppendDouble(v);
  return ChunkBytes(chunk);
}

// Index 0 asks for a bank chunk and 1 for a program chunk. The bytes stay in memory the plug-in
// owns, so they are copied at once; passing data keeps the raw pointer so a test can hand that
// memory back later. A size of zero or less, or a null pointer, yields an empty vector.
Bytes GetChunk(Plugin& plugin, VstInt32 index, void** data = nullptr) {
  void* local = nullptr;
  void** where = data ? data : &local;
  const VstIntPtr size = plugin.Dispatch(effGetChunk, index, 0, where);
  if (size <= 0 || !*where) return {};
  const auto* bytes = static_cast<const std::uint8_t*>(*where);
  return Bytes(bytes, bytes + size);
}

class ChunkTest : public ::testing::Test {
 protected:
  FakeHost host_;
};

// Bank and program chunks hold the same 56 bytes; they differ only in that fetching a bank chunk
// first writes the current values into slot 0.
TEST_F(ChunkTest, GetChunkWritesMarkerVersionAndLittleEndianValues) {
  Plugin plugin;
  const Bytes expected = Join({kMarker, kVersion1, kInitValues});
  ASSERT_EQ(expected.size(), 56u);
  EXPECT_EQ(GetChunk(plugin, 1), expected);
  EXPECT_EQ(GetChunk(plugin, 0), expected);  // a bank holds the same

  plugin.record->setParameter(plugin.record, 0, 0.25f);
  plugin.record->setParameter(plugin.record, 5, 0.0f);
  const Bytes current = Join({kQuarter, kHalf, kHalf, kHalf, kHalf, kZero});
  EXPECT_EQ(GetChunk(plugin, 1), Join({kMarker, kVersion1, current}));
  EXPECT_EQ(plugin.fx->ProgramBytes(0), kInitValues);  // a program chunk leaves the slot alone
  EXPECT_EQ(GetChunk(plugin, 0), Join({kMarker, kVersion1, current}));
  EXPECT_EQ(plugin.fx->ProgramBytes(0), current);  // a bank chunk saves the current program first
}

TEST_F(ChunkTest, SetChunkLoadsClampsAndStoresIntoTheCurrentProgram) {
  const Bytes values = Join({kQuarter, kSevenHalf, kHalf, kMinusOne, kNaN, kOne});
  const std::vector<double> loaded = {0.25, 1.0, 0.5, 0.0, 0.0, 1.0};
  const Bytes bare = Join({kQuarter, kThreeQuarters, kQuarter, kThreeQuarters, kQuarter, kZero});
  const std::vector<double> bareLoaded = {0.25, 0.75, 0.25, 0.75, 0.25, 0.0};
  // The values left by the setup in the loop (parameter 4 at 0.25, parameter 5 off) when a chunk
  // is too short for anything to be read.
  const std::vector<double> untouched = {0.5, 0.5, 0.5, 0.5, 0.25, 0.0};
  const struct {
    const char* name;
    VstInt32 index;
    Bytes data;
    VstIntPtr result;
    std::vector<double> expected;
    // Whether slot 0 ends up holding the expected values; otherwise it must still hold
    // kInitValues.
    bool storedInProgram;
  } cases[] = {
      {"program chunk", 1, Join({kMarker, kVersion1, values}), 1, loaded, true},
      {"bank chunk of this version", 0, Join({kMarker, kVersion1, values}), 1, loaded, false},
      {"bank chunk of a later version", 0, Join({kMarker, kVersion2, values}), 1, loaded, false},
      {"bank chunk of an older version", 0, Join({kMarker, kVersionOld, values}), 1, loaded, true},
      {"program chunk of a later version", 1, Join({kMarker, kVersion2, values}), 1, loaded, true},
      {"bare values as a bank", 0, bare, 1, bareLoaded, true},
      {"bare values as a program", 1, bare, 1, bareLoaded, true},
      {"trailing bytes are ignored", 1, Join({kMarker, kVersion1, bare, {0x01, 0x02}}), 1, bareLoaded, true},
      {"three values",
       1,
       Join({kMarker, kVersion1, kQuarter, kThreeQuarters, kQuarter}),
       0,
       {0.25, 0.75, 0.25, 0.0, 0.25, 0.0},
       true},
      {"three values in a bank",
       0,
       Join({kMarker, kVersion1, kQuarter, kThreeQuarters, kQuarter}),
       0,
       {0.25, 0.75, 0.25, 0.0, 0.25, 0.0},
       false},
      {"header only", 1, Join({kMarker, kVersion1}), 0, {0.0, 0.5, 0.5, 0.5, 0.25, 0.0}, true},
      {"marker and two bytes", 1, Join({kMarker, {0x00, 0x00}}), 0, untouched, true},
      {"marker alone", 0, kMarker, 0, untouched, true},
      {"marker and three bytes", 1, Join({kMarker, {0x00, 0x00, 0x01}}), 0, untouched, true},
  };
  // Rows returning 0 split in two: once the marker and a full version are present, the values that
  // could be read still change the parameters, so with three values the fourth reads as 0.0 and
  // with the header alone the first does; with fewer than four bytes after the marker nothing
  // changes.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh instance per row keeps one case's loaded values and slot contents out of the next.
    Plugin plugin;
    plugin.record->setParameter(plugin.record, 4, 0.25f);
    plugin.record->setParameter(plugin.record, 5, 0.0f);
    // Cleared after the setup calls so that only the handlers run by the load are counted.
    plugin.fx->log.clear();
    Bytes data = c.data;
    EXPECT_EQ(plugin.Dispatch(effSetChunk, c.index, VstIntPtr(data.size()), data.data()), c.result);
    EXPECT_EQ(plugin.fx->Values(), c.expected);
    EXPECT_EQ(plugin.fx->log, kAllParams);  // every change handler, loaded or not
    EXPECT_EQ(plugin.fx->ProgramBytes(0), c.storedInProgram ? ValueBytes(c.expected) : kInitValues);
    // Loading a chunk never switches programs, so the current program stays 0.
    EXPECT_EQ(plugin.Dispatch(effGetProgram), 0);
  }
}

// The data pointer always covers a valid 56-byte chunk; only the size is wrong. (16 << 20) + 1 is
// 16777217, one byte over 16 MiB, and 1 << 40 does not fit in 32 bits.
TEST_F(ChunkTest, SizeThePluginCannotHoldLeavesEverythingAsItWas) {
  Plugin plugin;
  plugin.record->setParameter(plugin.record, 1, 0.75f);
  void* handed = nullptr;
  const Bytes before = GetChunk(plugin, 1, &handed);
  ASSERT_EQ(before.size(), 56u);
  plugin.fx->log.clear();
  Bytes data = Join({kMarker, kVersion1, kInitValues});
  for (VstInt32 index : {0, 1}) {
    for (VstIntPtr size :
         {VstIntPtr(-1), VstIntPtr(-56), VstIntPtr((16 << 20) + 1), VstIntPtr(INT32_MAX), VstIntPtr(1) << 40}) {
      EXPECT_EQ(plugin.Dispatch(effSetChunk, index, size, data.data()), 0) << size;
    }
  }
  EXPECT_TRUE(plugin.fx->log.empty());
  EXPECT_EQ(plugin.fx->ParamAt(1)->Value(), 0.75);
  EXPECT_EQ(plugin.fx->ProgramBytes(0), kInitValues);
  // the chunk handed out before is still there, unchanged
  const auto* bytes = static_cast<const std::uint8_t*>(handed);
  // Reading the earlier chunk after the refused calls checks that its memory was neither released
  // nor overwritten.
  EXPECT_EQ(Bytes(bytes, bytes + 56), before);
}

// A host handing back a pointer into the chunk the plug-in gave it, with a
// size that runs past the chunk's end: refused, nothing read or changed.
TEST_F(ChunkTest, OwnChunkWithASizePastItsEndIsRefused) {
  // Offset plus size past 56 is refused: 0 + 57, 8 + 49 and 55 + 2 each reach 57. 8 + 48 ends
  // exactly at the chunk's end, so those 48 bytes, six doubles, load.
  const struct {
    std::size_t offset;
    VstIntPtr size;
    VstIntPtr answer;
  } cases[] = {
      {0, 57, 0},   {8, 49, 0}, {55, 2, 0},
      {0, 4096, 0}, {8, 48, 1},  // within the chunk: its values, read as bare values
  };
  for (VstInt32 index : {0, 1}) {
    for (const auto& c : cases) {
      SCOPED_TRACE("index " + std::to_string(index) + ", offset " + std::to_string(c.offset) + ", size " +
                   std::to_string(c.size));
      Plugin plugin;
      plugin.record->setParameter(plugin.record, 1, 0.75f);
      void* handed = nullptr;
      const Bytes before = GetChunk(plugin, index, &handed);
      ASSERT_EQ(before.size(), 56u);
      const std::vector<double> values = plugin.fx->Values();
      const Bytes program = plugin.fx->ProgramBytes(0);
      plugin.fx->log.clear();
      EXPECT_EQ(plugin.Dispatch(effSetChunk, index, c.size, static_cast<std::uint8_t*>(handed) + c.offset), c.answer);
      // Holds for the accepted row too, since the six values read back are the ones already
      // current.
      EXPECT_EQ(plugin.fx->Values(), values);
      if (c.answer == 0) {
        EXPECT_TRUE(plugin.fx->log.empty());
        EXPECT_EQ(plugin.fx->ProgramBytes(0), program);
        EXPECT_EQ(Bytes(static_cast<const std::uint8_t*>(handed), static_cast<const std::uint8_t*>(handed) + 56),
                  before);
      }
    }
  }
}

// After a successful load the editor is sent each parameter once, in index order, as a plain value
// rather than a normalized one.
TEST_F(ChunkTest, RoundTripRestoresTheValuesAndShowsThemInTheEditor) {
  for (VstInt32 index : {0, 1}) {
    SCOPED_TRACE(index);
    Plugin plugin;
    auto* editor = new FakeEditor(225, 333);
    plugin.fx->AttachEditor(editor);
    plugin.record->setParameter(plugin.record, 2, 0.125f);
    plugin.record->setParameter(plugin.record, 5, 0.0f);
    const std::vector<double> saved = plugin.fx->Values();
    void* data = nullptr;
    const VstIntPtr size = plugin.Dispatch(effGetChunk, index, 0, &data);
    ASSERT_EQ(size, 56);

    // Changing parameters 2 and 5 away from the saved values makes the later equality prove that
    // the load restored them.
    plugin.record->setParameter(plugin.record, 2, 0.875f);
    plugin.record->setParameter(plugin.record, 5, 1.0f);
    editor->shown.clear();
    // the host hands back the plug-in's own memory
    EXPECT_EQ(plugin.Dispatch(effSetChunk, index, size, data), 1);
    EXPECT_EQ(plugin.fx->Values(), saved);
    ASSERT_EQ(editor->shown.size(), 6u);
    for (int i = 0; i < 6; ++i) {
      EXPECT_EQ(editor->shown[i].param, i);
      EXPECT_EQ(editor->shown[i].value, saved[i]);
      EXPECT_FALSE(editor->shown[i].isNormalized);
    }

    editor->shown.clear();
    // The marker and two bytes cannot hold a full version, so the load fails.
    Bytes tooShort = Join({kMarker, {0x00, 0x00}});
    EXPECT_EQ(plugin.Dispatch(effSetChunk, index, VstIntPtr(tooShort.size()), tooShort.data()), 0);
    EXPECT_TRUE(editor->shown.empty());  // no refresh after a failed load
  }
}

// The target reads memory owned by the source instance, so chunks are not tied to the instance
// that made them.
TEST_F(ChunkTest, ChunkFromOneInstanceLoadsIntoAnother) {
  Plugin source;
  source.record->setParameter(source.record, 0, 0.25f);
  source.record->setParameter(source.record, 3, 0.75f);
  void* data = nullptr;
  const VstIntPtr size = source.Dispatch(effGetChunk, 1, 0, &data);
  Plugin target;
  EXPECT_EQ(target.Dispatch(effSetChunk, 1, size, data), 1);
  EXPECT_EQ(target.fx->Values(), source.fx->Values());
}

}  // namespace
