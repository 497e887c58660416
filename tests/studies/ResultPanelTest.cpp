#include "KeskTest.h"

#include "studies/ResultPanel.h"

#include <QtTest>

class ResultPanelTest : public QObject {
  Q_OBJECT

 private slots:
  void ProbeLines() {
    ResultPanel panel(nullptr);
    const QStringList first = panel.WhatItSays();
    QCOMPARE(first.first(), QStringLiteral("Result"));
    QCOMPARE(first.last(), QStringLiteral("probe  node -  at -  value -"));
    QCOMPARE(first.at(1),
             QStringLiteral("Close Result  Removes the result from the part and closes the results page."));
    QCOMPARE(first.at(2), QStringLiteral("Animate  Export Video  greyed"));
    QCOMPARE(first.at(3), QStringLiteral("Renderer  Viewport"));
    panel.SetProbe(QStringLiteral("12"), QStringLiteral("1, 2, 3 mm"), QStringLiteral("4.5 MPa"));
    QCOMPARE(panel.WhatItSays().last(), QStringLiteral("probe  node 12  at 1, 2, 3 mm  value 4.5 MPa"));
    panel.SetProbe(QString(), QString(), QString());
    QCOMPARE(panel.WhatItSays().last(), QStringLiteral("probe  node -  at -  value -"));
  }
};

KESK_TEST(ResultPanelTest)
#include "ResultPanelTest.moc"
