#include "KeskTest.h"

#include "window/Workspaces.h"
#include "window/docks/DockScroll.h"

#include <QAction>
#include <QDockWidget>
#include <QLabel>
#include <QLayout>
#include <QMainWindow>
#include <QSettings>
#include <QSignalSpy>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

const QStringList kSeven{"Model", "Assemble", "Test", "Strength", "Thermal", "Media", "Assist"};

// A window with the docks the recipes place (or the ones named) and a middle.
struct Frame {
  explicit Frame(const QStringList& names = {"OutlinerDock", "DetailsDock", "SketchDock", "StudyDock", "ThermalDock",
                                             "MediaDock", "ResultDock", "PlanDock"}) {
    window = std::make_unique<QMainWindow>();
    window->setCentralWidget(new QLabel(QStringLiteral("middle")));
    window->resize(1300, 900);
    for (const QString& name : names) {
      auto* dock = new QDockWidget(name, window.get());
      dock->setObjectName(name);
      dock->setWidget(new QLabel(name));
      window->addDockWidget(Qt::LeftDockWidgetArea, dock);
      docks << dock;
    }
  }
  QDockWidget* Dock(const QString& name) const {
    for (QDockWidget* dock : docks)
      if (dock->objectName() == name) return dock;
    return nullptr;
  }
  std::unique_ptr<QMainWindow> window;
  QList<QDockWidget*> docks;
};

// Writes the group "Workspaces" as an earlier run would have left it.
void WriteStore(int revision, const QStringList& offered, const QList<Workspace>& kept, const QString& current) {
  QSettings& settings = LayoutStore();
  settings.beginGroup(QStringLiteral("Workspaces"));
  settings.beginWriteArray(QStringLiteral("kept"), int(kept.size()));
  for (int i = 0; i < kept.size(); ++i) {
    settings.setArrayIndex(i);
    settings.setValue(QStringLiteral("name"), kept[i].name);
    settings.setValue(QStringLiteral("docks"), kept[i].docks);
    settings.setValue(QStringLiteral("tab"), kept[i].tab);
    settings.setValue(QStringLiteral("builtIn"), kept[i].builtIn);
  }
  settings.endArray();
  if (!offered.isEmpty()) settings.setValue(QStringLiteral("offered"), offered);
  settings.setValue(QStringLiteral("revision"), revision);
  settings.setValue(QStringLiteral("current"), current);
  settings.endGroup();
  settings.sync();
}

QList<Workspace> Kept(const QStringList& names, const QByteArray& docks = QByteArray()) {
  QList<Workspace> kept;
  for (const QString& name : names) kept.append({name, docks, 1, kSeven.contains(name)});
  return kept;
}

}  // namespace

class WorkspacesTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    LayoutStore().clear();
    LayoutStore().sync();
  }

  void firstRunGetsTheSevenAndStoresRevisionEight() {
    Frame frame;
    Workspaces spaces(frame.window.get(), frame.docks, nullptr);
    QCOMPARE(spaces.Names(), kSeven);
    QCOMPARE(spaces.offered, kSeven);
    QCOMPARE(spaces.current, QStringLiteral("Model"));
    // Load writes nothing.
    QVERIFY(!StoreEverWritten(LayoutStore()));

    QSignalSpy changed(&spaces, &Workspaces::Changed);
    spaces.Start(QStringLiteral("Thermal"));
    QCOMPARE(spaces.current, QStringLiteral("Thermal"));
    QCOMPARE(changed.count(), 1);
    spaces.SwitchTo(QStringLiteral("Model"));
    QCOMPARE(LayoutStore().value("Workspaces/revision").toInt(), Workspaces::kRevision);
    QCOMPARE(LayoutStore().value("Workspaces/current").toString(), QStringLiteral("Model"));
    QCOMPARE(LayoutStore().value("Workspaces/offered").toStringList(), kSeven);
    // Thermal was captured on the way out.
    QVERIFY(!spaces.Find(QStringLiteral("Thermal"))->docks.isEmpty());
  }

  void builtInsOwed_data() {
    QTest::addColumn<bool>("written");
    QTest::addColumn<int>("revision");
    QTest::addColumn<QStringList>("offered");
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<QStringList>("owed");
    QTest::newRow("first run") << false << 0 << QStringList() << QStringList() << kSeven;
    QTest::newRow("revision 2, no offered list") << true << 2 << QStringList() << QStringList{"Model"} << QStringList();
    QTest::newRow("revision 1, no offered list") << true << 1 << QStringList() << QStringList{"Model"}
                                                 << QStringList{"Assist"};
    QTest::newRow("revision 0, no offered list") << true << 0 << QStringList() << QStringList()
                                                 << QStringList{"Strength", "Thermal", "Assist"};
    QTest::newRow("deleted stays deleted") << true << 8 << kSeven << QStringList{"Model", "Test"} << QStringList();
    QTest::newRow("offered but short") << true << 8 << QStringList{"Model", "Assemble"} << QStringList{"Model"}
                                       << QStringList{"Test", "Strength", "Thermal", "Media", "Assist"};
    QTest::newRow("present, names case-sensitive") << false << 0 << QStringList() << QStringList{"model", "Test"}
                                                   << QStringList{"Model", "Assemble", "Strength", "Thermal", "Media",
                                                                  "Assist"};
  }
  void builtInsOwed() {
    QFETCH(bool, written);
    QFETCH(int, revision);
    QFETCH(QStringList, offered);
    QFETCH(QStringList, present);
    QFETCH(QStringList, owed);
    QCOMPARE(BuiltInsOwed(written, revision, offered, present, Workspaces::Shipped()), owed);
  }

  void oldStoresLoad_data() {
    QTest::addColumn<int>("revision");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<bool>("modelKeepsItsState");
    QTest::newRow("revision 1 brings Assist at the end")
        << 1 << QStringList{"Model", "Assemble", "Test", "Strength", "Thermal", "Media", "Mine", "Assist"} << false;
    QTest::newRow("revision 2 does not") << 2
                                         << QStringList{"Model", "Assemble", "Test", "Strength", "Thermal", "Media",
                                                        "Mine"}
                                         << false;
    QTest::newRow("revision 8 drops built-in states") << 8
                                                      << QStringList{"Model", "Assemble", "Test", "Strength",
                                                                     "Thermal", "Media", "Mine"}
                                                      << false;
    // The tree's share of a study's column was a fifth in 9: kept, it stood two rows high.
    QTest::newRow("revision 9 drops built-in states") << 9
                                                      << QStringList{"Model", "Assemble", "Test", "Strength",
                                                                     "Thermal", "Media", "Mine"}
                                                      << false;
    QTest::newRow("revision 10 keeps them") << 10
                                            << QStringList{"Model", "Assemble", "Test", "Strength", "Thermal",
                                                           "Media", "Mine"}
                                            << true;
  }
  void oldStoresLoad() {
    QFETCH(int, revision);
    QFETCH(QStringList, names);
    QFETCH(bool, modelKeepsItsState);
    Frame frame;
    const QByteArray state = frame.window->saveState(0);
    WriteStore(revision, revision >= 9 ? QStringList(kSeven) : QStringList(),
               Kept({"Model", "Assemble", "Test", "Strength", "Thermal", "Media", "Mine"}, state),
               QStringLiteral("Gone"));
    Workspaces spaces(frame.window.get(), frame.docks, nullptr);
    QCOMPARE(spaces.Names(), names);
    QCOMPARE(spaces.Find(QStringLiteral("Model"))->docks.isEmpty(), !modelKeepsItsState);
    QCOMPARE(spaces.Find(QStringLiteral("Mine"))->docks, state);
    QCOMPARE(spaces.current, QStringLiteral("Model"));
    QCOMPARE(spaces.offered, kSeven);
  }

  void aDeletedBuiltInNeverComesBack() {
    {
      Frame frame;
      Workspaces spaces(frame.window.get(), frame.docks, nullptr);
      spaces.Start(QString());
      QString why;
      QVERIFY(spaces.Remove(QStringLiteral("Strength"), why));
    }
    Frame frame;
    Workspaces again(frame.window.get(), frame.docks, nullptr);
    QCOMPARE(again.Names(), (QStringList{"Model", "Assemble", "Test", "Thermal", "Media", "Assist"}));
  }

  void refusals_data() {
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("reason");
    QTest::newRow("save blank") << "save" << "   " << "a workspace needs a name";
    QTest::newRow("save taken, trimmed") << "save" << "  Model " << "there is already a workspace called Model";
    QTest::newRow("remove unknown") << "remove" << "model" << "there is no workspace called model";
    QTest::newRow("remove the last") << "remove-last" << "Model"
                                     << "this is the only workspace left, and the window has to be arranged some way";
    QTest::newRow("reset unknown") << "reset" << "Nowhere" << "there is no workspace called Nowhere";
    QTest::newRow("reset a saved one") << "reset" << "Mine" << "Mine was made here, so there is no shipped shape to go back to";
  }
  void refusals() {
    QFETCH(QString, operation);
    QFETCH(QString, name);
    QFETCH(QString, reason);
    Frame frame;
    Workspaces spaces(frame.window.get(), frame.docks, nullptr);
    spaces.Start(QString());
    QString why;
    QVERIFY(spaces.SaveAs(QStringLiteral("Mine"), why));
    if (operation == QLatin1String("remove-last")) {
      for (const QString& other : spaces.Names())
        if (other != name) QVERIFY(spaces.Remove(other, why));
    }
    LayoutStore().sync();
    const QStringList before = spaces.Names();
    const QString currentBefore = spaces.current;
    const QVariant storedBefore = LayoutStore().value("Workspaces/kept/size");
    QSignalSpy changed(&spaces, &Workspaces::Changed);
    why.clear();
    bool done = true;
    if (operation == QLatin1String("save")) done = spaces.SaveAs(name, why);
    if (operation.startsWith(QLatin1String("remove"))) done = spaces.Remove(name, why);
    if (operation == QLatin1String("reset")) done = spaces.ResetToBuiltIn(name, why);
    QVERIFY(!done);
    QCOMPARE(why, reason);
    QCOMPARE(spaces.Names(), before);
    QCOMPARE(spaces.current, currentBefore);
    QCOMPARE(changed.count(), 0);
    QCOMPARE(LayoutStore().value("Workspaces/kept/size"), storedBefore);
  }

  void savingTrimsAndKeepsTheWindowAsItIs() {
    Frame frame;
    Workspaces spaces(frame.window.get(), frame.docks, nullptr);
    spaces.Start(QString());
    spaces.NoteViewportTab(3);
    QSignalSpy applied(&spaces, &Workspaces::Applied);
    QString why;
    QVERIFY(spaces.SaveAs(QStringLiteral("  Wide desk "), why));
    QCOMPARE(spaces.current, QStringLiteral("Wide desk"));
    QCOMPARE(spaces.Names().last(), QStringLiteral("Wide desk"));
    QCOMPARE(spaces.Find(QStringLiteral("Wide desk"))->tab, 3);
    QVERIFY(!spaces.IsBuiltIn(QStringLiteral("Wide desk")));
    QCOMPARE(applied.count(), 0);
    QCOMPARE(LayoutStore().value("Workspaces/current").toString(), QStringLiteral("Wide desk"));
  }

  void switchingToTheCurrentOneDoesNothingOnceStarted() {
    Frame frame;
    Workspaces spaces(frame.window.get(), frame.docks, nullptr);
    QSignalSpy applied(&spaces, &Workspaces::Applied);
    QSignalSpy changed(&spaces, &Workspaces::Changed);
    // Before the start the current workspace is applied, not captured.
    spaces.SwitchTo(QStringLiteral("Model"));
    QCOMPARE(applied.count(), 1);
    QVERIFY(spaces.Find(QStringLiteral("Model"))->docks.isEmpty());
    spaces.Start(QString());
    LayoutStore().clear();
    applied.clear();
    changed.clear();
    spaces.SwitchTo(QStringLiteral("Model"));
    spaces.SwitchTo(QStringLiteral("Nowhere"));
    QCOMPARE(applied.count(), 0);
    QCOMPARE(changed.count(), 0);
    QVERIFY(!StoreEverWritten(LayoutStore()));
  }

  void removingTheCurrentAppliesTheFirst() {
    Frame frame;
    Workspaces spaces(frame.window.get(), frame.docks, nullptr);
    spaces.Start(QStringLiteral("Test"));
    QSignalSpy applied(&spaces, &Workspaces::Applied);
    QString why;
    QVERIFY(spaces.Remove(QStringLiteral("Test"), why));
    QCOMPARE(spaces.current, QStringLiteral("Model"));
    QCOMPARE(applied.count(), 1);
    QCOMPARE(applied.first().first().toInt(), 1);
  }

  void resettingABuiltInClearsItsStateAndLaysItOut() {
    Frame frame;
    Workspaces spaces(frame.window.get(), frame.docks, nullptr);
    spaces.Start(QStringLiteral("Strength"));
    spaces.Capture();
    QVERIFY(!spaces.Find(QStringLiteral("Strength"))->docks.isEmpty());
    frame.Dock("PlanDock")->hide();
    QSignalSpy applied(&spaces, &Workspaces::Applied);
    QString why;
    QVERIFY(spaces.ResetToBuiltIn(QStringLiteral("Strength"), why));
    QVERIFY(spaces.Find(QStringLiteral("Strength"))->docks.isEmpty());
    QCOMPARE(applied.count(), 0);
    // The recipe: the study dock over the outliner, no details, the plan on the right.
    QVERIFY(!frame.Dock("PlanDock")->isHidden());
    QCOMPARE(frame.window->dockWidgetArea(frame.Dock("PlanDock")), Qt::RightDockWidgetArea);
    QVERIFY(frame.Dock("DetailsDock")->isHidden());
    QVERIFY(!frame.Dock("StudyDock")->isHidden());
    QVERIFY(frame.window->tabifiedDockWidgets(frame.Dock("StudyDock")).isEmpty());
  }

  // Coming back to Strength, a study dock squeezed to a strip under the model tree gets
  // its share of the column again; a split that leaves it most of that share is kept.
  void theStudyDockTakesTheColumn_data() {
    QTest::addColumn<double>("left");  // the study dock's height kept, as a share of the column
    QTest::addColumn<bool>("lifted");
    QTest::newRow("squeezed to a strip") << 0.1 << true;
    QTest::newRow("a split chosen") << 0.7 << false;
  }
  void theStudyDockTakesTheColumn() {
    QFETCH(double, left);
    QFETCH(bool, lifted);
    Frame frame;
    Workspaces spaces(frame.window.get(), frame.docks, nullptr);
    frame.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(frame.window.get()));
    spaces.Start(QStringLiteral("Strength"));
    // The layout's second pass runs on the next turn.
    QCoreApplication::processEvents();
    QDockWidget* study = frame.Dock("StudyDock");
    QDockWidget* tree = frame.Dock("OutlinerDock");
    const auto column = [study, tree] { return study->height() + tree->height(); };
    // The recipe's shares: the tree 0.34, the study 0.66.
    QTRY_VERIFY(std::abs(study->height() - int(column() * 0.66)) <= 12);
    const int kept = int(column() * left);
    // The person drags the separator: a split made with the button held is theirs.
    QTest::mousePress(frame.window->centralWidget(), Qt::LeftButton);
    frame.window->resizeDocks({tree, study}, {column() - kept, kept}, Qt::Vertical);
    QTRY_VERIFY(std::abs(study->height() - kept) <= 12);
    QTest::mouseRelease(frame.window->centralWidget(), Qt::LeftButton);
    spaces.Capture();
    spaces.SwitchTo(QStringLiteral("Model"));
    QTRY_VERIFY(study->isHidden());
    spaces.SwitchTo(QStringLiteral("Strength"));
    QTRY_VERIFY(!study->isHidden());
    const int wanted = lifted ? int(column() * 0.66) : kept;
    QTRY_VERIFY2(std::abs(study->height() - wanted) <= 12,
                 qPrintable(QStringLiteral("%1 of %2, wanted %3").arg(study->height()).arg(column()).arg(wanted)));
  }

  // Each workspace for a study or a film gives the model tree a third of the column over
  // its panel, on a laptop's short column too: at a fifth the tree showed its header and
  // two rows, and the part's features were out of sight.
  void theTreeKeepsAThirdOfTheColumn_data() {
    QTest::addColumn<QString>("workspace");
    QTest::addColumn<QString>("panel");
    QTest::newRow("Strength") << "Strength" << "StudyDock";
    QTest::newRow("Thermal") << "Thermal" << "ThermalDock";
    QTest::newRow("Media") << "Media" << "MediaDock";
  }
  void theTreeKeepsAThirdOfTheColumn() {
    QFETCH(QString, workspace);
    QFETCH(QString, panel);
    Frame frame;
    // A laptop's column.
    frame.window->resize(1300, 560);
    Workspaces spaces(frame.window.get(), frame.docks, nullptr);
    frame.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(frame.window.get()));
    spaces.Start(workspace);
    KeskTest::SettleLayout(*frame.window);
    QDockWidget* focus = frame.Dock(panel);
    QDockWidget* tree = frame.Dock("OutlinerDock");
    QVERIFY(!focus->isHidden() && !tree->isHidden());
    const auto said = [&] {
      return QStringLiteral("tree %1, %2 %3").arg(tree->height()).arg(panel).arg(focus->height());
    };
    QTRY_VERIFY2(std::abs(tree->height() - int((tree->height() + focus->height()) * 0.34)) <= 12, qPrintable(said()));
  }

  // Squeezed by the window, not by the person (no button held), as when a panel shows
  // above it or the tree grows, the study's panel takes its share back at once, also
  // with the Result Summary, its own, tabbed over the tree.
  void theStudyDockSqueezedByTheWindowTakesItsRoomBack_data() {
    QTest::addColumn<bool>("summary");
    QTest::newRow("under the tree") << false;
    QTest::newRow("under the tree and the Result Summary") << true;
  }
  void theStudyDockSqueezedByTheWindowTakesItsRoomBack() {
    QFETCH(bool, summary);
    Frame frame;
    Workspaces spaces(frame.window.get(), frame.docks, nullptr);
    frame.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(frame.window.get()));
    spaces.Start(QStringLiteral("Strength"));
    QCoreApplication::processEvents();
    QDockWidget* study = frame.Dock("StudyDock");
    QDockWidget* tree = frame.Dock("OutlinerDock");
    const auto column = [study, tree] { return study->height() + tree->height(); };
    const auto share = [&column] { return int(column() * 0.66); };
    QTRY_VERIFY(std::abs(study->height() - share()) <= 12);
    if (summary) {
      frame.Dock("ResultDock")->show();
      frame.window->tabifyDockWidget(tree, frame.Dock("ResultDock"));
      frame.Dock("ResultDock")->raise();
    }
    frame.window->resizeDocks({tree, study}, {column() - 60, 60}, Qt::Vertical);
    // The tabs' bar stands over the tree's pages, so the share is reached or passed.
    QTRY_VERIFY2(study->height() >= share() - 12,
                 qPrintable(QStringLiteral("%1 of %2, wanted %3").arg(study->height()).arg(column()).arg(share())));
  }

  // The model tree in front of the Result Summary's tab beside the study's panel: its
  // place in the column, the tabs' row included, is what it is asked for and measured by.
  // A kept split stands, the tree's place at its rows' room or short of it: lifted only
  // when some resize happened to come after the layout was given back, the column came
  // back in one shape on a quiet machine and in another on a busy one. Laid out anew,
  // the tree lifted from its least comes to its room or more and a second look finds
  // nothing to lift: asked by its own height, it came out the row short, and the lift was made
  // again on every turn.
  void theTreeInFrontOfTabsBesideTheStudy_data() {
    QTest::addColumn<bool>("kept");
    QTest::addColumn<bool>("atLeast");
    QTest::newRow("a split kept with the tree's place at its room") << true << false;
    QTest::newRow("a split kept with the tree at its least") << true << true;
    QTest::newRow("a split laid out anew, the tree at its least") << false << true;
  }
  void theTreeInFrontOfTabsBesideTheStudy() {
    QFETCH(bool, kept);
    QFETCH(bool, atLeast);
    Frame frame;
    auto* rows = new QTreeWidget;
    for (int i = 0; i < 8; ++i) rows->addTopLevelItem(new QTreeWidgetItem(QStringList{QStringLiteral("row %1").arg(i)}));
    frame.Dock("OutlinerDock")->setWidget(rows);
    // A short column, a laptop's: the tree's share of it is under its rows' room.
    frame.window->resize(1300, 560);
    Workspaces spaces(frame.window.get(), frame.docks, nullptr);
    frame.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(frame.window.get()));
    spaces.Start(QStringLiteral("Strength"));
    KeskTest::SettleLayout(*frame.window);
    QDockWidget* study = frame.Dock("StudyDock");
    QDockWidget* tree = frame.Dock("OutlinerDock");
    QDockWidget* summary = frame.Dock("ResultDock");
    summary->show();
    frame.window->tabifyDockWidget(tree, summary);
    tree->raise();
    KeskTest::SettleLayout(*frame.window);
    const int room = DockTreeRoom(tree);
    const int column = DockPlaceHeight(*frame.window, tree) + study->height();
    const int row = DockPlaceHeight(*frame.window, tree) - tree->height();
    QVERIFY2(row > 0, "the tree stands in front of no row of tabs");
    const int least = tree->minimumSizeHint().height();
    QVERIFY2(least + row < room, qPrintable(QStringLiteral("least %1, row %2, room %3").arg(least).arg(row).arg(room)));
    // The person drags the separator.
    const int place = atLeast ? least + row : room;
    QTest::mousePress(frame.window->centralWidget(), Qt::LeftButton);
    frame.window->resizeDocks({tree, study}, {place, column - place}, Qt::Vertical);
    KeskTest::SettleLayout(*frame.window);
    QTest::mouseRelease(frame.window->centralWidget(), Qt::LeftButton);
    QVERIFY2(std::abs(DockPlaceHeight(*frame.window, tree) - place) <= 1,
             qPrintable(QStringLiteral("tree %1 in a place %2, asked %3").arg(tree->height()).arg(DockPlaceHeight(*frame.window, tree)).arg(place)));
    if (kept) {
      spaces.Capture();
      spaces.SwitchTo(QStringLiteral("Model"));
      spaces.SwitchTo(QStringLiteral("Strength"));
      KeskTest::SettleLayout(*frame.window);
    } else {
      spaces.keptSplit = false;
    }
    const int treeBefore = tree->height();
    const int studyBefore = study->height();
    const Workspaces::Recipe* recipe = spaces.RecipeFor(QStringLiteral("Strength"));
    QVERIFY(recipe);
    const bool lifted = spaces.GiveFocusItsHeight(*recipe, false);
    KeskTest::SettleLayout(*frame.window);
    const QString said = QStringLiteral("tree %1 in a place %2 (was %3, room %4), study %5 (was %6)")
                             .arg(tree->height())
                             .arg(DockPlaceHeight(*frame.window, tree))
                             .arg(treeBefore)
                             .arg(room)
                             .arg(study->height())
                             .arg(studyBefore);
    if (kept) {
      // Given back where it was left, and left there.
      QVERIFY2(!lifted && std::abs(DockPlaceHeight(*frame.window, tree) - place) <= 1 &&
                   std::abs(tree->height() - treeBefore) <= 1 && std::abs(study->height() - studyBefore) <= 1,
               qPrintable(said));
      return;
    }
    QVERIFY2(lifted && DockPlaceHeight(*frame.window, tree) >= room, qPrintable(said));
    QVERIFY2(!spaces.GiveFocusItsHeight(*recipe, false), qPrintable(said));
  }

  void recipesPlaceTabAndHide() {
    Frame frame;
    frame.Dock("ResultDock")->setProperty("keskEmpty", true);
    Workspaces spaces(frame.window.get(), frame.docks, nullptr);
    QSignalSpy applied(&spaces, &Workspaces::Applied);
    QSignalSpy refused(&spaces, &Workspaces::Refused);
    spaces.Start(QString());
    QCOMPARE(applied.count(), 1);
    QCOMPARE(applied.first().first().toInt(), 1);
    QCOMPARE(refused.count(), 0);
    QMainWindow* w = frame.window.get();
    QCOMPARE(w->dockWidgetArea(frame.Dock("OutlinerDock")), Qt::LeftDockWidgetArea);
    QCOMPARE(w->dockWidgetArea(frame.Dock("PlanDock")), Qt::RightDockWidgetArea);
    QVERIFY(w->tabifiedDockWidgets(frame.Dock("OutlinerDock")).contains(frame.Dock("SketchDock")));
    QVERIFY(frame.Dock("SketchDock")->isHidden());
    QVERIFY(frame.Dock("ResultDock")->isHidden());
    QVERIFY(!frame.Dock("DetailsDock")->isHidden());
    for (QDockWidget* dock : frame.docks) QVERIFY(dock->toggleViewAction()->isEnabled());

    // Assist shows only the plan dock.
    spaces.SwitchTo(QStringLiteral("Assist"));
    for (QDockWidget* dock : frame.docks)
      QCOMPARE(dock->isHidden(), dock->objectName() != QLatin1String("PlanDock"));
    QCOMPARE(applied.last().first().toInt(), -1);
  }

  // A panel opened in one workspace, the Render panel over the tree say, does not follow
  // the person into the next: a workspace laid out from its shape shows its own panels
  // and no others.
  void eachWorkspaceShowsItsOwnPanels_data() {
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QStringList>("shown");
    const QStringList modelling{"OutlinerDock", "DetailsDock", "PlanDock"};
    QTest::newRow("Render to Part") << "Media" << "Model" << modelling;
    QTest::newRow("Render to Assembly") << "Media" << "Assemble" << modelling;
    QTest::newRow("Render to Motion") << "Media" << "Test" << modelling;
    QTest::newRow("Render to Simulation") << "Media" << "Strength" << QStringList{"OutlinerDock", "StudyDock", "PlanDock"};
    QTest::newRow("Render to Thermal") << "Media" << "Thermal" << QStringList{"OutlinerDock", "ThermalDock", "PlanDock"};
    QTest::newRow("Render to Assist") << "Media" << "Assist" << QStringList{"PlanDock"};
    QTest::newRow("Part to Render") << "Model" << "Media" << QStringList{"OutlinerDock", "MediaDock", "PlanDock"};
  }
  void eachWorkspaceShowsItsOwnPanels() {
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QStringList, shown);
    Frame frame({"OutlinerDock", "DetailsDock", "SketchDock", "StudyDock", "ThermalDock", "MediaDock", "ResultDock",
                 "PlanDock", "RenderDock", "MeshDock"});
    Workspaces spaces(frame.window.get(), frame.docks, nullptr);
    frame.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(frame.window.get()));
    spaces.Start(from);
    // Render Setup tabs the Render panel over the tree, as the window does.
    QDockWidget* render = frame.Dock("RenderDock");
    frame.window->tabifyDockWidget(frame.Dock("OutlinerDock"), render);
    render->show();
    render->raise();
    spaces.SwitchTo(to);
    QCoreApplication::processEvents();
    QStringList visible;
    for (QDockWidget* dock : frame.docks)
      if (!dock->isHidden()) visible << dock->objectName();
    std::sort(visible.begin(), visible.end());
    std::sort(shown.begin(), shown.end());
    QCOMPARE(visible, shown);
  }

  void anUnrestorableStateIsLaidOutFromModel() {
    Frame frame;
    WriteStore(8, kSeven, {{"Mine", QByteArray("not a dock state"), 2, false}}, QStringLiteral("Mine"));
    Workspaces spaces(frame.window.get(), frame.docks, nullptr);
    QSignalSpy order(&spaces, &Workspaces::Applied);
    QStringList said;
    connect(&spaces, &Workspaces::Applied, this, [&said] { said << QStringLiteral("applied"); });
    connect(&spaces, &Workspaces::Refused, this, [&said](const QString& why) { said << why; });
    spaces.Start(QString());
    QCOMPARE(said, (QStringList{"applied", "Mine could not be restored, so its starting shape was used instead"}));
    QCOMPARE(order.first().first().toInt(), 2);
    // Model's shape: the outliner over the details, the plan on the right.
    QVERIFY(!frame.Dock("DetailsDock")->isHidden());
    QCOMPARE(frame.window->dockWidgetArea(frame.Dock("PlanDock")), Qt::RightDockWidgetArea);
  }

  // A saved state that squeezes the middle is refused only while the window is shown.
  void theRoomRuleWithTheWindowShown() {
    Frame frame({"OutlinerDock", "DetailsDock", "PlanDock"});
    QMainWindow* w = frame.window.get();
    w->resize(1200, 800);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    Workspaces spaces(w, frame.docks, nullptr);
    spaces.Start(QString());
    // Squeeze the middle: the left column takes nearly all the width.
    w->resizeDocks({frame.Dock("OutlinerDock")}, {w->width() - 200}, Qt::Horizontal);
    w->layout()->activate();
    QVERIFY(w->centralWidget()->width() < 480);
    QString why;
    QVERIFY(!spaces.RoomIsEnough(why));
    const QSize room = spaces.ViewportRoom();
    QCOMPARE(why, QStringLiteral("that layout left the viewport %1 by %2, under the 480 by 320 minimum. The starting "
                                 "layout was used")
                      .arg(room.width())
                      .arg(room.height()));
    spaces.Capture();
    spaces.SwitchTo(QStringLiteral("Test"));
    QSignalSpy refused(&spaces, &Workspaces::Refused);
    spaces.SwitchTo(QStringLiteral("Model"));
    QCOMPARE(refused.count(), 1);
    QCOMPARE(refused.first().first().toString(), why);
    QVERIFY(spaces.ViewportRoom().width() >= 480);

    // Hidden, the same window is never refused.
    w->hide();
    QVERIFY(spaces.RoomIsEnough(why));
  }

  void theLeftColumnIsAtLeast300Thick_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("thickness");
    QTest::newRow("1300 wide") << 1300 << 300;
    QTest::newRow("2000 wide") << 2000 << 370;
  }
  void theLeftColumnIsAtLeast300Thick() {
    QFETCH(int, width);
    QFETCH(int, thickness);
    Frame frame({"OutlinerDock", "DetailsDock", "PlanDock"});
    QMainWindow* w = frame.window.get();
    w->resize(width, 1000);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    QTRY_COMPARE(w->width(), width);
    Workspaces spaces(w, frame.docks, nullptr);
    spaces.Start(QString());
    QTRY_COMPARE(frame.Dock("OutlinerDock")->width(), thickness);
  }

  void closingATabbedDockResplitsTheColumn() {
    Frame frame({"OutlinerDock", "DetailsDock", "SketchDock", "PlanDock"});
    QMainWindow* w = frame.window.get();
    w->resize(1400, 1000);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    Workspaces spaces(w, frame.docks, nullptr);
    spaces.Start(QString());
    QDockWidget* outliner = frame.Dock("OutlinerDock");
    QDockWidget* details = frame.Dock("DetailsDock");
    // Closing the details (not tabbed) re-splits nothing, so the skew set here stays.
    w->resizeDocks({outliner, details}, {150, 700}, Qt::Vertical);
    QTRY_VERIFY(outliner->height() < 300);
    spaces.ResplitColumn(QStringLiteral("DetailsDock"));
    QVERIFY(outliner->height() < 300);
    // The sketch dock is tabbed with the outliner: closing it puts 0.45 / 0.55 back.
    QDockWidget* sketch = frame.Dock("SketchDock");
    sketch->show();
    sketch->raise();
    QCoreApplication::processEvents();
    const double before = double(outliner->height()) / (outliner->height() + details->height());
    sketch->close();
    QTRY_VERIFY(std::abs(double(outliner->height()) / (outliner->height() + details->height()) - 0.45) < 0.05);
    QVERIFY(before < 0.35);
  }

  void aGrowingLayoutIsUndone() {
    Frame frame({"OutlinerDock", "DetailsDock", "PlanDock"});
    QMainWindow* w = frame.window.get();
    w->resize(900, 700);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    Workspaces spaces(w, frame.docks, nullptr);
    spaces.Start(QString());
    const QSize before = w->size();
    // The recipe lays the window out and then grows it by hand, as a restore can: the
    // growth is taken back to the size before, or to the least the layout needs.
    connect(&spaces, &Workspaces::Changed, w, [w] { w->resize(w->width() + 300, w->height() + 200); });
    spaces.SwitchTo(QStringLiteral("Test"));
    QTRY_COMPARE(w->size(), QSize(std::max(before.width(), w->minimumSizeHint().width()),
                                  std::max(before.height(), w->minimumSizeHint().height())));
  }

  void theBarShowsSixTabs() {
    Frame frame;
    Workspaces spaces(frame.window.get(), frame.docks, nullptr);
    QString why;
    // A saved layout placed third takes a position but no tab.
    spaces.workspaces.insert(2, {QStringLiteral("Mine"), QByteArray(), -1, false});
    QToolBar* bar = MakeWorkspaceBar(frame.window.get(), &spaces);
    QCOMPARE(bar->objectName(), QStringLiteral("WorkspaceBar"));
    QStringList labels, tips, ids;
    for (QAction* action : bar->actions()) {
      labels << action->text();
      tips << action->toolTip();
      ids << action->property("handId").toString();
    }
    QCOMPARE(labels, (QStringList{"Part", "Assembly", "Motion", "Simulation", "Thermal", "Render"}));
    QCOMPARE(tips, (QStringList{"Part  (Ctrl+1)", "Assembly  (Ctrl+2)", "Motion  (Ctrl+4)", "Simulation  (Ctrl+5)",
                                "Thermal  (Ctrl+6)", "Render  (Ctrl+7)"}));
    QCOMPARE(ids, (QStringList{"workspace-row.model", "workspace-row.assemble", "workspace-row.test",
                               "workspace-row.strength", "workspace-row.thermal", "workspace-row.media"}));
    QVERIFY(bar->styleSheet().contains(QStringLiteral("QToolButton:checked { background: #242424; color: #ffffff; "
                                                      "font-weight: bold;  border-bottom: 2px solid #0070e0;")));

    // A tab switches: the layout is stored and the bar keeps its tabs, the new one checked
    // (tabs made anew at each switch left the style's pictures of the old ones behind).
    spaces.Start(QString());
    const QList<QAction*> tabs = bar->actions();
    bar->actions().at(3)->trigger();
    QCOMPARE(bar->actions(), tabs);
    QCOMPARE(spaces.current, QStringLiteral("Strength"));
    QCOMPARE(LayoutStore().value("Workspaces/current").toString(), QStringLiteral("Strength"));
    QStringList checked;
    for (QAction* action : bar->actions())
      if (action->isChecked()) checked << action->text();
    QCOMPARE(checked, QStringList{"Simulation"});
    // Tenth or later: a tab without a tip.
    for (int i = 0; i < 4; ++i) spaces.workspaces.insert(0, {QStringLiteral("Mine%1").arg(i), QByteArray(), -1, false});
    emit spaces.Changed();
    QCOMPARE(bar->actions().last()->text(), QStringLiteral("Render"));
    QCOMPARE(bar->actions().last()->toolTip(), QStringLiteral("Render"));
  }

  // A drawing sheet in front is named on the row, checked in place of the workspace,
  // through a switch of workspace and a refill; once the sheet goes the workspace has its
  // check back.
  void theBarNamesADrawingInFront() {
    Frame frame;
    Workspaces spaces(frame.window.get(), frame.docks, nullptr);
    QToolBar* bar = MakeWorkspaceBar(frame.window.get(), &spaces);
    spaces.Start(QString());
    const auto checked = [bar] {
      QStringList names;
      for (QAction* action : bar->actions())
        if (action->isVisible() && action->isChecked()) names << action->text();
      return names;
    };
    QCOMPARE(checked(), QStringList{"Part"});
    MarkDrawingOnWorkspaceBar(bar, true);
    QCOMPARE(checked(), QStringList{"Drawing"});
    QCOMPARE(bar->actions().last()->property("handId").toString(), QStringLiteral("workspace-row.drawing"));
    spaces.workspaces.insert(0, {QStringLiteral("Mine"), QByteArray(), -1, false});
    emit spaces.Changed();
    QCOMPARE(checked(), QStringList{"Drawing"});
    QCOMPARE(bar->actions().last()->text(), QStringLiteral("Drawing"));
    MarkDrawingOnWorkspaceBar(bar, false);
    QCOMPARE(checked(), QStringList{"Part"});
    QVERIFY(!bar->actions().last()->isVisible());
  }

  void lookupTables_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("menus");
    QTest::addColumn<QString>("about");
    QTest::newRow("Model") << "Model" << QStringList{"Sketch", "Part", "Surface", "Mesh", "Measure"}
                           << "Sketch and build parts.";
    QTest::newRow("Strength") << "Strength" << QStringList{"Analysis", "Mesh", "Results"}
                              << "Load a part and read its stress and deflection.";
    QTest::newRow("Assist") << "Assist" << QStringList{"AI"} << "Ask a model to plan or do the work.";
    QTest::newRow("saved") << "Mine" << Workspaces::TaskMenus() << "A layout you saved.";
    QTest::newRow("case counts") << "model" << Workspaces::TaskMenus() << "A layout you saved.";
  }
  void lookupTables() {
    QFETCH(QString, name);
    QFETCH(QStringList, menus);
    QFETCH(QString, about);
    QCOMPARE(Workspaces::TaskMenusOf(name), menus);
    QCOMPARE(Workspaces::WorkspaceAbout(name), about);
    QCOMPARE(Workspaces::TaskMenus().size(), 14);
  }
};

KESK_TEST(WorkspacesTest)
#include "WorkspacesTest.moc"
