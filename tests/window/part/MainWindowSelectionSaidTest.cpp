#include "KeskTest.h"

#include "ResultsTestKit.h"
#include "viewport/ViewportWidget.h"
#include "window/MainWindow.h"
#include "window/chrome/VoiceFamily.h"
#include "window/docks/PagesFamily.h"

#include <QLabel>
#include <QTemporaryDir>
#include <QtTest>

// The status bar says one thing of the selection: its info line on the left says nothing
// is selected only while the selection item on the right names nothing either.
class MainWindowSelectionSaidTest : public QObject {
  Q_OBJECT

 private slots:
  void bothSidesSayTheSame_data() {
    QTest::addColumn<QString>("step");
    QTest::addColumn<QString>("right");
    // The faces lit for a study go as its workspace is left; the part stays selected.
    QTest::newRow("faces dropped, the part kept") << "drop faces" << "Selected  t";
    QTest::newRow("the part dropped too") << "drop part" << "Selected  -";
    QTest::newRow("Escape in the view") << "escape" << "Selected  -";
  }
  void bothSidesSayTheSame() {
    QFETCH(QString, step);
    QFETCH(QString, right);
    QTemporaryDir folder;
    QVERIFY(ResultsWriteTetraStl(folder.filePath("t.stl")));
    MainWindow w;
    w.pages().ShowViewportPage();
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QString reason;
    QVERIFY2(w.viewport->ShowPreview(folder.filePath("t.stl"), "t", ResultsTetraRuns(), reason), qPrintable(reason));
    w.viewport->SelectPart(0);
    w.viewport->SelectFaces({2});
    QVERIFY(w.viewport->SelectedPart() == 0);
    if (step == "drop faces") {
      w.viewport->SelectFaces({});
    } else if (step == "drop part") {
      w.viewport->SelectFaces({});
      w.viewport->SelectPart(-1);
    } else {
      w.viewport->setFocus();
      QTest::keyClick(w.viewport.data(), Qt::Key_Escape);
    }
    w.voice().RefreshStatus();
    auto* item = w.findChild<QLabel*>(QStringLiteral("StatusSelection"));
    QVERIFY(item);
    QCOMPARE(item->text(), right);
    const QString left = w.voice().infoLineSaid;
    QCOMPARE(left == QLatin1String("Nothing selected"), right == QLatin1String("Selected  -"));
    // The part still selected is what the line names.
    if (step == "drop faces") QCOMPARE(left, QString("t"));
  }
};

KESK_GL_TEST(MainWindowSelectionSaidTest)
#include "MainWindowSelectionSaidTest.moc"
