#pragma once

// What the account of what is open sees of the window: the open path it keeps, the
// part in hand and its session, the commands and panels that follow what is open, the
// spec editor, the sketcher and the voice.

#include <QString>
#include <QStringList>

class CamFamily;
class EngineSession;
class QAction;
class QDockWidget;
class QTreeWidget;
class SpecEditor;
class StudyFamily;
class ToolRow;
class ViewportWidget;
struct PartOnSession;

class OpenNowContext {
 public:
  virtual ~OpenNowContext() = default;

  virtual void SayEngine(const QString& text, bool warning) = 0;
  // The sentence names the person's own files, which the info line keeps as they are.
  virtual void NameOnInfoLine(const QString& sentence, const QStringList& names) = 0;

  // ---- What is open, and the part in hand ----
  virtual QString OpenPath() const = 0;
  // Keeps path as what is open and why, while it is empty, nothing is.
  virtual void SetOpenPath(const QString& path, const QString& whyNone) = 0;
  virtual EngineSession* Session() const = 0;
  virtual PartOnSession& PartInHand() = 0;
  // The id of the document in front; 0 while Home is.
  virtual int DocumentInFrontId() const = 0;

  // ---- The commands, panels and docks that follow it ----
  // The command of that id in the window's menus; null when it is not built.
  virtual QAction* Command(const QString& id) const = 0;
  virtual ToolRow* TheToolRow() = 0;
  virtual QDockWidget* StudyDock(bool thermal) const = 0;
  virtual ViewportWidget* Viewport() const = 0;
  virtual QTreeWidget* ModelTree() const = 0;
  virtual QTreeWidget* PropertiesTree() const = 0;
  virtual SpecEditor* TheSpecEditor() const = 0;
  virtual void ShowSpecEditor(bool show) = 0;
  // Makes the sketch file the sketch on screen, in the sketcher; false with why.
  virtual bool OpenSketchFile(const QString& path, QString& why) = 0;
  // The render panel takes up the part in front, which is what is open when that is a
  // file a render draws.
  virtual void RenderFollowsThePartInFront() = 0;

  // ---- The families it tells ----
  virtual StudyFamily& study() = 0;
  virtual CamFamily& cam() = 0;
};
