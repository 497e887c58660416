#include "KeskTest.h"

#include "project/OutlinerPanel.h"
#include "studies/StudyPanel.h"
#include "studies/ThermalPanel.h"
#include "window/MainWindow.h"

#include <QtTest>

// The study panels' bodies and the model tree.
class MainWindowStudyBodiesTest : public QObject {
  Q_OBJECT

 private slots:
  // A body chosen in the tree goes to the panel of the workspace in front, and what it
  // answers is said on the info line.
  void aBodyChosenInTheTreeIsPickedInThePanelInFront_data() {
    QTest::addColumn<QString>("workspace");
    QTest::newRow("Strength") << "Strength";
    QTest::newRow("Thermal") << "Thermal";
  }
  void aBodyChosenInTheTreeIsPickedInThePanelInFront() {
    QFETCH(QString, workspace);
    MainWindow window;
    window.SetWorkspace(workspace);
    auto* tree = qobject_cast<OutlinerPanel*>(window.outliner);
    QVERIFY(tree);
    QString expected;
    if (workspace == QLatin1String("Strength"))
      QVERIFY(!window.studyPanel->PickBody(2, expected));
    else
      QVERIFY(!window.thermalPanel->PickBody(2, expected));
    QVERIFY(!expected.isEmpty());
    window.lastMessage.clear();
    emit tree->BodyChosen(2);
    QCOMPARE(window.lastMessage, expected);
  }
};

KESK_TEST(MainWindowStudyBodiesTest)

#include "MainWindowStudyBodiesTest.moc"
