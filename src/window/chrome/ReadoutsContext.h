#pragma once

// What the readouts for the model's hand read of the window: its host, the viewport,
// the centre stack, the panels and the status bar's items they read back, and the tool
// row they speak for. Nothing here changes the window.

#include <QList>
#include <QString>
#include <QStringList>

class CentreStack;
class ModelHand;
class QDockWidget;
class QJsonObject;
class QLabel;
class QMainWindow;
class QMenu;
class QTreeWidget;
class QWidget;
class ResultPanel;
class ToolRow;
class ViewportWidget;

class ReadoutsContext {
 public:
  virtual ~ReadoutsContext() = default;

  virtual QMainWindow& Host() = 0;
  virtual ViewportWidget* Viewport() const = 0;
  virtual CentreStack* Centre() const = 0;
  virtual ModelHand* Hand() const = 0;
  // The tool row, made when first reached.
  virtual ToolRow* TheToolRow() = 0;
  virtual const QJsonObject& PartSpec() const = 0;
  // The Result panel, made when first reached.
  virtual ResultPanel* TheResultPanel() = 0;
  virtual QDockWidget* DetailsDock() const = 0;
  virtual QDockWidget* SlmDock() const = 0;
  virtual QString CurrentWorkspace() const = 0;
  virtual class AssistPage* TheAssistPage() const = 0;

  // The Properties tree (null when none) and its rows as "name<TAB>value" lines.
  virtual QTreeWidget* PropertiesTree() const = 0;
  virtual QStringList PropertiesSaid() const = 0;
  // The Model Tree's and the Content dock; each null until built.
  virtual QDockWidget* OutlinerDock() const = 0;
  virtual QDockWidget* ContentDock() const = 0;
  // The View menu; null until the menus are built.
  virtual QMenu* ViewMenu() const = 0;
  // The SLM dock's plan sheet, made when first reached.
  virtual QWidget* SlmPlanPanel() const = 0;
  // The hand's overlay over the window; null when none.
  virtual QWidget* HandOverlayWidget() const = 0;
  // The status bar's hidden kernel row; null until built.
  virtual QLabel* KernelRow() const = 0;
  // The status bar's readable items in their order (cursor, grid, selection, machine);
  // an item not built yet is null.
  virtual QList<QLabel*> StatusBarItems() const = 0;
};
