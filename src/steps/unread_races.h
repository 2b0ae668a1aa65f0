#pragma once
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/env.h"
#include "common/status.h"
#include "jvlink/jv_link.h"

// The races of a realtime fetch whose request or reads failed. One cause (the same call failing
// with the same code and the same explanation) is told once, with the races it hit, not once per
// race. The explanation is taken when the failure happens: it names the recording file of that
// race, which a later request replaces.
namespace radadovur::steps {

// What the failure list says of the files `files` (names in the program folder `app_path`) that a
// fetch left as they were because of `cause`, a recording it could not read whole: those that are
// there are kept from the last fetch, those that no fetch made yet are not made now.
common::Status KeptAfterUnreadFetch(const common::Env& env, const common::Status& cause, const std::string& app_path,
                                    const std::vector<std::string_view>& files);

// The end text of a fetch (`fetch`, as "今週開催取得") that the user stopped, which keeps nothing it
// read: its files `files` (names in `app_path`) stay as the last fetch left them where one made
// them, and are not made where none did.
std::string StoppedFetchText(const common::Env& env, std::string_view fetch, const std::string& app_path,
                             const std::vector<std::string_view>& files);

class UnreadRaces {
 public:
  // `operation`: the JV-Link call that failed ("JVRTOpen", "JVRead"); `request`: which of the
  // fetch's requests it was (several failed reads of one request count once).
  void Add(const jvlink::JvLink& link, const std::string& race_id, std::string_view operation, int32_t rc,
           int64_t request);
  bool empty() const { return by_cause_.empty(); }
  // One failure per cause, in the order first met: "<what>: JVRTOpenエラー。RC=-113（3 レース:
  // …）" and the service's explanation; a race file that lists a race twice was asked for more
  // often than it has races, and the text says both ("97 回の取得、96 レース").
  std::vector<common::Status> Failures(std::string_view what) const;

 private:
  struct Cause {
    std::string operation;
    int32_t rc = 0;
    std::string explanation;
    auto operator<=>(const Cause&) const = default;
  };
  struct Hit {
    std::vector<std::string> races;  // each once, in the order first met
    std::set<std::string> seen;
    int64_t requests = 0;
    int64_t last_request = -1;
  };
  std::vector<Cause> order_;
  std::map<Cause, Hit> by_cause_;
};

}  // namespace radadovur::steps
