#pragma once

// The scan workbench in the window: the scan panel in its dock with its mirrors in
// the tool row and its rows in the model tree, a scan imported as a document of its own,
// and one request of the scan verb at a time per command, its answer taken into the open
// scan as a curve or a surface.

#include "common/LazyPanel.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QString>

#include <functional>

class QDockWidget;
class QJsonObject;
class ScanPanel;
struct ScanDoc;
class ScanContext;
struct Vec3;
template <typename T>
class QList;

class ScanFamily : public QObject {
 public:
  explicit ScanFamily(ScanContext& window);

  // One request of the scan verb, run in a private folder (in the folder for new
  // things when asked); taken is called with the answer object of a run that
  // succeeded for the scan that is still open.
  void RunScanVerb(const QJsonObject& request, const QString& label, bool inNewThingsFolder,
                   std::function<void(const QJsonObject&)> taken);
  void TakeScanCurve(const QJsonObject& answer, const QString& madeBy);
  void TakeScanSurface(const QJsonObject& answer, const QString& madeBy, int index);
  // The commands that ask the engine, each under its title.
  void FinishCurveOnScan();
  void SectionCurveNow();
  void SendScanCurve(const QString& title, const QList<Vec3>& points);
  void FitRegion(QRect rect);
  void FitTickedCurves();
  void LoftTickedCurves();
  void RebuildCurrent(bool increase);
  void SendMovedNet(int surface);
  void SewTickedSurfaces();
  // The first free sew body name for the scan's file in the folder; every try counts.
  QString SewBodyName(const QString& scanFile, const QString& folder);
  // The panel over the viewport and what the window does with it.
  void BuildScanPanel();
  void BuildScanToolRow();
  // Shows the panel while a scan is open or the person asked for it, else puts it
  // away, and notes every command.
  void NoteScanPanel();
  // The Scan dock shown beside a visible CAM job in one column goes behind its tab.
  void ShareTheCamColumn();
  void PutScanRows();
  // The Properties of the open scan, as a person who chose one of its rows reads them.
  void ShowScanProperties();
  void ImportScanDialog();
  // The scan file opened in a tab of its own; the person's import is kept in the open
  // project, so that the project opens it again (remember false when it is the project
  // that opens it).
  bool ImportScanFile(const QString& path, QString& why, bool remember = true);
  // The panel's command of this name pressed as a person would; false with why when it
  // has none of that name or it cannot act now.
  bool PressScan(const QString& name, QString& why);
  void ScanPressed(const QString& name);
  void ScanToggled(const QString& name, bool on);
  QString ScanSaid() const;
  // The panel's footer speaks of the scan in front: the line last said of the scan left
  // is kept for its tab, and the scan brought in front gets back its own.
  void FooterFollowsFront();
  // Why the scan command of this name cannot act in the window now (empty: it can), in
  // the words the scan panel and its mirrors show; asking never makes the panel.
  QString ScanCommandReason(const QString& name) const;
  // The panel's rows and lines and the info line's last sentence of the scan, written
  // again in the units now chosen.
  void FollowUnits();

  // The Scan dock, made with the window; the panel it holds is made when first reached.
  QPointer<QDockWidget> scanDock;
  LazyPanel<ScanPanel> scanPanel;
  int scanRunsInFlight = 0;
  int sewNumber = 0;
  bool scanRowsQueued = false;   // a re-put of the scan rows waits on the event loop
  bool puttingScanRows = false;  // the scan rows are being taken out of the model tree
  // The person opened the dock from its toggle (the Window menu) with no scan in front
  // and has not closed it: it stays with no scan open, until a scan comes in front in it.
  bool scanPanelAsked = false;
  // The workspace the empty panel was asked for in: another one laid out puts it away.
  QString scanPanelAskedIn;
  QString footerScan;                   // the path of the scan the footer speaks of
  QHash<QString, QString> footerOfScan;  // the last line of each scan not in front
  // How that line is written in the units of the moment, for a line with figures.
  QHash<QString, std::function<QString()>> footerAgainOfScan;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Whether each command can act, with its reason, on the panel or, before it is made,
  // on the tool row's mirrors; shows and hides nothing.
  void NoteScanCommands(ScanPanel* panel);
  // The scan open in the viewport; null with none, or with no viewport.
  ScanDoc* OpenScan() const;
  // Says on the info line a sentence with figures in it, which a change of units writes
  // again while nothing has been said since.
  void SayFiguresOnInfoLine(std::function<QString()> line);

  QString infoText;  // as it was written, before the info line's rewording
  QString infoSaid;  // as the info line said it
  std::function<QString()> infoAgain;

  ScanContext& window;
};
