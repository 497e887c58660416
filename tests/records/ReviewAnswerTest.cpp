#include "KeskTest.h"

#include "records/ReviewAnswer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

#include <cmath>
#include <limits>

namespace {

QJsonObject ReviewJson(const char* text) {
  QJsonParseError error;
  const QJsonDocument document = QJsonDocument::fromJson(QByteArray(text), &error);
  if (error.error != QJsonParseError::NoError) qFatal("bad test JSON: %s", qPrintable(error.errorString()));
  return document.object();
}

ReviewFinding ReviewFindingOf(bool hasFigure, double figure, bool hasThreshold, double threshold, const QString& unit) {
  ReviewFinding finding;
  finding.hasFigure = hasFigure;
  finding.figure = figure;
  finding.hasThreshold = hasThreshold;
  finding.threshold = threshold;
  finding.unit = unit;
  return finding;
}

}  // namespace

class ReviewAnswerTest : public QObject {
  Q_OBJECT

 private slots:
  void RefusesWithoutWhatEveryAnswerCarries_data() {
    QTest::addColumn<QString>("json");
    QTest::addColumn<QString>("missing");
    QTest::newRow("empty") << "{}" << "name, from, thresholds, read, findings";
    QTest::newRow("name and from only") << R"({"name": "a.review.json", "from": "out"})"
                                        << "thresholds, read, findings";
    QTest::newRow("null members are present")
        << R"({"name": null, "from": null, "thresholds": null, "read": null})" << "findings";
  }
  void RefusesWithoutWhatEveryAnswerCarries() {
    QFETCH(QString, json);
    QFETCH(QString, missing);
    ReviewRecord record;
    record.name = "kept from before";
    record.ok = true;
    QString reason;
    QVERIFY(!ReadReviewRecord(ReviewJson(json.toUtf8().constData()), record, reason));
    QCOMPARE(reason, QString("the review answer is missing %1, which every answer review writes carries").arg(missing));
    QVERIFY(!record.ok);
    QCOMPARE(record.name, QString());
  }

  void ReadsEveryMemberAndNamesWhatNoPageDraws() {
    const QJsonObject json = ReviewJson(R"({
      "name": "out.review.json", "recordedAt": "2026-12-18T08:00:00Z", "from": "out", "version": 3,
      "thresholds": {"minFactorOfSafety": 250, "note": "text", "Axis": 1.5},
      "read": [{"file": "a.cadbuild.json", "kind": "cadbuild", "sha256": "ab", "size": 10},
               {"file": "b.cadstress.json", "kind": "cadstress", "sha256": 5, "size": 11},
               "not an object"],
      "findings": [{"kind": "safety", "record": "b.cadstress.json", "field": "stress.factorOfSafety",
                    "figure": 1.2, "unit": "", "threshold": 1.5, "says": "web", "rule": 47},
                   {"kind": "yield", "record": "a.cadbuild.json", "field": "x", "figure": "12", "rule": 48,
                    "lane": "b"},
                   7],
      "asked": {"answer": "fine", "route": "small, checked", "caught": 2.5, "unchecked": "yes", "cost": 1}
    })");
    ReviewRecord record;
    QString reason = "untouched";
    QVERIFY(ReadReviewRecord(json, record, reason));
    QCOMPARE(reason, QString("untouched"));
    QVERIFY(record.ok);
    QCOMPARE(record.name, QString("out.review.json"));
    QCOMPARE(record.recordedAt, QString("2026-12-18T08:00:00Z"));
    QCOMPARE(record.from, QString("out"));
    QCOMPARE(record.thresholds.size(), 2);
    QCOMPARE(record.thresholds[0].key, QString("Axis"));
    QCOMPARE(record.thresholds[0].value, 1.5);
    QCOMPARE(record.thresholds[1].key, QString("minFactorOfSafety"));
    QCOMPARE(record.thresholds[1].value, 250.0);
    QCOMPARE(record.thresholdsNotNumbers, QStringList{"note"});

    QCOMPARE(record.read.size(), 3);
    QCOMPARE(record.read[1].file, QString("b.cadstress.json"));
    QCOMPARE(record.read[1].kind, QString("cadstress"));
    QCOMPARE(record.read[1].sha256, QString());  // a number where text belongs reads as empty
    QCOMPARE(record.read[2].file, QString());
    QCOMPARE(record.readNotShown, QStringList{"size"});

    QCOMPARE(record.findings.size(), 3);
    const ReviewFinding& first = record.findings[0];
    QCOMPARE(first.record, QString("b.cadstress.json"));
    QCOMPARE(first.field, QString("stress.factorOfSafety"));
    QVERIFY(first.hasFigure);
    QCOMPARE(first.figure, 1.2);
    QVERIFY(first.hasThreshold);
    QCOMPARE(first.threshold, 1.5);
    QCOMPARE(first.says, QString("web"));
    // A figure written as a string is no figure.
    QVERIFY(!record.findings[1].hasFigure);
    QCOMPARE(ReviewFigureText(record.findings[1]), QString("N/A"));
    QVERIFY(!record.findings[1].hasThreshold);
    QVERIFY(!record.findings[2].hasFigure);
    QCOMPARE(record.findings[2].kind, QString());
    QCOMPARE(record.findingsNotShown, (QStringList{"rule", "lane"}));

    QVERIFY(record.asked);
    QCOMPARE(record.answer, QString("fine"));
    QCOMPARE(record.route, QString("small, checked"));
    QCOMPARE(record.caught, 0);         // not a whole number
    QVERIFY(!record.unchecked);         // not a boolean
    QCOMPARE(record.askedNotShown, QStringList{"cost"});
    QCOMPARE(record.notShown, QStringList{"version"});
  }

  // The read and findings lists keep the order their names are first met in, each once.
  void NamesNotDrawnKeepTheOrderMet() {
    const QJsonObject json = ReviewJson(R"({
      "name": "n", "from": "f", "thresholds": {"b": "x", "a": "y"},
      "read": [{"file": "a", "size": 1}, {"file": "b", "mode": "r", "size": 2}, {"mode": "w"}],
      "findings": [{"kind": "safety", "z": 1}, {"a": 2, "z": 3}, {"a": 4}]
    })");
    ReviewRecord record;
    QString reason;
    QVERIFY(ReadReviewRecord(json, record, reason));
    QCOMPARE(record.readNotShown, (QStringList{"size", "mode"}));
    QCOMPARE(record.findingsNotShown, (QStringList{"z", "a"}));
    QCOMPARE(record.thresholdsNotNumbers, (QStringList{"a", "b"}));
  }

  void AskedThatIsNoObjectIsNoModelFinding() {
    const QJsonObject json = ReviewJson(
        R"({"name": "n", "from": "f", "thresholds": [1], "read": {}, "findings": "none", "asked": "words"})");
    ReviewRecord record;
    QString reason;
    QVERIFY(ReadReviewRecord(json, record, reason));
    QVERIFY(!record.asked);
    QVERIFY(record.askedNotShown.isEmpty());
    QVERIFY(record.notShown.isEmpty());
    QVERIFY(record.thresholds.isEmpty());
    QVERIFY(record.read.isEmpty());
    QVERIFY(record.findings.isEmpty());
  }

  void NumberTexts_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    const double pi = 3.14159265358979323846;
    QTest::newRow("250") << 250.0 << "250";
    QTest::newRow("0.1") << 0.1 << "0.1";
    QTest::newRow("1/3") << 1.0 / 3 << "0.333333333";
    QTest::newRow("2/3") << 2.0 / 3 << "0.666666667";
    QTest::newRow("pi") << pi << "3.14159265";
    QTest::newRow("0.1 + 0.2") << 0.1 + 0.2 << "0.3";
    QTest::newRow("99.99999999999") << 99.99999999999 << "100";
    QTest::newRow("123456789.123") << 123456789.123 << "123456789";
    QTest::newRow("1234567890123") << 1234567890123.0 << "1234567890123";
    QTest::newRow("12345.678") << 12345.678 << "12345.678";
    QTest::newRow("-2.5") << -2.5 << "-2.5";
    QTest::newRow("0.0001") << 0.0001 << "0.0001";
    QTest::newRow("0.00012") << 0.00012 << "0.00012";
    QTest::newRow("0.000123456789") << 0.000123456789 << "0.000123456789";
    QTest::newRow("0.00007") << 0.00007 << "7e-5";
    QTest::newRow("0.000015") << 0.000015 << "1.5e-5";
    QTest::newRow("-0.000015") << -0.000015 << "-1.5e-5";
    QTest::newRow("1e-20") << 1e-20 << "0";
    QTest::newRow("zero") << 0.0 << "0";
    QTest::newRow("negative zero") << -0.0 << "0";
    QTest::newRow("tiny negative") << -1e-20 << "0";
    QTest::newRow("infinite") << std::numeric_limits<double>::infinity() << "-";
    QTest::newRow("NaN") << std::nan("") << "-";
  }
  void NumberTexts() {
    QFETCH(double, value);
    QFETCH(QString, text);
    QCOMPARE(ReviewNumberText(value), text);
  }

  void FigureAndLimitTexts_data() {
    QTest::addColumn<bool>("hasFigure");
    QTest::addColumn<bool>("hasThreshold");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<QString>("figure");
    QTest::addColumn<QString>("limit");
    QTest::newRow("with unit") << true << true << "MPa" << "250 MPa" << "200 MPa";
    QTest::newRow("without unit") << true << true << "" << "250" << "200";
    QTest::newRow("no figure, no line") << false << false << "MPa" << "N/A" << "N/A";
  }
  void FigureAndLimitTexts() {
    QFETCH(bool, hasFigure);
    QFETCH(bool, hasThreshold);
    QFETCH(QString, unit);
    QFETCH(QString, figure);
    QFETCH(QString, limit);
    const ReviewFinding finding = ReviewFindingOf(hasFigure, 250, hasThreshold, 200, unit);
    QCOMPARE(ReviewFigureText(finding), figure);
    QCOMPARE(ReviewLimitText(finding), limit);
  }

  void CannotOpen_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("why");
    QTest::newRow("a kind with a page") << "cadbuild" << "";
    QTest::newRow("case matters")
        << "CadBuild"
        << "this window has no reading page for a CadBuild record, so there is nowhere to open it; the file is beside "
           "the others in the directory that was reviewed";
    QTest::newRow("no kind") << ""
                             << "the review's own read list names no kind for this file, so there is no page to send "
                                "it to";
  }
  void CannotOpen() {
    QFETCH(QString, kind);
    QFETCH(QString, why);
    QCOMPARE(ReviewCannotOpen(kind, {"cadstress", "cadbuild"}), why);
  }
};

KESK_TEST(ReviewAnswerTest)
#include "ReviewAnswerTest.moc"
