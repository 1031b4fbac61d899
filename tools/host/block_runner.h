// Runs planar audio through a plug-in block by block, handing it exactly as many
// input and output buffers as its effect record declares, each one block long.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "audio_path.h"
#include "test_host.h"

using Planes = std::vector<std::vector<double>>;

class BlockRunner {
 public:
  // path must be one the plug-in offers (see ResolvePath).
  BlockRunner(PluginInstance& plugin, ProcessPath path, std::int32_t blockSize);

  // Processes frames [first, first + count) of the sources into the same frames of outputs, which
  // holds one plane per plug-in output, already long enough. inputSources names, for each plug-in
  // input, the source plane feeding it (-1: silence).
  void Run(const Planes& sources, const std::vector<int>& inputSources, std::size_t first, std::size_t count,
           Planes* outputs);

  std::int32_t NumInputs() const { return numInputs_; }
  std::int32_t NumOutputs() const { return numOutputs_; }

 private:
  template <typename Sample>
  struct Buffers {
    std::vector<std::unique_ptr<Sample[]>> channels;
    std::unique_ptr<Sample*[]> pointers;
  };
  template <typename Sample>
  static void Allocate(Buffers<Sample>* buffers, std::int32_t count, std::int32_t blockSize);
  template <typename Sample>
  void RunBlock(Buffers<Sample>& in, Buffers<Sample>& out, const Planes& sources, const std::vector<int>& inputSources,
                std::size_t start, std::int32_t n, Planes* outputs);

  PluginInstance& plugin_;
  ProcessPath path_;
  std::int32_t blockSize_;
  std::int32_t numInputs_;
  std::int32_t numOutputs_;
  Buffers<float> floatIn_, floatOut_;
  Buffers<double> doubleIn_, doubleOut_;
};
