#pragma once
#include <QMessageBox>
#include <QString>
#include <functional>
#include <memory>
#include <string>

#include "common/failure_report.h"
#include "ui/step_thread.h"

namespace radadovur::ui {

// The program's message boxes. A box never grows taller than a laptop screen: its text is a few
// lines, and a longer list goes to the detail area ("詳細を表示"), which scrolls.
std::unique_ptr<QMessageBox> NewMessageBox(QWidget* parent, const std::string& utf8,
                                           QMessageBox::StandardButtons buttons = QMessageBox::Ok);
// A step's failures: the summary in the box, the whole list in the detail area.
std::unique_ptr<QMessageBox> NewFailureBox(QWidget* parent, const common::FailureReport& report);
// Shows a box blocking no window and returns at once; `answered` (true for Yes) runs once, when
// the user has closed it (or, unanswered, when its window goes away). A step's box waits for the
// answer on the step's thread; no box runs an event loop of its own: the window system drops a
// close of a window that a modal box blocks, and a close while a step runs must reach the window
// to ask whether to stop the step. The steps' buttons of every window are off meanwhile.
// The close's question (`above_all`) stands above every other box: a box shown while it is open
// lies beside it, and the question is raised again with the focus.
void OpenStepBox(QWidget& parent, const QWidget* beside, const StepBox& box, std::function<void(bool)> answered);
// The close's question when it is open; nullptr otherwise.
QWidget* OpenStopQuestion();
// Raises the close's question above every other window of the program, with the focus, when it
// is open (after a box or a window was shown).
void RaiseStopQuestion();
// Places `box` beside `dialog` (below it, else above, else at a side) when that dialog is open, so
// that a box never hides the dialog it speaks of, such as the download dialog that a download's
// failure is told over.
void KeepClearOf(QWidget& box, const QWidget* dialog);

}  // namespace radadovur::ui
