/*
 * Drives the assembly sheet from a JSON record to the text, ink, tooltips and buttons it shows.
 * Tests start from one gantry record, changed where a case needs it, pass it through the real
 * reader and hand the result to the sheet with Show. WhatItSays then gives the page as lines of
 * text, and rows are found by object name for their colour and reason. A hidden sheet holds its
 * record undrawn until it is shown or asked for its text, so tests on hidden sheets call
 * WhatItSays before they look up a row.
 */
#include "KeskTest.h"
#include "SheetsTestKit.h"

#include "../records/RecordTestKit.h"
#include "common/Figures.h"
#include "records/AssemblyRecord.h"
#include "sheets/AssemblySheet.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QPushButton>
#include <QTest>

using RecordTestKit::With;
using SheetsTestKit::CellsOf;

namespace {

// A gantry of two parts, a met slider and an unmet distance joint between faces, one
// clear reach sweep, a measured export without a box, and one unread member at the
// top, in a part and in a joint.
const char* const kGantry = R"({
  "name": "gantry",
  "engine": "kernel 7.8",
  "specSha256": "5pec",
  "recordedAt": "2026-12-17T10:00:00Z",
  "step": {"path": "gantry.step", "sha256": "57e9"},
  "document": {"path": "gantry.FCStd", "sha256": "d0c"},
  "stepStampFlattened": true,
  "documentByteStable": false,
  "zeta": 1,
  "parts": [
    {"name": "base", "kind": "part", "path": "parts/base.step", "sha256": "b45e", "builtHere": true,
     "askedAtMm": [0, 0, 0], "atMm": [0, 0, 0], "turnedDeg": 0, "grounded": true, "connected": false,
     "solids": 1, "volumeMm3": 1200, "colour": "red"},
    {"name": "carriage", "kind": "part", "path": "parts/carriage.step", "sha256": "ca7",
     "askedAtMm": [0, 0, 10], "askedRotateDeg": [0, 0, 90], "atMm": [0, 0, 12.5], "turnedDeg": 90,
     "movedBySolver": true, "grounded": false, "connected": true, "solids": 2, "volumeMm3": 800}
  ],
  "joints": [
    {"id": "j1", "kind": "slider", "a": "carriage", "b": "base", "satisfied": true, "residual": "0 mm",
     "leftFree": "slides along x", "torque": 3},
    {"id": "j2", "kind": "distance", "a": "carriage", "b": "base", "satisfied": false, "residual": "0.2 mm",
     "leftFree": "nothing", "faces": {"a": {"asked": "bottom", "face": "Face3"},
                                      "b": {"asked": "face:Face1", "face": "Face1"}},
     "distanceMm": 2, "gapMm": 2.2}
  ],
  "reach": [
    {"part": "carriage", "fastener": "M6", "drivenBy": "hex key", "axis": [0, 0, 1], "fromMm": [0, 0, 20],
     "envelope": {"acrossFlatsMm": 5, "clearanceFactor": 1.5, "radiusMm": 3.75, "lengthMm": 40},
     "clear": true, "blockedBy": []}
  ],
  "measured": {"engine": "occt 7.7", "solids": 3, "closed": true, "volumeMm3": 2000, "areaMm2": 950.5,
               "centreOfMassMm": [1, 2, 3.25]},
  "askedFor": ["every joint met"],
  "mismatches": []
})";

// Parsed anew on each call, so a case edits its own copy. A slip in the text above would give an
// empty object here and no parse error; it shows only in what is read from it later.
QJsonObject Gantry() {
  return QJsonDocument::fromJson(kGantry).object();
}

// Goes through the real reader, so a case can only use JSON that the reader accepts. A refusal
// ends the whole test program through qFatal, because QVERIFY returns without a value and cannot
// stand in a function that returns one.
AssemblyRecord ReadAssembly(const QJsonObject& json) {
  AssemblyRecord record;
  QString why;
  if (!ReadAssemblyRecord(json, record, why)) qFatal("refused: %s", qPrintable(why));
  return record;
}

// n parts named p0, p1, ... (or joints j0, j1, ... between two of them).
QJsonObject AssemblyMany(const QString& noun, int n) {
  // The rest of the gantry stays, so joints can name its base and carriage. When the parts are
  // replaced, the gantry's own two joints still name parts that the new list lacks.
  QJsonObject json = Gantry();
  QJsonArray list;
  for (int i = 0; i < n; ++i) {
    // Parts carry no solids, volume or checksum here, so the tests match the start of their lines
    // and not the whole. Any noun other than "parts" makes joints.
    if (noun == QLatin1String("parts"))
      list.append(
          QJsonObject{{"name", QStringLiteral("p%1").arg(i)}, {"path", "p.step"}, {"grounded", true}});
    else
      list.append(QJsonObject{{"id", QStringLiteral("j%1").arg(i)},
                              {"kind", "fixed"},
                              {"a", "base"},
                              {"b", "carriage"},
                              {"satisfied", true}});
  }
  json[noun] = list;
  return json;
}

// Counts every descendant whose object name starts with the prefix. The prefix has to run past the
// underscore: "AssemblyPart_p" leaves out both "AssemblyPartAsked_p0" and the button
// "AssemblyPartsMore", which "AssemblyPart" would count.
int AssemblyRowsNamed(QWidget& sheet, const QString& prefix) {
  int n = 0;
  for (const QWidget* w : sheet.findChildren<QWidget*>())
    if (w->objectName().startsWith(prefix)) ++n;
  return n;
}

// Gives the lines strictly between two headings. For the lines Parts, x, y, Joints the indexes are
// 0 and 3, so mid(1, 2) returns x and y.
QStringList AssemblyLinesBetween(const QString& said, const QString& from, const QString& to) {
  const QStringList lines = said.split('\n');
  const int a = int(lines.indexOf(from));
  // Searching from a + 1 skips an equal line before the section. When the first heading is
  // missing, a is -1 and the search starts at 0, which is still a valid index.
  const int b = int(lines.indexOf(to, a + 1));
  // The marker keeps a missing heading apart from a heading with no rows, which gives an empty
  // list that some cases expect.
  return a < 0 || b < 0 ? QStringList{QStringLiteral("(headings missing)")} : lines.mid(a + 1, b - a - 1);
}

}  // namespace

// Qt Test runs init before each test function and before each data row; a function ending in _data
// fills the table for the one it is named after.
class AssemblySheetTest : public QObject {
  Q_OBJECT

 private slots:
  // The figure setting is shared by the whole process, and the texts below are in millimetres, so
  // it goes back to its default first.
  void init() { Figures::Now() = Figures::Setting(); }

  // Holds every line and its place, so a row added, dropped or moved fails here even when its own
  // text is right.
  void SaysTheWholeRecordInOrder() {
    AssemblySheet sheet(nullptr);
    sheet.Show(ReadAssembly(Gantry()));
    // Several lines are worked out and not copied: 5 mm across flats times 1.5 is the 3.75 mm
    // radius, an empty blockedBy reads N/A, and the base, which has no asked rotation, reads "-
    // deg". The asked face "bottom" keeps its word with Face 3 in brackets, while "face:Face1"
    // reads as Face 1 alone.
    const QStringList expected{
        "Assembly",
        "name  gantry",
        "engine  kernel 7.8",
        "Definition checksum  5pec   saved 2026-12-17T10:00:00Z",
        "step  gantry.step   sha256 57e9   export stamp flattened",
        "document  gantry.FCStd   sha256 d0c",
        "This window adds",
        "a reach envelope  a reach envelope is the declared cylinder and not a model of a tool: no swing, no "
        "arc "
        "for a hex key and no hand around it",
        "the document's digest  not byte stable  documentByteStable",
        "Method",
        "mismatches  No problems",
        "asked for  every joint met",
        "Parts",
        "base  parts/base.step (built here)   1 solid   1200 mm³   at 0, 0, 0 mm   grounded",
        "asked at 0, 0, 0 mm, - deg   turned 0 deg   sha256 b45e",
        "carriage  parts/carriage.step   2 solids   800 mm³   at 0, 0, 12.5 mm   held by a joint, moved by "
        "the "
        "solver",
        "asked at 0, 0, 10 mm, 0, 0, 90 deg   turned 90 deg   sha256 ca7",
        "Joints",
        "slider j1  carriage to base   met   0 mm   leaves free slides along x",
        "distance j2  carriage to base   NOT met   0.2 mm   leaves free nothing",
        "faces j2  carriage bottom (Face 3) to base Face 1   gap 2.2 mm, 2 mm asked",
        "Reach",
        "M6 at carriage  clear yes   N/A   envelope 3.75 mm radius, 40 mm long   radius is 5 mm across flats "
        "times 1.5, from hex key   standing at 0, 0, 20 mm along 0, 0, 1",
        "Measured",
        "kernel  occt 7.7",
        "solids  3   closed",
        "volume  2000 mm³",
        "surface  950.5 mm²",
        "Bounding Box  -",
        "Centre of Mass  1, 2, 3.25 mm",
        "Not shown on this page",
        // Sorted as one list: nested names before a later top-level one.
        "Not Shown  joints[].torque, parts[].colour, zeta",
    };
    // This call also draws the hidden sheet, so it has to come before the row lookups below.
    QCOMPARE(sheet.WhatItSays().split('\n'), expected);

    // Dim where a figure was not taken or a joint not met; reasons on the rows.
    QCOMPARE(CellsOf(sheet, "AssemblySize")[1]->styleSheet(), SheetRows::Ink(kInkDim));
    // The reason on the row is what tells this dash from a box of zero size.
    QCOMPARE(sheet.findChild<QWidget*>("AssemblySize")->toolTip(),
             QString("the kernel put no box round this shape, so the record states null; a dash here is a "
                     "measurement that was not taken and not a box of no size"));
    // The centre was measured, so it keeps the normal ink although the box in the same section has
    // none.
    QCOMPARE(CellsOf(sheet, "AssemblyCentre")[1]->styleSheet(), SheetRows::Ink(kInkValue));
    QCOMPARE(CellsOf(sheet, "AssemblyJoint_j1")[1]->styleSheet(), SheetRows::Ink(kInkValue));
    // The unmet joint's row is dim, and so is the row for its faces; the met slider above keeps
    // the normal ink.
    QCOMPARE(CellsOf(sheet, "AssemblyJoint_j2")[1]->styleSheet(), SheetRows::Ink(kInkDim));
    QCOMPARE(CellsOf(sheet, "AssemblyJointFaces_j2")[1]->styleSheet(), SheetRows::Ink(kInkDim));
    QCOMPARE(sheet.findChild<QWidget*>("AssemblyPart_carriage")->toolTip(), AssemblySheet::WHY_PART_PLACE);
    QCOMPARE(sheet.findChild<QWidget*>("AssemblyPartAsked_carriage")->toolTip(),
             AssemblySheet::WHY_PART_ASKED);
    QVERIFY(sheet.findChild<QWidget*>("AssemblyQualification1"));
    // Only the opening of this reason is held, so the rest of the sentence may change without
    // failing the test.
    QVERIFY(sheet.findChild<QWidget*>("AssemblyReach_carriage")
                ->toolTip()
                .startsWith("the sweep ran and no other placed solid met the envelope"));
  }

  // Changes to one member, and the rows they leave between two headings.
  void SectionsFollowTheRecord_data() {
    // Each case is a changed record, the heading to start after, the heading to stop at and the
    // exact lines expected between them.
    QTest::addColumn<QJsonObject>("json");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QStringList>("rows");
    const QString envelope =
        "a reach envelope  a reach envelope is the declared cylinder and not a model of a tool: no swing, no "
        "arc for a hex key and no hand around it";
    // With false, the gantry's own value, this section has a second row about the document's
    // digest; true takes that row out and leaves the envelope clause.
    QTest::newRow("byte-stable document: the clause alone")
        << With(Gantry(), "documentByteStable", true) << "This window adds"
        << "Method" << QStringList{envelope};
    // An empty list and an absent member are different answers: the first keeps the Reach heading
    // with nothing under it, the second removes the heading.
    QTest::newRow("empty reach: the heading alone") << With(Gantry(), "reach", QJsonArray()) << "Reach"
                                                    << "Measured" << QStringList{};
    // The span runs from Joints to Measured, so a Reach heading left behind would turn up among
    // the expected joint lines.
    QTest::newRow("no reach member: no heading")
        << RecordTestKit::Without(Gantry(), "reach") << "Joints"
        << "Measured"
        << QStringList{"slider j1  carriage to base   met   0 mm   leaves free slides along x",
                       "distance j2  carriage to base   NOT met   0.2 mm   leaves free nothing",
                       "faces j2  carriage bottom (Face 3) to base Face 1   gap 2.2 mm, 2 mm asked"};
    // Both members change together: "clear" turns yes into no, and the blocking part with its
    // overlap replaces N/A.
    QTest::newRow("a blocked sweep")
        << With(With(Gantry(), "reach[0].clear", false), "reach[0].blockedBy",
                QJsonArray{QJsonObject{{"part", "base"}, {"overlapMm3", 12.5}}})
        << "Reach"
        << "Measured"
        << QStringList{
               "M6 at carriage  clear no   base over 12.5 mm³   envelope 3.75 mm radius, 40 mm long   radius "
               "is 5 mm across flats times 1.5, from hex key   standing at 0, 0, 20 mm along 0, 0, 1"};
    // Only the first mismatch carries the row's label; the second stands as bare text. An empty
    // askedFor changes the label from "asked for" to "Requested".
    QTest::newRow("two mismatches, nothing asked")
        << With(With(Gantry(), "mismatches", QJsonArray{"j2 not met", "volume off"}), "askedFor",
                QJsonArray())
        << "Method"
        << "Parts" << QStringList{"mismatches  j2 not met", "volume off", "Requested  nothing"};
    // The span covers two sections, so the Joints heading is itself an expected line. Unlike an
    // empty reach, these empty lists each say "none".
    QTest::newRow("no parts, no joints")
        << With(With(Gantry(), "parts", QJsonArray()), "joints", QJsonArray()) << "Parts"
        << "Reach" << QStringList{"parts  none", "Joints", "joints  none"};
    // The gantry has three unread members, and all three must go before the row says "nothing". An
    // Undefined value takes a member out, as it does when inserted into a QJsonObject.
    QTest::newRow("nothing unread") << With(RecordTestKit::Without(RecordTestKit::Without(Gantry(), "zeta"),
                                                                   "parts[0].colour"),
                                            "joints[0].torque", QJsonValue(QJsonValue::Undefined))
                                    << "Not shown on this page"
                                    << "(end)" << QStringList{"Not Shown  nothing"};
  }
  void SectionsFollowTheRecord() {
    QFETCH(QJsonObject, json);
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QStringList, rows);
    AssemblySheet sheet(nullptr);
    sheet.Show(ReadAssembly(json));
    // The last section has no heading after it, so "(end)" is added as a line for the lookup to
    // stop at.
    QCOMPARE(AssemblyLinesBetween(sheet.WhatItSays() + "\n(end)", from, to), rows);
  }

  // A part is dim only when nothing holds it: not grounded, not connected, and named
  // by no joint or by one that places it rather than couples its motion.
  void PartsNothingHoldsAreDim_data() {
    QTest::addColumn<bool>("grounded");
    QTest::addColumn<bool>("connected");
    QTest::addColumn<QStringList>("kinds");  // joints naming the part
    QTest::addColumn<bool>("dim");
    QTest::newRow("grounded, placed by a joint") << true << false << QStringList{"revolute"} << false;
    QTest::newRow("connected") << false << true << QStringList{} << false;
    // Joints of these four kinds couple motion and do not place the part, so they do not dim it,
    // even with grounded and connected both false.
    QTest::newRow("couplings only") << false << false << QStringList{"belt", "gears", "rack-pinion", "screw"}
                                    << false;
    // One placing joint among the couplings is enough to dim the part.
    QTest::newRow("a coupling and a placing joint")
        << false << false << QStringList{"belt", "revolute"} << true;
    // Kinds are matched by case, so "Belt" is not taken for the coupling "belt" and the part is
    // dim.
    QTest::newRow("a coupling kind in capitals") << false << false << QStringList{"Belt"} << true;
    QTest::newRow("no joint") << false << false << QStringList{} << true;
  }
  void PartsNothingHoldsAreDim() {
    QFETCH(bool, grounded);
    QFETCH(bool, connected);
    QFETCH(QStringList, kinds);
    QFETCH(bool, dim);
    QJsonObject json = With(With(Gantry(), "parts[1].grounded", grounded), "parts[1].connected", connected);
    QJsonArray joints;
    // The kind doubles as the joint's id, so kinds must not repeat within a case if the ids are to
    // stay distinct.
    for (const QString& kind : kinds)
      joints.append(
          QJsonObject{{"id", kind}, {"kind", kind}, {"a", "carriage"}, {"b", "base"}, {"satisfied", true}});
    // Replaces the gantry's slider and distance joints, which both name the carriage and would mix
    // with the kinds under test.
    json["joints"] = joints;
    AssemblySheet sheet(nullptr);
    sheet.Show(ReadAssembly(json));
    // Called only for its effect: it draws the hidden sheet so that the rows exist.
    sheet.WhatItSays();
    QCOMPARE(CellsOf(sheet, "AssemblyPart_carriage")[1]->styleSheet(),
             SheetRows::Ink(dim ? kInkDim : kInkValue));
    // The asked row is always dim, whatever holds the part.
    QCOMPARE(CellsOf(sheet, "AssemblyPartAsked_carriage")[1]->styleSheet(), SheetRows::Ink(kInkDim));
  }

  // Parts and joints come a hundred at a time; each "more" button draws the next
  // hundred where it stood.
  void DrawsLongListsInSteps_data() {
    QTest::addColumn<QString>("noun");
    QTest::addColumn<int>("count");
    QTest::addColumn<QStringList>("buttons");  // the button's text before each click
    // Of 250 parts 100 are drawn at first and 150 are left; a click draws 100 more, and the button
    // then offers the last 50.
    QTest::newRow("250 parts") << "parts" << 250
                               << QStringList{"Show 100 more of the 150 parts not listed",
                                              "Show 50 more of the 50 parts not listed"};
    // Exactly one full step needs no button; 101 is the smallest count that does.
    QTest::newRow("100 parts") << "parts" << 100 << QStringList{};
    QTest::newRow("101 parts") << "parts" << 101 << QStringList{"Show 1 more of the 1 parts not listed"};
    QTest::newRow("150 joints") << "joints" << 150 << QStringList{"Show 50 more of the 50 joints not listed"};
  }
  void DrawsLongListsInSteps() {
    QFETCH(QString, noun);
    QFETCH(int, count);
    QFETCH(QStringList, buttons);
    const bool parts = noun == QLatin1String("parts");
    const QString row = parts ? "AssemblyPart_p" : "AssemblyJoint_j";
    const QString buttonName = parts ? "AssemblyPartsMore" : "AssemblyJointsMore";
    AssemblySheet sheet(nullptr);
    sheet.Show(ReadAssembly(AssemblyMany(noun, count)));
    sheet.WhatItSays();
    // Before click number 0 there are 100 rows, before click number 1 there are 200. A case with
    // no buttons skips the loop and goes straight to the final count.
    for (int click = 0; click < buttons.size(); ++click) {
      QCOMPARE(AssemblyRowsNamed(sheet, row), 100 * (click + 1));
      // Looked up again in each round, so the test does not rely on the same button living through
      // a click.
      auto* more = sheet.findChild<QPushButton*>(buttonName);
      QVERIFY(more);
      QCOMPARE(more->text(), buttons[click]);
      QCOMPARE(more->toolTip(),
               QString("drawn 100 at a time so the page opens at once; every one is in the record"));
      more->click();
      // The rows drawn by a click come last in what the page says.
      const QStringList lines = sheet.WhatItSays().split('\n');
      // The first row a click adds is numbered by the rows already drawn: the first click starts
      // at p100 or j100, as numbering begins at 0.
      const QString first = parts ? QStringLiteral("p%1  p.step").arg(100 * (click + 1))
                                  : QStringLiteral("fixed j%1  base to carriage").arg(100 * (click + 1));
      const auto at =
          std::find_if(lines.cbegin(), lines.cend(), [&](const QString& l) { return l.startsWith(first); });
      QVERIFY2(at != lines.cend(), qPrintable(first));
      QVERIFY(lines.indexOf("Not shown on this page") < int(at - lines.cbegin()));
    }
    QCOMPARE(AssemblyRowsNamed(sheet, row), count);
    // A button merely left to deleteLater would still be found, since no event loop has run since
    // the click.
    QVERIFY(!sheet.findChild<QPushButton*>(buttonName));
    // The drawn rows keep the record's order on the page, the new ones where the button was.
    QWidget* last = sheet.findChild<QWidget*>(QStringLiteral("%1%2").arg(row).arg(count - 1));
    QWidget* unshown = sheet.findChild<QWidget*>("AssemblyUnshown");
    QVERIFY(last && unshown);
    // The rows have real positions only once the sheet has a size and its layout has run, so it is
    // shown before they are compared.
    sheet.resize(900, 600);
    sheet.show();
    QVERIFY(QTest::qWaitForWindowExposed(&sheet));
    // The text puts late rows after the last section, but the page must keep them above it. Both
    // points are mapped to the sheet because the rows may have different parents.
    QVERIFY(last->mapTo(&sheet, QPoint()).y() < unshown->mapTo(&sheet, QPoint()).y());
  }

  void DrawsOnlyWhenShownOrRead() {
    // Hidden: held, not drawn, until its text is asked for; showing it then draws nothing again.
    AssemblySheet hidden(nullptr);
    hidden.Show(ReadAssembly(Gantry()));
    // Show alone has made no rows, since the sheet is hidden.
    QVERIFY(!hidden.findChild<QWidget*>("AssemblySpec"));
    const QString said = hidden.WhatItSays();
    QVERIFY(said.startsWith("Assembly\nname  gantry\n"));
    hidden.show();
    QVERIFY(QTest::qWaitForWindowExposed(&hidden));
    QCOMPARE(hidden.WhatItSays(), said);
    // A second drawing on being shown would leave two rows of this name.
    QCOMPARE(hidden.findChildren<QWidget*>("AssemblySpec").size(), 1);

    // Hidden, then shown: drawn by being shown.
    AssemblySheet later(nullptr);
    later.Show(ReadAssembly(Gantry()));
    later.show();
    QVERIFY(QTest::qWaitForWindowExposed(&later));
    QVERIFY(later.findChild<QWidget*>("AssemblySpec"));

    // Visible: drawn at once.
    later.Show(ReadAssembly(With(Gantry(), "name", "other")));
    QCOMPARE(CellsOf(later, "AssemblySpec").size(), 2);
    // isVisible is true only if the widget and all its ancestors are shown, so rows built on a
    // sheet already on screen must have been shown as well.
    QVERIFY(CellsOf(later, "AssemblySpec")[1]->isVisible());
    // value gives an empty string when there are too few lines, so a short page fails the
    // comparison and does not stop on a bad index.
    QCOMPARE(later.WhatItSays().split('\n').value(1), QString("name  other"));
  }

  // The refusal comes while the gantry is still held and undrawn. Showing the sheet must then draw
  // the refusal and not the record that was waiting.
  void RefusalDropsAHeldRecord() {
    AssemblySheet sheet(nullptr);
    sheet.resize(700, 500);
    sheet.Show(ReadAssembly(Gantry()));
    sheet.SayRefused("Opening assembly results", "gantry.cadasm.json is not JSON");
    sheet.show();
    // Keyboard focus needs an active window, so being exposed is not enough for the FocusControl
    // calls below.
    QVERIFY(QTest::qWaitForWindowActive(&sheet));
    QCOMPARE(sheet.WhatItSays(),
             QString("Opening assembly results\nrefused  gantry.cadasm.json is not JSON"));
    QVERIFY(!sheet.findChild<QWidget*>("AssemblySpec"));

    // FocusControl fills this either way: with why it failed, or with the row's sentence, which
    // InfoLine then repeats.
    QString said;
    QVERIFY(!sheet.FocusControl("AssemblySpec", said));
    QCOMPARE(said, QString("there is no row called AssemblySpec on the assembly sheet"));
    QVERIFY2(sheet.FocusControl("AssemblyRefused", said), qPrintable(said));
    QCOMPARE(said, QString("Solver message."));
    QCOMPARE(sheet.InfoLine(), QString("Solver message."));

    sheet.Clear();
    QCOMPARE(sheet.WhatItSays(), QString());
    QCOMPARE(sheet.InfoLine(), QString());
  }
};

// The class with Q_OBJECT stands in this .cpp, so moc's code is included after it, where the full
// class is known.
KESK_TEST(AssemblySheetTest)
#include "AssemblySheetTest.moc"
