#pragma once

// The texts the uninstall window draws from the engine's uninstall plan and from the
// result of a removal, as plain functions of the JSON objects: a member that is missing
// reads as an empty text, 0 or an empty array.

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

namespace UninstallPlan {

// A size in decimal units, the unit chosen from the exact count: "999 B", "1000.0 KB",
// "1.5 MB", "2.0 GB".
QString Size(double bytes);

// The cells of a row of the remove list (Size, Path, Contents) and of the keep list
// (the same and the Reason).
QStringList RemoveRow(const QJsonObject& entry);
QStringList KeepRow(const QJsonObject& entry);
// Why a kept entry stays: what holds it, else "yours" for the person's own files.
QString KeepReason(const QJsonObject& entry);

// The number of entries removal deletes, and the line and button text that say it.
int RemoveCount(const QJsonObject& plan);
QString TotalLine(const QJsonObject& plan);
QString RemoveButtonText(const QJsonObject& plan);
// The Remove button's tooltip once the plan is read: empty while there is something to remove.
QString RemoveTip(const QJsonObject& plan);

// The models box's text; empty when the plan lists no model that Kesk downloaded.
QString ModelsText(const QJsonObject& plan);
// The other models, "tag: why", then the engine's notes.
QStringList NotesLines(const QJsonObject& plan);

// The result page's first line: "3 items removed.", "1 item removed, and 2 Ollama
// models. 1 stayed:".
QString ResultLine(const QJsonObject& result);
// The rows of the failed list: path and why of each entry that stayed.
QList<QStringList> FailedRows(const QJsonObject& result);

}  // namespace UninstallPlan
