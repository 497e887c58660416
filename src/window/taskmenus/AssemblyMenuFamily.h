#pragma once

// The Assembly menu: the joint form for any joint or one kind, assembling with or
// without the rig, stopping a running assembly, and the engine settings of the bill of
// materials and the wire route.

#include <QObject>
#include <QString>

class AssemblyMenuContext;

class AssemblyMenuFamily : public QObject {
  Q_OBJECT

 public:
  explicit AssemblyMenuFamily(AssemblyMenuContext& window);
  ~AssemblyMenuFamily() override;

  void BuildAssemblyMenu();

 private:
  AssemblyMenuContext& window;
};
