#include "KeskTest.h"

#include "DocumentsTestKit.h"
#include "common/Samples.h"
#include "help/SampleDock.h"
#include "studies/StudyPanel.h"
#include "window/CentreStack.h"
#include "window/MainWindow.h"
#include "window/documents/SamplesFamily.h"
#include "window/workbenches/StudyFamily.h"

#include <QDockWidget>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QtTest>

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

KESK_GL_LAPTOP_TEST(MainWindowLaptopSampleDockTest)
KESK_GL_TEST(MainWindowSampleDockFitTest)

#include "MainWindowSampleDockFitTest.moc"
