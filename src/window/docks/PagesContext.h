#pragma once

// What the centre pages see of the window: the voice, the centre column and its stack
// the pages stand in, the viewport the pages go back to, the Results dock beside them,
// the doors of the record pages, the sheets other families keep, and the families whose
// panels and records the pages show.

#include "common/LazyPanel.h"

#include <QString>

class CentreStack;
class MeasureFamily;
class MediaSheet;
class ProjectFamily;
class QDockWidget;
class QMainWindow;
class QVBoxLayout;
class QWidget;
class RecordDock;
class RecordDoorList;
class RecordDoorsFamily;
class RecordOpenersFamily;
class RelationsSheet;
class SectionView;
class StudyFamily;
class ViewportWidget;

class PagesContext {
 public:
  virtual ~PagesContext() = default;

  virtual QMainWindow& Host() = 0;
  virtual void SayEngine(const QString& text, bool warning) = 0;
  virtual void SayRefused(const QString& what, const QString& reason) = 0;
  // Whether the part the window holds in this file has changed since the file was written.
  virtual bool PartChangedSince(const QString& file) const = 0;

  // ---- Where the pages stand; each null until built ----
  virtual ViewportWidget* Viewport() const = 0;
  virtual CentreStack* Centre() const = 0;
  virtual QWidget* CentreColumn() const = 0;
  virtual QVBoxLayout* CentreLayout() const = 0;
  virtual RecordDock* ResultsDock() const = 0;

  virtual QString ProjectRoot() const = 0;
  virtual QString CurrentWorkspace() const = 0;
  virtual void LeaveSlmHub() = 0;
  // A dock asked for while Home is in front waits with those Home put away, and comes
  // back with them when a document's tab comes forward; in front of its tabs when asked so.
  // False, and nothing held, when no document is open for it to wait for.
  virtual bool HoldAsideForHome(QDockWidget* dock, bool inFront) = 0;

  // ---- The record pages' doors and the sheets kept by other families ----
  virtual RecordDoorList& PageDoors() = 0;
  virtual LazyPanel<SectionView>& SectionViewPanel() = 0;
  virtual LazyPanel<RelationsSheet>& RelationsSheetPanel() = 0;
  virtual LazyPanel<MediaSheet>& MediaSheetPanel() = 0;

  // ---- The families whose records and panels the pages show ----
  virtual RecordOpenersFamily& openers() = 0;
  virtual RecordDoorsFamily& recordDoors() = 0;
  virtual StudyFamily& study() = 0;
  virtual MeasureFamily& measure() = 0;
  virtual ProjectFamily& project() = 0;
};
