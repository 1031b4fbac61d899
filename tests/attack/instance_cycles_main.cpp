// Instances created, used and closed over and over, with a host callback that
// answers nothing or junk. Built with LeakSanitizer, anything an instance
// leaves behind is reported when the program ends.
#include <chrono>
#include <cinttypes>

#include "attack_support.h"

namespace {

// Seeded apart from main's generator, so the host's junk answers follow their own fixed sequence.
Rng hostRng{7};
bool junkHost = false;
VstTimeInfo junkTime{};

// The silent host answers 0 to everything. The junk host fills the product string with 256 nonzero
// bytes, answers a time query with a zeroed record and answers any other opcode with a junk
// integer.
VstIntPtr VSTCALLBACK Callback(AEffect*, VstInt32 opcode, VstInt32, VstIntPtr, void* ptr, float) {
  if (!junkHost) return 0;
  if (opcode == audioMasterGetProductString) {
    auto* text = static_cast<char*>(ptr);
    for (int i = 0; i < 256; ++i) text[i] = char(1 + hostRng.Below(255));  // no terminator at all
    return 1;
  }
  if (opcode == audioMasterGetTime) return reinterpret_cast<VstIntPtr>(&junkTime);
  return JunkIntPtr(hostRng);
}

}  // namespace

int main(int argc, char** argv) {
  // The first argument gives the cycle count; atoi turns non-numeric text into 0, so no instance
  // is made.
  const int cycles = argc > 1 ? std::atoi(argv[1]) : 1000;
  Rng rng{1};
  std::int64_t blocks = 0;
  const auto start = std::chrono::steady_clock::now();
  for (int cycle = 0; cycle < cycles; ++cycle) {
    junkHost = cycle % 2 == 1;
    AEffect* effect = VSTPluginMain(&Callback);
    if (!effect) {
      std::fprintf(stderr, "attack: cycle %d got no instance\n", cycle);
      return 1;
    }
    // Cycles 4, 9, 14 and so on go straight to effClose.
    if (cycle % 5 != 4) {  // now and then closed without ever being opened
      effect->dispatcher(effect, effOpen, 0, 0, nullptr, 0.0f);
      effect->dispatcher(effect, effSetSampleRate, 0, 0, nullptr, 48000.0f);
      // Block sizes run from 16 to 527 frames.
      const std::int32_t blockSize = 16 + std::int32_t(rng.Below(512));
      effect->dispatcher(effect, effSetBlockSize, 0, blockSize, nullptr, 0.0f);
      effect->dispatcher(effect, effMainsChanged, 0, 1, nullptr, 0.0f);
      std::vector<float> in(std::size_t(blockSize) * 2), out(std::size_t(blockSize) * 2);
      // The sample kind follows the index through all twelve kinds, each taken at frame 0.
      for (std::size_t s = 0; s < in.size(); ++s) in[s] = static_cast<float>(JunkSample(rng, int(s % 12), 0));
      float* inputs[] = {in.data(), in.data() + blockSize};
      float* outputs[] = {out.data(), out.data() + blockSize};
      for (int b = 0; b < 3; ++b, ++blocks) effect->processReplacing(effect, inputs, outputs, blockSize);
      void* chunk = nullptr;
      // The chunk index alternates with the cycle. The returned bytes are copied so that the copy
      // can be sent back with one flipped bit.
      const VstIntPtr size = effect->dispatcher(effect, effGetChunk, cycle % 2, 0, &chunk, 0.0f);
      std::vector<unsigned char> copy(static_cast<unsigned char*>(chunk), static_cast<unsigned char*>(chunk) + size);
      if (!copy.empty()) copy[std::size_t(rng.Below(std::int64_t(copy.size())))] ^= 0x10;
      effect->dispatcher(effect, effSetChunk, cycle % 2, VstIntPtr(copy.size()), copy.data(), 0.0f);
      // A 40-character name with no terminator.
      std::vector<char> name = JunkText(rng, 40, false);
      effect->dispatcher(effect, effSetProgramName, 0, 0, name.data(), 0.0f);
      // Program indices run from 0 to 19, past the 16 programs the effect declares.
      effect->dispatcher(effect, effSetProgram, 0, rng.Below(20), nullptr, 0.0f);
      effect->dispatcher(effect, effMainsChanged, 0, 0, nullptr, 0.0f);
    }
    effect->dispatcher(effect, effClose, 0, 0, nullptr, 0.0f);
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("instance cycles: %d instances created and closed, %" PRId64 " blocks, %.1f s\n", cycles, blocks,
              seconds);
  return 0;
}
