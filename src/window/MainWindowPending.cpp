#include "window/MainWindow.h"

#include "viewport/ViewportWidget.h"

#include <QDir>
#include <QJsonObject>

// Window operations that the dock and viewport handlers call but whose own families
// have not joined this window yet. Each answers as a refusal with a sentence that a
// person can read, so that every handler already says what happened; the families
// replace these bodies when they land.

bool MainWindow::EditNodeAt(const QString& address, const QString& field, QString& reason) {
  Q_UNUSED(field);
  reason = QStringLiteral("This window cannot edit %1 yet.").arg(address);
  return false;
}


