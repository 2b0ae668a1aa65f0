#include "ui/main/app_controller.h"

#include <QApplication>
#include <QCoreApplication>
#include <QTimer>
#include <chrono>
#include <exception>
#include <utility>

#include "ui/history/history_windows.h"
#include "ui/main/main_window.h"
#include "ui/main/placeholder_window.h"
#include "ui/message_box.h"
#include "ui/odds/odds_matrix_window.h"
#include "ui/window_run_state.h"

namespace radadovur::ui {
namespace {

// How long after a step's end the window it made is presented (PresentSoon): long enough for the
// drawing of the buttons the end gave back to come first, in a turn of the event loop of its own.
constexpr std::chrono::milliseconds kPresentAfter(5);

// Captions of the windows that the buttons open; a window not listed shows its name.
const std::map<std::string, std::string>& WindowCaptions() {
  static const std::map<std::string, std::string> captions = {
      {"KakoSeisekiAZ", "過去の予想成績 Ver.2024.8.12A"},
      {"TekichuListAZ", "万馬券的中リスト　Ver.2024.8.12A"},
      {"Kakoso", "全過去走詳細  Ver.2024.6.29Z"},
      {"FactorTURFA", "芝予想因子 Ver.2020.7.21  202001-202407"},
      {"FactorDIRTA", "ダート予想因子　Ver.2020.7.21 202001-202407"},
      {"FactorHURDA", "障害予想因子　Ver.2020.7.21 202001-202407"},
  };
  return captions;
}

}  // namespace

// --- Steps ------------------------------------------------------------------------------------

bool AppController::Stopping() const { return window_.stop_.Requested() || ending_; }

void AppController::RunStep(const std::function<void()>& work) {
  if (step_depth_++ == 0) window_.SetWorkflowEnabled(false);
  try {
    work();
  } catch (const std::exception& e) {
    window_.Message(std::string("処理を続けられませんでした: ") + e.what());
  } catch (...) {
    window_.Message("処理を続けられませんでした。");
  }
  if (--step_depth_ == 0) {
    window_.SetWorkflowEnabled(true);
    StepsEnded();
  }
}

void AppController::StepsEnded() {
  if (ending_) {
    RequestEnd();
    return;
  }
  window_.stop_.StepEnded();
}

void AppController::RequestEnd() {
  if (StepRunning()) {
    ending_ = true;
    RequestStop();
    return;
  }
  ending_ = false;
  window_.hide();
  window_.CloseOtherWindows();
  window_.EndProgram();
}

StepThread& AppController::Start(StepWork work, std::function<void()> then, StepWindow& window) {
  if (step_depth_++ == 0) window_.SetWorkflowEnabled(false);
  run_ = std::make_unique<StepThread>(window, env_, [this, then = std::move(then)] {
    const std::unique_ptr<StepThread> ended = std::move(run_);
    // The step has ended, and its buttons come back, before its windows are made and shown: drawn
    // just after a new window's first drawing, the buttons would wait for the window system to
    // take that one in.
    if (--step_depth_ == 0) window_.SetWorkflowEnabled(true);
    if (then) then();
    if (step_depth_ == 0) StepsEnded();
  });
  run_->Start(std::move(work));
  return *run_;
}

void AppController::RunFolderWork(common::RunState& state, FolderWork work, std::function<void()> then) {
  if (run_) {
    common::RunState own = WindowRunState(state);
    work(own, window_, env_);
    if (then) then();
    return;
  }
  window_.StartStep(
      [&state, work = std::move(work)](steps::StepHost& host, const common::Env& env) { work(state, host, env); },
      std::move(then));
}

// --- Windows ----------------------------------------------------------------------------------

void AppController::SetWindowFactory(const std::string& window_name, WindowFactory factory) {
  loads_.erase(window_name);
  factories_[window_name] = std::move(factory);
}

void AppController::SetWindowLoad(const std::string& window_name, WindowLoad load) {
  factories_.erase(window_name);
  loads_[window_name] = std::move(load);
}

common::StepFailures AppController::SingleWindowFailures(const std::string& name) const {
  const auto it = single_windows_.find(name);
  // No window after the click: its load was refused (the message said why).
  if (it == single_windows_.end() || !it->second) {
    common::StepFailures refused;
    refused.refused = true;
    return refused;
  }
  QWidget* window = it->second;
  if (auto* matrices = qobject_cast<OddsMatrixWindow*>(window)) return matrices->Report().failures;
  if (auto* past = qobject_cast<PastResultsWindow*>(window)) return past->LoadFailures();
  if (auto* hits = qobject_cast<HitListWindow*>(window)) return hits->LoadFailures();
  return {};
}

QWidget* AppController::MakeWindow(const std::string& name) {
  if (auto it = factories_.find(name); it != factories_.end() && it->second) return it->second(window_);
  auto caption = WindowCaptions().find(name);
  return new PlaceholderWindow(name, caption == WindowCaptions().end() ? name : caption->second);
}

void AppController::Present(QWidget* window) {
  window->setParent(&window_, window->windowFlags() | Qt::Window);  // closes with the program
  // The user closed the main window and chose to stop the running step, or the program ends: no
  // window of the step opens after the main window has gone.
  if (Stopping()) {
    window->deleteLater();
    return;
  }
  window->setAttribute(Qt::WA_DeleteOnClose);
  window->show();
  // The close's question, open meanwhile, stays above the new window with the focus.
  if (OpenStopQuestion()) {
    RaiseStopQuestion();
    return;
  }
  window->raise();
  window->activateWindow();
  // Active before its first drawing: its widgets would otherwise all be drawn again when the
  // window system makes it active a moment later (the active colours differ). Later Qt versions
  // mark this call old, with no other way to say it.
  QT_WARNING_PUSH
  QT_WARNING_DISABLE_DEPRECATED
  QApplication::setActiveWindow(window);
  QT_WARNING_POP
}

void AppController::PresentSoon(QWidget* window) {
  ++present_pending_;
  QTimer::singleShot(kPresentAfter, &window_, [this, window = QPointer<QWidget>(window)] {
    --present_pending_;
    if (!window) return;
    Present(window);
    // Its layout settles, and the drawing its showing asked for later is marked, before the window
    // system's first expose draws it: one first drawing, not a second one just after.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateLater);
  });
}

void AppController::ShowSingle(const std::string& name, std::function<void(QWidget*)> shown) {
  QPointer<QWidget>& window = single_windows_[name];
  if (window && window->isVisible()) {
    window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->raise();
    window->activateWindow();
    if (shown) shown(window);
    return;
  }
  const auto load = loads_.find(name);
  if (load == loads_.end()) {
    window = MakeWindow(name);
    if (window) Present(window);
    if (shown) shown(window);
    return;
  }
  // Loaded on a step's thread; made and shown here once the load has ended. The buttons that
  // show a loaded window are off while a step runs.
  if (run_) return;
  auto make = std::make_shared<WindowMaker>();
  common::RunState& state = window_.State();
  window_.StartStep([&state, make, load = load->second](steps::StepHost& host,
                                                        const common::Env& env) { *make = load(state, host, env); },
                    [this, name, make, shown = std::move(shown)] {
                      QWidget* made = *make ? (*make)() : nullptr;
                      single_windows_[name] = made;
                      if (made) Present(made);
                      if (shown) shown(made);
                    });
}

QWidget* AppController::OpenNew(const std::string& name) {
  QWidget* window = MakeWindow(name);
  if (window) Present(window);
  return window;
}

}  // namespace radadovur::ui
