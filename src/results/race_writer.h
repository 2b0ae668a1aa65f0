#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/day_files.h"
#include "common/status.h"
#include "results/code_table.h"
#include "results/day_tallies.h"
#include "results/pass_data.h"
#include "results/race_at_hand.h"

// The writers of the results pass: each writes its own documents, exports or pages race by race
// from the pass's data, the race at hand and the day's tallies, which it only reads. The pass calls
// them in the order of its list; their names are the ones its failure list gives. Before them, its
// hit checks add the race's hits to the day's tallies.
namespace radadovur::results {

// A hit check of the pass: per race, before any writer writes it, adds the race's hits to the
// day's tallies and keeps what its writer shows of them (its lines and failures) until the next
// race. A race it does not check leaves it with no lines and no failures.
class HitCheck {
 public:
  virtual ~HitCheck() = default;
  virtual void Count(const PassData& pass, const RaceAtHand& race, DayTallies& tallies) = 0;
};

class RaceWriter {
 public:
  virtual ~RaceWriter() = default;

  // What it writes, as the failure list names it: "出馬表（SHUTSUBAHYO）".
  virtual std::string_view Written() const = 0;
  // True for the result and formation documents, which show the race's hits the rate tables are
  // made of: a race where one of them failed gets no rate tables.
  virtual bool ShowsHits() const { return false; }
  // The race's files. The failure at which it stopped, or the failures of the lines it had to
  // leave out as one status (OK when there were none).
  virtual common::Status Write(const std::string& app_path, const PassData& pass, const RaceAtHand& race,
                               const DayTallies& tallies) = 0;

  // Before the pass's first race: forgets the races of an earlier pass (the pass empties its
  // day files itself).
  virtual void BeginPass() {}
  // Adds to `paths` its files of that race alone, beyond the win bet list (RaceFileNames): a race
  // that gets nothing written loses them, and a race left out says which of them are there.
  virtual void AddRaceFiles(const std::string& /*app_path*/, std::string_view /*race_key*/, const CodeTable& /*codes*/,
                            std::vector<std::string>& /*paths*/) {}
  // The files of a meeting day it keeps in memory until the pass says the day is over
  // (common::DayFiles), in the order they are written and listed when kept.
  virtual std::vector<common::DayFiles*> DayFiles() { return {}; }
};

// The failures of one writer's call as the one status the pass records: OK when there are none,
// the failure itself when there is one, else the first one's kind with every text.
common::Status AsOneStatus(const common::StepFailures& failures);

// A writer over a module's writer of meeting-day files, which adds what failed to `failures` and
// goes on: `Module::Write(app_path, pass, race, failures)`, with the day's tallies before
// `failures` for one that reads them, and `Module::day_files()`. A module that shows the race's hits
// says so by `static constexpr bool kShowsHits = true`.
template <class Module>
class DayFileWriter final : public RaceWriter {
 public:
  template <class... Args>
  explicit DayFileWriter(std::string_view written, const Args&... args) : written_(written), module_(args...) {}
  std::string_view Written() const override { return written_; }
  bool ShowsHits() const override {
    if constexpr (requires { Module::kShowsHits; }) return Module::kShowsHits;
    else return false;
  }
  common::Status Write(const std::string& app_path, const PassData& pass, const RaceAtHand& race,
                       const DayTallies& tallies) override {
    common::StepFailures failures;
    if constexpr (kReadsTallies) module_.Write(app_path, pass, race, tallies, failures);
    else module_.Write(app_path, pass, race, failures);
    return AsOneStatus(failures);
  }
  std::vector<common::DayFiles*> DayFiles() override { return {&module_.day_files()}; }

 private:
  static constexpr bool kReadsTallies = requires(Module module, const PassData& pass, const RaceAtHand& race,
                                                 const DayTallies& tallies, common::StepFailures& failures) {
    module.Write(std::string(), pass, race, tallies, failures);
  };
  std::string_view written_;
  Module module_;
};

// The writers of one pass, in the order they write a race. Their day files are written when a day
// is over, and listed when kept, in `day_order` (every writer with day files, once), or in the
// writers' order when it is empty.
struct RaceWriterList {
  std::vector<std::unique_ptr<RaceWriter>> writers;
  std::vector<RaceWriter*> day_order;
  // Run per race before the writers, in this order; a writer that shows a check's hits holds it.
  std::vector<std::unique_ptr<HitCheck>> checks;

  // Adds `check` at the end of the checks.
  template <class Check>
  Check& AddCheck(std::unique_ptr<Check> check) {
    Check& added = *check;
    checks.push_back(std::move(check));
    return added;
  }

  // Adds `writer` at the end of the race order.
  RaceWriter& Add(std::unique_ptr<RaceWriter> writer) {
    writers.push_back(std::move(writer));
    return *writers.back();
  }
  // The day files of every writer, in day order.
  std::vector<common::DayFiles*> AllDayFiles() const {
    std::vector<common::DayFiles*> files;
    const auto add = [&files](RaceWriter& writer) {
      for (common::DayFiles* day : writer.DayFiles()) files.push_back(day);
    };
    if (day_order.empty())
      for (const std::unique_ptr<RaceWriter>& writer : writers) add(*writer);
    for (RaceWriter* writer : day_order) add(*writer);
    return files;
  }
};

}  // namespace radadovur::results
