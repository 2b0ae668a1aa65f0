// The program folder `radadovur DIR` names, checked at start before the main window opens.
#include "ui/start_folder.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <filesystem>

#include "common/text_file.h"
#include "support/qt_app.h"
#include "support/run_cli.h"
#include "support/temp_folder.h"
#include "ui/qt_japanese.h"

namespace radadovur::ui {
namespace {

namespace fs = std::filesystem;

// ProgramFolderUsable, with the box it shows read, pictured as `shot` and closed by a timer (""
// when none showed).
bool Usable(const std::string& given, std::string& shown, const char* shot) {
  shown.clear();
  testing::AnswerNextBox(QMessageBox::NoButton, shown, shot);
  const bool usable = ProgramFolderUsable(common::SystemEnv(), given);
  QCoreApplication::processEvents();  // the timer, when no box took it
  return usable;
}

// A folder that does not exist is said at start in the command line's words, and nothing is made
// in its place; a file given as the folder is refused, named; a folder starts the program.
TEST(StartFolder, AMissingFolderIsSaidAtStartAndNothingIsMade) {
  testing::QtApp();
  const testing::QtJapanese japanese;
  testing::TempFolder temp("rdv_start_folder");
  const std::string missing = temp.path() + "/no/such/folder";
  const std::string file = temp.path() + "/afile";
  ASSERT_TRUE(common::WriteFileAtomic(common::SystemEnv(), file, "x").ok());
  std::string shown;

  EXPECT_FALSE(Usable(missing, shown, "StartFolderMissing"));
  EXPECT_EQ(shown, "プログラムのフォルダ「" + missing + "」がありません。フォルダの名前を確かめて下さい。");
  EXPECT_FALSE(fs::exists(temp.path() + "/no"));
  EXPECT_EQ(std::distance(fs::directory_iterator(temp.path()), fs::directory_iterator()), 1);

  EXPECT_FALSE(Usable(file, shown, "StartFolderFile"));
  EXPECT_EQ(shown, "プログラムのフォルダ「" + file + "」はフォルダではありません。フォルダの名前を確かめて下さい。");

  EXPECT_TRUE(Usable(temp.path(), shown, "StartFolderUnexpected"));
  EXPECT_EQ(shown, "");
}

// `radadovur --help` (or -h) prints the usage on standard output and ends (exit 0) before any
// window: it is no folder. Another option, a second folder or an empty one is a wrong argument
// (exit 2, the usage on standard error), told before the window system starts: the same with
// or without a display.
TEST(StartFolder, HelpAndWrongArgumentsAreToldBeforeAnyWindow) {
  testing::TempFolder temp("rdv_start_help"), printed_to("rdv_start_help_out");
  const std::string usage = "使い方: radadovur [DIR]\n";
  const struct {
    const char* args;
    int exit_code;
    std::string out, err;  // standard output, standard error (Qt may say something of its own first)
  } cases[] = {
      {"--help", 0, usage, ""},
      {"-h", 0, usage, ""},
      {"--bogus", 2, "", "radadovur: 「--bogus」は使えないオプションです。\n" + usage},
      {". extra", 2, "", "radadovur: 「extra」は余分な引数です。\n" + usage},
      {"''", 2, "", "radadovur: プログラムのフォルダを指定して下さい。\n" + usage},
      {"-platform", 2, "", "radadovur: オプション「-platform」の後に値がありません。\n" + usage},
  };
  for (const char* display : {"QT_QPA_PLATFORM=offscreen", "-u QT_QPA_PLATFORM -u DISPLAY -u WAYLAND_DISPLAY"}) {
    for (const auto& c : cases) {
      // A box would wait for a click that never comes: the time limit ends it.
      const std::string out = printed_to.path() + "/out.txt", err = printed_to.path() + "/err.txt";
      const std::string command = "cd '" + temp.path() + "' && env " + display + " timeout 30 '" RADADOVUR_GUI "' " +
                                  c.args + " >'" + out + "' 2>'" + err + "'";
      const testing::CliResult run = testing::RunShell(command);
      const std::string printed = common::ReadWholeFile(common::SystemEnv(), out).value_or(""),
                        said = common::ReadWholeFile(common::SystemEnv(), err).value_or("");
      EXPECT_EQ(run.exit_code, c.exit_code) << display << " " << c.args << "\n" << printed << said;
      EXPECT_NE(printed.find(c.out), std::string::npos) << display << " " << c.args << "\n" << printed;
      EXPECT_NE(said.find(c.err), std::string::npos) << display << " " << c.args << "\n" << said;
    }
  }
  EXPECT_TRUE(fs::is_empty(temp.path()));

  // Without a display no window can open: the folder is said as with one, else why no window
  // opens, in one line (exit 1), never Qt's abort.
  const struct {
    std::string args, err;
  } headless[] = {
      {"/no/such", "radadovur: プログラムのフォルダ「/no/such」がありません。フォルダの名前を確かめて下さい。\n"},
      {".", "radadovur: 画面（ディスプレイ）がないため、ウィンドウを開けません。"},
  };
  for (const auto& c : headless) {
    const std::string err = printed_to.path() + "/err.txt";
    const testing::CliResult run = testing::RunShell(
        "cd '" + temp.path() + "' && env -u QT_QPA_PLATFORM -u DISPLAY -u WAYLAND_DISPLAY timeout 30 '" +
        RADADOVUR_GUI "' " + c.args + " 2>'" + err + "'");
    const std::string said = common::ReadWholeFile(common::SystemEnv(), err).value_or("");
    EXPECT_EQ(run.exit_code, 1) << c.args << "\n" << said;
    EXPECT_TRUE(said.starts_with(c.err)) << c.args << "\n" << said;
  }
  // A display named on the command line is Qt's to open (here none answers): not refused as none.
  {
    const std::string err = printed_to.path() + "/err.txt";
    testing::RunShell("cd '" + temp.path() + "' && env -u QT_QPA_PLATFORM -u DISPLAY -u WAYLAND_DISPLAY timeout 30 '" +
                      RADADOVUR_GUI "' -display :99999 . 2>'" + err + "'");
    const std::string said = common::ReadWholeFile(common::SystemEnv(), err).value_or("");
    EXPECT_EQ(said.find("画面（ディスプレイ）がないため"), std::string::npos) << said;
  }
  EXPECT_TRUE(fs::is_empty(temp.path()));
}

}  // namespace
}  // namespace radadovur::ui
