#pragma once

// What the menu bar's framework sees of the window: its host and voice, the part in
// hand's history for Undo and Redo, the pages and docks that choose the task menus, the
// sketch panel the sketch entries act through, and the menu families it builds in bar
// order. MenusAnswers answers it; a test may answer it with a fake of its own.

#include <QString>

#include <QtGlobal>

class AiMenuFamily;
class AnalysisMenuFamily;
class AssemblyMenuFamily;
class CamFamily;
class CamMenuFamily;
class CentreStack;
class DrawingMenuFamily;
class EditMenuFamily;
class EngineSession;
class FileMenuFamily;
class HelpMenuFamily;
class History;
class MeasureMenuFamily;
class MediaMenuFamily;
class MenuBook;
class MeshMenuFamily;
class MotionMenuFamily;
class PagesFamily;
class PartMenuFamily;
class PartSessionFamily;
class ProjectLifeFamily;
class QMainWindow;
class QMenu;
class RenderMenuFamily;
class RunsFamily;
class SketchFamily;
class SketchMenuFamily;
class StepsFamily;
class SurfaceMenuFamily;
class ToolRow;
class ToolsMenuFamily;
class ViewMenuFamily;
class WindowEvents;
class WindowMenuFamily;
class Workspaces;

class MenuBarContext {
 public:
  virtual ~MenuBarContext() = default;

  virtual QMainWindow& Host() = 0;
  virtual WindowEvents& Events() = 0;
  virtual void SayRefused(const QString& what, const QString& reason) = 0;
  virtual MenuBook& menus() = 0;
  // The tool row, made when asked for.
  virtual ToolRow* TheToolRow() = 0;
  // The count of children that came to or left the window itself so far.
  virtual quint64 DirectChildrenMoves() const = 0;
  virtual SketchFamily& sketch() = 0;
  virtual CamFamily& cam() = 0;

  // ---- What chooses the task menus shown ----
  virtual bool OnHomePage() const = 0;
  virtual Workspaces* TheWorkspaces() const = 0;
  virtual QString CurrentWorkspace() const = 0;
  virtual CentreStack* Centre() const = 0;
  virtual PagesFamily& pages() = 0;
  // A menu of the menu bar by its title; null when none.
  virtual QMenu* MenuNamed(const QString& title) const = 0;

  // ---- Undo and Redo: the history, the steps and the part in hand's own history ----
  virtual History* TheHistory() const = 0;
  virtual StepsFamily& steps() = 0;
  virtual EngineSession* Session() const = 0;
  virtual QString PartName() const = 0;
  // The part in hand's history position and length.
  virtual int HandAt() const = 0;
  virtual int HandOf() const = 0;

  // ---- New Part from Shape ----
  virtual QString ProjectRoot() const = 0;
  // A sample's folder, shipped or copied, which takes no new parts.
  virtual bool FolderIsASample(const QString& folder) const = 0;
  virtual PartSessionFamily& partSession() = 0;
  virtual ProjectLifeFamily& projectLife() = 0;
  virtual RunsFamily& runs() = 0;

  // ---- The menus, in bar order ----
  virtual FileMenuFamily& fileMenus() = 0;
  virtual EditMenuFamily& editMenu() = 0;
  virtual ViewMenuFamily& viewMenus() = 0;
  virtual SketchMenuFamily& sketchMenu() = 0;
  virtual PartMenuFamily& partMenu() = 0;
  virtual SurfaceMenuFamily& surfaceMenu() = 0;
  virtual MeshMenuFamily& meshMenu() = 0;
  virtual MeasureMenuFamily& measureMenu() = 0;
  virtual AssemblyMenuFamily& assemblyMenu() = 0;
  virtual MotionMenuFamily& motionMenu() = 0;
  virtual AnalysisMenuFamily& analysisMenu() = 0;
  virtual DrawingMenuFamily& drawingMenu() = 0;
  virtual CamMenuFamily& camMenu() = 0;
  virtual RenderMenuFamily& renderMenu() = 0;
  virtual MediaMenuFamily& mediaMenu() = 0;
  virtual ToolsMenuFamily& toolsMenu() = 0;
  virtual AiMenuFamily& aiMenu() = 0;
  virtual WindowMenuFamily& windowMenus() = 0;
  virtual HelpMenuFamily& helpMenu() = 0;
};
