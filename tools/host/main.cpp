// ostrabel-host: loads a VST 2.4 plug-in file the way a host does and reports
// what it sees, runs audio through it, or moves its state into preset files.
#include <iostream>
#include <string>
#include <vector>

#include "command_line.h"
#include "snapshot.h"

namespace {

const Command kCommands[] = {
    {"info", Info, InfoUsage},
    {"params", Params, ParamsUsage},
    {"session", Session, SessionUsage},
    {"render", Render, RenderUsage},
    {"save-fxp", SaveProgram, SaveProgramUsage},
    {"save-fxb", SaveBank, SaveBankUsage},
    {"snapshot", Snapshot, SnapshotUsage},
    {"lock-wait", LockWait, LockWaitUsage},
};

int Usage() {
  std::cerr << "usage:\n";
  for (const Command& command : kCommands) std::cerr << command.usage();
  std::cerr << kStateOptionsUsage;
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Usage();
  const std::string name = argv[1];
  const std::vector<std::string> args(argv + 2, argv + argc);
  for (const Command& command : kCommands) {
    if (name == command.name) return command.run(args);
  }
  return Usage();
}
