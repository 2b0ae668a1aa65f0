#include "common/checksum.h"

#include <gtest/gtest.h>

#include <string>

namespace radadovur::common {
namespace {

TEST(Crc32cTest, KnownValuesAndContinuation) {
  EXPECT_EQ(Crc32c(""), 0u);
  EXPECT_EQ(Crc32c("123456789"), 0xE3069283u);
  EXPECT_EQ(Crc32c(std::string(32, '\0')), 0x8A9136AAu);
  // Cut anywhere, the continued checksum is the whole one's (the eight-byte steps and the tail).
  std::string text;
  for (int i = 0; i < 1000; ++i) text += static_cast<char>(i * 31 + 7);
  const uint32_t whole = Crc32c(text);
  for (size_t cut : {size_t{0}, size_t{1}, size_t{7}, size_t{8}, size_t{13}, size_t{999}})
    EXPECT_EQ(Crc32c(std::string_view(text).substr(cut), Crc32c(std::string_view(text).substr(0, cut))), whole) << cut;
}

}  // namespace
}  // namespace radadovur::common
