#pragma once
#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QFont>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <string>
#include <vector>

namespace radadovur::testing {

// The message boxes in the order they were shown: a step's box blocks no window, so the box to
// answer is the newest one open, not the active modal widget.
class ShownBoxes : public QObject {
 public:
  static ShownBoxes& Instance() {
    static ShownBoxes* boxes = new ShownBoxes;
    return *boxes;
  }
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show)
      if (auto* box = qobject_cast<QMessageBox*>(watched)) shown_.push_back(box);
    return QObject::eventFilter(watched, event);
  }
  // The newest message box that is open; nullptr when none is.
  QMessageBox* Newest() {
    std::erase_if(shown_, [](const QPointer<QMessageBox>& box) { return !box || !box->isVisible(); });
    return shown_.empty() ? nullptr : shown_.back().data();
  }

 private:
  std::vector<QPointer<QMessageBox>> shown_;
};

// Counts the message boxes with the given text shown while it lives.
class BoxesShown : public QObject {
 public:
  explicit BoxesShown(std::string text) : text_(std::move(text)) { QApplication::instance()->installEventFilter(this); }
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show)
      if (auto* box = qobject_cast<QMessageBox*>(watched); box && box->text().toStdString() == text_) ++count;
    return QObject::eventFilter(watched, event);
  }
  int count = 0;

 private:
  std::string text_;
};

// The one QApplication of a window-test process (offscreen unless a platform is set), with a
// Japanese font so that screenshots show the captions.
inline QApplication& QtApp() {
  static int argc = 1;
  static char name[] = "radadovur_window_test";
  static char* argv[] = {name, nullptr};
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  static QApplication* app = [] {
    auto* a = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (!a) a = new QApplication(argc, argv);
    a->setFont(QFont("IPAGothic", 10));
    a->installEventFilter(&ShownBoxes::Instance());
    return a;
  }();
  return *app;
}

// The newest message box that is open, modal or not; nullptr when none is.
inline QMessageBox* OpenBox() { return ShownBoxes::Instance().Newest(); }

// Closes the message box that is open when the event loop next runs (a box shown after this call
// runs its own loop): its text into `asked`, pictured as `shot` when given, then `answer` clicked
// (NoButton: accepted). Nothing when no box is open then.
inline void AnswerNextBox(QMessageBox::StandardButton answer, std::string& asked, const char* shot = nullptr);

// Answers the next message box that comes up while this lives, however many turns of the event
// loop that takes: its text into `asked`, `seen` called while the box is up, then `answer`
// clicked (a box without that button is accepted, its text telling what came instead).
class AnswerWhenUp {
 public:
  AnswerWhenUp(QMessageBox::StandardButton answer, std::string& asked, std::function<void()> seen = {}) {
    QObject::connect(&timer_, &QTimer::timeout, [this, answer, &asked, seen = std::move(seen)] {
      QMessageBox* box = OpenBox();
      if (!box) return;
      timer_.stop();
      asked = box->text().toStdString();
      if (seen) seen();
      if (QAbstractButton* button = box->button(answer)) button->click();
      else box->accept();
    });
    timer_.start(5);
  }

 private:
  QTimer timer_;
};

}  // namespace radadovur::testing

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QString>
#include <QWidget>

namespace radadovur::testing {

// Saves a picture of the widget as NAME.png in $RADADOVUR_SCREENSHOT_DIR (default: the test's
// working folder, build/tests under ctest), for a look at the window's texts.
inline bool SaveScreenshot(QWidget& widget, const char* name) {
  const QByteArray folder = qgetenv("RADADOVUR_SCREENSHOT_DIR");
  const QString dir = folder.isEmpty() ? QString(".") : QString::fromLocal8Bit(folder);
  return widget.grab().toImage().save(dir + "/" + QString::fromUtf8(name) + ".png");
}

// Saves the whole screen as NAME.png beside the window pictures: windows and boxes as they lie
// over each other (on a real X server; an offscreen screen shows nothing).
inline bool SaveScreen(const char* name) {
  const QByteArray folder = qgetenv("RADADOVUR_SCREENSHOT_DIR");
  const QString dir = folder.isEmpty() ? QString(".") : QString::fromLocal8Bit(folder);
  QScreen* screen = QGuiApplication::primaryScreen();
  return screen && screen->grabWindow(0).save(dir + "/" + QString::fromUtf8(name) + ".png");
}

}  // namespace radadovur::testing

namespace radadovur::testing {

inline void AnswerNextBox(QMessageBox::StandardButton answer, std::string& asked, const char* shot) {
  QTimer::singleShot(0, [&asked, answer, shot] {
    QMessageBox* box = OpenBox();
    if (!box) return;
    asked = box->text().toStdString();
    if (shot) SaveScreenshot(*box, shot);
    if (answer == QMessageBox::NoButton) box->accept();
    else box->button(answer)->click();
  });
}

}  // namespace radadovur::testing
