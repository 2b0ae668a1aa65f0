// The race viewer in the results window on the Monday demo week after ①, ②, the odds and their
// matrices and ⑥: choosing a race fills Text1 and every grid; a click on a horse name keeps the
// cell in the run state and shows the single past-runs window.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QAbstractButton>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QTabWidget>
#include <algorithm>
#include <filesystem>

#include "common/text_file.h"
#include "jvdata/race_key.h"
#include "jvlink/null_jv_link.h"
#include "store/record_block.h"
#include "support/held_run.h"
#include "support/qt_app.h"
#include "support/run_cli.h"
#include "support/step_hold.h"
#include "support/week_record.h"
#include "ui/main/workflow_steps.h"
#include "ui/quiet_main_window.h"
#include "ui/results/grid_table.h"
#include "ui/results/results_window.h"
#include "viewer/race_viewer.h"
#include "viewer/viewer_fixture.h"

namespace radadovur::ui {
namespace {

namespace fs = std::filesystem;
namespace hr = jvdata::hr;

// A Monday demo week in `dir` (inside `base`, made afresh) worked through ⑤ on the command line.
void WorkMondayWeekUpToResults(const fs::path& base, const std::string& dir) {
  fs::remove_all(base);
  ::setenv("XDG_CONFIG_HOME", (base / "config").c_str(), 1);
  ASSERT_EQ(testing::RunCli("demo '" + dir + "' --state monday").exit_code, 0);
  for (const std::string step : {"startup", "download", "structure", "odds", "matrices", "daybefore", "predict"})
    ASSERT_EQ(testing::RunCli(step + " '" + dir + "'").exit_code, 0) << step;
}

// ⑥ clicked in `window` and run to its end: the one results window it made, with the grids of
// its tabs not shown yet, which it makes after it has first been drawn.
void ClickResults(testing::QuietMainWindow& window, ResultsWindow*& results) {
  ConnectWorkflowSteps(window);
  window.findChild<QAbstractButton*>("Command8")->click();
  window.WaitForStepEnd("⑥ ended");
  auto results_windows = window.findChildren<ResultsWindow*>(Qt::FindDirectChildrenOnly);
  ASSERT_EQ(results_windows.size(), 1);
  results = results_windows[0];
  ASSERT_TRUE(testing::RunUntil(
      [results] {
        for (const char* name : {"RACEDETAILGrid2", "UMARENGrid1", "UMATANGrid2", "SANRENGrid3", "SANTANGrid4"})
          if (!results->findChild<GridTable*>(name)) return false;
        return true;
      },
      "the grids of every tab made"));
}

TEST(RaceViewerWindow, ChoosingARaceFillsEveryGrid) {
  testing::QtApp();
  const auto base = fs::temp_directory_path() / ("rdv_race_viewer_" + std::to_string(::getpid()));
  const std::string dir = (base / "week").string() + "/";
  ASSERT_NO_FATAL_FAILURE(WorkMondayWeekUpToResults(base, dir));

  jvlink::NullJvLink link;
  testing::QuietMainWindow window(common::SystemEnv(), dir, link);
  ResultsWindow* made = nullptr;
  ASSERT_NO_FATAL_FAILURE(ClickResults(window, made));
  ResultsWindow& results = *made;
  QListWidget* list1 = results.list1();

  // The first listed race with odds matrices and a payout record.
  store::RecordBlock payouts;
  ASSERT_TRUE(store::ReadRecordBlock(common::SystemEnv(), dir, store::kHrThisWeek, payouts).ok());
  int item = -1;
  std::string key, payout;
  for (int i = 0; i < list1->count() && item < 0; ++i) {
    key = list1->item(i)->text().right(12).toStdString();
    if (!fs::exists(dir + "KAIME/" + key + "UMARENODDS.dat")) continue;
    for (size_t n = 0; n < payouts.count(); ++n)
      if (jvdata::RaceKey(payouts.Record(n)) == key) payout = std::string(payouts.Record(n));
    if (!payout.empty()) item = i;
  }
  ASSERT_GE(item, 0);

  // The race's runner, runner sort and ticket files as the results pass writes them.
  std::vector<testing::Runner> runners(3);
  for (int i = 0; i < 3; ++i) {
    runners[static_cast<size_t>(i)].key = key;
    runners[static_cast<size_t>(i)].runs[0][0] = key.substr(8, 2);
    runners[static_cast<size_t>(i)].umaban = testing::TwoDigit(i + 1);
    runners[static_cast<size_t>(i)].ketto = "20211000" + testing::TwoDigit(i + 1);
  }
  runners[0].name = "ミホノテスト";
  std::string runner_bytes;
  for (const auto& r : runners) runner_bytes += testing::RunnerRecord(r);
  ASSERT_TRUE(common::WriteFileAtomic(common::SystemEnv(), dir + "RACE/" + key + ".dat", runner_bytes).ok());
  const std::string umaren_hit(hr::UmarenPayouts_Combination.Of(payout, 0));
  const std::string sanrentan_hit(hr::SanrentanPayouts_Combination.Of(payout, 0));
  const auto ticket_file = [&](const char* suffix, const char* word, const std::vector<std::string>& tickets) {
    std::string text;
    for (const auto& t : tickets) text += "\"" + key + "\",\"" + word + "\",\"" + t + "\",180.5\r\n";
    ASSERT_TRUE(common::WriteFileAtomic(common::SystemEnv(), dir + "KAIME/" + key + suffix, text).ok());
  };
  ticket_file("UMARENSORT.dat", "Umaren", {umaren_hit, "0102"});
  ticket_file("UMATANSORT.dat", "Umatan", {"0102"});
  ticket_file("SANRENSORT.dat", "Sanrenpuke", {"010203"});
  ticket_file("SANRENTANSORT.dat", "sanrentan", {sanrentan_hit});
  ASSERT_TRUE(common::WriteFileAtomic(common::SystemEnv(), dir + "KAIME/" + key + "SORT.dat",
                                      "1,\"1\",\" 1\",\" 2\"\r\n2,\"1\",\" 2\",\" 1\"\r\n3,\"2\",\" 3\",\" 3\"\r\n")
                  .ok());
  // Put in place as ⑥ would have left them: the viewer reads ⑥'s files only as ⑥ wrote them.
  std::vector<std::string> faked = {"RACE/" + key + ".dat", "KAIME/" + key + "SORT.dat"};
  for (const char* suffix : {"UMARENSORT.dat", "UMATANSORT.dat", "SANRENSORT.dat", "SANRENTANSORT.dat"})
    faked.push_back("KAIME/" + key + suffix);
  testing::RecordAsWritten(dir, faked);

  list1->setCurrentRow(item);
  const auto grid = [&](const char* name) { return results.findChild<GridTable*>(name); };
  for (const char* name :
       {"HAITOGrid1", "RACEDETAILGrid1", "RACEDETAILGrid2", "UMARENGrid1", "UMATANGrid2", "SANRENGrid3", "SANTANGrid4"})
    ASSERT_NE(grid(name), nullptr) << name;
  EXPECT_TRUE(results.viewer_failures().empty()) << results.viewer_failures().items[0].ToString();

  auto* text1 = results.findChild<QLineEdit*>("Text1");
  EXPECT_TRUE(text1->text().startsWith(list1->item(item)->text())) << text1->text().toStdString();
  EXPECT_TRUE(text1->text().contains("m SD=")) << text1->text().toStdString();

  GridTable* haito = grid("HAITOGrid1");
  EXPECT_EQ(haito->Text(0, 1).toStdString(), "当り目");
  EXPECT_EQ(haito->Text(1, 0).toStdString(), "単勝");
  EXPECT_EQ(haito->Text(1, 1).toStdString(), std::string(hr::TanshoPayouts_Combination.Of(payout, 0)));
  EXPECT_EQ(haito->Text(4, 1).toStdString(), umaren_hit.substr(0, 2) + "-" + umaren_hit.substr(2));

  GridTable* detail1 = grid("RACEDETAILGrid1");
  EXPECT_EQ(detail1->Text(0, 0).toStdString(), key);
  EXPECT_EQ(detail1->Text(0, 6).toStdString(), "馬名");
  EXPECT_EQ(detail1->Text(1, 2).toStdString(), "02");
  EXPECT_EQ(detail1->Text(2, 2).toStdString(), "01");
  EXPECT_EQ(detail1->Background(2, 2), QColor(255, 255, 0));
  EXPECT_TRUE(detail1->Text(1, 6).startsWith(QString::fromUtf8("ミホノテスト")));
  EXPECT_EQ(detail1->Text(4, 6).toStdString(), "");
  // The name cells show the name and the whole registration number, not the file's "EX.dat";
  // every cell and every heading fits its column on one line.
  for (GridTable* table : {detail1, grid("RACEDETAILGrid2")}) {
    SCOPED_TRACE(table->objectName().toStdString());
    const int name_column = table == detail1 ? 6 : 5;
    const QString shown = table->item(0, name_column)->text();
    EXPECT_TRUE(table->Text(1, name_column).endsWith("2021100001EX.dat"));
    EXPECT_TRUE(shown.endsWith("2021100001")) << shown.toStdString();
    const QFontMetrics cells(table->font());
    for (int c = 0; c < table->columnCount(); ++c) {
      int widest = 0;
      for (int r = 0; r < table->rowCount(); ++r)
        if (const QTableWidgetItem* cell = table->item(r, c))  // a cell not made shows nothing
          widest = std::max(widest, cells.horizontalAdvance(cell->text()));
      EXPECT_GE(table->columnWidth(c), widest + 6) << c;
      // The width the header needs to draw its heading on one line, whole.
      EXPECT_GE(table->columnWidth(c), table->horizontalHeader()->sectionSizeHint(c))
          << table->Text(0, c).toStdString();
    }
  }
  GridTable* detail2 = grid("RACEDETAILGrid2");
  EXPECT_EQ(detail2->Text(0, 11).toStdString(), "前0残差");
  EXPECT_EQ(detail2->Text(1, 11).toStdString(), "0.5");
  EXPECT_EQ(detail2->Background(1, 11), QColor(0, 255, 0));

  // Tickets with the matrices' odds; the race's own payouts mark the hits.
  const auto lines =
      common::SplitLines(*common::ReadWholeFile(common::SystemEnv(), dir + "KAIME/" + key + "UMARENODDS.dat"));
  const int a = std::stoi(umaren_hit.substr(0, 2)), b = std::stoi(umaren_hit.substr(2));
  GridTable* umaren = grid("UMARENGrid1");
  EXPECT_EQ(umaren->Text(1, 2).toStdString(), lines[static_cast<size_t>(a * 19 + b)]);
  EXPECT_NE(umaren->Text(1, 2).toStdString(), "0");
  EXPECT_EQ(umaren->Background(1, 1), QColor(0, 255, 0));
  EXPECT_EQ(umaren->Background(2, 1), QColor(255, 255, 255));
  EXPECT_EQ(umaren->Text(3, 1).toStdString(), "");
  EXPECT_EQ(umaren->Text(1, 0).toStdString(), "本線　1 点目");
  EXPECT_EQ(grid("UMATANGrid2")->Text(1, 1).toStdString(), "01→02");
  EXPECT_EQ(grid("SANRENGrid3")->Text(1, 1).toStdString(), "01-02-03");
  GridTable* santan = grid("SANTANGrid4");
  EXPECT_TRUE(santan->Text(1, 1).startsWith(QString::fromUtf8(" 第1順"))) << santan->Text(1, 1).toStdString();
  EXPECT_EQ(santan->Background(1, 2), QColor(0, 255, 0));

  // Screenshots of every tab at the window's default size.
  QTabWidget* tabs = results.tabs();
  for (int t = 0; t < tabs->count(); ++t) {
    tabs->setCurrentIndex(t);
    EXPECT_TRUE(testing::SaveScreenshot(results, ("YOSOKEKKATHISWEEKNAZ_viewer" + std::to_string(t + 1)).c_str()));
  }

  // A click on a horse name keeps the cell and shows the single past-runs window; a click on
  // another cell keeps its text and shows nothing more.
  const auto past_runs_windows = [&] {
    int shown = 0;
    for (auto* w : window.findChildren<QWidget*>("Kakoso"))
      if (w->isVisible()) ++shown;
    return shown;
  };
  for (const char* horse : {"2021100001", "2021100002"})
    ASSERT_TRUE(common::WriteFileAtomic(common::SystemEnv(), dir + "UMAGOTOEXTHISWEEKN/" + horse + "EX.dat", "").ok());
  emit detail1->cellClicked(0, 6);
  EXPECT_EQ(window.SelectedHorseCell(), detail1->Text(1, 6).toStdString());
  EXPECT_TRUE(window.SelectedHorseCell().ends_with("2021100001EX.dat"));
  ASSERT_EQ(past_runs_windows(), 1);
  EXPECT_EQ(window.findChild<QWidget*>("Kakoso")->windowTitle().toStdString(), "全過去走詳細  Ver.2024.6.29Z");
  emit grid("RACEDETAILGrid2")->cellClicked(1, 5);
  EXPECT_TRUE(window.SelectedHorseCell().ends_with("2021100002EX.dat"));
  EXPECT_EQ(past_runs_windows(), 1);
  emit detail1->cellClicked(0, 1);
  EXPECT_EQ(window.SelectedHorseCell(), detail1->Text(1, 1).toStdString());
  EXPECT_EQ(past_runs_windows(), 1);
  // A horse name whose expanded-record file is gone opens nothing.
  for (auto* w : window.findChildren<QWidget*>("Kakoso")) w->close();
  ASSERT_EQ(past_runs_windows(), 0);
  fs::remove(dir + "UMAGOTOEXTHISWEEKN/2021100001EX.dat");
  emit detail1->cellClicked(0, 6);
  EXPECT_TRUE(window.SelectedHorseCell().ends_with("2021100001EX.dat"));
  EXPECT_EQ(past_runs_windows(), 0);
  emit grid("RACEDETAILGrid2")->cellClicked(1, 5);
  EXPECT_EQ(past_runs_windows(), 1);

  // A race whose runner file ⑥ did not leave is refused as the command line refuses it: one
  // message naming the file and ⑥, the window and RACETHISWEEKN.dat as they were.
  {
    const int other = item == 0 ? 1 : 0;
    const std::string runners = "RACE/" + list1->item(other)->text().right(12).toStdString() + ".dat";
    fs::rename(dir + runners, base / "runners.dat");
    const auto race_list = common::ReadWholeFile(common::SystemEnv(), dir + "RACETHISWEEKN.dat");
    const QString text1 = results.findChild<QLineEdit*>("Text1")->text();
    window.messages.clear();
    list1->setCurrentRow(other);
    ASSERT_EQ(window.messages.size(), 1u);
    EXPECT_NE(window.messages[0].find(runners), std::string::npos) << window.messages[0];
    EXPECT_NE(window.messages[0].find("先に⑥予想･結果を実行して下さい。"), std::string::npos) << window.messages[0];
    EXPECT_TRUE(results.viewer_failures().refused);
    EXPECT_EQ(common::ReadWholeFile(common::SystemEnv(), dir + "RACETHISWEEKN.dat"), race_list);
    EXPECT_EQ(results.findChild<QLineEdit*>("Text1")->text(), text1);
    fs::rename(base / "runners.dat", dir + runners);
  }

  // A ticket file that is there but no file the viewer can read is shown to the user, named, and
  // the race is not chosen: RACETHISWEEKN.dat keeps its bytes.
  const std::string fifo = dir + "KAIME/" + key + "UMARENSORT.dat";
  fs::remove(fifo);
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  window.messages.clear();
  list1->setCurrentRow(item == 0 ? 1 : 0);
  ASSERT_TRUE(common::WriteFileAtomic(common::SystemEnv(), dir + "RACETHISWEEKN.dat", "\"" + key + "\"\r\n").ok());
  list1->setCurrentRow(item);
  EXPECT_FALSE(results.viewer_failures().empty());
  ASSERT_FALSE(window.messages.empty());
  EXPECT_NE(window.messages.back().find(std::string(viewer::kChooseRaceFailureHeading)), std::string::npos);
  EXPECT_NE(window.messages.back().find(fifo), std::string::npos) << window.messages.back();
  EXPECT_EQ(common::ReadWholeFile(common::SystemEnv(), dir + "RACETHISWEEKN.dat").value_or(""), "\"" + key + "\"\r\n");

  // The window checks as the command line does: a race whose list item cannot name its racecourse
  // (the code table gone) is shown, the table named, and not chosen: RACETHISWEEKN.dat keeps its
  // bytes.
  {
    const std::string table = dir + "JRACODE/CodeTable.csv";
    fs::rename(table, base / "CodeTable.csv");
    window.messages.clear();
    list1->setCurrentRow(item == 0 ? 1 : 0);
    ASSERT_FALSE(window.messages.empty());
    EXPECT_NE(window.messages.back().find("CodeTable.csv"), std::string::npos) << window.messages.back();
    EXPECT_FALSE(results.viewer_failures().empty());
    EXPECT_EQ(common::ReadWholeFile(common::SystemEnv(), dir + "RACETHISWEEKN.dat").value_or(""),
              "\"" + key + "\"\r\n");
    fs::rename(base / "CodeTable.csv", table);
    list1->setCurrentRow(item);
  }

  // While another run holds the folder, a race chosen is refused as a step is: one message naming
  // the holder, RACETHISWEEKN.dat and the window as they were.
  {
    testing::HeldRun held((base / "hold.fifo").string(), "startup '" + dir + "'");
    ASSERT_TRUE(held.Held()) << held.Failure();
    const auto race_list = common::ReadWholeFile(common::SystemEnv(), dir + "RACETHISWEEKN.dat");
    const QString text1 = results.findChild<QLineEdit*>("Text1")->text();
    window.messages.clear();
    list1->setCurrentRow(item == 0 ? 1 : 0);
    ASSERT_EQ(window.messages.size(), 1u);
    EXPECT_NE(window.messages[0].find("では別の処理が実行中です（コマンドラインの「起動時の処理」"), std::string::npos)
        << window.messages[0];
    EXPECT_EQ(common::ReadWholeFile(common::SystemEnv(), dir + "RACETHISWEEKN.dat"), race_list);
    EXPECT_EQ(results.findChild<QLineEdit*>("Text1")->text(), text1);
  }

  for (auto* w : window.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    if (w->isWindow()) w->close();
  fs::remove_all(base);
}

// One viewer: every race of the Monday week shows in the window as the command line prints it,
// from the same files, and the window's Text1 and grids hold that view.
TEST(RaceViewerWindow, EveryRaceShowsAsTheCommandLinePrintsIt) {
  testing::QtApp();
  const auto base = fs::temp_directory_path() / ("rdv_race_viewer_all_" + std::to_string(::getpid()));
  const std::string dir = (base / "week").string() + "/";
  ASSERT_NO_FATAL_FAILURE(WorkMondayWeekUpToResults(base, dir));

  jvlink::NullJvLink link;
  testing::QuietMainWindow window(common::SystemEnv(), dir, link);
  ResultsWindow* made = nullptr;
  ASSERT_NO_FATAL_FAILURE(ClickResults(window, made));
  ResultsWindow& results = *made;
  QListWidget* list1 = results.list1();
  ASSERT_GT(list1->count(), 1);
  auto* text1 = results.findChild<QLineEdit*>("Text1");
  auto* umaren = results.findChild<GridTable*>("UMARENGrid1");
  for (int i = 0; i < list1->count(); ++i) {
    const std::string key = list1->item(i)->text().right(12).toStdString();
    SCOPED_TRACE(key);
    window.messages.clear();
    list1->setCurrentRow(i);
    ASSERT_TRUE(results.viewer_failures().empty()) << results.viewer_failures().items[0].ToString();
    EXPECT_TRUE(window.messages.empty());
    const testing::CliResult printed = testing::RunCliStdout("viewer '" + dir + "' " + key);
    ASSERT_EQ(printed.exit_code, 0) << printed.out;
    EXPECT_EQ(viewer::RaceViewText(results.view()), printed.out);
    EXPECT_EQ(text1->text().toStdString(), results.view().text1);
    EXPECT_EQ(umaren->Text(1, 1).toStdString(), results.view().tickets.grids[viewer::kUmaren].Text(1, 1));
  }

  for (auto* w : window.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    if (w->isWindow()) w->close();
  fs::remove_all(base);
}

}  // namespace
}  // namespace radadovur::ui
