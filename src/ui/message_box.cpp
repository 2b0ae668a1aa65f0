#include "ui/message_box.h"

#include <QApplication>
#include <QCoreApplication>
#include <QScreen>
#include <QStringList>
#include <QTextEdit>
#include <QTranslator>
#include <algorithm>
#include <utility>

namespace radadovur::ui {
namespace {

// Lines of a message shown in the box itself; the rest goes to the detail area.
constexpr qsizetype kBoxLines = 12;
// The detail area's height: about fifteen lines, and the box stays well inside the screen.
constexpr int kDetailHeight = 260;

// The detail button's captions in the program's language (Qt ships none for it here).
class DetailWords : public QTranslator {
 public:
  using QTranslator::QTranslator;
  bool isEmpty() const override { return false; }
  QString translate(const char* context, const char* source, const char* /*disambiguation*/, int /*n*/) const override {
    if (qstrcmp(context, "QMessageBox") != 0) return {};
    if (qstrcmp(source, "Show Details...") == 0) return QString::fromUtf8("詳細を表示...");
    if (qstrcmp(source, "Hide Details...") == 0) return QString::fromUtf8("詳細を隠す...");
    return {};
  }
};

void InstallDetailWords() {
  static const bool installed = [] {
    if (QCoreApplication* app = QCoreApplication::instance())
      return QCoreApplication::installTranslator(new DetailWords(app));
    return false;
  }();
  (void)installed;
}

std::unique_ptr<QMessageBox> NewBox(QWidget* parent, const QString& text, const QString& details,
                                    QMessageBox::StandardButtons buttons) {
  InstallDetailWords();
  auto box = std::make_unique<QMessageBox>(QMessageBox::NoIcon, QStringLiteral("RADADOVUR"), text, buttons, parent);
  box->setTextFormat(Qt::PlainText);
  if (!details.isEmpty()) {
    box->setDetailedText(details);
    if (auto* area = box->findChild<QTextEdit*>()) area->setFixedHeight(kDetailHeight);
  }
  return box;
}

}  // namespace

std::unique_ptr<QMessageBox> NewMessageBox(QWidget* parent, const std::string& utf8,
                                           QMessageBox::StandardButtons buttons) {
  const QString text = QString::fromStdString(utf8);
  const QStringList lines = text.split(QLatin1Char('\n'));
  if (lines.size() <= kBoxLines) return NewBox(parent, text, {}, buttons);
  QString shown = lines.mid(0, kBoxLines).join(QLatin1Char('\n'));
  shown += QString::fromUtf8("\n…ほか %1 行（全文は詳細欄に）").arg(lines.size() - kBoxLines);
  return NewBox(parent, shown, text, buttons);
}

std::unique_ptr<QMessageBox> NewFailureBox(QWidget* parent, const common::FailureReport& report) {
  return NewBox(parent, QString::fromStdString(report.summary), QString::fromStdString(report.Details()),
                QMessageBox::Ok);
}

namespace {

// The object name of the close's question, by which a box shown later finds it.
constexpr const char* kStopQuestionName = "StopQuestion";

}  // namespace

QWidget* OpenStopQuestion() {
  for (QWidget* window : QApplication::topLevelWidgets())
    if (window->isVisible() && window->objectName() == QLatin1String(kStopQuestionName)) return window;
  return nullptr;
}

void OpenStepBox(QWidget& parent, const QWidget* beside, const StepBox& box, std::function<void(bool)> answered) {
  QMessageBox* shown =
      (box.kind == StepBox::Kind::kFailures
           ? NewFailureBox(&parent, box.report)
           : NewMessageBox(&parent, box.text,
                           box.kind == StepBox::Kind::kQuestion ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok))
          .release();
  shown->setAttribute(Qt::WA_DeleteOnClose);
  shown->setWindowModality(Qt::NonModal);
  if (box.above_all) shown->setObjectName(kStopQuestionName);
  // A box that comes while the close's question is open lies beside it, not over it.
  const QWidget* question = box.above_all ? nullptr : OpenStopQuestion();
  KeepClearOf(*shown, question ? question : beside);
  auto once = std::make_shared<std::function<void(bool)>>(std::move(answered));
  QObject::connect(shown, &QDialog::finished, [once](int result) {
    if (*once) std::exchange(*once, {})(result == QMessageBox::Yes);
  });
  QObject::connect(shown, &QObject::destroyed, [once] {
    if (*once) std::exchange(*once, {})(false);
  });
  shown->show();
  // Activated after the question, the box would take the focus from it once the window system
  // has shown it.
  if (question) RaiseStopQuestion();
  else shown->activateWindow();
}

void RaiseStopQuestion() {
  QWidget* question = OpenStopQuestion();
  if (!question) return;
  question->raise();
  question->activateWindow();
}

void KeepClearOf(QWidget& box, const QWidget* dialog) {
  if (!dialog || !dialog->isVisible()) return;
  constexpr int kGap = 8;
  box.adjustSize();
  const QRect around = dialog->frameGeometry();
  // The box's frame is not made yet: it is taken as the dialog's.
  const QSize size = box.size() + (around.size() - dialog->size());
  const QScreen* screen = dialog->screen();
  const QRect room = screen ? screen->availableGeometry() : around.united(QRect(around.topLeft(), size));
  const auto within = [](int at, int low, int high) { return std::clamp(at, low, std::max(low, high)); };
  const int x = within(around.center().x() - size.width() / 2, room.left(), room.right() + 1 - size.width());
  QPoint at(x, around.bottom() + 1 + kGap);
  if (at.y() + size.height() > room.bottom() + 1) at.setY(around.top() - kGap - size.height());
  if (at.y() < room.top()) {
    const int y = within(around.top(), room.top(), room.bottom() + 1 - size.height());
    at = QPoint(around.right() + 1 + kGap, y);
    if (at.x() + size.width() > room.right() + 1) at.setX(std::max(room.left(), around.left() - kGap - size.width()));
  }
  box.move(at);
}

}  // namespace radadovur::ui
