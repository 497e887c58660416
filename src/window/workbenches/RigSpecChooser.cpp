#include "window/workbenches/RigSpecChooser.h"

#include <QDateTime>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSortFilterProxyModel>

namespace {

constexpr qint64 kLookLimit = 4 * 1024 * 1024;

// The dialog's rows, less the files that are not rig specs. A file is read once for each
// time it was written: the list is filtered again at every turn of the view.
class RigSpecsOnly : public QSortFilterProxyModel {
 public:
  using QSortFilterProxyModel::QSortFilterProxyModel;
  ~RigSpecsOnly() override = default;

 protected:
  bool filterAcceptsRow(int row, const QModelIndex& parent) const override {
    const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
    if (!files) return true;
    const QModelIndex at = files->index(row, 0, parent);
    if (files->isDir(at)) return true;
    const QFileInfo file = files->fileInfo(at);
    const QString key = file.absoluteFilePath();
    const qint64 written = file.lastModified().toMSecsSinceEpoch();
    auto known = seen.constFind(key);
    if (known != seen.cend() && known->first == written) return known->second;
    const bool rig = RigSpecChooser::IsRigSpec(key);
    seen.insert(key, {written, rig});
    return rig;
  }

 private:
  mutable QHash<QString, std::pair<qint64, bool>> seen;
};

}  // namespace

bool RigSpecChooser::IsRigSpec(const QString& path) {
  const QFileInfo info(path);
  // Only a regular file is read: a FIFO or a device would never end.
  if (!info.isFile() || info.size() > kLookLimit || !path.endsWith(QLatin1String(".json"), Qt::CaseInsensitive))
    return false;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return false;
  const QJsonDocument document = QJsonDocument::fromJson(file.read(kLookLimit + 1));
  if (!document.isObject()) return false;
  const QJsonObject top = document.object();
  return top.contains(QLatin1String("rig")) && !top.contains(QLatin1String("solid"));
}

QFileDialog* RigSpecChooser::Make(QWidget* parent, const QString& folder) {
  auto* dialog = new QFileDialog(parent, QStringLiteral("Run Rig"), folder, QStringLiteral("Rig specs (*.json)"));
  dialog->setObjectName(QStringLiteral("RunRigChooser"));
  dialog->setFileMode(QFileDialog::ExistingFile);
  dialog->setAcceptMode(QFileDialog::AcceptOpen);
  // The system's own dialog takes no filter of its rows.
  dialog->setOption(QFileDialog::DontUseNativeDialog);
  dialog->setProxyModel(new RigSpecsOnly(dialog));
  return dialog;
}
