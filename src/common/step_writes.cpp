#include "common/step_writes.h"

#include "common/file_system.h"
#include "common/staged_file_system.h"
#include "common/written_files.h"

namespace radadovur::common {

void KeepAsItIs(const std::string& path) {
  if (auto* staged = dynamic_cast<StagedFileSystem*>(&Fs())) staged->KeepAsItIs(path);
}

Env EnvBeforeStep() {
  if (auto* staged = dynamic_cast<StagedFileSystem*>(&Fs())) return Env(staged->base());
  return Env(Fs());
}

Status WriteAsStep(const std::string& app_path, std::string step, const std::function<Status()>& write) {
  if (dynamic_cast<StagedFileSystem*>(&Fs())) return write();
  WrittenFiles written;
  if (Status s = ReadWrittenFiles(Fs(), app_path, written); !s.ok()) return s;
  StagedFileSystem staging(Fs(), app_path, std::move(step), std::move(written));
  if (Status s = staging.Begin(); !s.ok()) return s;
  Status status;
  {
    ScopedFileSystem scope(staging);
    status = write();
  }
  if (!status.ok()) {
    staging.Abort();
    return status;
  }
  return staging.Commit();
}

Status ReadAsWritten(const std::string& app_path, std::string reader, const std::function<void()>& read) {
  if (dynamic_cast<StagedFileSystem*>(&Fs())) {
    read();
    return Status::OK();
  }
  WrittenFiles written;
  if (Status s = ReadWrittenFiles(Fs(), app_path, written); !s.ok()) return s;
  StagedFileSystem checks(Fs(), app_path, std::move(reader), std::move(written));
  checks.ReadOnly();
  ScopedFileSystem scope(checks);
  read();
  return Status::OK();
}

}  // namespace radadovur::common
