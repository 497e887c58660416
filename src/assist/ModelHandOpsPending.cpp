// The acts on controls as the window carried them out before their own files: press,
// type and select through the controls' own functions, and filling an open file
// chooser; the other acts are refused.
// This file goes when the act files take its place.

#include "assist/ModelHand.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointingDevice>
#include <QTreeWidget>
#include <QWidget>

namespace {

QString HandPendingNotHere(const QString& op) {
  return QStringLiteral("needs  press, type or select; %1 is not carried out in the window").arg(op);
}

// The member is the key that tells what was done: with "pressed" the reply holds ok, id and
// "pressed": true. It is built after the act, so Said() is asked once the control's handlers have
// run.
QJsonObject HandPendingDone(ModelHand* hand, const QString& id, const QString& member) {
  return QJsonObject{{QStringLiteral("ok"), true},
                     {QStringLiteral("id"), id},
                     {member, true},
                     {QStringLiteral("state"), ModelHand::Describe(hand->found)},
                     {QStringLiteral("said"), hand->Said()}};
}

}  // namespace

// When Pick finds no control, the reply it filled in goes back unchanged and no act is announced.
QJsonObject ModelHand::Press(const QJsonObject& request) {
  const QString id = request.value(QStringLiteral("id")).toString();
  Found control;
  QJsonObject reply;
  if (!Pick(id, control, reply)) return reply;
  // The act is announced before it is carried out: click() runs the button's handlers before
  // returning, and one that opens a modal dialog can hold it there until the dialog closes.
  EmitAct(request.value(QStringLiteral("op")).toString(), id, true, QString());
  if (auto* button = qobject_cast<QAbstractButton*>(control.what)) {
    button->click();
  } else if (auto* action = qobject_cast<QAction*>(control.what)) {
    action->trigger();
  } else if (auto* line = qobject_cast<QLineEdit*>(control.what)) {
    if (request.contains(QStringLiteral("text"))) line->setText(request.value(QStringLiteral("text")).toString());
    // setText does not emit returnPressed, and no key event reaches the line here, so the signal
    // is emitted by hand to start whatever Return would start.
    emit line->returnPressed();
  } else {
    return Refuse(id, QStringLiteral("this control is typed into, not pressed; use {\"op\":\"type\"}"));
  }
  return HandPendingDone(this, id, QStringLiteral("pressed"));
}

// The control's class decides how the text goes in: a line edit takes it whole, a combo box must
// already have an item with that text, and a spin box turns it into its value.
QJsonObject ModelHand::Type(const QJsonObject& request) {
  const QString id = request.value(QStringLiteral("id")).toString();
  const QString text = request.value(QStringLiteral("text")).toString();
  Found control;
  QJsonObject reply;
  if (!Pick(id, control, reply)) return reply;
  EmitAct(request.value(QStringLiteral("op")).toString(), id, true, QString());
  if (auto* line = qobject_cast<QLineEdit*>(control.what)) {
    line->setText(text);
    emit line->editingFinished();
  } else if (auto* combo = qobject_cast<QComboBox*>(control.what)) {
    const int index = combo->findText(text);
    // findText gives -1 when no item matches; returning here leaves the box on the item it had.
    if (index < 0) return Refuse(id, QStringLiteral("%1 has no item %2").arg(id, text));
    combo->setCurrentIndex(index);
    emit combo->activated(index);
  } else if (auto* spin = qobject_cast<QAbstractSpinBox*>(control.what)) {
    // The box's own editor takes the text as a person's keys would leave it.
    if (auto* editor = spin->findChild<QLineEdit*>()) editor->setText(text);
    // The value is worked out from the text first, so that a slot on editingFinished finds the new
    // one.
    spin->interpretText();
    emit spin->editingFinished();
  } else {
    return Refuse(id, QStringLiteral("this control is pressed, not typed into; use {\"op\":\"press\"}"));
  }
  return HandPendingDone(this, id, QStringLiteral("typed"));
}

QJsonObject ModelHand::Select(const QJsonObject& request) {
  const QString id = request.value(QStringLiteral("id")).toString();
  const QString wanted = request.value(QStringLiteral("row")).toString();
  Found control;
  QJsonObject reply;
  if (!Pick(id, control, reply)) return reply;
  EmitAct(QStringLiteral("select"), id, true, QString());
  auto* tree = qobject_cast<QTreeWidget*>(control.what);
  if (!tree) return Refuse(id, QStringLiteral("this control has no rows to choose; use {\"op\":\"press\"}"));
  // With several rows of the same text, nested ones included, the first one found is taken.
  const QList<QTreeWidgetItem*> items = tree->findItems(wanted, Qt::MatchExactly | Qt::MatchRecursive, 0);
  if (items.isEmpty()) return Refuse(id, NoSuchRow(tree));
  tree->setCurrentItem(items.first());
  // Making an item current does not emit itemClicked, so code that listens for clicks needs this
  // signal as well.
  emit tree->itemClicked(items.first(), 0);
  QJsonObject done = HandPendingDone(this, id, QStringLiteral("selected"));
  // This replaces the true that HandPendingDone stored under the same key, so the reply names the
  // row: "selected": "Alpha" for a request with the row Alpha.
  done.insert(QStringLiteral("selected"), wanted);
  return done;
}

QJsonObject ModelHand::Point(const QJsonObject&, const QString& op) { return Refuse(QString(), HandPendingNotHere(op)); }

QJsonObject ModelHand::ClickCell(const QJsonObject&) {
  return Refuse(QString(), HandPendingNotHere(QStringLiteral("click")));
}

// Works on a chooser that is already open, and reports success once accept() has closed it.
QJsonObject ModelHand::ChooseFile(const QJsonObject& request) {
  // A chooser that a press opened waits for its file here; left unfilled it would hold
  // the press, and whoever made it, for good.
  const QString path = request.value(QStringLiteral("path")).toString();
  // The cast gives null both when no modal dialog is open and when the open one is of another
  // kind, so one refusal covers both.
  auto* chooser = qobject_cast<QFileDialog*>(OpenDialog());
  if (!chooser) return Refuse(QStringLiteral("file"), QStringLiteral("needs  a file chooser open, and none is"));
  if (!QFileInfo(path).isAbsolute())
    return Refuse(QStringLiteral("file"), QStringLiteral("needs  an absolute path, and %1 is not one").arg(path));
  const QString title = chooser->windowTitle();
  // The directory is set before the name, because the name field gets the last part of the path
  // alone: /tmp/a/b.txt becomes the directory /tmp/a and the name b.txt. Without a child called
  // fileNameEdit, selectFile takes the full path instead.
  chooser->setDirectory(QFileInfo(path).absolutePath());
  if (auto* name = chooser->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
    name->setText(QFileInfo(path).fileName());
  else
    chooser->selectFile(path);
  // accept() is protected in QFileDialog but public in QDialog, hence the cast. The call is
  // virtual, so the chooser's own version still runs and judges the name.
  static_cast<QDialog*>(chooser)->accept();
  // A chooser that turns the name down stays open, so its visibility tells whether the file was
  // taken.
  if (chooser->isVisible())
    return Refuse(QStringLiteral("file"),
                  QStringLiteral("the %1 chooser did not take %2 and is still open").arg(title, path));
  return QJsonObject{{QStringLiteral("ok"), true},
                     {QStringLiteral("chose"), path},
                     {QStringLiteral("in"), title},
                     {QStringLiteral("said"), Said()}};
}

QJsonObject ModelHand::Choose(const QJsonObject&) {
  return Refuse(QString(), HandPendingNotHere(QStringLiteral("choose")));
}

QJsonObject ModelHand::KeyChord(const QJsonObject&) {
  return Refuse(QString(), HandPendingNotHere(QStringLiteral("key")));
}

QJsonObject ModelHand::Wheel(const QJsonObject&) {
  return Refuse(QString(), HandPendingNotHere(QStringLiteral("wheel")));
}

QJsonObject ModelHand::Scroll(const QJsonObject&) {
  return Refuse(QString(), HandPendingNotHere(QStringLiteral("scroll")));
}

// The position is in the widget's own coordinates, and the global one is derived from it.
// sendEvent delivers before it returns and takes no ownership, so the event can live on the stack.
void ModelHand::Mouse(QWidget* widget, QEvent::Type type, const QPointF& at, Qt::MouseButton button, Qt::MouseButtons buttons,
           Qt::KeyboardModifiers modifiers) {
  if (!widget) return;
  QMouseEvent event(type, at, widget->mapToGlobal(at), button, buttons, modifiers,
                    QPointingDevice::primaryPointingDevice());
  QCoreApplication::sendEvent(widget, &event);
}

void ModelHand::Click(QWidget* widget, const QPointF& at, Qt::MouseButton button, Qt::KeyboardModifiers modifiers) {
  // buttons is the state after the event: the press counts the button as held, the release no
  // longer does.
  Mouse(widget, QEvent::MouseButtonPress, at, button, button, modifiers);
  Mouse(widget, QEvent::MouseButtonRelease, at, button, Qt::NoButton, modifiers);
}

// Follows the order Qt gives for a real double click: press, release, double click, release. The
// double click event stands in place of the second press.
void ModelHand::DoubleClick(QWidget* widget, const QPoint& at) {
  Mouse(widget, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  Mouse(widget, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  Mouse(widget, QEvent::MouseButtonDblClick, at, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  Mouse(widget, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
}

void ModelHand::TypeKeys(QWidget* widget, const QString& text) {
  if (!widget) return;
  for (const QChar unit : text) {
    const QChar upper = unit.toUpper();
    // Qt's codes for the letters are those of the capitals, so "a" and "A" both send 0x41, and the
    // event's text keeps the case. Other characters send their own code: "7" sends 0x37. No Shift
    // is reported for capitals.
    const int key = upper >= u'A' && upper <= u'Z' ? upper.unicode() : unit.unicode();
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(unit));
    QCoreApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(unit));
    QCoreApplication::sendEvent(widget, &release);
  }
}

// A widget that has the focus gets its FocusOut from Qt through clearFocus(). One without it, as
// in an inactive window, would get none, so the event is sent directly to run what the field does
// on being left.
void ModelHand::LeaveField(QWidget* widget) {
  if (!widget) return;
  if (widget->hasFocus()) {
    widget->clearFocus();
    return;
  }
  QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
  QCoreApplication::sendEvent(widget, &out);
}
