#pragma once

// Fixture files of the results tests: a small tetrahedron as a binary STL (the same four
// corners as the field fixture's mesh), the field fixture copied beside a record, and
// the faces table that makes its four triangles faces 1 to 4.

#include "partfacts/PartSession.h"
#include "studies/ResultPanel.h"

#include <QByteArray>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QList>
#include <QString>

#include <array>

inline bool ResultsWriteTetraStl(const QString& path) {
  const std::array<std::array<float, 3>, 4> corners{{{0, 0, 0}, {10, 0, 0}, {0, 10, 0}, {0, 0, 10.5f}}};
  const int triangles[4][3] = {{0, 2, 1}, {0, 1, 3}, {1, 2, 3}, {0, 3, 2}};
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return false;
  QDataStream out(&file);
  out.setByteOrder(QDataStream::LittleEndian);
  out.setFloatingPointPrecision(QDataStream::SinglePrecision);
  out.writeRawData(QByteArray(80, ' ').constData(), 80);
  out << quint32(4);
  for (const auto& triangle : triangles) {
    out << 0.0f << 0.0f << 0.0f;
    for (const int corner : triangle) out << corners[corner][0] << corners[corner][1] << corners[corner][2];
    out << quint16(0);
  }
  return out.status() == QDataStream::Ok;
}

// The field fixture (a displacement column of one load case, then a von Mises column)
// copied to path.
inline bool ResultsCopyField(const QString& path) {
  QFile::remove(path);
  return QFile::copy(QStringLiteral(KESK_FIXTURES "/records/bracket.stress.field.json"), path);
}

inline QList<PartFaceRun> ResultsTetraRuns() {
  QList<PartFaceRun> runs;
  for (int face = 1; face <= 4; ++face) runs.append(PartFaceRun{face, face - 1, 1});
  return runs;
}

inline PartSubshape ResultsFace(int index, const QString& geometry, const QString& token, double areaMm2,
                                int solid) {
  PartSubshape face;
  face.kind = QStringLiteral("face");
  face.index = index;
  face.geometry = geometry;
  face.token = token;
  face.sizeMm = areaMm2;
  face.solidIndex = solid;
  return face;
}

// What in the result panel is drawn shorter than it asks for, or nothing when every line
// has its room: the panel against its height for its width, then each shown label.
inline QString ResultsPanelSqueezed(const ResultPanel* panel) {
  if (panel->height() < panel->heightForWidth(panel->width()))
    return QStringLiteral("panel %1 high for %2").arg(panel->height()).arg(panel->heightForWidth(panel->width()));
  for (const QLabel* label : panel->findChildren<QLabel*>()) {
    if (!label->isVisible()) continue;
    const int wanted = label->hasHeightForWidth() ? label->heightForWidth(label->width()) : label->sizeHint().height();
    if (label->height() < wanted)
      return QStringLiteral("%1: %2 high for %3").arg(label->text()).arg(label->height()).arg(wanted);
  }
  return QString();
}
