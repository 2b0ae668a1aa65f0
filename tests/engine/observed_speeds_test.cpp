/*
 * Builds records with a track code, distance, run time and last 3F, runs the three observed-speed
 * readers on each, and compares each result with an expected seven-digit code or expects a
 * failure. Check puts all three readers through one record and then confirms that reading left its
 * bytes untouched. The tables cover flat and hurdle tracks, zero and blank times, tracks that give
 * no agari or pace, clamping at 9999999, and text that is not a number.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/observed_speeds.h"

namespace radadovur::engine {
namespace {

// Sentinel for an expected code: the reader must return an error, with a non-empty message,
// instead of a code.
constexpr const char* kFails = "fails";

struct TimedRun {
  const char* name;
  const char* track;
  const char* kyori;
  const char* run_time;
  const char* last3f;
  const char* agari;
  const char* pace;
  const char* soha;
};

// Times are in tenths of a second, and codes are km/h with five decimals cut off rather than
// rounded: 600 m in 34.5 s is 62.608695 km/h, so agari reads 6260869, not 6260870.
void Check(const TimedRun& run) {
  ExRecord r;
  r.SetText(ex::TrackCode, run.track);
  r.SetText(ex::Kyori, run.kyori);
  r.SetText(ex::RunTime, run.run_time);
  r.SetText(ex::Last3F, run.last3f);
  const std::string before = r.bytes();
  const struct {
    const char* speed;
    common::StatusOr<std::string> (*fn)(const ExRecord&);
    const char* expected;
  } speeds[] = {{"agari", ObservedAgariSpeed, run.agari},
                {"pace", ObservedPaceSpeed, run.pace},
                {"soha", ObservedSohaSpeed, run.soha}};
  for (const auto& s : speeds) {
    const auto code = s.fn(r);
    if (std::string(s.expected) == kFails) {
      EXPECT_FALSE(code.ok()) << run.name << " " << s.speed << ": " << code.value_or("");
      EXPECT_FALSE(code.status().ToString().empty()) << run.name << " " << s.speed;
    } else {
      // On failure, value_or puts the status text into the compared value, so the mismatch report
      // shows why the reader failed.
      EXPECT_EQ(code.value_or("(failed: " + code.status().ToString() + ")"), s.expected) << run.name << " " << s.speed;
    }
  }
  EXPECT_EQ(r.bytes(), before) << run.name;  // reading a record changes nothing
}

TEST(ObservedSpeeds, FlatAndHurdleRuns) {
  // Hurdle rows: 13.8 s per 200 m is 52.17391 km/h; the pace is 2800 m in 200.0 - 13.8 = 186.2 s,
  // or 54.13533 km/h; and 3000 m in 200.0 s is 54 km/h.
  const TimedRun runs[] = {
      // 600 m in 34.5 s; the rest, 1000 m, in 60.0 s; 1600 m in 94.5 s.
      {"flat mile", "17", "1600", "1345", "345", "6260869", "6000000", "6095238"},
      {"dirt", "24", "2000", "2003", "339", "6371681", "5833333", "5985037"},
      // Hurdle: Last3F is the average furlong; the pace runs to the last 200 m.
      {"hurdle", "54", "3000", "3200", "138", "5217391", "5413533", "5400000"},
      {"hurdle 51", "51", "3000", "3200", "138", "5217391", "5413533", "5400000"},
      {"hurdle 59", "59", "3000", "3200", "138", "5217391", "5413533", "5400000"},
      {"flat 01", "01", "1600", "1345", "345", "6260869", "6000000", "6095238"},
      {"flat 29", "29", "1600", "1345", "345", "6260869", "6000000", "6095238"},
      // In single precision 1000 / 568 × 36 is 63.38027..., in double 63.38028...
      {"single precision", "17", "1600", "1345", "377", "5729442", "6338027", "6095238"},
  };
  for (const auto& run : runs) Check(run);
}

TEST(ObservedSpeeds, MissingTimesAndOtherTracks) {
  // A run time of 0000 zeroes pace and soha, and agari too when the last 3F is 000; a blank last
  // 3F blanks agari and pace; tracks 00, 30, 50 and blank zero agari and pace while soha is still
  // worked out.
  const TimedRun runs[] = {
      {"this week's entry", "17", "1600", "0000", "000", "0000000", "0000000", "0000000"},
      {"no last 3F", "17", "1600", "1345", "   ", "       ", "       ", "6095238"},
      {"no time at all", "17", "1600", "    ", "   ", "       ", "       ", "0000000"},
      {"no run time", "17", "1600", "0000", "345", "6260869", "0000000", "0000000"},
      {"track 00", "00", "1600", "1345", "345", "0000000", "0000000", "6095238"},
      {"track 30", "30", "1600", "1345", "345", "0000000", "0000000", "6095238"},
      {"track 50", "50", "3000", "3200", "138", "0000000", "0000000", "5400000"},
      {"no track", "  ", "1600", "1345", "345", "0000000", "0000000", "6095238"},
  };
  for (const auto& run : runs) Check(run);
}

TEST(ObservedSpeeds, OutOfRangeSpeedsAreClampedAndBadNumbersFail) {
  // Run time 0300 is 30.0 s and 0500 is 50.0 s, so soha is 192 and 115.2 km/h; 0345 equals the
  // last 3F and leaves zero seconds for the pace, which fails, while 1600 m in 34.5 s, about 167
  // km/h, clamps.
  const TimedRun runs[] = {
      // The run time is shorter than the last 600 m: a negative pace reads 0, not 95 km/h.
      {"negative pace", "17", "1600", "0300", "345", "6260869", "0000000", "9999999"},
      // 232 km/h of pace and 115.2 km/h over the race are beyond the code's 99.99999.
      {"too fast", "17", "1600", "0500", "345", "6260869", "9999999", "9999999"},
      {"last 3F not a number", "17", "1600", "1345", "3a5", kFails, kFails, "6095238"},
      {"distance missing", "17", "    ", "1345", "345", "6260869", kFails, kFails},
      {"run time not a number", "17", "1600", "1x45", "345", "6260869", kFails, kFails},
      {"pace over no time", "17", "1600", "0345", "345", "6260869", kFails, "9999999"},
  };
  for (const auto& run : runs) Check(run);
}

}  // namespace
}  // namespace radadovur::engine
