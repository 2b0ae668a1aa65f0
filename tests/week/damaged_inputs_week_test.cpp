// Steps ④ ⑤ ⑥ and the realtime results on the Monday demo week with working files damaged or
// replaced by something that is not a file: each step ends with a failure naming the file,
// never waits, and writes nothing from what it could not read whole.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>

#include "common/folder_lock.h"
#include "common/text_file.h"
#include "support/folder_snapshot.h"
#include "support/quoted_values.h"
#include "support/run_cli.h"
#include "support/unprivileged.h"
#include "support/week_record.h"

namespace radadovur {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::Not;

class DamagedInputsWeek : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    dir_ = (fs::temp_directory_path() / ("rdv_damaged_" + std::to_string(::getpid()) + "_" + test)).string() + "/";
    fs::remove_all(dir_);
    ::setenv("XDG_CONFIG_HOME", (dir_ + "config").c_str(), 1);
    for (const std::string& args :
         {"demo '" + dir_ + "' --state monday", "startup '" + dir_ + "'", "download '" + dir_ + "'",
          "structure '" + dir_ + "' --cancel", "daybefore '" + dir_ + "'"}) {
      const auto r = testing::RunCli(args);
      ASSERT_EQ(r.exit_code, 0) << args << ":\n" << r.out;
    }
    horses_ = testing::ReadQuotedValues(dir_ + "KETTONUMTHISWEEKN.dat");
    ASSERT_GE(horses_.size(), 2u);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // A step of the command line; one that waits on something is stopped and fails the test.
  testing::CliResult Run(const std::string& step) {
    const auto r = testing::RunCliWithin(kWait, step + " '" + dir_ + "'");
    EXPECT_NE(r.exit_code, testing::kTimedOut) << step << " waited for " << kWait << " s";
    return r;
  }
  void RunSound(const std::string& step) {
    const auto r = Run(step);
    ASSERT_EQ(r.exit_code, 0) << step << ":\n" << r.out;
  }
  std::string Path(const std::string& name) const { return dir_ + name; }
  std::string Bytes(const std::string& name) const {
    return common::ReadWholeFile(common::SystemEnv(), Path(name)).value_or("<none>");
  }
  // The files put in here are taken as the steps that wrote them left them (the list of written
  // files follows), so that each reader's own check of the bytes is what these cases try.
  void Write(const std::string& name, const std::string& bytes) {
    ASSERT_TRUE(common::WriteFileAtomic(common::SystemEnv(), Path(name), bytes).ok()) << name;
    testing::RecordAsWritten(dir_, {name});
  }
  // The file with one byte put in front: every record after it is shifted.
  void Shift(const std::string& name) { Write(name, " " + Bytes(name)); }
  std::string EntryFile(size_t h) const { return "UMAGOTOTHISWEEKN/" + horses_[h] + ".dat"; }
  std::string ExFile(size_t h) const { return "UMAGOTOEXTHISWEEKN/" + horses_[h] + "EX.dat"; }

  static constexpr int kWait = 30;
  std::string dir_;
  std::vector<std::string> horses_;
};

// What takes a statistics file's place.
enum class Stand { kFifo, kFolder, kDevZero, kNoPermission };

void PutInPlace(const std::string& path, Stand stand) {
  fs::remove(path);
  switch (stand) {
    case Stand::kFifo: ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0); break;
    case Stand::kFolder: fs::create_directory(path); break;
    case Stand::kDevZero: fs::create_symlink("/dev/zero", path); break;
    case Stand::kNoPermission:
      ASSERT_TRUE(common::WriteFileAtomic(common::SystemEnv(), path, "").ok());
      ASSERT_EQ(::chmod(path.c_str(), 0), 0);
      break;
  }
}

// A statistics file that exists but cannot be read stops ⑤ before it writes anything; a
// missing one holds no records.
TEST_F(DamagedInputsWeek, PredictionStopsOnAStatisticsFileItCannotRead) {
  const std::string marker = "rewritten by nothing";  // ⑤ would rewrite the extract first
  Write("OPTION1N/KYOSOBATHISWEEK.dat", marker);
  for (const std::string name : {"STALLION.dat", "KISHUSEISEI.dat", "CHOKYOSEISEI.dat"}) {
    const std::string path = Path("OPTION1N/" + name);
    const std::string shipped = Bytes("OPTION1N/" + name);
    for (Stand stand : {Stand::kFifo, Stand::kFolder, Stand::kDevZero, Stand::kNoPermission}) {
      // Root reads a file of mode 000 all the same: that case runs the step as nobody, or is left
      // out where it cannot (and ModeZeroCasesRunWithoutPrivileges says so).
      const bool no_permission = stand == Stand::kNoPermission;
      if (no_permission && !testing::RunsUnprivileged()) continue;
      SCOPED_TRACE(name + " as stand-in " + std::to_string(static_cast<int>(stand)));
      PutInPlace(path, stand);
      const auto r =
          no_permission ? testing::RunCliUnprivileged(kWait, "predict '" + dir_ + "'", dir_) : Run("predict");
      EXPECT_NE(r.exit_code, testing::kTimedOut);
      EXPECT_NE(r.exit_code, 0) << r.out;
      EXPECT_THAT(r.out, HasSubstr(path));
      EXPECT_THAT(r.out, ::testing::Not(HasSubstr("計算終了")));
      EXPECT_EQ(Bytes("OPTION1N/KYOSOBATHISWEEK.dat"), marker);  // nothing written
      EXPECT_FALSE(fs::exists(Path(ExFile(0))));
      fs::remove_all(path);
    }
    Write("OPTION1N/" + name, shipped);
  }
  fs::remove(Path("OPTION1N/CHOKYOSEISEI.dat"));
  RunSound("predict");
}

// A file of the model package (statistics file or weight file) of 0 bytes is one cut short, not
// a file without records or values: ⑤ stops naming it, as for a cut or an unreadable one, before
// it writes anything.
TEST_F(DamagedInputsWeek, PredictionStopsOnAnEmptyCutOrUnreadablePackageFile) {
  const std::string marker = "rewritten by nothing";
  Write("OPTION1N/KYOSOBATHISWEEK.dat", marker);
  const struct {
    const char* how;
    std::function<void(const std::string& path, const std::string& shipped)> damage;
  } damages[] = {
      {"empty", [&](const std::string& path, const std::string&) { Write(path.substr(dir_.size()), ""); }},
      {"cut",
       [&](const std::string& path, const std::string& shipped) {
         Write(path.substr(dir_.size()), shipped.substr(0, shipped.size() - 1));
       }},
      {"unreadable", [](const std::string& path, const std::string&) { PutInPlace(path, Stand::kFolder); }},
  };
  for (const std::string name : {"KYOSOBA.dat", "STALLION.dat", "QA1SibaTotalData201801N2024.dat"}) {
    const std::string path = Path("OPTION1N/" + name);
    const std::string shipped = Bytes("OPTION1N/" + name);
    ASSERT_GT(shipped.size(), 1u) << name;
    for (const auto& d : damages) {
      SCOPED_TRACE(name + " " + d.how);
      d.damage(path, shipped);
      const auto r = Run("predict");
      EXPECT_NE(r.exit_code, 0) << r.out;
      EXPECT_THAT(r.out, HasSubstr(path));
      EXPECT_THAT(r.out, Not(HasSubstr("計算終了")));
      EXPECT_EQ(Bytes("OPTION1N/KYOSOBATHISWEEK.dat"), marker);  // nothing written
      EXPECT_FALSE(fs::exists(Path(ExFile(0))));
      fs::remove_all(path);
      Write("OPTION1N/" + name, shipped);
    }
  }
}

TEST(DamagedInputsWeekPermissions, ModeZeroCasesRunWithoutPrivileges) {
  if (!testing::RunsUnprivileged())
    GTEST_SKIP() << "the program cannot be started as nobody here: the mode 000 cases were not tried";
}

// An extract that cannot be written stops ⑤ before the calculation, and every expanded record
// keeps its bytes.
TEST_F(DamagedInputsWeek, PredictionStopsWhenAnExtractCannotBeWritten) {
  RunSound("predict");
  std::vector<std::string> sound;
  for (size_t h = 0; h < horses_.size(); ++h) sound.push_back(Bytes(ExFile(h)));
  fs::remove(Path("OPTION1N/KYOSOBATHISWEEK.dat"));
  fs::create_directory(Path("OPTION1N/KYOSOBATHISWEEK.dat"));  // the new extract cannot take its place
  const auto r = Run("predict");
  EXPECT_NE(r.exit_code, 0);
  EXPECT_THAT(r.out, HasSubstr("KYOSOBATHISWEEK.dat"));
  EXPECT_THAT(r.out, HasSubstr("計算を中断しました。"));
  for (size_t h = 0; h < horses_.size(); ++h) EXPECT_EQ(Bytes(ExFile(h)), sound[h]) << horses_[h];
}

// A damaged per-horse file fails that horse; a damaged shared file stops the step before it
// writes. Nothing is written from a file that is not whole records.
TEST_F(DamagedInputsWeek, DamagedRecordsFailTheirHorseOrStopTheStep) {
  const std::string entry = EntryFile(0), sound_entry = Bytes(EntryFile(0));

  // ④: an entry file one byte longer fails its horse, named, the file left as it is; the other
  // horses and the races are still put into their day-before state, and the step does not say
  // it finished.
  Shift(entry);
  const std::string shifted = Bytes(entry);
  auto r = Run("daybefore");
  EXPECT_NE(r.exit_code, 0);
  EXPECT_THAT(r.out, HasSubstr(entry));
  EXPECT_THAT(r.out, Not(HasSubstr("前日固定終了")));
  EXPECT_THAT(r.out, HasSubstr("前日固定で失敗がありました。"));
  EXPECT_EQ(Bytes(entry), shifted);
  Write(entry, sound_entry);
  const std::string races = Bytes("RATHISWEEKNNEW.dat"), other_entry = Bytes(EntryFile(1));
  const bool listed = fs::exists(Path("RACETHISWEEKN.dat"));
  const std::string list = Bytes("RACETHISWEEKN.dat");

  // ④ on the Monday: a shifted payout file stops the step before the first entry file.
  Shift("HRTHISWEEKN.dat");
  r = Run("daybefore");
  EXPECT_NE(r.exit_code, 0);
  EXPECT_THAT(r.out, HasSubstr("HRTHISWEEKN.dat"));
  EXPECT_EQ(fs::exists(Path("RACETHISWEEKN.dat")), listed);
  EXPECT_EQ(Bytes("RACETHISWEEKN.dat"), list);
  EXPECT_EQ(Bytes(entry), sound_entry);
  EXPECT_EQ(Bytes(EntryFile(1)), other_entry);
  Write("HRTHISWEEKN.dat", Bytes("HRTHISWEEKN.dat").substr(1));
  RunSound("daybefore");

  // ⑤: the horse of a shifted entry file fails, named; the others are calculated.
  Shift(entry);
  r = Run("predict");
  EXPECT_NE(r.exit_code, 0);
  EXPECT_THAT(r.out, HasSubstr(entry));
  EXPECT_THAT(r.out, ::testing::Not(HasSubstr("計算終了")));
  EXPECT_EQ(Bytes(ExFile(0)), "");
  const std::string calculated = Bytes(ExFile(1));
  EXPECT_FALSE(calculated.empty());

  // ⑤: a shifted race file is shared by every horse: the step stops before it writes.
  Shift("RATHISWEEKNNEW.dat");
  r = Run("predict");
  EXPECT_NE(r.exit_code, 0);
  EXPECT_THAT(r.out, HasSubstr("RATHISWEEKNNEW.dat"));
  EXPECT_EQ(Bytes(ExFile(1)), calculated);
}

// No step waits on a FIFO in a working file's place; each names it, or, where the step writes the
// file whole before it reads it (the runner file, the race list), replaces it as it replaces a
// link. The
// realtime results leave a runner file that is not whole records as it is.
TEST_F(DamagedInputsWeek, NoStepWaitsOnAFifoAndADamagedRunnerFileIsNotPatched) {
  for (const std::string step : {"daybefore", "predict", "results"}) RunSound(step);
  const std::string key = testing::ReadQuotedValues(Path("RACETHISWEEKN.dat")).at(0);
  const std::string race = "RACE/" + key + ".dat";
  const struct {
    std::string step, file;
    bool replaced = false;
  } cases[] = {
      {"predict", ExFile(0)},
      {"results", race, true},
      {"results", "KAIME/" + key + ".dat", true},
      {"results", "RACETHISWEEKN.dat", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.step + " with a FIFO as " + c.file);
    const std::string kept = Bytes(c.file);
    PutInPlace(Path(c.file), Stand::kFifo);
    const auto r = Run(c.step);
    if (c.replaced) {
      EXPECT_EQ(r.exit_code, 0) << r.out;
      EXPECT_TRUE(fs::is_regular_file(Path(c.file)));
      EXPECT_EQ(Bytes(c.file), kept);
    } else {
      EXPECT_NE(r.exit_code, 0);
      EXPECT_THAT(r.out, HasSubstr(c.file));
    }
    fs::remove(Path(c.file));
    Write(c.file, kept);
    // A failed ⑤ holds back ⑥ until ⑤ has run through again.
    if (c.step == "predict") RunSound("predict");
  }

  RunSound("results");
  Shift(race);
  const std::string shifted = Bytes(race);
  const auto r = Run("realtime-results");
  EXPECT_NE(r.exit_code, 0);
  EXPECT_THAT(r.out, HasSubstr(race));
  EXPECT_EQ(Bytes(race), shifted);
}

// Every file below `folder` (relative names) with its bytes: what a refused step must leave.
std::map<std::string, std::string> FilesBelow(const std::string& folder) {
  std::map<std::string, std::string> files;
  if (!fs::exists(folder)) return files;
  for (const auto& e : fs::recursive_directory_iterator(folder))
    if (e.is_regular_file())
      files[e.path().string()] = common::ReadWholeFile(common::SystemEnv(), e.path().string()).value_or("<unreadable>");
  return files;
}

// Line `line` (from 1) of `bytes` damaged: `erase` bytes taken out at `offset` into the line
// (counted from its end when negative), then `insert` put in there.
std::string AtLine(std::string bytes, int line, long offset, size_t erase, const std::string& insert) {
  size_t start = 0;
  for (int l = 1; l < line; ++l) start = bytes.find('\n', start) + 1;
  const size_t end = bytes.find('\n', start);
  const size_t at = offset >= 0 ? start + static_cast<size_t>(offset) : end + 1 + static_cast<size_t>(offset);
  return bytes.erase(at, erase).insert(at, insert);
}

// One damaged line of a weight-model file: ⑤ loads the model first and refuses the package with
// the file and the line named, before it writes anything.
TEST_F(DamagedInputsWeek, ADamagedModelLineStopsPredictionBeforeItWrites) {
  RunSound("daybefore");
  RunSound("predict");
  const auto outputs = [&] { return std::pair(FilesBelow(Path("UMAGOTOEXTHISWEEKN")), FilesBelow(Path("OPTION1N"))); };
  const auto calculated = outputs();
  const std::string codes = "OPTION1N/SibaItemCategory201801N2024.dat",
                    total = "OPTION1N/QA1DirtTotalData201801N2024.dat",
                    soha = "OPTION1N/QA1ShogSohaWeightData201801N2024.dat";
  const std::string sound_codes = Bytes(codes);
  const int last = static_cast<int>(std::count(sound_codes.begin(), sound_codes.end(), '\n'));
  const struct {
    const char* what;
    std::string file;
    std::function<std::string(const std::string&)> damage;
    int line;
  } cases[] = {
      {"cut last line", codes, [](const std::string& b) { return b.substr(0, b.size() - 3); }, last},
      {"byte in", codes, [](const std::string& b) { return AtLine(b, 3, 2, 0, "7"); }, 3},
      {"byte out", codes, [](const std::string& b) { return AtLine(b, 3, -3, 1, ""); }, 3},  // the closing quote
      {"CR LF inside", codes, [](const std::string& b) { return AtLine(b, 3, 2, 0, "\r\n"); }, 3},
      {"opening quote lost", codes, [](const std::string& b) { return AtLine(b, 3, 0, 1, ""); }, 3},
      {"total: byte in", total, [](const std::string& b) { return AtLine(b, 2, 0, 0, "x"); }, 2},
      {"hurdle weight: line feed lost", soha, [](const std::string& b) { return AtLine(b, 5, -1, 1, ""); }, 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string sound = Bytes(c.file);
    Write(c.file, c.damage(sound));
    const auto r = Run("predict");
    EXPECT_NE(r.exit_code, 0);
    EXPECT_THAT(r.out, HasSubstr(c.file + " の " + std::to_string(c.line) + " 行目が壊れています"));
    EXPECT_THAT(r.out, Not(HasSubstr("計算終了")));
    Write(c.file, sound);
    EXPECT_EQ(outputs(), calculated);
  }
}

// A damaged line of step ②'s horse or dam list stops ④ and ⑤ before either changes a file,
// with the list and the line named; no horse is dropped in silence.
TEST_F(DamagedInputsWeek, ADamagedHorseListLineStopsDayBeforeAndPrediction) {
  const std::string entries = Path("UMAGOTOTHISWEEKN"), races = Bytes("RATHISWEEKNNEW.dat");
  const auto structured = FilesBelow(entries);
  const auto expanded = FilesBelow(Path("UMAGOTOEXTHISWEEKN")), package = FilesBelow(Path("OPTION1N"));
  const std::string horses = "KETTONUMTHISWEEKN.dat", dams = "HAHAHANNUMTHISWEEKN.dat";
  const std::string sound_horses = Bytes(horses), sound_dams = Bytes(dams);
  const int last = static_cast<int>(std::count(sound_horses.begin(), sound_horses.end(), '\n'));
  const struct {
    const char* what;
    std::string file;
    std::string bytes;
    int line;
  } cases[] = {
      {"byte in", horses, AtLine(sound_horses, 2, 3, 0, "5"), 2},
      {"cut line", horses, sound_horses.substr(0, sound_horses.size() - 4), last},
      {"CR LF inside", horses, AtLine(sound_horses, 2, 4, 0, "\r\n"), 2},
      {"relative path", horses, AtLine(sound_horses, 2, 1, 10, "../../x"), 2},
      {"absolute path", horses, AtLine(sound_horses, 3, 1, 10, "/tmp/x"), 3},
      {"NUL line", horses, AtLine(sound_horses, 2, 0, 12, std::string(12, '\0')), 2},
      {"300-digit line", horses, AtLine(sound_horses, 1, 1, 10, std::string(300, '1')), 1},
      {"quote lost", horses, AtLine(sound_horses, 2, 0, 1, ""), 2},
      {"dam list: byte out", dams, AtLine(sound_dams, 2, 3, 1, ""), 2},
      {"dam list: CR LF inside", dams, AtLine(sound_dams, 1, 5, 0, "\r\n"), 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Write(c.file, c.bytes);
    const std::string named = c.file + " の " + std::to_string(c.line) + " 行目が壊れています";
    if (c.file == horses) {  // ④ reads only the horse list
      const auto r = Run("daybefore");
      EXPECT_NE(r.exit_code, 0);
      EXPECT_THAT(r.out, HasSubstr(named));
      EXPECT_THAT(r.out, Not(HasSubstr("前日固定終了")));
      EXPECT_EQ(FilesBelow(entries), structured);
      EXPECT_EQ(Bytes("RATHISWEEKNNEW.dat"), races);
      // ④ read its list before it wrote anything, the week's record too: ⑤'s own check is next.
    }
    const auto r = Run("predict");
    EXPECT_NE(r.exit_code, 0);
    EXPECT_THAT(r.out, HasSubstr(named));
    EXPECT_THAT(r.out, Not(HasSubstr("計算終了")));
    EXPECT_EQ(FilesBelow(Path("UMAGOTOEXTHISWEEKN")), expanded);
    EXPECT_EQ(FilesBelow(Path("OPTION1N")), package);
    Write(c.file, c.file == horses ? sound_horses : sound_dams);
  }
  RunSound("daybefore");
  RunSound("predict");
}

// A statistics record whose key is not the digits of its layout stops ⑤ before it writes, with
// the file and the record named.
TEST_F(DamagedInputsWeek, AStatisticsKeyThatIsNotDigitsStopsPrediction) {
  const struct {
    std::string file;
    size_t length;
  } cases[] = {{"OPTION1N/KISHUSEISEI.dat", 121}, {"OPTION1N/CHOKYOSEISEI.dat", 121}, {"OPTION1N/KYOSOBA.dat", 228}};
  const auto expanded = FilesBelow(Path("UMAGOTOEXTHISWEEKN"));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string sound = Bytes(c.file);
    ASSERT_GE(sound.size(), 2 * c.length);
    std::string damaged = sound;
    damaged[c.length + 3] = 'A';  // the key of record 2
    Write(c.file, damaged);
    const auto r = Run("predict");
    EXPECT_NE(r.exit_code, 0);
    EXPECT_THAT(r.out, HasSubstr(c.file + " の 2 件目のレコードのキー"));
    EXPECT_EQ(FilesBelow(Path("UMAGOTOEXTHISWEEKN")), expanded);
    Write(c.file, sound);
  }
}

// A line end inside a quoted item of the code table's first row: ⑥ names the table and the
// lines and does not use their rows, instead of shifting every later column.
TEST_F(DamagedInputsWeek, ACodeTableLineBrokenInsideAQuoteIsNamed) {
  for (const std::string step : {"daybefore", "predict"}) RunSound(step);
  const std::string table = Bytes("JRACODE/CodeTable.csv");
  Write("JRACODE/CodeTable.csv", AtLine(table, 1, 2, 0, "\r\n"));
  const auto r = Run("results");
  EXPECT_NE(r.exit_code, 0);
  EXPECT_THAT(
      r.out,
      HasSubstr(
          "JRACODE/CodeTable.csv の次の行が壊れています: 1 行目（1 番目の項目の引用符が閉じていません）、2 行目"));
}

// A code table that is there but cannot be used (empty, cut at a line end, a folder, no
// permission) would leave every document without its racecourse names: ⑥ and the hit list
// refuse it, naming it, before they write anything; the week's record stays as it was too.
TEST_F(DamagedInputsWeek, AnUnusableCodeTableIsRefusedBeforeAnythingIsWritten) {
  for (const std::string step : {"predict", "results", "hits"}) RunSound(step);
  const std::string table = Bytes("JRACODE/CodeTable.csv");
  const std::string path = Path("JRACODE/CodeTable.csv");
  const auto files = [&] {
    auto snapshot = testing::Snapshot(dir_);
    snapshot.erase(std::string(common::kFolderLockFile));
    return snapshot;
  };
  const struct {
    const char* what;
    std::function<void()> spoil;
    bool unprivileged;
    const char* told;
  } cases[] = {
      {"empty", [&] { Write("JRACODE/CodeTable.csv", ""); }, false, "は空です（0 バイト）"},
      {"cut at a line end",
       [&] { Write("JRACODE/CodeTable.csv", table.substr(0, table.rfind("\r\n", table.size() / 2) + 2)); }, false,
       "途中で切れているか"},
      {"a folder",
       [&] {
         fs::remove(path);
         fs::create_directory(path);
       },
       false, "ファイルではありません"},
      {"no permission", [&] { ASSERT_EQ(::chmod(path.c_str(), 0), 0); }, true, "権限がありません"},
  };
  for (const auto& c : cases) {
    if (c.unprivileged && !testing::RunsUnprivileged()) continue;  // said by ModeZeroCasesRunWithoutPrivileges
    for (const std::string step : {"results", "hits"}) {
      SCOPED_TRACE(step + " with the code table " + c.what);
      c.spoil();
      const auto before = files();
      const auto r = c.unprivileged ? testing::RunCliUnprivileged(kWait, step + " '" + dir_ + "'", dir_) : Run(step);
      EXPECT_EQ(r.exit_code, 1) << r.out;
      EXPECT_THAT(r.out, HasSubstr(path));
      EXPECT_THAT(r.out, HasSubstr(c.told));
      EXPECT_THAT(r.out, HasSubstr("は行いませんでした"));
      EXPECT_TRUE(files() == before) << "written although the code table could not be used:\n" << r.out;
      (void)::chmod(path.c_str(), 0644);
      fs::remove_all(path);
      Write("JRACODE/CodeTable.csv", table);
    }
  }
  // Damage mended from the package: the advice says where the table comes from.
  Write("JRACODE/CodeTable.csv", "");
  EXPECT_THAT(Run("results").out, HasSubstr("モデルパッケージ（予想因子ウエイト）と一緒に配られる"));
}

// The past results and the hit list on a TEKICHU they cannot list (writable, mode 0300, run by
// its owner) or with a day file they cannot read: a failure naming it, exit 1, and their list
// files keep their bytes, never an empty list taken for no days.
TEST_F(DamagedInputsWeek, HistoryAndHitsFailOnAFolderOrDayFileTheyCannotRead) {
  for (const std::string step : {"predict", "results", "history", "hits"}) RunSound(step);
  const std::string lists[] = {"TEKICHU/RACEIDYMDLKN.txt", "TEKICHU/ATARILIST.txt", "SOKUDO/RACEID.txt"};
  std::map<std::string, std::string> kept;
  for (const std::string& list : lists) {
    kept[list] = Bytes(list);
    ASSERT_GT(kept[list].size(), 20u) << list;
  }
  std::string day;  // a day with a hit table and a result document
  for (const auto& e : fs::directory_iterator(Path("TEKICHU")))
    if (e.path().filename().string().ends_with("lupRCM.txt")) day = e.path().filename().string().substr(0, 14);
  ASSERT_FALSE(day.empty());
  const struct {
    const char* step;
    std::string spoilt;  // below the program folder
    mode_t mode;         // 0: a folder in the file's place
  } cases[] = {
      {"history", "TEKICHU", 0300},
      {"hits", "TEKICHU", 0300},
      {"history", "TEKICHU/" + day + "tekichu.txt", 0},
      {"hits", "TEKICHU/" + day + "lupRCM.txt", 0},
      {"history", "TEKICHU/" + day + "lupRCM.txt", 0000},
      {"hits", "TEKICHU/" + day + "lupRCM.txt", 0000},
  };
  for (const auto& c : cases) {
    const bool unprivileged = c.mode != 0;
    if (unprivileged && !testing::RunsUnprivileged()) continue;
    SCOPED_TRACE(std::string(c.step) + " with " + c.spoilt + " mode " + std::to_string(c.mode));
    const std::string path = Path(c.spoilt);
    const std::string bytes = fs::is_regular_file(path) ? Bytes(c.spoilt) : std::string();
    if (unprivileged) {
      ASSERT_EQ(::chmod(path.c_str(), c.mode), 0);
    } else {
      fs::remove(path);
      fs::create_directory(path);
    }
    const std::string args = std::string(c.step) + " '" + dir_ + "'";
    const auto r = unprivileged ? testing::RunCliUnprivileged(kWait, args, dir_) : Run(c.step);
    EXPECT_EQ(r.exit_code, 1) << r.out;
    EXPECT_THAT(r.out, HasSubstr(path));
    EXPECT_THAT(r.out, Not(HasSubstr("終了")));
    if (unprivileged) {
      ASSERT_EQ(::chmod(path.c_str(), c.spoilt == "TEKICHU" ? 0755 : 0644), 0);
    } else {
      fs::remove_all(path);
      Write(c.spoilt, bytes);
    }
    for (const std::string& list : lists) EXPECT_EQ(Bytes(list), kept[list]) << list;
  }
  RunSound("history");
  RunSound("hits");
}

}  // namespace
}  // namespace radadovur
