#pragma once

// The figures of the spec dialogs about one part (sheet metal, sensitivity): each box and
// each row of comma-separated figures reads a figure as every other box of the window
// does, a bare number in the unit the caption shows, a typed unit of the row's kind
// converted, a unit of another kind refused with a sentence under the form. A row starts
// with its figures in the unit now preferred and keeps the exact values behind them, so
// that a start left alone reaches the spec as the millimetres it stood for.

#include <QJsonArray>
#include <QList>
#include <QString>

class FigureBox;
class QDialog;
class QDialogButtonBox;
class QFormLayout;
class QLabel;
class QLineEdit;
class QWidget;

// A box of figures kept in unit ("mm", "MPa", "kg/m3"; empty for a plain number) with the
// places it shows while the system leaves the unit as it is; a converted figure keeps
// four significant digits. No unit after the number: the caption names it.
FigureBox* SpecFigureBox(QWidget* parent, const QString& hand, const QString& unit, int places, double low,
                         double high, double value);

// A row of figures kept in unit, starting with start (figures in unit, separated by
// commas), shown in the unit now preferred.
QLineEdit* SpecFigureRow(QWidget* parent, const QString& hand, const QString& start, const QString& unit);

// A row of figures kept in unit that starts from values the window measured (a part's
// bounds): each shown to six significant digits (as printf's %g) while the system leaves
// the unit as it is, to four once converted, the values themselves kept behind them to
// the last bit. A figure no larger than noise (what the
// measuring's rounding leaves where the value is zero) reads 0.
QLineEdit* SpecFigureRowOf(QWidget* parent, const QString& hand, const QList<double>& start, const QString& unit,
                           double noise);

// The caption of a row or box, its unit word in the system now preferred ("Legs, in"),
// the field its buddy.
QLabel* SpecFigureCaption(QWidget* parent, const QString& caption, QWidget* field);

// The figures of a row in the unit it keeps. With count 3, a missing or empty piece is 0
// and pieces past the third are dropped; with count 0, empty pieces are skipped and every
// other is kept. A piece that is no number at all reads as 0; one with a unit the row
// cannot read is refused with a sentence (and reads as 0 in numbers).
bool SpecFiguresRead(const QLineEdit* row, int count, QJsonArray& numbers, QString& why);

// The figures of a row as an engine option takes them: the text as typed, trimmed, for
// the engine to judge, while it holds no unit and the row shows the unit it keeps; else
// each figure read as SpecFiguresRead reads it, in the unit kept, joined by commas.
QString SpecFiguresForEngine(const QLineEdit* row);

// The sentence under the form of the first row that refuses what it holds ("Legs, mm  ..."),
// and the dialog's accept button greyed while one does; a box's refusal is said there too.
// rows pairs each row with its count and its caption.
struct SpecFigureRowJudged {
  QLineEdit* row = nullptr;
  int count = 0;
  QString caption;
};
void JudgeSpecFigures(QDialog* dialog, QLabel* said, QDialogButtonBox* buttons,
                      const QList<SpecFigureRowJudged>& rows);
