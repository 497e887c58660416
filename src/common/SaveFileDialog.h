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

// The most bytes one file name holds on the disks the window writes to.
constexpr qsizetype kMostFileNameBytes = 255;

// Why the name typed cannot be saved, with the ending the filter gives it, as the save
// dialog says under its name box: empty while it fits in one file name.
QString SaveNameTooLong(const QString& typed, const QString& filter);

// The file's type as the save dialog's list names it: the title of the first filter whose
// patterns take the name ("G-code (*.nc *.ngc *.gcode)" names "Part1 profile.nc"
// G-code), so that a program is not called what the desktop's type list guesses for its
// ending; empty when no titled filter but one of everything takes it.
QString TypeNamedByFilter(const QString& fileName, const QString& filters);

// QFileDialog::getSaveFileName with the chosen filter's ending given as above; empty when
// cancelled. The dialog says why its Save is greyed for a name too long to be a file's.
QString AskSaveFileName(QWidget* parent, const QString& caption, const QString& start, const QString& filter,
                        QFileDialog::Options options = QFileDialog::Options());
