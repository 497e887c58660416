#include "KeskTest.h"

#include "assistrecords/AskRecord.h"

#include <QJsonDocument>
#include <QTest>

namespace {

QJsonObject RouteReadersJson(const char* text) { return QJsonDocument::fromJson(QByteArray(text)).object(); }

// A source answer as one line: its members in order, then what was not drawn.
QString RouteReadersSource(const char* text, bool& ok, QString& why) {
  AskRecord::SourceRead read;
  read.ref = QStringLiteral("left over");
  ok = AskRecord::ReadSource(RouteReadersJson(text), read, why);
  return QStringList{read.ref,
                     read.reader,
                     read.kind,
                     read.sheet,
                     read.refused,
                     read.note,
                     QString::number(read.pages),
                     QString::number(read.bytes),
                     QString::number(read.chars),
                     read.format,
                     QString::number(read.width),
                     QString::number(read.height),
                     read.notDrawn.join(u',')}
      .join(u'|');
}

QString RouteReadersCandidate(const AskRecord::Candidate& c) {
  return QStringList{c.provider,
                     c.model,
                     c.mode,
                     c.say,
                     c.chosen ? QStringLiteral("chosen") : QString(),
                     c.refused ? QStringLiteral("refused") : QString(),
                     c.hasPrice ? QString::number(c.pricePer1M) : QStringLiteral("no price"),
                     c.planId,
                     c.blockKind}
      .join(u'|');
}

}  // namespace

class AskRouteReadersTest : public QObject {
  Q_OBJECT

 private slots:
  void aSourceAnswer_data() {
    QTest::addColumn<QString>("json");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("read");
    const QString defaults = QStringLiteral("||||||-1|0|0||0|0|");
    QTest::newRow("whole") << R"({"ref":"a.pdf","reader":"pdftext","kind":"PDF","sheet":"s1","refused":"too big",
        "note":"n","pages":3,"bytes":2.9,"chars":120,"odd":1,
        "facts":{"format":"pdf","width":10,"height":20,"family":"serif","bytes":3,"sha256":"h","dpi":72}})"
                           << true << "a.pdf|pdftext|PDF|s1|too big|n|3|2|120|pdf|10|20|facts.dpi,odd";
    QTest::newRow("mistyped members read as defaults")
        << R"({"ref":"r","kind":"k","pages":"3","bytes":"5","chars":2.5,"facts":[1],"note":7})" << true
        << "r||k||||-1|0|0||0|0|";
    QTest::newRow("pages not whole, bytes negative") << R"({"ref":"r","kind":"k","pages":1.5,"bytes":-3.7})" << true
                                                     << "r||k||||-1|-3|0||0|0|";
    QTest::newRow("pages below 0") << R"({"ref":"r","kind":"k","pages":-5})" << true << "r||k||||-1|0|0||0|0|";
    QTest::newRow("bytes past the 64-bit range") << R"({"ref":"r","kind":"k","bytes":1e300})" << true
                                                 << "r||k||||-1|0|0||0|0|";
    QTest::newRow("kind a number") << R"({"ref":"r","kind":3,"reader":"x"})" << false << defaults;
    QTest::newRow("no ref") << R"({"kind":"k"})" << false << defaults;
  }

  void aSourceAnswer() {
    QFETCH(QString, json);
    QFETCH(bool, ok);
    QFETCH(QString, read);
    bool readOk = false;
    QString why = QStringLiteral("untouched");
    QCOMPARE(RouteReadersSource(json.toUtf8().constData(), readOk, why), read);
    QCOMPARE(readOk, ok);
    QCOMPARE(why, ok ? QStringLiteral("untouched") : QStringLiteral("The engine did not identify the source it read."));
  }

  void theKeptSources() {
    AskRecord::KeptList list;
    QString why;
    QVERIFY(AskRecord::ReadKept(RouteReadersJson(R"({"dir":"/p/.kesk/kept","x":1,"kept":[
        {"sha256":"h1","kept":"k1","origin":"o","name":"a.pdf","keptAt":"t","kind":"PDF","reader":"pdftext",
         "bytes":10.9,"chars":7,"pages":2,"odd":1},
        {"odd":2,"other":true,"pages":"2"}, 5]})"),
                                list, why));
    QCOMPARE(list.dir, QStringLiteral("/p/.kesk/kept"));
    QCOMPARE(list.notDrawn, QStringList({"kept.odd", "kept.other", "x"}));
    QCOMPARE(list.kept.size(), 3);
    const AskRecord::Kept& first = list.kept[0];
    QCOMPARE(QStringList({first.sha256, first.kept, first.origin, first.name, first.keptAt, first.kind, first.reader}),
             QStringList({"h1", "k1", "o", "a.pdf", "t", "PDF", "pdftext"}));
    QCOMPARE(first.bytes, qint64(10));
    QCOMPARE(first.chars, 7);
    QCOMPARE(first.pages, 2);
    QCOMPARE(list.kept[1].pages, -1);
    QVERIFY(list.kept[2].name.isEmpty());
    QCOMPARE(list.kept[2].pages, -1);

    QVERIFY(AskRecord::ReadKept(RouteReadersJson(R"({"dir":"d","kept":[]})"), list, why));
    QCOMPARE(list.dir, QStringLiteral("d"));
    QVERIFY(list.kept.isEmpty());

    QVERIFY(!AskRecord::ReadKept(RouteReadersJson(R"({"dir":"d","kept":{"a":1}})"), list, why));
    QCOMPARE(why, QStringLiteral("The engine did not return the list of kept sources."));
    QVERIFY(list.dir.isEmpty());
  }

  void keptSays_data() {
    QTest::addColumn<QString>("reader");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("pages");
    QTest::addColumn<QString>("says");
    QTest::newRow("pdf, no count") << "pdftext" << "PDF" << -1 << "PDF";
    QTest::newRow("pdf, none") << "pdftext" << "PDF" << 0 << "PDF 0 pages";
    QTest::newRow("pdf, one") << "pdftext" << "PDF" << 1 << "PDF 1 pages";
    QTest::newRow("reader named otherwise") << "PDFtext" << "text" << 4 << "text";
    QTest::newRow("no kind") << "plain" << "" << -1 << "-";
  }

  void keptSays() {
    QFETCH(QString, reader);
    QFETCH(QString, kind);
    QFETCH(int, pages);
    QFETCH(QString, says);
    AskRecord::Kept kept;
    kept.reader = reader;
    kept.kind = kind;
    kept.pages = pages;
    QCOMPARE(AskRecord::KeptSays(kept), says);
  }

  void aRouteExplanation() {
    AskRecord::Explained e;
    QString why = QStringLiteral("untouched");
    QVERIFY(AskRecord::ReadExplain(RouteReadersJson(R"({"kind":"route-explain","zzz":1,"rulesRejected":[],
        "pick":{"provider":"cloudy","model":"big","source":"rule","why":"the rule says so","task":"smart",
                "cost":"about 0.0060 USD","refused":"over the cap","blocked":{"say":"paused","kind":"cap"},
                "waitUntil":"tomorrow","runsOn":{"host":"api.cloudy.test","port":1},"plan":{"id":"metered","state":"active"},
                "budgetUsd":0.1234567,"budgetPeriod":"month","callsite":"ask","measured":{},"odd":true},
        "rules":[{"text":"pinned","decided":true,"matches":true},{"text":"private","matches":true},{"text":"cheap"},4],
        "plans":[{"plan":{"id":"metered"}},{"id":"not here"}],
        "ceiling":{"usd":2.5,"from":"plan"},
        "candidates":[
          {"provider":"cloudy","model":"big","mode":"cloud","say":"paid","chosen":true,"pricePer1M":3,
           "plan":{"plan":{"id":"metered"}}},
          {"provider":"p","model":"m","mode":"cloud","say":"own","blocked":{},"pricePer1M":"3"},
          {"provider":"q","model":"n","mode":"cloud","say":"own","blocked":{"kind":"no-key"},"plan":{"id":"flat"}}]})"),
                                   e, why));
    QCOMPARE(why, QStringLiteral("untouched"));
    QCOMPARE(QStringList({e.provider, e.model, e.source, e.why, e.task, e.cost, e.refused, e.blockedSay, e.waitUntil,
                          e.host, e.planId, e.planState, e.budgetUsd, e.budgetPeriod}),
             QStringList({"cloudy", "big", "rule", "the rule says so", "smart", "about 0.0060 USD", "over the cap",
                          "paused", "tomorrow", "api.cloudy.test", "metered", "active", "0.123457", "month"}));
    QCOMPARE(e.rules, QStringList({"> pinned", ". private", "  cheap", "  "}));
    QCOMPARE(e.plans, QStringList({"metered", ""}));
    QCOMPARE(e.ceiling, QStringLiteral("2.5 USD  plan"));
    QCOMPARE(e.notDrawn, QStringList({"pick.odd", "zzz"}));
    QCOMPARE(e.candidates.size(), 3);
    QCOMPARE(RouteReadersCandidate(e.candidates[0]), QStringLiteral("cloudy|big|cloud|paid|chosen||3|metered|"));
    // An empty block is no block; one that names only its kind is, with no sentence.
    QCOMPARE(RouteReadersCandidate(e.candidates[1]), QStringLiteral("p|m|cloud|own|||no price||"));
    QCOMPARE(RouteReadersCandidate(e.candidates[2]), QStringLiteral("q|n|refused|||refused|no price||no-key"));
  }

  void explanationEdges_data() {
    QTest::addColumn<QString>("json");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("budget");   // budgetUsd|budgetPeriod
    QTest::addColumn<QString>("ceiling");
    QTest::newRow("empty pick") << R"({"pick":{}})" << true << "|" << "";
    QTest::newRow("budget as text") << R"({"pick":{"budgetUsd":"5","budgetPeriod":"month"}})" << true << "|" << "";
    QTest::newRow("budget whole") << R"({"pick":{"budgetUsd":5,"budgetPeriod":"day"}})" << true << "5|day" << "";
    QTest::newRow("empty ceiling") << R"({"pick":{},"ceiling":{}})" << true << "|" << "";
    QTest::newRow("ceiling without a number") << R"({"pick":{},"ceiling":{"usd":"2","from":"config"}})" << true << "|"
                                              << "0 USD  config";
    QTest::newRow("pick an array") << R"({"pick":[],"ceiling":{"usd":1,"from":"x"},"zzz":1})" << false << "|" << "";
    QTest::newRow("no pick") << R"({"candidates":[{"provider":"p"}]})" << false << "|" << "";
  }

  void explanationEdges() {
    QFETCH(QString, json);
    QFETCH(bool, ok);
    QFETCH(QString, budget);
    QFETCH(QString, ceiling);
    AskRecord::Explained e;
    e.model = QStringLiteral("left over");
    QString why;
    QCOMPARE(AskRecord::ReadExplain(QJsonDocument::fromJson(json.toUtf8()).object(), e, why), ok);
    QCOMPARE(QStringLiteral("%1|%2").arg(e.budgetUsd, e.budgetPeriod), budget);
    QCOMPARE(e.ceiling, ceiling);
    QVERIFY(e.model.isEmpty());
    if (ok) return;
    QCOMPARE(why, QStringLiteral("The engine did not return a model choice."));
    QVERIFY(e.candidates.isEmpty() && e.notDrawn.isEmpty());
  }
};

KESK_TEST(AskRouteReadersTest)
#include "AskRouteReadersTest.moc"
