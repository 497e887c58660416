#pragma once

// A project opened again from File > Recent Projects, as a person does it after a sample
// or another project: the menu's entry found as the menu shows it, triggered, and the
// window waited on until it is the project's again, its plate's tab alone beside Home.

#include "DocumentsTestKit.h"
#include "commands/Feedback.h"
#include "window/MainWindow.h"
#include "window/documents/DocumentsFamily.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QtTest>

namespace RecentReopenKit {

// The File menu's Recent Projects entry for file, as the menu shows it when opened.
inline QAction* RecentEntry(MainWindow& w, const QString& file) {
  for (QMenu* menu : w.findChildren<QMenu*>()) {
    if (menu->title() != QLatin1String("Recent Projects")) continue;
    emit menu->aboutToShow();
    for (QAction* entry : menu->actions())
      if (entry->property("handId").toString().startsWith(QLatin1String("file.recent.")) &&
          entry->text().endsWith(QFileInfo(file).fileName()))
        return entry;
  }
  return nullptr;
}

// What the window said since the first `from` notes of its log: a reopen it refused says
// why there.
inline QString SaidSince(MainWindow& w, qsizetype from) {
  QStringList said;
  const QList<Feedback::Entry>& entries = Feedback::For(&w)->entries;
  for (qsizetype i = from; i < entries.size(); ++i)
    said << QStringLiteral("%1: %2").arg(Feedback::LevelName(entries[i].level), entries[i].text);
  return said.join(QLatin1Char('\n'));
}

// Waits until the window is on the project of folder again with its plate's tab alone
// beside Home, and can be left: what the window said since the first `saidFrom` notes of
// its log is the failure's message.
inline void OnTheProjectAgain(MainWindow& w, const QString& folder, qsizetype saidFrom) {
  QTRY_VERIFY2_WITH_TIMEOUT(QDir::cleanPath(w.projectRoot) == QDir::cleanPath(folder) &&
                                DocumentsTestKit::DocumentNames(w) == QStringList{"plate"},
                            qPrintable(QStringLiteral("in %1 with %2\n%3")
                                           .arg(w.projectRoot, DocumentsTestKit::DocumentNames(w).join(", "),
                                                SaidSince(w, saidFrom))),
                            60000);
  QString why;
  QTRY_VERIFY_WITH_TIMEOUT(w.docs().CanLeaveDocument(why), 60000);
  KeskTest::SettleLayout(w);
}

// The project of file opened again from File > Recent Projects, and waited on as above.
inline void ReopenByRecent(MainWindow& w, const QString& file) {
  QAction* entry = RecentEntry(w, file);
  QVERIFY(entry && entry->isEnabled());
  const qsizetype before = Feedback::For(&w)->entries.size();
  entry->trigger();
  OnTheProjectAgain(w, QFileInfo(file).absolutePath(), before);
}

}  // namespace RecentReopenKit
