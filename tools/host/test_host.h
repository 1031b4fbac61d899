// A small VST 2.4 host: creates plug-in instances through their entry point,
// answers the host callback and records every call a plug-in makes.
#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "plugin_library.h"
#include "vst/vst_abi.h"

struct HostCall {
  VstInt32 opcode;
  VstInt32 index;
  VstIntPtr value;
  float opt;
  std::string text;        // the text argument, for calls that carry one
  VstIntPtr result;        // what the host answered
  std::thread::id thread;  // the thread the plug-in called on
};

// What the host answers; tests change these to play other hosts.
struct HostAnswers {
  std::string productString = "Ostrabel Test Host";
  std::string vendorString = "tollerwyn";
  VstIntPtr vendorVersion = 10203;
  bool giveTimeInfo = true;
  double tempo = 120.0;
  VstInt32 timeSigNumerator = 4;
  VstInt32 timeSigDenominator = 4;
  VstIntPtr processEventsResult = 1;
  std::string directory;    // the plug-in's folder, for audioMasterGetDirectory; empty answers 0
  bool sizeWindow = false;  // canDo "sizeWindow": 1 and audioMasterSizeWindow granted, or -1
};

class PluginInstance;

class TestHost {
 public:
  TestHost();
  ~TestHost();
  TestHost(const TestHost&) = delete;
  TestHost& operator=(const TestHost&) = delete;

  // Calls the entry point; the instance is not yet opened. Null when the plug-in refused.
  AEffect* CreateEffect(PluginEntry entry);
  void Forget(AEffect* effect);

  HostAnswers answers;
  // Recorded from whatever thread the plug-in calls on; read them once the plug-in is quiet.
  std::vector<HostCall> calls;
  // Runs on the plug-in's thread inside each BeginEdit, Automate and EndEdit, before the answer.
  std::function<void(VstInt32 opcode)> onEditCall;
  // Set to stop recording (the audio path must not allocate in the host either).
  bool recording = true;

  std::size_t Count(VstInt32 opcode) const;

  // The transport: stopped at 0 until blocks run; every processed block moves it on.
  void SetSampleRate(double sampleRate) { sampleRate_ = sampleRate; }
  void SetBlockSize(std::int32_t blockSize) { blockSize_ = blockSize; }
  double SampleRate() const { return sampleRate_; }
  double SamplePosition() const { return position_; }
  void Rewind();
  void BeginBlock() { processing_ = true; }
  void EndBlock(std::int32_t frames);

  // The answer to audioMasterCanDo: 1 for what this host does, -1 for what it knows and does not, 0 otherwise.
  static VstIntPtr CanDo(const char* capability);

  static VstIntPtr VSTCALLBACK Callback(AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr,
                                        float opt);

 private:
  VstIntPtr Answer(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt);
  const VstTimeInfo* FillTimeInfo();

  double sampleRate_ = 44100.0;
  std::int32_t blockSize_ = 1024;
  double position_ = 0.0;
  bool playing_ = false;
  bool transportChanged_ = true;
  bool processing_ = false;
  VstTimeInfo timeInfo_{};
  std::mutex callsLock_;
};

// One plug-in instance driven through its effect record.
class PluginInstance {
 public:
  PluginInstance(TestHost& host, PluginEntry entry);
  ~PluginInstance();
  PluginInstance(const PluginInstance&) = delete;
  PluginInstance& operator=(const PluginInstance&) = delete;

  // False when the entry point gave nothing, or something without the effect record's magic.
  bool Valid() const { return effect_ != nullptr; }
  AEffect* Effect() const { return effect_; }

  // Open, sample rate, block size, processing on: what a host does before audio.
  void Start(double sampleRate, std::int32_t blockSize);
  // Processing off: what a host does after the last block.
  void Stop();
  void Close();

  VstIntPtr Dispatch(VstInt32 opcode, VstInt32 index = 0, VstIntPtr value = 0, void* ptr = nullptr, float opt = 0.0f);
  float GetParameter(VstInt32 index) const;
  void SetParameter(VstInt32 index, float value);

  std::string Text(VstInt32 opcode, VstInt32 index = 0);  // a text opcode's answer
  std::string ParamName(VstInt32 index) { return Text(effGetParamName, index); }
  std::string ParamDisplay(VstInt32 index) { return Text(effGetParamDisplay, index); }
  std::string ParamLabel(VstInt32 index) { return Text(effGetParamLabel, index); }
  std::string ProgramName(VstInt32 index);
  std::vector<std::uint8_t> GetChunk(bool bank);
  VstIntPtr SetChunk(const std::vector<std::uint8_t>& bytes, bool bank);

  // The audio callbacks; each block moves the host's transport on.
  void ProcessReplacing(float** in, float** out, VstInt32 frames) {
    host_.BeginBlock();
    effect_->processReplacing(effect_, in, out, frames);
    host_.EndBlock(frames);
  }
  void ProcessAccumulating(float** in, float** out, VstInt32 frames) {
    host_.BeginBlock();
    effect_->process(effect_, in, out, frames);
    host_.EndBlock(frames);
  }
  void ProcessDouble(double** in, double** out, VstInt32 frames) {
    host_.BeginBlock();
    effect_->processDoubleReplacing(effect_, in, out, frames);
    host_.EndBlock(frames);
  }

 private:
  TestHost& host_;
  AEffect* effect_ = nullptr;
  bool started_ = false;
};
