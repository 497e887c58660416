#include "window/MainWindow.h"

#include "viewport/ViewportWidget.h"

#include <QDir>
#include <QJsonObject>

// Window operations that the dock and viewport handlers call but whose own families
// have not joined this window yet. Each answers as a refusal with a sentence that a
// person can read, so that every handler already says what happened; the families
// replace these bodies when they land.

void MainWindow::ShowHandInPanels() {}

void MainWindow::TookRegionPick(const QRect& rect, const QList<int>& faces) {
  Q_UNUSED(rect);
  SayEngine(QStringLiteral("This window cannot take a region of %1 faces yet.").arg(faces.size()), true);
}

void MainWindow::ShowHandDetails() {
  // The fillers of the Properties join later; what they would speak of is noted now,
  // so that a selection that changes nothing there does not ask again.
  detailsShowFeature = PropertiesShowFeature();
}

