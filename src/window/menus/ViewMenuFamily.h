#pragma once

// The View menu: standard views, projection, framing and zoom, draw style, what the
// viewport shows, the pick filter, hiding parts, grid snap, the hand overlay, the tool
// hub and full screen.

#include <QList>
#include <QObject>

class ViewMenuContext;
class QAction;

class ViewMenuFamily : public QObject {
  Q_OBJECT

 public:
  explicit ViewMenuFamily(ViewMenuContext& window);
  ~ViewMenuFamily() override;

  void BuildViewMenu();

  // Entries other parts of the window keep up to date.
  QAction* assistActionsAction = nullptr;
  QAction* toolHubAction = nullptr;
  QList<QAction*> displayRows;  // null stands for a separator

 private:
  ViewMenuContext& window;
};
