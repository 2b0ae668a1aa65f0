#pragma once
#include <string>

#include "common/env.h"
#include "common/status.h"

// The shared files step ⑤ reads, checked before the step writes anything: the week's horse,
// jockey and race files, the horse and dam lists, the package's statistics files and jockey
// master, and that every listed horse's entry file can be opened for reading.
namespace radadovur::engine {

// One failure per file that exists but cannot be read (a folder, a FIFO or a device in its
// place, no permission), is not whole records of its layout or holds a record whose key is not
// the digits its layout says, or (the lists) holds a damaged line, naming the file (and the
// record or line). A missing file passes: it holds no records (a listed horse without its entry
// file fails that horse alone). Every file is read through `env`.
common::StepFailures CheckPredictionInputs(const common::Env& env, const std::string& app_path);

// The model package's shipped statistics files alone (STALLION.dat, HAHAUMA.dat, KYOSOBA.dat,
// KISHUSEISEI.dat, CHOKYOSEISEI.dat, HNSKOPTION1N.dat), as above: one failure per file that is
// there but cannot be read, is empty, is not whole records or holds a key that is not digits.
// Their format gives no count of records: a file cut at a record's end reads as a shorter one.
void CheckPackageStatistics(const common::Env& env, const std::string& app_path, common::StepFailures& failures);

}  // namespace radadovur::engine
