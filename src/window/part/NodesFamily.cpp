// A node of the part in hand taken from the model tree: shown (made the node in hand,
// its faces lit), or edited, in the Properties when the part in hand holds it, else in
// its spec file; and the joints of what is open.

#include "window/part/NodesFamily.h"

#include "window/part/NodesContext.h"
#include "window/PartOnSession.h"
#include "window/part/SelectionModel.h"

#include "project/SpecEditor.h"
#include "project/SpecNames.h"
#include "window/part/FeatureWords.h"
#include "sheets/RelationsSheet.h"

#include <QDockWidget>
#include <QFileInfo>
#include <QJsonObject>
#include <QMainWindow>
#include <QTreeWidget>

namespace {

// The model tree item at address alone becomes the window's selection.
void SelectNodeAlone(QObject* window, const QString& address) {
  if (SelectionModel* selection = SelectionModel::For(window))
    selection->Apply(SelectionRef::TreeItem(address), SelectionModel::Pick::Replace);
}

}  // namespace

NodesFamily::NodesFamily(NodesContext& window) : window(window) {}

NodesFamily::~NodesFamily() = default;

bool NodesFamily::EditNodeAt(const QString& address, const QString& kind, QString& reason) {
  const QJsonObject node = NodeAt(window.PartInHand().spec, address);
  if (!node.isEmpty()) {
    // The part in hand holds the node: its fields are edited in the Properties.
    window.PartInHand().nodeAddress = address;
    SelectNodeAlone(&window.Host(), address);
    window.ShowHandDetails();
    window.NoteToolRow();
    if (QDockWidget* detailsDock = window.DetailsDock()) {
      detailsDock->show();
      detailsDock->raise();
    }
    if (QTreeWidget* properties = window.PropertiesTree()) {
      for (int row = 0; row < properties->topLevelItemCount(); ++row) {
        QTreeWidgetItem* item = properties->topLevelItem(row);
        if (!(item->flags() & Qt::ItemIsEditable)) continue;
        properties->setCurrentItem(item, 1);
        properties->editItem(item, 1);
        break;
      }
    }
    window.ShowOnInfoLine(QStringLiteral("editing  %1  in Properties").arg(FeatureNameAt(window.PartInHand().spec, address)));
    reason.clear();
    return true;
  }
  // The node lives in a spec file: the editor opens it with the cursor on its kind.
  QString field;
  const QString file = window.SpecPathForSelection(reason, field);
  if (file.isEmpty()) return false;
  const bool opened = window.EditSpecFile(file, field, reason);
  SpecEditor* specEditor = window.TheSpecEditor();
  if (opened && specEditor) specEditor->Find(QStringLiteral("\"kind\": \"%1\"").arg(kind.toLower()));
  return opened;
}

void NodesFamily::ShowNodeAt(const QString& address) {
  if (window.PartInHand().spec.isEmpty() || NodeAt(window.PartInHand().spec, address).isEmpty()) return;
  if (window.PropertiesShowFeature()) {
    window.LightFacesOfNode(address);
    // The node already in hand only has its faces lit again.
    if (window.PartInHand().nodeAddress == address) return;
    window.PartInHand().nodeAddress = address;
    SelectNodeAlone(&window.Host(), address);
  } else {
    SelectNodeAlone(&window.Host(), address);
    window.PartInHand().nodeAddress = address;
    window.LightFacesOfNode(address);
  }
  window.ShowHandDetails();
  window.NoteToolRow();
}

bool NodesFamily::ShowConnectionsOfWhatIsOpen(QString& why) {
  if (!relationsSheet) {
    why = QStringLiteral("there is no connections page in this window");
    return false;
  }
  const QString openPath = window.OpenPath();
  if (openPath.isEmpty()) {
    why = QStringLiteral("No part open.");
    return false;
  }
  // The record knows a file by its name alone, never by the folder it sits in here.
  const QString file = QFileInfo(openPath).fileName();
  relationsSheet->AskAbout(file);
  window.ShowRelationsSheet(true);
  window.SayEngine(QStringLiteral("Reading joints of %1").arg(file), false);
  why.clear();
  return true;
}
