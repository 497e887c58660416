#pragma once

// What ScanFamily sees of the main window, and nothing more. WorkbenchesAnswers answers
// it from the window; a test of the family may answer it with a small fake of its own.

#include <QString>
#include <QStringList>

class ProjectFamily;
class QMainWindow;
class QTreeWidget;
class ToolRow;
class ViewportWidget;
class Workspaces;

class ScanContext {
 public:
  virtual ~ScanContext() = default;

  virtual QMainWindow& Host() = 0;
  virtual void SayEngine(const QString& text, bool warning) = 0;
  virtual void SayRefused(const QString& what, const QString& reason) = 0;
  virtual void ShowOnInfoLine(const QString& text) = 0;
  // The info line's last sentence, as it was said.
  virtual QString& LastMessage() = 0;
  // The file names a sentence gives, kept whole when the line is cut back to plain words.
  virtual void NameOnInfoLine(const QString& sentence, const QStringList& names) = 0;
  virtual ViewportWidget* Viewport() const = 0;
  // The workspaces, whose layouts put the docks where each keeps them; null until built.
  virtual Workspaces* TheWorkspaces() const = 0;
  // The tool row, made when first reached.
  virtual ToolRow* TheToolRow() = 0;
  virtual ToolRow* ToolRowMade() const = 0;
  // The document tab in front (0 with none), and a document marked busy while a run
  // works on it.
  virtual int DocumentInFrontId() const = 0;
  virtual void DocumentBusy(int id, bool busy, const QString& what) = 0;
  // The folder where new things go: the project's, else the shipped built content's, else
  // the working folder.
  virtual QString WhereNewThingsGo() const = 0;
  // The model tree; null until built.
  virtual QTreeWidget* ModelTree() const = 0;
  // The Properties tree, which a chosen scan row fills with the scan's facts; null until built.
  virtual QTreeWidget* PropertiesTree() const = 0;
  // A document of its own for the file, in a tab brought forward; false with why.
  virtual bool BeginDocument(const QString& kind, const QString& name, const QString& path, QString& why) = 0;
  // The scan's own tab, when it is in front, closed with its scan, and the tab before it
  // brought forward.
  virtual void CloseScanDocument() = 0;
  // The tab that holds one of these files already, as a scan or as an import: a scan's tab
  // is brought forward (true; false with why when it cannot be), and an import's tab is
  // closed without a question so that the scan takes its place (false, why empty).
  virtual bool ScanTabInFront(const QStringList& files, QString& why) = 0;
  // The start page shown or left, and the window's chrome brought up to what is in front.
  virtual void ShowStartPage(bool show) = 0;
  virtual void NoteHomeChrome() = 0;
  // The tool row told that what is open has changed.
  virtual void NoteToolRow() = 0;
  // The file to open asked of the person the way the menus ask it (title, start folder,
  // filter); empty when cancelled.
  virtual QString AskOpenFileName(const QString& title, const QString& start, const QString& filter) = 0;
  // The scan to import asked the same way, the window's own meshes left out of the list.
  virtual QString AskScanFileName(const QString& title, const QString& start) = 0;
  // The open project, which keeps the scans imported in it.
  virtual QString ProjectRoot() const = 0;
  virtual ProjectFamily& project() = 0;
};
