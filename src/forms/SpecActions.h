#pragma once

// The spec dialogs about one part: each is built into a plain record of its controls,
// run by an asking function that replaces the caller's spec only when the dialog is
// accepted, and read by one spec writer. Here the small pieces they share.

#include "drawings/SheetEdges.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <array>
#include <functional>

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

// The name a spec dialog of the kind ("sheet", "sensitivity" or "sheetmetal") offers for
// the part when its caller offers none.
QString SpecDialogName(const QString& kind, const QString& part);

// The three asking functions below offer the name that spec holds on entry, when it
// holds one, in place of the dialog's own.

// Runs the Drawing Sheet dialog modally for the part, with its listed edges (empty, with
// the sentence that says why, when they could not be listed); the dialog starts from its
// own defaults with the name and title fields spec holds on entry, and the choices it ticks
// ("hiddenLines", "centreMarks" true; "section", "detail" an object); a spec a sheet was
// drawn from (it names its part in "of") sets every control it holds, so that Draw with
// nothing changed asks for that sheet again. On "Draw" replaces
// spec with the drawing sheet spec and returns true, else leaves it and returns false.
// Given a light, the asker shows each edge a dimension is chosen on with it, and the dialog
// stands at the parent's right so that the part stays in sight.
bool AskForDrawingSheet(QWidget* parent, const QString& partPath, QJsonObject& spec, const QList<SheetEdge>& edges,
                        const QString& edgesRefused, const std::function<void(const SheetEdge&)>& light = {});

// Runs the Sheet Metal dialog modally; on "Fold" replaces spec with the sheet metal spec
// and returns true, else leaves it and returns false.
bool AskForSheetMetal(QWidget* parent, QJsonObject& spec);

// The box that holds what the viewport shows, in millimetres in its world frame; known
// is false when nothing was measured, and the corners then mean nothing.
struct SpecPartBounds {
  bool known = false;
  std::array<double, 3> minimum{};
  std::array<double, 3> maximum{};
};

// The material the part's stress study holds, which a sensitivity study of the same
// part starts from; known is false when the study names none (the figures then mean
// nothing).
struct SpecPartMaterial {
  bool known = false;
  QString name;
  double youngsModulusMPa = 0;
  double poissonsRatio = 0;
  double densityKgM3 = 0;
};

// Runs the Sensitivity dialog modally for the part, its default planes at the two ends
// of the bounds along X, its material figures the study's where it names one; on
// "Solve" replaces spec with the sensitivity spec and returns true, else leaves it and
// returns false.
bool AskForSensitivity(QWidget* parent, const QString& part, const SpecPartBounds& bounds, QJsonObject& spec,
                       const SpecPartMaterial& material = SpecPartMaterial());

// For pictures of the dialogs taken without a person: the dialog of the kind ("sheet",
// "sensitivity" or "sheetmetal", compared with case) built unshown as a child of parent,
// its slots live, for the caller to delete; null for any other word. The drawing sheet
// is built with no edges, without its template load and without its edge light.
QDialog* SpecDialogForShot(QWidget* parent, const QString& kind, const QString& part, const SpecPartBounds& bounds);

// The spec the kind's untouched dialog gives; an empty object for any other word.
QJsonObject SpecFromDialogForShot(const QString& kind, const QString& part, const SpecPartBounds& bounds);
