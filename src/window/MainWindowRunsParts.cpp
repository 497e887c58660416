// The one-shot runs that make a part or prepare one: a standard part built into the
// project folder, a section or a pattern of the open part, the open part's faces
// before a drawing sheet, and the engine's material names. Each runs in its own
// folder and leaves the engine's project root alone. The standard part, section and
// pattern answers fill the side panels and remember what the engine wrote.

#include "window/MainWindow.h"
#include "window/AnswersFamily.h"
#include "window/DocumentsFamily.h"
#include "window/ProjectFamily.h"

#include "common/FileNames.h"
#include "common/MaterialsRecord.h"
#include "common/RecordFields.h"
#include "common/Sidecar.h"
#include "engine/Engine.h"
#include "engine/EngineSession.h"
#include "forms/SheetEdges.h"
#include "forms/PartActions.h"
#include "forms/SpecActions.h"
#include "forms/StandardParts.h"
#include "viewport/ViewportWidget.h"
#include "window/RunReplies.h"
#include "window/SheetEdgeLight.h"

#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QJsonArray>
#include <QJsonObject>
#include <QPointer>

#include <algorithm>

namespace {

constexpr int kStandardPartTimeoutMs = 120000;
constexpr int kSectionTimeoutMs = 300000;
constexpr int kPatternTimeoutMs = 300000;
constexpr int kFacesTimeoutMs = 120000;
constexpr int kMaterialNamesTimeoutMs = 120000;

// The name a section or pattern asks the engine to write its record under, when the
// dialog gave one ("--name" and the name); it becomes a file name in the part's folder.
bool PartRunNameIsSafe(const QStringList& extra, QString& why) {
  for (int i = 0; i < extra.size(); ++i) {
    if (extra.at(i) != QLatin1String("--name")) continue;
    if (!FileNameIsSafe(extra.value(i + 1), why)) return false;
  }
  return true;
}

}  // namespace

// ---- Standard part ----

void MainWindow::BuildStandardPart(const QString& designation, const QString& name) {
  if (designation.isEmpty() || name.isEmpty()) return;
  if (projectRoot.isEmpty()) {
    SayEngine(QStringLiteral("No project open. Use File > Open Project."), true);
    return;
  }
  const QString title = QStringLiteral("Build of %1").arg(designation);
  // The name becomes a document path in the project and the name of the files the
  // engine writes there: one file name inside the project folder.
  QString documentPath;
  QString why;
  if (!FileInFolder(projectRoot, name, documentPath, why)) {
    SayRefused(title, why);
    ++buildsAnswered;
    return;
  }
  if (!docs().BeginDocument(QStringLiteral("part"), name, documentPath)) {
    ++buildsAnswered;
    return;
  }
  const int document = docs().beganDocument;
  docs().DocumentBusy(document, true, QStringLiteral("building"));
  SayEngine(QStringLiteral("Building %1").arg(designation), false);
  QPointer<MainWindow> self(this);
  Engine::RunJsonAsyncIn(
      this, projectRoot,
      {QStringLiteral("parts"), QStringLiteral("build"), designation, QStringLiteral("--out"),
       QStringLiteral("."), QStringLiteral("--name"), name},
      [self, designation, name, folder = projectRoot, document](const EngineReply& reply) {
        if (self) self->TookStandardPart(reply, designation, name, folder, document);
      },
      kStandardPartTimeoutMs);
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
    ++buildsAnswered;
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
    ++buildsAnswered;
    emit ProjectLoaded();
    return;
  }
  answers().ShowBuildInPanels(build, mesh, QJsonObject());
  ShowStartPage(false);
  ShowSectionSheet(false);
  NoteWhatIsOpen(step, QString());
  const QString engine = RecordFields::Text(build, "engine");
  SayEngine(engine, false);
  if (!reopeningItems) {
    project().RememberProduced(name, QStringLiteral("part"), mesh, QString(), recordFile, step, QStringLiteral("parts build"),
                     engine,
                     QStringLiteral("wrote %1, %2 and %3")
                         .arg(QFileInfo(step).fileName(), QFileInfo(mesh).fileName(), QFileInfo(recordFile).fileName()),
                     QStringLiteral("it ran the CAD kernel and wrote four files; this window will not delete files "
                                    "the kernel wrote"));
  }
  if (!mismatches.isEmpty() && !recordFile.isEmpty()) OpenPartBuildRecordFile(recordFile);
  NoteBuildAnswered();
}

void MainWindow::StandardPartDialog() {
  StandardPartChooser chooser(this);
  const bool accepted =
      runStandardPartChooser ? runStandardPartChooser(&chooser) : chooser.exec() == QDialog::Accepted;
  if (accepted) BuildStandardPart(chooser.Designation(), chooser.NameForFile());
}

// ---- Section and pattern ----

namespace {

struct PartRunWords {
  const char* saying;   // the info line, before the part's file name
  const char* verb;     // the second word after "cad"
  int timeoutMs;
};

const PartRunWords kSectionWords{"Sectioning ", "section", kSectionTimeoutMs};
const PartRunWords kPatternWords{"Patterning ", "pattern", kPatternTimeoutMs};

void StartPartRun(MainWindow* window, const PartRunWords& words, const QString& partPath,
                  const QStringList& extra, bool section) {
  const QFileInfo part(partPath);
  const QString title =
      (section ? QStringLiteral("Section of %1") : QStringLiteral("Pattern of %1")).arg(part.fileName());
  QString operand;
  QString why;
  if (!Engine::Operand(part.fileName(), operand, why) || !PartRunNameIsSafe(extra, why)) {
    window->SayRefused(title, why);
    return;
  }
  window->SayEngine(QLatin1String(words.saying) + part.fileName(), false);
  QPointer<MainWindow> self(window);
  Engine::RunJsonAsyncIn(
      window, part.absolutePath(),
      QStringList{QStringLiteral("cad"), QLatin1String(words.verb), operand} + extra,
      [self, part, section](const EngineReply& reply) {
        if (!self) return;
        if (section)
          self->TookSection(reply, part);
        else
          self->TookPattern(reply, part);
      },
      words.timeoutMs);
}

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
  if (window->reopeningItems || !FileNameIsSafe(name, why)) return;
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

void MainWindow::SectionPart(const QString& partPath, const QStringList& extra) {
  StartPartRun(this, kSectionWords, partPath, extra, true);
}

void MainWindow::PatternPart(const QString& partPath, const QStringList& extra) {
  StartPartRun(this, kPatternWords, partPath, extra, false);
}

void MainWindow::SectionDialog() {
  if (openPath.isEmpty()) return;
  const QString part = openPath;
  QList<QString> args;
  const bool accepted =
      askForSectionPlane ? askForSectionPlane(this, part, args) : AskForSectionPlane(this, part, args);
  if (accepted) SectionPart(part, args);
}

void MainWindow::PatternDialog() {
  if (openPath.isEmpty()) return;
  const QString part = openPath;
  QList<QString> args;
  const bool accepted = askForPatternRule ? askForPatternRule(this, part, args) : AskForPatternRule(this, part, args);
  if (accepted) PatternPart(part, args);
}

// ---- The drawing sheet's faces and the material names ----

void MainWindow::DrawSheetDialog() {
  if (openPath.isEmpty()) return;
  const QFileInfo part(openPath);
  QString operand;
  QString why;
  if (!Engine::Operand(part.fileName(), operand, why)) {
    SayRefused(QStringLiteral("Drawing Sheet"), why);
    return;
  }
  SayEngine(QStringLiteral("Finding faces of %1").arg(part.fileName()), false);
  QPointer<MainWindow> self(this);
  Engine::RunJsonAsyncIn(
      this, part.absolutePath(),
      {QStringLiteral("cad"), QStringLiteral("faces"), QStringLiteral("--of"), operand},
      [self, path = openPath](const EngineReply& reply) {
        if (!self) return;
        QList<SheetEdge> edges;
        QString refused;
        if (reply.ran && reply.exitCode == 0) {
          edges = SheetEdgesFrom(reply.json.object());
          self->SayEngine(QStringLiteral("edges  %1").arg(edges.size()), false);
        } else {
          refused = reply.sentence();
          self->SayEngine(refused, true);
        }
        // The dialog offers a name under which no earlier sheet lies beside the part.
        QJsonObject spec{
            {QStringLiteral("name"),
             FirstFreeName(QFileInfo(path).absolutePath(), SpecDialogName(QStringLiteral("sheet"), path),
                           {QStringLiteral("%1.sheet.json"), QStringLiteral("%1.caddrawsheet.json")})}};
        const bool accepted =
            self->askForDrawingSheet
                ? self->askForDrawingSheet(self.data(), path, spec, edges, refused)
                : AskForDrawingSheet(self.data(), path, spec, edges, refused, SheetEdgeLight(self.data()));
        if (accepted && self) self->answers().DrawSheetOfPart(path, spec);
      },
      kFacesTimeoutMs);
}

void MainWindow::AskMaterialNames() {
  if (materialNamesAsked) return;
  materialNamesAsked = true;
  QPointer<MainWindow> self(this);
  Engine::RunJsonAsync(
      this, {QStringLiteral("materials"), QStringLiteral("list")},
      [self](const EngineReply& reply) {
        if (!self) return;
        QList<MaterialEntry> entries;
        QString why;
        if (!reply.ran || reply.exitCode != 0 || !ReadMaterialEntries(reply.json, entries, why)) {
          // Asked again next time; the names already known stay.
          self->materialNamesAsked = false;
          return;
        }
        const QStringList names = MaterialNamesOf(entries);
        self->materialNames = names;
        // An open material chooser gets the names.
        if (!self->PropertiesShowFeature() && self->session && self->session->alive) self->ShowHandDetails();
      },
      kMaterialNamesTimeoutMs);
}
