#pragma once
#include <QWidget>
#include <QWindow>

// Qt's platform interface (QtGui/qpa) is installed only with its private development files; the
// one entry the tests use is declared here as Qt 6 exports it.
class QWindowSystemInterface {
 public:
  struct AsynchronousDelivery;
  struct SynchronousDelivery;
  template <typename Delivery>
  static bool handleCloseEvent(QWindow* window);
};

namespace radadovur::testing {

enum class CloseDelivery {
  kAtNextLoop,  // as the window system sends it: handled when the event loop next runs
  kNow,         // handled before the call returns
};

// Closes `window` as a click on its close box does: the close goes through Qt's platform layer,
// which drops it while a modal window blocks `window` (QWidget::close() would reach the window in
// any case).
inline void CloseAsTheUserDoes(QWidget& window, CloseDelivery delivery = CloseDelivery::kAtNextLoop) {
  QWindow* handle = window.windowHandle();
  if (!handle) return;
  if (delivery == CloseDelivery::kNow)
    QWindowSystemInterface::handleCloseEvent<QWindowSystemInterface::SynchronousDelivery>(handle);
  else QWindowSystemInterface::handleCloseEvent<QWindowSystemInterface::AsynchronousDelivery>(handle);
}

}  // namespace radadovur::testing
