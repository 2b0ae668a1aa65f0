// The factor weight windows' contents on the demo week's model package, and the command line
// that prints them.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "common/convert.h"
#include "common/text_file.h"
#include "factors/factor_view.h"
#include "support/run_cli.h"
#include "support/temp_folder.h"

namespace radadovur::factors {
namespace {

using ::radadovur::testing::RunCli;

// One demo program folder serves the whole suite. SetUpTestSuite runs the demo command into a
// temporary folder, and every test reads the model files it wrote.
class DemoViewTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The suite owns this raw pointer, and TearDownTestSuite deletes it.
    folder_ = new ::radadovur::testing::TempFolder("radadovur_factors_demo");
    const auto demo = RunCli("demo '" + folder_->path() + "'");
    ASSERT_EQ(demo.exit_code, 0) << demo.out;
  }
  static void TearDownTestSuite() { delete folder_; }
  static FactorView View(ModelSurface s) {
    FactorView view;
    const common::Status loaded = LoadFactorView(common::SystemEnv(), folder_->app_path(), s, view);
    // A failed load marks the test failed but still returns the view as far as it was filled.
    EXPECT_TRUE(loaded.ok()) << loaded.ToString();
    return view;
  }
  static inline ::radadovur::testing::TempFolder* folder_ = nullptr;
};

// Every item's grid has one row per category of the TotalData file, numbered in order.
TEST_F(DemoViewTest, EveryGridListsItsItemsCategories) {
  // The TotalData file begins with one category count per item, read in order as CSV items. Each
  // grid has that many rows plus its header.
  for (ModelSurface s : engine::kModelSurfaces) {
    const FactorView view = View(s);
    const auto totals = common::ReadWholeFile(
        common::SystemEnv(), folder_->app_path() + engine::ModelFileName(s, engine::ModelFile::kTotal));
    ASSERT_TRUE(totals.ok()) << totals.status().ToString();
    common::CsvItemReader reader(*totals);
    for (int k = 1; k <= kFactorItems; ++k) {
      std::string count;
      ASSERT_TRUE(reader.Next(count));
      const Grid& g = view.items[static_cast<size_t>(k)];
      ASSERT_EQ(g.rows, *common::WholeNumber(count) + 1) << k;
      EXPECT_GT(g.rows, 1) << k;
      // Column 5 numbers the categories from 1, so the last row holds rows - 1.
      EXPECT_EQ(g.Cell(g.rows - 1, 5), std::to_string(g.rows - 1));
      if (s == ModelSurface::kHurdle) {
        // The hurdle model has one weight file, so its first and third weight columns agree row by
        // row.
        for (int r = 1; r < g.rows; ++r) ASSERT_EQ(g.Cell(r, 1), g.Cell(r, 3));
      }
    }
  }
}

// The demo model lists item 12 by sex digit and month-age, males first: each chart row's
// position holds the category of its own sex and month-age.
TEST_F(DemoViewTest, AgeChartRowsMeetTheirOwnSexAndMonthAge) {
  for (ModelSurface s : engine::kModelSurfaces) {
    engine::SurfaceModel model;
    const common::Status loaded =
        engine::LoadSurfaceModel(common::SystemEnv(), folder_->app_path(), s, engine::kModelAll, model);
    ASSERT_TRUE(loaded.ok()) << loaded.ToString();
    const FactorView view = ViewOf(s, model);
    // Hurdle charts have 20 month-ages and the others 33. Males take positions 1..rows and females
    // follow, so hurdle female row 0 is position 21.
    const int rows = s == ModelSurface::kHurdle ? 20 : 33;
    for (const auto& [chart, sex] : {std::pair{&view.male, '1'}, std::pair{&view.female, '2'}}) {
      ASSERT_EQ(chart->row_labels.size(), static_cast<size_t>(rows));
      for (int r = 0; r < rows; ++r) {
        const int p = (sex == '1' ? 1 : 1 + rows) + r;
        // The code's first three characters are the sex digit followed by the row's two-digit
        // month-age label.
        EXPECT_EQ(std::string(model.CategoryCode(kAgeItem, p)).substr(0, 3),
                  sex + chart->row_labels[static_cast<size_t>(r)]);
        // Series 1 is the pace weight of the same position.
        EXPECT_EQ(chart->series[1].values[static_cast<size_t>(r)], model.PaceWeight(kAgeItem, p));
      }
    }
  }
}

TEST_F(DemoViewTest, TheCommandLinePrintsAnItemsGrid) {
  // For item 9 of the dirt model, the output is the item name, then the grid as tab-separated
  // rows, then the item's explanation.
  const auto out = RunCli("factors '" + folder_->path() + "' dirt 9");
  ASSERT_EQ(out.exit_code, 0) << out.out;
  const FactorView view = View(ModelSurface::kDirt);
  const Grid& g = view.items[9];
  std::string expected = "F9 経験レース数\n";
  for (int r = 0; r < g.rows; ++r) {
    for (int c = 0; c < g.columns; ++c) expected += (c ? "\t" : "") + g.Cell(r, c);
    expected += "\n";
  }
  expected += std::string(ExplanationText(ModelSurface::kDirt, 9)) + "\n";
  EXPECT_EQ(out.out, expected);

  const auto age = RunCli("factors '" + folder_->path() + "' hurdle 12");
  ASSERT_EQ(age.exit_code, 0) << age.out;
  // Item 12 prints the age charts. The female one has its own header line, and its first month-age
  // is 40.
  EXPECT_NE(age.out.find("牝馬\n月齢\t上がり\tペース\t走破\n40\t"), std::string::npos) << age.out;

  // Item 31 and the unknown surface grass are refused as usage errors with exit code 2.
  EXPECT_EQ(RunCli("factors '" + folder_->path() + "' turf 31").exit_code, 2);
  EXPECT_EQ(RunCli("factors '" + folder_->path() + "' grass 1").exit_code, 2);
  // A missing program folder exits 1, with a message naming the folder.
  const auto no_folder = RunCli("factors /nonexistent/folder turf 1");
  EXPECT_EQ(no_folder.exit_code, 1);
  EXPECT_NE(no_folder.out.find("プログラムのフォルダ「/nonexistent/folder」がありません"), std::string::npos)
      << no_folder.out;
  testing::TempFolder empty("rdv_factors_no_model");
  // A folder without model files exits 1, and the message names the turf TotalData file.
  const auto missing = RunCli("factors '" + empty.path() + "' turf 1");
  EXPECT_EQ(missing.exit_code, 1);
  EXPECT_NE(missing.out.find("QA1SibaTotalData201801N2024.dat"), std::string::npos) << missing.out;
}

}  // namespace
}  // namespace radadovur::factors
