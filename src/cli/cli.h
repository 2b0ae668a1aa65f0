#pragma once
#include <string>
#include <vector>

// Sub-commands of radadovur-cli. Each cmd_*.cpp registers itself with its usage line (every
// option it takes) and what it does, both printed by "COMMAND --help":
//   RADADOVUR_CLI_COMMAND("dump", "dump FILE", "レコードのファイルを項目ごとに表示します。", RunDump);
namespace radadovur::cli {

using CommandFn = int (*)(const std::vector<std::string>& args);

struct Command {
  std::string name;
  std::string usage;
  std::string help;
  CommandFn run;
};

bool Register(const char* name, const char* usage, const char* help, CommandFn run);
const std::vector<Command>& Commands();

// The registered usage line of `name` ("structure DIR [--cancel] [--recordings RDIR]").
std::string UsageOf(const std::string& name);

// From now on a first Ctrl-C asks the command's step to stop at its next boundary, for a step
// whose stop keeps what a kill would lose (①, which then leaves the week's record as it was); a
// second one ends the command at once, as Ctrl-C does by default.
void StopStepOnInterrupt();
// Whether a Ctrl-C asked the step to stop.
bool InterruptRequested();
// The end of a command whose step a Ctrl-C stopped: the interrupt's line and its own end.
[[noreturn]] void EndInterrupted();

}  // namespace radadovur::cli

#define RADADOVUR_CLI_COMMAND(name, usage, help, fn) \
  static const bool radadovur_cli_registered_##fn = ::radadovur::cli::Register(name, usage, help, fn)
