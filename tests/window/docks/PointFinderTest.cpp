/*
 * Checks how FindViewportPoint turns a kind name and a JSON array into one question to a
 * ViewportPoints, with no viewport involved. The rows of Arguments_data hold the JSON as text;
 * Arguments parses it, passes it to the finder with a fresh Recorder, and compares the result, the
 * question the Recorder noted and the reason given. An empty asked column therefore means the
 * arguments were refused before the source was reached. The last case fixes the list of kinds and
 * its order.
 */
#include "KeskTest.h"

#include "window/docks/PointFinder.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QtTest>

namespace {

// Notes what it was asked and answers with a pixel made from it; the ground behind
// the eye is any point with z below -100.
class Recorder : public ViewportPoints {
 public:
  // Mutable because the overrides that write it are const. It stays empty until one of them runs,
  // which is what the rows for refused arguments compare against.
  mutable QString asked;
  bool Pole(int row, int column, QPointF& pixel, QString&) const override {
    asked = QStringLiteral("pole %1 %2").arg(row).arg(column);
    pixel = QPointF(row, column);
    return true;
  }
  // The axis is noted as its enum number, so the rows expecting 1 for "X" and 3 for "z" also
  // depend on the order of GizmoAxis.
  bool PoleAxis(GizmoAxis axis, double pixels, QPointF& pixel, QString&) const override {
    asked = QStringLiteral("pole-axis %1 %2").arg(int(axis)).arg(pixels);
    pixel = QPointF(int(axis), pixels);
    return true;
  }
  bool Glyph(const QString& kind, int id, QPointF& pixel, QString&) const override {
    asked = QStringLiteral("glyph %1 %2").arg(kind).arg(id);
    pixel = QPointF(id, 0);
    return true;
  }
  bool Sketch(double u, double v, QPointF& pixel, QString&) const override {
    asked = QStringLiteral("sketch %1 %2").arg(u).arg(v);
    pixel = QPointF(u, v);
    return true;
  }
  // The one answer here that can be false. It has no reason parameter, so the words about the eye
  // have to come from the finder. The question is noted before the refusal, and z of exactly -100
  // still has a pixel.
  bool Ground(const Vec3& point, QPointF& pixel) const override {
    asked = QStringLiteral("ground %1 %2 %3").arg(point.x).arg(point.y).arg(point.z);
    pixel = QPointF(point.x, point.y);
    return point.z >= -100;
  }
};

// Reasons are compared whole, so the two blanks after "needs" in these texts count.
const char kPoleNeeds[] = "needs  a control point as [row, column] of the current surface's net";
const char kAxisNeeds[] = "needs  a handle point as [\"x\", \"y\" or \"z\", pixels along the arrow]";
const char kGlyphNeeds[] = "needs  a mark as [kind, entity id], such as [\"Horizontal\", 3]";
const char kSketchNeeds[] = "needs  a sketch point as [u, v] in millimetres";
const char kGroundNeeds[] = "needs  a ground point as [x, y] in millimetres";

}  // namespace

class PointFinderTest : public QObject {
  Q_OBJECT

 private slots:
  void Arguments_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("args");
    QTest::addColumn<bool>("found");
    QTest::addColumn<QString>("asked");
    QTest::addColumn<QString>("reason");
    QTest::newRow("pole") << "pole" << "[2, 3]" << true << "pole 2 3" << "";
    QTest::newRow("pole with one entry") << "pole" << "[2]" << false << "" << kPoleNeeds;
    QTest::newRow("pole-axis capital X") << "pole-axis" << "[\"X\", 40]" << true << "pole-axis 1 40" << "";
    QTest::newRow("pole-axis z") << "pole-axis" << "[\"z\", -5.5]" << true << "pole-axis 3 -5.5" << "";
    QTest::newRow("pole-axis w") << "pole-axis" << "[\"w\", 40]" << false << "" << kAxisNeeds;
    QTest::newRow("pole-axis one entry") << "pole-axis" << "[\"x\"]" << false << "" << kAxisNeeds;
    QTest::newRow("glyph") << "glyph" << "[\"Horizontal\", 3]" << true << "glyph Horizontal 3" << "";
    QTest::newRow("glyph with a string id") << "glyph" << "[\"Horizontal\", \"3\"]" << false << "" << kGlyphNeeds;
    QTest::newRow("glyph with a number kind") << "glyph" << "[1, 3]" << false << "" << kGlyphNeeds;
    QTest::newRow("sketch") << "sketch" << "[10, -4]" << true << "sketch 10 -4" << "";
    QTest::newRow("sketch with three") << "sketch" << "[10, -4, 1]" << false << "" << kSketchNeeds;
    // Two entries leave z at 0, and a third one sets it.
    QTest::newRow("ground two, z 0") << "ground" << "[5, 6]" << true << "ground 5 6 0" << "";
    QTest::newRow("ground three") << "ground" << "[5, 6, 7]" << true << "ground 5 6 7" << "";
    QTest::newRow("ground four") << "ground" << "[5, 6, 7, 8]" << false << "" << kGroundNeeds;
    QTest::newRow("ground one") << "ground" << "[5]" << false << "" << kGroundNeeds;
    // A kind the finder does not list is taken as a ground point, not refused.
    QTest::newRow("another name is the ground") << "floor" << "[1, 2]" << true << "ground 1 2 0" << "";
    // Here asked is filled although found is false: the arguments were good and the source itself
    // said no.
    QTest::newRow("behind the eye") << "ground" << "[1, 2, -500]" << false << "ground 1 2 -500"
                                    << "that ground point is behind the eye, so no pixel shows it";
  }

  void Arguments() {
    QFETCH(QString, kind);
    QFETCH(QString, args);
    QFETCH(bool, found);
    QFETCH(QString, asked);
    QFETCH(QString, reason);
    Recorder source;
    QPointF pixel(-1, -1);
    QString why;
    // Text that does not parse gives an empty array, so a mistyped row would be tested as one
    // without arguments.
    const QJsonArray array = QJsonDocument::fromJson(args.toUtf8()).array();
    QCOMPARE(FindViewportPoint(source, kind, array, pixel, why), found);
    QCOMPARE(source.asked, asked);
    QCOMPARE(why, reason);
  }

  void KindsInTheirOrder() {
    QCOMPARE(ViewportPointKinds(), (QStringList{"sketch", "ground", "glyph", "pole", "pole-axis"}));
  }
};

KESK_TEST(PointFinderTest)
#include "PointFinderTest.moc"
