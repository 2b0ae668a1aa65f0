#pragma once
#include <string>

#include "common/status_or.h"
#include "engine/ex_record.h"

// A run's observed speeds in km/h as 7-character codes: over the last 600 m (in hurdle races
// over one furlong at the run's average furlong time), over the race before that stretch, and
// over the whole race. Every division and product is single precision, as the codes have always
// been computed. A time or distance that is not a number, or a pace over no time at all, fails
// with InvalidArgument saying why.
namespace radadovur::engine {

// Seven spaces when Last3F is blank; "0000000" when it is 0 or the track is neither flat
// ("01" to "29") nor hurdle ("51" to "59").
common::StatusOr<std::string> ObservedAgariSpeed(const ExRecord& record);
// Seven spaces when Last3F is blank; "0000000" when it is 0 or the track is neither flat nor
// hurdle.
common::StatusOr<std::string> ObservedPaceSpeed(const ExRecord& record);
// "0000000" when RunTime is blank or 0; any track code.
common::StatusOr<std::string> ObservedSohaSpeed(const ExRecord& record);

}  // namespace radadovur::engine
