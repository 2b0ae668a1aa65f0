#pragma once
#include <string>
#include <string_view>

#include "results/code_table.h"

namespace radadovur::testing {

// One row for each kind the program looks up, under a code no record holds: a hand-made code
// table with them is whole (one that lacks a kind reads as cut short), and no lookup of a code the
// table gives otherwise changes.
inline std::string EveryKindRows() {
  std::string rows;
  for (const std::string_view kind : results::kLookedUpKinds) rows += "\"" + std::string(kind) + "\",\"-\",,,,,,\r\n";
  return rows;
}

}  // namespace radadovur::testing
