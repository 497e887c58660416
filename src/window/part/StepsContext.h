#pragma once

// What the person's steps and the hand's own undo and redo see of the window: the
// voice, the history, the part session and the part in hand, the project and the
// timeline, and the Edit menu they keep up to date.

#include <QString>

#include <functional>

class EngineSession;
class History;
class ProjectFamily;
class QJsonObject;
class QMainWindow;
class TimelineFamily;
struct PartOnSession;

class StepsContext {
 public:
  virtual ~StepsContext() = default;

  // The window itself: the parent of the History window.
  virtual QMainWindow& Host() = 0;

  virtual void SayEngine(const QString& text, bool warning) = 0;
  virtual History* TheHistory() const = 0;
  virtual EngineSession* Session() const = 0;
  virtual PartOnSession& PartInHand() = 0;
  virtual ProjectFamily& project() = 0;
  virtual TimelineFamily& timeline() = 0;

  // The hand's answers and refusals, and the asks that follow a travel.
  virtual void TookHandAnswer(const QJsonObject& answer, bool stepped = true) = 0;
  virtual void TookHandRefusal(const QString& reason) = 0;
  virtual void ClearHandRefusal() = 0;
  virtual void AskPartSpec(const std::function<void()>& then) = 0;
  virtual void AskPartPreview(const std::function<void()>& then = {}) = 0;
  // Loads the part in hand as spec, the view kept where it is, as a step done again;
  // taken runs once the session has taken it.
  virtual void ReloadPartAsStep(const QJsonObject& spec, std::function<void()> taken) = 0;
  // A sentence said once the part is drawn again, after the part's name the drawing puts
  // on the info line.
  virtual void SayAfterPreview(const QString& sentence) = 0;

  // Edit > Undo and Redo brought up to date with the newest steps.
  virtual void RefreshEditMenu() = 0;
  // The part in hand's name, as the window shows it; empty when none.
  virtual QString PartName() const = 0;
  // The document in front, as the acts done on it are marked ("document 3"); empty for Home.
  virtual QString ActsOnDocumentInFront() const = 0;
};
