#pragma once

// Asking where to save: the desktop's save dialog, whose chosen filter gives its ending
// to a name typed without one, as desktops do, so that "sheet" typed under "PDF (*.pdf)"
// is saved as sheet.pdf and not refused for want of an ending.

#include <QFileDialog>
#include <QString>

// The path with the first ending the filter names ("PDF (*.pdf)" gives ".pdf") when its
// file name has no ending of its own; as it is otherwise, and when the filter names no
// ending ("All Files (*)") or the path is empty.
QString WithFilterSuffix(const QString& path, const QString& filter);

// QFileDialog::getSaveFileName with the chosen filter's ending given as above; empty when
// cancelled.
QString AskSaveFileName(QWidget* parent, const QString& caption, const QString& start, const QString& filter,
                        QFileDialog::Options options = QFileDialog::Options());
