#pragma once
#include <QDialog>
#include <cstdint>

class QLabel;
class QProgressBar;
class QPushButton;

namespace radadovur::ui {

// VLTF2THISWEEKNAZ: the download progress dialog of step ① (and of the odds fetches). The step drives it through
// its window's step host (ProgressBar1, Label1); the キャンセル button and the close box only ask
// the step to stop, and the step closes the dialog once it has.
class DownloadProgressWindow : public QDialog {
  Q_OBJECT

 public:
  DownloadProgressWindow(int64_t download_count, QWidget* owner = nullptr);

  bool stop_requested() const { return stop_requested_; }
  // The close box and Escape stop the download like the button.
  void reject() override;
  // The step is done with the dialog.
  void Finish();

 signals:
  // The user asked the download to stop (the button, the close box, Escape).
  void StopAsked();

 private:
  QProgressBar* progress_bar_;
  QLabel* label_;
  QPushButton* stop_button_;
  bool stop_requested_ = false;
  bool finished_ = false;
};

}  // namespace radadovur::ui
