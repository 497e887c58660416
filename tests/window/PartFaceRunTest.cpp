/*
 * Feeds small face tables, written as JSON text, through ReadPartFaceRuns and compares the
 * verdict, the runs kept and the reason given. A table is a list of rows of face, first triangle
 * and triangle count, and it has to cover the preview's triangles from 0 upward without a break.
 * The other tests hand FaceOfTriangle ready-made runs and ask which face owns a triangle, with -1
 * for no owner. Runs joins a list into one string such as 1/0/4, so a failed comparison shows the
 * whole list.
 */
#include "KeskTest.h"

#include "partfacts/PartSession.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

namespace {

QJsonArray Array(const QString& text) { return QJsonDocument::fromJson(text.toUtf8()).array(); }

QString Runs(const QList<PartFaceRun>& runs) {
  QStringList out;
  for (const PartFaceRun& r : runs) out << QStringLiteral("%1/%2/%3").arg(r.face).arg(r.first).arg(r.count);
  return out.join(' ');
}

}  // namespace

class PartFaceRunTest : public QObject {
  Q_OBJECT

 private slots:
  void ReadsFaceTables_data() {
    QTest::addColumn<QString>("rows");
    QTest::addColumn<int>("triangles");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("runs");
    QTest::addColumn<QString>("reason");
    QTest::newRow("empty, none") << "[]" << 0 << true << "" << "";
    QTest::newRow("empty, twelve") << "[]" << 12 << false << ""
                                   << "the face table covers 0 of the 12 triangles the preview holds";
    QTest::newRow("with a zero run") << "[[1,0,4],[2,4,0],[3,4,6]]" << 10 << true << "1/0/4 2/4/0 3/4/6" << "";
    // A bad row leaves the runs accepted before it in the list: face 1 ended at triangle 4, so
    // face 2 had to start at 4 and not at 5.
    QTest::newRow("gap") << "[[1,0,4],[2,5,3]]" << 8 << false << "1/0/4"
                         << "face 2 does not start where the face before it ended (wanted 4; actual 5)";
    QTest::newRow("first not at 0") << "[[7,1,4]]" << 5 << false << ""
                                    << "face 7 does not start where the face before it ended (wanted 0; actual 1)";
    QTest::newRow("short row") << "[[1,0,4],[1,0]]" << 4 << false << "1/0/4"
                               << "a row of the face table is not three numbers (wanted 3; actual 2)";
    // An entry that is not a list at all is reported as a row of 0 numbers.
    QTest::newRow("not a row") << "[5]" << 0 << false << ""
                               << "a row of the face table is not three numbers (wanted 3; actual 0)";
    QTest::newRow("negative count") << "[[4,0,-2]]" << 0 << false << ""
                                    << "face 4 holds a negative number of triangles (actual -2)";
    // A wrong total keeps no runs, unlike a bad row: 4 + 3 covers 7 of 8 triangles, and both
    // well-formed rows are dropped.
    QTest::newRow("short cover") << "[[1,0,4],[2,4,3]]" << 8 << false << ""
                                 << "the face table covers 7 of the 8 triangles the preview holds";
    QTest::newRow("long cover") << "[[1,0,4],[2,4,5]]" << 8 << false << ""
                                << "the face table covers 9 of the 8 triangles the preview holds";
    // The fraction 1.5 and the text "3" both read as 0, so the first run is empty and the second
    // may start at 0 too. A negative face number is accepted.
    QTest::newRow("odd numbers read 0") << "[[1.5,0,\"3\"],[-4,0,2]]" << 2 << true << "0/0/0 -4/0/2" << "";
    QTest::newRow("huge first reads 0") << "[[2,1e300,1]]" << 1 << true << "2/0/1" << "";
    // Counts that add up past what an int holds are counted, not wrapped.
    QTest::newRow("past int") << "[[1,0,2147483647],[2,2147483647,2147483647]]" << 2147483647 << false << ""
                              << "the face table covers 4294967294 of the 2147483647 triangles the preview holds";
  }
  void ReadsFaceTables() {
    QFETCH(QString, rows);
    QFETCH(int, triangles);
    QFETCH(bool, ok);
    QFETCH(QString, runs);
    QFETCH(QString, reason);
    // Both outputs start with leftovers, so a row passes only if the reader replaces them, on
    // success as well as on refusal.
    QList<PartFaceRun> read{{9, 9, 9}};
    QString why = QStringLiteral("old");
    QCOMPARE(ReadPartFaceRuns(Array(rows), triangles, read, why), ok);
    QCOMPARE(Runs(read), runs);
    QCOMPARE(why, reason);
  }

  void FaceOfTriangleSearchesRuns_data() {
    QTest::addColumn<int>("triangle");
    QTest::addColumn<int>("face");
    QTest::newRow("first") << 0 << 1;
    QTest::newRow("end of first") << 3 << 1;
    // Faces 2 and 3 both start at triangle 4, but face 2 holds none, so the search has to pass
    // over the empty run.
    QTest::newRow("after a zero run") << 4 << 3;
    QTest::newRow("last") << 9 << 3;
    QTest::newRow("past the end") << 10 << -1;
    QTest::newRow("negative") << -1 << -1;
  }
  void FaceOfTriangleSearchesRuns() {
    QFETCH(int, triangle);
    QFETCH(int, face);
    const QList<PartFaceRun> runs{{1, 0, 4}, {2, 4, 0}, {3, 4, 6}};
    QCOMPARE(FaceOfTriangle(runs, triangle), face);
  }

  void FaceOfTriangleOnManyRuns() {
    // Every triangle of a long table with runs of 0 to 3 triangles finds its own run.
    QList<PartFaceRun> runs;
    QList<int> owner;
    int first = 0;
    for (int face = 0; face < 500; ++face) {
      const int count = face % 4;
      runs.append({face, first, count});
      for (int i = 0; i < count; ++i) owner.append(face);
      first += count;
    }
    for (int t = 0; t < owner.size(); ++t) QCOMPARE(FaceOfTriangle(runs, t), owner.at(t));
    // The counts cycle through 0, 1, 2 and 3, so 500 faces hold 750 triangles and index 750 is the
    // first past the end.
    QCOMPARE(FaceOfTriangle(runs, owner.size()), -1);
    QCOMPARE(FaceOfTriangle({}, 0), -1);
  }
};

KESK_TEST(PartFaceRunTest)
#include "PartFaceRunTest.moc"
