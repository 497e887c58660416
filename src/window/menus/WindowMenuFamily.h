#pragma once

// The Window menu, made again each time it opens: the panels, the workspaces, the
// documents, the Messages window and the layout commands.

#include <QObject>

class WindowMenuContext;
class QMenu;

class WindowMenuFamily : public QObject {
  Q_OBJECT

 public:
  explicit WindowMenuFamily(WindowMenuContext& window);
  ~WindowMenuFamily() override;

  // The menu emptied and filled again from the window as it is now.
  void BuildWindowMenu(QMenu* menu);

 private:
  WindowMenuContext& window;
};
