#pragma once

// The model tree: a tree of the rows made from build, spec and assembly records. It
// keeps a copy of the row behind every item, reads a row's children from disk only
// when the row is opened, remembers which rows were open per model name, and says
// what the person chose through its signals. Its static helpers (timeline names,
// kind glyphs, the eye) are shared with the tool hub and the feature timeline.

#include "project/ModelFiles.h"
#include "project/ModelRows.h"

#include <QHash>
#include <QIcon>
#include <QJsonObject>
#include <QList>
#include <QPoint>
#include <QSet>
#include <QSharedPointer>
#include <QStringList>
#include <QTreeWidget>

#include <functional>

// A tree taken out of the panel while its document is put away.
struct OutlinerHeld {
  QList<QTreeWidgetItem*> items;  // owned while held
  QHash<QTreeWidgetItem*, ModelRow> rowOf;
  QList<ModelRow> drawnRows;
  QString recordFolder;
  QString openKey;
  bool openRead = false;
  bool sawMismatch = false;
  QStringList mismatches;
  QString mismatchNote;

  OutlinerHeld() = default;
  OutlinerHeld(const OutlinerHeld&) = delete;
  OutlinerHeld& operator=(const OutlinerHeld&) = delete;
  ~OutlinerHeld();
};

class OutlinerPanel : public QTreeWidget {
  Q_OBJECT

 public:
  static constexpr int EyeStateRole = Qt::UserRole;
  static constexpr int FiguresRole = Qt::UserRole + 7;
  static constexpr int TypeRole = Qt::UserRole + 20;
  // A search grows rows only this deep (top-level rows are depth 0).
  static constexpr int kSearchDepth = 31;
  // The view shows its Type texts from this viewport width on.
  static constexpr int kWideFrom = 420;
  // The status column's width while its statuses are glyphs.
  static constexpr int kStatusWidth = 22;

  explicit OutlinerPanel(QWidget* parent = nullptr);
  ~OutlinerPanel() override;

  // A copy of rows in which solid rows carry timeline names (Sketch1, Extrude1,
  // Fillet1) and a sketch row stands before every extrusion with its own sketch.
  static QList<ModelRow> TimelineNamed(const QList<ModelRow>& rows, const QJsonObject& spec);
  // The tree's name of the spec node at a dotted address ("solid.of" gives "Extrude1"),
  // so that every place which names one feature names it as the tree does; empty when
  // no solid row stands at the address.
  static QString TimelineNameAt(const QJsonObject& spec, const QString& address);
  static QIcon KindGlyph(const QString& kind, int size);
  static QIcon EyeIcon(bool shown);
  // The icon of a row's Name column, made once per glyph key.
  static QIcon RowIcon(const ModelRow& row);
  // The tool glyph of a feature or row key; empty when the key has none.
  static QString StripGlyph(const QString& key);

  // ---- Showing ----
  void Show(const QJsonObject& record, const QString& folder, const QJsonObject& spec);
  // sketchFiles: the sketches saved in it so far, by their file names
  // ("Sketch1.sketch.json"), each a row under the part named as its sketch.
  void ShowEmptyPart(const QString& name, const QStringList& sketchFiles = {});
  // The finished sketch that the next extrusion takes, listed last under the part row
  // whenever a part is shown; an empty name takes the row away.
  void ShowKeptSketch(const QString& name);
  // The sketches saved with the part named part, by their file names, listed under that
  // part's row (after its history) whenever it is shown.
  void ShowSavedSketches(const QString& part, const QStringList& sketchFiles);
  void ShowBodies(const QStringList& list);
  void SayNothing(const QString& state, const QString& what, const QString& why);
  void Draw(const QList<ModelRow>& rows);

  // ---- The chosen rows ----
  ModelRow ChosenRow() const;
  QString ChosenAddress() const;
  QStringList ChosenAddresses() const;
  QString ChosenRecord() const;
  QString WhyNoRecord() const;
  void OpenChosen();
  int RowUnderPointer(const QPoint& point) const;
  ModelRow RowOf(const QTreeWidgetItem* item) const;

  // ---- Visibility ----
  QString VisibilityKey(const QTreeWidgetItem* item) const;
  void RefreshVisibility();
  // The click on an item's eye.
  void EyeClicked(QTreeWidgetItem* item);

  void Filter(const QString& text);
  void Grow(QTreeWidgetItem* item);

  // ---- Open rows, parking and depth ----
  void RememberOpen();
  void OpenWhatWasOpen(QTreeWidgetItem* item = nullptr);
  bool OpenRowAt(const QString& address);
  void OpenToDepth(int depth);
  void FoldOrigins();
  QSharedPointer<OutlinerHeld> Park();
  void Restore(const QSharedPointer<OutlinerHeld>& held);

  // ---- Readouts ----
  QString WhatItSays() const;
  int RowsDrawn() const;
  int DepthDrawn() const;

  // Installed by the window: the viewport state of what a key stands for (-1 nothing
  // answers, 0 hidden, 1 shown, 2 partly hidden), and hiding or showing it.
  std::function<int(const QString&)> visibilityOf;
  std::function<void(const QString&, bool)> setHidden;

  // Read by the window's geometry check of what is shown.
  bool sawMismatch = false;
  QStringList mismatches;

  // The row behind each item; read by tests and the window's readouts.
  QHash<QTreeWidgetItem*, ModelRow> rowOf;
  QSet<QString> opened;
  QString openKey;
  bool openRead = false;
  bool openAll = false;
  QString recordFolder;
  QString mismatchNote;
  QList<ModelRow> drawnRows;
  QString keptSketch;
  QString savedSketchesPart;
  QStringList savedSketches;
  QStringList bodies;
  bool quiet = false;
  int filesRead = 0;

 signals:
  void SketchOnPlaneWanted(const QString& plane);
  void ChosenRowsChanged();
  void ChoseInViewport(const QString& name);
  void ContextMenuWanted(const QPoint& at);
  void OpenRecord(const QString& path);
  void OpenRefused(const QString& why);
  void NodeChosen(const QString& address);
  void BodyChosen(int solid);
  // A drawing's view row is chosen (its address, "sheet/view"), or its sheet's row (empty).
  void DrawingViewChosen(const QString& address);
  void EditNodeWanted(const QString& address, const QString& kind);
  // A sketch row is double-clicked: its address and its name.
  void OpenSketchWanted(const QString& address, const QString& name);

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void ShowPart(const QJsonObject& record, const QJsonObject& spec);
  void ShowAssembly(const QJsonObject& record, const QString& folder);
  void TakeOpenKey(const QString& name);
  // rows with the saved sketches' rows and the kept sketch's row, or without them, under
  // each part row.
  QList<ModelRow> WithKeptSketch(QList<ModelRow> rows) const;
  void Fill(QTreeWidgetItem* parent, const QList<ModelRow>& rows, int position);
  void AddBodies();
  void ApplyWidth();
  // ApplyWidth once, on the next turn, however many rows came in this one.
  void ApplyWidthSoon();
  // The header stands only over rows: an empty tree shows none.
  void ShowHeaderOverRows();
  // The width the name column needs for its widest row.
  int NameRoomWanted() const;
  // The width the status column needs for its widest text, never under kStatusWidth.
  int StatusRoomWanted() const;
  void CurrentChanged(QTreeWidgetItem* current);
  void DoubleClicked(QTreeWidgetItem* item, int column);
  QString WhyNoRecordFor(const QTreeWidgetItem* item) const;
  bool FilterVisit(QTreeWidgetItem* item, int depth, const QString& text);
  void OpenedByPerson(QTreeWidgetItem* item);
  void ShutByPerson(QTreeWidgetItem* item);

  bool wide = false;
  bool widthPending = false;
  ModelFiles files;
  QMetaObject::Connection resetWatch;
};
