#include "KeskTest.h"
#include "BodiesTestKit.h"

#include "commands/ToolRow.h"
#include "common/Style.h"
#include "engine/EngineInternal.h"
#include "window/MainWindow.h"
#include "window/Workspaces.h"
#include "window/chrome/ToolRowsFamily.h"
#include "window/chrome/WorkspacesFamily.h"
#include "window/docks/PagesFamily.h"
#include "window/documents/DocumentsFamily.h"
#include "window/workbenches/ScanFamily.h"

#include <QApplication>
#include <QDockWidget>
#include <QFontMetrics>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QScreen>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include <algorithm>

namespace {

// Why a face of the scan's row does not read as its whole word, empty when every one
// does: shown by its glyph alone, with another text, narrower than its label, or left
// behind the row's overflow button.
QString ScanRowWordsFault(MainWindow& window) {
  ToolRow* row = window.toolRows().toolRow;
  if (!row || !row->isVisible()) return QStringLiteral("the row is not drawn");
  if (row->Overflowing())
    return QStringLiteral("the row is %1 wide and wants %2").arg(row->width()).arg(row->sizeHint().width());
  int drawn = 0;
  for (const ToolRowButton& entry : row->buttons) {
    if (!entry.id.startsWith(QLatin1String("Scan/")) || !entry.button || !entry.button->isVisibleTo(row)) continue;
    ++drawn;
    const QToolButton& face = *entry.button;
    if (face.toolButtonStyle() == Qt::ToolButtonIconOnly)
      return QStringLiteral("%1 shows its glyph alone, the row %2 wide wanting %3 for its labels")
          .arg(entry.label)
          .arg(row->width())
          .arg(row->LabelledWidth());
    if (face.text() != entry.label) return QStringLiteral("%1 reads %2").arg(entry.label, face.text());
    if (face.width() < QFontMetrics(face.font()).horizontalAdvance(face.text()))
      return QStringLiteral("%1 is cut to %2 pixels").arg(entry.label).arg(face.width());
  }
  return drawn > 0 ? QString() : QStringLiteral("no face of the scan's row is drawn");
}

// Why a face of the row is shown by its glyph alone where closing the paddings of the
// faces that keep their words, down to their least (3 pixels a side), would have bought
// its word back; why the row does not show whole; empty when neither.
QString RowWordsForsakenFault(MainWindow& window) {
  ToolRow* row = window.toolRows().toolRow;
  if (!row || !row->isVisible()) return QStringLiteral("the row is not drawn");
  if (row->Overflowing())
    return QStringLiteral("the row is %1 wide and wants %2").arg(row->width()).arg(row->sizeHint().width());
  const auto drawn = [](const ToolRowButton& entry) {
    return entry.button && entry.panel >= 0 && !entry.box->isHidden();
  };
  // Its label and its side paddings at their least; a face with a menu keeps its own.
  const auto leastLabelled = [](const ToolRowButton& entry) {
    const int advance = QFontMetrics(entry.button->font()).horizontalAdvance(entry.label);
    return std::max(advance, entry.button->iconSize().width()) + (entry.button->menu() ? 30 : 6);
  };
  // What closing up the labels shown would give; a panel no wider than its title gives
  // nothing.
  int room = row->width() - row->sizeHint().width();
  QHash<int, int> closing;
  for (const ToolRowButton& entry : row->buttons)
    if (drawn(entry) && entry.button->toolButtonStyle() != Qt::ToolButtonIconOnly)
      closing[entry.panel] += std::max(0, entry.box->width() - leastLabelled(entry));
  for (auto it = closing.constBegin(); it != closing.constEnd(); ++it) {
    const ToolRow::Panel& panel = row->panels[it.key()];
    room += std::clamp(panel.widget->width() - panel.title->sizeHint().width(), 0, it.value());
  }
  for (const ToolRowButton& entry : row->buttons) {
    if (!drawn(entry) || entry.button->toolButtonStyle() != Qt::ToolButtonIconOnly) continue;
    if (leastLabelled(entry) - entry.box->width() <= room)
      return QStringLiteral("%1 shows its glyph alone, %2 short of its word with %3 to spare on a row %4 wide")
          .arg(entry.label)
          .arg(leastLabelled(entry) - entry.box->width())
          .arg(room)
          .arg(row->width());
  }
  return QString();
}

// The study's row of a part open on Simulation, with the Scan panel opened beside the
// view from the Window menu.
void StudyRowBesideTheScanPanel(MainWindow& window, const QTemporaryDir& folder) {
  window.show();
  QVERIFY(QTest::qWaitForWindowExposed(&window));
  window.FitToScreen();
  window.pages().ShowViewportPage();
  QVERIFY(BodiesKit::OpenPart(window, folder,
                              QJsonObject{{"name", "plate"},
                                          {"solid", QJsonObject{{"kind", "box"}, {"sizeMm", QJsonArray{60, 40, 8}}}}}));
  window.workspacesSide().workspaces->SwitchTo("Strength");
  ToolRow* row = window.toolRows().toolRow;
  QTRY_VERIFY(row && row->isVisible());
  QDockWidget* dock = window.scan().scanDock;
  QVERIFY(dock);
  if (dock->isHidden()) dock->toggleViewAction()->trigger();
  QTRY_VERIFY(dock->isVisible());
  KeskTest::SettleLayout(window);
  QTRY_COMPARE_WITH_TIMEOUT(RowWordsForsakenFault(window), QString(), 60000);
  // Still so once every fit the row queued has run.
  KeskTest::SettleLayout(window);
  QCOMPARE(RowWordsForsakenFault(window), QString());
}

}  // namespace

// On a laptop's screen the scan's tool row, beside the Scan panel, shows every command
// by its word: a face shown by its glyph alone on the row the person opened a scan for
// leaves them guessing at it.
class MainWindowLaptopScanRowTest : public QObject {
  Q_OBJECT

 private slots:
  // The row's room is what the program's own sheet over its platform style leaves it,
  // as the program starts with them.
  void initTestCase() {
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    qApp->setStyleSheet(Style::Sheet());
  }
  void init() { Engine::Internal::SetProgramFolder(QStringLiteral(KESK_BIN_DIR)); }

  void EveryScanFaceShowsItsWord_data() {
    QTest::addColumn<QString>("workspace");
    QTest::newRow("as the scan opens") << "";
    // The Scan dock laid out again with the workspace's columns.
    QTest::newRow("after a trip to Simulation") << "Simulation,Part";
  }
  void EveryScanFaceShowsItsWord() {
    QFETCH(QString, workspace);
    MainWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.FitToScreen();
    window.pages().ShowViewportPage();
    QCOMPARE(window.screen()->geometry().size(), QSize(1366, 768));
    // A copy, as an import may keep what it reads beside the file.
    QTemporaryDir folder;
    const QString scan = folder.filePath(QStringLiteral("dome.obj"));
    QVERIFY(QFile::copy(QStringLiteral(KESK_FIXTURES "/scan/dome.obj"), scan));
    QString why;
    QVERIFY2(window.scan().ImportScanFile(scan, why), qPrintable(why));
    for (const QString& name : workspace.split(QLatin1Char(','), Qt::SkipEmptyParts))
      window.workspacesSide().workspaces->SwitchTo(name);
    QDockWidget* dock = window.scan().scanDock;
    QTRY_VERIFY(dock && dock->isVisible());
    ToolRow* row = window.toolRows().toolRow;
    QTRY_VERIFY(row && row->isVisible() && row->Find(QStringLiteral("Scan/Curve on Scan"))->button->isVisibleTo(row));
    KeskTest::SettleLayout(window);
    QTRY_COMPARE_WITH_TIMEOUT(ScanRowWordsFault(window), QString(), 60000);
    // Still so once every fit the row queued has run.
    KeskTest::SettleLayout(window);
    QCOMPARE(ScanRowWordsFault(window), QString());
    // The panel beside the row reads whole too.
    QVERIFY2(dock->width() >= dock->minimumSizeHint().width(),
             qPrintable(QStringLiteral("the Scan dock is %1 wide, its least %2")
                            .arg(dock->width())
                            .arg(dock->minimumSizeHint().width())));
  }
};

// Beside the Scan panel, the study's row closes up its faces before any loses its word,
// and drops no word that closing up would keep: on a laptop's screen, where it is short
// of more than its paddings give, and on a desktop's, where it has room for every word.
class MainWindowLaptopStudyRowBesideScanTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    qApp->setStyleSheet(Style::Sheet());
  }
  void init() { Engine::Internal::SetProgramFolder(QStringLiteral(KESK_BIN_DIR)); }
  void EveryWordPaddingCanBuyIsKept() {
    QCOMPARE(QGuiApplication::primaryScreen()->geometry().size(), QSize(1366, 768));
    QTemporaryDir folder;
    MainWindow window;
    StudyRowBesideTheScanPanel(window, folder);
  }
};

class MainWindowStudyRowBesideScanTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    qApp->setStyleSheet(Style::Sheet());
  }
  void init() { Engine::Internal::SetProgramFolder(QStringLiteral(KESK_BIN_DIR)); }
  void EveryWordIsKept() {
    QCOMPARE(QGuiApplication::primaryScreen()->geometry().size(), QSize(1920, 1080));
    QTemporaryDir folder;
    MainWindow window;
    StudyRowBesideTheScanPanel(window, folder);
    if (QTest::currentTestFailed()) return;
    for (const ToolRowButton& entry : window.toolRows().toolRow->buttons)
      if (entry.button && entry.panel >= 0 && !entry.box->isHidden())
        QVERIFY2(entry.button->toolButtonStyle() != Qt::ToolButtonIconOnly, qPrintable(entry.label));
  }
};

KESK_GL_LAPTOP_TEST(MainWindowLaptopScanRowTest)
KESK_GL_LAPTOP_TEST(MainWindowLaptopStudyRowBesideScanTest)
KESK_GL_TEST(MainWindowStudyRowBesideScanTest)

// On a laptop's screen the study's row of a part takes the whole middle again once the
// scan is behind its own tab: a Scan panel left standing beside the part, asked for from
// the Window menu before the scan was imported into it, would take a third of the room and
// leave the study's faces their glyphs alone.
class MainWindowLaptopStudyRowAfterTheScanTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    qApp->setStyleSheet(Style::Sheet());
  }
  void init() { Engine::Internal::SetProgramFolder(QStringLiteral(KESK_BIN_DIR)); }
  void EveryWordComesBack() {
    QCOMPARE(QGuiApplication::primaryScreen()->geometry().size(), QSize(1366, 768));
    QTemporaryDir folder;
    MainWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.FitToScreen();
    window.pages().ShowViewportPage();
    QVERIFY(BodiesKit::OpenPart(window, folder,
                                QJsonObject{{"name", "plate"},
                                            {"solid", QJsonObject{{"kind", "box"}, {"sizeMm", QJsonArray{60, 40, 8}}}}}));
    const int part = window.docs().CurrentDocument();
    window.workspacesSide().workspaces->SwitchTo("Strength");
    ToolRow* row = window.toolRows().toolRow;
    QTRY_VERIFY(row && row->isVisible());
    QDockWidget* dock = window.scan().scanDock;
    QVERIFY(dock);
    dock->toggleViewAction()->trigger();
    QTRY_VERIFY(dock->isVisible());
    const QString scan = folder.filePath(QStringLiteral("dome.obj"));
    QVERIFY(QFile::copy(QStringLiteral(KESK_FIXTURES "/scan/dome.obj"), scan));
    // The part's own run (its study export) is let finish before its tab is left.
    QString why;
    QTRY_VERIFY_WITH_TIMEOUT(window.docs().CanLeaveDocument(why), 60000);
    QVERIFY2(window.scan().ImportScanFile(scan, why), qPrintable(why));
    QVERIFY2(window.docs().SwitchToDocument(part, why), qPrintable(why));
    window.workspacesSide().workspaces->SwitchTo("Strength");
    // Why a face of the row is not drawn with its word, empty when every one is.
    const auto bareFault = [&window, row] {
      if (window.scan().scanDock->isVisible())
        return QStringLiteral("the Scan dock stands beside the part, %1 wide").arg(window.scan().scanDock->width());
      if (row->Overflowing())
        return QStringLiteral("the row is %1 wide and wants %2").arg(row->width()).arg(row->sizeHint().width());
      for (const ToolRowButton& entry : row->buttons)
        if (entry.button && entry.panel >= 0 && !entry.box->isHidden() &&
            entry.button->toolButtonStyle() == Qt::ToolButtonIconOnly)
          return QStringLiteral("%1 shows its glyph alone on a row %2 wide").arg(entry.label).arg(row->width());
      return QString();
    };
    KeskTest::SettleLayout(window);
    QTRY_COMPARE_WITH_TIMEOUT(bareFault(), QString(), 60000);
    // Still so once every fit the row queued has run.
    KeskTest::SettleLayout(window);
    QCOMPARE(bareFault(), QString());
  }
};

KESK_GL_LAPTOP_TEST(MainWindowLaptopStudyRowAfterTheScanTest)
#include "MainWindowScanRowLaptopTest.moc"
