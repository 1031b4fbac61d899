// One instance, three host threads at once, as hosts do: the audio thread
// runs blocks through all three audio callbacks; a second thread changes
// parameters (as the host and as the editor), programs and chunks; a third
// asks for display texts and values. Built with ThreadSanitizer, any race is
// reported and ends the run.
#include <atomic>
#include <chrono>
#include <cinttypes>
#include <thread>

#include "attack_support.h"
#include "vst/effect_vst.h"

namespace {

// Host callback for the instance. It answers 0 to every request, so the plug-in sees a host that
// offers nothing and keeps no state of its own.
VstIntPtr VSTCALLBACK Callback(AEffect*, VstInt32, VstInt32, VstIntPtr, void*, float) {
  return 0;
}

// Sends one opcode and drops the answer. Only what the call does to the instance's shared state
// matters here.
void Dispatch(AEffect* effect, VstInt32 opcode, VstInt32 index = 0, VstIntPtr value = 0, void* ptr = nullptr,
              float opt = 0.0f) {
  effect->dispatcher(effect, opcode, index, value, ptr, opt);
}

void AudioThread(AEffect* effect, int rounds) {
  constexpr int kFrames = 128;
  // Each vector holds two channels back to back, kFrames samples each. The pointer arrays below
  // split them at kFrames.
  std::vector<float> in(kFrames * 2), out(kFrames * 2);
  std::vector<double> din(kFrames * 2), dout(kFrames * 2);
  Rng rng{3};
  // The float and double inputs carry the same noise. It is filled once before the loop, so the
  // rounds do no random draws.
  for (std::size_t s = 0; s < in.size(); ++s) din[s] = in[s] = float(rng.Signed());
  float* inputs[] = {in.data(), in.data() + kFrames};
  float* outputs[] = {out.data(), out.data() + kFrames};
  double* dinputs[] = {din.data(), din.data() + kFrames};
  double* doutputs[] = {dout.data(), dout.data() + kFrames};
  for (int round = 0; round < rounds; ++round) {
    // Rotates through the three callbacks, so each one runs against the other threads in about a
    // third of the rounds.
    switch (round % 3) {
      case 0:
        effect->processReplacing(effect, inputs, outputs, kFrames);
        break;
      case 1:
        effect->process(effect, inputs, outputs, kFrames);
        break;
      default:
        effect->processDoubleReplacing(effect, dinputs, doutputs, kFrames);
    }
  }
}

void ParameterThread(AEffect* effect, int rounds) {
  // Reaching the instance behind effect->object lets case 1 set a parameter the editor's way,
  // alongside the host's setParameter in case 0.
  auto* instance = static_cast<IEffectVST*>(effect->object);
  Rng rng{5};
  for (int round = 0; round < rounds; ++round) {
    // Below(numParams) keeps the index in range, so the rounds race with valid indices only.
    const VstInt32 index = VstInt32(rng.Below(effect->numParams));
    switch (round % 6) {
      case 0:
        effect->setParameter(effect, index, float(rng.Unit()));
        break;
      case 1:
        instance->SetParameterFromGUI(index, rng.Unit());
        break;
      case 2:
        Dispatch(effect, effSetProgram, 0, rng.Below(effect->numPrograms));
        break;
      case 3: {
        void* data = nullptr;
        // Here round % 6 is 3, so round is odd and round % 2 is always 1. Every chunk is therefore
        // fetched and stored with index 1.
        const VstIntPtr size = effect->dispatcher(effect, effGetChunk, round % 2, 0, &data, 0.0f);
        // The bytes are copied out of the buffer the plug-in handed back, and the copy is what
        // goes to effSetChunk, as a host storing state would do.
        std::vector<unsigned char> chunk(static_cast<unsigned char*>(data), static_cast<unsigned char*>(data) + size);
        Dispatch(effect, effSetChunk, round % 2, VstIntPtr(chunk.size()), chunk.data());
        break;
      }
      case 4: {
        // The name and its terminator fit the 24-byte program-name buffer.
        char name[24] = "Stress";
        Dispatch(effect, effSetProgramName, 0, 0, name);
        break;
      }
      default:
        // Reached when round % 6 is 5, so round % 12 is 5 and 11 in turn. The rate alternates
        // 48000, 44100, 48000 and so on while audio runs.
        Dispatch(effect, effSetSampleRate, 0, 0, nullptr, round % 12 == 5 ? 48000.0f : 44100.0f);
    }
  }
}

void DisplayThread(AEffect* effect, int rounds) {
  Rng rng{9};
  for (int round = 0; round < rounds; ++round) {
    const VstInt32 index = VstInt32(rng.Below(effect->numParams));
    // 64 bytes covers the 8- and 24-byte text limits of the opcodes asked for here.
    char text[64];
    switch (round % 6) {
      case 0:
        Dispatch(effect, effGetParamDisplay, index, 0, text);
        break;
      case 1:
        Dispatch(effect, effGetParamName, index, 0, text);
        break;
      case 2:
        Dispatch(effect, effGetProgramName, 0, 0, text);
        break;
      case 3:
        Dispatch(effect, effGetProgramNameIndexed, VstInt32(rng.Below(effect->numPrograms)), 0, text);
        break;
      case 4:
        // Passes the parameter index as value and a random float as opt. The result is ignored,
        // like the others.
        Dispatch(effect, effVendorSpecific, 7, index, text, float(rng.Unit()));
        break;
      default:
        (void)effect->getParameter(effect, index);
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  // With an argument, std::atoi sets the round count. Text that is not a number gives 0, and every
  // thread then returns at once.
  const int rounds = argc > 1 ? std::atoi(argv[1]) : 3000;
  const auto start = std::chrono::steady_clock::now();
  AEffect* effect = VSTPluginMain(&Callback);
  if (!effect) return 1;
  // The instance is opened, given a rate and a 128-frame block matching kFrames, and switched on
  // before any thread starts, so the race covers running use.
  Dispatch(effect, effOpen);
  Dispatch(effect, effSetSampleRate, 0, 0, nullptr, 44100.0f);
  Dispatch(effect, effSetBlockSize, 0, 128);
  Dispatch(effect, effMainsChanged, 0, 1);
  std::thread audio(AudioThread, effect, rounds);
  std::thread parameters(ParameterThread, effect, rounds);
  std::thread display(DisplayThread, effect, rounds);
  // All three threads are joined before effClose, so no callback can reach the instance after it
  // is closed.
  audio.join();
  parameters.join();
  display.join();
  Dispatch(effect, effClose);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("thread stress: 3 threads x %d rounds on one instance, %.1f s\n", rounds, seconds);
  return 0;
}
