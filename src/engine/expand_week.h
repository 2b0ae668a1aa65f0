#pragma once
#include <string>
#include <vector>

#include "common/env.h"
#include "common/progress.h"
#include "engine/build_report.h"

// Step ⑤ up to the calculation: this week's statistics extracts, the emptied expanded-record
// files and the builder.
namespace radadovur::engine {

// Empties the expanded-record file of every horse of `horses`, creating the folder when it is
// missing. A file that cannot be emptied (or an id that names no file) fails that horse: its old
// records must not pass for this week's. Reports each horse (Phase::kHorseIds).
void EmptyExpandedFiles(const common::Env& env, const std::string& app_path, const std::vector<std::string>& horses,
                        common::Progress& progress, BuildReport& report);

// CheckPredictionInputs; the dam list (each id reported, Phase::kDamIds) and
// "HAHAUMATHISWEEK.dat"; the horse list, every listed horse's expanded-record file emptied, and
// "KYOSOBATHISWEEK.dat"; the build begun (Phase::kBuild, 0 horses); then BuildExpandedStructure. A list that cannot
// be read counts as empty and is reported. A damaged input stops the step before anything is
// written, an extract that cannot be written before the builder (report.stopped); after any
// other failure, which goes into the report, the step goes on.
// With BuildOutput::kMemory the built records stay in the report for the calculation. With
// InputCheck::kDoneBefore the caller has run CheckPredictionInputs itself (before its step
// wrote anything of its own) and the files are not read a second time. Every file is read and
// written through `env` (the step's).
enum class InputCheck { kHere, kDoneBefore };
BuildReport ExpandThisWeek(const common::Env& env, const std::string& app_path, common::Progress& progress,
                           BuildOutput output = BuildOutput::kFiles, InputCheck check = InputCheck::kHere);

}  // namespace radadovur::engine
