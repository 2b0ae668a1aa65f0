#include "ui/main/workflow_steps.h"

#include <QPointer>
#include <QTimer>
#include <chrono>

#include "jvlink/jvlink_settings.h"
#include "steps/download.h"
#include "steps/structure_and_cancellation.h"
#include "ui/chusi/chusi_rialtime_window.h"
#include "ui/factors/factor_controls.h"
#include "ui/factors/factor_weight_window.h"
#include "ui/history/history_windows.h"
#include "ui/jvlink/jvlink_settings_window.h"
#include "ui/kouzoutai/kouzoutai_window.h"
#include "ui/main/main_window.h"
#include "ui/odds/odds_matrix_window.h"
#include "ui/odds/odds_window.h"
#include "ui/odds/realtime_menu_window.h"
#include "ui/predict/predict_window.h"
#include "ui/results/results_window.h"

namespace radadovur::ui {
namespace {

// How long after the click on ⑥ its window is made, and after that its readying begins: apart
// from the click's own drawing and from each other, so that the window's thread answers between.
constexpr std::chrono::milliseconds kPrepareResultsAfter(30);

// A window's own JV-Link: the stand-in replaying the recordings its settings name, with the
// settings dialog shown over the window. The window's steps run as the main window's.
template <typename Window>
QWidget* WithOwnJvLink(MainWindow& w) {
  auto link = jvlink::MakeReplayJvLink(w.env(), w.AppPath());
  jvlink::ReplayJvLink& replay = *link;
  auto* window = new Window(w.env(), w.State(), std::move(link));
  InstallJvLinkSettingsDialog(w.env(), replay, window, w.AppPath());
  AttachToMainWindow(*window, w);
  return window;
}

}  // namespace

void ConnectWorkflowSteps(MainWindow& window) {
  // The download's progress dialog is the main window's: it opens through its step host.
  // The step itself shows what failed (Text1, and one message at its end): the window keeps nothing.
  // What it decided of the run state is kept on the window's thread once it has ended.
  window.SetDownloadAction([](MainWindow& w) {
    auto wait = std::make_shared<steps::DownloadWait>();
    w.StartStep(
        [&state = w.State(), &link = w.JVLink1(), wait](steps::StepHost& host, const common::Env& env) {
          *wait = steps::RunThisWeekDownload(link, {state, host, env}).value;
        },
        [&w, wait] { steps::KeepDownloadWait(*wait, w.State()); });
  });
  // Button ② is one step of the steps' (② and the cancellation under one hold), run on the
  // step's thread: a new structure window after every ② that finished, and with the cancellation
  // option a new cancellation window from the processing's load. The processing runs on the step's
  // thread (its writes are the step's); both windows open once the step has ended, on the window's
  // thread. After a failed or refused ② neither opens, nor after the user closed the main window
  // during ② and chose to stop.
  window.SetStructureAction([](MainWindow& w) {
    struct Outcome {
      bool structure = false;
      CancellationLoad cancellation;
    };
    auto outcome = std::make_shared<Outcome>();
    w.StartStep(
        [&state = w.State(), outcome](steps::StepHost& host, const common::Env& env) {
          steps::StructureFront front;
          front.structure_finished = [outcome] { outcome->structure = true; };
          front.cancellation = [&host, outcome](const steps::StepContext& held) {
            outcome->cancellation = RunCancellationForWindow(held.env, held.run, host);
            common::StepFailures failures;
            failures.refused = !outcome->cancellation.jv_link;  // its message said why
            if (failures.refused) return failures;
            return outcome->cancellation.failures;
          };
          (void)steps::RunStructureAndCancellation(
              [&state, &env] { return std::unique_ptr<jvlink::JvLink>(jvlink::MakeReplayJvLink(env, state.AppPath)); },
              {state, host, env}, front);
        },
        [&w, outcome] {
          if (!outcome->structure) return;
          w.Present(MakeKouzoutaiWindow());
          if (QWidget* cancellation = MakeChusiRialtimeWindow(std::move(outcome->cancellation)))
            w.Present(cancellation);
        });
  });
  // Button ⑥ makes a new results window on every click from what the results pass published.
  // The window itself is made and readied while the pass runs on the step's thread, once the click
  // has been drawn, so that the pass's end only loads it; it is presented a moment later, once the
  // main window's buttons have been drawn again. A click on a horse name in its runner grids shows
  // the single past-runs window.
  window.SetResultsAction([](MainWindow& w) {
    // The window readied for this click, and whether this click's pass has ended.
    struct Made {
      QPointer<ResultsWindow> window;
      bool ended = false;
    };
    auto pass = std::make_shared<ResultsPassLoad>();
    auto made = std::make_shared<Made>();
    w.StartStep(
        [&state = w.State(), pass](steps::StepHost& host, const common::Env& env) {
          *pass = RunResultsPassForWindow(env, state, host);
        },
        [&w, pass, made] {
          made->ended = true;
          // The step's own end text says how many of its steps failed.
          const std::string end_text = pass->end_text;
          ResultsWindow* results = MakeResultsWindow(w.env(), w.State(), w, std::move(*pass), made->window.data());
          if (results)
            results->SetRunnerCellClicked([&w](const std::string& cell, bool open_past_runs) {
              w.SetSelectedHorseCell(cell);
              if (open_past_runs) w.ShowSingle("Kakoso");
            });
          w.ResultsEnded(results, end_text);
          if (results) w.PresentSoon(results);
        });
    QTimer::singleShot(kPrepareResultsAfter, &w, [&w, made] {
      if (made->ended) return;  // its end has made the window
      made->window = new ResultsWindow(&w);
      QTimer::singleShot(kPrepareResultsAfter, made->window, [made] { made->window->Prepare(); });
    });
  });
  // The odds windows: each fetches through its own JV-Link and owns its progress dialog.
  window.SetWindowFactory("VLTFOTHISWEEKNAZ", WithOwnJvLink<OddsWindow>);
  window.SetWindowFactory("VLTP2RIALTIME", WithOwnJvLink<RealtimeMenuWindow>);
  // A new prediction window on every click of ③ (after the package check); its load reads the
  // model, and its steps run as the main window's.
  window.SetWindowFactory("VELTRANEXPDTHISWEEKNAZ", [](MainWindow& w) -> QWidget* {
    auto* prediction = new PredictWindow(w.env(), w.State());
    AttachToMainWindow(*prediction, w);
    prediction->Load();
    return prediction;
  });
  // The windows that load first do so on a step's thread, reporting through the main window, and
  // are made once the load has ended. The matrices are built while their window loads (refused,
  // no odds yet or the folder busy: its message said why, and no window is built).
  window.SetWindowLoad("VELTRANODDSN", [](common::RunState& state, steps::StepHost& host, const common::Env& env) {
    return LoadOddsMatrixWindow(env, state, host);
  });
  // The factor weight windows read their surface's model when they load.
  for (const factors::ModelSurface surface :
       {factors::ModelSurface::kTurf, factors::ModelSurface::kDirt, factors::ModelSurface::kHurdle})
    window.SetWindowLoad(std::string(FactorWindowControlsOf(surface).window),
                         [surface](common::RunState& state, steps::StepHost& host, const common::Env& env) {
                           return LoadFactorWeightWindow(env, state, surface, host);
                         });
  // The past results window and the hit list search the past meeting days when they load,
  // writing their progress into the main window's Text6.
  // A day chosen in the past results window is read as a step of the main window's (its runner is
  // called on the window's thread only).
  window.SetWindowLoad("KakoSeisekiAZ",
                       [&window](common::RunState& state, steps::StepHost& host, const common::Env& env) {
                         return LoadPastResultsWindow(
                             env, state,
                             [&window](FolderWork work, std::function<void()> then) {
                               window.RunFolderWork(std::move(work), std::move(then));
                             },
                             host);
                       });
  window.SetWindowLoad("TekichuListAZ", [](common::RunState& state, steps::StepHost& host, const common::Env& env) {
    return LoadHitListWindow(env, state, host);
  });
  // The past runs of the horse in the race-viewer cell last clicked.
  window.SetWindowFactory("Kakoso", [](MainWindow& w) -> QWidget* {
    return MakePastRunsWindow(w.env(), w.State(), w.SelectedHorseCell(), w);
  });
}

}  // namespace radadovur::ui
