/*
 * Loads a file whole into a CSV item reader and hands out its items; NextOr and Skip are built on
 * Next.
 */
#include "history/items.h"

namespace radadovur::history {

bool ItemStream::Next(std::string_view& item) { return reader_.Next(item); }

common::Status ItemStream::Read(const common::Env& env, const std::string& path, ItemStream& stream) {
  std::string bytes;
  common::Status status = common::ReadWholeFile(env, path, bytes);
  if (!status.ok()) bytes.clear();
  stream = ItemStream(std::move(bytes));
  return status;
}

std::string_view ItemStream::NextOr() {
  std::string_view item;
  return Next(item) ? item : std::string_view();
}

void ItemStream::Skip(int n) {
  std::string_view item;
  // Stops at the end, and zero or negative n skips nothing.
  for (int i = 0; i < n && Next(item); ++i) {}
}

}  // namespace radadovur::history
