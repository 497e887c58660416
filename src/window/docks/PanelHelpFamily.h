#pragma once

// Help for the command under the pointer, the command lines in every tooltip, and the
// two panel modes that free the screen for one thing (Maximise Panel and Focus Mode),
// with the Escape key that leaves the nearest mode of all. The window owns it; it sees
// the window through its context only.

#include <QList>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QSize>
#include <QString>

class PanelHelpContext;
class QDockWidget;
class QPoint;
class QWidget;

class PanelHelpFamily : public QObject {
  Q_OBJECT

 public:
  explicit PanelHelpFamily(PanelHelpContext& window);

  // Opens the manual at the section of the control under the pointer, found by its hand
  // id; false when no control with a section is under the pointer (also over a menu).
  bool HelpForHoveredCommand();

  void ToggleMaximisePanel();
  void ToggleFocusMode();
  // Ends Maximise Panel or Focus Mode: shows again what the mode hid.
  void LeavePanelModes();
  // Leaves the nearest mode and names what it left ("Drag", "Move", "Sketch field",
  // "Sketch", "Place", "Measure", "Region", "Rotate", "Scale", "Layout", "Selection");
  // empty without a viewport.
  QString EscapeNearest();
  // The modal tool that is on, by the same words; empty when none.
  QString ModeOn() const;

  bool panelMaximised = false;
  bool focusMode = false;
  // What the current panel mode hid, in the order hidden.
  QList<QPointer<QWidget>> panelModeHidden;
  // The docked panels' sizes before the mode, given back when it ends: a panel that
  // filled the window would otherwise keep the room it took.
  QList<QPair<QPointer<QDockWidget>, QSize>> panelModeDockSizes;
  // The panels in front of their groups of tabs before the mode, in front again after it.
  QList<QPointer<QDockWidget>> panelModeFront;

 private:
  void NotePanelModeDockSizes();

  PanelHelpContext& window;
};

// The tooltip with its "Shortcut:" and "Command:" lines for a control, or for the menu
// entry at pos when the widget is a menu; empty when no such tooltip should show.
QString CommandTooltip(QWidget* widget, const QPoint& pos);
// The hand id that help for a control under the pointer goes by: the first one on the
// way up from the widget, never past a dock panel; empty inside a menu.
QString HoveredHandId(QWidget* widget);
// The filter that puts those lines into every tooltip, once for the whole process.
void InstallTooltipLines();
