#pragma once

// What the Versions window reads of the engine's two "updates" replies: the rows of a
// release list and the sentence of a download. No window code here, so that the fuzz
// program, which links only the base layer, reaches it; the window draws these texts.

#include "engine/Engine.h"

#include <QJsonObject>
#include <QList>
#include <QString>

// One version of the release list as its six cells show it.
struct VersionRow {
  QString name;         // the version itself: the Download button's hand id and the --get operand
  QString versionText;  // the name, with "  (current)" for the version running here
  bool current = false;  // the version running here: nothing to download
  QString date;
  QString change;
  bool hasFile = false;  // the version has a file for this machine
  QString fileText;      // its file's name, or "no file for this machine"
  QString fileTip;       // "Checksum %1" beside a file; empty without one
  QString sizeText;      // empty without a file
};

// What a release-list reply says: whether it was read (else why, and the table stays as
// it was), the status line with its tooltip, and the rows in the reply's order.
struct VersionsList {
  bool read = false;
  QString status;
  QString statusTip;
  QList<VersionRow> rows;
};

namespace VersionsReply {

// The platform the window looks for among a version's files.
inline constexpr char kPlatform[] = "linux";

// The rows and status of a release list's JSON object.
VersionsList FromObject(const QJsonObject& object);
// A release-list reply: "Not read: %1" as its status when it did not run, exited other
// than 0 or did not answer an object; else FromObject of its object.
VersionsList FromReply(const EngineReply& reply);
// "%1 KB" below 1048576 bytes (at least 1), else "%1 MB" with one decimal.
QString SizeText(double bytes);

}  // namespace VersionsReply

// What the engine said about a download: its standard output read as an object
// whatever the exit code; the saved, checked file's lines, or why nothing was saved.
QString GetSaid(const EngineReply& reply);
