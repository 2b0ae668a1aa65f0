// Every file a step of the week wrote that a later step reads, in week 2 of the small demo week,
// taken as a hostile user leaves it: empty, cut at a record or line end, cut inside a record,
// other bytes of the same size, unreadable, a folder in its place, or last week's file. Each
// step that reads it fails naming it and changes nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "common/text_file.h"
#include "support/fault_folder.h"
#include "support/quoted_values.h"
#include "support/run_cli.h"
#include "support/temp_folder.h"

namespace radadovur::testing {
namespace {

namespace fs = std::filesystem;

// The week's steps in the order scripts/demo-week.sh runs them, and the steps after them.
const char* const kWeekSteps[] = {"startup",  "download",      "structure --cancel",  "odds",
                                  "matrices", "realtime-odds", "matrices --realtime", "daybefore",
                                  "predict",  "results",       "realtime-results",    "history",
                                  "hits"};

// The last name in `folder` of the folder `dir` that ends in `ending` (a runner file of the
// week's last race: the folder keeps earlier weeks' files too).
std::string LastIn(const std::string& dir, const std::string& folder, const std::string& ending) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir + folder)) {
    const std::string name = e.path().filename().string();
    if (name.ends_with(ending)) names.push_back(folder + "/" + name);
  }
  std::sort(names.begin(), names.end());
  return names.empty() ? "" : names.back();
}

// A file of the week and the steps that read it; `name` picks it in a folder of a week.
struct Input {
  const char* what;
  std::function<std::string(const std::string& dir)> name;
  std::vector<const char*> readers;
};

std::string Fixed(const char* name) { return name; }

class InputCases : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    temp_ = new TempFolder("input_cases");
    const std::string week = temp_->app_path() + "week/";
    if (!DemoWeekFromCache(week.substr(0, week.size() - 1), "--state monday --size small")) {
      failure_ = "no small demo week";
      return;
    }
    auto run_week = [&]() {
      for (const char* step : kWeekSteps) {
        const FaultRun r = RunProgram(CommandOn(RADADOVUR_CLI, week, step), {}, 600);
        if (r.exit_code != 0) {
          failure_ = std::string(step) + ":\n" + r.out;
          return false;
        }
      }
      return true;
    };
    if (!run_week()) return;
    last_week_ = new std::map<std::string, std::string>;
    for (const Input& input : Inputs()) {
      const std::string name = input.name(week);
      (*last_week_)[input.what] = common::ReadWholeFile(common::SystemEnv(), week + name).value_or("");
    }
    const FaultRun next =
        RunProgram({RADADOVUR_CLI, "demo", week, "--week", "2", "--size", "small", "--state", "monday"}, {}, 600);
    if (next.exit_code != 0) {
      failure_ = "demo --week 2:\n" + next.out;
      return;
    }
    if (!run_week()) return;
    folder_ = new FaultFolder(week, temp_->app_path() + "work/");
  }
  static void TearDownTestSuite() {
    delete folder_;
    delete last_week_;
    delete temp_;
  }

 public:
  static std::vector<Input> Inputs() {
    auto horse = [](const std::string& dir) {
      const auto horses = ReadQuotedValues(dir + "KETTONUMTHISWEEKN.dat");
      return horses.empty() ? std::string("UMAGOTOTHISWEEKN/none") : "UMAGOTOTHISWEEKN/" + horses.front() + ".dat";
    };
    return {
        {"①'s runner store", [](auto&) { return Fixed("SETHISWEEKN.dat"); }, {"structure"}},
        {"①'s horse store", [](auto&) { return Fixed("UMTHISWEEKN.dat"); }, {"structure"}},
        {"②'s race file", [](auto&) { return Fixed("RATHISWEEKNNEW.dat"); }, {"daybefore", "predict", "results"}},
        {"②'s horse file", [](auto&) { return Fixed("UMTHISWEEKNNEW.dat"); }, {"predict"}},
        {"②'s horse list", [](auto&) { return Fixed("KETTONUMTHISWEEKN.dat"); }, {"daybefore", "predict"}},
        {"②'s entry file", horse, {"daybefore", "predict"}},
        {"the week's quinella odds", [](auto&) { return Fixed("O2THISWEEKN.dat"); }, {"matrices"}},
        {"the realtime quinella odds", [](auto&) { return Fixed("O2RIALTIME.dat"); }, {"matrices --realtime"}},
        {"⑥'s runner file", [](const std::string& dir) { return LastIn(dir, "RACE", ".dat"); }, {"realtime-results"}},
    };
  }

  static inline TempFolder* temp_ = nullptr;
  static inline FaultFolder* folder_ = nullptr;
  static inline std::map<std::string, std::string>* last_week_ = nullptr;
  static inline std::string failure_;
};

TEST_F(InputCases, EveryDamagedInputIsRefusedByEveryStepThatReadsItNamedAndNothingChanges) {
  ASSERT_EQ(failure_, "");
  const std::string dir = folder_->dir();
  const std::string held = RADADOVUR_HELD_CLI_PROGRAM;
  const std::map<std::string, std::string> base = folder_->Files();
  size_t cases = 0;
  for (const Input& input : Inputs()) {
    const std::string name = input.name(dir);
    ASSERT_TRUE(base.count(name)) << input.what << ": " << name;
    const std::string bytes = base.at(name);
    ASSERT_GT(bytes.size(), 40u) << name;
    // The end of the record (line) that holds the middle byte.
    const size_t boundary = bytes.find('\n', bytes.size() / 2) + 1;
    std::string other = bytes;
    std::reverse(other.begin() + static_cast<long>(other.size() / 2),
                 other.begin() + static_cast<long>(other.size() / 2 + 20));
    if (other == bytes) other[other.size() / 2] ^= 1;
    const std::string& last_week = last_week_->at(input.what);
    const struct {
      const char* how;
      std::function<void()> damage;
      bool unreadable = false;
    } kinds[] = {
        {"empty", [&] { ASSERT_TRUE(common::WriteFileAtomic(common::SystemEnv(), dir + name, "").ok()); }},
        {"cut at a record end",
         [&] {
           ASSERT_TRUE(common::WriteFileAtomic(common::SystemEnv(), dir + name, bytes.substr(0, boundary)).ok());
         }},
        {"cut inside a record",
         [&] {
           ASSERT_TRUE(common::WriteFileAtomic(common::SystemEnv(), dir + name, bytes.substr(0, boundary + 3)).ok());
         }},
        {"other bytes of the same size",
         [&] { ASSERT_TRUE(common::WriteFileAtomic(common::SystemEnv(), dir + name, other).ok()); }},
        {"unreadable", [] {}, true},
        {"a folder in its place",
         [&] {
           fs::remove(dir + name);
           fs::create_directories(dir + name + "/x");
         }},
        {"last week's file",
         [&] { ASSERT_TRUE(common::WriteFileAtomic(common::SystemEnv(), dir + name, last_week).ok()); }},
    };
    for (const auto& kind : kinds) {
      if (std::string(kind.how) == "last week's file" && (last_week.empty() || last_week == bytes)) continue;
      for (const char* reader : input.readers) {
        SCOPED_TRACE(std::string(input.what) + " (" + name + "), " + kind.how + ", " + reader);
        kind.damage();
        std::vector<std::string> env;
        if (kind.unreadable) env.push_back("RADADOVUR_TEST_FAULT=unreadable:/" + name);
        const FaultRun r = RunProgram(CommandOn(held, dir, reader), env, 600);
        ++cases;
        EXPECT_NE(r.exit_code, 0) << r.out;
        EXPECT_NE(r.out.find(name.substr(name.rfind('/') + 1)), std::string::npos) << r.out;
        // Nothing changed but the damaged file itself and the week's record (its marks); a
        // fetch of the realtime results keeps what it brought (the realtime files take it, and
        // the list of written files follows them).
        const bool fetch = std::string(reader) == "realtime-results";
        std::vector<std::string> changed;
        for (const auto& [file, now] : folder_->Changed()) {
          if (file == name || file.rfind(name + "/", 0) == 0 || file == "STEPSTHISWEEKN.txt" ||
              file == "STEPSTHISWEEKN.lock")
            continue;
          if (fetch && (file.ends_with("RIALTIME.dat") || file == "FILESTHISWEEKN.txt")) continue;
          changed.push_back(file);
        }
        EXPECT_EQ(changed, std::vector<std::string>{}) << r.out;
        folder_->Restore();
      }
    }
  }
  std::printf("[input cases] %zu cases\n", cases);
}

}  // namespace
}  // namespace radadovur::testing
