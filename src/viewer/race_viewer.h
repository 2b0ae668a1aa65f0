#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "common/env.h"
#include "common/failure_report.h"
#include "common/status.h"
#include "viewer/grid.h"
#include "viewer/payout_grid.h"
#include "viewer/runner_grids.h"
#include "viewer/ticket_grids.h"

// The race viewer of the results window: choosing a race of the list shows its description,
// payouts, runners and tickets, and records the choice in the race list file. What the window
// shows is kept here as plain data; the window copies it into its controls and the command line
// prints it. Both read it from the files the results pass left, through ShowRace.
namespace radadovur::viewer {

struct RaceView {
  std::string text1;  // the race description
  Colour text1_colour = Colour::kWhite;
  Grid payout = MakePayoutGrid();
  Grid detail1 = MakeDetail1Grid();
  Grid detail2 = MakeDetail2Grid();
  TicketGrids tickets;
};

// What the window and the command line say first when a chosen race's files could not be read,
// or the race list that records the choice could not be written. The showing of a race as a run
// on the folder is named (to a step it refuses, or that refuses it), and so is the choice, which
// writes the race list file as a step of its own.
inline constexpr std::string_view kChooseRaceName = "レースの表示";
inline constexpr std::string_view kChooseRaceFailureHeading = "レースの表示で次の処理ができませんでした。";
inline constexpr std::string_view kRaceChoiceName = "レースの選択";

// The message of a showing with failures, as both front ends show it: under the heading above,
// with what mends a missing code table when that is the first failure.
common::FailureReport ChooseRaceFailureReport(const std::string& app_path, const common::StepFailures& failures);

// The race key a list item names: its last 12 characters.
std::string RaceKeyOfItem(std::string_view item_text);

// Shows the race of list item `item_text` (UTF-8), the `listing`-th item of the list that names
// its key (1 for the first; a race listed under two race records before the results are final
// has two), in `view`: the description (the item, the race's detail line of
// "RACETHISWEEKNSYOSAI.dat" and its spread of predicted speeds from its runner file), the payout
// grid from the race's realtime payout records when "HRRIALTIME.dat" holds the race and from its
// record in "HRTHISWEEKN.dat" otherwise, the ticket grids (hits only from a payout record of the
// race) and both runner grids. Writes nothing. Every file it reads through `env` that a step wrote
// is read as that step left it ("FILESTHISWEEKN.txt"); one that changed since, or could not be
// read, is returned, and everything else is still shown.
common::StepFailures ShowRace(const common::Env& env, const std::string& app_path, std::string_view item_text,
                              int listing, RaceView& view);

// The choice of a race, as the window makes it once it has shown the race whole (a race shown in
// part, with a failure, is not chosen: the choice changes nothing then): rewrites
// "RACETHISWEEKN.dat" with one quoted race key per race-card record (data category "2") of
// "RATHISWEEKNNEW.dat", in store order, empty when there is none; staged and committed through
// `env` as the step kRaceChoiceName. A store file that cannot be read leaves the list file as it is.
common::StepFailures ChooseRace(const common::Env& env, const std::string& app_path);

// The view as the command line prints it: the description with its colour, then every grid
// under its title, one row a line (rows holding nothing are left out), cells separated by tabs,
// a coloured cell followed by its colour in braces.
std::string RaceViewText(const RaceView& view);

// The expanded-record file that a horse-name cell names, "UMAGOTOEXTHISWEEKN/<KettoNum>EX.dat",
// when the cell's last 16 characters are a 10-digit registration number and "EX.dat" and that
// file is a regular file of the folder (looked at through `env`); nullopt otherwise (no other text
// ever names a file).
std::optional<std::string> PastRunsFile(const common::Env& env, const std::string& app_path, std::string_view cell);

}  // namespace radadovur::viewer
