#pragma once

// What the answers family sees of the window: the voice, the part in hand and the file
// open, the project and its documents, the two side panels and the pages its answers
// show, and the openers of the records its verbs write.
// WorkbenchesAnswers answers it from the window; a test answers it with a fake.

#include <QString>
#include <QStringList>

class DocumentsFamily;
class ImportSheet;
class ProjectFamily;
class QAction;
class QJsonArray;
class QMainWindow;
class QTreeWidget;
class SectionView;
class ViewportWidget;
struct MeasuredBounds;
struct SpecPartMaterial;
struct PartOnSession;

class AnswersContext {
 public:
  virtual ~AnswersContext() = default;

  // The window itself: the parent of the family's dialogs and boxes, and where its
  // engine runs report.
  virtual QMainWindow& Host() = 0;
  // Nobody is at the window (a script or a test drives it): no box waits for a person.
  virtual bool NobodyHere() const = 0;

  virtual void SayEngine(const QString& text, bool warning) = 0;
  virtual void SayRefused(const QString& what, const QString& reason) = 0;
  // What the info line says now, as its document keeps it when another comes in front.
  virtual QString& LastMessage() = 0;
  // A run's line is over: it goes from the info line and from every tab behind that
  // kept it when the person switched away during the run.
  virtual void ForgetRunLine(const QString& line) = 0;
  // The names in sentence that are the person's own (a file they chose), read on the
  // info line as plain words rather than cut away as machinery.
  virtual void NameOnInfoLine(const QString& sentence, const QStringList& names) = 0;
  virtual void RefreshStatus() = 0;
  // The window's ProjectLoaded: what it shows has settled.
  virtual void NoteProjectLoaded() = 0;
  virtual QString Ellipsised(const QString& text, int limit) const = 0;
  virtual QString ThreeMmTrimmed(const QJsonArray& three) const = 0;

  virtual ViewportWidget* Viewport() const = 0;
  virtual PartOnSession& PartInHand() = 0;
  virtual QString OpenPath() const = 0;
  virtual QString ProjectRoot() const = 0;
  virtual bool ReopeningItems() const = 0;
  virtual void NoteWhatIsOpen(const QString& path, const QString& whyNone) = 0;
  virtual MeasuredBounds MeasuredBoundsOfWhatIsOpen() const = 0;
  // The material the stress study of the part holds, unknown when it names none or
  // studies another part.
  virtual SpecPartMaterial StudyMaterialOf(const QString& part) const = 0;
  virtual QString AskOpenFileName(const QString& title, const QString& start, const QString& filter) = 0;

  // The side panels: the model tree, the Properties (the tree itself, and the one a
  // search by hand id finds when it is gone), what the selection is called there, and
  // the body's controls placed in their rows again.
  virtual QTreeWidget* ModelTree() const = 0;
  virtual QTreeWidget* Outliner() const = 0;
  virtual QTreeWidget* DetailsTree() const = 0;
  virtual QTreeWidget* PropertiesTree() const = 0;
  virtual QString SelectionNamed() const = 0;
  virtual void PlaceBodyControls() = 0;
  // The Technical group of the Properties is open.
  virtual bool TechnicalOpen() const = 0;

  // The pages the answers show.
  virtual void ShowStartPage(bool show) = 0;
  virtual void ShowSectionSheet(bool show) = 0;
  virtual void ShowImportSheet(bool show) = 0;
  virtual ImportSheet* TheImportSheet() = 0;
  virtual SectionView* TheSectionView() = 0;
  // File > Import... and the tool row that mirrors it.
  virtual QAction* ImportAction() const = 0;
  virtual void NoteToolRow() = 0;
  virtual void NewSurfaceOfMake(const QString& make) = 0;

  // The openers of the records the spec verbs write.
  virtual void OpenDrawingSheetRecordFile(const QString& path) = 0;
  virtual void OpenSensitivityRecordFile(const QString& path) = 0;
  virtual void OpenSheetMetalRecordFile(const QString& path) = 0;
  virtual void OpenCadSurfaceRecordFile(const QString& path) = 0;
  virtual void OpenCadDraftRecordFile(const QString& path) = 0;
  // A milling record on its sheet, and its program handed to the CAM job.
  virtual void OpenCadCamRecordFile(const QString& path) = 0;
  // A scan the project holds, opened again in its tab as the scan workbench opens it.
  virtual bool OpenScanFile(const QString& path, QString& why) = 0;

  // Whether a file brought in through File > Import is a scan to be opened as the scan
  // panel's Import Scan opens one: an OBJ or PLY always, an STL while a scan's tab is in
  // front or the Scan dock is shown.
  virtual bool ImportsAsScan(const QString& path) const = 0;
  // Opens the file as the scan panel's Import Scan does; false with the reason otherwise.
  virtual bool ImportScanFile(const QString& path, QString& why) = 0;

  virtual DocumentsFamily& docs() = 0;
  virtual ProjectFamily& project() = 0;
};
