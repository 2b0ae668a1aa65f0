#pragma once
#include <string>
#include <vector>

#include "common/env.h"

// Sub-commands of radadovur-cli. Each cmd_*.cpp registers itself with its usage line (every
// option it takes) and what it does, both printed by "COMMAND --help":
//   RADADOVUR_CLI_COMMAND("dump", "dump FILE", "レコードのファイルを項目ごとに表示します。", RunDump);
// A command's files go through the Env it is given: the system's from main(), the tests' faults
// from their build of the command line; it gives that Env to every step it runs.
namespace radadovur::cli {

using CommandFn = int (*)(const common::Env& env, const std::vector<std::string>& args);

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

// The command line's whole run (the command argv names, its help, its signals and exit code),
// every file through `env`.
int RunCommandLine(int argc, char** argv, const common::Env& env);

}  // namespace radadovur::cli

#define RADADOVUR_CLI_COMMAND(name, usage, help, fn) \
  static const bool radadovur_cli_registered_##fn = ::radadovur::cli::Register(name, usage, help, fn)
