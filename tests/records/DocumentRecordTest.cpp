/*
 * Checks how a JSON answer about a written document is read into a DocumentWritten, and how the
 * counts in it become text. The reading tests start from one stored good answer and alter a member
 * or two of it, so that a refusal or a fallback can be put down to that change. The tests of the
 * count texts skip the JSON and fill in the counts directly, which tests the arithmetic on its
 * own. Refusal sentences are compared whole, so a change of wording in the reader has to be made
 * here too.
 */
#include "KeskTest.h"

#include "RecordTestKit.h"
#include "common/DocumentRecord.h"

#include <QJsonArray>
#include <QTest>

using RecordTestKit::Fixture;
using RecordTestKit::With;
using RecordTestKit::Without;

class DocumentRecordTest : public QObject {
  Q_OBJECT

 private:
  static QJsonObject Good() { return Fixture("results.document.json"); }

  // Sets the three counts that the split between carried and absent figures depends on; the other
  // fields keep whatever a new DocumentWritten starts with.
  static DocumentWritten Counts(int figures, int unavailable, int runs) {
    DocumentWritten w;
    w.figures = figures;
    w.unavailable = unavailable;
    w.runs = runs;
    return w;
  }

 private slots:
  void ReadsTheWholeAnswer() {
    DocumentWritten w;
    // Filled beforehand so that the comparison after the read shows a successful read leaves the
    // reason alone, rather than clearing it.
    QString reason = QStringLiteral("untouched");
    QVERIFY(ReadDocumentWritten(Good(), w, reason));
    QCOMPARE(reason, QStringLiteral("untouched"));
    QCOMPARE(w.wrote, QStringList({"results.md", "/abs/results.pdf"}));
    QCOMPARE(w.from, QStringLiteral("/p/results"));
    QVERIFY(w.hasStyle);
    QCOMPARE(w.style, QStringLiteral("/p/kesk.doc.yaml"));
    QCOMPARE(w.sections, QStringList({"Summary", "Strength"}));
    QCOMPARE(w.records, 4);
    QCOMPARE(w.figures, 12);
    QCOMPARE(w.runs, 1);
    QCOMPARE(w.unavailable, 2);
    QCOMPARE(w.notes, QStringList{"the PDF has 3 pages"});
    QCOMPARE(w.unshown, QStringList({"engine", "pages"}));
  }

  // Each row spoils the good answer in one respect. An absent member and one of the wrong type can
  // share a sentence, as with "from", or have their own, as with "style".
  void Refusals_data() {
    QTest::addColumn<QJsonObject>("answer");
    QTest::addColumn<QString>("reason");
    const QJsonObject good = Good();
    QTest::newRow("wrote absent") << Without(good, "wrote") << "the document answered without a wrote list";
    QTest::newRow("wrote number inside")
        << With(good, "wrote", QJsonArray{"a.md", 2})
        << "the document put something that is not a string in its wrote list";
    QTest::newRow("from absent") << Without(good, "from")
                                 << "the document answered without naming the directory it read from";
    QTest::newRow("from number") << With(good, "from", 5)
                                 << "the document answered without naming the directory it read from";
    QTest::newRow("style absent")
        << Without(good, "style")
        << "the document answered without a style field, so nothing says which style the document was set in";
    QTest::newRow("style number") << With(good, "style", 3)
                                  << "the document answered with a style that is neither a path nor null";
    QTest::newRow("sections mixed") << With(good, "sections", QJsonArray{"Mass", 2})
                                    << "the document put something that is not a string in its sections list";
    QTest::newRow("records absent") << Without(good, "records")
                                    << "the document answered without a records count";
    QTest::newRow("figures text") << With(good, "figures", "12")
                                  << "the document answered without a figures count";
    QTest::newRow("runs absent") << Without(good, "runs") << "the document answered without a runs count";
    QTest::newRow("unavailable absent")
        << Without(good, "unavailable") << "the document answered without a unavailable count";
    QTest::newRow("notes text") << With(good, "notes", "none")
                                << "the document answered without a notes list";
    // Both counts are valid whole numbers here, so it is their relation that is refused: 5 absent
    // out of 3. The next row has 1 of 0, which also fixes the singular "1 figure".
    QTest::newRow("5 of 3 absent")
        << With(With(good, "figures", 3), "unavailable", 5)
        << "the document answered with 5 figures of 3 stated as not available. The absent "
           "part cannot exceed the total";
    QTest::newRow("1 of 0 absent")
        << With(With(good, "figures", 0), "unavailable", 1)
        << "the document answered with 1 figure of 0 stated as not available. The absent "
           "part cannot exceed the total";
  }
  void Refusals() {
    QFETCH(QJsonObject, answer);
    QFETCH(QString, reason);
    DocumentWritten w;
    QString said;
    QVERIFY(!ReadDocumentWritten(answer, w, said));
    QCOMPARE(said, reason);
  }

  void StyleNullAndEmptyTextsAreAccepted() {
    DocumentWritten w;
    QString reason;
    // A null style means no style was used and is accepted, while Refusals shows that a missing
    // style member is refused. In the same way an empty "from" passes and an absent one does not.
    QVERIFY(ReadDocumentWritten(With(With(Good(), "style", QJsonValue()), "from", ""), w, reason));
    QVERIFY(!w.hasStyle);
    QVERIFY(w.style.isEmpty());
    QCOMPARE(w.from, QString());
    // Counts that are no whole 32-bit number read as 0 rather than as a wrapped value.
    QVERIFY(ReadDocumentWritten(With(With(Good(), "records", 1e12), "runs", 1.5), w, reason));
    // 1e12 lies beyond the 32-bit limit of 2147483647 and 1.5 has a fraction, so both fall back to
    // 0 without the answer being refused.
    QCOMPARE(w.records, 0);
    QCOMPARE(w.runs, 0);
  }

  // Carried is figures less unavailable: 12 with 2 absent gives 10. The split fails to balance in
  // the row where 6 figures are carried and no run is named; with nothing carried, as in 4 less 4,
  // naming no run is fine.
  void CarriedAndAbsent_data() {
    QTest::addColumn<int>("figures");
    QTest::addColumn<int>("unavailable");
    QTest::addColumn<int>("runs");
    QTest::addColumn<int>("carried");
    QTest::addColumn<QString>("carriedText");
    QTest::addColumn<bool>("balances");
    QTest::addColumn<QString>("absentText");
    QTest::newRow("12, 2 absent, 1 run") << 12 << 2 << 1 << 10 << "10 from 1 run" << true << "2";
    QTest::newRow("all absent") << 4 << 4 << 0 << 0 << "0" << true << "4";
    QTest::newRow("no run named") << 6 << 0 << 0 << 6 << "6, no run named" << false << "none";
    QTest::newRow("two runs") << 7 << 0 << 2 << 7 << "7 from 2 runs" << true << "none";
    // A negative count is subtracted as it stands, so 3 less -2 gives 5, and the absent text keeps
    // the sign instead of saying "none".
    QTest::newRow("negative absent") << 3 << -2 << 1 << 5 << "5 from 1 run" << true << "-2";
    // The true difference is 2147483652, five more than an int can hold. The result stops at the
    // largest int instead of wrapping round to a negative count.
    QTest::newRow("difference past int")
        << 2147483647 << -5 << 1 << 2147483647 << "2147483647 from 1 run" << true << "-5";
  }
  void CarriedAndAbsent() {
    QFETCH(int, figures);
    QFETCH(int, unavailable);
    QFETCH(int, runs);
    const DocumentWritten w = Counts(figures, unavailable, runs);
    QTEST(DocumentCarried(w), "carried");
    QTEST(DocumentCarriedText(w), "carriedText");
    QTEST(DocumentSplitBalances(w), "balances");
    QTEST(DocumentAbsentText(w), "absentText");
  }

  // A relative name is joined to the directory, an absolute one ignores the directory, and an
  // empty directory adds no leading slash that would turn the name into a path from the root.
  void WrotePath() {
    QCOMPARE(DocumentWrotePath("/tmp/out", "report.pdf"), QStringLiteral("/tmp/out/report.pdf"));
    QCOMPARE(DocumentWrotePath("/tmp/out", "/abs/report.pdf"), QStringLiteral("/abs/report.pdf"));
    QCOMPARE(DocumentWrotePath("", "report.pdf"), QStringLiteral("report.pdf"));
  }
};

// The test class is defined in this source file and not in a header, so the moc output has to be
// included after it; Qt Test finds the private slots through that meta-object.
KESK_TEST(DocumentRecordTest)
#include "DocumentRecordTest.moc"
