#pragma once

// What TimelineFamily sees of the main window, and nothing more. PartAnswers answers
// it from the window; a test of the family may answer it with a small fake of its own.

#include <QString>

#include <functional>

class EngineSession;
class FeatureForm;
struct KindFormPlace;
struct PartOnSession;
class QJsonObject;
class QMainWindow;
class QTreeWidget;
class SketchFamily;

class TimelineContext {
 public:
  virtual ~TimelineContext() = default;

  virtual QMainWindow& Host() = 0;
  virtual void SayRefused(const QString& what, const QString& reason) = 0;
  virtual EngineSession* Session() const = 0;
  virtual PartOnSession& PartInHand() = 0;
  // The model tree; null until built.
  virtual QTreeWidget* ModelTree() const = 0;
  // The workspace applied now; empty until the workspaces are built.
  virtual QString CurrentWorkspace() const = 0;
  // The title the edit of the part on its way announces; empty for none.
  virtual QString& HandStepTitle() = 0;
  // The part session's loads: a spec as the part's next step; a request with its tries
  // so far, rolled taking the answer of a roll.
  virtual void AskPartLoad(const QJsonObject& spec) = 0;
  virtual void AskPartLoadRequest(const QJsonObject& request, int tries, bool tentative,
                                  std::function<void()> taken,
                                  std::function<void(bool, const QString&)> rolled) = 0;
  // Deletes the node in hand; false with one reason when it cannot.
  virtual bool DeleteNode(QString& why) = 0;
  // A form on the part in hand: where it opens (a feature on the part, or a body beside
  // it), whether the kinds it offers are read, and the form shown as a task form.
  virtual KindFormPlace SessionPlace(bool feature) const = 0;
  virtual bool KindsReadFor(QString& reason, const std::function<void()>& then) = 0;
  virtual void OpenTaskForm(FeatureForm* form, const std::function<void(FeatureForm*)>& action,
                            const QString& how) = 0;
  virtual bool KeptProfileInHand() const = 0;
  virtual bool ExtrudeSketch(QString& reason, bool cut, const QString& first, const QString& second) = 0;
  virtual SketchFamily& sketch() = 0;
};
