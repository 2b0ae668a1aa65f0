/*
 * Runs a write or a read as a step. If the Env already stages, the callback runs on it directly.
 * Otherwise the list of written files is read, and writes are staged and then committed or
 * dropped, while reads are checked in read-only mode.
 */
#include "common/step_writes.h"

#include "common/file_system.h"
#include "common/staged_file_system.h"
#include "common/written_files.h"

namespace radadovur::common {

void KeepAsItIs(const Env& env, const std::string& path) {
  if (StagedFileSystem* staged = env.staging()) staged->KeepAsItIs(path);
}

Env EnvBeforeStep(const Env& env) {
  // The base file system, which bypasses the current step's staging.
  if (StagedFileSystem* staged = env.staging()) return Env(staged->base());
  return env;
}

Status WriteAsStep(const Env& env, const std::string& app_path, std::string step,
                   const std::function<Status(const Env&)>& write) {
  if (env.staging()) return write(env);
  WrittenFiles written;
  if (Status s = ReadWrittenFiles(env.fs(), app_path, written); !s.ok()) return s;
  StagedFileSystem staging(env.fs(), app_path, std::move(step), std::move(written));
  if (Status s = staging.Begin(); !s.ok()) return s;
  Status status = write(Env(staging));
  if (!status.ok()) {
    // Dropping the staging leaves the folder as it was, and the callback's failure is returned.
    staging.Abort();
    return status;
  }
  return staging.Commit();
}

Status ReadAsWritten(const Env& env, const std::string& app_path, std::string reader,
                     const std::function<void(const Env&)>& read) {
  if (env.staging()) {
    read(env);
    return Status::OK();
  }
  WrittenFiles written;
  if (Status s = ReadWrittenFiles(env.fs(), app_path, written); !s.ok()) return s;
  StagedFileSystem checks(env.fs(), app_path, std::move(reader), std::move(written));
  checks.ReadOnly();
  read(Env(checks));
  // What the read found is not reported here; only a failure to read the list of written files is.
  return Status::OK();
}

}  // namespace radadovur::common
