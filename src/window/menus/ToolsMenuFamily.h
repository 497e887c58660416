#pragma once

// The Tools menu: command search, measuring and comparing, joints, documents, verify
// and review, the selected part's spec, macros and the installation.

#include <QObject>
#include <QString>

class ToolsMenuContext;

class ToolsMenuFamily : public QObject {
  Q_OBJECT

 public:
  explicit ToolsMenuFamily(ToolsMenuContext& window);
  ~ToolsMenuFamily() override;

  void BuildToolsMenu();

 private:
  ToolsMenuContext& window;
};
