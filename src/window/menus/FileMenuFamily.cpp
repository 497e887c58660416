// The File menu, its import formats, the 3MF and CAD file exports through the engine,
// and the drawing as PDF.
#include "window/workbenches/AnswersFamily.h"
#include "window/menus/FileMenuFamily.h"
#include "window/menus/FileMenuContext.h"
#include "window/documents/DocumentsFamily.h"
#include "window/part/HandChainFamily.h"
#include "window/menus/MenuBook.h"
#include "window/part/PartCommandsFamily.h"
#include "window/documents/ProjectFamily.h"
#include "window/documents/ProjectLifeFamily.h"
#include "window/documents/RecordOpenersFamily.h"
#include "window/workbenches/RunsFamily.h"
#include "window/documents/SamplesFamily.h"

#include "window/workbenches/RenderFamily.h"
#include "window/MainWindowMenusKit.h"

#include "common/FileNames.h"
#include "common/HandId.h"
#include "engine/Engine.h"
#include "common/ModelHand.h"
#include "common/Samples.h"
#include "sheets/DrawingSheetPage.h"

#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QKeySequence>
#include <QMenu>
#include <QMainWindow>
#include <QMenuBar>
#include <QPointer>
#include <QTemporaryDir>

namespace {

// How long an export may run before the engine call gives up: 120000 ms is two minutes. The 3MF
// export and the CAD file export both pass it.
constexpr int kExportTimeoutMs = 120000;

// A plain entry: its label, hand id and what it runs.
QAction* PlainEntry(QMenu* menu, QObject* receiver, const QString& label, const QString& id,
                    const std::function<void()>& run) {
  QAction* action = menu->addAction(label);
  HandId(action, id);
  // The receiver is the connection's context object, so the entry stops calling run once the
  // receiver is destroyed. The lambda holds its own copy of run, because the caller's function
  // object is gone by the time someone clicks. The action is returned so that callers can chain a
  // shortcut onto it or keep it.
  QObject::connect(action, &QAction::triggered, receiver, [run] { run(); });
  return action;
}

// The engine's export verb, every operand made safe to hand over; false with why when
// one cannot be.
bool FileExportArgs(const QString& source, const QString& format, const QString& out, const QString& view,
                    QList<QString>& args, QString& why) {
  QString safeSource;
  QString safeOut;
  // The second operand is looked at only when the first passes, so why holds the refusal of the
  // one that failed. On false args is left as the caller gave it.
  if (!Engine::Operand(source, safeSource, why) || !Engine::Operand(out, safeOut, why)) return false;
  // Format goes in as it stands, without passing through Operand, so callers must hand over one of
  // the fixed format words and not typed text.
  args = {QStringLiteral("cad"), QStringLiteral("export"), safeSource, QStringLiteral("--to"), format,
          QStringLiteral("--out"), safeOut, QStringLiteral("--force")};
  // The flag is left out altogether when there is no view, so no empty operand follows it. A DXF
  // export seen from the top ends in --force --view top; an STL export ends in --force.
  if (!view.isEmpty()) args << QStringLiteral("--view") << view;
  return true;
}

}  // namespace

// ---- The dialogs, through the seam a test may fill ----

namespace {

QString AskOpen(FileMenuContext& window, const QString& title, const QString& start, const QString& filter) {
  return window.AskOpenFileName(title, start, filter);
}

QString AskSave(FileMenuContext& window, const QString& title, const QString& start, const QString& filter) {
  return window.AskSaveFile(title, start, filter);
}

bool AskItem(FileMenuContext& window, const QString& title, const QString& label, const QStringList& items,
             QString& chosen) {
  // A filled function answers in place of the dialog, and its false counts as a cancel just like a
  // person's. An empty function falls through to the real question.
  if (const auto ask = window.AskItem()) return ask(title, label, items, chosen);
  bool ok = false;
  // The list opens on its first item and cannot be typed into, so an accepted answer is one of
  // items. Callers must go by the returned bool: after a cancel, chosen is not a choice, whatever
  // text it holds.
  chosen = QInputDialog::getItem(&window.Host(), title, label, items, 0, false, &ok);
  return ok;
}

}  // namespace

// Only a reference is kept, so the context must outlive this family and every entry that calls
// through it.
FileMenuFamily::FileMenuFamily(FileMenuContext& window) : window(window) {}

FileMenuFamily::~FileMenuFamily() = default;

// Meant to run once: each call would add another File menu to the menu bar. Entries appear in the
// order they are added here, and those the family needs later are kept in members on the way.
void FileMenuFamily::BuildFileMenu() {
  fileMenu = window.Host().menuBar()->addMenu(QStringLiteral("&File"));
  QMenu* menu = fileMenu;

  PlainEntry(menu, this, QStringLiteral("New Part"), QStringLiteral("file.new-part"), [this] { window.NewEmptyPart(); })
      ->setShortcut(QKeySequence::New);
  PlainEntry(menu, this, QStringLiteral("New Part from Shape..."), QStringLiteral("file.new-part-from-shape"),
             [this] { window.NewPartDialog(); });
  PlainEntry(menu, this, QStringLiteral("Build Part..."), QStringLiteral("file.build-part"),
             [this] { window.BuildPartDialog(); })
      ->setShortcut(QKeySequence(QStringLiteral("Ctrl+B")));
  // The tool row's Build button asks for the spec as this entry does.
  window.AddToolRowService(QStringLiteral("BuildPartDialog"), [this](const QStringList&, QString&) {
    // Opening the dialog is all the service promises, so it reports true whatever the person then
    // does in it, and it never fills the reason.
    window.BuildPartDialog();
    return true;
  });
  menu->addSeparator();
  PlainEntry(menu, this, QStringLiteral("Open Project..."), QStringLiteral("file.open-project"),
             [this] { window.OpenProjectDialog(); });
  PlainEntry(menu, this, QStringLiteral("Open Sample..."), QStringLiteral("file.open-sample"),
             [this] { window.samples().OpenSampleDialog(); });
  QMenu* samples = menu->addMenu(QStringLiteral("Samples"));
  const QList<Sample> offered = Samples::Offered();
  // The submenu is made even when there are no samples, and only its entry in the File menu is
  // hidden. The list is read once, here, so samples that turn up later do not appear.
  samples->menuAction()->setVisible(!offered.isEmpty());
  for (const Sample& sample : offered) {
    // Copied out because the lambda runs long after offered has gone. The hand id is built from
    // the slug of this id, while opening the sample uses the id unchanged.
    const QString id = sample.id;
    window.menus().MenuAct(samples, sample.title, QStringLiteral("file.samples.%1").arg(ModelHand::Slug(id)),
            [this, id] { window.samples().OpenSample(id); }, {});
  }
  PlainEntry(menu, this, QStringLiteral("Open Part..."), QStringLiteral("file.open-part"),
             [this] { window.OpenPartDialog(); })
      ->setShortcut(QKeySequence::Open);
  PlainEntry(menu, this, QStringLiteral("Open Media..."), QStringLiteral("file.open-media"), [this] { window.MediaDialog(); });
  PlainEntry(menu, this, QStringLiteral("Open Results..."), QStringLiteral("file.open-record"),
             [this] { window.OpenAnyRecordDialog(); });

  // Kept away from the menu, yet its entries answer by hand id and through the window.
  resultsByTypeMenu = menu->addMenu(QStringLiteral("Open Results by Type"));
  resultsByTypeMenu->setProperty("keskKeptAway", true);
  resultsByTypeMenu->menuAction()->setVisible(false);
  // One row for each record dialog: label, hand id and the context method that opens it. The
  // methods are virtual, so a call through the pointer reaches whoever implements the context, a
  // test's fake included. A new kind of record needs a method there and a row here.
  const struct {
    const char* label;
    const char* id;
    void (FileMenuContext::*slot)();
  } kByType[] = {
      {"Open Stress Results...", "file.open-stress-record", &FileMenuContext::StudyRecordDialog},
      {"Open Thermal Results...", "file.open-thermal-record", &FileMenuContext::ThermalDialog},
      {"Open Sensitivity Record...", "file.open-sensitivity-record", &FileMenuContext::SensitivityDialog},
      {"Open Physics Record...", "file.open-physics-record", &FileMenuContext::PhysicsDialog},
      {"Open Sweep Record...", "file.open-sweep-record", &FileMenuContext::SweepDialog},
      {"Open Assembly Record...", "file.open-assembly-record", &FileMenuContext::AssemblyDialog},
      {"Open Route Record...", "file.open-route-record", &FileMenuContext::RouteDialog},
      {"Open Build Record...", "file.open-build-record", &FileMenuContext::CadBuildDialog},
      {"Open Part Record...", "file.open-part-record", &FileMenuContext::PartBuildDialog},
      {"Open Section Record...", "file.open-section-record", &FileMenuContext::CadSectionDialog},
      {"Open Measurement Record...", "file.open-measurement-record", &FileMenuContext::MeasureDialog},
      {"Open Drawing Sheet Record...", "file.open-drawing-sheet-record", &FileMenuContext::DrawingSheetDialog},
      {"Open Layout Record...", "file.open-layout-record", &FileMenuContext::CadDraftDialog},
      {"Open Surface Record...", "file.open-surface-record", &FileMenuContext::CadSurfaceDialog},
      {"Open Sheet Metal Record...", "file.open-sheet-metal-record", &FileMenuContext::SheetMetalDialog},
      {"Open Milling Record...", "file.open-milling-record", &FileMenuContext::CadCamDialog},
      {"Open Still Record...", "file.open-still-record", &FileMenuContext::VideoStillDialog},
      {"Open Cut Record...", "file.open-cut-record", &FileMenuContext::VideoCutDialog},
  };
  for (const auto& row : kByType) {
    // The pointer is captured by value: the table is a local of this function and no longer exists
    // when the entry is triggered.
    const auto slot = row.slot;
    QAction* entry = PlainEntry(resultsByTypeMenu, this, QString::fromLatin1(row.label), QString::fromLatin1(row.id),
                                [this, slot] { (window.*slot)(); });
    // The studies' tool rows show these two as "Results": the tip says they open a file.
    if (qstrcmp(row.id, "file.open-stress-record") == 0)
      entry->setToolTip(QStringLiteral("Opens a stress result saved in a file (.cadstress.json). The result of "
                                       "this part's last solve is under Window > Results."));
    // Compared by content with qstrcmp, since == on two C strings would compare their addresses.
    // The id is used rather than the label, so rewording a label does not lose the tip.
    if (qstrcmp(row.id, "file.open-thermal-record") == 0)
      entry->setToolTip(QStringLiteral("Opens a thermal result saved in a file (.cadthermal.json). The result of "
                                       "this part's last solve is under Window > Results."));
  }
  // This entry and the mesh one below stay out of the table because they ask for the file here and
  // pass its path to the render family, where the table's rows leave the whole dialog to the
  // context.
  PlainEntry(resultsByTypeMenu, this, QStringLiteral("Open Render..."), QStringLiteral("render.open-render-record"),
             [this] {
               const QString path = AskOpen(window, QStringLiteral("Open Render"), window.ProjectRoot(),
                                            QStringLiteral("Render (*.render.json)"));
               // An empty path means the question was cancelled, and the entry then ends without a
               // word.
               if (!path.isEmpty()) window.render().OpenRenderRecordFile(path);
             });
  PlainEntry(resultsByTypeMenu, this, QStringLiteral("Open Mesh Results..."), QStringLiteral("render.open-mesh-record"),
             [this] {
               const QString path = AskOpen(window, QStringLiteral("Open Mesh"), window.ProjectRoot(),
                                            QStringLiteral("Mesh (*.meshedit.json)"));
               if (!path.isEmpty()) window.render().OpenMeshRecordFile(path);
             });

  window.menus().MenuTry(
      menu, QStringLiteral("Close Document"), QStringLiteral("file.close-document"),
      QStringLiteral("Closing the document"),
      [this](QString& why) { return window.docs().CloseAsAsked(window.docs().CurrentDocument(), why); },
      [this] {
        // Number 0 is the home tab, which cannot be closed, and a negative number is treated the
        // same way. Document 1 and up give an empty reason, which leaves the entry available.
        return window.docs().CurrentDocument() <= 0 ? QStringLiteral("no document is open, only the home tab") : QString();
      });
  menu->addSeparator();
  saveAction = PlainEntry(menu, this, QStringLiteral("Save"), QStringLiteral("file.save-project"),
                          [this] { window.SaveProjectDialog(); });
  saveAction->setShortcut(QKeySequence::Save);
  saveAsAction = PlainEntry(menu, this, QStringLiteral("Save As..."), QStringLiteral("file.save-project-as"),
                            [this] { window.SaveProjectAsDialog(); });
  saveAsAction->setShortcut(QKeySequence::SaveAs);
  menu->addSeparator();

  QMenu* formats = menu->addMenu(QStringLiteral("Import Format"));
  // Label and suffixes are copied for each row so that the lambdas below do not depend on the
  // loop's reference. The label is also the key by which ImportOneFormat finds the row again.
  for (const MenusKit::ImportFormat& format : MenusKit::Formats()) {
    const QString label = format.label;
    const QStringList suffixes = format.suffixes;
    window.menus().MenuTry(
        formats, label + QStringLiteral("..."), QStringLiteral("file.import-format.%1").arg(format.key),
        QStringLiteral("Importing %1").arg(label), [this, label](QString& why) { return ImportOneFormat(label, why); },
        [this, suffixes]() -> QString {
          // The reasons go from the most basic to the most particular: no engine, then a list of
          // formats still on its way, then a format the list lacks.
          if (const QString none = MenusKit::NoEngine(); !none.isEmpty()) return none;
          // Asked before the suffixes are compared, because a list that has not arrived would make
          // every format look unsupported and the last sentence would have nothing to name.
          if (!window.answers().importFormatsSettled) return QStringLiteral("Listing the formats the engine opens...");
          for (const QString& suffix : suffixes)
            if (window.answers().importFormats.contains(suffix, Qt::CaseInsensitive)) return QString();
          // Reached only when none of the row's suffixes is in the list. One match is enough: a
          // row with .step and .stp is available when the list holds just .STP, as case is
          // ignored.
          return QStringLiteral("Not available: import opens %1.").arg(window.answers().importFormats.join(QLatin1Char(' ')));
        });
  }
  importAction = PlainEntry(menu, this, QStringLiteral("Import..."), QStringLiteral("file.import"),
                            [this] { window.answers().ImportDialog(); });
  importAction->setShortcut(QKeySequence(QStringLiteral("Ctrl+I")));
  // The entry starts greyed out, and nothing later in this function enables it directly. The call
  // on the next line comes after the entry has been made and stored, so it can be relied on to
  // exist by then.
  importAction->setEnabled(false);
  window.answers().NoteWhatCanBeImported();

  exportMenu = menu->addMenu(QStringLiteral("Export"));
  // The window is given the action itself, because whether this export can run changes with the
  // part session and is kept up to date from there, not from this family.
  window.KeepExportStep(PlainEntry(exportMenu, this, QStringLiteral("Export STEP"), QStringLiteral("part.export-step"),
                                    [this] { window.ExportHandPartByHand(); }));
  window.menus().MenuTry(exportMenu, QStringLiteral("3MF..."), QStringLiteral("file.export.3mf"), QStringLiteral("Exporting 3MF"),
          [this](QString& why) { return Ask3mfExport(why); },
          [this] {
            // The same lookup that Ask3mfExport starts from, so the entry is available exactly
            // when that finds a source.
            return PartSourceFor3mf().isEmpty() ? QStringLiteral("No part with a spec or a STEP is open.") : QString();
          });
  // These rows are placeholders: each shows its label with the reason it cannot be used and has no
  // act behind it. The hand id comes from the label's slug.
  for (const QString& label : {QStringLiteral("IGES"), QStringLiteral("BREP"), QStringLiteral("OBJ"),
                               QStringLiteral("PLY"), QStringLiteral("OFF"), QStringLiteral("FCStd")})
    window.menus().MenuGap(exportMenu, label, QStringLiteral("file.export.%1").arg(ModelHand::Slug(label)),
            QStringLiteral("Not available: export STEP or STL."));
  // NoEngine serves directly as the availability check: it returns an empty string when the engine
  // is there and a sentence when it is not, which is the form MenuTry expects.
  window.menus().MenuTry(exportMenu, QStringLiteral("CAD File..."), QStringLiteral("file.export.cad-file"),
          QStringLiteral("Exporting CAD file"), [this](QString& why) { return AskCadFileExport(why); },
          &MenusKit::NoEngine);

  PlainEntry(menu, this, QStringLiteral("Print..."), QStringLiteral("file.print"), [this] { window.partCommands().PrintDialog(); })
      ->setShortcut(QKeySequence::Print);
  menu->addSeparator();
  QAction* quit = menu->addAction(QStringLiteral("Quit Kesk"));
  HandId(quit, QStringLiteral("file.quit-kesk"));
  quit->setShortcut(QKeySequence::Quit);
  // Quit closes the main window instead of ending the application outright, so the window's close
  // event still runs and may refuse.
  connect(quit, &QAction::triggered, &window.Host(), &QWidget::close);
}

// ---- Import by format ----

bool FileMenuFamily::ImportOneFormat(const QString& label, QString& reason) {
  // The row is kept as a pointer into the list, which holds only while Formats() hands out a
  // lasting list and not a fresh copy. The loop does not stop at a match, so of two rows with one
  // label the last would win.
  const MenusKit::ImportFormat* row = nullptr;
  for (const MenusKit::ImportFormat& format : MenusKit::Formats())
    if (format.label == label) row = &format;
  // The menu passes labels taken from the same list, so this answers a caller that names a format
  // by some other route.
  if (!row) {
    reason = QStringLiteral("Format %1 not found.").arg(label);
    return false;
  }
  QStringList patterns;
  // The star is put straight before the suffix, so the suffix must bring its own dot. A row STEP
  // with .step and .stp gives the filter "STEP files (*.step *.stp)".
  for (const QString& suffix : row->suffixes) patterns << QStringLiteral("*%1").arg(suffix);
  const QString filter = QStringLiteral("%1 files (%2)").arg(label, patterns.join(QLatin1Char(' ')));
  const QString path = AskOpen(window, QStringLiteral("Import %1").arg(label), window.ProjectRoot(), filter);
  // The import reports its own outcome later. The true returned below says that the question was
  // asked, not that a file was imported.
  if (!path.isEmpty()) window.answers().ImportFile(path);
  // A cancelled dialog is no refusal.
  return true;
}

// ---- 3MF ----

QString FileMenuFamily::PartSourceFor3mf() const {
  const QString spec = window.HandSpecFile();
  // The part's spec comes before any STEP file, but only if it exists on disk and is not a sketch,
  // which has no solid to export.
  if (!spec.isEmpty() && QFileInfo(spec).isFile() && !spec.endsWith(QLatin1String(".sketch.json"))) return spec;
  const QString suffix = QFileInfo(window.OpenPath()).suffix().toLower();
  // The suffix was lowered above, so PART.STEP and part.stp both count. Whether the file exists is
  // not looked at here; Export3mf checks that before it runs anything.
  if (!window.OpenPath().isEmpty() && (suffix == QLatin1String("step") || suffix == QLatin1String("stp"))) return window.OpenPath();
  return QString();
}

bool FileMenuFamily::Ask3mfExport(QString& reason) {
  const QString source = PartSourceFor3mf();
  const QFileInfo info(source);
  // The base name cut at its first dot: bracket.json and bracket.cadspec.json give bracket.
  const QString suggested = info.absolutePath() + QLatin1Char('/') + info.completeBaseName().section(QLatin1Char('.'), 0, 0) +
                            QStringLiteral(".3mf");
  const QString out = AskSave(window, QStringLiteral("Export 3MF"), suggested, QStringLiteral("3MF (*.3mf)"));
  // A cancelled save question counts as done: true with no reason, so no warning follows.
  if (out.isEmpty()) return true;
  return Export3mf(source, out, reason);
}

bool FileMenuFamily::Export3mf(const QString& source, const QString& out, QString& reason) {
  const QFileInfo from(source);
  // Checked again here because the source may have been moved or deleted since the menu looked,
  // and because callers may pass a path of their own. A folder fails the test too.
  if (source.isEmpty() || !from.isFile()) {
    reason = QStringLiteral("No part open.");
    return false;
  }
  const QFileInfo to(out);
  // Beside the source the engine is handed bare names; a name is still made safe.
  const QString outOperand = to.absolutePath() == from.absolutePath() ? to.fileName() : out;
  QList<QString> args;
  // The bare source name works only because the engine is started in the source's folder below.
  // With bracket.json and bracket.3mf in one folder the operands are just those two names; an
  // output in another folder is passed as it was given.
  if (!FileExportArgs(from.fileName(), QStringLiteral("3mf"), outOperand, QString(), args, reason)) return false;
  // Said only after the operands have been accepted, so a refusal is not preceded by a message
  // that the export has begun.
  window.SayEngine(QStringLiteral("Exporting 3MF..."), false);
  // The reply can come up to two minutes later, when this family may already be destroyed. The
  // guarded pointer turns null in that case, where a plain this would dangle.
  const QPointer<FileMenuFamily> self(this);
  // The whole path is kept for the report, since the operand given to the engine may be only a
  // file name.
  const QString outPath = to.absoluteFilePath();
  Engine::RunJsonAsyncIn(
      this, from.absolutePath(), args,
      [self, outPath](const EngineReply& reply) {
        // This has to come first: every line after it reaches through self.
        if (!self) return;
        // Two kinds of failure end here: the engine did not run at all, or it ran and returned a
        // code other than 0. The reply's own sentence explains either one.
        if (!reply.ran || reply.exitCode != 0) {
          self->window.SayEngine(reply.sentence(), true);
          return;
        }
        self->SayExported(outPath);
      },
      kExportTimeoutMs);
  // True means the export was started. Success or failure is told on the info line when the reply
  // arrives.
  return true;
}

// ---- CAD file export ----

QString FileMenuFamily::CadExportFilter(const QString& format) {
  // The keys are the same seven words that AskCadFileExport offers. A format added there without a
  // row here would open the save dialog with an empty filter.
  static const QList<QPair<QString, QString>> kWritten{
      {QStringLiteral("step"), QStringLiteral("STEP files (*.step *.stp)")},
      {QStringLiteral("iges"), QStringLiteral("IGES files (*.iges *.igs)")},
      {QStringLiteral("brep"), QStringLiteral("BREP files (*.brep)")},
      {QStringLiteral("stl"), QStringLiteral("STL files (*.stl)")},
      {QStringLiteral("3mf"), QStringLiteral("3MF files (*.3mf)")},
      {QStringLiteral("obj"), QStringLiteral("OBJ files (*.obj)")},
      {QStringLiteral("dxf"), QStringLiteral("DXF drawings (*.dxf)")}};
  for (const auto& row : kWritten)
    if (row.first == format) return row.second;
  return QString();
}

// Asks up to four questions in turn: the file, the format, where to save and, for DXF alone, the
// view. Cancelling any of them returns true with no reason, and nothing runs until all are
// answered.
bool FileMenuFamily::AskCadFileExport(QString& reason) {
  const QString source =
      window.AskFileToChoose(QStringLiteral("Choose the CAD File to Export"), window.ProjectRoot(),
                             QStringLiteral("CAD files (*.step *.stp *.iges *.igs *.brep);;All files (*)"));
  if (source.isEmpty()) return true;
  QString format;
  if (!AskItem(window, QStringLiteral("Export Format"), QStringLiteral("Format"),
               {QStringLiteral("step"), QStringLiteral("iges"), QStringLiteral("brep"), QStringLiteral("stl"),
                QStringLiteral("3mf"), QStringLiteral("obj"), QStringLiteral("dxf")},
               format))
    return true;
  const QFileInfo from(source);
  // The added .export. keeps the suggestion from being the source file itself, even when the
  // format stays the same: bracket.step to step suggests bracket.export.step. Only the last suffix
  // is dropped, so bracket.v2.step to stl gives bracket.v2.export.stl.
  const QString suggested =
      from.absolutePath() + QLatin1Char('/') + from.completeBaseName() + QStringLiteral(".export.") + format;
  // The save dialog lists the kind of file the export writes, nothing else.
  const QString out = AskSave(window, QStringLiteral("Export CAD File"), suggested, CadExportFilter(format));
  if (out.isEmpty()) return true;
  // Stays empty for every format but DXF, and that emptiness is what makes FileExportArgs leave
  // out the view flag.
  QString view;
  if (format == QLatin1String("dxf") &&
      !AskItem(window, QStringLiteral("DXF View"), QStringLiteral("Projected view"),
               {QStringLiteral("top"), QStringLiteral("front"), QStringLiteral("right"), QStringLiteral("bottom"),
                QStringLiteral("back"), QStringLiteral("left")},
               view))
    return true;
  QList<QString> args;
  // Unlike the 3MF export, source and output go in as the dialogs gave them, without being
  // shortened to bare names.
  if (!FileExportArgs(source, format, out, view, args, reason)) return false;
  window.SayEngine(QStringLiteral("Exporting CAD file..."), false);
  const QPointer<FileMenuFamily> self(this);
  Engine::RunJsonAsyncIn(
      this, from.absolutePath(), args,
      [self, out](const EngineReply& reply) {
        // The same guard as in Export3mf: the family may be gone before the engine answers.
        if (!self) return;
        if (!reply.ran || reply.exitCode != 0) {
          self->window.SayEngine(reply.sentence(), true);
          return;
        }
        self->SayExported(out);
      },
      kExportTimeoutMs);
  return true;
}

void FileMenuFamily::SayExported(const QString& path) {
  // A whole path reads as the machinery's on the info line and would leave it empty: the
  // line names the file and its folder as the person's own.
  const QFileInfo file(path);
  // This one string goes both into the sentence and into the list of names, so the two match
  // letter for letter.
  const QString folder = FolderForPerson(file.absolutePath());
  const QString said = QStringLiteral("Exported %1 in %2").arg(file.fileName(), folder);
  // The names must be registered before the sentence is said, and for exactly the same sentence,
  // or the info line would not know to keep them whole.
  window.NameOnInfoLine(said, {file.fileName(), folder});
  window.SayEngine(said, false);
}

// ---- Drawing as PDF or DXF ----

void FileMenuFamily::ExportDrawingPdf() { ExportDrawingAs(QStringLiteral("PDF")); }

void FileMenuFamily::ExportDrawingAs(const QString& format) {
  // The sheet's plan view holds the drawing as shown, moved dimensions and all, so that
  // is what goes to the file.
  DrawingSheetPage* sheet = window.DrawingSheetMade();
  // The sheet page is made only when first needed, so it may be null here. No page, no plan view
  // and a view with no drawing loaded all end in the same warning.
  SheetPlanView* plan = sheet ? sheet->DrawingView() : nullptr;
  if (!plan || !plan->DrawingLoaded()) {
    window.SayEngine(QStringLiteral("Open a drawing sheet before exporting %1.").arg(format), true);
    return;
  }
  // The format word serves three ways: PDF stands as it is in titles and messages, its lowered
  // form pdf is the file suffix, and both together make the filter "PDF (*.pdf)".
  const QString suffix = format.toLower();
  const QString suggested = DrawingSheetPage::ExportFileName(plan->Record(), suffix);
  // The dialog starts in the folder the project family names for file dialogs, not at the project
  // root as the other exports and imports of this menu may.
  const QString start = QDir(window.project().FileDialogFolder()).filePath(suggested);
  QString path = AskSave(window, QStringLiteral("Export %1 drawing").arg(format), start,
                         QStringLiteral("%1 (*.%2)").arg(format, suffix));
  if (path.isEmpty()) return;
  // The view writes by the name's suffix: a name typed without one is meant in the
  // format asked.
  if (QFileInfo(path).suffix().isEmpty()) path += QLatin1Char('.') + suffix;
  QString why;
  // The view writes the file itself, without the engine, and answers at once. So the outcome is
  // reported right here, with no callback and no guard on this family's lifetime.
  if (plan->ExportDrawing(path, why)) {
    SayExported(path);
  } else {
    window.SayEngine(why, true);
  }
}
