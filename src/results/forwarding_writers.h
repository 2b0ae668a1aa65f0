/*
 * Lets a results module replace only some per-race writers. ForwardingRaceWriters passes every
 * RaceWriters call on to the writers it wraps, and a subclass overrides just the ones it builds.
 * The calls that span a pass first act on the subclass's own day files, named by OwnDayFiles, and
 * then forward. So each layer in a chain resets, finishes and ends its own files before the layers
 * beneath it.
 */
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/day_files.h"

#include "results/race_steps.h"

// A module's per-race writers stack on the others: derive from ForwardingRaceWriters, override
// the writers the module builds, and every other call goes on to `others`:
// ModuleWriters(std::make_unique<NoRaceWriters>()).
namespace radadovur::results {

class ForwardingRaceWriters : public RaceWriters {
 public:
  // Takes ownership of the wrapped writers; `others` must not be null, because every forwarded
  // call goes through it.
  explicit ForwardingRaceWriters(std::unique_ptr<RaceWriters> others) : others_(std::move(others)) {}

// Defines one override per document writer; all of them share the same three arguments and return
// the wrapped writer's status unchanged.
#define RADADOVUR_FORWARD_WRITER(name)                                                                      \
  common::Status name(const std::string& app_path, const PassData& pass, const RaceAtHand& race) override { \
    return others_->name(app_path, pass, race);                                                             \
  }
  RADADOVUR_FORWARD_WRITER(WriteShutsubahyoDocument)
  RADADOVUR_FORWARD_WRITER(WriteTwiDocument)
  RADADOVUR_FORWARD_WRITER(WriteTanfukuCsv)
  RADADOVUR_FORWARD_WRITER(WriteTanfuku2Csv)
  RADADOVUR_FORWARD_WRITER(WriteTanshoCsv)
  RADADOVUR_FORWARD_WRITER(WriteYosouPage)
  RADADOVUR_FORWARD_WRITER(WriteWpBlocks)
  RADADOVUR_FORWARD_WRITER(WritePdfPage)
  RADADOVUR_FORWARD_WRITER(WriteSokudoDayCsv)
#undef RADADOVUR_FORWARD_WRITER
  common::Status WriteLupDocuments(const std::string& app_path, const PassData& pass, const RaceAtHand& race,
                                   DayTallies& tallies) override {
    // The same DayTallies object goes down the chain, so hits that the wrapped writers add reach
    // the caller.
    return others_->WriteLupDocuments(app_path, pass, race, tallies);
  }
  common::Status WritePcDocuments(const std::string& app_path, const PassData& pass, const RaceAtHand& race,
                                  DayTallies& tallies) override {
    return others_->WritePcDocuments(app_path, pass, race, tallies);
  }
  void AddRaceFiles(const std::string& app_path, std::string_view race_key, const CodeTable& codes,
                    std::vector<std::string>& paths) override {
    others_->AddRaceFiles(app_path, race_key, codes, paths);
  }
  // A new pass: the module's day files start empty.
  void BeginPass() override {
    // Resetting own files before forwarding means a new pass starts with every layer's day files
    // empty.
    for (common::DayFiles* files : OwnDayFiles()) *files = common::DayFiles();
    others_->BeginPass();
  }
  void FinishDays(const std::function<bool(std::string_view races)>& day_over,
                  const std::map<std::string, common::Status>& failed, common::StepFailures& failures) override {
    // Own day files are finished first, so any failure they add lands in `failures` ahead of the
    // wrapped writers' failures.
    for (common::DayFiles* files : OwnDayFiles()) files->Finish(day_over, failed, failures);
    others_->FinishDays(day_over, failed, failures);
  }
  void EndPass(const std::map<std::string, common::Status>& failed, std::vector<common::KeptDayFile>& kept,
               common::StepFailures& failures) override {
    // Kept files follow the same order: this module's come before those of the writers it wraps in
    // `kept`.
    for (common::DayFiles* files : OwnDayFiles()) files->EndPass(failed, kept, failures);
    others_->EndPass(failed, kept, failures);
  }

 protected:
  // The day files of the module's own writers, in the order their kept files are listed.
  virtual std::vector<common::DayFiles*> OwnDayFiles() { return {}; }

 private:
  std::unique_ptr<RaceWriters> others_;
};

}  // namespace radadovur::results
