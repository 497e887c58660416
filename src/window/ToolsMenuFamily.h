#pragma once

// The Tools menu: command search, measuring and comparing, joints, documents, verify
// and review, the selected part's spec, macros and the installation.

#include <QObject>
#include <QString>

class MenusContext;

class ToolsMenuFamily : public QObject {
  Q_OBJECT

 public:
  explicit ToolsMenuFamily(MenusContext& window);
  ~ToolsMenuFamily() override;

  void BuildToolsMenu();

 private:
  MenusContext& window;
};
