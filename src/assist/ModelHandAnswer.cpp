// Hand requests carried out in process: the control is found by its hand id among the
// window's descendants and acted on through its own functions, so that it emits the
// same signals as when a person uses it.

#include "assist/ModelHand.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QTreeWidget>
#include <QWidget>

namespace {

// The search goes through children at any depth, but not the window object itself, and the first
// match wins if two objects share an id. An object without the handId property reads as an empty
// string, so an empty id would match the first such object; the check at the top turns it away.
QObject* HandAnswerFind(QWidget* window, const QString& id) {
  if (!window || id.isEmpty()) return nullptr;
  const QList<QObject*> all = window->findChildren<QObject*>();
  for (QObject* object : all) {
    if (object->property("handId").toString() != id) continue;
    return object;
  }
  return nullptr;
}

// The fallback word matters: AnswerAs takes an empty refusal for success, so a greyed control
// without a handWhy must still give some text.
QString HandAnswerGreyed(QObject* control) {
  const QString why = control->property("handWhy").toString();
  return why.isEmpty() ? QStringLiteral("greyed") : why;
}

}  // namespace

// The outcome is carried in refused: a branch that acts leaves it empty, one that can't fills it
// in. No branch returns early, so the closing Acting(false) and the restoring of actor are reached
// whichever way the request goes.
QJsonObject ModelHand::AnswerAs(const QString& who, const QJsonObject& request) {
  const QString op = request.value(QStringLiteral("op")).toString();
  const QString id = request.value(QStringLiteral("id")).toString();
  QString refused;
  const QString previous = actor;
  // The caller stands as actor while the control's handlers run, and the earlier name is put back
  // afterwards, so a request made from within another leaves the outer one's actor in place.
  actor = who;
  emit Acting(true);
  QObject* control = HandAnswerFind(window, id);
  if (!control) {
    refused = id.isEmpty() ? QStringLiteral("needs  an id") : QStringLiteral("no control has the hand id %1").arg(id);
  } else if (op == QLatin1String("press")) {
    if (auto* button = qobject_cast<QAbstractButton*>(control)) {
      // click() does nothing on a disabled button, so without this check the reply would say ok
      // for a press that had no effect. The same holds for trigger() on a disabled action.
      if (!button->isEnabled())
        refused = HandAnswerGreyed(button);
      else
        button->click();
    } else if (auto* action = qobject_cast<QAction*>(control)) {
      if (!action->isEnabled())
        refused = HandAnswerGreyed(action);
      else
        action->trigger();
    } else if (auto* line = qobject_cast<QLineEdit*>(control)) {
      // Text is optional here: without it the line is entered as it stands, while an empty string
      // given as text clears it first.
      if (request.contains(QStringLiteral("text"))) line->setText(request.value(QStringLiteral("text")).toString());
      emit line->returnPressed();
    } else {
      refused = QStringLiteral("needs  a button, an action or a line edit to press");
    }
  } else if (op == QLatin1String("type")) {
    const QString text = request.value(QStringLiteral("text")).toString();
    if (auto* line = qobject_cast<QLineEdit*>(control)) {
      line->setText(text);
      emit line->editingFinished();
    } else if (auto* combo = qobject_cast<QComboBox*>(control)) {
      const int index = combo->findText(text);
      if (index < 0) {
        refused = QStringLiteral("%1 has no item %2").arg(id, text);
      } else {
        combo->setCurrentIndex(index);
        // setCurrentIndex does not emit activated, which Qt keeps for a person's choice, so it is
        // emitted by hand, also when the item was already the current one.
        emit combo->activated(index);
      }
    } else if (auto* spin = qobject_cast<QAbstractSpinBox*>(control)) {
      // The box's own editor takes the text as a person's keys would leave it.
      if (auto* editor = spin->findChild<QLineEdit*>()) editor->setText(text);
      // Setting the editor's text does not by itself settle the box's value. It is interpreted
      // before editingFinished, so that listeners read the new value.
      spin->interpretText();
      emit spin->editingFinished();
    } else {
      refused = QStringLiteral("needs  a line edit, a spin box or a combo box to type into");
    }
  } else if (op == QLatin1String("select")) {
    auto* tree = qobject_cast<QTreeWidget*>(control);
    const QString row = request.value(QStringLiteral("row")).toString();
    // Rows are matched by the whole text of column 0, nested rows included. Something other than a
    // tree gives an empty list, and the test for the tree comes first so that it gets its own
    // refusal.
    QList<QTreeWidgetItem*> items =
        tree ? tree->findItems(row, Qt::MatchExactly | Qt::MatchRecursive, 0) : QList<QTreeWidgetItem*>();
    if (!tree)
      refused = QStringLiteral("needs  a list to select in");
    else if (items.isEmpty())
      refused = QStringLiteral("%1 has no row %2").arg(id, row);
    else {
      tree->setCurrentItem(items.first());
      emit tree->itemClicked(items.first(), 0);
    }
  } else {
    refused = QStringLiteral("needs  press, type or select; %1 is not carried out in the window").arg(op);
  }
  emit Acting(false);
  actor = previous;
  QJsonObject reply{{QStringLiteral("ok"), refused.isEmpty()}};
  if (!refused.isEmpty()) {
    reply.insert(QStringLiteral("id"), id);
    reply.insert(QStringLiteral("refused"), refused);
  }
  return reply;
}
