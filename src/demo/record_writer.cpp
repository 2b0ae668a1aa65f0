/*
 * Builds fixed-length delivered records in CP932. The constructor starts from a blank record of
 * the layout's length, with every repetition of the type's full-width fields pre-padded. Every
 * setter ends in Bytes, which cuts the input at a character boundary and pads the remainder.
 * Padding uses ideographic spaces when the field is on the type's wide list, matched by offset and
 * width, and blanks otherwise. Text converts UTF-8 first, Num zero-pads, and Fill repeats one
 * character.
 */
#include "demo/record_writer.h"

#include <algorithm>
#include <cstdio>
#include <span>
#include <stdexcept>

#include "common/cp932.h"
#include "jvdata/layout_ks.h"
#include "jvdata/layout_ra.h"
#include "jvdata/layout_se.h"
#include "jvdata/layout_um.h"

namespace radadovur::demo {
namespace {
// In CP932, a byte in these ranges starts a two-byte character.
bool IsLeadByte(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

constexpr std::string_view kIdeographicSpace = "\x81\x40";

// The full-width text fields of each record type the demo writes: JV-Data pads them with
// ideographic spaces, and an empty one is all ideographic spaces. The half-width fields (kana
// and Latin names) and the reserved ones stay blank.
namespace ra = jvdata::ra;
namespace se = jvdata::se;
namespace um = jvdata::um;
namespace ks = jvdata::ks;
constexpr jvdata::Field kRaceWide[] = {ra::RaceName,       ra::RaceSubtitle,   ra::RaceNameParen, ra::RaceShortName10,
                                       ra::RaceShortName6, ra::RaceShortName3, ra::ConditionName};
constexpr jvdata::Field kEntryWide[] = {
    se::HorseName,       se::TrainerName,           se::OwnerName, se::Silks, se::KishuName,
    se::KishuNameBefore, se::PlacedHorses_HorseName};
constexpr jvdata::Field kHorseWide[] = {um::HorseName,   um::Pedigree_AncestorName, um::TrainerName, um::InvitationArea,
                                        um::BreederName, um::ProductionArea,        um::OwnerName};
constexpr jvdata::Field kJockeyWide[] = {ks::KishuFullName,
                                         ks::KishuShortName,
                                         ks::KishuInvitationArea,
                                         ks::AffiliatedTrainerName,
                                         ks::FirstRides_HorseName,
                                         ks::FirstWins_HorseName,
                                         ks::RecentGradeWins_RaceName,
                                         ks::RecentGradeWins_RaceShortName10,
                                         ks::RecentGradeWins_RaceShortName6,
                                         ks::RecentGradeWins_RaceShortName3,
                                         ks::RecentGradeWins_HorseName};

// A record type without a list has no wide fields, so all its fields pad with blanks.
std::span<const jvdata::Field> WideFields(jvdata::RecordType type) {
  switch (type) {
    case jvdata::RecordType::RA: return kRaceWide;
    case jvdata::RecordType::SE: return kEntryWide;
    case jvdata::RecordType::UM: return kHorseWide;
    case jvdata::RecordType::KS: return kJockeyWide;
    default: return {};
  }
}

bool IsWide(jvdata::RecordType type, const jvdata::Field& f) {
  for (const jvdata::Field& wide : WideFields(type))
    if (wide.offset == f.offset && wide.width == f.width) return true;
  return false;
}

// Pads bytes [from, to) of `record`: ideographic spaces in a full-width field (an odd byte left
// over with one blank), blanks in any other.
void Pad(std::string& record, size_t from, size_t to, bool wide) {
  // Two bytes at a time. A width of 5 left empty becomes two ideographic spaces and one blank.
  for (; wide && from + 2 <= to; from += 2) record.replace(from, 2, kIdeographicSpace);
  for (; from < to; ++from) record[from] = ' ';
}

// Bytes of `cp932` that fit in `width` without splitting a double-byte character.
size_t FitLength(std::string_view cp932, size_t width) {
  size_t at = 0;
  while (at < cp932.size()) {
    const size_t step = IsLeadByte(static_cast<unsigned char>(cp932[at])) ? 2 : 1;
    // Stops before a character that would cross the width. Two double-byte characters in a width
    // of 3 keep 2 bytes, and the third byte is padded.
    if (at + step > width) break;
    at += step;
  }
  return at;
}
}  // namespace

RecordWriter::RecordWriter(jvdata::RecordType type) : type_(type) {
  const jvdata::Layout* layout = jvdata::DeliveredLayout(type);
  // Thrown for a record type without a delivered layout.
  if (!layout) throw std::logic_error("RecordWriter: no layout for the record type");
  record_.assign(layout->length, ' ');
  // Pads every repetition (i < count, j < count2), so a wide field never written stays all
  // ideographic spaces.
  for (const jvdata::Field& f : WideFields(type))
    for (uint32_t i = 0; i < f.count; ++i)
      for (uint32_t j = 0; j < f.count2; ++j) Pad(record_, f.At(i, j), f.At(i, j) + f.width, true);
  record_.replace(0, 2, std::string(layout->spec));
  // Written after the padding so that nothing placed before them can cover CR LF.
  record_[layout->length - 2] = '\r';
  record_[layout->length - 1] = '\n';
}

RecordWriter& RecordWriter::Bytes(const jvdata::Field& f, std::string_view cp932, uint32_t i, uint32_t j) {
  const size_t at = f.At(i, j);
  // Checked before any byte is written, so a field that does not fit leaves the record unchanged.
  if (at + f.width > record_.size()) throw std::logic_error("RecordWriter: field past the record's end");
  const size_t n = FitLength(cp932, f.width);
  record_.replace(at, n, cp932.data(), n);
  Pad(record_, at + n, at + f.width, IsWide(type_, f));
  return *this;
}

RecordWriter& RecordWriter::Text(const jvdata::Field& f, std::string_view utf8, uint32_t i, uint32_t j) {
  return Bytes(f, common::ToCp932(utf8), i, j);
}

RecordWriter& RecordWriter::Num(const jvdata::Field& f, int64_t value, uint32_t i, uint32_t j) {
  char digits[24];
  // Negative values are written as 0.
  const int len = std::snprintf(digits, sizeof digits, "%lld", static_cast<long long>(value < 0 ? 0 : value));
  char buf[24];
  // Too many digits gives all nines: value 12345 in a width of 4 gives "9999", and value 37 gives
  // "0037".
  if (static_cast<uint32_t>(len) > f.width || f.width >= sizeof buf) {
    std::fill(buf, buf + std::min<size_t>(f.width, sizeof buf), '9');
  } else {
    std::fill(buf, buf + f.width - static_cast<uint32_t>(len), '0');
    std::copy(digits, digits + len, buf + f.width - static_cast<uint32_t>(len));
  }
  return Bytes(f, std::string_view(buf, std::min<size_t>(f.width, sizeof buf)), i, j);
}

RecordWriter& RecordWriter::Fill(const jvdata::Field& f, char c, uint32_t i, uint32_t j) {
  return Bytes(f, std::string(f.width, c), i, j);
}

RecordWriter& RecordWriter::Header(char category, std::string_view created8) {
  record_[2] = category;
  // The creation date takes bytes 3–10, right after the category at byte 2.
  return Bytes(jvdata::Field{3, 8}, created8);
}

RecordWriter& RecordWriter::RaceId(std::string_view race_id16) { return Bytes(jvdata::Field{11, 16}, race_id16); }

}  // namespace radadovur::demo
