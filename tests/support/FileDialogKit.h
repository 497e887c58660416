#pragma once

#include <QDialog>
#include <QFileDialog>
#include <QLineEdit>
#include <QString>

namespace KeskTest {

// Answers a file dialog with file and accepts it, as a person typing the name would:
// selectFile leaves the name box alone while it has the keyboard focus, which it has
// once the dialog is active, so the name is typed into the box where there is one.
inline void AnswerFileDialog(QFileDialog& dialog, const QString& file) {
  if (auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
    name->setText(file);
  else
    dialog.selectFile(file);
  static_cast<QDialog&>(dialog).accept();
}

}  // namespace KeskTest
