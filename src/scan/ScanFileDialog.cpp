#include "scan/ScanFileDialog.h"

#include <QFileDialog>
#include <QFileSystemModel>
#include <QSortFilterProxyModel>

namespace {

// Hides the window's own meshes; folders and every other file pass as the dialog lists
// them.
class WindowDrawnMeshesHidden : public QSortFilterProxyModel {
 public:
  using QSortFilterProxyModel::QSortFilterProxyModel;

 protected:
  bool filterAcceptsRow(int row, const QModelIndex& parent) const override {
    const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
    if (!files) return true;
    const QModelIndex index = files->index(row, 0, parent);
    return files->isDir(index) || !IsWindowDrawnMesh(files->fileName(index));
  }
};

}  // namespace

bool IsWindowDrawnMesh(const QString& fileName) {
  return fileName.endsWith(QLatin1String(".preview.stl"), Qt::CaseInsensitive);
}

QFileDialog* NewScanFileDialog(QWidget* parent, const QString& title, const QString& start) {
  auto* dialog = new QFileDialog(parent, title, start, QStringLiteral("Scans (*.stl *.obj *.ply)"));
  dialog->setObjectName(QStringLiteral("ImportScanDialog"));
  // A dialog of the desktop's own would list every file: only Qt's takes the filter.
  dialog->setOption(QFileDialog::DontUseNativeDialog, true);
  dialog->setAcceptMode(QFileDialog::AcceptOpen);
  dialog->setFileMode(QFileDialog::ExistingFile);
  dialog->setProxyModel(new WindowDrawnMeshesHidden(dialog));
  return dialog;
}
