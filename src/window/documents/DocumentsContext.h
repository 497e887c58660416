#pragma once

// What DocumentsFamily sees of the main window, and nothing more. DocumentsAnswers answers
// it from the window; a test of the family may answer it with a small fake of its own.

#include <QString>

#include <functional>

class EngineSession;
class History;
class ProjectFamily;
struct OpenDocument;
struct PartOnSession;
class QMainWindow;
class SketchFamily;
class StudyFamily;
class ViewportWidget;

class DocumentsContext {
 public:
  virtual ~DocumentsContext() = default;

  virtual QMainWindow& Host() = 0;
  virtual void SayRefused(const QString& what, const QString& reason) = 0;
  virtual ViewportWidget* Viewport() const = 0;
  virtual History* TheHistory() const = 0;
  virtual EngineSession* Session() const = 0;
  virtual PartOnSession& PartInHand() = 0;
  virtual SketchFamily& sketch() = 0;
  // What the window shows for the document in front moves into its record, leaving the
  // window empty; and a record's state moves back into the window.
  virtual void ParkWindowInto(OpenDocument& record) = 0;
  virtual void PutBackFrom(OpenDocument& record) = 0;
  // Every figure of the document in front said again in the units now chosen, as a
  // change of the units preferences says them.
  virtual void SayFiguresAgain() = 0;
  // Closes the record's parked session child: at once (the window closing) or on the
  // next turn.
  virtual void CloseSessionOf(OpenDocument& record, bool now) = 0;
  // The person's steps on the document `on` go with it.
  // The titles of its edits since the last save stay for the way out under keptAs.
  virtual void ForgetStepsOf(const QString& on, const QString& keptAs) = 0;
  // Home in front, and the window's followers brought up to it.
  virtual void ShowHomePage() = 0;
  // What is open in front (a file, or none with the reason), told to the window's followers.
  virtual void NoteWhatIsOpen(const QString& path, const QString& whyNone) = 0;
  // A result on screen that is not the front document's own is put down.
  virtual void PutDownResultOfAnotherDocument() = 0;
  // The workspace bar is told which tab is in front: a tab begun comes in front over the
  // same view as the one before it, so nothing else tells the bar a scan went behind.
  virtual void NoteTabInFrontOnBar() = 0;
  // The part in hand is drawn in the window and no file holds it yet.
  virtual bool HandDrawnUnwritten() const = 0;
  // The part in hand is not held as it stands by any file: its spec's, its STEP's.
  virtual bool HandUnwritten() const = 0;
  // The first body of an empty part opened from its spec, which no file holds until Save
  // writes it and no revision holds meanwhile: the project's unsaved work too.
  virtual bool FirstBodyUnwritten() const = 0;
  // Exports the part in hand; then learns whether the export kept the whole part (its
  // spec beside its STEP). Not called once the window is gone.
  virtual void SaveHandPart(std::function<void(bool keptWhole)> then) = 0;
  // The part's edits since the last save in their Edit > Undo words, as the way out
  // names them; empty when no step says them.
  virtual QString PartEditsSinceSaveSaid(const QString& part) const = 0;
  // The study family, whose field sidecar the result's video is drawn from.
  virtual StudyFamily& study() = 0;
  // The project's list as it is and as it was last saved.
  virtual ProjectFamily& project() = 0;
  // The spec editor holds text its file does not.
  virtual bool SpecTextUnsaved() const = 0;
};
