/*
 * Formats a file's modification time in local time as the program's date text, reads the date back
 * from the front of such text, and counts calendar days between dates with std::chrono.
 */
#include "common/file_date.h"

#include <cstdio>
#include <ctime>

#include "common/env.h"

namespace radadovur::common {
namespace {

std::optional<std::tm> LocalTime(std::time_t t) {
  std::tm tm{};
  // localtime_r writes into this call's own tm, not a shared buffer; a time it cannot convert
  // gives nullopt.
  if (!::localtime_r(&t, &tm)) return std::nullopt;
  return tm;
}

bool Digits(std::string_view text) {
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return !text.empty();
}

int Number(std::string_view digits) {
  int n = 0;
  for (char c : digits) n = n * 10 + (c - '0');
  return n;
}

}  // namespace

StatusOr<std::string> FileDateTimeText(const Env& env, const std::string& path) {
  const auto look = env.Look(path);
  if (!look.ok()) return look.status();
  if (look->missing()) return Status::NotFound(path);
  const auto tm = LocalTime(look->modified.tv_sec);
  if (!tm) return Status::Corruption(path, Shown(path) + " の日付が読めません");
  char text[64];
  // Month and day are zero-padded, the hour is not: 9:05 on 29 July 2024 gives "2024/07/29
  // 9:05:00".
  std::snprintf(text, sizeof text, "%04d/%02d/%02d %d:%02d:%02d", tm->tm_year + 1900, tm->tm_mon + 1, tm->tm_mday,
                tm->tm_hour, tm->tm_min, tm->tm_sec);
  return std::string(text);
}

std::optional<std::chrono::year_month_day> DatePartOf(std::string_view date_time_text) {
  if (date_time_text.size() < 10) return std::nullopt;
  const std::string_view date = date_time_text.substr(0, 10);
  if (date[4] != '/' || date[7] != '/') return std::nullopt;
  const auto y = date.substr(0, 4), m = date.substr(5, 2), d = date.substr(8, 2);
  if (!Digits(y) || !Digits(m) || !Digits(d)) return std::nullopt;
  const std::chrono::year_month_day ymd{std::chrono::year(Number(y)), std::chrono::month(Number(m)),
                                        std::chrono::day(Number(d))};
  // Rejects well-formed but impossible dates such as "2024/02/30" or month 13.
  if (!ymd.ok()) return std::nullopt;
  return ymd;
}

std::chrono::year_month_day LocalToday() {
  const auto tm = LocalTime(std::time(nullptr));
  // Without a local time, today's date on the system clock (UTC) is used.
  if (!tm) return std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now());
  return std::chrono::year_month_day{std::chrono::year(tm->tm_year + 1900),
                                     std::chrono::month(static_cast<unsigned>(tm->tm_mon + 1)),
                                     std::chrono::day(static_cast<unsigned>(tm->tm_mday))};
}

int DaysBetween(std::chrono::year_month_day from, std::chrono::year_month_day to) {
  // Whole days between day counts, e.g. 2024/02/28 to 2024/03/01 gives 2 in a leap year.
  return static_cast<int>((std::chrono::sys_days(to) - std::chrono::sys_days(from)).count());
}

}  // namespace radadovur::common
