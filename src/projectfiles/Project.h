#pragma once

// The working set of a project as its project file (.keskproj.json) keeps it: the
// items and the open one, what produced each, a witness of every file as it stood
// when the project was written, part revisions and the placements a person set by
// hand. A plain value: the window owns one, the autosave writes a copy of it.
//
// What the engine measured is not kept here: it is read from the record named
// beside each item, so this file cannot disagree with the engine.

#include "geometry/Mesh.h"

#include <QJsonObject>
#include <QList>
#include <QString>

// Size, UTC modification time and SHA-256 of a file as it stood when the project
// was written. bytes -1: no witness (the file was not there, or was no plain file).
struct Witness {
  qint64 bytes = -1;
  QString modified;  // UTC, ISO 8601 with milliseconds: compared as text
  QString sha256;    // 64 lower-case hex digits; empty when not hashed
  QString noHashBecause;

  // Files above this many bytes are witnessed by size and time alone: they would be
  // read whole on the interface thread.
  static constexpr qint64 kHashLimit = 67108864;

  // The witness of a file now.
  static Witness Of(const QString& file);

  // Called on the saved witness with one taken now: empty when the file counts as
  // unchanged or nothing can be told, else the sentence that says how it changed.
  QString DifferenceFrom(const Witness& now) const;

  bool operator==(const Witness&) const = default;
};

struct Used {
  QString path;  // stowed
  Witness witness;
  bool operator==(const Used&) const = default;
};

struct PartRevision {
  int revision = 0;  // from 1
  QString stepSha256;
  QString specSha256;
  double volumeMm3 = 0;
  QString at;
  QString what;
  bool operator==(const PartRevision&) const = default;
};

struct PlacedPart {
  QString item;  // key of the project item
  QString part;  // name of the part within that item
  Vec3 atMm;
  Vec3 solverAtMm;
  Vec3 rotateDeg;
  bool operator==(const PlacedPart&) const = default;
};

struct ProjectItem {
  QString name;
  QString kind;
  QString path;  // path, spec, record and solid are stowed
  QString spec;
  QString record;
  QString solid;
  QString producedBy;
  QString engine;
  Witness witness;
  QList<Used> uses;
  QList<PartRevision> revisions;

  // kind + ":" + name, compared exactly.
  QString key() const;
  // path made absolute against folder; empty when path is empty.
  QString absolutePath(const QString& folder) const;

  bool operator==(const ProjectItem&) const = default;
};

// One finding of the disk check.
struct StaleNote {
  QString item;  // the item's name
  QString sentence;
  bool gone = false;
  bool operator==(const StaleNote&) const = default;
};

class Project {
 public:
  QString path;  // absolute path of the project file; empty when never read or written
  QString name;
  QString open;  // key of the open item
  QString writtenAt;
  QString writtenBy;
  int format = 0;
  QList<ProjectItem> items;
  QList<PlacedPart> placements;
  // Kept whole for the assist page, the arrangement and the body colours.
  QJsonObject assist;
  QJsonObject arrangement;
  QJsonObject colours;
  // What the person chose in a study's set-up that the study's own spec, the engine's
  // file, cannot tell: by the part's path as items are kept, an object for each part.
  QJsonObject studies;

  // Why a file was not read as a project, for the words a person is given.
  enum class ReadFault { None, Unreadable, NotJson, NotProject, UnknownFormat, NewerFormat };

  // Replaces the working set by the file's; on false nothing changed, and fault (when
  // asked for) says which of the ways a file fails to read it was.
  bool Read(const QString& file, QString& reason, ReadFault* fault = nullptr);
  // Writes the working set to file and makes it the project's file; on false the
  // working set and the file on disk are as they were.
  bool Write(const QString& file, const QString& writtenBy, QString& reason);
  void Clear();

  QString Directory() const;
  // Relative to Directory() when the file lies inside it, else absolute.
  QString Stow(const QString& file) const;
  // A path the project keeps, made absolute in the project's folder. One that leads out
  // of the folder, by "..", by an absolute path elsewhere or through a symbolic link,
  // names no file of this project: false, with the sentence a person is given, and the
  // file is never to be opened. A working set with no folder yet (never read or
  // written) keeps its own files by their whole paths, and takes them as they are.
  bool ResolveInside(const QString& file, QString& resolved, QString& why) const;
  // The same, empty when the path is empty or leads out of the folder.
  QString Resolve(const QString& file) const;

  int IndexOf(const QString& key) const;
  // The first item with that key, or null; valid until the list changes.
  ProjectItem* Find(const QString& key);
  const ProjectItem* Find(const QString& key) const;
  int Add(const ProjectItem& item);
  bool Remove(const QString& key);
  bool AddRevision(const QString& key, const PartRevision& revision);
  // The first revision whose STEP digest is stepSha256, or null; itemName and newest
  // (when given) get the owning item's name and its newest revision number.
  const PartRevision* RevisionOfStep(const QString& stepSha256, QString* itemName = nullptr,
                                     int* newest = nullptr) const;

  QList<PlacedPart> PlacementsFor(const QString& itemKey) const;
  void SetPlacement(const QString& itemKey, const QString& part, const Vec3& atMm, const Vec3& solverAtMm);
  void SetTurn(const QString& itemKey, const QString& part, const Vec3& rotateDeg, const Vec3& atMm);
  void ClearPlacement(const QString& itemKey, const QString& part);

  // The findings of all items, in item order: each item's own first, then those of
  // the files it is drawn from. A path that leads out of the folder is a finding of its
  // own, and its file is not looked at. Changes nothing.
  QList<StaleNote> CheckAgainstDisk() const;

  bool operator==(const Project&) const = default;
};

// The name a project goes by wherever the window names it (its title, Home, what it
// says it did): its file's name less ".keskproj.json", else less its last suffix. A
// person knows the project by the name they saved it under, not by its folder's.
QString ProjectNameOfFile(const QString& file);
