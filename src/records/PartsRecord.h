#pragma once

// The records of the shelf's answers (the engine's library of standard parts) and their
// strict readers: the families on the shelf, the sizes of one family, the figure set of
// one designation and the comparison of the library with FreeCAD's tables. No window
// code, so that the fuzz program, which links the base layer only, reads them too.

#include "common/RecordFields.h"
#include "records/PartBuildRecord.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>

struct StandardPartFamily {
  QString id;
  QString title;
  QString standard;
  QString designationExample;
  QString geometryIs;
  QStringList geometryIsNot;
  QStringList sizes;
  QStringList extra;
};

struct StandardPartFigures {
  QString designation;
  QString family;
  QString title;
  QString standard;
  QString defaultName;
  QString geometryIs;
  QStringList geometryIsNot;
  QList<PartBuildDimension> dimensions;
  bool hasExpect = false;
  int solids = 0;
  bool hasSize = false;
  std::array<double, 3> sizeMm{};
  bool hasVolume = false;
  double volumeMm3 = 0;
  QStringList extra;
  QStringList dimensionsExtra;
  bool read = false;
};

struct StandardPartAgreement {
  QString what;
  bool agreed = false;
  QString detail;
  QStringList extra;
};

struct StandardPartCheck {
  QString tablesAt;
  QList<StandardPartAgreement> checks;
  QStringList extra;
  bool read = false;

  int AgreedCount() const;
};

// The member names each reader knows, built once.
const RecordFields::Keys& FamilyDrawnKeys();
const RecordFields::Keys& FiguresDrawnKeys();
const RecordFields::Keys& ExpectDrawnKeys();
const RecordFields::Keys& AgreementDrawnKeys();
const RecordFields::Keys& CheckDrawnKeys();

// Each empties or resets its output first and, on refusal only, writes one sentence.
bool ReadStandardPartFamilies(const QJsonDocument& document, QList<StandardPartFamily>& families, QString& reason);
bool ReadStandardPartList(const QJsonDocument& document, QStringList& designations, QString& reason);
bool ReadStandardPartFigures(const QJsonObject& answer, StandardPartFigures& figures, QString& reason);
bool ReadStandardPartCheck(const QJsonObject& answer, StandardPartCheck& check, QString& reason);
