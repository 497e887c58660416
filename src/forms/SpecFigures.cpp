#include "forms/SpecFigures.h"

#include "common/FigureBox.h"
#include "common/Figures.h"
#include "common/FiguresTyped.h"
#include "common/HandId.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QVariant>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// The space QLineEdit leaves on each side of its text inside the frame.
constexpr int kLineEditSideMargin = 2;

// What a row keeps beside its text: the exact figures it started with, the text it showed
// for them, the unit its figures keep and the system a bare number is read in.
const char* const kSpecFiguresExact = "keskSpecFiguresExact";
const char* const kSpecFiguresShown = "keskSpecFiguresShown";
const char* const kSpecFiguresUnit = "keskSpecFiguresUnit";
const char* const kSpecFiguresSystem = "keskSpecFiguresSystem";

// A converted figure as a person reads it in a row: four significant digits, no group
// separators (a comma there would split the figure in two).
QString SpecFigureShown(double value) {
  if (value == 0 || !std::isfinite(value)) return QStringLiteral("0");
  const int places = std::max(0, 3 - Figures::Internal::MagnitudeExponent(value));
  return Figures::Places(value, places, Figures::Zeros::Trim);
}

}  // namespace

FigureBox* SpecFigureBox(QWidget* parent, const QString& hand, const QString& unit, int places, double low,
                         double high, double value) {
  auto* box = new FigureBox(unit, parent);
  box->setRange(low, high);
  box->SetPlaces(places);
  box->SetFollowsFigures(true);
  box->setValue(value);
  HandId(box, hand);
  return box;
}

namespace {

// The row itself, its text shown and the exact figures behind it kept for SpecFiguresRead.
QLineEdit* SpecFigureRowShowing(QWidget* parent, const QString& hand, const QString& text, const QVariantList& exact,
                                const QString& unit) {
  auto* row = new QLineEdit(text, parent);
  HandId(row, hand);
  row->setProperty(kSpecFiguresExact, exact);
  row->setProperty(kSpecFiguresShown, text);
  row->setProperty(kSpecFiguresUnit, unit);
  row->setProperty(kSpecFiguresSystem, int(Figures::Now().system));
  // Three converted figures outrun a line edit's usual width: the row is made wide
  // enough for its start and shows it from its first figure, not cut at the left.
  const int frame = row->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, row);
  const QMargins margins = row->textMargins() + row->contentsMargins();
  const int room = row->fontMetrics().horizontalAdvance(text) + 2 * frame + 2 * kLineEditSideMargin +
                   margins.left() + margins.right() + 1;
  if (room > row->sizeHint().width()) row->setMinimumWidth(room);
  row->setCursorPosition(0);
  return row;
}

bool SpecFigureRowConverts(const QString& unit) {
  return !unit.isEmpty() && Figures::InSystem(1, unit, Figures::Now().system).unit != unit;
}

}  // namespace

QLineEdit* SpecFigureRow(QWidget* parent, const QString& hand, const QString& start, const QString& unit) {
  const Figures::System system = Figures::Now().system;
  const QStringList pieces = start.split(u',', Qt::KeepEmptyParts);
  QVariantList exact;
  QStringList shown;
  const bool converts = SpecFigureRowConverts(unit);
  for (const QString& piece : pieces) {
    bool number = false;
    const double value = piece.trimmed().toDouble(&number);
    exact << (number ? value : 0.0);
    shown << (converts && number ? SpecFigureShown(Figures::InSystem(value, unit, system).value)
                                 : piece.trimmed());
  }
  // The start as written while the system leaves the unit as it is; converted, the
  // figures are spaced as the window's other rows of figures are.
  return SpecFigureRowShowing(parent, hand, converts ? shown.join(QStringLiteral(", ")) : start, exact, unit);
}

QLineEdit* SpecFigureRowOf(QWidget* parent, const QString& hand, const QList<double>& start, const QString& unit,
                           double noise) {
  const Figures::System system = Figures::Now().system;
  const bool converts = SpecFigureRowConverts(unit);
  QVariantList exact;
  QStringList shown;
  for (double value : start) {
    exact << value;
    const double shownValue = std::fabs(value) <= noise ? 0.0 : Figures::InSystem(value, unit, system).value;
    shown << (converts ? SpecFigureShown(shownValue) : QString::number(shownValue, 'g', 6));
  }
  return SpecFigureRowShowing(parent, hand, shown.join(converts ? QStringLiteral(", ") : QStringLiteral(",")), exact,
                              unit);
}

QLabel* SpecFigureCaption(QWidget* parent, const QString& caption, QWidget* field) {
  auto* label = new QLabel(parent);
  FigureBox::FollowCaption(label, caption);
  label->setBuddy(field);
  return label;
}

bool SpecFiguresRead(const QLineEdit* row, int count, QJsonArray& numbers, QString& why) {
  numbers = QJsonArray();
  const QStringList pieces = row->text().split(u',', Qt::KeepEmptyParts);
  const QStringList shown = row->property(kSpecFiguresShown).toString().split(u',', Qt::KeepEmptyParts);
  const QVariantList exact = row->property(kSpecFiguresExact).toList();
  const QString unit = row->property(kSpecFiguresUnit).toString();
  const auto system = static_cast<Figures::System>(row->property(kSpecFiguresSystem).toInt());
  bool read = true;
  const qsizetype take = count > 0 ? count : pieces.size();
  for (qsizetype at = 0; at < take; ++at) {
    const QString piece = at < pieces.size() ? pieces.at(at).trimmed() : QString();
    if (piece.isEmpty() && count <= 0) continue;
    double value = 0;
    Figures::TypedFigure typed;
    if (at < shown.size() && at < exact.size() && piece == shown.at(at).trimmed()) {
      value = exact.at(at).toDouble();
    } else if (Figures::SplitTyped(piece, typed)) {
      QString refused;
      if (!Figures::ReadTyped(piece, unit, system, value, refused)) {
        value = 0;
        // A figure too large for any number reads as nothing, as a word does; a unit the
        // row cannot read is the person's slip, and is said.
        if (!typed.unit.isEmpty() && read) {
          why = refused;
          read = false;
        }
      }
    }
    numbers.append(value);
  }
  return read;
}

QString SpecFiguresForEngine(const QLineEdit* row) {
  const QString typed = row->text().trimmed();
  const QString unit = row->property(kSpecFiguresUnit).toString();
  const auto system = static_cast<Figures::System>(row->property(kSpecFiguresSystem).toInt());
  bool read = !unit.isEmpty() && Figures::InSystem(1, unit, system).unit != unit;
  for (const QString& piece : typed.split(u',')) {
    Figures::TypedFigure figure;
    if (Figures::SplitTyped(piece.trimmed(), figure) && !figure.unit.isEmpty()) read = true;
  }
  if (!read) return typed;
  QJsonArray numbers;
  QString why;
  SpecFiguresRead(row, 0, numbers, why);
  QStringList figures;
  for (const QJsonValue& number : numbers)
    figures << QString::number(number.toDouble(), 'g', QLocale::FloatingPointShortest);
  return figures.join(u',');
}

void JudgeSpecFigures(QDialog* dialog, QLabel* said, QDialogButtonBox* buttons,
                      const QList<SpecFigureRowJudged>& rows) {
  QPushButton* accept = buttons ? buttons->button(QDialogButtonBox::Ok) : nullptr;
  said->setWordWrap(true);
  // The sentence comes from what the person typed: shown as it is, never as markup.
  said->setTextFormat(Qt::PlainText);
  said->hide();
  const auto judge = [said, accept, rows] {
    QString refusal;
    for (const SpecFigureRowJudged& judged : rows) {
      QJsonArray numbers;
      QString why;
      if (SpecFiguresRead(judged.row, judged.count, numbers, why)) continue;
      refusal = QStringLiteral("%1  %2").arg(FigureBox::Caption(judged.caption), why);
      break;
    }
    said->setText(refusal);
    said->setVisible(!refusal.isEmpty());
    if (!accept) return;
    accept->setEnabled(refusal.isEmpty());
    accept->setToolTip(refusal);
  };
  for (const SpecFigureRowJudged& judged : rows)
    QObject::connect(judged.row, &QLineEdit::textChanged, dialog, judge);
  // A box goes back to what it held when it refuses a figure: the sentence says why,
  // beside the box's own tip, which goes with the next move of the pointer. The figure
  // it went back to is not one the person gave, so the accept button waits until they
  // type again; a press of it that took the focus from the box is not taken either.
  const QList<QLabel*> labels = dialog->findChildren<QLabel*>();
  for (FigureBox* box : dialog->findChildren<FigureBox*>()) {
    const auto caption =
        std::find_if(labels.cbegin(), labels.cend(), [box](QLabel* label) { return label->buddy() == box; });
    const QPointer<QLabel> named = caption == labels.cend() ? nullptr : *caption;
    QObject::connect(box, &FigureBox::Refused, dialog, [said, named, accept](const QString& why) {
      said->setText(named ? QStringLiteral("%1  %2").arg(named->text().remove(QChar(0x2060)), why) : why);
      said->show();
      if (!accept) return;
      accept->setEnabled(false);
      accept->setToolTip(said->text());
    });
    // Typing again takes the sentence away; the box going back to its figure does not.
    if (auto* edit = box->findChild<QLineEdit*>())
      QObject::connect(edit, &QLineEdit::textEdited, dialog, judge);
  }
  judge();
}
