#pragma once

// The file dialog Import Scan asks with: scans of the kinds the workbench reads, and none
// of the meshes the window has written beside a part for its own drawing, which are no
// scan a person brought.

#include <QString>

class QFileDialog;
class QWidget;

// Whether the file name is one of the window's own meshes ("Part1.preview.stl").
bool IsWindowDrawnMesh(const QString& fileName);

// A dialog for one existing scan file, starting in `start`, that leaves the window's own
// meshes out of its listing; the caller owns it.
QFileDialog* NewScanFileDialog(QWidget* parent, const QString& title, const QString& start);
