#include "KeskTest.h"

#include "DocumentsTestKit.h"
#include "common/Samples.h"
#include "help/SampleDock.h"
#include "studies/StudyPanel.h"
#include "window/CentreStack.h"
#include "window/MainWindow.h"
#include "window/documents/SamplesFamily.h"
#include "window/workbenches/ResultPanelFamily.h"
#include "window/workbenches/StudyFamily.h"

#include <QAbstractTextDocumentLayout>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextBrowser>
#include <QToolButton>
#include <QtTest>

#include <algorithm>
#include <cmath>

namespace {

// The Sample dock's Solve, null when the dock shows none.
QPushButton* SampleFitSolve(SampleDock& dock) {
  for (QPushButton* button : dock.findChildren<QPushButton*>()) {
    const QWidget* holder = button->parentWidget();
    if (button->property("handId").isValid() && holder && holder->objectName() == QLatin1String("SampleRun"))
      return button;
  }
  return nullptr;
}

// The words the dock shows over its README, one label a line.
QStringList SampleFitWords(SampleDock& dock) {
  QStringList words;
  for (const QLabel* label : dock.findChildren<QLabel*>())
    if (label->isVisibleTo(&dock) && !label->text().isEmpty()) words << label->text();
  return words;
}

// Where the README's question ends, its first paragraph that says something, in the
// README's view and in the dock's scrolled view; false when there is no such paragraph.
bool SampleFitQuestionFoot(SampleDock& dock, int& inReadme, int& inDock) {
  auto* scroll = qobject_cast<QScrollArea*>(dock.widget());
  auto* readme = dock.findChild<QTextBrowser*>("SampleReadme");
  if (!scroll || !readme) return false;
  QTextDocument* document = readme->document();
  QTextBlock block = document->firstBlock();
  while (block.isValid() && block.text().trimmed().isEmpty()) block = block.next();
  if (!block.isValid()) return false;
  const QRectF placed = document->documentLayout()->blockBoundingRect(block);
  inReadme = int(std::ceil(placed.bottom())) - readme->verticalScrollBar()->value();
  inDock = readme->viewport()->mapTo(scroll->viewport(), QPoint(0, inReadme)).y();
  return true;
}

// The rod opened from its tile on Home, its study taken by the panel and its build done.
SampleDock* SampleFitRodOpened(MainWindow& window) {
  window.NobodyIsHere();
  window.show();
  if (!QTest::qWaitForWindowExposed(&window)) return nullptr;
  window.FitToScreen();
  KeskTest::SettleLayout(window);
  window.centreStack->setCurrentIndex(0);
  auto* home = qobject_cast<QScrollArea*>(window.centreStack->widget(0));
  auto* tile = home ? KeskTest::WithHandId<QToolButton>(home, "start.sample-con-rod") : nullptr;
  if (!tile) return nullptr;
  tile->click();
  if (!QTest::qWaitFor(
          [&window] {
            return window.study().studyPanel && window.study().studyPanel->Measured() &&
                   window.study().studyPanel->FacesOf("load").size() == 1 && !window.samples().sampleRunning;
          },
          120000))
    return nullptr;
  return window.samples().sampleDock;
}

}  // namespace

// The shipped rod opened from Home's samples and solved from the Sample dock: the dock says
// once that it answered, beside Solve, and under the rows what the answer is.
class MainWindowLaptopSampleDockTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    DocumentsTestKit::UseShippedSamples();
    DocumentsTestKit::ForgetShippedSamples();
  }
  void cleanup() { DocumentsTestKit::ForgetShippedSamples(); }

  // Opened, and solved with the answer's summary in the column, the dock shows the README's question whole: on a desktop's
  // screen in view as the dock opens, on a laptop's, where the study's panel keeps its
  // room, at least scrolled to; never cut off by the README's own edge.
  void theQuestionReadsWhole_data() {
    QTest::addColumn<bool>("solved");
    QTest::newRow("opened") << false;
    QTest::newRow("solved, its summary beside it") << true;
  }
  void theQuestionReadsWhole() {
    QFETCH(bool, solved);
    MainWindow window;
    SampleDock* dock = SampleFitRodOpened(window);
    QVERIFY2(dock, qPrintable(window.lastMessage));
    if (solved) {
      QString notRun;
      QVERIFY2(DocumentsTestKit::RunSampleToItsEnd(window, "con-rod", notRun), qPrintable(notRun));
      // The summary of the answer takes its place in the column beside the dock.
      QTRY_VERIFY_WITH_TIMEOUT(window.resultPanels().resultDock && window.resultPanels().resultDock->isVisible(), 60000);
    }
    QTRY_VERIFY_WITH_TIMEOUT([dock] {
      if (dock->visibleRegion().isEmpty()) dock->raise();
      return dock->isVisible() && !dock->visibleRegion().isEmpty();
    }(), 60000);
    KeskTest::SettleLayout(window);
    auto* scroll = qobject_cast<QScrollArea*>(dock->widget());
    auto* readme = dock->findChild<QTextBrowser*>("SampleReadme");
    QVERIFY(scroll && readme);
    int inReadme = 0;
    int inDock = 0;
    QVERIFY(SampleFitQuestionFoot(*dock, inReadme, inDock));
    const QString where = QStringLiteral("the question ends %1 px down the README (%2 high), %3 px down the dock's view "
                                         "(%4 high); the dock %5 high, the Simulation panel %6")
                              .arg(inReadme)
                              .arg(readme->viewport()->height())
                              .arg(inDock)
                              .arg(scroll->viewport()->height())
                              .arg(dock->height())
                              .arg(window.studyDock->height());
    QVERIFY2(inReadme <= readme->viewport()->height(), qPrintable(where));
    if (window.screen()->availableGeometry().height() >= 1000) {
      QCOMPARE(scroll->verticalScrollBar()->value(), 0);
      QVERIFY2(inDock <= scroll->viewport()->height(), qPrintable(where));
    } else {
      scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
      KeskTest::SettleLayout(window);
      QVERIFY(SampleFitQuestionFoot(*dock, inReadme, inDock));
      QVERIFY2(inDock <= scroll->viewport()->height(), qPrintable(where));
    }
  }

  void theAnswerIsSaidOnce() {
    MainWindow window;
    window.NobodyIsHere();
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.FitToScreen();
    KeskTest::SettleLayout(window);
    window.centreStack->setCurrentIndex(0);
    auto* home = qobject_cast<QScrollArea*>(window.centreStack->widget(0));
    auto* tile = home ? KeskTest::WithHandId<QToolButton>(home, "start.sample-con-rod") : nullptr;
    QVERIFY(tile);
    tile->click();
    SampleDock* dock = window.samples().sampleDock;
    QVERIFY(dock);
    QTRY_VERIFY_WITH_TIMEOUT(window.study().studyPanel && window.study().studyPanel->Measured() &&
                                 window.study().studyPanel->FacesOf("load").size() == 1 &&
                                 !window.samples().sampleRunning,
                             120000);
    QPushButton* solve = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT((solve = SampleFitSolve(*dock)) && solve->isEnabled(), 60000);
    solve->click();
    // The run begins on the press: a wait on its end alone would pass before it.
    QVERIFY2(window.samples().sampleRunning, qPrintable(window.lastMessage));
    QTRY_VERIFY_WITH_TIMEOUT(!window.samples().sampleRunning, 180000);
    QCOMPARE(window.samples().sampleSaid, QStringLiteral("Answered"));
    KeskTest::SettleLayout(window);
    // Where the dock went behind a tab, its tab is the one a person presses.
    QVERIFY(!dock->isHidden());
    QTRY_VERIFY([dock] {
      if (dock->visibleRegion().isEmpty()) dock->raise();
      return dock->isVisible() && !dock->visibleRegion().isEmpty();
    }());
    KeskTest::SettleLayout(window);
    const QStringList words = SampleFitWords(*dock);
    QCOMPARE(words.join('\n').count(QStringLiteral("answered"), Qt::CaseInsensitive), 1);
    QVERIFY2(words.contains(QStringLiteral("Answered")), qPrintable(words.join(" | ")));
    QVERIFY2(words.join('\n').contains("it holds, with a factor of safety of"), qPrintable(words.join(" | ")));
  }
};

// The same on a desktop's screen.
class MainWindowSampleDockFitTest : public MainWindowLaptopSampleDockTest {
  Q_OBJECT
};

// The docks in the window's left column, top down, with their least heights: the words
// of a failure.
QString SampleFitColumnSaid(const MainWindow& window) {
  QStringList said;
  for (QDockWidget* dock : window.findChildren<QDockWidget*>(Qt::FindDirectChildrenOnly))
    if (dock->isVisible() && !dock->isFloating() && window.dockWidgetArea(dock) == Qt::LeftDockWidgetArea)
      said << QStringLiteral("%1 at %2 %3 high, least %4")
                  .arg(dock->objectName())
                  .arg(dock->y())
                  .arg(dock->height())
                  .arg(dock->minimumSizeHint().height());
  return QStringLiteral("the window %1 high, at least %2: %3")
      .arg(window.height())
      .arg(window.minimumSizeHint().height())
      .arg(said.join(QStringLiteral("; ")));
}

// Under a window manager on a desktop's screen, with the panels beside the Sample dock
// filling the window's height as a study's set-up and its summary do, the window keeps
// its height: the README's question wrapping to more lines as the column narrows raises
// the dock no higher than the window has room for, and a panel that comes in as a tab of
// the dock (the manual on F1), its group given a row of tabs, has the dock give back the
// room the tabs take.
class MainWindowSampleKeepsTheWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    DocumentsTestKit::UseShippedSamples();
    DocumentsTestKit::ForgetShippedSamples();
  }
  void cleanup() { DocumentsTestKit::ForgetShippedSamples(); }

  void theWindowKeepsItsHeight_data() {
    QTest::addColumn<bool>("manual");
    QTest::newRow("a longer question") << false;
    QTest::newRow("the manual opened as the dock's tab, over a longer question") << true;
  }
  void theWindowKeepsItsHeight() {
    QFETCH(bool, manual);
    MainWindow window;
    SampleDock* dock = SampleFitRodOpened(window);
    QVERIFY2(dock, qPrintable(window.lastMessage));
    QTRY_VERIFY_WITH_TIMEOUT(dock->isVisible() && window.studyDock && window.studyDock->isVisible(), 60000);
    // As a first start frames it, short of the screen's height: a window with room below
    // it on the screen is one a taller least height makes taller.
    window.resize(1600, 950);
    KeskTest::SettleLayout(window);
    QCOMPARE(window.height(), 950);
    const int spare = window.height() - window.minimumSizeHint().height();
    QVERIFY2(spare > 12, qPrintable(QString("the window %1 high at least %2").arg(window.height()).arg(spare)));
    QDockWidget* study = window.studyDock;
    study->setMinimumHeight(std::max(study->minimumHeight(), study->minimumSizeHint().height()) + spare - 8);
    KeskTest::SettleLayout(window);
    const int height = window.height();
    // The copy's README asks a longer question, read again as the dock is after each layout.
    const QString folder = window.samples().currentSampleFolder;
    QFile readme(QDir(folder).filePath("README.md"));
    QVERIFY(readme.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(readme.readAll());
    readme.close();
    QVERIFY(readme.open(QIODevice::WriteOnly | QIODevice::Truncate));
    readme.write(QStringLiteral("The question: %1\n\n%2")
                     .arg(QStringLiteral("does the rod hold at this pull, and by how much? ").repeated(8), text)
                     .toUtf8());
    readme.close();
    window.samples().NoteSampleDockAfterLayout();
    KeskTest::SettleLayout(window);
    QVERIFY2(dock->findChild<QTextBrowser*>("SampleReadme")->toPlainText().contains("by how much"),
             qPrintable(SampleFitColumnSaid(window)));
    const QString before = SampleFitColumnSaid(window);
    if (manual) {
      // Opened at a chapter, as the Help menu opens it.
      QDockWidget* reader = window.samples().manualDock;
      QVERIFY(reader && reader->isHidden());
      QString why;
      QVERIFY2(window.samples().ShowManualAt(QStringLiteral("README.md"), QString(), why), qPrintable(why));
      QTRY_VERIFY_WITH_TIMEOUT(reader->isVisible() && window.tabifiedDockWidgets(reader).contains(dock),
                               60000);
      KeskTest::SettleLayout(window);
    }
    const QString where = QStringLiteral("%1 before; %2, then %3").arg(height).arg(before, SampleFitColumnSaid(window));
    QVERIFY2(window.minimumSizeHint().height() <= height, qPrintable(where));
    QVERIFY2(window.height() == height, qPrintable(where));
  }
};

KESK_GL_LAPTOP_TEST(MainWindowLaptopSampleDockTest)
KESK_GL_TEST(MainWindowSampleDockFitTest)
KESK_GL_FRAMED_WIDE_TEST(MainWindowSampleKeepsTheWindowTest)

#include "MainWindowSampleDockFitTest.moc"
