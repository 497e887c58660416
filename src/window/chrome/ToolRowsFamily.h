#pragma once

// The tool row of the window: making and wiring it, the one dispatcher of its commands
// and the services they call by name, its toggles, views and pick filters, the
// workspace rows, the sketch row, the result strip, and the verdicts that grey what
// cannot act now. The window owns it; it sees the window through its context only.

#include "commands/ToolRow.h"
#include "common/LazyPanel.h"

#include <QHash>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>

class QAction;
class QMenu;
class QWidget;
class ToolRowsContext;

class ToolRowsFamily : public QObject {
  Q_OBJECT

 public:
  explicit ToolRowsFamily(ToolRowsContext& window);

  // ---- Making the row (ToolRowsFamily.cpp) ----
  // Made when first reached, or once the window has drawn its first frame; the
  // viewport's keys, context menu and navigation cube wired now.
  void BuildToolRow();
  void BuildWorkspaceToolRows();
  void BuildSketchToolRow();
  void MakeSketchExtrudes();
  // The Assemble, Test, Strength, Thermal and Media panels of the tool row.
  void BuildWorkspacePanels();
  void NoteResultStrip();
  void NoteSketchClose(bool open);
  // Made when first reached; lives in the centre column, which can go before the window.
  LazyGuarded<ToolRow> toolRow;

  // ---- The row's handlers ----
  void ToolRowCommand(const QString& command);
  void ToolRowToggled(const QString& name, bool on);
  void ToolRowView(const QString& name);
  void ToolRowPickFilter(const QString& name);
  void ToolRowSnap(const QString& name, bool on);
  void ToolRowGridMenu(bool on);

  // The operations of other parts of the window that the tool row's handlers call, by
  // name ("ExtrudeSketch", "OpenStudyFaceTask", ...): each takes its arguments as texts,
  // answers true when done and otherwise writes one reason. A part of the window that
  // lands registers its operations here; one that has not is refused in plain words.
  using ToolRowService = std::function<bool(const QStringList& args, QString& why)>;
  QHash<QString, ToolRowService> toolRowServices;
  bool CallService(const QString& name, const QStringList& args, QString& why);
  // A refusal of one of the tool row's handlers, through the one voice; the act it
  // names is kept as the last one refused.
  void RefuseFromRow(const QString& what, const QString& why);
  QString lastRefusedAct;
  // The closure an export of the hand-made part runs when it reports its file; never
  // run when the export fails.
  std::function<void(const QString& path)> afterHandExport;
  // Makes the context menu of a place ("viewport", "tree"); null until menus land.
  std::function<QMenu*(const QString& place, QWidget* parent)> contextMenuFor;
  QPointer<QWidget> pressedFace;      // the tool row face pressed last
  QPointF lastContextPoint;           // where the viewport's context menu was asked for
  QHash<QString, int> resultColumns;  // "Result/<field>" to the field's column
  QAction* extrudeAction = nullptr;
  QAction* extrudeCutAction = nullptr;
  // The RENDER group's Stop: stops the render or the media run going on, and is live
  // exactly while one goes on.
  QAction* stopRunAction = nullptr;
  void NoteStopRun();
  void StopRun();

  // ---- Which buttons can act now, and why the others cannot (ToolRowsFamilyNote.cpp) ----
  void NoteToolRow();
  // True for the names of the tool row's sixteen feature buttons (exact case).
  static bool IsFeatureName(const QString& name);
  // The feature buttons, enabled or greyed for a part session that is open or not.
  void NoteFeatures(bool sessionOpen);

 private:
  // The subject worked out again as the row's mirrors or the centre page change.
  // Finds the room the row lacks for its labels from the assistant's docks, down to
  // their least width; the other columns give only what the row lacks for its glyphs.
  void GiveTheRowRoom(int labels, int glyphs);
  void FollowSubject();

  ToolRowsContext& window;
};
