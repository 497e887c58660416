#pragma once

// The modelling functions as the Open CASCADE module hands them to the stand-in program.
// The module is loaded the first time a verb models something, so that the many runs
// that model nothing (the doctor, the record verbs) start without loading the kernel's
// libraries, which costs ten times the rest of a start.

#include "OcctPart.h"

struct OcctTable {
  QString (*kernelVersion)();
  bool (*build)(const QJsonObject& spec, const QDir& folder, OcctPart::Model& model, QString& why);
  QJsonObject (*measured)(const OcctPart::Model& model);
  void (*bounds)(const OcctPart::Model& model, std::array<double, 3>& lowMm, std::array<double, 3>& sizeMm);
  void (*mass)(const OcctPart::Model& model, double densityKgM3, double& kg,
               std::array<std::array<double, 3>, 3>& kgMm2);
  int (*faceCount)(const OcctPart::Model& model);
  int (*edgeCount)(const OcctPart::Model& model);
  QJsonArray (*listed)(const OcctPart::Model& model);
  bool (*distance)(const OcctPart::Model& model, const QString& kindA, int indexA, const QString& kindB, int indexB,
                   std::array<double, 3>& nearA, std::array<double, 3>& nearB, double& mm);
  QByteArray (*stl)(const OcctPart::Model& model, QJsonArray& byFace, int& triangles);
  bool (*cut)(const OcctPart::Model& model, const std::array<double, 3>& atMm, const std::array<double, 3>& normal,
              OcctPart::Section& section, QString& why);
  bool (*writeStep)(const OcctPart::Model& model, const QString& path, QString& why);
  bool (*writeAs)(const OcctPart::Model& model, const QString& format, const QString& path, QString& why);

  // The milling's toolpaths round the real part.
  bool (*paths)(const OcctPart::Model& model, const OcctPart::PathAsk& ask, OcctPart::PathLevel& level, QString& why);
  // The drawing views.
  bool (*project)(const OcctPart::Model& model, const std::array<double, 3>& direction,
                  const std::array<double, 3>& xDirection, OcctPart::Projection& projection, QString& why);
  // The holes a drill makes, and the tessellation each corner once.
  bool (*holes)(const OcctPart::Model& model, QList<OcctPart::Hole>& holes, QString& why);
  void (*mesh)(const OcctPart::Model& model, QList<std::array<double, 3>>& nodes,
               QList<std::array<int, 3>>& triangles);
};

// The module's one entry point, looked up by name.
extern "C" const OcctTable* KeskOcctTable();

// The module's file name, beside the stand-in program.
#define KESK_OCCT_MODULE "libkesk-occt.so"
