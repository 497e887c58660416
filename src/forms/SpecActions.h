#pragma once

// The spec dialogs about one part: each is built into a plain record of its controls,
// run by an asking function that replaces the caller's spec only when the dialog is
// accepted, and read by one spec writer. Here the small pieces they share.

#include "forms/SheetEdges.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

class QDialog;
class QLabel;
class QLineEdit;
class QWidget;

// The grey note at the head of a spec dialog and over its sections; word-wrapped.
QLabel* DialogNote(QWidget* parent, const QString& text);

// The barred sentence that says what a dialog cannot offer; word-wrapped.
QLabel* DialogRefused(QWidget* parent, const QString& text);

// OK and Cancel, the OK button reading acceptText, with the hand ids prefix.ok and
// prefix.cancel, accepting and rejecting the dialog.
QWidget* Buttons(QDialog* dialog, const QString& acceptText, const QString& handPrefix);

// The three numbers typed in one line edit, split at commas: a missing, empty or
// unreadable piece reads as 0 and pieces after the third are ignored; a point is the
// decimal separator whatever the person's locale.
QJsonArray Triple(const QLineEdit* edit);


// Runs the Drawing Sheet dialog modally for the part, with its listed edges (empty, with
// the sentence that says why, when they could not be listed); on "Draw" replaces spec
// with the drawing sheet spec and returns true, else leaves it and returns false.
bool AskForDrawingSheet(QWidget* parent, const QString& partPath, QJsonObject& spec, const QList<SheetEdge>& edges,
                        const QString& edgesRefused);
