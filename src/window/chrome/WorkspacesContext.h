#pragma once

// What WorkspacesFamily sees of the main window, and nothing more. ChromeAnswers
// answers it from the window; a test of the family may answer it with a small fake.

#include <QString>
#include <QStringList>

class AssistFamily;
class CentreStack;
class ExportFamily;
class QByteArray;
class QDockWidget;
class QJsonObject;
class QLabel;
class QListWidget;
class QMainWindow;
class SamplesFamily;
class SketchFamily;
class SlmHubFamily;
class PagesFamily;
class RenderFamily;
class StudyFamily;
class TimelineFamily;
class ToolRow;
class ToolbarFamily;
class TryStripFamily;
class ViewportWidget;
class WindowEvents;
struct FieldRecord;
struct PartOnSession;

class WorkspacesContext {
 public:
  virtual ~WorkspacesContext() = default;

  // ---- The window the workspaces lay out, and its voice ----
  virtual QMainWindow& Host() = 0;
  virtual void SayEngine(const QString& text, bool warning) = 0;
  virtual void SayRefused(const QString& what, const QString& reason) = 0;
  virtual void ShowOnInfoLine(const QString& text) = 0;
  // The status bar's workspace label; null until the status bar is built.
  virtual QLabel* WorkspaceLabel() const = 0;

  // ---- What an applied workspace changes ----
  virtual ViewportWidget* Viewport() const = 0;
  virtual CentreStack* Centre() const = 0;
  // The kind of the document in front ("part", "scan", "drawing", ...); empty with Home.
  virtual QString DocumentInFrontKind() const = 0;
  // The hidden Content dock's list; null until made.
  virtual QListWidget* ContentList() const = 0;
  virtual ToolRow* ToolRowMade() const = 0;
  virtual void NoteToolRow() = 0;
  virtual bool CallService(const QString& name, const QStringList& args, QString& why) = 0;
  virtual void NoteHomeChrome() = 0;
  // The docks that Home put away are forgotten: an applied workspace says which belong.
  virtual void ForgetWhatHomeHid() = 0;
  // The box and the View menu's Frame Selection follow the camera navigation preset.
  virtual void NoteNavigation() = 0;

  // ---- The part in hand and the result drawn on it ----
  virtual PartOnSession& PartInHand() = 0;
  virtual QByteArray SpecBytes(const QJsonObject& spec) const = 0;
  virtual FieldRecord& ShownField() = 0;
  virtual QDockWidget* StudyDock(bool thermal) const = 0;

  // ---- The families that follow the workspaces ----
  virtual TryStripFamily& tryStrip() = 0;
  virtual TimelineFamily& timeline() = 0;
  virtual SketchFamily& sketch() = 0;
  virtual StudyFamily& study() = 0;
  virtual PagesFamily& pages() = 0;
  virtual RenderFamily& render() = 0;
  virtual SamplesFamily& samples() = 0;
  virtual ToolbarFamily& toolbar() = 0;
  virtual SlmHubFamily& slmHub() = 0;
  virtual AssistFamily& assistSide() = 0;
  // A study workspace entered with a part in hand that is no file yet exports it.
  virtual ExportFamily& exporter() = 0;

  // The window's own signals, which the family follows.
  virtual WindowEvents& Events() = 0;
};
