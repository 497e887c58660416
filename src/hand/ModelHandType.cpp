// The hand's acts that put text into the window: typing into a field, a box with items,
// a number box, a slider, a cell of a list or tree, or a drawing surface that takes typed
// values; and choosing an item of a box by its text. A typed value counts only when the
// control shows it afterwards, so that a value the control altered or refused is never
// reported as taken.

#include "common/ModelHand.h"

#include "common/FigureBox.h"
#include "common/FiguresTyped.h"
#include "common/Figures.h"

#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QSpinBox>

#include <cmath>

namespace {

QString HandTypeNumber(double value) {
  return QString::number(value, 'f', QLocale::FloatingPointShortest);
}

// The number box took the typed text when it shows that number, within half a unit of
// its last decimal for a decimal box.
bool HandTypeBoxTook(QAbstractSpinBox* box, const QString& typed, QString& range) {
  bool number = false;
  const double value = QLocale::c().toDouble(typed, &number);
  auto* figures = qobject_cast<FigureBox*>(box);
  Figures::TypedFigure withUnit;
  if (figures && Figures::SplitTyped(typed, withUnit) && !withUnit.unit.isEmpty()) {
    // A figure typed with its unit: the box took it when it holds that figure in its own
    // unit, within half a unit of its last decimal there.
    range = QStringLiteral("%1 to %2 %3")
                .arg(figures->textFromValue(figures->minimum()), figures->textFromValue(figures->maximum()),
                     figures->ShownUnit());
    double wanted = 0;
    QString why;
    return figures->ReadTypedText(typed, wanted, why) &&
           std::abs(figures->value() - wanted) <= 0.5 * std::pow(10.0, -figures->Places()) + 1e-12;
  }
  if (figures && figures->Converts()) {
    // The box keeps another unit than it shows, and a person types the unit shown.
    range = QStringLiteral("%1 to %2 %3")
                .arg(figures->textFromValue(figures->minimum()), figures->textFromValue(figures->maximum()),
                     figures->ShownUnit());
    const double shown = Figures::InSystem(figures->value(), figures->Unit(), Figures::Now().system).value;
    return number && std::abs(shown - value) <= 0.5 * std::pow(10.0, -figures->ShownPlaces()) + 1e-12;
  }
  if (auto* decimal = qobject_cast<QDoubleSpinBox*>(box)) {
    range = QStringLiteral("%1 to %2")
                .arg(HandTypeNumber(decimal->minimum()), HandTypeNumber(decimal->maximum()));
    return number && std::abs(decimal->value() - value) <= 0.5 * std::pow(10.0, -decimal->decimals()) + 1e-12;
  }
  if (auto* whole = qobject_cast<QSpinBox*>(box)) {
    range =
        QStringLiteral("%1 to %2").arg(QString::number(whole->minimum()), QString::number(whole->maximum()));
    return number && value == double(whole->value());
  }
  range.clear();
  return number;
}

// The cell editor a view opened: the last shown line edit inside its viewport.
QLineEdit* HandTypeCellEditor(QAbstractItemView* view) {
  QLineEdit* editor = nullptr;
  for (QLineEdit* edit : view->viewport()->findChildren<QLineEdit*>())
    if (edit->isVisible()) editor = edit;
  return editor;
}

}  // namespace

QJsonObject ModelHand::Type(const QJsonObject& request) {
  const QString id = request.value(QStringLiteral("id")).toString();
  const QString text = request.value(QStringLiteral("text")).toString();
  Found picked;
  QJsonObject reply;
  if (!Pick(id, picked, reply)) return reply;
  EmitAct(request.value(QStringLiteral("op")).toString(), id, true, QString());
  QObject* control = picked.what.data();
  auto* line = qobject_cast<QLineEdit*>(control);
  auto* area = qobject_cast<QPlainTextEdit*>(control);
  if ((line && line->isReadOnly()) || (area && area->isReadOnly()))
    return Refuse(id, QStringLiteral("needs  a field a person can type into, and this one is read only"));

  QJsonObject done{{QStringLiteral("ok"), true}, {QStringLiteral("id"), id}, {QStringLiteral("typed"), true}};
  if (line) {
    // Nothing commits the edit here; a press delivers Return, or the focus moves on.
    line->selectAll();
    line->insert(text);
  } else if (auto* combo = qobject_cast<QComboBox*>(control)) {
    int found = -1;
    for (int i = 0; i < combo->count() && found < 0; ++i)
      if (combo->itemText(i) == text) found = i;
    // A box that shows its items in a person's words keeps the engine's word as each
    // item's data: a pick by that word (a macro recorded before the words changed, a
    // model naming the engine's value) takes the same item.
    for (int i = 0; i < combo->count() && found < 0; ++i) {
      const QVariant data = combo->itemData(i);
      if (data.typeId() == QMetaType::QString && !text.isEmpty() && data.toString() == text) found = i;
    }
    if (found >= 0) {
      const QModelIndex item = combo->model()->index(found, combo->modelColumn(), combo->rootModelIndex());
      if (!(combo->model()->flags(item) & Qt::ItemIsEnabled)) {
        const QString why = combo->itemData(found, Qt::ToolTipRole).toString();
        return Refuse(id, why.isEmpty() ? QStringLiteral("greyed, and it carries no reason") : why);
      }
      // As a person's choice: the item becomes current and the box says it was activated.
      combo->setCurrentIndex(found);
      emit combo->activated(found);
      emit combo->textActivated(combo->itemText(found));
    } else if (combo->isEditable()) {
      combo->setEditText(text);
    } else {
      QStringList items;
      for (int i = 0; i < combo->count(); ++i) items << combo->itemText(i);
      return Refuse(id, QStringLiteral("needs  one of: %1").arg(items.join(QStringLiteral(", "))));
    }
  } else if (auto* box = qobject_cast<QAbstractSpinBox*>(control)) {
    const QPointer<QAbstractSpinBox> guard(box);
    box->selectAll();
    TypeKeys(box, text);
    LeaveField(guard);
    if (!guard) return Refuse(id, QStringLiteral("needs  it on screen, and it is put away"));
    const QString holds = box->text();
    QString range;
    const auto* figures = qobject_cast<const FigureBox*>(box);
    // A unit typed with the figure is refused for what the box says of it; a bare number
    // the range does not hold is answered with the range and what the box holds now.
    Figures::TypedFigure typedFigure;
    const bool unitTyped = Figures::SplitTyped(text, typedFigure) && !typedFigure.unit.isEmpty();
    if (!HandTypeBoxTook(box, text, range) && figures && unitTyped && !figures->Refusal().isEmpty())
      return Refuse(id, figures->Refusal());
    if (!HandTypeBoxTook(box, text, range))
      return Refuse(id, QStringLiteral("needs  a number from %1, and after %2 was typed the box holds %3")
                            .arg(range, text, holds));
    done.insert(QStringLiteral("holds"), holds);
  } else if (auto* slider = qobject_cast<QAbstractSlider*>(control)) {
    bool whole = false;
    const int value = text.toInt(&whole, 10);
    if (!whole || value < slider->minimum() || value > slider->maximum())
      return Refuse(id,
                    QStringLiteral("needs  a whole number from %1 to %2, and %3 is not one")
                        .arg(QString::number(slider->minimum()), QString::number(slider->maximum()), text));
    // Down, moved and released, so that the slider says what a dragging hand makes it say.
    slider->setSliderDown(true);
    slider->setSliderPosition(value);
    slider->setSliderDown(false);
  } else if (area) {
    area->setPlainText(text);
  } else if (auto* view = qobject_cast<QAbstractItemView*>(control)) {
    const QString rowName = request.value(QStringLiteral("row")).toString();
    const int nth = request.value(QStringLiteral("nth")).toInt(0);
    int column = 0;
    if (request.contains(QStringLiteral("column")))
      column = request.value(QStringLiteral("column")).toInt(0);
    else if (view->model())
      column = qMax(0, view->model()->columnCount(view->rootIndex()) - 1);
    const QModelIndex cell = RowNamed(view, rowName, nth, column);
    if (!cell.isValid()) return Refuse(id, NoSuchRow(view));
    if (!(cell.flags() & Qt::ItemIsEditable))
      return Refuse(id,
                    QStringLiteral("needs  a cell a person can type into, and %1 is read only").arg(rowName));
    view->scrollTo(cell);
    view->setCurrentIndex(cell);
    view->edit(cell);
    QLineEdit* editor = HandTypeCellEditor(view);
    if (!editor) return Refuse(id, QStringLiteral("the cell of %1 opened no editor").arg(rowName));
    editor->selectAll();
    TypeKeys(editor, text);
    LeaveField(editor);
    // The delegate writes the value back through a queued call; deliver it before reading.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    const QModelIndex after = RowNamed(view, rowName, nth, column);
    const QString holds = after.isValid() ? after.data(Qt::DisplayRole).toString() : QString();
    if (holds != text)
      return Refuse(
          id, QStringLiteral("needs  the cell to take what was typed, and after %1 was typed %2 holds %3")
                  .arg(text, rowName, holds));
    done.insert(QStringLiteral("row"), rowName);
    done.insert(QStringLiteral("holds"), holds);
  } else if (auto* surface = qobject_cast<QWidget*>(control); surface && Pointers().contains(surface)) {
    // Keys alone, no Return: a typed value that Return applies is finished with "key".
    surface->setFocus(Qt::OtherFocusReason);
    TypeKeys(surface, text);
    done.insert(QStringLiteral("keys"), text);
  } else {
    return Refuse(id, QStringLiteral("this control is pressed, not typed into; use {\"op\":\"press\"}"));
  }
  done.insert(QStringLiteral("state"), Describe(picked));
  done.insert(QStringLiteral("said"), Said());
  return done;
}

QJsonObject ModelHand::Choose(const QJsonObject& request) {
  const QString id = request.value(QStringLiteral("id")).toString();
  const QJsonValue item = request.value(QStringLiteral("item"));
  if (!item.isString()) return Refuse(id, QStringLiteral("needs  \"item\": the text of the item to choose"));
  Found picked;
  QJsonObject reply;
  if (!Pick(id, picked, reply)) return reply;
  if (!qobject_cast<QComboBox*>(picked.what.data()))
    return Refuse(
        id, QStringLiteral("needs  a box with items, and this control is not one; use {\"op\":\"type\"} or "
                           "{\"op\":\"press\"}"));
  QJsonObject typing = request;
  typing.insert(QStringLiteral("op"), QStringLiteral("type"));
  typing.insert(QStringLiteral("text"), item);
  QJsonObject answer = Type(typing);
  if (!answer.value(QStringLiteral("ok")).toBool()) return answer;
  answer.remove(QStringLiteral("typed"));
  answer.insert(QStringLiteral("chose"), item);
  return answer;
}

void ModelHand::TypeKeys(QWidget* widget, const QString& text) {
  const QPointer<QWidget> guard(widget);
  for (const QChar unit : text) {
    if (!guard) return;
    // Letters go as their key, upper case or not, and without Shift; the text says which.
    const QChar upper = unit.toUpper();
    const int key = upper >= u'A' && upper <= u'Z' ? upper.unicode() : unit.unicode();
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(unit));
    QCoreApplication::sendEvent(guard, &press);
    if (!guard) return;
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(unit));
    QCoreApplication::sendEvent(guard, &release);
  }
}

void ModelHand::LeaveField(QWidget* widget) {
  if (!widget) return;
  if (widget->hasFocus()) {
    widget->clearFocus();
    return;
  }
  QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
  QCoreApplication::sendEvent(widget, &out);
}
