// The docks' side of the window: the model tree's eye column and its Space key, the
// Properties' edits and the rows they follow, and the panels tabbed into the tree column.
#include "window/docks/DocksFamily.h"

#include "assist/MacroRecorder.h"
#include "common/Figures.h"
#include "engine/EngineSession.h"
#include "project/OutlinerPanel.h"
#include "viewport/ViewportWidget.h"
#include "window/docks/DocksContext.h"
#include "partfacts/PropertyLabels.h"
#include "window/part/SelectionModel.h"
#include "window/docks/SidebarTools.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QColor>
#include <QDockWidget>
#include <QJsonObject>
#include <QMainWindow>
#include <QShortcut>
#include <QTimer>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <algorithm>

DocksFamily::DocksFamily(DocksContext& window) : window(window) {}

bool DocksFamily::KeyMatchesPart(const QString& key, const QString& name) {
  if (key == QLatin1String("*")) return true;
  // Compared in place: the eye column asks this for every row against every part.
  if (!name.startsWith(key)) return false;
  return name.size() == key.size() || name.at(key.size()) == QLatin1Char('/');
}

int DocksFamily::VisibilityOf(const QString& key) const {
  const ViewportWidget* viewport = window.Viewport();
  if (key.isEmpty() || !viewport) return -1;
  int hidden = 0;
  int shown = 0;
  const std::vector<ViewportPart>& parts = viewport->Parts();
  if (!eyeIndex.empty() && key != QLatin1String("*")) {
    // The names that begin with the key stand together in the index.
    auto it = std::lower_bound(
        eyeIndex.begin(), eyeIndex.end(), key,
        [](const std::pair<QString, int>& entry, const QString& k) { return entry.first < k; });
    for (; it != eyeIndex.end() && it->first.startsWith(key); ++it) {
      if (!KeyMatchesPart(key, it->first)) continue;
      if (parts[size_t(it->second)].hidden) {
        ++hidden;
      } else {
        ++shown;
      }
    }
  } else {
    for (const ViewportPart& part : parts) {
      if (!KeyMatchesPart(key, part.name)) continue;
      if (part.hidden) {
        ++hidden;
      } else {
        ++shown;
      }
    }
  }
  if (hidden > 0 && shown > 0) return 2;
  if (shown > 0) return 1;
  if (hidden > 0) return 0;
  return -1;
}

void DocksFamily::SetHidden(const QString& key, bool hidden) {
  ViewportWidget* viewport = window.Viewport();
  if (key.isEmpty() || !viewport) return;
  // The tree itself asked: the viewport must not announce these changes back to it.
  const bool wasBlocked = viewport->blockSignals(true);
  const int count = static_cast<int>(viewport->Parts().size());
  for (int i = 0; i < count; ++i) {
    if (KeyMatchesPart(key, viewport->Parts()[size_t(i)].name)) viewport->SetPartHidden(i, hidden);
  }
  viewport->blockSignals(wasBlocked);
}

void DocksFamily::ToggleVisibility() {
  ViewportWidget* viewport = window.Viewport();
  QTreeWidget* tree = window.ModelTree();
  QTreeWidgetItem* current = tree ? tree->currentItem() : nullptr;
  // The model tree's row names what it shows by its visibility key.
  const QString key = current && visibilityKeyOf ? visibilityKeyOf(current) : QString();
  const int state = VisibilityOf(key);
  if (!key.isEmpty() && state >= 0) {
    SetHidden(key, state != 0);
    RefreshEyesNow();
    SayKeyHid(current->text(0), state != 0);
    return;
  }
  if (viewport && viewport->SelectedPart() >= 0) {
    const int index = viewport->SelectedPart();
    const bool hidden = !viewport->PartHidden(index);
    viewport->SetPartHidden(index, hidden);
    SayKeyHid(viewport->Parts()[size_t(index)].name, hidden);
  }
}

void DocksFamily::SayKeyHid(const QString& name, bool hidden) {
  // Space is pressed by mistake too, typing into the view in place of a box: the part
  // gone from the view must say which key took it and how it comes back.
  window.HoldOnInfoLine(hidden ? QStringLiteral("%1 hidden by the Space key; View > Show All brings it back").arg(name)
                               : QStringLiteral("%1 shown by the Space key").arg(name));
}

void DocksFamily::ScheduleEyeRefresh() {
  QTreeWidget* tree = window.ModelTree();
  if (!tree || tree->property("visibilityPending").toBool()) return;
  tree->setProperty("visibilityPending", true);
  QTimer::singleShot(0, tree, [this, tree] {
    tree->setProperty("visibilityPending", false);
    RefreshEyesNow();
  });
}

void DocksFamily::RefreshEyesNow() {
  if (!refreshEyes) return;
  eyeIndex.clear();
  if (const ViewportWidget* viewport = window.Viewport()) {
    const std::vector<ViewportPart>& parts = viewport->Parts();
    eyeIndex.reserve(parts.size());
    for (size_t i = 0; i < parts.size(); ++i) eyeIndex.emplace_back(parts[i].name, int(i));
    std::sort(eyeIndex.begin(), eyeIndex.end());
  }
  refreshEyes();
  eyeIndex.clear();
}

void DocksFamily::ScheduleDetailsHead() {
  if (detailsHeadPending || window.DetailsHeadRunning()) return;
  detailsHeadPending = true;
  QTimer::singleShot(0, this, [this] {
    detailsHeadPending = false;
    window.NoteDetailsHead();
    ChooseTheEnteredFieldAgain();
  });
}

// A figure entered rewrites the part, and its answer writes the Properties anew: the row
// typed in went with the old rows, and the keys typed next went to the tree under no row.
// The row of the same field is the current one again, its box closed on the figure taken,
// while the keyboard stayed with the Properties.
void DocksFamily::ChooseTheEnteredFieldAgain() {
  QTreeWidget* tree = window.PropertiesTree();
  if (enteredField.isEmpty() || !tree) return;
  const QWidget* focused = QApplication::focusWidget();
  if (!focused || (focused != tree && !tree->isAncestorOf(focused))) {
    enteredField.clear();
    return;
  }
  // An editor still open is the box itself, not yet closed after Enter.
  if (focused != tree && focused != tree->viewport()) return;
  QTreeWidgetItem* found = nullptr;
  for (QTreeWidgetItemIterator each(tree); *each && !found; ++each)
    if (((*each)->flags() & Qt::ItemIsEditable) && (*each)->data(1, PropertyFieldRole).toString() == enteredField)
      found = *each;
  if (!found) return;
  enteredField.clear();
  tree->setCurrentItem(found, 1);
}

// A value is drawn in a framed box, which reads as a field: a first click that only
// chose the row left the keys with the tree, where Select All and Delete went on to the
// part. A heading is drawn as a fold, and only its small arrow opened it.
void DocksFamily::DetailsClicked(QTreeWidgetItem* item, int column) {
  if (!item) return;
  QTreeWidget* tree = item->treeWidget();
  if (!tree) return;
  if (item->data(0, PropertyHeadingRole).toBool()) {
    if (item->childCount() > 0) item->setExpanded(!item->isExpanded());
    return;
  }
  if (column != 1 || !(item->flags() & Qt::ItemIsEditable)) return;
  tree->setCurrentItem(item, 1);
  tree->editItem(item, 1);
}

void DocksFamily::DetailsItemChanged(QTreeWidgetItem* item, int column) {
  if (window.FillingDetails() || column != 1 || !item) return;
  if (MacroRecorder* recorder = window.Recorder())
    recorder->Note(QJsonObject{{QStringLiteral("op"), QStringLiteral("type")},
                               {QStringLiteral("id"), QStringLiteral("properties.rows")},
                               {QStringLiteral("row"), item->text(0)},
                               {QStringLiteral("text"), item->text(1)}});
  QString reason;
  const bool radius = item->data(1, PropertyRadiusRole).toBool();
  const QString field = radius ? QStringLiteral("radiusMm") : item->data(1, PropertyFieldRole).toString();
  if (field.isEmpty()) return;
  if (const QWidget* focused = QApplication::focusWidget(); focused && item->treeWidget() &&
                                                            item->treeWidget()->isAncestorOf(focused))
    enteredField = item->data(1, PropertyFieldRole).toString();
  const QVariant shownIn = item->data(1, PropertyLengthRole);
  QString typed;
  if (!PropertyTypedValue(field, item->text(1), shownIn.isValid() ? shownIn.toInt() : int(Figures::Now().system),
                          typed, reason)) {
    // Refused as a feature form refuses a figure: the row's label, then the reader's sentence.
    window.SayEngine(QStringLiteral("%1  %2").arg(item->text(0), reason), true);
    // The row shows the figure it held again, once the tree is done with the edit.
    QTimer::singleShot(0, this, [this] { window.ShowHandInPanels(); });
    return;
  }
  if (radius) {
    if (!window.SetRoundingRadius(typed, reason)) window.SayEngine(reason, true);
    return;
  }
  if (!window.SetPartField(field, typed, reason)) window.TookHandRefusal(reason);
}

void DocksFamily::WireModelTree(QTreeWidget* tree) {
  if (!tree) return;
  window.SetModelTree(tree);
  connect(tree->model(), &QAbstractItemModel::rowsInserted, this, [this] { ScheduleEyeRefresh(); });
  auto* space = new QShortcut(QKeySequence(Qt::Key_Space), tree);
  space->setContext(Qt::WidgetWithChildrenShortcut);
  connect(space, &QShortcut::activated, this, &DocksFamily::ToggleVisibility);
  connect(tree, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* current) {
    if (!current) {
      window.NoteSubject(QString(), QString());
      return;
    }
    window.NoteSubject(current->text(0), QStringLiteral("the outliner"));
    // A part or body row chooses that body in the window's selection.
    if (auto* panel = qobject_cast<OutlinerPanel*>(window.ModelTree())) {
      const QString kind = panel->ChosenRow().kind;
      if (kind == QLatin1String("part") || kind == QLatin1String("body")) {
        SelectionModel::For(&window.Host())
            ->Apply(SelectionRef::Body(current->text(0)), SelectionModel::Pick::Replace);
      }
    }
    // The Properties follow on the next turn, once the tree has settled its choice.
    QTimer::singleShot(0, this, [this] { ShowPlacementDetails(); });
  });
  // A person who clicks a part or body row chooses the whole of it: the face or edge
  // picked before goes out, so that what the status bar, the tool row and a reopened
  // project read is the part, and never a face still lit from before the click.
  connect(tree, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
    auto* panel = qobject_cast<OutlinerPanel*>(window.ModelTree());
    if (!item || !panel || item != panel->currentItem()) return;
    const QString kind = panel->ChosenRow().kind;
    if (kind != QLatin1String("part") && kind != QLatin1String("body")) return;
    TookWholeBodyChosen(item->text(0));
  });
}

void DocksFamily::TookWholeBodyChosen(const QString& name) {
  ViewportWidget* viewport = window.Viewport();
  if (!viewport) return;
  if (viewport->PickedFaces().isEmpty() && viewport->LitEdge() < 1) return;
  viewport->LightFace(-1);
  viewport->LightFaceAlso(-1);
  window.ForgetEdgePick();
  SelectionModel::For(&window.Host())->Apply(SelectionRef::Body(name), SelectionModel::Pick::Replace);
  QString& lastMessage = window.LastMessage();
  if (!faceSentence.isEmpty() && lastMessage.startsWith(faceSentence)) lastMessage.clear();
  faceSaid = -1;
  faceSentence.clear();
  facesSaid.clear();
  window.ShowHandInPanels();
  window.NoteToolRow();
  window.RefreshStatus();
}

bool DocksFamily::ShowPlacementDetailsFor(const ModelRow& row, const QString& folder) {
  QTreeWidget* tree = window.PropertiesTree();
  if (!tree || row.facts.isEmpty()) return false;
  const bool subAssembly = row.kind == QLatin1String("assembly");
  const QList<QString> lines =
      PlacementPropertyRows(row.facts, folder, row.source, row.placedAs, subAssembly);
  window.FillingDetails() = true;
  tree->clear();
  auto* head = new QTreeWidgetItem(
      QStringList{subAssembly ? QStringLiteral("Sub-assembly") : QStringLiteral("Part"), row.name});
  head->setForeground(0, QColor(0xc8, 0xc8, 0xc8));
  head->setFlags(Qt::ItemIsEnabled);
  tree->addTopLevelItem(head);
  for (const QString& line : lines) {
    const qsizetype tab = line.indexOf(QLatin1Char('\t'));
    const QString name = tab < 0 ? line : line.left(tab);
    const QString value = tab < 0 ? QString() : line.mid(tab + 1);
    auto* item = new QTreeWidgetItem(QStringList{name, value});
    item->setToolTip(0, name);
    item->setToolTip(1, value);
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    tree->addTopLevelItem(item);
  }
  window.FillingDetails() = false;
  return true;
}

bool DocksFamily::ShowPlacementDetails() {
  auto* panel = qobject_cast<OutlinerPanel*>(window.ModelTree());
  if (!panel) return false;
  return ShowPlacementDetailsFor(panel->ChosenRow(), panel->recordFolder);
}

void DocksFamily::DetailsFollowSelection() {
  // Only a change between a feature and the part is worth refilling the Properties for.
  EngineSession* session = window.Session();
  if (!session || !session->alive) return;
  if (window.PropertiesShowFeature() != window.DetailsShowFeature()) window.ShowHandDetails();
}

void DocksFamily::TabIntoTreeColumn(QDockWidget* dock) {
  if (!dock) return;
  QMainWindow& host = window.Host();
  auto* tree = host.findChild<QDockWidget*>(QStringLiteral("OutlinerDock"));
  if (tree && tree != dock && tree->isVisible() && host.dockWidgetArea(tree) == Qt::LeftDockWidgetArea)
    host.tabifyDockWidget(tree, dock);
  dock->show();
  dock->raise();
  // The dock takes four fifths of the column from the panels that stand below it there,
  // the Properties or the Media panel as a workspace has them, so that its rows are not
  // cut down to a strip above its own footer.
  if (host.dockWidgetArea(dock) != Qt::LeftDockWidgetArea || dock->isFloating()) return;
  const QList<QDockWidget*> tabbed = host.tabifiedDockWidgets(dock);
  QList<QDockWidget*> below;
  for (QDockWidget* other : host.findChildren<QDockWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
    if (other == dock || tabbed.contains(other) || !other->isVisible() || other->isFloating()) continue;
    // Of panels tabbed together, only the one in front is seen, and it stands for them.
    if (host.dockWidgetArea(other) == Qt::LeftDockWidgetArea && !other->visibleRegion().isEmpty()) below << other;
  }
  if (below.isEmpty()) return;
  const int h = host.height();
  QList<QDockWidget*> docks{dock};
  QList<int> heights{h * 4 / 5};
  for (QDockWidget* other : std::as_const(below)) {
    docks << other;
    heights << h / 5 / int(below.size());
  }
  host.resizeDocks(docks, heights, Qt::Vertical);
}

QString DocksFamily::ConnectionLine(int sessions) {
  if (sessions <= 0) return {};
  return QStringLiteral("Connected model: %1 %2")
      .arg(QString::number(sessions), sessions == 1 ? QStringLiteral("session") : QStringLiteral("sessions"));
}

QString DocksFamily::ActorWhile(bool acting, const QString& handActor) {
  if (!acting) return QStringLiteral("person");
  return handActor == QLatin1String("plan") ? QStringLiteral("plan") : QStringLiteral("model");
}
