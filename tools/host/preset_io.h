// Moving a plug-in's state into and out of the standard preset files.
#pragma once

#include <string>

#include "preset_file.h"
#include "test_host.h"

// Chunk form when the plug-in says it keeps its state in chunks, parameter values otherwise.
enum class PresetForm { Auto, Chunk, Params };

bool ParsePresetForm(const std::string& name, PresetForm* form);

bool CaptureProgram(PluginInstance& plugin, PresetForm form, FxProgram* program, std::string* error);
// Every program; the current one as it stands, with any changes not yet stored in it.
bool CaptureBank(PluginInstance& plugin, PresetForm form, FxBank* bank, std::string* error);

// Both refuse a file made for another plug-in (its id differs).
bool ApplyProgram(PluginInstance& plugin, const FxProgram& program, std::string* error);
bool ApplyBank(PluginInstance& plugin, const FxBank& bank, std::string* error);

// Read or write a file and apply or capture it; messages name the file.
bool LoadProgramFile(PluginInstance& plugin, const std::string& path, std::string* error);
bool LoadBankFile(PluginInstance& plugin, const std::string& path, std::string* error);
bool SaveProgramFile(PluginInstance& plugin, PresetForm form, const std::string& path, std::string* error);
bool SaveBankFile(PluginInstance& plugin, PresetForm form, const std::string& path, std::string* error);
