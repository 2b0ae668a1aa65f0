#include "ui/main/workflow_steps.h"

#include "jvlink/jvlink_settings.h"
#include "steps/cancellation.h"
#include "steps/download.h"
#include "steps/gate.h"
#include "steps/odds_matrices.h"
#include "steps/structure.h"
#include "ui/chusi/chusi_rialtime_window.h"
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

// A window's own JV-Link: the stand-in replaying the recordings its settings name, with the
// settings dialog shown over the window. The window's steps run as the main window's.
template <typename Window>
QWidget* WithOwnJvLink(MainWindow& w) {
  auto link = jvlink::MakeReplayJvLink(w.AppPath());
  jvlink::ReplayJvLink& replay = *link;
  auto* window = new Window(w.State(), std::move(link));
  InstallJvLinkSettingsDialog(replay, window, w.AppPath());
  AttachToMainWindow(*window, w);
  return window;
}

}  // namespace

void ConnectWorkflowSteps(MainWindow& window) {
  // The download's progress dialog is the main window's: it opens through its step host.
  // The step itself shows what failed (Text1, and one message at its end): the window keeps nothing.
  window.SetDownloadAction([](MainWindow& w) {
    w.StartStep([&w](common::StepHost& host) { (void)steps::RunThisWeekDownload(w.State(), w.JVLink1(), host); });
  });
  // A new structure window on every click; with the cancellation option, a ② that finished is
  // followed by the cancellation processing and a new cancellation window; after a failed or
  // refused ② neither opens, nor after the user closed the main window during ② and chose to stop.
  // Both run on the step's thread under one hold of the folder; the windows open once it ended.
  window.SetStructureAction([](MainWindow& w) {
    struct Outcome {
      bool structure = false;
      CancellationLoad cancellation;
    };
    auto outcome = std::make_shared<Outcome>();
    w.StartStep(
        [&w, outcome](common::StepHost& host) {
          // ② and the cancellation after it hold the folder together: nothing runs between them.
          steps::FolderHold hold(w.State(), host, steps::kStructureStepName);
          if (!hold.held()) return;
          // The cancellation's recordings are read before ② changes anything: one that cannot be
          // read opens no window and leaves every file as it was (its message says so).
          if (w.State().CancellationOption &&
              !steps::CheckCancellationRecordings(w.State(), *jvlink::MakeReplayJvLink(w.State().AppPath), host)
                   .empty())
            return;
          outcome->structure = RunStructureForWindow(w.State(), host);
          if (!outcome->structure || !w.State().CancellationOption || host.StopRequested()) return;
          outcome->cancellation = RunCancellationForWindow(w.State(), host);
        },
        [&w, outcome] {
          if (!outcome->structure) return;
          OpenKouzoutaiWindow(&w);
          if (QWidget* cancellation = MakeChusiRialtimeWindow(std::move(outcome->cancellation)))
            w.Present(cancellation);
        });
  });
  // Button ⑥ makes a new results window on every click from what the results pass published.
  // A click on a horse name in its runner grids shows the single past-runs window.
  window.SetResultsAction([](MainWindow& w) {
    auto pass = std::make_shared<ResultsPassLoad>();
    w.StartStep([&w, pass](common::StepHost& host) { *pass = RunResultsPassForWindow(w.State(), host); },
                [&w, pass] {
                  ResultsWindow* results = MakeResultsWindow(w.State(), w, std::move(*pass));
                  if (results) {
                    results->SetPastRunsOpener([&w] { w.ShowSingle("Kakoso"); });
                    w.Present(results);
                  }
                  w.ResultsEnded(results, results ? results->EndText() : std::string());
                });
  });
  // The odds windows: each fetches through its own JV-Link and owns its progress dialog.
  window.SetWindowFactory("VLTFOTHISWEEKNAZ", WithOwnJvLink<OddsWindow>);
  window.SetWindowFactory("VLTP2RIALTIME", WithOwnJvLink<RealtimeMenuWindow>);
  // A new prediction window on every click of ③ (after the package check); its load reads the
  // model, and its steps run as the main window's.
  window.SetWindowFactory("VELTRANEXPDTHISWEEKNAZ", [](MainWindow& w) -> QWidget* {
    auto* prediction = new PredictWindow(w.State());
    AttachToMainWindow(*prediction, w);
    prediction->Load();
    return prediction;
  });
  // The matrices are built while the window loads, reporting through the main window.
  window.SetWindowFactory("VELTRANODDSN", [](MainWindow& w) -> QWidget* {
    // Refused (no odds yet, or the folder busy): its message said why, and no window is built.
    if (!steps::MayRunOddsMatrices(w.State(), w).empty()) return nullptr;
    auto* matrices = new OddsMatrixWindow;
    matrices->Load(w.State(), w);
    return matrices;
  });
  // The factor weight windows read their surface's model when they load.
  for (const factors::ModelSurface surface :
       {factors::ModelSurface::kTurf, factors::ModelSurface::kDirt, factors::ModelSurface::kHurdle})
    window.SetWindowFactory(std::string(factors::WindowLayout(surface).window), [surface](MainWindow& w) -> QWidget* {
      return MakeFactorWeightWindow(w.State(), surface, w);
    });
  // The past results window and the hit list search the past meeting days when they load,
  // writing their progress into the main window's Text6.
  window.SetWindowFactory("KakoSeisekiAZ",
                          [](MainWindow& w) -> QWidget* { return MakePastResultsWindow(w.State(), w); });
  window.SetWindowFactory("TekichuListAZ", [](MainWindow& w) -> QWidget* { return MakeHitListWindow(w.State(), w); });
  // The past runs of the horse in the race-viewer cell last clicked (SelectedHorseCell).
  window.SetWindowFactory("Kakoso", [](MainWindow& w) -> QWidget* { return MakePastRunsWindow(w.State(), w); });
}

}  // namespace radadovur::ui
