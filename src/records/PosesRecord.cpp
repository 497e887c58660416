/*
 * Turns the JSON of a pose track into a PosesRecord and answers questions about it. The readers
 * clear the record, then check members one after another, and the first that disagrees ends the
 * reading with its sentence in why. Later checks lean on earlier ones: the frame and body counts
 * fix the track's length, and that length lets the quaternion pass index without bounds tests. The
 * lookup and the texts below work on the filled record and change nothing.
 */
#include "records/PosesRecord.h"

#include "common/Figures.h"
#include "common/RecordFields.h"
#include "common/Sidecar.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>

#include <cmath>

// Frames are the outer order and bodies the inner one, seven numbers each. With 2 bodies, frame 3
// and body 1 start at (3 * 2 + 1) * 7 = 49: the position is 49 to 51, the quaternion 52 to 55. The
// caller provides room for three and four doubles; on false neither is written.
bool PosesRecord::PoseAt(int frame, int body, double* position, double* rotation) const {
  if (frame < 0 || frame >= frames || body < 0 || body >= bodies.size()) return false;
  const qsizetype at = (qsizetype(frame) * bodies.size() + body) * 7;
  if (at + 7 > track.size()) return false;
  for (int i = 0; i < 3; ++i) position[i] = track[at + i];
  for (int i = 0; i < 4; ++i) rotation[i] = track[at + 3 + i];
  return true;
}

namespace {

// A whole-number member for the track's counts: the number read, or "absent".
bool PosesWholeAtLeastOne(const QJsonObject& object, const char* name, const QString& path, int& out,
                          QString& why) {
  const QJsonValue value = object.value(QLatin1String(name));
  // A member of another type, such as a string, is refused with the same word "absent" as a
  // missing one.
  if (value.isDouble() && RecordFields::WholeInt(value.toDouble(), out) && out >= 1) return true;
  why = Sidecar::Disagree(path, value.isDouble() ? Sidecar::Exact(value.toDouble()) : QStringLiteral("absent"),
                          QStringLiteral("least"), QStringLiteral("1"));
  return false;
}

bool PosesTextPresent(const QJsonObject& object, const char* name, const QString& path, QString& out,
                      const QString& wanted, QString& why) {
  // An empty string counts as absent, so a name or source that passes has at least one character.
  out = RecordFields::Text(object, name);
  if (!out.isEmpty()) return true;
  why = Sidecar::Disagree(path, QStringLiteral("absent"), QStringLiteral("read as"), wanted);
  return false;
}

// A body's shape: "box " and three sizes above 0, or a path ending in ".stl".
bool PosesBodyShape(PoseBody& body) {
  // "box 10 20 5" leaves "10 20 5" after the first four characters, hence three parts; repeated
  // spaces do no harm. A source that fails as a box still goes on to the path test, so "box 1.stl"
  // is taken as a file.
  if (body.source.startsWith(QLatin1String("box "))) {
    const QStringList parts = body.source.mid(4).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (parts.size() == 3) {
      bool all = true;
      double sizes[3] = {0, 0, 0};
      for (int i = 0; i < 3; ++i) {
        bool number = false;
        sizes[i] = parts[i].toDouble(&number);
        all = all && number && std::isfinite(sizes[i]) && sizes[i] > 0;
      }
      // The sizes reach the body only once all three hold, so a refused box leaves body.box at
      // zeros.
      if (all) {
        for (int i = 0; i < 3; ++i) body.box[i] = sizes[i];
        return true;
      }
    }
  }
  if (body.source.endsWith(QLatin1String(".stl"), Qt::CaseInsensitive)) {
    body.stl = true;
    body.stlPath = body.source;
    return true;
  }
  return false;
}

// Fills the record while checking it, so a refusal leaves the members read so far in place;
// callers go by the result or the read flag.
bool ReadPosesChecked(const QJsonObject& json, PosesRecord& record, QString& why) {
  if (!Sidecar::KindAndProtocol(json, "poses", why)) return false;
  // Only the JSON boolean true passes; the number 1 or the text "true" does not.
  if (json.value(QLatin1String("unitsMm")) != QJsonValue(true)) {
    why = Sidecar::Disagree(QStringLiteral("unitsMm"),
                            json.contains(QLatin1String("unitsMm")) ? QStringLiteral("false") : QStringLiteral("absent"),
                            QStringLiteral("read as"), QStringLiteral("true"));
    return false;
  }
  const QJsonValue step = json.value(QLatin1String("stepSeconds"));
  if (!step.isDouble() || !(step.toDouble() > 0)) {
    why = Sidecar::Disagree(QStringLiteral("stepSeconds"),
                            step.isDouble() ? Sidecar::Exact(step.toDouble()) : QStringLiteral("absent"),
                            QStringLiteral("read as"), QStringLiteral("above 0"));
    return false;
  }
  record.stepSeconds = step.toDouble();
  if (!PosesWholeAtLeastOne(json, "frames", QStringLiteral("frames"), record.frames, why)) return false;
  // toArray gives an empty array for a missing member or one of another type, so both are refused
  // here as 0 bodies.
  const QJsonArray bodies = json.value(QLatin1String("bodies")).toArray();
  if (bodies.isEmpty()) {
    why = Sidecar::Disagree(QStringLiteral("bodies"), QStringLiteral("0"), QStringLiteral("least"),
                            QStringLiteral("1"));
    return false;
  }
  static const RecordFields::Keys bodyKeys{QStringLiteral("name"), QStringLiteral("source")};
  for (qsizetype i = 0; i < bodies.size(); ++i) {
    // An element that is not an object becomes an empty one and is refused at its name.
    const QJsonObject each = bodies.at(i).toObject();
    const QString path = QStringLiteral("bodies[%1]").arg(i);
    PoseBody body;
    if (!PosesTextPresent(each, "name", path + QStringLiteral(".name"), body.name, QStringLiteral("text"), why))
      return false;
    if (!PosesTextPresent(each, "source", path + QStringLiteral(".source"), body.source,
                          QStringLiteral("stl or box"), why))
      return false;
    if (!PosesBodyShape(body)) {
      why = Sidecar::Disagree(path + QStringLiteral(".source"), body.source, QStringLiteral("read as"),
                              QStringLiteral("stl or box"));
      return false;
    }
    body.unread = RecordFields::Extra(each, bodyKeys);
    // The body keeps the bare names, the record one entry per name: two bodies that both carry
    // "colour" add "bodies[].colour" once.
    for (const QString& name : body.unread) {
      const QString inside = QStringLiteral("bodies[].") + name;
      if (!record.unreadInside.contains(inside)) record.unreadInside.append(inside);
    }
    record.bodies.append(body);
  }
  const QJsonArray track = json.value(QLatin1String("track")).toArray();
  // Multiplied in 64 bits because frames alone may be near the limit of int. 100 frames of 3
  // bodies want 2100 numbers; the exact match keeps each index of the quaternion pass inside the
  // track.
  const qint64 wanted = qint64(record.frames) * record.bodies.size() * 7;
  if (track.size() != wanted) {
    why = Sidecar::Disagree(QStringLiteral("track"), QString::number(track.size()),
                            QStringLiteral("%1 x %2 x %3").arg(record.frames).arg(record.bodies.size()).arg(7),
                            QString::number(wanted));
    return false;
  }
  record.track.reserve(track.size());
  for (qsizetype i = 0; i < track.size(); ++i) {
    const QJsonValue value = track.at(i);
    if (!value.isDouble() || !std::isfinite(value.toDouble())) {
      why = Sidecar::Disagree(QStringLiteral("track[%1]").arg(i), QStringLiteral("absent"),
                              QStringLiteral("read as"), QStringLiteral("number"));
      return false;
    }
    record.track.append(value.toDouble());
  }
  for (int frame = 0; frame < record.frames; ++frame) {
    for (qsizetype body = 0; body < record.bodies.size(); ++body) {
      // The + 3 steps over the position to the four rotation numbers.
      const qsizetype at = (qsizetype(frame) * record.bodies.size() + body) * 7 + 3;
      double sum = 0;
      for (int k = 0; k < 4; ++k) sum += record.track[at + k] * record.track[at + k];
      const double length = std::sqrt(sum);
      // The tolerance is on the length, not on its square: (1, 0, 0, 0.004) has length 1.000008
      // and passes, (1, 0, 0, 0.01) has 1.00005 and is refused. Nothing is normalised here; the
      // track keeps the numbers as read.
      if (std::fabs(length - 1) > 1e-5) {
        why = Sidecar::Disagree(QStringLiteral("frame %1 %2").arg(QString::number(frame), record.bodies[body].name),
                                QString::number(length, 'f', 6), QStringLiteral("quaternion length"),
                                QStringLiteral("1 within 1e-5"));
        return false;
      }
    }
  }
  const QJsonObject source = json.value(QLatin1String("source")).toObject();
  if (!PosesTextPresent(source, "record", QStringLiteral("source.record"), record.record, QStringLiteral("text"),
                        why))
    return false;
  if (!PosesTextPresent(source, "engine", QStringLiteral("source.engine"), record.engine, QStringLiteral("text"),
                        why))
    return false;
  if (!PosesWholeAtLeastOne(source, "frameEvery", QStringLiteral("source.frameEvery"), record.frameEvery, why))
    return false;
  if (!PosesWholeAtLeastOne(source, "steps", QStringLiteral("source.steps"), record.steps, why)) return false;
  // Division rounded up, so a last stretch shorter than frameEvery still has its frame: 10 steps
  // every 4 give (10 + 3) / 4 = 3 frames. The sum is 64-bit because steps may be near the largest
  // int, and frameEvery is at least 1 by now, so the division is defined.
  const int expected = int((qint64(record.steps) + record.frameEvery - 1) / record.frameEvery);
  if (record.frames != expected) {
    why = Sidecar::Disagree(QStringLiteral("frames"), QString::number(record.frames),
                            QStringLiteral("%1 every %2").arg(record.steps).arg(record.frameEvery),
                            QString::number(expected));
    return false;
  }
  static const RecordFields::Keys topKeys{QStringLiteral("kind"),   QStringLiteral("protocol"),
                                          QStringLiteral("unitsMm"), QStringLiteral("stepSeconds"),
                                          QStringLiteral("frames"), QStringLiteral("bodies"),
                                          QStringLiteral("track"),  QStringLiteral("source")};
  static const RecordFields::Keys sourceKeys{QStringLiteral("record"), QStringLiteral("engine"),
                                             QStringLiteral("frameEvery"), QStringLiteral("steps")};
  record.unread = RecordFields::Extra(json, topKeys);
  record.unreadInside.append(RecordFields::Extra(source, sourceKeys, QStringLiteral("source.")));
  // Entries from the bodies and from "source" share this list, so it is sorted only after both
  // have been added.
  record.unreadInside.sort(Qt::CaseSensitive);
  // Set last, after the final check that can refuse.
  record.read = true;
  return true;
}

}  // namespace

bool ReadPosesRecord(const QJsonObject& json, PosesRecord& record, QString& why) {
  record = PosesRecord();
  if (ReadPosesChecked(json, record, why)) return true;
  record.read = false;
  return false;
}

bool ReadPosesRecordFile(const QString& path, PosesRecord& record, QString& why) {
  // Cleared before the file is opened, so a file that cannot be read leaves no earlier track
  // behind.
  record = PosesRecord();
  QJsonObject json;
  if (!Sidecar::OpenObject(path, json, why)) return false;
  return ReadPosesRecord(json, record, why);
}

// The reader does not refuse two bodies of the same name; the later one can be reached only by
// index.
int PosesRecord::BodyNamed(const QString& name) const {
  for (qsizetype i = 0; i < bodies.size(); ++i)
    if (bodies[i].name == name) return int(i);
  return -1;
}

double PosesSecondsAt(const PosesRecord& record, int frame) {
  if (record.frames < 1) return 0;
  const int held = qBound(0, frame, record.frames - 1);
  // Counted back from the end, because the last frame stands at the last step. With 10 steps every
  // 4 and 3 frames, frames 0, 1 and 2 stand at steps 2, 6 and 10, so frame 0 is not at time zero.
  // The reader's check on frames keeps (frames - 1) * frameEvery below steps, so the step stays at
  // 1 or more.
  const int step = record.steps - (record.frames - 1 - held) * record.frameEvery;
  return step * record.stepSeconds;
}

QString PosesFrameText(const PosesRecord& record, int frame) {
  if (record.frames < 1) return QString();
  // Counted in 64 bits: the frame is shown as passed, and the last an int holds has a next.
  return QStringLiteral("frame  %1 of %2").arg(qint64(frame) + 1).arg(record.frames);
}

QString PosesTimeText(const PosesRecord& record, int frame) {
  if (record.frames < 1) return QString();
  return QStringLiteral("t  %1 s").arg(Figures::Places(PosesSecondsAt(record, frame), 3, Figures::Zeros::Keep));
}

QString PosesRowText(const PosesRecord& record, const QString& fileName) {
  const qsizetype bodies = record.bodies.size();
  // One arg call with all four texts replaces the places in a single pass, so a file name that
  // itself contains "%2" is shown unchanged.
  return QStringLiteral("%1  %2 frames  %3 %4")
      .arg(fileName, QString::number(record.frames), QString::number(bodies),
           bodies == 1 ? QStringLiteral("body") : QStringLiteral("bodies"));
}
