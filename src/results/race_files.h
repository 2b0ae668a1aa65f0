#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "common/status.h"
#include "results/code_table.h"

// The files of one race that the results pass writes in its own folders, pass by pass: the runner
// file, the ticket-folder files (the figures, the rankings and the four ticket sort files) and the
// six bet lists. The odds matrices of the ticket folder are not the pass's and are not among them;
// nor are the files of a meeting day, which hold every race of their day.
namespace radadovur::results {

// The passes of a race, in their order: each reads what those before it wrote.
enum class RacePass { kRunnerFile, kFigures, kBetLists, kWriters, kRateTables };

// The names (in the program folder) of the race's own files that `pass` writes; of the writers'
// files only the win bet list (the others' are RaceWriter::AddRaceFiles). A name the race's key
// or the code table cannot make is added to `unnamed` and left out.
std::vector<std::string> RaceFileNames(RacePass pass, std::string_view race_key, const CodeTable& table,
                                       common::StepFailures& unnamed);

}  // namespace radadovur::results
