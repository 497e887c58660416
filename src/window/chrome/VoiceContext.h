#pragma once

// What the voice and the status bar ask of the window: the window itself (the status
// bar, the message log and the title are its), the viewport, the part session, the
// panels a refusal is said on, and the window's last message, which the window keeps
// because nearly everything reads it.

#include <QString>

class EngineSession;
class ProjectFamily;
class QMainWindow;
class QTreeWidget;
class SelectionFamily;
class ViewportWidget;

class VoiceContext {
 public:
  virtual ~VoiceContext() = default;

  virtual QMainWindow& Host() = 0;
  virtual ViewportWidget* Viewport() const = 0;
  virtual EngineSession* Session() const = 0;
  virtual SelectionFamily& selection() = 0;
  virtual ProjectFamily& project() = 0;
  virtual QString ProjectRoot() const = 0;
  // Said or held last; the window keeps it.
  virtual QString& LastMessage() = 0;
  // The status bar's words for a viewport that holds no part: with Home in front of open
  // documents the part is not gone, only behind.
  virtual QString NoPartSaid() const = 0;

  // The Properties tree (null when none), the Properties panel's own tree and the Model Tree.
  virtual QTreeWidget* PropertiesTree() const = 0;
  virtual QTreeWidget* DetailsTree() const = 0;
  virtual QTreeWidget* ModelTree() const = 0;
  // The Properties panel's head row put back when it holds nothing.
  virtual void NoteDetailsHead() = 0;

  // A refused act drawn on the section sheet too, when it was made.
  virtual void SayRefusedOnSection(const QString& what, const QString& reason) = 0;

  // The status bar's hidden rows the window keeps up to date.
  virtual void NoteKernelRow() = 0;
  virtual void RefreshWorkspaceLabel() = 0;
};
