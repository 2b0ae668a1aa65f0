/*
 * Runs the results step's writers over three races of one export day, twice, and compares the
 * files left below the TANFUKU, TANFUKU2, TANSHO and SOKUDO folders. Each pass assembles fresh
 * writers, begins every one, has each write after each race is set on the day, and ends the pass
 * before the folders are read.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "export/export_fixture.h"
#include "steps/results.h"
#include "support/end_pass.h"

namespace radadovur {
namespace {

// Every file below the exports' folders, by name.
std::map<std::string, std::string> ExportFiles(const testing::ExportDay& day) {
  std::map<std::string, std::string> files;
  // The directory iterator throws if any of these folders is missing, so each must exist once a
  // pass has ended.
  for (const char* folder : {"TANFUKU", "TANFUKU2", "TANSHO", "SOKUDO"})
    for (const auto& entry : std::filesystem::directory_iterator(day.app() + folder))
      files[std::string(folder) + "/" + entry.path().filename().string()] =
          day.Read(std::string(folder) + "/" + entry.path().filename().string());
  return files;
}

// Step ⑥'s writers write the exports in their places; a second pass gives the same files.
TEST(ResultsStepWriters, TheExportsOfEveryRaceAndTheSameFilesOnASecondPass) {
  testing::ExportDay day;
  day.pass.ResultsFinal = 1;
  day.WritePayouts({testing::ExportDay::Payout(testing::kNakayama11, {{"02", "000000250"}}, {{"02", "000000110"}})});
  auto pass = [&day] {
    steps::ResultsPassParts parts = steps::AssembleResultsPassParts(common::SystemEnv());
    for (const auto& writer : parts.writers.writers) writer->BeginPass();
    auto race = [&](int index, const char* id, std::vector<float> speeds) {
      day.Race(index, id, speeds);
      for (const auto& writer : parts.writers.writers) {
        const common::Status status = writer->Write(day.app(), day.pass, day.current, day.tallies);
        // Only writers whose written name holds CSV or SOKUDO have their status checked; the
        // others' results are not asserted here.
        if (writer->Written().find("CSV") != std::string_view::npos ||
            writer->Written().find("SOKUDO") != std::string_view::npos) {
          EXPECT_TRUE(status.ok()) << writer->Written() << ": " << status.ToString();
        }
      }
    };
    race(1, testing::kNakayama11, {58.1234f, 60.0f, 57.3f});
    race(2, testing::kHanshin01, {50.0f});
    race(3, testing::kNakayama12, {49.0f, 51.0f});
    common::StepFailures failures;
    testing::EndPass(parts.writers, failures);
    return ExportFiles(day);
  };
  const auto first = pass();
  std::vector<std::string> names;
  for (const auto& [name, bytes] : first) names.push_back(name);
  // The map keeps names in byte order, so this list is sorted by name, not in race order.
  EXPECT_EQ(names, (std::vector<std::string>{"SOKUDO/HR20240922.csv", "TANFUKU/20240922060408tnfkRCM.csv",
                                             "TANFUKU/20240922090408tnfkRCM.csv", "TANFUKU2/20240922060408tnfkRCM2.csv",
                                             "TANFUKU2/20240922090408tnfkRCM2.csv", "TANSHO/240922中山11R.csv",
                                             "TANSHO/240922中山12R.csv", "TANSHO/240922阪神01R.csv"}));
  // Each line is a race id, then each speed times a thousand followed by its rank by speed:
  // 58.1234 gives 58123 at 02, behind 60000 at 01.
  EXPECT_EQ(first.at("SOKUDO/HR20240922.csv"),
            "2024092206040811,58123,02,60000,01,57300,03\r\n"
            "2024092209040801,50000,01\r\n"
            "2024092206040812,49000,02,51000,01\r\n");
  // The second pass must leave the same names with the same bytes.
  EXPECT_EQ(pass(), first);
}

}  // namespace
}  // namespace radadovur
