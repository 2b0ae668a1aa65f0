/*
 * Turns a fault that jvdata::DeliveredRecordFault finds in a delivered record into a Corruption
 * status, and later recognises such statuses only by their text. Each message starts with
 * kDeliveredWord, and an older-layout one also contains kOlderLayoutWord, so the wording and the
 * two predicates must change together.
 */
#include "steps/delivered_record.h"

#include "jvdata/record.h"

namespace radadovur::steps {
namespace {

// The trailing space is part of the prefix that the predicates match, and download.cpp's
// no-JV-Data message starts the same way.
constexpr std::string_view kDeliveredWord = "配信データ ";
constexpr std::string_view kOlderLayoutWord = "以前の版の JV-Data の形式";

}  // namespace

common::Status CheckDeliveredRecord(std::string_view dataspec, std::string_view file_name, int64_t number,
                                    std::string_view record) {
  const std::string fault = jvdata::DeliveredRecordFault(record);
  if (fault.empty()) return common::Status::OK();
  const std::string recording = std::string(dataspec) + "/" + common::Shown(file_name);
  if (jvdata::IsOlderLayout(record))
    return common::Status::Corruption(
        recording, std::string(kDeliveredWord) + recording + " の " + std::to_string(number) + " 件目のレコードは" +
                       std::string(kOlderLayoutWord) + "のため取り込みませんでした: " + fault + "。");
  return common::Status::Corruption(recording,
                                    std::string(kDeliveredWord) + recording + " の " + std::to_string(number) +
                                        " 件目のレコードは壊れているため取り込みませんでした: " + fault + "。");
}

bool IsDamagedDelivery(const common::Status& status) {
  // That download.cpp message lacks kOlderLayoutWord, so it counts as damaged here.
  return status.IsCorruption() && status.ToString().starts_with(kDeliveredWord) && !IsOlderLayoutDelivery(status);
}

bool IsOlderLayoutDelivery(const common::Status& status) {
  return status.IsCorruption() && status.ToString().starts_with(kDeliveredWord) &&
         status.ToString().find(kOlderLayoutWord) != std::string::npos;
}

}  // namespace radadovur::steps
