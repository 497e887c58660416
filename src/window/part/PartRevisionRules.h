#pragma once

// Small rules about the parts of a project, over plain values: what changed between two
// revisions of a part spec, titles of document tabs, and one rule for docked panels.

#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>

class QWidget;

namespace PartRevisionRules {

// The distinct parts among listed rows: each row whose "path" names a STEP or STL file
// counts by its path without the suffix, so gear.step and gear.stl are one part. rows,
// when given, receives the number of rows, whatever their paths.
int PartsAmongRows(const QJsonArray& listed, int* rows = nullptr);

// One sentence on the face names that moved under a new node, from the rows whose
// "from" and "to" are both texts that are not empty; empty when no row is such.
QString RolesMovedSaid(const QJsonArray& rows);

// What changed between two revisions of a part spec in one sentence; empty when
// nothing that can be told changed.
QString DescribeSpecChange(const QJsonObject& before, const QJsonObject& after);

// One sentence per hole that went through its body before the edit and does not now.
QStringList HolesNoLongerThrough(const QJsonObject& before, const QJsonObject& after);
// Those sentences as one; empty when there are none.
QString HolesNoLongerThroughSaid(const QJsonObject& before, const QJsonObject& after);

// The thickness in millimetres of the body under the node at address (a pad's or
// cylinder's height, a box's third size); -1 when it cannot be told. kind, when given,
// receives the kind of the body reached.
double ThicknessUnder(const QJsonObject& spec, const QString& address, QString* kind = nullptr);

// "heat" for a thermal record's path, "stress" for a stress record's, else empty.
QString StudyWord(const QString& path);

// The title of a new document tab: the name (a study record's file name up to its first
// "." with its study word; a shipped sample's answer "<sample title>: answer"), kept apart from the titles in use by a suffix of the kind
// and then a number.
QString DocumentTitle(const QString& kind, const QString& name, const QString& path, const QStringList& inUse);

// Every scroll area in the panel that never scrolls sideways is held there: its
// content may not ask for more width, and its horizontal bar stays at 0. Gives how
// many areas were held.
int HoldFromScrollingSideways(QWidget* panel);

}  // namespace PartRevisionRules
