#pragma once

#include <QJsonObject>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <array>

// The engine's answer to `cad import`: what its B-rep or mesh reader found in a file.
// The answer is the whole record; an import writes no file.
struct ImportRecord {
  QString engine;
  QString reader;
  QString path;
  QString sha256;
  qint64 bytes = 0;
  QString format;
  QString writtenBy;
  QString shapeType;
  bool declaredSolidsTold = false;
  int declaredSolids = 0;
  bool declaredFacetsTold = false;
  int declaredFacets = 0;
  int solids = 0;
  int closedSolids = 0;
  QList<int> openSolids;
  QList<int> invalidSolids;
  int freeShells = 0;
  int freeFaces = 0;
  int faces = 0;
  int edges = 0;
  int vertices = 0;
  int points = 0;
  int facets = 0;
  int components = 0;
  bool meshClosed = false;
  int meshSelfIntersecting = -1;  // -1 not measured, 0 no, 1 yes
  int meshNonManifold = -1;
  int meshFlippedFacets = -1;
  double volumeMm3 = 0;
  double areaMm2 = 0;
  bool boxTold = false;
  std::array<double, 3> sizeMm{};
  std::array<double, 3> atMm{};
  QString unitsDeclared;
  QString unitsTakenAs;
  double millimetresPerUnit = 0;
  bool converted = false;
  double lengthsAreOutBy = 0;
  bool healingTold = false;
  double minToleranceMm = 0;
  double meanToleranceMm = 0;
  double maxToleranceMm = 0;
  bool declaredToleranceTold = false;
  double declaredToleranceMm = 0;
  bool widened = false;
  QStringList cautions;
  QStringList notTold;
  QStringList unshown;
  QStringList unshownInside;
};

// One caution of the engine shown by a named row of the import sheet.
struct ImportCautionRow {
  QString fields;
  QString row;
};

bool ReadImportRecord(const QJsonObject& json, ImportRecord& record, QString& reason);

// The caution rows that the record's figures call for, in the sheet's order.
QList<ImportCautionRow> ImportCautionsThatAreRows(const ImportRecord& record);

// An STL has no place for the program that wrote it: the writer an engine hands back for
// one is the text at the file's head (its 80 free bytes, or the name after "solid").
bool WriterIsStlHeader(const ImportRecord& record);

// True when every caution the engine sent is accounted for by a row the sheet drew;
// named then lists those rows once each, in order of first appearance.
bool ImportCautionsAreAllRows(const ImportRecord& record, const QSet<QString>& drawnRows, QStringList& named,
                              QString& reason);

// Import formats, file filters, readers and verbs: pure functions on file names and
// on the engine's sentence naming the suffixes it imports.

struct ImportVerb {
  QString verb;
  bool offered = false;
  QString why;
};

enum class OpenPartReader { None = 0, Step = 1, Spec = 2 };

QStringList ImportFormatsThisWindowKnows();
QStringList ParseImportFormats(const QString& sentence);
QString ImportFileFilter(const QStringList& suffixes);
OpenPartReader ReaderForOpenPart(const QString& path);
QString SolidOfImport(const QString& path);
bool ImportCanBeDrawn(const QString& path, QString& state, QString& why);
QList<ImportVerb> VerbsForImport(const QString& path);
