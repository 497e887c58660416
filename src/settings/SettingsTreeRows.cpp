// The lines of a Settings page: a row with its editor, caption and note; a fact; and
// the sentence on where a row's setting lives on the engine's side.

#include "common/FigureBox.h"
#include "common/Figures.h"
#include "common/FiguresTyped.h"
#include "common/HandId.h"
#include "common/ModelHand.h"
#include "settings/SettingsTree.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QVBoxLayout>

#include <climits>
#include <cmath>

namespace {

QString SettingsRowInk(const char* colour) { return QStringLiteral("color: %1;").arg(QLatin1String(colour)); }

// A Decimal row's value as the engine reads it: like printf's %g, six significant digits.
QString SettingsDecimalText(double value) { return QString::asprintf("%g", value); }

// The unit of a row whose caption ends in a length, force or stress unit ("Load, N"):
// such a row is shown and typed in the person's units and stored in the engine's.
QString SettingsRowUnit(const QString& label) {
  const qsizetype at = label.lastIndexOf(QLatin1String(", "));
  if (at < 0) return QString();
  const QString unit = label.mid(at + 2);
  static const QStringList units{QStringLiteral("mm"), QStringLiteral("N"), QStringLiteral("MPa"),
                                 QStringLiteral("C"), QStringLiteral("W")};
  return units.contains(unit) ? unit : QString();
}

// A row's note with each figure of the row's unit in it ("0.01 mm") written in the units
// chosen.
QString SettingsNoteInUnits(const QString& note, const QString& unit) {
  const QRegularExpression figure(QStringLiteral("(\\d+(?:\\.\\d+)?) %1\\b").arg(QRegularExpression::escape(unit)));
  QString shown;
  qsizetype from = 0;
  QRegularExpressionMatchIterator it = figure.globalMatch(note);
  while (it.hasNext()) {
    const QRegularExpressionMatch match = it.next();
    shown += note.mid(from, match.capturedStart() - from) + FigureTyped(match.captured(1).toDouble(), unit);
    from = match.capturedEnd();
  }
  return shown + note.mid(from);
}

// A row's note with each figure of the box's unit written as the box beside it writes
// it, so that the box and its note give one figure in one form ("0.00039" beside
// "0.00039 in", not beside "0.0003937 in").
QString SettingsNoteAsBox(const QString& note, const FigureBox& box) {
  const QRegularExpression figure(
      QStringLiteral("(\\d+(?:\\.\\d+)?) %1\\b").arg(QRegularExpression::escape(box.Unit())));
  QString shown;
  qsizetype from = 0;
  QRegularExpressionMatchIterator it = figure.globalMatch(note);
  while (it.hasNext()) {
    const QRegularExpressionMatch match = it.next();
    shown += note.mid(from, match.capturedStart() - from) + box.textFromValue(match.captured(1).toDouble()) +
             QStringLiteral(" ") + box.ShownUnit();
    from = match.capturedEnd();
  }
  return shown + note.mid(from);
}

// A row of milliseconds ("Kernel timeout, ms") is shown in seconds, the unit after the
// figure, while its stored text stays in the milliseconds the engine reads.
bool SettingsRowInMilliseconds(const SettingsTree::Row& row) {
  return row.kind == SettingsTree::RowKind::Integer && row.label.endsWith(QLatin1String(", ms"));
}

// Seconds written as short as they are: "120 s", "0.5 s".
class SettingsSecondsBox : public QDoubleSpinBox {
 public:
  using QDoubleSpinBox::QDoubleSpinBox;
  QString textFromValue(double value) const override { return QString::number(value, 'g', 12); }
};

}  // namespace

// A text of figures joined by commas ("10,0,0") in the engine's unit, shown in the unit
// system now preferred; a part that is no number is shown as it is.
QString SettingsTree::FiguresShown(const QString& stored, const QString& unit) {
  if (stored.trimmed().isEmpty()) return stored;
  const Figures::System system = Figures::Now().system;
  QStringList shown;
  for (const QString& part : stored.split(u',')) {
    bool number = false;
    const double value = part.trimmed().toDouble(&number);
    const Figures::Converted c = Figures::InSystem(value, unit, system);
    shown << (!number                                  ? part.trimmed()
              : c.unit == unit && c.value == value ? Figures::Shortest(value)
                                                      : Figures::TrimZeros(Figures::Significant(c.value, 6)));
  }
  return shown.join(u',');
}

// What a person typed into such a row, each part a bare figure in the shown unit or one
// with a unit of the row's kind, back in the engine's unit for storing. A part typed as
// shown keeps the value stored before, so that reading it back loses no precision.
bool SettingsTree::FiguresStored(const QString& typed, const QString& before, const QString& unit, QString& stored,
                                 QString& why) {
  // An emptied box leaves the row unset, as in any other text row.
  if (typed.trimmed().isEmpty()) {
    stored = typed;
    return true;
  }
  const Figures::System system = Figures::Now().system;
  const QStringList shownBefore = FiguresShown(before, unit).split(u',');
  const QStringList storedBefore = before.split(u',');
  QStringList parts;
  bool changed = false;
  const QStringList typedParts = typed.split(u',');
  for (qsizetype i = 0; i < typedParts.size(); ++i) {
    const QString part = typedParts.at(i).trimmed();
    if (i < shownBefore.size() && i < storedBefore.size() && part == shownBefore.at(i).trimmed()) {
      parts << storedBefore.at(i).trimmed();
      continue;
    }
    Figures::TypedFigure split;
    const bool bare = Figures::SplitTyped(part, split) && split.unit.isEmpty();
    const Figures::Converted c = Figures::InSystem(1, unit, system);
    if (bare && c.unit == unit && c.value == 1) {
      parts << part;
      continue;
    }
    double value = 0;
    if (!Figures::ReadTyped(part, unit, system, value, why)) return false;
    parts << QString::number(value, 'g', QLocale::FloatingPointShortest);
    changed = true;
  }
  // A text the system leaves as it is and that names no unit is stored as typed.
  stored = changed ? parts.join(u',') : typed;
  return true;
}

namespace {

}  // namespace

QString SettingsTree::Provenance(const Section& section, const Row& row) {
  const QString command =
      section.verb.isEmpty() ? QString() : QStringLiteral("kesk %1").arg(section.verb.join(QLatin1Char(' ')));
  const QString tool = section.tool.isEmpty() ? QStringLiteral("the engine") : section.tool;
  switch (row.origin) {
    case RowOrigin::SeamOption:
      return command.isEmpty()
                 ? QStringLiteral("A setting of %1 that no command of this window reaches.").arg(section.title)
                 : QStringLiteral("A setting %1 takes.").arg(command);
    case RowOrigin::SpecField:
      return command.isEmpty() ? QStringLiteral("A field of the document %1 reads.").arg(section.title)
                               : QStringLiteral("A field of the document %1 reads.").arg(command);
    case RowOrigin::VerbOnlyFlag:
      return QStringLiteral("A flag of %1's own command line, with no setting behind it.")
          .arg(command.isEmpty() ? section.title : command);
    case RowOrigin::EngineConstant:
      return command.isEmpty()
                 ? QStringLiteral("A fixed value Kesk hands to %1; not a setting.").arg(tool)
                 : QStringLiteral("A fixed value %1 hands to %2; not a setting.")
                       .arg(command, tool);
  }
  return QString();
}

void SettingsTree::AddRow(QVBoxLayout* layout, const Section& section, const Row& row) {
  const QString tip = Provenance(section, row);
  const bool settable = row.note.isEmpty();
  auto* container = new QWidget(page);
  auto* stack = new QVBoxLayout(container);
  stack->setContentsMargins(0, 0, 0, 0);
  stack->setSpacing(0);
  auto* lineWidget = new QWidget(container);
  auto* line = new QHBoxLayout(lineWidget);
  line->setContentsMargins(0, 1, 0, 1);
  line->setSpacing(8);

  const QString unit = SettingsRowUnit(row.label);
  const bool milliseconds = SettingsRowInMilliseconds(row);
  // The caption of milliseconds loses its unit: the box says its seconds itself.
  auto* label = new QLabel(milliseconds ? row.label.chopped(4) : row.label, lineWidget);
  if (!unit.isEmpty()) FigureBox::FollowCaption(label, row.label);
  label->setFixedWidth(192);
  // A caption longer than its column goes on to a second line, never cut at the column.
  label->setWordWrap(true);
  label->setToolTip(tip);
  label->setStyleSheet(SettingsRowInk(settable ? "#c0c0c0" : "#808080"));
  line->addWidget(label);

  const QString handId = QStringLiteral("settings.row.%1").arg(ModelHand::Slug(row.key));
  const QString value = Value(row);
  // Each editor shows its value before its handler is connected, so building a page
  // stores nothing; each change stores at once and prints the command line again.
  auto stored = [this, key = row.key](const QString& text) {
    Keep(key, text);
    answerLabel->clear();
    Refresh();
  };
  QWidget* editor = nullptr;
  QLineEdit* pickBox = nullptr;
  FigureBox* figureBox = nullptr;
  const bool numeric = row.kind == RowKind::Integer || row.kind == RowKind::Decimal;
  if (!settable && numeric && row.defaultValue.isEmpty()) {
    auto* box = new QLineEdit(lineWidget);
    box->setPlaceholderText(QStringLiteral("required"));
    editor = box;
  } else if (milliseconds) {
    auto* spin = new SettingsSecondsBox(lineWidget);
    spin->setDecimals(3);
    if (row.maximum > row.minimum)
      spin->setRange(std::trunc(row.minimum) / 1000.0, std::trunc(row.maximum) / 1000.0);
    else
      spin->setRange(-2147483.647, 2147483.647);
    spin->setSuffix(QStringLiteral(" s"));
    bool whole = false;
    const int number = value.toInt(&whole, 10);
    spin->setValue(whole ? number / 1000.0 : 0);
    connect(spin, &QDoubleSpinBox::valueChanged, this,
            [stored](double seconds) { stored(QString::number(std::llround(seconds * 1000.0))); });
    editor = spin;
  } else if (row.kind == RowKind::Integer) {
    auto* spin = new QSpinBox(lineWidget);
    if (row.maximum > row.minimum)
      spin->setRange(int(std::trunc(row.minimum)), int(std::trunc(row.maximum)));
    else
      spin->setRange(-2147483647, 2147483647);
    bool whole = false;
    const int number = value.toInt(&whole, 10);
    spin->setValue(whole ? number : 0);
    connect(spin, &QSpinBox::valueChanged, this, [stored](int v) { stored(QString::number(v)); });
    editor = spin;
  } else if (row.kind == RowKind::Decimal && !unit.isEmpty()) {
    // The box keeps the engine's unit whatever it shows, so what is stored stays in it.
    auto* spin = new FigureBox(unit, lineWidget);
    figureBox = spin;
    spin->SetPlaces(3);
    spin->SetStep(0.1);
    if (row.maximum > row.minimum)
      spin->setRange(row.minimum, row.maximum);
    else
      spin->setRange(-1000000000, 1000000000);
    bool number = false;
    const double read = value.toDouble(&number);
    spin->setValue(number ? read : 0);
    connect(spin, &QDoubleSpinBox::valueChanged, this, [stored](double v) { stored(SettingsDecimalText(v)); });
    connect(spin, &FigureBox::Refused, this, [this](const QString& why) { answerLabel->setText(why); });
    editor = spin;
  } else if (row.kind == RowKind::Decimal) {
    // A plain figure: a unit typed after it is refused with a sentence, not dropped.
    auto* spin = new FigureBox(QString(), lineWidget);
    spin->SetPlaces(3);
    spin->SetStep(0.1);
    if (row.maximum > row.minimum)
      spin->setRange(row.minimum, row.maximum);
    else
      spin->setRange(-1000000000, 1000000000);
    bool number = false;
    const double read = value.toDouble(&number);
    spin->setValue(number ? read : 0);
    connect(spin, &QDoubleSpinBox::valueChanged, this, [stored](double v) { stored(SettingsDecimalText(v)); });
    // Said once the box has gone back to what it held, whose storing clears the answer.
    connect(spin, &FigureBox::Refused, this, [this](const QString& why) { answerLabel->setText(why); },
            Qt::QueuedConnection);
    editor = spin;
  } else if (row.kind == RowKind::Switch) {
    auto* box = new QCheckBox(lineWidget);
    box->setChecked(value == QLatin1String("true"));
    connect(box, &QCheckBox::toggled, this,
            [stored](bool on) { stored(on ? QStringLiteral("true") : QStringLiteral("false")); });
    editor = box;
  } else if (row.kind == RowKind::Choice) {
    auto* list = new QComboBox(lineWidget);
    list->addItems(row.choices);
    const int at = int(row.choices.indexOf(value));
    if (at >= 0) list->setCurrentIndex(at);
    connect(list, &QComboBox::currentTextChanged, this, stored);
    editor = list;
  } else if (!unit.isEmpty()) {
    // Figures in the person's units, each part with a unit of its own if typed with one;
    // a part that does not read leaves the stored text as it was and says why.
    auto* box = new QLineEdit(lineWidget);
    box->setText(FiguresShown(value, unit));
    if (!row.defaultValue.isEmpty()) box->setPlaceholderText(FiguresShown(row.defaultValue, unit));
    connect(box, &QLineEdit::textChanged, this, [this, stored, row, unit](const QString& text) {
      QString kept, why;
      if (FiguresStored(text, Value(row), unit, kept, why)) stored(kept);
    });
    connect(box, &QLineEdit::editingFinished, this, [this, box, row, unit] {
      QString kept, why;
      if (!FiguresStored(box->text(), Value(row), unit, kept, why))
        answerLabel->setText(why);
    });
    editor = box;
    pickBox = box;
  } else {
    auto* box = new QLineEdit(lineWidget);
    box->setText(value);
    if (!row.defaultValue.isEmpty()) box->setPlaceholderText(row.defaultValue);
    connect(box, &QLineEdit::textChanged, this, stored);
    editor = box;
    pickBox = box;
  }
  HandId(editor, handId);
  editor->setFixedWidth(170);
  editor->setEnabled(settable);
  editor->setToolTip(tip);
  editor->setObjectName(row.key);
  if (!settable) editor->setProperty("handWhy", row.note);
  line->addWidget(editor);

  const bool picks = settable && row.kind == RowKind::Text && pickBox &&
                     (row.label.contains(QLatin1String("face"), Qt::CaseInsensitive) ||
                      row.label.contains(QLatin1String("edge"), Qt::CaseInsensitive));
  if (picks) {
    if (row.defaultValue.isEmpty()) pickBox->setPlaceholderText(QStringLiteral("Select in the view"));
    auto* select = new QPushButton(QStringLiteral("Select"), lineWidget);
    select->setToolTip(QStringLiteral("Picks a face or edge in the view and puts its name here."));
    HandId(select, handId + QStringLiteral(".select"));
    connect(select, &QPushButton::clicked, this, [this, pickBox] {
      QString reason;
      const PickerFn& picker = Picker();
      if (picker && picker(pickBox, reason)) return;
      answerLabel->setText(reason.isEmpty() ? QStringLiteral("Open a part to select from the view.") : reason);
    });
    line->addWidget(select);
  }
  // Every box a person can set is used each time its command runs, which the page says
  // once at its head; only a value the command never takes is worth a word beside it.
  if (!settable || !row.flag.isEmpty() || row.positional) {
    line->addStretch(1);
  } else {
    auto* caption =
        new QLabel(QStringLiteral("saved here; %1 does not use it").arg(section.title), lineWidget);
    caption->setStyleSheet(SettingsRowInk("#808080"));
    line->addWidget(caption, 1);
  }
  stack->addWidget(lineWidget);
  if (!settable) {
    // The program's style sheet sets the margins of styled labels, so the note stands
    // indented under the editor through a holder of its own.
    auto* holder = new QWidget(container);
    auto* indent = new QVBoxLayout(holder);
    indent->setContentsMargins(200, 0, 8, 6);
    const QString said = figureBox ? SettingsNoteAsBox(row.note, *figureBox)
                         : unit.isEmpty() ? row.note
                                          : SettingsNoteInUnits(row.note, unit);
    auto* note = new QLabel(said, holder);
    note->setWordWrap(true);
    note->setStyleSheet(SettingsRowInk("#8a8f98"));
    indent->addWidget(note);
    stack->addWidget(holder);
  }
  layout->addWidget(container);
  rowWidgets << container;
  rowTexts << QStringLiteral("%1 %2 %3 %4").arg(row.label, row.note, row.flag, tip).toLower();
}

void SettingsTree::AddFact(QVBoxLayout* layout, const QString& label, const QString& value, bool flagged) {
  auto* lineWidget = new QWidget(page);
  auto* line = new QHBoxLayout(lineWidget);
  line->setContentsMargins(0, 2, 0, 2);
  auto* name = new QLabel(label, lineWidget);
  name->setFixedWidth(192);
  name->setStyleSheet(SettingsRowInk("#c8c8c8"));
  line->addWidget(name);
  auto* shown = new QLabel(value, lineWidget);
  shown->setWordWrap(true);
  shown->setTextFormat(Qt::PlainText);
  QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  fixed.setPointSize(11);
  shown->setFont(fixed);
  shown->setTextInteractionFlags(Qt::TextSelectableByMouse);
  shown->setStyleSheet(SettingsRowInk(flagged ? "#8a8f98" : "#c0c0c0"));
  line->addWidget(shown, 1);
  layout->addWidget(lineWidget);
  rowWidgets << lineWidget;
  rowTexts << QStringLiteral("%1 %2").arg(label, value).toLower();
}
