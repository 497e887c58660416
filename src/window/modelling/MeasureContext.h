#pragma once

// What the selection and the Measure tool see of the window: the voice and the info
// line, the viewport and the tool row, the part in hand and its session, the panels
// that show the pick, and each other through their accessors.

#include <QString>
#include <QStringList>

#include <functional>

class AssistPage;
class EngineSession;
class MeasureFamily;
class Project;
class QByteArray;
class QJsonObject;
class QLabel;
class QMainWindow;
class QTreeWidget;
class SelectionFamily;
class ToolRow;
class ToolbarFamily;
class ViewportWidget;
struct PartOnSession;
struct PartSubshape;
template <typename T>
class QList;

class MeasureContext {
 public:
  virtual ~MeasureContext() = default;

  // The window as the parent of the dialogs these open, and whose actions hold the keys.
  virtual QMainWindow& Host() = 0;

  // ---- The voice ----
  virtual void SayEngine(const QString& text, bool warning) = 0;
  virtual void ShowOnInfoLine(const QString& text) = 0;
  virtual void RefreshStatus() = 0;
  virtual QLabel* InfoLine() const = 0;
  // What the status bar shows over the part summary; a pick's sentence replaces it.
  virtual QString& LastMessage() = 0;

  // ---- The viewport, the tool row and the toolbar ----
  virtual ViewportWidget* Viewport() const = 0;
  virtual ToolRow* TheToolRow() = 0;
  virtual void AddToolRowService(const QString& name,
                                 std::function<bool(const QStringList& args, QString& why)> service) = 0;
  virtual void NoteToolRow() = 0;
  virtual ToolbarFamily& toolbar() = 0;

  // ---- The part in hand and the project ----
  virtual EngineSession* Session() const = 0;
  virtual PartOnSession& PartInHand() = 0;
  virtual QByteArray SpecBytes(const QJsonObject& spec) const = 0;
  virtual const QList<PartSubshape>& Subshapes() const = 0;
  virtual QString ProjectRoot() const = 0;
  virtual Project& WorkingSet() = 0;
  // A vertex pick is dropped by an edge pick.
  virtual void SetPickedVertex(int vertex) = 0;
  virtual void TookHandAnswer(const QJsonObject& answer, bool stepped = true) = 0;
  virtual void TookHandRefusal(const QString& reason) = 0;
  virtual void AskPartSpec(const std::function<void()>& then) = 0;
  virtual void AskPartPreview(const std::function<void()>& then = {}) = 0;

  // ---- The panels that show the pick ----
  virtual void ShowHandInPanels() = 0;
  virtual void ShowHandDetails() = 0;
  virtual void NoteKernelRow() = 0;
  // The model tree as the window placed it; null before.
  virtual QTreeWidget* Outliner() const = 0;
  virtual AssistPage* TheAssistPage() const = 0;

  // ---- Each other ----
  virtual SelectionFamily& selection() = 0;
  virtual MeasureFamily& measure() = 0;
};
