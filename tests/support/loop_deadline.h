#pragma once
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <QWidget>
#include <string>

namespace radadovur::testing {

// Ends a wait on the event loop that has gone on too long: after `seconds` the test fails with
// `what` (what did not happen) and every open dialog is closed, so that the loop waiting on it
// returns and the test ends instead of idling until CTest's timeout.
class LoopDeadline {
 public:
  LoopDeadline(int seconds, std::string what) : what_(std::move(what)) {
    timer_.setSingleShot(true);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      if (!expired) ADD_FAILURE() << "not within the deadline: " << what_;
      expired = true;
      for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* dialog = qobject_cast<QDialog*>(w); dialog && dialog->isVisible()) dialog->reject();
      timer_.start(100);  // again, for a dialog the closed one gave way to
    });
    timer_.start(seconds * 1000);
  }
  bool expired = false;

 private:
  std::string what_;
  QTimer timer_;
};

}  // namespace radadovur::testing
