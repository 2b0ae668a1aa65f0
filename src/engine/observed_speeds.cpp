/*
 * Turns a run record's Last3F, RunTime and Kyori texts into three speed codes through SpeedCode7:
 * the final stretch, the race before that stretch, and the whole race. Each function parses only
 * the fields it needs and returns the first parse failure as its status. The helpers classify the
 * track by comparing its two-character code and convert RunTime into tenths of a second.
 * Single-precision floats carry every speed into the code.
 */
#include "engine/observed_speeds.h"

#include <algorithm>

#include "common/convert.h"
#include "engine/speed_code.h"

namespace radadovur::engine {
namespace {

enum class Course { Flat, Hurdle, Neither };

Course CourseOf(const ExRecord& record) {
  const std::string_view track = record.Text(ex::TrackCode);
  // string_view comparison is byte by byte, so two-digit codes fall in these ranges numerically.
  if (track >= "01" && track <= "29") return Course::Flat;
  if (track >= "51" && track <= "59") return Course::Hurdle;
  return Course::Neither;
}

bool IsBlank(std::string_view text) {
  // An empty text also counts as blank.
  return std::all_of(text.begin(), text.end(), [](char c) { return c == ' '; });
}

common::Status NotANumber(const char* name, std::string_view text) {
  return common::Status::InvalidArgument(name,
                                         std::string(name) + " [" + common::Shown(text) + "] は数字ではありません");
}

common::StatusOr<int64_t> Number(std::string_view text, const char* name) {
  if (auto n = common::WholeNumber(text)) return *n;
  return NotANumber(name, text);
}

// RunTime in tenths of a second: minutes (1 digit) × 600 + seconds and tenths (3 digits).
common::StatusOr<int64_t> RunTimeTenths(const ExRecord& record) {
  const std::string_view time = record.Text(ex::RunTime);
  // The first character is minutes and the rest is seconds with tenths: "1234" gives 1 × 600 + 234
  // = 834 tenths, that is 83.4 s.
  const auto minutes = common::WholeNumber(time.substr(0, 1));
  const auto rest = common::WholeNumber(time.substr(1));
  if (!minutes || !rest) return NotANumber("走破タイム", time);
  return *minutes * 600 + *rest;
}

const std::string kNoSpeed(7, ' ');

}  // namespace

common::StatusOr<std::string> ObservedAgariSpeed(const ExRecord& record) {
  const std::string_view last3f = record.Text(ex::Last3F);
  if (IsBlank(last3f)) return kNoSpeed;
  const auto t = Number(last3f, "上がり3F");
  if (!t.ok()) return t.status();
  float v = 0.0f;
  if (*t != 0) {
    switch (CourseOf(record)) {
      // Last3F is tenths over 600 m, so 600 × 36 / t is km/h: 360 (36.0 s) gives 60.0. Hurdles use
      // 200 m, so 144 gives 50.0.
      case Course::Flat: v = 21600.0f / static_cast<float>(*t); break;
      case Course::Hurdle: v = 7200.0f / static_cast<float>(*t); break;
      case Course::Neither: break;
    }
  }
  return SpeedCode7(v);
}

common::StatusOr<std::string> ObservedPaceSpeed(const ExRecord& record) {
  const std::string_view last3f = record.Text(ex::Last3F);
  if (IsBlank(last3f)) return kNoSpeed;
  const auto t = Number(last3f, "上がり3F");
  if (!t.ok()) return t.status();
  const Course course = CourseOf(record);
  // A zero time or an unknown track gives the zero code instead of dividing by zero or using no
  // stretch length.
  if (*t == 0 || course == Course::Neither) return SpeedCode7(0.0f);
  const auto kyori = Number(record.Text(ex::Kyori), "距離");
  if (!kyori.ok()) return kyori.status();
  const auto total = RunTimeTenths(record);
  if (!total.ok()) return total.status();
  // The stretch metres match the numerators of ObservedAgariSpeed: 600 m flat, 200 m hurdle.
  const int64_t stretch = course == Course::Flat ? 600 : 200;
  if (*total == *t)
    return common::Status::InvalidArgument("走破タイム", "走破タイムと上がり3Fが同じで、ペースの時間がありません");
  // One metre per tenth is 10 m/s, which is 36 km/h. For example, 1600 m in 960 tenths with t =
  // 350 gives 1000 / 610 ≈ 1.639, which is about 59.0 km/h.
  const float metres_per_tenth = static_cast<float>(*kyori - stretch) / static_cast<float>(*total - *t);
  const float v = metres_per_tenth * 36.0f;
  return SpeedCode7(v);
}

common::StatusOr<std::string> ObservedSohaSpeed(const ExRecord& record) {
  const std::string_view time = record.Text(ex::RunTime);
  // Unlike the other two functions, a blank time gives the zero code, not seven spaces.
  if (IsBlank(time)) return SpeedCode7(0.0f);
  // The whole RunTime is parsed first so that a non-number fails, and a plain zero is caught
  // before the minutes split.
  const auto whole = Number(time, "走破タイム");
  if (!whole.ok()) return whole.status();
  if (*whole == 0) return SpeedCode7(0.0f);
  const auto kyori = Number(record.Text(ex::Kyori), "距離");
  if (!kyori.ok()) return kyori.status();
  const auto total = RunTimeTenths(record);
  if (!total.ok()) return total.status();
  if (*total == 0)  // "-000" and the like: a number, but no time
    return common::Status::InvalidArgument("走破タイム",
                                           "走破タイム [" + common::Shown(time) + "] は時間ではありません");
  // 1600 m in 960 tenths gives 1.667 m per tenth, which is 60.0 km/h.
  const float metres_per_tenth = static_cast<float>(*kyori) / static_cast<float>(*total);
  const float v = metres_per_tenth * 36.0f;
  return SpeedCode7(v);
}

}  // namespace radadovur::engine
