/*
 * Checks that the results step's writers whose written name contains furlong_gate produce a race's
 * page files in the two web folders. Only those writers write, once each, and the files are looked
 * for after the pass has ended.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "export/web_fixture.h"
#include "steps/results.h"
#include "support/end_pass.h"
#include "support/temp_folder.h"

namespace radadovur {
namespace {

// Step ⑥'s writers include the race page, the block-editor mark-up and the printable page.
TEST(ResultsStep, WritesTheWebPagesOfARace) {
  testing::TempFolder folder("rdv_results_web_");
  std::filesystem::create_directories(folder.path() + "/furlong_gate_yosou");
  std::filesystem::create_directories(folder.path() + "/furlong_gate_wp");
  exports::web_fixture::Race race;
  steps::ResultsPassParts parts = steps::AssembleResultsPassParts(common::SystemEnv());
  for (const auto& writer : parts.writers.writers)
    if (writer->Written().find("furlong_gate") != std::string_view::npos) {
      EXPECT_TRUE(writer->Write(folder.app_path(), race.pass, race.current, race.tallies).ok()) << writer->Written();
    }
  common::StepFailures failures;
  // Ending the pass may itself add failures, so the list is checked after it.
  testing::EndPass(parts.writers, failures);
  EXPECT_TRUE(failures.empty());
  EXPECT_TRUE(std::filesystem::exists(folder.path() + "/furlong_gate_yosou/20240921_nakayama_r11.txt"));
  EXPECT_TRUE(std::filesystem::exists(folder.path() + "/furlong_gate_wp/20240921-nakayama.txt"));
  EXPECT_TRUE(std::filesystem::exists(folder.path() + "/furlong_gate_wp/20240921_nakayama_pdf.txt"));
}

}  // namespace
}  // namespace radadovur
