/*
 * Opens a window's JV-Link settings, telling a -1 result through its host.
 */
#include "ui/odds/jvlink_settings_button.h"

namespace radadovur::ui {

void ShowJvLinkSettings(jvlink::JvLink& link, steps::StepHost& window) {
  if (link.JVSetUIProperties() == -1) window.Message("エラーのためJV-Linkの設定に失敗しました。");
}

}  // namespace radadovur::ui
