/*
 * Builds the shell of a modeless tool dialog and the closing rows of its form; a caller makes the
 * dialog, fills the form, then adds the foot, whose rows are appended after whatever is there.
 */
#include "window/modelling/ToolWindow.h"

#include "common/HandId.h"

#include <QDialog>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>

QDialog* ToolWindow(QWidget* parent, const QString& title) {
  auto* window = new QDialog(parent);
  window->setWindowTitle(title);
  window->setModal(false);
  // A plain pointer kept past the closing dangles, so a holder needs a guarded one.
  window->setAttribute(Qt::WA_DeleteOnClose);
  return window;
}

ToolWindowFoot AddToolWindowFoot(QFormLayout* form, QWidget* dialog, const QString& applyHandId) {
  ToolWindowFoot foot;
  foot.note = new QLabel(dialog);
  foot.note->setWordWrap(true);
  // Plain text keeps a note with < or & in it from being read as markup.
  foot.note->setTextFormat(Qt::PlainText);
  foot.note->setStyleSheet(QStringLiteral("color: %1;").arg(QLatin1String(kToolWindowGrey)));
  form->addRow(foot.note);
  foot.apply = new QPushButton(QStringLiteral("Apply"), dialog);
  HandId(foot.apply, applyHandId);
  form->addRow(foot.apply);
  return foot;
}
