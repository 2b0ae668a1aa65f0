#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/text_file.h"

namespace radadovur::testing {

// Every item of a quoted-line file the steps wrote (a key or id list); a missing file gives
// none, one that cannot be read fails the test.
inline std::vector<std::string> ReadQuotedValues(const std::string& path) {
  std::string text;
  if (const common::Status status = common::ReadFileOrEmpty(common::SystemEnv(), path, text); !status.ok()) {
    ADD_FAILURE() << status.ToString();
    return {};
  }
  common::CsvItemReader reader(std::move(text));
  std::vector<std::string> values;
  std::string item;
  while (reader.Next(item)) values.push_back(item);
  return values;
}

}  // namespace radadovur::testing
