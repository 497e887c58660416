#pragma once

// The part in hand as the main window holds it beside its part session: a plain
// value, copied whole when a document tab is parked or restored.

#include "partfacts/PartSession.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

struct PartOnSession {
  QString specFile;  // the file the part was opened from; empty for an empty part
  QString name;
  QString folder;  // where the part session runs
  QJsonObject lastAnswer;  // the whole answer of the last load or hand edit
  QList<PartFaceRun> faceRuns;
  QJsonObject subshapesAnswer;
  QList<PartSubshape> subshapes;
  QJsonObject spec;  // empty until the session handed it back
  QJsonObject source;
  QJsonArray parameters;
  QString nodeAddress;
  int historyAt = 0;
  int historyOf = 0;
  double loadMs = -1;
  double previewMs = -1;
  double subshapesMs = -1;
  QByteArray loadedBytes;
  // An edit made while rolled back is in the spec file but not built yet: the spec as it
  // was last built or loaded, which the revision that builds it is described against.
  QByteArray unbuiltFrom;
  // This window exported the part or built it as a revision since it was opened.
  bool exported = false;
  // Its file holds a body the part on screen no longer has (Undo took the first body back
  // after a save): the part is unsaved until a save writes the file as the screen shows it.
  bool fileHoldsBody = false;
  // Begun empty by New Part in this window: the person asked for a part, so it is work to
  // keep (asked about on the way out, written by Save) though no body is in it yet.
  bool begunNew = false;
  bool committing = false;
  // A load was asked of the session and the spec it makes is not back yet: a save waits
  // only while this holds, since a refused load never brings a spec.
  bool loading = false;
  bool commitAgain = false;
  // The session's last answer was an Undo or Redo travelling its history: the part it
  // draws is one the project's list already holds, and building it lists nothing new.
  bool travelled = false;
  bool editorPreview = false;
  // The project sketch a padded part was opened from, by its base name, and the pad's
  // height; a restart pads it again rather than reading the sketch file as a spec.
  QString paddedSketch;
  double padHeightMm = 0;
  // The sketches saved as sketches while the part had no solid, by their file names in
  // its folder: an empty part is saved with them and comes back with them.
  QStringList sketches;
};
