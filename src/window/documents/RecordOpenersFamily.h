#pragma once

// Opening record files: each kind's opener reads one record file strictly, shows it on
// its kind's page (or the reader's refusal there), brings the page forward, points the
// record doors at the file and says "Opened <display name>"; the open-record dialogs,
// the "Open Results..." dialog and its filters, the "Open Results by Type" entries, and
// the real sheets of the record pages these openers fill. The window owns it; it sees
// the window through its context only.

#include "common/LazyPanel.h"

#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class AssemblySheet;
class CadBuildPage;
class CadSectionPage;
class CadSurfaceSheet;
class DrawingSheetPage;
class MeasureSheet;
class PartBuildSheet;
class PhysicsSheet;
class QWidget;
class RecordOpenersContext;
class RouteSheet;
class SensitivityPage;
class SweepSheet;
class VideoCutSheet;
class VideoStillSheet;

class RecordOpenersFamily : public QObject {
  Q_OBJECT

 public:
  explicit RecordOpenersFamily(RecordOpenersContext& window);
  // The name "Opened %1" gives a file: its display name, without the kind of a record
  // that the display names do not take off.
  static QString OpenedName(const QString& path);
  // The name a record's own tab shows: its file's name as spelled, less its kind.
  static QString TabName(const QString& path);

  // ---- Record openers by kind (RecordOpenersFamily.cpp). Nothing happens while the
  //      kind's page does not exist ----
  void OpenMeasureRecordFile(const QString& path);
  void OpenPartBuildRecordFile(const QString& path);
  void OpenCadCamRecordFile(const QString& path);
  void OpenCadSurfaceRecordFile(const QString& path);
  void OpenCadDraftRecordFile(const QString& path);
  void OpenDrawingSheetRecordFile(const QString& path);
  // A view row of the drawing in front, chosen in the Model Tree ("sheet/view"): the view
  // is outlined on its sheet and its figures fill the Properties. An empty address, or
  // one the sheet does not hold, chooses no view.
  void ChooseDrawingView(const QString& address);
  void OpenSheetMetalRecordFile(const QString& path);
  void OpenCadBuildRecordFile(const QString& path);
  void OpenSensitivityRecordFile(const QString& path);
  void OpenCadSectionRecordFile(const QString& path);
  void OpenPhysicsRecordFile(const QString& path);
  void OpenVideoStillRecordFile(const QString& path);
  void OpenVideoCutRecordFile(const QString& path);
  void OpenSweepRecordFile(const QString& path);
  void OpenStudyRecordFile(const QString& path);
  // The open-record dialogs: a file asked for in the project folder, then its opener.
  void PhysicsDialog();
  void MeasureDialog();
  void VideoStillDialog();
  void VideoCutDialog();
  void PartBuildDialog();
  void CadCamDialog();
  void CadSurfaceDialog();
  void CadDraftDialog();
  void DrawingSheetDialog();
  void SheetMetalDialog();
  void CadBuildDialog();
  void SensitivityDialog();
  void CadSectionDialog();
  void SweepDialog();
  void StudyRecordDialog();
  void AssemblyDialog();
  // Asks for a record file to open: (parent, title, folder, filter), empty when
  // cancelled. The file dialog unless a test puts its own answer here.
  std::function<QString(QWidget*, const QString&, const QString&, const QString&)> askRecordFile;
  // The common road of an opener: read the file as one JSON object, let read fill the
  // page (false with why when the reader refuses), or show the refusal on the page;
  // bring shows the page.
  void OpenOnPage(QWidget* page, const QString& path, const QString& heading,
                  const std::function<bool(const QJsonObject&, QString&)>& read,
                  const std::function<void(const QString&, const QString&)>& refuse,
                  void (RecordOpenersContext::*bring)(bool));
  void AskAndOpen(const QString& title, const QString& filter, void (RecordOpenersFamily::*opener)(const QString&));

  // ---- Record kinds, the thermal, route, assembly and media openers and the open
  //      dialogs of the File menu (RecordOpenersFamilyKinds.cpp) ----
  // The suffixes of the record kinds this window opens, in table order.
  QStringList RecordKindsThisWindowOpens() const;
  // A record opened by its kind's opener; false with the reason when no kind of the
  // table names it or its kind is not opened here.
  bool OpenRecordFileByKind(const QString& path, QString& reason);
  // The File menu's "Open Results..." and its parts: the filters it offers, and the
  // file chosen handed to its opener.
  void OpenAnyRecordDialog();
  static QStringList OpenRecordFilters();
  void OpenChosenRecord(const QString& path);
  void OpenThermalRecordFile(const QString& path);
  void ThermalDialog();
  void OpenRouteRecordFile(const QString& path);
  void RouteDialog();
  void OpenAssemblyRecordFile(const QString& path);
  void OpenMediaFile(const QString& path);
  void MediaDialog();
  // The "Open Results by Type" entries: label, command id (also the hand id), the kind's
  // suffix and the dialog that asks for one file of it; a dialog whose page has not
  // joined the window yet is none and its entry refuses in words.
  struct RecordDialogRow {
    const char* label;
    const char* id;
    const char* suffix;
    void (RecordOpenersFamily::*dialog)();
  };
  static const QList<RecordDialogRow>& RecordDialogTable();
  // Runs the entry with that command id; false when no entry has it.
  bool RunRecordDialog(const QString& id);

  // ---- The real sheets of the record pages, made with the page table ----
  LazyPanel<DrawingSheetPage> drawingSheet;
  LazyPanel<MeasureSheet> measureSheet;
  LazyPanel<PartBuildSheet> partBuildSheet;
  LazyPanel<CadSurfaceSheet> cadSurfaceSheet;
  LazyPanel<CadBuildPage> cadBuildSheet;
  LazyPanel<SensitivityPage> sensitivitySheet;
  LazyPanel<CadSectionPage> cadSectionSheet;
  // The sweep record page's own sheet.
  LazyPanel<SweepSheet> sweepSheet;
  // The assembly and route sheets of their record pages.
  LazyPanel<AssemblySheet> assemblySheet;
  LazyPanel<RouteSheet> routeSheet;
  // The video still and cut pages; the media strip under the centre stack is its own
  // class (MediaStripFamily).
  LazyPanel<VideoStillSheet> videoStillSheet;
  LazyPanel<VideoCutSheet> videoCutSheet;
  // The rig physics run's sheet, whose pose row plays the track read beside the record.
  LazyPanel<PhysicsSheet> physicsSheet;
  QWidget* BuildPhysicsSheet(QWidget* holder);  // made by the window's page table, once

 private:
  // A study result opened on a tab of its own is listed with the project (kind, the word
  // its tab is titled with); newTab when this opening put its tab up.
  void KeepTheResultTab(const QString& path, const QString& kind, const QString& word, bool newTab);
  // Whether a tab shows the file already.
  bool TabOpenOn(const QString& path) const;
  // The model tree of a result's tab says why it holds no rows: a result is no part.
  // ofPath is the file the result was solved on, as its record names it.
  void SayTheResultHoldsNoPart(const QString& path, const QString& ofPath);
  RecordOpenersContext& window;
};
