#include "KeskTest.h"

#include "DocumentsTestKit.h"
#include "SketchTestKit.h"
#include "common/LayoutStore.h"
#include "common/Samples.h"
#include "engine/EngineInternal.h"
#include "projectfiles/Project.h"
#include "projectfiles/Sketch.h"
#include "studies/StudyPanel.h"
#include "window/CentreStack.h"
#include "window/MainWindow.h"
#include "window/ShowPlainSurface.h"
#include "window/Workspaces.h"
#include "window/chrome/WorkspacesFamily.h"
#include "window/docks/PagesFamily.h"
#include "window/documents/DocumentTabs.h"
#include "window/documents/ProjectLifeFamily.h"
#include "window/documents/RecordOpenersFamily.h"
#include "help/SampleDock.h"
#include "window/documents/SamplesFamily.h"
#include "window/documents/DocumentsFamily.h"
#include "window/part/PartSessionFamily.h"
#include "window/documents/ProjectFamily.h"
#include "window/menus/MenuBarFamily.h"
#include "window/modelling/SketchFamily.h"
#include "window/workbenches/ScanFamily.h"
#include "window/workbenches/StudyFamily.h"

#include <QApplication>
#include <QDir>
#include <QDockWidget>
#include <QDoubleSpinBox>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMessageBox>
#include <QPointer>
#include <QScopeGuard>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>


namespace {

// The docks the person sees, by name, where they stand and which of a tabbed group is in
// front: what a quit and a start must give back as it was.
QString DocksSaid(MainWindow& window) {
  QStringList said;
  for (QDockWidget* dock : window.findChildren<QDockWidget*>(Qt::FindDirectChildrenOnly)) {
    if (!dock->isVisible()) continue;
    const QRect at = dock->geometry();
    said << QStringLiteral("%1 %2,%3 %4x%5%6")
                .arg(dock->objectName())
                .arg(at.x())
                .arg(at.y())
                .arg(at.width())
                .arg(at.height())
                .arg(dock->visibleRegion().isEmpty() ? QStringLiteral(" behind") : QString());
  }
  said.sort();
  return said.join(QStringLiteral("; "));
}

// A window started as the program starts it, shown and then fitted to its screen, on the
// page a part opened at the start brings, with the rows over the view that Home has not.
void StartAsTheProgramDoes(MainWindow& window) {
  ShowWithPlainSurface(window);
  window.FitToScreen();
  QVERIFY(QTest::qWaitForWindowExposed(&window));
  KeskTest::SettleLayout(window);
  window.pages().ShowViewportPage();
  KeskTest::SettleLayout(window);
}

// Three quits and starts, each from the layout the one before kept, give the docks back
// to the pixel.
void DocksStandAsTheyWereAfterThreeRestarts() {
  QString first;
  for (int start = 0; start < 4; ++start) {
    MainWindow window;
    StartAsTheProgramDoes(window);
    if (QTest::currentTestFailed()) return;
    const QString now = DocksSaid(window);
    if (start == 0)
      first = now;
    else
      QCOMPARE(now, first);
    if (QTest::currentTestFailed()) return;
    QVERIFY(window.close());
  }
  QVERIFY(first.contains(QLatin1String("OutlinerDock")));
}

// Which of the Model Tree's tab group stands in front, and where the Result Summary is.
QString TreeGroupSaid(MainWindow& window) {
  auto* tree = window.findChild<QDockWidget*>(QStringLiteral("OutlinerDock"));
  auto* summary = window.findChild<QDockWidget*>(QStringLiteral("ResultDock"));
  if (!tree || !summary) return QStringLiteral("no dock");
  const auto said = [](QDockWidget* dock) {
    return QStringLiteral("%1 %2").arg(dock->objectName(),
                                       !dock->isVisible()                 ? QStringLiteral("hidden")
                                       : dock->visibleRegion().isEmpty() ? QStringLiteral("behind")
                                                                         : QStringLiteral("in front"));
  };
  return QStringLiteral("%1; %2%3")
      .arg(said(tree), said(summary),
           window.tabifiedDockWidgets(tree).contains(summary) ? QStringLiteral(", a tab beside it") : QString());
}

// Whether the Model Tree stands in front of its tab group, and whether the Sketch dock is
// shown at all.
QString TreeAndSketchSaid(MainWindow& window) {
  auto* tree = window.findChild<QDockWidget*>(QStringLiteral("OutlinerDock"));
  QDockWidget* sketch = window.sketch().sketchDock;
  if (!tree || !sketch) return QStringLiteral("no dock");
  const auto said = [](QDockWidget* dock) {
    return QStringLiteral("%1 %2").arg(dock->objectName(), dock->isHidden() ? QStringLiteral("hidden")
                                                           : dock->visibleRegion().isEmpty()
                                                               ? QStringLiteral("behind")
                                                               : QStringLiteral("in front"));
  };
  return QStringLiteral("%1; %2").arg(said(tree), said(sketch));
}

// The document tabs in their order, Home first, and the one in front.
QString TabsSaid(const MainWindow& window) {
  QStringList names{QStringLiteral("Home")};
  for (const OpenDocument& document : window.docs().documents) names << document.name;
  return QStringLiteral("%1; %2 in front").arg(names.join(QStringLiteral(" | ")), names.value(window.docs().CurrentDocument()));
}

// The entries the workspace bar shows, as a person reads them left to right.
QString BarSaid(MainWindow& window) {
  QStringList shown;
  if (QToolBar* bar = window.workspacesSide().workspaceBar)
    for (QAction* action : bar->actions())
      if (action->isVisible() && !action->text().isEmpty()) shown << action->text();
  return shown.join(QStringLiteral(" | "));
}

// The shipped sample opened from its tile on Home, its study's panel measured, as a
// person opens it at the first start.
void OpenTheSampleFromHome(MainWindow& window) {
  window.centreStack->setCurrentIndex(0);
  auto* home = qobject_cast<QScrollArea*>(window.centreStack->widget(0));
  QToolButton* tile = home ? KeskTest::WithHandId<QToolButton>(home, "start.sample-con-rod") : nullptr;
  QVERIFY(tile);
  tile->click();
}

// The left column's docks in front and where they stand, once the sample's study has
// been measured and the layout has settled.
void SampleColumnSaid(MainWindow& window, QString& said) {
  QTRY_VERIFY_WITH_TIMEOUT(window.study().studyPanel && window.study().studyPanel->Measured() &&
                               window.study().studyPanel->FacesOf("load").size() == 1,
                           120000);
  KeskTest::SettleLayout(window);
  // Which of the tabs over the study's panel is in front is not the split's: the heights
  // of what stands in front above it and of the panel are.
  QDockWidget* study = window.studyDock;
  QVERIFY(study && study->isVisible());
  QStringList above;
  for (QDockWidget* dock : window.findChildren<QDockWidget*>(Qt::FindDirectChildrenOnly))
    if (dock != study && dock->isVisible() && !dock->visibleRegion().isEmpty() &&
        window.dockWidgetArea(dock) == Qt::LeftDockWidgetArea && dock->x() == study->x())
      above << QStringLiteral("%1 high at %2").arg(dock->height()).arg(dock->y());
  said = QStringLiteral("%1; the study's panel %2 high at %3, %4 wide")
             .arg(above.join(QStringLiteral(", ")))
             .arg(study->height())
             .arg(study->y())
             .arg(study->width());
}


// The left column's width, as the Model Tree stands in it.
int ColumnWidth(MainWindow& window) {
  auto* tree = window.findChild<QDockWidget*>(QStringLiteral("OutlinerDock"));
  return tree && tree->isVisible() ? tree->width() : -1;
}

// A project of small meshes written in folder: file, the project. Listed scan "edge",
// drawing "plate-sheet" and part "plate", each when asked, the part always: the part,
// open, is put up last.
void WriteAMeshProject(const QString& folder, const QString& file, bool withScan = false, bool withDrawing = false) {
  const QDir at(folder);
  for (const QString& name : withScan ? QStringList{"plate.stl", "edge.stl"} : QStringList{"plate.stl"}) {
    QFile stl(at.filePath(name));
    QVERIFY(stl.open(QIODevice::WriteOnly));
    stl.write("solid t\nfacet normal 0 0 1\nouter loop\nvertex 0 0 0\nvertex 10 0 0\nvertex 0 10 0\n"
              "endloop\nendfacet\nendsolid t\n");
  }
  if (withDrawing)
    QVERIFY(QFile::copy(QStringLiteral(KESK_FIXTURES "/records/bracket.caddrawsheet.json"),
                        at.filePath("plate-sheet.caddrawsheet.json")));
  Project project;
  const auto add = [&project](const char* name, const char* kind, const char* path) {
    ProjectItem item;
    item.name = QString::fromLatin1(name);
    item.kind = QString::fromLatin1(kind);
    item.path = QString::fromLatin1(path);
    project.items << item;
  };
  if (withScan) add("edge", "scan", "edge.stl");
  if (withDrawing) add("plate-sheet", "caddrawsheet", "plate-sheet.caddrawsheet.json");
  add("plate", "part", "plate.stl");
  project.open = QStringLiteral("part:plate");
  QString why;
  QVERIFY2(project.Write(file, QStringLiteral("test"), why), qPrintable(why));
}

// The project's part in its tab and what its opening started settled.
void PartSettled(MainWindow& window) {
  QTRY_COMPARE_WITH_TIMEOUT(TabsSaid(window), QStringLiteral("Home | plate; plate in front"), 60000);
  QString busy;
  QTRY_VERIFY_WITH_TIMEOUT(window.docs().CanLeaveDocument(busy), 60000);
  KeskTest::SettleLayout(window);
}

// The column set to a width on a project's part, then quit and started three times, each
// start opening the project left: the column comes back at the width it was left at.
void ColumnComesBackAsWideAsItWasLeft() {
  QFETCH(int, chosen);
  LayoutStore().clear();
  LayoutStore().sync();
  QTemporaryDir folder;
  const QString file = QDir(folder.path()).filePath("Bench.keskproj.json");
  int left = -1;
  for (int start = 0; start < 4; ++start) {
    MainWindow window;
    StartAsTheProgramDoes(window);
    if (QTest::currentTestFailed()) return;
    window.remembersLast = true;
    if (start == 0) {
      WriteAMeshProject(folder.path(), file);
      if (QTest::currentTestFailed()) return;
      QString why;
      QVERIFY2(window.projectLife().OpenProjectFile(file, why), qPrintable(why));
      PartSettled(window);
      if (QTest::currentTestFailed()) return;
      auto* tree = window.findChild<QDockWidget*>(QStringLiteral("OutlinerDock"));
      QVERIFY(tree && tree->isVisible());
      if (chosen > 0) window.resizeDocks({tree}, {chosen}, Qt::Horizontal);
      KeskTest::SettleLayout(window);
      left = ColumnWidth(window);
      if (chosen > 0) QVERIFY2(std::abs(left - chosen) <= 2, qPrintable(QString::number(left)));
    } else {
      window.projectLife().ReopenLastProject();
      PartSettled(window);
      if (QTest::currentTestFailed()) return;
      const int now = ColumnWidth(window);
      QVERIFY2(std::abs(now - left) <= 3,
               qPrintable(QStringLiteral("start %1: the column is %2 px wide, left at %3").arg(start).arg(now).arg(left)));
    }
    QVERIFY(window.close());
  }
}

void ColumnWidthsToLeave() {
  QTest::addColumn<int>("chosen");  // 0: as the workspace laid it out
  QTest::newRow("as it opened") << 0;
  QTest::newRow("a little wider") << 340;
  QTest::newRow("wider") << 380;
}


// Which of the Sample dock's tab group stands in front.
QString SampleGroupFront(MainWindow& window) {
  QDockWidget* sample = window.samples().sampleDock;
  if (!sample || sample->isHidden()) return QStringLiteral("no Sample dock");
  QList<QDockWidget*> group = window.tabifiedDockWidgets(sample);
  group << sample;
  for (QDockWidget* dock : group)
    if (dock->isVisible() && !dock->visibleRegion().isEmpty()) return dock->objectName();
  return QStringLiteral("none in front");
}

}  // namespace

// A solve brings its summary forward; the same result read back after a restart stands
// where the person left it, behind the Model Tree or in front of it.
class MainWindowRestartFrontTabTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { Engine::Internal::SetProgramFolder(QStringLiteral(KESK_BIN_DIR)); }
  void theTabLeftInFrontStaysInFrontAfterARestart_data() {
    QTest::addColumn<QString>("front");
    QTest::addColumn<QString>("said");
    QTest::newRow("the tree") << "OutlinerDock" << "OutlinerDock in front; ResultDock behind, a tab beside it";
    QTest::newRow("the summary") << "ResultDock" << "OutlinerDock behind; ResultDock in front, a tab beside it";
  }
  void theTabLeftInFrontStaysInFrontAfterARestart() {
    QFETCH(QString, front);
    QFETCH(QString, said);
    QTemporaryDir folder;
    const QString file = QDir(folder.path()).filePath("Puck.keskproj.json");
    {
      MainWindow w;
      StudyPanel* panel = nullptr;
      DocumentsTestKit::SolvePlateInSteel(w, folder.path(), panel);
      if (QTest::currentTestFailed()) return;
      QTRY_COMPARE_WITH_TIMEOUT(TreeGroupSaid(w), QStringLiteral("OutlinerDock behind; ResultDock in front, a tab beside it"),
                                10000);
      QVERIFY(DocumentsTestKit::SavedWhole(w, file));
      w.findChild<QDockWidget*>(front)->raise();
      QTRY_COMPARE_WITH_TIMEOUT(TreeGroupSaid(w), said, 10000);
      // Kept as the window of a person who quits keeps it: a test's window keeps none.
      w.workspacesSide().workspaces->Capture();
      w.workspacesSide().workspaces->Store();
      QVERIFY(w.close());
    }
    MainWindow again;
    const auto modelAgain = qScopeGuard([&again] { again.workspacesSide().SetWorkspace("Model"); });
    QString why;
    QVERIFY2(again.projectLife().OpenProjectFile(file, why), qPrintable(why));
    QTRY_VERIFY_WITH_TIMEOUT(DocumentsTestKit::BoxPartOpen(again), 60000);
    again.show();
    QVERIFY(QTest::qWaitForWindowExposed(&again));
    again.workspacesSide().SetWorkspace("Strength");
    StudyPanel* study = again.study().studyPanel;
    QVERIFY(study);
    QTRY_VERIFY_WITH_TIMEOUT(study->Measured() && !study->Carrying(), 60000);
    QTRY_COMPARE_WITH_TIMEOUT(study->OutcomeNow(), int(StudyPanel::Solved), 60000);
    KeskTest::SettleLayout(again);
    QCOMPARE(TreeGroupSaid(again), said);
  }
};

// On a laptop's screen, where the window is fitted smaller than it is made and the kept
// layout is restored before the fit.
class MainWindowLaptopRestartLayoutTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { Engine::Internal::SetProgramFolder(QStringLiteral(KESK_BIN_DIR)); }
  void theDocksStandAsTheyWereAfterThreeRestarts() { DocksStandAsTheyWereAfterThreeRestarts(); }
};

// The tabs of a project come back in the order they stood when the window closed, with
// the one then in front in front again: a tab opened again after the project opened, one
// brought forward since the last save, Home, and a study's result read on a tab of its own
// that no save has listed.
class MainWindowRestartTabsTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { Engine::Internal::SetProgramFolder(QStringLiteral(KESK_BIN_DIR)); }
  void theTabsComeBackAsTheyStood_data() {
    QTest::addColumn<bool>("scanAgain");    // the scan's tab closed and opened again, at the end
    QTest::addColumn<bool>("result");       // a study's result read on a tab
    QTest::addColumn<QString>("front");     // the tab then brought forward
    QTest::addColumn<QString>("left");
    QTest::addColumn<QString>("back");  // as they come back; empty when as left
    QTest::newRow("the scan opened again, the part in front")
        << true << false << "plate" << "Home | plate-sheet | plate | edge.stl; plate in front" << QString();
    QTest::newRow("the part in front, the scan before it")
        << false << false << "plate" << "Home | edge.stl | plate-sheet | plate; plate in front" << QString();
    QTest::newRow("the drawing brought forward") << false << false << "plate-sheet"
                                                 << "Home | edge.stl | plate-sheet | plate; plate-sheet in front"
                                                 << QString();
    // Home is no tab of the project: it opens on the tab the person left for Home.
    QTest::newRow("Home brought forward") << true << false << "Home" << "Home | plate-sheet | plate | edge.stl; Home in front"
                                          << "Home | plate-sheet | plate | edge.stl; edge.stl in front";
    QTest::newRow("a result read") << false << true << "bracket.cadstress.json"
                                   << "Home | edge.stl | plate-sheet | plate | bracket.cadstress.json; "
                                      "bracket.cadstress.json in front"
                                   << QString();
  }
  void theTabsComeBackAsTheyStood() {
    QFETCH(bool, scanAgain);
    QFETCH(bool, result);
    QFETCH(QString, front);
    QFETCH(QString, left);
    QFETCH(QString, back);
    if (back.isEmpty()) back = left;
    QTemporaryDir folder;
    const QDir at(folder.path());
    const QString file = at.filePath("bench.keskproj.json");
    WriteAMeshProject(folder.path(), file, true, true);
    if (QTest::currentTestFailed()) return;
    QVERIFY(QFile::copy(QStringLiteral(KESK_FIXTURES "/studies/bracket.cadstress.json"),
                        at.filePath("bracket.cadstress.json")));
    QString why;
    {
      MainWindow w;
      // As the window start-up made: only it keeps what is left for the next start.
      w.remembersLast = true;
      QVERIFY(DocumentsTestKit::ShowOnProject(w, folder.path()));
      QTRY_COMPARE_WITH_TIMEOUT(TabsSaid(w), QStringLiteral("Home | edge.stl | plate-sheet | plate; plate in front"), 60000);
      if (scanAgain) {
        QVERIFY2(w.docs().CloseDocument(1, why, true), qPrintable(why));
        QVERIFY2(w.scan().ImportScanFile(at.filePath("edge.stl"), why), qPrintable(why));
      }
      if (result) w.openers().OpenStudyRecordFile(at.filePath("bracket.cadstress.json"));
      int tab = 0;
      for (int i = 0; i < w.docs().documents.size(); ++i)
        if (w.docs().documents.at(i).name == front) tab = i + 1;
      QVERIFY2(w.docs().SwitchToDocument(tab, why), qPrintable(why));
      QTRY_COMPARE_WITH_TIMEOUT(TabsSaid(w), left, 60000);
      w.projectLife().NoteTabsAsLeft();
    }
    MainWindow again;
    QVERIFY(DocumentsTestKit::ShowOnProject(again, folder.path()));
    QTRY_COMPARE_WITH_TIMEOUT(TabsSaid(again), back, 60000);
    // And it stays so once what the opening started has settled.
    QString busy;
    QTRY_VERIFY_WITH_TIMEOUT(again.docs().CanLeaveDocument(busy), 60000);
    KeskTest::SettleLayout(again);
    QCOMPARE(TabsSaid(again), back);
    // The workspace bar is the tab in front's: a scan's own entry alone over the scan,
    // the part's workspaces over any other tab.
    const OpenDocument* inFront = again.docs().DocumentInFront();
    QVERIFY(inFront);
    const QString bar = BarSaid(again);
    if (inFront->kind == QLatin1String("scan"))
      QCOMPARE(bar, QStringLiteral("Scan"));
    else
      QVERIFY2(bar.startsWith(QLatin1String("Part | ")) && !bar.contains(QLatin1String("Scan")),
               qPrintable(QStringLiteral("%1 in front, the bar shows %2").arg(inFront->name, bar)));
  }

  // A project of a scan and a part, started again: the workspace bar is the tab in
  // front's, a scan's own entry alone over the scan and the part's workspaces over the
  // part, whichever tab the scan's stood beside.
  void theWorkspaceBarIsTheTabInFronts_data() {
    QTest::addColumn<QString>("front");
    QTest::addColumn<QString>("tabs");
    QTest::addColumn<QString>("bar");  // "Scan", or "workspaces" for the part's
    QTest::newRow("the part in front") << "plate" << "Home | edge.stl | plate; plate in front" << "workspaces";
    QTest::newRow("the scan in front") << "edge.stl" << "Home | edge.stl | plate; edge.stl in front" << "Scan";
  }
  void theWorkspaceBarIsTheTabInFronts() {
    QFETCH(QString, front);
    QFETCH(QString, tabs);
    QFETCH(QString, bar);
    QTemporaryDir folder;
    const QString file = QDir(folder.path()).filePath("bench.keskproj.json");
    WriteAMeshProject(folder.path(), file, true, false);
    if (QTest::currentTestFailed()) return;
    QString why;
    {
      MainWindow w;
      w.remembersLast = true;
      QVERIFY(DocumentsTestKit::ShowOnProject(w, folder.path()));
      QTRY_COMPARE_WITH_TIMEOUT(TabsSaid(w), QStringLiteral("Home | edge.stl | plate; plate in front"), 60000);
      int tab = 0;
      for (int i = 0; i < w.docs().documents.size(); ++i)
        if (w.docs().documents.at(i).name == front) tab = i + 1;
      QVERIFY2(w.docs().SwitchToDocument(tab, why), qPrintable(why));
      QTRY_COMPARE_WITH_TIMEOUT(TabsSaid(w), tabs, 60000);
      w.projectLife().NoteTabsAsLeft();
    }
    MainWindow again;
    QVERIFY(DocumentsTestKit::ShowOnProject(again, folder.path()));
    QTRY_COMPARE_WITH_TIMEOUT(TabsSaid(again), tabs, 60000);
    QString busy;
    QTRY_VERIFY_WITH_TIMEOUT(again.docs().CanLeaveDocument(busy), 60000);
    KeskTest::SettleLayout(again);
    const QString shown = BarSaid(again);
    if (bar == QLatin1String("Scan"))
      QCOMPARE(shown, bar);
    else
      QVERIFY2(shown.startsWith(QLatin1String("Part | ")) && !shown.contains(QLatin1String("Scan")), qPrintable(shown));
  }
};

// The side docks shown over the part in a workspace, by name, sorted.
QString SideDocksIn(MainWindow& window, const QString& workspace) {
  window.workspacesSide().SetWorkspace(workspace);
  KeskTest::SettleLayout(window);
  QStringList shown;
  for (QDockWidget* dock : window.findChildren<QDockWidget*>(Qt::FindDirectChildrenOnly))
    if (dock->isVisible() && !dock->isFloating()) shown << dock->objectName();
  shown.sort();
  return QStringLiteral("%1: %2").arg(workspace, shown.join(QStringLiteral(", ")));
}

// The Scan panel asked for with no scan in front, and left standing empty after a file
// that did not read, is the workspace's it was asked in: the other workspaces, then and
// after a quit and a start, show the panels they showed before it, not it as well.
class MainWindowRestartOwnPanelsTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { Engine::Internal::SetProgramFolder(QStringLiteral(KESK_BIN_DIR)); }
  void eachWorkspaceComesBackWithItsOwnPanels() {
    QTemporaryDir folder;
    const QDir at(folder.path());
    const QString file = at.filePath("bench.keskproj.json");
    WriteAMeshProject(folder.path(), file, true);
    if (QTest::currentTestFailed()) return;
    QString why;
    const QStringList workspaces{"Model", "Media", "Strength", "Test"};
    QStringList before;
    {
      MainWindow w;
      StartAsTheProgramDoes(w);
      if (QTest::currentTestFailed()) return;
      w.remembersLast = true;
      QVERIFY2(w.projectLife().OpenProjectFile(file, why), qPrintable(why));
      QTRY_COMPARE_WITH_TIMEOUT(TabsSaid(w), QStringLiteral("Home | edge.stl | plate; plate in front"), 60000);
      for (const QString& name : workspaces) before << SideDocksIn(w, name);
      // The Scan panel asked for in Model from the Window menu, over the part, and a file
      // that does not read as a scan imported from it: the panel stays there, empty.
      w.workspacesSide().SetWorkspace("Model");
      QDockWidget* scanPanel = w.scan().scanDock;
      QVERIFY(scanPanel);
      scanPanel->toggleViewAction()->trigger();
      QFile bad(at.filePath("bad.stl"));
      QVERIFY(bad.open(QIODevice::WriteOnly));
      bad.write(QByteArray(300, '\x7f'));
      bad.close();
      QVERIFY(!w.scan().ImportScanFile(at.filePath("bad.stl"), why));
      KeskTest::SettleLayout(w);
      QVERIFY(scanPanel->isVisible());
      QStringList during;
      for (const QString& name : workspaces.mid(1)) during << SideDocksIn(w, name);
      QCOMPARE(during, before.mid(1));
      w.workspacesSide().SetWorkspace("Media");
      KeskTest::SettleLayout(w);
      w.projectLife().NoteTabsAsLeft();
      QVERIFY(w.close());
    }
    MainWindow again;
    StartAsTheProgramDoes(again);
    if (QTest::currentTestFailed()) return;
    again.remembersLast = true;
    again.projectLife().ReopenLastProject();
    QTRY_COMPARE_WITH_TIMEOUT(TabsSaid(again), QStringLiteral("Home | edge.stl | plate; plate in front"), 60000);
    QString busy;
    QTRY_VERIFY_WITH_TIMEOUT(again.docs().CanLeaveDocument(busy), 60000);
    KeskTest::SettleLayout(again);
    QStringList after;
    for (const QString& name : workspaces) after << SideDocksIn(again, name);
    QCOMPARE(after, before);
  }
};

// The shipped sample left open at a quit comes back at the next start with the left
// column split as it was left: as it opened, or as the person moved the split between
// the Model Tree's tab group and the study's panel.
class MainWindowFramedRestartSampleTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    Engine::Internal::SetProgramFolder(QStringLiteral(KESK_BIN_DIR));
    QDir(Samples::CopyParent()).removeRecursively();
    // Each case from a first start of its own.
    LayoutStore().clear();
    LayoutStore().sync();
  }
  void cleanup() { QDir(Samples::CopyParent()).removeRecursively(); }

  void theSamplesColumnComesBackAsItWasLeft_data() {
    // Pixels the person gave the tree's tab group from the study's panel: it opens at its
    // least, so that the split can only go down.
    QTest::addColumn<int>("moved");
    QTest::newRow("as it opened") << 0;
    QTest::newRow("the tree a little taller") << 30;
    QTest::newRow("the tree much taller") << 120;
  }
  void theSamplesColumnComesBackAsItWasLeft() {
    QFETCH(int, moved);
    QString left;
    for (int start = 0; start < 3; ++start) {
      MainWindow window;
      StartAsTheProgramDoes(window);
      if (QTest::currentTestFailed()) return;
      window.remembersLast = true;
      if (start == 0) {
        OpenTheSampleFromHome(window);
        if (QTest::currentTestFailed()) return;
        QString said;
        SampleColumnSaid(window, said);
        if (QTest::currentTestFailed()) return;
        if (moved != 0) {
          QDockWidget* tree = window.findChild<QDockWidget*>(QStringLiteral("OutlinerDock"));
          QDockWidget* study = window.studyDock;
          QVERIFY(tree && study && tree->isVisible() && study->isVisible());
          const QString opened = said;
          window.resizeDocks({tree, study}, {tree->height() + moved, study->height() - moved}, Qt::Vertical);
          SampleColumnSaid(window, said);
          if (QTest::currentTestFailed()) return;
          QVERIFY2(said != opened, qPrintable(said));
        }
        left = said;
      } else {
        window.projectLife().ReopenLastProject();
        QString again;
        SampleColumnSaid(window, again);
        if (QTest::currentTestFailed()) return;
        QCOMPARE(again, left);
      }
      QVERIFY(window.close());
    }
    QVERIFY2(!left.startsWith(QLatin1Char(';')), qPrintable(left));
  }
};

// A sketch open when the person left the Part workspace for Thermal, left there or still
// open at the quit: at the next start no sketch is open, and neither the workspace the
// window starts in nor the Part workspace shows the Sketch dock, the Model Tree in front.
class MainWindowRestartSketchDockTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    Engine::Internal::SetProgramFolder(QStringLiteral(KESK_BIN_DIR));
    LayoutStore().clear();
    LayoutStore().sync();
  }
  void noSketchDockComesBackWithoutASketch_data() {
    QTest::addColumn<bool>("openAtQuit");
    QTest::newRow("left before the quit") << false;
    QTest::newRow("open at the quit") << true;
  }
  void noSketchDockComesBackWithoutASketch() {
    QFETCH(bool, openAtQuit);
    {
      MainWindow w;
      StartAsTheProgramDoes(w);
      if (QTest::currentTestFailed()) return;
      w.workspacesSide().SetWorkspace(QStringLiteral("Model"));
      QString why;
      QVERIFY2(w.sketch().NewSketch(QStringLiteral("XY"), why), qPrintable(why));
      w.viewport->SketchNow().AddCircle(SketchPointMm{0, 0}, 10, false);
      w.viewport->SketchTouched();
      w.workspacesSide().SetWorkspace(QStringLiteral("Thermal"));
      KeskTest::SettleLayout(w);
      // An open sketch keeps its dock over the tree in every workspace.
      QCOMPARE(TreeAndSketchSaid(w), QStringLiteral("OutlinerDock behind; SketchDock in front"));
      if (!openAtQuit) {
        AnswerSketchBox(QStringLiteral("sketch.finish.discard"), nullptr);
        w.sketch().FinishSketch();
        QTRY_VERIFY_WITH_TIMEOUT(!w.sketch().SketchOpen(), 60000);
        KeskTest::SettleLayout(w);
        QCOMPARE(TreeAndSketchSaid(w), QStringLiteral("OutlinerDock in front; SketchDock hidden"));
      }
      // The quit's question about the circle no file holds is answered Discard.
      QTimer::singleShot(0, [] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box && box->button(QMessageBox::Discard)) box->button(QMessageBox::Discard)->click();
      });
      QVERIFY(w.close());
    }
    MainWindow again;
    const auto modelAgain =
        qScopeGuard([&again] { again.workspacesSide().SetWorkspace(QStringLiteral("Model")); });
    StartAsTheProgramDoes(again);
    if (QTest::currentTestFailed()) return;
    QCOMPARE(again.workspacesSide().CurrentWorkspace(), QStringLiteral("Thermal"));
    QVERIFY(!again.sketch().SketchOpen());
    QCOMPARE(TreeAndSketchSaid(again), QStringLiteral("OutlinerDock in front; SketchDock hidden"));
    again.workspacesSide().SetWorkspace(QStringLiteral("Model"));
    KeskTest::SettleLayout(again);
    QCOMPARE(TreeAndSketchSaid(again), QStringLiteral("OutlinerDock in front; SketchDock hidden"));
    // Put away only as the layout is given back: opened by hand from the Window menu, the
    // panel stays open, a tab of the tree's group.
    emit again.bar().windowMenu->aboutToShow();
    QAction* entry = nullptr;
    for (QAction* action : again.bar().windowMenu->actions())
      if (!action->isSeparator() && action->text() == again.sketch().sketchDock->windowTitle()) entry = action;
    QVERIFY(entry);
    entry->trigger();
    KeskTest::SettleLayout(again);
    QVERIFY(!again.sketch().sketchDock->isHidden());
  }
};

// The left column as wide at each start as it was left at the quit before, on a laptop's
// screen and on a desktop's.
class MainWindowLaptopRestartColumnTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { Engine::Internal::SetProgramFolder(QStringLiteral(KESK_BIN_DIR)); }
  void theColumnComesBackAsWideAsItWasLeft_data() { ColumnWidthsToLeave(); }
  void theColumnComesBackAsWideAsItWasLeft() { ColumnComesBackAsWideAsItWasLeft(); }
};

class MainWindowRestartColumnTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { Engine::Internal::SetProgramFolder(QStringLiteral(KESK_BIN_DIR)); }
  void theColumnComesBackAsWideAsItWasLeft_data() { ColumnWidthsToLeave(); }
  void theColumnComesBackAsWideAsItWasLeft() { ColumnComesBackAsWideAsItWasLeft(); }
};

// The shipped sample solved, its answer read on a tab of its own and its Sample tab
// brought forward in the column: at the next start the answer's tab is in front again,
// and so is the Sample tab.
class MainWindowRestartSampleFrontTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { DocumentsTestKit::UseShippedSamples(); }
  void cleanupTestCase() { DocumentsTestKit::ForgetShippedSamples(); }
  // The first start, to the quit; the next start is the function after it, so that each
  // has its own while of the engine's.
  void theTabsInFrontAreLeftAtTheQuit() {
    DocumentsTestKit::ForgetShippedSamples();
    MainWindow w;
    StartAsTheProgramDoes(w);
    if (QTest::currentTestFailed()) return;
    w.remembersLast = true;
    OpenTheSampleFromHome(w);
    if (QTest::currentTestFailed()) return;
    QString said;
    SampleColumnSaid(w, said);
    if (QTest::currentTestFailed()) return;
    QString busy;
    QTRY_VERIFY_WITH_TIMEOUT(w.docs().CanLeaveDocument(busy), 60000);
    // The study's force changed, so that the part behind the result's tab has work no
    // file holds: the quit brings it forward to save it.
    bool forced = false;
    for (QDoubleSpinBox* box : w.study().studyPanel->findChildren<QDoubleSpinBox*>())
      if (box->property("handId").toString() == "study.force-value") {
        box->setValue(box->value() * 1.5);
        forced = true;
      }
    QVERIFY(forced);
    // A stress result read on a tab of its own, as the Sample dock's Read Answer reads one.
    const QString record = QDir(w.projectRoot).filePath("rod-answer.cadstress.json");
    QVERIFY(QFile::copy(QStringLiteral(KESK_FIXTURES "/studies/bracket.cadstress.json"), record));
    w.openers().OpenStudyRecordFile(record);
    QTRY_VERIFY2_WITH_TIMEOUT(w.docs().documents.size() == 2, qPrintable(w.lastMessage), 60000);
    QTRY_COMPARE_WITH_TIMEOUT(w.docs().CurrentDocument(), 2, 60000);
    QVERIFY(w.samples().sampleDock && !w.samples().sampleDock->isHidden());
    w.samples().sampleDock->raise();
    KeskTest::SettleLayout(w);
    QCOMPARE(SampleGroupFront(w), QStringLiteral("SampleDock"));
    tabsLeft = TabsSaid(w);
    DocumentsTestKit::QuitAnsweringSave(w);
  }
  void theTabsInFrontComeBackInFront() {
    QVERIFY(!tabsLeft.isEmpty());
    MainWindow again;
    StartAsTheProgramDoes(again);
    if (QTest::currentTestFailed()) return;
    again.remembersLast = true;
    again.projectLife().ReopenLastProject();
    QTRY_COMPARE_WITH_TIMEOUT(again.docs().documents.size(), 2, 60000);
    QString busy;
    QTRY_VERIFY_WITH_TIMEOUT(again.docs().CanLeaveDocument(busy), 60000);
    KeskTest::SettleLayout(again);
    QTRY_COMPARE_WITH_TIMEOUT(TabsSaid(again), tabsLeft, 60000);
    QTRY_COMPARE_WITH_TIMEOUT(SampleGroupFront(again), QStringLiteral("SampleDock"), 60000);
    // And both stay so once what the opening started has settled.
    QTRY_VERIFY_WITH_TIMEOUT(again.docs().CanLeaveDocument(busy), 60000);
    KeskTest::SettleLayout(again);
    QCOMPARE(TabsSaid(again), tabsLeft);
    QCOMPARE(SampleGroupFront(again), QStringLiteral("SampleDock"));
  }

 private:
  QString tabsLeft;
};

KESK_GL_TEST(MainWindowRestartFrontTabTest)
KESK_GL_TEST(MainWindowRestartSketchDockTest)
KESK_GL_TEST(MainWindowRestartTabsTest)
KESK_GL_TEST(MainWindowRestartOwnPanelsTest)
KESK_GL_LAPTOP_TEST(MainWindowLaptopRestartLayoutTest)
KESK_GL_LAPTOP_TEST(MainWindowLaptopRestartColumnTest)
KESK_GL_TEST(MainWindowRestartColumnTest)
KESK_GL_TEST(MainWindowRestartSampleFrontTest)
KESK_GL_FRAMED_TEST(MainWindowFramedRestartSampleTest)
#include "MainWindowRestartLayoutTest.moc"
