#pragma once

// The narrow summary of the open result beside the viewport, in its own "Result Summary" dock on
// the left, hidden until a result is shown, and the window's answers to its buttons. The
// window owns it; it sees the window through its context only.

#include "common/LazyPanel.h"

#include <QObject>

class QDockWidget;
class ResultPanel;
class ResultPanelContext;

class ResultPanelFamily : public QObject {
 public:
  explicit ResultPanelFamily(ResultPanelContext& window);

  // The dock in its place, with its panel made when first reached, when the dock shows,
  // or once the window has drawn; once only.
  void BuildResultPanel();
  LazyPanel<ResultPanel> resultPanel;
  QDockWidget* resultDock = nullptr;

 private:
  ResultPanelContext& window;
};
