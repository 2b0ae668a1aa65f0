#pragma once
#include <string_view>

#include "common/run_state.h"
#include "steps/step_context.h"
#include "steps/step_result.h"
#include "viewer/race_viewer.h"

// The race viewer's choice of a race, the same for the results window and the `viewer` command:
// the folder held, the inputs checked, the race shown, and the choice recorded only when the race
// was shown whole.
namespace radadovur::steps {

// How far a showing went: the hold refused (another run or step holds the folder), the inputs
// refused (what to run first was said), the race list unreadable, the race not one of its items,
// or the race shown, whole or in part (what failed is named).
enum class RaceReached { kNotHeld, kRefused, kListUnreadable, kNotListed, kShown };

struct RaceShowing {
  RaceReached reached = RaceReached::kNotHeld;
  bool called_off = false;  // not listed: the race was called off, so ⑥ does not list it
  bool chosen = false;      // "RACETHISWEEKN.dat" was rewritten
};

// Shows the `listing`-th item (1 for the first) of race `key` in `view`, its files read and the
// choice written through `env`, under a hold of the folder
// named viewer::kChooseRaceName (refused beside a running step, of another run or of this one):
// ⑥ and the steps before it finished with their files there (the refusal names what to run); the
// item as the race list ⑥ left lists it (the files read as ⑥ wrote them; an item not there, or
// a list that cannot be read, shows nothing); the race's runner file; then viewer::ShowRace, and
// viewer::ChooseRace only when nothing failed, the code table's names included. A failure of the
// showing or of the choice is told through `host` (ChooseRaceFailureReport); the front end words
// an item not listed itself (kNotListed, `called_off`).
StepResult<RaceShowing> ShowChosenRace(const common::Env& env, const common::RunState& front_state, StepHost& host,
                                       std::string_view key, int listing, viewer::RaceView& view);

}  // namespace radadovur::steps
