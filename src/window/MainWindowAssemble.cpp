// The assembly and rig runs: an assembly spec solved by the streamed assembly verb,
// one at a time, its lines on the info line as they come; a rig spec's physics run
// once, here or on this machine when asked. Both are document jobs run in the spec's
// own folder. Their answers fill the model tree and the Properties panel and remember
// what was run; a rig refused for its remote host can be run again on this machine.

#include "window/MainWindow.h"
#include "window/AnswersFamily.h"
#include "window/DocumentsFamily.h"
#include "window/ProjectFamily.h"

#include "assist/SlmState.h"

#include "common/FileNames.h"
#include "common/Figures.h"
#include "common/HandId.h"
#include "common/RecordFields.h"
#include "engine/Engine.h"
#include "project/OutlinerPanel.h"
#include "viewport/ViewportWidget.h"
#include "window/DetailRows.h"
#include "window/RunReplies.h"

#include <QDir>
#include <QFileDialog>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMessageBox>
#include <QPushButton>
#include <QTreeWidget>
#include <QFileInfo>
#include <QJsonObject>
#include <QPointer>

namespace {

// The spec as the engine's operand and its document begun and marked busy; false
// once the refusal has been said.
bool BeginAssemblyRun(MainWindow& w, const QString& title, const QString& kind, const QString& busy,
                      const QFileInfo& spec, QString& operand, int& document) {
  // The operand is settled before a document is begun, so a file name the engine cannot take
  // leaves no document behind with a busy mark on it.
  QString why;
  if (!Engine::Operand(spec.fileName(), operand, why)) {
    w.SayRefused(title, why);
    return false;
  }
  if (!w.docs().BeginDocument(kind, spec.completeBaseName(), spec.filePath())) return false;
  // The number is copied out at once because beganDocument belongs to the documents family and is
  // shared by its callers. The run's answer carries this copy, so it still names its own document
  // if another has been begun meanwhile.
  document = w.docs().beganDocument;
  // The busy mark set here is taken off by the first line of TookAssembly or TookRigRun, called
  // with the same number. A new way to end a run has to clear it too.
  w.docs().DocumentBusy(document, true, busy);
  return true;
}

// Milliseconds: 300000 is five minutes, counted for the whole run and handed to the engine call.
constexpr int kAssembleTimeoutMs = 300000;
constexpr int kRigTimeoutMs = 300000;

}  // namespace

// Starts the solver and leaves the results to TookAssembly, which gets the spec, the act, the rig
// wish and the document number from the closure. A true rig adds --rig to the same command, so one
// path serves both menu entries.
void MainWindow::Assemble(const QString& specPath, bool rig) {
  const QString title = QStringLiteral("Assemble");
  // Asked before anything is begun, so a second request while the solver works changes no
  // document, log entry or run handle; it is refused with a sentence that tells how to stop the
  // first.
  if (assemblyRun.Alive()) {
    SayRefused(title, QStringLiteral("Assembly is being solved. Use Assembly > Stop Assembling first."));
    return;
  }
  // The path is used in two halves: the folder becomes the run's working folder and the bare file
  // name its operand. For /work/frame/frame.json the engine runs in /work/frame on frame.json, so
  // the spec's folder need not be the project's.
  const QFileInfo spec(specPath);
  QString operand;
  int document = 0;
  if (!BeginAssemblyRun(*this, title, QStringLiteral("assembly"), QStringLiteral("assembling"), spec, operand, document))
    return;
  SayEngine(QStringLiteral("Assembling %1").arg(spec.fileName()), false);
  // The assistant's log of acts notes the run; its answer closes the act.
  const int act = slm ? slm->Began({QStringLiteral("cad"), QStringLiteral("assemble"), spec.fileName()},
                                   QStringLiteral("Assembly > Assemble...  (Ctrl+Shift+B)"), QStringLiteral("you"))
                      : -1;
  // The order is verb, operand, then options: with a rig wanted, the list is cad, assemble, the
  // operand, --rig, --json.
  QStringList args{QStringLiteral("cad"), QStringLiteral("assemble"), operand};
  if (rig) args << QStringLiteral("--rig");
  args << QStringLiteral("--json");
  // The closures can outlive the window, so they hold a guarded pointer, which turns null when the
  // window is destroyed, and test it before each call. Capturing this instead would leave a
  // dangling pointer.
  QPointer<MainWindow> self(this);
  // The returned handle is kept in assemblyRun, which the guard at the top of this method asks;
  // dropping the assignment would let two solver runs overlap.
  assemblyRun = Engine::RunStreamingIn(
      this, spec.absolutePath(), args,
      [self](const QString& line) {
        if (self) self->SayEngine(line, false);
      },
      [self, spec, document, act, rig](const EngineReply& reply) {
        if (self) self->TookAssembly(reply, spec, act, rig, document);
      },
      kAssembleTimeoutMs);
}

void MainWindow::AssembleDialog() {
  const QString chosen = QFileDialog::getOpenFileName(this, QStringLiteral("Assemble"), projectRoot,
                                                      QStringLiteral("Assembly specs (*.json)"));
  // A cancelled dialog gives an empty string, and then nothing is begun.
  if (!chosen.isEmpty()) Assemble(chosen, false);
}

void MainWindow::AssembleWithRigDialog() {
  const QString chosen = QFileDialog::getOpenFileName(this, QStringLiteral("Assemble with Rig"), projectRoot,
                                                      QStringLiteral("Assembly specs (*.json)"));
  if (!chosen.isEmpty()) Assemble(chosen, true);
}

// Begins a document and runs the physics in the spec's folder. The menu passes local as false;
// TookRigRun passes true when the person chooses to repeat a refused run here.
void MainWindow::RunRig(const QString& specPath, bool local) {
  const QString title = QStringLiteral("Run Rig");
  const QFileInfo spec(specPath);
  QString operand;
  int document = 0;
  if (!BeginAssemblyRun(*this, title, QStringLiteral("rig run"), QStringLiteral("running the rig"), spec, operand,
                        document))
    return;
  SayEngine(QStringLiteral("running %1").arg(spec.fileName()), false);
  QStringList args{QStringLiteral("simulate"), operand};
  // Without this option the choice of host is left to the engine. With it the arguments become
  // simulate, the operand, --host, local.
  if (local) args << QStringLiteral("--host") << QStringLiteral("local");
  QPointer<MainWindow> self(this);
  // One reply comes at the end, with no lines on the way, so the "running" sentence said above is
  // what this method shows until TookRigRun is called.
  Engine::RunJsonAsyncIn(
      this, spec.absolutePath(), args,
      [self, spec, document](const EngineReply& reply) {
        if (self) self->TookRigRun(reply, spec, document);
      },
      kRigTimeoutMs);
}

void MainWindow::RunRigDialog() {
  const QString chosen = QFileDialog::getOpenFileName(this, QStringLiteral("Run Rig"), projectRoot,
                                                      QStringLiteral("Rig specs (*.json)"));
  if (!chosen.isEmpty()) RunRig(chosen, false);
}

// ---- The answers ----

namespace {

QTreeWidgetItem* AssemblyRow(QTreeWidget* tree, const QString& label, const QString& value) {
  return DetailRow(tree, label, value);
}

QTreeWidgetItem* AssemblyRowIn(QTreeWidget* tree, const QString& label, const QString& value, const QColor& ink) {
  QTreeWidgetItem* row = DetailRow(tree, label, value);
  // Column 1 alone is inked, so the label keeps its usual colour. A null row is passed back as it
  // came.
  if (row) row->setForeground(1, ink);
  return row;
}

// Significant digits with the trailing zeros of the fraction dropped ("0.5000" is "0.5").
QString RigFigureTrimmed(double value, int digits) {
  QString text = Figures::Number(value, digits);
  // Both tests protect zeros that carry value: without a point, "100" would shrink to "1", and
  // with an exponent, "1.5e+10" would become "1.5e+1".
  if (text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char('e'), Qt::CaseInsensitive)) {
    while (text.endsWith(QLatin1Char('0'))) text.chop(1);
    // A fraction of nothing but zeros leaves its point behind: "2.000" becomes "2." in the loop
    // and "2" here.
    if (text.endsWith(QLatin1Char('.'))) text.chop(1);
  }
  return text;
}

// A refusal that names a remote host can be run again on this machine.
bool RigRefusalNamesRemoteHost(const QString& text) {
  // The decision rests on the wording of the sentence alone, and the first and last phrases must
  // match in case as well. If the engine words its refusal differently, the person gets the plain
  // box without Run Locally.
  return text.contains(QLatin1String("ssh://")) || text.contains(QLatin1String("compute host"), Qt::CaseInsensitive) ||
         text.contains(QLatin1String("render host"), Qt::CaseInsensitive) ||
         text.contains(QLatin1String("remote version cannot be checked"));
}

}  // namespace

void MainWindow::TookAssembly(const EngineReply& reply, const QFileInfo& spec, int act, bool rig, int document) {
  // Done before the reply is looked at, so that a refusal, which returns early, frees the document
  // as well.
  docs().DocumentBusy(document, false, QString());
  const QJsonObject record = RecordIn(reply, QStringLiteral("parts"));
  if (record.isEmpty()) {
    const QString sentence = reply.sentence();
    // Closes the act that Assemble opened; act is -1 when there was no log to open it in, and the
    // test on slm covers that case.
    if (slm) slm->Finished(act, false, sentence, QStringLiteral("the engine refused and this is its own sentence"));
    SayEngine(sentence, true);
    // The box waits for a click, so with nobody at the window it would hold the program up; the
    // sentence has already gone to the voice.
    if (!nobodyHere) {
      QMessageBox box(QMessageBox::Warning, QStringLiteral("Kesk"), sentence, QMessageBox::Ok, this);
      // Engine text may hold angle brackets, which a message box could otherwise take for markup
      // and swallow.
      box.setTextFormat(Qt::PlainText);
      box.exec();
    }
    emit ProjectLoaded();
    return;
  }
  if (slm) {
    const QJsonObject measuredNow = record.value(QLatin1String("measured")).toObject();
    slm->Finished(act, true,
                  QStringLiteral("%1 parts, %2 joints, %3")
                      .arg(QString::number(record.value(QLatin1String("parts")).toArray().size()),
                           QString::number(record.value(QLatin1String("joints")).toArray().size()),
                           FigureAt(measuredNow.value(QLatin1String("volumeMm3")).toDouble(), QStringLiteral("mm3"), 2,
                                    Figures::Zeros::Keep)),
                  QStringLiteral("the record %1 wrote, signed %2")
                      .arg(QStringLiteral("cad assemble"), RecordFields::Text(record, "engine")));
  }
  const QString folder = spec.absolutePath();
  // The model tree may be a plain tree or absent; the cast gives null in both cases and the step
  // is passed over.
  if (auto* panel = qobject_cast<OutlinerPanel*>(ModelTree())) panel->Show(record, folder, QJsonObject());
  ShowStartPage(false);
  ShowSectionSheet(false);
  // A missing STEP path names no solid rather than the spec's folder.
  const QString step =
      FileNamedInReply(folder, RecordFields::Text(record.value(QLatin1String("step")).toObject(), "path"));
  // From here on sections, patterns and drawings work on the assembly's STEP file rather than on
  // what was open before.
  NoteWhatIsOpen(step, QString());

  // Members the record lacks read as an empty array or object, so the rows below show 0 for them
  // instead of stopping the answer.
  const QJsonArray parts = record.value(QLatin1String("parts")).toArray();
  const QJsonArray joints = record.value(QLatin1String("joints")).toArray();
  const QJsonObject measured = record.value(QLatin1String("measured")).toObject();
  const QString name = RecordFields::Text(record, "name");
  const QString engine = RecordFields::Text(record, "engine");
  QTreeWidget* tree = PropertiesTree();
  if (tree) {
    tree->clear();
    AssemblyRow(tree, QStringLiteral("name"), name);
    AssemblyRow(tree, QStringLiteral("parts"), QString::number(parts.size()));
    AssemblyRow(tree, QStringLiteral("joints"), QString::number(joints.size()));
    AssemblyRow(tree, QStringLiteral("solids"), QString::number(measured.value(QLatin1String("solids")).toInt()));
    AssemblyRow(tree, QStringLiteral("volume"),
                FigureAt(measured.value(QLatin1String("volumeMm3")).toDouble(), QStringLiteral("mm3"), 2,
                         Figures::Zeros::Keep));
    AssemblyRow(tree, QStringLiteral("area"),
                FigureAt(measured.value(QLatin1String("areaMm2")).toDouble(), QStringLiteral("mm2"), 2,
                         Figures::Zeros::Keep));
    // The tolerance's presence tells whether overlaps were looked for at all. This keeps three
    // outcomes apart: no tolerance says "not checked", a tolerance with an empty list says "none",
    // and a list of two pairs gives two rows.
    if (record.contains(QLatin1String("interferenceTolMm3"))) {
      AssemblyRow(tree, QStringLiteral("overlap allowed"),
                  FigureAt(record.value(QLatin1String("interferenceTolMm3")).toDouble(), QStringLiteral("mm3"), 6,
                           Figures::Zeros::Trim));
      const QJsonArray pairs = record.value(QLatin1String("interference")).toArray();
      if (pairs.isEmpty())
        AssemblyRow(tree, QStringLiteral("overlap"),
                    QStringLiteral("none: every pair of placed solids was met and none share volume"));
      for (const QJsonValue& value : pairs) {
        const QJsonObject pair = value.toObject();
        // The three texts go in through a single arg call, which fills the places in one pass;
        // with chained calls a part name containing "%2" would be taken for a place to fill.
        AssemblyRowIn(tree, QStringLiteral("overlap"),
                      QStringLiteral("%1 and %2 share %3")
                          .arg(RecordFields::Text(pair, "a"), RecordFields::Text(pair, "b"),
                               FigureAt(pair.value(QLatin1String("overlapMm3")).toDouble(), QStringLiteral("mm3"), 6,
                                        Figures::Zeros::Trim)),
                      DetailInk::Muted());
      }
    } else {
      AssemblyRow(tree, QStringLiteral("overlap"), QStringLiteral("not checked"));
    }
    AssemblyRow(tree, QStringLiteral("engine"), engine);
    AssemblyRow(tree, QStringLiteral("spec sha256"), ShortDigest(RecordFields::Text(record, "specSha256")));
    AssemblyRow(tree, QStringLiteral("step"), QFileInfo(step).fileName());
  }
  QString why;
  // The tree is tested last on purpose of order: the assembly is drawn even when there is no
  // Properties tree to report it in. The viewport is a guarded pointer and may already be null.
  if (viewport && viewport->ShowAssembly(record, folder, why) && tree) {
    AssemblyRow(tree, QStringLiteral("parts drawn"), QString::number(viewport->Parts().size()));
    AssemblyRow(tree, QStringLiteral("triangles"), QString::number(viewport->TriangleCount()));
  }
  // Asked apart from the result above, so whatever reason ShowAssembly left gets a row. With no
  // viewport the call is not made, why stays empty and no row is added.
  if (tree && !why.isEmpty()) AssemblyRow(tree, QStringLiteral("viewport"), why);
  // Read outside the tree's block because the refusal near the end needs both values even when
  // there is no tree.
  const QString rigWritten = RecordFields::Text(record, "rig");
  const QJsonArray leftOut = record.value(QLatin1String("rigLeftOut")).toArray();
  if (rig && tree) {
    // A named rig file is the sign that a rig was written. The body and joint counts come from the
    // assembly's own lists, not from the rig file.
    if (!rigWritten.isEmpty())
      AssemblyRow(tree, QStringLiteral("rig"),
                  QStringLiteral("%1, %2 bodies, %3 joints")
                      .arg(rigWritten, QString::number(parts.size()), QString::number(joints.size())));
    else
      AssemblyRow(tree, QStringLiteral("rig"),
                  QStringLiteral("not written, %1 left out").arg(QString::number(leftOut.size())));
    for (const QJsonValue& value : leftOut) {
      const QJsonObject entry = value.toObject();
      AssemblyRowIn(tree, QStringLiteral("rig left out %1").arg(RecordFields::Text(entry, "what")),
                    RecordFields::Text(entry, "why"), DetailInk::Muted());
    }
    // An absent list and an empty one both give an empty leftOut, so the record itself is asked:
    // absence means the engine did not answer the --rig request, while an empty list means nothing
    // was left out.
    if (!record.contains(QLatin1String("rigLeftOut")))
      AssemblyRow(tree, QStringLiteral("rig"),
                  QStringLiteral("the record carries no rigLeftOut, so this engine did not read --rig"));
  }
  // Read after ShowAssembly, so the lines belong to this assembly and not to the one shown before.
  if (tree && viewport)
    for (const QString& line : viewport->PartsNotDrawn())
      AssemblyRowIn(tree, QStringLiteral("Not shown"), line, DetailInk::Muted());
  SayEngine(engine, false);
  // Said after the engine's line, so that the missing rig is the last thing the voice was given.
  // The reasons are gathered again from the record rather than from the rows, which may not exist.
  if (rig && rigWritten.isEmpty()) {
    QStringList said;
    for (const QJsonValue& value : leftOut) {
      const QJsonObject entry = value.toObject();
      said << QStringLiteral("%1 %2").arg(RecordFields::Text(entry, "what"), RecordFields::Text(entry, "why"));
    }
    // Two entries, "hinge" with "no axis" and "plate" with "no mass", read "No rig: hinge no axis;
    // plate no mass".
    SayRefused(QStringLiteral("Assemble with Rig"), said.isEmpty()
                                                        ? QStringLiteral("No rig in the results.")
                                                        : QStringLiteral("No rig: %1").arg(said.join(QStringLiteral("; "))));
  }
  // The record's file is named from the reply: a name that could lead out of the
  // folder is neither looked up nor recorded.
  if (!reopeningItems && FileNameIsSafe(name, why)) {
    // An assembly named frame has its record looked for as frame.cadasm.json beside the spec.
    const QString recordFile = QDir(folder).filePath(name + QStringLiteral(".cadasm.json"));
    // The disk decides what is remembered: with the record there, it is the item's file; without
    // it, the STEP file takes that place and the record's path is left empty.
    const bool recordThere = QFileInfo(recordFile).isFile();
    project().RememberProduced(name, QStringLiteral("assembly"), recordThere ? recordFile : step, spec.absoluteFilePath(),
                     recordThere ? recordFile : QString(), step, QStringLiteral("cad assemble"), engine,
                     QStringLiteral("wrote %1 and %2").arg(QFileInfo(step).fileName(), QFileInfo(recordFile).fileName()),
                     QStringLiteral("it ran the solver and wrote two files; this window will not delete files the "
                                    "kernel wrote"));
  }
  // Sent last, when the trees, the open solid and the remembered item are in place, so that
  // whatever listens finds the new state.
  emit ProjectLoaded();
}

void MainWindow::TookRigRun(const EngineReply& reply, const QFileInfo& spec, int document) {
  docs().DocumentBusy(document, false, QString());
  // A run counts as failed when it did not start or when it ended with a code other than 0; both
  // take the path that may offer a second run.
  if (!reply.ran || reply.exitCode != 0) {
    QJsonObject said = reply.json.object();
    // The reason is also looked for in the raw output when the reply carries no parsed JSON.
    // Output that is not JSON gives an empty object, and the text then falls back to the reply's
    // own sentence.
    if (reply.json.isNull()) said = QJsonDocument::fromJson(reply.out.toUtf8()).object();
    const QJsonValue skipped = said.value(QLatin1String("skipped"));
    const QString text = skipped.isString() ? skipped.toString() : reply.sentence();
    SayEngine(text, true);
    bool again = false;
    // The box waits for the person; with nobody here no box opens and nothing runs
    // again on this machine.
    if (!nobodyHere) {
      QMessageBox box(QMessageBox::Warning, QStringLiteral("Kesk"), text, QMessageBox::NoButton, this);
      box.setTextFormat(Qt::PlainText);
      // The box starts with no buttons, so each branch adds its own: Close and Run Locally for a
      // remote host, a lone Ok for other refusals.
      if (RigRefusalNamesRemoteHost(text)) {
        box.addButton(QStringLiteral("Close"), QMessageBox::RejectRole);
        QPushButton* local = box.addButton(QStringLiteral("Run Locally"), QMessageBox::AcceptRole);
        HandId(local, QStringLiteral("rig-refused.run-locally"));
        box.exec();
        // Leaving the box with Escape counts as Close, so a run on this machine needs a click on
        // its button.
        again = box.clickedButton() == local;
      } else {
        box.setStandardButtons(QMessageBox::Ok);
        box.exec();
      }
    }
    emit ProjectLoaded();
    // Comes after the signal, so listeners are done with the refused run before a new document is
    // begun. The repeat reports back here too, as a run of its own.
    if (again) RunRig(spec.absoluteFilePath(), true);
    return;
  }
  const QJsonObject run = reply.json.object().value(QLatin1String("run")).toObject();
  // Reads from run by reference, which holds as both live within this call. A member the record
  // lacks reads as 0.
  auto number = [&run](const char* member) { return run.value(QLatin1String(member)).toDouble(); };
  auto places = [&number](const char* member, int n) {
    return Figures::Places(number(member), n, Figures::Zeros::Keep);
  };
  const QString engine = RecordFields::Text(run, "engine");
  if (QTreeWidget* tree = PropertiesTree()) {
    tree->clear();
    AssemblyRow(tree, QStringLiteral("engine"), engine);
    // Read as a 64-bit integer: a seed of 3000000000 does not fit an int, and toInt would give 0
    // for it.
    AssemblyRow(tree, QStringLiteral("seed"), QString::number(run.value(QLatin1String("seed")).toInteger()));
    AssemblyRow(tree, QStringLiteral("timestep"), QStringLiteral("%1 ms").arg(RigFigureTrimmed(number("timestepMs"), 4)));
    AssemblyRow(tree, QStringLiteral("steps"), QString::number(run.value(QLatin1String("steps")).toInteger()));
    AssemblyRow(tree, QStringLiteral("simulated"), QStringLiteral("%1 s").arg(places("simSeconds", 3)));
    AssemblyRow(tree, QStringLiteral("gravity"), QStringLiteral("%1 m/s2").arg(places("gravityMs2", 2)));
    AssemblyRow(tree, QStringLiteral("slope"), QStringLiteral("%1 deg").arg(places("slopeDeg", 1)));
    AssemblyRow(tree, QStringLiteral("dropped"), QStringLiteral("%1 m").arg(places("dropM", 4)));
    AssemblyRow(tree, QStringLiteral("travelled"), QStringLiteral("%1 m").arg(places("travelledM", 4)));
    AssemblyRow(tree, QStringLiteral("final tilt"), QStringLiteral("%1 deg").arg(places("finalTiltDeg", 2)));
    AssemblyRow(tree, QStringLiteral("peak contact"), QStringLiteral("%1 N").arg(places("peakContactN", 2)));
    const bool fell = run.value(QLatin1String("fellOver")).toBool();
    AssemblyRowIn(tree, QStringLiteral("fell over"), fell ? QStringLiteral("yes") : QStringLiteral("no"),
                  fell ? DetailInk::Red() : DetailInk::Light());
    // The inks run opposite ways in these two rows: "yes" is the red answer to falling over, "no"
    // the red one to being reproducible.
    const bool same = run.value(QLatin1String("reproducible")).toBool();
    AssemblyRowIn(tree, QStringLiteral("reproducible"),
                  same ? QStringLiteral("yes, same seed same run")
                       : QStringLiteral("NO: the same seed gave a different run"),
                  same ? DetailInk::Light() : DetailInk::Red());
    AssemblyRow(tree, QStringLiteral("model digest"), RecordFields::Text(run, "modelDigest"));
    AssemblyRow(tree, QStringLiteral("state digest"), RecordFields::Text(run, "stateDigest"));
  }
  if (QTreeWidget* model = ModelTree()) {
    // The rows added below are appended at the top level, so the tree is emptied first; what the
    // earlier model left would otherwise stand among the results.
    answers().EmptyModelTreePlain();
    for (const QJsonValue& touched : run.value(QLatin1String("touched")).toArray())
      model->addTopLevelItem(new QTreeWidgetItem(QStringList{touched.toString(), QStringLiteral("touched")}));
    // Each drive becomes one row, such as "commanded 1.50, reached 1.48, settled"; one still
    // moving is muted. The tree takes ownership of the rows it is given.
    for (const QJsonValue& value : run.value(QLatin1String("drives")).toArray()) {
      const QJsonObject drive = value.toObject();
      const bool settled = drive.value(QLatin1String("settled")).toBool();
      auto* row = new QTreeWidgetItem(QStringList{
          RecordFields::Text(drive, "joint"),
          QStringLiteral("commanded %1, reached %2, %3")
              .arg(Figures::Places(drive.value(QLatin1String("commanded")).toDouble(), 2, Figures::Zeros::Keep),
                   Figures::Places(drive.value(QLatin1String("reached")).toDouble(), 2, Figures::Zeros::Keep),
                   settled ? QStringLiteral("settled") : QStringLiteral("still moving"))});
      row->setForeground(1, settled ? DetailInk::Light() : DetailInk::Muted());
      model->addTopLevelItem(row);
    }
    model->expandAll();
    // Must follow expandAll, which would open the folded rows again.
    if (auto* panel = qobject_cast<OutlinerPanel*>(model)) panel->FoldOrigins();
  }
  SayEngine(engine, false);
  // The spec stands both as the item's file and as its source, and the record and STEP paths are
  // empty, because the run leaves no file of its own. Nothing is remembered while reopeningItems
  // is set.
  if (!reopeningItems)
    project().RememberProduced(spec.completeBaseName(), QStringLiteral("rig"), spec.absoluteFilePath(),
                     spec.absoluteFilePath(), QString(), QString(), QStringLiteral("simulate"), engine,
                     QStringLiteral("ran %1 steps of physics and wrote nothing to disk")
                         .arg(QString::number(run.value(QLatin1String("steps")).toInteger())),
                     QStringLiteral("it ran the physics engine; nothing was written, so there is nothing to put back. "
                                    "Run the same seed again to see those numbers"));
  emit ProjectLoaded();
}
