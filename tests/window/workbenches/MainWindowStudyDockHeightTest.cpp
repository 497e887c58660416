#include "KeskTest.h"

#include "common/LayoutStore.h"
#include "engine/Engine.h"
#include "engine/EngineInternal.h"
#include "forms/KindTable.h"
#include "forms/PartMaker.h"
#include "window/MainWindow.h"
#include "window/Workspaces.h"
#include "window/chrome/WorkspacesFamily.h"
#include "window/docks/PagesFamily.h"
#include "window/menus/MenuBarFamily.h"
#include "window/workbenches/RenderFamily.h"
#include "window/workbenches/RunsFamily.h"

#include <QApplication>
#include <QDockWidget>
#include <QLineEdit>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

namespace {

// The window shown at size on the viewport's page, as a start leaves it.
bool StudyDockHeightShown(MainWindow& window, const QSize& size) {
  window.NobodyIsHere();
  window.show();
  if (!QTest::qWaitForWindowExposed(&window)) return false;
  window.setGeometry(QRect(QPoint(0, 0), size));
  window.pages().ShowViewportPage();
  return true;
}

}  // namespace

// File > New Part from Shape, then the Simulation workspace: the study panel takes most
// of the column under the model tree, on a desktop's screen and on a laptop's, and when
// the layout kept from a larger window was made on that workspace.
class MainWindowStudyDockHeightTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    Engine::Internal::SetProgramFolder(QStringLiteral(KESK_BIN_DIR));
    LayoutStore().remove(QStringLiteral("Workspaces"));
  }
  void cleanup() { Engine::SetProjectRoot(QString()); }

  void theStudyPanelTakesTheColumnAfterANewPart_data() {
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QSize>("keptAt");  // the window the layout was kept from; none when empty
    QTest::newRow("desktop") << QSize(1920, 1040) << QSize();
    QTest::newRow("laptop") << QSize(1366, 728) << QSize();
    QTest::newRow("laptop, kept from a desktop") << QSize(1366, 728) << QSize(1920, 1040);
  }
  void theStudyPanelTakesTheColumnAfterANewPart() {
    QFETCH(QSize, size);
    QFETCH(QSize, keptAt);
    if (keptAt.isValid()) {
      MainWindow before;
      QVERIFY(StudyDockHeightShown(before, keptAt));
      before.workspacesSide().workspaces->SwitchTo(QStringLiteral("Strength"));
      QTRY_VERIFY(before.studyDock->isVisible());
    }
    QTemporaryDir project;
    MainWindow w;
    QVERIFY(StudyDockHeightShown(w, size));
    w.projectRoot = project.path();
    Engine::SetProjectRoot(project.path());
    bool pressed = false;
    QTimer::singleShot(0, &w, [&] {
      auto* maker = qobject_cast<PartMaker*>(QApplication::activeModalWidget());
      QVERIFY(maker);
      for (QLineEdit* edit : maker->findChildren<QLineEdit*>())
        if (edit->property("handId").toString() == "new-part.name") edit->setText("plate");
      QVERIFY(KindTable::Shared().WaitRead(20000));
      QTRY_VERIFY(maker->ChooseKind("box"));
      QString why;
      pressed = maker->Press(why);
      QVERIFY2(pressed, qPrintable(why));
    });
    w.bar().NewPartDialog();
    QVERIFY(pressed);
    QTRY_COMPARE_WITH_TIMEOUT(w.runs().buildsAnswered, 1, 60000);
    w.workspacesSide().workspaces->SwitchTo(QStringLiteral("Strength"));
    QTRY_VERIFY(w.studyDock->isVisible());
    // The workspace gives the study 0.66 of the column and the tree 0.34, or on a short
    // column room for the part's first rows: the study keeps most of it.
    QTRY_VERIFY2(10 * w.studyDock->height() >= 6 * (w.studyDock->height() + w.outlinerDock->height()),
                 qPrintable(QString("the study panel %1 high under a model tree %2 high")
                                .arg(w.studyDock->height())
                                .arg(w.outlinerDock->height())));
  }
  // The Render panel opened on Media, then Strength from its recipe or as it was kept
  // after that: the panel is not one of Strength's, so it is put away and the study panel
  // takes the column under the tree.
  void aPanelOfAnotherWorkspaceIsPutAway_data() {
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("kept");
    QTest::newRow("desktop") << QSize(1920, 1040) << false;
    QTest::newRow("laptop") << QSize(1366, 728) << false;
    QTest::newRow("laptop, kept") << QSize(1366, 728) << true;
  }
  void aPanelOfAnotherWorkspaceIsPutAway() {
    QFETCH(QSize, size);
    QFETCH(bool, kept);
    MainWindow w;
    QVERIFY(StudyDockHeightShown(w, size));
    Workspaces& workspaces = *w.workspacesSide().workspaces;
    workspaces.SwitchTo(QStringLiteral("Media"));
    w.render().ShowRenderPanel();
    QDockWidget* renderDock = w.render().renderDock;
    QTRY_VERIFY(renderDock->isVisible());
    workspaces.SwitchTo(QStringLiteral("Strength"));
    if (kept) {
      QTRY_VERIFY(w.studyDock->isVisible());
      workspaces.SwitchTo(QStringLiteral("Media"));
      QTRY_VERIFY(renderDock->isVisible());
      workspaces.SwitchTo(QStringLiteral("Strength"));
    }
    QTRY_VERIFY(w.studyDock->isVisible());
    QTRY_VERIFY(renderDock->isHidden());
    QTRY_VERIFY2(10 * w.studyDock->height() >= 6 * (w.studyDock->height() + w.outlinerDock->height()),
                 qPrintable(QString("the study panel %1 high under a model tree %2 high")
                                .arg(w.studyDock->height())
                                .arg(w.outlinerDock->height())));
    // Back on Media, the panel is where it was left.
    workspaces.SwitchTo(QStringLiteral("Media"));
    QTRY_VERIFY(renderDock->isVisible());
  }
};

KESK_GL_TEST(MainWindowStudyDockHeightTest)
#include "MainWindowStudyDockHeightTest.moc"
