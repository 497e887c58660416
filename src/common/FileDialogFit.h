#pragma once

// Qt's own file dialog, which the window shows where the desktop offers none, opens
// small and cuts its date column short. Watching the application, this gives every such
// dialog room on its screen at its first showing, a name column that takes the width
// left, size, type and date columns as wide as what they hold once the folder is read,
// and square buttons that show their icons.

#include <QObject>

class QFileDialog;

class FileDialogFit : public QObject {
 public:
  explicit FileDialogFit(QObject* parent);

  bool eventFilter(QObject* watched, QEvent* event) override;

  // Fits one dialog, once; later calls leave it as the person left it.
  static void Fit(QFileDialog* dialog);
};
