/*
 * Converts between text and numbers. TextValue reads as much of a leading number as it finds and
 * gives 0 when it finds no digit. WholeNumber needs the whole trimmed text to be a number. Both
 * find the number's end with ScanNumber and hand that span to ParseScanned, which lets strtod read
 * a D exponent. NumberText prints a double in plain positional decimal, and FlooredDecimals builds
 * on it. DayNumber counts a date's days from 1970-01-01 through std::chrono.
 */
#include "common/convert.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace radadovur::common {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Length of the longest prefix of s (from pos) that forms a number; sets has_digits.
size_t ScanNumber(std::string_view s, size_t pos, bool& has_digits) {
  size_t i = pos;
  has_digits = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  while (i < s.size() && IsDigit(s[i])) {
    ++i;
    has_digits = true;
  }
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && IsDigit(s[i])) {
      ++i;
      has_digits = true;
    }
  }
  // An exponent counts only after a digit, and only when a digit follows its optional sign: in
  // "1e+" the scan stops at the 'e', so the length covers just "1", and "2.5D3" scans all five
  // characters.
  if (has_digits && i < s.size() && (s[i] == 'E' || s[i] == 'e' || s[i] == 'D' || s[i] == 'd')) {
    size_t j = i + 1;
    if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
    if (j < s.size() && IsDigit(s[j])) {
      while (j < s.size() && IsDigit(s[j])) ++j;
      i = j;
    }
  }
  return i - pos;
}

double ParseScanned(std::string_view s) {
  std::string t(s);
  for (char& c : t)
    if (c == 'D' || c == 'd') c = 'e';
  return std::strtod(t.c_str(), nullptr);
}

}  // namespace

double TextValue(std::string_view text) {
  size_t pos = 0;
  while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t')) ++pos;
  bool digits = false;
  size_t len = ScanNumber(text, pos, digits);
  // A lone sign or point ("-", ".") has no digits and gives 0, as any non-number does.
  if (!digits) return 0.0;
  return ParseScanned(text.substr(pos, len));
}

std::optional<int64_t> FlooredWhole(double x) {
  // 9.2e18 stays below the int64_t limit of about 9.22e18, so the cast that follows is defined.
  if (!std::isfinite(x) || std::fabs(x) > 9.2e18) return std::nullopt;
  return static_cast<int64_t>(std::floor(x));
}

std::optional<int64_t> WholeNumber(std::string_view text) {
  size_t b = 0, e = text.size();
  while (b < e && text[b] == ' ') ++b;
  while (e > b && text[e - 1] == ' ') --e;
  std::string_view core = text.substr(b, e - b);
  bool digits = false;
  size_t len = ScanNumber(core, 0, digits);
  // Only blanks are trimmed, not tabs: " 12 " gives 12, while "12x" and "\t12" give nullopt.
  if (!digits || len != core.size()) return std::nullopt;
  double v = ParseScanned(core);
  if (!std::isfinite(v) || std::fabs(v) > 9.2e18) return std::nullopt;
  // With the default rounding mode, "2.5" gives 2 and "3.5" gives 4.
  return static_cast<int64_t>(std::nearbyint(v));  // default rounding: half to even
}

std::string NumberText(double value, Precision precision) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";
  const int digits = precision == Precision::Single ? 7 : 15;
  // Rounding through float first makes 0.1 print as 0.1: "%.6e" gives 1.000000e-01, the mantissa
  // "1000000" trims to "1", and exponent -1 gives "0.1".
  if (precision == Precision::Single) value = static_cast<double>(static_cast<float>(value));
  // -0.0 also compares equal here, so a negative zero prints "0" without a sign.
  if (value == 0.0) return "0";
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*e", digits - 1, value);
  // buf: [-]d.dddddde[+-]xx
  std::string s(buf);
  bool negative = s[0] == '-';
  if (negative) s.erase(0, 1);
  size_t epos = s.find('e');
  int exponent = std::atoi(s.c_str() + epos + 1);
  // The point is dropped from the mantissa: "1.234560e+02" gives "1234560", trimmed to "123456",
  // and exponent 2 places the point as "123.456".
  std::string mantissa = s.substr(0, 1) + s.substr(2, epos - 2);
  while (mantissa.size() > 1 && mantissa.back() == '0') mantissa.pop_back();
  std::string out;
  if (exponent < 0) {
    out = "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + mantissa;
  } else if (static_cast<size_t>(exponent) + 1 >= mantissa.size()) {
    out = mantissa + std::string(static_cast<size_t>(exponent) + 1 - mantissa.size(), '0');
  } else {
    out = mantissa.substr(0, static_cast<size_t>(exponent) + 1) + "." +
          mantissa.substr(static_cast<size_t>(exponent) + 1);
  }
  return negative ? "-" + out : out;
}

std::string FlooredDecimals(float value, int places) {
  float scale = 1.0f;
  // places is held to 0..6; a negative count leaves scale at 1.
  for (int i = 0; i < places && i < 6; ++i) scale *= 10.0f;
  const float product = value * scale;
  // floor of a float over a float is a float, so the float overload of NumberText applies, with 7
  // significant digits.
  return NumberText(std::floor(product) / scale);
}

std::string SignedText(int64_t value) { return value < 0 ? std::to_string(value) : " " + std::to_string(value); }

std::optional<int64_t> DayNumber(std::string_view yyyymmdd) {
  // Only eight ASCII digits get past this, so the stoi calls below cannot throw.
  if (yyyymmdd.size() != 8 || yyyymmdd.find_first_not_of("0123456789") != std::string_view::npos) return std::nullopt;
  const auto n = [&](size_t at, size_t len) { return std::stoi(std::string(yyyymmdd.substr(at, len))); };
  const std::chrono::year_month_day day{std::chrono::year{n(0, 4)}, std::chrono::month{static_cast<unsigned>(n(4, 2))},
                                        std::chrono::day{static_cast<unsigned>(n(6, 2))}};
  // ok() rejects an impossible date such as 20240230 or month 13.
  if (!day.ok()) return std::nullopt;
  // sys_days counts from 1970-01-01, so "19700102" gives 1.
  return std::chrono::sys_days{day}.time_since_epoch().count();
}

}  // namespace radadovur::common
