// The window's documents: what a run or an opener began, kept in the order begun, and
// the busy mark a run puts on its document while it works. Parking and restoring what
// the window shows, the tab strip and closing join with the documents' own family.

#include "window/MainWindow.h"

namespace {

// A title no open document has: the name, else the name with the kind's suffix, else
// that with a number from 2.
QString UniqueTitle(const QString& kind, const QString& name, const QStringList& inUse) {
  if (!inUse.contains(name)) return name;
  QString suffix = kind;
  if (kind == QLatin1String("part on the kernel")) suffix = QStringLiteral("(editable)");
  if (kind == QLatin1String("part")) suffix = QStringLiteral("built");
  const QString candidate = QStringLiteral("%1 %2").arg(name, suffix);
  if (!inUse.contains(candidate)) return candidate;
  for (int n = 2;; ++n) {
    const QString numbered = QStringLiteral("%1 %2").arg(candidate, QString::number(n));
    if (!inUse.contains(numbered)) return numbered;
  }
}

}  // namespace

bool MainWindow::CanLeaveDocument(QString& why) const {
  const OpenDocument* front = DocumentById(frontDocument);
  if (front && front->busy) {
    why = QStringLiteral("%1 is busy (%2). Wait for it to finish.").arg(front->title, front->busyWhy);
    return false;
  }
  return true;
}

bool MainWindow::BeginDocument(const QString& kind, const QString& name, const QString& path, QString& why) {
  beganDocument = lastDocumentId;
  if (!CanLeaveDocument(why)) return false;
  for (const OpenDocument& document : std::as_const(documents)) {
    if (document.kind == kind && document.path == path && document.name == name && !document.busy) {
      frontDocument = document.id;
      beganDocument = document.id;
      return true;
    }
  }
  QStringList titles;
  for (const OpenDocument& document : std::as_const(documents)) titles << document.title;
  OpenDocument document;
  document.id = ++lastDocumentId;
  document.kind = kind;
  document.title = UniqueTitle(kind, name, titles);
  document.name = name;
  document.path = path;
  documents.append(document);
  frontDocument = document.id;
  beganDocument = document.id;
  return true;
}

bool MainWindow::BeginDocument(const QString& kind, const QString& name, const QString& path) {
  QString why;
  if (BeginDocument(kind, name, path, why)) return true;
  SayRefused(QStringLiteral("Opening %1").arg(name), why);
  return false;
}

void MainWindow::DocumentBusy(int id, bool busy, const QString& what) {
  for (OpenDocument& document : documents) {
    if (document.id != id) continue;
    document.busy = busy;
    document.busyWhy = busy ? what : QString();
    return;
  }
}

const MainWindow::OpenDocument* MainWindow::DocumentById(int id) const {
  for (const OpenDocument& document : documents)
    if (document.id == id) return &document;
  return nullptr;
}

QStringList MainWindow::DocumentsSaid() const {
  QStringList lines{QStringLiteral("Home")};
  for (const OpenDocument& document : documents) {
    QString line = QStringLiteral("%1\t%2").arg(document.title, document.kind);
    if (document.busy) line += QStringLiteral("\tbusy: %1").arg(document.busyWhy);
    lines << line;
  }
  return lines;
}
