/*
 * Checks the rules behind a strip of text: what it says for each state of the search for a local
 * model, when it is shown, and how its markup reads as plain words. Qt Test runs a method once per
 * row of its twin ending in _data, and the row's columns are fetched by name, so a column and its
 * QFETCH must agree in name and type. Sentences are compared whole, so a change of wording has to
 * be made here too.
 */
#include "KeskTest.h"

#include "assist/TryStrip.h"

#include <QtTest>

namespace {

const char* const kTryNextLine = "Next: ask Assist to thicken the beam, then solve again.";
const char* const kTryNoModelLine = "No local model: <a href=\"models\">Tools &gt; AI Models</a>";

}  // namespace

class TryStripTest : public QObject {
  Q_OBJECT

 private slots:
  void StripFor_data() {
    QTest::addColumn<bool>("known");
    QTest::addColumn<bool>("found");
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("noLocalModel");
    QTest::addColumn<bool>("askReady");
    QTest::addColumn<QString>("askWhy");
    QTest::newRow("still reading, none found") << false << false << kTryNextLine << false << false
                                               << "Checking for a local model.";
    // One is already found here, yet the answer is that of the row before: while known is false,
    // the result of the search has no say.
    QTest::newRow("still reading, one found") << false << true << kTryNextLine << false << false
                                              << "Checking for a local model.";
    QTest::newRow("read, none local") << true << false << kTryNoModelLine << true << false
                                      << "No local model is attached.";
    // The reason is empty only in the row where asking is ready.
    QTest::newRow("read, a local model") << true << true << kTryNextLine << false << true << "";
  }
  void StripFor() {
    QFETCH(bool, known);
    QFETCH(bool, found);
    const TryStrip strip = TryIt::StripFor(known, found);
    QTEST(strip.line, "line");
    QTEST(strip.noLocalModel, "noLocalModel");
    QTEST(strip.askReady, "askReady");
    QTEST(strip.askWhy, "askWhy");
  }

  void Shows_data() {
    QTest::addColumn<bool>("armed");
    QTest::addColumn<bool>("dismissed");
    QTest::addColumn<bool>("viewport");
    QTest::addColumn<QString>("workspace");
    QTest::addColumn<bool>("noLocalModel");
    QTest::addColumn<bool>("shows");
    // Taken together the rows ask for armed and not dismissed, and then for either the Assist
    // workspace or the viewport in front with a local model. In Assist neither the viewport nor a
    // missing model hides the strip.
    QTest::newRow("armed over the viewport") << true << false << true << "Strength" << false << true;
    QTest::newRow("not armed") << false << false << true << "Strength" << false << false;
    QTest::newRow("dismissed") << true << true << true << "Assist" << false << false;
    QTest::newRow("another page in front") << true << false << false << "Strength" << false << false;
    QTest::newRow("another page, Assist workspace") << true << false << false << "Assist" << false << true;
    QTest::newRow("no local model over the viewport") << true << false << true << "Strength" << true << false;
    QTest::newRow("no local model in Assist") << true << false << true << "Assist" << true << true;
    QTest::newRow("workspace name is exact") << true << false << false << "assist" << false << false;
  }
  void Shows() {
    QFETCH(bool, armed);
    QFETCH(bool, dismissed);
    QFETCH(bool, viewport);
    QFETCH(QString, workspace);
    QFETCH(bool, noLocalModel);
    QTEST(TryStripRules::Shows(armed, dismissed, viewport, workspace, noLocalModel), "shows");
  }

  void SaidForTheHand() {
    // A tag goes with its attributes while the text inside it stays, so the href value is not
    // said.
    QCOMPARE(TryStripRules::LineSaid(QString::fromLatin1(kTryNoModelLine)),
             QStringLiteral("No local model: Tools > AI Models"));
    QCOMPARE(TryStripRules::LineSaid(QString::fromLatin1(kTryNextLine)), QString::fromLatin1(kTryNextLine));
    // Only "&gt;" is turned back: other entities are read as they stand.
    QCOMPARE(TryStripRules::LineSaid(QStringLiteral("<b>a &lt; b</b> &gt;")), QStringLiteral("a &lt; b >"));

    QCOMPARE(TryStripRules::SetUpSaid(QString(), false), QStringLiteral("waiting"));
    QCOMPARE(TryStripRules::SetUpSaid(QString(), true), QStringLiteral("solve pressed"));
    // A failure text wins over the pressed flag; the flag decides only when that text is empty.
    QCOMPARE(TryStripRules::SetUpSaid(QStringLiteral("mesh failed"), true), QStringLiteral("mesh failed"));
    QCOMPARE(TryIt::AskText(), QStringLiteral("Thicken the rod's beam by 2 mm and solve again."));
  }
};

KESK_TEST(TryStripTest)
#include "TryStripTest.moc"
