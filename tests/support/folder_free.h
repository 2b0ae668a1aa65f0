#pragma once
#include <string>

#include "common/run_state.h"
#include "steps/gate.h"
#include "support/recording_host.h"

namespace radadovur::testing {

// Whether another run could take the program folder now: no step of this process (nor of
// another) holds it.
inline bool FolderFree(const std::string& app_path) {
  common::RunState other = common::RunStateFor(app_path);
  RecordingHost host;
  const steps::FolderHold hold(common::SystemEnv(), other, host, "テストの確認");
  return hold.held();
}

}  // namespace radadovur::testing
