#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>

// The stand-in's sketches: the sketch session's ops, the part session's "part.sketch"
// and what the one-shot sketch verb shares with them. The solver (SketchSolve) moves
// the geometry to meet the constraints and says what freedom is left.
namespace StandinSketch {

// Solves the entities under the constraints, named in order: the solver state object
// and the entities as solved. With redundant the first constraint is called redundant
// (a test's switch). False with why for a constraint the solver does not know.
bool Solved(const QJsonArray& entities, const QJsonArray& constraints, const QStringList& names, bool redundant,
            QJsonObject& solved, QJsonArray& solvedEntities, QString& why);
// The area the sketch's outline closes: its lines' starts in order, and its circles.
double OutlineAreaMm2(const QJsonArray& entities);
// Turns the listed entities into construction geometry or back; says what it did.
QString SetConstruction(QJsonArray& entities, const QList<int>& ids, bool on);
// Appends mirrored copies of the listed entities about "X", "Y" or a line's id.
bool Mirror(QJsonArray& entities, const QList<int>& ids, const QString& about, QString& said, QString& why);
// The edits the stand-in does not compute: what each leaves alone.
QString LeftAlone(const QString& edit, const QString& what);
// A request of the sketch session ("sketch.*"); false with why for a refusal.
bool SessionAnswer(const QJsonObject& request, QJsonObject& done, QString& why);
// The part session's "part.sketch" on the part whose spec is given.
bool PartSketch(const QJsonObject& request, const QJsonObject& spec, QJsonObject& done, QString& why);

}  // namespace StandinSketch
