#pragma once

// What ColoursFamily sees of the main window, and nothing more. PartAnswers answers
// it from the window; a test of the family may answer it with a small fake of its own.

#include <QString>

#include <functional>

class EngineSession;
struct FacesByNode;
struct PartOnSession;
class Project;
class QByteArray;
class ViewportWidget;

class ColoursContext {
 public:
  virtual ~ColoursContext() = default;

  virtual void SayEngine(const QString& text, bool warning) = 0;
  virtual ViewportWidget* Viewport() const = 0;
  virtual EngineSession* Session() const = 0;
  virtual PartOnSession& PartInHand() = 0;
  virtual Project& WorkingSet() = 0;
  virtual void MarkChanged() = 0;
  // An undoable step of the person's own, with its undo and redo; each false with why.
  virtual void PushUserStep(const QString& title, bool absorbsActs, std::function<bool(QString&)> undo,
                            std::function<bool(QString&)> redo) = 0;
  // The faces of each node the node lighting read for the spec text (compact JSON);
  // null unless its last answer is good and is for that text.
  virtual const FacesByNode* NodeFacesAnsweredFor(const QByteArray& specText) const = 0;
};
