/*
 * Builds the failure texts of realtime fetches. For a fetch that could not read everything, or
 * that the user stopped, it checks each file in the program folder to say which were kept and
 * which were not made. UnreadRaces::Add groups failures by call, code and explanation, keeping
 * causes in the order first met. Failures turns each cause into one JV-Link I/O error listing its
 * races.
 */
#include "steps/unread_races.h"

#include "common/record_file.h"

namespace radadovur::steps {
namespace {

// A long list of race ids helps nobody: the first few and how many more.
constexpr size_t kRacesNamed = 5;

}  // namespace

common::Status KeptAfterUnreadFetch(const common::Env& env, const common::Status& cause, const std::string& app_path,
                                    const std::vector<std::string_view>& files) {
  std::string kept, missing;
  for (const std::string_view file : files) {
    // A file that exists goes to the kept list, any other to the missing list; names are joined
    // with "、".
    std::string& names = common::FileExists(env, app_path + std::string(file)) ? kept : missing;
    names.append(names.empty() ? "" : "、").append(file);
  }
  std::string text;
  if (!kept.empty()) text = kept + ": 取得できなかったレコードがあるため書き換えませんでした。前回の取得のままです";
  if (!missing.empty())
    text += (text.empty() ? "" : "。") + missing +
            ": 取得できなかったレコードがあるため作りませんでした（前回の取得がありません）";
  return common::Status::SkippedBecause(cause, text);
}

std::string StoppedFetchText(const common::Env& env, std::string_view fetch, const std::string& app_path,
                             const std::vector<std::string_view>& files) {
  bool some_there = false, some_not_there = false;
  for (const std::string_view file : files)
    (common::FileExists(env, app_path + std::string(file)) ? some_there : some_not_there) = true;
  std::string text = std::string(fetch) + "を取り消しました。";
  if (!some_not_there) return text + "ファイルは前の取得のままです。";
  if (!some_there) return text + "前の取得がないため、ファイルは作りませんでした。";
  return text + "前の取得のファイルはそのまま、なかったファイルは作りませんでした。";
}

void UnreadRaces::Add(const jvlink::JvLink& link, const std::string& race_id, std::string_view operation, int32_t rc,
                      int64_t request) {
  const Cause cause{std::string(operation), rc, link.ErrorText(rc)};
  auto [it, added] = by_cause_.try_emplace(cause);
  if (added) order_.push_back(cause);
  Hit& hit = it->second;
  // Failures within one request count once: three failed JVRead calls of request 7 raise requests
  // by one.
  if (hit.last_request == request) return;
  hit.last_request = request;
  ++hit.requests;
  // The set keeps each race once, so requests can exceed races when a race is fetched twice.
  if (hit.seen.insert(race_id).second) hit.races.push_back(race_id);
}

std::vector<common::Status> UnreadRaces::Failures(std::string_view what) const {
  std::vector<common::Status> failures;
  for (const auto& cause : order_) {
    const Hit& hit = by_cause_.at(cause);
    const std::vector<std::string>& races = hit.races;
    std::string text = std::string(what) + ": " + cause.operation + "エラー。RC=" + std::to_string(cause.rc) + "（";
    // The request count is shown only when it differs from the race count, as 97 requests over 96
    // races.
    if (hit.requests != static_cast<int64_t>(races.size())) text += std::to_string(hit.requests) + " 回の取得、";
    text += std::to_string(races.size()) + " レース: ";
    for (size_t i = 0; i < races.size() && i < kRacesNamed; ++i) text += (i ? ", " : "") + common::Shown(races[i]);
    // With seven races, five are named and " ほか 2 レース" follows.
    if (races.size() > kRacesNamed) text += " ほか " + std::to_string(races.size() - kRacesNamed) + " レース";
    text += "）";
    failures.push_back(
        common::Status::IoError("JV-Link", cause.explanation.empty() ? text : text + "\n" + cause.explanation));
  }
  return failures;
}

}  // namespace radadovur::steps
