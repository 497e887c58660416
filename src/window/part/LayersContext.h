#pragma once

// What LayersFamily sees of the main window, and nothing more. PartAnswers answers
// it from the window; a test of the family may answer it with a small fake of its own.

#include <QString>

#include <functional>

class Arrangement;
class History;
struct PartOnSession;
class Project;
class QMainWindow;
class ToolbarFamily;
class ViewportWidget;

class LayersContext {
 public:
  virtual ~LayersContext() = default;

  virtual QMainWindow& Host() = 0;
  virtual void SayEngine(const QString& text, bool warning) = 0;
  virtual void SayRefused(const QString& what, const QString& reason) = 0;
  virtual void ShowOnInfoLine(const QString& text) = 0;
  virtual ViewportWidget* Viewport() const = 0;
  virtual History* TheHistory() const = 0;
  virtual PartOnSession& PartInHand() = 0;
  virtual Project& WorkingSet() = 0;
  virtual void MarkChanged() = 0;
  // The main toolbar, which the selection, move and layer commands keep in step (its
  // refresh, its table of commands, the snaps and the selection filter it shows).
  virtual ToolbarFamily& toolbar() = 0;
  // The project's layers and selection sets.
  virtual Arrangement& TheArrangement() = 0;
  // Makes a node of the part in hand the one in hand.
  virtual void ShowNodeAt(const QString& address) = 0;
  // The answer a test gives in place of the text prompt; empty when a person answers.
  virtual std::function<bool(const QString& title, const QString& label, QString& typed)> TextAsk() const = 0;
};
