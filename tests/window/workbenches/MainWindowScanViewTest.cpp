#include "RunAnswersTestKit.h"
#include "BodiesTestKit.h"

#include "common/Figures.h"
#include "geometry/Gizmo.h"
#include "geometry/Pick.h"
#include "records/ScanModel.h"
#include "scan/ScanPanel.h"
#include "viewport/ViewportScan.h"
#include "viewport/ViewportWidget.h"
#include "window/menus/MenuBarFamily.h"
#include "window/MainWindow.h"
#include "window/workbenches/ScanFamily.h"
#include "window/workbenches/CamFamily.h"
#include "window/Workspaces.h"
#include "window/chrome/WorkspacesFamily.h"
#include "window/documents/DocumentsFamily.h"
#include "window/documents/ProjectLifeFamily.h"

#include <QAction>
#include <QCoreApplication>
#include <QDockWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <cmath>

using namespace RunAnswersKit;

namespace {

// The requests the stand-in read, one object a line.
QList<QJsonObject> ScanViewRequests() {
  QList<QJsonObject> requests;
  QFile file(QDir(qEnvironmentVariable("KESK_HOME")).filePath("scan-view-requests.log"));
  if (!file.open(QIODevice::ReadOnly)) return requests;
  for (const QByteArray& line : file.readAll().split('\n'))
    if (!line.isEmpty()) requests << QJsonDocument::fromJson(line).object();
  return requests;
}

Vec3 ScanViewPoint(const QJsonValue& value) {
  const QJsonArray p = value.toArray();
  return {float(p.at(0).toDouble()), float(p.at(1).toDouble()), float(p.at(2).toDouble())};
}

// Keeps a picture for a person to look at when KESK_SHOTS names a folder.
void ScanViewKeep(QWidget* window, const QString& name) {
  const QString folder = qEnvironmentVariable("KESK_SHOTS");
  if (!folder.isEmpty()) window->grab().save(QDir(folder).filePath(name + ".png"));
}

// Why the Scan dock is not up with its panel saying no scan is open; empty when it is.
QString ScanDockNoScanFault(MainWindow& window) {
  QDockWidget* dock = window.scan().scanDock;
  if (!dock || !dock->isVisible()) return QStringLiteral("the Scan dock is not shown");
  const ScanPanel* panel = window.scan().scanPanel.Made();
  if (!panel || !panel->isVisible()) return QStringLiteral("the Scan dock is shown empty");
  if (!panel->CanAct(QStringLiteral("Import Scan"))) return QStringLiteral("Import Scan cannot act");
  const QString noScan =
      QStringLiteral("no scan is in the window; Import Scan reads one from a .stl, .obj or .ply file");
  if (panel->ReasonOf(QStringLiteral("Loft")) != noScan)
    return QStringLiteral("Loft says \"%1\"").arg(panel->ReasonOf(QStringLiteral("Loft")));
  return QString();
}

// Why the dock went away, or its panel with it, in the next few turns of the event loop.
QString ScanDockStaysFault(MainWindow& window) {
  for (int turn = 0; turn < 10; ++turn) {
    QCoreApplication::processEvents();
    const QString fault = ScanDockNoScanFault(window);
    if (!fault.isEmpty()) return QStringLiteral("turn %1: %2").arg(turn).arg(fault);
  }
  return QString();
}

}  // namespace

// The scan workbench on a shown window with a real OpenGL view: a fixture scan imported
// through the panel, a curve clicked onto it, a surface fitted to a dragged rectangle,
// the zebra look, and a control point dragged on its handle.
class MainWindowScanViewTest : public QObject {
  Q_OBJECT

  MainWindow* w = nullptr;

  // The pixel of a world point in the view; fails the test when it is off the view or
  // under the scan panel, where a person could not click it.
  QPointF PixelOf(const Vec3& world) const {
    float x = -1, y = -1;
    ViewportWidget* view = w->viewport;
    if (!Pick::ToScreenPx(world, view->ViewProjectionNow(), float(view->width()), float(view->height()), x, y))
      qFatal("the point is behind the eye");
    return {x, y};
  }
  bool Clickable(const QPointF& at) const {
    const ScanPanel* panel = w->scan().scanPanel.Made();
    const QRect under(w->viewport->mapFromGlobal(panel->mapToGlobal(QPoint(0, 0))), panel->size());
    return w->viewport->rect().contains(at.toPoint()) && !under.contains(at.toPoint());
  }

  // One left-button event at a pixel, which may lie between whole pixels.
  void Send(QEvent::Type type, const QPointF& at) {
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, at, w->viewport->mapToGlobal(at), button, held, Qt::NoModifier);
    QApplication::sendEvent(w->viewport, &event);
  }
  void Drag(const QPointF& from, const QPointF& to) {
    Send(QEvent::MouseButtonPress, from);
    for (int step = 1; step <= 4; ++step) Send(QEvent::MouseMove, from + (to - from) * step / 4.0);
    Send(QEvent::MouseButtonRelease, to);
  }
  void Press(const QString& command) {
    QPushButton* button = w->scan().scanPanel->ButtonOf(command);
    QVERIFY2(button && button->isVisible(), qPrintable(command));
    QTest::mouseClick(button, Qt::LeftButton);
  }
  void WaitForTheKernel() { QTRY_COMPARE_WITH_TIMEOUT(w->scan().scanRunsInFlight, 0, 60000); }

 private slots:
  void init() {
    UseStandIn();
    qputenv("KESK_STANDIN_SCAN_LOG", "scan-view-requests.log");
    QFile::remove(QDir(qEnvironmentVariable("KESK_HOME")).filePath("scan-view-requests.log"));
    w = new MainWindow;
    w->nobodyHere = true;
    w->resize(1280, 860);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    QTRY_VERIFY2(w->viewport->verdict.canDraw, qPrintable(w->viewport->drawingSaid));
  }
  void cleanup() {
    delete w;
    w = nullptr;
    qunsetenv("KESK_STANDIN_SCAN_LOG");
    qunsetenv("KESK_STANDIN_RUN_LOG");
  }

  // Opened beside a CAM job in the same column, the Scan dock goes behind the job's tab
  // rather than halve the column: the job's program still reads whole.
  void TheScanDockTakesTheCamColumnInTurn() {
    w->scan().BuildScanPanel();
    QDockWidget* cam = w->cam().camJobDock;
    QDockWidget* scan = w->scan().scanDock;
    QVERIFY(cam && scan);
    QCOMPARE(w->dockWidgetArea(cam), w->dockWidgetArea(scan));
    cam->show();
    QTRY_VERIFY(cam->isVisible());
    // A scan open in the view brings its dock, as an import does.
    QString why;
    QVERIFY2(w->viewport->LoadScan(QStringLiteral(KESK_FIXTURES "/scan/dome.obj"), why), qPrintable(why));
    w->scan().NoteScanPanel();
    QTRY_VERIFY(scan->isVisible());
    QTRY_VERIFY(w->tabifiedDockWidgets(cam).contains(scan));
    // The dock last asked for is the one in front.
    QTRY_VERIFY(!scan->visibleRegion().isEmpty());
    QTRY_VERIFY(cam->visibleRegion().isEmpty());
    w->viewport->CloseScan();
    w->scan().NoteScanPanel();
    cam->close();
  }

  // A scan imported under a study's workspace opens its tab under the Part workspace,
  // with the scan's own row: the study's set-up and its Mesh do not stand over a scan.
  void AScanOpensUnderThePartWorkspace_data() {
    QTest::addColumn<QString>("before");
    QTest::newRow("from Thermal") << "Thermal";
    QTest::newRow("from Simulation") << "Strength";
    QTest::newRow("from Part") << "Model";
  }
  void AScanOpensUnderThePartWorkspace() {
    QFETCH(QString, before);
    Workspaces& spaces = *w->workspacesSide().workspaces;
    spaces.SwitchTo(before);
    QString why;
    QVERIFY2(w->scan().ImportScanFile(QStringLiteral(KESK_FIXTURES "/scan/dome.obj"), why), qPrintable(why));
    QVERIFY(w->docs().DocumentInFront());
    QCOMPARE(w->docs().DocumentInFront()->kind, QStringLiteral("scan"));
    QCOMPARE(spaces.current, QStringLiteral("Model"));
    for (const char* study : {"StudyDock", "ThermalDock"}) {
      const auto* dock = w->findChild<QDockWidget*>(QLatin1String(study));
      QVERIFY2(!dock || !dock->isVisible(), study);
    }
  }

  // A click on the scan's row or its mesh's row in the model tree shows the scan in the
  // Properties, with a part opened before the scan or without one.
  void AClickOnAScanRowShowsTheScan_data() {
    QTest::addColumn<QString>("part");
    QTest::addColumn<bool>("mesh");
    QTest::newRow("the scan row") << "" << false;
    QTest::newRow("the scan row, a STEP part open") << "step" << false;
    QTest::newRow("its mesh row, a STEP part open") << "step" << true;
    QTest::newRow("its mesh row, a part made here open") << "spec" << true;
  }
  void AClickOnAScanRowShowsTheScan() {
    QFETCH(QString, part);
    QFETCH(bool, mesh);
    QTemporaryDir dir;
    QString why;
    if (part == "spec") {
      const QJsonObject spec{{"name", "block"},
                             {"solid", QJsonObject{{"kind", "box"}, {"sizeMm", QJsonArray{20, 10, 5}}}}};
      QVERIFY(BodiesKit::OpenPart(*w, dir, spec, "block"));
    } else if (part == "step") {
      const QString step = dir.filePath("plate.step");
      WriteFileForRun(step, "ISO-10303-21;\nHEADER;\nFILE_DESCRIPTION(('kesk stand-in: a box of 70 x 28 x 15 mm'),"
                            "'2;1');\nENDSEC;\nDATA;\nENDSEC;\nEND-ISO-10303-21;\n");
      QSignalSpy loaded(w, &MainWindow::ProjectLoaded);
      QVERIFY2(w->projectLife().OpenPart(step, why), qPrintable(why));
      QVERIFY(loaded.wait(120000));
    }
    const QString path = dir.filePath("dome.obj");
    QVERIFY(QFile::copy(QStringLiteral(KESK_FIXTURES "/scan/dome.obj"), path));
    QVERIFY2(w->scan().ImportScanFile(path, why), qPrintable(why));
    QTreeWidget* tree = w->outliner;
    QTreeWidgetItem* scan = nullptr;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
      if (tree->topLevelItem(i)->text(0) == QLatin1String("Scan")) scan = tree->topLevelItem(i);
    QVERIFY(scan && scan->childCount() == 1);
    QTreeWidgetItem* row = mesh ? scan->child(0) : scan;
    tree->scrollToItem(row);
    const QRect rect = tree->visualItemRect(row);
    QVERIFY(rect.isValid() && tree->viewport()->rect().contains(rect.center()));
    // The click, not the import, chooses the row.
    QVERIFY(tree->currentItem() != row);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, rect.center());
    QCOMPARE(tree->currentItem(), row);
    const QStringList shown{"File\tdome.obj", "Triangles\t128", "Overall size\t80, 80, 4 mm"};
    const auto top = [this] {
      QStringList said;
      for (int i = 0; i < w->details->topLevelItemCount() && i < 3; ++i)
        said << w->details->topLevelItem(i)->text(0) + QLatin1Char('\t') + w->details->topLevelItem(i)->text(1);
      return said;
    };
    QTRY_COMPARE(top(), shown);
  }

  void AScanWorkedOnByPointer() {
    // Import Scan asks for the file and opens it with its panel over the view.
    const QString fixture = QStringLiteral(KESK_FIXTURES "/scan/dome.obj");
    w->bar().menuAsk.open = [fixture](const QString&, const QString&, const QString&) { return fixture; };
    QVERIFY(w->scan().scanPanel);
    QVERIFY(w->scan().scanPanel->isHidden());
    QTest::mouseClick(w->scan().scanPanel->ButtonOf("Import Scan"), Qt::LeftButton);
    QCOMPARE(w->scan().ScanSaid(), QStringLiteral("dome.obj  128 triangles"));
    QTRY_VERIFY(w->scan().scanPanel->isVisible());
    w->viewport->PutEyeOn({0, 0, 1});

    // Curve on Scan: three clicks on the scan, then the button once more.
    Press("Curve on Scan");
    QCOMPARE(w->viewport->ScanToolNow(), ViewportWidget::ScanTool::CurveOnScan);
    const QList<Vec3> aims{{20, 30, 0}, {40, 40, 0}, {60, 30, 0}};
    QList<QPointF> clicks;
    for (const Vec3& aim : aims) {
      const Vec3 onTop{aim.x, aim.y, 6.0f - ((aim.x - 40) * (aim.x - 40) + (aim.y - 40) * (aim.y - 40)) / 800.0f};
      clicks << PixelOf(onTop);
      QVERIFY2(Clickable(clicks.last()), "a pick lies off the view or under the panel");
    }
    for (const QPointF& at : clicks) QTest::mouseClick(w->viewport, Qt::LeftButton, {}, at.toPoint());
    QCOMPARE(w->viewport->ScanPicks().size(), 3);
    const QList<Vec3> picks = w->viewport->ScanPicks();
    Press("Curve on Scan");
    QCOMPARE(w->viewport->ScanToolNow(), ViewportWidget::ScanTool::None);
    QVERIFY(w->viewport->ScanPicks().isEmpty());
    WaitForTheKernel();
    QCOMPARE(w->viewport->ScanDocNow()->curves.size(), 1);
    QJsonObject sent = ScanViewRequests().last();
    QCOMPARE(sent.value("op").toString(), QStringLiteral("curve"));
    const QJsonArray laid = sent.value("pointsMm").toArray();
    // The picks are joined by points laid on the scan every 2 mm or less.
    QVERIFY(laid.size() > 20);
    QVERIFY((ScanViewPoint(laid.first()) - picks.first()).length() < 1e-3f);
    QVERIFY((ScanViewPoint(laid.last()) - picks.last()).length() < 1e-3f);
    for (qsizetype i = 1; i < laid.size(); ++i)
      QVERIFY((ScanViewPoint(laid.at(i)) - ScanViewPoint(laid.at(i - 1))).length() <= 2.01f);
    QVERIFY2(w->scan().ScanSaid().startsWith("Curve on Scan  Curve 1  "), qPrintable(w->scan().ScanSaid()));
    ScanViewKeep(w, "scan-curve");

    // Fit Surface with one ticked curve waits for a rectangle over the scan.
    Press("Fit Surface");
    QCOMPARE(w->viewport->ScanToolNow(), ViewportWidget::ScanTool::FitSurface);
    const QPointF from = PixelOf({15, 15, 3}), to = PixelOf({65, 65, 3});
    QVERIFY(Clickable(from) && Clickable(to));
    Drag(from, to);
    QCOMPARE(w->viewport->ScanToolNow(), ViewportWidget::ScanTool::None);
    QVERIFY(!w->scan().scanPanel->ButtonOf("Fit Surface")->isChecked());
    WaitForTheKernel();
    sent = ScanViewRequests().last();
    QCOMPARE(sent.value("op").toString(), QStringLiteral("fit"));
    // The points 20 to 60 mm each way: five rows of five.
    QCOMPARE(sent.value("pointsMm").toArray().size(), 25);
    for (const QJsonValue& point : sent.value("pointsMm").toArray()) {
      const Vec3 p = ScanViewPoint(point);
      QVERIFY(p.x > 15 && p.x < 65 && p.y > 15 && p.y < 65);
    }
    QCOMPARE(w->viewport->ScanDocNow()->surfaces.size(), 1);
    QVERIFY2(w->scan().ScanSaid().startsWith("Fit Surface  Surface 1  "), qPrintable(w->scan().ScanSaid()));

    // Zebra puts its legend on the result line.
    Press("Zebra");
    QCOMPARE(w->viewport->ScanLookNow(), ViewportWidget::ScanLook::Zebra);
    QStringList legend;
    for (const QString& line : w->viewport->ScanLegendSaid()) legend << QString(line).replace('\t', ' ');
    QVERIFY(!legend.isEmpty());
    QCOMPARE(w->scan().ScanSaid(), legend.join("  "));
    QTRY_VERIFY(w->viewport->FrameMs() > 0);
    ScanViewKeep(w, "scan-zebra");
    Press("Zebra");
    QCOMPARE(w->viewport->ScanLookNow(), ViewportWidget::ScanLook::Plain);

    // Control Points: a corner of the net chosen and dragged along its x arrow.
    Press("Control Points");
    QCOMPARE(w->viewport->ScanCurrent(), 0);
    const NurbsSurface before = w->viewport->ScanDocNow()->surfaces.at(0).nurbs;
    QString why;
    int u = -1, v = -1;
    QPointF corner;
    for (int i = 0; i < before.uCount && u < 0; ++i)
      for (int j = 0; j < before.vCount && u < 0; ++j)
        if (w->viewport->PolePixel(i, j, corner, why) && Clickable(corner) && Clickable(corner + QPointF(80, 0))) {
          u = i;
          v = j;
        }
    QVERIFY2(u >= 0, "no control point lies where it can be clicked");
    QSignalSpy chosen(w->viewport, &ViewportWidget::PoleChosen);
    QTest::mouseClick(w->viewport, Qt::LeftButton, {}, corner.toPoint());
    QCOMPARE(chosen.count(), 1);
    QPointF grip, drop;
    QVERIFY2(w->viewport->PoleAxisPixel(GizmoAxis::X, 0, grip, why), qPrintable(why));
    QVERIFY2(w->viewport->PoleAxisPixel(GizmoAxis::X, 40, drop, why), qPrintable(why));
    QSignalSpy moved(w->viewport, &ViewportWidget::PoleMoved);
    Drag(grip, drop);
    QCOMPARE(moved.count(), 1);
    QCOMPARE(w->scan().scanRunsInFlight, 1);
    const size_t at = size_t(u) * size_t(before.vCount) + size_t(v);
    const P3 dragged = w->viewport->ScanDocNow()->surfaces.at(0).nurbs.poles.at(at);
    QVERIFY(dragged.x > before.poles.at(at).x + 0.5);
    WaitForTheKernel();
    sent = ScanViewRequests().last();
    QCOMPARE(sent.value("op").toString(), QStringLiteral("poles"));
    NurbsSurface asked;
    QCOMPARE(ScanModel::SurfaceFromJson(sent.value("surface").toObject(), asked), QString());
    QCOMPARE(asked.poles.at(at).x, dragged.x);
    // The answer checks the moved net and leaves it where the pointer put it.
    const ScanSurface& kept = w->viewport->ScanDocNow()->surfaces.at(0);
    QCOMPARE(kept.nurbs.poles.at(at).x, dragged.x);
    QVERIFY(kept.kernelGapMm >= 0);
    QCOMPARE(w->scan().ScanSaid(), QStringLiteral("Control Points  Surface 1  valid face  area %1  kernel gap %2")
                                .arg(Figure(kept.areaMm2, "mm2", 4), Figure(kept.kernelGapMm, "mm", 3)));
    ScanViewKeep(w, "scan-control-point");
  }
};

// The Scan panel asked for from the Window menu with no scan open shows, the first time
// too, and stays until the person closes it; one nobody asked for does not come up.
class MainWindowScanDockTest : public QObject {
  Q_OBJECT

 private slots:
  // Asked for before the window has drawn, the panel is made as its dock shows; asked
  // for later, it was made once the window drew.
  void TheAskedForPanelShowsWithNoScan_data() {
    QTest::addColumn<bool>("drawnFirst");
    QTest::newRow("before the window draws") << false;
    QTest::newRow("once the window has drawn") << true;
  }
  void TheAskedForPanelShowsWithNoScan() {
    QFETCH(bool, drawnFirst);
    MainWindow w;
    w.nobodyHere = true;
    w.show();
    QDockWidget* dock = w.scan().scanDock;
    QVERIFY(dock && dock->isHidden());
    if (drawnFirst) {
      QVERIFY(QTest::qWaitForWindowExposed(&w));
      QTRY_VERIFY(w.scan().scanPanel.Made());
      QVERIFY(dock->isHidden());
    } else {
      QVERIFY(!w.scan().scanPanel.Made());
    }
    dock->toggleViewAction()->trigger();
    QTRY_COMPARE(ScanDockNoScanFault(w), QString());
    // Once the window has drawn and made what it makes then, and after every turn that
    // follows, it is still up.
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QTRY_VERIFY(w.scan().scanPanel.Made());
    KeskTest::SettleLayout(w);
    QCOMPARE(ScanDockStaysFault(w), QString());
    // What the window notes after a document closes keeps it up.
    w.scan().NoteScanPanel();
    QCOMPARE(ScanDockStaysFault(w), QString());
  }

  // The dock is the scan's wherever it was brought up from: up while the scan's tab is in
  // front, and away on the part's tab, on Home and once the scan's tab has closed. Asked
  // for from the Window menu with no scan, it stays over the tabs without one.
  void TheScansDockGoesWhereNoScanIs_data() {
    QTest::addColumn<bool>("askedFirst");
    QTest::newRow("a scan imported") << false;
    QTest::newRow("a scan imported into the panel asked for") << true;
  }
  void TheScansDockGoesWhereNoScanIs() {
    QFETCH(bool, askedFirst);
    MainWindow w;
    w.nobodyHere = true;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QDockWidget* dock = w.scan().scanDock;
    QVERIFY(dock);
    DocumentsFamily& docs = w.docs();
    QVERIFY(docs.BeginDocument(QStringLiteral("part"), QStringLiteral("Part1"), QStringLiteral("/p/Part1.step")));
    const int part = docs.CurrentDocument();
    if (askedFirst) {
      dock->toggleViewAction()->trigger();
      QTRY_COMPARE(ScanDockNoScanFault(w), QString());
    }
    QString why;
    QVERIFY2(w.scan().ImportScanFile(QStringLiteral(KESK_FIXTURES "/scan/dome.obj"), why), qPrintable(why));
    const int scan = docs.CurrentDocument();
    QVERIFY(scan != part);
    QTRY_VERIFY(dock->isVisible());
    // The dock is away and stays away over the turns that follow.
    const auto awayFault = [dock](const QString& where) {
      for (int turn = 0; turn < 10; ++turn) {
        QCoreApplication::processEvents();
        if (dock->isVisible()) return QStringLiteral("%1, turn %2: the Scan dock is up").arg(where).arg(turn);
      }
      return QString();
    };
    const auto toTab = [&docs, &why](int tab) { return docs.SwitchToDocument(tab, why); };
    QVERIFY2(toTab(part), qPrintable(why));
    QCOMPARE(awayFault(QStringLiteral("the part's tab")), QString());
    QVERIFY2(toTab(scan), qPrintable(why));
    QTRY_VERIFY(dock->isVisible());
    QVERIFY2(toTab(0), qPrintable(why));
    QCOMPARE(awayFault(QStringLiteral("Home")), QString());
    QVERIFY2(toTab(scan), qPrintable(why));
    QTRY_VERIFY(dock->isVisible());
    QVERIFY2(docs.CloseDocument(scan, why, true), qPrintable(why));
    QVERIFY(!w.viewport->ScanDocNow());
    QCOMPARE(awayFault(QStringLiteral("the scan's tab closed")), QString());

    // Asked for again with no scan, it stays on every tab until the person closes it.
    dock->toggleViewAction()->trigger();
    QTRY_COMPARE(ScanDockNoScanFault(w), QString());
    QVERIFY2(toTab(part), qPrintable(why));
    QCOMPARE(ScanDockStaysFault(w), QString());
    QVERIFY2(toTab(0), qPrintable(why));
    QCOMPARE(ScanDockStaysFault(w), QString());
    dock->toggleViewAction()->trigger();
    QVERIFY2(toTab(part), qPrintable(why));
    QCOMPARE(awayFault(QStringLiteral("closed by the person")), QString());
  }

  // Without the asking, the scan's panel goes with the scan, a dock shown by anything but
  // the person (a layout kept with it) is put away, and the panel closed by its toggle or
  // by its own cross does not come back by itself.
  void OnlyTheAskedForPanelStays() {
    MainWindow w;
    w.nobodyHere = true;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QDockWidget* dock = w.scan().scanDock;
    QVERIFY(dock);
    const auto openAndCloseAScan = [&w] {
      QString why;
      QVERIFY2(w.viewport->LoadScan(QStringLiteral(KESK_FIXTURES "/scan/dome.obj"), why), qPrintable(why));
      w.scan().NoteScanPanel();
      QVERIFY(w.scan().scanDock->isVisible());
      w.viewport->CloseScan();
      w.scan().NoteScanPanel();
    };

    dock->toggleViewAction()->trigger();
    QTRY_COMPARE(ScanDockNoScanFault(w), QString());
    dock->toggleViewAction()->trigger();
    QVERIFY(dock->isHidden());
    w.scan().NoteScanPanel();
    QVERIFY(dock->isHidden());
    openAndCloseAScan();
    if (QTest::currentTestFailed()) return;
    QVERIFY(dock->isHidden());

    dock->show();
    w.scan().NoteScanPanel();
    QVERIFY(dock->isHidden());

    dock->toggleViewAction()->trigger();
    QTRY_COMPARE(ScanDockNoScanFault(w), QString());
    dock->close();
    w.scan().NoteScanPanel();
    QVERIFY(dock->isHidden());
  }
};

KESK_GL_TEST(MainWindowScanViewTest)
KESK_GL_TEST(MainWindowScanDockTest)
#include "MainWindowScanViewTest.moc"
