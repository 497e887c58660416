#pragma once

// The selection: the selection filter and what it decides in the viewport, the
// pick-mode keys, region selection (its shape, window or crossing, and what a finished
// region took), the edges picked on the part in hand, what is selected put into words,
// a region kept as ground for the assistant, and the keyboard shortcuts window.

#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

class MeasureContext;
class QDialog;
class QRect;
class QSize;

class SelectionFamily : public QObject {
  Q_OBJECT

 public:
  explicit SelectionFamily(MeasureContext& window);
  ~SelectionFamily() override;

  // Makes a filter current by its exact name; refuses an unknown name, or one whose
  // toolbar choice is greyed, with that choice's reason.
  bool SetSelectFilter(const QString& name, QString& reason);
  // The filter name of a pick-mode key 1 to 4; empty for any other key.
  static QString PickModeOfKey(int key);
  bool PickModeByKey(int key, QString& reason);
  void SetRegionCrossingOn(bool crossing);
  // Arms a region drag for the current filter and the part in hand.
  bool ArmRegionSelect(QString& reason);
  // The shape stays set even when arming then refuses.
  bool SetRegionShapeNamed(const QString& name, QString& reason);
  void TookPartsRegion(const QList<int>& parts, const QRect& region);
  void TookEdgesRegion(const QList<int>& edges, const QRect& region);
  // Turns the Region tool on or off; arming it stands measuring down.
  void ArmRegion(bool on);
  // The tool row's services and the viewport's region signals for this family.
  void WireSelection();
  // The short name of what is selected; empty when nothing is.
  QString SelectionNamed() const;
  bool SelectPartNamed(const QString& name, QString& reason);
  // Presses the view bar's pick filter button by name; "Any" releases the one down.
  bool UsePickFilter(const QString& name, QString& reason);
  // The tool row's pick filter down now; empty without a tool row.
  QString PickFilterSaid() const;
  // "%1|%2": the lit face and the picked edge; equal marks mean the pick did not change.
  QString PickMarkNow() const;
  // "Face 3 of part (region 40 x 25 px)"; empty with no faces.
  static QString RegionLabel(const QString& part, const QList<int>& faces, const QSize& region);
  // A region of faces dragged over the part, kept as a record and a picture in the
  // project's assist attachments and offered to the assistant as ground.
  void TookRegionPick(const QRect& rect, const QList<int>& faces);
  // A rectangle of logical pixels in device pixels, each figure rounded halves away from zero.
  static QRect RegionInDevicePixels(const QRect& region, double ratio);
  // The keyboard shortcuts window, opened or brought forward.
  void ShowKeyboardShortcuts();
  // "key\tcommand\tcontext" for every action's primary shortcut and the viewport's own
  // keys, sorted by code point.
  QStringList ShortcutsSaid() const;

  bool regionArmed = false;
  int pickedEdge = -1;     // the part session's edge number picked; -1 when none
  QList<int> pickedEdges;  // every picked edge, the picked edge first
  QString edgeNotNamed;    // why a clicked edge has no name the engine takes; empty when none
  QString statusNote;      // shown by the status bar in place of the part name while set
  // The kept region pick: its label, its record and its files (record, then picture).
  QString regionLabel;
  QJsonObject regionRecord;
  QStringList regionFiles;
  QPointer<QDialog> shortcutsWindow;

 private:
  MeasureContext& window;
};
