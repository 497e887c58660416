#pragma once

// What the File menu and the import sees of the window: a menu family holds this and nothing of
// MainWindow. MenusAnswers answers it; a test may answer it with a fake of its own.

#include <QString>
#include <QStringList>

#include <functional>

#include "window/ToolRowService.h"

class AnswersFamily;
class DocumentsFamily;
class DrawingSheetPage;
class ProjectFamily;
struct ImportRecord;
class RenderFamily;
class SamplesFamily;
class MenuBook;
class PartCommandsFamily;
class QAction;
class QMainWindow;
class ViewportWidget;

class FileMenuContext {
 public:
  virtual ~FileMenuContext() = default;

  virtual QMainWindow& Host() = 0;
  virtual MenuBook& menus() = 0;
  virtual void SayEngine(const QString& text, bool warning) = 0;
  // The sentence names the person's own files and folders by these names, which the
  // info line keeps whole while it shows that sentence.
  virtual void NameOnInfoLine(const QString& sentence, const QStringList& names) = 0;
  virtual ViewportWidget* Viewport() const = 0;
  virtual QString ProjectRoot() const = 0;
  // The file to open asked of the person the way the menus ask it (title, start folder,
  // filter); empty when cancelled.
  virtual QString AskOpenFileName(const QString& title, const QString& start, const QString& filter) = 0;
  // The same question for a file to be worked on rather than opened, whose button says
  // "Choose".
  virtual QString AskFileToChoose(const QString& title, const QString& start, const QString& filter) = 0;
  // The save-file question of the menus, which a test may answer; empty when cancelled.
  virtual QString AskSaveFile(const QString& title, const QString& start, const QString& filter) = 0;
  // The solid that sections, patterns and drawings work on (empty when none), and why
  // nothing is open when it is empty.
  virtual QString OpenPath() const = 0;
  virtual void NoteWhatIsOpen(const QString& path, const QString& whyNone) = 0;
  virtual void NewEmptyPart() = 0;
  virtual void NewPartDialog() = 0;
  virtual void BuildPartDialog() = 0;
  // The tool row's buttons for the same acts as this menu's entries call them by name.
  virtual void AddToolRowService(const QString& name, ToolRowService service) = 0;
  virtual void OpenProjectDialog() = 0;
  virtual void OpenPartDialog() = 0;
  virtual void MediaDialog() = 0;
  virtual void OpenAnyRecordDialog() = 0;
  virtual void SaveProjectDialog() = 0;
  virtual void SaveProjectAsDialog() = 0;
  virtual void ExportHandPartByHand() = 0;
  // The record dialogs of Open Results by Type, one for each kind of record.
  virtual void StudyRecordDialog() = 0;
  virtual void ThermalDialog() = 0;
  virtual void SensitivityDialog() = 0;
  virtual void PhysicsDialog() = 0;
  virtual void SweepDialog() = 0;
  virtual void AssemblyDialog() = 0;
  virtual void RouteDialog() = 0;
  virtual void CadBuildDialog() = 0;
  virtual void PartBuildDialog() = 0;
  virtual void CadSectionDialog() = 0;
  virtual void MeasureDialog() = 0;
  virtual void DrawingSheetDialog() = 0;
  virtual void CadDraftDialog() = 0;
  virtual void CadSurfaceDialog() = 0;
  virtual void SheetMetalDialog() = 0;
  virtual void CadCamDialog() = 0;
  virtual void VideoStillDialog() = 0;
  virtual void VideoCutDialog() = 0;
  // The Export STEP entry, which the part session's row keeps up to date.
  virtual void KeepExportStep(QAction* entry) = 0;
  // The spec file of the part in hand; empty when none.
  virtual QString HandSpecFile() const = 0;
  // The drawing sheet page once made; null before.
  virtual DrawingSheetPage* DrawingSheetMade() const = 0;
  // The answer a test puts in place of the item question; empty when a person answers.
  virtual std::function<bool(const QString& title, const QString& label, const QStringList& items, QString& chosen)>
  AskItem() const = 0;
  // Text cut to at most limit characters, an ellipsis last when it was cut, as the
  // window's voice cuts what it says.
  virtual QString Ellipsised(const QString& text, int limit) const = 0;
  virtual void ShowImportInPanels(const ImportRecord& record, const QString& path, const QString& state) = 0;
  // The window's followers told that the project's files have changed.
  virtual void NoteProjectLoaded() = 0;
  // A produced file is kept in the project unless the project's items are being reopened.
  virtual bool ReopeningItems() const = 0;
  // The tool row told that what is open has changed.
  virtual void NoteToolRow() = 0;
  virtual PartCommandsFamily& partCommands() = 0;
  virtual RenderFamily& render() = 0;
  virtual SamplesFamily& samples() = 0;
  virtual DocumentsFamily& docs() = 0;
  virtual ProjectFamily& project() = 0;
  // The import run and the question of which formats the engine opens.
  virtual AnswersFamily& answers() = 0;
};
