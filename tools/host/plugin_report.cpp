/*
 * Prints what a host reads from a plug-in instance: its strings, four-character codes, versions,
 * flags, channel counts and latency, then every parameter and every program name. The helpers turn
 * raw integers into text: codes into four characters, numbers into hex, and known flag bits into
 * names.
 */
#include "plugin_report.h"

#include <cstdio>
#include <iomanip>
#include <string>

namespace {

// Reads the code most significant byte first, so 0x41424344 gives "ABCD". Any byte outside
// printable ASCII 32..126 becomes '?'.
std::string FourChars(VstInt32 code) {
  std::string text;
  for (int shift = 24; shift >= 0; shift -= 8) {
    const char c = static_cast<char>((static_cast<std::uint32_t>(code) >> shift) & 0xFF);
    text += (c >= 32 && c < 127) ? c : '?';
  }
  return text;
}

std::string Hex(std::uint32_t value) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "0x%X", value);
  return buffer;
}

// Only the seven listed bits get names. Other set bits still appear in the hex value but not in
// the list, and with no named bit the report shows "()".
std::string FlagNames(VstInt32 flags) {
  const std::pair<VstInt32, const char*> names[] = {
      {effFlagsHasEditor, "editor"},
      {effFlagsCanMono, "mono"},
      {effFlagsCanReplacing, "replacing"},
      {effFlagsProgramChunks, "chunks"},
      {effFlagsIsSynth, "synth"},
      {effFlagsNoSoundInStop, "no-sound-in-stop"},
      {effFlagsCanDoubleReplacing, "double-replacing"},
  };
  std::string text;
  for (const auto& [bit, name] : names) {
    if (flags & bit) text += (text.empty() ? "" : ", ") + std::string(name);
  }
  return text;
}

}  // namespace

void ReportPlugin(PluginInstance& plugin, std::ostream& out) {
  AEffect* e = plugin.Effect();
  out << "  name         " << plugin.Text(effGetEffectName) << "\n";
  out << "  vendor       " << plugin.Text(effGetVendorString) << "\n";
  out << "  product      \"" << plugin.Text(effGetProductString) << "\"\n";
  out << "  magic        " << FourChars(e->magic) << "\n";
  out << "  unique id    " << FourChars(e->uniqueID) << " (" << Hex(static_cast<std::uint32_t>(e->uniqueID)) << ")\n";
  out << "  version      " << e->version << "\n";
  out << "  vst version  " << plugin.Dispatch(effGetVstVersion) << "\n";
  out << "  category     " << plugin.Dispatch(effGetPlugCategory) << "\n";
  out << "  flags        " << Hex(static_cast<std::uint32_t>(e->flags)) << " (" << FlagNames(e->flags) << ")\n";
  out << "  channels     " << e->numInputs << " in, " << e->numOutputs << " out\n";
  out << "  latency      " << e->initialDelay << "\n";
  out << "  parameters   " << e->numParams << "\n";
  for (VstInt32 i = 0; i < e->numParams; ++i) {
    // std::left and std::right are reset around the name, but std::fixed and precision 3 stay set
    // on the stream for every later number it prints.
    out << "    " << i << "  " << std::left << std::setw(8) << plugin.ParamName(i) << std::right << " " << std::fixed
        << std::setprecision(3) << plugin.GetParameter(i) << "  " << plugin.ParamDisplay(i);
    const std::string label = plugin.ParamLabel(i);
    if (!label.empty()) out << " " << label;
    out << "\n";
  }
  out << "  programs     " << e->numPrograms << " (current " << plugin.Dispatch(effGetProgram) << ")\n";
  for (VstInt32 i = 0; i < e->numPrograms; ++i) out << "    " << i << "  " << plugin.ProgramName(i) << "\n";
}
