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

// What stays on this machine that the window knows of and the engine does not: the
// person's projects (the projects folder, and each recent project's folder outside it),
// the copies of the samples, and the program itself, at its folder or as its AppImage.
struct StaysHere {
  QString projects;
  QStringList recent;  // project files
  QString samples;
  QString program;     // the program's folder
  QString appImage;    // the AppImage the program runs from; empty when it is none
};
// The keep list's rows of those that are there, in that order, with the cells KeepRow
// gives; a folder too large to count quickly has "-" for its size.
QList<QStringList> WindowKeepRows(const StaysHere& here);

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
