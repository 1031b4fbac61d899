// The standard VST 2.4 preset files: one program (.fxp) or a bank (.fxb), each
// either as parameter values or as the plug-in's own opaque chunk. All numbers
// are big-endian; floats are IEEE 754 singles.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "vst/vst_abi.h"

using Bytes = std::vector<std::uint8_t>;

constexpr std::size_t kPresetNameBytes = 28;  // program name field, terminator included
constexpr std::size_t kProgramHeaderBytes = 56;
constexpr std::size_t kBankHeaderBytes = 156;

struct FxProgram {
  VstInt32 fxId = 0;       // the plug-in's unique id
  VstInt32 fxVersion = 0;  // the plug-in's version
  std::string name;        // at most 27 bytes are stored
  bool opaque = false;     // true: chunk holds the plug-in's data; false: params
  std::vector<float> params;
  Bytes chunk;
};

struct FxBank {
  VstInt32 fxId = 0;
  VstInt32 fxVersion = 0;
  VstInt32 numPrograms = 0;     // for an opaque bank; a parameter bank counts its programs
  VstInt32 currentProgram = 0;  // stored by format version 2; files of version 1 give 0
  bool opaque = false;
  std::vector<FxProgram> programs;
  Bytes chunk;
};

Bytes WriteProgramFile(const FxProgram& program);
Bytes WriteBankFile(const FxBank& bank);  // format version 2, with the current program

// False with a message for anything that is not a well-formed file of the kind.
bool ReadProgramFile(const Bytes& bytes, FxProgram* program, std::string* error);
bool ReadBankFile(const Bytes& bytes, FxBank* bank, std::string* error);
