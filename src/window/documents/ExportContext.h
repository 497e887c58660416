#pragma once

// What the export and the revisions see of the window: the voice, the part in hand and
// its session, where it is open and in which project, the rows and panels that follow a
// save, the tool row's services, and the families a save and a revision record into.
// The two families share it, and each reaches the other through it.

#include "window/ToolRowService.h"

#include <QString>
#include <QStringList>

#include <functional>

class DocumentsFamily;
class EngineSession;
class ExportFamily;
class History;
class PartSessionFamily;
class ProjectFamily;
class QByteArray;
class QJsonObject;
class QMainWindow;
class RevisionsFamily;
class RunsFamily;
class SpecEditor;
class StepsFamily;
class StudyFamily;
class TimelineFamily;
class ViewportWidget;
class Workspaces;
struct PartOnSession;

class ExportContext {
 public:
  virtual ~ExportContext() = default;

  // ---- The voice ----
  // The parent of the Export STEP dialog.
  virtual QMainWindow& Host() = 0;
  virtual void SayRefused(const QString& what, const QString& reason) = 0;
  virtual void ShowOnInfoLine(const QString& text) = 0;
  // The info line's sentence with a tip of its own beside it.
  virtual void TipOnInfoLine(const QString& sentence, const QString& tip) = 0;
  // The info line's sentence names the person's own files by these names, which it keeps.
  virtual void NameOnInfoLine(const QString& sentence, const QStringList& names) = 0;
  virtual QString& LastMessage() = 0;

  // ---- The part in hand ----
  virtual EngineSession* Session() const = 0;
  virtual PartOnSession& PartInHand() = 0;
  virtual History* TheHistory() const = 0;
  virtual QByteArray SpecBytes(const QJsonObject& spec) const = 0;
  virtual QString HandSpecFile() const = 0;
  virtual QString OpenPath() const = 0;
  virtual void NoteWhatIsOpen(const QString& path, const QString& whyNone) = 0;
  virtual void AskHandEdit(const QJsonObject& request, std::function<void(const QJsonObject& answer)> then) = 0;
  virtual void AskPartSpec(const std::function<void()>& then) = 0;
  virtual void ClearHandRefusal() = 0;
  // What the edits said that the next revision's summary begins with.
  virtual QString& RevisionNote() = 0;

  // ---- The project ----
  virtual QString ProjectRoot() const = 0;
  // True while the window reopens a project's items, which records nothing new.
  virtual bool ReopeningItems() const = 0;
  // True while a project's items are opened as it loads.
  virtual bool OpeningProjectItems() const = 0;

  // ---- What follows a save ----
  virtual void NoteKernelRow() = 0;
  virtual void NoteToolRow() = 0;
  virtual void ShowHandInPanels() = 0;
  // The held node's faces lit again after an edit, or said to be gone.
  virtual void RefreshNodeSaid() = 0;
  virtual ViewportWidget* Viewport() const = 0;
  virtual SpecEditor* TheSpecEditor() const = 0;
  virtual Workspaces* TheWorkspaces() const = 0;

  // ---- The tool row ----
  virtual void AddToolRowService(const QString& name, ToolRowService service) = 0;
  // What the tool row runs once its export reported its file; empty when nothing waits.
  virtual std::function<void(const QString& path)> AfterHandExport() const = 0;

  // ---- The families a save speaks to ----
  virtual ProjectFamily& project() = 0;
  virtual RunsFamily& runs() = 0;
  virtual TimelineFamily& timeline() = 0;
  virtual StepsFamily& steps() = 0;
  virtual StudyFamily& study() = 0;
  virtual DocumentsFamily& docs() = 0;
  virtual PartSessionFamily& partSession() = 0;
  virtual ExportFamily& exporter() = 0;
  virtual RevisionsFamily& revisions() = 0;
};
