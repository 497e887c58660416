#pragma once

// What the Home page sees of the window: the voice, the centre stack it stands first
// in, the project folder its tiles work in, the families its tiles start, and the
// chrome it hides and brings back (the workspace bar, the grid readout, the docks).

#include <QString>

class CentreStack;
class QLabel;
class QMainWindow;
class QToolBar;
class QTreeWidget;
class SketchFamily;

class HomeContext {
 public:
  virtual ~HomeContext() = default;

  // The window whose docks Home hides; the page's parent when there is no stack.
  virtual QMainWindow& Host() = 0;
  virtual void SayRefused(const QString& what, const QString& reason) = 0;
  // Null before it is built.
  virtual CentreStack* Centre() const = 0;
  virtual QString ProjectRoot() const = 0;

  // ---- What the tiles start ----
  virtual void NewEmptyPart() = 0;
  virtual void DescribeAPart() = 0;
  virtual void NewJointDialog() = 0;
  virtual void OpenProjectDialog() = 0;
  virtual SketchFamily& sketch() = 0;
  // What a recent project button and a sample tile open, as File > Recent Projects and
  // File > Samples open them: the project file (false with why when it stays closed),
  // and the sample by its id (which says its own outcome).
  virtual bool OpenProjectFile(const QString& path, QString& why) = 0;
  virtual void OpenSample(const QString& id) = 0;
  // The AI setup wizard, which the page offers until the setup has been answered.
  virtual void OpenAiSetup() = 0;
  // ---- The untitled project the tiles make when none is open ----
  // Its new folder; empty with why when none could be made.
  virtual QString NewUntitledProject(QString& why) const = 0;
  // Says its own failure; the project root stays empty then.
  virtual void LoadProject(const QString& folder) = 0;

  // ---- The chrome fitted to Home; each pointer null while absent ----
  virtual bool OnHomePage() const = 0;
  // A drawing's sheet in front: a page with no viewport, so no grid under it.
  virtual bool DrawingInFront() const = 0;
  virtual QToolBar* WorkspaceBar() const = 0;
  virtual QLabel* GridLabel() const = 0;
  virtual QTreeWidget* ModelTree() const = 0;
  // How many tabs are open, Home's own among them.
  virtual int DocumentCount() const = 0;
};
