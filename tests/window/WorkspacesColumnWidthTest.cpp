#include "KeskTest.h"
#include "SketchTestKit.h"

#include "common/ElidedCombo.h"
#include "common/Preferences.h"
#include "engine/EngineInternal.h"
#include "forms/ExtrudeDialog.h"
#include "window/MainWindow.h"
#include "window/docks/PagesFamily.h"
#include "window/modelling/SketchFamily.h"
#include "window/part/TasksFamily.h"

#include <QDockWidget>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

namespace {

// The road of a person's first part, from Home: New Part, a rectangle sketched on XY and
// finished, Extrude, then OK or Cancel. The column of the tree and Properties stands as
// wide on the part's page, after the sketch and after the form as the start left it;
// while the form is open it may give the row over the view room, never take more.
void ColumnKeepsItsWidthThroughTheFirstPart(bool confirmed) {
  QTemporaryDir folder;
  Preferences::The()->SetProjectFolder(folder.path());
  const auto forget = qScopeGuard([] { Preferences::The()->SetProjectFolder(QString()); });
  MainWindow window;
  window.NobodyIsHere();
  window.show();
  QVERIFY(QTest::qWaitForWindowExposed(&window));
  window.FitToScreen();
  KeskTest::SettleLayout(window);
  QDockWidget* tree = window.findChild<QDockWidget*>(QStringLiteral("OutlinerDock"));
  QVERIFY(tree && tree->isVisible());
  QCOMPARE(window.dockWidgetArea(tree), Qt::LeftDockWidgetArea);
  const int started = tree->width();
  const auto column = [&window, tree](const char* where) {
    KeskTest::SettleLayout(window);
    return QStringLiteral("%1 px %2").arg(tree->width()).arg(QLatin1String(where));
  };
  const auto at = [started](const char* where) { return QStringLiteral("%1 px %2").arg(started).arg(QLatin1String(where)); };

  window.NewEmptyPart();
  QTRY_VERIFY_WITH_TIMEOUT(window.session && window.session->alive, 120000);
  QCOMPARE(column("on the new part"), at("on the new part"));
  QString why;
  QVERIFY2(window.sketch().NewSketch("XY", why), qPrintable(why));
  SketchDrawLine(window, 0, 0, 40, 0);
  SketchDrawLine(window, 40, 0, 40, 20);
  SketchDrawLine(window, 40, 20, 0, 20);
  SketchDrawLine(window, 0, 20, 0, 0);
  window.sketch().FinishSketch(true);
  QTRY_VERIFY(!window.sketch().SketchOpen());
  QCOMPARE(column("after the sketch"), at("after the sketch"));

  QVERIFY2(window.sketch().ExtrudeFromSketch(false, why), qPrintable(why));
  QDockWidget* panel = window.tasks().taskPanel;
  QVERIFY(panel);
  QTRY_VERIFY(panel->isVisible());
  auto* extrude = qobject_cast<ExtrudeDialog*>(panel->widget());
  QVERIFY(extrude);
  KeskTest::SettleLayout(window);
  QVERIFY2(tree->width() <= started, qPrintable(column("beside the Extrude form")));
  if (confirmed) {
    extrude->ok->click();
    QTRY_COMPARE_WITH_TIMEOUT(window.partInHand.spec.value("solid").toObject().value("kind").toString(),
                              QStringLiteral("pad"), 120000);
  } else {
    extrude->reject();
  }
  QTRY_VERIFY(!panel->isVisible());
  if (confirmed) {
    // The part's rows, the material box among them, stand in Properties once the body is
    // built: the column they stand in is as wide as it was left.
    QTRY_VERIFY_WITH_TIMEOUT(window.details->findChild<ElidedCombo*>(QStringLiteral("PropertiesMaterial")) &&
                                 window.details->findChild<ElidedCombo*>(QStringLiteral("PropertiesMaterial"))->isVisible(),
                             120000);
  }
  QCOMPARE(column("after the form"), at("after the form"));
}

}  // namespace

class WorkspacesColumnWidthTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { Engine::Internal::SetProgramFolder(QStringLiteral(KESK_BIN_DIR)); }

  void TheColumnKeepsItsWidthThroughTheFirstPart_data() {
    QTest::addColumn<bool>("confirmed");
    QTest::newRow("OK") << true;
    QTest::newRow("Cancel") << false;
  }
  void TheColumnKeepsItsWidthThroughTheFirstPart() {
    QFETCH(bool, confirmed);
    ColumnKeepsItsWidthThroughTheFirstPart(confirmed);
  }
};

// The same road on a laptop's screen, where the Extrude form leaves the row over the view
// short of room and the column gives it some while the form is open.
class WorkspacesColumnWidthLaptopTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { Engine::Internal::SetProgramFolder(QStringLiteral(KESK_BIN_DIR)); }

  void TheColumnKeepsItsWidthThroughTheFirstPart_data() {
    QTest::addColumn<bool>("confirmed");
    QTest::newRow("OK") << true;
    QTest::newRow("Cancel") << false;
  }
  void TheColumnKeepsItsWidthThroughTheFirstPart() {
    QFETCH(bool, confirmed);
    ColumnKeepsItsWidthThroughTheFirstPart(confirmed);
  }
};

KESK_GL_TEST(WorkspacesColumnWidthTest)
KESK_GL_LAPTOP_TEST(WorkspacesColumnWidthLaptopTest)
#include "WorkspacesColumnWidthTest.moc"
