#include <functional>

#include "common/LayoutStore.h"
#include "KeskTest.h"
#include "BodiesTestKit.h"
#include "ResultsTestKit.h"
#include "DocumentsTestKit.h"
#include "DirectTestKit.h"
#include "DocumentsTestKit.h"
#include "SketchTestKit.h"

#include "commands/ToolRow.h"
#include "forms/ExtrudeDialog.h"
#include "common/Figures.h"
#include "common/Preferences.h"
#include "engine/Engine.h"
#include "engine/EngineInternal.h"
#include "studies/StudyPanel.h"
#include "studies/StudySetup.h"
#include "studies/StudySheet.h"
#include "studies/StudyStepsHead.h"
#include "render/WholeRowsScroll.h"
#include "window/workbenches/ResultPanelFamily.h"
#include "studies/ResultPanel.h"
#include "studies/ThermalPanel.h"
#include "studies/StudyStepsView.h"
#include "viewport/ViewportWidget.h"
#include "window/menus/MenuBarFamily.h"
#include "window/MainWindow.h"
#include "window/docks/PagesFamily.h"
#include "window/chrome/ToolRowsFamily.h"
#include "window/chrome/ReadoutsFamily.h"
#include "window/workbenches/StudyFamily.h"
#include "window/workbenches/CamFamily.h"
#include "cam/CamWorkspace.h"
#include "window/chrome/VoiceFamily.h"
#include "window/documents/SamplesFamily.h"
#include "window/documents/DocumentsFamily.h"
#include "window/documents/ExportFamily.h"
#include "common/Samples.h"
#include "engine/EngineSession.h"
#include "help/ManualDock.h"
#include "help/Manual.h"
#include "window/modelling/SketchFamily.h"
#include "window/part/TasksFamily.h"
#include "window/part/PartSessionFamily.h"
#include "window/Workspaces.h"
#include "window/docks/PanelsFamily.h"
#include "common/ElidedCombo.h"
#include "window/chrome/WorkspacesFamily.h"

#include <QAbstractButton>
#include <QDockWidget>
#include <QDoubleSpinBox>
#include <QJsonArray>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScreen>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QScrollBar>
#include <QStyle>
#include <QAbstractSpinBox>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTabBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>

#include <algorithm>
#include <climits>
#include <memory>

#include <signal.h>

namespace {

// Why the window does not fit its screen's available area, empty when it does: its
// least size, its frame and its status bar must all lie inside.
QString ScreenFitFault(MainWindow& window) {
  const QRect available = window.screen()->availableGeometry();
  // A window manager's title bar takes its share of the screen too: on a screen without
  // one, room is kept for it.
  const int frameHeight = std::max(window.frameGeometry().height() - window.geometry().height(), 40);
  const int frameWidth = window.frameGeometry().width() - window.geometry().width();
  const QSize least = window.minimumSizeHint();
  if (least.height() + frameHeight > available.height() || least.width() + frameWidth > available.width())
    return QStringLiteral("least size %1 by %2").arg(least.width()).arg(least.height());
  if (!available.contains(window.frameGeometry()))
    return QStringLiteral("frame %1 by %2 at %3, %4")
        .arg(window.frameGeometry().width())
        .arg(window.frameGeometry().height())
        .arg(window.frameGeometry().left())
        .arg(window.frameGeometry().top());
  QStatusBar* bar = window.statusBar();
  const QRect barOnScreen(bar->mapToGlobal(QPoint(0, 0)), bar->size());
  if (!bar->isVisible() || !available.contains(barOnScreen)) return QStringLiteral("status bar off the screen");
  return QString();
}

// Why a dock in front does not show its buttons whole on the screen, empty when it
// does. A button inside a scroll area may lie out of sight, as long as the area itself
// is on the screen: the person scrolls to it.
QString ScreenFitDockFault(MainWindow& window, QDockWidget* dock, const QStringList& others) {
  const QRect available = window.screen()->availableGeometry();
  auto onScreen = [&](const QWidget* widget) {
    const QRect shown(widget->mapToGlobal(QPoint(0, 0)), widget->size());
    const QRect inDock(widget->mapTo(dock, QPoint(0, 0)), widget->size());
    return available.contains(shown) && dock->rect().contains(inDock);
  };
  auto scrolled = [dock](const QWidget* widget) {
    for (QWidget* up = widget->parentWidget(); up && up != dock; up = up->parentWidget())
      if (qobject_cast<QScrollArea*>(up)) return true;
    return false;
  };
  for (QScrollArea* area : dock->findChildren<QScrollArea*>()) {
    if (!area->isVisibleTo(dock) || scrolled(area) || onScreen(area->viewport())) continue;
    return QStringLiteral("%1: the rows it scrolls reach off the screen").arg(dock->windowTitle());
  }
  for (QAbstractButton* button : dock->findChildren<QAbstractButton*>()) {
    if (!button->isVisibleTo(dock) || others.contains(KeskTest::HandIdOf(button))) continue;
    if (scrolled(button) || onScreen(button)) continue;
    const QPoint at = button->mapToGlobal(QPoint(0, 0));
    return QStringLiteral("%1: \"%2\" (%3) at %4, %5 to %6, %7")
        .arg(dock->windowTitle(), button->text(), KeskTest::HandIdOf(button), QString::number(at.x()),
             QString::number(at.y()), QString::number(at.x() + button->width()), QString::number(at.y() + button->height()));
  }
  return QString();
}

// Why the tool row's faces do not read as whole words, empty when they do: a face lies
// over another, over the overflow button or past its panel's edge, or is narrower than
// its label.
QString ToolRowWordsFault(MainWindow& window) {
  ToolRow* row = window.toolRows().toolRow;
  QList<std::pair<QString, QRect>> placed;
  if (row->Overflowing())
    placed.append({QStringLiteral("the overflow button"),
                   QRect(row->MoreButton()->mapTo(row, QPoint(0, 0)), row->MoreButton()->size())});
  for (const ToolRowButton& entry : row->buttons) {
    if (!entry.button || !entry.button->isVisibleTo(row)) continue;
    const QRect at(entry.box->mapTo(row, QPoint(0, 0)), entry.box->size());
    if (entry.panel >= 0) {
      const QWidget* panel = row->panels[entry.panel].widget;
      if (!QRect(panel->mapTo(row, QPoint(0, 0)), panel->size()).contains(at))
        return QStringLiteral("%1 reaches past its panel's edge").arg(entry.label);
    }
    for (const auto& [label, other] : std::as_const(placed))
      if (other.intersects(at)) return QStringLiteral("%1 lies over %2").arg(entry.label, label);
    placed.append({entry.label, at});
    if (entry.button->toolButtonStyle() != Qt::ToolButtonIconOnly &&
        entry.button->width() < QFontMetrics(entry.button->font()).horizontalAdvance(entry.label))
      return QStringLiteral("%1 is cut to %2 pixels").arg(entry.label).arg(entry.button->width());
  }
  return QString();
}

// Why the tool row does not show all of itself, empty when it does: a face waits behind
// the overflow button, does not read as a whole word, or is shown by its glyph alone
// without its label in its tooltip, or, where the screen is wide, is shown without its
// label at all.
QString ToolRowFault(MainWindow& window, bool labelsAll) {
  ToolRow* row = window.toolRows().toolRow;
  if (row->Overflowing())
    return QStringLiteral("the row is %1 wide and wants %2").arg(row->width()).arg(row->sizeHint().width());
  if (const QString words = ToolRowWordsFault(window); !words.isEmpty()) return words;
  for (const ToolRowButton& entry : row->buttons) {
    if (!entry.button || !entry.button->isVisibleTo(row)) continue;
    if (entry.button->text() != entry.label) return QStringLiteral("%1 reads %2").arg(entry.label, entry.button->text());
    if (entry.button->toolButtonStyle() != Qt::ToolButtonIconOnly) continue;
    if (labelsAll) return QStringLiteral("%1 without its label").arg(entry.label);
    if (!entry.button->toolTip().startsWith(entry.label))
      return QStringLiteral("%1 without its label, its tooltip \"%2\"").arg(entry.label, entry.button->toolTip());
  }
  return QString();
}

// The Window menu's panel entries as it shows them: those between its first two separators.
QList<QAction*> ScreenFitPanelEntries(MainWindow& window) {
  emit window.bar().windowMenu->aboutToShow();
  QList<QAction*> entries;
  int separators = 0;
  for (QAction* action : window.bar().windowMenu->actions()) {
    if (action->isSeparator()) {
      if (++separators == 2) break;
      continue;
    }
    if (separators == 1) entries << action;
  }
  return entries;
}

QStringList ScreenFitTexts(const QList<QAction*>& actions) {
  QStringList texts;
  for (const QAction* action : actions) texts << action->text();
  return texts;
}

bool ScreenFitShown(MainWindow& window) {
  window.show();
  if (!QTest::qWaitForWindowExposed(&window)) return false;
  window.FitToScreen();
  window.pages().ShowViewportPage();
  QCoreApplication::processEvents();
  return true;
}

// The con-rod sample opened from its tile on Home, run, and its answer read into the
// Results dock.
bool ScreenFitConRodAnswered(MainWindow& window, QString& why) {
  const auto failed = [&window, &why](const QString& step) {
    why = QStringLiteral("%1; the window said last: %2").arg(step, window.lastMessage);
    return false;
  };
  auto* home = qobject_cast<QScrollArea*>(window.centreStack->widget(0));
  auto* tile = home ? KeskTest::WithHandId<QToolButton>(home, "start.sample-con-rod") : nullptr;
  if (!tile) return failed(QStringLiteral("no con-rod tile on the start page"));
  tile->click();
  if (!QTest::qWaitFor(
          [&window] {
            return window.study().studyPanel && window.study().studyPanel->Measured() &&
                   window.study().studyPanel->FacesOf("load").size() == 1;
          },
          60000))
    return failed(QStringLiteral("the rod's study did not take its load face"));
  QString notRun;
  if (!DocumentsTestKit::RunSampleToItsEnd(window, "con-rod", notRun)) return failed(notRun);
  window.samples().ReadSampleAnswer("con-rod");
  if (!QTest::qWaitFor([&window] { return window.resultsDock->isVisible(); }, 20000))
    return failed(QStringLiteral("the rod's answer did not show the Results dock"));
  return true;
}

// A panel whose rows need most of the screen's height.
QDockWidget* ScreenFitTallDock(MainWindow& window, const QString& name, int height) {
  auto* dock = new QDockWidget(name, &window);
  dock->setObjectName(name);
  auto* rows = new QWidget(dock);
  rows->setMinimumSize(200, height);
  dock->setWidget(rows);
  window.addDockWidget(Qt::LeftDockWidgetArea, dock);
  dock->hide();
  return dock;
}

// A person drags down the separator over a dock in the left column, under the model tree
// or the page in front of its tabs, until the dock is the given height or its least; the
// column keeps the split the hand makes. The window moves a separator on its next turn.
bool ScreenFitDragDockTo(MainWindow& window, QDockWidget* dock, int height) {
  QDockWidget* above = nullptr;
  const auto findAbove = [&] {
    for (QDockWidget* each : window.findChildren<QDockWidget*>())
      if (each != dock && each->isVisible() && !each->visibleRegion().isEmpty() && each->x() == dock->x() &&
          each->geometry().bottom() < dock->y() && (!above || each->y() > above->y()))
        above = each;
    return above != nullptr;
  };
  if (!QTest::qWaitFor(findAbove, 5000)) return false;
  const QPoint grip(dock->x() + dock->width() / 2, (above->geometry().bottom() + dock->y()) / 2);
  const QPoint dropped = grip + QPoint(0, dock->height() - height);
  QTest::mousePress(&window, Qt::LeftButton, {}, grip);
  QTest::mouseMove(&window, (grip + dropped) / 2);
  QTest::qWait(50);
  QTest::mouseMove(&window, dropped);
  (void)QTest::qWaitFor([&] { return dock->height() <= std::max(height, dock->minimumSizeHint().height()) + 4; }, 5000);
  QTest::mouseRelease(&window, Qt::LeftButton, {}, dropped);
  return true;
}

// The open part solved on Simulation: its first face held, 200 N on its second, steel.
void ScreenFitSolve(MainWindow& window) {
  window.workspacesSide().workspaces->SwitchTo("Strength");
  QSignalSpy settled(window.study().studyPanel, &StudyPanel::Settled);
  window.study().studyPanel->AskTheMaterialLibrary();
  QTRY_VERIFY_WITH_TIMEOUT(window.study().studyPanel->LibraryAnswered(), 60000);
  QTRY_VERIFY_WITH_TIMEOUT(!window.openPath.isEmpty() && !window.subshapes.isEmpty(), 60000);
  QString why;
  QVERIFY2(window.study().studyPanel->SetBodyMaterial("Solid1", "Steel-S235", why), qPrintable(why));
  QString held, loaded;
  for (const PartSubshape& each : window.subshapes) {
    if (each.kind != "face") continue;
    if (each.index == 1) held = each.token;
    if (each.index == 2) loaded = each.token;
  }
  QVERIFY2(window.study().studyPanel->SetForceValue(200, 6, false, why), qPrintable(why));
  QVERIFY2(window.study().studyPanel->TakeFace("restraint", held, "Face1", {0, 0, 0}, why), qPrintable(why));
  QVERIFY2(window.study().studyPanel->TakeFace("load", loaded, "Face2", {0, 0, 0}, why), qPrintable(why));
  QPushButton* solve = nullptr;
  for (QPushButton* each : window.findChildren<QPushButton*>())
    if (KeskTest::HandIdOf(each) == "study.run") solve = each;
  QVERIFY(solve);
  QTRY_VERIFY2_WITH_TIMEOUT(solve->isEnabled(), qPrintable(solve->parentWidget()->toolTip()), 60000);
  solve->click();
  QTRY_VERIFY_WITH_TIMEOUT(!settled.isEmpty(), 120000);
}

// A steel plate open with its Properties in front; then its rows read one by one: each row whose label
// or value takes a second line where one would do, and the material box when it does not
// show its card whole on one line. Empty when every row reads on one line.
bool PropertiesOfAPlateShown(MainWindow& window, const QTemporaryDir& folder) {
  if (!ScreenFitShown(window) ||
      !BodiesKit::OpenPart(window, folder,
                           QJsonObject{{"name", "plate"},
                                       {"material", "std:S235JR"},
                                       {"solid", QJsonObject{{"kind", "box"}, {"sizeMm", QJsonArray{60, 40, 8}}}}}))
    return false;
  window.panels().ShowHandDetails();
  window.detailsDock->show();
  window.detailsDock->raise();
  KeskTest::SettleLayout(window);
  return true;
}
QString PropertiesOnOneLineFault(MainWindow& window) {
  QTreeWidget* tree = window.details;
  const auto* material = tree ? tree->findChild<ElidedCombo*>(QStringLiteral("PropertiesMaterial")) : nullptr;
  if (!material || !material->isVisible()) return QStringLiteral("no material box in sight");
  QStringList faults;
  // A row of one line is as high as the lowest row with no box in it; a second line adds
  // the better part of a line's height.
  int oneLine = 0;
  for (QTreeWidgetItemIterator each(tree, QTreeWidgetItemIterator::NotHidden); *each; ++each)
    if (const QRect row = tree->visualItemRect(*each); row.isValid() && !tree->itemWidget(*each, 1))
      oneLine = oneLine == 0 ? row.height() : std::min(oneLine, row.height());
  oneLine += tree->fontMetrics().lineSpacing() / 2;
  for (QTreeWidgetItemIterator each(tree, QTreeWidgetItemIterator::NotHidden); *each; ++each) {
    QTreeWidgetItem* item = *each;
    const QRect row = tree->visualItemRect(item);
    if (!row.isValid() || tree->itemWidget(item, 1)) continue;
    if (row.height() > oneLine)
      faults << QStringLiteral("%1 | %2 is %3 px high").arg(item->text(0), item->text(1)).arg(row.height());
  }
  if (!material->ShownLines().isEmpty() || material->ShownText() != material->currentText())
    faults << QStringLiteral("the material shows %1 of %2")
                  .arg(material->ShownLines().isEmpty() ? material->ShownText() : material->ShownLines().join(" / "),
                       material->currentText());
  return faults.join(QStringLiteral("; "));
}

}  // namespace

// On a real 1920 by 1080 screen: whatever a person opens, the window keeps within it.
class MainWindowScreenFitTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { Engine::Internal::SetProgramFolder(QStringLiteral(KESK_BIN_DIR)); }

  // The Properties of a part read each row on one line: its labels, its figures and its
  // material's card, in the window as it first opens.
  void ThePropertiesReadOnOneLine() {
    QTemporaryDir folder;
    MainWindow window;
    QVERIFY(PropertiesOfAPlateShown(window, folder));
    QTRY_COMPARE_WITH_TIMEOUT(PropertiesOnOneLineFault(window), QString(), 60000);
  }

  void EveryWorkspaceFits_data() {
    QTest::addColumn<bool>("sketch");
    QTest::newRow("nothing open") << false;
    QTest::newRow("a sketch open") << true;
  }
  void EveryWorkspaceFits() {
    QFETCH(bool, sketch);
    MainWindow window;
    QVERIFY(ScreenFitShown(window));
    QVERIFY(window.workspacesSide().workspaces);
    QString why;
    if (sketch) QVERIFY2(window.sketch().NewSketch("XY", why), qPrintable(why));
    const QStringList names = window.workspacesSide().workspaces->Names();
    QVERIFY(names.contains("Thermal"));
    for (const QString& name : names) {
      window.workspacesSide().workspaces->SwitchTo(name);
      QTRY_COMPARE(ScreenFitFault(window) + " on " + name, " on " + name);
      // The whole row, every face with its label.
      if (window.toolRows().toolRow->isVisible()) QTRY_COMPARE(ToolRowFault(window, true) + " on " + name, " on " + name);
    }
  }

  // The Assistant beside a part's stress study, opened on it or open before it, gives the
  // tool row back room down to its own least width; the window keeps the width it had,
  // and a face the row still cannot label keeps its label in its tooltip.
  void TheAssistantLeavesTheStudyRowItsLabels_data() {
    QTest::addColumn<bool>("assistantFirst");
    QTest::newRow("the Assistant opened on the study") << false;
    QTest::newRow("the study opened beside the Assistant") << true;
  }
  void TheAssistantLeavesTheStudyRowItsLabels() {
    QFETCH(bool, assistantFirst);
    QTemporaryDir folder;
    MainWindow window;
    QVERIFY(ScreenFitShown(window));
    QVERIFY(BodiesKit::OpenPart(window, folder,
                                QJsonObject{{"name", "plate"},
                                            {"solid", QJsonObject{{"kind", "box"}, {"sizeMm", QJsonArray{70, 28, 15}}}}}));
    const int wide = window.width();
    QAbstractButton* assistant = nullptr;
    for (QAbstractButton* button : window.findChildren<QAbstractButton*>())
      if (button->objectName() == QLatin1String("AssistantButton")) assistant = button;
    QVERIFY(assistant);
    auto* chat = window.findChild<QDockWidget*>(QStringLiteral("AssistChatDock"));
    QVERIFY(chat);
    if (!assistantFirst) {
      window.workspacesSide().workspaces->SwitchTo("Strength");
      QTRY_COMPARE(ToolRowFault(window, true), QString());
    }
    // The window before this one may have left it open.
    if (!chat->isVisible()) assistant->click();
    QTRY_VERIFY(chat->isVisible());
    if (assistantFirst) window.workspacesSide().workspaces->SwitchTo("Strength");
    QTRY_COMPARE(ToolRowFault(window, false), QString());
    if (!ToolRowFault(window, true).isEmpty())
      QTRY_COMPARE(chat->width(), std::max(chat->minimumSizeHint().width(), chat->minimumWidth()));
    QCoreApplication::processEvents();
    QCOMPARE(window.width(), wide);
    QCOMPARE(ScreenFitFault(window), QString());
  }

  // The CAM job opened beside a part gives the part's tool row what its labels lack,
  // down to its own least width, in millimetres and in inches: no group waits behind the
  // row's overflow, every face reads as a whole word, and a face the row still cannot
  // label keeps its label in its tooltip. The window keeps its width.
  void TheCamDockLeavesThePartsRowItsLabels_data() {
    QTest::addColumn<bool>("inches");
    QTest::newRow("millimetres") << false;
    QTest::newRow("inches") << true;
  }
  void TheCamDockLeavesThePartsRowItsLabels() {
    QFETCH(bool, inches);
    const Figures::Setting before = Figures::Now();
    const auto unitsBack = qScopeGuard([before] { Figures::Now() = before; });
    if (inches) Figures::Now().system = Figures::System::Inches;
    QTemporaryDir folder;
    MainWindow window;
    QVERIFY(ScreenFitShown(window));
    QCOMPARE(window.width(), 1600);
    QVERIFY(BodiesKit::OpenPart(window, folder,
                                QJsonObject{{"name", "plate"},
                                            {"solid", QJsonObject{{"kind", "box"}, {"sizeMm", QJsonArray{60, 40, 8}}}}}));
    // None of the panels the tests before left open, the Assistant's among them, which
    // gives the row its room first.
    auto* chat = window.findChild<QDockWidget*>(QStringLiteral("AssistChatDock"));
    QVERIFY(chat);
    for (QDockWidget* open : {chat, static_cast<QDockWidget*>(window.samples().manualDock)})
      if (!open->isHidden()) open->toggleViewAction()->trigger();
    if (window.cam().camJobDock) window.cam().camJobDock->hide();
    window.workspacesSide().workspaces->SwitchTo("Model");
    QTRY_VERIFY(window.toolRows().toolRow->isVisible());
    window.cam().OpenCamJob();
    QDockWidget* dock = window.cam().camJobDock;
    QVERIFY(dock && window.cam().camWorkspace);
    QTRY_VERIFY(dock->isVisible());
    KeskTest::SettleLayout(window);
    QTRY_COMPARE(ToolRowFault(window, false), QString());
    KeskTest::SettleLayout(window);
    QCOMPARE(ToolRowFault(window, false), QString());
    const int least = std::max(dock->minimumSizeHint().width(), dock->minimumWidth());
    if (!ToolRowFault(window, true).isEmpty()) QCOMPARE(dock->width(), least);
    QVERIFY(dock->width() >= least);
    QCOMPARE(window.width(), 1600);
  }

  // Each panel of the Window menu opened in turn, from each workspace; the menu keeps
  // every entry in its place, so that a click lands on the entry it landed on before.
  void EveryPanelOpenedInTurnFits_data() {
    QTest::addColumn<QString>("workspace");
    for (const char* name : {"Model", "Strength", "Thermal", "Media", "Assist"}) QTest::newRow(name) << name;
  }
  void EveryPanelOpenedInTurnFits() {
    QFETCH(QString, workspace);
    MainWindow window;
    QVERIFY(ScreenFitShown(window));
    window.workspacesSide().workspaces->SwitchTo(workspace);
    QTRY_COMPARE(ScreenFitFault(window), QString());
    const QStringList order = ScreenFitTexts(ScreenFitPanelEntries(window));
    QStringList made;
    for (const QDockWidget* dock : window.readouts().Panels()) made << dock->windowTitle();
    QCOMPARE(order, made);
    QVERIFY(order.size() >= 17);
    for (int i = 0; i < order.size(); ++i) {
      const QList<QAction*> entries = ScreenFitPanelEntries(window);
      QCOMPARE(ScreenFitTexts(entries), order);
      QAction* entry = entries[i];
      if (entry->isChecked() || !entry->isEnabled()) continue;
      entry->trigger();
      QTRY_COMPARE(ScreenFitFault(window) + " after " + order[i], " after " + order[i]);
    }
    QCOMPARE(ScreenFitTexts(ScreenFitPanelEntries(window)), order);
  }

  // Panels too tall to stand one above the other share the column as tabs; the one
  // opened last is in front.
  void StackedTallPanelsShareTheColumn() {
    MainWindow window;
    QVERIFY(ScreenFitShown(window));
    QList<QDockWidget*> tall;
    for (const char* name : {"TallOne", "TallTwo", "TallThree"}) tall << ScreenFitTallDock(window, name, 420);
    for (QDockWidget* dock : tall) {
      dock->show();
      QTRY_COMPARE(ScreenFitFault(window) + " after " + dock->objectName(), " after " + dock->objectName());
    }
    QCOMPARE(window.dockWidgetArea(tall.last()), Qt::LeftDockWidgetArea);
    QVERIFY(!window.tabifiedDockWidgets(tall.last()).isEmpty());
    QTRY_VERIFY(tall.last()->visibleRegion().boundingRect().height() >= 420);
    // A panel that has room stays where it was put.
    MainWindow roomy;
    QVERIFY(ScreenFitShown(roomy));
    QDockWidget* small = ScreenFitTallDock(roomy, "Small", 120);
    small->show();
    QCoreApplication::processEvents();
    QCOMPARE(ScreenFitFault(roomy), QString());
    QVERIFY(roomy.tabifiedDockWidgets(small).isEmpty());
  }

  // A panel whose least height rises for a moment, as the manual's does while its dock is
  // too narrow for its two halves side by side, grows the window past the screen; once
  // the panel's least falls back, the window comes back inside the screen.
  void APanelTallForAMomentLeavesTheWindowOnScreen() {
    MainWindow window;
    QVERIFY(ScreenFitShown(window));
    QDockWidget* dock = ScreenFitTallDock(window, "Swelling", 120);
    dock->show();
    QTRY_COMPARE(ScreenFitFault(window), QString());
    const int screenHigh = window.screen()->availableGeometry().height();
    dock->widget()->setMinimumHeight(screenHigh);
    QTRY_VERIFY(window.frameGeometry().height() > screenHigh);
    // The shrink that follows the window's resize finds the least still too high.
    QCoreApplication::processEvents();
    QVERIFY(window.frameGeometry().height() > screenHigh);
    dock->widget()->setMinimumHeight(120);
    QTRY_COMPARE(ScreenFitFault(window), QString());
  }

  // A short Thermal dock shortens the heat study's form and keeps Solve in view below it;
  // one too short for the steps and the runner both scrolls to the runner.
  void SolveStaysInViewInAShortDock_data() {
    QTest::addColumn<int>("height");
    QTest::newRow("short") << 380;
    QTest::newRow("shorter than the steps and the runner") << 250;
  }
  void SolveStaysInViewInAShortDock() {
    QFETCH(int, height);
    MainWindow window;
    QVERIFY(ScreenFitShown(window));
    window.workspacesSide().workspaces->SwitchTo("Thermal");
    QTRY_VERIFY(window.thermalDock->isVisible());
    QVERIFY(ScreenFitDragDockTo(window, window.thermalDock, height));
    QTRY_VERIFY(window.thermalDock->height() <= height + 40);
    QPushButton* solve = nullptr;
    for (QPushButton* each : window.study().thermalPanel->findChildren<QPushButton*>())
      if (KeskTest::HandIdOf(each) == "thermal.run") solve = each;
    QVERIFY(solve);
    QTRY_VERIFY(window.thermalDock->height() <= height + 40);
    QTRY_VERIFY2(window.thermalDock->rect().contains(QRect(solve->mapTo(window.thermalDock, QPoint(0, 0)), solve->size())),
                 qPrintable(QString("Solve at %1 in a dock %2 high")
                                .arg(solve->mapTo(window.thermalDock, QPoint(0, 0)).y())
                                .arg(window.thermalDock->height())));
    QVERIFY(!solve->visibleRegion().isEmpty());
  }

  // Solving shows the results pages and the answer under the study panel.
  void SolvingKeepsTheWindowOnScreen_data() {
    QTest::addColumn<QString>("workspace");
    QTest::addColumn<QString>("solve");
    QTest::newRow("stress") << "Strength" << "study.run";
    QTest::newRow("heat") << "Thermal" << "thermal.run";
  }
  void SolvingKeepsTheWindowOnScreen() {
    QFETCH(QString, workspace);
    QFETCH(QString, solve);
    QTemporaryDir folder;
    MainWindow window;
    QVERIFY(ScreenFitShown(window));
    QVERIFY(BodiesKit::OpenPart(window, folder,
                                QJsonObject{{"name", "block"},
                                            {"solid", QJsonObject{{"kind", "box"}, {"sizeMm", QJsonArray{20, 10, 5}}}}}));
    window.workspacesSide().workspaces->SwitchTo(workspace);
    QTRY_COMPARE(ScreenFitFault(window), QString());
    QPushButton* button = nullptr;
    for (QPushButton* each : window.findChildren<QPushButton*>())
      if (KeskTest::HandIdOf(each) == solve) button = each;
    QVERIFY(button);
    const std::unique_ptr<QSignalSpy> settled(workspace == "Strength"
                                                  ? new QSignalSpy(window.study().studyPanel, &StudyPanel::Settled)
                                                  : new QSignalSpy(window.study().thermalPanel, &ThermalPanel::Settled));
    if (workspace == "Strength") {
      // The workspace exports the part for the study on its own; the material is chosen
      // for that part once the panel studies it, and the faces wait for the part's listed
      // faces.
      QTRY_VERIFY_WITH_TIMEOUT(!window.openPath.isEmpty() && !window.subshapes.isEmpty(), 60000);
      QTRY_COMPARE_WITH_TIMEOUT(window.study().studyPanel->SubjectPath(), window.openPath, 60000);
      // A stress study needs its material chosen before it can solve.
      window.study().studyPanel->AskTheMaterialLibrary();
      QTRY_VERIFY_WITH_TIMEOUT(window.study().studyPanel->LibraryAnswered(), 60000);
      QString why;
      QVERIFY2(window.study().studyPanel->SetBodyMaterial("Solid1", "Steel-S235", why), qPrintable(why));
      // Held on one face of the block and pushed on another.
      QString held, loaded;
      for (const PartSubshape& each : window.subshapes) {
        if (each.kind != "face") continue;
        if (each.index == 1) held = each.token;
        if (each.index == 2) loaded = each.token;
      }
      QVERIFY2(window.study().studyPanel->TakeFace("restraint", held, "Face1", {0, 0, 0}, why), qPrintable(why));
      QVERIFY2(window.study().studyPanel->TakeFace("load", loaded, "Face2", {0, 0, 0}, why), qPrintable(why));
    } else {
      // The part the workspace exported becomes the thermal subject once its dock shows,
      // and is measured; a heat study then needs a conductivity, and a film on its second
      // side so that the part is more than one held temperature.
      QTRY_VERIFY_WITH_TIMEOUT(!window.openPath.isEmpty(), 60000);
      QTRY_COMPARE_WITH_TIMEOUT(window.study().thermalPanel->SubjectPath(), window.openPath, 60000);
      QTRY_VERIFY_WITH_TIMEOUT(window.study().thermalPanel->Measured(), 60000);
      QString why;
      QVERIFY2(window.study().thermalPanel->SetControl("ThermalMaterialChoice", "Custom", why), qPrintable(why));
      QVERIFY2(window.study().thermalPanel->SetControl("ThermalConductivity", "200", why), qPrintable(why));
      QVERIFY2(window.study().thermalPanel->SetControl("ThermalBoundary2Kind", "Convection", why), qPrintable(why));
    }
    // The holder of Solve says why it cannot run.
    QTRY_VERIFY2_WITH_TIMEOUT(button->isEnabled(), qPrintable(button->parentWidget()->toolTip()), 60000);
    button->click();
    QTRY_VERIFY_WITH_TIMEOUT(!settled->isEmpty(), 120000);
    QTRY_COMPARE(ScreenFitFault(window), QString());
    // The study panel's rows scroll inside it rather than lengthening the dock: at its
    // least the dock holds its steps' title, Solve and the sentence under it, which a
    // laptop's column has room for beside the model tree.
    QDockWidget* dock = workspace == "Strength" ? window.studyDock : window.thermalDock;
    QVERIFY2(dock->minimumSizeHint().height() < 300,
             qPrintable(QString("a dock %1 high at least").arg(dock->minimumSizeHint().height())));
    // Dragged as short as it goes, the dock keeps Solve in view.
    QVERIFY(ScreenFitDragDockTo(window, dock, 1));
    QTRY_VERIFY2(dock->height() < 300, qPrintable(QString("a dock dragged to %1 high").arg(dock->height())));
    QTRY_VERIFY2(dock->rect().contains(QRect(button->mapTo(dock, QPoint(0, 0)), button->size())),
                 qPrintable(QString("Solve at %1 in a dock %2 high").arg(button->mapTo(dock, QPoint(0, 0)).y()).arg(dock->height())));
    QVERIFY(!button->visibleRegion().isEmpty());
  }

  // In a window of 1366 x 768 the Simulation panel takes most of the column under the
  // model tree and keeps Solve inside the visible dock, with More Settings shown or not:
  // the setup and the form scroll inside the panel.
  // Last of all: a Strength workspace shown without a part leaves the next window's own
  // export for its study waiting.
  void SimulationSolveStaysInViewOnALaptop() {
    MainWindow window;
    // The laptop's layout is not kept for the windows of the tests after this one.
    window.NobodyIsHere();
    QVERIFY(ScreenFitShown(window));
    window.setGeometry(0, 0, 1366, 728);
    window.workspacesSide().workspaces->SwitchTo("Strength");
    // As shipped, whatever the tests before this one left of the layout.
    QTRY_COMPARE(window.workspacesSide().workspaces->current, QString("Strength"));
    for (QDockWidget* dock : window.findChildren<QDockWidget*>()) dock->hide();
    QString why;
    QVERIFY2(window.workspacesSide().workspaces->ResetToBuiltIn("Strength", why), qPrintable(why));
    QTRY_VERIFY(window.studyDock->isVisible());
    QPushButton* solve = nullptr;
    for (QPushButton* each : window.study().studyPanel->findChildren<QPushButton*>())
      if (KeskTest::HandIdOf(each) == "study.run") solve = each;
    QVERIFY(solve);
    // The study's steps and setup take most of the column; the model tree keeps its first rows.
    QTRY_VERIFY2(10 * window.studyDock->height() >= 6 * (window.studyDock->height() + window.outlinerDock->height()),
                 qPrintable(QString("the study panel %1 high under a model tree %2 high")
                                .arg(window.studyDock->height())
                                .arg(window.outlinerDock->height())));
    for (const bool more : {false, true}) {
      window.study().studyPanel->ShowMoreSettings(more);
      QWidget* around = window.studyDock->widget();
      QVERIFY(around);
      const QRect seen = around->rect();
      QTRY_VERIFY2(seen.contains(QRect(solve->mapTo(around, QPoint(0, 0)), solve->size())),
                   qPrintable(QString("Solve at %1 in a dock %2 high, more settings %3")
                                  .arg(solve->mapTo(around, QPoint(0, 0)).y())
                                  .arg(seen.height())
                                  .arg(more)));
      QVERIFY(!solve->visibleRegion().isEmpty());
    }
  }
};

// On a laptop's 1366 by 768 screen: every workspace, with each of its panels brought to
// the front in turn, keeps the window, its status bar, the whole tool row and the
// panels' buttons on the screen.
class MainWindowLaptopFitTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { Engine::Internal::SetProgramFolder(QStringLiteral(KESK_BIN_DIR)); }

  void ThePropertiesReadOnOneLine() {
    QTemporaryDir folder;
    MainWindow window;
    QVERIFY(PropertiesOfAPlateShown(window, folder));
    QTRY_COMPARE_WITH_TIMEOUT(PropertiesOnOneLineFault(window), QString(), 60000);
  }

  // The CAM job opened beside the part, by the job or from the Window menu, takes
  // its room from the view and not from the Properties the part's rows read in.
  void ThePropertiesReadOnOneLineBesideTheCamJob_data() {
    QTest::addColumn<bool>("fromWindowMenu");
    QTest::newRow("the job opened") << false;
    QTest::newRow("Window > CAM") << true;
  }
  void ThePropertiesReadOnOneLineBesideTheCamJob() {
    QFETCH(bool, fromWindowMenu);
    QTemporaryDir folder;
    MainWindow window;
    QVERIFY(PropertiesOfAPlateShown(window, folder));
    QTRY_COMPARE_WITH_TIMEOUT(PropertiesOnOneLineFault(window), QString(), 60000);
    auto* cam = window.findChild<QDockWidget*>(QStringLiteral("CamDock"));
    QVERIFY(cam && cam->isHidden());
    window.menus().NoteCommands();
    if (fromWindowMenu)
      cam->toggleViewAction()->trigger();
    else
      window.cam().OpenCamJob();
    QTRY_VERIFY(cam->isVisible());
    KeskTest::SettleLayout(window);
    QTRY_COMPARE_WITH_TIMEOUT(PropertiesOnOneLineFault(window), QString(), 60000);
    QTRY_COMPARE(ScreenFitFault(window), QString());
    QVERIFY(cam->isVisible());
  }

  void EveryWorkspaceAndItsPanelsFit_data() {
    QTest::addColumn<QString>("open");
    QTest::newRow("nothing open") << "";
    QTest::newRow("a sketch open") << "sketch";
    // The assistant's column laid out before the sketch's panel joins it.
    QTest::newRow("a sketch begun after Assist") << "sketch after Assist";
    QTest::newRow("a part open") << "part";
  }
  void EveryWorkspaceAndItsPanelsFit() {
    QFETCH(QString, open);
    QTemporaryDir folder;
    MainWindow window;
    QVERIFY(ScreenFitShown(window));
    QCOMPARE(window.screen()->geometry().size(), QSize(1366, 768));
    QString why;
    if (open == "sketch after Assist") {
      window.workspacesSide().workspaces->SwitchTo("Assist");
      window.workspacesSide().workspaces->SwitchTo("Model");
    }
    if (open.startsWith("sketch")) {
      // A hole drawn and picked: the sketch row shows its edits too.
      QVERIFY2(window.sketch().NewSketch("XY", why), qPrintable(why));
      window.viewport->SketchNow().AddCircle(SketchPointMm{0, 0}, 5, false);
      window.viewport->SetSketchPicks({1});
      window.sketch().NoteSketch();
    }
    if (open == "part")
      QVERIFY(BodiesKit::OpenPart(window, folder,
                                  QJsonObject{{"name", "plate"},
                                              {"solid", QJsonObject{{"kind", "box"}, {"sizeMm", QJsonArray{60, 40, 8}}}}}));
    // The stress study's own Solve is held by the study panel's own test.
    const QStringList others{QStringLiteral("study.run")};
    for (const QString& name : window.workspacesSide().workspaces->Names()) {
      window.workspacesSide().workspaces->SwitchTo(name);
      QTRY_COMPARE(ScreenFitFault(window) + " on " + name, " on " + name);
      // The whole row shows, a sketch's edits too, beside whatever panels the workspace
      // brings: nothing waits behind its overflow button.
      QTRY_COMPARE(ToolRowFault(window, false) + " on " + name, " on " + name);
      QList<QDockWidget*> shown;
      for (QDockWidget* dock : window.readouts().Panels())
        if (dock->isVisible() && !dock->isFloating()) shown << dock;
      for (QDockWidget* dock : shown) {
        dock->raise();
        QTRY_VERIFY(!dock->visibleRegion().isEmpty());
        QTRY_COMPARE(ScreenFitFault(window) + " on " + name, " on " + name);
        QTRY_COMPARE(ScreenFitDockFault(window, dock, others) + " on " + name, " on " + name);
      }
    }
  }
};

// After a solve on a laptop's screen the Result Summary dock lays its lines out at their
// own height, scrolling where the column is short: none lies over another and the first
// figure reads whole.
class MainWindowLaptopResultTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { Engine::Internal::SetProgramFolder(QStringLiteral(KESK_BIN_DIR)); }
  // A case that stopped half way leaves the next its own units.
  void cleanup() {
    QString why;
    Preferences::The()->SetUnitSystem("mm", why);
  }

  void TheResultReadsWholeAfterASolve() {
    QTemporaryDir folder;
    // In inches, as the figures read longest.
    QString units;
    QVERIFY(Preferences::The()->SetUnitSystem("in", units));
    MainWindow window;
    QVERIFY(ScreenFitShown(window));
    QVERIFY(BodiesKit::OpenPart(window, folder,
                                QJsonObject{{"name", "block"},
                                            {"solid", QJsonObject{{"kind", "box"}, {"sizeMm", QJsonArray{20, 10, 5}}}}}));
    ScreenFitSolve(window);
    if (QTest::currentTestFailed()) return;
    QDockWidget* dock = window.resultPanels().resultDock;
    QTRY_VERIFY(dock->isVisible());
    dock->raise();
    ResultPanel* panel = window.resultPanels().resultPanel.Made();
    QVERIFY(panel);
    const auto squeezed = [panel, dock] {
      if (dock->visibleRegion().isEmpty()) return QStringLiteral("the dock is out of sight");
      return ResultsPanelSqueezed(panel);
    };
    QTRY_COMPARE(squeezed(), QString());
    QVERIFY(Preferences::The()->SetUnitSystem("mm", units));
  }

  // After a solve on a laptop the Results dock's rows run down to its foot: nothing
  // empty stands under them while no row's reason is asked for, and the row at the foot
  // is whole, those it has no room for waiting under it. A reason asked for is read
  // under the rows, and goes with the pointer.
  void TheResultsDockFillsWithWholeRows() {
    QTemporaryDir folder;
    MainWindow window;
    window.NobodyIsHere();
    QVERIFY(ScreenFitShown(window));
    QVERIFY(BodiesKit::OpenPart(window, folder,
                                QJsonObject{{"name", "block"},
                                            {"solid", QJsonObject{{"kind", "box"}, {"sizeMm", QJsonArray{20, 10, 5}}}}}));
    ScreenFitSolve(window);
    if (QTest::currentTestFailed()) return;
    StudySheet* sheet = window.study().studySheet;
    QVERIFY(sheet);
    window.study().ShowStudySheet(true);
    QTRY_VERIFY(window.resultsDock->isVisible() && sheet->HoldsResult());
    KeskTest::SettleLayout(window);
    QWidget* page = sheet->parentWidget();
    QScrollArea* scroll = sheet->scroll;
    const auto placed = [page](const QWidget* widget) {
      return QRect(widget->mapTo(page, QPoint(0, 0)), widget->size());
    };
    // Any row cut at the view's foot, or left out where it would have fitted above the
    // room's foot.
    const auto foot = [sheet, scroll, placed](int roomFoot) {
      const QRect view = placed(scroll->viewport());
      const QWidget* next = nullptr;
      QStringList wrong;
      for (const QWidget* row : sheet->body->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (row->isHidden()) continue;
        const QRect at = placed(row);
        // A heading waits below with the row under it; the first other row below is the test.
        if (at.top() > view.bottom() && !row->property(WholeRowsScroll::kKeptWithNext).toBool() &&
            (!next || at.top() < placed(next).top()))
          next = row;
        if (at.top() >= view.top() && at.top() <= view.bottom() && at.bottom() > view.bottom())
          wrong << QStringLiteral("a row cut at %1 of %2").arg(at.top()).arg(view.bottom());
      }
      // The first row left out would not have fitted above the room's foot.
      if (next && placed(next).bottom() <= roomFoot)
        wrong << QStringLiteral("a row left out that ends at %1 above the foot at %2")
                     .arg(placed(next).bottom())
                     .arg(roomFoot);
      return wrong.join(QStringLiteral("; "));
    };
    // The pointer over the part: nothing is asked of the dock.
    QTest::mouseMove(window.viewport.data(), window.viewport->rect().center());
    QTRY_VERIFY(sheet->strip->isHidden());
    KeskTest::SettleLayout(window);
    QCOMPARE(placed(scroll).bottom(), page->height() - 1);
    QCOMPARE(foot(page->height() - 1), QString());
    // Pointed at, a row gives its reason under the rows; the rows still end whole.
    const QWidget* safety = sheet->body->findChild<QWidget*>("StudySummaryFactorOfSafety");
    QVERIFY(safety && !safety->visibleRegion().isEmpty());
    QTest::mouseMove(const_cast<QWidget*>(safety), QPoint(20, safety->height() / 2));
    QTRY_VERIFY(sheet->strip->isVisible());
    QCOMPARE(sheet->InfoLine(), QStringLiteral("Yield strength over the element peak stress on this mesh, not the "
                                               "nodal average shown on the legend."));
    KeskTest::SettleLayout(window);
    QVERIFY(placed(sheet->strip).bottom() <= page->height() - 1);
    QCOMPARE(placed(scroll).bottom(), placed(sheet->strip).top() - 1);
    QCOMPARE(foot(placed(sheet->strip).top() - 1), QString());
    // Gone again, the rows take the room back.
    QTest::mouseMove(window.viewport.data(), window.viewport->rect().center());
    QTRY_VERIFY(sheet->strip->isHidden());
    KeskTest::SettleLayout(window);
    QCOMPARE(foot(page->height() - 1), QString());
    // Written again in other units, the sheet keeps its nodal peak, though the view shows
    // another field by then (a heat study's, solved after it).
    QVERIFY(sheet->body->findChild<QWidget*>("StudySummaryNodalPeak"));
    window.fieldRecord = FieldRecord();
    window.study().RedrawStudyFigures();
    QVERIFY(sheet->body->findChild<QWidget*>("StudySummaryNodalPeak"));
  }

  // The road a person takes: a new part, a rectangle sketched and extruded, then on
  // Simulation one face held, 200 N down on another, steel and Solve. The dock then shows
  // its rows whole, those it has no room for waiting whole under its foot, and each
  // figure reads once.
  void TheSummaryStandsWholeAfterTheSolveOfANewPart() {
    QTemporaryDir folder;
    MainWindow window;
    window.NobodyIsHere();
    QVERIFY(ScreenFitShown(window));
    Preferences::The()->SetProjectFolder(folder.path());
    window.NewEmptyPart();
    QTRY_VERIFY_WITH_TIMEOUT(window.session && window.session->alive, 60000);
    QString why;
    QVERIFY2(window.sketch().NewSketch("XY", why), qPrintable(why));
    SketchDrawLine(window, -35, -14, 35, -14);
    SketchDrawLine(window, 35, -14, 35, 14);
    SketchDrawLine(window, 35, 14, -35, 14);
    SketchDrawLine(window, -35, 14, -35, -14);
    window.sketch().FinishSketch(true);
    QVERIFY2(window.sketch().ExtrudeFromSketch(false, why), qPrintable(why));
    auto* extrude =
        window.tasks().taskPanel ? qobject_cast<ExtrudeDialog*>(window.tasks().taskPanel->widget()) : nullptr;
    QVERIFY(extrude);
    extrude->ok->click();
    QTRY_COMPARE_WITH_TIMEOUT(window.partInHand.spec.value("solid").toObject().value("kind").toString(),
                              QStringLiteral("pad"), 60000);
    QVERIFY(DirectTestKit::Settled(window));
    window.workspacesSide().workspaces->SwitchTo("Strength");
    QSignalSpy settled(window.study().studyPanel, &StudyPanel::Settled);
    window.study().studyPanel->AskTheMaterialLibrary();
    QTRY_VERIFY_WITH_TIMEOUT(window.study().studyPanel->LibraryAnswered(), 60000);
    // The part is exported for its study before anything is set on it.
    QTRY_VERIFY_WITH_TIMEOUT(!window.openPath.isEmpty() && !window.subshapes.isEmpty(), 60000);
    QVERIFY(DirectTestKit::Settled(window));
    QVERIFY2(window.study().studyPanel->SetBodyMaterial("Solid1", "Steel-S235", why), qPrintable(why));
    QVERIFY(DirectTestKit::Settled(window));
    QTRY_VERIFY_WITH_TIMEOUT(!window.openPath.isEmpty() && !window.subshapes.isEmpty(), 60000);
    QString held, loaded;
    for (const PartSubshape& each : window.subshapes) {
      if (each.kind != "face") continue;
      if (each.index == 1) held = each.token;
      if (each.index == 2) loaded = each.token;
    }
    QVERIFY2(window.study().studyPanel->SetForceValue(200, 6, false, why), qPrintable(why));
    QVERIFY2(window.study().studyPanel->TakeFace("restraint", held, "Face1", {0, 0, 0}, why), qPrintable(why));
    QVERIFY2(window.study().studyPanel->TakeFace("load", loaded, "Face2", {0, 0, 0}, why), qPrintable(why));
    QPushButton* solve = nullptr;
    for (QPushButton* each : window.findChildren<QPushButton*>())
      if (KeskTest::HandIdOf(each) == "study.run") solve = each;
    QVERIFY(solve);
    QTRY_VERIFY2_WITH_TIMEOUT(solve->isEnabled(), qPrintable(solve->parentWidget()->toolTip()), 60000);
    QTRY_VERIFY2_WITH_TIMEOUT(solve->isEnabled(), qPrintable(solve->parentWidget()->toolTip()), 60000);
    QTRY_VERIFY2_WITH_TIMEOUT(solve->isEnabled(), qPrintable(solve->parentWidget()->toolTip()), 60000);
    solve->click();
    QTRY_VERIFY_WITH_TIMEOUT(!settled.isEmpty(), 60000);
    QDockWidget* dock = window.resultPanels().resultDock;
    QTRY_VERIFY(dock->isVisible());
    ResultPanel* panel = window.resultPanels().resultPanel.Made();
    QVERIFY(panel);
    auto* scroll = dock->findChild<QScrollArea*>(QStringLiteral("ResultScroll"));
    QVERIFY(scroll);
    // From its title down to its notes, no row is cut by the dock's foot as it opens.
    auto* close = panel->findChild<QPushButton*>(QStringLiteral("ResultClose"));
    QVERIFY(close);
    const auto cut = [dock, scroll, panel, close] {
      if (dock->visibleRegion().isEmpty()) return QStringLiteral("the dock is out of sight");
      QList<const QWidget*> rows;
      for (const QLabel* label : panel->findChildren<QLabel*>())
        if (label->isVisible() && label->y() < close->y()) rows << label;
      // The link to the notes, the last of them, stands whole in the dock or waits whole
      // under its foot where the column has no more room to give.
      if (const auto* notes = panel->findChild<QPushButton*>(QStringLiteral("ResultNotes")); notes && notes->isVisible()) {
        const QRect placed(notes->mapTo(scroll->viewport(), QPoint(0, 0)), notes->size());
        if (placed.top() < scroll->viewport()->height() && !scroll->viewport()->rect().contains(placed))
          return QStringLiteral("the notes link from %1 to %2 in a dock that shows %3")
              .arg(placed.top())
              .arg(placed.bottom())
              .arg(scroll->viewport()->height());
      }
      for (const QWidget* row : rows) {
        const QRect placed(row->mapTo(scroll->viewport(), QPoint(0, 0)), row->size());
        // The Simulation panel under it keeps the room for its set-up rows: a row the
        // summary has no room for waits whole under its foot.
        if (placed.top() < scroll->viewport()->height() && !scroll->viewport()->rect().contains(placed))
          return QStringLiteral("%1 from %2 to %3 in a dock that shows %4")
              .arg(row->objectName())
              .arg(placed.top())
              .arg(placed.bottom())
              .arg(scroll->viewport()->height());
      }
      return QString();
    };
    QTRY_COMPARE(cut(), QString());
    QCOMPARE(ResultsPanelSqueezed(panel), QString());
    QStringList shown, twice;
    for (const QLabel* label : panel->findChildren<QLabel*>()) {
      if (!label->isVisible() || label->text().isEmpty() || label->y() > close->y()) continue;
      if (shown.contains(label->text())) twice << label->text();
      shown << label->text();
    }
    QVERIFY2(twice.isEmpty(), qPrintable(twice.join(" | ")));
    QVERIFY2(shown.contains("200 N at Face 2; fixed at Face 1; Steel S235"), qPrintable(shown.join(" | ")));
    Preferences::The()->SetProjectFolder(QString());
  }
};

// Home's sample tile stands whole in the page as it opens on a laptop, its lines inside
// it, in either units: the figure in inches breaks onto a third line.
class MainWindowLaptopHomeTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { Engine::Internal::SetProgramFolder(QStringLiteral(KESK_BIN_DIR)); }

  void TheSampleTileShowsWhole_data() {
    QTest::addColumn<QString>("units");
    QTest::newRow("millimetres") << "mm";
    QTest::newRow("inches") << "in";
  }
  void TheSampleTileShowsWhole() {
    QFETCH(QString, units);
    QString why;
    QVERIFY2(Preferences::The()->SetUnitSystem(units, why), qPrintable(why));
    MainWindow window;
    QVERIFY(ScreenFitShown(window));
    window.centreStack->setCurrentIndex(0);
    auto* home = qobject_cast<QScrollArea*>(window.centreStack->widget(0));
    QVERIFY(home);
    auto* tile = KeskTest::WithHandId<QToolButton>(home, "start.sample-con-rod");
    QVERIFY(tile);
    QVERIFY(tile->height() >= tile->sizeHint().height());
    const auto outside = [home, tile] {
      const QRect placed(tile->mapTo(home->viewport(), QPoint(0, 0)), tile->size());
      return home->viewport()->rect().contains(placed)
                 ? QString()
                 : QStringLiteral("tile at %1 to %2 in a page %3 high")
                       .arg(placed.top())
                       .arg(placed.bottom())
                       .arg(home->viewport()->height());
    };
    QTRY_COMPARE(outside(), QString());
    // All of the page fits the laptop's screen, so it has nothing to scroll.
    QTRY_COMPARE(home->verticalScrollBar()->maximum(), 0);
    QVERIFY(Preferences::The()->SetUnitSystem("mm", why));
  }
};

// On a laptop's 1366 by 768 screen, in a home of its own so that no panel another test
// opened is in the layout: one panel opened beside a part leaves the view its share.
class MainWindowLaptopShareTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { Engine::Internal::SetProgramFolder(QStringLiteral(KESK_BIN_DIR)); }

  // A panel opened beside a part leaves the view at least as wide as the columns beside
  // it together (half the window, less the separators) and two fifths of the window
  // high, the panels giving up width or taking tabs; the manual widens the column to the
  // width it reads at, which leaves the view as wide.
  void EachPanelLeavesTheViewItsShare_data() {
    QTest::addColumn<QString>("workspace");
    QTest::addColumn<QStringList>("panels");
    QTest::newRow("the Assistant on Model") << "Model" << QStringList{"Assistant"};
    QTest::newRow("the Assistant on Simulation") << "Strength" << QStringList{"Assistant"};
    QTest::newRow("the CAM dock on Thermal") << "Thermal" << QStringList{"CAM"};
    QTest::newRow("the CAM dock on Model") << "Model" << QStringList{"CAM"};
    QTest::newRow("the CAM dock on Simulation") << "Strength" << QStringList{"CAM"};
    QTest::newRow("the Manual on Simulation") << "Strength" << QStringList{"Manual"};
    QTest::newRow("the Manual by its key on Model") << "Model" << QStringList{"Manual key"};
    QTest::newRow("Content with the Assistant") << "Strength" << QStringList{"Assistant", "Content"};
    QTest::newRow("the Extrude panel on Model") << "Model" << QStringList{"Extrude"};
  }
  void EachPanelLeavesTheViewItsShare() {
    QFETCH(QString, workspace);
    QFETCH(QStringList, panels);
    QTemporaryDir folder;
    MainWindow window;
    window.NobodyIsHere();
    QVERIFY(ScreenFitShown(window));
    QVERIFY(BodiesKit::OpenPart(window, folder,
                                QJsonObject{{"name", "plate"},
                                            {"solid", QJsonObject{{"kind", "box"}, {"sizeMm", QJsonArray{60, 40, 8}}}}}));
    // None of the panels left open by the rows before.
    auto* chat = window.findChild<QDockWidget*>(QStringLiteral("AssistChatDock"));
    QVERIFY(chat);
    for (QDockWidget* dock : {chat, static_cast<QDockWidget*>(window.samples().manualDock)})
      if (!dock->isHidden()) dock->toggleViewAction()->trigger();
    window.contentDock->hide();
    if (window.cam().camJobDock) window.cam().camJobDock->hide();
    window.workspacesSide().workspaces->SwitchTo(workspace);
    QTRY_COMPARE(window.workspacesSide().workspaces->current, workspace);
    QTRY_COMPARE(ScreenFitFault(window), QString());
    int columnBefore = 0;
    for (QDockWidget* dock : window.findChildren<QDockWidget*>(Qt::FindDirectChildrenOnly))
      if (dock->isVisible() && !dock->isFloating() && window.dockWidgetArea(dock) == Qt::LeftDockWidgetArea)
        columnBefore = std::max(columnBefore, dock->width());
    const bool rowTightBefore = window.toolRows().toolRow && window.toolRows().toolRow->TightFaces();
    QList<QDockWidget*> opened;
    for (const QString& panel : panels) {
      if (panel == "Assistant") {
        if (!chat->isVisible())
          for (QAbstractButton* button : window.findChildren<QAbstractButton*>())
            if (button->objectName() == QLatin1String("AssistantButton")) button->click();
        opened << chat;
      } else if (panel == "CAM") {
        window.cam().OpenCamJob();
        opened << window.cam().camJobDock;
      } else if (panel == "Manual") {
        QString why;
        QVERIFY2(window.samples().ShowManualAt("README.md", QString(), why), qPrintable(why));
        opened << window.samples().manualDock;
      } else if (panel == "Manual key") {
        window.samples().manualDock->toggleViewAction()->trigger();
        opened << window.samples().manualDock;
      } else if (panel == "Content") {
        window.contentDock->show();
        opened << window.contentDock;
      } else if (panel == "Extrude") {
        QString why;
        QVERIFY2(window.sketch().NewSketch("XY", why), qPrintable(why));
        window.viewport->SketchNow().AddCircle(SketchPointMm{0, 0}, 5, false);
        window.sketch().NoteSketch();
        QVERIFY2(window.sketch().ExtrudeFromSketch(false, why), qPrintable(why));
        opened << window.tasks().taskPanel;
      }
      QTRY_VERIFY(opened.last()->isVisible());
    }
    const auto viewShare = [&window] {
      // The columns beside the view, less a separator each.
      const QRect view(window.viewport->mapTo(&window, QPoint(0, 0)), window.viewport->size());
      const int left = std::max(0, view.left() - 6);
      const int right = std::max(0, window.width() - view.right() - 1 - 6);
      if (view.width() >= left + right && view.height() >= 2 * window.height() / 5) return QString();
      return QStringLiteral("the view %1 by %2 in a window %3 by %4, beside columns %5 and %6 wide")
          .arg(view.width())
          .arg(view.height())
          .arg(window.width())
          .arg(window.height())
          .arg(left)
          .arg(right);
    };
    QTRY_COMPARE(viewShare(), QString());
    // Once the layout has settled it stays so.
    KeskTest::SettleLayout(window);
    QCOMPARE(viewShare(), QString());
    QCOMPARE(ScreenFitFault(window), QString());
    // The tool row above the narrower view still names every button, on it or in its
    // tooltip, and hides none behind its overflow; beside the Assistant at its least width,
    // the manual at the width it reads at, or the CAM job at the width its rows need, the
    // Model row is wider than all the room there is even with glyphs alone.
    if (!(workspace == "Model" && (panels == QStringList{"Assistant"} || panels == QStringList{"CAM"} ||
                                   panels.first().startsWith("Manual"))))
      QTRY_COMPARE(ToolRowFault(window, false), QString());
    else
      QTRY_COMPARE(ToolRowWordsFault(window), QString());
    for (QDockWidget* dock : opened) {
      dock->raise();
      QTRY_VERIFY(!dock->visibleRegion().isEmpty());
      QTRY_COMPARE(ScreenFitDockFault(window, dock, {QStringLiteral("study.run")}), QString());
    }
    // The CAM pages scroll only down: at the width the dock is left with, no control of
    // any page reaches past its right edge.
    if (panels == QStringList{"CAM"}) {
      QDockWidget* dock = window.cam().camJobDock;
      for (const QString page : {"job", "tools", "operations", "program"}) {
        window.cam().camWorkspace->ShowPage(page);
        dock->layout()->activate();
        QCoreApplication::processEvents();
        QString cut;
        for (QWidget* control : dock->widget()->findChildren<QWidget*>()) {
          if (!control->isVisibleTo(dock) || qobject_cast<QScrollBar*>(control) || !control->findChildren<QWidget*>().isEmpty())
            continue;
          const int right = control->mapTo(dock, QPoint(control->width(), 0)).x();
          if (right > dock->width() && cut.isEmpty())
            cut = QStringLiteral("%1 %2 reaches %3 in a dock %4 wide on %5")
                      .arg(control->metaObject()->className(), KeskTest::HandIdOf(control), QString::number(right),
                           QString::number(dock->width()), page);
        }
        QCOMPARE(cut, QString());
      }
    }
    // The manual is opened to be read, by its key or from a link: it takes most of its
    // column's height, or all the docks stacked with it give, so that its chapter list
    // shows more than a few lines and no panel beside it is squeezed to a strip.
    const auto manualShort = [&window] {
      QDockWidget* manual = window.samples().manualDock;
      if (manual->height() >= window.height() / 2) return QString();
      for (QDockWidget* dock : window.findChildren<QDockWidget*>(Qt::FindDirectChildrenOnly)) {
        if (dock == manual || !dock->isVisible() || dock->isFloating() || dock->x() != manual->x()) continue;
        const int least = std::max(dock->minimumSizeHint().height(), dock->minimumHeight());
        if (dock->height() > least + 8)
          return QStringLiteral("the manual %1 high beside %2 %3 high, at least %4")
              .arg(manual->height())
              .arg(dock->windowTitle())
              .arg(dock->height())
              .arg(least);
      }
      return QString();
    };
    if (panels.first().startsWith("Manual")) QTRY_COMPARE(manualShort(), QString());
    // It reads wider than its column was, up to its own width, while it is in front;
    // closed, the column has its width back, and a row that had every label has them again.
    if (panels.first().startsWith("Manual") && columnBefore > 0) {
      const ToolRow* row = window.toolRows().toolRow;
      QVERIFY(row);
      QDockWidget* manual = window.samples().manualDock;
      const int wide = manual->width();
      QVERIFY2(columnBefore >= 560 || (wide > columnBefore && wide <= 560),
               qPrintable(QString("the manual %1 wide in a column %2 wide before").arg(wide).arg(columnBefore)));
      manual->toggleViewAction()->trigger();
      QVERIFY(manual->isHidden());
      const auto column = [&window] {
        int widest = 0;
        for (QDockWidget* dock : window.findChildren<QDockWidget*>(Qt::FindDirectChildrenOnly))
          if (dock->isVisible() && !dock->isFloating() && window.dockWidgetArea(dock) == Qt::LeftDockWidgetArea)
            widest = std::max(widest, dock->width());
        return widest;
      };
      QTRY_COMPARE_WITH_TIMEOUT(column(), columnBefore, 60000);
      if (!rowTightBefore)
        QTRY_VERIFY2(!row->TightFaces(), qPrintable(QString("the row %1 wide wants %2 for its labels, the column %3 wide")
                                                      .arg(row->width())
                                                      .arg(row->LabelledWidth())
                                                      .arg(column())));
    }
  }
  // On Simulation beside a new part, where the tool row names every face, the manual
  // opened reads wider than the panels' column, the row making do with what is left;
  // closed, it gives the column its width back and the row its labels.
  void TheManualGivesTheToolRowItsLabelsBack() {
    MainWindow window;
    window.NobodyIsHere();
    QVERIFY(ScreenFitShown(window));
    // A little wider than the laptop's screen: the row names every face beside the
    // panels' column, and would not beside a column of 560.
    window.resize(1500, 728);
    QTRY_COMPARE(window.width(), 1500);
    window.NewEmptyPart();
    // The rows after this one start without the manual, on Model, whatever this one found.
    struct PutBack {
      MainWindow& window;
      ~PutBack() {
        if (!window.samples().manualDock->isHidden()) window.samples().manualDock->toggleViewAction()->trigger();
        window.workspacesSide().workspaces->SwitchTo(QStringLiteral("Model"));
        QCoreApplication::processEvents();
      }
    } putBack{window};
    window.workspacesSide().workspaces->SwitchTo(QStringLiteral("Strength"));
    QTRY_COMPARE(window.workspacesSide().workspaces->current, QStringLiteral("Strength"));
    QDockWidget* tree = window.findChild<QDockWidget*>(QStringLiteral("OutlinerDock"));
    QVERIFY(tree && tree->isVisible());
    KeskTest::SettleLayout(window);
    const ToolRow* row = window.toolRows().toolRow;
    QVERIFY(row);
    QTRY_VERIFY2(!row->TightFaces(), qPrintable(QString("the row %1 wide wants %2, the column %3 wide")
                                                    .arg(row->width())
                                                    .arg(row->LabelledWidth())
                                                    .arg(tree->width())));
    const int before = tree->width();
    QString why;
    QVERIFY2(window.samples().ShowManualAt("README.md", QString(), why), qPrintable(why));
    QTRY_COMPARE_WITH_TIMEOUT(window.samples().manualDock->width(), 560, 60000);
    window.samples().manualDock->toggleViewAction()->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(tree->width(), before, 60000);
    KeskTest::SettleLayout(window);
    QCOMPARE(tree->width(), before);
    QTRY_VERIFY2(!row->TightFaces(), qPrintable(QString("the row %1 wide wants %2 for its labels, the column %3 wide")
                                                    .arg(row->width())
                                                    .arg(row->LabelledWidth())
                                                    .arg(tree->width())));
  }

  // The Extrude panel opened beside a sketched part and confirmed, or cancelled: once it
  // has gone the panels' column is as wide as it was before it opened.
  void TheColumnHasItsWidthBackAfterTheExtrudePanel_data() {
    QTest::addColumn<bool>("confirmed");
    QTest::newRow("OK") << true;
    QTest::newRow("Cancel") << false;
  }
  void TheColumnHasItsWidthBackAfterTheExtrudePanel() {
    QFETCH(bool, confirmed);
    // A fresh window: the layout the rows before kept would be given back as the width
    // the person left.
    LayoutStore().clear();
    LayoutStore().sync();
    QTemporaryDir folder;
    MainWindow window;
    window.NobodyIsHere();
    QVERIFY(ScreenFitShown(window));
    QVERIFY(BodiesKit::OpenPart(window, folder,
                                QJsonObject{{"name", "plate"},
                                            {"solid", QJsonObject{{"kind", "box"}, {"sizeMm", QJsonArray{60, 40, 8}}}}}));
    KeskTest::SettleLayout(window);
    QDockWidget* tree = window.findChild<QDockWidget*>(QStringLiteral("OutlinerDock"));
    QVERIFY(tree && tree->isVisible());
    QCOMPARE(window.dockWidgetArea(tree), Qt::LeftDockWidgetArea);
    QString why;
    QVERIFY2(window.sketch().NewSketch("XY", why), qPrintable(why));
    window.viewport->SketchNow().AddCircle(SketchPointMm{0, 0}, 5, false);
    window.sketch().NoteSketch();
    window.sketch().FinishSketch(true);
    QTRY_VERIFY(!window.sketch().SketchOpen());
    KeskTest::SettleLayout(window);
    const int column = tree->width();
    QVERIFY2(column >= 300, qPrintable(QString::number(column)));
    QVERIFY2(window.sketch().ExtrudeFromSketch(false, why), qPrintable(why));
    QDockWidget* panel = window.tasks().taskPanel;
    QVERIFY(panel);
    QTRY_VERIFY(panel->isVisible());
    auto* extrude = qobject_cast<ExtrudeDialog*>(panel->widget());
    QVERIFY(extrude);
    KeskTest::SettleLayout(window);
    if (confirmed)
      extrude->ok->click();
    else
      extrude->reject();
    QTRY_VERIFY(!panel->isVisible());
    KeskTest::SettleLayout(window);
    QCOMPARE(tree->width(), column);
  }

  // The Scan panel opened from the Window menu beside a part, alone or with the CAM dock
  // open in its column: the left column still shows the Model Tree over the Properties,
  // each in sight, not one of them behind the other's tab.
  void TheScanPanelLeavesTheLeftColumnStacked_data() {
    QTest::addColumn<bool>("cam");
    QTest::newRow("alone") << false;
    QTest::newRow("beside the CAM dock") << true;
  }
  void TheScanPanelLeavesTheLeftColumnStacked() {
    QFETCH(bool, cam);
    QTemporaryDir folder;
    MainWindow window;
    window.NobodyIsHere();
    QVERIFY(ScreenFitShown(window));
    QVERIFY(BodiesKit::OpenPart(window, folder,
                                QJsonObject{{"name", "plate"},
                                            {"solid", QJsonObject{{"kind", "box"}, {"sizeMm", QJsonArray{60, 40, 8}}}}}));
    QDockWidget* tree = window.findChild<QDockWidget*>(QStringLiteral("OutlinerDock"));
    QDockWidget* details = window.findChild<QDockWidget*>(QStringLiteral("DetailsDock"));
    QVERIFY(tree && details);
    if (cam) {
      window.cam().OpenCamJob();
      QTRY_VERIFY(window.cam().camJobDock && window.cam().camJobDock->isVisible());
    }
    KeskTest::SettleLayout(window);
    QTRY_VERIFY(window.findChild<QDockWidget*>(QStringLiteral("ScanDock")));
    QDockWidget* scan = window.findChild<QDockWidget*>(QStringLiteral("ScanDock"));
    QVERIFY(scan->isHidden());
    scan->toggleViewAction()->trigger();
    QTRY_VERIFY(scan->isVisible());
    KeskTest::SettleLayout(window);
    const auto column = [&] {
      QStringList said;
      for (QDockWidget* dock : {tree, details}) {
        QStringList tabs;
        for (QDockWidget* other : window.tabifiedDockWidgets(dock))
          if (other->toggleViewAction()->isChecked()) tabs << other->windowTitle();
        said << QStringLiteral("%1 %2%3")
                    .arg(dock->windowTitle(), dock->visibleRegion().isEmpty() ? "out of sight" : "in sight",
                         tabs.isEmpty() ? QString() : QStringLiteral(", tabbed with ") + tabs.join(", "));
      }
      return said.join(QStringLiteral("; "));
    };
    QCOMPARE(column(), QStringLiteral("Model Tree in sight; Properties in sight"));
    QCOMPARE(ScreenFitFault(window), QString());
  }

  // The CAM dock beside Simulation or the part, on each of its pages, before a milling
  // run, after one and after one that failed: its rows scroll or wrap within the dock,
  // and the window with its tab row and status bar stays on the screen. The run's long
  // line on the status bar ends at a word, the whole of it in the tooltip.
  void TheCamDockKeepsTheWindowOnTheScreen_data() {
    QTest::addColumn<QString>("workspace");
    QTest::addColumn<QByteArray>("exit");  // the engine's exit code; empty: 0
    QTest::addColumn<bool>("solved");      // the part solved first: the Result Summary stands over the dock
    QTest::newRow("beside Simulation") << "Strength" << QByteArray() << false;
    QTest::newRow("beside Simulation and a result") << "Strength" << QByteArray() << true;
    QTest::newRow("beside a result, a failed run") << "Strength" << QByteArray("1") << true;
    QTest::newRow("beside the part") << "Model" << QByteArray() << false;
  }
  void TheCamDockKeepsTheWindowOnTheScreen() {
    QFETCH(QString, workspace);
    QFETCH(QByteArray, exit);
    QFETCH(bool, solved);
    QTemporaryDir folder;
    MainWindow window;
    window.NobodyIsHere();
    QVERIFY(ScreenFitShown(window));
    QVERIFY(BodiesKit::OpenPart(window, folder,
                                QJsonObject{{"name", "Part1"},
                                            {"solid", QJsonObject{{"kind", "box"}, {"sizeMm", QJsonArray{200, 200, 200}}}}},
                                QStringLiteral("Part1")));
    // The part as a file of its own, as the person's saved part is: the job mills it.
    QString exported;
    window.exporter().ExportHandPart([&exported](const QString& step) { exported = step; });
    QTRY_VERIFY_WITH_TIMEOUT(!exported.isEmpty(), 60000);
    QTRY_VERIFY2_WITH_TIMEOUT(!window.openPath.isEmpty(), qPrintable(window.openPathWhy), 60000);
    if (solved) {
      ScreenFitSolve(window);
      if (QTest::currentTestFailed()) return;
      QTRY_VERIFY_WITH_TIMEOUT(window.resultPanels().resultDock->isVisible(), 120000);
    }
    window.workspacesSide().workspaces->SwitchTo(workspace);
    QTRY_COMPARE(window.workspacesSide().workspaces->current, workspace);
    for (QAction* entry : ScreenFitPanelEntries(window))
      if (entry->text() == QLatin1String("CAM") && !entry->isChecked()) entry->trigger();
    QDockWidget* dock = window.cam().camJobDock;
    CamWorkspace* cam = window.cam().camWorkspace;
    QVERIFY(dock && cam);
    QTRY_VERIFY(dock->isVisible());
    // Where a narrow view had put it: a tab beside Simulation, under the summary.
    if (solved) window.tabifyDockWidget(window.studyDock, dock);
    const auto everyPage = [&](const QString& when) {
      for (const QString page : {"job", "tools", "operations", "program"}) {
        cam->ShowPage(page);
        dock->raise();
        for (int round = 0; round < 8; ++round) QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QTRY_VERIFY(!dock->visibleRegion().isEmpty());
        const QString on = QStringLiteral(" on %1 %2").arg(page, when);
        QCOMPARE(ScreenFitFault(window) + on, on);
        QCOMPARE(ScreenFitDockFault(window, dock, {}) + on, on);
      }
    };
    everyPage(QStringLiteral("before a run"));
    if (!exit.isEmpty()) qputenv("KESK_STANDIN_SPEC_EXIT", exit);
    QSignalSpy loaded(&window, &MainWindow::ProjectLoaded);
    cam->ShowPage(QStringLiteral("operations"));
    QTRY_VERIFY2(cam->runButton->isEnabled(), qPrintable(cam->runButton->toolTip()));
    cam->runButton->click();
    const bool answered = loaded.wait(120000);
    qunsetenv("KESK_STANDIN_SPEC_EXIT");
    QVERIFY(answered);
    QCOMPARE(cam->program.read, exit.isEmpty());
    if (exit.isEmpty()) {
      QCOMPARE(cam->PageShown(), QStringLiteral("program"));
      for (int round = 0; round < 8; ++round) QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
      QCOMPARE(ScreenFitFault(window), QString());
      QLabel* line = window.voice().infoLine;
      QVERIFY2(line->toolTip().startsWith(QStringLiteral("Posted Part1 profile.nc; ")), qPrintable(line->toolTip()));
      QTRY_VERIFY(line->fontMetrics().horizontalAdvance(line->text()) <= line->width());
      QString shown = line->text();
      if (shown.endsWith(QChar(0x2026))) shown.chop(1);
      QVERIFY2(line->toolTip().startsWith(shown) &&
                   (shown.size() == line->toolTip().size() ||
                    QStringLiteral(" ,;:").contains(line->toolTip().at(shown.size()))),
               qPrintable(line->text() + " of " + line->toolTip()));
    }
    everyPage(exit.isEmpty() ? QStringLiteral("after a run") : QStringLiteral("after a failed run"));
    // The run took the part's folder for the project's; the next row's part is elsewhere.
    Engine::SetProjectRoot(QString());
  }
};


// On a laptop's 1366 by 768 screen each study panel stands in its dock as it is, with one
// scroll bar, its own, under the steps pinned at its top; however far its rows are
// scrolled, each shows whole or not at all, under the steps and over Solve.
class MainWindowLaptopStudyTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { Engine::Internal::SetProgramFolder(QStringLiteral(KESK_BIN_DIR)); }

  void cleanup() { QDir(Samples::CopyParent()).removeRecursively(); }

  void OneScrollBarOverWholeRows_data() {
    QTest::addColumn<QString>("workspace");
    QTest::addColumn<QString>("steps");  // the pinned steps' area, none where they scroll with the rows
    QTest::addColumn<QString>("rows");   // the area the rows scroll in
    QTest::addColumn<bool>("savedResult");  // the shipped rod, its saved result's tab in front
    QTest::newRow("stress") << "Strength" << "" << "StudySetupArea" << false;
    QTest::newRow("stress on a saved result's tab") << "Strength" << "" << "StudySetupArea" << true;
    QTest::newRow("heat") << "Thermal" << "ThermalStepsArea" << "ThermalFormArea" << false;
  }
  void OneScrollBarOverWholeRows() {
    QFETCH(QString, workspace);
    QFETCH(QString, steps);
    QFETCH(QString, rows);
    QFETCH(bool, savedResult);
    QTemporaryDir folder;
    MainWindow window;
    window.NobodyIsHere();
    QVERIFY(ScreenFitShown(window));
    if (savedResult) {
      // The rod as it ships, solved from its dock and its answer read: the study's record
      // opens on a tab of its own, in front.
      window.samples().OpenSample("con-rod");
      window.workspacesSide().workspaces->SwitchTo(workspace);
      QTRY_VERIFY_WITH_TIMEOUT(window.study().studyPanel && window.study().studyPanel->Measured() &&
                                   window.study().studyPanel->FacesOf("load").size() == 1,
                               60000);
      QString notRun;
      QVERIFY2(DocumentsTestKit::RunSampleToItsEnd(window, "con-rod", notRun), qPrintable(notRun));
      window.samples().ReadSampleAnswer("con-rod");
      // The answer's record is read and its tab built after the run's end: a loaded
      // machine has taken longer than 20 s for it.
      QTRY_COMPARE_WITH_TIMEOUT(window.docs().documents.size(), 2, 120000);
      QTRY_COMPARE_WITH_TIMEOUT(window.docs().CurrentDocument(), 2, 60000);
    } else {
      QVERIFY(BodiesKit::OpenPart(window, folder,
                                  QJsonObject{{"name", "plate"},
                                              {"solid", QJsonObject{{"kind", "box"}, {"sizeMm", QJsonArray{60, 40, 8}}}}}));
    }
    window.workspacesSide().workspaces->SwitchTo(workspace);
    const bool stress = workspace == "Strength";
    QDockWidget* dock = stress ? window.studyDock : window.thermalDock;
    QTRY_VERIFY(dock->isVisible());
    QWidget* panel = stress ? static_cast<QWidget*>(window.study().studyPanel.Get())
                            : static_cast<QWidget*>(window.study().thermalPanel.Get());
    // A saved result's tab holds no part to measure.
    if (stress && !savedResult)
      QTRY_VERIFY_WITH_TIMEOUT(window.study().studyPanel->Measured(), 60000);
    else if (!stress)
      QTRY_VERIFY_WITH_TIMEOUT(window.study().thermalPanel->Measured(), 60000);
    // The stress panel with More Settings open too: its rows go on under the setup's, in
    // the same area.
    for (int pass = 0; pass < (stress ? 2 : 1); ++pass) {
      if (pass == 1) window.study().studyPanel->ShowMoreSettings(true);
      // The engine's last answers rebuild the set-up's rows; they are read once placed. A
      // saved result's tab asks the engine nothing.
      QVERIFY(savedResult ? !window.session || BodiesKit::Settled(window) : BodiesKit::Settled(window));
      for (int round = 0; round < 8; ++round) QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
      QTRY_COMPARE(ScreenFitFault(window), QString());
      for (QWidget* up = panel->parentWidget(); up && up != dock; up = up->parentWidget())
        QVERIFY2(!qobject_cast<QAbstractScrollArea*>(up), qPrintable(up->metaObject()->className() +
                                                                      QString(" round the panel")));
      auto* area = panel->findChild<QScrollArea*>(rows);
      QVERIFY(area);
      QTRY_VERIFY(area->viewport()->height() > 0);
      // The steps stand pinned over the rows where the dock holds them whole, else they
      // are the rows' first.
      StudyStepsView* stepsView = stress ? window.study().studyPanel->StepsView() : window.study().thermalPanel->StepsView();
      QVERIFY(stepsView);
      QVERIFY2(stepsView->height() >= stepsView->sizeHint().height(),
               qPrintable(QString("the steps %1 high of %2").arg(stepsView->height()).arg(stepsView->sizeHint().height())));
      if (!steps.isEmpty() && !area->widget()->isAncestorOf(stepsView)) {
        auto* pinned = panel->findChild<QScrollArea*>(steps);
        QVERIFY(pinned);
        QVERIFY(pinned->mapTo(panel, QPoint(0, pinned->height())).y() <= area->mapTo(panel, QPoint(0, 0)).y());
      }
      QScrollBar* bar = area->verticalScrollBar();
      QVERIFY2(bar->maximum() > 0, "the rows fit whole, nothing was tried");
      // The set-up is worked in on a result's tab too: its area is not squeezed to a strip
      // under the panels above it, but shows rows, the study's first two at its top.
      if (stress && area->widget()->isAncestorOf(stepsView)) {
        bar->setValue(0);
        for (int round = 0; round < 4; ++round) QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        const QList<int> ends = stepsView->RowEndsIn(area->widget());
        QVERIFY(ends.size() >= 2);
        QVERIFY2(ends.at(1) <= area->viewport()->height(),
                 qPrintable(QString("a view %1 high under rows ending at %2").arg(area->viewport()->height()).arg(ends.at(1))));
      }
      QStringList bars;
      for (const QScrollBar* each : dock->findChildren<QScrollBar*>())
        if (each->orientation() == Qt::Vertical && each->isVisible()) bars << each->parentWidget()->parentWidget()->objectName();
      QCOMPARE(bars, QStringList{rows});
      // The rows of the area, a section's own rows each a row.
      QList<const QWidget*> each;
      const QLayout* column = area->widget()->layout();
      if (stress) column = window.study().studyPanel->Setup()->layout();
      for (int i = 0; i < column->count(); ++i) {
        const QWidget* row = column->itemAt(i)->widget();
        const QLayout* section = row && row->objectName().startsWith("study-setup-") ? row->layout() : nullptr;
        for (int k = 0; section && k < section->count(); ++k) each.append(section->itemAt(k)->widget());
        if (!section) each.append(row);
      }
      // More Settings' rows under the setup's.
      const QLayout* under = area->widget()->layout();
      for (int i = 0; stress && i < under->count(); ++i)
        if (QWidget* group = under->itemAt(i)->widget(); group && group != window.study().studyPanel->Setup() &&
                                                         group->isVisible() && group->layout() && !qobject_cast<StudyStepsView*>(group))
          for (int k = 0; k < group->layout()->count(); ++k) each.append(group->layout()->itemAt(k)->widget());
      const auto cut = [area, &each] {
        const int room = area->viewport()->height();
        for (const QWidget* row : each) {
          if (!row || row->isHidden() || row->height() > room) continue;
          const int top = row->mapTo(area->viewport(), QPoint(0, 0)).y();
          const int bottom = top + row->height();
          if ((top >= 0 && bottom <= room) || bottom <= 0 || top >= room) continue;
          return QStringLiteral("%1 at %2..%3 in a view %4 high, scrolled to %5")
              .arg(row->objectName())
              .arg(top)
              .arg(bottom)
              .arg(room)
              .arg(area->verticalScrollBar()->value());
        }
        return QString();
      };
      // The study's first line, its name and kind, reads once wherever the rows are
      // scrolled: on the tree in view or held over the area, never cut by either.
      const auto unnamed = [&] {
        if (!stress) return QString();
        const QTreeWidgetItem* first = stepsView->Tree()->topLevelItem(0);
        if (!first) return QStringLiteral("no first line");
        const QRect row(stepsView->Tree()->viewport()->mapTo(area->viewport(), stepsView->Tree()->visualItemRect(first).topLeft()),
                        stepsView->Tree()->visualItemRect(first).size());
        const bool inView = row.top() >= 0 && row.bottom() < area->viewport()->height();
        const auto* head = panel->findChild<QLabel*>(QStringLiteral("StudyStepsHead"));
        const bool held = head && head->isVisible();
        if (inView == held)
          return QStringLiteral("the first line %1 at %2, %3 held over the area, scrolled to %4")
              .arg(inView ? "in view" : "not in view")
              .arg(row.top())
              .arg(held ? "and" : "nor")
              .arg(bar->value());
        if (!held) return QString();
        const QString said = head->toolTip().isEmpty() ? head->text() : head->toolTip();
        // After the study's name, the group of the row at the top of the rows.
        if (said != first->text(0) && !said.startsWith(first->text(0) + StudyStepsHead::Joiner()))
          return QStringLiteral("the line held reads %1").arg(said);
        if (head->mapTo(panel, QPoint(0, head->height())).y() > area->viewport()->mapTo(panel, QPoint(0, 0)).y())
          return QStringLiteral("the line held stands over the rows");
        return QString();
      };
      for (const int step : {7, -5}) {
        for (int at = step > 0 ? 0 : bar->maximum(); at >= 0 && at <= bar->maximum(); at += step) {
          bar->setValue(at);
          for (int round = 0; round < 4; ++round) QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
          QCOMPARE(unnamed(), QString());
          // At the rows' end the last rows are the ones shown whole.
          if (bar->value() == bar->maximum()) continue;
          QCOMPARE(cut(), QString());
        }
      }
    }
  }

  // Under a study's panel on a laptop's short column the model tree keeps room for the
  // part's first rows (five of them here, its origin opened), not a header over two.
  void TheModelTreeKeepsItsRows_data() {
    QTest::addColumn<QString>("workspace");
    QTest::newRow("stress") << "Strength";
    QTest::newRow("heat") << "Thermal";
  }
  void TheModelTreeKeepsItsRows() {
    QFETCH(QString, workspace);
    QTemporaryDir folder;
    MainWindow window;
    window.NobodyIsHere();
    QVERIFY(ScreenFitShown(window));
    QVERIFY(BodiesKit::OpenPart(window, folder,
                                QJsonObject{{"name", "plate"},
                                            {"solid", QJsonObject{{"kind", "box"}, {"sizeMm", QJsonArray{60, 40, 8}}}}}));
    window.outliner->expandAll();
    window.workspacesSide().workspaces->SwitchTo(workspace);
    QDockWidget* dock = workspace == "Strength" ? window.studyDock : window.thermalDock;
    QTRY_VERIFY(dock->isVisible());
    if (workspace == "Strength")
      QTRY_VERIFY_WITH_TIMEOUT(window.study().studyPanel->Measured(), 60000);
    else
      QTRY_VERIFY_WITH_TIMEOUT(window.study().thermalPanel->Measured(), 60000);
    QVERIFY(BodiesKit::Settled(window));
    KeskTest::SettleLayout(window);
    QVERIFY(window.outlinerDock->isVisible());
    QTreeWidget* tree = window.outliner;
    QVERIFY(tree && tree->topLevelItemCount() > 0);
    const int row = tree->sizeHintForRow(0);
    QVERIFY(row > 0);
    QTRY_VERIFY2(tree->viewport()->height() >= 5 * row,
                 qPrintable(QString("a view %1 high for rows %2 high").arg(tree->viewport()->height()).arg(row)));
    // The panel under it keeps Solve in view all the same.
    QCOMPARE(ScreenFitFault(window), QString());
  }
};

// Under a window manager, which frames the window when it gets to it: the title bar it
// adds after the window was shown and fitted never pushes the status bar off a
// laptop's screen.
class MainWindowFramedFitTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { Engine::Internal::SetProgramFolder(QStringLiteral(KESK_BIN_DIR)); }

  void TheFrameThatComesLateKeepsTheWindowOnTheScreen() {
    const pid_t manager = static_cast<pid_t>(qEnvironmentVariableIntValue("KESK_WINDOW_MANAGER_PID"));
    QVERIFY2(manager > 0, "no window manager (tests/support/own-display.sh --framed starts one)");
    MainWindow window;
    // The manager is held while the window is shown and fitted, as the start does it,
    // and frames the window only after both fits.
    QCOMPARE(::kill(manager, SIGSTOP), 0);
    window.show();
    window.FitToScreen();
    QTRY_COMPARE(window.size(), QSize(1366, 768));
    QCoreApplication::processEvents();
    QCOMPARE(::kill(manager, SIGCONT), 0);
    QTRY_VERIFY(window.frameGeometry().height() > window.geometry().height());
    QTRY_COMPARE(ScreenFitFault(window), QString());
    QCOMPARE(window.frameGeometry().bottom(), window.screen()->availableGeometry().bottom());
  }
};

namespace {

// The summary opened over the Simulation panel after a solve leaves the panel's set-up
// the room for its rows under its Solve bar: the summary scrolls what it cannot show.
// Behind: the Simulation panel tabbed behind another dock, as behind the Sample panel
// when a sample opens.
void ScreenFitSummaryLeavesTheSetUpItsRows(bool behind) {
  QTemporaryDir folder;
  MainWindow window;
  window.NobodyIsHere();
  QVERIFY(ScreenFitShown(window));
  QVERIFY(BodiesKit::OpenPart(window, folder,
                              QJsonObject{{"name", "bracket"},
                                          {"solid", QJsonObject{{"kind", "box"}, {"sizeMm", QJsonArray{60, 40, 20}}}}}));
  QDockWidget* reading = nullptr;
  if (behind) {
    window.workspacesSide().workspaces->SwitchTo("Strength");
    QTRY_VERIFY(window.studyDock->isVisible());
    // As the Sample panel stands over it when a sample opens.
    reading = new QDockWidget(QStringLiteral("Reading"), &window);
    reading->setObjectName(QStringLiteral("ReadingForTheTest"));
    reading->setWidget(new QLabel(QStringLiteral("a few lines to read"), reading));
    window.tabifyDockWidget(window.studyDock, reading);
    reading->show();
    reading->raise();
  }
  ScreenFitSolve(window);
  if (QTest::currentTestFailed()) return;
  auto* setup = window.study().studyPanel->findChild<QScrollArea*>("StudySetupArea");
  QVERIFY(setup);
  QDockWidget* summary = window.resultPanels().resultDock;
  QTRY_VERIFY(summary->isVisible() && !summary->visibleRegion().isEmpty());
  ResultPanel* panel = window.resultPanels().resultPanel.Made();
  QVERIFY(panel);
  auto* scroll = summary->findChild<QScrollArea*>(QStringLiteral("ResultScroll"));
  QVERIFY(scroll);
  // The summary has taken its room once it shows more than its first figures. The
  // room is the area's: its view ends under a figure's label, short of the area's foot.
  QTRY_VERIFY2(scroll->height() > 150, qPrintable(QStringLiteral("summary %1 study %2 setup %3").arg(scroll->viewport()->height()).arg(window.studyDock->height()).arg(setup->viewport()->height())));
  if (reading) {
    QTRY_VERIFY(!reading->visibleRegion().isEmpty());
    window.studyDock->raise();
    QTRY_VERIFY(setup->isVisible());
  }
  const int lines = setup->fontMetrics().lineSpacing();
  QTRY_VERIFY2(setup->viewport()->height() >= 7 * lines,
           qPrintable(QStringLiteral("the set-up shows %1 px, %2 px a line").arg(setup->viewport()->height()).arg(lines)));
  // What the summary cannot show waits whole under its foot.
  const QWidget* close = panel->findChild<QWidget*>(QStringLiteral("ResultClose"));
  QVERIFY(close);
  for (const QLabel* label : panel->findChildren<QLabel*>()) {
    if (!label->isVisible() || label->y() >= close->y()) continue;
    const QRect placed(label->mapTo(scroll->viewport(), QPoint(0, 0)), label->size());
    QVERIFY2(placed.top() >= scroll->viewport()->height() || scroll->viewport()->rect().contains(placed),
             qPrintable(QStringLiteral("%1 cut at %2").arg(label->text()).arg(scroll->viewport()->height())));
  }
}

}  // namespace

// A result out of date on a laptop's screen, in a program of its own: the project it
// is solved in is left open for the window of the next case.
class MainWindowLaptopStaleResultTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { Engine::Internal::SetProgramFolder(QStringLiteral(KESK_BIN_DIR)); }

  // The force changed after a solve on a laptop: the summary scrolled down to its figures
  // keeps the word that they are out of date in view over them, and the legend's set-up
  // line says the force the field was solved with, beside the load's label of the new one.
  void AResultOutOfDateSaysSoScrolledToItsFigures() {
    QTemporaryDir folder;
    MainWindow window;
    StudyPanel* study = nullptr;
    // Held on one side and pushed on the other with 500 N, as a person sets it up.
    DocumentsTestKit::SolvePlateInSteel(window, folder.path(), study);
    if (QTest::currentTestFailed()) return;
    window.FitToScreen();
    QDockWidget* dock = window.resultPanels().resultDock;
    QTRY_VERIFY(dock->isVisible());
    dock->raise();
    ResultPanel* panel = window.resultPanels().resultPanel.Made();
    QVERIFY(panel);
    auto* scroll = dock->findChild<QScrollArea*>(QStringLiteral("ResultScroll"));
    QVERIFY(scroll);
    QTRY_VERIFY_WITH_TIMEOUT(window.viewport->legendContext.startsWith("500 N"), 60000);
    const QString solvedWith = window.viewport->legendContext;

    // The force box set as a person types in it.
    const auto setForce = [study](double newtons) {
      for (QDoubleSpinBox* box : study->findChildren<QDoubleSpinBox*>())
        if (KeskTest::HandIdOf(box) == "study.force-value") box->setValue(newtons);
    };
    setForce(800);
    QTRY_VERIFY_WITH_TIMEOUT(study->StepsView()->OutOfDate() && panel->OutOfDateSaid(), 60000);
    QTRY_COMPARE_WITH_TIMEOUT(window.viewport->legendContext, "Solved with " + solvedWith, 60000);
    QCOMPARE(window.viewport->legendMark, QString("Out of date - Solve again"));

    // The summary is taller than the dock on a laptop: scrolled to its foot, where the
    // figures' last lines are, its own line is out of view and the word is held over it.
    KeskTest::SettleLayout(window);
    QScrollBar* bar = scroll->verticalScrollBar();
    QTRY_VERIFY2(bar->maximum() > 0,
                 qPrintable(QStringLiteral("the summary fits its dock of %1 px").arg(scroll->height())));
    bar->setValue(bar->maximum());
    auto* held = scroll->findChild<QLabel*>(QStringLiteral("ResultOutOfDateHeld"));
    QVERIFY(held);
    QTRY_COMPARE(panel->MarkHeldSaid(), QString("Out of date - Solve again"));
    QVERIFY(held->isVisible());
    const QRect shown(held->mapTo(dock, QPoint(0, 0)), held->size());
    QVERIFY2(dock->visibleRegion().boundingRect().contains(shown),
             qPrintable(QStringLiteral("the word stands at %1, %2 in a dock %3 high")
                            .arg(shown.top())
                            .arg(shown.bottom())
                            .arg(dock->height())));
    // The force set back to the one solved with, nothing is out of date and nothing is
    // held, wherever the summary is scrolled.
    setForce(500);
    QTRY_VERIFY_WITH_TIMEOUT(!study->StepsView()->OutOfDate() && !panel->OutOfDateSaid(), 60000);
    QCOMPARE(panel->MarkHeldSaid(), QString());
    QVERIFY(held->isHidden());
    QTRY_COMPARE_WITH_TIMEOUT(window.viewport->legendContext, solvedWith, 60000);
  }
};

// The person scrolls until the box is in the view: a form still filling its rows moves
// them under the scroll as it is made (slowly on a busy machine), and the person scrolls
// again. True once the box stands whole in the view after the scroll has settled.
bool ScreenFitScrolledTo(MainWindow& window, QScrollArea* area, QWidget* box, const std::function<void()>& scroll) {
  scroll();
  KeskTest::SettleLayout(window);
  const QRect inView(box->mapTo(area->viewport(), QPoint(0, 0)), box->size());
  return area->viewport()->rect().contains(inView);
}

// Return in a box the person has scrolled into view: the figure typed lands, read back by
// landed(), and the box still stands where it stood, under the pointer.
void ScreenFitEnterKeepsTheBox(MainWindow& window, QScrollArea* area, QAbstractSpinBox* box, const QString& figure,
                               const std::function<double()>& landed, double expected) {
  const QRect inView(box->mapTo(area->viewport(), QPoint(0, 0)), box->size());
  QVERIFY2(area->viewport()->rect().contains(inView),
           qPrintable(QString("the box at %1 in a view %2 high").arg(inView.top()).arg(area->viewport()->height())));
  const QPoint before = box->mapTo(&window, QPoint(0, 0));
  window.activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(&window, 60000));
  box->setFocus(Qt::MouseFocusReason);
  QTRY_VERIFY(box->hasFocus());
  box->selectAll();
  QTest::keyClicks(box, figure);
  QTest::keyClick(box, Qt::Key_Return);
  KeskTest::SettleLayout(window);
  QTRY_COMPARE(std::round(landed()), expected);
  KeskTest::SettleLayout(window);
  QCOMPARE(box->mapTo(&window, QPoint(0, 0)), before);
}

// The force box on a laptop's screen, in a program of its own: the cases before it in
// another class leave the column's docks at other heights for the next window.
class MainWindowLaptopForceBoxTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { Engine::Internal::SetProgramFolder(QStringLiteral(KESK_BIN_DIR)); }
  // A case that stopped half way leaves the next its own units.
  void cleanup() {
    QString why;
    Preferences::The()->SetUnitSystem("mm", why);
  }

  // Enter in the force box with a result shown, the set-up scrolled to its foot as a
  // person scrolls to reach the box: the box stays where it was, under the pointer, in
  // either unit system. The first figure puts the result out of date; the second is
  // typed beside a result already out of date, where the view scrolled back a row.
  void TheForceBoxStaysUnderThePointerOnEnter_data() {
    QTest::addColumn<QString>("units");
    QTest::addColumn<QStringList>("typed");
    QTest::addColumn<QList<double>>("newtons");
    QTest::newRow("mm") << "mm" << QStringList{"2000", "500"} << QList<double>{2000, 500};
    QTest::newRow("in") << "in" << QStringList{"500 N", "200 N"} << QList<double>{500, 200};
  }
  void TheForceBoxStaysUnderThePointerOnEnter() {
    QFETCH(QString, units);
    QFETCH(QStringList, typed);
    QFETCH(QList<double>, newtons);
    QTemporaryDir folder;
    QString why;
    QVERIFY(Preferences::The()->SetUnitSystem(units, why));
    MainWindow window;
    window.NobodyIsHere();
    QVERIFY(ScreenFitShown(window));
    QVERIFY(BodiesKit::OpenPart(window, folder,
                                QJsonObject{{"name", "block"},
                                            {"solid", QJsonObject{{"kind", "box"}, {"sizeMm", QJsonArray{40, 20, 10}}}}}));
    ScreenFitSolve(window);
    if (QTest::currentTestFailed()) return;
    StudyPanel* panel = window.study().studyPanel;
    auto* setup = panel->findChild<QScrollArea*>("StudySetupArea");
    auto* box = KeskTest::WithHandId<QAbstractSpinBox>(panel, "study.force-value");
    QVERIFY(setup && box);
    QTRY_VERIFY(box->isVisible() && !panel->SolveHereUnderWay());
    KeskTest::SettleLayout(window);
    for (qsizetype n = 0; n < typed.size(); ++n) {
      const QString& figure = typed[n];
      // The person scrolls to the foot to reach the box: the panel keeps room for the
      // set-up's last rows, the box among them, however late the panel was laid out.
      QTRY_VERIFY_WITH_TIMEOUT(ScreenFitScrolledTo(window, setup, box,
                                                   [setup] {
                                                     setup->verticalScrollBar()->setValue(
                                                         setup->verticalScrollBar()->maximum());
                                                   }),
                               60000);
      ScreenFitEnterKeepsTheBox(
          window, setup, box, figure, [&] { return panel->LoadValuesNow().value("force").toDouble(); }, newtons[n]);
      if (QTest::currentTestFailed()) return;
    }
    QVERIFY(Preferences::The()->SetUnitSystem("mm", why));
  }

  // Return in the heat flux box, the heat study's form scrolled to its loads as a person
  // scrolls to reach the box: the box stays where it was, under the pointer. The figure
  // makes the study ready to solve, and the lines under the form say so.
  void TheHeatFluxBoxStaysUnderThePointerOnEnter_data() {
    QTest::addColumn<QString>("units");
    QTest::addColumn<QStringList>("typed");
    QTest::addColumn<QList<double>>("wattsPerM2");
    QTest::newRow("mm") << "mm" << QStringList{"10000", "2000"} << QList<double>{10000, 2000};
    QTest::newRow("in") << "in" << QStringList{"10 kW/m\u00B2", "2 kW/m\u00B2"} << QList<double>{10000, 2000};
  }
  void TheHeatFluxBoxStaysUnderThePointerOnEnter() {
    QFETCH(QString, units);
    QFETCH(QStringList, typed);
    QFETCH(QList<double>, wattsPerM2);
    QTemporaryDir folder;
    QString why;
    QVERIFY(Preferences::The()->SetUnitSystem(units, why));
    MainWindow window;
    window.NobodyIsHere();
    QVERIFY(ScreenFitShown(window));
    QVERIFY(BodiesKit::OpenPart(window, folder,
                                QJsonObject{{"name", "plate"},
                                            {"material", "std:S235JR"},
                                            {"solid", QJsonObject{{"kind", "box"}, {"sizeMm", QJsonArray{110, 60, 10}}}}}));
    window.workspacesSide().workspaces->SwitchTo("Thermal");
    ThermalPanel* heat = window.study().thermalPanel.Get();
    QVERIFY(heat);
    QTRY_VERIFY_WITH_TIMEOUT(heat->Measured() && !heat->RestoringSetup(), 60000);
    auto* form = heat->findChild<QScrollArea*>("ThermalFormArea");
    auto* box = KeskTest::WithHandId<QAbstractSpinBox>(heat, "thermal.flux");
    QVERIFY(form && box);
    // The dock as tall as a person leaves it under the model tree.
    QTRY_VERIFY(window.thermalDock->isVisible());
    QVERIFY(ScreenFitDragDockTo(window, window.thermalDock, 420));
    KeskTest::SettleLayout(window);
    for (qsizetype n = 0; n < typed.size(); ++n) {
      const QString& figure = typed[n];
      // Scrolled down until the box is in the view, as a person scrolls to reach it.
      QTRY_VERIFY_WITH_TIMEOUT(ScreenFitScrolledTo(window, form, box,
                                                   [form, box] {
                                                     form->ensureWidgetVisible(box, 0, 0);
                                                     form->verticalScrollBar()->setValue(
                                                         form->verticalScrollBar()->value() +
                                                         box->mapTo(form->viewport(), QPoint(0, 0)).y() -
                                                         form->viewport()->height() / 2);
                                                   }),
                               60000);
      ScreenFitEnterKeepsTheBox(window, form, box, figure, [&] { return heat->PlanNow().fluxWm2; }, wattsPerM2[n]);
      if (QTest::currentTestFailed()) return;
    }
    QVERIFY(Preferences::The()->SetUnitSystem("mm", why));
  }
};

// The stress sheet through a designer's day on a laptop, in a program of its own: the
// workspaces it goes through keep their layouts for the windows after it.
class MainWindowLaptopInchesAgainTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { Engine::Internal::SetProgramFolder(QStringLiteral(KESK_BIN_DIR)); }
  // A case that stopped half way leaves the next its own units.
  void cleanup() {
    QString why;
    Preferences::The()->SetUnitSystem("mm", why);
  }

  // The designer's road: a stress solve in millimetres, then a heat solve, whose field the
  // view shows, then the units set to inches and the stress study solved again. At each
  // step the Results dock's stress sheet keeps every row it had in millimetres: the nodal
  // peak over the element peak, the diagnostics and the answer under the limits.
  void TheSheetKeepsItsRowsSolvedAgainInInches() {
    QTemporaryDir folder;
    QString why;
    QVERIFY(Preferences::The()->SetUnitSystem("mm", why));
    MainWindow window;
    window.NobodyIsHere();
    QVERIFY(ScreenFitShown(window));
    QVERIFY(BodiesKit::OpenPart(window, folder,
                                QJsonObject{{"name", "block"},
                                            {"solid", QJsonObject{{"kind", "box"}, {"sizeMm", QJsonArray{20, 10, 5}}}}}));
    ScreenFitSolve(window);
    if (QTest::currentTestFailed()) return;
    StudySheet* sheet = window.study().studySheet;
    QVERIFY(sheet);
    QTRY_VERIFY(sheet->HoldsResult());
    const auto names = [sheet] {
      QStringList said;
      for (const QString& line : sheet->WhatItSays().split('\n')) said << line.section("  ", 0, 0);
      return said;
    };
    const QStringList inMm = names();
    for (const char* row : {"Max Von Mises Stress (Nodal)", "Peak Von Mises Stress (Element)",
                            "Factor of Safety (Element)", "Limits", "Diagnostics", "Answer"})
      QVERIFY2(inMm.contains(row), qPrintable(QString("%1 missing from\n%2").arg(row, inMm.join('\n'))));
    const auto solve = [&window](const char* id, auto* panel, auto settledSignal) {
      QPushButton* button = nullptr;
      for (QPushButton* each : window.findChildren<QPushButton*>())
        if (KeskTest::HandIdOf(each) == id) button = each;
      QVERIFY(button);
      QSignalSpy settled(panel, settledSignal);
      QTRY_VERIFY2_WITH_TIMEOUT(button->isEnabled(), qPrintable(button->parentWidget()->toolTip()), 60000);
      button->click();
      QTRY_VERIFY_WITH_TIMEOUT(!settled.isEmpty(), 120000);
    };

    window.workspacesSide().workspaces->SwitchTo("Thermal");
    ThermalPanel* heat = window.study().thermalPanel.Get();
    QVERIFY(heat);
    QTRY_COMPARE_WITH_TIMEOUT(heat->SubjectPath(), window.openPath, 60000);
    QTRY_VERIFY_WITH_TIMEOUT(heat->Measured(), 60000);
    QVERIFY2(heat->SetControl("ThermalMaterialChoice", "Custom", why), qPrintable(why));
    QVERIFY2(heat->SetControl("ThermalConductivity", "200", why), qPrintable(why));
    QVERIFY2(heat->SetControl("ThermalBoundary2Kind", "Convection", why), qPrintable(why));
    solve("thermal.run", heat, &ThermalPanel::Settled);
    if (QTest::currentTestFailed()) return;
    QTRY_VERIFY(heat->LastSettlement().outcome == ThermalPanel::Solved);
    QTRY_VERIFY(window.fieldRecord.ColumnNamed("temperatureC") >= 0);

    QVERIFY(Preferences::The()->SetUnitSystem("in", why));
    QCOMPARE(names(), inMm);
    window.workspacesSide().workspaces->SwitchTo("Strength");
    StudyPanel* stress = window.study().studyPanel;
    solve("study.run", stress, &StudyPanel::Settled);
    QTRY_VERIFY_WITH_TIMEOUT(stress->LastSettlement().outcome == StudyPanel::Solved, 120000);
    QTRY_VERIFY(sheet->HoldsResult());
    const QStringList inInches = names();
    QVERIFY(Preferences::The()->SetUnitSystem("mm", why));
    QCOMPARE(inInches, inMm);
  }
};

// The Result Summary over the Simulation panel on a laptop's screen, each case in a
// program of its own: the solve it reads needs the window's first part of the run.
class MainWindowLaptopSummaryTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { Engine::Internal::SetProgramFolder(QStringLiteral(KESK_BIN_DIR)); }
  void TheSummaryLeavesTheSetUpItsRows() { ScreenFitSummaryLeavesTheSetUpItsRows(false); }
};

class MainWindowLaptopSummaryBehindTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { Engine::Internal::SetProgramFolder(QStringLiteral(KESK_BIN_DIR)); }
  void TheSummaryLeavesTheSetUpBehindATabItsRows() { ScreenFitSummaryLeavesTheSetUpItsRows(true); }
};

namespace {

// The docks of the left column as they stand, for a failure's message.
QString ScreenFitColumnSaid(MainWindow& window) {
  QStringList said;
  for (QDockWidget* dock : window.findChildren<QDockWidget*>(Qt::FindDirectChildrenOnly)) {
    if (!dock->isVisible() || dock->isFloating() || window.dockWidgetArea(dock) != Qt::LeftDockWidgetArea) continue;
    said << QStringLiteral("%1 %2 high at %3").arg(dock->objectName()).arg(dock->height()).arg(dock->y());
  }
  return said.join(QStringLiteral(", "));
}

}  // namespace

// The shipped sample opened from Home on a laptop's screen and solved on its part's tab:
// the Sample panel, the Result Summary and the Simulation panel stand in one column, and
// the Simulation panel's set-up keeps its rows under its Solve bar, the others scrolling
// or going behind a tab, all of them inside the screen.
class MainWindowLaptopSampleTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    Engine::Internal::SetProgramFolder(QStringLiteral(KESK_BIN_DIR));
    QDir(Samples::CopyParent()).removeRecursively();
  }
  void cleanup() { QDir(Samples::CopyParent()).removeRecursively(); }

  void TheSetUpKeepsItsRowsBesideTheSample() {
    MainWindow window;
    window.NobodyIsHere();
    QVERIFY(ScreenFitShown(window));
    window.centreStack->setCurrentIndex(0);
    auto* home = qobject_cast<QScrollArea*>(window.centreStack->widget(0));
    QVERIFY(home);
    auto* tile = KeskTest::WithHandId<QToolButton>(home, "start.sample-con-rod");
    QVERIFY(tile);
    const QRect framed = window.frameGeometry();
    tile->click();
    QTRY_VERIFY_WITH_TIMEOUT(window.study().studyPanel && window.study().studyPanel->Measured() &&
                                 window.study().studyPanel->FacesOf("load").size() == 1,
                             60000);
    StudyPanel* panel = window.study().studyPanel.Get();
    QPushButton* solve = nullptr;
    for (QPushButton* each : window.findChildren<QPushButton*>())
      if (KeskTest::HandIdOf(each) == "study.run") solve = each;
    QVERIFY(solve);
    QTRY_VERIFY2_WITH_TIMEOUT(solve->isEnabled(), qPrintable(solve->parentWidget()->toolTip()), 60000);
    solve->click();
    QTRY_VERIFY_WITH_TIMEOUT(panel->SolveRunning(), 60000);
    QTRY_VERIFY_WITH_TIMEOUT(!panel->SolveRunning(), 120000);
    QCOMPARE(panel->OutcomeNow(), int(StudyPanel::Solved));
    QDockWidget* summary = window.resultPanels().resultDock;
    QTRY_VERIFY(summary->isVisible() && !summary->visibleRegion().isEmpty());
    auto* setup = panel->findChild<QScrollArea*>("StudySetupArea");
    QVERIFY(setup);
    const int lines = setup->fontMetrics().lineSpacing();
    QTRY_VERIFY2(setup->viewport()->height() >= 7 * lines,
                 qPrintable(QStringLiteral("the set-up shows %1 px, %2 px a line; %3")
                                .arg(setup->viewport()->height())
                                .arg(lines)
                                .arg(ScreenFitColumnSaid(window))));
    // The Sample panel stays open, in the column or behind a tab there.
    auto* sample = window.findChild<QDockWidget*>("SampleDock");
    QVERIFY(sample && sample->toggleViewAction()->isChecked() && !sample->isFloating());
    QCOMPARE(window.dockWidgetArea(sample), Qt::LeftDockWidgetArea);
    // Nor does the window grow wider or taller for them.
    QTRY_COMPARE(ScreenFitFault(window), QString());
    QCOMPARE(window.frameGeometry(), framed);
  }

  // The rod's answer read in the Results dock under the view: the view ends under a
  // whole row, with a scroll bar to the rest, and scrolled to its end shows the last row.
  // The manual opened on the start page, the rod opened, solved and its answer read, and
  // the Simulation tab pressed in the group the panels have gone into: every strip of
  // tabs shown names a group of panels, and what stands at each panel's title and at each
  // strip's tabs is that panel's and that strip's.
  void NoStripOfTabsIsLeftOverAPanel() {
    Manual::Internal::SetProgramFolder(QStringLiteral(KESK_SOURCE_DIR "/bin"));
    MainWindow window;
    window.NobodyIsHere();
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.FitToScreen();
    KeskTest::SettleLayout(window);
    int columnBefore = 0;
    for (QDockWidget* dock : window.findChildren<QDockWidget*>(Qt::FindDirectChildrenOnly))
      if (dock->isVisible() && !dock->isFloating() && window.dockWidgetArea(dock) == Qt::LeftDockWidgetArea)
        columnBefore = std::max(columnBefore, dock->width());
    window.samples().manualDock->toggleViewAction()->trigger();
    // It reads at the width its column had, which it does not widen.
    QTRY_VERIFY(window.samples().manualDock->isVisible());
    if (columnBefore > 0)
      QTRY_VERIFY2(std::abs(window.samples().manualDock->width() - columnBefore) <= 1,
                   qPrintable(QString("the manual %1 wide in a column %2 wide before")
                                  .arg(window.samples().manualDock->width())
                                  .arg(columnBefore)));
    QString why;
    QVERIFY2(ScreenFitConRodAnswered(window, why), qPrintable(why));
    KeskTest::SettleLayout(window);
    QTabBar* group = nullptr;
    int simulation = -1;
    for (QTabBar* bar : window.findChildren<QTabBar*>(Qt::FindDirectChildrenOnly))
      for (int i = 0; i < bar->count(); ++i)
        if (bar->isVisible() && bar->tabText(i) == QLatin1String("Simulation")) {
          group = bar;
          simulation = i;
        }
    // A layout kept by an earlier window stands as it was left: there the study's panel may
    // stand in the column on its own, with no tab to press.
    if (group) {
      QTest::mouseClick(group, Qt::LeftButton, {}, group->tabRect(simulation).center());
      KeskTest::SettleLayout(window);
    } else {
      QVERIFY(window.tabifiedDockWidgets(window.studyDock).isEmpty());
    }
    QVERIFY(window.studyDock->isVisible());
    const auto covered = [&window] {
      QStringList wrong;
      for (QTabBar* bar : window.findChildren<QTabBar*>(Qt::FindDirectChildrenOnly)) {
        // The window parks a strip it no longer uses outside itself, where none sees it.
        if (!bar->isVisible() || !bar->geometry().intersects(window.rect())) continue;
        if (bar->count() < 2)
          wrong << QStringLiteral("a strip of %1 tabs at %2, %3").arg(bar->count()).arg(bar->x()).arg(bar->y());
        for (int i = 0; i < bar->count(); ++i)
          if (window.childAt(bar->mapTo(&window, bar->tabRect(i).center())) != bar)
            wrong << QStringLiteral("the tab %1 is covered").arg(bar->tabText(i));
      }
      for (QDockWidget* dock : window.findChildren<QDockWidget*>(Qt::FindDirectChildrenOnly)) {
        if (!dock->isVisible() || dock->isFloating() || dock->visibleRegion().isEmpty()) continue;
        const QWidget* title = dock->titleBarWidget();
        const QPoint at = dock->mapTo(&window, QPoint(dock->width() / 2, title ? title->height() / 2 : 8));
        const QWidget* there = window.childAt(at);
        if (!there || (there != dock && !dock->isAncestorOf(there)))
          wrong << QStringLiteral("the title of %1 is under %2")
                       .arg(dock->windowTitle(), there ? QString::fromLatin1(there->metaObject()->className())
                                                       : QStringLiteral("nothing"));
      }
      return wrong.join(QStringLiteral("; "));
    };
    // A strip left shown goes before it is drawn, on the next turns.
    QTRY_COMPARE(covered(), QString());
    KeskTest::SettleLayout(window);
    QCOMPARE(covered(), QString());
  }

  void TheAnswersRowsReadWholeUnderTheView() {
    MainWindow window;
    window.NobodyIsHere();
    QVERIFY(ScreenFitShown(window));
    window.centreStack->setCurrentIndex(0);
    QString why;
    QVERIFY2(ScreenFitConRodAnswered(window, why), qPrintable(why));
    StudySheet* sheet = window.study().studySheet;
    QVERIFY(sheet);
    QTRY_VERIFY(sheet->HoldsResult() && sheet->findChild<QWidget*>("StudyEquilibrium"));
    KeskTest::SettleLayout(window);
    QScrollArea* scroll = sheet->scroll;
    QScrollBar* bar = scroll->verticalScrollBar();
    // On this screen the answer is longer than the dock: the rest is scrolled to.
    QVERIFY2(bar->maximum() > 0 && bar->isVisible(), qPrintable(QString::number(bar->maximum())));
    const auto cut = [sheet, scroll] {
      QStringList rows;
      for (const QWidget* row : sheet->body->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (row->isHidden()) continue;
        const QRect placed(row->mapTo(scroll->viewport(), QPoint(0, 0)), row->size());
        // Rows scrolled past above are the reader's own doing; one begun at the foot reads as the last.
        if (placed.top() >= 0 && placed.top() < scroll->viewport()->height() &&
            placed.bottom() >= scroll->viewport()->height())
          rows << QStringLiteral("%1 at %2 to %3 in %4")
                      .arg(qobject_cast<const QLabel*>(row) ? qobject_cast<const QLabel*>(row)->text()
                                                            : row->findChild<QLabel*>()->text(),
                           QString::number(placed.top()),
                           QString::number(placed.bottom()), QString::number(scroll->viewport()->height()));
      }
      return rows.join(QStringLiteral("; "));
    };
    QCOMPARE(cut(), QString());
    // Scrolled to its end, the last row is in view whole.
    bar->setValue(bar->maximum());
    KeskTest::SettleLayout(window);
    const QWidget* last = nullptr;
    for (const QWidget* row : sheet->body->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
      if (!row->isHidden() && (!last || row->y() > last->y())) last = row;
    QVERIFY(last);
    QCOMPARE(cut(), QString());
    QVERIFY(scroll->viewport()->rect().contains(QRect(last->mapTo(scroll->viewport(), QPoint(0, 0)), last->size())));
  }
};

// On a laptop's 1366 by 768 screen the shipped rod's study rows scroll under the study's
// held line, on the part's tab and on its result's: whichever row stands at the top of
// the view, the group it is under reads on screen, its heading in view or named on the
// held line after the study's name, and that line stays one line high.
class MainWindowLaptopStudyGroupTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { Engine::Internal::SetProgramFolder(QStringLiteral(KESK_BIN_DIR)); }

  void cleanup() { QDir(Samples::CopyParent()).removeRecursively(); }

  void EachRowAtTheTopSaysItsGroup() {
    MainWindow window;
    window.NobodyIsHere();
    QVERIFY(ScreenFitShown(window));
    window.centreStack->setCurrentIndex(0);
    QString why;
    QVERIFY2(ScreenFitConRodAnswered(window, why), qPrintable(why));
    QTRY_COMPARE_WITH_TIMEOUT(window.docs().DocumentCount(), 3, 120000);
    struct Row {
      int tab;         // 1 the part's, 2 its result's
      bool more;       // More Settings shown
      // A hand id in the row, a group of the set-up (its first row), else a tree row's
      // title or a line's words.
      const char* row;
      const char* group;  // empty where the row heads itself
    };
    const Row rows[] = {
        {1, false, "Von Mises Stress (Nodal)", "Results"},
        {1, false, "Factor of Safety (Element)", "Results"},
        {1, false, "Mesh", ""},
        {1, false, "study.material-filter", "Material"},
        {1, false, "study.body-1.material", "Material"},
        {1, false, "study-setup-fixed", "Fixed Support"},
        {1, false, "study.fixed.add", "Fixed Support"},
        // The line under the add button, which says nothing while faces can be added: the
        // Force heading under it is the first thing the view shows. Saying something, it
        // is only the end of its group over the Force rows that fill the view.
        {1, false, "under study.fixed.add", ""},
        {1, false, "study-setup-force", "Force"},
        {1, false, "study.force-value", "Force"},
        {1, false, "study.force-direction", "Force"},
        {1, false, "study.force-reverse", "Force"},
        {1, false, "study.pressure-value", "Pressure"},
        {1, true, "study.element-size", "Mesh"},
        {1, true, "study.named", "Cost"},
        {2, false, "Displacement", "Results"},
        {2, false, "Steel S235", "Material"},
        {2, false, "Fixed: 502 nodes", "Fixed Support"},
        {2, false, "Force: 2000 N", "Force"},
    };
    int heldHeight = -1;
    for (const Row& each : rows) {
      const QString name = QString::fromUtf8(each.row);
      QString group = QString::fromUtf8(each.group);
      QString why;
      if (window.docs().CurrentDocument() != each.tab) QVERIFY2(window.docs().SwitchToDocument(each.tab, why), qPrintable(why));
      window.workspacesSide().workspaces->SwitchTo("Strength");
      StudyPanel* panel = window.study().studyPanel;
      QVERIFY(panel);
      QTRY_VERIFY(window.studyDock->isVisible());
      panel->ShowMoreSettings(each.more);
      KeskTest::SettleLayout(window);
      auto* area = panel->findChild<QScrollArea*>("StudySetupArea");
      QVERIFY(area && area->widget());
      QWidget* body = area->widget();
      StudyStepsView* steps = panel->StepsView();
      QTreeWidget* tree = steps->Tree();
      // The row, where it stands in the scrolled rows; a tab brought forward shows its
      // result's rows once it has read them.
      const auto find = [&]() -> QRect {
        if (name.startsWith("under ")) {
          QWidget* control = KeskTest::WithHandId<QWidget>(panel, name.mid(6));
          const QLayout* rowsOf = control ? control->parentWidget()->layout() : nullptr;
          const int next = rowsOf ? rowsOf->indexOf(control) + 1 : 0;
          const auto* note = rowsOf && next < rowsOf->count() ? qobject_cast<QLabel*>(rowsOf->itemAt(next)->widget()) : nullptr;
          if (!note) return QRect();
          group = note->text().isEmpty() ? QString() : QStringLiteral("Force");
          return QRect(note->mapTo(body, QPoint(0, 0)), note->size());
        }
        if (const auto* section = panel->Setup()->findChild<QWidget*>(name); section && section->layout()) {
          const QWidget* row = section->layout()->count() > 0 ? section->layout()->itemAt(0)->widget() : nullptr;
          return row ? QRect(row->mapTo(body, QPoint(0, 0)), row->size()) : QRect();
        }
        if (QWidget* control = KeskTest::WithHandId<QWidget>(panel, name)) {
          QWidget* row = control;
          while (row->parentWidget() && row->parentWidget()->parentWidget() != body &&
                 !row->parentWidget()->objectName().startsWith("study-setup-"))
            row = row->parentWidget();
          return QRect(row->mapTo(body, QPoint(0, 0)), row->size());
        }
        if (const auto found = tree->findItems(name, Qt::MatchExactly | Qt::MatchRecursive); !found.isEmpty()) {
          const QRect item = tree->visualItemRect(found.first());
          return QRect(tree->viewport()->mapTo(body, item.topLeft()), item.size());
        }
        for (const QLabel* line : panel->Setup()->findChildren<QLabel*>())
          if (line->isVisible() && line->text() == name) return QRect(line->mapTo(body, QPoint(0, 0)), line->size());
        return QRect();
      };
      const auto ids = [&] {
        QStringList said = panel->Setup()->Said();
        for (const QWidget* control : panel->Setup()->findChildren<QWidget*>())
          if (!KeskTest::HandIdOf(control).isEmpty()) said << KeskTest::HandIdOf(control);
        return said.join("; ");
      };
      QTRY_VERIFY2_WITH_TIMEOUT(find().isValid(), qPrintable(name + ": " + ids()), 60000);
      KeskTest::SettleLayout(window);
      const QRect placed = find();
      QVERIFY2(placed.isValid(), qPrintable(name));
      // Scrolled from the top down to the row, as a wheel would.
      QScrollBar* bar = area->verticalScrollBar();
      bar->setValue(0);
      KeskTest::SettleLayout(window);
      for (int turn = 0; turn < 200 && bar->value() < placed.top(); ++turn) {
        const int before = bar->value();
        bar->setValue(std::min(before + 7, placed.top()));
        for (int round = 0; round < 4; ++round) QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::processEvents();
        if (bar->value() <= before) break;
      }
      const QString where = QStringLiteral("%1 on tab %2 at %3, scrolled to %4 of %5")
                                .arg(name)
                                .arg(each.tab)
                                .arg(placed.top())
                                .arg(bar->value())
                                .arg(bar->maximum());
      const QRect view(QPoint(0, 0), area->viewport()->size());
      const QRect shown = placed.translated(0, -bar->value());
      QVERIFY2(view.contains(shown), qPrintable(where + " is not in view"));
      const auto* head = panel->findChild<QLabel*>("StudyStepsHead");
      QVERIFY(head);
      const bool held = head->isVisible();
      QVERIFY2(held, qPrintable(where + ": the study's line is not held"));
      const QString study = tree->topLevelItem(0)->text(0);
      const QString said = head->toolTip().isEmpty() ? head->text() : head->toolTip();
      if (heldHeight < 0) heldHeight = head->height();
      QVERIFY2(head->height() == heldHeight && head->height() < 2 * head->fontMetrics().lineSpacing() + 8,
               qPrintable(QStringLiteral("%1: the held line %2 high, at first %3").arg(where).arg(head->height()).arg(heldHeight)));
      if (shown.top() > 0) {
        // The view begins on a row above it, where the rows' end or a row's edge keeps it:
        // its heading stands in view over it, else the held line names its group.
        bool over = group.isEmpty() || head->text().endsWith(StudyStepsHead::Joiner() + group);
        for (const QWidget* heading : body->findChildren<QWidget*>()) {
          if (!heading->isVisibleTo(body) || heading->property(StudyStepsHead::kHeading).toString() != group) continue;
          const QRect at(heading->mapTo(area->viewport(), QPoint(0, 0)), heading->size());
          over = over || (view.contains(at) && at.top() < shown.top());
        }
        for (QTreeWidgetItemIterator it(tree); *it; ++it) {
          if ((*it)->text(0) != group || (*it)->childCount() == 0) continue;
          const QRect item = tree->visualItemRect(*it);
          const QRect at(tree->viewport()->mapTo(area->viewport(), item.topLeft()), item.size());
          over = over || (view.contains(at) && at.top() < shown.top());
        }
        QVERIFY2(over, qPrintable(where + ": no heading in view, the held line reads " + head->text()));
        continue;
      }
      if (group.isEmpty()) {
        QCOMPARE(said, study);
        continue;
      }
      QCOMPARE(said, study + StudyStepsHead::Joiner() + group);
      // The group is read whole on the line; the study's name may give way to it.
      QVERIFY2(head->text().endsWith(StudyStepsHead::Joiner() + group), qPrintable(where + ": " + head->text()));
      QVERIFY2(head->fontMetrics().horizontalAdvance(head->text()) <= head->contentsRect().width(),
               qPrintable(where + ": " + head->text() + " is wider than its line"));
    }
  }
};

// The Results dock along the bottom is made as tall as it is dragged, up to half the
// window, in the Simulation workspace with its study panel beside it.
class MainWindowResultsDockTallerTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { Engine::Internal::SetProgramFolder(QStringLiteral(KESK_BIN_DIR)); }

  void cleanup() { QDir(Samples::CopyParent()).removeRecursively(); }

  void theResultsDockTakesTheHeightItIsGiven() {
    MainWindow window;
    window.NobodyIsHere();
    QVERIFY(ScreenFitShown(window));
    window.centreStack->setCurrentIndex(0);
    QString why;
    QVERIFY2(ScreenFitConRodAnswered(window, why), qPrintable(why));
    QTRY_COMPARE_WITH_TIMEOUT(window.docs().DocumentCount(), 3, 120000);
    QVERIFY2(window.docs().SwitchToDocument(1, why), qPrintable(why));
    window.workspacesSide().workspaces->SwitchTo("Strength");
    QTRY_VERIFY(window.studyDock->isVisible());
    window.study().ShowStudySheet(true);
    QTRY_VERIFY(window.resultsDock->isVisible());
    KeskTest::SettleLayout(window);
    const int opened = window.resultsDock->height();
    const int wanted = window.height() / 2;
    window.resizeDocks({window.resultsDock}, {wanted}, Qt::Vertical);
    KeskTest::SettleLayout(window);
    const QWidget* centre = window.centralWidget();
    QVERIFY2(window.resultsDock->height() >= wanted - 12,
             qPrintable(QStringLiteral("opened %1 high, given %2, stands %3 high; the view asks %4 at least")
                            .arg(opened)
                            .arg(wanted)
                            .arg(window.resultsDock->height())
                            .arg(centre ? centre->minimumSizeHint().height() : -1)));
    // Dragged taller by the edge over it, as a person does.
    window.resizeDocks({window.resultsDock}, {opened}, Qt::Vertical);
    KeskTest::SettleLayout(window);
    const int before = window.resultsDock->height();
    const int separator = window.style()->pixelMetric(QStyle::PM_DockWidgetSeparatorExtent, nullptr, &window);
    const QPoint edge(window.resultsDock->geometry().center().x(),
                      window.resultsDock->geometry().top() - std::max(1, separator / 2) - 1);
    QTest::mousePress(&window, Qt::LeftButton, Qt::NoModifier, edge);
    // The window lays the docks out between the moves, as it does under a hand.
    for (int step = 1; step <= 10; ++step) {
      QTest::mouseMove(&window, edge - QPoint(0, 20 * step));
      QCoreApplication::processEvents();
    }
    QTest::mouseRelease(&window, Qt::LeftButton, Qt::NoModifier, edge - QPoint(0, 200));
    KeskTest::SettleLayout(window);
    QVERIFY2(window.resultsDock->height() >= before + 180,
             qPrintable(QStringLiteral("%1 high before the drag, %2 after")
                            .arg(before)
                            .arg(window.resultsDock->height())));
  }
};

// The Thermal panel on a laptop: once a heading of its form has scrolled away, under the
// steps pinned over the form or with the steps scrolled away in it, the line held over
// the form names the study and that heading, as the stress panel's does.
class MainWindowLaptopThermalGroupTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { Engine::Internal::SetProgramFolder(QStringLiteral(KESK_BIN_DIR)); }

  void cleanup() { QDir(Samples::CopyParent()).removeRecursively(); }

  void theFormsGroupIsHeldOverIt() {
    MainWindow window;
    window.NobodyIsHere();
    QVERIFY(ScreenFitShown(window));
    window.centreStack->setCurrentIndex(0);
    auto* home = qobject_cast<QScrollArea*>(window.centreStack->widget(0));
    auto* tile = home ? KeskTest::WithHandId<QToolButton>(home, "start.sample-con-rod") : nullptr;
    QVERIFY(tile);
    tile->click();
    QTRY_VERIFY_WITH_TIMEOUT(window.study().studyPanel && window.study().studyPanel->Measured(), 120000);
    window.workspacesSide().workspaces->SwitchTo("Thermal");
    QTRY_VERIFY_WITH_TIMEOUT(window.study().thermalPanel && window.study().thermalPanel->Measured(), 120000);
    ThermalPanel* panel = window.study().thermalPanel;
    QTRY_VERIFY(window.thermalDock->isVisible());
    KeskTest::SettleLayout(window);
    auto* area = panel->findChild<QScrollArea*>("ThermalFormArea");
    QVERIFY(area && area->widget());
    auto* head = area->findChild<QLabel*>("StudyStepsHead");
    QVERIFY2(head, "no line is held over the form");
    QWidget* body = area->widget();
    const QString study = panel->StepsView()->Tree()->topLevelItem(0)->text(0);
    QScrollBar* bar = area->verticalScrollBar();
    QTRY_VERIFY(bar->maximum() > 0);
    bar->setValue(0);
    KeskTest::SettleLayout(window);
    QVERIFY2(head->isHidden(), qPrintable("held at the form's top: " + head->text()));
    int checked = 0;
    int heldHeight = -1;
    for (int value = 0; value <= bar->maximum(); value += 9) {
      bar->setValue(value);
      for (int round = 0; round < 4; ++round) QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
      QCoreApplication::processEvents();
      const int top = bar->value();
      // The heading last scrolled above the view's top, where the next one is well under it.
      QString over;
      int overTop = INT_MIN;
      int nextTop = INT_MAX;
      for (const QWidget* heading : body->findChildren<QWidget*>()) {
        if (!heading->isVisibleTo(body) || heading->property(StudyStepsHead::kHeading).toString().isEmpty()) continue;
        const int at = heading->mapTo(body, QPoint(0, 0)).y();
        if (at + heading->height() <= top && at > overTop) {
          overTop = at;
          over = heading->property(StudyStepsHead::kHeading).toString();
        } else if (at >= top) {
          nextTop = std::min(nextTop, at);
        }
      }
      if (over.isEmpty() || nextTop < top + 3 * head->fontMetrics().lineSpacing()) continue;
      const QString where = QStringLiteral("scrolled to %1 of %2 under %3").arg(top).arg(bar->maximum()).arg(over);
      QVERIFY2(head->isVisible(), qPrintable(where + ": nothing is held"));
      const QString said = head->toolTip().isEmpty() ? head->text() : head->toolTip();
      QCOMPARE(said, study + StudyStepsHead::Joiner() + over);
      QVERIFY2(head->text().endsWith(StudyStepsHead::Joiner() + over), qPrintable(where + ": " + head->text()));
      if (heldHeight < 0) heldHeight = head->height();
      QVERIFY2(head->height() == heldHeight && head->height() < 2 * head->fontMetrics().lineSpacing() + 8,
               qPrintable(where + ": the held line is not one line high"));
      ++checked;
    }
    QVERIFY2(checked > 0, "no heading of the form scrolled away under the steps");
  }
};

// The manual opened by its key beside a part on a laptop's screen under a window manager:
// the model tree over it keeps room for the part's first rows (five of them here, its
// origin opened), not its header over Part1 and Origin.
class MainWindowFramedManualTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { Engine::Internal::SetProgramFolder(QStringLiteral(KESK_BIN_DIR)); }

  void TheModelTreeKeepsItsRowsBesideTheManual() {
    QTemporaryDir folder;
    MainWindow window;
    window.NobodyIsHere();
    QVERIFY(ScreenFitShown(window));
    QVERIFY(BodiesKit::OpenPart(window, folder,
                                QJsonObject{{"name", "plate"},
                                            {"solid", QJsonObject{{"kind", "box"}, {"sizeMm", QJsonArray{60, 40, 8}}}}}));
    window.outliner->expandAll();
    KeskTest::SettleLayout(window);
    QDockWidget* manual = window.samples().manualDock;
    QVERIFY(manual && manual->isHidden());
    manual->toggleViewAction()->trigger();
    QTRY_VERIFY(manual->isVisible() && !manual->visibleRegion().isEmpty());
    KeskTest::SettleLayout(window);
    QVERIFY(window.outlinerDock->isVisible() && !window.outlinerDock->visibleRegion().isEmpty());
    QTreeWidget* tree = window.outliner;
    const int row = tree->sizeHintForRow(0);
    QVERIFY(row > 0);
    QTRY_VERIFY2(tree->viewport()->height() >= 5 * row,
                 qPrintable(QString("a view %1 high for rows %2 high beside a manual %3 high; %4")
                                .arg(tree->viewport()->height())
                                .arg(row)
                                .arg(manual->height())
                                .arg(ScreenFitColumnSaid(window))));
    // The manual still reads in most of the column.
    QVERIFY2(manual->height() >= window.outlinerDock->height(), qPrintable(ScreenFitColumnSaid(window)));
    QCOMPARE(ScreenFitFault(window), QString());
  }
};

KESK_GL_TEST(MainWindowScreenFitTest)
KESK_GL_TEST(MainWindowResultsDockTallerTest)
KESK_GL_LAPTOP_TEST(MainWindowLaptopFitTest)
KESK_GL_LAPTOP_TEST(MainWindowLaptopHomeTest)
KESK_GL_LAPTOP_TEST(MainWindowLaptopResultTest)
KESK_GL_LAPTOP_TEST(MainWindowLaptopShareTest)
KESK_GL_LAPTOP_TEST(MainWindowLaptopStudyTest)
KESK_GL_LAPTOP_TEST(MainWindowLaptopStudyGroupTest)
KESK_GL_LAPTOP_TEST(MainWindowLaptopSummaryTest)
KESK_GL_LAPTOP_TEST(MainWindowLaptopForceBoxTest)
KESK_GL_LAPTOP_TEST(MainWindowLaptopInchesAgainTest)
KESK_GL_LAPTOP_TEST(MainWindowLaptopStaleResultTest)
KESK_GL_LAPTOP_TEST(MainWindowLaptopSummaryBehindTest)
KESK_GL_LAPTOP_TEST(MainWindowLaptopSampleTest)
KESK_GL_LAPTOP_TEST(MainWindowLaptopThermalGroupTest)
KESK_GL_FRAMED_TEST(MainWindowFramedFitTest)
KESK_GL_FRAMED_TEST(MainWindowFramedManualTest)
#include "MainWindowScreenFitTest.moc"
