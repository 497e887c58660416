/*
 * Makes a modeless dialog that Qt deletes on close, so a plain pointer to it dangles afterwards.
 */
#include "window/ToolWindow.h"

#include <QDialog>

QDialog* ToolWindow(QWidget* parent, const QString& title) {
  auto* window = new QDialog(parent);
  window->setWindowTitle(title);
  window->setModal(false);
  window->setAttribute(Qt::WA_DeleteOnClose);
  return window;
}
