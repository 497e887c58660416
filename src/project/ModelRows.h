#pragma once

// The rows of the model tree, made by pure functions from what the engine wrote:
// build records, part specs and assembly records. Nothing here opens a file, keeps
// state or fails: every absence becomes a row that says why.

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

// A row's status, painted as the glyph of the tree's second column.
enum class ModelInk { Plain = 0, Muted = 1, Note = 2, Fault = 3, Checked = 4 };

struct ModelRow {
  QString name;
  QString figures;  // on a nothing row: the state word, two blanks and what is missing
  QString note;     // the tool tip: where the row comes from, or why nothing is shown
  QString kind;
  QString address;  // dotted member path of a spec node, slash path below a part, or the part's name
  QString visibilityKey;
  QString record;       // relative to the tree's record folder
  QString source;       // the file the row's children are read from when it is opened
  QString placedAs;     // the name under which source places this part
  QString childPrefix;  // the address prefix of the rows read from a sub-assembly's record
  ModelInk ink = ModelInk::Plain;
  QStringList facts;  // "label\tvalue" lines
  bool grows = false;
  QList<ModelRow> children;

  bool operator==(const ModelRow&) const = default;
};

// The row that stands wherever there is nothing to show. state: "none", "absent",
// "unreadable" or "meshonly".
ModelRow Nothing(const QString& state, const QString& what, const QString& note, const QString& address);
// One row per mismatch text, or one Checked row carrying sentence when there is none.
void AddMismatches(QList<ModelRow>& rows, const QStringList& mismatches, const QString& sentence);

QList<ModelRow> ModelRowsOfPart(const QJsonObject& record, const QJsonObject& spec);
QList<ModelRow> ModelRowsOfSolid(const QJsonObject& node, const QString& key, const QString& address);
ModelRow OriginRow(const QString& prefix);
// The steps of a spec as a flat history, oldest first, each with the operands it
// brought in as children.
QList<ModelRow> ModelRowsOfHistory(const QJsonObject& solid, const QString& key, const QString& address);
// prefix empty: one assembly row over everything; else the rows of an opened
// sub-assembly. spec: the assembly spec that places the parts, or empty.
QList<ModelRow> ModelRowsOfAssembly(const QJsonObject& record, const QString& prefix, const QString& spec);

int ModelRowCount(const QList<ModelRow>& rows);
int ModelDepth(const QList<ModelRow>& rows);
