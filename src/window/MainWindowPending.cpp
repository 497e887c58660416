#include "window/MainWindow.h"

#include "viewport/ViewportWidget.h"

#include <QDir>
#include <QJsonObject>

// Window operations that the dock and viewport handlers call but whose own families
// have not joined this window yet. Each answers as a refusal with a sentence that a
// person can read, so that every handler already says what happened; the families
// replace these bodies when they land.

bool MainWindow::SetRoundingRadius(const QString& text, QString& reason) {
  reason = QStringLiteral("This window cannot change the part yet, so the rounding radius %1 was not set.").arg(text);
  return false;
}

bool MainWindow::NewSketch(const QString& plane, QString& reason) {
  reason = QStringLiteral("This window cannot start a sketch on %1 yet.").arg(plane);
  return false;
}

void MainWindow::ShowHandInPanels() {}

void MainWindow::TookRegionPick(const QRect& rect, const QList<int>& faces) {
  Q_UNUSED(rect);
  SayEngine(QStringLiteral("This window cannot take a region of %1 faces yet.").arg(faces.size()), true);
}

bool MainWindow::PlaceBody(const QJsonObject& node, QString& reason) {
  reason = QStringLiteral("This window cannot add a %1 to the part yet.").arg(node.value(QLatin1String("kind")).toString());
  return false;
}

void MainWindow::SayWherePlaced(const QJsonObject& node) {
  Q_UNUSED(node);
}

void MainWindow::ShowHandDetails() {
  // The fillers of the Properties join later; what they would speak of is noted now,
  // so that a selection that changes nothing there does not ask again.
  detailsShowFeature = PropertiesShowFeature();
}

