// The one-shot runs that make a part or prepare one: a standard part built into the
// project folder, a section or a pattern of the open part, the open part's faces
// before a drawing sheet, and the engine's material names. Each runs in its own
// folder and leaves the engine's project root alone. Their answers are shown by the
// result pages when those join the window; until then an answer frees what the run
// held and is said under the run's title.

#include "window/MainWindow.h"

#include "common/FileNames.h"
#include "common/MaterialsRecord.h"
#include "engine/Engine.h"
#include "window/RunReplies.h"

#include <QFileInfo>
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
  const QString title = QStringLiteral("Build of %1").arg(name);
  // The name becomes a document path in the project and the name of the files the
  // engine writes there: one file name inside the project folder.
  QString documentPath;
  QString why;
  if (!FileInFolder(projectRoot, name, documentPath, why)) {
    SayRefused(title, why);
    ++buildsAnswered;
    return;
  }
  if (!BeginDocument(QStringLiteral("part"), name, documentPath)) {
    ++buildsAnswered;
    return;
  }
  const int document = beganDocument;
  DocumentBusy(document, true, QStringLiteral("building"));
  SayEngine(QStringLiteral("Building %1").arg(designation), false);
  QPointer<MainWindow> self(this);
  Engine::RunJsonAsyncIn(
      this, projectRoot,
      {QStringLiteral("parts"), QStringLiteral("build"), designation, QStringLiteral("--out"),
       QStringLiteral("."), QStringLiteral("--name"), name},
      [self, title, document](const EngineReply& reply) {
        if (!self) return;
        MainWindow* window = self;
        window->DocumentBusy(document, false, QString());
        const QJsonObject build =
            reply.ran ? reply.json.object().value(QLatin1String("build")).toObject() : QJsonObject();
        if (build.isEmpty()) {
          const QString sentence = reply.sentence();
          window->SayRefused(title, sentence);
          if (!window->nobodyHere) WarnInKeskBox(window, sentence);
        } else {
          window->SayNotBuilt(title, QStringLiteral("Showing a standard part"));
        }
        ++window->buildsAnswered;
        emit window->ProjectLoaded();
      },
      kStandardPartTimeoutMs);
}

void MainWindow::StandardPartDialog() {
  SayNotBuilt(QStringLiteral("Standard Part"), QStringLiteral("The Standard Part dialog"));
}

// ---- Section and pattern ----

namespace {

struct PartRunWords {
  const char* saying;   // the info line, before the part's file name
  const char* verb;     // the second word after "cad"
  const char* title;    // the refusal title, %1 the part's file name
  const char* member;   // the member that marks the record in the answer
  const char* showing;  // what waits for the result pages
  int timeoutMs;
};

const PartRunWords kSectionWords{"Sectioning ", "section",           "Section of %1",
                                 "perimeterMm", "Showing a section", kSectionTimeoutMs};
const PartRunWords kPatternWords{"Patterning ", "pattern",           "Pattern of %1",
                                 "copies",      "Showing a pattern", kPatternTimeoutMs};

void StartPartRun(MainWindow* window, const PartRunWords& words, const QString& partPath,
                  const QStringList& extra) {
  const QFileInfo part(partPath);
  const QString title = QString::fromLatin1(words.title).arg(part.fileName());
  QString operand;
  QString why;
  if (!Engine::Operand(part.fileName(), operand, why) || !PartRunNameIsSafe(extra, why)) {
    window->SayRefused(title, why);
    return;
  }
  window->SayEngine(QLatin1String(words.saying) + part.fileName(), false);
  const QString member = QLatin1String(words.member);
  const QString showing = QLatin1String(words.showing);
  QPointer<MainWindow> self(window);
  Engine::RunJsonAsyncIn(
      window, part.absolutePath(),
      QStringList{QStringLiteral("cad"), QLatin1String(words.verb), operand} + extra,
      [self, title, member, showing](const EngineReply& reply) {
        if (!self) return;
        MainWindow* window = self;
        if (RecordIn(reply, member).isEmpty()) {
          const QString sentence = reply.sentence();
          window->SayRefused(title, sentence);
          if (!window->nobodyHere) WarnInKeskBox(window, sentence);
        } else {
          window->SayNotBuilt(title, showing);
        }
        emit window->ProjectLoaded();
      },
      words.timeoutMs);
}

}  // namespace

void MainWindow::SectionPart(const QString& partPath, const QStringList& extra) {
  StartPartRun(this, kSectionWords, partPath, extra);
}

void MainWindow::PatternPart(const QString& partPath, const QStringList& extra) {
  StartPartRun(this, kPatternWords, partPath, extra);
}

void MainWindow::SectionDialog() {
  if (openPath.isEmpty()) return;
  SayNotBuilt(QStringLiteral("Section"), QStringLiteral("The Section dialog"));
}

void MainWindow::PatternDialog() {
  if (openPath.isEmpty()) return;
  SayNotBuilt(QStringLiteral("Pattern"), QStringLiteral("The Pattern dialog"));
}

// ---- The drawing sheet's faces and the material names ----

void MainWindow::DrawSheetDialog() {
  if (openPath.isEmpty()) return;
  const QFileInfo part(openPath);
  const QString title = QStringLiteral("Drawing Sheet");
  QString operand;
  QString why;
  if (!Engine::Operand(part.fileName(), operand, why)) {
    SayRefused(title, why);
    return;
  }
  SayEngine(QStringLiteral("Finding faces of %1").arg(part.fileName()), false);
  QPointer<MainWindow> self(this);
  Engine::RunJsonAsyncIn(
      this, part.absolutePath(),
      {QStringLiteral("cad"), QStringLiteral("faces"), QStringLiteral("--of"), operand},
      [self, title](const EngineReply& reply) {
        if (!self) return;
        if (reply.ran && reply.exitCode == 0) {
          int edges = 0;
          for (const QJsonValue& listed : reply.json.object().value(QLatin1String("listed")).toArray())
            if (listed.toObject().value(QLatin1String("kind")).toString() == QLatin1String("edge")) ++edges;
          self->SayEngine(QStringLiteral("edges  %1").arg(edges), false);
        } else {
          self->SayEngine(reply.sentence(), true);
        }
        // The dialog that takes the edges and writes the sheet's spec comes with the
        // drawing sheet's own dialogs.
        self->SayNotBuilt(title, QStringLiteral("The Drawing Sheet dialog"));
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
        QStringList names = self->materialNames;
        for (const MaterialEntry& entry : std::as_const(entries)) {
          const QStringList& models = entry.models;
          if (models.isEmpty() || models.contains(QLatin1String("elastic")) ||
              models.contains(QLatin1String("strength")))
            names << entry.name;
        }
        names.removeDuplicates();
        std::sort(names.begin(), names.end(),
                  [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
        self->materialNames = names;
      },
      kMaterialNamesTimeoutMs);
}
