#pragma once
#include <string>
#include <vector>

#include "ui/main/main_window.h"

namespace radadovur::testing {

// The main window with its message boxes recorded instead of shown, and every status text
// written (also those the window replaces before it shows them).
class QuietMainWindow : public ui::MainWindow {
 public:
  using ui::MainWindow::MainWindow;
  void Message(const std::string& text) override { messages.push_back(text); }
  void FailureMessage(const common::FailureReport& report) override { Message(report.Text()); }
  void SetStatus(steps::StatusSlot slot, const std::string& text) override {
    statuses.push_back(text);
    ui::MainWindow::SetStatus(slot, text);
  }
  std::vector<std::string> messages;
  std::vector<std::string> statuses;
};

}  // namespace radadovur::testing
