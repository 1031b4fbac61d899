// State as the host stores it: the chunk's bytes, and loading good and bad data.
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "plugin_under_test.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Copies the double's bit pattern and writes it lowest byte first. For example, 0.5 has bits
// 0x3FE0000000000000, which gives six zero bytes and then E0 3F, as in the expected table below.
Bytes LittleEndian(double value) {
  std::uint64_t bits;
  std::memcpy(&bits, &value, 8);
  Bytes bytes;
  for (int i = 0; i < 8; ++i) bytes.push_back(static_cast<std::uint8_t>(bits >> (8 * i)));
  return bytes;
}

// Builds chunk bytes in the plug-in's layout: the four marker bytes and a 32-bit version, lowest
// byte first, then each value as 8 bytes. Without the header, only the values are written.
Bytes Chunk(const std::vector<double>& values, bool withHeader = true, std::uint32_t version = 0x10000) {
  Bytes bytes;
  if (withHeader) {
    bytes = {0x74, 0x66, 0x66, 0x70};
    // The default version 0x10000 comes out as 00 00 01 00.
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<std::uint8_t>(version >> (8 * i)));
  }
  for (double v : values) {
    const Bytes b = LittleEndian(v);
    bytes.insert(bytes.end(), b.begin(), b.end());
  }
  return bytes;
}

using ChunkTest = PluginTest;

TEST_F(ChunkTest, DefaultStateIsFiftySixBytesWrittenOut) {
  auto plugin = Started();
  const Bytes expected = {
      0x74, 0x66, 0x66, 0x70, 0x00, 0x00, 0x01, 0x00,  // marker "tffp", version 0x10000
      0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xE0, 0x3F,  // Level 0.5
      0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xE0, 0x3F,  // Drive 0.5
      0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xE0, 0x3F,  // Low 0.5
      0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xE0, 0x3F,  // Mid 0.5
      0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xE0, 0x3F,  // High 0.5
      0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xF0, 0x3F,  // Effect 1
  };
  // Eight header bytes plus six 8-byte values make 56. Index 1 and index 0 give the same bytes.
  EXPECT_EQ(plugin->GetChunk(true), expected);
  EXPECT_EQ(plugin->GetChunk(false), expected);
  void* data = nullptr;
  // Without a place to store the data pointer the call returns 0; with one it returns the size.
  EXPECT_EQ(plugin->Dispatch(effGetChunk, 1, 0, nullptr), 0);
  EXPECT_EQ(plugin->Dispatch(effGetChunk, 1, 0, &data), 56);
}

TEST_F(ChunkTest, RoundTripRestoresEveryValue) {
  auto source = Started();
  const float values[] = {0.125f, 0.9f, 0.0f, 1.0f, 0.333f, 0.0f};
  for (int i = 0; i < 6; ++i) source->SetParameter(i, values[i]);
  const Bytes saved = source->GetChunk(false);
  auto target = Started();
  EXPECT_EQ(target->SetChunk(saved, false), 1);
  // Equality is exact: the values pass through doubles and come back unchanged.
  for (int i = 0; i < 6; ++i) EXPECT_EQ(target->GetParameter(i), source->GetParameter(i)) << i;
  EXPECT_EQ(target->GetChunk(false), saved);
}

TEST_F(ChunkTest, LoadingClampsAndRejectsWhatIsNotANumber) {
  auto plugin = Started();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  // Loading still succeeds although all six values are out of range or not finite; each is
  // replaced as checked below.
  EXPECT_EQ(plugin->SetChunk(Chunk({7.5, -2.0, nan, inf, -inf, 0.0}), false), 1);
  EXPECT_EQ(plugin->GetParameter(0), 1.0f);  // clamped to the maximum
  EXPECT_EQ(plugin->GetParameter(1), 0.0f);  // clamped to the minimum
  EXPECT_EQ(plugin->GetParameter(2), 0.0f);  // not a number: the minimum
  // Positive infinity is not clamped to the maximum as 7.5 is; it goes to the minimum, like NaN.
  EXPECT_EQ(plugin->GetParameter(3), 0.0f);  // infinite: the minimum
  EXPECT_EQ(plugin->GetParameter(4), 0.0f);
  // The sixth value, 0.0, displays as Off.
  EXPECT_EQ(plugin->ParamDisplay(5), "Off");
}

TEST_F(ChunkTest, ShortDataSetsWhatIsThereAndFails) {
  auto plugin = Started();
  plugin->SetParameter(4, 0.8f);
  plugin->SetParameter(5, 0.0f);
  // Three values where six are expected: the call returns 0 even though the three are applied.
  EXPECT_EQ(plugin->SetChunk(Chunk({0.1, 0.2, 0.3}), false), 0);
  EXPECT_FLOAT_EQ(plugin->GetParameter(0), 0.1f);
  EXPECT_FLOAT_EQ(plugin->GetParameter(1), 0.2f);
  EXPECT_FLOAT_EQ(plugin->GetParameter(2), 0.3f);
  EXPECT_EQ(plugin->GetParameter(3), 0.0f);        // first missing value: 0 clamped to its range
  EXPECT_FLOAT_EQ(plugin->GetParameter(4), 0.8f);  // the rest keep theirs
  EXPECT_EQ(plugin->GetParameter(5), 0.0f);
}

TEST_F(ChunkTest, HeaderVariants) {
  struct Case {
    const char* what;
    Bytes data;
    VstIntPtr result;
    float level;  // parameter 0 afterwards (it starts at 0.25)
  };
  // The marker plus only two version bytes, shorter than the eight-byte header.
  const Bytes sixBytes = {0x74, 0x66, 0x66, 0x70, 0x00, 0x00};
  const Case cases[] = {
      {"full chunk", Chunk({0.75, 0.5, 0.5, 0.5, 0.5, 1.0}), 1, 0.75f},
      {"bare values without marker", Chunk({0.75, 0.5, 0.5, 0.5, 0.5, 1.0}, false), 1, 0.75f},
      {"marker and two bytes", sixBytes, 0, 0.25f},
      {"longer data, extra ignored", Chunk({0.75, 0.5, 0.5, 0.5, 0.5, 1.0, 9.0, 9.0}), 1, 0.75f},
  };
  for (const Case& c : cases) {
    auto plugin = Started();
    // 0.25 differs from the 0.75 every data case carries, so the check shows whether the data was
    // applied.
    plugin->SetParameter(0, 0.25f);
    EXPECT_EQ(plugin->SetChunk(c.data, false), c.result) << c.what;
    EXPECT_FLOAT_EQ(plugin->GetParameter(0), c.level) << c.what;
  }
}

TEST_F(ChunkTest, DataThePluginCannotHoldLeavesTheStateUntouched) {
  auto plugin = Started();
  plugin->SetParameter(0, 0.25f);
  const Bytes before = plugin->GetChunk(false);
  Bytes data = Chunk({0.75, 0.5, 0.5, 0.5, 0.5, 1.0});
  // A negative size is refused.
  EXPECT_EQ(plugin->Dispatch(effSetChunk, 1, -1, data.data()), 0);
  // A size far beyond the 56 bytes actually passed must also be refused, with the state left as it
  // was.
  EXPECT_EQ(plugin->Dispatch(effSetChunk, 1, VstIntPtr(1) << 30, data.data()), 0);
  // A proper size with a null pointer is refused too.
  EXPECT_EQ(plugin->Dispatch(effSetChunk, 1, 56, nullptr), 0);
  EXPECT_EQ(plugin->GetChunk(false), before);
}

TEST_F(ChunkTest, LoadedValuesBecomeTheCurrentProgram) {
  auto plugin = Started();
  // Program 2 is current when the chunk is loaded. Switching to 1 and back shows the values were
  // stored in program 2, while program 1 keeps 0.5.
  plugin->Dispatch(effSetProgram, 0, 2);
  EXPECT_EQ(plugin->SetChunk(Chunk({0.75, 0.5, 0.5, 0.5, 0.5, 1.0}), false), 1);
  plugin->Dispatch(effSetProgram, 0, 1);
  EXPECT_FLOAT_EQ(plugin->GetParameter(0), 0.5f);
  plugin->Dispatch(effSetProgram, 0, 2);
  EXPECT_FLOAT_EQ(plugin->GetParameter(0), 0.75f);
}

}  // namespace
