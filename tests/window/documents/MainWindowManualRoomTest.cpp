#include "KeskTest.h"
#include "BodiesTestKit.h"

#include "commands/ToolRow.h"
#include "common/LayoutStore.h"
#include "engine/EngineInternal.h"
#include "help/ManualDock.h"
#include "project/OutlinerPanel.h"
#include "viewport/ViewportWidget.h"
#include "window/MainWindow.h"
#include "window/docks/DockScroll.h"
#include "window/ShowPlainSurface.h"
#include "window/chrome/ToolRowsFamily.h"
#include "window/docks/PagesFamily.h"
#include "window/documents/SamplesFamily.h"
#include "window/workbenches/CamFamily.h"

#include <QDockWidget>
#include <QEvent>
#include <QJsonArray>
#include <QSplitter>
#include <QToolButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QtTest>

namespace {

// Why the row does not show every face with its whole label, empty when it does.
QString RowWordsLost(MainWindow& window) {
  const ToolRow* row = window.toolRows().toolRow;
  if (!row) return QStringLiteral("no tool row");
  if (row->Overflowing())
    return QStringLiteral("the row %1 wide sends faces behind its », wanting %2")
        .arg(row->width())
        .arg(row->sizeHint().width());
  for (const ToolRowButton& entry : row->buttons) {
    if (!entry.button || !entry.button->isVisibleTo(row)) continue;
    if (entry.button->toolButtonStyle() == Qt::ToolButtonIconOnly)
      return QStringLiteral("%1 shows its glyph alone").arg(entry.label);
    if (entry.button->width() < QFontMetrics(entry.button->font()).horizontalAdvance(entry.label))
      return QStringLiteral("%1 is cut to %2 pixels").arg(entry.label).arg(entry.button->width());
  }
  return QString();
}

int LeftColumn(MainWindow& window) {
  int widest = 0;
  for (QDockWidget* dock : window.findChildren<QDockWidget*>(Qt::FindDirectChildrenOnly))
    if (dock->isVisible() && !dock->isFloating() && window.dockWidgetArea(dock) == Qt::LeftDockWidgetArea &&
        !dock->visibleRegion().isEmpty())
      widest = std::max(widest, dock->width());
  return widest;
}

// A part with the CAM job open beside it, as a person has it after making its program,
// in the window as the start shows and fits it.
bool PartBesideTheCamJob(MainWindow& window, const QTemporaryDir& folder) {
  window.NobodyIsHere();
  ShowWithPlainSurface(window);
  if (!QTest::qWaitForWindowExposed(&window)) return false;
  window.FitToScreen();
  window.pages().ShowViewportPage();
  if (!BodiesKit::OpenPart(window, folder,
                           QJsonObject{{"name", "plate"},
                                       {"solid", QJsonObject{{"kind", "box"}, {"sizeMm", QJsonArray{60, 40, 8}}}}}))
    return false;
  window.cam().OpenCamJob();
  if (!QTest::qWaitFor([&window] { return window.cam().camJobDock && window.cam().camJobDock->isVisible(); }, 60000))
    return false;
  KeskTest::SettleLayout(window);
  return true;
}

// Counts the resizes of the widgets it watches, naming the first few.
class ResizeCount : public QObject {
 public:
  int resizes = 0;
  QStringList who;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Resize) {
      ++resizes;
      if (who.size() < 8) who << watched->objectName();
    }
    return false;
  }
};

// The row of the part's body in the model tree (the part's own row for a part of one
// body), or null.
QTreeWidgetItem* BodyRowOf(OutlinerPanel* tree) {
  for (QTreeWidgetItemIterator each(tree); *each; ++each) {
    const QString kind = tree->RowOf(*each).kind;
    if (kind == QLatin1String("part") || kind == QLatin1String("body")) return *each;
  }
  return nullptr;
}

// Beside the CAM job with the part's body chosen in the model tree, the Properties widen
// their column for "Geometry check" beside its value while the Part row over the view
// wants that width for its labels. Once the window has settled, neither takes anything
// from the other: a second left alone moves neither the row, the Properties nor a dock.
void NothingMovesAtRest(MainWindow& window, const QTemporaryDir& folder) {
  QVERIFY(PartBesideTheCamJob(window, folder));
  auto* tree = qobject_cast<OutlinerPanel*>(window.outliner);
  QVERIFY(tree);
  QTRY_VERIFY_WITH_TIMEOUT(BodyRowOf(tree), 60000);
  tree->setCurrentItem(BodyRowOf(tree));
  QTreeWidget* properties = window.PropertiesTree();
  QVERIFY(properties);
  QTRY_VERIFY_WITH_TIMEOUT(properties->topLevelItemCount() > 0, 60000);
  ToolRow* row = window.toolRows().toolRow;
  QVERIFY(row);
  KeskTest::SettleLayout(window);
  ResizeCount count;
  row->installEventFilter(&count);
  properties->installEventFilter(&count);
  for (QDockWidget* dock : window.findChildren<QDockWidget*>(Qt::FindDirectChildrenOnly))
    if (dock->isVisible()) dock->installEventFilter(&count);
  QTest::qWait(1000);
  QVERIFY2(count.resizes == 0,
           qPrintable(QStringLiteral("%1 resizes at rest: %2").arg(count.resizes).arg(count.who.join(", "))));
}

}  // namespace

// On a desktop's screen the window opens at the width it is built for: beside the CAM job
// the Part row names every face, and the manual opened from the Help menu leaves it so.
class MainWindowManualRoomWideTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { Engine::Internal::SetProgramFolder(QStringLiteral(KESK_BIN_DIR)); }

  void theManualLeavesThePartRowItsWords() {
    QTemporaryDir folder;
    MainWindow window;
    QVERIFY(PartBesideTheCamJob(window, folder));
    QTRY_COMPARE(RowWordsLost(window), QString());
    const int column = LeftColumn(window);
    QString why;
    QVERIFY2(window.samples().ShowManualAt("README.md", QString(), why), qPrintable(why));
    QDockWidget* manual = window.samples().manualDock;
    QTRY_VERIFY(manual->isVisible() && !manual->visibleRegion().isEmpty());
    KeskTest::SettleLayout(window);
    QTRY_COMPARE(RowWordsLost(window), QString());
    QVERIFY2(manual->width() >= column, qPrintable(QString("the manual %1 wide in a column %2 wide").arg(manual->width()).arg(column)));
    manual->toggleViewAction()->trigger();
    // To the pixel the window's layout rounds the column to.
    QTRY_VERIFY2(std::abs(LeftColumn(window) - column) <= 1,
                 qPrintable(QString("the column %1 wide, %2 before").arg(LeftColumn(window)).arg(column)));
    QTRY_COMPARE(RowWordsLost(window), QString());
  }

  void theRowAndThePropertiesRestBesideTheCamJob() {
    QTemporaryDir folder;
    MainWindow window;
    NothingMovesAtRest(window, folder);
  }

  // The manual read beside the CAM job widens its column only as far as the row keeps its
  // words. Left in front at the quit, it comes back no wider than it was left: the next
  // start measured the room beside it before the part and its row were back and widened
  // it again, to its full width. Opened again by the person, it widens as ever.
  void theManualLeftInFrontComesBackAsWideAsItWasLeft() {
    LayoutStore().clear();
    LayoutStore().sync();
    int left = 0;
    {
      QTemporaryDir folder;
      MainWindow window;
      QVERIFY(PartBesideTheCamJob(window, folder));
      window.remembersLast = true;
      QString why;
      QVERIFY2(window.samples().ShowManualAt("README.md", QString(), why), qPrintable(why));
      QDockWidget* manual = window.samples().manualDock;
      QTRY_VERIFY(manual->isVisible() && !manual->visibleRegion().isEmpty());
      KeskTest::SettleLayout(window);
      left = manual->width();
      QVERIFY2(left < 560, qPrintable(QString("the manual %1 wide beside the CAM job").arg(left)));
      QVERIFY(window.close());
    }
    MainWindow again;
    ShowWithPlainSurface(again);
    QVERIFY(QTest::qWaitForWindowExposed(&again));
    again.FitToScreen();
    KeskTest::SettleLayout(again);
    again.pages().ShowViewportPage();
    // A part's tab in front, which Home gives the panels it held aside back to.
    again.NewEmptyPart();
    QDockWidget* manual = again.samples().manualDock;
    QTRY_VERIFY(manual->isVisible() && !manual->visibleRegion().isEmpty());
    KeskTest::SettleLayout(again);
    QVERIFY2(manual->width() <= left + 3,
             qPrintable(QString("the manual %1 wide, left at %2").arg(manual->width()).arg(left)));
    // Closed and opened again by its key, it reads at its own width, as there is room for
    // it beside the empty part.
    manual->toggleViewAction()->trigger();
    QTRY_VERIFY(manual->isHidden());
    manual->toggleViewAction()->trigger();
    QTRY_VERIFY(manual->isVisible() && !manual->visibleRegion().isEmpty());
    QTRY_VERIFY2(manual->width() > left + 3,
                 qPrintable(QString("the manual %1 wide, left at %2").arg(manual->width()).arg(left)));
  }
};

// On a laptop's screen beside the CAM job the manual opened from the Help menu reads at
// its own width, its contents beside its chapter, three fifths of the window high as far
// as the panel over it gives; closed, the view and the columns have their room back.
class MainWindowManualRoomLaptopTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { Engine::Internal::SetProgramFolder(QStringLiteral(KESK_BIN_DIR)); }

  void theManualReadsAtItsOwnSize() {
    QTemporaryDir folder;
    MainWindow window;
    QVERIFY(PartBesideTheCamJob(window, folder));
    QDockWidget* cam = window.cam().camJobDock;
    const int column = LeftColumn(window);
    const int camWidth = cam->width();
    const int view = window.viewport->width();
    QString why;
    QVERIFY2(window.samples().ShowManualAt("README.md", QString(), why), qPrintable(why));
    QDockWidget* manual = window.samples().manualDock;
    QTRY_VERIFY(manual->isVisible() && !manual->visibleRegion().isEmpty());
    KeskTest::SettleLayout(window);
    QTRY_COMPARE(manual->width(), 560);
    auto* splitter = manual->findChild<QSplitter*>();
    QVERIFY(splitter);
    QCOMPARE(splitter->orientation(), Qt::Horizontal);
    // Three fifths of the window high, or all that the panel stacked with it gives down
    // to its least, the model tree down to the room for the part's first rows.
    const auto manualShort = [&window, manual] {
      if (manual->height() >= 3 * window.height() / 5) return QString();
      for (QDockWidget* dock : window.findChildren<QDockWidget*>(Qt::FindDirectChildrenOnly)) {
        if (dock == manual || !dock->isVisible() || dock->visibleRegion().isEmpty() || dock->x() != manual->x()) continue;
        int least = std::max(dock->minimumSizeHint().height(), dock->minimumHeight());
        if (dock->objectName() == QLatin1String("OutlinerDock")) least = std::max(least, DockTreeRoom(dock));
        if (dock->height() > least + 8)
          return QStringLiteral("the manual %1 high beside %2 %3 high, at least %4")
              .arg(manual->height())
              .arg(dock->windowTitle())
              .arg(dock->height())
              .arg(least);
      }
      return QString();
    };
    QTRY_COMPARE(manualShort(), QString());
    // It keeps that room once the window has settled.
    KeskTest::SettleLayout(window);
    QCOMPARE(manual->width(), 560);
    manual->toggleViewAction()->trigger();
    QTRY_VERIFY2(std::abs(LeftColumn(window) - column) <= 1,
                 qPrintable(QString("the column %1 wide, %2 before").arg(LeftColumn(window)).arg(column)));
    QTRY_COMPARE(cam->width(), camWidth);
    QTRY_COMPARE(window.viewport->width(), view);
  }

  void theRowAndThePropertiesRestBesideTheCamJob() {
    QTemporaryDir folder;
    MainWindow window;
    NothingMovesAtRest(window, folder);
  }
};

KESK_GL_FRAMED_WIDE_TEST(MainWindowManualRoomWideTest)
KESK_GL_FRAMED_TEST(MainWindowManualRoomLaptopTest)

#include "MainWindowManualRoomTest.moc"
