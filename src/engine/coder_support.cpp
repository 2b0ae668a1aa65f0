/*
 * Shared helpers for the factor coders: choosing the earlier run an item compares with, reading a
 * run's fields as numbers or day numbers, taking the log figure, and writing numbers into codes.
 * Every reading that can fail returns a Status built by CoderFailure, which names the item through
 * ExItemName and the run by its race id. The only state is the constant item-name table.
 */
#include "engine/coder_support.h"

#include <cmath>
#include <cstdio>
#include <optional>

#include "common/convert.h"
#include "engine/layout_ex.h"
#include "engine/stats_lookup.h"

namespace radadovur::engine {

// For n = 2 the fallback is run 1, since n - 2 would name a record 0 that does not exist; e.g. n =
// 5 with run 4's code "1" gives run 3.
int EarlierRun(const CoderContext& context, int n) {
  if (context.Run(n - 1).Text(ex::AbnormalityCode) == "0") return n - 1;
  return n == 2 ? 1 : n - 2;
}

namespace {

// The items a failure text can name, as a user knows them; the layout's names are the code's own.
struct ItemName {
  jvdata::Field field;
  std::string_view name;
};
// Matched by offset and width, not by identity, so any field with the same placement gets the same
// name.
constexpr ItemName kItemNames[] = {
    {ex::CreatedDate, "データ作成年月日"},
    {ex::Year, "開催年"},
    {ex::MonthDay, "開催月日"},
    {ex::VenueCode, "競馬場コード"},
    {ex::Kaiji, "開催回"},
    {ex::Nichiji, "開催日目"},
    {ex::RaceNum, "レース番号"},
    {ex::Wakuban, "枠番"},
    {ex::Umaban, "馬番"},
    {ex::KettoNum, "血統登録番号"},
    {ex::WeekdayCode, "曜日コード"},
    {ex::Futanjuryou, "負担重量"},
    {ex::Bataijuu, "馬体重"},
    {ex::AbnormalityCode, "異常区分コード"},
    {ex::FinalOrder, "確定着順"},
    {ex::RunTime, "走破タイム"},
    {ex::WinOdds, "単勝オッズ"},
    {ex::Honshokin, "本賞金"},
    {ex::TimeDiff, "タイム差"},
    {ex::Kyori, "距離"},
    {ex::TrackCode, "トラックコード"},
    {ex::ShussoTosu, "出走頭数"},
};

}  // namespace

std::string ExItemName(const jvdata::Field& field) {
  for (const ItemName& item : kItemNames)
    if (item.field.offset == field.offset && item.field.width == field.width) return std::string(item.name);
  // A field missing from the table is still located for the user, by its offset.
  return "位置 " + std::to_string(field.offset) + " の項目";
}

common::Status CoderFailure(const CoderContext& context, int run, std::string_view what, std::string_view why) {
  const ExRecord& record = context.Run(run);
  // The race id is Year, MonthDay, VenueCode and RaceNum run together, shown through
  // common::Shown.
  std::string race(record.Text(ex::Year));
  race += record.Text(ex::MonthDay);
  race += record.Text(ex::VenueCode);
  race += record.Text(ex::RaceNum);
  std::string text = "過去走 " + std::to_string(run) + "（レース " + common::Shown(race) + "）の" + std::string(what) +
                     ": " + std::string(why);
  return common::Status::InvalidArgument(std::string(what), std::move(text));
}

double ValueOf(const ExRecord& record, const jvdata::Field& field, uint32_t i) {
  return common::TextValue(record.Text(field, i));
}

common::Status WholeNumberOfText(const CoderContext& context, int run, std::string_view what, std::string_view text,
                                 int64_t& out) {
  const auto value = common::WholeNumber(text);
  if (!value) return CoderFailure(context, run, what, "\"" + common::Shown(text) + "\" は整数ではありません");
  out = *value;
  return common::Status::OK();
}

common::Status WholeNumberOf(const CoderContext& context, int run, const jvdata::Field& field, int64_t& out,
                             uint32_t i) {
  const std::string_view text = context.Run(run).Text(field, i);
  if (const auto value = common::WholeNumber(text)) {  // the common case without building a name
    out = *value;
    return common::Status::OK();
  }
  // Only a failing text pays for the table search in ExItemName.
  return WholeNumberOfText(context, run, ExItemName(field), text, out);
}

common::Status TrackNumberOf(const CoderContext& context, int run, int64_t& out) {
  return WholeNumberOf(context, run, ex::TrackCode, out);
}

common::Status DayNumberOf(const CoderContext& context, int run, std::string_view what, std::string_view yyyymmdd,
                           int64_t& out) {
  const std::optional<int64_t> day = common::DayNumber(yyyymmdd);
  if (!day) return CoderFailure(context, run, what, "\"" + common::Shown(yyyymmdd) + "\" は日付ではありません");
  out = *day;
  return common::Status::OK();
}

common::Status RaceDayNumberOf(const CoderContext& context, int run, int64_t& out) {
  const ExRecord& record = context.Run(run);
  std::string date(record.Text(ex::Year));
  date += record.Text(ex::MonthDay);
  // Year followed by MonthDay forms the 8-digit YYYYMMDD that DayNumberOf expects.
  return DayNumberOf(context, run, "レース日付", date, out);
}

// value_or(0) turns a NaN or a value beyond int64_t into 0 instead of a failure.
int64_t Floor(double x) { return common::FlooredWhole(x).value_or(0); }

common::Status LogFigureOf(const CoderContext& context, int run, std::string_view what, double x, int64_t& out) {
  // LogFigure gives no value when x is not above 0, which becomes a coder failure naming `what`.
  const auto figure = LogFigure(x);
  if (!figure)
    return CoderFailure(context, run, what, common::NumberText(x) + " は 0 より大きくないため対数を取れません");
  out = *figure;
  return common::Status::OK();
}

std::string NumberCode(int64_t value) { return std::to_string(value); }

std::string LastDigits(int64_t value, int digits) {
  int64_t modulus = 1;
  // The modulus is 10 to the power `digits`: for 12345 and 4 it is 10000, leaving 2345.
  for (int i = 0; i < digits; ++i) modulus *= 10;
  char buf[32];
  // The width `*` pads the remainder with zeros to `digits` places, so 123 with 4 gives "0123".
  std::snprintf(buf, sizeof buf, "%0*lld", digits, static_cast<long long>(value % modulus));
  return buf;
}

}  // namespace radadovur::engine
