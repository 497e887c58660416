/*
 * Checks the section drawing at three levels: ParseSectionPath, which turns path text into
 * polygons, FitSection, which places a frame in the drawing area, and SectionView, which joins the
 * two. The view tests write an SVG into a temporary folder, hand Show a record naming it together
 * with that folder, and compare the error, title and caption. Where the painting matters, the view
 * is rendered into an image and single pixels are sampled at points mapped through FitSection, so
 * expected positions follow the same fit as the drawing. Title and caption come from the record
 * and the outline from the file, and several tests hold the two apart.
 */
#include "KeskTest.h"

#include "common/Figures.h"
#include "sheets/SectionView.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

#include <utility>

#include <sys/stat.h>
#include <sys/types.h>

namespace {

// A record with every clause of the caption available; the tests remove or replace members to see
// a clause change. Its figures need not match the drawing: the ring below covers 10 * 5 - 6 * 3 =
// 32, while areaMm2 is 46. The loops are empty objects because the caption gives just their count.
QJsonObject Record(const QString& svgPath) {
  return QJsonObject{{"name", "shaft-mid"},
                     {"of", QJsonObject{{"path", "shaft.step"}}},
                     {"svg", QJsonObject{{"path", svgPath}}},
                     {"plane", QJsonObject{{"atMm", QJsonArray{0, 0, 50}}, {"normal", QJsonArray{0, 0, 1}}}},
                     {"areaMm2", 46},
                     {"perimeterMm", 36},
                     {"loops", QJsonArray{QJsonObject{}, QJsonObject{}}},
                     {"extentsMm", QJsonArray{10, 5}},
                     {"reachMm", QJsonArray{0, 100}},
                     {"onTheBoundary", false}};
}

// Both loops run the same way round, so the inner one stays open only under the odd-even fill
// rule; a winding fill would paint it solid. The outline reaches 10 by 5 in a view box of 20 by
// 10, which leaves room to sample inside the frame but outside the part.
const QByteArray kRingWithHole =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 20 10\">\n"
    "<path d=\"M 0 0 L 10 0 L 10 5 L 0 5 Z M 2 1 L 8 1 L 8 4 L 2 4 Z\" fill=\"none\"/>\n</svg>\n";

// Opening with WriteOnly truncates, so a test may write the same name again with other contents.
// The file is closed when the function returns, before a view reads it.
void SectionViewWrite(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
    qFatal("cannot write %s", qPrintable(path));
}

// The name is the bare file name, even where the record gives a longer path. Passing both values
// in one arg call fills the two places in a single pass, so a percent sign and digit in the name
// would not be replaced in turn.
QString WouldNotOpen(const QString& name, const QString& why) {
  return QString(
             "%1, the drawing the record names, would not open (%2), so the outline is not on this sheet; "
             "the "
             "numbers above came from the record and are unaffected")
      .arg(name, why);
}

}  // namespace

class SectionViewTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { Figures::Now() = Figures::Setting(); }

  // The sizes column holds the number of points in each loop, in order, and an empty error means
  // the path must be accepted. One bad word refuses the whole path, so each error row expects no
  // loops even when valid points came first.
  void ParsesOnlySpacedMoveLineClose_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QList<int>>("sizes");
    QTest::addColumn<QString>("error");

    // The %1 is left open here, and each row fills in the word it expects to be quoted. Long words
    // are cut in the message: 8 characters for a command, 12 for a coordinate.
    const QString command =
        "the kernel's outline has a path command \"%1\", and this window reads only M, L and Z. "
        "Nothing was drawn, rather than half an outline";
    const QString point = "the kernel's outline has \"%1 %2\" where a point should be, so nothing was drawn";
    const QString noPoint =
        "the kernel's outline ends on a path command with no point after it, so nothing was drawn";
    QTest::newRow("ring and hole") << "M 0 0 L 10 0 L 10 5 Z M 2 1 L 4 1 L 4 2 Z" << QList<int>{3, 3} << "";
    QTest::newRow("unclosed last loop kept") << "M 0 0 L 10 0 L 10 5" << QList<int>{3} << "";
    QTest::newRow("a move ends a loop")
        << "M 0 0 L 4 0 L 4 3 M 10 10 L 12 10 L 12 12 Z" << QList<int>{3, 3} << "";
    // Spaces, tabs and newlines all separate words, and the second Z closes nothing and adds no
    // loop. The body also checks this row's coordinates, where 1e1 must be read as 10.
    QTest::newRow("white space collapses") << "  M 0   0\n L\t1e1 -2.5 Z Z " << QList<int>{2} << "";
    QTest::newRow("empty") << "" << QList<int>{} << "";
    QTest::newRow("only Z") << "Z" << QList<int>{} << "";
    QTest::newRow("lower case") << "M 0 0 l 1 1 z" << QList<int>{} << command.arg("l");
    QTest::newRow("glued command cut to 8") << "M0 0 L 1 1" << QList<int>{} << command.arg("M0");
    QTest::newRow("long command cut to 8") << "Mabcdefghij 1 1" << QList<int>{} << command.arg("Mabcdefg");
    // After a complete point the next word has to be a command. SVG's shorthand of further
    // coordinates without a repeated letter is refused here, and the number is reported as an
    // unknown command.
    QTest::newRow("stray number") << "M 0 0 5" << QList<int>{} << command.arg("5");
    QTest::newRow("curve") << "M 0 0 C 1 1 2 2 3 3" << QList<int>{} << command.arg("C");
    // Words are split at white space alone, so "1,2" is taken whole as the first coordinate and
    // "3" as the second.
    QTest::newRow("comma joined") << "M 1,2 3 L 4 5" << QList<int>{} << point.arg("1,2", "3");
    QTest::newRow("word cut to 12") << "M 1 abcdefghijklmnop" << QList<int>{}
                                    << point.arg("1", "abcdefghijkl");
    QTest::newRow("nan is no number") << "M nan 0" << QList<int>{} << point.arg("nan", "0");
    // With one number left there is no pair to quote, so the message is the one for a path that
    // ends too early, the same as for a bare L.
    QTest::newRow("one number after L") << "M 0 0 L 5" << QList<int>{} << noPoint;
    QTest::newRow("command at the end") << "M 0 0 L" << QList<int>{} << noPoint;
  }
  void ParsesOnlySpacedMoveLineClose() {
    QFETCH(QString, path);
    QFETCH(QList<int>, sizes);
    // Filled beforehand so that a write on success shows up; an empty string could not tell "not
    // written" from "cleared".
    QString said = "untouched";
    const QList<QPolygonF> loops = ParseSectionPath(path, said);
    QList<int> read;
    for (const QPolygonF& loop : loops) read << static_cast<int>(loop.size());
    QCOMPARE(read, sizes);
    QFETCH(QString, error);
    // On success the sentence is not written at all.
    QCOMPARE(said, error.isEmpty() ? QString("untouched") : error);
    if (QString(QTest::currentDataTag()) == "white space collapses")
      QCOMPARE(loops[0], (QPolygonF{QPointF(0, 0), QPointF(10, -2.5)}));
  }

  // One scale serves both directions: 100 by 50 at 2.04 becomes 204 by 102 pixels. Across, it is
  // centred, (320 - 204) / 2 = 58. Down, it is not: 52 pixels lie above and 214 - 52 - 102 = 60
  // below.
  void FitsTheFrameIntoTheDrawingArea() {
    const SectionFit fit = FitSection(100, 50, 320, 214);
    QCOMPARE(fit.scale, 2.04);
    QCOMPARE(fit.origin, QPointF(58, 52));
  }

  void ShowsAnOutlineAndPaintsTheHoleAsBackground() {
    QTemporaryDir dir;
    SectionViewWrite(dir.filePath("shaft-mid.svg"), kRingWithHole);
    SectionView view(nullptr);
    view.resize(640, 480);
    QString error = "untouched";
    // The record says "out/shaft-mid.svg", but the file lies directly in the folder passed in:
    // just the file name is used.
    QVERIFY(view.Show(Record("out/shaft-mid.svg"), dir.path(), error));
    QCOMPARE(error, QString("untouched"));
    QCOMPARE(view.PointsDrawn(), 8);

    QImage image(view.size(), QImage::Format_RGB32);
    view.render(&image);
    // The frame is the 20 by 10 view box and not the outline's bounds. InfoRoom() is taken off the
    // height because that strip of the view is not part of the drawing area.
    const SectionFit fit = FitSection(20, 10, 640, 480 - view.InfoRoom());
    // Turns drawing coordinates into the pixel under them, with y running down as in SVG. The
    // image is captured by reference, so the same lambda reads the fresh pixels after the second
    // render below.
    const auto at = [&](double x, double y) {
      const QPointF p = fit.origin + QPointF(x, y) * fit.scale;
      return image.pixelColor(p.toPoint());
    };
    QCOMPARE(at(1, 2.5), QColor(64, 87, 111));  // the ring
    QCOMPARE(at(5, 2.5), QColor(26, 26, 26));   // the hole
    QCOMPARE(at(15, 2.5), QColor(26, 26, 26));  // outside, still in the view box
    QCOMPARE(view.toolTip(), QString("The section is drawn in its own sheet frame."));

    // A refusal afterwards takes the outline away; the tooltip stays.
    view.SayRefused("Section", "the engine refused the cut");
    QCOMPARE(view.PointsDrawn(), 0);
    // Rendering into the same image also shows that the view repaints its background; otherwise
    // the old ring would still be there.
    view.render(&image);
    QCOMPARE(at(1, 2.5), QColor(26, 26, 26));
    QCOMPARE(view.toolTip(), QString("The section is drawn in its own sheet frame."));
  }

  void RefusesWhatItCannotDraw_data() {
    QTest::addColumn<QString>("svgPath");
    QTest::addColumn<QByteArray>("drawing");  // written as shaft-mid.svg unless empty
    QTest::addColumn<QString>("error");

    QTest::newRow("no drawing named") << "" << QByteArray()
                                      << "the record names no drawing, so there is no outline to read; the "
                                         "numbers above are the kernel's and "
                                         "stand on their own";
    // A path ending in a slash has an empty file name, so it is answered like an empty path,
    // without trying to open the folder.
    QTest::newRow("a folder, no file name") << "drawings/" << QByteArray()
                                            << "the record names no drawing, so there is no outline to read; "
                                               "the numbers above are the kernel's and "
                                               "stand on their own";
    QTest::newRow("missing") << "shaft-mid.svg" << QByteArray()
                             << WouldNotOpen("shaft-mid.svg", "No such file or directory");
    QTest::newRow("no path element") << "shaft-mid.svg"
                                     << QByteArray("<svg viewBox=\"0 0 1 1\"><circle r=\"1\"/></svg>")
                                     << "shaft-mid.svg holds no outline path. cadsection writes one only "
                                        "when the cut makes wires, so this plane "
                                        "met nothing drawable";
    // A lone Z parses without error into no loops, as "only Z" shows above, so the view needs a
    // sentence of its own for an outline that is valid but empty.
    QTest::newRow("path with no points") << "shaft-mid.svg" << QByteArray("<svg><path d=\"Z\"/></svg>")
                                         << "shaft-mid.svg holds an outline with no points in it";
    // A path element counts only when d is its first attribute; with fill in front the file reads
    // as having no outline at all.
    QTest::newRow("d not first")
        << "shaft-mid.svg" << QByteArray("<svg><path fill=\"x\" d=\"M 0 0 L 1 1\"/></svg>")
        << "shaft-mid.svg holds no outline path. cadsection writes one only when the cut "
           "makes wires, so this plane met nothing drawable";
    // The first path decides: its error is final and the good one after it is not tried. The
    // drawing also has no svg element around it, which does not stop the path from being found.
    QTest::newRow("bad first path, good second")
        << "shaft-mid.svg" << QByteArray("<path d=\"m 0 0\"/><path d=\"M 0 0 L 1 1\"/>")
        << "the kernel's outline has a path command \"m\", and this window reads only M, L and Z. Nothing "
           "was "
           "drawn, rather than half an outline";
  }
  void RefusesWhatItCannotDraw() {
    QFETCH(QString, svgPath);
    QFETCH(QByteArray, drawing);
    QTemporaryDir dir;
    // An empty drawing column means that no file is written, which is how the "missing" row gets
    // its error.
    if (!drawing.isEmpty()) SectionViewWrite(dir.filePath("shaft-mid.svg"), drawing);
    SectionView view(nullptr);
    QString error;
    QVERIFY(!view.Show(Record(svgPath), dir.path(), error));
    QTEST(error, "error");
    QCOMPARE(view.PointsDrawn(), 0);
  }

  void OpensOnlyARegularFileBesideTheRecord() {
    QTemporaryDir dir;
    QString error;
    SectionView view(nullptr);

    // Nothing writes to this pipe, so an ordinary blocking open for reading would hang the test.
    // The kind of file has to be known before the view waits on it.
    QVERIFY(::mkfifo(QFile::encodeName(dir.filePath("pipe.svg")).constData(), 0600) == 0);
    QVERIFY(!view.Show(Record("pipe.svg"), dir.path(), error));
    QCOMPARE(error, WouldNotOpen("pipe.svg", "not a regular file"));

    QFile big(dir.filePath("big.svg"));
    QVERIFY(big.open(QIODevice::WriteOnly));
    // One byte over the limit is enough to be refused.
    QVERIFY(big.resize(SectionView::kMaxDrawingBytes + 1));  // sparse: no 64 MiB written
    big.close();
    QVERIFY(!view.Show(Record("big.svg"), dir.path(), error));
    QCOMPARE(error, WouldNotOpen("big.svg", "larger than 64 MiB"));

    // A path leading out of the folder or absolute is read by its name in the folder.
    QTemporaryDir elsewhere;
    // A drawable file does exist at the path the record gives, so the refusals below can only come
    // from looking in the record's own folder.
    SectionViewWrite(elsewhere.filePath("shaft-mid.svg"), kRingWithHole);
    QVERIFY(!view.Show(Record(elsewhere.filePath("shaft-mid.svg")), dir.path(), error));
    QCOMPARE(error, WouldNotOpen("shaft-mid.svg", "No such file or directory"));
    // Both temporary folders normally share a parent, so this relative path really leads to the
    // other file and is still reduced to its name.
    QVERIFY(
        !view.Show(Record("../" + QDir(elsewhere.path()).dirName() + "/shaft-mid.svg"), dir.path(), error));
    QCOMPARE(error, WouldNotOpen("shaft-mid.svg", "No such file or directory"));
    // The counterpart: once a file of that name lies in the folder, the very same absolute path
    // opens.
    SectionViewWrite(dir.filePath("shaft-mid.svg"), kRingWithHole);
    QVERIFY(view.Show(Record(elsewhere.filePath("shaft-mid.svg")), dir.path(), error));
  }

  void CaptionAndScaleLineSpeakOfTheRecord() {
    QTemporaryDir dir;
    // No view box: the outline's own bounds give the frame.
    SectionViewWrite(dir.filePath("shaft-mid.svg"), "<svg><path d=\"M 0 0 L 100 0 L 100 50 L 0 50 Z\"/></svg>");
    // Each change picks another wording in the caption: a null area becomes "no area: the cut did
    // not close", a single loop drops the plural, and the boundary flag adds the last clause.
    QJsonObject record = Record("shaft-mid.svg");
    record["areaMm2"] = QJsonValue::Null;
    record["loops"] = QJsonArray{QJsonObject{}};
    record["onTheBoundary"] = true;
    SectionView view(nullptr);
    view.resize(320, 240);
    QString error;
    QVERIFY(view.Show(record, dir.path(), error));
    QImage image(view.size(), QImage::Format_RGB32);
    view.render(&image);
    const SectionFit fit = FitSection(100, 50, 320, 240 - view.InfoRoom());
    const QPoint inside = (fit.origin + QPointF(50, 25) * fit.scale).toPoint();
    QCOMPARE(image.pixelColor(inside), QColor(64, 87, 111));
    // The offset is in pixels here and is not multiplied by the scale: two pixels left of the
    // outline's edge must already be background, so the frame begins exactly where the outline
    // does.
    const QPoint before = (fit.origin + QPointF(-2, 25)).toPoint();
    QCOMPARE(image.pixelColor(before), QColor(26, 26, 26));

    const QString caption =
        "no area: the cut did not close   |   perimeter 36.00 mm   |   1 loop   |   10.00 by 5.00 mm across  "
        " |   the "
        "solid reaches 0.00 to 100.00 mm along the normal   |   the plane lies on the solid's own boundary, "
        "so this "
        "is the outline of a face";
    QCOMPARE(view.Title(),
             QString("shaft-mid  -  shaft.step cut through 0.00, 0.00, 50.00 mm, normal 0.00, 0.00, 1.00"));
    QCOMPARE(view.Caption(), caption);

    // The caption is the record's, not the drawing's: a missing drawing keeps it.
    QJsonObject missing = record;
    missing["svg"] = QJsonObject{{"path", "gone.svg"}};
    QVERIFY(!view.Show(missing, dir.path(), error));
    QCOMPARE(error, WouldNotOpen("gone.svg", "No such file or directory"));
    QCOMPARE(view.Caption(), caption);
    view.SayRefused("Section", "refused");
    QCOMPARE(view.Caption(), QString());

    // Without extentsMm and reachMm their clauses vanish, separators included. The title keeps its
    // fixed words around an empty plane, and "2 loops" still comes from the record although the
    // new drawing has one.
    QJsonObject plain = Record("shaft-mid.svg");
    plain.remove("extentsMm");
    plain.remove("reachMm");
    plain["plane"] = QJsonObject{};
    SectionViewWrite(dir.filePath("shaft-mid.svg"), "<path d=\"M 0 0 L 1 1\"/>");
    QVERIFY(view.Show(plain, dir.path(), error));
    QCOMPARE(view.Title(), QString("shaft-mid  -  shaft.step cut through , normal "));
    QCOMPARE(view.Caption(), QString("area 46.00 mm²   |   perimeter 36.00 mm   |   2 loops"));
  }

  void AViewBoxNotAtTheOriginIsNotTaken() {
    QTemporaryDir dir;
    // The outline fills half of a 20 by 10 view box; without the view box it fills the frame.
    const QByteArray path = "<path d=\"M 0 0 L 10 0 L 10 5 L 0 5 Z\"/>";
    // A box starting at 1, 1 is ignored, and the frame falls back to the outline's 10 by 5 bounds.
    // Both frames are twice as wide as high, so the shape alone could not tell them apart; what
    // differs is how much of the frame is filled.
    for (const auto& [box, filled] : {std::pair<QByteArray, bool>{"viewBox=\"0 0 20 10\"", false},
                                      std::pair<QByteArray, bool>{"viewBox=\"1 1 20 10\"", true}}) {
      SectionViewWrite(dir.filePath("shaft-mid.svg"), "<svg " + box + ">" + path + "</svg>");
      SectionView view(nullptr);
      view.resize(640, 480);
      QString error;
      QVERIFY(view.Show(Record("shaft-mid.svg"), dir.path(), error));
      QImage image(view.size(), QImage::Format_RGB32);
      view.render(&image);
      const double width = filled ? 10 : 20;
      const SectionFit fit = FitSection(width, width / 2, 640, 480 - view.InfoRoom());
      // Three quarters across and a quarter down. In the 20 wide frame that is (15, 2.5), beyond
      // the outline's right edge at 10; in the 10 wide frame it is (7.5, 1.25), inside it.
      const QPoint threeQuarters = (fit.origin + QPointF(width * 0.75, width / 8) * fit.scale).toPoint();
      QCOMPARE(image.pixelColor(threeQuarters), filled ? QColor(64, 87, 111) : QColor(26, 26, 26));
    }
  }
};

KESK_TEST(SectionViewTest)
#include "SectionViewTest.moc"
