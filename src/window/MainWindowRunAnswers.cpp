// The window's answers to the runs that build, section, pattern and assemble parts and
// run rigs (the starters are RunsFamily's): each shows what the engine made in the
// viewport, the model tree and the Properties panel, says it, and remembers what the
// engine wrote; a refusal is said, in a box when somebody is at the window. A rig
// refused for its remote host can be run again on this machine.

#include "window/MainWindow.h"
#include "window/menus/MenuBarFamily.h"
#include "window/workbenches/AnswersFamily.h"
#include "window/docks/PagesFamily.h"
#include "window/documents/DocumentsFamily.h"
#include "window/documents/OpenNowFamily.h"
#include "window/documents/ProjectFamily.h"
#include "window/documents/RecordOpenersFamily.h"
#include "window/workbenches/RunsFamily.h"
#include "window/part/PartSessionFamily.h"
#include "window/modelling/MeasureFamily.h"

#include "assist/SlmState.h"
#include "common/Figures.h"
#include "common/FileNames.h"
#include "common/HandId.h"
#include "common/Preferences.h"
#include "common/RecordFields.h"
#include "common/Sidecar.h"
#include "engine/Engine.h"
#include "project/OutlinerPanel.h"
#include "viewport/ViewportWidget.h"
#include "window/docks/DetailRows.h"
#include "engine/RunReplies.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTreeWidget>

#include <functional>

namespace {

// The tab showing the part made from a spec file, or -1: the part in front by the window's
// session, a parked one by its own.
int MadePartTab(MainWindow& window, const QString& spec) {
  const QString wanted = QFileInfo(spec).absoluteFilePath();
  const auto same = [&wanted](const QString& path) {
    return !path.isEmpty() && QFileInfo(path).absoluteFilePath() == wanted;
  };
  const int front = window.docs().CurrentDocument();
  for (int i = 0; i < window.docs().documents.size(); ++i) {
    const OpenDocument& document = window.docs().documents.at(i);
    const QString held = i + 1 == front ? window.partInHand.specFile : document.partSession.specFile;
    if (same(held) || same(document.path)) return i + 1;
  }
  return -1;
}

// A part made in this window is taken back whole with the act that added it: its tab
// closes, so that it leaves the view, the Model Tree and what was measured on it; its
// files stay, since this window deletes nothing the engine wrote. Redo opens it again.
std::function<void(bool)> MadePartTravel(MainWindow* window, const QString& spec) {
  const QPointer<MainWindow> held(window);
  return [held, spec](bool back) {
    if (!held) return;
    if (!back) {
      if (MadePartTab(*held, spec) < 0) held->partSession().HandmakePart(spec);
      return;
    }
    const int tab = MadePartTab(*held, spec);
    QString why;
    if (tab < 1) return;
    if (!held->docs().CloseDocument(tab, why, true)) {
      held->SayRefused(QStringLiteral("Closing %1").arg(QFileInfo(spec).completeBaseName()), why);
      return;
    }
    // A measurement of the solid that is gone is put away with it.
    held->measure().ForgetMeasurePicks();
  };
}

}  // namespace

// ---- Part builds and standard parts ----

void MainWindow::TookPartBuild(const EngineReply& reply, const QFileInfo& spec, int document) {
  docs().DocumentBusy(document, false, QString());
  const bool newPart = runs().TakeOpenOnceBuilt(spec.absoluteFilePath());
  // A build the window asked for itself (a sample's, saved once its folder is read) adds
  // the part to a project that was saved: it stays saved meanwhile, or the title would
  // read changed while the study on show already stands on the part.
  const bool unmarked = runs().TakeBuiltUnmarked(spec.absoluteFilePath()) && !project().unsaved;
  const QString title = QStringLiteral("Build of %1").arg(spec.fileName());
  const QJsonObject record = RecordIn(reply, QStringLiteral("measured"));
  if (record.isEmpty()) {
    const QString sentence = reply.sentence();
    SayRefused(title, sentence);
    if (!nobodyHere) WarnInKeskBox(this, sentence);
    ++runs().buildsAnswered;
    emit ProjectLoaded();
    return;
  }
  const QString folder = spec.absolutePath();
  const QString stl = RecordFields::Text(record.value(QLatin1String("stl")).toObject(), "path");
  // The mesh the record names is read only inside the spec's folder.
  QString mesh;
  QString reason = QStringLiteral("this window has no viewport to draw it in");
  if (!Sidecar::Inside(folder, stl, mesh, reason) || !viewport || !viewport->OpenPart(mesh, reason)) {
    SayEngine(QStringLiteral("Built. Mesh could not be read: %1").arg(reason), true);
    ++runs().buildsAnswered;
    emit ProjectLoaded();
    return;
  }
  // A part drawn from a build is not one a person picked: the view opens a mesh file
  // selected, which would draw it so with no tree row chosen.
  viewport->SelectPart(-1);
  QJsonObject specObject;
  QFile specFile(spec.absoluteFilePath());
  if (specFile.open(QIODevice::ReadOnly)) specObject = QJsonDocument::fromJson(specFile.readAll()).object();
  answers().ShowBuildInPanels(record, mesh, specObject);
  pages().ShowStartPage(false);
  pages().ShowSectionSheet(false);
  // An empty STEP path names no solid, and neither does a path with no file behind it.
  const QString step =
      FileNamedInReply(folder, RecordFields::Text(record.value(QLatin1String("step")).toObject(), "path"));
  openNow().NoteWhatIsOpen(step, QString());
  const QString engine = RecordFields::Text(record, "engine");
  SayEngine(engine, false);
  const QString name = RecordFields::Text(record, "name");
  QString why;
  // The record's file is named from the reply: a name that could lead out of the
  // folder is neither looked up nor recorded.
  if (!bar().reopeningItems && FileNameIsSafe(name, why)) {
    const QString recordFile = QDir(folder).filePath(name + QStringLiteral(".cadbuild.json"));
    project().RememberProduced(
        name, QStringLiteral("part"), mesh, spec.absoluteFilePath(),
        QFileInfo(recordFile).isFile() ? recordFile : QString(), step, QStringLiteral("cad build"), engine,
        QStringLiteral("wrote %1, %2 and %3")
            .arg(QFileInfo(step).fileName(), QFileInfo(mesh).fileName(), QFileInfo(recordFile).fileName()),
        QStringLiteral("it ran the CAD kernel and wrote three files; this window will not delete files the kernel "
                       "wrote"),
        newPart ? MadePartTravel(this, spec.absoluteFilePath()) : std::function<void(bool)>());
    if (unmarked) project().NoteSavedPoint();
  }
  // A new part is open for editing the moment it is made, as it is when its project opens
  // again: its session takes over the tab the build showed it in.
  if (newPart) partSession().HandmakePart(spec.absoluteFilePath());
  runs().NoteBuildAnswered();
}

void MainWindow::TookStandardPart(const EngineReply& reply, const QString& designation, const QString& name,
                                  const QString& folder, int document) {
  docs().DocumentBusy(document, false, QString());
  const QJsonObject top = reply.ran && reply.exitCode == 0 ? reply.json.object() : QJsonObject();
  const QJsonObject build = top.value(QLatin1String("build")).toObject();
  if (build.isEmpty()) {
    const QString sentence = reply.sentence();
    SayRefused(QStringLiteral("Build of %1").arg(designation), sentence);
    if (!nobodyHere) WarnInKeskBox(this, sentence);
    ++runs().buildsAnswered;
    emit ProjectLoaded();
    return;
  }
  // The mesh is read only inside the project folder; a STEP or record path that is
  // missing names nothing rather than the folder itself.
  QString mesh;
  QString reason = QStringLiteral("this window has no viewport to draw it in");
  const QString stl = RecordFields::Text(build.value(QLatin1String("stl")).toObject(), "path");
  const QString step =
      FileNamedInReply(folder, RecordFields::Text(build.value(QLatin1String("step")).toObject(), "path"));
  const QString recordFile =
      FileNamedInReply(folder, RecordFields::Text(top.value(QLatin1String("record")).toObject(), "path"));
  QStringList mismatches;
  for (const QJsonValue& m : top.value(QLatin1String("mismatches")).toArray())
    if (m.isString()) mismatches << m.toString();
  if (!Sidecar::Inside(folder, stl, mesh, reason) || !viewport || !viewport->OpenPart(mesh, reason)) {
    SayEngine(QStringLiteral("Built. Mesh could not be read: %1").arg(reason), true);
    ++runs().buildsAnswered;
    emit ProjectLoaded();
    return;
  }
  viewport->SelectPart(-1);
  answers().ShowBuildInPanels(build, mesh, QJsonObject());
  pages().ShowStartPage(false);
  pages().ShowSectionSheet(false);
  openNow().NoteWhatIsOpen(step, QString());
  const QString engine = RecordFields::Text(build, "engine");
  SayEngine(engine, false);
  if (!bar().reopeningItems) {
    project().RememberProduced(name, QStringLiteral("part"), mesh, QString(), recordFile, step, QStringLiteral("parts build"),
                     engine,
                     QStringLiteral("wrote %1, %2 and %3")
                         .arg(QFileInfo(step).fileName(), QFileInfo(mesh).fileName(), QFileInfo(recordFile).fileName()),
                     QStringLiteral("it ran the CAD kernel and wrote four files; this window will not delete files "
                                    "the kernel wrote"));
  }
  if (!mismatches.isEmpty() && !recordFile.isEmpty()) openers().OpenPartBuildRecordFile(recordFile);
  // A standard part is a new part like any: open for editing from its STEP at once.
  if (!step.isEmpty() && (mismatches.isEmpty() || recordFile.isEmpty())) partSession().HandmakePart(step);
  runs().NoteBuildAnswered();
}

// ---- Section and pattern ----

namespace {

// What a section or pattern answer differs in.
struct PartAnswerWords {
  const char* marker;
  const char* title;
  const char* suffix;
  const char* kind;
  const char* producedBy;
  const char* writtenMember;
  const char* whyNot;
};

const PartAnswerWords kSectionAnswer{
    "perimeterMm", "Section of %1", ".cadsection.json", "section", "cad section", "svg",
    "it ran the CAD kernel and wrote a drawing and a record; this window will not delete files the kernel wrote"};
const PartAnswerWords kPatternAnswer{
    "copies", "Pattern of %1", ".cadpattern.json", "pattern", "cad pattern", "step",
    "it ran the CAD kernel and wrote a solid and a record; this window will not delete files the kernel wrote"};

// The record of the answer, or an empty object once the refusal has been said; the
// refusal's box waits for the person before the window says it has settled.
QJsonObject TakePartAnswer(MainWindow* window, const EngineReply& reply, const QFileInfo& solid,
                           const PartAnswerWords& words) {
  const QJsonObject record = RecordIn(reply, QLatin1String(words.marker));
  if (record.isEmpty()) {
    const QString sentence = reply.sentence();
    window->SayRefused(QString::fromLatin1(words.title).arg(solid.fileName()), sentence);
    if (!window->nobodyHere) {
      QMessageBox box(QMessageBox::Warning, QStringLiteral("Kesk"), sentence, QMessageBox::Ok, window);
      box.setTextFormat(Qt::PlainText);
      box.exec();
    }
    emit window->ProjectLoaded();
  }
  return record;
}

void RememberPartAnswer(MainWindow* window, const QJsonObject& record, const QFileInfo& solid,
                        const PartAnswerWords& words, bool solidWritten) {
  const QString name = RecordFields::Text(record, "name");
  QString why;
  // The record's file is named from the reply: a name that could lead out of the
  // folder is neither looked up nor recorded.
  if (window->bar().reopeningItems || !FileNameIsSafe(name, why)) return;
  const QString folder = solid.absolutePath();
  const QString recordFile = QDir(folder).filePath(name + QLatin1String(words.suffix));
  const bool recordThere = QFileInfo(recordFile).isFile();
  const QString written =
      RecordFields::Text(record.value(QLatin1String(words.writtenMember)).toObject(), "path");
  const QString madeSolid = solidWritten && !written.isEmpty() ? QDir(folder).filePath(written) : QString();
  window->project().RememberProduced(name, QLatin1String(words.kind), recordThere ? recordFile : solid.absoluteFilePath(),
                           solid.absoluteFilePath(), recordThere ? recordFile : QString(), madeSolid,
                           QLatin1String(words.producedBy), RecordFields::Text(record, "engine"),
                           QStringLiteral("wrote %1 and %2")
                               .arg(QFileInfo(written).fileName(), QFileInfo(recordFile).fileName()),
                           QLatin1String(words.whyNot));
}

}  // namespace

void MainWindow::TookSection(const EngineReply& reply, const QFileInfo& solid) {
  const QJsonObject record = TakePartAnswer(this, reply, solid, kSectionAnswer);
  if (record.isEmpty()) return;
  answers().ShowSectionInPanels(record, solid.absolutePath());
  RememberPartAnswer(this, record, solid, kSectionAnswer, false);
  emit ProjectLoaded();
}

void MainWindow::TookPattern(const EngineReply& reply, const QFileInfo& solid) {
  const QJsonObject record = TakePartAnswer(this, reply, solid, kPatternAnswer);
  if (record.isEmpty()) return;
  answers().ShowPatternInPanels(record, solid.absolutePath());
  RememberPartAnswer(this, record, solid, kPatternAnswer, true);
  emit ProjectLoaded();
}

// ---- Assemblies and rigs ----

namespace {

QTreeWidgetItem* AssemblyRow(QTreeWidget* tree, const QString& label, const QString& value) {
  return DetailRow(tree, label, value);
}

QTreeWidgetItem* AssemblyRowIn(QTreeWidget* tree, const QString& label, const QString& value, const QColor& ink) {
  QTreeWidgetItem* row = DetailRow(tree, label, value);
  if (row) row->setForeground(1, ink);
  return row;
}

// An acceleration in the unit system chosen, its square written as a square.
QString RigAccelerationSaid(double ms2) {
  QString said = FigureAt(ms2, QStringLiteral("m/s2"), 2, Figures::Zeros::Keep);
  if (said.endsWith(QLatin1String("/s2"))) said = said.chopped(1) + QChar(0x00B2);
  return said;
}

// Significant digits with the trailing zeros of the fraction dropped ("0.5000" is "0.5").
QString RigFigureTrimmed(double value, int digits) {
  QString text = Figures::Number(value, digits);
  if (text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char('e'), Qt::CaseInsensitive)) {
    while (text.endsWith(QLatin1Char('0'))) text.chop(1);
    if (text.endsWith(QLatin1Char('.'))) text.chop(1);
  }
  return text;
}

// The rig's run in the Properties, its lengths, forces and gravity in the unit system
// chosen. Its first row carries the run's mark, so that a later change of units says the
// rows again only while the Properties still show this run, never over what replaced it.
constexpr int kRigRunMark = Qt::UserRole + 47;

void FillRigFigures(QTreeWidget* tree, const QJsonObject& run, int mark) {
  auto number = [&run](const char* member) { return run.value(QLatin1String(member)).toDouble(); };
  auto places = [&number](const char* member, int n) {
    return Figures::Places(number(member), n, Figures::Zeros::Keep);
  };
  const QString engine = RecordFields::Text(run, "engine");
  tree->clear();
  AssemblyRow(tree, QStringLiteral("engine"), engine);
  // The rows are read by a person, not by the record's reader: plain words, and lengths
  // and forces in the unit system chosen, as every other figure of Properties.
  AssemblyRow(tree, QStringLiteral("Seed"), QString::number(run.value(QLatin1String("seed")).toInteger()));
  AssemblyRow(tree, QStringLiteral("Time step"), QStringLiteral("%1 ms").arg(RigFigureTrimmed(number("timestepMs"), 4)));
  AssemblyRow(tree, QStringLiteral("Steps"), Figures::Whole(run.value(QLatin1String("steps")).toInteger()));
  AssemblyRow(tree, QStringLiteral("Time simulated"), QStringLiteral("%1 s").arg(places("simSeconds", 3)));
  AssemblyRow(tree, QStringLiteral("Gravity"), RigAccelerationSaid(number("gravityMs2")));
  AssemblyRow(tree, QStringLiteral("Ground slope"), FigureAt(number("slopeDeg"), QStringLiteral("deg"), 1, Figures::Zeros::Keep));
  AssemblyRow(tree, QStringLiteral("Height dropped"), FigureLength(number("dropM") * 1000));
  AssemblyRow(tree, QStringLiteral("Distance travelled"), FigureLength(number("travelledM") * 1000));
  AssemblyRow(tree, QStringLiteral("Final tilt"), FigureAt(number("finalTiltDeg"), QStringLiteral("deg"), 2, Figures::Zeros::Keep));
  AssemblyRow(tree, QStringLiteral("Peak contact force"), FigureAt(number("peakContactN"), QStringLiteral("N"), 2, Figures::Zeros::Keep));
  const bool fell = run.value(QLatin1String("fellOver")).toBool();
  AssemblyRowIn(tree, QStringLiteral("Fell over"), fell ? QStringLiteral("yes") : QStringLiteral("no"),
                fell ? DetailInk::Red() : DetailInk::Light());
  const bool same = run.value(QLatin1String("reproducible")).toBool();
  AssemblyRowIn(tree, QStringLiteral("Reproducible"),
                same ? QStringLiteral("yes, same seed same run")
                     : QStringLiteral("NO: the same seed gave a different run"),
                same ? DetailInk::Light() : DetailInk::Red());
  AssemblyRow(tree, QStringLiteral("Model digest"), RecordFields::Text(run, "modelDigest"));
  AssemblyRow(tree, QStringLiteral("State digest"), RecordFields::Text(run, "stateDigest"));
  if (QTreeWidgetItem* seed = tree->findItems(QStringLiteral("Seed"), Qt::MatchExactly).value(0))
    seed->setData(0, kRigRunMark, mark);
}

bool ShowsRigRun(QTreeWidget* tree, int mark) {
  const QTreeWidgetItem* seed = tree->findItems(QStringLiteral("Seed"), Qt::MatchExactly).value(0);
  return seed && seed->data(0, kRigRunMark).toInt() == mark;
}

// The figures of the run shown follow a change of units made after the run, as every
// other figure of the Properties does; one follower per tree, holding the last run.
void RigFiguresFollowUnits(QTreeWidget* tree, const QJsonObject& run) {
  static int runs = 0;
  const int mark = ++runs;
  FillRigFigures(tree, run, mark);
  const QString name = QStringLiteral("rigFiguresFollowUnits");
  delete tree->findChild<QObject*>(name, Qt::FindDirectChildrenOnly);
  auto* follower = new QObject(tree);
  follower->setObjectName(name);
  QObject::connect(Preferences::The(), &Preferences::Changed, follower, [tree, run, mark](const QString& group) {
    if (group == QLatin1String("units") && ShowsRigRun(tree, mark)) FillRigFigures(tree, run, mark);
  });
}

// A refusal that names a remote host can be run again on this machine.
bool RigRefusalNamesRemoteHost(const QString& text) {
  return text.contains(QLatin1String("ssh://")) || text.contains(QLatin1String("compute host"), Qt::CaseInsensitive) ||
         text.contains(QLatin1String("render host"), Qt::CaseInsensitive) ||
         text.contains(QLatin1String("remote version cannot be checked"));
}

}  // namespace

void MainWindow::TookAssembly(const EngineReply& reply, const QFileInfo& spec, int act, bool rig, int document) {
  docs().DocumentBusy(document, false, QString());
  const QJsonObject record = RecordIn(reply, QStringLiteral("parts"));
  if (record.isEmpty()) {
    const QString sentence = reply.sentence();
    if (slm) slm->Finished(act, false, sentence, QStringLiteral("the engine refused and this is its own sentence"));
    SayEngine(sentence, true);
    if (!nobodyHere) {
      QMessageBox box(QMessageBox::Warning, QStringLiteral("Kesk"), sentence, QMessageBox::Ok, this);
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
                           FigureOfRecord(measuredNow.value(QLatin1String("volumeMm3")).toDouble(),
                                          QStringLiteral("mm3"), 2, Figures::Zeros::Keep)),
                  QStringLiteral("the record %1 wrote, signed %2")
                      .arg(QStringLiteral("cad assemble"), RecordFields::Text(record, "engine")));
  }
  const QString folder = spec.absolutePath();
  if (auto* panel = qobject_cast<OutlinerPanel*>(ModelTree())) panel->Show(record, folder, QJsonObject());
  pages().ShowStartPage(false);
  pages().ShowSectionSheet(false);
  // A missing STEP path names no solid rather than the spec's folder.
  const QString step =
      FileNamedInReply(folder, RecordFields::Text(record.value(QLatin1String("step")).toObject(), "path"));
  openNow().NoteWhatIsOpen(step, QString());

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
                FigureOfRecord(measured.value(QLatin1String("volumeMm3")).toDouble(), QStringLiteral("mm3"),
                               2, Figures::Zeros::Keep));
    AssemblyRow(tree, QStringLiteral("area"),
                FigureOfRecord(measured.value(QLatin1String("areaMm2")).toDouble(), QStringLiteral("mm2"), 2,
                               Figures::Zeros::Keep));
    if (record.contains(QLatin1String("interferenceTolMm3"))) {
      AssemblyRow(tree, QStringLiteral("overlap allowed"),
                  FigureOfRecord(record.value(QLatin1String("interferenceTolMm3")).toDouble(),
                                 QStringLiteral("mm3"), 6, Figures::Zeros::Trim));
      const QJsonArray pairs = record.value(QLatin1String("interference")).toArray();
      if (pairs.isEmpty())
        AssemblyRow(tree, QStringLiteral("overlap"),
                    QStringLiteral("none: every pair of placed solids was met and none share volume"));
      for (const QJsonValue& value : pairs) {
        const QJsonObject pair = value.toObject();
        AssemblyRowIn(tree, QStringLiteral("overlap"),
                      QStringLiteral("%1 and %2 share %3")
                          .arg(RecordFields::Text(pair, "a"), RecordFields::Text(pair, "b"),
                               FigureOfRecord(pair.value(QLatin1String("overlapMm3")).toDouble(),
                                              QStringLiteral("mm3"), 6, Figures::Zeros::Trim)),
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
  if (viewport && viewport->ShowAssembly(record, folder, why) && tree) {
    AssemblyRow(tree, QStringLiteral("parts drawn"), QString::number(viewport->Parts().size()));
    AssemblyRow(tree, QStringLiteral("triangles"), Figures::Whole(viewport->TriangleCount()));
  }
  if (tree && !why.isEmpty()) AssemblyRow(tree, QStringLiteral("viewport"), why);
  const QString rigWritten = RecordFields::Text(record, "rig");
  const QJsonArray leftOut = record.value(QLatin1String("rigLeftOut")).toArray();
  if (rig && tree) {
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
    if (!record.contains(QLatin1String("rigLeftOut")))
      AssemblyRow(tree, QStringLiteral("rig"),
                  QStringLiteral("the record carries no rigLeftOut, so this engine did not read --rig"));
  }
  if (tree && viewport)
    for (const QString& line : viewport->PartsNotDrawn())
      AssemblyRowIn(tree, QStringLiteral("Not shown"), line, DetailInk::Muted());
  SayEngine(engine, false);
  if (rig && rigWritten.isEmpty()) {
    QStringList said;
    for (const QJsonValue& value : leftOut) {
      const QJsonObject entry = value.toObject();
      said << QStringLiteral("%1 %2").arg(RecordFields::Text(entry, "what"), RecordFields::Text(entry, "why"));
    }
    SayRefused(QStringLiteral("Assemble with Rig"), said.isEmpty()
                                                        ? QStringLiteral("No rig in the results.")
                                                        : QStringLiteral("No rig: %1").arg(said.join(QStringLiteral("; "))));
  }
  // The record's file is named from the reply: a name that could lead out of the
  // folder is neither looked up nor recorded.
  if (!bar().reopeningItems && FileNameIsSafe(name, why)) {
    const QString recordFile = QDir(folder).filePath(name + QStringLiteral(".cadasm.json"));
    const bool recordThere = QFileInfo(recordFile).isFile();
    project().RememberProduced(name, QStringLiteral("assembly"), recordThere ? recordFile : step, spec.absoluteFilePath(),
                     recordThere ? recordFile : QString(), step, QStringLiteral("cad assemble"), engine,
                     QStringLiteral("wrote %1 and %2").arg(QFileInfo(step).fileName(), QFileInfo(recordFile).fileName()),
                     QStringLiteral("it ran the solver and wrote two files; this window will not delete files the "
                                    "kernel wrote"));
  }
  emit ProjectLoaded();
}

void MainWindow::TookRigRun(const EngineReply& reply, const QFileInfo& spec, int document) {
  docs().DocumentBusy(document, false, QString());
  if (!reply.ran || reply.exitCode != 0) {
    QJsonObject said = reply.json.object();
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
      if (RigRefusalNamesRemoteHost(text)) {
        box.addButton(QStringLiteral("Close"), QMessageBox::RejectRole);
        QPushButton* local = box.addButton(QStringLiteral("Run Locally"), QMessageBox::AcceptRole);
        HandId(local, QStringLiteral("rig-refused.run-locally"));
        box.exec();
        again = box.clickedButton() == local;
      } else {
        box.setStandardButtons(QMessageBox::Ok);
        box.exec();
      }
    }
    emit ProjectLoaded();
    if (again) runs().RunRig(spec.absoluteFilePath(), true);
    return;
  }
  const QJsonObject run = reply.json.object().value(QLatin1String("run")).toObject();
  auto number = [&run](const char* member) { return run.value(QLatin1String(member)).toDouble(); };
  auto places = [&number](const char* member, int n) {
    return Figures::Places(number(member), n, Figures::Zeros::Keep);
  };
  const QString engine = RecordFields::Text(run, "engine");
  if (QTreeWidget* tree = PropertiesTree()) RigFiguresFollowUnits(tree, run);
  if (QTreeWidget* model = ModelTree()) {
    answers().EmptyModelTreePlain();
    for (const QJsonValue& touched : run.value(QLatin1String("touched")).toArray())
      model->addTopLevelItem(new QTreeWidgetItem(QStringList{touched.toString(), QStringLiteral("touched")}));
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
    if (auto* panel = qobject_cast<OutlinerPanel*>(model)) panel->FoldOrigins();
  }
  // The line says what the run came to, not only which engine ran it.
  const bool fellOver = run.value(QLatin1String("fellOver")).toBool();
  SayEngine(QStringLiteral("%1 ran on %2: %3, %4 s simulated; %5.")
                .arg(spec.completeBaseName(), engine.isEmpty() ? RecordFields::kNone : engine,
                     Count(run.value(QLatin1String("steps")).toInteger(), QStringLiteral("step"), QString()),
                     places("simSeconds", 3),
                     fellOver ? QStringLiteral("it fell over") : QStringLiteral("it stayed up")),
            false);
  if (!bar().reopeningItems)
    project().RememberProduced(spec.completeBaseName(), QStringLiteral("rig"), spec.absoluteFilePath(),
                     spec.absoluteFilePath(), QString(), QString(), QStringLiteral("simulate"), engine,
                     QStringLiteral("ran %1 steps of physics and wrote nothing to disk")
                         .arg(QString::number(run.value(QLatin1String("steps")).toInteger())),
                     QStringLiteral("it ran the physics engine; nothing was written, so there is nothing to put back. "
                                    "Run the same seed again to see those numbers"));
  emit ProjectLoaded();
}
