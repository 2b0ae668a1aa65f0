// radadovur [DIR]: the program with its main window. DIR is the program folder to work in (a
// demo folder, say); without it the folder of the program itself.
#include <unistd.h>

#include <QApplication>
#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "common/env.h"
#include "common/file_date.h"
#include "common/record_file.h"
#include "common/run_state.h"
#include "jvlink/jvlink_settings.h"
#include "ui/end_on_signal.h"
#include "ui/jvlink/jvlink_settings_window.h"
#include "ui/main/main_window.h"
#include "ui/main/workflow_steps.h"
#include "ui/qt_translations.h"
#include "ui/start_folder.h"

namespace {

// The folder of the running executable.
std::string ExecutableFolder() {
  char buf[PATH_MAX];
  const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return "./";
  const std::string path(buf, static_cast<size_t>(n));
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? std::string("./") : path.substr(0, slash + 1);
}

constexpr const char* kUsage =
    "使い方: radadovur [DIR]\n"
    "予想の主画面を開きます。DIR はプログラムのフォルダです（デモの週のフォルダなど）。\n"
    "省くと、プログラムそのもののあるフォルダで、起動時の処理がそこに作業フォルダを作ります。\n"
    "手順を画面なしで行うには radadovur-cli を使います（radadovur-cli --help）。\n";

bool IsHelp(const char* arg) { return std::strcmp(arg, "--help") == 0 || std::strcmp(arg, "-h") == 0; }

// Qt's own options, which Qt takes out of the arguments itself (with one dash or two); those
// with a value take the next argument or "=value".
struct QtOption {
  std::string_view name;
  bool value;
};
constexpr QtOption kQtOptions[] = {{"platform", true},        {"platformpluginpath", true},
                                   {"platformtheme", true},   {"plugin", true},
                                   {"qwindowgeometry", true}, {"qwindowicon", true},
                                   {"qwindowtitle", true},    {"session", true},
                                   {"style", true},           {"stylesheet", true},
                                   {"display", true},         {"geometry", true},
                                   {"qmljsdebugger", true},   {"reverse", false},
                                   {"widgetcount", false},    {"nograb", false},
                                   {"dograb", false},         {"sync", false}};

const QtOption* QtOptionOf(std::string_view arg) {
  arg.remove_prefix(arg.starts_with("--") ? 2 : 1);
  const size_t equals = arg.find('=');
  for (const QtOption& option : kQtOptions)
    if (arg.substr(0, equals) == option.name && (equals == std::string_view::npos || option.value)) return &option;
  return nullptr;
}

int WrongArgument(const std::string& why) {
  std::fprintf(stderr, "radadovur: %s\n%s", why.c_str(), kUsage);
  return 2;
}

// The program folder given (empty: none), checked before Qt starts, so that a wrong argument is
// told the same with or without a display: 0, or the exit code after the usage went to standard
// error.
int CheckArguments(int argc, char** argv, std::string& folder, bool& given) {
  given = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // An option is no folder ("./-x" names one).
    if (!arg.empty() && arg[0] == '-') {
      const QtOption* qt = QtOptionOf(arg);
      if (!qt) return WrongArgument("「" + radadovur::common::Shown(arg) + "」は使えないオプションです。");
      if (qt->value && arg.find('=') == std::string::npos && ++i >= argc)
        return WrongArgument("オプション「" + arg + "」の後に値がありません。");
      continue;
    }
    if (given) return WrongArgument("「" + radadovur::common::Shown(arg) + "」は余分な引数です。");
    // An empty DIR would be the root folder.
    if (arg.empty()) return WrongArgument("プログラムのフォルダを指定して下さい。");
    folder = arg;
    given = true;
  }
  return 0;
}

// Whether Qt can open a window: a platform or display named (-platform, -display, QT_QPA_PLATFORM)
// is Qt's to try;
// otherwise the window systems it picks by itself need their display. Without one Qt would abort
// in its own words, so the program says it first.
bool WindowSystemReachable(int argc, char** argv) {
  for (int i = 1; i < argc; ++i)
    if (const QtOption* qt = QtOptionOf(argv[i]); qt && (qt->name == "platform" || qt->name == "display")) return true;
  for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) {
    const char* value = std::getenv(name);
    if (value && *value) return true;
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  radadovur::common::IgnoreFileSizeSignal();
  using namespace radadovur;
  // The one Env of the program: every window and every step it starts goes through it.
  const common::Env env = common::SystemEnv();
  // Asked before anything of the window system starts: the usage, and no window.
  if (std::any_of(argv + 1, argv + argc, IsHelp)) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  // Every argument is checked before the window system starts: a wrong one needs no display.
  std::string folder;
  bool given = false;
  if (const int wrong = CheckArguments(argc, argv, folder, given); wrong != 0) return wrong;
  if (!given) folder = ExecutableFolder();
  if (!WindowSystemReachable(argc, argv)) {
    // The folder first, as with a display; then why no window opens.
    const common::Status usable = common::CheckProgramFolder(env, common::RunStateFor(folder));
    if (!usable.ok()) {
      std::fprintf(stderr, "radadovur: %s\n", common::ProgramFolderText(folder, usable).c_str());
    } else {
      std::fputs(
          "radadovur: 画面（ディスプレイ）がないため、ウィンドウを開けません。画面なしで手順を行うには "
          "radadovur-cli を使って下さい（radadovur-cli --help）。\n",
          stderr);
    }
    return 1;
  }
  QApplication app(argc, argv);
  // Without the translations installed Qt's dialogs stay English; the program still works.
  ui::InstallQtJapanese(app);
  // A missing folder is said now, not first by button ①, and nothing is made in its place.
  if (!ui::ProgramFolderUsable(env, folder)) return 1;

  // The main window's JVLink1: the stand-in replaying the recordings its settings name.
  auto jv_link = jvlink::MakeReplayJvLink(env, common::WithTrailingSlash(folder));
  ui::MainWindow window(env, folder, *jv_link);
  ui::InstallJvLinkSettingsDialog(env, *jv_link, &window, common::WithTrailingSlash(folder));
  ui::ConnectWorkflowSteps(window);
  // The program ends with the main window, once no step runs (MainWindow::RequestEnd), and a
  // signal's request to end waits for the step too; not when Qt sees no window open.
  app.setQuitOnLastWindowClosed(false);
  (void)ui::EndOnSignals(window);
  window.Load(common::LocalToday());
  window.show();
  return app.exec();
}
