#pragma once

// The Render menu: the render panel, starting and stopping a render, the panel's
// camera, lighting and look chosen from the menu, the render server settings and
// looking for Blender again.

#include <QObject>
#include <QString>

class RenderMenuContext;
class QWidget;

class RenderMenuFamily : public QObject {
  Q_OBJECT

 public:
  explicit RenderMenuFamily(RenderMenuContext& window);
  ~RenderMenuFamily() override;

  void BuildRenderMenuItems();
  // The render panel, made when first asked for; null in a window without its dock.
  QWidget* RenderPanelNow();

 private:
  RenderMenuContext& window;
};
