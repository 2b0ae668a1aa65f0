#pragma once

namespace radadovur::ui {
class MainWindow;

// A request to end the program by a signal (SIGTERM, SIGINT, SIGHUP) ends it as the main window's
// end does: a running step is asked to stop at its next boundary first (MainWindow::RequestEnd).
// False when the signals could not be taken over (they then end the program as before).
bool EndOnSignals(MainWindow& window);

}  // namespace radadovur::ui
