#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

// The stand-in's placeholder part, a box, kept for tests that pin the window's handling
// of one exact record (KESK_STANDIN_MODEL "boxes"); PartPreview answers with it then.
namespace PartBoxes {

// True when KESK_STANDIN_MODEL is "boxes".
bool On();
// The part's file stem: its name with every character but letters, digits, "_" and "-"
// made "_", or "part".
QString FileStem(const QJsonObject& spec);
// The reports a preview carries for the spec's rounded edges, booleans and direct face
// edits, found anywhere in the spec's tree; the real solid and the placeholder box alike.
void Reports(const QJsonValue& node, QJsonArray& edges, QJsonArray& booleans, QJsonArray& direct);
QByteArray Stl(const QJsonObject& spec);
bool Preview(const QJsonObject& spec, QJsonObject& done, QString& why);
QJsonObject Subshapes(const QJsonObject& spec);
double VolumeMm3(const QJsonObject& spec);
QJsonObject HandFacts(const QJsonObject& spec);
// The features in a spec's tree: each node of a kind and each sketch, not the pieces a
// sketch draws.
int FeatureNodesIn(const QJsonValue& value);
bool Measure(const QJsonObject& spec, const QJsonObject& request, QJsonObject& done, QString& why);
bool Datum(QJsonArray& datums, const QJsonObject& spec, const QJsonObject& request, QString& why);
// The subshapes a measure request names, found in listed (a subshapes answer's
// "listed"), and the answer begun with them; false with the token the part lacks.
bool MeasurePicked(const QJsonObject& request, const QJsonArray& listed, QList<QJsonObject>& picked,
                   QJsonObject& done, QString& why);
// The datum a request asks for, placed on the box round the part (its low corner and
// size in mm), and added to datums.
bool DatumOnBox(QJsonArray& datums, const double lowMm[3], const double sizeMm[3], const QJsonObject& request,
                QString& why);
// The STEP the placeholder exported: the spec on its one DATA line.
QByteArray StepText(const QJsonObject& spec);

}  // namespace PartBoxes
