#pragma once

// The Mesh menu: the study panels' mesh rows and the stress verb's meshing settings,
// the mesh-edit panel and its operations, and what meshes cannot do yet.

#include <QObject>
#include <QString>

class MenusContext;

class MeshMenuFamily : public QObject {
  Q_OBJECT

 public:
  explicit MeshMenuFamily(MenusContext& window);
  ~MeshMenuFamily() override;

  void BuildMeshMenu();

 private:
  MenusContext& window;
};
