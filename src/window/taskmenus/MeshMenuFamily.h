#pragma once

// The Mesh menu: the study panels' mesh rows and the stress verb's meshing settings,
// the mesh-edit panel and its operations, and what meshes cannot do yet.

#include <QObject>
#include <QString>

class MeshMenuContext;

class MeshMenuFamily : public QObject {
  Q_OBJECT

 public:
  explicit MeshMenuFamily(MeshMenuContext& window);
  ~MeshMenuFamily() override;

  void BuildMeshMenu();

 private:
  MeshMenuContext& window;
};
