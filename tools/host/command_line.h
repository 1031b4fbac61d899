// What the commands of ostrabel-host share: their table, option parsing and
// opening a plug-in the way every command does.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "test_host.h"

// One command: `ostrabel-host NAME ARGS...`. Add a row to the table in main.cpp for a new one.
struct Command {
  const char* name;
  int (*run)(const std::vector<std::string>& args);
  const char* (*usage)();
};

// NAME=VALUE with a normalised value, or On/Off for a switch.
bool ParseSetting(const std::string& text, std::pair<std::string, float>* setting);

// The plug-in's state before anything runs, applied in this order: program, bank, program files into
// their slots, program file, values, the current program's name.
struct StateOptions {
  int program = -1;
  std::string fxp, fxb;
  std::vector<std::pair<int, std::string>> slotFxps;  // --fxp-at N FILE: slot N, the file
  std::vector<std::pair<std::string, float>> params;
  bool rename = false;
  std::string name;
};

// Takes args[*i] (and its value) when it is a state option or NAME=VALUE; *ok false for a bad one.
bool TakeStateOption(const std::vector<std::string>& args, std::size_t* i, StateOptions* state, bool* ok);
extern const char* const kStateOptionsUsage;

// A loaded plug-in file with one instance, answered by this program's host.
struct OpenedPlugin {
  PluginLibrary library;
  TestHost host;
  std::unique_ptr<PluginInstance> instance;
  PluginInstance& operator*() { return *instance; }
  PluginInstance* operator->() { return instance.get(); }
};

// Loads the file and creates an instance, the host already answering with the rate and block
// size it will start it at; prints why not and returns false otherwise.
bool OpenPlugin(const std::string& path, OpenedPlugin* plugin, double sampleRate = 44100.0,
                std::int32_t blockSize = 512);
// Prints the message and returns false for an instrument (MIDI input is not supported yet).
bool RefuseInstrument(OpenedPlugin& plugin);
// Program, preset files and values; prints why not and returns false when one fails.
bool ApplyState(PluginInstance& plugin, const StateOptions& state);

int Fail(const std::string& message);  // prints "ostrabel-host: message", returns 1

// The commands.
int Info(const std::vector<std::string>& args);
const char* InfoUsage();
int Params(const std::vector<std::string>& args);
const char* ParamsUsage();
int Session(const std::vector<std::string>& args);
const char* SessionUsage();
int Render(const std::vector<std::string>& args);  // only builds with libsndfile render
const char* RenderUsage();
int SaveProgram(const std::vector<std::string>& args);
const char* SaveProgramUsage();
int SaveBank(const std::vector<std::string>& args);
const char* SaveBankUsage();
