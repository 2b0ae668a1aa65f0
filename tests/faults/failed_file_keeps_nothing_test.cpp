// One rule for a failure on a file: a step that cannot read or write a file or folder for a reason
// of the system (a folder or another object in a file's place, a folder it cannot make) keeps
// nothing of its run, and so does a step whose files only make sense together (the
// cancellation's store with the realtime files, the realtime results, the past results) when any
// input fails it. Each case exits 1, names the file and leaves every file as it was.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/text_file.h"
#include "support/fault_folder.h"
#include "support/run_cli.h"
#include "support/temp_folder.h"

namespace radadovur::testing {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

constexpr int kSeconds = 600;

// The first file of a folder of the week, by name.
std::string FirstIn(const std::string& dir, const std::string& folder) {
  std::string first;
  for (const auto& e : fs::directory_iterator(dir + folder))
    if (first.empty() || e.path().filename().string() < first) first = e.path().filename().string();
  return folder + "/" + first;
}

void PutFolderInPlace(const std::string& path) {
  fs::remove(path);
  fs::create_directory(path);
}
void CutLastByte(const std::string& path) { fs::resize_file(path, fs::file_size(path) - 1); }

class FailedFileKeepsNothing : public ::testing::Test {
 protected:
  // The small Monday week after ④, ⑤ and ⑥ (a step run again would write the bytes it wrote
  // before, so each case starts from the state before its step), put back after each case.
  void SetUp() override {
    week_ = temp_.path() + "/week/";
    ASSERT_TRUE(DemoWeekFromCache(week_.substr(0, week_.size() - 1), "--state monday --size small"));
    for (const char* step :
         {"startup", "download", "structure --cancel", "odds", "matrices", "daybefore", "predict", "results"}) {
      const FaultRun r = Cli(week_, step);
      ASSERT_EQ(r.exit_code, 0) << step << "\n" << r.out;
      const std::string after = step;
      if (after == "daybefore" || after == "predict" || after == "results")
        states_.emplace(after, std::make_unique<FaultFolder>(week_, temp_.path() + "/" + after + "/"));
    }
  }

  FaultRun Cli(const std::string& dir, const std::string& args, const std::string& fault = "") {
    std::vector<std::string> env;
    if (!fault.empty()) env = {"RADADOVUR_TEST_FAULT=" + fault};
    return RunProgram(CommandOn(RADADOVUR_HELD_CLI_PROGRAM, dir, args), env, kSeconds);
  }

  TempFolder temp_{"failed_file"};
  std::string week_;
  std::map<std::string, std::unique_ptr<FaultFolder>> states_;
};

TEST_F(FailedFileKeepsNothing, EveryCaseExitsOneNamesTheFileAndChangesNothing) {
  const std::string ex = FirstIn(states_.at("predict")->dir(), "UMAGOTOEXTHISWEEKN"),
                    race = FirstIn(states_.at("results")->dir(), "RACE");
  // Another day's file under this day's name: refused as not the one ⑥ wrote.
  const auto other_day = [](const char* kind) {
    return [kind](const std::string& tekichu) {
      const std::string dir = tekichu.substr(0, tekichu.size() - std::string("TEKICHU/").size());
      std::vector<std::string> days;
      for (const auto& e : fs::directory_iterator(dir + "TEKICHU"))
        if (e.path().filename().string().ends_with(std::string(kind) + ".txt") &&
            e.path().filename().string().size() == 14 + std::string(kind).size() + 4)
          days.push_back(e.path().string());
      std::sort(days.begin(), days.end());
      ASSERT_GE(days.size(), 2u);
      fs::copy_file(days[0], days[1], fs::copy_options::overwrite_existing);
    };
  };
  const struct {
    std::string what;
    std::string after;  // the state the case starts from: after this step
    std::string step;
    std::string file;  // named by the failure
    std::function<void(const std::string& path)> damage;
    std::string fault = "";
  } cases[] = {
      {"⑥, a folder in place of an expanded record", "predict", "results", ex, PutFolderInPlace},
      {"⑥, a folder in place of the week's runners", "predict", "results", "SETHISWEEKNNEW.dat", PutFolderInPlace},
      {"cancellation, the horse list cut", "results", "cancel", "KETTONUMTHISWEEKN.dat", CutLastByte},
      {"cancellation, a folder in place of the horse list", "results", "cancel", "KETTONUMTHISWEEKN.dat",
       PutFolderInPlace},
      {"cancellation, the races' working copy cut", "results", "cancel", "RATHISWEEKNNEWd.dat", CutLastByte},
      {"cancellation, a folder in place of the races' working copy", "results", "cancel", "RATHISWEEKNNEWd.dat",
       PutFolderInPlace},
      {"cancellation, the runners' working copy cut", "results", "cancel", "SETHISWEEKNNEWd.dat", CutLastByte},
      {"cancellation, a folder in place of the runners' working copy", "results", "cancel", "SETHISWEEKNNEWd.dat",
       PutFolderInPlace},
      {"realtime results, a runner file cut", "results", "realtime-results", race, CutLastByte},
      {"realtime results, a folder in place of a runner file", "results", "realtime-results", race, PutFolderInPlace},
      {"past results, another day's table", "results", "history", "TEKICHU/", other_day("tekichu")},
      {"past results, another day's result document", "results", "history", "TEKICHU/", other_day("lupRCM")},
      {"hit list, another day's result document", "results", "hits", "TEKICHU/", other_day("lupRCM")},
      // The folder of expanded records gone and not to be made again: no horse's file is written
      // into a folder that is not there.
      // The week's record read again by ⑥'s work after its start mark (for the horses ⑤ failed):
      // a failure there is the step's, not an empty list of failed horses. Its fourth open: the
      // gate's check, the start mark's read and write come first.
      {"⑥, the week's record unreadable when read again", "predict", "results", "STEPSTHISWEEKN.txt",
       [](const std::string&) {}, "path-nth:4:Open:" + std::to_string(EIO) + ":STEPSTHISWEEKN.txt"},
      {"⑤, the folder of expanded records cannot be made", "daybefore", "predict", "UMAGOTOEXTHISWEEKN",
       [](const std::string& path) { fs::remove_all(path); },
       "fail-at:" + std::to_string(EACCES) + ":MakeFolder:STAGETHISWEEKN/files/UMAGOTOEXTHISWEEKN"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    FaultFolder& state = *states_.at(c.after);
    const std::string dir = state.dir();
    c.damage(dir + c.file);
    // What the damage made is the state the step starts from.
    FaultFolder damaged(dir, temp_.path() + "/damaged/");
    const FaultRun r = Cli(damaged.dir(), c.step, c.fault);
    EXPECT_EQ(r.exit_code, 1) << r.out;
    EXPECT_THAT(r.out, HasSubstr(c.file));
    std::vector<std::string> changed;
    for (const auto& [name, bytes] : damaged.Changed())
      if (name != "STEPSTHISWEEKN.lock" && name != "STEPSTHISWEEKN.txt") changed.push_back(name);
    EXPECT_EQ(changed, std::vector<std::string>{}) << r.out;
    state.Changed();
    state.Restore();
  }
}

}  // namespace
}  // namespace radadovur::testing
