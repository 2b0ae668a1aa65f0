#pragma once
#include <cstdint>
#include <set>
#include <string>
#include <string_view>

#include "common/env.h"
#include "common/status.h"

// The demo's own mark in a folder it wrote: "DEMOWEEK.txt", the week it last wrote there, the
// seed of the folder's first week and the state the week was written in ("week,2", "seed,1" and
// "state,monday", one a line), then the files the demo
// wrote there, one quoted path (relative to the folder) a line. The demo writes only into a
// folder that is missing, empty or marked, and in a marked one it replaces or removes only the
// files listed: whatever else is there (the steps' outputs, a file the user put in) is not the
// demo's.
namespace radadovur::demo {

inline constexpr const char* kMarkerFile = "DEMOWEEK.txt";

enum class FolderOwner {
  kNobody,  // missing or empty: the demo may write it
  kDemo,    // marked: the files listed are the demo's
  kOther,   // anything else: not the demo's to write
};

struct DemoMark {
  std::set<std::string> files;
  // 0: a mark written before the mark kept the week and the seed, which are then not known.
  int week = 0;
  uint64_t seed = 0;
  // "friday" or "monday"; empty in a mark written before the mark kept the state.
  std::string state;
};

// Who owns `dir` (ending in "/"), and for a marked folder its mark. A folder that cannot be
// listed, or a mark that cannot be read or is damaged, is a failure naming it.
common::Status InspectFolder(const common::Env& env, const std::string& dir, FolderOwner& owner, DemoMark& mark);

// Writes the mark of `dir` (through a temporary file).
common::Status WriteMarker(const common::Env& env, const std::string& dir, const DemoMark& mark);

// A seed as the command line and the mark write it: 1 to 19 digits.
bool ParseSeed(std::string_view text, uint64_t& seed);

}  // namespace radadovur::demo
