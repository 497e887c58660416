// The Result dock on a fake of its family's context with no window: how the dock holds
// its panel and says its buttons' refusals.

#include "KeskTest.h"
#include "FamilyFakes.h"
#include "ResultsTestKit.h"

#include "records/StudyRecord.h"
#include "studies/ResultPanel.h"
#include "window/workbenches/ResultPanelContext.h"
#include "window/workbenches/ResultPanelFamily.h"

#include <QApplication>
#include <QComboBox>
#include <QDockWidget>
#include <QLabel>
#include <QMainWindow>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QWheelEvent>
#include <QtTest>

namespace {

// A plain main window for the dock, and a voice that keeps what it was told; each of
// the panel's buttons is refused with its own reason, and the Notes are never pressed.
class FakeResultWindow final : public ResultPanelContext {
 public:
  QMainWindow host;
  QStringList said;

  QMainWindow& Host() override { return host; }
  void SayEngine(const QString& text, bool warning) override { said << (warning ? "warning: " : "") + text; }
  void SayRefused(const QString& what, const QString& reason) override { said << what + ": " + reason; }
  bool PutTheResultDown(QString& reason) override { return Refuse(reason, "nothing to put down"); }
  bool PlayResult(QString& reason) override { return Refuse(reason, "nothing to play"); }
  bool ExportResultVideo(QString& reason) override { return Refuse(reason, "nothing to export"); }

  RecordDock* ResultsDock() const override { Reached("the Results dock"); }
  StudyFamily& study() override { Reached("the study family"); }

 private:
  static bool Refuse(QString& reason, const char* why) {
    reason = QString::fromLatin1(why);
    return false;
  }
  [[noreturn]] static void Reached(const char* what) { FamilyFakes::Reached("the result panel", what); }
};

}  // namespace

class ResultPanelFamilyTest : public QObject {
  Q_OBJECT

 private slots:
  // The dock is built once, hidden in the left area, and its panel is made as the dock
  // shows, laid in the scroll area with the dock as wide as the panel needs. A dock that
  // shows after its family went makes nothing.
  void theResultDockMakesItsPanelAsItShows() {
    FakeResultWindow window;
    ResultPanelFamily family(window);
    family.BuildResultPanel();
    QDockWidget* dock = family.resultDock;
    QVERIFY(dock);
    family.BuildResultPanel();
    QCOMPARE(window.host.findChildren<QDockWidget*>().size(), 1);
    QCOMPARE(dock->objectName(), QString("ResultDock"));
    QCOMPARE(dock->windowTitle(), QString("Result Summary"));
    QCOMPARE(window.host.dockWidgetArea(dock), Qt::LeftDockWidgetArea);
    QVERIFY(dock->isHidden());
    QVERIFY(!family.resultPanel.Made());
    dock->show();
    ResultPanel* panel = family.resultPanel.Made();
    QVERIFY(panel);
    auto* scroll = dock->findChild<QScrollArea*>("ResultScroll");
    QVERIFY(scroll);
    QCOMPARE(scroll->widget(), static_cast<QWidget*>(panel));
    QCOMPARE(dock->minimumWidth(), panel->minimumWidth() + scroll->style()->pixelMetric(QStyle::PM_ScrollBarExtent));
    QVERIFY(window.said.isEmpty());

    FakeResultWindow later;
    QPointer<QDockWidget> orphan;
    {
      ResultPanelFamily gone(later);
      gone.BuildResultPanel();
      orphan = gone.resultDock;
    }
    QVERIFY(orphan);
    orphan->show();
    QVERIFY(!orphan->findChild<ResultPanel*>());
  }

  // A result shown in a short dock, in view or not yet, is laid out at its own height
  // and scrolls: its lines never lie over one another and its figures keep their room.
  void aResultInAShortDockScrollsWhole_data() {
    QTest::addColumn<bool>("inView");
    QTest::newRow("shown in view") << true;
    QTest::newRow("shown while the dock is hidden") << false;
  }
  void aResultInAShortDockScrollsWhole() {
    QFETCH(bool, inView);
    FakeResultWindow window;
    ResultPanelFamily family(window);
    family.BuildResultPanel();
    auto* centre = new QWidget(&window.host);
    window.host.setCentralWidget(centre);
    window.host.resize(900, 600);
    window.host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window.host));
    QDockWidget* dock = family.resultDock;
    dock->show();
    dock->setFixedHeight(160);
    ResultPanel* panel = family.resultPanel.Get();
    QVERIFY(panel);
    QTRY_VERIFY(panel->isVisible());
    if (!inView) dock->hide();
    StudyRecord record;
    record.name = QStringLiteral("bracket");
    record.of.path = QStringLiteral("bracket.step");
    record.hasLoad = true;
    record.stress.vonMisesMaxMPa = 24.84;
    record.displacement.hasPeak = true;
    record.displacement.peakMagnitudeMm = 0.1996;
    panel->ShowStudy(record, 1);
    if (!inView) dock->show();
    QTRY_COMPARE(ResultsPanelSqueezed(panel), QString());
    auto* scroll = dock->findChild<QScrollArea*>("ResultScroll");
    QVERIFY(scroll->verticalScrollBar()->maximum() > 0);
    // At its least width the dock still shows the panel whole beside its scroll bar: no
    // line runs on under the bar.
    window.host.resizeDocks({dock}, {dock->minimumWidth()}, Qt::Horizontal);
    QTRY_COMPARE(dock->width(), dock->minimumWidth());
    QTRY_VERIFY(panel->width() <= scroll->viewport()->width());
    // A wheel passing over the renderer box scrolls the result and leaves the box as it
    // was: the person never chose another renderer.
    auto* renderer = panel->findChild<QComboBox*>(QStringLiteral("ResultExportRenderer"));
    QVERIFY(renderer);
    renderer->clearFocus();
    scroll->verticalScrollBar()->setValue(0);
    const QPointF at(renderer->width() / 2.0, renderer->height() / 2.0);
    QWheelEvent wheel(at, renderer->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(renderer, &wheel);
    QCOMPARE(renderer->currentData().toString(), QStringLiteral("viewport"));
    QVERIFY(scroll->verticalScrollBar()->value() > 0);
  }

  // However short the dock, a figure in view has the words that say what it is under
  // it: the view never ends between "24.84 MPa" and its label, which left a bare
  // number at the dock's foot.
  void aFigureInViewKeepsItsLabel() {
    FakeResultWindow window;
    ResultPanelFamily family(window);
    family.BuildResultPanel();
    window.host.setCentralWidget(new QWidget(&window.host));
    window.host.resize(900, 700);
    window.host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window.host));
    QDockWidget* dock = family.resultDock;
    dock->show();
    ResultPanel* panel = family.resultPanel.Get();
    QVERIFY(panel);
    StudyRecord record;
    record.name = QStringLiteral("bracket");
    record.of.path = QStringLiteral("bracket.step");
    record.hasLoad = true;
    record.stress.vonMisesMaxMPa = 24.84;
    record.displacement.hasPeak = true;
    record.displacement.peakMagnitudeMm = 0.1996;
    panel->ShowStudy(record, 1);
    auto* scroll = dock->findChild<QScrollArea*>("ResultScroll");
    QVERIFY(scroll);
    const auto labelled = [panel](const QString& text) {
      for (QLabel* label : panel->findChildren<QLabel*>())
        if (label->text() == text) return label;
      return static_cast<QLabel*>(nullptr);
    };
    const QList<QPair<QLabel*, QLabel*>> pairs = {
        {labelled("24.84 MPa"), labelled("Peak Von Mises Stress (Element)")},
        {labelled("0.1996 mm"), labelled("Max Displacement")},
    };
    for (const auto& [value, words] : pairs) {
      QVERIFY(value);
      QVERIFY(words);
    }
    const auto inView = [scroll](const QLabel* label) {
      const QRect placed(label->mapTo(scroll->viewport(), QPoint(0, 0)), label->size());
      return scroll->viewport()->rect().contains(placed);
    };
    int seenValueAtFoot = 0;
    for (int height = 100; height <= 300; height += 3) {
      dock->setFixedHeight(height);
      KeskTest::SettleLayout(window.host);
      for (const auto& [value, words] : pairs) {
        if (!inView(value)) continue;
        if (inView(words)) continue;
        QFAIL(qPrintable(QStringLiteral("at a dock %1 px high \"%2\" shows without \"%3\"")
                             .arg(height)
                             .arg(value->text(), words->text())));
      }
      for (const auto& [value, words] : pairs) seenValueAtFoot += inView(value) ? 1 : 0;
    }
    // The heights tried show the figures, so the check above looked at them.
    QVERIFY(seenValueAtFoot > 0);
  }

  // Each of the panel's buttons asks its own act, and a refusal is said with what it
  // was refused for.
  void theButtonsSayTheirRefusals_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("said");
    QTest::newRow("close") << "close" << "Closing the result: nothing to put down";
    QTest::newRow("animate") << "animate" << "Animating the result: nothing to play";
    QTest::newRow("export video") << "video" << "Exporting the video: nothing to export";
  }
  void theButtonsSayTheirRefusals() {
    QFETCH(QString, button);
    QFETCH(QString, said);
    FakeResultWindow window;
    ResultPanelFamily family(window);
    family.BuildResultPanel();
    ResultPanel* panel = family.resultPanel.Get();
    QVERIFY(panel);
    if (button == "close") emit panel->CloseWanted();
    if (button == "animate") emit panel->AnimateWanted();
    if (button == "video") emit panel->ExportVideoWanted();
    QCOMPARE(window.said, QStringList{said});
  }
};

KESK_TEST(ResultPanelFamilyTest)
#include "ResultPanelFamilyTest.moc"
