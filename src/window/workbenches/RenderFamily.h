#pragma once

// The render docks: the Render dock and its panel, the render page with its Back
// button, and beside them the Mesh dock with the mesh edit panel and the mesh page,
// each following the document in front; and render and mesh edit records opened from
// disk.

#include "common/LazyPanel.h"
#include "window/documents/RunTie.h"

#include <QObject>
#include <QPointer>
#include <QString>

class MeshPanel;
class MeshSheet;
class QDockWidget;
class QPushButton;
class RenderPanel;
class RenderSheet;
class RenderContext;
struct RenderViewNow;

class RenderFamily : public QObject {
  Q_OBJECT

 public:
  explicit RenderFamily(RenderContext& window);
  ~RenderFamily() override;

  // Builds the hidden "Render" and "Mesh" docks in the left area (their panels come when
  // first wanted), the two pages when there is a centre stack, and their connections.
  void BuildRenderDocks();

  // ---- render ----
  // The render panel in its dock, made when first asked for; null without the dock.
  RenderPanel* MadeRenderPanel();
  void ShowRenderPanel();
  // Brings the render page forward (true), or goes back from it to the page it was
  // brought forward from (false); nothing without the page.
  void ShowRenderSheet(bool show);
  bool RenderSheetShowing() const;
  // Whether the sheet has a picture to show again: its last picture has a valid size or
  // it has shown one. A sheet not made yet has shown none.
  bool PictureKnown() const;
  RenderViewNow ViewNowForRender() const;
  // The panel, once made, takes up the part in front as a render draws it.
  void FollowThePartInFront();
  void OpenRenderRecordFile(const QString& path);
  QPointer<QDockWidget> renderDock;
  QPointer<RenderPanel> renderPanel;
  LazyPanel<RenderSheet> renderSheet;
  int renderPageIndex = -1;
  int renderReturnIndex = 1;
  // The status bar has said that a render runs, and says so until the run ends.
  bool renderRunSaid = false;
  // The project the render running began in: left before it ends, the render is said
  // of that project in Messages, not over the next one's work.
  RunTie renderTie;

  // ---- mesh ----
  MeshPanel* MadeMeshPanel();
  void ShowMeshPanel();
  // Chooses the operation of the mesh panel by its name; false with why (empty when
  // there is no panel, which says nothing).
  bool ChooseMeshOperation(const QString& name, QString& why);
  void ShowMeshSheet(bool show);
  bool MeshSheetShowing() const;
  void OpenMeshRecordFile(const QString& path);
  QPointer<MeshPanel> meshPanel;
  QPointer<QDockWidget> meshDock;
  LazyPanel<MeshSheet> meshSheet;
  LazyPanel<QPushButton> meshBackButton;
  int meshPageIndex = -1;
  int meshReturnIndex = 1;

 private:
  void BuildMeshDocks();
  RenderContext& window;
};
