/*
 * Answers two questions about a race given by its key. One is whether a race record in the week's
 * files marks it called off. The other is which item the results list gives it. File read failures
 * go to the caller's failure list, except that ListedRaceItem returns an unreadable list as its
 * own result.
 */
#include "viewer/race_lookup.h"

#include "common/step_writes.h"
#include "engine/day_before.h"
#include "jvdata/layout_ra.h"
#include "jvdata/race_key.h"
#include "results/code_table.h"
#include "results/race_list.h"
#include "store/record_block.h"
#include "store/store_files.h"
#include "viewer/race_viewer.h"

namespace radadovur::viewer {

bool RaceCalledOff(const common::Env& env, const std::string& app_path, std::string_view key,
                   common::StepFailures& failures) {
  // The three files are checked in turn. One that cannot be read adds its failure and the search
  // goes on, so a read failure alone never yields true.
  for (const store::StoreFile* file : {&store::kRaThisWeek, &store::kRaNew, &store::kRaRealtime}) {
    store::RecordBlock block;
    if (common::Status status = store::ReadRecordBlockOrEmpty(env, app_path, *file, block); !status.ok()) {
      failures.Add(std::move(status));
      continue;
    }
    for (size_t n = 0; n < block.count(); ++n) {
      const std::string_view record = block.Record(n);
      if (jvdata::RaceKey(record) == key && jvdata::ra::DataCategory.Of(record) == "9") return true;
    }
  }
  return false;
}

common::StatusOr<std::optional<std::string>> ListedRaceItem(const common::Env& env, const std::string& app_path,
                                                            std::string_view key, int listing,
                                                            common::StepFailures& failures) {
  std::optional<std::string> item;
  // Carries a read failure out of the callback, which has no result of its own.
  common::Status unread;
  common::Status checked =
      common::ReadAsWritten(env, app_path, std::string(kChooseRaceName), [&](const common::Env& checked) {
        results::CodeTable table;
        failures.Add(results::LoadCodeTable(checked, app_path, table));
        store::RecordBlock races;
        if (common::Status status = store::ReadRecordBlockOrEmpty(checked, app_path, store::kRaNew, races);
            !status.ok()) {
          unread = std::move(status);
          return;
        }
        // When results are final the payout records are the source; before that, the race records
        // are. The payout file is read either way, but its failure counts only when the results
        // are final.
        const bool final = engine::ResultsFinal(races.bytes);
        store::RecordBlock payouts;
        if (common::Status status = store::ReadRecordBlockOrEmpty(checked, app_path, store::kHrThisWeek, payouts);
            final && !status.ok()) {
          unread = std::move(status);
          return;
        }
        const store::RecordBlock& block = final ? payouts : races;
        int seen = 0;
        for (size_t n = 0; n < block.count() && !item; ++n) {
          const std::string_view record = block.Record(n);
          // Before the results are final, only records the results pass lists are counted. With
          // listing 2 the first match is skipped and the second gives the item; a listing of 0 or
          // 1 takes the first match.
          if (jvdata::RaceKey(record) != key || (!final && !results::ListedBeforeResults(record))) continue;
          if (++seen < listing) continue;
          item = results::RaceListItem(record, table,
                                       final ? results::ListSource::kPayoutRecords : results::ListSource::kRaceRecords);
        }
      });
  // A failed ReadAsWritten is returned before a list read failure. When both succeed, nullopt
  // means the race has no such item.
  if (!checked.ok()) return checked;
  if (!unread.ok()) return unread;
  return item;
}

}  // namespace radadovur::viewer
