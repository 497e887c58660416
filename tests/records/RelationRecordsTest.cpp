/*
 * Checks how JSON replies about related files become lists of touched files and of edges, and how
 * a distance in hops is put into words. Each reply is parsed, handed to a reader, and the list
 * that results is flattened to strings for comparison. An array is accepted and its unusable
 * entries are dropped without a word; a reply of any other shape is refused with a sentence. In
 * both cases what the list held before is gone.
 */
#include "KeskTest.h"

#include "records/RelationRecords.h"

#include <QJsonDocument>
#include <QTest>

namespace {

// One entry as "id|through|hops|why|unread,unread".
QStringList RelationTouchedSaid(const QList<RelationTouched>& list) {
  QStringList lines;
  for (const RelationTouched& t : list)
    lines << QStringLiteral("%1|%2|%3|%4|%5").arg(t.id, t.through, QString::number(t.hops), t.why, t.unread.join(','));
  return lines;
}

// One edge as "from|kind|to|at|by|unread,unread". Empty members keep their bars, so "a||b|||" is
// an edge with two ends and nothing else.
QStringList RelationEdgesSaid(const QList<RelationEdge>& list) {
  QStringList lines;
  for (const RelationEdge& e : list)
    lines << QStringLiteral("%1|%2|%3|%4|%5|%6").arg(e.from, e.kind, e.to, e.at, e.by, e.unread.join(','));
  return lines;
}

}  // namespace

class RelationRecordsTest : public QObject {
  Q_OBJECT

 private slots:
  void ReadsTouchedFiles_data() {
    QTest::addColumn<QString>("reply");
    QTest::addColumn<QStringList>("read");
    QTest::newRow("empty array") << "[]" << QStringList();
    QTest::newRow("full entry") << R"([{"id": "b.step", "through": "a.json", "hops": 1, "why": "built from"}])"
                                << QStringList{"b.step|a.json|1|built from|"};
    // A number, a null, an empty text and an element that is no object are all passed over without
    // stopping the read. The last entry has a usable id and is the only one kept.
    QTest::newRow("ids that are no text are dropped, the next still reads")
        << R"([{"id": 7}, {"id": null}, {"id": ""}, "plain", {"id": "c.json", "hops": 3}])"
        << QStringList{"c.json||3||"};
    // A bad distance does not cost the entry: 2.5 is a fraction, "2" is text and 1e12 is past int,
    // and each one reads as 0.
    QTest::newRow("hops not a whole number read as 0")
        << R"([{"id": "a", "hops": 2.5}, {"id": "b", "hops": "2"}, {"id": "c", "hops": 1e12}])"
        << QStringList{"a||0||", "b||0||", "c||0||"};
    QTest::newRow("members read as text only when they are text")
        << R"([{"id": "a", "through": 4, "why": null}])" << QStringList{"a||0||"};
    // Unread members are kept per entry, not gathered for the whole reply, and upper case sorts
    // first.
    QTest::newRow("each keeps its own unread members, sorted")
        << R"([{"id": "a", "zeta": 1, "Alpha": 2}, {"id": "b", "mid": 3}])"
        << QStringList{"a||0||Alpha,zeta", "b||0||mid"};
  }
  void ReadsTouchedFiles() {
    QFETCH(QString, reply);
    QFETCH(QStringList, read);
    // The old entry must be gone after a successful read, which the "empty array" row shows most
    // plainly.
    QList<RelationTouched> list{RelationTouched{"old", "", 1, "", {}}};
    QString why = "untouched";
    // The question's name is used only in the sentence of a refusal, so an accepted reply leaves
    // why as it was.
    QVERIFY(ReadRelationTouched(QJsonDocument::fromJson(reply.toUtf8()), "relate needs", list, why));
    QCOMPARE(RelationTouchedSaid(list), read);
    QCOMPARE(why, QString("untouched"));
  }

  void ReadsEdges_data() {
    QTest::addColumn<QString>("reply");
    QTest::addColumn<QStringList>("read");
    QTest::newRow("full edge")
        << R"([{"from": "a.json", "kind": "builds", "to": "a.step", "at": "2026-01-02", "by": "cad build"}])"
        << QStringList{"a.json|builds|a.step|2026-01-02|cad build|"};
    // An edge needs both ends as text that is not empty. The first three lack one and are dropped;
    // the last has no kind and is kept all the same.
    QTest::newRow("an end missing or empty drops the edge")
        << R"([{"from": "a"}, {"from": "a", "to": ""}, {"to": "b"}, {"from": "x", "to": "y", "note": 1}])"
        << QStringList{"x||y|||note"};
    // Edges are not merged, so a caller that counts or draws them may meet the same pair twice.
    QTest::newRow("two equal edges are both kept")
        << R"([{"from": "a", "to": "b"}, {"from": "a", "to": "b"}])" << QStringList{"a||b|||", "a||b|||"};
  }
  void ReadsEdges() {
    QFETCH(QString, reply);
    QFETCH(QStringList, read);
    QList<RelationEdge> list;
    QString why;
    QVERIFY(ReadRelationEdges(QJsonDocument::fromJson(reply.toUtf8()), list, why));
    QCOMPARE(RelationEdgesSaid(list), read);
    QCOMPARE(why, QString());
  }

  // A reply of another shape is refused with one sentence naming the question, and the
  // list of an earlier answer is emptied all the same.
  void RefusesAnythingButAnArray_data() {
    QTest::addColumn<QString>("reply");
    QTest::newRow("error object") << R"({"error": "no record"})";
    // Text that does not parse gives a null document, which is no array either, so it is refused
    // in the same words as an error object.
    QTest::newRow("not JSON") << "relate: no such file";
  }
  void RefusesAnythingButAnArray() {
    QFETCH(QString, reply);
    const QJsonDocument document = QJsonDocument::fromJson(reply.toUtf8());
    QList<RelationTouched> touched{RelationTouched{"old", "", 1, "", {}}};
    QString why;
    // The caller's question opens the sentence here. The edge reader takes no such argument and
    // speaks of "relate list" by itself.
    QVERIFY(!ReadRelationTouched(document, "relate affects", touched, why));
    QVERIFY(touched.isEmpty());
    QCOMPARE(why, QString("relate affects answered with something that is not an array of what it touched"));
    QList<RelationEdge> edges{RelationEdge{"a", "", "b", "", "", {}}};
    QVERIFY(!ReadRelationEdges(document, edges, why));
    QVERIFY(edges.isEmpty());
    QCOMPARE(why, QString("relate list answered with something that is not an array of edges"));
  }

  void SaysHowFarAFileIs_data() {
    QTest::addColumn<int>("hops");
    QTest::addColumn<QString>("said");
    QTest::newRow("one") << 1 << "directly";
    QTest::newRow("three") << 3 << "3 steps away";
    // Only 1 has a word of its own; 0 and negative numbers go through the plural form unchanged,
    // with no clamping.
    QTest::newRow("none given") << 0 << "0 steps away";
    QTest::newRow("negative") << -2 << "-2 steps away";
  }
  void SaysHowFarAFileIs() {
    QFETCH(int, hops);
    QFETCH(QString, said);
    RelationTouched touched;
    touched.hops = hops;
    QCOMPARE(RelationHopsText(touched), said);
  }
};

KESK_TEST(RelationRecordsTest)
#include "RelationRecordsTest.moc"
