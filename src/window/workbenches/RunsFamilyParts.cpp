// The one-shot runs that make a part or prepare one: a standard part built into the
// project folder, a section or a pattern of the open part, the open part's faces
// before a drawing sheet, and the engine's material names. Each runs in its own
// folder and leaves the engine's project root alone. The window's answers to the
// standard part, section and pattern fill the side panels and remember what the engine
// wrote.

#include "window/workbenches/RunsFamily.h"
#include "window/documents/DocumentsFamily.h"
#include "window/PartOnSession.h"
#include "window/workbenches/RunsContext.h"

#include "common/FileNames.h"
#include "common/Sidecar.h"
#include "common/MaterialsRecord.h"
#include "engine/Engine.h"
#include "engine/EngineSession.h"
#include "drawings/SheetEdges.h"
#include "drawings/SheetScale.h"
#include "forms/PartActions.h"
#include "forms/SpecActions.h"
#include "forms/StandardParts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMainWindow>
#include <QPointer>

#include <cmath>
#include <utility>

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

void RunsFamily::BuildStandardPart(const QString& designation, const QString& name) {
  if (designation.isEmpty() || name.isEmpty()) return;
  const QString projectRoot = window.ProjectRoot();
  if (projectRoot.isEmpty()) {
    window.SayEngine(QStringLiteral("No project open. Use File > Open Project."), true);
    return;
  }
  const QString title = QStringLiteral("Build of %1").arg(designation);
  // The name becomes a document path in the project and the name of the files the
  // engine writes there: one file name inside the project folder.
  QString documentPath;
  QString why;
  if (!FileInFolder(projectRoot, name, documentPath, why)) {
    window.SayRefused(title, why);
    ++buildsAnswered;
    return;
  }
  if (!window.docs().BeginDocument(QStringLiteral("part"), name, documentPath)) {
    ++buildsAnswered;
    return;
  }
  const int document = window.docs().beganDocument;
  window.docs().DocumentBusy(document, true, QStringLiteral("building"));
  window.SayEngine(QStringLiteral("Building %1").arg(designation), false);
  QPointer<RunsFamily> self(this);
  Engine::RunJsonAsyncIn(
      this, projectRoot,
      {QStringLiteral("parts"), QStringLiteral("build"), designation, QStringLiteral("--out"),
       QStringLiteral("."), QStringLiteral("--name"), name},
      [self, designation, name, folder = projectRoot, document](const EngineReply& reply) {
        if (self) self->window.TookStandardPart(reply, designation, name, folder, document);
      },
      kStandardPartTimeoutMs);
}

void RunsFamily::StandardPartDialog() {
  StandardPartChooser chooser(&window.Host());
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

// The run's children and its answer belong to owner, whose context takes the answer.
void StartPartRun(QObject* owner, RunsContext& window, const PartRunWords& words, const QString& partPath,
                  const QStringList& extra, bool section) {
  const QFileInfo part(partPath);
  const QString title =
      (section ? QStringLiteral("Section of %1") : QStringLiteral("Pattern of %1")).arg(part.fileName());
  QString operand;
  QString why;
  if (!Engine::Operand(part.fileName(), operand, why) || !PartRunNameIsSafe(extra, why)) {
    window.SayRefused(title, why);
    return;
  }
  window.SayEngine(QLatin1String(words.saying) + part.fileName(), false);
  QPointer<QObject> self(owner);
  RunsContext* answer = &window;
  Engine::RunJsonAsyncIn(
      owner, part.absolutePath(),
      QStringList{QStringLiteral("cad"), QLatin1String(words.verb), operand} + extra,
      [self, answer, part, section](const EngineReply& reply) {
        if (!self) return;
        if (section)
          answer->TookSection(reply, part);
        else
          answer->TookPattern(reply, part);
      },
      words.timeoutMs);
}

}  // namespace

void RunsFamily::SectionPart(const QString& partPath, const QStringList& extra) {
  StartPartRun(this, window, kSectionWords, partPath, extra, true);
}

void RunsFamily::PatternPart(const QString& partPath, const QStringList& extra) {
  StartPartRun(this, window, kPatternWords, partPath, extra, false);
}

void RunsFamily::SectionDialog() {
  const QString part = window.OpenPath();
  if (part.isEmpty()) return;
  QList<QString> args;
  QWidget* parent = &window.Host();
  const bool accepted =
      askForSectionPlane ? askForSectionPlane(parent, part, args) : AskForSectionPlane(parent, part, args);
  if (accepted) SectionPart(part, args);
}

void RunsFamily::PatternDialog() {
  const QString part = window.OpenPath();
  if (part.isEmpty()) return;
  QList<QString> args;
  QWidget* parent = &window.Host();
  const bool accepted =
      askForPatternRule ? askForPatternRule(parent, part, args) : AskForPatternRule(parent, part, args);
  if (accepted) PatternPart(part, args);
}

// ---- The drawing sheet's faces and the material names ----

namespace {

// The material of the part the path holds, named as everywhere else the window names it
// (one name for one material, on the sheet too): the part in hand, or the one parked
// behind the drawing whose tab asks to draw it again.
QString DrawSheetMaterialOf(RunsContext& window, const QString& path) {
  QString material = window.MaterialOfPart(path);
  const PartOnSession& hand = window.PartInHand();
  if (material.isEmpty() && !hand.name.isEmpty() && QFileInfo(path).completeBaseName() == hand.name)
    material = hand.spec.value(QStringLiteral("material")).toString().trimmed();
  return MaterialCardShown(material);
}

// A JSON file beside the drawing, read whole or not at all; empty when it is missing,
// too large or not an object.
QJsonObject DrawingFileObject(const QString& path) {
  QByteArray bytes;
  QString unread;
  if (!QFileInfo(path).isFile() || !Sidecar::ReadCapped(path, bytes, unread)) return {};
  return QJsonDocument::fromJson(bytes).object();
}

// What the drawing's record says it was drawn with, as the sheet's spec words it: the
// sheet, the scale (fitted or as asked), the views, the projection and the title block
// the engine put on it. A spec from an older file that holds less takes the rest from
// here, which is what the engine drew when the spec left it out.
QJsonObject SpecFromTheDrawingRecord(const QJsonObject& record) {
  QJsonObject spec;
  const QString sheet = record.value(QLatin1String("sheet")).toString();
  if (!sheet.isEmpty()) spec.insert(QStringLiteral("sheet"), sheet);
  const QString rule = record.value(QLatin1String("scaleRule")).toString();
  // The engine writes the scale it drew at as a figure, in JSON a number or a text.
  const QJsonValue scaleValue = record.value(QLatin1String("scale"));
  bool read = scaleValue.isDouble();
  const double scale = read ? scaleValue.toDouble() : scaleValue.toString().toDouble(&read);
  if (rule == QLatin1String("fit"))
    spec.insert(QStringLiteral("scale"), QStringLiteral("fit"));
  else if (read && std::isfinite(scale) && scale > 0)
    spec.insert(QStringLiteral("scale"), scale);
  QJsonArray views;
  for (const QJsonValue& view : record.value(QLatin1String("views")).toArray()) {
    const QString name = view.toObject().value(QLatin1String("name")).toString();
    if (!name.isEmpty() && !views.contains(name)) views.append(name);
  }
  if (!views.isEmpty()) spec.insert(QStringLiteral("views"), views);
  const QString arrangement = record.value(QLatin1String("arrangement")).toString();
  if (arrangement == QLatin1String("first angle")) spec.insert(QStringLiteral("projection"), QStringLiteral("first-angle"));
  if (arrangement == QLatin1String("third angle")) spec.insert(QStringLiteral("projection"), QStringLiteral("third-angle"));
  // The title block's fields under the names the dialog types them by.
  const QJsonObject block = record.value(QLatin1String("titleBlock")).toObject();
  QJsonObject title;
  for (const auto& [kept, typed] : {std::pair{"part", "title"}, std::pair{"number", "number"},
                                    std::pair{"material", "material"}, std::pair{"finish", "finish"},
                                    std::pair{"drawnBy", "createdBy"}, std::pair{"drawnAt", "issued"},
                                    std::pair{"sheet", "sheetOf"}}) {
    const QString text = block.value(QLatin1String(kept)).toString().trimmed();
    if (!text.isEmpty()) title.insert(QLatin1String(typed), text);
  }
  if (!title.isEmpty()) spec.insert(QStringLiteral("title"), title);
  return spec;
}

// The spec the drawing in front was drawn from, when it is a drawing of the part at
// path: the spec that lies beside its record under the drawing's own name, and what the
// record keeps of how it was drawn wherever that spec is missing or holds less. Empty
// when the drawing in front is none of the part's.
QJsonObject SpecOfTheDrawingInFront(RunsContext& window, const QString& path) {
  const OpenDocument* front = window.docs().DocumentInFront();
  static const QString kRecordEnd = QStringLiteral(".caddrawsheet.json");
  if (!front || front->kind != QLatin1String("drawing") || !front->path.endsWith(kRecordEnd)) return {};
  const QFileInfo record(front->path);
  const QString name = record.fileName().chopped(kRecordEnd.size());
  const QString part = QFileInfo(path).fileName();
  QJsonObject drawn = DrawingFileObject(record.dir().filePath(QStringLiteral("%1.sheet.json").arg(name)));
  if (!drawn.isEmpty() && drawn.value(QLatin1String("of")).toString() != part) return {};
  const QJsonObject kept = DrawingFileObject(record.filePath());
  const bool keptOfPart = QFileInfo(kept.value(QLatin1String("of")).toObject().value(QLatin1String("path")).toString())
                              .fileName() == part;
  if (drawn.isEmpty() && !keptOfPart) return {};
  if (keptOfPart) {
    const QJsonObject fromRecord = SpecFromTheDrawingRecord(kept);
    for (auto it = fromRecord.constBegin(); it != fromRecord.constEnd(); ++it)
      if (!drawn.contains(it.key())) drawn.insert(it.key(), it.value());
  }
  drawn.insert(QStringLiteral("of"), part);
  // The drawing's own name is its files' name, whatever its spec says.
  drawn.insert(QStringLiteral("name"), name);
  return drawn;
}

}  // namespace

void RunsFamily::DrawSheetDialog(const QString& tick) {
  const QString openPath = window.OpenPath();
  if (openPath.isEmpty()) return;
  const QFileInfo part(openPath);
  QString operand;
  QString why;
  if (!Engine::Operand(part.fileName(), operand, why)) {
    window.SayRefused(QStringLiteral("Drawing Sheet"), why);
    return;
  }
  window.SayEngine(QStringLiteral("Finding faces of %1").arg(part.fileName()), false);
  QPointer<RunsFamily> self(this);
  Engine::RunJsonAsyncIn(
      this, part.absolutePath(),
      {QStringLiteral("cad"), QStringLiteral("faces"), QStringLiteral("--of"), operand},
      [self, path = openPath, tick](const EngineReply& reply) {
        if (!self) return;
        QList<SheetEdge> edges;
        QString refused;
        std::array<double, 3> sizeMm{};
        bool sized = false;
        if (reply.ran && reply.exitCode == 0) {
          edges = SheetEdgesFrom(reply.json.object());
          sized = SheetPartSizeFrom(reply.json.object(), sizeMm);
          // What was counted and of what, in place of the "Finding" line before it.
          const QString counted = edges.size() == 1 ? QStringLiteral("1 edge")
                                                    : QStringLiteral("%1 edges").arg(edges.size());
          self->window.SayEngine(
              QStringLiteral("%1 has %2 to dimension").arg(QFileInfo(path).fileName(), counted), false);
        } else {
          refused = reply.sentence();
          self->window.SayEngine(refused, true);
        }
        // The dialog offers a name under which no earlier sheet lies beside the part, the
        // part's material in its title block, and the choice the entry names ticked.
        // Drawn again, the drawing in front keeps its name, and so its files and its tab,
        // and the dialog starts from what it was drawn with.
        const QJsonObject drawn = SpecOfTheDrawingInFront(self->window, path);
        const bool again = tick == kDrawSheetAgain && !drawn.isEmpty();
        // Drawn again, the dialog is offered the whole spec the drawing was drawn from (it
        // names its part), so that Draw with nothing changed draws the same sheet.
        QJsonObject spec = again ? drawn : QJsonObject();
        spec.insert(QStringLiteral("name"),
                    again ? drawn.value(QLatin1String("name")).toString()
                          : FirstFreeName(QFileInfo(path).absolutePath(), SpecDialogName(QStringLiteral("sheet"), path),
                                          {QStringLiteral("%1.sheet.json"), QStringLiteral("%1.caddrawsheet.json")}));
        // The part's size, from which the dialog offers the scale the views fit at.
        if (sized) spec.insert(QStringLiteral("partSizeMm"), QJsonArray{sizeMm[0], sizeMm[1], sizeMm[2]});
        QJsonObject title = again ? drawn.value(QLatin1String("title")).toObject() : QJsonObject();
        const QString material = DrawSheetMaterialOf(self->window, path);
        if (!material.isEmpty() && title.value(QLatin1String("material")).toString().trimmed().isEmpty())
          title.insert(QStringLiteral("material"), material);
        if (!title.isEmpty()) spec.insert(QStringLiteral("title"), title);
        const QJsonArray added = drawn.value(QLatin1String("dimensions")).toArray();
        if (!added.isEmpty()) spec.insert(QStringLiteral("dimensions"), added);
        if (tick == kDrawSheetAgain) {
          // Nothing more to tick: the drawing's own choices stand.
        } else if (tick == QLatin1String("section") || tick == QLatin1String("detail"))
          spec.insert(tick, QJsonObject());
        else if (!tick.isEmpty())
          spec.insert(tick, true);
        const bool accepted = self->window.AskForDrawingSheetOf(path, spec, edges, refused);
        if (accepted && self) self->window.DrawSheetOfPart(path, spec);
      },
      kFacesTimeoutMs);
}

void RunsFamily::AskMaterialNames() {
  if (materialNamesAsked) return;
  materialNamesAsked = true;
  QPointer<RunsFamily> self(this);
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
        const QStringList names = self->window.MaterialNamesOf(entries);
        self->materialNames = names;
        // An open material chooser gets the names.
        RunsContext& window = self->window;
        if (!window.PropertiesShowFeature() && window.Session() && window.Session()->alive) window.ShowHandDetails();
      },
      kMaterialNamesTimeoutMs);
}
