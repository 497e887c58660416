#include "common/FigureBox.h"

#include "common/Explain.h"
#include "common/FigureChosen.h"
#include "common/Figures.h"
#include "common/FiguresTyped.h"

#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSignalBlocker>
#include <QToolTip>
#include <QVariant>

#include <algorithm>
#include <cmath>

namespace {

// The places the box keeps its value to while it shows another unit: enough that a
// figure typed in inches or pounds comes back to the engine's unit whole, never rounded
// to the few places a person reads.
constexpr int kFigureBoxHeldPlaces = 30;

const char* const kFigureBoxCaption = "figureCaption";

// The millimetre-based units a caption may name, as the engine writes them.
bool FigureBoxIsUnit(const QString& word) {
  static const QStringList units{QStringLiteral("mm"),     QStringLiteral("mm2"),    QStringLiteral("mm3"),
                                 QStringLiteral("m"),      QStringLiteral("kg mm2"), QStringLiteral("kg"),
                                 QStringLiteral("N"),      QStringLiteral("mm/min"), QStringLiteral("mm/s"),
                                 QStringLiteral("N mm"),   QStringLiteral("MPa/mm"), QStringLiteral("MPa"),
                                 QStringLiteral("C"),      QStringLiteral("kN"),     QStringLiteral("MN"),
                                 QStringLiteral("W/m2"),   QStringLiteral("W/m2/K"), QStringLiteral("W/m/K"),
                                 QStringLiteral("kg/m3"),  QStringLiteral("J/kg/K"), QStringLiteral("1/K")};
  return units.contains(word);
}

// The roots whose boxes' refusals are said past the box, each with its way of saying.
QHash<const QWidget*, std::function<void(const QString&)>>& FigureBoxSayers() {
  static QHash<const QWidget*, std::function<void(const QString&)>> sayers;
  return sayers;
}

}  // namespace

void FigureBox::SayRefusalsUnder(QWidget* root, std::function<void(const QString&)> say) {
  if (!root) return;
  const bool known = FigureBoxSayers().contains(root);
  FigureBoxSayers().insert(root, std::move(say));
  if (!known) QObject::connect(root, &QObject::destroyed, [root] { FigureBoxSayers().remove(root); });
}

FigureBox::FigureBox(const QString& unit, QWidget* parent) : QDoubleSpinBox(parent), unit(unit) {
  places = decimals();
  step = singleStep();
  connect(this, &QAbstractSpinBox::editingFinished, this, [this] { editing = false; });
  FollowUnits();
}

FigureBox* FigureBox::WithUnit(const QString& unit, double low, double high, int places, QWidget* parent) {
  auto* box = new FigureBox(unit, parent);
  box->setRange(low, high);
  box->SetPlaces(places);
  box->SetUnitAfter(true);
  return box;
}

void FigureBox::SetUnit(const QString& newUnit) {
  unit = newUnit;
  FollowUnits();
}

void FigureBox::SetShowsEngineUnit(bool shows) {
  showsEngineUnit = shows;
  FollowUnits();
}

Figures::System FigureBox::ShownSystem() const {
  return showsEngineUnit ? Figures::System::Millimetres : Figures::Now().system;
}

void FigureBox::SetPlaces(int newPlaces) {
  places = newPlaces < 0 ? 0 : newPlaces;
  FollowUnits();
}

void FigureBox::SetLengthAsPanels(bool on) {
  lengthAsPanels = on;
  FollowUnits();
}

void FigureBox::SetStep(double newStep) {
  step = newStep;
  FollowUnits();
}

void FigureBox::SetFollowsFigures(bool follows) {
  followsFigures = follows;
  FollowUnits();
}

void FigureBox::SetFollowsFiguresInEveryUnit(bool follows) {
  followsFiguresAlways = follows;
  followsFigures = followsFigures || follows;
  FollowUnits();
}

void FigureBox::SetFewestPlaces(int fewest) {
  fewestPlaces = std::max(0, fewest);
  FollowUnits();
}

void FigureBox::SetUnitAfter(bool after) {
  unitAfter = after;
  FollowUnits();
}

double FigureBox::Shown(double value) const {
  return Figures::InSystem(value, unit, ShownSystem()).value;
}

int FigureBox::ShownPlaces() const {
  if (!converting) return places;
  // The places that keep the precision of the engine's: 2 more for an inch of 25.4 mm,
  // 1 more for a pound-force of 4.45 N, 2 fewer for a psi of 0.0069 MPa.
  const double slope = Shown(1) - Shown(0);
  const double per = slope != 0 ? 1 / std::fabs(slope) : 1;
  const int extra = int(std::ceil(std::log10(per) - 1e-9));
  const int shown = std::max(0, places + extra);
  // A length converted reads as the panel beside it writes lengths, not to six places.
  return lengthAsPanels && unit == QLatin1String("mm") ? std::min(shown, FigureLengthPlaces()) : shown;
}

QString FigureBox::ShownUnit() const {
  return Figures::InPrint(Figures::DisplayUnit(Figures::InSystem(0, unit, ShownSystem()).unit));
}

void FigureBox::FollowUnits() {
  const Figures::System system = ShownSystem();
  const Figures::Converted zero = Figures::InSystem(0, unit, system);
  const Figures::Converted one = Figures::InSystem(1, unit, system);
  converting = !unit.isEmpty() && !(zero.unit == unit && zero.value == 0 && one.value == 1);
  const QSignalBlocker quiet(this);
  if (converting) {
    setDecimals(kFigureBoxHeldPlaces);
    const double slope = one.value - zero.value;
    setSingleStep(slope != 0 ? step / std::fabs(slope) : step);
  } else {
    setDecimals(places);
    setSingleStep(step);
  }
  // Setting the suffix writes the text again, in the unit now shown.
  const QString after = unitAfter ? QStringLiteral(" ") + ShownUnit() : suffixDropped ? droppedSuffix : suffix();
  suffixDropped = false;
  setSuffix(after);
}

QString FigureBox::NumberText(const QString& input) const {
  QString text = input;
  if (!prefix().isEmpty() && text.startsWith(prefix())) text.remove(0, prefix().size());
  if (!suffix().isEmpty() && text.endsWith(suffix())) text.chop(suffix().size());
  return text.trimmed();
}

QString FigureBox::textFromValue(double value) const {
  if (!converting && !followsFiguresAlways) return QDoubleSpinBox::textFromValue(value);
  const double shown = converting ? Shown(value) : value;
  // A converted length of a panel reads as the panel's sentences and Properties write
  // lengths: four significant figures ("0.03937 in", "0.003937 in"), nothing as "0 in",
  // or the places chosen. Fixed places would read 1 mm as "0.0394 in" beside
  // "0.03937 in" and a small offset as "0.0000 in". A round millimetre figure the window
  // picked reads so too: rounded further (0.0039 in for 0.1 mm) the box showed a figure
  // it did not hold, and one typed back as shown was another length.
  if (lengthAsPanels && converting && unit == QLatin1String("mm")) {
    const int chosen = Figures::Now().decimals;
    QString text = chosen >= 0 ? Figures::Places(shown, chosen, Figures::Zeros::Keep)
                               : Figures::Internal::ExactZerosTrimmed(Figures::Internal::RecordNumber(shown), shown);
    if (!isGroupSeparatorShown()) text.remove(u',');
    return text;
  }
  // A box that follows the figure setting shows the places chosen, or the four
  // significant digits the window's sentences show, never past the precision it keeps.
  const int decimals = Figures::Now().decimals;
  int shownPlaces = ShownPlaces();
  if (!followsFigures)
    ;
  else if (decimals >= 0)
    shownPlaces = decimals;
  else if (shown != 0 && std::isfinite(shown))
    shownPlaces = std::clamp(3 - int(std::floor(std::log10(std::fabs(shown)))), 0, shownPlaces);
  else if (shown == 0)
    shownPlaces = 0;  // nothing is nothing, not "0.000"
  if (followsFigures) shownPlaces = std::min(std::max(shownPlaces, fewestPlaces), std::max(ShownPlaces(), fewestPlaces));
  QString text = locale().toString(shown, 'f', shownPlaces);
  if (!isGroupSeparatorShown() && std::fabs(shown) >= 1000.0) text.remove(locale().groupSeparator());
  return text;
}

bool FigureBox::HasTypedUnit(const QString& number) const {
  Figures::TypedFigure typed;
  return Figures::SplitTyped(number, typed) && !typed.unit.isEmpty();
}

bool FigureBox::ReadTypedText(const QString& text, double& value, QString& why) const {
  QString number = NumberText(text);
  number.remove(locale().groupSeparator());
  if (!Figures::ReadTyped(number, unit, ShownSystem(), value, why)) return false;
  const double slack = 0.5 * std::pow(10.0, -places);
  if (value >= minimum() - slack && value <= maximum() + slack) {
    value = std::clamp(value, minimum(), maximum());
    return true;
  }
  why = QStringLiteral("\"%1\" is outside what this box takes, %2 to %3")
            .arg(number.left(24), FigureTyped(minimum(), unit), FigureTyped(maximum(), unit));
  return false;
}

bool FigureBox::JudgeTyped() {
  const QString text = lineEdit()->displayText();
  const QString number = NumberText(text).remove(locale().groupSeparator());
  // A bare figure is judged too, as the range lets one past it through while it is typed;
  // the box's own text of what it holds is what it holds, whatever its places show.
  bool bare = false;
  locale().toDouble(number, &bare);
  if (bare && NumberText(text) == textFromValue(value())) bare = false;
  if (!bare && !HasTypedUnit(number)) {
    refusal.clear();
    return false;
  }
  double value = 0;
  QString why;
  if (ReadTypedText(text, value, why)) {
    refusal.clear();
    return false;
  }
  refusal = why;
  // The sentence quotes what the person typed: a tooltip shows it as plain text.
  QToolTip::showText(mapToGlobal(QPoint(0, height())), PlainTip(why), this);
  emit Refused(why);
  for (const QWidget* above = this; above; above = above->parentWidget()) {
    const auto sayer = FigureBoxSayers().constFind(above);
    if (sayer == FigureBoxSayers().cend()) continue;
    // A copy: the saying may reach code that registers a root anew.
    const std::function<void(const QString&)> say = sayer.value();
    if (say) say(why);
    break;
  }
  return true;
}

void FigureBox::keyPressEvent(QKeyEvent* event) {
  // Select All takes the unit after the number too, so that what is typed next replaces
  // the whole text, as in any text box; a spin box's own leaves the unit out.
  if (event->matches(QKeySequence::SelectAll)) {
    lineEdit()->selectAll();
    event->accept();
    return;
  }
  const bool finishing = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  if (!finishing && !editing) {
    // The figure before the person began to type: the number ahead of a refused unit,
    // taken as it was typed, is not what the box keeps.
    editing = true;
    editStart = value();
  }
  const bool refused = finishing && JudgeTyped();
  const bool typed = editing;
  QDoubleSpinBox::keyPressEvent(event);
  if (refused) {
    GoBack(typed);
    // Return on a refused figure is the person's to mend, not the dialog's default
    // button: the spin box leaves the key to its window, which would take the figure
    // it went back to as the one meant.
    event->accept();
  }
  if (finishing)
    GiveSuffixBack();
  else
    DropSuffixForTypedUnit();
}

void FigureBox::DropSuffixForTypedUnit() {
  // A unit typed with the figure is the unit meant: the box's own unit after it would
  // read as a second one ("5 MPa lbf") until Return shows the figure converted. The
  // spin box writes its suffix back after every key, so it is taken off while the
  // person types a unit, and given back once they type none or finish.
  const QString text = lineEdit()->text();
  const int at = lineEdit()->cursorPosition();
  const bool unitTyped = HasTypedUnit(NumberText(text).remove(locale().groupSeparator()));
  if (!suffixDropped) {
    if (suffix().isEmpty() || !unitTyped) return;
    const QString kept = text.endsWith(suffix()) ? text.chopped(suffix().size()) : text;
    droppedSuffix = suffix();
    suffixDropped = true;
    {
      const QSignalBlocker quiet(this);
      setSuffix(QString());
    }
    lineEdit()->setText(kept);
    lineEdit()->setCursorPosition(std::min(at, int(kept.size())));
  } else if (!unitTyped) {
    suffixDropped = false;
    {
      const QSignalBlocker quiet(this);
      setSuffix(droppedSuffix);
    }
    lineEdit()->setText(text + droppedSuffix);
    lineEdit()->setCursorPosition(std::min(at, int(text.size())));
  }
}

void FigureBox::GiveSuffixBack() {
  if (!suffixDropped) return;
  suffixDropped = false;
  // Setting the suffix writes the text again from the value taken.
  const QSignalBlocker quiet(this);
  setSuffix(droppedSuffix);
}

void FigureBox::focusOutEvent(QFocusEvent* event) {
  const bool refused = JudgeTyped();
  const bool typed = editing;
  QDoubleSpinBox::focusOutEvent(event);
  if (refused) GoBack(typed);
  GiveSuffixBack();
}

void FigureBox::GoBack(bool typed) {
  editing = false;
  // Text put in the box by other means than keys leaves no figure to go back to: the
  // box keeps what it held, as a plain box does.
  if (typed) setValue(editStart);
}

double FigureBox::valueFromText(const QString& text) const {
  {
    double value = 0;
    QString why;
    if (HasTypedUnit(NumberText(text).remove(locale().groupSeparator())) && ReadTypedText(text, value, why))
      return value;
  }
  // The box's own text of what it holds reads back as what it holds: Return in a box
  // left as it was does not round the value to the places shown.
  if ((converting || followsFiguresAlways) && NumberText(text) == textFromValue(value())) return value();
  if (!converting) return QDoubleSpinBox::valueFromText(text);
  QString number = NumberText(text);
  number.remove(locale().groupSeparator());
  return Figures::FromSystem(locale().toDouble(number), unit, ShownSystem());
}

QValidator::State FigureBox::validate(QString& input, int& pos) const {
  QString number = NumberText(input);
  number.remove(locale().groupSeparator());
  if (HasTypedUnit(number)) {
    // A unit on its way ("2 k" of "2 kN") or of another kind waits for Return, which says
    // why it is refused.
    double value = 0;
    QString why;
    return ReadTypedText(input, value, why) ? QValidator::Acceptable : QValidator::Intermediate;
  }
  if (!converting) {
    // A space after the number is the way to a unit.
    QString raw = input;
    if (!prefix().isEmpty() && raw.startsWith(prefix())) raw.remove(0, prefix().size());
    if (!suffix().isEmpty() && raw.endsWith(suffix())) raw.chop(suffix().size());
    if (!number.isEmpty() && !raw.isEmpty() && raw.back().isSpace()) {
      Figures::TypedFigure typed;
      if (Figures::SplitTyped(number, typed) && typed.number == number) return QValidator::Intermediate;
    }
    // More places than the box shows may be a figure on its way to a unit ("7.85 g/cm3"
    // in a box of one place); left bare, it is rounded to the places as the box takes it.
    if (PlacesPast(number) > 0) return QValidator::Intermediate;
    const QValidator::State plain = QDoubleSpinBox::validate(input, pos);
    if (plain != QValidator::Invalid) return plain;
    // A number past the range may be a figure on its way to a unit that brings it in
    // ("10" of "10 um" in a box of at most 1 mm): it is held to the range once it is
    // whole, on Return or as the person leaves the box. A minus sign in a box of no
    // negatives is refused at once, as no unit makes it positive.
    bool read = false;
    const double typed = locale().toDouble(number, &read);
    return read && !(typed < 0 && minimum() >= 0) ? QValidator::Intermediate : QValidator::Invalid;
  }
  const double low = Shown(minimum()), high = Shown(maximum());
  if (number.startsWith(u'-') && low >= 0) return QValidator::Invalid;
  bool ok = false;
  const double shown = locale().toDouble(number, &ok);
  if (!ok) {
    // What a number looks like on its way: a sign, digits with or without a point.
    static const QRegularExpression partial(QStringLiteral("^[+-]?\\d*\\.?\\d*$"));
    return partial.match(number).hasMatch() ? QValidator::Intermediate : QValidator::Invalid;
  }
  // The ends as the box writes them count as inside: the least temperature typed as the
  // box shows it is the least temperature, not a step below it.
  const double slack = 0.5 * std::pow(10.0, -ShownPlaces());
  return shown >= low - slack && shown <= high + slack ? QValidator::Acceptable : QValidator::Intermediate;
}

int FigureBox::PlacesPast(const QString& number) const {
  static const QRegularExpression form(QStringLiteral("^[+-]?\\d*\\.(\\d+)$"));
  QString plain = number;
  plain.replace(locale().decimalPoint(), QStringLiteral("."));
  const QRegularExpressionMatch match = form.match(plain);
  return match.hasMatch() ? int(match.capturedLength(1)) - places : 0;
}

void FigureBox::fixup(QString& input) const {
  if (!converting) {
    const QString number = NumberText(input).remove(locale().groupSeparator());
    bool read = false;
    const double value = locale().toDouble(number, &read);
    if (read && PlacesPast(number) > 0) {
      input = prefix() + locale().toString(value, 'f', places) + suffix();
      return;
    }
    QDoubleSpinBox::fixup(input);
    return;
  }
  input.remove(locale().groupSeparator());
}

QString FigureBox::Caption(const QString& caption) {
  static const QRegularExpression between(QStringLiteral("(, |; )"));
  QString shown;
  qsizetype from = 0;
  QRegularExpressionMatchIterator it = between.globalMatch(caption);
  const auto take = [&shown](const QString& word) {
    if (!FigureBoxIsUnit(word)) {
      shown += word;
      return;
    }
    shown += Figures::UnitWord(word);
  };
  while (it.hasNext()) {
    const QRegularExpressionMatch match = it.next();
    take(caption.mid(from, match.capturedStart() - from));
    shown += match.captured();
    from = match.capturedEnd();
  }
  take(caption.mid(from));
  return shown;
}

// A caption label's unit reads whole: a word joiner after each "/" keeps a narrow,
// wrapping caption from breaking it there, as "Conductivity, W/" over "m/K" did.
static QString FigureBoxCaptionOnLabel(const QString& caption) {
  return FigureBox::Caption(caption).replace(QLatin1Char('/'), QStringLiteral("/\u2060"));
}

void FigureBox::FollowCaption(QLabel* label, const QString& caption) {
  if (!label) return;
  label->setProperty(kFigureBoxCaption, caption);
  label->setText(FigureBoxCaptionOnLabel(caption));
}

void FigureBox::FollowUnitsUnder(QWidget* root) {
  if (!root) return;
  if (auto* box = qobject_cast<FigureBox*>(root)) box->FollowUnits();
  for (FigureBox* box : root->findChildren<FigureBox*>()) box->FollowUnits();
  const auto retitle = [](QLabel* label) {
    const QVariant caption = label->property(kFigureBoxCaption);
    if (caption.isValid()) label->setText(FigureBoxCaptionOnLabel(caption.toString()));
  };
  if (auto* label = qobject_cast<QLabel*>(root)) retitle(label);
  for (QLabel* label : root->findChildren<QLabel*>()) retitle(label);
}
