/*
 * Turns a project's working set into its JSON file and back, edits it in memory and compares it
 * with the files on disk. Read checks the whole header before it replaces anything; Write builds
 * fresh copies of items and studies and adopts them only after the commit. Paths are held relative
 * to the project's folder where they lie inside it, and are resolved against that folder again
 * before a file is looked at. Write takes a new witness of the files inside the folder, and
 * CheckAgainstDisk later compares those saved witnesses with ones taken now. The witnesses of
 * large files pass through a small list that all threads share under one mutex.
 */
#include "projectfiles/Project.h"

#include "common/KeptFile.h"
#include "common/Sha256.h"
#include "common/Sidecar.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QJsonValue>
#include <QSaveFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <mutex>
#include <vector>

namespace {

// Written into every project file as "note" for a person who opens it. Read does not take it back,
// so words edited there are replaced at the next Write.
const char* const kNote =
    "The working set of a Kesk project. What is authored is here: which artifacts were open, what produced "
    "each of them, and any placement a person set by hand. What the kernel measured is not here: it is read "
    "from the record named beside each item, so this file cannot disagree with the engine. The witness on "
    "each item exists only to answer whether the file changed since this was written.";

QString Now() {
  return QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs);
}

// With folder "/p", "parts/a.step" becomes "/p/parts/a.step", while an absolute path keeps its
// place. With no folder, a relative path is taken against the process's working directory.
QString AbsoluteOf(const QString& file, const QString& folder) {
  if (file.isEmpty()) return QString();
  if (QFileInfo(file).isRelative() && !folder.isEmpty()) return QDir(folder).absoluteFilePath(file);
  return QFileInfo(file).absoluteFilePath();
}

// A relative file is taken here against the process's working directory, not against folder, so a
// path that is already stowed has to go through AbsoluteOf first, as Write does. With folder "/p",
// "/p/parts/a.step" is stowed as "parts/a.step"; "/q/a.step" would be "../q/a.step" and so stays
// absolute.
QString StowIn(const QString& file, const QString& folder) {
  if (file.isEmpty()) return QString();
  const QString absolute = QFileInfo(file).absoluteFilePath();
  if (folder.isEmpty()) return absolute;
  const QString relative = QDir(folder).relativeFilePath(absolute);
  // Only a first component ".." leads out; a file named "..x" lies inside.
  if (relative == QLatin1String("..") || relative.startsWith(QLatin1String("../"))) return absolute;
  return relative;
}

// A path kept in a project, resolved in the folder it is kept against: the one check of
// the records' files, links included. With no folder, the path as it is.
bool InsideOf(const QString& folder, const QString& file, QString& resolved, QString& why) {
  resolved.clear();
  if (file.isEmpty()) {
    why = QStringLiteral("the project names no file here, so nothing was opened");
    return false;
  }
  if (folder.isEmpty()) {
    resolved = AbsoluteOf(file, folder);
    return true;
  }
  QString outside;
  if (Sidecar::Inside(folder, file, resolved, outside)) return true;
  // Cleared again so that a caller who overlooks the false holds an empty path and not one that
  // leads elsewhere. The sentence is built from the path as the project keeps it, and the words in
  // outside are dropped.
  resolved.clear();
  why = QStringLiteral("%1 leads out of the folder that holds it, so it was not opened").arg(file);
  return false;
}

// A member that is absent, null or of another type reads as empty, the same as an empty string.
// ItemFrom relies on this: a "name" of 12 gives an empty name, and Read then drops the item.
QString TextOf(const QJsonObject& object, const char* name) {
  const QJsonValue value = object.value(QLatin1String(name));
  return value.isString() ? value.toString() : QString();
}

// An array of fewer than three entries, or a value that is no array, gives a default Vec3. An
// entry that is no number counts as 0, so [1, "x", 3] reads as (1, 0, 3), and entries past the
// third are ignored.
Vec3 ThreeFrom(const QJsonValue& value) {
  const QJsonArray array = value.toArray();
  if (array.size() < 3) return {};
  return {float(array.at(0).toDouble(0)), float(array.at(1).toDouble(0)), float(array.at(2).toDouble(0))};
}

QJsonArray ThreeOf(const Vec3& v) {
  return QJsonArray{double(v.x), double(v.y), double(v.z)};
}

Witness WitnessFrom(const QJsonObject& object) {
  Witness w;
  const QJsonValue bytes = object.value(QLatin1String("bytes"));
  if (bytes.isDouble()) {
    // A fraction is cut off before the conversion, so 12.7 reads as 12. The bounds below sit just
    // inside the range of a signed 64-bit integer, about 9.22e18.
    const double d = std::trunc(bytes.toDouble());
    // Beyond what a file can hold: no witness rather than an undefined conversion.
    w.bytes = (d >= -9.0e18 && d <= 9.0e18) ? qint64(d) : -1;
  }
  w.modified = TextOf(object, "modified");
  w.sha256 = TextOf(object, "sha256");
  w.noHashBecause = TextOf(object, "noHashBecause");
  return w;
}

// A witness without a hash is written with "sha256" null and the reason beside it. TextOf reads
// that null back as an empty string, so the witness returns in its unhashed form.
QJsonObject WitnessJson(const Witness& w) {
  QJsonObject object{{"bytes", double(w.bytes)}, {"modified", w.modified}};
  if (!w.sha256.isEmpty()) {
    object.insert("sha256", w.sha256);
  } else {
    object.insert("sha256", QJsonValue::Null);
    object.insert("noHashBecause", w.noHashBecause);
  }
  return object;
}

// The member's value as it was written, for the sentence that refuses it.
QString AsWritten(const QJsonValue& value) {
  if (value.isDouble()) return Sidecar::Exact(value.toDouble());
  if (value.isString()) return value.toString();
  if (value.isBool()) return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
  return QString();
}

// Gives 0 for whatever is not a whole number that fits an int, and Read refuses results below 1.
// So 1 and 1.0 give 1, while 1.5, "1" and 1e12 give 0. The range is tested before the cast because
// converting a double that does not fit an int is undefined.
int FormatOf(const QJsonValue& value) {
  if (!value.isDouble()) return 0;
  const double d = value.toDouble();
  if (!std::isfinite(d) || std::trunc(d) != d || d < -2147483648.0 || d > 2147483647.0) return 0;
  return int(d);
}

// Tolerant by design of the reading: wrong or missing members become empty values, and a member
// that should be an array but is not reads as an empty one. Only entries that could not be used
// are left out, namely a used file without a path and a revision numbered below 1.
ProjectItem ItemFrom(const QJsonObject& object) {
  ProjectItem item;
  item.name = TextOf(object, "name");
  item.kind = TextOf(object, "kind");
  item.path = TextOf(object, "path");
  item.spec = TextOf(object, "spec");
  item.record = TextOf(object, "record");
  item.solid = TextOf(object, "solid");
  item.producedBy = TextOf(object, "producedBy");
  item.engine = TextOf(object, "engine");
  item.witness = WitnessFrom(object.value(QLatin1String("witness")).toObject());
  for (const QJsonValue& u : object.value(QLatin1String("uses")).toArray()) {
    const QJsonObject use = u.toObject();
    Used used{TextOf(use, "path"), WitnessFrom(use.value(QLatin1String("witness")).toObject())};
    if (!used.path.isEmpty()) item.uses.append(used);
  }
  for (const QJsonValue& r : object.value(QLatin1String("revisions")).toArray()) {
    const QJsonObject o = r.toObject();
    PartRevision revision;
    revision.revision = o.value(QLatin1String("revision")).toInt(0);
    revision.stepSha256 = TextOf(o, "stepSha256");
    revision.specSha256 = TextOf(o, "specSha256");
    revision.volumeMm3 = o.value(QLatin1String("volumeMm3")).toDouble(0);
    revision.at = TextOf(o, "at");
    revision.what = TextOf(o, "what");
    if (revision.revision > 0) item.revisions.append(revision);
  }
  return item;
}

// The members inserted below are left out when empty, and ItemFrom reads an absent member as
// empty, so leaving them out loses nothing.
QJsonObject ItemJson(const ProjectItem& item) {
  QJsonObject object{{"name", item.name},     {"kind", item.kind},
                     {"path", item.path},     {"producedBy", item.producedBy},
                     {"engine", item.engine}, {"witness", WitnessJson(item.witness)}};
  if (!item.spec.isEmpty()) object.insert("spec", item.spec);
  if (!item.record.isEmpty()) object.insert("record", item.record);
  if (!item.solid.isEmpty()) object.insert("solid", item.solid);
  if (!item.uses.isEmpty()) {
    QJsonArray uses;
    for (const Used& u : item.uses)
      uses.append(QJsonObject{{"path", u.path}, {"witness", WitnessJson(u.witness)}});
    object.insert("uses", uses);
  }
  if (!item.revisions.isEmpty()) {
    QJsonArray revisions;
    for (const PartRevision& r : item.revisions) {
      revisions.append(QJsonObject{{"revision", r.revision},
                                   {"stepSha256", r.stepSha256},
                                   {"specSha256", r.specSha256},
                                   {"volumeMm3", r.volumeMm3},
                                   {"at", r.at},
                                   {"what", r.what}});
    }
    object.insert("revisions", revisions);
  }
  return object;
}

QJsonObject PlacementJson(const PlacedPart& p) {
  QJsonObject object{
      {"item", p.item}, {"part", p.part}, {"atMm", ThreeOf(p.atMm)}, {"solverAtMm", ThreeOf(p.solverAtMm)}};
  // A part that is not turned gets no "rotateDeg", and Read leaves the default value in place when
  // the member is absent.
  if (p.rotateDeg.length() > 0) object.insert("rotateDeg", ThreeOf(p.rotateDeg));
  return object;
}

// Files are hashed in pieces of 1 MiB, so the memory needed does not grow with the file.
constexpr qint64 kPiece = 1 << 20;

// The last witnesses of large files, by the file's identity and times: opening a large
// mesh hashes it aside while it is read, and the project's note of it a moment later
// takes the hash from here instead of reading the whole file again on the interface
// thread. A rewrite changes the change time, and entries go stale after a minute.
struct KeptWitness {
  QString path;
  struct stat facts {};
  qint64 takenMs = 0;
  Witness witness;
};
// Witnesses are kept from 4 MiB (4194304 bytes) upward; smaller files are hashed again each time.
constexpr qint64 kKeepFromBytes = 1 << 22;
constexpr qint64 kKeepMs = 60000;
// Guards every access to kept, since witnesses may be taken on several threads. It is held only
// while the list is searched or changed, never while a file is read.
std::mutex keptMutex;
std::vector<KeptWitness> kept;

qint64 NowMs() {
  return QDateTime::currentMSecsSinceEpoch();
}

// Device and inode tell a replaced file from the old one at the same path. The change time is
// compared as well as the modification time because a program can set the latter back after a
// rewrite, but not the former through the same calls.
bool SameFacts(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size &&
         a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec &&
         a.st_ctim.tv_sec == b.st_ctim.tv_sec && a.st_ctim.tv_nsec == b.st_ctim.tv_nsec;
}

// An entry that is too old or whose facts differ is passed over, not erased. It leaves the list
// when KeepWitness stores the same path again or needs the room.
bool KeptWitnessOf(const QString& file, const struct stat& facts, Witness& out) {
  if (facts.st_size < kKeepFromBytes) return false;
  const std::lock_guard<std::mutex> lock(keptMutex);
  for (const KeptWitness& k : kept) {
    if (k.path == file && SameFacts(k.facts, facts) && NowMs() - k.takenMs < kKeepMs) {
      out = k.witness;
      return true;
    }
  }
  return false;
}

// The list holds at most one entry for each path and four in all. New entries go to the end, so
// the one at the front was stored longest ago and makes way for a fifth path. A witness without a
// hash is not kept, as it saves no reading.
void KeepWitness(const QString& file, const struct stat& facts, const Witness& w) {
  if (facts.st_size < kKeepFromBytes || w.sha256.isEmpty()) return;
  const std::lock_guard<std::mutex> lock(keptMutex);
  kept.erase(std::remove_if(kept.begin(), kept.end(), [&](const KeptWitness& k) { return k.path == file; }),
             kept.end());
  if (kept.size() >= 4) kept.erase(kept.begin());
  kept.push_back({file, facts, NowMs(), w});
}

}  // namespace

// Witness ---------------------------------------------------------------------------

Witness Witness::Of(const QString& file) {
  // Starts with bytes at -1, which is what an empty path, a missing file, a folder or a device
  // returns. Every return after the size is set below is a real witness, if perhaps without a
  // hash, and then noHashBecause says why.
  Witness w;
  struct stat facts {};
  const QByteArray name = QFile::encodeName(file);
  if (file.isEmpty() || ::stat(name.constData(), &facts) != 0 || !S_ISREG(facts.st_mode)) return w;
  if (KeptWitnessOf(file, facts, w)) return w;
  const QFileInfo info(file);
  w.bytes = info.size();
  w.modified = info.lastModified().toUTC().toString(Qt::ISODateWithMs);
  // A file of exactly 67108864 bytes is still hashed; one byte more is not. The sentence divides
  // by 1048576 and drops the rest, so 70000000 bytes are given as 66 MB.
  if (w.bytes > kHashLimit) {
    w.noHashBecause =
        QStringLiteral(
            "this file is %1 MB, too large to read on the interface thread; its size and time are the "
            "whole witness")
            .arg(w.bytes / 1048576);
    return w;
  }
  // Opened without blocking, and checked again on the open descriptor, so that a
  // file swapped for a FIFO after the look above cannot stall the window.
  const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    w.noHashBecause = QStringLiteral("this file could not be opened to be read: %1")
                          .arg(QString::fromLocal8Bit(std::strerror(errno)));
    return w;
  }
  struct stat opened {};
  if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
    ::close(fd);
    w.noHashBecause = QStringLiteral("this file could not be opened to be read: %1")
                          .arg(QStringLiteral("it is no longer a plain file"));
    return w;
  }
  QFile in;
  // Once this succeeds the QFile owns the descriptor and closes it when it goes out of scope.
  // Until then each way out has to close it by hand, as the two failure branches do.
  if (!in.open(fd, QIODevice::ReadOnly | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle)) {
    ::close(fd);
    w.noHashBecause = QStringLiteral("this file could not be opened to be read: %1").arg(in.errorString());
    return w;
  }
  Sha256 hash;
  QByteArray piece(kPiece, Qt::Uninitialized);
  bool whole = true;
  for (;;) {
    // Zero is the end of the file and a negative count a failed read. The two are kept apart
    // because the digest of a file read only in part would later look like a change; after a
    // failure the size and time stand alone.
    const qint64 got = in.read(piece.data(), kPiece);
    if (got < 0) {
      whole = false;
      break;
    }
    if (got == 0) break;
    hash.Add(QByteArrayView(piece.constData(), got));
  }
  if (!whole) {
    w.noHashBecause = QStringLiteral("this file could not be read to the end");
    return w;
  }
  w.sha256 = QString::fromLatin1(hash.Result().toHex());
  // Kept only when the file is still as it was looked at before it was read.
  struct stat after {};
  if (::stat(name.constData(), &after) == 0 && SameFacts(after, facts)) KeepWitness(file, facts, w);
  return w;
}

QString Witness::DifferenceFrom(const Witness& now) const {
  // Without a witness on either side nothing can be told, and the empty answer means just that.
  // CheckAgainstDisk therefore looks for a missing saved witness itself before it calls this.
  if (bytes < 0 || now.bytes < 0) return QString();
  // One missing hash is enough to fall back to size and time for both. There a file saved again
  // with the same content counts as changed, because its time differs.
  if (sha256.isEmpty() || now.sha256.isEmpty()) {
    if (bytes == now.bytes && modified == now.modified) return QString();
    return QStringLiteral("unhashed, by size and time: %1 B at %2  ->  %3 B at %4")
        .arg(QString::number(bytes), modified, QString::number(now.bytes), now.modified);
  }
  // With two hashes only the content counts: a file that was copied or touched but holds the same
  // bytes is unchanged, whatever its time.
  if (sha256 == now.sha256) return QString();
  return QStringLiteral("sha256 %1 at %2  ->  %3 now, %4 B  ->  %5 B")
      .arg(sha256.left(12), modified, now.sha256.left(12), QString::number(bytes),
           QString::number(now.bytes));
}

// ProjectItem -----------------------------------------------------------------------

QString ProjectItem::key() const {
  // Put together on each call and stored nowhere in the item. Project::open and PlacedPart::item
  // hold copies of this text, so a change of kind or name must be carried to them, or they no
  // longer find the item.
  return kind + u':' + name;
}

QString ProjectItem::absolutePath(const QString& folder) const {
  return AbsoluteOf(path, folder);
}

// Project: the file -------------------------------------------------------------------

bool Project::Read(const QString& file, QString& reason, ReadFault* fault) {
  ReadFault ignored = ReadFault::None;
  // Lets the code below set the fault without asking each time whether the caller wanted it.
  ReadFault& said = fault ? *fault : ignored;
  said = ReadFault::None;
  QFile in(file);
  if (!in.open(QIODevice::ReadOnly)) {
    reason = QStringLiteral("%1 could not be opened: %2").arg(file, in.errorString());
    said = ReadFault::Unreadable;
    return false;
  }
  const QByteArray bytes = in.readAll();
  in.close();
  QJsonParseError error{};
  const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
  if (error.error != QJsonParseError::NoError || !document.isObject()) {
    // All values go to one call of arg as strings, which fills the places in a single pass. With
    // chained calls, a file name that contains "%2" would itself be filled in.
    reason = QStringLiteral("%1 is not JSON this window can read: %2 at character %3")
                 .arg(file, error.errorString(), QString::number(error.offset));
    said = ReadFault::NotJson;
    return false;
  }
  const QJsonObject top = document.object();
  if (!top.contains(QLatin1String("keskProject"))) {
    reason =
        QStringLiteral(
            "%1 is JSON but not a Kesk project: it has no keskProject field, so this window has no reason to "
            "believe it wrote it")
            .arg(file);
    said = ReadFault::NotProject;
    return false;
  }
  const QJsonValue formatValue = top.value(QLatin1String("keskProject"));
  const int read = FormatOf(formatValue);
  if (read < 1) {
    reason = QStringLiteral("%1 says its format is \"%2\", which is not a version number")
                 .arg(file, AsWritten(formatValue));
    said = ReadFault::UnknownFormat;
    return false;
  }
  if (read > 1) {
    reason = QStringLiteral(
                 "%1 was written in format %2 and this window reads format %3, so it was not opened; a "
                 "newer build of Kesk wrote it")
                 .arg(file, QString::number(read), QStringLiteral("1"));
    said = ReadFault::NewerFormat;
    return false;
  }

  // The first change to the working set. Every refusal stands above this line, which is what keeps
  // the old project whole when Read returns false. Clear must come before the assignments, since
  // it resets every field.
  Clear();
  path = QFileInfo(file).absoluteFilePath();
  format = 1;
  name = TextOf(top, "name");
  open = TextOf(top, "open");
  writtenAt = TextOf(top, "writtenAt");
  writtenBy = TextOf(top, "writtenBy");
  // Items whose keys repeat are kept as read; every lookup takes the first.
  for (const QJsonValue& v : top.value(QLatin1String("items")).toArray()) {
    // The witnesses are taken over as saved and no item's file is opened here. A fresh witness at
    // this point would leave CheckAgainstDisk nothing to compare.
    ProjectItem item = ItemFrom(v.toObject());
    if (!item.name.isEmpty()) items.append(item);
  }
  for (const QJsonValue& v : top.value(QLatin1String("placements")).toArray()) {
    const QJsonObject o = v.toObject();
    PlacedPart p;
    p.item = TextOf(o, "item");
    p.part = TextOf(o, "part");
    p.atMm = ThreeFrom(o.value(QLatin1String("atMm")));
    p.solverAtMm = ThreeFrom(o.value(QLatin1String("solverAtMm")));
    if (o.contains(QLatin1String("rotateDeg"))) p.rotateDeg = ThreeFrom(o.value(QLatin1String("rotateDeg")));
    if (!p.part.isEmpty()) placements.append(p);
  }
  assist = top.value(QLatin1String("assist")).toObject();
  arrangement = top.value(QLatin1String("arrangement")).toObject();
  colours = top.value(QLatin1String("colours")).toObject();
  studies = top.value(QLatin1String("studies")).toObject();
  return true;
}

bool Project::Write(const QString& file, const QString& by, QString& reason) {
  const QString oldPath = path;
  const QString newPath = QFileInfo(file).absoluteFilePath();
  const QString newFolder = QFileInfo(newPath).absolutePath();
  // The kept paths are relative to the old folder, so they are made absolute against it before
  // they are stowed for the new one. Saving "/a/p.keskproj.json" as "/a/b/q.keskproj.json" turns
  // "x.step" into "/a/x.step", which lies outside "/a/b" and stays absolute, while "b/y.step"
  // becomes "y.step". A project without a path yet uses the new folder for both.
  const QString base = oldPath.isEmpty() ? newFolder : QFileInfo(oldPath).absolutePath();

  const QString at = Now();
  const QString written = name.isEmpty() ? QFileInfo(newPath).completeBaseName() : name;
  QJsonObject top{
      {"keskProject", 1}, {"name", written}, {"writtenAt", at}, {"writtenBy", by}, {"note", kNote}};
  if (!open.isEmpty()) top.insert("open", open);

  // The stowed paths and fresh witnesses replace the working set's only once the
  // file is committed.
  QList<ProjectItem> fresh = items;
  QJsonArray itemArray;
  for (ProjectItem& item : fresh) {
    item.path = StowIn(AbsoluteOf(item.path, base), newFolder);
    item.spec = StowIn(AbsoluteOf(item.spec, base), newFolder);
    item.record = StowIn(AbsoluteOf(item.record, base), newFolder);
    item.solid = StowIn(AbsoluteOf(item.solid, base), newFolder);
    // A file outside the folder the project is written to is none of its own: it keeps
    // the witness it had, and is not read for a new one.
    QString inside;
    QString outside;
    // An item with an empty path comes through the second condition. InsideOf has then left inside
    // empty, so Witness::Of gives the witness that stands for none.
    if (InsideOf(newFolder, item.path, inside, outside) || item.path.isEmpty()) item.witness = Witness::Of(inside);
    for (Used& use : item.uses) {
      use.path = StowIn(AbsoluteOf(use.path, base), newFolder);
      if (InsideOf(newFolder, use.path, inside, outside)) use.witness = Witness::Of(inside);
    }
    itemArray.append(ItemJson(item));
  }
  top.insert("items", itemArray);
  QJsonArray placementArray;
  for (const PlacedPart& p : placements) placementArray.append(PlacementJson(p));
  top.insert("placements", placementArray);
  if (!assist.isEmpty()) top.insert("assist", assist);
  if (!arrangement.isEmpty()) top.insert("arrangement", arrangement);
  if (!colours.isEmpty()) top.insert("colours", colours);
  // Kept by the part's path, which moves with the project as the items' paths do.
  QJsonObject freshStudies;
  for (auto each = studies.constBegin(); each != studies.constEnd(); ++each)
    freshStudies.insert(StowIn(AbsoluteOf(each.key(), base), newFolder), each.value());
  if (!freshStudies.isEmpty()) top.insert("studies", freshStudies);

  // QSaveFile writes to a temporary file beside the target and replaces the target only at the
  // commit, so the old project file survives a failure before that. It also remembers a failed
  // write and does not commit after one.
  QSaveFile out(file);
  if (!out.open(QIODevice::WriteOnly | QIODevice::Text)) {
    reason = QStringLiteral("%1 could not be opened for writing: %2").arg(file, out.errorString());
    return false;
  }
  out.write(QJsonDocument(top).toJson(QJsonDocument::Indented));
  if (!KeptFile::Commit(out)) {
    reason = QStringLiteral("%1 was written and could not be committed: %2").arg(file, out.errorString());
    return false;
  }
  // From here on the file on disk is the new one, and the working set follows it. The path and the
  // restowed items have to change together, because the items' relative paths are read against the
  // folder of path.
  path = newPath;
  writtenAt = at;
  writtenBy = by;
  name = written;
  items = fresh;
  studies = freshStudies;
  return true;
}

void Project::Clear() {
  *this = Project();
}

// "bracket.keskproj.json" gives "bracket", and "bracket.v2.json", without the full ending, gives
// "bracket.v2". The ending is compared with regard to case.
QString ProjectNameOfFile(const QString& file) {
  const QFileInfo info(file);
  const QString name = info.fileName();
  const QLatin1String ending(".keskproj.json");
  return name.endsWith(ending) ? name.chopped(ending.size()) : info.completeBaseName();
}

QString Project::Directory() const {
  if (path.isEmpty()) return QString();
  return QFileInfo(path).absolutePath();
}

QString Project::Stow(const QString& file) const {
  return StowIn(file, Directory());
}

bool Project::ResolveInside(const QString& file, QString& resolved, QString& why) const {
  return InsideOf(Directory(), file, resolved, why);
}

// For callers that need no sentence: an empty result covers both an empty path and one that leads
// out. Use ResolveInside where the reason is to be shown.
QString Project::Resolve(const QString& file) const {
  QString resolved;
  QString why;
  return InsideOf(Directory(), file, resolved, why) ? resolved : QString();
}

// Items -------------------------------------------------------------------------------

int Project::IndexOf(const QString& key) const {
  for (int i = 0; i < items.size(); ++i) {
    if (items.at(i).key() == key) return i;
  }
  return -1;
}

ProjectItem* Project::Find(const QString& key) {
  const int i = IndexOf(key);
  return i < 0 ? nullptr : &items[i];
}

const ProjectItem* Project::Find(const QString& key) const {
  const int i = IndexOf(key);
  return i < 0 ? nullptr : &items.at(i);
}

// Appends an item with a new key, or replaces the first one with the same key in its place, and
// returns its index either way. Placements and open refer to the key, so they still hold after a
// replacement.
int Project::Add(const ProjectItem& item) {
  const int i = IndexOf(item.key());
  if (i < 0) {
    items.append(item);
    return int(items.size()) - 1;
  }
  // Copied before the assignment overwrites them. An item built afresh without revisions thus
  // keeps the part's history, while one that brings its own list replaces it.
  QList<PartRevision> kept = items.at(i).revisions;
  items[i] = item;
  if (item.revisions.isEmpty()) items[i].revisions = kept;
  return i;
}

// Clears what refers to the key along with the item, so that neither a placement nor open names an
// item that is gone.
bool Project::Remove(const QString& key) {
  const int i = IndexOf(key);
  if (i < 0) return false;
  items.removeAt(i);
  placements.removeIf([&key](const PlacedPart& p) { return p.item == key; });
  if (open == key) open.clear();
  return true;
}

// Appended as given, without a look at the number. Callers add revisions oldest first and numbered
// from 1: RevisionOfStep takes the last entry as the newest, and ItemFrom drops numbers below 1
// when the file is read again.
bool Project::AddRevision(const QString& key, const PartRevision& revision) {
  ProjectItem* item = Find(key);
  if (!item) return false;
  item->revisions.append(revision);
  return true;
}

const PartRevision* Project::RevisionOfStep(const QString& stepSha256, QString* itemName, int* newest) const {
  // A revision may have been read without a digest, and an empty search text would match it.
  if (stepSha256.isEmpty()) return nullptr;
  for (const ProjectItem& item : items) {
    for (const PartRevision& revision : item.revisions) {
      if (revision.stepSha256 != stepSha256) continue;
      if (itemName) *itemName = item.name;
      // The newest is the last of the owning item's list, not the match. If the digest belongs to
      // revision 2 of 1, 2 and 3, the result is revision 2 and newest is 3. The returned pointer
      // leads into items and is valid only until that list changes.
      if (newest) *newest = item.revisions.last().revision;
      return &revision;
    }
  }
  return nullptr;
}

// Placements ---------------------------------------------------------------------------

QList<PlacedPart> Project::PlacementsFor(const QString& itemKey) const {
  QList<PlacedPart> found;
  for (const PlacedPart& p : placements) {
    if (p.item == itemKey) found.append(p);
  }
  return found;
}

// For a part already placed only atMm changes. Its turn stays, and so does the solverAtMm stored
// when the entry was made; the one passed in is used for a new entry alone.
void Project::SetPlacement(const QString& itemKey, const QString& part, const Vec3& atMm,
                           const Vec3& solverAtMm) {
  for (PlacedPart& p : placements) {
    if (p.item == itemKey && p.part == part) {
      p.atMm = atMm;
      return;
    }
  }
  placements.append(PlacedPart{itemKey, part, atMm, solverAtMm, Vec3{}});
}

// The counterpart of SetPlacement: an existing entry keeps both positions and takes only the turn.
// A part without an entry gets one with atMm as both positions, so turning it does not count as
// moving it.
void Project::SetTurn(const QString& itemKey, const QString& part, const Vec3& rotateDeg, const Vec3& atMm) {
  for (PlacedPart& p : placements) {
    if (p.item == itemKey && p.part == part) {
      p.rotateDeg = rotateDeg;
      return;
    }
  }
  placements.append(PlacedPart{itemKey, part, atMm, atMm, rotateDeg});
}

// Drops the whole entry, so the part's turn goes with its position.
void Project::ClearPlacement(const QString& itemKey, const QString& part) {
  placements.removeIf([&](const PlacedPart& p) { return p.item == itemKey && p.part == part; });
}

// The disk check ---------------------------------------------------------------------------

QList<StaleNote> Project::CheckAgainstDisk() const {
  QList<StaleNote> notes;
  const QString folder = Directory();
  for (const ProjectItem& item : items) {
    QString file;
    QString leadsOut;
    // An empty path is let through here, since it leads nowhere. The file then stays empty, does
    // not exist, and the item is reported as not on disk.
    if (!item.path.isEmpty() && !InsideOf(folder, item.path, file, leadsOut)) {
      notes.append({item.name, leadsOut, true});
      continue;
    }
    if (file.isEmpty()) file = item.absolutePath(folder);
    if (!QFileInfo::exists(file)) {
      notes.append({item.name,
                    QStringLiteral("%1 is named by this project and is not on disk: %2").arg(item.name, file),
                    true});
      continue;
    }
    // This and the two findings above end the item's check, so the files it is drawn from are not
    // looked at. A changed file does not end it, and one item can then give several notes.
    if (item.witness.bytes < 0) {
      notes.append({item.name,
                    QStringLiteral("%1 was saved with no witness, so whether it changed since cannot be told")
                        .arg(item.name),
                    false});
      continue;
    }
    // Takes a witness now, which reads the whole file up to the hash limit on the calling thread,
    // unless a kept witness still fits.
    const QString changed = item.witness.DifferenceFrom(Witness::Of(file));
    if (!changed.isEmpty())
      notes.append({item.name, QStringLiteral("%1 was %2").arg(item.name, changed), false});
    for (const Used& use : item.uses) {
      QString used;
      if (!InsideOf(folder, use.path, used, leadsOut)) {
        notes.append({item.name, leadsOut, true});
        continue;
      }
      if (!QFileInfo::exists(used)) {
        notes.append(
            {item.name,
             QStringLiteral("%1 is drawn from %2, which is no longer on disk").arg(item.name, use.path),
             true});
        continue;
      }
      // A used file without a saved witness is passed over in silence, where an item without one
      // gets a note.
      if (use.witness.bytes < 0) continue;
      const QString how = use.witness.DifferenceFrom(Witness::Of(used));
      if (!how.isEmpty()) {
        notes.append({item.name,
                      QStringLiteral("%1 is drawn from %2, which was %3").arg(item.name, use.path, how),
                      false});
      }
    }
  }
  return notes;
}
