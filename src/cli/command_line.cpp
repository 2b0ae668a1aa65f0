#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>

#include "cli/arguments.h"
#include "cli/cli.h"
#include "cli/console_host.h"
#include "common/record_file.h"
#include "common/status.h"

namespace radadovur::cli {

std::vector<Command>& MutableCommands() {
  static std::vector<Command> commands;
  return commands;
}

bool Register(const char* name, const char* usage, const char* help, CommandFn run) {
  MutableCommands().push_back({name, usage, help, run});
  return true;
}

const std::vector<Command>& Commands() { return MutableCommands(); }

std::string UsageOf(const std::string& name) {
  for (const auto& c : Commands())
    if (c.name == name) return c.usage;
  return name;
}

}  // namespace radadovur::cli

namespace {

using radadovur::cli::Command;

// Every command's usage line; asked for (--help) on standard output, otherwise on standard error.
void Usage(FILE* out) {
  auto commands = radadovur::cli::Commands();
  std::sort(commands.begin(), commands.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
  std::fprintf(out, "使い方: radadovur-cli COMMAND ARGS...\n");
  for (const auto& c : commands) std::fprintf(out, "  radadovur-cli %s\n", c.usage.c_str());
  std::fprintf(out, "コマンドごとの説明: radadovur-cli COMMAND --help\n");
}

void CommandHelp(const Command& c) { std::printf("使い方: radadovur-cli %s\n%s\n", c.usage.c_str(), c.help.c_str()); }

bool IsHelp(const std::string& arg) { return arg == "--help" || arg == "-h"; }

// Ctrl-C, SIGTERM and a closed output pipe (SIGPIPE). Before a step holds the program folder the
// command has changed nothing: one line says it was stopped, then the signal's own end (status
// 128 + its number). While a step holds it, the signal only asks the step to stop
// (ConsoleHost::StopRequested): before its decision the step stops at its next boundary and keeps
// nothing, after it the step finishes. Then the step's outcome gives the exit code (kStoppedExit
// for a step that stopped) and the same line. The line is made before the handlers are set: a
// handler may only write and set a flag.
char stopped_line[512];
size_t stopped_length = 0;

extern "C" void OnStopSignal(int signal_number) {
  radadovur::cli::stop_signalled = 1;
  if (radadovur::cli::step_holds_folder) return;
  (void)!::write(STDERR_FILENO, stopped_line, stopped_length);
  ::signal(signal_number, SIG_DFL);
  ::raise(signal_number);
}

void StopOnSignals(const std::string& command) {
  const std::string line =
      "radadovur-cli " + command + ": 中止しました。この処理は終わっていません（もう一度実行できます）。\n";
  stopped_length = std::min(line.size(), sizeof stopped_line);
  std::memcpy(stopped_line, line.data(), stopped_length);
  struct sigaction action {};
  action.sa_handler = OnStopSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;  // a read or write under way goes on: the step decides when it stops
  for (const int signal_number : {SIGINT, SIGTERM, SIGPIPE}) ::sigaction(signal_number, &action, nullptr);
}

}  // namespace

namespace radadovur::cli {

int RunCommandLine(int argc, char** argv, const common::Env& env) {
  common::IgnoreFileSizeSignal();
  if (argc < 2) {
    std::fputs("radadovur-cli: コマンドを指定して下さい。\n", stderr);
    Usage(stderr);
    return kUsageExit;
  }
  // "--help COMMAND" is that command's help, as "COMMAND --help" is.
  const bool help_first = IsHelp(argv[1]);
  if (help_first && argc == 2) {
    Usage(stdout);
    return 0;
  }
  const std::string name = argv[help_first ? 2 : 1];
  for (const auto& c : Commands()) {
    if (c.name != name) continue;
    std::vector<std::string> args(argv + 2, argv + argc);
    if (help_first || std::any_of(args.begin(), args.end(), IsHelp)) {
      CommandHelp(c);
      return 0;
    }
    StopOnSignals(name);
    try {
      const int code = c.run(env, args);
      if (code == kStoppedExit) (void)!::write(STDERR_FILENO, stopped_line, stopped_length);
      return code;
    } catch (const std::exception& e) {
      // Not a failure of the data: a fault of the program, told with what it knows.
      std::fprintf(stderr, "radadovur-cli %s: 予期しないエラーで中断しました（%s）\n", name.c_str(), e.what());
      return 1;
    }
  }
  std::fprintf(stderr, "radadovur-cli: 「%s」というコマンドはありません。\n", common::Shown(name).c_str());
  Usage(stderr);
  return kUsageExit;
}

}  // namespace radadovur::cli
