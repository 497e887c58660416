// The requests that load the part in hand on its part session and read it back: the
// load (following moved face and edge references), the spec, the preview and the
// subshapes, each started by the answer to the one before; the common handling of an
// answer or a refusal of an edit; and the live preview of the spec editor's text.

#include "window/MainWindow.h"
#include "window/PagesFamily.h"
#include "window/PanelsFamily.h"
#include "window/StepsFamily.h"
#include "window/ToolRowsFamily.h"
#include "window/DocumentsFamily.h"
#include "window/OpenNowFamily.h"
#include "window/PartSessionFamily.h"
#include "window/ProjectFamily.h"
#include "window/TimelineFamily.h"
#include "window/ColoursFamily.h"

#include "engine/EngineSession.h"
#include "common/Figures.h"
#include "geometry/Mesh.h"
#include "project/SpecEditor.h"
#include "viewport/ViewportWidget.h"
#include "window/HandExportServices.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>

#include <utility>

namespace {

// A moved reference is followed at most this many times for one load.
constexpr int kHandChainMostFollowed = 8;

QString HandChainPath(const QString& folder, const QString& file) {
  if (file.isEmpty() || QFileInfo(file).isAbsolute()) return file;
  return QDir(folder).absoluteFilePath(file);
}

}  // namespace

QByteArray MainWindow::SpecBytes(const QJsonObject& spec) {
  return QJsonDocument(spec).toJson(QJsonDocument::Compact);
}

void MainWindow::AskPartLoad(const QJsonObject& spec, bool tentative, std::function<void()> taken) {
  AskPartLoadRequest(QJsonObject{{QStringLiteral("op"), QStringLiteral("part.load")}, {QStringLiteral("spec"), spec}},
                     0, tentative, std::move(taken));
}

void MainWindow::AskPartLoadStep(const QString& file) {
  AskPartLoadRequest(QJsonObject{{QStringLiteral("op"), QStringLiteral("part.load")}, {QStringLiteral("step"), file}},
                     0);
}

void MainWindow::AskPartLoadRequest(const QJsonObject& request, int tries, bool tentative,
                                    std::function<void()> taken, std::function<void(bool, const QString&)> rolled) {
  if (!session) return;
  QPointer<MainWindow> window(this);
  QPointer<EngineSession> asked(session);
  session->Ask(request, [window, asked, request, tries, tentative, taken, rolled](const EngineSession::Answer& answer) {
    // An answer for a session that is no longer the one in front belongs to no part here.
    if (!window || !window->session || window->session != asked) return;
    MainWindow* w = window;
    if (answer.done) {
      // The roll is in force before the step the answer makes is noted with it.
      if (rolled) rolled(true, QString());
      // Only a part as its file holds it counts as written: a roll, or a load while
      // rolled back, holds some of the steps of the spec, never its file.
      const bool asWritten = !rolled && !w->timeline().roll.rolledBack;
      w->TookHandAnswer(answer.answer, !tentative);
      if (taken) taken();
      if (tries > 0)
        w->revisionNote = QStringLiteral("%1 updated to follow the moved geometry")
                              .arg(Count(tries, QStringLiteral("feature reference"),
                                                  QStringLiteral("feature references")));
      w->partInHand.loadMs = answer.ms;
      w->AskPartSpec([window, asWritten] {
        if (!window) return;
        if (asWritten) {
          window->partInHand.loadedBytes = SpecBytes(window->partInHand.spec);
          window->AdoptBuiltStep();
        }
        window->AskPartPreview();
      });
      return;
    }
    // A STEP load carries no spec, so it is never rewritten.
    QJsonObject spec = request.value(QStringLiteral("spec")).toObject();
    if (tries < kHandChainMostFollowed && FollowMovedReference(answer.reason, spec)) {
      w->AskPartLoadRequest(
          QJsonObject{{QStringLiteral("op"), QStringLiteral("part.load")}, {QStringLiteral("spec"), spec}}, tries + 1,
          tentative, taken, rolled);
      return;
    }
    if (rolled) {
      rolled(false, answer.reason);
      w->NoteKernelRow();
      emit w->ProjectLoaded();
      return;
    }
    // A new part that no file holds yet goes by the name its tab shows.
    const QString specFile = w->partInHand.specFile;
    const QString shown = specFile.isEmpty() ? w->partInHand.name : QFileInfo(specFile).fileName();
    w->SayRefused(QStringLiteral("Opening %1").arg(shown), answer.reason);
    w->NoteKernelRow();
    emit w->ProjectLoaded();
  });
}

void MainWindow::AskHandEdit(const QJsonObject& request, std::function<void(MainWindow*, const QJsonObject&)> then) {
  if (!session) return;
  QPointer<MainWindow> window(this);
  QPointer<EngineSession> asked(session);
  session->Ask(request, [window, asked, then](const EngineSession::Answer& answer) {
    // An answer from a session the window has since let go of is not this part's.
    if (!window || !window->session || window->session != asked) return;
    if (!answer.done) {
      window->TookHandRefusal(answer.reason);
      return;
    }
    window->TookHandAnswer(answer.answer);
    if (then) then(window, answer.answer);
  });
}

void MainWindow::AskPartSpec(const std::function<void()>& then) {
  if (!session) return;
  QPointer<MainWindow> window(this);
  QPointer<EngineSession> asked(session);
  session->Ask(QJsonObject{{QStringLiteral("op"), QStringLiteral("part.spec")}},
               [window, asked, then](const EngineSession::Answer& answer) {
                 if (!window || !window->session || window->session != asked) return;
                 MainWindow* w = window;
                 PartOnSession& hand = w->partInHand;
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
                 w->partSpec = hand.spec;
                 w->timeline().NoteTimeline();
                 w->colours().FollowBodyColours(hand.spec);
                 w->project().NoteProjectState();
                 if (then) then();
               });
}

void MainWindow::AskPartPreview(const std::function<void()>& then) {
  if (!session) return;
  QPointer<MainWindow> window(this);
  QPointer<EngineSession> asked(session);
  session->Ask(QJsonObject{{QStringLiteral("op"), QStringLiteral("part.preview")}},
               [window, asked, then](const EngineSession::Answer& answer) {
                 if (!window || !window->session || window->session != asked) return;
                 MainWindow* w = window;
                 PartOnSession& hand = w->partInHand;
                 const auto refuse = [w, &hand](const QString& reason) {
                   w->SayRefused(QStringLiteral("Meshing %1").arg(hand.name), reason);
                   w->NoteKernelRow();
                   emit w->ProjectLoaded();
                 };
                 if (!answer.done) {
                   refuse(answer.reason);
                   return;
                 }
                 hand.previewMs = answer.ms;
                 w->FieldStillFits();
                 w->panels().handPreviewAnswer = answer.answer;
                 QString reason;
                 if (!ReadPartFaceRuns(answer.answer.value(QStringLiteral("byFace")).toArray(),
                                       answer.answer.value(QStringLiteral("triangles")).toInt(), hand.faceRuns,
                                       reason)) {
                   refuse(reason);
                   return;
                 }
                 if (w->viewport) {
                   const QString file =
                       HandChainPath(hand.folder, answer.answer.value(QStringLiteral("file")).toString());
                   if (!w->viewport->ShowPreview(file, hand.name, hand.faceRuns, reason)) {
                     refuse(reason);
                     return;
                   }
                 }
                 if (!w->pages().SpecEditorShowing()) {
                   w->pages().ShowStartPage(false);
                   w->pages().ShowSectionSheet(false);
                 }
                 if (w->frameOnPreview && w->viewport) {
                   w->frameOnPreview = false;
                   w->viewport->PutEyeOn(Vec3{1, -1, 1});
                   w->viewport->FrameAll();
                 }
                 // The part in hand is what is open only once it is a STEP file of its own:
                 // the one exported, while it still holds the part as it stands.
                 const QString exported = HandExportCurrent(*w);
                 w->openNow().NoteWhatIsOpen(exported, exported.isEmpty()
                                                 ? QStringLiteral("export the part first: File > Export > Export STEP")
                                                 : QString());
                 w->AskPartSubshapes([window, then] {
                   if (!window) return;
                   window->colours().PaintBodyColours();
                   if (!window->sayAfterPreview.isEmpty()) {
                     const QString said = window->sayAfterPreview;
                     window->sayAfterPreview.clear();
                     window->SayEngine(said, false);
                   }
                   if (then) then();
                 });
               });
}

void MainWindow::AskPartSubshapes(const std::function<void()>& then) {
  if (!session) return;
  QPointer<MainWindow> window(this);
  QPointer<EngineSession> asked(session);
  session->Ask(QJsonObject{{QStringLiteral("op"), QStringLiteral("part.subshapes")}},
               [window, asked, then](const EngineSession::Answer& answer) {
                 if (!window || !window->session || window->session != asked) return;
                 MainWindow* w = window;
                 PartOnSession& hand = w->partInHand;
                 if (answer.done) {
                   hand.subshapesAnswer = answer.answer;
                   hand.subshapesMs = answer.ms;
                   ReadPartSubshapes(answer.answer.value(QStringLiteral("listed")).toArray(), hand.subshapes);
                   if (w->viewport) w->viewport->SetPartEdges(hand.subshapes);
                 } else {
                   w->SayRefused(QStringLiteral("Naming the faces and edges of %1").arg(hand.name), answer.reason);
                 }
                 // The docks' picks and readouts read the part's faces and name here.
                 w->subshapes = hand.subshapes;
                 w->partName = hand.name;
                 w->panels().ShowHandInPanels();
                 if (!w->lastMessage.isEmpty()) w->lastMessage.clear();
                 w->RefreshStatus();
                 w->NoteKernelRow();
                 emit w->ProjectLoaded();
                 if (then) then();
                 // An edit answered on the session is written back to the part's spec file.
                 if (window) window->NoteHandRevision();
               });
}

void MainWindow::PreviewAgain() {
  if (session && session->alive && !partInHand.lastAnswer.isEmpty()) AskPartPreview();
}

void MainWindow::TookHandAnswer(const QJsonObject& answer, bool stepped) {
  if (!handRefusal.isEmpty()) handRefusal.clear();
  partInHand.lastAnswer = answer;
  partInHand.parameters = answer.value(QStringLiteral("parameters")).toArray();
  const QJsonObject history = answer.value(QStringLiteral("history")).toObject();
  if (!history.isEmpty()) {
    const int oldAt = partInHand.historyAt;
    const int oldOf = partInHand.historyOf;
    partInHand.historyAt = history.value(QStringLiteral("at")).toInt();
    partInHand.historyOf = history.value(QStringLiteral("of")).toInt();
    handAt = partInHand.historyAt;
    handOf = partInHand.historyOf;
    if (stepped) steps().NoteHandStep(oldAt, oldOf, handAt, handOf);
  }
  docs().NoteDocumentState();
  // The Edit menu names what Undo would take back now, the session's position included.
  RefreshEditMenu();
}

void MainWindow::TookHandRefusal(const QString& reason) {
  handRefusal = reason;
  SayEngine(reason, true);
  NoteKernelRow();
  QPointer<MainWindow> window(this);
  AskPartSpec([window] {
    if (!window) return;
    window->panels().ShowHandInPanels();
    // The spec is back, and with it the first body the booleans drop into.
    window->toolRows().NoteToolRow();
  });
}

void MainWindow::PreviewEditedSpec(const QString& path, const QString& text) {
  if (!specEditor) return;
  if (editPreviewBusy) {
    waitingSpecEdit = text;
    editPreviewWaiting = true;
    return;
  }
  const QByteArray bytes = text.toUtf8();
  const SpecVerb verb = VerbForSpec(path, bytes);
  if (verb.verb.isEmpty()) {
    specEditor->ReaderRefused(verb.why);
    return;
  }
  if (verb.verb != QLatin1String("cad build")) {
    specEditor->ReaderRefused(
        QStringLiteral("this file is a spec for kesk %1, and a live preview is built through the part session only")
            .arg(verb.verb));
    return;
  }
  const QJsonDocument document = QJsonDocument::fromJson(bytes);
  if (!document.isObject()) {
    specEditor->ReaderRefused(QStringLiteral("this text did not read as one JSON object"));
    return;
  }
  const QFileInfo file(path);
  const QString absolute = file.absoluteFilePath();
  if (!(session && session->alive && partInHand.specFile == absolute)) {
    // The part in front keeps its session with its tab; the new one starts beside it.
    if (!partSession().StartPartSessionIn(file.absolutePath(), file.completeBaseName())) return;
    partInHand.specFile = absolute;
  }
  editPreviewBusy = true;
  editPreviewWaiting = false;
  waitingSpecEdit.clear();

  QPointer<MainWindow> window(this);
  QPointer<EngineSession> asked(session);
  session->Ask(
      QJsonObject{{QStringLiteral("op"), QStringLiteral("part.load")}, {QStringLiteral("spec"), document.object()}},
      [window, asked, absolute](const EngineSession::Answer& answer) {
        if (!window) return;
        MainWindow* w = window;
        w->editPreviewBusy = false;
        // An answer of a session the window has since closed or parked is not this
        // part's, and the text that waited for it is not sent on a session of its own.
        if (!w->session || w->session != asked) {
          w->editPreviewWaiting = false;
          w->waitingSpecEdit.clear();
          return;
        }
        {
          if (answer.done) {
            // The editor's text is previewed, not yet an edit of the part: no undo step.
            w->TookHandAnswer(answer.answer, false);
            w->partInHand.editorPreview = true;
            w->partInHand.loadMs = answer.ms;
            if (w->partInHand.loadedBytes.isEmpty()) {
              // The baseline is the file as saved, never the edited text.
              QFile saved(absolute);
              if (saved.open(QIODevice::ReadOnly)) {
                const QJsonDocument read = QJsonDocument::fromJson(saved.readAll());
                if (read.isObject()) w->partInHand.loadedBytes = SpecBytes(read.object());
              }
            }
            if (w->specEditor)
              w->specEditor->EngineAnswered(answer.answer.value(QStringLiteral("measured"))
                                                .toObject()
                                                .value(QStringLiteral("volumeMm3"))
                                                .toDouble(0),
                                            answer.ms);
            w->AskPartPreview();
          } else {
            if (w->specEditor) w->specEditor->EngineRefused(answer.reason);
            w->NoteKernelRow();
          }
        }
        w->SendWaitingSpecEdit();
      });
}

void MainWindow::SendWaitingSpecEdit() {
  if (!editPreviewWaiting || !specEditor) return;
  const QString text = waitingSpecEdit;
  waitingSpecEdit.clear();
  editPreviewWaiting = false;
  PreviewEditedSpec(specEditor->path, text);
}
