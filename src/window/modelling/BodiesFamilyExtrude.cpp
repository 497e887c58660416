// The Extrude command: what it checks before anything opens, the Extrude dialog in the
// Tasks panel, the live preview of the extrusion on the part session, and what OK and
// Cancel leave behind. The pad node and the candidate spec are the dialog's own.

#include "window/modelling/BodiesFamily.h"
#include "window/modelling/BodiesContext.h"
#include "window/modelling/DirectFamily.h"
#include "window/documents/DocumentsFamily.h"
#include "window/PartOnSession.h"
#include "window/part/HandChainFamily.h"
#include "window/part/PartSessionFamily.h"
#include "window/modelling/SketchFamily.h"
#include "window/part/StepsFamily.h"
#include "window/part/TasksFamily.h"
#include "window/WindowEvents.h"
#include "window/chrome/ToolRowsFamily.h"

#include "engine/EngineSession.h"
#include "forms/ExtrudeDialog.h"
#include "project/OutlinerPanel.h"
#include "viewport/ViewportWidget.h"

#include <QMainWindow>
#include <QPointer>
#include <QTimer>
#include <QTreeWidget>

#include <memory>

namespace {

const QString kExtrudeNoPart =
    QStringLiteral("No part is open. Start one with File > New Part (Ctrl+N), then Create Sketch.");
const QString kExtrudeFileToView = QStringLiteral(
    "Extrude adds to a part being modelled, and what is open here is a file to view. Start one "
    "with File > New Part (Ctrl+N), then Create Sketch.");
const QString kExtrudeNotAPad = QStringLiteral("That step is not an extrusion.");
const QString kExtrudeNothing = QStringLiteral(
    "Select a flat face of the part, or draw a closed profile with Create Sketch and press Finish "
    "Sketch, then press Extrude.");
const QString kExtrudeOrDraw =
    QStringLiteral(" Or draw a closed profile with Create Sketch and press Finish Sketch.");
const QString kExtrudeCutOfAFace =
    QStringLiteral("Extruded Cut needs a profile to cut with; a picked face is pushed in with Push/Pull.");

// The kind of the node above the one at address; empty when the address has no parent.
QString ExtrudeParentKind(const QJsonObject& spec, const QString& address) {
  const qsizetype cut = address.lastIndexOf(QLatin1Char('.'));
  if (cut <= 0) return QString();
  return NodeAt(spec, address.left(cut)).value(QLatin1String("kind")).toString();
}

// True when a node at or under value carries profile as its sketch.
bool ExtrudeProfileIn(const QJsonValue& value, const QJsonObject& profile) {
  if (!value.isObject()) return false;
  const QJsonObject node = value.toObject();
  if (node.value(QLatin1String("sketch")).toObject() == profile) return true;
  for (auto it = node.begin(); it != node.end(); ++it)
    if (ExtrudeProfileIn(it.value(), profile)) return true;
  return false;
}

// Empties the kept profile for the load just asked.
void ExtrudeSpendKeptProfile(BodiesContext& w) {
  const QJsonObject profile = w.sketch().keptProfile;
  const QString name = w.sketch().keptProfileName;
  w.sketch().keptProfile = QJsonObject();
  w.sketch().keptProfileName.clear();
  w.sketch().NoteKeptProfile();
  // The profile is used up by the load that carries it. When the session refuses that
  // load (an open outline, say), the part does not hold it, and the sketch the person
  // drew comes back as the kept profile rather than being lost.
  const QPointer<EngineSession> asked(w.Session());
  auto once = std::make_shared<QMetaObject::Connection>();
  BodiesContext* window = &w;
  *once = QObject::connect(&w.Events(), &WindowEvents::ProjectLoaded, &w.Host(), [window, once, asked, profile, name] {
    QObject::disconnect(*once);
    if (window->Session() != asked || !window->sketch().keptProfile.isEmpty()) return;
    if (ExtrudeProfileIn(window->PartInHand().spec.value(QLatin1String("solid")), profile)) return;
    window->sketch().keptProfile = profile;
    window->sketch().keptProfileName = name;
    window->sketch().NoteKeptProfile();
    window->sketch().NoteSketch();
  });
}

// The sketch kept as the profile of the next extrusion, as it stood when an extrusion
// took it: an undo of that extrusion gives it back.
struct ExtrudeKeptSketch {
  QJsonObject profile;
  QString name;
  QString place;
  bool onFace = false;
  QString file;
  SketchDoc drawn;
};

ExtrudeKeptSketch ExtrudeKeptNow(BodiesContext& w) {
  ExtrudeKeptSketch kept;
  kept.profile = w.sketch().keptProfile;
  kept.name = w.sketch().keptProfileName;
  kept.place = w.sketch().keptProfilePlace;
  kept.onFace = w.sketch().keptProfileOnFace;
  kept.file = w.sketch().keptProfileFile;
  if (w.Viewport()) kept.drawn = w.Viewport()->FinishedSketch();
  return kept;
}

// The sketch an extrusion took, kept as the profile once more, in the tree, the view and
// the timeline, where its own steps act on it again.
void ExtrudeGiveSketchBack(BodiesContext& w, const ExtrudeKeptSketch* sketch) {
  if (sketch && !sketch->profile.isEmpty()) {
    SketchFamily& family = w.sketch();
    family.keptProfile = sketch->profile;
    family.keptProfileName = sketch->name;
    family.keptProfilePlace = sketch->place;
    family.keptProfileOnFace = sketch->onFace;
    family.keptProfileFile = sketch->file;
    if (w.Viewport()) w.Viewport()->KeepFinishedSketch(sketch->drawn);
  }
  w.sketch().NoteKeptProfile();
  w.sketch().NoteSketch();
  // A sketch given back that no file holds is the tab's unsaved work: the tab says so.
  w.docs().NoteDocumentState();
}

// The tab's empty part back, as it was before the first body: the part session started
// again in its folder, nothing of the body drawn or listed, and the sketch the body was
// extruded from kept as the profile once more, in the tree, the view and the timeline.
// A part opened from its file keeps that file and its sketches, as the tab's part.
void ExtrudeBackToEmptyPart(BodiesContext& w, const QString& folder, const QString& name,
                            const ExtrudeKeptSketch* sketch) {
  const QString specFile = w.PartInHand().specFile;
  const QStringList sketches = w.PartInHand().sketches;
  w.docs().restartingPart = true;
  w.OpenEmptySessionOf(folder, name, specFile, sketches);
  w.docs().restartingPart = false;
  if (w.Viewport()) w.Viewport()->ClearParts();
  // Properties spoke of the body; an empty part has nothing of its own to show.
  if (QTreeWidget* properties = w.PropertiesTree()) properties->clear();
  w.NoteDetailsHead();
  ExtrudeGiveSketchBack(w, sketch);
}

// The sketch an extrusion took goes into the body again, as it went the first time. A
// redo is only offered while nothing was done since the undo, so the sketch kept under
// the body's name is the one it took, even where redone acts placed its pieces anew.
void ExtrudeTakeSketchAgain(BodiesContext& w, const ExtrudeKeptSketch& sketch) {
  const SketchFamily& kept = w.sketch();
  if (!sketch.profile.isEmpty() && !kept.keptProfile.isEmpty() &&
      (kept.keptProfile == sketch.profile || (!sketch.name.isEmpty() && kept.keptProfileName == sketch.name)))
    ExtrudeSpendKeptProfile(w);
  w.sketch().NoteSketch();
}

// Loads a first body. It is the first state of the part on its session, so no travel of
// the session takes it back: its step gives the tab its empty part back with the sketch
// it was extruded from, as Cancel does, and its redo extrudes that sketch again.
void ExtrudeLoadFirstBody(BodiesFamily* family, BodiesContext& w, const QJsonObject& body, const QString& folder,
                          const QString& name, const ExtrudeKeptSketch& sketch) {
  const QPointer<BodiesFamily> window(family);
  BodiesContext* at = &w;
  // Drawing the part puts its name on the info line; what was added is said once it is
  // drawn, by the name the tree and the timeline give it.
  const QString feature = OutlinerPanel::TimelineNameAt(body, QStringLiteral("solid"));
  const QString part = name.isEmpty() ? body.value(QLatin1String("name")).toString() : name;
  if (!feature.isEmpty() && !part.isEmpty()) w.SayAfterPreview(QStringLiteral("%1 added to %2").arg(feature, part));
  w.LoadPartSpec(body, true, [window, at, body, folder, name, sketch] {
    if (!window) return;
    // The session the step belongs to: each undo gives the tab a new one, and so does a
    // part started again after its session stopped.
    const auto owner = at->steps().SessionOfStep(at->Session());
    const auto ours = [at, owner, name](bool back, QString& why) {
      if (owner->session && at->Session() == owner->session) return true;
      why = owner->session
                ? QStringLiteral("%1 is not the part in front; bring its tab to the front first.").arg(name)
                : QStringLiteral("%1 is closed, so its edit cannot be %2.")
                      .arg(name, back ? QStringLiteral("taken back") : QStringLiteral("done again"));
      return false;
    };
    at->PushUserStep(
        QStringLiteral("Extrude"), true,
        [at, owner, ours, folder, name, sketch](QString& why) {
          if (!ours(true, why)) return false;
          at->steps().HandStepsReloadOn(
              [at, folder, name, &sketch] { ExtrudeBackToEmptyPart(*at, folder, name, &sketch); });
          owner->session = at->Session();
          return true;
        },
        [at, ours, body, sketch](QString& why) {
          if (!ours(false, why)) return false;
          at->KeepViewOnPreview();
          // Drawing the part loaded again puts its name on the info line: what was redone
          // is said once it is drawn.
          at->SayAfterPreview(QStringLiteral("Redo Extrude"));
          at->LoadPartSpec(body, true, {});
          ExtrudeTakeSketchAgain(*at, sketch);
          return true;
        });
  });
}

}  // namespace

bool BodiesFamily::KeptProfileInHand() const {
  SketchFamily& sketch = window.sketch();
  return !sketch.keptProfile.isEmpty() &&
         ExtrudeProfileIn(window.PartInHand().spec.value(QLatin1String("solid")), sketch.keptProfile);
}

void BodiesFamily::WireExtrude() {
  window.AddToolRowService(QStringLiteral("ExtrudeSketch"), [this](const QStringList& args, QString& why) {
    return ExtrudeSketch(why, args.value(0) == QLatin1String("true"), args.value(1), args.value(2));
  });
}

bool BodiesFamily::ExtrudeSketch(QString& reason, bool cut, const QString& address,
                               const QString& profileLabel) {
  const EngineSession* session = window.Session();
  ViewportWidget* viewport = window.Viewport();
  if (!session || !session->alive) {
    reason = PartStoppedSaid(session, window.PartInHand());
    if (reason.isEmpty()) reason = viewport && !viewport->PartNames().isEmpty() ? kExtrudeFileToView : kExtrudeNoPart;
    return false;
  }
  SketchFamily& sketch = window.sketch();
  PartOnSession& partInHand = window.PartInHand();
  const bool editing = !address.isEmpty();
  const QJsonObject spec = partInHand.spec;
  QJsonObject node;
  if (editing) {
    node = NodeAt(spec, address);
    if (node.value(QLatin1String("kind")).toString() != QLatin1String("pad")) {
      reason = kExtrudeNotAPad;
      return false;
    }
  } else if (sketch.keptProfile.isEmpty()) {
    const bool facePicked = viewport && viewport->LitFace() > 0;
    if (cut) {
      reason = facePicked ? kExtrudeCutOfAFace + kExtrudeOrDraw : kExtrudeNothing;
      return false;
    }
    QString whyNot;
    if (window.direct().CanPushPull(whyNot)) return window.direct().PushPullPickedFace(reason);
    reason = facePicked ? whyNot + kExtrudeOrDraw : kExtrudeNothing;
    return false;
  }

  ExtrudeOpening opening;
  opening.hasSolid = !spec.value(QLatin1String("solid")).toObject().isEmpty();
  opening.cutWanted = cut;
  opening.address = address;
  opening.profileLabel = editing ? profileLabel : sketch.keptProfileName;
  opening.support = editing ? QString() : sketch.keptProfilePlace;
  opening.node = node;
  opening.parentKind = editing ? ExtrudeParentKind(spec, address) : QString();
  opening.subshapes = partInHand.subshapes;

  ExtrudeSettings base;
  base.throughAllMm = ThroughAllLength(partInHand.lastAnswer);
  base.profile = editing ? node.value(QLatin1String("sketch")).toObject() : sketch.keptProfile;
  base.onFace = editing ? false : sketch.keptProfileOnFace;
  base.address = address;
  base.partName = partInHand.name.isEmpty() ? QStringLiteral("Part1") : partInHand.name;
  base.spec = spec;

  auto* dialog = new ExtrudeDialog(&window.Host(), opening);
  dialog->SetPreviewWaitMs(extrudePreviewWaitMs);
  if (viewport)
    connect(viewport, &ViewportWidget::FacePicked, dialog,
            [dialog](int face, int) { dialog->TakeFacePick(face); });

  const bool hasSolid = opening.hasSolid;
  // Shared by the preview and Cancel: a first body's preview replaced the empty part.
  const auto loadedForPreview = std::make_shared<bool>(false);
  const QString folder = partInHand.folder;
  const QString name = partInHand.name;
  QPointer<BodiesFamily> self(this);

  connect(dialog->previewTimer, &QTimer::timeout, dialog, [self, dialog, base, hasSolid, loadedForPreview] {
    if (!self) return;
    if (dialog->Extent() == ExtrudeExtent::UpToFace && !dialog->HasFace()) return;
    const QJsonObject candidate = ExtrudeCandidate(dialog->Settings(base));
    if (!hasSolid) {
      // A first body has no part to preview over: the candidate becomes the part.
      *loadedForPreview = true;
      self->firstBodyOnTrial = true;
      self->window.SetFrameOnPreview(true);
      self->window.LoadPartSpec(candidate, true, {});
      return;
    }
    self->window.tasks().PreviewCandidate(candidate, 0);
  });

  const QPointer<ExtrudeDialog> guarded(dialog);
  const auto accepted = [self, guarded, base, editing, hasSolid, folder, name] {
    if (!self || !guarded) return;
    self->firstBodyOnTrial = false;
    BodiesContext& window = self->window;
    // A preview still waiting would be sent after the load and draw over its result.
    guarded->previewTimer->stop();
    const QJsonObject candidate = ExtrudeCandidate(guarded->Settings(base));
    window.SetFrameOnPreview(true);
    if (hasSolid) {
      window.HandStepTitle() = editing ? QStringLiteral("Edit Extrude") : QStringLiteral("Extrude");
      // The session's travel takes the body back; the sketch it took is the window's to
      // give back, as a first body's undo gives its own.
      if (!editing) {
        BodiesContext* at = &window;
        window.steps().handStepAlso = [at, sketch = ExtrudeKeptNow(window)](bool back) {
          if (back)
            ExtrudeGiveSketchBack(*at, &sketch);
          else
            ExtrudeTakeSketchAgain(*at, sketch);
        };
      }
      window.LoadPartSpec(candidate, false, {});
    } else {
      ExtrudeLoadFirstBody(self, window, candidate, folder, name,
                           editing ? ExtrudeKeptSketch{} : ExtrudeKeptNow(window));
    }
    if (!editing) ExtrudeSpendKeptProfile(window);
    window.sketch().NoteSketch();
  };
  const auto rejected = [self, guarded, hasSolid, loadedForPreview, folder, name] {
    if (!self) return;
    self->firstBodyOnTrial = false;
    BodiesContext& window = self->window;
    if (guarded) guarded->previewTimer->stop();
    if (!hasSolid && *loadedForPreview) {
      // The kept profile is still the sketch's: Cancel spent nothing.
      ExtrudeBackToEmptyPart(window, folder, name, nullptr);
    } else
      window.tasks().PutPreviewDown();
    window.sketch().NoteKeptProfile();
  };
  window.tasks().OpenTaskDialog(dialog, accepted, rejected);
  return true;
}
