#pragma once

// What the hand chain sees of the window: the voice, the part session and the part in
// hand, the viewport and the spec editor, where the window keeps what the chain read
// back (the spec, the preview, the faces and the history position), the geometry row's
// neighbours, and the families an answer reaches.

#include <QList>

class ColoursFamily;
class DocumentsFamily;
class EngineSession;
class PartSessionFamily;
class ProjectFamily;
class QJsonObject;
class QLabel;
class QMainWindow;
class QString;
class SpecEditor;
class StepsFamily;
class TimelineFamily;
class ViewportWidget;
struct PartOnSession;
struct PartSubshape;

class HandChainContext {
 public:
  virtual ~HandChainContext() = default;

  // ---- The window as the status bar's holder, and the voice ----
  virtual QMainWindow& Host() = 0;
  virtual void SayEngine(const QString& text, bool warning) = 0;
  virtual void SayRefused(const QString& what, const QString& reason) = 0;
  virtual void RefreshStatus() = 0;
  // What was said or held last, which the status bar shows over the part summary.
  virtual QString& LastMessage() = 0;
  // The study's word that the result beside the part in hand is out of date, while it
  // holds; empty otherwise.
  virtual QString StudyOutOfDateLine() = 0;

  // ---- The part session and the part in hand ----
  virtual EngineSession* Session() const = 0;
  virtual PartOnSession& PartInHand() = 0;
  virtual bool ExportBusy() const = 0;
  // The STEP file that still holds the part in hand: the one last exported from it, or
  // the one it was opened from while unedited.
  virtual QString HandExportedNow() const = 0;
  // A part that has just come into hand is given, as a file, to the study of the
  // workspace the window stands on, as entering that workspace does.
  virtual void ExportForStudyWhenNeeded() = 0;

  // ---- What the window keeps of the chain's answers ----
  // The spec the tool rows read the part in hand through.
  virtual void KeepPartSpec(const QJsonObject& spec) = 0;
  virtual void KeepPreviewAnswer(const QJsonObject& answer) = 0;
  // The faces and name the docks' picks and readouts read.
  virtual void KeepSubshapes(const QList<PartSubshape>& subshapes, const QString& name) = 0;
  virtual void KeepHandAt(int at, int of) = 0;

  // ---- The viewport, the spec editor and the panels ----
  virtual ViewportWidget* Viewport() const = 0;
  virtual SpecEditor* TheSpecEditor() const = 0;
  virtual bool SpecEditorShowing() const = 0;
  virtual void ShowStartPage(bool show) = 0;
  virtual void ShowSectionSheet(bool show) = 0;
  virtual void ShowHandInPanels() = 0;
  virtual void NoteWhatIsOpen(const QString& path, const QString& whyNone) = 0;
  virtual void NoteProjectLoaded() = 0;
  virtual void RefreshEditMenu() = 0;
  virtual void NoteToolRow() = 0;

  // ---- The status bar's rows beside the geometry row ----
  virtual QLabel* KernelRow() const = 0;
  virtual void NoteMachineItem() = 0;
  virtual void NoteEngineRow() = 0;

  // ---- The revisions that follow a preview ----
  virtual void FieldStillFits() = 0;
  virtual void AdoptBuiltStep() = 0;
  virtual void NoteHandRevision() = 0;

  // ---- The families an answer reaches ----
  virtual TimelineFamily& timeline() = 0;
  virtual ColoursFamily& colours() = 0;
  virtual ProjectFamily& project() = 0;
  virtual DocumentsFamily& docs() = 0;
  virtual StepsFamily& steps() = 0;
  virtual PartSessionFamily& partSession() = 0;
};
