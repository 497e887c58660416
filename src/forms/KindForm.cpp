/*
 * Builds one input row per field of a catalogue kind and reads the rows back into the JSON node
 * for that kind. The constructor looks the kind up and hands each field to AddRow, which picks
 * controls by what the field holds and stores a reader closure in the row. Node later runs those
 * readers in row order and stops at the first refusal, while Set drives the same controls from
 * text. Rows must exist before the hole wiring and a starting pick are applied, since both work on
 * them.
 */
#include "forms/KindForm.h"

#include "common/Figures.h"
#include "common/HandId.h"
#include "partfacts/FieldLabel.h"
#include "forms/TypedValues.h"
#include "common/ModelHand.h"

#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHash>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QVBoxLayout>

#include <cmath>
#include <limits>

namespace {

// QColor::name gives "#8a8f98" here, the form a style sheet takes.
const QString kGrey = QColor(138, 143, 152).name();

// The placeholders of the pair and triple rows that are not plain points.
const QHash<QString, QString>& Hints() {
  // Keyed by field name and built on the first call; a field missing here gets the general pair or
  // triple placeholder in AddRow.
  static const QHash<QString, QString> hints{
      {QStringLiteral("offsetMm"), QStringLiteral("u, v (optional)")},
      {QStringLiteral("counterboreMm"), QStringLiteral("diameter, depth (optional)")},
      {QStringLiteral("countersinkMm"), QStringLiteral("diameter, angle (optional)")},
  };
  return hints;
}

// "%1  %2": a row's label and its reason, two blanks between.
QString Refused(const QString& label, const QString& reason) {
  // Both arguments go in with one arg call, so a "%2" inside the label stays text instead of being
  // replaced by the reason.
  return QStringLiteral("%1  %2").arg(label, reason);
}

// A whole number as the engine takes it: integral and inside 32 bits.
bool WholeFrom(const QString& text, int& whole) {
  bool ok = false;
  const double number = text.toDouble(&ok);
  if (!ok || !std::isfinite(number)) return false;
  // The range is checked before the cast, since converting a double that does not fit an int is
  // undefined.
  if (number < std::numeric_limits<qint32>::min() || number > std::numeric_limits<qint32>::max()) return false;
  whole = static_cast<int>(number);
  // The cast drops the fraction, so comparing back finds it: "3.0" gives 3 and passes, "2.5" gives
  // 2 and fails. By then whole has been written, so callers use it only on true.
  return static_cast<double>(whole) == number;
}

}  // namespace

// Leaves a form whose rows match the catalogue, or, for a kind the catalogue lacks, one note and
// no rows. In that second state Node refuses with unknownKind and Set finds no field, so callers
// need no separate check.
KindForm::KindForm(const QString& kindName, const KindFormPlace& placeGiven, const QString& prefix,
                   QWidget* parent)
    : QWidget(parent), kind(kindName), place(placeGiven), handPrefix(prefix) {
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  form = new QFormLayout();
  outer->addLayout(form);

  const KindOfSeam* seam = KindTable::Shared().Of(kind);
  if (!seam) {
    unknownKind = QStringLiteral("the engine names no kind \"%1\"").arg(kind);
    auto* note = new QLabel(unknownKind, this);
    note->setWordWrap(true);
    note->setTextFormat(Qt::PlainText);
    form->addRow(note);
    return;
  }
  // A copy: the rows keep their own field, and the catalogue may be taken again.
  const QList<KindField> fields = seam->fields;
  // A hole is recognised by its fields, not by its kind name: whatever kind has both thread and
  // fit gets the extra hole rows.
  const bool hole = seam->Field(QStringLiteral("thread")) && seam->Field(QStringLiteral("fit"));
  // Added before the loop so that the choices stand above the rows of the fields.
  if (hole) AddHoleChoices();
  for (const KindField& field : fields) AddRow(field);
  if (standardBox) {
    WireHoleRows();
    // A pick the form was opened with goes through the same path as a later one, and has to wait
    // until the face and point rows exist. The arguments are place's own members, which TakePick
    // assigns back to themselves.
    if (place.hasPick && RowOf(QStringLiteral("pointMm"))) TakePick(place.pickedFace, place.pickMm);
  }
  if (hole) AddDrillRows();
  outer->addStretch(1);
}

KindForm::~KindForm() = default;

// Starts from the kind and adds one key per row that yields a value. A refusal drops everything
// gathered so far, so the caller gets a whole node or an empty one with why set.
QJsonObject KindForm::Node(QString& why) const {
  // An engine without this kind would only refuse the node later, in its own words.
  if (!unknownKind.isEmpty()) {
    why = unknownKind;
    return {};
  }
  QJsonObject node{{QStringLiteral("kind"), kind}};
  for (const Row& row : rows) {
    // Hidden hole rows are skipped before they are read, so unreadable text left in one cannot
    // block the node.
    if (!row.read || HiddenByHoleType(row)) continue;
    QJsonValue value(QJsonValue::Null);
    QString reason;
    if (!row.read(value, reason)) {
      why = reason;
      return {};
    }
    // A reader that returns true without touching value leaves it null, and the key is then left
    // out instead of being written as null. An unchecked box still writes false.
    if (!value.isNull() && !value.isUndefined()) node.insert(row.field.name, value);
  }
  return node;
}

// Works through the row's own controls, so their change signals fire as they do for a person. The
// order of attempts is the ".more" line, a filled list, a combo box, then the plain line. A check
// box row has none of these and is refused.
bool KindForm::Set(const QString& field, const QString& text, QString& why) {
  const qsizetype dot = field.indexOf(QLatin1Char('.'));
  const QString name = dot < 0 ? field : field.left(dot);
  const QString part = dot < 0 ? QString() : field.mid(dot + 1);

  Row* row = nullptr;
  for (Row& candidate : rows) {
    if (candidate.field.name == name) {
      row = &candidate;
      break;
    }
  }
  if (!row) {
    why = QStringLiteral("a %1 has no field %2 here").arg(kind, field);
    return false;
  }
  const QString notTyped = QStringLiteral("%1 is not a row a person types into").arg(field);
  QComboBox* target = part == QLatin1String("plane")  ? row->planeBox
                      : part == QLatin1String("from") ? row->fromBox
                                                      : row->box;
  // A list without items counts as no list, so such a row falls through to its combo box or line.
  const bool filledList = row->list && row->list->count() > 0;

  // Handled ahead of the list, because a row may carry both a list and a line, and the plain name
  // would reach the list.
  if (part == QLatin1String("more")) {
    if (!row->edit) {
      why = notTyped;
      return false;
    }
    row->edit->setText(text);
    return true;
  }
  if (!filledList) {
    if (target) {
      for (int i = 0; i < target->count(); ++i) {
        // Entries match by their shown text, case included, not by the data behind them.
        if (target->itemText(i) == text) {
          target->setCurrentIndex(i);
          return true;
        }
      }
      // An editable box takes text that matches no entry; a fixed one refuses and names what it
      // offers.
      if (target->isEditable()) {
        target->setEditText(text);
        return true;
      }
      QStringList entries;
      for (int i = 0; i < target->count(); ++i) entries.append(target->itemText(i));
      why = QStringLiteral("%1 has no entry %2; it has %3").arg(field, text, entries.join(QStringLiteral(", ")));
      return false;
    }
    if (row->edit) {
      row->edit->setText(text);
      return true;
    }
    why = notTyped;
    return false;
  }

  // Pieces only ever check items, so a Set adds to what is checked already.
  for (const QString& raw : text.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
    const QString piece = raw.trimmed();
    bool matched = false;
    for (int i = 0; i < row->list->count(); ++i) {
      QListWidgetItem* item = row->list->item(i);
      // A piece matches an item's data or the start of its text up to a comma. The comma keeps
      // "Face 1" from also checking "Face 12, Plane".
      if (item->data(Qt::UserRole).toString() == piece || item->text().startsWith(piece + QLatin1Char(','))) {
        item->setCheckState(Qt::Checked);
        matched = true;
      }
    }
    // Pieces before the unmatched one stay checked; nothing is rolled back.
    if (!matched) {
      why = QStringLiteral("%1 lists no %2").arg(field, piece);
      return false;
    }
  }
  return true;
}

const KindForm::Row* KindForm::RowOf(const QString& field) const {
  for (const Row& row : rows) {
    if (row.field.name == field) return &row;
  }
  return nullptr;
}

// Fills in row.edit, row.widget and, where one is made, row.resolvedNote, but leaves the reader
// and the layout to the caller. The note appears when the form has parameters or the starting text
// is itself a "$" name.
QLineEdit* KindForm::LineEdit(Row& row, const QString& id, const QString& start, const QString& placeholder) {
  auto* edit = new QLineEdit(start, this);
  edit->setPlaceholderText(placeholder);
  row.edit = edit;
  if (!place.parameters.isEmpty() || start.startsWith(QLatin1Char('$'))) {
    auto* note = new QLabel(this);
    note->setStyleSheet(QStringLiteral("color: %1;").arg(kGrey));
    note->setTextFormat(Qt::PlainText);
    HandId(note, id + QStringLiteral(".resolved"));
    // The closure outlives this call, so it holds its own copy of the parameters.
    const QJsonArray parameters = place.parameters;
    auto resolve = [note, parameters](const QString& typed) {
      const QString said = ResolvedBeside(typed, parameters);
      note->setText(said);
      note->setVisible(!said.isEmpty());
    };
    // Run once by hand, because the starting text was set before the signal was connected.
    resolve(edit->text());
    // The note is the context object, so the connection ends with it and the closure cannot reach
    // a deleted label. Being connected before Edited, it also updates the note before listeners
    // hear of the change.
    connect(edit, &QLineEdit::textChanged, note, resolve);
    row.resolvedNote = note;
  }
  if (!row.field.rangeText.isEmpty()) edit->setToolTip(QStringLiteral("takes %1").arg(row.field.rangeText));
  HandId(edit, id);
  connect(edit, &QLineEdit::textChanged, this, &KindForm::Edited);
  row.widget = edit;
  // The form layout takes one widget per row, so the line and its note share a holder. Showing or
  // hiding row.widget then covers both.
  if (row.resolvedNote) {
    auto* holder = new QWidget(this);
    auto* line = new QHBoxLayout(holder);
    line->setContentsMargins(0, 0, 0, 0);
    edit->setParent(holder);
    row.resolvedNote->setParent(holder);
    line->addWidget(edit, 1);
    line->addWidget(row.resolvedNote, 0);
    row.widget = holder;
  }
  return edit;
}

// Each case sets row.widget and row.read, then the shared end stores the row and lays it out. Row
// is a local that gets copied, so readers capture the controls and values they need, never the row
// itself.
void KindForm::AddRow(const KindField& field) {
  if (field.holds == FieldHolds::Kind) return;  // a field the form fills itself has no row

  Row row;
  row.field = field;
  const QString id = QStringLiteral("%1.%2.%3").arg(handPrefix, kind, ModelHand::Slug(field.name));

  // Points are read as typed millimetres, so their label and starting text keep "mm"
  // whatever unit the person prefers.
  const bool points = field.holds == FieldHolds::Outline;
  QString label = FieldLabel(kind, field.name);
  if (!points && label.endsWith(QLatin1String(", mm"))) {
    label.chop(2);
    // The figure 1 is a dummy; only the unit name is taken. A label "Depth, mm" loses its "mm" and
    // ends in the preferred unit.
    label += Figures::InSystem(1, QStringLiteral("mm"), Figures::Now().system).unit;
  }
  // A starting figure is shown in the preferred unit, rounded for people; left as it is,
  // it reads back as the exact millimetres it stands for.
  const QString exactStart = FieldStart(place.mode, kind, field.name);
  const QString start = points ? exactStart : StartWithUnit(exactStart, field.units);

  const KindTable& table = KindTable::Shared();
  switch (field.holds) {
    case FieldHolds::Boolean: {
      auto* check = new QCheckBox(this);
      HandId(check, id);
      connect(check, &QCheckBox::toggled, this, &KindForm::Edited);
      row.widget = check;
      row.read = [check](QJsonValue& value, QString&) {
        value = check->isChecked();
        return true;
      };
      break;
    }
    case FieldHolds::Number:
    case FieldHolds::Whole: {
      QLineEdit* edit = LineEdit(row, id, start, QStringLiteral("Optional"));
      const bool whole = field.holds == FieldHolds::Whole;
      const QString unit = field.units.value(0);
      const QStringList units = field.units;
      row.read = [edit, label, whole, unit, start, exactStart, units](QJsonValue& value, QString& why) {
        // Untouched text is read as exactStart. Otherwise a 10 mm start shown as 0.39 in would
        // come back as 9.906 mm.
        const QString typed = StartUnlessEdited(edit->text(), start, exactStart, units).trimmed();
        if (typed.isEmpty()) return true;
        // A parameter name is written as a string, for whole numbers too, and is not checked here
        // for existence.
        if (typed.startsWith(QLatin1Char('$'))) {
          value = typed;
          return true;
        }
        // Whole numbers bypass FigureFrom, so they take no unit: "4" and "4.0" read as 4, "4 mm"
        // is refused.
        if (whole) {
          int number = 0;
          if (WholeFrom(typed, number)) {
            value = number;
            return true;
          }
        } else {
          double number = 0;
          QString reason;
          if (FigureFrom(typed, unit, number, reason)) {
            value = number;
            return true;
          }
          // The test relies on the wording FigureFrom uses. A plain "is not a number" gives way to
          // the message below, which quotes the typed text; other reasons are passed on as they
          // are.
          if (!reason.endsWith(QLatin1String("is not a number"))) {
            why = Refused(label, reason);
            return false;
          }
        }
        why = QStringLiteral("%1  \"%2\" is not a %3")
                  .arg(label, typed.left(16), whole ? QStringLiteral("whole number") : QStringLiteral("number"));
        return false;
      };
      break;
    }
    case FieldHolds::Triple:
    case FieldHolds::Pair: {
      const int n = field.holds == FieldHolds::Triple ? 3 : 2;
      const QString placeholder = Hints().value(
          field.name, n == 3 ? QStringLiteral("x, y, z (optional)") : QStringLiteral("two numbers (optional)"));
      QLineEdit* edit = LineEdit(row, id, start, placeholder);
      const QStringList units = field.units;
      row.read = [edit, label, n, units, start, exactStart](QJsonValue& value, QString& why) {
        const QString typed = StartUnlessEdited(edit->text(), start, exactStart, units).trimmed();
        if (typed.isEmpty()) return true;
        QJsonArray values;
        // One "$" anywhere switches the whole row to reading piece by piece, since NumbersFrom
        // returns doubles and has no place for a name.
        if (!typed.contains(QLatin1Char('$'))) {
          QList<double> numbers;
          QString reason;
          if (!NumbersFrom(typed, n, numbers, reason, units)) {
            why = Refused(label, reason);
            return false;
          }
          for (double number : numbers) values.append(number);
          value = values;
          return true;
        }
        // Parameter names go to the engine as they are; it resolves them.
        const QStringList pieces = typed.split(QLatin1Char(','), Qt::SkipEmptyParts);
        for (qsizetype k = 0; k < pieces.size(); ++k) {
          const QString piece = pieces[k].trimmed();
          if (piece.startsWith(QLatin1Char('$'))) {
            values.append(piece);
            continue;
          }
          // Each position has its own unit, as for a diameter and an angle; positions past the end
          // of the list use the first unit.
          const QString unit = k < units.size() ? units[k] : units.value(0);
          double number = 0;
          QString reason;
          if (!FigureFrom(pieces[k], unit, number, reason)) {
            why = Refused(label, reason);
            return false;
          }
          values.append(number);
        }
        // Counted after the split, which drops empty pieces: "$w,,0" holds two values, so a pair
        // takes it and a triple refuses it.
        if (values.size() != n) {
          why = QStringLiteral("%1  takes %2 values separated by commas").arg(label, QString::number(n));
          return false;
        }
        value = values;
        return true;
      };
      break;
    }
    case FieldHolds::Text: {
      if (IsFaceField(field.name)) {
        AddFaceRow(row, label, id);
        return;  // the face row joins the rows and the layout itself
      }
      const QStringList choices = table.Choices(field.name);
      if (choices.isEmpty()) {
        QLineEdit* edit = LineEdit(row, id, start, QStringLiteral("Optional"));
        row.read = [edit](QJsonValue& value, QString&) {
          const QString typed = edit->text().trimmed();
          if (!typed.isEmpty()) value = typed;
          return true;
        };
        break;
      }
      auto* box = new QComboBox(this);
      // "None" carries empty data, which the reader below takes as leaving the field out.
      box->addItem(QStringLiteral("None"), QString());
      for (const QString& choice : choices) box->addItem(choice, choice);
      // Index 1 is the first real choice, present because choices is not empty here. A required
      // field starts there, though "None" can still be picked.
      box->setCurrentIndex(table.requiredChoices.contains(field.name) ? 1 : 0);
      const QString hint = table.choiceHints.value(field.name);
      if (!hint.isEmpty()) box->setToolTip(hint);
      HandId(box, id);
      connect(box, &QComboBox::currentIndexChanged, this, &KindForm::Edited);
      if (field.name == QLatin1String("thread") || field.name == QLatin1String("fit"))
        connect(box, &QComboBox::currentIndexChanged, this, &KindForm::NoteHole);
      row.widget = box;
      row.box = box;
      row.read = [box](QJsonValue& value, QString&) {
        const QString chosen = box->currentData().toString();
        if (!chosen.isEmpty()) value = chosen;
        return true;
      };
      break;
    }
    case FieldHolds::Outline: {
      if (field.name == QLatin1String("sketch")) {
        AddSketchRow(row, label, id, start);
        break;
      }
      const bool sections = field.name == QLatin1String("sectionsMm");
      const int coordinates = field.name == QLatin1String("profileMm") ? 2 : 3;
      const QString placeholder =
          field.name == QLatin1String("profileMm")
              ? QStringLiteral("x, z; x, z; x, z  out from the Z axis and along it")
          : sections ? QStringLiteral("x, y, z; x, y, z | x, y, z; ...  one closed section per bar")
                     : QStringLiteral("x, y, z; x, y, z  one point per semicolon");
      QLineEdit* edit = LineEdit(row, id, start, placeholder);
      row.read = [edit, label, sections, coordinates](QJsonValue& value, QString& why) {
        // No StartUnlessEdited here: outlines start from exactStart itself, so nothing was
        // rounded.
        const QString typed = edit->text().trimmed();
        if (typed.isEmpty()) return true;
        QString reason;
        if (!sections) {
          QJsonArray points;
          if (!PointsFrom(typed, coordinates, points, reason)) {
            why = Refused(label, reason);
            return false;
          }
          value = points;
          return true;
        }
        // Sections nest one level deeper than plain points: "a | b" gives an array holding one
        // array of points for each side of the bar.
        QJsonArray all;
        for (const QString& piece : typed.split(QLatin1Char('|'), Qt::SkipEmptyParts)) {
          QJsonArray points;
          if (!PointsFrom(piece, 3, points, reason)) {
            why = Refused(label, reason);
            return false;
          }
          all.append(points);
        }
        value = all;
        return true;
      };
      break;
    }
    case FieldHolds::Shape:
      // A feature goes round the part in hand, so there is nothing to choose: the row is a label
      // and its reader writes the "$here" node.
      if (place.mode == KindFormPlace::Feature) {
        auto* here = new QLabel(QStringLiteral("Current part"), this);
        here->setToolTip(QStringLiteral("the whole part the session holds; the feature goes round it"));
        HandId(here, id);
        row.widget = here;
        row.read = [](QJsonValue& value, QString&) {
          value = QJsonObject{{QStringLiteral("kind"), QStringLiteral("$here")}};
          return true;
        };
        break;
      }
      AddShapeRow(row, label, id);
      break;
    case FieldHolds::Names:
      AddNamesRow(row, id);
      break;
    case FieldHolds::Plane:
      AddPlaneRow(row, id);
      break;
    case FieldHolds::Kind:
    case FieldHolds::Unknown: {
      const QString name = field.name;
      auto* unshown = new QLabel(QStringLiteral("no way to set %1 here").arg(name), this);
      unshown->setTextFormat(Qt::PlainText);
      unshown->setEnabled(false);
      row.widget = unshown;
      // The reader refuses whatever happens, so a form showing such a field yields no node, and
      // the person learns which field is the cause.
      row.read = [name](QJsonValue&, QString& why) {
        why = QStringLiteral("this dialog has no way to set its %1").arg(name);
        return false;
      };
      break;
    }
  }
  // Stored after the switch, once widget and reader are set, because the list keeps a copy.
  rows.append(row);
  form->addRow(label, row.widget);
}
