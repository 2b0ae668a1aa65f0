#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "common/env.h"
#include "common/status.h"
#include "common/status_or.h"

// A race chosen by its key outside the results window (the command line): the item the window's
// list gives it, read from the files the results pass read.
namespace radadovur::viewer {

// The `listing`-th list item (UTF-8; 1 for the first) of race `key` as the results pass lists it,
// with the code table's names: from its race-card records of "RATHISWEEKNNEW.dat" before the
// results are final, from its records of "HRTHISWEEKN.dat" once they are (a race listed under two
// race records has two items). nullopt when the race has no such item. The
// files are read through `env` as the steps that wrote them left them: a list that cannot be read is the
// failure returned (no race can be said to be missing from it); a code table that cannot be
// used is added to `failures`, and the item goes without its names.
common::StatusOr<std::optional<std::string>> ListedRaceItem(const common::Env& env, const std::string& app_path,
                                                            std::string_view key, int listing,
                                                            common::StepFailures& failures);

// Whether race `key` was called off: a race record of category "9" for it in the week's store
// ("RATHISWEEKN.dat", "RATHISWEEKNNEW.dat") or in the realtime results ("RARIALTIME.dat"). Such a
// race has no list item once the results pass has run. The files are read through `env`; one that
// cannot be read counts as holding no such record, and is added to `failures`.
bool RaceCalledOff(const common::Env& env, const std::string& app_path, std::string_view key,
                   common::StepFailures& failures);

}  // namespace radadovur::viewer
