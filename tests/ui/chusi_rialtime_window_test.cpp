/*
 * These tests build a ChusiRialtimeWindow from the result of LoadCancellation over a prepared
 * store folder, with a ScriptedJvLink and a RecordingHost as the main window. The first test seeds
 * two-race race files and empty horse files, then checks the window's names, title and texts, and
 * the JV-Link call its own link made. It also checks that the race file keeps only the cat2 race,
 * and that Command1 deletes this window alone and leaves the folder's files unchanged. The second
 * test puts a directory where the race file should be, so the read fails, and checks that the
 * failure text and the host's message name that file.
 */
#include "ui/chusi/chusi_rialtime_window.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "common/text_file.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <memory>

#include "steps/cancellation.h"
#include "support/qt_app.h"
#include "support/recording_host.h"
#include "support/scripted_jv_link.h"
#include "support/store_fixture.h"
#include "support/week_record.h"

namespace radadovur::testing {
namespace {

using ChusiRialtimeWindowTest = StoreFolder;

TEST_F(ChusiRialtimeWindowTest, LoadRunsTheProcessingAndCommand1ClosesOnlyThisWindow) {
  QtApp();
  // The week's steps are marked finished through kStructure in the run state that
  // RunStateFor(app_) hands to the load.
  MarkStepsFinished(app_, steps::WeekStep::kStructure);
  for (const char* name : {"RATHISWEEKNNEW.dat", "RATHISWEEKNNEWd.dat"})
    Put(name, {Race({"1", "20240801", "20240803", "05", "01", "cat1"}),
               Race({"2", "20240801", "20240803", "05", "02", "cat2"})});
  // The other files of the week exist but hold no records.
  for (const char* name : {"SETHISWEEKNNEW.dat", "SETHISWEEKNNEWd.dat", "KETTONUMTHISWEEKN.dat"}) Put(name, {});
  auto link = std::make_unique<ScriptedJvLink>();
  ScriptedJvLink* jv_link = link.get();
  RecordingHost main_window;
  QWidget other;  // another window that stays open
  other.setObjectName("KOUZOUTAIAZ");
  other.show();

  QPointer<ui::ChusiRialtimeWindow> window = new ui::ChusiRialtimeWindow(
      ui::LoadCancellation(common::SystemEnv(), common::RunStateFor(app_), std::move(link), main_window));
  window->setAttribute(Qt::WA_DeleteOnClose);
  window->show();
  EXPECT_EQ(window->objectName(), "CHUSIRIALTIME");
  EXPECT_EQ(window->windowTitle(), QString::fromUtf8("中止処理 Ver.2024.6.29Z"));
  EXPECT_EQ(window->text1()->text().toStdString(), std::string(steps::kCancellationEndText));
  EXPECT_EQ(window->text1()->objectName(), "Text1");
  // Below it, what the processing took out: here nothing.
  EXPECT_EQ(window->text2()->objectName(), "Text2");
  EXPECT_EQ(window->text2()->text().toStdString(), "中止で除いたもの: レース 0 件、出走馬 0 頭");
  EXPECT_EQ(window->command1()->objectName(), "Command1");
  EXPECT_EQ(window->command1()->text(), QString::fromUtf8("触れないで"));
  EXPECT_TRUE(window->failures().empty());
  EXPECT_THAT(jv_link->calls, ::testing::Contains("JVRTOpen 0B12 20240803"));  // its own JV-Link
  EXPECT_THAT(RaceTags("RATHISWEEKNNEW.dat"), ::testing::ElementsAre("cat2"));

  EXPECT_TRUE(SaveScreenshot(*window, "CHUSIRIALTIME"));

  const auto files = FolderFiles();
  window->command1()->click();
  QApplication::processEvents();
  // A close with WA_DeleteOnClose only posts a deferred delete, and processEvents alone does not
  // run it here, so it is flushed explicitly before the null check.
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(window.isNull());
  // The unrelated window named KOUZOUTAIAZ is still shown: Command1 closes this window, not every
  // window.
  EXPECT_TRUE(other.isVisible());
  EXPECT_EQ(FolderFiles(), files);
}

TEST_F(ChusiRialtimeWindowTest, AFailureShowsWhatFailedInsteadOfTheEndText) {
  QtApp();
  MarkStepsFinished(app_, steps::WeekStep::kStructure);
  // Step ②'s working copies and horse list are there; the race file cannot be read.
  for (const char* name : {"RATHISWEEKNNEWd.dat", "SETHISWEEKNNEWd.dat", "KETTONUMTHISWEEKN.dat"})
    ASSERT_TRUE(common::WriteFileAtomic(common::SystemEnv(), Path(name), "").ok());
  // A directory at the race file's path makes reading it fail while the working copies and horse
  // list read as empty files.
  std::filesystem::create_directory(Path("RATHISWEEKNNEW.dat"));
  RecordingHost main_window;
  ui::ChusiRialtimeWindow window(ui::LoadCancellation(common::SystemEnv(), common::RunStateFor(app_),
                                                      std::make_unique<ScriptedJvLink>(), main_window));
  const std::string text = window.text1()->text().toStdString();
  EXPECT_THAT(text, ::testing::StartsWith(std::string(steps::kCancellationFailedText)));
  EXPECT_THAT(text, ::testing::HasSubstr("RATHISWEEKNNEW.dat"));
  // Exactly one message reaches the host, and it names the file that could not be read.
  EXPECT_THAT(main_window.Messages(), ::testing::ElementsAre(::testing::HasSubstr("RATHISWEEKNNEW.dat")));
  EXPECT_FALSE(window.failures().empty());
  EXPECT_TRUE(window.text2()->text().isEmpty());  // it took nothing out
  // The size is set only for the screenshot, so the longer failure text fits in the picture.
  window.resize(640, 140);
  EXPECT_TRUE(SaveScreenshot(window, "CHUSIRIALTIME_failed"));
}

}  // namespace
}  // namespace radadovur::testing
