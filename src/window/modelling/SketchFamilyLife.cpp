// Entering and leaving sketch mode: a new sketch on a main plane, a sketch on the
// picked face, closing, finishing and cancelling with their questions, keeping the
// sketch as the next extrusion's profile, and a pad or pocket on the face.

#include "window/documents/ProjectFamily.h"
#include "window/modelling/SketchFamily.h"

#include "commands/Feedback.h"
#include "commands/PlainText.h"
#include "commands/ToolRow.h"
#include "common/Figures.h"
#include "common/HandId.h"
#include "common/Sidecar.h"
#include "engine/Engine.h"
#include "project/History.h"
#include "project/OutlinerPanel.h"
#include "projectfiles/Project.h"
#include "projectfiles/SketchFile.h"
#include "sketch/SketchPanel.h"
#include "viewport/ViewportWidget.h"
#include "window/OneLayoutPass.h"
#include "window/PartOnSession.h"
#include "window/part/PartSessionFamily.h"
#include "window/part/TimelineFamily.h"
#include "window/chrome/ToolbarFamily.h"
#include "window/modelling/SketchContext.h"
#include "window/WindowEvents.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDockWidget>
#include <QFileInfo>
#include <QJsonDocument>
#include <QMainWindow>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTimer>

#include <cmath>
#include <memory>
#include <utility>

namespace {

QString SketchLifePlural(qsizetype n) { return n == 1 ? QString() : QStringLiteral("s"); }

const char* const kSketchLifeNoKernel = "no part is open for editing in this window";
const char* const kSketchLifeNoPart = "No part is open. Start one with File > New Part (Ctrl+N), then Create Sketch.";
const char* const kSketchLifeEmpty = "The sketch is empty. Draw a closed profile first.";

// A sketch begun in a project with no part open, from the start page, is the first
// profile of a part: Extrude opens that part empty and extrudes the sketch on it through
// its panel, where the height is set, as on any part. Nothing is made before OK.
bool SketchLifeWantsAPart(SketchContext& window, const SketchFamily& family) {
  return (!window.Session() || !window.Session()->alive) && !family.PartStoppedOnItsTab() &&
         !window.ProjectRoot().isEmpty() &&
         family.SketchOpen() && !window.Viewport()->SketchNow().onFace &&
         !window.Viewport()->SketchNow().entities.empty();
}

// Why the part session cannot take a face sketch's request; empty when it can.
QString SketchLifeWhyNoKernel(const EngineSession* session) {
  if (!session) return QString::fromLatin1(kSketchLifeNoKernel);
  if (!session->alive) return session->reason.isEmpty() ? QString::fromLatin1(kSketchLifeNoKernel) : session->reason;
  return QString();
}

// Exact comparison, a NaN counting as a difference.
bool SketchLifeSameNumber(double a, double b) { return !std::isnan(a) && !std::isnan(b) && a == b; }

}  // namespace

int SketchFamily::AskUnsavedSketch() {
  if (!SketchOpen() || window.Viewport()->SketchNow().entities.empty() || !featureMade.isEmpty() ||
      !SketchUnsaved())
    return -1;
  // One question at a time: a second ask while it is open counts as Cancel.
  if (sketchAsking) return 2;
  const QScopedValueRollback<bool> asking(sketchAsking, true);
  const SketchDoc& doc = window.Viewport()->SketchNow();
  const qsizetype entities = qsizetype(doc.entities.size());
  const qsizetype constraints = qsizetype(doc.constraints.size());
  QMessageBox box(&window.Host());
  box.setWindowTitle(QStringLiteral("Unsaved Sketch"));
  box.setText(QStringLiteral("Unsaved work in this sketch"));
  box.setInformativeText(QStringLiteral("%1 piece%2 of geometry and %3 constraint%4 are on screen and nowhere else.%5")
                             .arg(QString::number(entities), SketchLifePlural(entities), QString::number(constraints),
                                  SketchLifePlural(constraints), QString()));
  QPushButton* save = box.addButton(QStringLiteral("Save Sketch"), QMessageBox::AcceptRole);
  HandId(save, QStringLiteral("sketch.finish.save"));
  QPushButton* discard = box.addButton(QStringLiteral("Discard"), QMessageBox::DestructiveRole);
  HandId(discard, QStringLiteral("sketch.finish.discard"));
  QAbstractButton* cancel = box.addButton(QMessageBox::Cancel);
  HandId(cancel, QStringLiteral("sketch.finish.cancel"));
  box.setDefaultButton(save);
  box.exec();
  if (box.clickedButton() == discard) {
    DropSketchActs();
    return 1;
  }
  if (box.clickedButton() != save) return 2;
  QString reason;
  if (!SaveSketch(reason)) window.SayRefused(QStringLiteral("Save Sketch"), reason);
  return 0;
}

bool SketchFamily::NewSketch(const QString& plane, QString& reason) {
  SketchPlane named = SketchPlane::XY;
  if (!SketchDoc::PlaneNamed(plane.toStdString(), named)) {
    reason = QStringLiteral("Plane %1 not found. Pick XY, XZ or YZ.").arg(plane);
    return false;
  }
  if (!window.Viewport()) {
    reason = QStringLiteral("there is no viewport in this window to draw a sketch in");
    return false;
  }
  // Drawn work that no save holds is not replaced without asking.
  const int unsaved = AskUnsavedSketch();
  if (unsaved == 0 || unsaved == 2) {
    reason = QStringLiteral("the sketch on screen holds work no save has written, so no new sketch was started");
    return false;
  }
  StartPlaneSketch(named, QString());
  sketchStartPending = true;
  sketchStartPlane = named;
  sketchStartedAt = QDateTime::currentDateTime();
  return true;
}

void SketchFamily::StartPlaneSketch(SketchPlane named, const QString& name) {
  window.Viewport()->KeepViewForSketch();
  window.Viewport()->StartSketch(named);
  window.Viewport()->SetSketchTool(SketchTool::Line);
  window.Viewport()->FrameSketchView();
  sketchBaseline = window.Viewport()->SketchNow();
  sketchAtEntry = sketchBaseline;
  sketchActs.clear();
  sketchStartPending = false;
  sketchSavedHeld = false;
  if (sketchPanel && !name.isEmpty()) {
    sketchPanel->SetName(name);
  } else if (sketchPanel) {
    // The name the model tree gives the profile once it is extruded, with a part open or
    // not, so that the sketch panel, the Extrude dialog and the tree say one name.
    const QString base = NextSketchName();
    QString candidate = base;
    if (!window.ProjectRoot().isEmpty()) {
      const QDir folder(window.ProjectRoot());
      for (int i = 2; i <= 999; ++i) {
        if (!QFileInfo::exists(folder.filePath(candidate + QStringLiteral(".sketch.json"))) &&
            !QFileInfo::exists(folder.filePath(candidate + QStringLiteral(".cadsketch.json"))))
          break;
        candidate = base + QString::number(i);
      }
    }
    sketchPanel->SetName(candidate);
  }
  sketchSolverNote.clear();
  sketchWrotePath.clear();
  sketchStepPath.clear();
  sketchVolumeMm3 = -1;
  sketchFilePath.clear();

  BringSketchForward();
  window.SayEngine(QStringLiteral("%1 on %2")
                       .arg(sketchPanel ? sketchPanel->WantedName() : QStringLiteral("Sketch"),
                            QString::fromStdString(SketchDoc::PlaneName(named))),
                   false);
  NoteSketch();
  window.toolbar().NoteMainToolbar();
}

void SketchFamily::RecordSketchStarted(SketchPlane plane) {
  History* history = window.TheHistory();
  if (!history) return;
  const QString name = sketchPanel ? sketchPanel->WantedName() : QString();
  const QString shown = name.isEmpty() ? QStringLiteral("Sketch") : name;
  const QPointer<SketchFamily> self(this);
  // The name the sketch had when it was taken back is the one it comes back with.
  const auto named = std::make_shared<QString>(name);
  history->Did(QStringLiteral("Create %1").arg(shown),
               QStringLiteral("%1 was started on the %2 plane")
                   .arg(shown, QString::fromStdString(SketchDoc::PlaneName(plane))),
               [self, named] { return !self || self->UndoSketchStarted(*named); },
               [self, plane, named] { return !self || self->RedoSketchStarted(plane, *named); },
               window.ActsOnDocumentInFront(), std::exchange(sketchStartedAt, QDateTime()));
  // Cancelled, or left with nothing drawn, the sketch takes this act with it as well.
  if (!history->acts.isEmpty()) sketchActs << history->acts.last().id;
}

bool SketchFamily::UndoSketchStarted(QString& name) {
  if (SketchOpen()) {
    // Only a sketch with nothing left in it is taken off the screen: drawn work stays, and
    // so does the act.
    if (!window.Viewport()->SketchNow().entities.empty()) return false;
    if (sketchPanel && !sketchPanel->WantedName().isEmpty()) name = sketchPanel->WantedName();
    CloseSketch();
    return true;
  }
  // Finished, then emptied by Undo: no profile stands, and now no sketch either. A
  // finished sketch that still holds a profile is left as it is.
  if (keptProfile.isEmpty() && !keptEmptiedName.isEmpty()) {
    name = std::exchange(keptEmptiedName, QString());
    NoteKeptProfile();
    window.MarkChanged();
  }
  return true;
}

bool SketchFamily::RedoSketchStarted(SketchPlane plane, const QString& name) {
  // Another sketch on screen keeps its place; the act stays taken back.
  if (SketchOpen() || !window.Viewport()) return false;
  StartPlaneSketch(plane, name);
  return true;
}

bool SketchFamily::SketchOnPickedFace(QString& reason) {
  reason = SketchLifeWhyNoKernel(window.Session());
  if (!reason.isEmpty()) return false;
  const int face = window.Viewport() ? window.Viewport()->LitFace() : -1;
  if (face <= 0 && window.PickedVertex() <= 0) {
    reason = ToolRow::WhyNoSketchFace();
    return false;
  }
  QString token = TokenOfFace(window.Subshapes(), face);
  if (window.PickedVertex() > 0)
    for (const PartSubshape& s : window.Subshapes())
      if (s.kind == QLatin1String("vertex") && s.index == window.PickedVertex()) token = s.token;
  if (token.isEmpty()) {
    reason = QStringLiteral("the faces of this part are still being read, so face %1 has no name to sketch on; pick "
                            "it again in a moment")
                 .arg(face);
    return false;
  }
  const QString name = NextSketchName();
  featureMade.clear();
  featureSaid.clear();
  sketchFaceRefusal.clear();
  sketchFaceRefused.clear();
  AskSketchOpen(QJsonObject{{QStringLiteral("op"), QStringLiteral("part.sketch")},
                            {QStringLiteral("how"), QStringLiteral("open")},
                            {QStringLiteral("face"), token},
                            {QStringLiteral("sketch"), name}},
                token, name);
  return true;
}

void SketchFamily::CloseSketch() {
  if (!SketchOpen()) return;
  const QPointer<QWidget> keysWith = QApplication::focusWidget();
  sketchStartPending = false;
  const QSize kept = window.Host().size();
  const SketchDoc& doc = window.Viewport()->SketchNow();
  if (doc.onFace && window.Session() && window.Session()->alive && !doc.partSketchName.empty())
    window.Session()->Ask(QJsonObject{{QStringLiteral("op"), QStringLiteral("part.sketch")},
                                      {QStringLiteral("how"), QStringLiteral("close")},
                                      {QStringLiteral("sketch"), QString::fromStdString(doc.partSketchName)}},
                          [](const EngineSession::Answer&) {});
  CloseSketchDoor(DoorDelete::Later);
  featureMade.clear();
  featureSaid.clear();
  window.Viewport()->StopSketch();
  if (sketchDock) sketchDock->hide();
  if (!window.Viewport()->RestoreViewAfterSketch()) window.Viewport()->FrameAll();
  if (QAction* close = window.MenuItem(QStringLiteral("Close Sketch"))) close->setEnabled(false);
  window.SayEngine(QStringLiteral("Sketch closed"), false);
  window.toolbar().NoteMainToolbar();
  NoteSketch();
  // A sketch kept for the next extrusion is work no file holds yet: the tab and the
  // title are marked again now that it is no longer the sketch on screen.
  window.MarkChanged();
  HoldWindowSize(kept);
  // The keys go back to the view the sketch was drawn in: the Finish button or a sketch
  // row that held them has gone, and the next in Qt's chain, the navigation box, would
  // take them and turn typed keys into a change of navigation.
  if (ViewportWidget* view = window.Viewport(); view && QApplication::focusWidget() != keysWith.data())
    view->setFocus(Qt::OtherFocusReason);
}

void SketchFamily::FinishSketch(bool keep) {
  if (!SketchOpen()) return;
  if (window.Session() && window.Session()->alive) {
    QString reason;
    if (window.Viewport()->SketchNow().entities.empty() || KeepSketchAsProfile(reason)) {
      CloseSketch();
      return;
    }
  }
  // A sketch begun where no part is open, the start page's Sketch a Part, is the first
  // profile of a part: finishing it opens that part, empty, with the sketch kept for
  // Extrude, as on any part. Saved to a file of its own and closed, it would leave
  // nothing on screen of what was drawn.
  if (keep && SketchLifeWantsAPart(window, *this)) {
    QString reason;
    if (KeepSketchOnANewPart(reason)) return;
    if (!SketchOpen()) {
      window.SayRefused(QStringLiteral("Finish Sketch"), reason);
      return;
    }
  }
  // Finish keeps what was drawn: work no save holds is saved as a profile, and once that
  // save is written the sketch closes, or stays with a part whose session stopped as
  // the profile Extrude takes. Its pad is left out whatever the panel's
  // Extrude on Save says: finishing makes no body and opens no part (the part session
  // may have stopped under the person's hands); Extrude and the panel's Pad do that.
  // The question is left for leaving a sketch some other way, and for a sketch that
  // cannot be saved here.
  if (keep && !window.Viewport()->SketchNow().entities.empty() && featureMade.isEmpty() && SketchUnsaved() &&
      !window.ProjectRoot().isEmpty()) {
    QString reason;
    const SketchSolid profileOnly{false, sketchPanel ? sketchPanel->PadMm() : SketchSolid{}.heightMm};
    if (SaveSketchWith(profileOnly, reason)) {
      const QPointer<SketchFamily> self(this);
      connect(&window.Events(), &WindowEvents::ProjectLoaded, this,
          [self] {
            if (!self || !self->SketchOpen() || self->SketchUnsaved() || self->sketchWrotePath.isEmpty()) return;
            if (QString reason; self->PartStoppedOnItsTab() && self->KeepSketchAsProfile(reason, true)) return;
            self->CloseSketch();
          },
          Qt::SingleShotConnection);
      return;
    }
    window.SayRefused(QStringLiteral("Finish Sketch"), reason);
  }
  // The part's tab is still open: the sketch is its profile, and Extrude brings the
  // session back when it is pressed.
  if (PartStoppedOnItsTab() && !window.Viewport()->SketchNow().entities.empty()) {
    QString reason;
    if (KeepSketchAsProfile(reason, true)) return;
  }
  const int answer = AskUnsavedSketch();
  if (answer == 0 || answer == 2) return;
  CloseSketch();
}

void SketchFamily::CancelSketch() {
  if (!SketchOpen()) return;
  if (SketchChangedSinceEntry()) {
    QString name = sketchPanel ? sketchPanel->WantedName() : QString();
    if (name.isEmpty()) name = QStringLiteral("the sketch");
    QMessageBox box(&window.Host());
    box.setWindowTitle(QStringLiteral("Cancel Sketch"));
    box.setText(QStringLiteral("Discard changes to %1?").arg(name));
    box.setTextFormat(Qt::PlainText);
    QPushButton* discard = box.addButton(QStringLiteral("Discard"), QMessageBox::DestructiveRole);
    HandId(discard, QStringLiteral("sketch.cancel.discard"));
    QPushButton* keep = box.addButton(QStringLiteral("Keep Editing"), QMessageBox::RejectRole);
    HandId(keep, QStringLiteral("sketch.cancel.keep"));
    box.setDefaultButton(keep);
    if (sketchAsking) return;
    const QScopedValueRollback<bool> asking(sketchAsking, true);
    box.exec();
    if (box.clickedButton() != discard) return;
  }
  DropSketchActs();
  CloseSketch();
}

void SketchFamily::DropSketchActs() {
  History* history = window.TheHistory();
  const QList<quint64> drawn = std::exchange(sketchActs, {});
  if (!history) return;
  // Only the run of them that nothing else came after: an act recorded meanwhile (the
  // listing a Save Sketch made) keeps its place, and so does what was drawn before it.
  qsizetype newest = 0;
  while (newest < history->acts.size() && drawn.contains(history->acts.at(history->acts.size() - 1 - newest).id))
    ++newest;
  history->DropNewest(newest);
}

void SketchFamily::EscapeSketch() {
  if (!SketchOpen()) return;
  if (window.Viewport()->SketchNow().entities.empty())
    CancelSketch();
  else
    FinishSketch();
}

bool SketchFamily::KeepSketchAsProfile(QString& reason, bool withoutPart) {
  if (!SketchOpen()) {
    reason = QStringLiteral("No sketch is open.");
    return false;
  }
  if (!withoutPart && (!window.Session() || !window.Session()->alive)) {
    reason = QString::fromLatin1(kSketchLifeNoPart);
    return false;
  }
  const SketchDoc& doc = window.Viewport()->SketchNow();
  if (doc.entities.empty()) {
    reason = QString::fromLatin1(kSketchLifeEmpty);
    return false;
  }
  const QString name = sketchPanel ? sketchPanel->WantedName() : NextSketchName();
  keptProfile = ProfileOfSketch(doc, name);
  keptProfileName = name;
  // A sketch finished as its last save wrote it is held by that file; otherwise only this
  // window holds it until it is saved.
  keptProfileFile = !doc.onFace && !SketchUnsaved() && !sketchFilePath.isEmpty() ? sketchFilePath : QString();
  keptProfileOnFace = doc.onFace;
  keptProfilePlace =
      doc.onFace ? SubshapeNamed(window.Subshapes(), QString::fromStdString(doc.faceToken))
                 : QStringLiteral("%1 plane").arg(QString::fromStdString(SketchDoc::PlaneName(doc.plane)));
  window.Viewport()->KeepFinishedSketch(doc);
  CloseSketch();
  // The view from before the sketch was framed on the part without it: a sketch drawn
  // past the part's edge, or on an empty part, would stand tiny or off screen there.
  window.Viewport()->FrameAll();
  NoteKeptProfile();
  window.SayEngine(QStringLiteral("%1 finished").arg(name), false);
  return true;
}

bool SketchFamily::KeepSavedSketch(const QString& path, QString& why) {
  if (!keptProfile.isEmpty() || SketchOpen() || !window.Viewport()) return true;
  QByteArray bytes;
  QString error;
  if (!Sidecar::ReadCapped(path, bytes, error)) {
    why = QStringLiteral("%1 would not open: %2").arg(QFileInfo(path).fileName(), error);
    return false;
  }
  QJsonParseError parsed{};
  const QJsonDocument document = QJsonDocument::fromJson(bytes, &parsed);
  SketchDoc doc;
  QString name;
  SketchSolid solid;
  if (!document.isObject()) {
    why = QStringLiteral("%1 did not read as a sketch: %2").arg(QFileInfo(path).fileName(), parsed.errorString());
    return false;
  }
  if (!SketchFromJson(document.object(), doc, name, solid, why)) return false;
  // Only a sketch on a main plane is saved as a file of its own; one with nothing drawn
  // has no profile to keep.
  if (doc.onFace || doc.entities.empty()) return true;
  if (name.isEmpty()) name = QFileInfo(path).fileName().section(u'.', 0, 0);
  QJsonObject profile = SketchToJson(doc, name, SketchSolid{});
  profile.remove(QStringLiteral("solid"));
  profile.remove(QStringLiteral("name"));
  profile.remove(QStringLiteral("constraints"));
  keptProfile = profile;
  keptProfileName = name;
  keptProfileFile = path;
  keptProfileOnFace = false;
  keptProfilePlace = QStringLiteral("%1 plane").arg(QString::fromStdString(SketchDoc::PlaneName(doc.plane)));
  window.Viewport()->KeepFinishedSketch(doc);
  NoteKeptProfile();
  NoteSketch();
  return true;
}

QJsonObject SketchFamily::ProfileOfSketch(const SketchDoc& doc, const QString& name) const {
  QJsonObject profile = SketchToJson(doc, name, SketchSolid{});
  profile.remove(QStringLiteral("solid"));
  profile.remove(QStringLiteral("name"));
  profile.remove(QStringLiteral("constraints"));
  if (doc.onFace) profile.insert(QStringLiteral("plane"), PadPlaneOfFrame(doc.frame));
  return profile;
}

void SketchFamily::RestoreFinishedSketch(const SketchDoc& doc, const QString& name) {
  // A sketch with nothing left in it is no profile to extrude.
  keptProfile = doc.entities.empty() ? QJsonObject() : ProfileOfSketch(doc, name);
  keptProfileName = doc.entities.empty() ? QString() : name;
  keptEmptiedName = doc.entities.empty() ? name : QString();
  // What it holds now is no longer what its file holds.
  keptProfileFile.clear();
  window.Viewport()->KeepFinishedSketch(doc);
  NoteKeptProfile();
  window.MarkChanged();
  NoteSketch();
}

void SketchFamily::NoteKeptProfile() {
  if (!keptProfile.isEmpty()) keptEmptiedName.clear();
  if (window.Viewport()) window.Viewport()->ShowFinishedSketch(!keptProfile.isEmpty());
  if (auto* tree = qobject_cast<OutlinerPanel*>(window.ModelTree())) tree->ShowKeptSketch(KeptSketchListed());
  window.timeline().NoteTimeline();
}

QString SketchFamily::KeptSketchListed() const {
  return keptProfile.isEmpty() || window.KeptProfileInHand() ? QString() : keptProfileName;
}


bool SketchFamily::ExtrudeFromSketch(bool cut, QString& why) {
  if (!cut && SketchLifeWantsAPart(window, *this) && !KeepSketchOnANewPart(why)) return false;
  if (PartStoppedOnItsTab()) {
    // Kept first, as the tab's own profile: the part comes back on the same tab, and the
    // sketch with it.
    if (SketchOpen() && !KeepSketchAsProfile(why, true)) return false;
    const SketchDoc drawn = window.Viewport()->FinishedSketch();
    const bool built = !window.PartInHand().spec.isEmpty();
    if (!window.StartStoppedPartAgain()) {
      why = window.Session() && !window.Session()->reason.isEmpty() ? window.Session()->reason
                                                                    : QString::fromLatin1(kSketchLifeNoPart);
      return false;
    }
    window.Viewport()->KeepFinishedSketch(drawn);
    NoteKeptProfile();
    if (built) {
      // The extrusion is added to the part as it stood, so its panel opens once the
      // session has built that part again. Another load can end first (the save of the
      // sketch just finished, on a busy machine): a panel opened then would stand on the
      // empty part and make the new body the whole of it.
      const QPointer<SketchFamily> self(this);
      const QPointer<EngineSession> restarted(window.Session());
      const auto waiting = std::make_shared<QMetaObject::Connection>();
      *waiting = connect(&window.Events(), &WindowEvents::ProjectLoaded, this, [self, restarted, waiting, cut, drawn] {
        if (!self) return;
        const bool ours = restarted && self->window.Session() == restarted;
        if (ours && self->window.PartInHand().loading) return;
        disconnect(*waiting);
        // The tab went on without it (an undo, another part in front), or the part did
        // not come back, which its load has said.
        if (!ours || self->window.PartInHand().spec.isEmpty()) return;
        if (!self->window.Viewport()->FinishedSketchShown()) self->window.Viewport()->KeepFinishedSketch(drawn);
        self->NoteKeptProfile();
        QString refused;
        if (!self->window.ExtrudeSketch(refused, cut, QString(), QString()))
          self->window.SayRefused(QStringLiteral("Extrude"), refused);
      });
      return true;
    }
  }
  // Leaving the sketch brings the timeline back under the view as the task panel opens
  // beside it: the middle is laid out once for both.
  const OneLayoutPass once(window.CentreLayout());
  if (SketchOpen() && !KeepSketchAsProfile(why)) return false;
  return window.ExtrudeSketch(why, cut, QString(), QString());
}

bool SketchFamily::KeepSketchOnANewPart(QString& why) {
  // The sketch is kept as the profile first: the new part's tab would otherwise finish
  // it, asking about work that is about to be kept.
  if (!KeepSketchAsProfile(why, true)) return false;
  const SketchDoc drawn = window.Viewport()->FinishedSketch();
  window.OpenEmptyPartInProject();
  if (!window.Session() || !window.Session()->alive) {
    why = window.Session() && !window.Session()->reason.isEmpty() ? window.Session()->reason
                                                                  : QString::fromLatin1(kSketchLifeNoPart);
    return false;
  }
  window.Viewport()->KeepFinishedSketch(drawn);
  NoteKeptProfile();
  return true;
}

bool SketchFamily::PartStoppedOnItsTab() const {
  return PartStartsAgainOnItsTab(window.Session(), window.PartInHand());
}

QString SketchFamily::WhyNoExtrudeFromSketch(bool cut) const {
  if (!cut && SketchLifeWantsAPart(window, *this)) return QString();
  if ((!window.Session() || !window.Session()->alive) && !PartStoppedOnItsTab()) {
    const QString stopped = PartStoppedSaid(window.Session(), window.PartInHand());
    return stopped.isEmpty() ? QString::fromLatin1(kSketchLifeNoPart) : stopped;
  }
  if (SketchOpen() && window.Viewport()->SketchNow().entities.empty())
    return QString::fromLatin1(kSketchLifeEmpty);
  if (!SketchOpen() && keptProfile.isEmpty())
    return QStringLiteral("No sketch to extrude. Draw a closed profile with Create Sketch first.");
  return QString();
}

bool SketchFamily::PadPickedSketch(const QString& how, double depthMm, QString& reason) {
  const bool open = SketchOpen();
  if (open && !window.Viewport()->SketchNow().onFace && how == QLatin1String("pad")) {
    if (sketchPanel) sketchPanel->SetPadForSave(true);
    return SaveSketch(reason);
  }
  if (!open || !window.Viewport()->SketchNow().onFace) {
    reason = QStringLiteral("No sketch on a face. Open a sketch on a face first.");
    return false;
  }
  reason = SketchLifeWhyNoKernel(window.Session());
  if (!reason.isEmpty()) return false;
  if (sketchSolving || window.Viewport()->SketchWasTouched() ||
      (sketchSolveTimer && sketchSolveTimer->isActive())) {
    reason = QStringLiteral("Solving sketch...");
    return false;
  }
  if (sketchSessionEntities.isEmpty()) {
    reason = QStringLiteral("Sketch not solved. Solve the sketch first.");
    return false;
  }
  featureRunning = true;
  featureMade.clear();
  featureSaid.clear();
  NoteSketch();
  QJsonObject request{
      {QStringLiteral("op"), QStringLiteral("part.sketch")},
      {QStringLiteral("how"), how},
      {QStringLiteral("sketch"), QString::fromStdString(window.Viewport()->SketchNow().partSketchName)},
      {QStringLiteral("entities"), sketchSessionEntities},
      {QStringLiteral("depthMm"), depthMm}};
  if (sketchPanel && sketchPanel->ReverseWanted()) request.insert(QStringLiteral("reversed"), true);
  if (sketchPanel && sketchPanel->SymmetricWanted()) request.insert(QStringLiteral("symmetric"), true);
  const QPointer<SketchFamily> self(this);
  window.Session()->Ask(request, [self, how](const EngineSession::Answer& answer) {
    if (!self) return;
    SketchFamily* w = self;
    w->featureRunning = false;
    if (!answer.done) {
      w->featureSaid = answer.reason;
      const QString reworded = PlainText::ForPerson(answer.reason, true);
      if (reworded != answer.reason)
        Feedback::For(&w->window.Host())->Note(Feedback::Warning, reworded, answer.reason);
      w->window.TookHandRefusal(reworded);
      w->NoteSketch();
      return;
    }
    const QJsonObject& done = answer.answer;
    w->window.TookHandAnswer(done, true);
    const QJsonObject measured = done.value(QLatin1String("measured")).toObject();
    const QString made =
        QStringLiteral("%1 %2 deep: %3 in %4, %5, %6")
            .arg(how,
                 FigureAt(done.value(QLatin1String("depthMm")).toDouble(), QStringLiteral("mm"), 3,
                          Figures::Zeros::Trim),
                 Figure(measured.value(QLatin1String("volumeMm3")).toDouble(), QStringLiteral("mm3"), 4),
                 Count(measured.value(QLatin1String("solids")).toInteger(), QStringLiteral("solid"), QString()),
                 Count(done.value(QLatin1String("faces")).toInteger(), QStringLiteral("face"), QString()),
                 Count(done.value(QLatin1String("nodes")).toInteger(), QStringLiteral("node"), QString()));
    w->featureMade = made;
    w->window.SayEngine(made, false);
    if (w->SketchOpen()) {
      w->CloseSketch();
      w->featureMade = made;
      w->window.SayEngine(made, false);
    }
    w->NoteSketch();
    w->window.AskPartPreview({});
    w->window.AskPartSpec([w] { w->window.ShowHandInPanels(); });
  });
  return true;
}

bool SketchFamily::SketchChangedSinceEntry() const {
  if (!SketchOpen()) return false;
  const SketchDoc& now = window.Viewport()->SketchNow();
  if (now.entities.size() != sketchAtEntry.entities.size() ||
      now.constraints.size() != sketchAtEntry.constraints.size())
    return true;
  for (size_t i = 0; i < now.entities.size(); ++i) {
    const SketchEntity& a = now.entities[i];
    const SketchEntity& b = sketchAtEntry.entities[i];
    if (a.kind != b.kind || !SketchLifeSameNumber(a.from.u, b.from.u) || !SketchLifeSameNumber(a.from.v, b.from.v) ||
        !SketchLifeSameNumber(a.to.u, b.to.u) || !SketchLifeSameNumber(a.to.v, b.to.v) ||
        !SketchLifeSameNumber(a.radius, b.radius))
      return true;
  }
  return false;
}
