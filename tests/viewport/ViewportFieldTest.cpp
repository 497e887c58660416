/*
 * Exercises ViewportWidget through small hand-built meshes and checks the figures and texts it
 * answers with. Column, Square and Displaced build the FieldRecord inputs; a test then shows one
 * with ShowField, optionally sets a deformation or starts an animation, and reads back the record,
 * the drawn mesh, the legend and the signals. The widget carries state from call to call, so the
 * order of steps inside a test is part of what it checks. The functions ending in _data supply the
 * rows that the test of the same name fetches by column name.
 */
#include "KeskTest.h"
#include "UnitsBack.h"

#include "common/FieldRecord.h"
#include "viewport/ViewportWidget.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTest>

#include <cmath>

namespace {

// Derives min, max and mean from the values, so a test can't state a range that disagrees with its
// data. The list must not be empty: the code dereferences the smallest and largest elements and
// divides by the count. An empty case name leaves hasCase false.
FieldColumn Column(const QString& name, const QString& unit, const QList<double>& values, const QString& caseName = {}) {
  FieldColumn c;
  c.name = name;
  c.unit = unit;
  c.values = values;
  c.hasCase = !caseName.isEmpty();
  c.caseName = caseName;
  c.min = *std::min_element(values.begin(), values.end());
  c.max = *std::max_element(values.begin(), values.end());
  double sum = 0;
  for (double v : values) sum += v;
  c.mean = sum / double(values.size());
  return c;
}

// A 60 by 80 mm square (a 100 mm diagonal) of four nodes and two triangles.
FieldRecord Square() {
  FieldRecord r;
  // Coordinates lie flat, three per node, so node 2 is (60, 80, 0).
  r.vertices = {0, 0, 0, 60, 0, 0, 60, 80, 0, 0, 80, 0};
  // Both triangles run counter-clockwise seen from +z, which gives them the normal (0, 0, 1) that
  // later checks expect.
  r.triangles = {0, 1, 2, 0, 2, 3};
  r.columns << Column("vonMisesMPa", "MPa", {1, 2, 3, 4});
  r.read = true;
  return r;
}

// The square with displacement columns whose largest move is largestMm (at node 1).
FieldRecord Displaced(double largestMm, const QString& caseName = {}) {
  // Starts from the square's mesh but replaces its columns, so that the stress and the three
  // displacement components carry the same case name.
  FieldRecord r = Square();
  r.columns.clear();
  r.columns << Column("vonMisesMPa", "MPa", {1, 2, 3, 4}, caseName)
            << Column("displacementXMm", "mm", {0, largestMm, 0, 0}, caseName)
            << Column("displacementYMm", "mm", {0, 0, 0, 0}, caseName)
            << Column("displacementZMm", "mm", {0, 0, 0, 0}, caseName);
  return r;
}

}  // namespace

// The study field as the viewport takes it in, deforms it, animates it and says it.
class ViewportFieldTest : public QObject {
  Q_OBJECT

 private slots:
  // The upper bound is tested at 3 because the test adds two columns to the square's one, leaving
  // 0 to 2 valid. The double spaces in the reasons are part of the compared text.
  void refusalsLeaveTheViewAsItWas_data() {
    QTest::addColumn<bool>("read");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("reason");
    QTest::newRow("not read whole") << false << 0 << "field  unread";
    QTest::newRow("below the first column") << true << -1 << "column  -1  fields  3";
    QTest::newRow("past the last column") << true << 3 << "column  3  fields  3";
  }

  // A refused ShowField must change nothing: the column and the one-column record of the earlier
  // field are checked after the refusal. The same record is then accepted once its read flag is
  // true, which shows that the refusal leaves no lasting state behind.
  void refusalsLeaveTheViewAsItWas() {
    QFETCH(bool, read);
    QFETCH(int, column);
    QFETCH(QString, reason);
    ViewportWidget view;
    FieldRecord shown = Square();
    QString why;
    QVERIFY(view.ShowField(shown, 0, why));
    FieldRecord other = Square();
    other.columns << Column("a", "", {1, 1, 1, 1}) << Column("b", "", {2, 2, 2, 2});
    other.read = read;
    QVERIFY(!view.ShowField(other, column, why));
    QCOMPARE(why, reason);
    QCOMPARE(view.column, 0);
    QCOMPARE(view.record.columns.size(), 1);
    other.read = true;
    QVERIFY(view.ShowField(other, 2, why));
    QCOMPARE(view.FieldShown()->name, QString("b"));
  }

  void restMeshKeepsTriangleOrderAndFlatNormals() {
    ViewportWidget view;
    FieldRecord r = Square();
    // A third triangle in a line (degenerate) and a fourth too small to have a direction.
    r.vertices << 0 << 0 << 0 << 1e-5f << 0 << 0 << 0 << 1e-5f << 0;
    // Triangle 0, 1, 1 repeats a node and so has no area. Triangle 4, 5, 6 has legs of 1e-5 mm, so
    // its cross product is only about 1e-10 long.
    r.triangles << 0 << 1 << 1 << 4 << 5 << 6;
    // Three nodes were added, so the column needs three more values to keep one per node.
    r.columns[0].values << 5 << 6 << 7;
    QString why;
    QVERIFY(view.ShowField(r, 0, why));
    // Corners are not shared between triangles: 4 triangles give 4 * 3 = 12 vertices, and
    // drawnNodes maps each one back to its node.
    QCOMPARE(view.rest.vertices.size(), size_t(12));
    QCOMPARE(view.drawnNodes, (QList<int>{0, 1, 2, 0, 2, 3, 0, 1, 1, 4, 5, 6}));
    QCOMPARE(view.rest.vertices[0].normal, (Vec3{0, 0, 1}));
    // Vertex 6 opens the third triangle and vertex 9 the fourth. The two bad triangles end
    // differently: the one without area is given (0, 0, 1), while the tiny one keeps a zero
    // normal.
    QCOMPARE(view.rest.vertices[6].normal, (Vec3{0, 0, 1}));
    QCOMPARE(view.rest.vertices[9].normal, (Vec3{0, 0, 0}));
    QCOMPARE(view.rest.boxMax, (Vec3{60, 80, 0}));
    QVERIFY(view.FieldUploadNeeded());
    // The colour buffer holds nine numbers per vertex, none of them NaN.
    const std::vector<float> floats = view.FieldVertices();
    QCOMPARE(floats.size(), size_t(12 * 9));
    for (float f : floats) QVERIFY(std::isfinite(f));
  }

  // Uses a field with displacement, so the deformed mesh is built with its own normals and edges.
  // Normalising a zero-length normal would divide by zero and put NaN into the drawn vertices.
  void aZeroNormalSurvivesSmoothing() {
    ViewportWidget view;
    FieldRecord r = Displaced(0.5);
    r.vertices << 0 << 0 << 0 << 1e-5f << 0 << 0 << 0 << 1e-5f << 0;
    r.triangles << 4 << 5 << 6;
    for (FieldColumn& c : r.columns) c.values << 0 << 0 << 0;
    QString why;
    QVERIFY(view.ShowField(r, 0, why));
    QVERIFY(!view.drawnEdges.edges.empty());
    for (const Vertex& v : view.drawn.vertices) {
      QVERIFY(std::isfinite(v.normal.x) && std::isfinite(v.normal.y) && std::isfinite(v.normal.z));
      QVERIFY(std::isfinite(v.position.x));
    }
  }

  // Hiding drops the record and sets the column to -1, but the deformation choice outlives it:
  // choice 1 still gives x 10 when a field is shown again. No node was probed here, so hiding
  // emits no FieldProbed signal.
  void hideKeepsTheScaleChoiceAndSaysTheProbeLeft() {
    ViewportWidget view;
    QSignalSpy probed(&view, &ViewportWidget::FieldProbed);
    QString why;
    QVERIFY(view.ShowField(Displaced(1), 0, why));
    QVERIFY(view.SetDeformation(1, why));
    QCOMPARE(view.scale, 10.0);
    view.HideField();
    QCOMPARE(probed.count(), 0);
    QCOMPARE(view.column, -1);
    QVERIFY(view.record.columns.isEmpty());
    QCOMPARE(view.scaleChoice, 1);
    QVERIFY(view.ShowField(Displaced(1), 0, why));
    QCOMPARE(view.scaleChoice, 1);
    QCOMPARE(view.DeformationSaid(), QString("x 10"));
  }

  // A requested top smaller than 40 is raised to 40, and a larger one is kept as given.
  void legendTopNeverAbove40() {
    ViewportWidget view;
    view.SetLegendTop(10);
    QCOMPARE(view.LegendTop(), 40);
    view.SetLegendTop(72);
    QCOMPARE(view.LegendTop(), 72);
  }

  // The rows fit a largest drawn move of 8 % of the diagonal, rounded to a whole factor and never
  // below 1. With a 100 mm diagonal, 8 / 0.01 = 800 and 8 / 0.3 = 26.7 becomes 27. For 20 mm, 8 /
  // 20 = 0.4 is raised to 1, and a field without movement also gets 1.
  void autoDeformation_data() {
    QTest::addColumn<double>("largest");
    QTest::addColumn<double>("factor");
    QTest::addColumn<QString>("said");
    QTest::newRow("0.01 mm") << 0.01 << 800.0 << "x 800 (auto)";
    QTest::newRow("0.3 mm") << 0.3 << 27.0 << "x 27 (auto)";
    QTest::newRow("20 mm") << 20.0 << 1.0 << "x 1 (auto)";
    QTest::newRow("no move") << 0.0 << 1.0 << "x 1 (auto)";
  }

  void autoDeformation() {
    QFETCH(double, largest);
    QFETCH(double, factor);
    QFETCH(QString, said);
    // The 100 passed here is the square's diagonal, so the direct call and the widget must agree
    // on the factor.
    QCOMPARE(ViewportWidget::AutoDeformation(100, largest), factor);
    ViewportWidget view;
    QString why;
    QVERIFY(view.ShowField(Displaced(largest), 0, why));
    QCOMPARE(view.scale, factor);
    QCOMPARE(view.DeformationSaid(), said);
    // Node 1 stands at (60, 0, 0) and moves along x by the factor times its move.
    QCOMPARE(view.drawn.vertices[1].position.x, float(60 + factor * largest));
    // Compared with a tolerance, because the drawn positions are floats and the factor times the
    // move is a double.
    QVERIFY(std::fabs(view.FieldDrawnLargestMoveMm() - factor * largest) < 1e-4);
  }

  void deformationChoices_data() {
    QTest::addColumn<bool>("displaced");
    QTest::addColumn<int>("choice");
    QTest::addColumn<bool>("taken");
    QTest::addColumn<QString>("answer");
    QTest::newRow("actual") << true << 0 << true << "x 1 (actual)";
    QTest::newRow("x100") << true << 2 << true << "x 100";
    QTest::newRow("four") << true << 4 << false << "Deformation scale must be Actual, x10, x100 or Auto, not 4.";
    QTest::newRow("minus one") << true << -1 << false << "Deformation scale must be Actual, x10, x100 or Auto, not -1.";
    QTest::newRow("no displacement") << false << 1 << false
                                     << "the field file carries no displacement; a deformed shape needs the three "
                                        "components";
  }

  // Checks the refusals in turn: no field shown, no displacement, and a choice out of range. The
  // answer column holds the scale text when the choice is taken and the refusal reason otherwise.
  void deformationChoices() {
    QFETCH(bool, displaced);
    QFETCH(int, choice);
    QFETCH(bool, taken);
    QFETCH(QString, answer);
    ViewportWidget view;
    QString why;
    QVERIFY(!view.SetDeformation(1, why));
    QCOMPARE(why, QString("No result shown."));
    QVERIFY(view.ShowField(displaced ? Displaced(2) : Square(), 0, why));
    QCOMPARE(view.SetDeformation(choice, why), taken);
    QCOMPARE(taken ? view.DeformationSaid() : why, answer);
    if (!displaced) QCOMPARE(view.DeformationSaid(), QString());
  }

  // Steps are ordered by the time read from the case name, not by column position: 0.01 s, 0.1 s
  // and 0.5 s stand at columns 2, 1 and 0. The case "later" holds no time, so it is left out of
  // the steps, and its value 9 stays out of the shared range.
  void transientStepsPlayInTimeOrder() {
    ViewportWidget view;
    FieldRecord r = Square();
    r.columns.clear();
    r.columns << Column("temperatureC", "C", {1, 1, 1, 1}, "0.5 s") << Column("temperatureC", "C", {2, 2, 2, 2}, "0.1 s")
              << Column("temperatureC", "C", {3, 3, 3, 3}, "1e-2 s") << Column("temperatureC", "C", {9, 9, 9, 9}, "later");
    QString why;
    QVERIFY(view.ShowField(r, 0, why));
    QVERIFY(view.StartFieldAnimation(why));
    QCOMPARE(view.FieldAnimationKind(), QString("steps"));
    QCOMPARE(view.FieldAnimationSteps(), (QList<int>{2, 1, 0}));
    QCOMPARE(view.FieldAnimationPeriodSeconds(), 0.75);
    QVERIFY(view.FieldAnimationClockRuns());
    // With the clock held, only the explicit FieldAnimationAt calls below move the animation.
    view.HoldFieldAnimationClock();
    QVERIFY(!view.FieldAnimationClockRuns());
    const struct {
      double t;
      QString caseName;
      double value;
    } frames[] = {{0, "1e-2 s", 3}, {0.4, "0.1 s", 2}, {0.99, "0.5 s", 1}};
    for (const auto& f : frames) {
      view.FieldAnimationAt(f.t);
      QCOMPARE(view.FieldShown()->caseName, f.caseName);
      QCOMPARE(view.FieldValueAt(2), f.value);
      // The scale holds the range of every step.
      QCOMPARE(view.FieldShown()->min, 1.0);
      QCOMPARE(view.FieldShown()->max, 3.0);
    }
    // Starting again while an animation runs must not pile up columns: the record holds its four
    // plus one for the animation, not six. Stopping removes that one and returns to column 0.
    QVERIFY(view.StartFieldAnimation(why));
    QCOMPARE(view.record.columns.size(), 5);
    view.StopFieldAnimation();
    QCOMPARE(view.record.columns.size(), 4);
    QCOMPARE(view.column, 0);
    QCOMPARE(view.FieldAnimationKind(), QString());
  }

  void growAndModeAnimations() {
    ViewportWidget view;
    QString why;
    // A temperature field above 0 without displacement grows from 0 with no deformation.
    FieldRecord warm = Square();
    warm.columns[0] = Column("temperatureC", "C", {20, 40, 60, 80});
    QVERIFY(view.ShowField(warm, 0, why));
    QVERIFY(view.StartFieldAnimation(why));
    QCOMPARE(view.FieldAnimationKind(), QString("grow"));
    QCOMPARE(view.FieldAnimationPeriodSeconds(), 2.0);
    view.FieldAnimationAt(0.5);
    // Half the load shows half of node 3's final 80. The range stays at 0 to 80 throughout, so
    // colours can be compared between frames.
    QCOMPARE(view.FieldValueAt(3), 40.0);
    QCOMPARE(view.FieldShown()->caseName, QString("load 50 %"));
    QCOMPARE(view.FieldShown()->min, 0.0);
    QCOMPARE(view.FieldShown()->max, 80.0);
    QCOMPARE(view.scale, 1.0);

    // A field that goes below 0 without displacement refuses to grow.
    FieldRecord signedField = Square();
    signedField.columns[0] = Column("stress", "MPa", {-1, 2, 3, 4});
    QVERIFY(view.ShowField(signedField, 0, why));
    QVERIFY(!view.StartFieldAnimation(why));
    QCOMPARE(why, QString("No displacement result to animate."));

    // A mode needs its displacement columns; with them it swings both ways below 1.
    FieldRecord bare = Square();
    bare.columns[0].hasCase = true;
    bare.columns[0].caseName = "mode 1";
    QVERIFY(view.ShowField(bare, 0, why));
    QVERIFY(!view.StartFieldAnimation(why));
    QCOMPARE(why, FieldWhyNoComponents());
    QVERIFY(view.ShowField(Displaced(100, "mode 1"), 0, why));
    QVERIFY(view.StartFieldAnimation(why));
    QCOMPARE(view.FieldAnimationKind(), QString("mode"));
    // The mode's scale also brings the largest move to 8 % of the diagonal, 0.08 * 100 / 100 =
    // 0.08, but is not raised to 1 as the automatic factor is.
    QCOMPARE(view.FieldAnimationScale(), 0.08);
    // Three quarters through the period is the full swing to the negative side, so node 1 is drawn
    // at 60 - 8 = 52.
    view.FieldAnimationAt(0.75);
    QCOMPARE(view.FieldShown()->unit, QString("relative"));
    // Node 1's value of 2 is divided by the mode's largest move of 100, and it stays positive on
    // the negative swing.
    QCOMPARE(view.FieldValueAt(1), 2.0 / 100.0);
    QCOMPARE(view.drawn.vertices[1].position.x, float(60 - 0.08 * 100));
    // A case "Mode 1" is not a mode.
    FieldRecord capital = Displaced(1, "Mode 1");
    QVERIFY(view.ShowField(capital, 0, why));
    QVERIFY(view.StartFieldAnimation(why));
    QCOMPARE(view.FieldAnimationKind(), QString("grow"));
  }

  // A growing load draws its share of the full move at the animation's one scale, so the
  // legend names that scale at every load, as the film's caption does.
  void growingLoadSaysOneScale_data() {
    QTest::addColumn<double>("load");
    QTest::newRow("start") << 0.0;
    QTest::newRow("three quarters") << 0.766;
    QTest::newRow("full") << 1.0;
  }
  // Actual scale is chosen first, yet the animation runs at its own 800. At a load of 0.766 node 1
  // moves 800 * 0.01 * 0.766 = 6.128 mm while the text still says x 800.
  void growingLoadSaysOneScale() {
    QFETCH(double, load);
    ViewportWidget view;
    QString why;
    QVERIFY(view.ShowField(Displaced(0.01), 0, why));
    QVERIFY(view.SetDeformation(0, why));
    QVERIFY(view.StartFieldAnimation(why));
    view.HoldFieldAnimationClock();
    QCOMPARE(view.FieldAnimationScale(), 800.0);
    view.FieldAnimationAt(load);
    QCOMPARE(view.DeformationSaid(), QString("x 800 (auto)"));
    // Node 1 moves by its share of the load at that scale.
    QVERIFY(std::fabs(view.FieldDrawnLargestMoveMm() - 800 * 0.01 * load) < 1e-4);
  }

  // Without a field the texts come back empty. A node number past the mesh also gives an empty
  // text and the value 0, not a failure.
  void probeAndMarkerTexts() {
    ViewportWidget view;
    QCOMPARE(view.FieldMarkersSaid(), QString());
    QCOMPARE(view.FieldProbeTextAt(0), QString());
    QCOMPARE(view.FieldLegendSaid(), QStringList());
    FieldRecord r = Square();
    r.columns[0] = Column("vonMisesMPa", "MPa", {5, 1, 9, 1});
    QString why;
    QVERIFY(view.ShowField(r, 0, why));
    // Nodes 1 and 3 share the minimum, and the lower node number is the one named.
    QCOMPARE(view.FieldMarkersSaid(), QString("min 1.000 MPa at node 1, max 9.000 MPa at node 2"));
    QCOMPARE(view.FieldProbeTextAt(2), QString("Von Mises Stress (Nodal)  9.000 MPa  node 2"));
    QCOMPARE(view.FieldProbeTextAt(7), QString());
    QCOMPARE(view.FieldValueAt(7), 0.0);
    QCOMPARE(view.FieldLegendSaid(), FieldLegendLines(r.columns[0]));
  }

  // One figure, one rounding: the figures at the smallest and largest value and the probe
  // write a value as the legend and the Results dock's row of the field write it.
  void markersAndProbeReadAsTheLegend_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<int>("system");
    QTest::addColumn<double>("low");
    QTest::addColumn<double>("high");
    QTest::addColumn<QString>("highSaid");
    const int mm = int(Figures::System::Millimetres);
    const int in = int(Figures::System::Inches);
    QTest::newRow("a factor of safety, three figures") << "factorOfSafety" << "" << mm << 2.0 << 12.345 << "12.3";
    QTest::newRow("psi past four figures") << "vonMisesMPa" << "MPa" << in << 1.0 << 100.0 << "14,500 psi";
    QTest::newRow("a small move in plain decimals")
        << "displacementYMm" << "mm" << in << -0.000447 << 0.001 << "0.00003937 in";
    QTest::newRow("megapascals") << "vonMisesMPa" << "MPa" << mm << 1.0 << 12.345 << "12.35 MPa";
  }
  void markersAndProbeReadAsTheLegend() {
    QFETCH(QString, name);
    QFETCH(QString, unit);
    QFETCH(int, system);
    QFETCH(double, low);
    QFETCH(double, high);
    // A named object lives until the function returns, so it spans every text read below, even
    // when a check returns early.
    const KeskTest::UnitsBack back(Figures::System(system), -1);
    ViewportWidget view;
    FieldRecord r = Square();
    r.columns[0] = Column(name, unit, {low, low, high, low});
    QString why;
    QVERIFY(view.ShowField(r, 0, why));
    const QStringList legend = view.FieldLegendSaid();
    // Legend lines hold a label, a tab and a figure, with max at index 2 and min at index 7.
    // value() returns an empty string past the end, so a shorter legend fails the check instead of
    // reading out of range.
    QVERIFY(legend.value(2).startsWith(QStringLiteral("max\t")) && legend.value(7).startsWith(QStringLiteral("min\t")));
    const QString highShown = legend.value(2).section(u'\t', 1);
    const QString lowShown = legend.value(7).section(u'\t', 1);
    QTEST(highShown, "highSaid");
    QCOMPARE(view.FieldMarkersSaid(),
             QStringLiteral("min %1 at node 0, max %2 at node 2").arg(lowShown, highShown));
    QCOMPARE(view.FieldProbeTextAt(2), QStringLiteral("%1  %2  node 2").arg(FieldDisplayName(name), highShown));
    const QString row = FieldRowText(r.columns[0]);
    // The two spaces after the max figure are matched as well, so a row that wrote more digits or
    // another unit would not pass.
    QVERIFY2(row.contains(QStringLiteral("min %1  max %2  ").arg(lowShown, highShown)), qPrintable(row));
  }

  // FieldProbed is emitted on a change, not on every call. Switching the probe off, leaving the
  // view or hiding the field emits false, -1 and 0 only if a node was being reported before.
  void probeOffSaysOnlyWhenANodeWasProbed() {
    ViewportWidget view;
    // The size is fixed so that (200, 150) is the middle of the view.
    view.resize(400, 300);
    QSignalSpy probed(&view, &ViewportWidget::FieldProbed);
    QString why;
    QVERIFY(view.ShowField(Square(), 0, why));
    view.SetFieldProbe(false);
    QCOMPARE(probed.count(), 0);
    view.SetFieldProbe(true);
    // The field fills the framed view: its middle is on it.
    view.SayFieldUnder(QPointF(200, 150));
    QCOMPARE(probed.count(), 1);
    QVERIFY(probed[0][0].toBool());
    const int node = probed[0][1].toInt();
    QVERIFY(node >= 0);
    QCOMPARE(probed[0][2].toDouble(), view.FieldValueAt(node));
    // The same point again finds the same node, so the count stays at 1.
    view.SayFieldUnder(QPointF(200, 150));
    QCOMPARE(probed.count(), 1);
    // The pointer leaves the view: the probe is off until it comes back over the field.
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&view, &leave);
    QCOMPARE(probed.count(), 2);
    QCOMPARE(probed[1], (QList<QVariant>{false, -1, 0.0}));
    QCoreApplication::sendEvent(&view, &leave);
    QCOMPARE(probed.count(), 2);
    view.SayFieldUnder(QPointF(200, 150));
    QCOMPARE(probed.count(), 3);
    view.HideField();
    QCOMPARE(probed.count(), 4);
    QCOMPARE(probed[3], (QList<QVariant>{false, -1, 0.0}));
  }
};

KESK_TEST(ViewportFieldTest)

#include "ViewportFieldTest.moc"
