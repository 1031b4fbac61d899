/*
 * Moves a plug-in's state between a running PluginInstance and the FxProgram and FxBank
 * structures, and between those and files on disk. The Capture functions fill a structure from the
 * plug-in, as parameter values or, when UseChunk says so, as the plug-in's own chunk. The Apply
 * functions check the plug-in id and push the values or the chunk back. Load and Save join these
 * to ReadFile, WriteFile and the byte encoders, and load errors get the path put in front. Every
 * parameter write goes through SetProgramValues, which only touches parameters that both sides
 * have.
 */
#include "preset_io.h"

#include <algorithm>
#include <fstream>
#include <iterator>

namespace {

// Chunk form is forced by Chunk and refused by Params; under Auto it follows the plug-in's
// effFlagsProgramChunks flag.
bool UseChunk(const AEffect& effect, PresetForm form) {
  return form == PresetForm::Chunk || (form == PresetForm::Auto && (effect.flags & effFlagsProgramChunks));
}

// Renders the four id bytes high byte first, printable ASCII as itself and any other byte as '?',
// so 0x41424301 gives "ABC?".
std::string IdText(VstInt32 id) {
  std::string text;
  for (int shift = 24; shift >= 0; shift -= 8) {
    const char c = static_cast<char>((static_cast<std::uint32_t>(id) >> shift) & 0xFF);
    text += (c >= 32 && c < 127) ? c : '?';
  }
  return text;
}

// Only uniqueID is compared; fxVersion is never checked.
bool SamePlugin(const AEffect& effect, VstInt32 fxId, std::string* error) {
  if (fxId == effect.uniqueID) return true;
  *error =
      "it was saved from the plug-in with id '" + IdText(fxId) + "', not this one ('" + IdText(effect.uniqueID) + "')";
  return false;
}

// Always clears opaque and reads every parameter, so a chunk capture still carries the name and
// parameter values next to its chunk.
void CaptureParams(PluginInstance& plugin, FxProgram* program) {
  program->opaque = false;
  program->name = plugin.Text(effGetProgramName);
  program->params.clear();
  for (VstInt32 i = 0; i < plugin.Effect()->numParams; ++i) program->params.push_back(plugin.GetParameter(i));
}

// Values for the parameters both sides have; the rest keep theirs.
void SetProgramValues(PluginInstance& plugin, const FxProgram& program) {
  // Sets min(stored, plug-in) parameters: 10 stored values on an 8-parameter plug-in set 8, and 5
  // stored values set the first 5 and leave the rest.
  const auto n = std::min<std::size_t>(program.params.size(), static_cast<std::size_t>(plugin.Effect()->numParams));
  for (std::size_t i = 0; i < n; ++i) plugin.SetParameter(static_cast<VstInt32>(i), program.params[i]);
  // Cut to kVstMaxProgNameLen - 1 bytes so that the name and its terminator fit; it is copied into
  // a local string so that Dispatch gets a writable pointer.
  std::string name = program.name.substr(0, kVstMaxProgNameLen - 1);
  plugin.Dispatch(effSetProgramName, 0, 0, name.data());
}

bool ReadFile(const std::string& path, Bytes* bytes, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    *error = "cannot read " + path;
    return false;
  }
  // Reads the whole file; an empty file succeeds with no bytes and is left for the format reader
  // to reject.
  bytes->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

bool WriteFile(const std::string& path, const Bytes& bytes, std::string* error) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // Closing before the check lets a failure while flushing on close show in the stream state.
  out.close();
  if (!out) *error = "cannot write " + path;
  return static_cast<bool>(out);
}

}  // namespace

bool ParsePresetForm(const std::string& name, PresetForm* form) {
  if (name == "auto") {
    *form = PresetForm::Auto;
  } else if (name == "chunk") {
    *form = PresetForm::Chunk;
  } else if (name == "params") {
    *form = PresetForm::Params;
  } else {
    return false;
  }
  return true;
}

bool CaptureProgram(PluginInstance& plugin, PresetForm form, FxProgram* program, std::string* error) {
  const AEffect& e = *plugin.Effect();
  program->fxId = e.uniqueID;
  program->fxVersion = e.version;
  CaptureParams(plugin, program);
  if (!UseChunk(e, form)) return true;
  program->opaque = true;
  // false asks for one program's chunk; the bank capture passes true.
  program->chunk = plugin.GetChunk(false);
  if (program->chunk.empty()) {
    *error = "the plug-in gave no program chunk; try --form params";
    return false;
  }
  return true;
}

bool CaptureBank(PluginInstance& plugin, PresetForm form, FxBank* bank, std::string* error) {
  const AEffect& e = *plugin.Effect();
  bank->fxId = e.uniqueID;
  bank->fxVersion = e.version;
  bank->numPrograms = e.numPrograms;
  // Read before any program switch, then replaced by the clamped index at the end.
  bank->currentProgram = static_cast<VstInt32>(plugin.Dispatch(effGetProgram));
  bank->programs.clear();
  if (UseChunk(e, form)) {
    bank->opaque = true;
    bank->chunk = plugin.GetChunk(true);
    if (bank->chunk.empty()) *error = "the plug-in gave no bank chunk; try --form params";
    return !bank->chunk.empty();
  }
  bank->opaque = false;
  // The current program is read as it stands first: switching away may drop changes not stored in it.
  FxProgram current;
  CaptureParams(plugin, &current);
  // A plug-in that declares zero or fewer programs is treated as having one, so the bank always
  // holds at least one program.
  const VstInt32 count = std::max(e.numPrograms, 1);
  // Keeps an out-of-range answer inside the bank, e.g. 7 with 4 programs becomes 3.
  const VstInt32 active = std::clamp(bank->currentProgram, 0, count - 1);
  for (VstInt32 i = 0; i < count; ++i) {
    // The active program reuses the snapshot taken before switching; every other program is read
    // after switching to it.
    FxProgram program = current;
    if (i != active) {
      plugin.Dispatch(effSetProgram, 0, i);
      CaptureParams(plugin, &program);
    }
    program.fxId = bank->fxId;
    program.fxVersion = bank->fxVersion;
    bank->programs.push_back(std::move(program));
  }
  // Switching back to the active program and then restoring the snapshot puts back edits that the
  // switch could have replaced; with one program no switch took place.
  if (count > 1) {
    plugin.Dispatch(effSetProgram, 0, active);
    SetProgramValues(plugin, current);
  }
  bank->currentProgram = active;
  return true;
}

bool ApplyProgram(PluginInstance& plugin, const FxProgram& program, std::string* error) {
  if (!SamePlugin(*plugin.Effect(), program.fxId, error)) return false;
  // Brackets the load with effBeginSetProgram and effEndSetProgram.
  plugin.Dispatch(effBeginSetProgram);
  if (program.opaque) {
    plugin.SetChunk(program.chunk, false);
  } else {
    SetProgramValues(plugin, program);
  }
  plugin.Dispatch(effEndSetProgram);
  return true;
}

bool ApplyBank(PluginInstance& plugin, const FxBank& bank, std::string* error) {
  const AEffect& e = *plugin.Effect();
  if (!SamePlugin(e, bank.fxId, error)) return false;
  // An opaque bank goes in with one SetChunk call, with no program switching and no
  // current-program restore.
  if (bank.opaque) {
    plugin.SetChunk(bank.chunk, true);
    return true;
  }
  // Loads no more programs than both the file and the plug-in have, counting a plug-in with no
  // programs as one.
  const VstInt32 count = std::min(static_cast<VstInt32>(bank.programs.size()), std::max(e.numPrograms, 1));
  for (VstInt32 i = 0; i < count; ++i) {
    // With one program or none, count is at most 1, and the file's first program goes into the
    // current program without a switch.
    if (e.numPrograms > 1) plugin.Dispatch(effSetProgram, 0, i);
    plugin.Dispatch(effBeginSetProgram);
    SetProgramValues(plugin, bank.programs[static_cast<std::size_t>(i)]);
    plugin.Dispatch(effEndSetProgram);
  }
  // Selects the bank's current program again, clamped to the plug-in's range.
  if (e.numPrograms > 1) plugin.Dispatch(effSetProgram, 0, std::clamp(bank.currentProgram, 0, e.numPrograms - 1));
  return true;
}

bool LoadProgramFile(PluginInstance& plugin, const std::string& path, std::string* error) {
  Bytes bytes;
  FxProgram program;
  if (!ReadFile(path, &bytes, error)) return false;
  // Read and apply failures get the path put in front; ReadFile's message already names the path
  // and is returned as it is.
  if (!ReadProgramFile(bytes, &program, error) || !ApplyProgram(plugin, program, error)) {
    *error = path + ": " + *error;
    return false;
  }
  return true;
}

bool LoadBankFile(PluginInstance& plugin, const std::string& path, std::string* error) {
  Bytes bytes;
  FxBank bank;
  if (!ReadFile(path, &bytes, error)) return false;
  if (!ReadBankFile(bytes, &bank, error) || !ApplyBank(plugin, bank, error)) {
    *error = path + ": " + *error;
    return false;
  }
  return true;
}

bool SaveProgramFile(PluginInstance& plugin, PresetForm form, const std::string& path, std::string* error) {
  FxProgram program;
  // Nothing is written when the capture fails, so an existing file at path is left as it was.
  return CaptureProgram(plugin, form, &program, error) && WriteFile(path, WriteProgramFile(program), error);
}

bool SaveBankFile(PluginInstance& plugin, PresetForm form, const std::string& path, std::string* error) {
  FxBank bank;
  return CaptureBank(plugin, form, &bank, error) && WriteFile(path, WriteBankFile(bank), error);
}
