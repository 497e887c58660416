#include "KeskTest.h"

#include "common/Style.h"

#include <QFile>
#include <QtTest>

class StyleSheetTest : public QObject {
  Q_OBJECT

 private slots:
  // The golden text was filled from the palette by hand, independently of the code.
  void SheetIsTheGoldenText() {
    QFile golden(QStringLiteral(KESK_FIXTURES "/style/sheet.txt"));
    QVERIFY(golden.open(QIODevice::ReadOnly));
    const QString sheet = Style::Sheet();
    QCOMPARE(sheet, QString::fromUtf8(golden.readAll()));
    QVERIFY(!sheet.contains(QLatin1Char('%')));
  }

  void RulesKeepTheirOwnShape() {
    const QString sheet = Style::Sheet();
    QVERIFY(sheet.startsWith(QStringLiteral("QWidget { background: #151515; color: #c0c0c0; font-size: 12px; }")));
    // Marker 10 is its own colour, not marker 1 followed by a zero.
    QVERIFY(sheet.contains(QStringLiteral("{ background: #0f0f0f; color: #c0c0c0;  border: 1px solid #383838;")));
    QVERIFY(sheet.contains(QStringLiteral("QPushButton[primary=\"true\"]:hover { background: #0e86ff; }")));
    QVERIFY(sheet.contains(QStringLiteral("QToolButton:checked { background: #2a3a4f;")));
  }
};

KESK_TEST(StyleSheetTest)
#include "StyleSheetTest.moc"
