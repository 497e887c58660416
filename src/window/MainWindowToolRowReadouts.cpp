// The tool row's readouts under the window's own names, for the model's hand; each
// answers empty, or false, while the window has no tool row.

#include "window/MainWindow.h"

#include "commands/ToolRow.h"

QStringList MainWindow::ToolRowSaid() const { return toolRow ? toolRow->Said() : QStringList(); }

QStringList MainWindow::ToolRowSaidFor(const QString& subject) const {
  return toolRow ? toolRow->SaidFor(subject) : QStringList();
}

QStringList MainWindow::ToolRowFor(const QString& subject) const {
  return toolRow ? toolRow->RowFor(subject) : QStringList();
}

QStringList MainWindow::ToolRowPanelsFor(const QString& subject) const {
  return toolRow ? toolRow->PanelsFor(subject) : QStringList();
}

QStringList MainWindow::ToolRowPanelList(const QString& panelName) {
  return toolRow ? toolRow->PanelListSaid(panelName) : QStringList();
}

QStringList MainWindow::ToolRowFacesFor(const QString& subject) const {
  return toolRow ? toolRow->FacesFor(subject) : QStringList();
}

QStringList MainWindow::ToolRowSubjects() const { return toolRow ? toolRow->SubjectsWithARow() : QStringList(); }

bool MainWindow::ToolRowOverflowing() const { return toolRow && toolRow->Overflowing(); }

QStringList MainWindow::BodyMenuSaid() const { return toolRow ? toolRow->BodyMenuSaid() : QStringList(); }
