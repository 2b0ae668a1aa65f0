// radadovur-cli COMMAND ARGS...: the steps without windows, on the system's files.
#include "cli/cli.h"
#include "common/env.h"

int main(int argc, char** argv) { return radadovur::cli::RunCommandLine(argc, argv, radadovur::common::SystemEnv()); }
