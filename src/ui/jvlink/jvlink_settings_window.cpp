/*
 * A modal dialog for picking the recording folder to replay; it checks the folder and saves the
 * choice to a settings file for a program folder. Paths pass between std::string and the line edit
 * through Qt's file name encoding. Browse only fills the edit, while Save checks the folder with
 * jvlink::LookAtFolder, saves the choice and accepts the dialog. ShowJvLinkSettings runs the
 * dialog and copies the choice back only after an OK whose save succeeded, and
 * InstallJvLinkSettingsDialog hands that function to the link as its settings dialog.
 */
#include "ui/jvlink/jvlink_settings_window.h"

#include <QFile>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/status.h"
#include "jvlink/recording.h"
#include "ui/message_box.h"

namespace radadovur::ui {
namespace {
// Both directions use the local file name encoding. ToPath also trims surrounding blanks, so a
// field holding only spaces gives an empty folder.
QString FromPath(const std::string& path) { return QFile::decodeName(QByteArray::fromStdString(path)); }
std::string ToPath(const QString& text) { return QFile::encodeName(text.trimmed()).toStdString(); }
}  // namespace

JvLinkSettingsWindow::JvLinkSettingsWindow(const common::Env& env, std::string settings_file, std::string app_path,
                                           const std::string& folder, QWidget* parent)
    : QDialog(parent), env_(env), settings_file_(std::move(settings_file)), app_path_(std::move(app_path)) {
  setObjectName("JVLinkSettings");
  setWindowTitle("JV-Link 設定");
  setModal(true);

  auto* label = new QLabel("再生する記録データのフォルダ:", this);
  label->setObjectName("FolderLabel");
  folder_edit_ = new QLineEdit(FromPath(folder), this);
  folder_edit_->setObjectName("FolderEdit");
  folder_edit_->setMinimumWidth(360);
  label->setBuddy(folder_edit_);
  auto* browse = new QPushButton("参照...", this);
  browse->setObjectName("BrowseButton");
  auto* hint = new QLabel(
      "このプログラムのフォルダだけに使います（コマンドラインでも）。"
      "空欄のときはプログラムのフォルダの JVDATA を使います。",
      this);
  hint->setObjectName("HintLabel");
  auto* ok = new QPushButton("OK", this);
  ok->setObjectName("OkButton");
  ok->setDefault(true);
  auto* cancel = new QPushButton("キャンセル", this);
  cancel->setObjectName("CancelButton");

  auto* folder_row = new QHBoxLayout;
  folder_row->addWidget(folder_edit_, 1);
  folder_row->addWidget(browse);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(label);
  layout->addLayout(folder_row);
  layout->addWidget(hint);
  layout->addSpacing(8);
  layout->addLayout(buttons);

  connect(browse, &QPushButton::clicked, this, &JvLinkSettingsWindow::Browse);
  connect(ok, &QPushButton::clicked, this, &JvLinkSettingsWindow::Save);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

std::string JvLinkSettingsWindow::folder() const { return ToPath(folder_edit_->text()); }

void JvLinkSettingsWindow::Browse() {
  // The chooser starts from the typed text. Cancelling it returns an empty string, which leaves
  // the field as it was.
  QString chosen = QFileDialog::getExistingDirectory(this, "記録データのフォルダ", folder_edit_->text());
  if (!chosen.isEmpty()) folder_edit_->setText(chosen);
}

void JvLinkSettingsWindow::Save() {
  // A folder that is not there would only fail the next download: refused here, with its name;
  // one that cannot be reached, with the system's reason.
  const std::string chosen = folder();
  const auto look = jvlink::LookAtFolder(env_, chosen);
  // On either refusal below, the dialog stays open with the focus back in the field, so the text
  // can be corrected before OK is pressed again.
  if (!look.ok()) {
    NewMessageBox(this, look.status().ToString())->exec();
    folder_edit_->setFocus();
    return;
  }
  // An empty choice skips the existence check, since a blank means the program folder's JVDATA.
  if (!chosen.empty() && !look->folder()) {
    NewMessageBox(this, "フォルダ「" + common::Shown(chosen) +
                            "」がありません。記録データのあるフォルダを選ぶか、空欄にして下さい。")
        ->exec();
    folder_edit_->setFocus();
    return;
  }
  // A failed save still accepts the dialog; only the -1 tells the caller, and ShowJvLinkSettings
  // then leaves the caller's folder unchanged.
  result_code_ = jvlink::SaveRecordingFolderSetting(env_, settings_file_, app_path_, folder()).ok() ? 0 : -1;
  accept();
}

int32_t ShowJvLinkSettings(const common::Env& env, QWidget* parent, std::string& folder, const std::string& app_path,
                           const std::string& settings_file) {
  QPointer<JvLinkSettingsWindow> dialog = new JvLinkSettingsWindow(env, settings_file, app_path, folder, parent);
  const bool accepted = dialog->exec() == QDialog::Accepted;
  if (!dialog) return 0;  // destroyed with its parent while it was shown
  const int32_t result = accepted ? dialog->result_code() : 0;
  // The caller's folder changes only after an OK whose save succeeded; Cancel and a failed save
  // both leave it as it was.
  if (accepted && result == 0) folder = dialog->folder();
  // The dialog is deleted here, once its results have been read.
  delete dialog;
  return result;
}

void InstallJvLinkSettingsDialog(const common::Env& env, jvlink::ReplayJvLink& link, QWidget* parent,
                                 const std::string& app_path, const std::string& settings_file) {
  // The parent is held by QPointer, so if it is destroyed before the dialog is called for, the
  // dialog opens with no parent.
  QPointer<QWidget> owner = parent;
  // The lambda keeps copies of env, the paths and the guarded parent, so it stays usable after
  // this function returns. The folder comes by reference and is updated by ShowJvLinkSettings.
  link.SetSettingsDialog([env, owner, app_path, settings_file](std::string& folder) {
    return ShowJvLinkSettings(env, owner, folder, app_path, settings_file);
  });
}

}  // namespace radadovur::ui
