#pragma once
#include <functional>
#include <string>

#include "common/env.h"
#include "common/status.h"

// The front ends' writes and reads outside the steps, checked and staged as a step's are.
namespace radadovur::common {

// Inside a step's staging (`env` a step's), StagedFileSystem::KeepAsItIs; elsewhere nothing.
void KeepAsItIs(const Env& env, const std::string& path);

// The folder as it was before the step (what its commit would replace, the step's own writes
// unseen) for a step's `env`; any other as it is.
Env EnvBeforeStep(const Env& env);

// `write`, a front end's own write outside the steps (the choice of a race), as a step of its own
// named `step`: staged and committed at once, or nothing when it fails. `write` writes through the
// Env it is given. With a step's `env` it is part of that step's.
Status WriteAsStep(const Env& env, const std::string& app_path, std::string step,
                   const std::function<Status(const Env&)>& write);

// `read`, a front end's reading of the files the steps wrote (the race viewer), outside any step:
// a file a step wrote is read as that step left it or its open fails naming it (as a step's reads
// are checked, under the name `reader`), and nothing is written into the folder. Inside a step's
// staging that staging checks. `read` reads through the Env it is given. Not OK, with `read` not
// run, when the list of written files cannot be read.
Status ReadAsWritten(const Env& env, const std::string& app_path, std::string reader,
                     const std::function<void(const Env&)>& read);

}  // namespace radadovur::common
