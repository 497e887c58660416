// The sketch edit commands: trim, extend, offset, fillet, construction, mirror and a
// DXF drawing brought in. The engine computes every edit; the window sends the picks
// by the sketch's road (its session on a face, the sketch verb on a plane) and puts
// the whole sketch it answers in place of its own.

#include "window/modelling/SketchFamily.h"
#include "window/modelling/DirectFamily.h"

#include "engine/Engine.h"
#include "projectfiles/Project.h"
#include "sketch/SketchPanel.h"
#include "viewport/ViewportWidget.h"
#include "window/PartOnSession.h"
#include "window/modelling/SketchContext.h"
#include "common/KeptFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QInputDialog>
#include <QJsonDocument>
#include <QMainWindow>
#include <QSaveFile>
#include <QTemporaryDir>

#include <memory>

namespace {

const char* const kSketchEditNoSketch = "No sketch is active.";

// A length for the engine: 12 significant digits, trailing zeros dropped.
QString SketchEditLength(double mm) { return QString::number(mm, 'g', 12); }

// The ids as one command-line operand: 4, 7 and 9 become "4,7,9". SketchEditIdArray gives the same
// list in the form a session request takes.
QString SketchEditIds(const QList<int>& ids) {
  QStringList out;
  for (int id : ids) out << QString::number(id);
  return out.join(u',');
}

QJsonArray SketchEditIdArray(const QList<int>& ids) {
  QJsonArray out;
  for (int id : ids) out.append(id);
  return out;
}

}  // namespace

// The shared precondition of trim and extend: an open sketch, exactly one pick, and a click point
// that tells which part of the piece was meant. The id is written only on success, though the
// point may already have been handed to the viewport to fill.
bool SketchFamily::OnePickedSketchEntity(int& id, SketchPointMm& point, QString& why) const {
  if (!SketchOpen()) {
    why = QString::fromLatin1(kSketchEditNoSketch);
    return false;
  }
  const QList<int> picks = window.Viewport()->SketchPicksNow();
  if (picks.isEmpty()) {
    why = QStringLiteral("Select the line, arc or circle to edit first.");
    return false;
  }
  if (picks.size() > 1) {
    why = QStringLiteral("Select only one line, arc or circle.");
    return false;
  }
  if (!window.Viewport()->SketchClickPoint(point)) {
    why = QStringLiteral("Click the piece to edit first.");
    return false;
  }
  id = picks.first();
  return true;
}

// Where both roads of EditSketch meet. The answered document is read in full before the canvas is
// touched, so an unreadable one leaves the sketch as it stood. The caller must have lowered
// sketchSolving already, since a new solve is asked for at the end.
void SketchFamily::TookSketchEditAnswer(const QString& name, const QJsonObject& document,
                                        const QString& said) {
  SketchDoc read;
  QString sketchName;
  SketchSolid solid;
  QString why;
  if (!SketchFromJson(document, read, sketchName, solid, why)) {
    sketchSolverNote = why;
    window.SayRefused(name, why);
    NoteSketch();
    return;
  }
  // The sketch may have been closed while the engine worked, and then there is no canvas to put
  // the answer on.
  if (!SketchOpen()) return;
  SketchDoc& now = window.Viewport()->SketchNow();
  // A copy and not a reference: now is the viewport's own document, which Adopt is about to
  // overwrite, and the face placement has to be read from the state before it.
  const SketchDoc placed = now;
  // The plane passed in is the one the sketch already has, so whatever plane the answer names is
  // ignored. The lists are moved, and read is not used after this.
  now.Adopt(now.plane, std::move(read.entities), std::move(read.constraints));
  // The answer carries no face placement: a face sketch stays on its face.
  if (placed.onFace) now.PlaceOnFace(placed.frame, placed.faceToken, placed.partSketchName);
  // The picks are ids from before the edit, and an edit may have removed or replaced those
  // entities.
  window.Viewport()->ClearSketchSelection();
  // The edit is one act of the history, as every change of the sketch is.
  window.Viewport()->SketchTouched();
  window.SayEngine(said.isEmpty() ? QStringLiteral("%1 done").arg(name) : said, false);
  NoteSketch();
  QString reason;
  // The edited geometry is solved again at once. A refusal with a reason is reported, but the edit
  // itself stays in place.
  if (!SolveSketch(reason) && !reason.isEmpty()) window.SayEngine(reason, true);
}

// Sends one edit in whichever of its two forms suits the sketch: op to the session for a sketch on
// a face, args and files to the command for one on a plane. True means the edit is under way, and
// the outcome comes through TookSketchEditAnswer or SayRefused. False means nothing was started
// and why says the reason.
bool SketchFamily::EditSketch(const QString& name, const QStringList& args, const QJsonObject& op,
                              QString& why, const QStringList& files) {
  if (!SketchOpen()) {
    why = QString::fromLatin1(kSketchEditNoSketch);
    return false;
  }
  // Solves and edits share this one flag. An edit is refused and not queued, because the answer
  // replaces the whole sketch and would collide with the one the solve is about to bring.
  if (sketchSolving) {
    why = QStringLiteral("The sketch is being solved; try again when it answers.");
    return false;
  }
  const QPointer<SketchFamily> self(this);
  if (window.Viewport()->SketchNow().onFace) {
    // An empty op marks an edit that has no session form. Of the edits here only the DXF import
    // passes one, so it is the one turned away on a face.
    if (op.isEmpty()) {
      why = QStringLiteral("%1 works on a sketch on a plane; this sketch stands on a face.").arg(name);
      return false;
    }
    if (!sketchSession || !sketchSession->alive) {
      why = QStringLiteral("The sketch session is not open, so the edit has nowhere to go.");
      return false;
    }
    QJsonObject request = op;
    // The callers leave the sketch's name out of op. It is added here, where the session's own
    // name for the sketch is at hand.
    request.insert(QStringLiteral("sketch"), sketchSessionName);
    sketchSolving = true;
    NoteSketch();
    // A second, weak hold on the session, because the callback has to send a further request
    // through it and the session may be gone by then.
    const QPointer<EngineSession> door(sketchSession);
    sketchSession->Ask(request, [self, door, name](const EngineSession::Answer& answer) {
      if (!self) return;
      if (!answer.done || !door) {
        self->sketchSolving = false;
        self->sketchSolverNote = answer.reason;
        self->window.SayRefused(name, answer.reason);
        self->NoteSketch();
        return;
      }
      const QString said = answer.answer.value(QLatin1String("said")).toString();
      // The edit's answer supplies only the sentence to show. The geometry is fetched with a
      // second request, and sketchSolving stays raised between the two so that no solve slips in.
      door->Ask(QJsonObject{{QStringLiteral("op"), QStringLiteral("sketch.document")},
                            {QStringLiteral("sketch"), self->sketchSessionName}},
                [self, name, said](const EngineSession::Answer& document) {
                  if (!self) return;
                  self->sketchSolving = false;
                  if (!document.done) {
                    self->window.SayRefused(name, document.reason);
                    self->NoteSketch();
                    return;
                  }
                  const QJsonObject held = document.answer.value(QLatin1String("document")).toObject();
                  // The edit may have added and removed entities inside the session, so the held
                  // ids are rebuilt from its document and not patched. This must come before
                  // TookSketchEditAnswer, whose closing solve would otherwise work from the old
                  // list and send entities the session already has.
                  self->sketchSessionIds.clear();
                  for (const QJsonValue& e : held.value(QLatin1String("entities")).toArray())
                    self->sketchSessionIds.insert(e.toObject().value(QLatin1String("id")).toInt());
                  self->TookSketchEditAnswer(name, held, said);
                });
    });
    return true;
  }

  // The folder is shared with the reply's callback because the engine runs after this method has
  // returned. Held only by this method, it would be deleted before the engine had read the sketch.
  auto scratch = std::make_shared<QTemporaryDir>();
  if (!scratch->isValid()) {
    why = QStringLiteral("No scratch folder to edit the sketch in: %1").arg(scratch->errorString());
    return false;
  }
  const QString sketchFile = scratch->filePath(QStringLiteral("sketch.sketch.json"));
  QSaveFile file(sketchFile);
  if (!file.open(QIODevice::WriteOnly)) {
    why = QStringLiteral("The sketch could not be written to edit: %1").arg(file.errorString());
    return false;
  }
  file.write(
      QJsonDocument(SketchToJson(window.Viewport()->SketchNow(), QStringLiteral("sketch"), SketchSolid{}))
          .toJson(QJsonDocument::Indented));
  // QSaveFile puts the content under its real name only on commit, so this has to succeed before
  // the engine is told to open the file.
  if (!KeptFile::Commit(file)) {
    why = QStringLiteral("The sketch could not be written to edit: %1").arg(file.errorString());
    return false;
  }
  // Each file is copied in under its bare name, which is how the arguments refer to it.
  // QFile::copy does not overwrite, so a name already in the folder counts as a failure.
  for (const QString& each : files) {
    if (!QFile::copy(each, scratch->filePath(QFileInfo(each).fileName()))) {
      why = QStringLiteral("%1 could not be copied to edit the sketch with.").arg(QFileInfo(each).fileName());
      return false;
    }
  }
  // Raised only after every step that can return false, so a failed preparation does not leave the
  // sketch marked as busy.
  sketchSolving = true;
  NoteSketch();
  Engine::RunJsonAsyncIn(
      this, scratch->path(),
      QStringList{QStringLiteral("cad"), QStringLiteral("sketch"), QStringLiteral("sketch.sketch.json")} + args,
      [self, scratch, name](const EngineReply& reply) mutable {
        if (!self) return;
        self->sketchSolving = false;
        if (!reply.ran || reply.exitCode != 0) {
          self->sketchSolverNote = reply.sentence();
          self->window.SayRefused(name, self->sketchSolverNote);
          self->NoteSketch();
          return;
        }
        QStringList edits;
        for (const QJsonValue& e : reply.json.object().value(QLatin1String("edits")).toArray()) edits << e.toString();
        QJsonObject document;
        // The engine's reply gives only the list of edits; the edited sketch is read back from the
        // same file that was sent. If it cannot be opened, document stays empty and
        // TookSketchEditAnswer has to judge it.
        QFile rewritten(scratch->filePath(QStringLiteral("sketch.sketch.json")));
        if (rewritten.open(QIODevice::ReadOnly)) document = QJsonDocument::fromJson(rewritten.readAll()).object();
        rewritten.close();
        // Lets the folder go as soon as its content is in memory. The file is closed first, since
        // some platforms will not delete one that is open. On the early returns above, the folder
        // goes when the callback itself is destroyed.
        scratch.reset();
        self->TookSketchEditAnswer(name, document, edits.join(QStringLiteral("; ")));
      },
      120000);
  return true;
}

// The click point goes along with the id because one entity can be cut into several pieces, and
// the point says which is meant. A click at 12.5, 3 becomes "12.5,3"; QString::number always
// writes a decimal point, so the comma can only be the separator.
bool SketchFamily::TrimSketch(QString& why) {
  int id = 0;
  SketchPointMm at;
  if (!OnePickedSketchEntity(id, at, why)) return false;
  return EditSketch(QStringLiteral("Trim"),
                    {QStringLiteral("--trim"), QString::number(id), QStringLiteral("--at"),
                     SketchEditLength(at.u) + u',' + SketchEditLength(at.v)},
                    QJsonObject{{QStringLiteral("op"), QStringLiteral("sketch.trim")},
                                {QStringLiteral("entity"), id},
                                {QStringLiteral("atMm"), QJsonArray{at.u, at.v}}},
                    why, {});
}

bool SketchFamily::ExtendSketch(QString& why) {
  int id = 0;
  SketchPointMm at;
  if (!OnePickedSketchEntity(id, at, why)) return false;
  SketchPointMm start;
  SketchPointMm end;
  const SketchDoc& doc = window.Viewport()->SketchNow();
  // Asking for both end points doubles as the test for a circle, which has neither.
  if (!doc.PointOf(id, SketchAt::Start, start) || !doc.PointOf(id, SketchAt::End, end)) {
    why = QStringLiteral("A circle has no end to extend.");
    return false;
  }
  const auto squared = [&at](const SketchPointMm& p) {
    return (p.u - at.u) * (p.u - at.u) + (p.v - at.v) * (p.v - at.v);
  };
  // The end nearer the click is the one extended. On a line from 0, 0 to 10, 0 clicked at 8, 1,
  // the squared distances are 65 to the start and 5 to the end, so "end" is chosen. A tie goes to
  // the start. Squares are enough, as only their order matters.
  const QString which = squared(end) >= squared(start) ? QStringLiteral("start") : QStringLiteral("end");
  return EditSketch(QStringLiteral("Extend"),
                    {QStringLiteral("--extend"), QString::number(id), QStringLiteral("--end"), which},
                    QJsonObject{{QStringLiteral("op"), QStringLiteral("sketch.extend")},
                                {QStringLiteral("entity"), id},
                                {QStringLiteral("end"), which}},
                    why, {});
}

// Offsets the picked entities by a typed distance. True is also returned when the dialog is
// cancelled or left blank, because there is then no refusal to tell.
bool SketchFamily::OffsetSketch(QString& why) {
  if (!SketchOpen()) {
    why = QString::fromLatin1(kSketchEditNoSketch);
    return false;
  }
  QString typed = QStringLiteral("2 mm");
  bool given = false;
  if (const auto askText = window.AskText()) {
    given = askText(QStringLiteral("Offset"),
                    QStringLiteral("Distance (mm, or with a unit: 1 in); negative is inward"), typed);
  } else {
    typed = QInputDialog::getText(&window.Host(), QStringLiteral("Offset"),
                                  QStringLiteral("Distance (mm, or with a unit: 1 in); negative is inward"),
                                  QLineEdit::Normal, typed, &given);
  }
  if (!given || typed.trimmed().isEmpty()) return true;
  // The picks as they stand when the dialog closes.
  const QList<int> picks = window.Viewport()->SketchPicksNow();
  const QPointer<SketchFamily> self(this);
  // The length is worked out by a callback that may outlive this call, so it holds copies of the
  // picks and a QPointer. It cannot reach the caller's why, and therefore reports its own refusals
  // through SayRefused.
  window.LengthFromText(typed, [self, picks](bool ok, double mm, const QString& reason) {
    if (!self) return;
    if (!ok) {
      self->window.SayRefused(QStringLiteral("Offset"), reason);
      return;
    }
    QStringList args{QStringLiteral("--offset"), SketchEditLength(mm)};
    QJsonObject op{{QStringLiteral("op"), QStringLiteral("sketch.offset")}, {QStringLiteral("distanceMm"), mm}};
    // With nothing picked, neither form names any entities, and the engine is left to decide what
    // the offset covers.
    if (!picks.isEmpty()) {
      args << QStringLiteral("--of") << SketchEditIds(picks);
      op.insert(QStringLiteral("entities"), SketchEditIdArray(picks));
    }
    QString why;
    if (!self->EditSketch(QStringLiteral("Offset"), args, op, why, {}))
      self->window.SayRefused(QStringLiteral("Offset"), why);
  });
  return true;
}

// Checks the picks before asking for a radius, so nobody types one in vain. FilletSketchWith
// checks again, since it can be called without this dialog and the picks may differ once the
// dialog has closed.
bool SketchFamily::FilletSketch(QString& why) {
  if (!SketchOpen()) {
    why = QString::fromLatin1(kSketchEditNoSketch);
    return false;
  }
  if (window.Viewport()->SketchPicksNow().size() != 2) {
    why = QStringLiteral("Select the two lines or the line and arc that meet at the corner.");
    return false;
  }
  QString typed = QStringLiteral("5 mm");
  bool given = false;
  if (const auto askText = window.AskText()) {
    given = askText(QStringLiteral("Fillet"), QStringLiteral("Radius (mm, or with a unit: 0.25 in)"), typed);
  } else {
    typed = QInputDialog::getText(&window.Host(), QStringLiteral("Fillet"),
                                  QStringLiteral("Radius (mm, or with a unit: 0.25 in)"), QLineEdit::Normal,
                                  typed, &given);
  }
  if (!given || typed.trimmed().isEmpty()) return true;
  return FilletSketchWith(typed, why);
}

bool SketchFamily::FilletSketchWith(const QString& radiusText, QString& why) {
  if (!SketchOpen()) {
    why = QString::fromLatin1(kSketchEditNoSketch);
    return false;
  }
  const QList<int> picks = window.Viewport()->SketchPicksNow();
  if (picks.size() != 2) {
    why = QStringLiteral("Select the two lines or the line and arc that meet at the corner.");
    return false;
  }
  const QPointer<SketchFamily> self(this);
  // The two picks are fixed at this moment: a selection changed while the radius is being worked
  // out does not alter which corner is rounded.
  window.LengthFromText(radiusText, [self, picks](bool ok, double mm, const QString& reason) {
    if (!self) return;
    if (!ok) {
      self->window.SayRefused(QStringLiteral("Fillet"), reason);
      return;
    }
    QString why;
    if (!self->EditSketch(QStringLiteral("Fillet"),
                          {QStringLiteral("--fillet"), SketchEditLength(mm), QStringLiteral("--a"),
                           QString::number(picks[0]), QStringLiteral("--b"), QString::number(picks[1])},
                          QJsonObject{{QStringLiteral("op"), QStringLiteral("sketch.fillet")},
                                      {QStringLiteral("a"), picks[0]},
                                      {QStringLiteral("b"), picks[1]},
                                      {QStringLiteral("radiusMm"), mm}},
                          why, {}))
      self->window.SayRefused(QStringLiteral("Fillet"), why);
  });
  return true;
}

// Sets one state for all the picks instead of flipping each. The first pick decides: if it is
// normal and the second is already construction, both end up as construction.
bool SketchFamily::ToggleSketchConstruction(QString& why) {
  if (!SketchOpen()) {
    why = QString::fromLatin1(kSketchEditNoSketch);
    return false;
  }
  const QList<int> picks = window.Viewport()->SketchPicksNow();
  if (picks.isEmpty()) {
    why = QStringLiteral("Select the geometry to toggle first.");
    return false;
  }
  const SketchEntity* first = window.Viewport()->SketchNow().Find(picks.first());
  // If the first pick is no longer in the document, the edit falls back to making construction
  // geometry.
  const bool construction = first ? !first->construction : true;
  return EditSketch(construction ? QStringLiteral("Construction") : QStringLiteral("Normal Geometry"),
                    {construction ? QStringLiteral("--construction") : QStringLiteral("--no-construction"),
                     SketchEditIds(picks)},
                    QJsonObject{{QStringLiteral("op"), QStringLiteral("sketch.construction")},
                                {QStringLiteral("entities"), SketchEditIdArray(picks)},
                                {QStringLiteral("construction"), construction}},
                    why, {});
}

// Chooses what to mirror about. When several things are picked and the last is a line, that line
// is the mirror and no question is asked. A single picked line is itself mirrored, so an axis is
// asked for.
bool SketchFamily::MirrorSketch(QString& why) {
  if (!SketchOpen()) {
    why = QString::fromLatin1(kSketchEditNoSketch);
    return false;
  }
  const QList<int> picks = window.Viewport()->SketchPicksNow();
  if (picks.isEmpty()) {
    why = QStringLiteral("Select the geometry to mirror first.");
    return false;
  }
  const SketchEntity* last = window.Viewport()->SketchNow().Find(picks.last());
  if (picks.size() > 1 && last && last->kind == SketchEntityKind::Line)
    return MirrorSketchAbout(QString::number(last->id), why);
  const QStringList axes{QStringLiteral("X axis"), QStringLiteral("Y axis")};
  QString chosen = axes.at(1);
  bool given = false;
  if (const auto askItem = window.AskItem()) {
    given = askItem(QStringLiteral("Mirror"), QStringLiteral("Mirror about"), axes, chosen);
  } else {
    chosen = QInputDialog::getItem(&window.Host(), QStringLiteral("Mirror"), QStringLiteral("Mirror about"),
                                   axes, 1, false, &given);
  }
  if (!given || chosen.isEmpty()) return true;
  // Only the letter goes on, so "Y axis" becomes "Y", which MirrorSketchAbout tells apart from a
  // line's id.
  return MirrorSketchAbout(chosen.left(1), why);
}

bool SketchFamily::MirrorSketchAbout(const QString& about, QString& why) {
  if (!SketchOpen()) {
    why = QString::fromLatin1(kSketchEditNoSketch);
    return false;
  }
  QList<int> mirrored;
  for (int id : window.Viewport()->SketchPicksNow())
    if (QString::number(id) != about) mirrored.append(id);
  if (mirrored.isEmpty()) {
    why = QStringLiteral("Select the geometry to mirror, then the line to mirror it about.");
    return false;
  }
  // The session form needs the right JSON type: "9" parses whole and is sent as a number, while
  // "Y" does not and is sent as text. The command form takes the text as it is in both cases.
  bool whole = false;
  const int line = about.toInt(&whole);
  return EditSketch(QStringLiteral("Mirror"),
                    {QStringLiteral("--mirror"), SketchEditIds(mirrored), QStringLiteral("--about"), about},
                    QJsonObject{{QStringLiteral("op"), QStringLiteral("sketch.mirror")},
                                {QStringLiteral("entities"), SketchEditIdArray(mirrored)},
                                {QStringLiteral("axis"), whole ? QJsonValue(line) : QJsonValue(about)}},
                    why, {});
}

bool SketchFamily::ImportDxfIntoSketch(QString& why) {
  if (!SketchOpen()) {
    why = QString::fromLatin1(kSketchEditNoSketch);
    return false;
  }
  const QString path =
      window.AskOpenFileName(QStringLiteral("Import DXF"), QString(), QStringLiteral("DXF drawings (*.dxf)"));
  // An empty path means the file dialog was cancelled, which is no refusal, so why stays unset.
  if (path.isEmpty()) return true;
  return ImportDxfFile(path, why);
}

// The import without its dialog. The path is checked here because it need not have come from a
// file dialog.
bool SketchFamily::ImportDxfFile(const QString& path, QString& why) {
  if (!SketchOpen()) {
    why = QString::fromLatin1(kSketchEditNoSketch);
    return false;
  }
  if (!QFileInfo(path).isFile()) {
    why = QStringLiteral("%1 is not on disk.").arg(path);
    return false;
  }
  // The copied drawing's name reaches the engine as an operand, never as an option.
  QString operand;
  if (!Engine::Operand(QFileInfo(path).fileName(), operand, why)) return false;
  // The empty op limits this to a sketch on a plane. The path is passed as a file to copy, while
  // the arguments carry only the bare name it has inside the scratch folder.
  return EditSketch(QStringLiteral("Import DXF"), {QStringLiteral("--import"), operand}, QJsonObject(), why, {path});
}
