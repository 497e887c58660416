/*
 * Decides whether a mesh run may start, sorts how a finished one ended, and turns its JSON answer
 * and the surface file it names into something to draw. TakeMeshReply is the path through the
 * middle: it asks HowTheRunEnded first, and only an answered run goes on to ReadMeshAnswer. Each
 * refusal leaves one sentence in the caller's why, and the caller's field is filled only after the
 * last check has passed. The helpers at the end work on text: they read a node limit out of a
 * refusal, shorten the mesh sentence, and make the study names under which WriteStudySpec saves a
 * spec.
 */
#include "records/MeshAnswer.h"

#include "common/EngineWords.h"
#include "common/FileNames.h"
#include "common/Figures.h"
#include "common/KeptFile.h"
#include "common/Sidecar.h"
#include "engine/LinesBelow.h"

#include <QDateTime>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSaveFile>

#include <algorithm>

#include <cmath>

namespace {

const QString kMeshNotARecord =
    QStringLiteral("the mesh verb answered with something that is not a mesh record, so nothing is drawn");

// A JSON number that is a whole number, else fallback.
qint64 MeshWholeOr(const QJsonValue& value, qint64 fallback) {
  // Counts and vertex indexes both pass through here, so the fallback decides what a bad one
  // means: 12.0 gives 12, while 12.5 or "12" gives the fallback. The bound of 9.0e15 lies just
  // under 2^53, up to which a double holds whole numbers exactly, and it keeps the cast below
  // within range.
  if (!value.isDouble()) return fallback;
  const double number = value.toDouble();
  if (!std::isfinite(number) || std::floor(number) != number || std::fabs(number) > 9.0e15) return fallback;
  return qint64(number);
}

// A figure of the mesh sentence: at most two decimals.
QString MeshFigure(double value) {
  return Figures::Places(value, 2, Figures::Zeros::Trim);
}

// Text that is not JSON, or whose top level is an array, becomes an empty object. Lookups in it
// then find nothing, so callers refuse it through their ordinary checks on members and need no
// separate parse error.
QJsonObject MeshObjectOf(const QByteArray& text) {
  const QJsonDocument document = QJsonDocument::fromJson(text);
  return document.isObject() ? document.object() : QJsonObject();
}

// ASCII is tested by explicit ranges, and beyond it letters and digits of other scripts are kept
// too. A QChar is one UTF-16 unit, so a character stored as a surrogate pair fails here twice, and
// StudyNameOf treats it as a mark.
bool StudyNameKeeps(QChar c) {
  if (c.unicode() < 128) return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
  return c.isLetterOrNumber();
}

}  // namespace

// The first obstacle found is the one told, so the order of the tests matters: runs in progress
// come before what is selected, and the element size comes last. A null sizeBox counts as no size
// typed. On true, why is left as it was.
bool MeshMayStart(const Engine::Running& studyRun, const Engine::Running& meshRun, const QString& subjectPath,
                  const QString& subjectNote, const QDoubleSpinBox* sizeBox, QString& why) {
  if (studyRun.Alive()) {
    why = QStringLiteral("a study is running in this window, and it meshes the part itself");
    return false;
  }
  if (meshRun.Alive()) {
    why = QStringLiteral("gmsh is meshing the part now");
    return false;
  }
  if (subjectPath.isEmpty()) {
    why = subjectNote.isEmpty()
              ? QStringLiteral("nothing with a solid behind it is open; Mesh meshes the selection")
              : QStringLiteral("%1; Mesh meshes the selection").arg(subjectNote);
    return false;
  }
  if (Engine::Locate().isEmpty()) {
    why = QStringLiteral("the Kesk command line is not beside this window, so nothing can be meshed");
    return false;
  }
  if (!sizeBox || sizeBox->value() <= 0) {
    why = QStringLiteral("no element size is typed under Mesh, and gmsh is not run on a guessed one");
    return false;
  }
  return true;
}

// The tests run from the window's own doing to the engine's. A run that was stopped or ran out of
// time is reported as that even if it had already written output, because such output may be cut
// short. The result is one of the MeshRunEnding values.
int HowTheRunEnded(const EngineReply& reply, const QStringList& linesSaid, qint64 elapsedMs, QString& why) {
  // Whole seconds, rounded down: 1999 ms is told as 1 s.
  const qint64 seconds = elapsedMs / 1000;
  if (reply.stopped) {
    const QString said = EngineLinesBelow(linesSaid.size());
    why = QStringLiteral("given up on after %1 s, by this window; no result, %2").arg(QString::number(seconds), said);
    return MeshRunStopped;
  }
  if (reply.ranOut) {
    why = QStringLiteral(
              "stopped by this window's limit after %1 s. The engine was still working, under a longer limit of its "
              "own")
              .arg(seconds);
    return MeshRunRanOut;
  }
  if (!reply.ran) {
    why = reply.reason;
    return MeshRunRefused;
  }
  // Any output that is not blank counts as an answer. Whether it is a mesh record is left to
  // ReadMeshAnswer.
  if (!reply.out.trimmed().isEmpty()) {
    why.clear();
    return MeshRunAnswered;
  }
  // Each line the engine wrote is a sentence of its own, as what it was doing and then why
  // it stopped, unless it goes on in small letters: a line that begins a sentence is parted
  // from the one before as sentences are, where the two read as one.
  why.clear();
  for (const QString& line : linesSaid) {
    const QString words = WindowWords(line).trimmed();
    if (words.isEmpty()) continue;
    if (!why.isEmpty()) {
      static const QString stops = QStringLiteral(".!?:;");
      // Both strings are known to be non-empty here, which front() and back() require. If
      // WindowWords leaves them as they are, "reading the part" and "No solid found" join as
      // "reading the part. No solid found", while a second line starting in small letters is
      // joined by a blank alone.
      if (words.front().isUpper() && !stops.contains(why.back())) why += QLatin1Char('.');
      why += QLatin1Char(' ');
    }
    why += words;
  }
  // Reached with nothing when the engine wrote no lines or only blank ones; a refusal must still
  // give the panel a sentence.
  if (why.isEmpty())
    why = QStringLiteral("the engine refused after %1 s, wrote no record and said nothing at all").arg(seconds);
  return MeshRunRefused;
}

// Works in two stages, the answer and then the surface file it names. The answer argument is
// assigned only at the end, so a refusal at either stage leaves it untouched.
bool ReadMeshAnswer(const QString& answerText, const QString& folder, int order, MeshAnswer& answer, QString& why) {
  const QJsonObject top = MeshObjectOf(answerText.toUtf8());
  const QJsonObject mesh = top.value(QLatin1String("mesh")).toObject();
  const QJsonObject edges = top.value(QLatin1String("edgeMm")).toObject();
  const QJsonObject quality = top.value(QLatin1String("quality")).toObject();
  const QString fieldName = top.value(QLatin1String("field")).toString();
  if (top.value(QLatin1String("kind")).toString() != QLatin1String("devarev") ||
      !mesh.value(QLatin1String("nodes")).isDouble() || !mesh.value(QLatin1String("elements")).isDouble() ||
      fieldName.isEmpty() || fieldName.contains(QLatin1Char('/'))) {
    why = kMeshNotARecord;
    return false;
  }
  // The name comes from the engine's answer: only a regular file inside the run folder,
  // under the size cap, is read, so that a name leading out, a FIFO or a huge file never
  // reaches or hangs the window.
  QString path;
  if (!Sidecar::Inside(folder, fieldName, path, why)) return false;
  QByteArray bytes;
  QString error;
  if (!Sidecar::ReadCapped(path, bytes, error)) {
    why = QStringLiteral("%1 could not be opened: %2").arg(fieldName, error);
    return false;
  }
  const QJsonObject surface = MeshObjectOf(bytes);
  const QJsonArray vertices = surface.value(QLatin1String("vertices")).toArray();
  const QJsonArray triangles = surface.value(QLatin1String("triangles")).toArray();
  // Both arrays are flat, three numbers to a vertex and three indexes to a triangle. Nine numbers
  // are three vertices; ten are refused, since the last vertex would be incomplete.
  if (vertices.isEmpty() || vertices.size() % 3 != 0 || triangles.isEmpty() || triangles.size() % 3 != 0) {
    why = QStringLiteral("%1 holds no whole surface, so nothing is drawn").arg(fieldName);
    return false;
  }
  FieldRecord field;
  field.vertices.reserve(vertices.size());
  for (const QJsonValue& number : vertices) field.vertices.append(float(number.toDouble(0)));
  const qint64 vertexCount = vertices.size() / 3;
  field.triangles.reserve(triangles.size());
  for (const QJsonValue& entry : triangles) {
    // The fallback of -1 sends a fraction or a text into the same refusal as an index out of
    // range. With 4 vertices, 0 to 3 pass and 4 is refused, so no stored triangle points outside
    // the vertex array.
    const qint64 index = MeshWholeOr(entry, -1);
    if (index < 0 || index >= vertexCount) {
      why = QStringLiteral("%1 names a vertex %2 of %3, so nothing is drawn").arg(fieldName, QString::number(index), QString::number(vertexCount));
      return false;
    }
    field.triangles.append(qint32(index));
  }
  const qint64 nodes = MeshWholeOr(mesh.value(QLatin1String("nodes")), 0);
  const qint64 elements = MeshWholeOr(mesh.value(QLatin1String("elements")), 0);
  field.meshNodes = qint32(nodes);
  field.meshElements = qint32(elements);
  field.meshOrder = order;
  field.sourceRecord = QStringLiteral("%1.devarev.json").arg(top.value(QLatin1String("name")).toString());
  field.read = true;
  // Only the first word of the element type goes into the sentence, and ShortMeshSaid counts on
  // that: it removes a code such as C3D10 standing before "elements".
  const QString type = mesh.value(QLatin1String("elementType")).toString().section(QLatin1Char(' '), 0, 0);
  QString said = QStringLiteral("%1 nodes, %2 %3 elements, edges %4")
                     .arg(Figures::Whole(nodes), Figures::Whole(elements), type,
                          FigureJoined2(edges.value(QLatin1String("min")).toDouble(0),
                                        edges.value(QLatin1String("max")).toDouble(0), QStringLiteral(" to "),
                                        QStringLiteral("mm"), 2, Figures::Zeros::Trim));
  const QJsonValue worst = quality.value(QLatin1String("worst"));
  // Quality is optional: without a number the sentence simply ends after the edges.
  if (worst.isDouble()) said += QStringLiteral(", worst quality %1").arg(MeshFigure(worst.toDouble()));
  answer.field = field;
  answer.said = said;
  return true;
}

bool TakeMeshReply(const EngineReply& reply, const QStringList& linesSaid, qint64 startedMs, const QString& folder,
                   int order, FieldRecord& field, QString& said, QString& why) {
  // Emptied before anything is judged, so a failed run cannot leave the previous mesh or its
  // sentence standing beside a new refusal.
  field = FieldRecord();
  said.clear();
  why.clear();
  QString ended;
  // startedMs must be milliseconds since the epoch, as it is subtracted from the current time on
  // that clock.
  if (HowTheRunEnded(reply, linesSaid, QDateTime::currentMSecsSinceEpoch() - startedMs, ended) != MeshRunAnswered) {
    why = WindowWords(ended);
    return false;
  }
  MeshAnswer answer;
  QString refused;
  if (!ReadMeshAnswer(reply.out, folder, order, answer, refused)) {
    why = WindowWords(refused);
    return false;
  }
  field = answer.field;
  said = answer.said;
  return true;
}

// Tied to the wording of the engine's refusal: "more than the 150,000 a mesh may have here" gives
// 150000 once the commas are gone. A number too large for 64 bits fails the conversion and gives
// 0, the same as no match.
qint64 NodesAllowedSaid(const QString& refusal) {
  static const QRegularExpression allowed(QStringLiteral("more than the ([0-9][0-9,]*) a mesh may have here"));
  const QRegularExpressionMatch match = allowed.match(refusal);
  if (!match.hasMatch()) return 0;
  bool whole = false;
  const qint64 nodes = match.captured(1).remove(QLatin1Char(',')).toLongLong(&whole);
  return whole && nodes > 0 ? nodes : 0;
}

// Cuts the sentence ReadMeshAnswer builds, so the two must change together: "1200 nodes, 600 C3D10
// elements, edges 1 to 2 mm" becomes "1200 nodes, 600 elements". A sentence without " elements"
// comes back whole.
QString ShortMeshSaid(const QString& said) {
  const int at = said.indexOf(QLatin1String(" elements"));
  if (at < 0) return said;
  QString kept = said.left(at) + QStringLiteral(" elements");
  static const QRegularExpression code(QStringLiteral(" C3D[0-9]+"));
  kept.remove(code);
  return kept;
}

QString StudyNameOf(const QString& baseName, const QString& fallback) {
  // A part named in words ("Side bracket") keeps its blanks, so that its records are
  // spelled as its STEP file is; any other mark makes the blanks dashes with it.
  const QString trimmed = baseName.trimmed();
  // Decided over the whole name before any character is copied, because one foreign mark changes
  // how all blanks are treated. "Side bracket" stays as it is; "Side bracket (v2)" becomes
  // "Side-bracket-v2", the blank and the parenthesis sharing one dash.
  const bool words = std::all_of(trimmed.begin(), trimmed.end(), [](QChar c) {
    return StudyNameKeeps(c) || c == u'_' || c == u'-' || c == u' ';
  });
  QString name;
  for (const QChar c : trimmed) {
    if (StudyNameKeeps(c) || c == u'_' || c == u'-' || (words && c == u' ')) {
      name.append(c);
    } else if (!name.isEmpty() && !name.endsWith(u'-')) {
      name.append(u'-');
    }
  }
  while (name.endsWith(u'-') || name.endsWith(u' ')) name.chop(1);
  while (!name.isEmpty() && !StudyNameKeeps(name.front())) name.remove(0, 1);
  // Tested after the trimming, so a name made only of marks, such as "--_", also ends in the
  // fallback.
  if (name.isEmpty()) return fallback;
  // A blank at the cut would end a file name.
  return words ? name.left(32).trimmed() : name.left(32);
}

// Both name checks come before the file is opened, so a name that is refused leaves nothing on
// disk.
bool WriteStudySpec(const QString& folder, const QString& name, const QString& suffix, const QJsonObject& spec,
                    QString& fileName, QString& operand, QString& why) {
  if (!FileNameIsSafe(name, why)) return false;
  fileName = name + suffix;
  if (!Engine::Operand(fileName, operand, why)) return false;
  QSaveFile file(QDir(folder).filePath(fileName));
  const QByteArray bytes = QJsonDocument(spec).toJson(QJsonDocument::Indented);
  // The order of these three matters: a failed open or a short write stops the chain before the
  // commit, and a QSaveFile that is not committed leaves an existing spec as it was.
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !KeptFile::Commit(file)) {
    why = QStringLiteral("Cannot save %1: %2").arg(fileName, file.errorString());
    return false;
  }
  return true;
}
