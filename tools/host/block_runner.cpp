/*
 * Owns the per-channel sample buffers for one processing path and pushes frames of planar double
 * audio through the plug-in in chunks of at most blockSize. Only the buffer pair for the chosen
 * path is allocated: double for Double, float for Float and Accumulate. Run splits the requested
 * range into blocks. RunBlock then copies inputs in, clears outputs, calls the matching callback
 * and copies the outputs back out as double. The plug-in is held by reference.
 */
#include "block_runner.h"

#include <algorithm>

// A block size of at least 1 keeps Run's loop advancing, and negative channel counts become zero
// buffers.
BlockRunner::BlockRunner(PluginInstance& plugin, ProcessPath path, std::int32_t blockSize)
    : plugin_(plugin),
      path_(path),
      blockSize_(std::max(blockSize, 1)),
      numInputs_(std::max(plugin.Effect()->numInputs, 0)),
      numOutputs_(std::max(plugin.Effect()->numOutputs, 0)) {
  // Each buffer is its own allocation of exactly one block, so a sanitizer sees any overrun.
  if (path_ == ProcessPath::Double) {
    Allocate(&doubleIn_, numInputs_, blockSize_);
    Allocate(&doubleOut_, numOutputs_, blockSize_);
  } else {
    // Float and Accumulate share these float buffers; RunBlock tells them apart by path_.
    Allocate(&floatIn_, numInputs_, blockSize_);
    Allocate(&floatOut_, numOutputs_, blockSize_);
  }
}

template <typename Sample>
void BlockRunner::Allocate(Buffers<Sample>* buffers, std::int32_t count, std::int32_t blockSize) {
  // With a count of zero this is an empty array, and the plug-in gets a non-null pointer with no
  // entries.
  buffers->pointers.reset(new Sample*[static_cast<std::size_t>(count)]);
  for (std::int32_t c = 0; c < count; ++c) {
    // The trailing () zero-fills each new block.
    buffers->channels.emplace_back(new Sample[static_cast<std::size_t>(blockSize)]());
    buffers->pointers[c] = buffers->channels.back().get();
  }
}

void BlockRunner::Run(const Planes& sources, const std::vector<int>& inputSources, std::size_t first, std::size_t count,
                      Planes* outputs) {
  for (std::size_t done = 0; done < count;) {
    // The last block may be shorter: 1000 frames at block size 512 run as 512, then 488.
    const auto n = static_cast<std::int32_t>(std::min<std::size_t>(static_cast<std::size_t>(blockSize_), count - done));
    if (path_ == ProcessPath::Double) {
      RunBlock(doubleIn_, doubleOut_, sources, inputSources, first + done, n, outputs);
    } else {
      RunBlock(floatIn_, floatOut_, sources, inputSources, first + done, n, outputs);
    }
    done += static_cast<std::size_t>(n);
  }
}

template <typename Sample>
void BlockRunner::RunBlock(Buffers<Sample>& in, Buffers<Sample>& out, const Planes& sources,
                           const std::vector<int>& inputSources, std::size_t start, std::int32_t n, Planes* outputs) {
  for (std::int32_t c = 0; c < numInputs_; ++c) {
    Sample* buffer = in.pointers[c];
    // Inputs past the end of inputSources, or mapped to -1, get zeros. Any other index must name a
    // source plane holding at least start + n frames.
    const int source = c < static_cast<std::int32_t>(inputSources.size()) ? inputSources[c] : -1;
    for (std::int32_t i = 0; i < n; ++i) {
      buffer[i] = source >= 0 ? static_cast<Sample>(sources[source][start + i]) : Sample(0);
    }
  }
  // Cleared every block: the accumulating path adds to what is there, and a plug-in that
  // leaves an output untouched gives silence rather than the previous block.
  for (std::int32_t c = 0; c < numOutputs_; ++c) std::fill(out.pointers[c], out.pointers[c] + n, Sample(0));
  // Chosen at compile time; in the float instantiation, path_ picks accumulating or replacing.
  if constexpr (sizeof(Sample) == sizeof(double)) {
    plugin_.ProcessDouble(in.pointers.get(), out.pointers.get(), n);
  } else if (path_ == ProcessPath::Accumulate) {
    plugin_.ProcessAccumulating(in.pointers.get(), out.pointers.get(), n);
  } else {
    plugin_.ProcessReplacing(in.pointers.get(), out.pointers.get(), n);
  }
  for (std::int32_t c = 0; c < numOutputs_; ++c) {
    const Sample* buffer = out.pointers[c];
    // outputs must already hold numOutputs_ planes, each at least start + n long; nothing here
    // resizes or bounds-checks them.
    std::vector<double>& plane = (*outputs)[c];
    for (std::int32_t i = 0; i < n; ++i) plane[start + i] = static_cast<double>(buffer[i]);
  }
}
