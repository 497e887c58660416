#pragma once

// What the side panels see of the window: the voice, the viewport, the part in hand
// and its session, the tool row and the commands, the Model Tree and the Properties
// with the window's flags about them, and the families whose state the rows show.

#include "window/ToolRowService.h"

#include <QString>

class ColoursFamily;
class EngineSession;
class MeasureFamily;
class ProjectFamily;
class QAction;
class QByteArray;
class QJsonObject;
class QTreeWidget;
class RunsFamily;
class SelectionFamily;
class SketchFamily;
class ViewportWidget;
struct PartOnSession;
struct PartSubshape;
template <typename T>
class QList;

class PanelsContext {
 public:
  virtual ~PanelsContext() = default;

  // ---- The voice and the viewport ----
  virtual void SayEngine(const QString& text, bool warning) = 0;
  virtual ViewportWidget* Viewport() const = 0;
  // The eye column of the Model Tree read again after a body was shown or hidden.
  virtual void RefreshEyesNow() = 0;

  // The sentence about the held node's faces, shown on the info line, and whether the
  // next one replaces it without taking the info line.
  virtual QString& NodeSaid() = 0;
  virtual bool& NodeSaidQuiet() = 0;
  virtual void HoldNodeSaid() = 0;

  // ---- The part in hand ----
  virtual EngineSession* Session() const = 0;
  virtual PartOnSession& PartInHand() = 0;
  virtual const QJsonObject& PartSpec() const = 0;
  virtual QByteArray SpecBytes(const QJsonObject& spec) const = 0;
  virtual const QList<PartSubshape>& Subshapes() const = 0;
  virtual int PickedVertex() const = 0;
  virtual QString HandRefusal() const = 0;
  virtual QString PartName() const = 0;
  virtual bool SetPartField(const QString& field, const QString& value, QString& reason) = 0;

  // ---- The tool row, the commands and the spec editor ----
  virtual void AddToolRowService(const QString& name, ToolRowService service) = 0;
  virtual QAction* Command(const QString& id) const = 0;
  virtual bool EditSpecFile(const QString& path, const QString& why, QString& reason) = 0;

  // ---- The two panels ----
  virtual QTreeWidget* ModelTree() const = 0;
  virtual QTreeWidget* PropertiesTree() const = 0;
  virtual bool PropertiesShowFeature() const = 0;
  // Whether the Properties last spoke of a feature; the window follows it on selection.
  virtual bool& PropertiesSpokeOfFeature() = 0;
  // Raised while rows are written, so that the tree's edit handler takes none for an edit.
  virtual bool& FillingDetails() = 0;

  // ---- The families the rows speak of ----
  virtual ProjectFamily& project() = 0;
  virtual SketchFamily& sketch() = 0;
  virtual SelectionFamily& selection() = 0;
  virtual MeasureFamily& measure() = 0;
  virtual ColoursFamily& colours() = 0;
  virtual RunsFamily& runs() = 0;
};
