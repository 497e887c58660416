#pragma once

// The records a build and an assembly leave beside their spec: a box part as a real
// binary STL with its STEP file and its `.cadbuild.json`, and a `.cadasm.json` that
// places built parts both as a node tree and as a flat parts list. The build and
// assemble verbs share these writers.

#include <QDir>
#include <QJsonObject>
#include <QList>
#include <QString>

namespace RecordWriter {

// One part of an assembly: the built part's name (its files are name.stl and
// name.cadbuild.json in the assembly's folder), where it stands and its turn about Z.
struct Placed {
  QString name;
  QString part;
  double atMm[3] = {0, 0, 0};
  double angleDeg = 0;
};

// The twelve triangles of the box from its lowest corner across its size, as a binary STL.
QByteArray BoxStl(const double lowMm[3], const double sizeMm[3]);

// Writes name.stl, name.step and name.cadbuild.json into folder for the box from lowMm
// across sizeMm; the record on success.
bool WriteBuiltBox(const QDir& folder, const QString& name, const double lowMm[3], const double sizeMm[3],
                   QJsonObject& record, QString& why);

// Writes name.cadasm.json into folder; the record on success.
bool WriteAssembly(const QDir& folder, const QString& name, const QList<Placed>& parts, QJsonObject& record,
                   QString& why);

// Writes name.cadpattern.json into folder: count copies of the built box seed, along X
// every stepMm ("linear") or about Z every step degrees ("circular"); the record on success.
bool WritePattern(const QDir& folder, const QString& name, const QString& seed, const QString& kind, int count,
                  double step, QJsonObject& record, QString& why);

// Writes name.field.json: a plate of four nodes and two triangles with the von Mises
// stress and the three displacement columns of the cases "0.5 s" and "mode 1".
bool WriteField(const QDir& folder, const QString& name, QJsonObject& record, QString& why);
// Writes name.poses.json: one 10 by 20 by 30 mm box body over three frames.
bool WritePoses(const QDir& folder, const QString& name, QJsonObject& record, QString& why);

}  // namespace RecordWriter
