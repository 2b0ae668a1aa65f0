// The three factor weight windows on the demo week's model package: opened from the main
// window's buttons, their grids, legends and age charts, and a model that does not load.
#include "ui/factors/factor_weight_window.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QHeaderView>
#include <QLineSeries>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTabWidget>
#include <QTableWidget>
#include <QValueAxis>
#include <filesystem>
#include <set>

#include "jvlink/null_jv_link.h"
#include "support/qt_app.h"
#include "support/run_cli.h"
#include "support/temp_folder.h"
#include "ui/factors/factor_controls.h"
#include "ui/main/workflow_steps.h"
#include "ui/quiet_main_window.h"

namespace radadovur::ui {
namespace {

using factors::ModelSurface;

// The suite shares one demo program folder, made once, and every test loads its model package;
// tests that change the folder's files must put them back.
class FactorWeightWindowTest : public ::testing::Test {
 protected:
  // The folder is made once for the whole suite, so it is held in a static pointer and freed in
  // TearDownTestSuite.
  static void SetUpTestSuite() {
    testing::QtApp();
    folder_ = new testing::TempFolder("rdv_factor_windows");
    ASSERT_EQ(testing::RunCli("demo '" + folder_->path() + "'").exit_code, 0);
  }
  static void TearDownTestSuite() { delete folder_; }
  // A load that fails is recorded as a test failure, and the default-constructed view is returned
  // anyway.
  static factors::FactorView View(ModelSurface s) {
    factors::FactorView view;
    EXPECT_TRUE(factors::LoadFactorView(common::SystemEnv(), folder_->app_path(), s, view).ok());
    return view;
  }
  static void DeleteClosed() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
  static inline testing::TempFolder* folder_ = nullptr;
};

// Looks a child up by object name and records a non-fatal failure naming it when absent; the
// caller still gets null and would crash dereferencing it.
template <typename T>
T* Child(QWidget& window, const std::string& name) {
  auto* child = window.findChild<T*>(QString::fromStdString(name));
  EXPECT_NE(child, nullptr) << name;
  return child;
}

// Each case gives one surface's window and caption with the object names of its grids, legend,
// inner tab, age page and charts, and how many points each age curve has.
TEST_F(FactorWeightWindowTest, EachWindowShowsItsGridsLegendAndAgeCharts) {
  struct Case {
    ModelSurface surface;
    const char* window;
    const char* caption;
    const char* year_grid;
    const char* place_grid;
    const char* legend;
    const char* inner_tab;
    const char* grid_page;
    const char *male, *female;
    int chart_rows;
    const char* age_box;
  };
  // The captions keep their blanks and ideographic spaces.
  for (const Case& c : {Case{ModelSurface::kTurf, "FactorTURFA", "芝予想因子 Ver.2020.7.21  202001-202407",
                             "YearTurfFG", "KijunSpeedFG", "TurfBonreiFG", "SSTab3", "馬齢（月齢）数値", "MaleAgeChart",
                             "FemaleAgeChart", 33, "Text6"},
                        Case{ModelSurface::kDirt, "FactorDIRTA", "ダート予想因子\u3000Ver.2020.7.21 202001-202407",
                             "YearDirtFG", "KijunSpeedDFG", "DirtBonreiFG", "SSTab3", "馬齢（月齢）数値",
                             "MaleAgeChart", "FemaleAgeChart", 33, "Text6"},
                        Case{ModelSurface::kHurdle, "FactorHURDA", "障害予想因子\u3000Ver.2020.7.21 202001-202407",
                             "YearHurdFG", "KijunSpeedHFG", "shogBonreiFG", "SSTab5", "F12\u3000馬齢（月齢）数値",
                             "MaleAgeShogChart", "FemaleAgeShogChart", 20, "Text16"}}) {
    const factors::FactorView view = View(c.surface);
    FactorWeightWindow window(view);
    window.show();
    EXPECT_EQ(window.objectName().toStdString(), c.window);
    EXPECT_EQ(window.windowTitle().toStdString(), c.caption);

    auto* tabs = Child<QTabWidget>(window, "SSTab1");
    ASSERT_EQ(tabs->count(), 30);
    EXPECT_EQ(tabs->currentIndex(), 1);  // tab 2 in front
    // Tab indices count from 0 and items from 1, so tab 11 carries item 12's name.
    EXPECT_EQ(tabs->tabText(11).toStdString(), factors::ItemName(c.surface, 12));

    // Row 0 is the header; the table's rows are the categories.
    auto* year = Child<QTableWidget>(window, c.year_grid);
    const factors::Grid& grid = view.items[1];
    // Grid row 0 is the header, so table row r shows grid row r + 1: a grid of 10 rows gives a
    // 9-row table.
    ASSERT_EQ(year->rowCount(), grid.rows - 1);
    EXPECT_EQ(year->horizontalHeaderItem(4)->text().toStdString(), "延出走数");
    EXPECT_EQ(year->item(0, 0)->text().toStdString(), grid.Cell(1, 0));
    EXPECT_EQ(year->item(1, 3)->text().toStdString(), grid.Cell(2, 3));
    // Column 5 of the last table row holds its 1-based category number: with grid.rows 10, table
    // row 8 shows "9".
    EXPECT_EQ(year->item(grid.rows - 2, 5)->text().toStdString(), std::to_string(grid.rows - 1));
    // 1200 twips at 15 twips per pixel is 80 px.
    EXPECT_EQ(Child<QTableWidget>(window, c.place_grid)->columnWidth(0), 80);  // 1200 twips

    auto* legend = Child<QTableWidget>(window, c.legend);
    EXPECT_EQ(legend->item(0, 0)->text().toStdString(), view.legend.Cell(0, 0));
    EXPECT_EQ(legend->item(0, 1)->background().color(), QColor(0, 255, 0));
    // The hurdle legend's column 3 is 400 px wide, the other two surfaces' 166 px.
    EXPECT_EQ(legend->columnWidth(3), c.surface == ModelSurface::kHurdle ? 400 : 166);

    auto* pages = Child<QTabWidget>(window, c.inner_tab);
    EXPECT_EQ(pages->currentIndex(), 2);
    EXPECT_EQ(pages->tabText(0).toStdString(), "牡馬");
    EXPECT_EQ(pages->tabText(1).toStdString(), "牝馬");
    EXPECT_EQ(pages->tabText(2).toStdString(), c.grid_page);
    EXPECT_EQ(Child<QPlainTextEdit>(window, c.age_box)->toPlainText().toStdString(), factors::kAgeChartText);
    for (const char* name : {c.male, c.female}) {
      QChart* chart = Child<QChartView>(window, name)->chart();
      ASSERT_EQ(chart->series().size(), 3);
      auto* agari = qobject_cast<QLineSeries*>(chart->series()[0]);
      EXPECT_EQ(agari->count(), c.chart_rows);
      EXPECT_EQ(agari->name().toStdString(), "上がり");
      EXPECT_EQ(agari->pen().color(), QColor(255, 0, 0));
      auto* axis = qobject_cast<QValueAxis*>(chart->axes(Qt::Vertical).front());
      // The vertical axis is fixed from -2.5 to 2.5; 11 ticks make a step of 0.5.
      EXPECT_EQ(axis->min(), -2.5);
      EXPECT_EQ(axis->max(), 2.5);
      EXPECT_EQ(axis->tickCount(), 11);
    }
    const factors::AgeChart& female = view.female;
    // The chart's first point of the third series must equal the view's value, compared as floats.
    EXPECT_FLOAT_EQ(qobject_cast<QLineSeries*>(Child<QChartView>(window, c.female)->chart()->series()[2])->at(0).y(),
                    female.series[2].values[0]);

    const std::string name = c.window;
    EXPECT_TRUE(testing::SaveScreenshot(window, (name + "_grid").c_str()));
    // Shows item 12's tab (index 11), then the male (0) and female (1) pages of the inner tab, for
    // one screenshot each.
    tabs->setCurrentIndex(11);
    auto* inner = Child<QTabWidget>(window, c.inner_tab);
    inner->setCurrentIndex(0);
    EXPECT_TRUE(testing::SaveScreenshot(window, (name + "_male").c_str()));
    inner->setCurrentIndex(1);
    EXPECT_TRUE(testing::SaveScreenshot(window, (name + "_female").c_str()));
  }
}

// Three curves apart, one weight beyond the fixed axis: a model of item 12 alone.
TEST_F(FactorWeightWindowTest, AgeCurvesOfAHandMadeModel) {
  engine::SurfaceModel model;
  model.category_total[12] = 66;
  // Each table gets 67 slots, so index 0 stays unused and indices 1 to 66 are the categories.
  for (auto* table : {&model.agari_weight[12], &model.pace_weight[12], &model.soha_weight[12]}) table->assign(67, 0);
  model.category_code[12].assign(67, "");
  for (size_t p = 1; p <= 66; ++p) {
    // Categories 1 to 33 and 34 to 66 each run over ages 0 to 32.
    const float age = static_cast<float>((p - 1) % 33);
    // Agari rises from -1.5 at age 0 to -1.5 + 0.08 × 32 = 1.06, and pace falls from 1.0 to 1.0 −
    // 0.05 × 32 = -0.6; soha is 0.2 in the first 33 and -0.3 in the rest.
    model.agari_weight[12][p] = -1.5f + 0.08f * age;
    model.pace_weight[12][p] = 1.0f - 0.05f * age;
    model.soha_weight[12][p] = p > 33 ? -0.3f : 0.2f;
  }
  model.agari_weight[12][20] = 3.0f;
  FactorWeightWindow window(factors::ViewOf(ModelSurface::kDirt, model));
  window.show();
  Child<QTabWidget>(window, "SSTab1")->setCurrentIndex(11);
  Child<QTabWidget>(window, "SSTab3")->setCurrentIndex(0);
  auto* axis =
      qobject_cast<QValueAxis*>(Child<QChartView>(window, "MaleAgeChart")->chart()->axes(Qt::Vertical).front());
  EXPECT_EQ(axis->max(), 2.5);
  EXPECT_TRUE(testing::SaveScreenshot(window, "FactorDIRTA_handmade_male"));
}

TEST_F(FactorWeightWindowTest, ExplanationBoxesHoldTheirTexts) {
  FactorWeightWindow hurdle(View(ModelSurface::kHurdle));
  EXPECT_EQ(Child<QPlainTextEdit>(hurdle, "Text7")->toPlainText().toStdString(), "");  // item 3: none written
  EXPECT_EQ(Child<QPlainTextEdit>(hurdle, "Text6")->toPlainText().toStdString(),
            factors::ExplanationText(ModelSurface::kHurdle, 2));
  FactorWeightWindow turf(View(ModelSurface::kTurf));
  EXPECT_EQ(Child<QPlainTextEdit>(turf, "Text11")->toPlainText().toStdString(),
            "数値の単位は時速(Km/hr)です。所謂定数です。時速55Kmから58Km辺りの数字を示します。");
  // The turf window has one box per tab (30); the hurdle window has 27, lacking the three tabs
  // checked below.
  EXPECT_EQ(turf.findChildren<QPlainTextEdit*>().size(), 30);
  EXPECT_EQ(hurdle.findChildren<QPlainTextEdit*>().size(), 27);
  // The hurdle tabs 15, 21 and 27 are the ones without a box.
  std::set<int> without_box;
  for (int k = 1; k <= factors::kFactorItems; ++k)
    for (ModelSurface s : engine::kModelSurfaces)
      if (FactorTextBox(s, k).empty()) without_box.insert(k * 10 + static_cast<int>(s));
  EXPECT_EQ(without_box, (std::set<int>{152, 212, 272}));
}

TEST_F(FactorWeightWindowTest, ButtonsShowOneWindowEachAndAFailedLoadShowsNone) {
  jvlink::NullJvLink link;
  testing::QuietMainWindow main(common::SystemEnv(), folder_->app_path(), link);
  ConnectWorkflowSteps(main);
  auto open = [&](const char* name) {
    QWidget* found = nullptr;
    // Only direct children that are shown top-level windows count; with several matches the last
    // one found is returned.
    for (auto* w : main.findChildren<QWidget*>(name, Qt::FindDirectChildrenOnly))
      if (w->isWindow() && w->isVisible()) found = w;
    return found;
  };
  // Each window loads on a step's thread: the event loop runs until it has been made.
  const auto click = [&main](const char* button) {
    main.findChild<QAbstractButton*>(button)->click();
    // Each button starts its load as a step, so the event loop runs until no step is running
    // before the window is looked for.
    EXPECT_TRUE(testing::RunUntil([&main] { return !main.StepRunning(); }, std::string(button) + "'s load ended"));
  };
  for (const char* button : {"Command5", "Command9", "Command10"}) click(button);
  QPointer<QWidget> turf = open("FactorTURFA");
  ASSERT_TRUE(turf);
  ASSERT_TRUE(open("FactorDIRTA"));
  ASSERT_TRUE(open("FactorHURDA"));
  // A second click finds the open window and brings it forward, leaving a single child named
  // FactorTURFA.
  click("Command5");  // brought forward, not read again
  EXPECT_EQ(open("FactorTURFA"), turf.data());
  EXPECT_EQ(main.findChildren<QWidget*>("FactorTURFA", Qt::FindDirectChildrenOnly).size(), 1);

  // Closed, the window goes; the next click reads the model again, which is now gone.
  turf->close();
  DeleteClosed();
  EXPECT_FALSE(turf);
  // Moving the turf soha weight file away makes the next load fail; it is moved back right after
  // the click, since the folder is shared by the whole suite.
  const std::string soha = folder_->app_path() + engine::ModelFileName(ModelSurface::kTurf, engine::ModelFile::kSoha);
  std::filesystem::rename(soha, soha + ".away");
  click("Command5");
  std::filesystem::rename(soha + ".away", soha);
  EXPECT_EQ(open("FactorTURFA"), nullptr);
  // The failed load shows no window and exactly one message, which names the missing file.
  ASSERT_EQ(main.messages.size(), 1u);
  EXPECT_NE(main.messages[0].find("QA1SibaSohaWeightData201801N2024.dat"), std::string::npos) << main.messages[0];
  // With the file back, the load succeeds again and adds no message.
  click("Command5");
  EXPECT_NE(open("FactorTURFA"), nullptr);
  EXPECT_EQ(main.messages.size(), 1u);
}

}  // namespace
}  // namespace radadovur::ui
