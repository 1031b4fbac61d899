// The standard program and bank files, byte for byte, and what reading makes of
// damaged ones. Needs no plug-in.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "preset_file.h"

namespace {

// Builds a fixed-width, zero-filled field, as for the 28-byte name: "Crunch" becomes six letters
// and 22 zero bytes, and longer text would be cut to size.
Bytes Text(const std::string& text, std::size_t size) {
  Bytes bytes(text.begin(), text.end());
  bytes.resize(size, 0);
  return bytes;
}

// Concatenates the parts in the given order, so expected files can be written as a list of
// four-byte fields.
Bytes Join(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// The sample program most tests write: two parameters, so its parameter file is 64 bytes in all.
FxProgram Crunch() {
  FxProgram program;
  program.fxId = 0x6F737431;  // "ost1"
  program.fxVersion = 20300;
  program.name = "Crunch";
  program.params = {0.5f, 1.0f};
  return program;
}

// The 56 in the size field counts everything after the first eight bytes: five four-byte fields
// (20), the 28-byte name and two four-byte values (8).
TEST(PresetFileTest, ParameterProgramWrittenOut) {
  const Bytes expected = Join({
      {0x43, 0x63, 0x6E, 0x4B},  // "CcnK"
      {0x00, 0x00, 0x00, 0x38},  // 56 bytes follow
      {0x46, 0x78, 0x43, 0x6B},  // "FxCk": parameter values
      {0x00, 0x00, 0x00, 0x01},  // format version 1
      {0x6F, 0x73, 0x74, 0x31},  // plug-in id "ost1"
      {0x00, 0x00, 0x4F, 0x4C},  // plug-in version 20300
      {0x00, 0x00, 0x00, 0x02},  // two parameters
      Text("Crunch", 28),
      {0x3F, 0x00, 0x00, 0x00},  // 0.5f
      {0x3F, 0x80, 0x00, 0x00},  // 1.0f
  });
  EXPECT_EQ(WriteProgramFile(Crunch()), expected);
}

// In the chunk form the two values' 8 bytes are replaced by a four-byte chunk size and the 3 chunk
// bytes, hence 55.
TEST(PresetFileTest, ChunkProgramWrittenOut) {
  FxProgram program = Crunch();
  program.opaque = true;
  program.chunk = {0xAA, 0xBB, 0xCC};
  const Bytes expected = Join({
      {0x43, 0x63, 0x6E, 0x4B},
      {0x00, 0x00, 0x00, 0x37},  // 56 - 8 + 4 + 3
      {0x46, 0x50, 0x43, 0x68},  // "FPCh": opaque chunk
      {0x00, 0x00, 0x00, 0x01},
      {0x6F, 0x73, 0x74, 0x31},
      {0x00, 0x00, 0x4F, 0x4C},
      {0x00, 0x00, 0x00, 0x02},
      Text("Crunch", 28),
      {0x00, 0x00, 0x00, 0x03},  // chunk size
      {0xAA, 0xBB, 0xCC},
  });
  EXPECT_EQ(WriteProgramFile(program), expected);
}

// The bank header after "FxBk" holds five four-byte fields and 124 zero bytes, 144 bytes; with the
// four-byte "FxBk" that is 148, and each embedded program file adds its full 64 bytes, giving 276
// (0x114).
TEST(PresetFileTest, BanksWrittenOut) {
  FxBank bank;
  bank.fxId = 0x6F737431;
  bank.fxVersion = 20300;
  bank.currentProgram = 1;
  bank.programs = {Crunch(), Crunch()};
  bank.programs[1].name = "Lead";
  const Bytes header = Join({
      {0x00, 0x00, 0x00, 0x02},  // format version 2
      {0x6F, 0x73, 0x74, 0x31},
      {0x00, 0x00, 0x4F, 0x4C},
      {0x00, 0x00, 0x00, 0x02},  // two programs
      {0x00, 0x00, 0x00, 0x01},  // current program 1
      Bytes(124, 0),
  });
  FxProgram lead = Crunch();
  lead.name = "Lead";
  const Bytes programs = Join({WriteProgramFile(Crunch()), WriteProgramFile(lead)});
  EXPECT_EQ(WriteBankFile(bank), Join({{0x43, 0x63, 0x6E, 0x4B},
                                       {0x00, 0x00, 0x01, 0x14},  // 148 + 2 * 64
                                       {0x46, 0x78, 0x42, 0x6B},  // "FxBk"
                                       header,
                                       programs}));

  // The chunk form keeps the same 148-byte header but writes a chunk size and the chunk bytes
  // instead of the programs: 148 + 4 + 2 = 154.
  bank.opaque = true;
  bank.numPrograms = 2;
  bank.chunk = {1, 2};
  EXPECT_EQ(WriteBankFile(bank), Join({{0x43, 0x63, 0x6E, 0x4B},
                                       {0x00, 0x00, 0x00, 0x9A},  // 148 + 4 + 2
                                       {0x46, 0x42, 0x43, 0x68},  // "FBCh"
                                       header,
                                       {0x00, 0x00, 0x00, 0x02, 1, 2}}));
}

// An opaque program comes back with no parameter values, only its chunk, which the params check
// allows for.
TEST(PresetFileTest, ReadingGivesBackWhatWasWritten) {
  FxProgram chunkProgram = Crunch();
  chunkProgram.opaque = true;
  chunkProgram.chunk = {9, 8, 7, 6};
  for (const FxProgram& program : {Crunch(), chunkProgram}) {
    FxProgram read;
    std::string error;
    ASSERT_TRUE(ReadProgramFile(WriteProgramFile(program), &read, &error)) << error;
    EXPECT_EQ(read.fxId, program.fxId);
    EXPECT_EQ(read.fxVersion, program.fxVersion);
    EXPECT_EQ(read.name, program.name);
    EXPECT_EQ(read.opaque, program.opaque);
    EXPECT_EQ(read.params, program.opaque ? std::vector<float>{} : program.params);
    EXPECT_EQ(read.chunk, program.chunk);
  }
  // numPrograms is left unset here; reading must still report 3, the number of programs written.
  FxBank bank;
  bank.fxId = 7;
  bank.currentProgram = 2;
  bank.programs = {Crunch(), Crunch(), Crunch()};
  FxBank read;
  std::string error;
  ASSERT_TRUE(ReadBankFile(WriteBankFile(bank), &read, &error)) << error;
  EXPECT_EQ(read.numPrograms, 3);
  EXPECT_EQ(read.currentProgram, 2);
  ASSERT_EQ(read.programs.size(), 3u);
  EXPECT_EQ(read.programs[2].params, Crunch().params);
}

// Bytes 28 to 55 are the name field: a 40-character name keeps only 27 characters, so the last
// byte stays a zero terminator.
TEST(PresetFileTest, LongNamesKeepTwentySevenBytesAndATerminator) {
  FxProgram program = Crunch();
  program.name = std::string(40, 'x');
  const Bytes bytes = WriteProgramFile(program);
  EXPECT_EQ(Bytes(bytes.begin() + 28, bytes.begin() + 56), Text(std::string(27, 'x'), 28));
}

// bytes[15] is the low byte of the format version at offset 12; bytes 28 to 31 are the
// current-program field, which a version 1 reader must ignore and replace with 0 even when it
// holds all ones.
TEST(PresetFileTest, VersionOneBanksStartAtProgramZero) {
  FxBank bank;
  bank.currentProgram = 5;
  bank.programs = {Crunch()};
  Bytes bytes = WriteBankFile(bank);
  bytes[15] = 1;                                  // format version 1
  for (int i = 28; i < 32; ++i) bytes[i] = 0xFF;  // a version 1 file's future bytes
  FxBank read;
  std::string error;
  ASSERT_TRUE(ReadBankFile(bytes, &read, &error)) << error;
  EXPECT_EQ(read.currentProgram, 0);
}

// Truncates the file to size, or pads it with zero bytes if size is larger.
Bytes Cut(Bytes bytes, std::size_t size) {
  bytes.resize(size);
  return bytes;
}

// Overwrites the file in place from offset, one byte per patch value, leaving the rest as written.
Bytes Patched(Bytes bytes, std::size_t offset, std::initializer_list<std::uint8_t> patch) {
  for (std::uint8_t b : patch) bytes[offset++] = b;
  return bytes;
}

// Offsets used below: 0 is the outer magic, 8 the kind of file, 24 the parameter count and 56 the
// chunk size in the chunk form. Every case must fail and leave a non-empty message.
TEST(PresetFileTest, DamagedProgramFilesAreRefused) {
  FxProgram chunkProgram = Crunch();
  chunkProgram.opaque = true;
  chunkProgram.chunk = {1, 2, 3, 4};
  const Bytes good = WriteProgramFile(Crunch());
  const Bytes goodChunk = WriteProgramFile(chunkProgram);
  const struct {
    const char* what;
    Bytes bytes;
  } cases[] = {
      {"empty", {}},
      {"header cut short", Cut(good, 40)},
      {"last value cut short", Cut(good, good.size() - 1)},
      {"not CcnK", Patched(good, 0, {'X'})},
      {"a bank, not a program", Patched(good, 8, {'F', 'x', 'B', 'k'})},
      {"negative parameter count", Patched(good, 24, {0x80, 0, 0, 0})},
      {"more parameters than values", Patched(good, 24, {0, 0, 0, 3})},
      {"huge parameter count", Patched(good, 24, {0x7F, 0xFF, 0xFF, 0xFF})},
      {"chunk longer than the file", Patched(goodChunk, 56, {0, 0, 0, 5})},
      {"negative chunk size", Patched(goodChunk, 56, {0xFF, 0xFF, 0xFF, 0xFF})},
      {"chunk size missing", Cut(goodChunk, 58)},
  };
  for (const auto& c : cases) {
    FxProgram program;
    std::string error;
    EXPECT_FALSE(ReadProgramFile(c.bytes, &program, &error)) << c.what;
    EXPECT_FALSE(error.empty()) << c.what;
  }
}

// A bank's header ends at byte 156 (8 + 148), so 155 is one byte short, and the first program
// starts at 156.
TEST(PresetFileTest, DamagedBankFilesAreRefused) {
  FxBank bank;
  bank.programs = {Crunch(), Crunch()};
  const Bytes good = WriteBankFile(bank);
  FxProgram chunkProgram = Crunch();
  chunkProgram.opaque = true;
  const struct {
    const char* what;
    Bytes bytes;
  } cases[] = {
      {"header cut short", Cut(good, 155)},
      {"a program, not a bank", Patched(good, 8, {'F', 'x', 'C', 'k'})},
      {"second program cut short", Cut(good, good.size() - 4)},
      {"more programs than present", Patched(good, 24, {0, 0, 0, 3})},
      {"negative program count", Patched(good, 24, {0xFF, 0xFF, 0xFF, 0xFF})},
      {"a chunk program inside a parameter bank", Join({Cut(good, 156), WriteProgramFile(chunkProgram)})},
      {"bank chunk size beyond the file", Join({Patched(Cut(good, 156), 8, {'F', 'B', 'C', 'h'}), {0, 0, 1, 0}})},
  };
  for (const auto& c : cases) {
    FxBank read;
    std::string error;
    EXPECT_FALSE(ReadBankFile(c.bytes, &read, &error)) << c.what;
    EXPECT_FALSE(error.empty()) << c.what;
  }
}

}  // namespace
