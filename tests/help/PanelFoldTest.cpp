#include "KeskTest.h"

#include "common/LayoutStore.h"
#include "help/PanelFold.h"
#include "help/PanelHelp.h"
#include "help/PanelTitleBar.h"

#include <QApplication>
#include <QBoxLayout>
#include <QColor>
#include <QImage>
#include <QDockWidget>
#include <QLabel>
#include <QMainWindow>
#include <QSettings>
#include <QTest>
#include <QTextEdit>

namespace {

// A shown main window with the docks named, each in its area, all wearing our bars.
struct FoldWindow {
  QMainWindow window;

  FoldWindow() {
    window.setCentralWidget(new QTextEdit(&window));
    window.resize(1200, 800);
  }

  QDockWidget* Add(const QString& name, Qt::DockWidgetArea area) {
    auto* dock = new QDockWidget(name.chopped(4), &window);
    dock->setObjectName(name);
    dock->setWidget(new QTextEdit(dock));
    window.addDockWidget(area, dock);
    return dock;
  }

  bool Show() {
    InstallPanelHelp(&window, {}, nullptr);
    window.show();
    return QTest::qWaitForWindowExposed(&window);
  }
};

bool FoldLies(QDockWidget* dock) {
  DockTitle* bar = DockTitleOf(dock);
  return bar && bar->Lying();
}

// The rows below `top` in which the bar drew its light title ink.
int FoldInkRows(QWidget* bar, int top) {
  const QImage image = bar->grab().toImage();
  int rows = 0;
  for (int y = top; y < image.height(); ++y) {
    bool inked = false;
    for (int x = 0; x < image.width() && !inked; ++x) inked = QColor(image.pixel(x, y)).lightness() > 120;
    if (inked) ++rows;
  }
  return rows;
}

bool FoldSaved(const QString& name) {
  return LayoutStore().value(QStringLiteral("Panels/%1/folded").arg(name), false).toBool();
}

}  // namespace

class PanelFoldTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    LayoutStore().remove(QStringLiteral("Panels"));
    LayoutStore().sync();
  }

  void foldingTheOnlyPanelOfAColumnLaysItDownAndUnfoldingGivesItBack() {
    FoldWindow w;
    QDockWidget* render = w.Add(QStringLiteral("RenderDock"), Qt::RightDockWidgetArea);
    render->setMinimumWidth(150);
    QVERIFY(w.Show());
    w.window.resizeDocks({render}, {340}, Qt::Horizontal);
    QTRY_COMPARE(render->width(), 340);

    PanelFold::SetFolded(render, true);
    QVERIFY(PanelFold::Folded(render));
    QVERIFY(FoldSaved(QStringLiteral("RenderDock")));
    QVERIFY(FoldLies(render));
    QVERIFY(render->features().testFlag(QDockWidget::DockWidgetVerticalTitleBar));
    QCOMPARE(render->minimumWidth(), 28);
    QCOMPARE(render->maximumWidth(), 28);
    QTRY_COMPARE(render->width(), 28);
    DockTitle* bar = DockTitleOf(render);
    QVERIFY(bar->Label()->isHidden());
    QCOMPARE(bar->Layout()->direction(), QBoxLayout::TopToBottom);
    QCOMPARE(bar->sizeHint().width(), 28);
    // The title runs down the strip below the buttons, and follows a new title.
    QTRY_VERIFY(bar->height() > 200);
    const int below = bar->CloseButton()->geometry().bottom() + 10;
    const int shortRows = FoldInkRows(bar, below);
    QVERIFY(shortRows > 0);
    render->setWindowTitle(QStringLiteral("A much longer render title"));
    QVERIFY(FoldInkRows(bar, below) > shortRows + 20);
    render->setWindowTitle(QStringLiteral("Render"));

    PanelFold::SetFolded(render, false);
    QVERIFY(!PanelFold::Folded(render));
    QVERIFY(!FoldSaved(QStringLiteral("RenderDock")));
    QVERIFY(!FoldLies(render));
    QVERIFY(!render->features().testFlag(QDockWidget::DockWidgetVerticalTitleBar));
    QCOMPARE(render->minimumWidth(), 150);
    QVERIFY(!bar->Label()->isHidden());
    QTRY_COMPARE(render->width(), 340);
  }

  // The strip a folded column lies down to shows nothing but the panel's title: a click
  // on the title unfolds the panel as the chevron does, while a press that moves on is a
  // drag and leaves it folded.
  void aClickOnTheStripsTitleUnfoldsThePanel_data() {
    QTest::addColumn<int>("moved");  // pixels the pointer moves between press and release
    QTest::addColumn<bool>("unfolds");
    QTest::newRow("a click") << 0 << true;
    QTest::newRow("a click that shook a pixel") << 1 << true;
    QTest::newRow("a drag") << 3 * QApplication::startDragDistance() << false;
  }
  void aClickOnTheStripsTitleUnfoldsThePanel() {
    QFETCH(int, moved);
    QFETCH(bool, unfolds);
    FoldWindow w;
    QDockWidget* render = w.Add(QStringLiteral("RenderDock"), Qt::RightDockWidgetArea);
    QVERIFY(w.Show());
    PanelFold::SetFolded(render, true);
    QVERIFY(FoldLies(render));
    DockTitle* bar = DockTitleOf(render);
    QTRY_VERIFY(bar->height() > 200);
    // Down the strip, on the title drawn below the buttons.
    const QPoint title(bar->width() / 2, bar->CloseButton()->geometry().bottom() + 40);
    QTest::mousePress(bar, Qt::LeftButton, Qt::NoModifier, title);
    QTest::mouseMove(bar, title + QPoint(0, moved));
    QTest::mouseRelease(bar, Qt::LeftButton, Qt::NoModifier, title + QPoint(0, moved));
    if (unfolds) {
      QTRY_VERIFY(!PanelFold::Folded(render));
      QVERIFY(!FoldLies(render));
    } else {
      QCoreApplication::processEvents();
      QVERIFY(PanelFold::Folded(render));
    }
  }

  void aColumnLiesOnlyWhenAllItsShownPanelsAreFolded() {
    FoldWindow w;
    QDockWidget* outliner = w.Add(QStringLiteral("OutlinerDock"), Qt::LeftDockWidgetArea);
    QDockWidget* details = w.Add(QStringLiteral("DetailsDock"), Qt::LeftDockWidgetArea);
    QVERIFY(w.Show());
    const int width = outliner->width();
    PanelFold::SetFolded(outliner, true);
    QVERIFY(!FoldLies(outliner));
    QVERIFY(!FoldLies(details));
    // Folded, the panel is no taller than its bar and two pixels, and its content is gone.
    QTRY_VERIFY(outliner->height() <= outliner->titleBarWidget()->sizeHint().height() + 2);
    QCOMPARE(outliner->widget()->height(), 0);
    QVERIFY(details->height() > 300);
    QTRY_COMPARE(details->width(), width);

    PanelFold::SetFolded(details, true);
    QVERIFY(FoldLies(outliner));
    QVERIFY(FoldLies(details));

    PanelFold::SetFolded(outliner, false);
    QVERIFY(!FoldLies(outliner));
    QVERIFY(!FoldLies(details));
    QVERIFY(PanelFold::Folded(details));
  }

  // Tabbed panels fold together, and a column that holds tabs never lies.
  void tabsFoldTogetherAndKeepTheirColumnStanding() {
    FoldWindow w;
    QDockWidget* study = w.Add(QStringLiteral("StudyDock"), Qt::RightDockWidgetArea);
    QDockWidget* thermal = w.Add(QStringLiteral("ThermalDock"), Qt::RightDockWidgetArea);
    w.window.tabifyDockWidget(study, thermal);
    QVERIFY(w.Show());

    PanelFold::SetFolded(study, true);
    QVERIFY(PanelFold::Folded(thermal));
    QVERIFY(FoldSaved(QStringLiteral("StudyDock")));
    QVERIFY(FoldSaved(QStringLiteral("ThermalDock")));
    QVERIFY(!FoldLies(study));
    QVERIFY(!FoldLies(thermal));
  }

  // A panel hidden in a tab behind the one folded is another workspace's: it comes back
  // with that workspace unfolded, as it was, where it folded too and opened as a rail.
  void aHiddenTabStaysUnfoldedWhenThePanelBeforeItFolds() {
    FoldWindow w;
    QDockWidget* tree = w.Add(QStringLiteral("OutlinerDock"), Qt::LeftDockWidgetArea);
    QDockWidget* thermal = w.Add(QStringLiteral("ThermalDock"), Qt::LeftDockWidgetArea);
    w.window.tabifyDockWidget(tree, thermal);
    QVERIFY(w.Show());
    thermal->toggleViewAction()->trigger();
    QVERIFY(thermal->isHidden());

    PanelFold::SetFolded(tree, true);
    QVERIFY(PanelFold::Folded(tree));
    QVERIFY(!PanelFold::Folded(thermal));
    QVERIFY(!FoldSaved(QStringLiteral("ThermalDock")));
    thermal->toggleViewAction()->trigger();
    QTRY_VERIFY(thermal->isVisible());
    QVERIFY(!PanelFold::Folded(thermal));
    QVERIFY(thermal->widget()->maximumHeight() > 0);
  }

  void aShownPanelWithoutOurBarKeepsItsColumnStanding() {
    FoldWindow w;
    QDockWidget* media = w.Add(QStringLiteral("MediaDock"), Qt::RightDockWidgetArea);
    QDockWidget* plain = w.Add(QStringLiteral("PlainDock"), Qt::RightDockWidgetArea);
    plain->setTitleBarWidget(new QLabel(QStringLiteral("own"), plain));
    QVERIFY(w.Show());
    PanelFold::SetFolded(media, true);
    QVERIFY(!FoldLies(media));

    // One that lies by its own counts as lying.
    plain->setFeatures(plain->features() | QDockWidget::DockWidgetVerticalTitleBar);
    PanelFold::Resettle(media);
    QVERIFY(FoldLies(media));
  }

  // Hiding, floating and docking again all decide the columns anew, one turn later.
  void visibilityAndFloatingSettleTheColumnAgain() {
    FoldWindow w;
    QDockWidget* outliner = w.Add(QStringLiteral("OutlinerDock"), Qt::LeftDockWidgetArea);
    QDockWidget* details = w.Add(QStringLiteral("DetailsDock"), Qt::LeftDockWidgetArea);
    QVERIFY(w.Show());
    PanelFold::SetFolded(outliner, true);
    QVERIFY(!FoldLies(outliner));

    details->toggleViewAction()->trigger();
    QTRY_VERIFY(FoldLies(outliner));
    details->toggleViewAction()->trigger();
    QTRY_VERIFY(!FoldLies(outliner));

    PanelFold::SetFolded(details, true);
    QVERIFY(FoldLies(details));
    details->setFloating(true);
    QTRY_VERIFY(!FoldLies(details));
    QVERIFY(FoldLies(outliner));
    details->setFloating(false);
    QTRY_VERIFY(FoldLies(details));
  }
};

KESK_TEST(PanelFoldTest)
#include "PanelFoldTest.moc"
