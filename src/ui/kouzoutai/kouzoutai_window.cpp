/*
 * Builds the structure window: a text line showing the finished text and a button that closes the
 * window. MakeKouzoutaiWindow makes a new window on each call and fills its text before returning
 * it, not yet shown.
 */
#include "ui/kouzoutai/kouzoutai_window.h"

#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "steps/structure.h"

namespace radadovur::ui {

KouzoutaiWindow::KouzoutaiWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName("KOUZOUTAIAZ");
  setWindowTitle(QString::fromUtf8("Ver.2024.8.12A　構造体"));
  // The line starts with "Text1" as its text until ShowFinished replaces it.
  text1_ = new QLineEdit(QStringLiteral("Text1"), this);
  text1_->setObjectName("Text1");
  command1_ = new QPushButton(QString::fromUtf8("構造体処理終了"), this);
  command1_->setObjectName("Command1");
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(text1_);
  layout->addWidget(command1_);
  resize(560, 110);
  connect(command1_, &QPushButton::clicked, this, &QWidget::close);
}

void KouzoutaiWindow::ShowFinished() {
  text1_->setText(QString::fromUtf8(steps::kStructureWindowText.data(),
                                    static_cast<qsizetype>(steps::kStructureWindowText.size())));
  // The cursor is put back at the start, so a text longer than the field shows from its beginning.
  text1_->setCursorPosition(0);
}

KouzoutaiWindow* MakeKouzoutaiWindow() {
  auto* window = new KouzoutaiWindow;
  window->ShowFinished();
  return window;
}

}  // namespace radadovur::ui
