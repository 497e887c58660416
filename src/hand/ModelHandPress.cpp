// The hand's acts that press a control as a person does: a button, a menu row, Return
// in a line edit or a double click on a named row; one click on a named row to select
// it, or on one cell of it; and filling the file chooser that such a press opened.

#include "common/ModelHand.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

#include <cmath>

namespace {

// A checkable control already in the state the request asks for is left alone.
bool HandPressAlready(const QJsonObject& request, bool checkable, bool checked) {
  const QJsonValue asked = request.value(QStringLiteral("checked"));
  return !asked.isUndefined() && checkable && checked == asked.toBool();
}

// A context menu or a popup: a shown menu that no menu bar holds.
QMenu* HandPressPopupOf(QAction* action) {
  auto* menu = qobject_cast<QMenu*>(action->parent());
  if (!menu || !menu->isVisible()) return nullptr;
  for (QWidget* up = menu->parentWidget(); up; up = up->parentWidget())
    if (qobject_cast<QMenuBar*>(up)) return nullptr;
  return menu;
}

int HandPressNth(const QJsonObject& request) {
  return request.value(QStringLiteral("nth")).toInt(0);
}

// True when path lies inside folder once the links on its way are followed: the file
// itself when it is there, else the deepest folder of it that is there, with the rest
// joined on. A rest that climbs out with ".." cannot be told, and counts as outside.
bool HandPressInside(const QString& path, const QString& folder) {
  if (folder.isEmpty()) return false;
  const QString root = QFileInfo(folder).canonicalFilePath();
  if (root.isEmpty()) return false;
  QString resolved;
  if (QFileInfo::exists(path)) {
    resolved = QFileInfo(path).canonicalFilePath();
  } else {
    QString at = QFileInfo(path).path();
    QStringList rest{QFileInfo(path).fileName()};
    while (!QFileInfo::exists(at)) {
      const QString up = QFileInfo(at).path();
      if (up == at) return false;
      rest.prepend(QFileInfo(at).fileName());
      at = up;
    }
    if (rest.contains(QStringLiteral("..")) || rest.contains(QStringLiteral("."))) return false;
    const QString base = QFileInfo(at).canonicalFilePath();
    if (base.isEmpty()) return false;
    resolved = base + QLatin1Char('/') + rest.join(QLatin1Char('/'));
  }
  const QString within = root.endsWith(QLatin1Char('/')) ? root : root + QLatin1Char('/');
  return resolved.startsWith(within);
}

}  // namespace

QJsonObject ModelHand::Press(const QJsonObject& request) {
  const QString id = request.value(QStringLiteral("id")).toString();
  Found picked;
  QJsonObject reply;
  if (!Pick(id, picked, reply)) return reply;
  EmitAct(request.value(QStringLiteral("op")).toString(), id, true, QString());
  const ModelHand::OwnChoosers ownChoosers;
  QObject* control = picked.what.data();
  const auto already = [&] {
    return QJsonObject{{QStringLiteral("ok"), true},
                       {QStringLiteral("id"), id},
                       {QStringLiteral("pressed"), false},
                       {QStringLiteral("already"), request.value(QStringLiteral("checked")).toBool()},
                       {QStringLiteral("state"), Describe(picked)},
                       {QStringLiteral("said"), Said()}};
  };
  QJsonObject state;
  if (auto* action = qobject_cast<QAction*>(control)) {
    if (HandPressAlready(request, action->isCheckable(), action->isChecked())) return already();
    state = Describe(picked);
    // A context menu is put away before its row acts, as a person's click on it would.
    const QPointer<QMenu> popup = HandPressPopupOf(action);
    if (popup) popup->hide();
    const QPointer<QAction> pressed(action);
    action->activate(QAction::Trigger);
    if (popup) popup->close();
    // A row whose trigger deleted it answers with what it was.
    if (pressed) state = Describe(picked);
  } else if (auto* button = qobject_cast<QAbstractButton*>(control)) {
    if (HandPressAlready(request, button->isCheckable(), button->isChecked())) return already();
    button->click();
    state = Describe(picked);
  } else if (auto* line = qobject_cast<QLineEdit*>(control)) {
    // Return would press the dialog's default button: one kept for the person is not
    // pressed this way either.
    const QString persons = ReturnReachesThePersons(line);
    if (!persons.isEmpty()) return Refuse(id, persons);
    const QPointer<QLineEdit> edit(line);
    if (request.contains(QStringLiteral("text"))) {
      line->selectAll();
      line->insert(request.value(QStringLiteral("text")).toString());
    }
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QCoreApplication::sendEvent(line, &down);
    if (edit) {
      QKeyEvent up(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
      QCoreApplication::sendEvent(line, &up);
    }
    state = Describe(picked);
  } else if (auto* view = qobject_cast<QAbstractItemView*>(control)) {
    const QModelIndex index =
        RowNamed(view, request.value(QStringLiteral("row")).toString(), HandPressNth(request), 0);
    if (!index.isValid()) return Refuse(id, NoSuchRow(view));
    view->scrollTo(index);
    DoubleClick(view->viewport(), view->visualRect(index).center());
    state = Describe(picked);
  } else {
    return Refuse(id, QStringLiteral("this control is typed into, not pressed; use {\"op\":\"type\"}"));
  }
  return QJsonObject{{QStringLiteral("ok"), true},
                     {QStringLiteral("id"), id},
                     {QStringLiteral("pressed"), true},
                     {QStringLiteral("state"), state},
                     {QStringLiteral("said"), Said()}};
}

QJsonObject ModelHand::Select(const QJsonObject& request) {
  const QString id = request.value(QStringLiteral("id")).toString();
  Found picked;
  QJsonObject reply;
  if (!Pick(id, picked, reply)) return reply;
  EmitAct(QStringLiteral("select"), id, true, QString());
  auto* view = qobject_cast<QAbstractItemView*>(picked.what.data());
  if (!view) return Refuse(id, QStringLiteral("this control has no rows to choose; use {\"op\":\"press\"}"));
  const QString wanted = request.value(QStringLiteral("row")).toString();
  const QModelIndex index = RowNamed(view, wanted, HandPressNth(request), 0);
  if (!index.isValid()) return Refuse(id, NoSuchRow(view));
  view->scrollTo(index);
  const Qt::KeyboardModifiers modifiers =
      request.value(QStringLiteral("add")).toBool() ? Qt::ControlModifier : Qt::NoModifier;
  const QRect rect = view->visualRect(index);
  const QPointF centre(rect.left() + rect.width() / 2.0, rect.top() + rect.height() / 2.0);
  const QPointer<QWidget> viewport(view->viewport());
  Mouse(viewport, QEvent::MouseButtonPress, centre, Qt::LeftButton, Qt::LeftButton, modifiers);
  Mouse(viewport, QEvent::MouseButtonRelease, centre, Qt::LeftButton, Qt::NoButton, modifiers);
  return QJsonObject{{QStringLiteral("ok"), true},
                     {QStringLiteral("id"), id},
                     {QStringLiteral("selected"), wanted},
                     {QStringLiteral("state"), Describe(picked)},
                     {QStringLiteral("said"), Said()}};
}

QJsonObject ModelHand::ClickCell(const QJsonObject& request) {
  const QString id = request.value(QStringLiteral("id")).toString();
  Found picked;
  QJsonObject reply;
  if (!Pick(id, picked, reply)) return reply;
  auto* view = qobject_cast<QAbstractItemView*>(picked.what.data());
  if (!view) return Refuse(id, QStringLiteral("this control has no rows; {\"row\"} needs a tree or a list"));

  int column = 0;
  const QJsonValue asked = request.value(QStringLiteral("column"));
  if (asked.isDouble()) {
    const double number = asked.toDouble();
    column = number == std::floor(number) && std::abs(number) < 1e9 ? int(number) : 0;
  } else if (asked.isString()) {
    const QString name = asked.toString();
    auto* tree = qobject_cast<QTreeWidget*>(view);
    QTreeWidgetItem* header = tree ? tree->headerItem() : nullptr;
    int match = -1;
    for (int c = 0; header && c < tree->columnCount(); ++c) {
      const QString title = header->text(c);
      // The eye column shows an icon and no words.
      const bool eye = name == QLatin1String("eye") && c > 0 && title.isEmpty() && !header->icon(c).isNull();
      if (title.compare(name, Qt::CaseInsensitive) == 0 || eye) match = c;
    }
    if (match < 0)
      return Refuse(id, QStringLiteral("needs  a column of this control, and none is named %1").arg(name));
    column = match;
  }

  const QModelIndex index =
      RowNamed(view, request.value(QStringLiteral("row")).toString(), HandPressNth(request), column);
  if (!index.isValid()) return Refuse(id, NoSuchRow(view));
  EmitAct(QStringLiteral("click"), id, true, QString());
  view->scrollTo(index);
  const QRect rect = view->visualRect(index);
  if (rect.isEmpty()) return Refuse(id, QStringLiteral("that cell is not drawn on screen"));
  Click(view->viewport(), QPointF(rect.left() + rect.width() / 2.0, rect.top() + rect.height() / 2.0),
        Qt::LeftButton, Qt::NoModifier);
  return QJsonObject{
      {QStringLiteral("ok"), true},       {QStringLiteral("id"), id},
      {QStringLiteral("pressed"), true},  {QStringLiteral("row"), request.value(QStringLiteral("row"))},
      {QStringLiteral("column"), column}, {QStringLiteral("said"), Said()}};
}

QJsonObject ModelHand::ChooseFile(const QJsonObject& request) {
  const QString path = request.value(QStringLiteral("path")).toString();
  const QString fileId = QStringLiteral("file");
  const QPointer<QFileDialog> chooser = qobject_cast<QFileDialog*>(OpenDialog());
  if (!chooser) return Refuse(fileId, QStringLiteral("needs  a file chooser open, and none is"));
  if (!QDir::isAbsolutePath(path))
    return Refuse(fileId, QStringLiteral("needs  an absolute path, and %1 is not one").arg(path));
  const QString title = chooser->windowTitle();
  // A macro is a file anyone may have written: what it chooses stays inside the open
  // project. A chooser that writes, whoever fills it, writes only into the project or
  // the hand's own shots folder.
  const QString project = projectFolder ? QDir::cleanPath(projectFolder()) : QString();
  if (who == QLatin1String("macro") && !HandPressInside(path, project)) {
    if (project.isEmpty())
      return Refuse(fileId, QStringLiteral("needs  an open project, inside whose folder a macro may choose files, "
                                           "and none is open"));
    return Refuse(fileId, QStringLiteral("needs  a path inside the open project folder %1, where a macro may "
                                         "choose files, and %2 is outside it")
                              .arg(project, path));
  }
  const QString shots = ShotsFolder();
  if (chooser->acceptMode() == QFileDialog::AcceptSave && !HandPressInside(path, project) &&
      !HandPressInside(path, shots)) {
    if (project.isEmpty())
      return Refuse(fileId, QStringLiteral("needs  a path inside %1, where the %2 chooser may write while no "
                                           "project is open, and %3 is outside it")
                                .arg(shots, title, path));
    return Refuse(fileId, QStringLiteral("needs  a path inside %1 or %2, where the %3 chooser may write, and %4 "
                                         "is outside them")
                              .arg(project, shots, title, path));
  }
  const QString notTaken =
      QStringLiteral("the %1 chooser did not take %2 and is still open").arg(title, path);
  const QFileInfo info(path);
  chooser->setDirectory(info.path());
  // Rows the chooser's views hold selected count before a typed name does; a person's
  // typing clears them, so the hand clears them before it fills the name in.
  for (auto* view : chooser->findChildren<QAbstractItemView*>())
    if (view->selectionModel() &&
        (view->objectName() == QLatin1String("listView") || view->objectName() == QLatin1String("treeView")))
      view->selectionModel()->clearSelection();
  if (auto* edit = chooser->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
    edit->setText(info.fileName());
  else
    chooser->selectFile(path);

  // The chooser reads quote marks in a name as a list of names and a folder it cannot
  // enter as the one it shows; either would choose another file than the one asked for.
  const QString asked = QDir::cleanPath(path);
  const QStringList chosen = chooser->selectedFiles();
  const QString suffix = chooser->defaultSuffix();
  if (chosen.size() != 1 ||
      (chosen.first() != asked && (suffix.isEmpty() || chosen.first() != asked + QLatin1Char('.') + suffix)))
    return Refuse(fileId, notTaken);

  // The hand never replaces a file on its own word: a save over a file that is there,
  // which the chooser would ask about, is answered No and the chooser closed, so that
  // what opened it goes on as after a person's Cancel and the answer says why.
  const QFileInfo target(chosen.first());
  if (chooser->acceptMode() == QFileDialog::AcceptSave && !chooser->testOption(QFileDialog::DontConfirmOverwrite) &&
      target.exists() && !target.isDir()) {
    chooser->reject();
    return Refuse(fileId, QStringLiteral("%1 exists and was not replaced: the hand never saves over a file, so the "
                                         "%2 chooser was closed without saving")
                              .arg(chosen.first(), title));
  }

  // A question the chooser asks before it takes the name (a file that is not there) is
  // answered No, as its Escape would, and the request is answered instead of waiting on
  // the box.
  QTimer answerNo;
  answerNo.setInterval(0);
  QObject::connect(&answerNo, &QTimer::timeout, &answerNo, [chooser] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box && chooser && box->parentWidget() == chooser) box->reject();
  });
  answerNo.start();
  static_cast<QDialog*>(chooser.data())->accept();
  answerNo.stop();
  if (chooser && chooser->isVisible()) return Refuse(fileId, notTaken);
  return QJsonObject{{QStringLiteral("ok"), true},
                     {QStringLiteral("chose"), path},
                     {QStringLiteral("in"), title},
                     {QStringLiteral("said"), Said()}};
}

QString ModelHand::ReturnReachesThePersons(const QWidget* field) {
  const auto* dialog = field ? qobject_cast<const QDialog*>(field->window()) : nullptr;
  if (!dialog) return QString();
  // The button the dialog's own Return handling presses: its first shown default one.
  for (const QPushButton* button : dialog->findChildren<QPushButton*>())
    if (button->isDefault() && button->isVisible()) return button->isEnabled() ? KeptForThePerson(button) : QString();
  return QString();
}
