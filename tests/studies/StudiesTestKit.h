#pragma once

// What several tests of the study panels share: a control found by its hand id, and a
// part file the stand-in engine reads as a box.

#include "KeskTest.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QWidget>

namespace StudiesKit {

template <typename Control>
Control* ByHand(const QWidget& panel, const QString& id) {
  for (Control* each : panel.findChildren<Control*>())
    if (KeskTest::HandIdOf(each) == id) return each;
  return nullptr;
}

// A STEP file as the stand-in writes it: it meshes the box it describes.
inline bool WriteBoxPart(const QString& path, const QString& sizes = QStringLiteral("20 x 10 x 5")) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
  return file.write(QStringLiteral("ISO-10303-21; a box of %1 mm\n").arg(sizes).toUtf8()) > 0;
}

// The runs the stand-in logged (KESK_STANDIN_RUN_LOG set to "runs.jsonl") whose
// arguments begin with the words, in order.
inline int RunsOf(const QStringList& words) {
  QFile log(QDir(qEnvironmentVariable("KESK_HOME")).filePath(QStringLiteral("runs.jsonl")));
  if (!log.open(QIODevice::ReadOnly)) return 0;
  int runs = 0;
  for (const QByteArray& line : log.readAll().split('\n')) {
    const QJsonArray args = QJsonDocument::fromJson(line).object().value(QStringLiteral("args")).toArray();
    QStringList given;
    for (const QJsonValue& arg : args) given.append(arg.toString());
    if (given.mid(0, words.size()) == words) ++runs;
  }
  return runs;
}

}  // namespace StudiesKit
