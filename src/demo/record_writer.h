#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "jvdata/field.h"
#include "jvdata/record.h"

// Builds one delivered JV-Data record field by field: a record of the type's delivered length,
// the record type in front and CR LF at the end; texts are written left-aligned, numbers
// zero-padded, as JV-Data writes them. A full-width text field (names, race names, silks) is
// padded with ideographic spaces (0x81 0x40) and is all of them while nothing is written into it;
// every other field is padded with blanks.
namespace radadovur::demo {

class RecordWriter {
 public:
  explicit RecordWriter(jvdata::RecordType type);

  // CP932 bytes, left-aligned, padded as the field is, cut to the width without splitting a
  // character.
  RecordWriter& Bytes(const jvdata::Field& f, std::string_view cp932, uint32_t i = 0, uint32_t j = 0);
  // A UTF-8 text, converted to CP932.
  RecordWriter& Text(const jvdata::Field& f, std::string_view utf8, uint32_t i = 0, uint32_t j = 0);
  // A non-negative whole number, zero-padded to the width (the largest value that fits when
  // it does not).
  RecordWriter& Num(const jvdata::Field& f, int64_t value, uint32_t i = 0, uint32_t j = 0);
  // The whole field of one character.
  RecordWriter& Fill(const jvdata::Field& f, char c, uint32_t i = 0, uint32_t j = 0);
  // RecordSpec stays; DataCategory and CreatedDate ("yyyymmdd").
  RecordWriter& Header(char category, std::string_view created8);
  // The 16-character race identifier at offset 11.
  RecordWriter& RaceId(std::string_view race_id16);

  const std::string& bytes() const { return record_; }
  std::string Take() { return std::move(record_); }

 private:
  jvdata::RecordType type_;
  std::string record_;
};

}  // namespace radadovur::demo
