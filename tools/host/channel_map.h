// How a file's channels meet a plug-in's inputs, and its outputs the written file.
#pragma once

#include <string>
#include <vector>

// A mono file feeds every input (All) or only the first (First). Auto: the first only when the
// plug-in says it can work in mono (a plug-in that sums its inputs would otherwise hear the file
// twice as loud), every input otherwise.
enum class MonoInput { Auto, All, First };
// Every output becomes a channel of the file (All), or only the first two (Stereo; a one-output
// plug-in's output goes to both sides).
enum class OutputChoice { All, Stereo };

// For each plug-in input, the file channel that feeds it, or -1 for silence. File channel i feeds
// input i; a mono file is the exception above; inputs beyond the file's channels stay silent.
std::vector<int> InputSources(int fileChannels, int numInputs, MonoInput mono);
// Auto made definite for a plug-in with these effect flags.
MonoInput ResolveMonoInput(MonoInput mono, int effectFlags);

// For each channel of the written file, the plug-in output it takes.
std::vector<int> OutputSources(int numOutputs, OutputChoice choice);

bool ParseMonoInput(const std::string& name, MonoInput* mono);
bool ParseOutputChoice(const std::string& name, OutputChoice* choice);
