#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace radadovur::common {

// CRC-32C (Castagnoli) of `bytes`, continued from `crc` (the checksum of the bytes before them, 0
// at the start): the week's record keeps it for every file a step writes, so that a reader tells
// a file as its step left it from one cut, swapped or copied from another week.
uint32_t Crc32c(std::string_view bytes, uint32_t crc = 0);
// A checksum as the program's lists write it: eight lower-case hexadecimal digits.
std::string ChecksumText(uint32_t checksum);

}  // namespace radadovur::common
