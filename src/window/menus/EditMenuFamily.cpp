// The Edit menu: undo and redo, the history of acts, cut, copy, paste and delete of a
// node of the part held on the part session, the selection commands over the faces in
// the viewport, and the two settings windows.
#include "window/modelling/BodiesFamily.h"
#include "window/docks/PanelsFamily.h"
#include "window/menus/EditMenuFamily.h"
#include "window/part/HandChainFamily.h"
#include "window/menus/MenuBook.h"
#include "window/menus/EditMenuContext.h"
#include "window/part/SelectionModel.h"
#include "window/part/StepsFamily.h"

#include "common/HandId.h"

#include "commands/ToolRow.h"
#include "engine/EngineSession.h"
#include "project/OutlinerPanel.h"
#include "project/SpecAddress.h"
#include "sketch/SketchPanel.h"
#include "viewport/ViewportWidget.h"
#include "window/MainWindowPartHistory.h"
#include "window/PartOnSession.h"
#include "partfacts/PartSession.h"

#include <QAbstractButton>
#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QKeySequence>
#include <QMenu>
#include <QMainWindow>
#include <QMenuBar>
#include <QTreeWidget>

#include <algorithm>

namespace {

const QString kEditNodeSolid = QStringLiteral("solid");

// The address of the first node in the spec equal to the given node, searched from
// address depth first (a node before its children, "of" before "a" before "b"); empty
// when none is.
QString FindNodeAddress(const QJsonObject& spec, const QJsonObject& node, const QString& address) {
  const QJsonObject here = NodeAt(spec, address);
  if (here.isEmpty()) return QString();
  if (here == node) return address;
  for (const QLatin1String step : {QLatin1String(".of"), QLatin1String(".a"), QLatin1String(".b")}) {
    const QString found = FindNodeAddress(spec, node, address + step);
    if (!found.isEmpty()) return found;
  }
  return QString();
}

// The clipboard's text read as a node: an object with a text "kind", else empty.
QJsonObject EditNodeOnClipboard() {
  const QClipboard* clipboard = QGuiApplication::clipboard();
  const QJsonObject node = QJsonDocument::fromJson(clipboard->text().toUtf8()).object();
  return node.value(QStringLiteral("kind")).isString() ? node : QJsonObject();
}

int EditNodeDepth(const QString& address) {
  return int(address.count(QLatin1Char('.')));
}

bool EditNodeUnder(const QString& address, const QString& prefix) {
  return address == prefix || address.startsWith(prefix + QLatin1Char('.'));
}

// What one deletion of a run did to the addresses of the nodes after it: the subtree
// at from now lies at to, and everything else at or under gone is gone.
struct EditNodeShift {
  QString from;
  QString to;
  QString gone;
};

// Where a node gathered at address lies after the earlier deletions of the run; empty
// when one of them took it away.
QString EditNodeCarried(QString address, const QList<EditNodeShift>& shifts) {
  for (const EditNodeShift& shift : shifts) {
    if (EditNodeUnder(address, shift.from)) {
      address = shift.to + address.mid(shift.from.size());
      continue;
    }
    if (EditNodeUnder(address, shift.gone)) return QString();
  }
  return address;
}

}  // namespace

EditMenuFamily::EditMenuFamily(EditMenuContext& window) : window(window) {}

EditMenuFamily::~EditMenuFamily() = default;

// ---- Building the menu ----

void EditMenuFamily::BuildEditMenu() {
  QMenu* menu = window.Host().menuBar()->addMenu(QStringLiteral("&Edit"));

  QAction* undoAction = menu->addAction(QStringLiteral("Undo"));
  HandId(undoAction, QStringLiteral("edit.undo"));
  undoAction->setShortcuts(QKeySequence::Undo);
  connect(undoAction, &QAction::triggered, this, [this] {
    QString reason;
    if (!window.UndoOne(reason)) window.SayEngine(reason, true);
  });

  QAction* redoAction = menu->addAction(QStringLiteral("Redo"));
  HandId(redoAction, QStringLiteral("edit.redo"));
  QList<QKeySequence> redoKeys = QKeySequence::keyBindings(QKeySequence::Redo);
  for (const QKeySequence& extra :
       {QKeySequence(QStringLiteral("Ctrl+Y")), QKeySequence(QStringLiteral("Ctrl+Shift+Z"))})
    if (!redoKeys.contains(extra)) redoKeys << extra;
  redoAction->setShortcuts(redoKeys);
  connect(redoAction, &QAction::triggered, this, [this] {
    QString reason;
    if (!window.RedoOne(reason)) window.SayEngine(reason, true);
  });
  window.KeepUndoRedo(undoAction, redoAction);

  QAction* history = menu->addAction(QStringLiteral("History..."));
  HandId(history, QStringLiteral("edit.what-this-window-did"));
  connect(history, &QAction::triggered, this, [this] { window.ShowHistoryWindow(); });
  menu->addSeparator();

  const auto sketching = [this] {
    const ViewportWidget* viewport = window.Viewport();
    return viewport && viewport->Sketching();
  };
  const auto cutWhy = [this, sketching]() -> QString {
    if (sketching()) return QStringLiteral("a sketch is open, and Delete takes its picked geometry");
    return WhyNoEditNode();
  };
  window.menus().MenuTry(
      menu, QStringLiteral("Cut"), QStringLiteral("edit.cut"), QStringLiteral("Cutting the body"),
      [this, cutWhy](QString& why) {
        // Reached by a key or by the model's hand while the menu still shows it able.
        if (why = cutWhy(); !why.isEmpty()) return false;
        return CopyNode(why) && DeleteNode(why);
      },
      cutWhy);
  window.menus().MenuTry(
      menu, QStringLiteral("Copy"), QStringLiteral("edit.copy"), QStringLiteral("Copying the body"),
      [this](QString& why) {
        if (why = WhyNoEditNode(); !why.isEmpty()) return false;
        return CopyNode(why);
      },
      [this] { return WhyNoEditNode(); });
  window.menus().MenuTry(
      menu, QStringLiteral("Paste"), QStringLiteral("edit.paste"), QStringLiteral("Pasting a body"),
      [this](QString& why) { return PasteNode(why); },
      [this]() -> QString {
        if (!EditSessionReady()) return ToolRow::WhyNoSessionYet();
        if (EditNodeOnClipboard().isEmpty())
          return QStringLiteral("the clipboard holds no body copied from a part");
        return QString();
      });
  window.menus().MenuGap(menu, QStringLiteral("Duplicate"), QStringLiteral("edit.duplicate"),
          QStringLiteral("Not available: a part holds one solid, so use Copy and Paste or Linear Pattern."));

  const auto sketchDelete = [this](QWidget** box) -> QWidget* {
    const SketchPanel* panel = window.MenusSketchPanel();
    return panel ? panel->Control(QStringLiteral("Delete"), box) : nullptr;
  };
  QAction* remove = window.menus().MenuTry(
      menu, QStringLiteral("Delete"), QStringLiteral("edit.delete"), QStringLiteral("Deleting"),
      [this, sketching, sketchDelete](QString& why) {
        if (!sketching()) {
          // The Delete key deletes what the person chose, not the body Properties shows.
          if (why = WhyNoEditNode(); !why.isEmpty()) return false;
          return DeleteNode(why);
        }
        QWidget* box = nullptr;
        QWidget* control = sketchDelete(&box);
        if (auto* button = qobject_cast<QAbstractButton*>(control); button && button->isEnabled()) {
          button->click();
          return true;
        }
        why = QStringLiteral("nothing is picked in the sketch");
        return false;
      },
      [this, sketching, sketchDelete]() -> QString {
        if (!sketching()) return WhyNoEditNode();
        QWidget* box = nullptr;
        const QWidget* control = sketchDelete(&box);
        if (control && control->isEnabled()) return QString();
        if (box && !box->toolTip().isEmpty()) return box->toolTip();
        return QStringLiteral("nothing is picked in the sketch");
      });
  remove->setShortcuts({QKeySequence(QKeySequence::Delete), QKeySequence(Qt::Key_Backspace)});
  menu->addSeparator();

  window.menus().MenuAct(
      menu, QStringLiteral("Select None"), QStringLiteral("edit.select-none"),
      [this] { SelectNone(); },
      [this, sketching]() -> QString {
        const ViewportWidget* viewport = window.Viewport();
        if (viewport && (viewport->SelectedPart() >= 0 || sketching() || !viewport->PickedFaces().isEmpty()))
          return QString();
        if (!window.SelectionNamed().isEmpty()) return QString();
        return QStringLiteral("nothing is selected in the viewport");
      });
  const auto facesWhy = [this]() -> QString {
    const ViewportWidget* viewport = window.Viewport();
    if (!viewport || viewport->AllFaces().isEmpty())
      return QStringLiteral("No part with named faces is open.");
    return QString();
  };
  QAction* all = window.menus().MenuAct(
      menu, QStringLiteral("Select All"), QStringLiteral("edit.select-all"),
      [this] {
        if (ViewportWidget* viewport = window.Viewport()) viewport->SelectFaces(viewport->AllFaces());
      },
      facesWhy);
  all->setShortcuts(QKeySequence::SelectAll);
  window.menus().MenuAct(
      menu, QStringLiteral("Invert Selection"), QStringLiteral("edit.invert-selection"),
      [this] {
        ViewportWidget* viewport = window.Viewport();
        if (!viewport) return;
        QList<int> faces = viewport->AllFaces();
        const QList<int> picked = viewport->PickedFaces();
        faces.removeIf([&picked](int face) { return picked.contains(face); });
        viewport->SelectFaces(faces);
      },
      facesWhy);
  menu->addSeparator();

  QAction* preferences = menu->addAction(QStringLiteral("Preferences..."));
  HandId(preferences, QStringLiteral("edit.settings"));
  preferences->setShortcuts(QKeySequence::Preferences);
  connect(preferences, &QAction::triggered, this, [this] { window.OpenPreferencesWindow(); });
  QAction* settings = menu->addAction(QStringLiteral("Command Settings..."));
  HandId(settings, QStringLiteral("edit.command-settings"));
  connect(settings, &QAction::triggered, this, [this] { window.OpenSettingsWindow(QString(), QString()); });

  // Connected before the menu bar's own refresh, so Undo and Redo are labelled first.
  connect(menu, &QMenu::aboutToShow, this, [this] { window.RefreshEditMenu(); });
  window.RefreshEditMenu();
}

void EditMenuFamily::SelectNone() {
  ViewportWidget* viewport = window.Viewport();
  if (viewport && viewport->Sketching()) viewport->ClearSketchSelection();
  // Every pick goes: the faces and edges lit, as well as the part.
  if (viewport) {
    viewport->SelectFaces({});
    viewport->LightFace(-1);
  }
  window.ForgetPickedEdges();
  if (viewport) viewport->SelectPart(-1);
  // The model tree's node whose faces are lit is forgotten with its lights, so that
  // neither the next edit nor an answer still on its way lights it again.
  QString& heldNode = window.HeldNode();
  if (!heldNode.isEmpty() || (viewport && !viewport->NodeFaces().isEmpty())) {
    heldNode.clear();
    if (viewport) viewport->LightNodeFaces({});
    if (QTreeWidget* tree = window.ModelTree()) tree->clearSelection();
  }
  window.ShowOnInfoLine(QStringLiteral("nothing selected"));
}

// ---- The node commands ----

bool EditMenuFamily::EditSessionReady() const {
  const EngineSession* session = window.Session();
  return session && session->alive && !window.PartInHand().lastAnswer.isEmpty();
}

QString EditMenuFamily::WhyNoEditNode() const {
  if (!EditSessionReady()) return ToolRow::WhyNoSessionYet();
  if (window.PartInHand().nodeAddress.isEmpty())
    return QStringLiteral("no body is selected in the tree or the viewport");
  if (window.PartInHand().spec.isEmpty()) return QStringLiteral("the part session is answering the last request");
  // The part in hand always has a node to show in Properties, its first body when the
  // person chose none: Cut, Copy and Delete act on what the person chose, never on that.
  if (window.SelectionNamed().isEmpty() && SelectionModel::For(&window.Host())->Selection().isEmpty())
    return QStringLiteral("no body is selected in the tree or the viewport");
  return QString();
}

bool EditMenuFamily::CopyNode(QString& why) {
  const QString& address = window.PartInHand().nodeAddress;
  const QJsonObject node = NodeAt(window.PartInHand().spec, address);
  if (node.isEmpty()) {
    why = QStringLiteral("Feature %1 not found.").arg(address);
    return false;
  }
  QGuiApplication::clipboard()->setText(
      QString::fromUtf8(QJsonDocument(node).toJson(QJsonDocument::Compact)));
  window.ShowOnInfoLine(
      QStringLiteral("copied  %1 at %2").arg(node.value(QStringLiteral("kind")).toString(), address));
  return true;
}

bool EditMenuFamily::PasteNode(QString& why) {
  const QJsonObject node = EditNodeOnClipboard();
  if (node.isEmpty()) {
    why = QStringLiteral("Clipboard has no body.");
    return false;
  }
  if (const EngineSession* session = window.Session(); !session || !session->alive) {
    why = ToolRow::WhyNoSessionYet();
    return false;
  }
  window.AskPartAdd(node);
  return true;
}

bool EditMenuFamily::DeleteNode(QString& why) {
  // 1. The addresses: the tree's chosen rows when it has two or more, else the one
  // chosen node.
  QStringList addresses;
  if (auto* tree = qobject_cast<OutlinerPanel*>(window.ModelTree()); tree && tree->ChosenAddresses().size() >= 2)
    addresses = tree->ChosenAddresses();
  else
    addresses << window.PartInHand().nodeAddress;
  // 2. Shallower first; equal depths keep the order they were chosen in.
  std::stable_sort(addresses.begin(), addresses.end(),
                   [](const QString& a, const QString& b) { return EditNodeDepth(a) < EditNodeDepth(b); });
  // 3. The nodes as they stand before anything changes.
  QList<QJsonObject> nodes;
  for (const QString& address : addresses) nodes << NodeAt(window.PartInHand().spec, address);

  // 4. Each node is found from where it was chosen, its address carried through the
  // earlier deletions of the run, not from the root: an equal twin elsewhere in the
  // tree is never taken for it.
  const bool single = addresses.size() == 1;
  QJsonObject working = window.PartInHand().spec;
  QList<EditNodeShift> shifts;
  int deleted = 0;
  qsizetype deletedIndex = -1;
  why.clear();
  for (qsizetype i = 0; i < addresses.size(); ++i) {
    const QJsonObject& node = nodes.at(i);
    const QString carried = node.isEmpty() ? QString() : EditNodeCarried(addresses.at(i), shifts);
    const QString at = carried.isEmpty() ? QString() : FindNodeAddress(working, node, carried);
    if (at.isEmpty()) {
      if (single) {
        why = QStringLiteral("Feature %1 not found.").arg(addresses.at(i));
        return false;
      }
      continue;
    }
    const QStringList pieces = at.split(QLatin1Char('.'), Qt::KeepEmptyParts);
    const QString last = pieces.size() >= 2 ? pieces.last() : QString();
    const QString parentAt = at.left(at.lastIndexOf(QLatin1Char('.')));
    const QJsonObject parent = pieces.size() >= 2 ? NodeAt(working, parentAt) : QJsonObject();
    const QString kind = node.value(QStringLiteral("kind")).toString();
    if (node.value(QStringLiteral("of")).isObject()) {
      // A feature goes, and the shape it was applied to takes its place.
      working = ReplacedAtPath(working, pieces, 0, node.value(QStringLiteral("of")).toObject());
      shifts << EditNodeShift{at + QStringLiteral(".of"), at, at};
    } else if (last == QLatin1String("a") || last == QLatin1String("b")) {
      const QString other = last == QLatin1String("a") ? QStringLiteral("b") : QStringLiteral("a");
      const QJsonObject stays = parent.value(other).toObject();
      if (stays.isEmpty()) {
        why = QStringLiteral("the %1 at %2 has no second shape to stand in its place")
                  .arg(parent.value(QStringLiteral("kind")).toString(), parentAt);
        return false;
      }
      working = ReplacedAtPath(working, parentAt.split(QLatin1Char('.'), Qt::KeepEmptyParts), 0, stays);
      shifts << EditNodeShift{parentAt + QLatin1Char('.') + other, parentAt, parentAt};
    } else if (last == QLatin1String("of")) {
      why = QStringLiteral("%1 at %2 depends on this shape. Delete the %1 first.")
                .arg(parent.value(QStringLiteral("kind")).toString(), parentAt);
      return false;
    } else {
      why = QStringLiteral("%1 at %2 is the whole part and cannot be removed.").arg(kind, at);
      return false;
    }
    ++deleted;
    deletedIndex = i;
  }
  // 5.
  if (deleted == 0) {
    if (why.isEmpty()) why = QStringLiteral("Select a node of the part first.");
    return false;
  }
  // 6. One step, under one title, however many nodes went.
  if (deleted == 1) {
    const QString kind = nodes.at(deletedIndex).value(QStringLiteral("kind")).toString();
    window.HandStepTitle() = QStringLiteral("Delete %1").arg(kind);
    window.ShowOnInfoLine(QStringLiteral("deleting  %1 at %2").arg(kind, addresses.at(deletedIndex)));
  } else {
    window.HandStepTitle() = QStringLiteral("Delete %1 items").arg(deleted);
    window.ShowOnInfoLine(QStringLiteral("deleting  %1 items").arg(deleted));
  }
  // 7.
  window.AskPartLoad(working);
  return true;
}
