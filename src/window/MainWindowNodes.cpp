// A node of the part in hand taken from the model tree: shown (made the node in hand,
// its faces lit), or edited, in the Properties when the part in hand holds it, else in
// its spec file; and the joints of what is open.

#include "window/MainWindow.h"
#include "window/PagesFamily.h"
#include "window/PanelsFamily.h"
#include "window/ToolRowsFamily.h"
#include "window/ReadoutsFamily.h"
#include "window/SpecPageFamily.h"

#include "project/SpecEditor.h"
#include "project/SpecNames.h"
#include "sheets/RelationsSheet.h"
#include "window/OpenNowFamily.h"
#include "window/PartSession.h"
#include "window/SelectionModel.h"

#include <QDockWidget>
#include <QFileInfo>
#include <QTreeWidget>

namespace {

// The model tree item at address alone becomes the window's selection.
void SelectNodeAlone(QObject* window, const QString& address) {
  if (SelectionModel* selection = SelectionModel::For(window))
    selection->Apply(SelectionRef::TreeItem(address), SelectionModel::Pick::Replace);
}

}  // namespace

bool MainWindow::EditNodeAt(const QString& address, const QString& kind, QString& reason) {
  const QJsonObject node = NodeAt(partInHand.spec, address);
  if (!node.isEmpty()) {
    // The part in hand holds the node: its fields are edited in the Properties.
    partInHand.nodeAddress = address;
    SelectNodeAlone(this, address);
    panels().ShowHandDetails();
    toolRows().NoteToolRow();
    if (detailsDock) {
      detailsDock->show();
      detailsDock->raise();
    }
    if (QTreeWidget* properties = PropertiesTree()) {
      for (int row = 0; row < properties->topLevelItemCount(); ++row) {
        QTreeWidgetItem* item = properties->topLevelItem(row);
        if (!(item->flags() & Qt::ItemIsEditable)) continue;
        properties->setCurrentItem(item, 1);
        properties->editItem(item, 1);
        break;
      }
    }
    ShowOnInfoLine(QStringLiteral("editing  %1  in Properties").arg(SolidRowName(node)));
    reason.clear();
    return true;
  }
  // The node lives in a spec file: the editor opens it with the cursor on its kind.
  QString field;
  const QString file = panels().SpecPathForSelection(reason, field);
  if (file.isEmpty()) return false;
  const bool opened = openNow().EditSpecFile(file, field, reason);
  if (SpecEditor* editor = specPage().specEditor; opened && editor)
    editor->Find(QStringLiteral("\"kind\": \"%1\"").arg(kind.toLower()));
  return opened;
}

void MainWindow::ShowNodeAt(const QString& address) {
  if (partInHand.spec.isEmpty() || NodeAt(partInHand.spec, address).isEmpty()) return;
  if (readouts().PropertiesShowFeature()) {
    panels().LightFacesOfNode(address);
    // The node already in hand only has its faces lit again.
    if (partInHand.nodeAddress == address) return;
    partInHand.nodeAddress = address;
    SelectNodeAlone(this, address);
  } else {
    SelectNodeAlone(this, address);
    partInHand.nodeAddress = address;
    panels().LightFacesOfNode(address);
  }
  panels().ShowHandDetails();
  toolRows().NoteToolRow();
}

bool MainWindow::ShowConnectionsOfWhatIsOpen(QString& why) {
  if (!relationsSheet) {
    why = QStringLiteral("there is no connections page in this window");
    return false;
  }
  if (openPath.isEmpty()) {
    why = QStringLiteral("No part open.");
    return false;
  }
  // The record knows a file by its name alone, never by the folder it sits in here.
  const QString file = QFileInfo(openPath).fileName();
  relationsSheet->AskAbout(file);
  pages().ShowRelationsSheet(true);
  SayEngine(QStringLiteral("Reading joints of %1").arg(file), false);
  why.clear();
  return true;
}
