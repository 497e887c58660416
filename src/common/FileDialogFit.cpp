#include "common/FileDialogFit.h"

#include <QEvent>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QScreen>
#include <QToolButton>
#include <QTreeView>

#include <algorithm>

namespace {

// Wide enough for the four columns with whole dates, not more than most of the screen.
constexpr int kFileDialogWidth = 960;
constexpr int kFileDialogHeight = 600;

void FitFileColumns(QTreeView* view) {
  for (int column = 1; column < view->header()->count(); ++column) view->resizeColumnToContents(column);
}

}  // namespace

FileDialogFit::FileDialogFit(QObject* parent) : QObject(parent) {}

bool FileDialogFit::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Show && watched->isWidgetType())
    if (auto* dialog = qobject_cast<QFileDialog*>(watched)) Fit(dialog);
  return QObject::eventFilter(watched, event);
}

void FileDialogFit::Fit(QFileDialog* dialog) {
  if (!dialog || dialog->property("keskFitted").toBool()) return;
  dialog->setProperty("keskFitted", true);
  if (QScreen* screen = dialog->screen()) {
    const QRect available = screen->availableGeometry();
    const int width = std::min(std::max(dialog->width(), kFileDialogWidth), available.width() * 9 / 10);
    const int height = std::min(std::max(dialog->height(), kFileDialogHeight), available.height() * 9 / 10);
    if (width != dialog->width() || height != dialog->height()) {
      dialog->resize(width, height);
      // Centred again on its parent, or on the screen.
      const QWidget* parent = dialog->parentWidget();
      const QRect over = parent ? parent->window()->frameGeometry() : available;
      QRect placed(QPoint(0, 0), dialog->frameGeometry().size());
      placed.moveCenter(over.center());
      placed.moveLeft(std::clamp(placed.left(), available.left(), std::max(available.left(), available.right() - placed.width() + 1)));
      placed.moveTop(std::clamp(placed.top(), available.top(), std::max(available.top(), available.bottom() - placed.height() + 1)));
      dialog->move(placed.topLeft());
    }
  }
  // Its small square buttons (back, forward, up, new folder, list, details) would keep
  // the program's wide padding and show a dot of their icons.
  for (QToolButton* button : dialog->findChildren<QToolButton*>())
    button->setStyleSheet(QStringLiteral("QToolButton { padding: 2px; }"));
  auto* view = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
  if (!view) return;
  QHeaderView* header = view->header();
  header->setStretchLastSection(false);
  header->setSectionResizeMode(0, QHeaderView::Stretch);
  FitFileColumns(view);
  if (auto* files = dialog->findChild<QFileSystemModel*>())
    QObject::connect(files, &QFileSystemModel::directoryLoaded, view, [view] { FitFileColumns(view); });
}
