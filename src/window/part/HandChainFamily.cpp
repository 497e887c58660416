// The requests that load the part in hand on its part session and read it back: the
// load (following moved face and edge references), the spec, the preview and the
// subshapes, each started by the answer to the one before; the common handling of an
// answer or a refusal of an edit; and the live preview of the spec editor's text.

#include "window/part/HandChainFamily.h"

#include "common/Figures.h"
#include "engine/EngineSession.h"
#include "geometry/Mesh.h"
#include "project/SpecEditor.h"
#include "viewport/ViewportWidget.h"
#include "window/part/ColoursFamily.h"
#include "window/documents/DocumentsFamily.h"
#include "window/part/HandChainContext.h"
#include "window/PartOnSession.h"
#include "partfacts/PartSession.h"
#include "window/part/PartSessionFamily.h"
#include "window/documents/ProjectFamily.h"
#include "window/part/StepsFamily.h"
#include "window/part/TimelineFamily.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// A moved reference is followed at most this many times for one load.
constexpr int kHandChainMostFollowed = 8;

QString HandChainPath(const QString& folder, const QString& file) {
  if (file.isEmpty() || QFileInfo(file).isAbsolute()) return file;
  return QDir(folder).absoluteFilePath(file);
}

}  // namespace

HandChainFamily::HandChainFamily(HandChainContext& window) : window(window) {}

HandChainFamily::~HandChainFamily() = default;

QByteArray HandChainFamily::SpecBytes(const QJsonObject& spec) {
  return QJsonDocument(spec).toJson(QJsonDocument::Compact);
}

void HandChainFamily::AskPartLoad(const QJsonObject& spec, bool tentative, std::function<void()> taken) {
  AskPartLoadRequest(
      QJsonObject{{QStringLiteral("op"), QStringLiteral("part.load")}, {QStringLiteral("spec"), spec}}, 0,
      tentative, std::move(taken));
}

void HandChainFamily::AskPartLoadOfFile(const QJsonObject& spec) {
  AskPartLoadRequest(
      QJsonObject{{QStringLiteral("op"), QStringLiteral("part.load")}, {QStringLiteral("spec"), spec}}, 0, false,
      {}, {}, true);
}

void HandChainFamily::AskPartLoadStep(const QString& file) {
  AskPartLoadRequest(
      QJsonObject{{QStringLiteral("op"), QStringLiteral("part.load")}, {QStringLiteral("step"), file}}, 0, false,
      {}, {}, true);
}

void HandChainFamily::AskPartLoadRequest(const QJsonObject& request, int tries, bool tentative,
                                         std::function<void()> taken,
                                         std::function<void(bool, const QString&)> rolled, bool ofItsFile) {
  if (!window.Session()) return;
  window.PartInHand().loading = true;
  QPointer<HandChainFamily> self(this);
  QPointer<EngineSession> asked(window.Session());
  window.Session()->Ask(request, [self, asked, request, tries, tentative, taken, rolled,
                                  ofItsFile](const EngineSession::Answer& answer) {
    // An answer for a session that is no longer the one in front belongs to no part here.
    if (!self || !self->window.Session() || self->window.Session() != asked) return;
    HandChainFamily* w = self;
    if (answer.done) {
      // The roll is in force before the step the answer makes is noted with it.
      if (rolled) rolled(true, QString());
      // Only a part as its file holds it counts as written: an edit loaded whole (an
      // extrusion, a step edited or deleted) is in no file until it is written back, and a
      // roll, or a load while rolled back, holds some of the steps of the spec, never its file.
      const bool asWritten = ofItsFile && !rolled && !w->window.timeline().roll.rolledBack;
      w->TookHandAnswer(answer.answer, !tentative);
      if (taken) taken();
      if (tries > 0)
        w->revisionNote =
            QStringLiteral("%1 updated to follow the moved geometry")
                .arg(Count(tries, QStringLiteral("feature reference"), QStringLiteral("feature references")));
      w->window.PartInHand().loadMs = answer.ms;
      w->AskPartSpec([self, asWritten, ofItsFile] {
        if (!self) return;
        if (asWritten) {
          self->window.PartInHand().loadedBytes = SpecBytes(self->window.PartInHand().spec);
          self->window.AdoptBuiltStep();
          // The title's mark was set as the spec came back, before it counted as its file's.
          self->window.project().NoteProjectState();
        }
        // A part opened or opened again comes into hand on whatever workspace the window
        // stands on, a study's one too (a window started where the last was left): it is
        // given to that study once, as arriving there would, behind its first picture. The
        // workspace is the one it stands on now: one entered later gives the part on
        // arriving, and a second export then would be said over what that entry said. An
        // edit loaded whole is the part changing in hand, not written out at every edit.
        self->AskPartPreview();
        if (ofItsFile) self->window.ExportForStudyWhenNeeded();
      });
      return;
    }
    // A STEP load carries no spec, so it is never rewritten.
    QJsonObject spec = request.value(QStringLiteral("spec")).toObject();
    if (tries < kHandChainMostFollowed && FollowMovedReference(answer.reason, spec)) {
      w->AskPartLoadRequest(
          QJsonObject{{QStringLiteral("op"), QStringLiteral("part.load")}, {QStringLiteral("spec"), spec}},
          tries + 1, tentative, taken, rolled, ofItsFile);
      return;
    }
    w->window.PartInHand().loading = false;
    if (rolled) {
      rolled(false, answer.reason);
      w->NoteKernelRow();
      w->window.NoteProjectLoaded();
      return;
    }
    // A new part that no file holds yet goes by the name its tab shows.
    const QString specFile = w->window.PartInHand().specFile;
    const QString shown = specFile.isEmpty() ? w->window.PartInHand().name : QFileInfo(specFile).fileName();
    w->window.SayRefused(QStringLiteral("Opening %1").arg(shown), answer.reason);
    w->NoteKernelRow();
    w->window.NoteProjectLoaded();
  });
}

void HandChainFamily::AskHandEdit(const QJsonObject& request, std::function<void(const QJsonObject&)> then) {
  if (!window.Session()) return;
  QPointer<HandChainFamily> self(this);
  QPointer<EngineSession> asked(window.Session());
  window.Session()->Ask(request, [self, asked, then](const EngineSession::Answer& answer) {
    // An answer from a session the window has since let go of is not this part's.
    if (!self || !self->window.Session() || self->window.Session() != asked) return;
    if (!answer.done) {
      self->TookHandRefusal(answer.reason);
      return;
    }
    self->TookHandAnswer(answer.answer);
    if (then) then(answer.answer);
  });
}

void HandChainFamily::AskPartSpec(const std::function<void()>& then) {
  if (!window.Session()) return;
  QPointer<HandChainFamily> self(this);
  QPointer<EngineSession> asked(window.Session());
  window.Session()->Ask(QJsonObject{{QStringLiteral("op"), QStringLiteral("part.spec")}},
                        [self, asked, then](const EngineSession::Answer& answer) {
                          if (!self || !self->window.Session() || self->window.Session() != asked) return;
                          HandChainFamily* w = self;
                          PartOnSession& hand = w->window.PartInHand();
                          hand.loading = false;
                          if (answer.done) {
                            hand.spec = answer.answer.value(QStringLiteral("spec")).toObject();
                            hand.source = answer.answer.value(QStringLiteral("source")).toObject();
                            hand.editorPreview = false;
                            if (hand.nodeAddress.isEmpty() || NodeAt(hand.spec, hand.nodeAddress).isEmpty())
                              hand.nodeAddress = FirstBodyAddress(hand.spec);
                          } else {
                            hand.spec = QJsonObject();
                            hand.nodeAddress.clear();
                            w->handRefusal = answer.reason;
                          }
                          // The tool rows read the part in hand through partSpec.
                          w->window.KeepPartSpec(hand.spec);
                          w->window.timeline().NoteTimeline();
                          w->window.colours().FollowBodyColours(hand.spec);
                          w->window.project().NoteProjectState();
                          if (then) then();
                        });
}

void HandChainFamily::AskPartPreview(const std::function<void()>& then) {
  if (!window.Session()) return;
  QPointer<HandChainFamily> self(this);
  QPointer<EngineSession> asked(window.Session());
  window.Session()->Ask(
      QJsonObject{{QStringLiteral("op"), QStringLiteral("part.preview")}},
      [self, asked, then](const EngineSession::Answer& answer) {
        if (!self || !self->window.Session() || self->window.Session() != asked) return;
        HandChainFamily* w = self;
        PartOnSession& hand = w->window.PartInHand();
        const auto refuse = [w, &hand](const QString& reason) {
          w->window.SayRefused(QStringLiteral("Meshing %1").arg(hand.name), reason);
          w->NoteKernelRow();
          w->window.NoteProjectLoaded();
        };
        if (!answer.done) {
          refuse(answer.reason);
          return;
        }
        hand.previewMs = answer.ms;
        w->window.FieldStillFits();
        w->window.KeepPreviewAnswer(answer.answer);
        QString reason;
        if (!ReadPartFaceRuns(answer.answer.value(QStringLiteral("byFace")).toArray(),
                              answer.answer.value(QStringLiteral("triangles")).toInt(), hand.faceRuns,
                              reason)) {
          refuse(reason);
          return;
        }
        if (ViewportWidget* viewport = w->window.Viewport()) {
          const QString file =
              HandChainPath(hand.folder, answer.answer.value(QStringLiteral("file")).toString());
          // A part drawn into an empty view is framed there; one given back by a step
          // done again is drawn where the person left the view.
          const Camera kept = viewport->CameraNow();
          const bool keep = w->keepViewOnPreview;
          w->keepViewOnPreview = false;
          w->picksBeforePreview = viewport->PickedFaces();
          w->facesBeforePreview = hand.subshapes;
          if (!viewport->ShowPreview(file, hand.name, hand.faceRuns, reason)) {
            refuse(reason);
            return;
          }
          if (keep) viewport->CameraNow() = kept;
        }
        if (!w->window.SpecEditorShowing()) {
          w->window.ShowStartPage(false);
          w->window.ShowSectionSheet(false);
        }
        if (w->frameOnPreview && w->window.Viewport()) {
          w->frameOnPreview = false;
          w->window.Viewport()->PutEyeOn(Vec3{1, -1, 1});
          w->window.Viewport()->FrameAll();
        }
        // The part in hand is what is open only once it is a STEP file of its own:
        // the one exported, while it still holds the part as it stands.
        const QString exported = w->window.HandExportedNow();
        w->window.NoteWhatIsOpen(exported,
                                 exported.isEmpty()
                                     ? QStringLiteral("export the part first: File > Export > Export STEP")
                                     : QString());
        w->AskPartSubshapes([self, then] {
          if (!self) return;
          self->PickAgainOnTheSameFaces();
          self->window.colours().PaintBodyColours();
          if (!self->sayAfterPreview.isEmpty()) {
            const QString said = self->sayAfterPreview;
            self->sayAfterPreview.clear();
            self->window.SayEngine(said, false);
          }
          if (then) then();
        });
      });
}

void HandChainFamily::AskPartSubshapes(const std::function<void()>& then) {
  if (!window.Session()) return;
  QPointer<HandChainFamily> self(this);
  QPointer<EngineSession> asked(window.Session());
  window.Session()->Ask(
      QJsonObject{{QStringLiteral("op"), QStringLiteral("part.subshapes")}},
      [self, asked, then](const EngineSession::Answer& answer) {
        if (!self || !self->window.Session() || self->window.Session() != asked) return;
        HandChainFamily* w = self;
        PartOnSession& hand = w->window.PartInHand();
        if (answer.done) {
          hand.subshapesAnswer = answer.answer;
          hand.subshapesMs = answer.ms;
          ReadPartSubshapes(answer.answer.value(QStringLiteral("listed")).toArray(), hand.subshapes);
          if (w->window.Viewport()) w->window.Viewport()->SetPartEdges(hand.subshapes);
        } else {
          w->window.SayRefused(QStringLiteral("Naming the faces and edges of %1").arg(hand.name),
                               answer.reason);
        }
        // The docks' picks and readouts read the part's faces and name here.
        w->window.KeepSubshapes(hand.subshapes, hand.name);
        w->window.ShowHandInPanels();
        // The part's own summary takes the line, but for the study's word that the result
        // beside it is out of date: faces named again leave that as true as it was.
        QString& said = w->window.LastMessage();
        if (!said.isEmpty() && said != w->window.StudyOutOfDateLine()) said.clear();
        w->window.RefreshStatus();
        w->NoteKernelRow();
        // What the tools can take follows the part drawn now: a part given back by Redo
        // kept the greyed tools of the empty part Undo had left.
        w->window.NoteToolRow();
        w->window.NoteProjectLoaded();
        if (then) then();
        // An edit answered on the session is written back to the part's spec file.
        if (self) self->window.NoteHandRevision();
      });
}

namespace {

// The faces of two namings of a part are the same faces: numbered alike, of the same
// kind of surface, area and place.
bool HandChainSameFaces(const QList<PartSubshape>& before, const QList<PartSubshape>& after) {
  QList<const PartSubshape*> a, b;
  for (const PartSubshape& s : before)
    if (s.kind == QLatin1String("face")) a.append(&s);
  for (const PartSubshape& s : after)
    if (s.kind == QLatin1String("face")) b.append(&s);
  if (a.isEmpty() || a.size() != b.size()) return false;
  const auto near = [](double x, double y) { return std::fabs(x - y) <= 1e-6 * std::max(1.0, std::fabs(x)); };
  for (qsizetype i = 0; i < a.size(); ++i) {
    const PartSubshape& p = *a[i];
    const PartSubshape& q = *b[i];
    if (p.index != q.index || p.geometry != q.geometry || !near(p.sizeMm, q.sizeMm)) return false;
    for (int k = 0; k < 3; ++k)
      if (!near(p.centreMm[size_t(k)], q.centreMm[size_t(k)])) return false;
  }
  return true;
}

}  // namespace

void HandChainFamily::PickAgainOnTheSameFaces() {
  const QList<int> picked = std::exchange(picksBeforePreview, {});
  const QList<PartSubshape> before = std::exchange(facesBeforePreview, {});
  // A part drawn again with the same faces (a material, a colour, a name set) keeps the
  // faces picked on it; faces the edit changed are other faces, and go.
  ViewportWidget* viewport = window.Viewport();
  if (!viewport || picked.isEmpty() || !viewport->PickedFaces().isEmpty()) return;
  if (!HandChainSameFaces(before, window.PartInHand().subshapes)) return;
  viewport->SelectFaces(picked);
}

void HandChainFamily::PreviewAgain() {
  if (window.Session() && window.Session()->alive && !window.PartInHand().lastAnswer.isEmpty())
    AskPartPreview();
}

void HandChainFamily::TookHandAnswer(const QJsonObject& answer, bool stepped) {
  if (!handRefusal.isEmpty()) handRefusal.clear();
  PartOnSession& hand = window.PartInHand();
  hand.lastAnswer = answer;
  hand.parameters = answer.value(QStringLiteral("parameters")).toArray();
  const QJsonObject history = answer.value(QStringLiteral("history")).toObject();
  if (!history.isEmpty()) {
    const int oldAt = hand.historyAt;
    const int oldOf = hand.historyOf;
    hand.historyAt = history.value(QStringLiteral("at")).toInt();
    hand.historyOf = history.value(QStringLiteral("of")).toInt();
    window.KeepHandAt(hand.historyAt, hand.historyOf);
    if (stepped) window.steps().NoteHandStep(oldAt, oldOf, hand.historyAt, hand.historyOf);
  }
  window.docs().NoteDocumentState();
  // The Edit menu names what Undo would take back now, the session's position included.
  window.RefreshEditMenu();
}

void HandChainFamily::TookHandRefusal(const QString& reason) {
  handRefusal = reason;
  // The refused edit made no step: its title must not name the next edit's.
  window.steps().handStepTitle.clear();
  window.steps().handStepAlso = {};
  window.SayEngine(reason, true);
  NoteKernelRow();
  QPointer<HandChainFamily> self(this);
  AskPartSpec([self] {
    if (!self) return;
    self->window.ShowHandInPanels();
    // The spec is back, and with it the first body the booleans drop into.
    self->window.NoteToolRow();
  });
}

void HandChainFamily::PreviewEditedSpec(const QString& path, const QString& text) {
  if (!window.TheSpecEditor()) return;
  if (editPreviewBusy) {
    waitingSpecEdit = text;
    editPreviewWaiting = true;
    return;
  }
  const QByteArray bytes = text.toUtf8();
  const SpecVerb verb = VerbForSpec(path, bytes);
  if (verb.verb.isEmpty()) {
    window.TheSpecEditor()->ReaderRefused(verb.why);
    return;
  }
  if (verb.verb != QLatin1String("cad build")) {
    window.TheSpecEditor()->ReaderRefused(
        QStringLiteral(
            "this file is a spec for kesk %1, and a live preview is built through the part session only")
            .arg(verb.verb));
    return;
  }
  const QJsonDocument document = QJsonDocument::fromJson(bytes);
  if (!document.isObject()) {
    window.TheSpecEditor()->ReaderRefused(QStringLiteral("this text did not read as one JSON object"));
    return;
  }
  const QFileInfo file(path);
  const QString absolute = file.absoluteFilePath();
  if (!(window.Session() && window.Session()->alive && window.PartInHand().specFile == absolute)) {
    // The part in front keeps its session with its tab; the new one starts beside it.
    if (!window.partSession().StartPartSessionIn(file.absolutePath(), file.completeBaseName())) return;
    window.PartInHand().specFile = absolute;
  }
  editPreviewWaiting = false;
  waitingSpecEdit.clear();
  // The text is the part the session holds already (the file as it was opened, or the
  // last preview): loading it again would add a step to the part's history that changes
  // nothing, and mark its tab unsaved for it.
  const PartOnSession& held = window.PartInHand();
  const QByteArray holds = held.editorPreview ? editorPreviewBytes : SpecBytes(held.spec);
  if (!held.spec.isEmpty() && !held.lastAnswer.isEmpty() && SpecBytes(document.object()) == holds) {
    window.TheSpecEditor()->EngineAnswered(
        held.lastAnswer.value(QStringLiteral("measured")).toObject().value(QStringLiteral("volumeMm3")).toDouble(0),
        held.loadMs);
    return;
  }
  editPreviewBusy = true;

  QPointer<HandChainFamily> self(this);
  QPointer<EngineSession> asked(window.Session());
  window.Session()->Ask(QJsonObject{{QStringLiteral("op"), QStringLiteral("part.load")},
                                    {QStringLiteral("spec"), document.object()}},
                        [self, asked, absolute, previewed = SpecBytes(document.object())](
                            const EngineSession::Answer& answer) {
                          if (!self) return;
                          HandChainFamily* w = self;
                          w->editPreviewBusy = false;
                          // An answer of a session the window has since closed or parked is not this
                          // part's, and the text that waited for it is not sent on a session of its own.
                          if (!w->window.Session() || w->window.Session() != asked) {
                            w->editPreviewWaiting = false;
                            w->waitingSpecEdit.clear();
                            return;
                          }
                          {
                            if (answer.done) {
                              // The editor's text is previewed, not yet an edit of the part: no undo step.
                              w->TookHandAnswer(answer.answer, false);
                              w->window.PartInHand().editorPreview = true;
                              w->editorPreviewBytes = previewed;
                              w->window.PartInHand().loadMs = answer.ms;
                              if (w->window.PartInHand().loadedBytes.isEmpty()) {
                                // The baseline is the file as saved, never the edited text.
                                QFile saved(absolute);
                                if (saved.open(QIODevice::ReadOnly)) {
                                  const QJsonDocument read = QJsonDocument::fromJson(saved.readAll());
                                  if (read.isObject())
                                    w->window.PartInHand().loadedBytes = SpecBytes(read.object());
                                }
                              }
                              if (w->window.TheSpecEditor())
                                w->window.TheSpecEditor()->EngineAnswered(
                                    answer.answer.value(QStringLiteral("measured"))
                                        .toObject()
                                        .value(QStringLiteral("volumeMm3"))
                                        .toDouble(0),
                                    answer.ms);
                              w->AskPartPreview();
                            } else {
                              if (w->window.TheSpecEditor())
                                w->window.TheSpecEditor()->EngineRefused(answer.reason);
                              w->NoteKernelRow();
                            }
                          }
                          w->SendWaitingSpecEdit();
                        });
}

void HandChainFamily::EditedSpecSaved(const QString& path, const QString& text) {
  PartOnSession& hand = window.PartInHand();
  if (!window.Session() || !window.Session()->alive || hand.spec.isEmpty() ||
      QFileInfo(path).absoluteFilePath() != QFileInfo(hand.specFile).absoluteFilePath())
    return;
  const QJsonDocument saved = QJsonDocument::fromJson(text.toUtf8());
  // The session holds the editor's last previewed text while that preview stands, else
  // the spec it handed back.
  const QByteArray held = hand.editorPreview ? editorPreviewBytes : SpecBytes(hand.spec);
  if (!saved.isObject() || SpecBytes(saved.object()) != held) return;
  if (OpenDocument* front = window.docs().DocumentInFront()) front->savedAt = hand.historyAt;
  window.docs().NoteDocumentState();
}

void HandChainFamily::SendWaitingSpecEdit() {
  if (!editPreviewWaiting || !window.TheSpecEditor()) return;
  const QString text = waitingSpecEdit;
  waitingSpecEdit.clear();
  editPreviewWaiting = false;
  PreviewEditedSpec(window.TheSpecEditor()->path, text);
}
