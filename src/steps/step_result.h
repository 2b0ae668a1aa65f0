#pragma once
#include "common/status.h"

// What a step returns that makes something for its window besides its files (the past meeting
// days, the hit list): the thing made and the step's failures, a refusal among them. A step that
// makes nothing but files returns its common::StepFailures alone.
namespace radadovur::steps {

template <typename Value>
struct [[nodiscard]] StepResult {
  Value value{};
  common::StepFailures failures;
};

}  // namespace radadovur::steps
