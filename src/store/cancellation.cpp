#include "store/cancellation.h"

#include <functional>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "jvdata/layout_ra.h"
#include "jvdata/race_key.h"
#include "store/record_block.h"
#include "store/store_files.h"
#include "store/store_keys.h"

namespace radadovur::store {
namespace {

using KeyOf = std::function<std::string(std::string_view)>;

// The header (and so DataCategory) is the same in every record type.
std::string_view CategoryOf(std::string_view record) { return jvdata::ra::DataCategory.Of(record); }

// One working copy and the week's file rebuilt from it.
struct CancelPass {
  const StoreFile& realtime;
  const StoreFile& working;
  const StoreFile& week;
  KeyOf key_of;
};

// `cancelled_out` is called with each record the week's file leaves out as cancelled.
common::Status Run(const common::Env& env, const std::string& app_path, const CancelPass& pass,
                   const std::function<void(std::string_view)>& cancelled_out) {
  RecordBlock realtime;
  if (common::Status s = ReadRecordBlockOrEmpty(env, app_path, pass.realtime, realtime); !s.ok()) return s;
  // Cancelled versions by key; of two for one key the later one is written last, so it stays.
  std::unordered_map<std::string, std::string_view> cancelled;
  for (size_t i = 0; i < realtime.count(); ++i)
    if (CategoryOf(realtime.Record(i)) == "9") cancelled[pass.key_of(realtime.Record(i))] = realtime.Record(i);

  RecordBlock working;
  if (common::Status s = ReadRecordBlock(env, app_path, pass.working, working); !s.ok()) return s;
  std::vector<std::string_view> records(working.count());
  bool changed = false;
  for (size_t i = 0; i < records.size(); ++i) {
    records[i] = working.Record(i);
    if (cancelled.empty()) continue;
    if (auto it = cancelled.find(pass.key_of(records[i])); it != cancelled.end() && it->second != records[i]) {
      records[i] = it->second;
      changed = true;
    }
  }
  if (changed) {
    if (common::Status s = WriteRecords(env, PathOf(app_path, pass.working), pass.working.record_length, records);
        !s.ok())
      return s;
  }

  std::vector<std::string_view> kept;
  for (std::string_view r : records) {
    if (CategoryOf(r) == "9") cancelled_out(r);
    if (CategoryOf(r) != "1" && CategoryOf(r) != "9") kept.push_back(r);
  }
  return WriteRecords(env, PathOf(app_path, pass.week), pass.week.record_length, kept);
}

}  // namespace

common::Status ApplyCancellations(const common::Env& env, const std::string& app_path, CancelledRecords* taken) {
  CancelledRecords counted;
  std::set<std::string> races;
  const auto race_out = [&](std::string_view race) {
    if (races.insert(jvdata::RaceKey(race)).second) counted.races.push_back(jvdata::RaceKey(race));
  };
  if (common::Status s = Run(env, app_path, {kRaRealtime, kRaNewD, kRaNew, CancelRaceKey}, race_out); !s.ok()) return s;
  // A runner stored under several categories is one runner taken out.
  std::set<std::string> runners;
  const auto runner_out = [&](std::string_view runner) { runners.insert(CancelEntryKey(runner)); };
  if (common::Status s = Run(env, app_path, {kSeRealtime, kSeNewD, kSeNew, CancelEntryKey}, runner_out); !s.ok())
    return s;
  counted.runners = runners.size();
  if (taken) *taken = std::move(counted);
  return common::Status::OK();
}

}  // namespace radadovur::store
