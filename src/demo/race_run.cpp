/*
 * Simulates one demo race from a drawn field to its result. DrawField creates runners with a
 * hidden strength (`truth`) and a running style. PriceRace turns strength into market shares, odds
 * and popularity ranks. RunRace draws the finishing order, a winner's time split into 200 m
 * sections, each finisher's gap, margin code and closing times, and corner positions. MakeDeadHeat
 * then rewrites a run race so two neighbouring finishers tie. Runners are indexed throughout by
 * umaban − 1. RunRace draws the going itself while `weather` is still '0', and MakeDeadHeat needs
 * `run`, which only RunRace sets.
 */
#include "demo/race_run.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace radadovur::demo {
namespace {

// Margin code of a gap in tenths of a second to the horse in front.
std::string MarginCode(int gap, Rng& rng) {
  // A gap of zero or less picks one of three codes at random. Every code is three characters,
  // padded with blanks. For example, a gap of 7 gives "312" or "4  " with even odds, and any gap
  // above 17 gives "Z  ".
  if (gap <= 0) return std::array<const char*, 3>{"H  ", "A  ", "K  "}[static_cast<size_t>(rng.Below(3))];
  if (gap == 1) return rng.Percent(50) ? " 12" : " 34";
  if (gap == 2) return rng.Percent(50) ? "1  " : "114";
  if (gap == 3) return rng.Percent(50) ? "112" : "134";
  if (gap == 4) return "2  ";
  if (gap == 5) return "212";
  if (gap == 6) return "3  ";
  if (gap <= 8) return rng.Percent(50) ? "312" : "4  ";
  if (gap <= 10) return "5  ";
  if (gap <= 13) return rng.Percent(50) ? "6  " : "7  ";
  if (gap <= 17) return std::array<const char*, 3>{"8  ", "9  ", "10 "}[static_cast<size_t>(rng.Below(3))];
  return "Z  ";
}

// With r from Below(100), r below 28 gives a gap of 0, below 62 gives 1–2, below 84 gives 3–5,
// below 96 gives 6–10, and anything else gives 11–25.
int GapTenths(Rng& rng, bool jump) {
  const int r = rng.Below(100);
  int gap = r < 28   ? 0
            : r < 62 ? rng.Range(1, 2)
            : r < 84 ? rng.Range(3, 5)
            : r < 96 ? rng.Range(6, 10)
                     : rng.Range(11, 25);
  // Hurdle gaps are doubled and jittered, so a drawn 4 becomes 8 plus Below(3).
  if (jump) gap = gap * 2 + rng.Below(3);
  return gap;
}

// Winner's speed in km/h.
double WinnerSpeed(const Race& race, Rng& rng) {
  // A base line per surface falls with distance, and the going is then applied. Turf at 1600 m
  // starts at 62.6 − 2.4·0.4 = 61.64, and going '3' takes 1.3 off to give 60.34. The going
  // character indexes a five-entry table, so it must lie in '0'..'4'.
  const RaceSpec& s = race.spec;
  const double d = s.distance;
  double v;
  if (s.surface == Surface::Turf) {
    v = 62.6 - 2.4 * (d - 1200) / 1000;
    v -= std::array<double, 5>{0, 0, 0.6, 1.3, 2.0}[static_cast<size_t>(race.turf_going - '0')];
  } else if (s.surface == Surface::Dirt) {
    // Dirt is floored at 55 before the going, and a wetter dirt going makes the race faster, not
    // slower.
    v = std::max(55.0, 60.4 - 3.0 * (d - 1200) / 1000);
    v += std::array<double, 5>{0, 0, 0.4, 0.7, 0.9}[static_cast<size_t>(race.dirt_going - '0')];
  } else {
    // The remaining surface (hurdles) is based on 3000 m and uses the turf going.
    v = 55.0 - 1.5 * (d - 3000) / 1000;
    v -= std::array<double, 5>{0, 0, 0.4, 0.8, 1.2}[static_cast<size_t>(race.turf_going - '0')];
  }
  // Class adds 0.2 per level, capped at level 7 (+1.4).
  v += 0.2 * std::min(s.level, 7);
  if (s.ages == Ages::Two) v -= 0.8;
  v += (rng.Unit() - 0.5) * 1.2;
  return v;
}

// `total` is in tenths of a second. For hurdles no sections are made, only a time per mile: 2000
// tenths over 3000 m gives lround(2000·1609/3000) = 1073.
void MakeLaps(Race& race, Rng& rng, int total) {
  const int d = race.spec.distance;
  // Cleared first so that running the race again does not append to the old sections.
  race.laps.clear();
  if (race.spec.surface == Surface::Hurdle) {
    const int mile = static_cast<int>(std::lround(total * 1609.0 / d));
    race.hurdle_mile = mile;
    return;
  }
  // A distance ending in 100, such as 1700 m, gets a leading 100 m piece (weight 0.55) plus eight
  // 200 m sections, so n = 9.
  const bool piece = d % 200 == 100;
  const int n = d / 200 + (piece ? 1 : 0);
  std::vector<double> shape(static_cast<size_t>(n));
  // Turf races quicken over the last three furlongs; dirt races slow down at the end.
  const bool turf = race.spec.surface == Surface::Turf;
  const std::array<double, 3> finish =
      turf ? std::array<double, 3>{0.95, 0.94, 0.97} : std::array<double, 3>{1.0, 1.01, 1.04};
  for (int i = 0; i < n; ++i) {
    double w = (turf ? 1.04 : 0.99) + (rng.Unit() - 0.5) * 0.05;
    if (i == 0) w = piece ? 0.55 : 1.05;
    if (i == 1) w = 0.93;
    // The last three sections take the surface's finish profile. `i >= 2` keeps the first two
    // weights when n < 5. With n = 4, section 1 stays 0.93 and sections 2 and 3 take finish[1] and
    // finish[2].
    if (i >= n - 3 && i >= 2) w = finish[static_cast<size_t>(i - (n - 3))] + (rng.Unit() - 0.5) * 0.03;
    shape[static_cast<size_t>(i)] = w;
  }
  const double sum = std::accumulate(shape.begin(), shape.end(), 0.0);
  int used = 0;
  for (int i = 0; i < n; ++i) {
    const int lap = static_cast<int>(std::lround(total * shape[static_cast<size_t>(i)] / sum));
    race.laps.push_back(lap);
    used += lap;
  }
  // Rounding each share can leave the sum a few tenths off. The difference is added to the middle
  // section so that the sections sum exactly to `total`.
  race.laps[static_cast<size_t>(n / 2)] += total - used;
  auto sum_of = [&](int from, int count) {
    int s = 0;
    // Sections past the last one are skipped. A negative start is read as section 0.
    for (int i = from; i < from + count && i < n; ++i) s += race.laps[static_cast<size_t>(std::max(i, 0))];
    return s;
  };
  // In a race with a leading 100 m piece, first3f covers 100 + 200 + 200 m.
  race.first3f = sum_of(0, 3);
  race.first4f = sum_of(0, 4);
  race.last3f = sum_of(n - 3, 3);
  race.last4f = sum_of(n - 4, 4);
}

// Corners passed: none on a straight course, the last two in a sprint, else all four.
std::vector<int> CornersOf(const RaceSpec& s) {
  // Returns no corners for track "10".
  if (s.track == "10") return {};
  // Flat races up to 1400 m pass only corners 3 and 4. Hurdle races always pass all four.
  if (s.surface != Surface::Hurdle && s.distance <= 1400) return {3, 4};
  return {1, 2, 3, 4};
}

// Horse numbers are joined with "-" (35%) or "," between them, for example "3,7-1". The text is
// cut to 70 characters.
std::string PassingText(const std::vector<int>& umabans, Rng& rng) {
  std::string text;
  for (size_t i = 0; i < umabans.size(); ++i) {
    if (i > 0) text += rng.Percent(35) ? "-" : ",";
    text += std::to_string(umabans[i]);
  }
  return text.substr(0, 70);
}

}  // namespace

int WakubanOf(int umaban, int n) {
  // Up to eight runners, each horse has its own bracket.
  if (n <= 8) return umaban;
  // Brackets 1..k hold one horse, the rest two (three in brackets 8, or 7 and 8, of 17 and 18).
  std::array<int, 9> size{};
  for (int b = 1; b <= 8; ++b) size[static_cast<size_t>(b)] = 1;
  int extra = n - 8;
  // Extra horses go to brackets from 8 downward and wrap from 1 back to 8. With n = 10, brackets 8
  // and 7 hold two each, so umabans 7–8 are bracket 7 and 9–10 are bracket 8.
  for (int b = 8; extra > 0; b = b == 1 ? 8 : b - 1, --extra) ++size[static_cast<size_t>(b)];
  int first = 1;
  for (int b = 1; b <= 8; ++b) {
    if (umaban < first + size[static_cast<size_t>(b)]) return b;
    first += size[static_cast<size_t>(b)];
  }
  // Reached only by an umaban beyond the field size.
  return 8;
}

void DrawField(Race& race, Rng& rng, int n) {
  // Replaces any previous runners with n default ones.
  race.runners.assign(static_cast<size_t>(n), Runner{});
  for (int u = 1; u <= n; ++u) {
    Runner& r = race.runners[static_cast<size_t>(u - 1)];
    r.umaban = u;
    r.wakuban = WakubanOf(u, n);
    // The strength is exp of a value in about ±1.5, so roughly 0.22 to 4.5. It serves as a
    // relative weight, not a probability.
    r.truth = std::exp((rng.Unit() - 0.5) * 3.0);
    // Style lies in the unit range. A low style sorts toward the front at the early corners in
    // RunRace.
    r.style = rng.Unit();
  }
}

void PriceRace(Race& race, Rng& rng) {
  double total = 0;
  for (auto& r : race.runners) {
    // Each share is the strength times noise of exp(±0.25). Scratched runners get 0, so they drop
    // out of the total.
    r.market = r.scratched ? 0 : r.truth * std::exp((rng.Unit() - 0.5) * 0.5);
    total += r.market;
  }
  for (auto& r : race.runners) {
    // After this, the shares of runners still in the race sum to 1.
    r.market /= total;
    // For example, a share of 0.25 gives 8/0.25 = 32. Odds are capped between 10 and 9999.
    r.odds = r.scratched ? 0 : std::clamp(static_cast<int>(8.0 / r.market), 10, 9999);
  }
  std::vector<int> ranked;
  for (auto& r : race.runners)
    if (!r.scratched) ranked.push_back(r.umaban);
  // Popularity 1 goes to the largest share. The stable sort ranks equal shares by umaban.
  std::stable_sort(ranked.begin(), ranked.end(), [&](int a, int b) {
    return race.runners[static_cast<size_t>(a - 1)].market > race.runners[static_cast<size_t>(b - 1)].market;
  });
  for (size_t i = 0; i < ranked.size(); ++i)
    race.runners[static_cast<size_t>(ranked[i] - 1)].popularity = static_cast<int>(i) + 1;
}

void DrawGoing(Race& race, Rng& rng) {
  // Weather index 0–3 with weights 50/30/10/10, stored as '1'..'4'. Indexes 2 and 3 count as wet.
  const int w = rng.Weighted({50, 30, 10, 10});
  race.weather = static_cast<char>('1' + w);
  const bool wet = w >= 2;
  auto going = [&](int dry_good) {
    // A wet day gives going '2'..'4'. A dry day gives '1' with the given percent (turf 85, dirt
    // 70) and '2' otherwise.
    if (wet) return static_cast<char>('2' + rng.Below(3));
    return rng.Percent(dry_good) ? '1' : '2';
  };
  race.turf_going = going(85);
  race.dirt_going = going(70);
}

void RunRace(Race& race, Rng& rng, bool may_fail) {
  const RaceSpec& s = race.spec;
  const bool jump = s.surface == Surface::Hurdle;
  // '0' means no weather has been drawn yet. A weather already set, as RunWeek does per racecourse
  // and day, is kept.
  if (race.weather == '0') DrawGoing(race, rng);
  // Placings: draw the winner by weight among those left, then the next, and so on.
  std::vector<int> left;
  for (const auto& r : race.runners)
    if (!r.scratched) left.push_back(r.umaban);
  race.order.clear();
  // Weighted drawing without replacement: with strengths 1 and 3 left, the second horse wins the
  // draw with probability 3/4.
  while (!left.empty()) {
    double total = 0;
    for (int u : left) total += race.runners[static_cast<size_t>(u - 1)].truth;
    double x = rng.Unit() * total;
    // Defaults to the last horse in case rounding leaves x non-negative after every subtraction.
    size_t pick = left.size() - 1;
    for (size_t i = 0; i < left.size(); ++i) {
      x -= race.runners[static_cast<size_t>(left[i] - 1)].truth;
      if (x < 0) {
        pick = i;
        break;
      }
    }
    race.order.push_back(left[pick]);
    left.erase(left.begin() + static_cast<std::ptrdiff_t>(pick));
  }
  // With more than five finishers and `may_fail` set, 4% of races lose their last finisher. It is
  // marked abnormal and gets no finish, time or margin.
  if (may_fail && race.order.size() > 5 && rng.Percent(4)) {
    Runner& out = race.runners[static_cast<size_t>(race.order.back() - 1)];
    out.abnormal = true;
    race.order.pop_back();
  }

  // Distance over speed in km/h, times 36, gives tenths of a second: 1600 m at 60 km/h gives 960,
  // which is 96.0 s.
  const int total = static_cast<int>(std::lround(s.distance / WinnerSpeed(race, rng) * 36.0));
  MakeLaps(race, rng, total);
  // Hurdle races have no sections, so their closing times are not built from the race's last3f.
  const int race_last3f = jump ? 0 : race.last3f;
  const int n = static_cast<int>(race.order.size());
  int time = total;
  int previous_gap = 0;
  for (int place = 1; place <= n; ++place) {
    Runner& r = race.runners[static_cast<size_t>(race.order[static_cast<size_t>(place - 1)] - 1)];
    const int gap = place == 1 ? 0 : GapTenths(rng, jump);
    // Times are cumulative, so each finisher is behind the winner by the sum of the gaps above it.
    time += gap;
    r.finish = place;
    r.time = time;
    r.margin = place == 1 ? "   " : MarginCode(gap, rng);
    r.time_diff = time - total;
    if (place == 2) previous_gap = gap;
    if (jump) {
      // For hurdles, this is the runner's average time per 200 m: 2000 tenths over 3000 m gives
      // 133.
      r.last3f = static_cast<int>(std::lround(time * 200.0 / s.distance));
      r.last4f = 0;
    } else {
      // Adds 35% of the time lost to the winner, a style term truncated toward zero (style 0.9
      // gives +3), and noise of −4..6. The result is then kept within 12 under to 40 over the
      // race's value.
      const int own =
          race_last3f + (time - total) * 35 / 100 + static_cast<int>((0.5 - r.style) * -8.0) + rng.Range(-4, 6);
      r.last3f = std::clamp(own, race_last3f - 12, race_last3f + 40);
      // Keeps the race's gap between last4f and last3f, plus or minus 3.
      r.last4f = r.last3f + (race.last4f - race.last3f) + rng.Range(-3, 3);
    }
  }
  if (n > 0) race.runners[static_cast<size_t>(race.order[0] - 1)].time_diff = -previous_gap;

  // Corner positions: early on by running style, later more and more by the final placing.
  const std::vector<int> corners = CornersOf(s);
  race.passing = {};
  race.passing_corner = {};
  std::vector<int> running;
  for (const auto& r : race.runners)
    if (!r.scratched) running.push_back(r.umaban);
  for (size_t c = 0; c < corners.size(); ++c) {
    // The weight on the final placing grows corner by corner: 0.2, 0.4, 0.6 and 0.8 for four
    // corners, or 1/3 and 2/3 for two.
    const double w = static_cast<double>(c + 1) / static_cast<double>(corners.size() + 1);
    std::vector<std::pair<double, int>> score;
    for (int u : running) {
      const Runner& r = race.runners[static_cast<size_t>(u - 1)];
      // Placing is scaled from 0 for the winner to 1 for the last finisher. A runner without a
      // finish, such as an abnormal one, counts as last.
      const double fin = r.finish > 0 ? static_cast<double>(r.finish - 1) / std::max(1, n - 1) : 1.0;
      score.push_back({r.style * (1 - w) + fin * w + (rng.Unit() - 0.5) * 0.2, u});
    }
    // The lowest score leads. Equal scores fall back to the lower umaban.
    std::sort(score.begin(), score.end());
    std::vector<int> in_order;
    for (size_t i = 0; i < score.size(); ++i) {
      // `corners` is indexed by corner number − 1, while `passing` is indexed by the order in
      // which corners are passed.
      race.runners[static_cast<size_t>(score[i].second - 1)].corners[static_cast<size_t>(corners[c] - 1)] =
          static_cast<int>(i) + 1;
      in_order.push_back(score[i].second);
    }
    race.passing[c] = PassingText(in_order, rng);
    race.passing_corner[c] = corners[c];
  }
  for (int u : running) {
    Runner& r = race.runners[static_cast<size_t>(u - 1)];
    // Position at the first corner passed, or the finish on a straight course, sets the style
    // code.
    const int first = corners.empty() ? r.finish : r.corners[static_cast<size_t>(corners[0] - 1)];
    const double f = static_cast<double>(std::max(first, 1)) / std::max<size_t>(running.size(), 1);
    // Relative position ≤ 0.1 gives 1, ≤ 0.4 gives 2, ≤ 0.75 gives 3, and the rest give 4. With 16
    // runners, 5th gives 0.3125, which is code 2.
    r.style_code = f <= 0.1 ? 1 : f <= 0.4 ? 2 : f <= 0.75 ? 3 : 4;
  }
  race.run = true;
}

bool MakeDeadHeat(Race& race, int place) {
  // `place` is a 1-based position in `order`, and a finisher must follow it. Otherwise nothing
  // changes and the function returns false.
  if (!race.run || place < 1 || static_cast<size_t>(place) + 1 > race.order.size()) return false;
  auto runner = [&](size_t i) -> Runner& { return race.runners[static_cast<size_t>(race.order[i] - 1)]; };
  Runner& ahead = runner(static_cast<size_t>(place - 1));
  Runner& tied = runner(static_cast<size_t>(place));
  const int gap = tied.time - ahead.time;
  // The tied horse shares the place, and later finishers keep their own numbers, giving for
  // example 1, 1, 3.
  tied.finish = ahead.finish;
  tied.time = ahead.time;
  tied.margin = "D  ";
  tied.last3f = ahead.last3f;
  tied.last4f = ahead.last4f;
  if (place == 1) {
    // Neither winner is ahead of the other.
    ahead.time_diff = 0;
    tied.time_diff = 0;
  } else {
    tied.time_diff = ahead.time_diff;
  }
  // Everyone behind moves up by the removed gap. With times 960, 963 and 965, a tie at place 1
  // gives 960, 960 and 962.
  for (size_t i = static_cast<size_t>(place) + 1; i < race.order.size(); ++i) {
    Runner& r = runner(i);
    r.time -= gap;
    r.time_diff -= gap;
  }
  return true;
}

}  // namespace radadovur::demo
