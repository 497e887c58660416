#pragma once

// What the tests of the run answers share: the stand-in beside the tests, its run log,
// files written for it, and the rows of the side panels read back as text.

#include "KeskTest.h"

#include "engine/Engine.h"
#include "engine/EngineInternal.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMessageBox>
#include <QTimer>
#include <QTreeWidget>

namespace RunAnswersKit {

inline const char* RunLog() { return "answers.log"; }

// Points the engine link at the stand-in and starts an empty run log.
inline void UseStandIn() {
  Engine::Internal::SetProgramFolder(QStringLiteral(KESK_BIN_DIR));
  QDir(qEnvironmentVariable("KESK_HOME")).mkpath(QStringLiteral("."));
  QFile::remove(QDir(qEnvironmentVariable("KESK_HOME")).filePath(QString::fromLatin1(RunLog())));
  qputenv("KESK_STANDIN_RUN_LOG", RunLog());
}

inline void WriteFileForRun(const QString& path, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
    qFatal("cannot write %s", qPrintable(path));
}

// The arguments of every logged run whose first argument is first, less the window's
// own question of which formats the engine opens.
inline QList<QStringList> RunsOf(const QString& first) {
  QList<QStringList> runs;
  QFile file(QDir(qEnvironmentVariable("KESK_HOME")).filePath(QString::fromLatin1(RunLog())));
  if (!file.open(QIODevice::ReadOnly)) return runs;
  for (const QByteArray& line : file.readAll().split('\n')) {
    const QJsonObject run = QJsonDocument::fromJson(line).object();
    QStringList args;
    for (const QJsonValue& v : run.value("args").toArray()) args << v.toString();
    if (args.contains(QLatin1String("ask.keskformats"))) continue;
    if (!args.isEmpty() && args.first() == first) runs << args;
  }
  return runs;
}

// A row as "label\tvalue", children after their parent indented by two blanks.
inline void RowsSaid(QTreeWidgetItem* item, int depth, QStringList& out) {
  out << QString(depth * 2, QLatin1Char(' ')) + item->text(0) + QLatin1Char('\t') + item->text(1);
  for (int i = 0; i < item->childCount(); ++i) RowsSaid(item->child(i), depth + 1, out);
}

inline QStringList RowsOf(const QTreeWidget* tree) {
  QStringList out;
  for (int i = 0; i < tree->topLevelItemCount(); ++i) RowsSaid(tree->topLevelItem(i), 0, out);
  return out;
}

// The first top-level row with the label; null when none.
inline QTreeWidgetItem* RowLabelled(const QTreeWidget* tree, const QString& label) {
  for (int i = 0; i < tree->topLevelItemCount(); ++i)
    if (tree->topLevelItem(i)->text(0) == label) return tree->topLevelItem(i);
  return nullptr;
}

// Presses the button with the text on the next modal box that opens, noting its text
// and the texts of its buttons.
inline void AnswerNextBox(const QString& button, QString* text, QStringList* buttons = nullptr) {
  auto* timer = new QTimer(qApp);
  QObject::connect(timer, &QTimer::timeout, timer, [timer, button, text, buttons] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box) return;
    if (text) *text = box->text();
    if (buttons)
      for (QAbstractButton* b : box->buttons()) *buttons << b->text().remove(QLatin1Char('&'));
    for (QAbstractButton* b : box->buttons())
      if (b->text().remove(QLatin1Char('&')) == button) b->click();
    timer->deleteLater();
  });
  timer->start(10);
}

}  // namespace RunAnswersKit
