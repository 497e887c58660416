#include "window/MainWindow.h"

#include "commands/Feedback.h"

#include <algorithm>

void MainWindow::NobodyIsHere() {
  // An unattended run neither fits the window to a screen nor waits on a message box:
  // blocking messages go to the log instead.
  nobodyHere = true;
  Feedback::For(this)->nobodyHere = true;
}

void MainWindow::SayAiSetupApplied(const QStringList& lines) {
  const bool allOk = std::all_of(lines.begin(), lines.end(),
                                 [](const QString& line) { return line.endsWith(QStringLiteral(": ok")); });
  if (allOk) {
    SayEngine(QStringLiteral("AI setup saved"), false);
  } else {
    SayEngine(lines.join(QStringLiteral("; ")), true);
  }
}
