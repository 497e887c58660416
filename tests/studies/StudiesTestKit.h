#pragma once

// What several tests of the study panels share: a control found by its hand id, and a
// part file the stand-in engine reads as a box.

#include "KeskTest.h"

#include <QFile>
#include <QString>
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

}  // namespace StudiesKit
