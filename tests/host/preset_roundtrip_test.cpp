// Program and bank files taken from one instance and loaded into a fresh one
// give the same sound, in both the parameter and the chunk form. (Instances in
// one process differ by the pedal's noise floor, near 1e-18; the command-line
// test compares whole-process fingerprints bit for bit.)
#include <algorithm>
#include <cmath>
#include <vector>

#include "plugin_under_test.h"
#include "preset_io.h"
#include "session.h"

namespace {

// Each test builds a source instance, saves it, reads the saved bytes back and compares a fresh
// instance against the source.
class PresetRoundTripTest : public PluginTest {
 protected:
  static constexpr double kRate = 48000.0;
  static constexpr std::int32_t kBlock = 256;

  // Program 3 with changes not yet stored in it, and program 5 set up differently.
  std::unique_ptr<PluginInstance> Edited() {
    auto plugin = Started(kRate, kBlock);
    plugin->Dispatch(effSetProgram, 0, 5);
    plugin->SetParameter(1, 0.9f);
    plugin->Dispatch(effSetProgram, 0, 3);
    const float values[] = {0.7f, 0.77f, 0.2f, 0.6f, 0.1f, 1.0f};
    for (int i = 0; i < 6; ++i) plugin->SetParameter(i, values[i]);
    return plugin;
  }

  // Runs the same two 8000-frame test signals through the instance and appends the right output
  // after the left, so one comparison covers both channels.
  std::vector<double> Sound(PluginInstance& plugin) {
    SessionSettings settings;
    settings.sampleRate = kRate;
    settings.blockSize = kBlock;
    std::vector<double> left = MakeTestSignal(8000, 3, 0.5), right = MakeTestSignal(8000, 4, 0.4), out0, out1;
    EXPECT_TRUE(RunSession(plugin, settings, left, right, &out0, &out1));
    out0.insert(out0.end(), out1.begin(), out1.end());
    return out0;
  }

  // Largest absolute difference sample by sample; outputs of different lengths give infinity, so a
  // length mismatch always fails the comparison.
  static double Difference(const std::vector<double>& a, const std::vector<double>& b) {
    double most = a.size() == b.size() ? 0.0 : INFINITY;
    for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i) most = std::max(most, std::fabs(a[i] - b[i]));
    return most;
  }
  // Far above the per-instance noise near 1e-18 but small enough to catch any audible difference.
  static constexpr double kNoiseFloor = 1e-12;
};

TEST_F(PresetRoundTripTest, ProgramFilesKeepTheSound) {
  for (PresetForm form : {PresetForm::Params, PresetForm::Chunk}) {
    auto source = Edited();
    FxProgram program;
    std::string error;
    ASSERT_TRUE(CaptureProgram(*source, form, &program, &error)) << error;
    EXPECT_EQ(program.opaque, form == PresetForm::Chunk);
    EXPECT_EQ(program.fxId, source->Effect()->uniqueID);
    FxProgram read;
    ASSERT_TRUE(ReadProgramFile(WriteProgramFile(program), &read, &error)) << error;
    auto fresh = Started(kRate, kBlock);
    ASSERT_TRUE(ApplyProgram(*fresh, read, &error)) << error;
    // Parameter values must come back exactly, not only within a tolerance.
    for (int i = 0; i < 6; ++i) EXPECT_EQ(fresh->GetParameter(i), source->GetParameter(i)) << i;
    EXPECT_LT(Difference(Sound(*fresh), Sound(*source)), kNoiseFloor);
  }
}

TEST_F(PresetRoundTripTest, BankFilesKeepTheSoundAndEveryProgram) {
  for (PresetForm form : {PresetForm::Params, PresetForm::Chunk}) {
    auto source = Edited();
    FxBank bank;
    std::string error;
    ASSERT_TRUE(CaptureBank(*source, form, &bank, &error)) << error;
    EXPECT_EQ(source->Dispatch(effGetProgram), 3);  // saving leaves the instance where it was
    FxBank read;
    ASSERT_TRUE(ReadBankFile(WriteBankFile(bank), &read, &error)) << error;
    auto fresh = Started(kRate, kBlock);
    ASSERT_TRUE(ApplyBank(*fresh, read, &error)) << error;
    // After a bank load the parameter form returns to program 3, while the chunk form is expected
    // to start at program 0.
    EXPECT_EQ(fresh->Dispatch(effGetProgram), form == PresetForm::Params ? 3 : 0);
    EXPECT_LT(Difference(Sound(*fresh), Sound(*source)), kNoiseFloor);
    // Only the parameter form's bank exposes the 16 programs, so only there can program 5's stored
    // Drive of 0.9 be checked.
    if (form == PresetForm::Params) {
      ASSERT_EQ(read.programs.size(), 16u);
      fresh->Dispatch(effSetProgram, 0, 5);
      EXPECT_FLOAT_EQ(fresh->GetParameter(1), 0.9f);
    }
  }
}

// A program carrying another id must be refused with the id in quotes in the message, and the
// instance must keep its own values: parameter 1 stays at its default 0.5 rather than the 0.0 in
// the refused program.
TEST_F(PresetRoundTripTest, FilesOfAnotherPlugInAreRefused) {
  auto plugin = Started();
  FxProgram program;
  std::string error;
  ASSERT_TRUE(CaptureProgram(*plugin, PresetForm::Params, &program, &error));
  program.fxId = FourCharCode("abcd");
  program.params[1] = 0.0f;
  EXPECT_FALSE(ApplyProgram(*plugin, program, &error));
  EXPECT_NE(error.find("'abcd'"), std::string::npos) << error;
  EXPECT_EQ(plugin->GetParameter(1), 0.5f);
}

}  // namespace
