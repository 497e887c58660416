#pragma once

#include <QString>

class QFileDialog;
class QWidget;

// Run Rig asks for a rig spec in a folder that holds the project's other JSON files too:
// its study, build and review records are JSON as well, and none of them runs as a rig.
namespace RigSpecChooser {

// Whether path is a rig spec: a regular JSON file of at most 4 MiB whose top level holds
// a "rig" and no "solid" (a part spec that carries a rig is a part spec).
bool IsRigSpec(const QString& path);

// The Run Rig file dialog opened in folder: it lists folders and the rig specs among
// the .json files, and nothing else.
QFileDialog* Make(QWidget* parent, const QString& folder);

}  // namespace RigSpecChooser
