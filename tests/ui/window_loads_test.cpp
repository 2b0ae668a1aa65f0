// The windows made only for a step that ran (⑥'s results window, the cancellation window, the
// realtime results window, the odds-matrix window): their load starts the step once, so that its
// gate checks the folder once, and learns from the step's own failures that it was refused.
#include <gtest/gtest.h>

#include <QWidget>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/file_system.h"
#include "common/names.h"
#include "common/run_state.h"
#include "common/text_file.h"
#include "results/results_files.h"
#include "steps/week_steps.h"
#include "support/admission_count.h"
#include "support/code_table_rows.h"
#include "support/qt_app.h"
#include "support/recording_host.h"
#include "support/temp_folder.h"
#include "support/week_record.h"
#include "ui/chusi/chusi_rialtime_window.h"
#include "ui/odds/odds_matrix_window.h"
#include "ui/odds/realtime_results_window.h"
#include "ui/results/results_window.h"

namespace radadovur::testing {
namespace {

namespace names = common::names;
using steps::WeekStep;

// A window's load as its button runs it on the step's thread, then the window made from it.
using LoadAndMake = std::function<QWidget*(const common::Env&, common::RunState&, steps::StepHost&)>;

struct WindowLoad {
  const char* window;
  WeekStep finished;                    // the last step the record shows finished
  std::vector<std::string_view> files;  // the step's inputs, there (empty)
  LoadAndMake load;
};

TEST(WindowLoads, EachStepIsAdmittedOnceAndARefusedOneShowsItsMessageAndNoWindow) {
  QtApp();
  TempFolder config("rdv_window_loads_config");
  ::setenv("XDG_CONFIG_HOME", config.path().c_str(), 1);  // no settings: each JV-Link replays JVDATA
  const WindowLoad loads[] = {
      {"YOSOKEKKATHISWEEKNAZ",
       WeekStep::kPredict,
       {names::kRaNew, names::kSeNew},
       [](const common::Env& env, common::RunState& state, steps::StepHost& host) -> QWidget* {
         return ui::MakeResultsWindow(env, state, host, ui::RunResultsPassForWindow(env, state, host));
       }},
      {"CHUSIRIALTIME",
       WeekStep::kStructure,
       {names::kRaNewD, names::kSeNewD, names::kKettoNumList},
       [](const common::Env& env, common::RunState& state, steps::StepHost& host) -> QWidget* {
         return ui::MakeChusiRialtimeWindow(ui::RunCancellationForWindow(env, state, host));
       }},
      {"VLTHRRIALTIME",
       WeekStep::kResults,
       {results::kRaceDetailFile},
       [](const common::Env& env, common::RunState& state, steps::StepHost& host) -> QWidget* {
         return ui::MakeRealtimeResultsWindow(ui::LoadRealtimeResultsWindow(env, state, host));
       }},
      // This week's odds (source 0): outside the record, it needs an odds file.
      {"VELTRANODDSN",
       WeekStep::kStructure,
       {names::kO2ThisWeek},
       [](const common::Env& env, common::RunState& state, steps::StepHost& host) -> QWidget* {
         const std::function<QWidget*()> make = ui::LoadOddsMatrixWindow(env, state, host);
         return make ? make() : nullptr;
       }},
  };
  for (const WindowLoad& load : loads) {
    for (const bool ready : {true, false}) {
      SCOPED_TRACE(std::string(load.window) + (ready ? " with its inputs" : " on an empty folder"));
      TempFolder folder("rdv_window_loads");
      const std::string app = folder.app_path();
      if (ready) {
        MarkStepsFinished(app, load.finished);
        for (const std::string_view working : names::kWorkingFolders)
          std::filesystem::create_directories(app + std::string(working));
        for (const std::string_view file : load.files)
          ASSERT_TRUE(common::WriteFileAtomic(common::SystemEnv(), app + std::string(file), "").ok());
        std::filesystem::create_directories(
            std::filesystem::path(app + std::string(names::kCodeTableFile)).parent_path());
        ASSERT_TRUE(
            common::WriteFileAtomic(common::SystemEnv(), app + std::string(names::kCodeTableFile), EveryKindRows())
                .ok());
      }
      common::RunState state = common::RunStateFor(app);
      RecordingHost host;
      AdmissionCount count(app, common::SystemFileSystem());
      std::unique_ptr<QWidget> window;
      window.reset(load.load(common::Env(count), state, host));
      EXPECT_EQ(count.admissions(), ready ? 1 : 0);
      EXPECT_EQ(window != nullptr, ready);
      if (window) {
        EXPECT_EQ(window->objectName().toStdString(), load.window);
      }
      // Refused: its one message (what to run first) and nothing else of the step, no start text.
      if (!ready) {
        ASSERT_EQ(host.events.size(), 1u) << host.events.back().text;
        EXPECT_EQ(host.events[0].kind, "message");
        EXPECT_NE(host.events[0].text.find("行いませんでした"), std::string::npos) << host.events[0].text;
      }
    }
  }
}

}  // namespace
}  // namespace radadovur::testing
