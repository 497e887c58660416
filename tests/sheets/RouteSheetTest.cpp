/*
 * Checks the page a RouteSheet draws from a harness record: its lines in order, the tooltip and
 * ink of single rows, and what keyboard focus reports. The path is the same throughout: Loom()
 * parses the JSON above the helpers, With and Without change a member or two, ReadRoute turns the
 * result into a CadRouteRecord, and Show draws it. WhatItSays then gives the page back as
 * newline-separated text, while CellsOf and findChild reach rows by object name. The table-driven
 * tests pair a _data function with a body of the same name, so a new case is normally just one
 * more row.
 */
#include "KeskTest.h"
#include "SheetsTestKit.h"

#include "../records/RecordTestKit.h"
#include "common/Figures.h"
#include "records/RouteRecord.h"
#include "sheets/RouteSheet.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QTest>

using RecordTestKit::With;
using RecordTestKit::Without;
using SheetsTestKit::CellsOf;

namespace {

// A loom of a filleted wire and a coil, one pair with the kernel's closest approach,
// the closest pair, and members no row draws at the top, in a route and in a pair.
const char* const kLoom = R"({
  "name": "loom",
  "engine": "kernel 7.8",
  "specSha256": "r0u7e",
  "recordedAt": "2026-12-17T11:00:00Z",
  "step": {"path": "loom.step", "sha256": "5te9"},
  "stepStampFlattened": true,
  "totalLengthMm": 395.707963,
  "totalPolylineLengthMm": 400,
  "minClearanceMm": 3,
  "paths": [
    {"name": "red", "kind": "wire", "diameterMm": 2, "minBendRadiusMm": 10, "minBendRatio": 5,
     "polylineLengthMm": 200, "routedLengthMm": 195.707963, "cornerSavingMm": 4.292037,
     "turns": [{"index": 1, "atMm": [100, 0, 0], "turnDeg": 90, "radiusMm": 10, "arcLengthMm": 15.707963,
                "tangentMm": 10}],
     "kernelLengthMm": 195.707963, "lengthAgreementMm": 0.0000001, "solids": 1, "closed": true,
     "volumeMm3": 614.83, "sweptVolumeMm3": 614.83, "areaMm2": 1229.7, "arcOffPolylineMm": 1.2},
    {"name": "coil", "kind": "helix", "diameterMm": 1, "minBendRadiusMm": 4, "routedLengthMm": 200,
     "turns": [{"index": 0, "turnDeg": 360, "radiusMm": 5, "arcLengthMm": 31.4, "tangentMm": 0}],
     "kernelLengthMm": 200.5, "lengthAgreementMm": 0.5}
  ],
  "pairs": [
    {"a": "red", "b": "coil", "kernelDistanceMm": 4.5, "atAMm": [0, 0, 0], "sumOfRadiiMm": 1.5, "gapMm": 3,
     "polylineDistanceMm": 4.4, "overlapMm": 0}
  ],
  "closestPair": {"a": "red", "b": "coil", "kernelDistanceMm": 4.5, "sumOfRadiiMm": 1.5, "gapMm": 3},
  "askedFor": ["two wires", "3 mm apart"],
  "mismatches": []
})";

// The numbers hang together, so change them together. The corner at radius 10 replaces two 10 mm
// tangents by an arc of 10 * pi / 2 = 15.707963, which saves 20 - 15.707963 = 4.292037 and turns
// 200 drawn into 195.707963 cut. Adding the coil's 200 gives the total of 395.707963. The gap of 3
// is 4.5 between centres less the radii 1 + 0.5.
QJsonObject Loom() {
  return QJsonDocument::fromJson(kLoom).object();
}

// Aborts the whole run when the reader refuses the JSON, because a value-returning helper cannot
// use QVERIFY, which leaves its function by a plain return. It also means that these tests cover
// records the reader accepts; a case with a malformed record does not belong here.
CadRouteRecord ReadRoute(const QJsonObject& json) {
  CadRouteRecord record;
  QString why;
  if (!ReadCadRouteRecord(json, record, why)) qFatal("refused: %s", qPrintable(why));
  return record;
}

// Gives the lines strictly between two others, both matched as complete lines. The search for the
// second starts after the first, so an earlier line with the same text cannot end the block. With
// "Method" at index 10 and "Route red" at 13, mid(11, 2) returns the two mismatch lines. If either
// is absent the result is a single placeholder, which fails the comparison and says why, where an
// empty list could pass for an empty block.
QStringList RouteLinesBetween(const QString& said, const QString& from, const QString& to) {
  const QStringList lines = said.split('\n');
  const int a = int(lines.indexOf(from));
  const int b = int(lines.indexOf(to, a + 1));
  return a < 0 || b < 0 ? QStringList{QStringLiteral("(headings missing)")} : lines.mid(a + 1, b - a - 1);
}

}  // namespace

// Qt Test runs the private slots as tests in the order of declaration. A slot ending in _data is
// not a test itself; it fills the table for the slot that shares the rest of its name.
class RouteSheetTest : public QObject {
  Q_OBJECT

 private slots:
  // Runs before each test function and each data row. It puts a default Setting back through the
  // reference Now() returns, so the figures expected as text below do not depend on what ran
  // earlier.
  void init() { Figures::Now() = Figures::Setting(); }

  void SaysTheWholeRecordInOrder() {
    RouteSheet sheet(nullptr);
    sheet.Show(ReadRoute(Loom()));
    // The complete page, so an added, lost or moved row fails here first. The coil shows the gaps:
    // members it lacks become "-" and their rows stay. An agreement of 0.0000001 reads "< 1e-6
    // mm", while 0.5 is written with six decimals. The last line names members that no row draws,
    // with "route." or "pair." before nested ones, in alphabetical order and not in that of the
    // record.
    const QStringList expected{
        "Harness",
        "name  loom",
        "engine  kernel 7.8",
        "Definition checksum  r0u7e   saved 2026-12-17T11:00:00Z",
        "part  loom.step",
        "export stamp  flattened",
        "routes  2 routes",
        "Length",
        "cut length  395.707963 mm",
        "drawn length  400 mm",
        "Method",
        "mismatches  No problems",
        "Route red",
        "kind  wire",
        "diameter  2 mm",
        "minimum bend radius  10 mm",
        "drawn length  200 mm",
        "cut length  195.707963 mm   (4.292037 mm shorter than drawn)",
        "kernel length  195.707963 mm   agrees to < 1e-6 mm of the arithmetic above",
        "turn 1  10 mm   90 deg at 100, 0, 0 mm, arc 15.707963 mm, tangent 10 mm",
        "swept solid  1 solid, closed, volume 614.83 mm³",
        "volume by Pappus  614.83 mm³",
        "swept surface area  1229.7 mm²",
        "Route coil",
        "kind  helix",
        "diameter  1 mm",
        "minimum bend radius  4 mm",
        "drawn length  -",
        "cut length  200 mm   (a closed form over the coil's turns and pitch)",
        "kernel length  200.5 mm   agrees to 0.500000 mm of the arithmetic above",
        "coil bend radius  5 mm   360 deg of coil at -",
        "swept solid  -, -, volume -",
        "volume by Pappus  -",
        "swept surface area  -",
        "Clearance",
        "Pair red / coil",
        "gap  3 mm",
        "closest approach  0, 0, 0 mm to -",
        "polyline bracket (check only)  -",
        "closest pair  red and coil",
        "Asked for",
        "asked for  two wires",
        "3 mm apart",
        "Not shown on this page",
        "Not Shown  minClearanceMm, pair.overlapMm, pair.polylineDistanceMm, route.arcOffPolylineMm",
    };
    QCOMPARE(sheet.WhatItSays().split('\n'), expected);
    QCOMPARE(sheet.findChild<QWidget*>("RouteMismatches")->toolTip(),
             QString("every length agrees with the kernel and no two routes share space"));

    // It keeps nothing between two calls: the same record draws the same page.
    const QString said = sheet.WhatItSays();
    sheet.Show(ReadRoute(Loom()));
    QCOMPARE(sheet.WhatItSays(), said);
  }

  void AnEmptyHarnessKeepsItsSections() {
    // The arrays stay in the record but are empty, which is not the same as leaving them out.
    // Emptying them also removes the nested members that no row draws, so dropping minClearanceMm
    // as well is what brings the last section down to "nothing".
    QJsonObject json = With(With(Loom(), "paths", QJsonArray()), "pairs", QJsonArray());
    json = With(Without(Without(json, "totalPolylineLengthMm"), "minClearanceMm"), "askedFor", QJsonArray());
    RouteSheet sheet(nullptr);
    sheet.Show(ReadRoute(json));
    const QStringList expected{
        "Harness",
        "name  loom",
        "engine  kernel 7.8",
        "Definition checksum  r0u7e   saved 2026-12-17T11:00:00Z",
        "part  loom.step",
        "export stamp  flattened",
        "routes  0 routes",
        "Length",
        "cut length  395.707963 mm",
        "drawn length  -",
        "Method",
        "mismatches  No problems",
        "Clearance",
        // The record's closest pair is not drawn without pairs.
        "pairs  -",
        "Asked for",
        "Requested  nothing",
        "Not shown on this page",
        "Not Shown  nothing",
    };
    QCOMPARE(sheet.WhatItSays().split('\n'), expected);
    QCOMPARE(sheet.findChild<QWidget*>("RouteMismatches")->toolTip(),
             QString("the length agrees with the kernel; one route, so no pair was measured"));
    // Cell 0 is the row's label and cell 1 its value; a value of "-" is drawn in the dim ink.
    QCOMPARE(CellsOf(sheet, "RouteClearance")[1]->styleSheet(), SheetRows::Ink(kInkDim));
  }

  // The from and to columns must be whole lines of the drawn page, and rows is what stands between
  // them. A change to the wording of a neighbouring row therefore breaks these cases too, as
  // "headings missing".
  void SectionsFollowTheRecord_data() {
    QTest::addColumn<QJsonObject>("json");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QStringList>("rows");
    // This is how the coil's turn reads when the route is not taken for a coil: an ordinary turn
    // with its index, arc and tangent, instead of "coil bend radius". The next two cases share it,
    // because kind has to equal "helix" exactly, with neither spaces trimmed nor case ignored.
    const QString turn = "turn 0  5 mm   360 deg at -, arc 31.4 mm, tangent 0 mm";
    QTest::newRow("helix with a trailing space is no coil")
        << With(Loom(), "paths[1].kind", "helix ")
        << "kernel length  200.5 mm   agrees to 0.500000 mm of the "
           "arithmetic above"
        << "swept solid  -, -, volume -" << QStringList{turn};
    QTest::newRow("Helix in capitals is no coil") << With(Loom(), "paths[1].kind", "Helix")
                                                  << "kernel length  200.5 mm   agrees to 0.500000 mm of the "
                                                     "arithmetic above"
                                                  << "swept solid  -, -, volume -" << QStringList{turn};
    QTest::newRow("a route without turns")
        << With(Loom(), "paths[0].turns", QJsonArray())
        << "kernel length  195.707963 mm   agrees to < 1e-6 mm of the arithmetic above"
        << "swept solid  1 solid, closed, volume 614.83 mm³" << QStringList{"turns  none"};
    // The note in brackets follows the presence of cornerSavingMm and not the kind: red is still a
    // wire here, yet without that member it gets the closed-form wording.
    QTest::newRow("no corner saving")
        << Without(Loom(), "paths[0].cornerSavingMm") << "drawn length  200 mm"
        << "kernel length  195.707963 mm   agrees to < 1e-6 mm of the arithmetic above"
        << QStringList{"cut length  195.707963 mm   (a closed form over the coil's turns and pitch)"};
    // The unit belongs to the point, so a missing first point leaves a bare "-" before "to". The
    // base record covers the opposite case, with the second point missing.
    QTest::newRow("only the second point")
        << With(Without(Loom(), "pairs[0].atAMm"), "pairs[0].atBMm", QJsonArray{1, 2, 3.5}) << "gap  3 mm"
        << "polyline bracket (check only)  -" << QStringList{"closest approach  - to 1, 2, 3.5 mm"};
    // Both bounds are needed for a range, and a negative lower bound is printed as it stands. With
    // just one of them the row falls back to "-", which "one bound only" below checks.
    QTest::newRow("both bounds") << With(With(Loom(), "pairs[0].lowerBoundMm", -0.857864),
                                         "pairs[0].upperBoundMm", 13.284271)
                                 << "closest approach  0, 0, 0 mm to -"
                                 << "closest pair  red and coil"
                                 << QStringList{
                                        "polyline bracket (check only)  -0.857864 mm to 13.284271 mm"};
    // Just the first sentence carries the row's label; the ones after it continue on lines of
    // their own, as the "Asked for" entries do.
    QTest::newRow("mismatch sentences")
        << With(Loom(), "mismatches", QJsonArray{"coil too tight", "red longer"}) << "Method"
        << "Route red" << QStringList{"mismatches  coil too tight", "red longer"};
    // Setting a QJsonObject member to Undefined removes it, so the outer With does the work of a
    // Without here.
    QTest::newRow("minimum clearance alone unshown")
        << With(Without(Without(Loom(), "paths[0].arcOffPolylineMm"), "pairs[0].overlapMm"),
                "pairs[0].polylineDistanceMm", QJsonValue(QJsonValue::Undefined))
        << "Not shown on this page"
        << "(end)" << QStringList{"Not Shown  minClearanceMm"};
  }
  void SectionsFollowTheRecord() {
    QFETCH(QJsonObject, json);
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QStringList, rows);
    RouteSheet sheet(nullptr);
    sheet.Show(ReadRoute(json));
    // The last section has no heading after it, so a closing line is added to give the search
    // something to stop at. The case "minimum clearance alone unshown" names it as its to column.
    QCOMPARE(RouteLinesBetween(sheet.WhatItSays() + "\n(end)", from, to), rows);
  }

  // A row's value, reason and ink follow what the record carries.
  void RowsExplainThemselves_data() {
    // The row column is the object name of a row's widget, made of the row's kind, then the
    // route's name or the pair's two names, then the turn's index, as in RouteTurn_coil_0 or
    // RouteGap_red_coil. Renaming a route in the loom therefore changes these names. The reason is
    // the row's tooltip, often a shared WHY_ text with a sentence added that fits the record.
    QTest::addColumn<QJsonObject>("json");
    QTest::addColumn<QString>("row");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QColor>("ink");
    QTest::newRow("drawn total") << Loom() << "RouteDrawnLength"
                                 << "400 mm" << RouteSheet::WHY_LENGTH << kInkValue;
    QTest::newRow("no drawn total") << Without(Loom(), "totalPolylineLengthMm") << "RouteDrawnLength"
                                    << "-"
                                    << RouteSheet::WHY_LENGTH +
                                           " at least one route in this harness is a coil with no polyline, "
                                           "so there is no combined drawn length"
                                    << kInkDim;
    QTest::newRow("a coil's drawn length")
        << Loom() << "RouteDrawn_coil"
        << "-" << RouteSheet::WHY_LENGTH + " a coil was never drawn as a polyline" << kInkDim;
    // A record with minBendRatio has the limit explained as a ratio: 5 times the 2 mm wire gives
    // the 10 mm shown. The coil carries no ratio, so the next case gets "as a length outright".
    QTest::newRow("bend as a ratio") << Loom() << "RouteBend_red"
                                     << "10 mm"
                                     << RouteSheet::WHY_BEND + " stated as 5 x the wire's own diameter"
                                     << kInkValue;
    QTest::newRow("bend as a length")
        << Loom() << "RouteBend_coil"
        << "4 mm" << RouteSheet::WHY_BEND + " stated as a length outright" << kInkValue;
    QTest::newRow("coil turn") << Loom() << "RouteTurn_coil_0"
                               << "5 mm   360 deg of coil at -"
                               << "A helix of radius r and pitch p has a radius of curvature of (r^2 + c^2) "
                                  "/ r with c = p / 2 pi, which "
                                  "is larger than r: a coil wound at the wire's minimum bend radius is not "
                                  "at its minimum bend radius. " +
                                      RouteSheet::WHY_BEND
                               << kInkValue;
    QTest::newRow("one bound only") << With(Loom(), "pairs[0].upperBoundMm", 13.284271)
                                    << "RouteBracket_red_coil"
                                    << "-"
                                    << RouteSheet::WHY_BRACKET +
                                           " a coil has no polyline to bracket it against"
                                    << kInkDim;
    QTest::newRow("gap") << Loom() << "RouteGap_red_coil"
                         << "3 mm"
                         << "kernel distance 4.5 mm minus the sum of the two radii 1.5 mm" << kInkValue;
    QTest::newRow("closest pair") << Loom() << "RouteClosestPair"
                                  << "red and coil"
                                  << "3 mm of gap, 4.5 mm centre to centre" << kInkSoft;
    QTest::newRow("step file") << Loom() << "RoutePart"
                               << "loom.step"
                               << "Checksum 5te9" << kInkValue;
    // The ink here is dim although the row has a figure, so dim ink alone does not mean that a
    // value is missing.
    QTest::newRow("area") << Loom() << "RouteArea_red"
                          << "1229.7 mm²"
                          << "the outer surface of the swept solid, read off the same pipe shell" << kInkDim;
  }
  void RowsExplainThemselves() {
    QFETCH(QJsonObject, json);
    QFETCH(QString, row);
    QFETCH(QString, value);
    QFETCH(QString, reason);
    QFETCH(QColor, ink);
    RouteSheet sheet(nullptr);
    sheet.Show(ReadRoute(json));
    const QList<QLabel*> cells = CellsOf(sheet, row);
    // This has to come before the indexing below: QCOMPARE leaves the test on a mismatch, so a row
    // that was not found fails here instead of reading past the end of the list.
    QCOMPARE(cells.size(), 2);
    QCOMPARE(cells[1]->text(), value);
    QCOMPARE(cells[1]->styleSheet(), SheetRows::Ink(ink));
    QCOMPARE(sheet.findChild<QWidget*>(row)->toolTip(), reason);
  }

  void FocusAndRefusal() {
    RouteSheet sheet(nullptr);
    sheet.resize(700, 500);
    sheet.Show(ReadRoute(Loom()));
    sheet.show();
    // Keyboard focus goes to a widget only in an active window, so the sheet is shown and waited
    // for before FocusControl is called.
    QVERIFY(QTest::qWaitForWindowActive(&sheet));
    QString said;
    // FocusControl answers through said in both outcomes: the row's explanation when focus lands,
    // or a sentence naming the row it could not find. That is why said also serves as the failure
    // message.
    QVERIFY2(sheet.FocusControl("RouteKernel_coil", said), qPrintable(said));
    QCOMPARE(said, RouteSheet::WHY_KERNEL_LENGTH);
    QCOMPARE(sheet.InfoLine(), RouteSheet::WHY_KERNEL_LENGTH);
    QVERIFY(!sheet.FocusControl("RouteKernel_blue", said));
    QCOMPARE(said, QString("there is no row called RouteKernel_blue on the route sheet"));

    // A refusal takes the place of the whole page. The row that had focus goes with it, so the
    // info line is blank until another row is focused.
    sheet.SayRefused("Opening route results", "loom.cadroute.json is not JSON");
    QCOMPARE(sheet.WhatItSays(), QString("Opening route results\nrefused  loom.cadroute.json is not JSON"));
    QCOMPARE(sheet.InfoLine(), QString());
    // New rows are shown by the event loop.
    QTRY_VERIFY2(sheet.FocusControl("RouteRefused", said), qPrintable(said));
    QCOMPARE(said, QString("Solver message."));
  }
};

// The include below brings in what moc generates for the class. It is needed because a Q_OBJECT
// class is declared in a source file here, and it has to come after the class definition.
KESK_TEST(RouteSheetTest)
#include "RouteSheetTest.moc"
