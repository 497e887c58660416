#pragma once

// What RenderFamily sees of the main window, and nothing more. WorkbenchesAnswers answers
// it from the window; a test of the family may answer it with a small fake of its own.

#include "window/documents/RunTie.h"

#include <QString>
#include <QStringList>

#include <functional>

class CentreStack;
class QDockWidget;
class QMainWindow;
class QWidget;
class ViewportWidget;
class WindowEvents;

class RenderContext {
 public:
  virtual ~RenderContext() = default;

  virtual QMainWindow& Host() = 0;
  virtual void ShowOnInfoLine(const QString& text) = 0;
  // The status bar's busy mark brought up to date now that a run has ended.
  virtual void NoteBusy() = 0;
  // The sentence's names (a file, a folder) are kept whole however narrow the info line.
  virtual void NameOnInfoLine(const QString& sentence, const QStringList& names) = 0;
  virtual ViewportWidget* Viewport() const = 0;
  virtual CentreStack* Centre() const = 0;
  // A record page: the sheet over a Back row, with the doors when asked; the Back
  // button calls leave. Returns the page's index in the stack.
  virtual int AddRecordPage(QWidget* sheet, const QString& backName, const QString& backId, bool withDoors,
                            const std::function<void()>& leave) = 0;
  // The SLM hub gives way to a page brought forward.
  virtual void LeaveSlmHub() = 0;
  // The file that holds the part in front as a render draws it; empty with Home in front.
  virtual QString FileOfThePartInFront() const = 0;
  // The path of the document in front; empty when there is none.
  virtual QString FrontDocumentPath() const = 0;
  // Tabs the dock into the left tree column, shows and raises it.
  virtual void TabIntoTreeColumn(QDockWidget* dock) = 0;
  // The window's own signals, which the family follows.
  virtual WindowEvents& Events() = 0;
  // The project a render begins in, whether it is open still, and the line of a render
  // whose project was left, said in Messages alone.
  virtual RunTie TieARun() = 0;
  virtual bool StillTied(const RunTie& tie) = 0;
  virtual void SayOfTheProjectLeft(const RunTie& tie, const QString& line, bool warning) = 0;
};
