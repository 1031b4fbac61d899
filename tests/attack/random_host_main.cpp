// A hostile host: for each seed, one instance is driven through a random
// sequence of dispatcher opcodes with junk arguments, audio blocks of random
// sizes (also beyond the announced size) carrying NaN, infinities, huge and
// denormal samples, junk parameter values and junk, cut and flipped chunks.
// Built with AddressSanitizer and UBSan, any report ends the run; the seed
// that was running is printed so that it can be replayed:
//   attack_random_host --seed N
// Besides the sanitizers' own checks, the host checks what it receives: float
// blocks finite, parameter values within 0..1, texts within their buffers.
#include <chrono>
#include <cinttypes>
#include <cmath>

#include "attack_support.h"

#if defined(__has_include)
#if __has_include(<sanitizer/common_interface_defs.h>)
#include <sanitizer/common_interface_defs.h>
#define OSTRABEL_HAVE_SANITIZER_HOOKS 1
#endif
#endif

namespace {

std::uint64_t currentSeed = 0;
bool failed = false;

void ReportSeed() {
  std::fprintf(stderr, "attack: failing seed %" PRIu64 " (replay: attack_random_host --seed %" PRIu64 ")\n",
               currentSeed, currentSeed);
}

void Fail(const char* what, std::int64_t detail) {
  std::fprintf(stderr, "attack: %s (%" PRId64 ")\n", what, detail);
  ReportSeed();
  failed = true;
}

struct Volumes {
  std::int64_t calls = 0, blocks = 0, frames = 0, parameterCalls = 0, chunksIn = 0, chunksOut = 0;
} volumes;

// The host's side of the conversation: answers nothing, or junk.
struct HostPersonality {
  bool junk = false;
  Rng rng{0};
  VstTimeInfo time{};
} host;

VstIntPtr VSTCALLBACK Callback(AEffect*, VstInt32 opcode, VstInt32, VstIntPtr, void* ptr, float) {
  if (!host.junk) return 0;
  switch (opcode) {
    case audioMasterGetProductString: {  // the plug-in hands over 256 bytes
      auto* text = static_cast<char*>(ptr);
      const bool terminated = host.rng.Percent(50);
      for (int i = 0; i < 256; ++i) text[i] = char(1 + host.rng.Below(255));
      if (terminated) text[host.rng.Below(256)] = '\0';
      return host.rng.Percent(50);
    }
    case audioMasterGetTime:  // a record full of junk, or none
      for (auto& byte : reinterpret_cast<unsigned char(&)[sizeof(VstTimeInfo)]>(host.time)) {
        byte = static_cast<unsigned char>(host.rng.Next());
      }
      return host.rng.Percent(50) ? reinterpret_cast<VstIntPtr>(&host.time) : 0;
    default:
      return JunkIntPtr(host.rng);
  }
}

class Session {
 public:
  Session(std::uint64_t seed, AEffect* effect) : rng_(seed), effect_(effect) {}

  void Run(int operations) {
    Dispatch(effOpen, 0, 0, nullptr, 0.0f);
    Dispatch(effSetSampleRate, 0, 0, nullptr, rng_.Pick(kRates));
    announced_ = rng_.Percent(70) ? 1 + std::int32_t(rng_.Below(2048)) : 8192;
    Dispatch(effSetBlockSize, 0, announced_, nullptr, 0.0f);
    Dispatch(effMainsChanged, 0, 1, nullptr, 0.0f);
    for (int i = 0; i < operations && !failed; ++i) {
      const std::int64_t pick = rng_.Below(100);
      if (pick < 40) {
        RandomOpcode();
      } else if (pick < 55) {
        AudioBlock();
      } else if (pick < 75) {
        ParameterCall();
      } else {
        ChunkCall();
      }
    }
  }

 private:
  static constexpr float kRates[] = {44100.0f, 48000.0f, 96000.0f, 22050.0f, 192000.0f, 8000.0f};

  VstIntPtr Dispatch(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt) {
    ++volumes.calls;
    return effect_->dispatcher(effect_, opcode, index, value, ptr, opt);
  }

  // A text buffer of exactly the size the standard gives the opcode's text.
  void TextOut(VstInt32 opcode, std::size_t size) {
    std::vector<char> buffer(size, char(0x5A));
    const bool withPointer = rng_.Percent(92);
    Dispatch(opcode, JunkInt32(rng_), JunkIntPtr(rng_), withPointer ? buffer.data() : nullptr, JunkFloat(rng_));
    if (withPointer && !std::memchr(buffer.data(), '\0', size) && buffer[0] != char(0x5A)) {
      Fail("a text handed to the host has no terminator within its buffer", opcode);
    }
  }

  void RandomOpcode() {
    // Every opcode but effClose, plus ones the standard does not have.
    VstInt32 opcode = VstInt32(rng_.Below(80)) - 5;
    if (opcode == effClose) opcode = effIdle;
    switch (opcode) {
      case effEditOpen:  // without a parent window: a junk one would be no window at all
        Dispatch(opcode, JunkInt32(rng_), JunkIntPtr(rng_), nullptr, JunkFloat(rng_));
        break;
      case effSetProgramName: {
        // Host names up to 1000 bytes; shorter than the standard's 24 only with a terminator.
        const std::size_t length = std::size_t(rng_.Below(rng_.Percent(50) ? 30 : 1001));
        std::vector<char> text = JunkText(rng_, length, length < 23 || rng_.Percent(50));
        Dispatch(opcode, JunkInt32(rng_), JunkIntPtr(rng_), rng_.Percent(95) ? text.data() : nullptr, 0.0f);
        break;
      }
      case effGetProgramName:
      case effGetProgramNameIndexed:
        TextOut(opcode, kVstMaxProgNameLen);
        break;
      case effGetParamLabel:
      case effGetParamDisplay:
      case effGetParamName:
        TextOut(opcode, kVstMaxParamStrLen);
        break;
      case effGetEffectName:
        TextOut(opcode, kVstMaxEffectNameLen);
        break;
      case effGetVendorString:
      case effGetProductString:
        TextOut(opcode, kVstMaxVendorStrLen);
        break;
      case effVendorSpecific: {
        std::vector<char> buffer(kVstMaxParamStrLen);
        Dispatch(opcode, rng_.Percent(70) ? 7 : JunkInt32(rng_), rng_.Below(10) - 2,
                 rng_.Percent(90) ? buffer.data() : nullptr, JunkFloat(rng_));
        break;
      }
      case effCanDo: {
        // The five capabilities (none is the start of another), near misses and junk.
        static const char* const kKnown[] = {"receiveVstTimeInfo",
                                             "sendVstEvents",
                                             "sendVstMidiEvent",
                                             "receiveVstEvents",
                                             "receiveVstMidiEvent",
                                             "ReceiveVstTimeInfo",
                                             "receiveVstTimeInfoX",
                                             "bypass",
                                             ""};
        std::vector<char> text;
        if (rng_.Percent(50)) {
          const std::int64_t which = rng_.Below(std::int64_t(std::size(kKnown)));
          const char* known = kKnown[which];
          text.assign(known, known + std::strlen(known) + 1);
          // A capability filling its memory exactly, with no terminator; so
          // may any text at least as long as every capability (19 characters).
          if ((which < 5 || text.size() > 19) && rng_.Percent(50)) {
            text = std::vector<char>(text.begin(), text.end() - 1);  // memory of exactly that length
          }
        } else {
          const std::size_t length = std::size_t(rng_.Below(300));
          text = JunkText(rng_, length, length < 19 || rng_.Percent(50));
        }
        Dispatch(opcode, 0, 0, rng_.Percent(95) ? text.data() : nullptr, 0.0f);
        break;
      }
      case effGetInputProperties:
      case effGetOutputProperties: {
        VstPinProperties properties;
        std::memset(&properties, 0x5A, sizeof properties);
        Dispatch(opcode, JunkInt32(rng_), 0, rng_.Percent(90) ? &properties : nullptr, 0.0f);
        break;
      }
      case effGetMidiKeyName: {
        MidiKeyName key{};
        key.thisKeyNumber = JunkInt32(rng_);
        Dispatch(opcode, JunkInt32(rng_), 0, rng_.Percent(90) ? &key : nullptr, 0.0f);
        break;
      }
      case effEditGetRect: {
        ERect* rect = nullptr;
        if (Dispatch(opcode, 0, 0, rng_.Percent(90) ? &rect : nullptr, 0.0f) && rect) {
          volatile std::int16_t read = rect->right;  // the rectangle must be readable
          (void)read;
        }
        break;
      }
      case effSetSpeakerArrangement: {
        VstSpeakerArrangement inputs{}, outputs{};
        inputs.numChannels = rng_.Percent(80) ? std::int32_t(rng_.Below(4)) : JunkInt32(rng_);
        outputs.numChannels = rng_.Percent(80) ? std::int32_t(rng_.Below(4)) : JunkInt32(rng_);
        Dispatch(opcode, 0, rng_.Percent(90) ? reinterpret_cast<VstIntPtr>(&inputs) : 0,
                 rng_.Percent(90) ? &outputs : nullptr, 0.0f);
        break;
      }
      case effGetSpeakerArrangement: {
        VstSpeakerArrangement* inputs = nullptr;
        VstSpeakerArrangement* outputs = nullptr;
        Dispatch(opcode, 0, rng_.Percent(80) ? reinterpret_cast<VstIntPtr>(&inputs) : 0,
                 rng_.Percent(80) ? &outputs : nullptr, 0.0f);
        if (inputs && inputs->numChannels < 0) Fail("negative input arrangement", inputs->numChannels);
        if (outputs && outputs->numChannels < 0) Fail("negative output arrangement", outputs->numChannels);
        break;
      }
      case effProcessEvents:
        ProcessEvents();
        break;
      case effGetChunk:
      case effSetChunk:
        ChunkCall();
        break;
      case effSetBlockSize: {
        const VstIntPtr size = rng_.Percent(85) ? 1 + rng_.Below(8192) : JunkIntPtr(rng_);
        Dispatch(opcode, 0, size, nullptr, 0.0f);
        if (size > 0 && size <= 8192) announced_ = std::int32_t(size);
        break;
      }
      case effSetSampleRate:
        Dispatch(opcode, 0, 0, nullptr, rng_.Percent(50) ? rng_.Pick(kRates) : JunkFloat(rng_));
        break;
      default: {  // opcodes that take no memory, or none the plug-in knows: junk everywhere
        std::vector<unsigned char> junk(256);
        for (auto& byte : junk) byte = static_cast<unsigned char>(rng_.Next());
        Dispatch(opcode, JunkInt32(rng_), JunkIntPtr(rng_), rng_.Percent(70) ? junk.data() : nullptr, JunkFloat(rng_));
      }
    }
  }

  void ProcessEvents() {
    const int count = int(rng_.Below(5));
    std::vector<VstMidiEvent> midi(std::size_t(count) + 1);
    // VstEvents ends in an array of two pointers that hosts extend.
    std::vector<unsigned char> storage(sizeof(VstEvents) + sizeof(VstEvent*) * std::size_t(count));
    auto* list = reinterpret_cast<VstEvents*>(storage.data());
    list->numEvents = count;
    for (int i = 0; i < count; ++i) {
      VstMidiEvent& event = midi[std::size_t(i)];
      event.type = rng_.Percent(70) ? kVstMidiType : JunkInt32(rng_);
      event.byteSize = sizeof event;
      event.deltaFrames = JunkInt32(rng_);
      for (char& byte : event.midiData) byte = char(rng_.Next());
      list->events[i] = rng_.Percent(90) ? reinterpret_cast<VstEvent*>(&event) : nullptr;
    }
    Dispatch(effProcessEvents, 0, 0, rng_.Percent(95) ? list : nullptr, 0.0f);
  }

  void AudioBlock() {
    std::int32_t frames;
    const std::int64_t pick = rng_.Below(100);
    if (pick < 60) {
      frames = std::int32_t(rng_.Below(announced_ + 1));
    } else if (pick < 85) {
      frames = announced_ + std::int32_t(rng_.Below(2 * announced_ + 100));  // beyond what was announced
    } else if (pick < 95) {
      frames = 1 + std::int32_t(rng_.Below(8192));
    } else {
      frames = rng_.Percent(50) ? 0 : -std::int32_t(rng_.Below(5)) - 1;
    }
    const std::size_t length = std::size_t(frames > 0 ? frames : 1);
    const int path = int(rng_.Below(3));
    const int kinds[2] = {int(rng_.Below(kSampleKinds)), int(rng_.Below(kSampleKinds))};
    ++volumes.blocks;
    volumes.frames += frames > 0 ? frames : 0;
    if (path == 2) {
      std::vector<double> in[2], out[2];
      double* inputs[2];
      double* outputs[2];
      for (int c = 0; c < 2; ++c) {
        in[c].resize(length);
        out[c].assign(length, 0.0);
        for (std::size_t s = 0; s < length; ++s) in[c][s] = JunkSample(rng_, kinds[c], std::int64_t(s));
        inputs[c] = in[c].data();
        outputs[c] = out[c].data();
      }
      effect_->processDoubleReplacing(effect_, inputs, outputs, frames);
      return;
    }
    std::vector<float> in[2], out[2];
    float* inputs[2];
    float* outputs[2];
    for (int c = 0; c < 2; ++c) {
      in[c].resize(length);
      out[c].resize(length);
      for (std::size_t s = 0; s < length; ++s) {
        in[c][s] = static_cast<float>(JunkSample(rng_, kinds[c], std::int64_t(s)));
        // What an accumulating host already holds (a channel the plug-in
        // does not feed keeps it, so it is finite here).
        out[c][s] = float(rng_.Signed());
      }
      inputs[c] = in[c].data();
      outputs[c] = out[c].data();
    }
    if (path == 0) {
      effect_->processReplacing(effect_, inputs, outputs, frames);
    } else {
      effect_->process(effect_, inputs, outputs, frames);
    }
    for (int c = 0; c < 2; ++c) {
      for (std::int32_t s = 0; s < frames; ++s) {
        if (!std::isfinite(out[c][std::size_t(s)])) {
          Fail("a float block handed the host a sample that is not finite", s);
          return;
        }
      }
    }
  }

  void ParameterCall() {
    ++volumes.parameterCalls;
    const std::int32_t index =
        rng_.Percent(80) ? std::int32_t(rng_.Below(effect_->numParams + 2)) - 1 : JunkInt32(rng_);
    if (rng_.Percent(50)) {
      effect_->setParameter(effect_, index, rng_.Percent(60) ? float(rng_.Unit()) : JunkFloat(rng_));
      return;
    }
    const float value = effect_->getParameter(effect_, index);
    const bool inRange = index >= 0 && index < effect_->numParams;
    if (!(value >= 0.0f && value <= 1.0f) || (!inRange && value != 0.0f)) Fail("getParameter out of 0..1", index);
  }

  void ChunkCall() {
    const VstInt32 index = rng_.Percent(50) ? 0 : 1;
    const std::int64_t pick = rng_.Below(100);
    if (pick < 30 || saved_.empty()) {
      void* data = nullptr;
      const VstIntPtr size = Dispatch(effGetChunk, index, 0, rng_.Percent(95) ? &data : nullptr, 0.0f);
      ++volumes.chunksOut;
      if (size > 0 && data) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        saved_.assign(bytes, bytes + size);  // every byte must be readable
        own_ = static_cast<unsigned char*>(data);
        ownIndex_ = index;
      }
      return;
    }
    ++volumes.chunksIn;
    std::vector<unsigned char> chunk = saved_;
    if (pick < 45) {  // a bit flipped
      const std::size_t bit = std::size_t(rng_.Below(std::int64_t(chunk.size() * 8)));
      chunk[bit / 8] ^= static_cast<unsigned char>(1u << (bit % 8));
    } else if (pick < 60) {  // cut short
      chunk.resize(std::size_t(rng_.Below(std::int64_t(chunk.size()) + 1)));
    } else if (pick < 70) {  // junk of any length
      chunk.resize(std::size_t(rng_.Below(300)));
      for (auto& byte : chunk) byte = static_cast<unsigned char>(rng_.Next());
    } else if (pick < 80 && own_) {
      // The plug-in's own chunk memory handed back, from some offset, with a
      // size that may run past its end.
      const std::size_t offset = std::size_t(rng_.Below(std::int64_t(saved_.size())));
      const VstIntPtr size = VstIntPtr(rng_.Below(std::int64_t(saved_.size() - offset) + 64));
      Dispatch(effSetChunk, ownIndex_, size, own_ + offset, 0.0f);
      own_ = nullptr;  // the plug-in may have moved it
      return;
    } else if (pick < 85) {  // sizes no chunk has
      Dispatch(effSetChunk, index, rng_.Percent(50) ? -1 - rng_.Below(100) : (VstIntPtr(1) << 30), chunk.data(), 0.0f);
      return;
    }
    if (chunk.empty()) chunk.push_back(0);  // keep a valid pointer; the size below may still be 0
    Dispatch(effSetChunk, index, VstIntPtr(chunk.size()), chunk.data(), 0.0f);
    own_ = nullptr;
  }

  Rng rng_;
  AEffect* effect_;
  std::int32_t announced_ = 1024;
  std::vector<unsigned char> saved_;
  unsigned char* own_ = nullptr;
  VstInt32 ownIndex_ = 0;
};

bool RunSeed(std::uint64_t seed, int operations) {
  currentSeed = seed;
  host.junk = seed % 2 == 1;
  host.rng = Rng(seed ^ 0x5EEDull);
  AEffect* effect = VSTPluginMain(&Callback);
  if (!effect) {
    Fail("no instance", 0);
    return false;
  }
  Session(seed, effect).Run(operations);
  effect->dispatcher(effect, effClose, 0, 0, nullptr, 0.0f);
  return !failed;
}

}  // namespace

int main(int argc, char** argv) {
#if defined(OSTRABEL_HAVE_SANITIZER_HOOKS)
  __sanitizer_set_death_callback(&ReportSeed);
#endif
  std::uint64_t first = 1;
  std::uint64_t count = 200;
  int operations = 400;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string option = argv[i];
    const std::uint64_t value = std::strtoull(argv[i + 1], nullptr, 10);
    if (option == "--seed") {
      first = value;
      count = 1;
    } else if (option == "--first-seed") {
      first = value;
    } else if (option == "--seeds") {
      count = value;
    } else if (option == "--operations") {
      operations = int(value);
    }
  }
  const auto start = std::chrono::steady_clock::now();
  for (std::uint64_t seed = first; seed < first + count; ++seed) {
    if (!RunSeed(seed, operations)) return 1;
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("random host: %" PRIu64 " seeds from %" PRIu64 ", %" PRId64 " dispatcher calls, %" PRId64
              " blocks (%" PRId64 " frames), %" PRId64 " parameter calls, %" PRId64 " chunks handed in, %" PRId64
              " taken out, %.1f s\n",
              count, first, volumes.calls, volumes.blocks, volumes.frames, volumes.parameterCalls, volumes.chunksIn,
              volumes.chunksOut, seconds);
  return 0;
}
