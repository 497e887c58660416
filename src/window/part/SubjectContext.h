#pragma once

// What SubjectFamily sees of the main window, and nothing more. PartAnswers answers
// it from the window; a test of the family may answer it with a small fake of its own.

#include <QList>
#include <QString>

class EngineSession;
class Project;
class QTreeWidget;
class SketchFamily;
class SlmState;
class StudyFamily;
class TimelineFamily;
class ToolRow;
class ViewportWidget;
struct PartOnSession;
struct PartSubshape;

class SubjectContext {
 public:
  virtual ~SubjectContext() = default;

  // What the viewport shows, picks and lights.
  virtual ViewportWidget* Viewport() const = 0;
  virtual const QList<PartSubshape>& Subshapes() const = 0;
  virtual int PickedEdge() const = 0;
  // The mark of the picks now, set aside when a result field was read.
  virtual QString PickMarkNow() const = 0;
  // The part session and the body in hand on it.
  virtual EngineSession* Session() const = 0;
  virtual PartOnSession& PartInHand() = 0;
  // The workspace applied now, and the pages in the middle that hide the tool row.
  virtual QString CurrentWorkspace() const = 0;
  virtual bool StudySheetShowing() const = 0;
  virtual bool ThermalSheetShowing() const = 0;
  virtual bool AssistShowing() const = 0;
  virtual bool OnHomePage() const = 0;
  // A drawing's sheet is the page in front: the row shows the drawing's own tools.
  virtual bool DrawingShowing() const = 0;
  // The tool row: made when reached, or null while it has not been.
  virtual ToolRow* TheToolRow() = 0;
  virtual ToolRow* ToolRowMade() const = 0;
  // The assistant's state (null before it is made), the model tree and the project.
  virtual SlmState* Slm() const = 0;
  virtual QTreeWidget* ModelTree() const = 0;
  virtual Project& WorkingSet() = 0;
  // The families whose state the facts read: the sketch open, the studies running and
  // shown, and the timeline that follows the subject.
  virtual SketchFamily& sketch() = 0;
  virtual StudyFamily& study() = 0;
  virtual TimelineFamily& timeline() = 0;
  // Whether the face lit in the viewport is there as a pick of the measurement, not as
  // something selected for a tool.
  virtual bool FaceLitForMeasure(int face) const = 0;
};
