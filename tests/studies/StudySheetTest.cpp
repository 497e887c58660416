/*
 * Fills a stress results sheet from fixture records and compares its text, tooltips, colours and
 * widget state with expected ones. Data flows one way: a minimal record is changed member by
 * member, read into a StudyRecord, given to Show and read back through WhatItSays, which the
 * helpers cut into slices or search for rows. Each function ending in _data tabulates the cases
 * that QtTest then runs one by one through the test of the same name. Expected figures depend on
 * the unit system in force, so the tests that compare converted figures set it before a sheet is
 * filled. Tests of scrolling and column widths need a laid-out window and show the sheet first;
 * the last test renders the sweep chart to an image and reads its pixels.
 */
#include "KeskTest.h"
#include "UnitsBack.h"

#include "../records/RecordTestKit.h"
#include "common/FieldRecord.h"
#include "common/Figures.h"
#include "records/StudySentences.h"
#include "studies/ResultPanel.h"
#include "studies/StudySheet.h"
#include "render/WholeRowsScroll.h"

#include <QCoreApplication>
#include <QImage>
#include <QJsonArray>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// The minimal stress record with members set, a null value taking the member out.
QJsonObject StudySheetMinimalWith(const QJsonObject& changes) {
  // Each call starts from the fixture again, so one row's changes cannot reach the next row.
  QJsonObject record = RecordTestKit::Fixture(QStringLiteral("study/minimal.cadstress.json"));
  // Keys are paths, not just top-level names: "stress.factorOfSafety" changes one member inside
  // stress, and "materials[0].material.name" reaches into an array. A QJsonObject iterates in
  // sorted key order, so the order written at the call does not matter: "stress" would be applied
  // ahead of "stress.factorOfSafety". Because a null means removal, this helper cannot put a
  // literal null into a record.
  for (auto it = changes.begin(); it != changes.end(); ++it)
    record = it.value().isNull() ? RecordTestKit::Without(record, it.key())
                                 : RecordTestKit::With(record, it.key(), it.value());
  return record;
}

// Turns a JSON record into the type the sheet takes, through the same reader whose refusals are
// worded in why. The helper returns a value, so it cannot use QVERIFY, which returns from the
// calling function without one; a refused record ends the test program through qFatal, with the
// reader's reason in the message.
StudyRecord StudySheetRead(const QJsonObject& object) {
  StudyRecord record;
  QString why;
  if (!ReadStudyRecord(object, record, why)) qFatal("the fixture record is refused: %s", qPrintable(why));
  return record;
}

// The convergence counterpart of StudySheetRead, with the same rule: a series the reader refuses
// stops the run at once, so that no test goes on to compare a sheet filled from a half-read
// series.
StudyConverge StudySheetSeries(const QJsonObject& object) {
  StudyConverge series;
  QString why;
  if (!ReadStudyConverge(object, series, why)) qFatal("the fixture series is refused: %s", qPrintable(why));
  return series;
}

// The said lines from the first that begins with from up to the first later one that
// begins with to (to the end when to is empty).
QString StudySheetSlice(const QString& said, const QString& from, const QString& to) {
  // Works on whole lines and compares by prefix with case, which the callers rely on: "Factor of
  // Safety" finds the figure's row and passes over the diagnostics row "Factor of safety". When
  // several lines share a prefix the earliest one wins, so a row further down needs a longer
  // prefix, such as "Factor of Safety, Element Peak" for the one in the answer.
  const QStringList lines = said.split(u'\n');
  // If no line begins with from, first ends at the number of lines, and the slice below comes out
  // as an empty string. The comparison in the test then fails against any expected text instead of
  // reading past the list.
  qsizetype first = 0;
  while (first < lines.size() && !lines[first].startsWith(from)) ++first;
  // The search for the end starts one line after the beginning, so the opening line is in the
  // slice even if it also begins with to. When to is given but no later line begins with it, the
  // slice runs to the end of the page just as with an empty to.
  qsizetype last = first + 1;
  while (last < lines.size() && (to.isEmpty() || !lines[last].startsWith(to))) ++last;
  return lines.mid(first, last - first).join(u'\n');
}

// A row by its object name, else the last whose name cell reads the name: a window's
// note on the peak ("Peak") stands in Diagnostics above the convergence rows' own.
const QWidget* StudySheetRowCalled(const StudySheet& sheet, const QString& name) {
  // The object name is tried first because it points at one row, where a visible name may stand in
  // several sections. Callers can so pass either "StudyPeak", an object name, or "Kesk Notes", the
  // text of a name cell.
  if (const QWidget* row = sheet.body->findChild<QWidget*>(name)) return row;
  // The loop has no break: each match overwrites the one before it, which is how the last row of
  // that name is kept. The name is read off the cell, but the row is its parent widget, and that
  // parent is what the callers search for a value cell.
  const QWidget* found = nullptr;
  for (const QLabel* cell : sheet.body->findChildren<QLabel*>())
    if (cell->property("sheetCell").toString() == QLatin1String("name") && cell->text() == name)
      found = cell->parentWidget();
  return found;
}

// The colour of a row's value cell, as its style sheet writes it.
QString StudySheetInk(const StudySheet& sheet, const QString& rowName) {
  // Answers with words instead of failing when the row or its value cell is not there. The caller
  // compares the answer with a colour, so the failure message reads "StudyPeak=no row" and tells a
  // row that was not built from one of the wrong colour.
  const QWidget* row = StudySheetRowCalled(sheet, rowName);
  if (!row) return QStringLiteral("no row");
  for (const QLabel* cell : row->findChildren<QLabel*>()) {
    if (cell->property("sheetCell").toString() != QLatin1String("value")) continue;
    // Takes the first "color: #rrggbb" of the style sheet and accepts lower-case hex digits alone.
    // A colour written in another form gives no match, captured(1) is then empty, and the
    // comparison fails with nothing after the equals sign. The expression is static, so it is
    // compiled once for the run.
    static const QRegularExpression colour(QStringLiteral("color: (#[0-9a-f]{6})"));
    return colour.match(cell->styleSheet()).captured(1);
  }
  return QStringLiteral("no value cell");
}

// Builds a sweep from pairs of frequency and peak displacement, in the order given. The members it
// does not set keep their defaults, so a sweep made here suits the chart but has no stresses,
// static ratios or excitation for the sheet's text rows.
StudyRecord::Harmonic StudySheetSweep(const QList<QPair<double, double>>& points, double firstNaturalHz) {
  StudyRecord::Harmonic harmonic;
  harmonic.firstNaturalHz = firstNaturalHz;
  for (const auto& [hz, mm] : points) {
    StudyHarmonicPoint point;
    point.hz = hz;
    point.peakDisplacementMm = mm;
    harmonic.points << point;
  }
  return harmonic;
}

}  // namespace

// The stress results sheet: its figures, its four states, a stress record from its
// summary to its details, the notes, focus and top row the hand reads, and the chart
// of a harmonic sweep.
class StudySheetTest : public QObject {
  Q_OBJECT

 private slots:
  // The peak displacement is one nodal figure: the sheet's summary writes it as the
  // result panel beside it does, in either unit system.
  void theDisplacementReadsAsTheResultPanelWritesIt_data() {
    // The unit system travels through the table as an int and is cast back to Figures::System in
    // the test. The said column is the complete summary row, name and figure with the two blanks
    // that part the cells.
    QTest::addColumn<int>("system");
    QTest::addColumn<double>("peakMm");
    QTest::addColumn<QString>("said");
    const int mm = int(Figures::System::Millimetres);
    const int in = int(Figures::System::Inches);
    // Four significant figures are expected, padded with zeros: 0.125 reads 0.1250, and 0.0132 in
    // the next row reads 0.01320.
    QTest::newRow("millimetres") << mm << 0.125 << "Max Displacement  0.1250 mm";
    QTest::newRow("a last digit of zero") << mm << 0.0132 << "Max Displacement  0.01320 mm";
    // 0.125 mm over 25.4 is 0.00492126 in, so four figures give 0.004921. The two rows after it go
    // down to 5.301e-6 and 2.218e-5 in, which the sheet and the panel must both write out in full
    // decimals, without an exponent.
    QTest::newRow("inches") << in << 0.125 << "Max Displacement  0.004921 in";
    QTest::newRow("a few millionths of an inch") << in << 1.3465708e-4 << "Max Displacement  0.000005301 in";
    QTest::newRow("a few hundred-thousandths of an inch") << in << 5.63372e-4 << "Max Displacement  0.00002218 in";
  }
  void theDisplacementReadsAsTheResultPanelWritesIt() {
    QFETCH(int, system);
    QFETCH(double, peakMm);
    QFETCH(QString, said);
    // Set ahead of the sheet and the panel, because both write their figures as text when they are
    // filled and the expected string is in this system.
    const KeskTest::UnitsBack units{Figures::System(system)};
    // The mean along the load is half the peak, so a row that took the wrong one of the two would
    // show other digits: with a peak of 0.125 mm the mean is 0.0625 mm.
    StudyRecord record = StudySheetRead(StudySheetMinimalWith(
        {{"displacement", QJsonObject{{"alongLoadMeanMm", peakMm / 2}, {"peakMagnitudeMm", peakMm}}}}));
    // Makes sure the peak was really read. Without it a changed member name would show up further
    // down as an odd difference in text.
    QVERIFY(record.displacement.hasPeak);
    StudySheet sheet;
    // No series and an unread field record are passed, so the summary has neither a convergence
    // line nor a nodal row, and the rows compared here come from the record alone.
    sheet.Show(record, StudyConverge(), false, QString(), FieldRecord(), QString());
    QCOMPARE(StudySheetSlice(sheet.WhatItSays(), "Max Displacement", "Load Case"), said);
    // The Answer's row gives the same peak with the same digits.
    const QString figure = said.mid(QStringLiteral("Max Displacement  ").size());
    // The leading line break ties the match to the start of a line, so it is the answer's row
    // called Max that must hold the figure and not some longer row that happens to contain it. The
    // figure is cut from the expected summary row, which makes equal digits part of the test.
    QVERIFY2(sheet.WhatItSays().contains(QStringLiteral("\nMax  %1 magnitude at any node").arg(figure)),
             qPrintable(sheet.WhatItSays()));
    // The panel returns a list of entries where the sheet returns one string, so contains here
    // asks for an entry equal to the whole of said.
    ResultPanel panel(nullptr);
    panel.ShowStudy(record, 0);
    QVERIFY2(panel.WhatItSays().contains(said), qPrintable(panel.WhatItSays().join(" | ")));
  }

  // A bracket whose figures stand side by side in the Results dock and the Result
  // Summary: each figure of one thing reads the same in both, in either unit system, and
  // two figures of different things (the factor of safety off the element peak and the
  // least one off the nodal field, the body's mean and the surface's) say which each is.
  void figuresSideBySideAgree_data() {
    // Each row carries four complete lines of the sheet. Some of them are taken apart again in the
    // test to build what the result panel should say, so their wording and double blanks matter
    // beyond the direct comparison.
    QTest::addColumn<int>("system");
    QTest::addColumn<QString>("peak");
    QTest::addColumn<QString>("nodal");
    QTest::addColumn<QString>("material");
    // A reaction that is the load's to the solver's round-off, and an error of that size.
    QTest::addColumn<QString>("equilibrium");
    const int mm = int(Figures::System::Millimetres);
    const int in = int(Figures::System::Inches);
    QTest::newRow("millimetres")
        << mm << "Peak Von Mises Stress (Element)  100.0 MPa"
        << "Von Mises Stress (Nodal)  min 0.05622 MPa  max 93.09 MPa  at the surface's corner nodes"
        << "Aluminium 6061-T6  E 68,900 MPa, Poisson 0.33, yield 276 MPa   |   738 elements, "
           "mesh volume 64,000 mm\u00B3 (its straight-sided elements, not the solid's), peak 100.0 MPa, mean 3.49 MPa over the body's nodes, FOS 2.76"
        << "Equilibrium  Reaction 100 N +Z against Applied 100 N -Z, error 0 N";
    QTest::newRow("inches")
        << in << "Peak Von Mises Stress (Element)  14,500 psi"
        << "Von Mises Stress (Nodal)  min 8.155 psi  max 13,500 psi  at the surface's corner nodes"
        << "Aluminium 6061-T6  E 9,993,000 psi, Poisson 0.33, yield 40,030 psi   |   738 "
           "elements, mesh volume 3.906 in\u00B3 (its straight-sided elements, not the solid's), peak 14,500 psi, mean 506.2 psi over the body's nodes, FOS "
           "2.76"
        << "Equilibrium  Reaction 22.48 lbf +Z against Applied 22.48 lbf -Z, error 0 lbf";
  }
  void figuresSideBySideAgree() {
    QFETCH(int, system);
    const KeskTest::UnitsBack units{Figures::System(system)};
    // In the expected text the card's name appears as "Aluminium 6061-T6": the first hyphen
    // becomes a blank and the second one stays. The yield of 276 MPa over the element peak of 100
    // MPa is the factor of safety of 2.76 used below.
    const QJsonObject card{{"name", "Aluminium-6061-T6"},
                               {"youngsModulusMPa", 68900},
                               {"poissonsRatio", 0.33},
                               {"yieldMPa", 276}};
    // Several values carry solver round-off on purpose of the comparison: a volume of
    // 63999.999999999985 must read 64,000, side reactions of about 1e-12 N must not spoil the
    // direction "+Z", and an equilibrium error of 2.19e-5 N against a load of 100 N must read 0.
    // The card is given twice, as the study's material and as that of its one body.
    const StudyRecord record = StudySheetRead(
        StudySheetMinimalWith({{"material", card},
                               {"materials", QJsonArray{QJsonObject{{"material", card},
                                                                    {"elements", 738},
                                                                    {"volumeMm3", 63999.999999999985},
                                                                    {"vonMisesMaxMPa", 100.0},
                                                                    {"vonMisesMeanMPa", 3.4898636352923535},
                                                                    {"factorOfSafety", 2.76}}}},
                               {"stress", QJsonObject{{"vonMisesMaxMPa", 100.0}, {"factorOfSafety", 2.76}}},
                               {"displacement.peakMagnitudeMm", 0.035954},
                               {"reactionForceN", QJsonArray{-8.92e-12, 2.7e-13, 100.00000001}},
                               {"equilibriumOffN", 2.19e-5},
                               {"field", "bracket.stress.field.json"}}));
    // The field record is put together by hand, without a file. Setting read marks it as one that
    // was read, and the record's "field" member above names it.
    FieldRecord field;
    field.read = true;
    FieldColumn stress;
    stress.name = "vonMisesMPa";
    stress.unit = "MPa";
    // The nodal extremes differ from the element peak of 100 MPa, and the surface mean of 4.106
    // MPa differs from the body's 3.49 MPa, so a row that mixed up the two sources would not match
    // its expected line.
    stress.min = 0.056224974065045154;
    stress.max = 93.0871;
    stress.mean = 4.106256820827203;
    // A factor of safety has no unit, so none is set, and its figures are held to three
    // significant ones: 2.9712 reads 2.97 and 20124.4 reads 20,100.
    FieldColumn safety;
    safety.name = "factorOfSafety";
    safety.min = 2.9712;
    safety.max = 20124.4;
    // The minimum is left at its default and the row is expected to say "min 0". The maximum of
    // 0.035941 mm lies just under the record's 0.035954 mm, close enough to test the last digit:
    // 0.03594 against 0.03595 mm, and 0.001415 against 0.001416 in.
    FieldColumn moved;
    moved.name = "displacementMm";
    moved.unit = "mm";
    moved.max = 0.035941;
    // The order sets the row names: the rows are called StudyField1, StudyField2 and StudyField3
    // after the place in this list, so moving a column here changes which row the lookups below
    // find.
    field.columns = {stress, safety, moved};

    StudySheet sheet;
    sheet.Show(record, StudyConverge(), false, QString(), field, QString());
    // Split into lines so that contains compares whole lines. A row with the right beginning and
    // something more after it does not pass.
    const QStringList said = sheet.WhatItSays().split(u'\n');
    QFETCH(QString, peak);
    QFETCH(QString, nodal);
    QFETCH(QString, material);
    QFETCH(QString, equilibrium);
    QVERIFY2(said.contains(equilibrium), qPrintable(said.join(" | ")));
    QVERIFY2(said.contains(peak), qPrintable(said.join(" | ")));
    // The name "field" stands in front of the first column's row alone; the rows for the factor of
    // safety and the displacement are expected without it.
    QVERIFY2(said.contains("field  " + nodal), qPrintable(said.join(" | ")));
    QVERIFY2(said.contains("Factor of Safety (Element)  2.76"), qPrintable(said.join(" | ")));
    QVERIFY2(said.contains("Factor of Safety (Nodal)  min 2.97  max 20,100  at the surface's corner nodes"),
             qPrintable(said.join(" | ")));
    QVERIFY2(said.contains(material), qPrintable(said.join(" | ")));
    // The record's displacement is the largest over every node, the field's over the
    // surface's corner nodes only: a hair apart, and each row says in its own words, not
    // only in its hover, which nodes its figure is the largest of.
    const bool inches = peak.endsWith("psi");
    const QString overEvery =
        QStringLiteral("Max Displacement  %1").arg(inches ? "0.001416 in" : "0.03595 mm");
    QVERIFY2(said.contains(overEvery), qPrintable(said.join(" | ")));
    // Compared by its beginning, since this row goes on after the figure with the place of the
    // peak, which is not the matter of this test.
    const QString anyNode = QStringLiteral("Max  %1 magnitude at any node of the mesh")
                                .arg(inches ? "0.001416 in" : "0.03595 mm");
    QVERIFY2(
        std::any_of(said.begin(), said.end(), [&](const QString& line) { return line.startsWith(anyNode); }),
        qPrintable(said.join(" | ")));
    QVERIFY2(said.contains(QStringLiteral("Displacement  min 0 %1  at the surface's corner nodes")
                               .arg(inches ? "in  max 0.001415 in" : "mm  max 0.03594 mm")),
             qPrintable(said.join(" | ")));
    // The summary row and the third field row show nearly the same displacement, so both tooltips
    // are compared in full: each must say which nodes its own figure covers and how it stands to
    // the other.
    const QWidget* summaryRow = sheet.body->findChild<QWidget*>("StudySummaryDisplacement");
    const QWidget* fieldRow = sheet.body->findChild<QWidget*>("StudyField3");
    QVERIFY(summaryRow && fieldRow);
    QCOMPARE(
        summaryRow->toolTip(),
        QStringLiteral("Largest displacement over every node of the mesh. The displacement field below holds "
                       "the surface's corner nodes only, so its max may read a little lower."));
    QCOMPARE(fieldRow->toolTip(),
             QStringLiteral(
                 "the largest displacement at the surface's corner nodes, which the part is coloured at; "
                 "Max Displacement is the record's largest over every node of the mesh, and may read a "
                 "little higher. pick: colours the part by this field, with a legend at the edge and the "
                 "value under the pointer in the status bar"));
    // The other fields keep the pick's words alone.
    QCOMPARE(sheet.body->findChild<QWidget*>("StudyField1")->toolTip(),
             QStringLiteral(
                 "pick: colours the part by this field, with a legend at the edge and the value under the "
                 "pointer in the status bar"));

    // The Result Summary beside it writes the element peak and the nodal top as the
    // sheet's rows do.
    ResultPanel panel(nullptr);
    // ShowStudy is given the record and no field, so the nodal peak reaches the panel through this
    // separate call. It gets the unrounded 93.0871 MPa and must come to the same digits as the
    // sheet by its own rounding.
    panel.SetNodalTop(true, stress.max);
    panel.ShowStudy(record, 0);
    const QStringList summary = panel.WhatItSays();
    QVERIFY2(summary.contains(peak), qPrintable(summary.join(" | ")));
    // The expected figure is cut out of the sheet's line: the part after "max " is "93.09 MPa  at
    // the surface's corner nodes", and the part of that before the double blank is "93.09 MPa".
    QVERIFY2(
        summary.contains("Max Von Mises Stress (Nodal)  " + nodal.section("max ", 1).section("  ", 0, 0)),
        qPrintable(summary.join(" | ")));
    // The summary's factor names the element peak beside it, in the same figure.
    QVERIFY2(summary.contains("Factor of Safety: yield over " + peak.section("  ", 1) + "  2.76"),
             qPrintable(summary.join(" | ")));
    QVERIFY2(summary.contains(overEvery), qPrintable(summary.join(" | ")));
    // The first line of each tooltip is cut off and the rest is kept. Comparing with a list of one
    // entry also shows that the panel has exactly one label of this name.
    QStringList tips;
    for (const QLabel* label : panel.findChildren<QLabel*>())
      if (label->text() == QLatin1String("Max Displacement")) tips << label->toolTip().section(u'\n', 1);
    QCOMPARE(tips,
             QStringList{"Largest over every node of the mesh; the colours and the field's max are at the "
                         "surface's corner nodes, and may read a little lower"});
  }

  // The summary's reason for the element peak says how the colours stand to it, from
  // the two figures: the nodal top is below the integration-point peak on most meshes,
  // above it where the stresses are carried out to the corners of a held edge. A field
  // without a nodal von Mises column of no load case leaves the colours unsaid.
  void thePeakReasonFollowsTheTwoPeaks_data() {
    // The element peak is 100 MPa in each case, so nodalTop alone decides between lower, higher
    // and the same. The last two rows use 100.5, which would give the "higher" sentence if the
    // column were accepted; they show that a load case's column and a column of another quantity
    // are both passed over.
    QTest::addColumn<QString>("column");
    QTest::addColumn<bool>("ofACase");
    QTest::addColumn<double>("nodalTop");
    QTest::addColumn<QString>("reason");
    const QString peak = "Highest value at an element integration point; the factor of safety uses it.";
    QTest::newRow("nodal top below") << "vonMisesMPa" << false << 93.0871
                                     << peak + " The colours show the nodal average, which is lower.";
    QTest::newRow("nodal top above") << "vonMisesMPa" << false << 100.5
                                     << peak + " The colours show the stress carried to the nodes, here higher than "
                                               "at the integration points.";
    // Exactly 100.0 on both sides, the boundary between the two other sentences.
    QTest::newRow("the same") << "vonMisesMPa" << false << 100.0
                              << peak + " The colours show the nodal average, here the same.";
    QTest::newRow("only a load case's column") << "vonMisesMPa" << true << 100.5 << peak;
    QTest::newRow("no von Mises column") << "displacementMm" << false << 100.5 << peak;
  }
  void thePeakReasonFollowsTheTwoPeaks() {
    QFETCH(QString, column);
    QFETCH(bool, ofACase);
    QFETCH(double, nodalTop);
    QFETCH(QString, reason);
    // The record is the same for all rows and carries no factor of safety and no series. What
    // varies is the single column of the field record built below.
    const StudyRecord record = StudySheetRead(StudySheetMinimalWith(
        {{"stress", QJsonObject{{"vonMisesMaxMPa", 100.0}}}, {"field", "bracket.stress.field.json"}}));
    FieldRecord field;
    field.read = true;
    FieldColumn nodal;
    nodal.name = column;
    nodal.hasCase = ofACase;
    nodal.max = nodalTop;
    field.columns = {nodal};
    StudySheet sheet;
    sheet.Show(record, StudyConverge(), false, QString(), field, QString());
    const QWidget* row = sheet.body->findChild<QWidget*>("StudySummaryPeak");
    QVERIFY(row);
    // The whole tooltip is compared, so in the rows without a usable column the sentence about the
    // element peak must stand alone, with nothing added about colours.
    QCOMPARE(row->toolTip(), reason);
  }

  // The nodal peak the result panel's headline gives leads the summary where the field
  // has it; the element peak follows, saying which it is, and reads with the same four
  // digits in the summary and the answer.
  void thePeaksReadAsTheHeadlineDoes_data() {
    // The flag decides whether a field was read, and the expected text shows the effect on order:
    // with the nodal column its peak comes first and the element peak second, without it the
    // element peak leads.
    QTest::addColumn<bool>("nodal");
    QTest::addColumn<QString>("summary");
    QTest::newRow("a field with the nodal column")
        << true << "Summary\nMax Von Mises Stress (Nodal)  26.86 MPa\nPeak Von Mises Stress (Element)  26.90 MPa";
    QTest::newRow("no field read") << false << "Summary\nPeak Von Mises Stress (Element)  26.90 MPa";
  }
  void thePeaksReadAsTheHeadlineDoes() {
    QFETCH(bool, nodal);
    QFETCH(QString, summary);
    // 26.8975 MPa rounds to 26.90, where the closing zero has to be kept, and the nodal 26.8612
    // MPa to 26.86. The two peaks are close, so dropping a digit would make them hard to tell
    // apart.
    const StudyRecord record = StudySheetRead(StudySheetMinimalWith(
        {{"stress", QJsonObject{{"vonMisesMaxMPa", 26.8975}}}, {"field", "bracket.stress.field.json"}}));
    FieldRecord field;
    // Both the read flag and the column depend on nodal, so the second case is a field record as
    // it stands when nothing was read, although the stress record does name a field file.
    field.read = nodal;
    FieldColumn column;
    column.name = "vonMisesMPa";
    column.max = 26.8612;
    if (nodal) field.columns = {column};
    StudySheet sheet;
    sheet.Show(record, StudyConverge(), false, QString(), field, QString());
    const QString said = sheet.WhatItSays();
    QCOMPARE(StudySheetSlice(said, "Summary", "Factor of Safety"), summary);
    // The answer is compared by its beginning, up to the three blanks after the figure, because
    // the remark that follows them is checked elsewhere.
    QVERIFY2(StudySheetSlice(said, "Answer", "Factor of Safety")
                 .startsWith("Answer\nPeak Von Mises Stress (Element)  26.90 MPa   "),
             qPrintable(said));
  }

  // One table serves several formatting functions. The call column names the function, and each
  // uses as many of a, b, c, unit and places as it needs; the others are filled with zeros or an
  // empty string. For Plural a is the count, and for NamedFacesText the unit column holds the
  // face's name, a the area, b the nodes and c whether it was relocated.
  void figures_data() {
    QTest::addColumn<QString>("call");
    QTest::addColumn<int>("system");
    QTest::addColumn<double>("a");
    QTest::addColumn<double>("b");
    QTest::addColumn<double>("c");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<int>("places");
    QTest::addColumn<QString>("text");
    const int mm = int(Figures::System::Millimetres);
    const int in = int(Figures::System::Inches);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    QTest::newRow("sheet 123.456 MPa")
        << "FigureSheet" << mm << 123.456 << 0.0 << 0.0 << "MPa" << 0 << "123.5 MPa";
    // Rounding to four significant figures reaches above the decimal point: 12345.6 is nearer to
    // 12,350 than to 12,340.
    QTest::newRow("sheet 12345.6 MPa")
        << "FigureSheet" << mm << 12345.6 << 0.0 << 0.0 << "MPa" << 0 << "12,350 MPa";
    // FigureSheet does not pad: 0.0125 stays as it is, where the displacement rows of the sheet
    // would add a zero.
    QTest::newRow("sheet 0.0125 mm") << "FigureSheet" << mm << 0.0125 << 0.0 << 0.0 << "mm" << 0
                                     << "0.0125 mm";
    // Very small values go to an exponent here. The rows for In further down give the same number
    // as "-0.00004200 mm", written out and padded, so the two functions cannot stand in for each
    // other.
    QTest::newRow("sheet tiny") << "FigureSheet" << mm << -0.000042 << 0.0 << 0.0 << "mm" << 0
                                << "-4.2e-5 mm";
    QTest::newRow("sheet zero") << "FigureSheet" << mm << 0.0 << 0.0 << 0.0 << "mm" << 0 << "0 mm";
    QTest::newRow("sheet C") << "FigureSheet" << mm << 85.25 << 0.0 << 0.0 << "C" << 0 << "85.25 \u00B0C";
    // A temperature needs an offset as well as a factor: 20 times 9/5 is 36, and 32 more is 68.
    QTest::newRow("sheet C in inches")
        << "FigureSheet" << in << 20.0 << 0.0 << 0.0 << "C" << 0 << "68 \u00B0F";
    QTest::newRow("sheet N in inches")
        << "FigureSheet" << in << 1500.0 << 0.0 << 0.0 << "N" << 0 << "337.2 lbf";
    // Converted, a figure keeps the four significant figures of the setting, however large
    // or small: a steel's modulus, a rod's volume, its peak displacement and a round-off
    // equilibrium error as the sample's sheet showed them in inches.
    QTest::newRow("sheet modulus in psi")
        << "FigureSheet" << in << 210000.0 << 0.0 << 0.0 << "MPa" << 0 << "30,460,000 psi";
    QTest::newRow("sheet volume in in\u00B3")
        << "FigureSheet" << in << 126250.0 << 0.0 << 0.0 << "mm3" << 0 << "7.704 in\u00B3";
    QTest::newRow("sheet small displacement in inches")
        << "FigureSheet" << in << 0.00238030258 << 0.0 << 0.0 << "mm" << 0 << "9.371e-5 in";
    // The input is built from the wanted answer times the newtons in a pound-force, so that the
    // conversion gives back 2.708e-12. The function keeps such a size; showing it as zero beside a
    // load is left to the equilibrium row.
    QTest::newRow("sheet round-off error in lbf")
        << "FigureSheet" << in << 2.708e-12 * 4.4482216152605 << 0.0 << 0.0 << "N" << 0
        << "2.708e-12 lbf";
    QTest::newRow("sheet no unit") << "FigureSheet" << mm << 7.0 << 0.0 << 0.0 << "" << 0 << "7";
    QTest::newRow("sheet degrees") << "FigureSheet" << mm << 45.0 << 0.0 << 0.0 << "\u00B0" << 0
                                   << "45\u00B0";
    // A value that is not finite gives a dash and keeps its unit, so the row still says what was
    // to be measured.
    QTest::newRow("sheet infinite") << "FigureSheet" << mm << inf << 0.0 << 0.0 << "MPa" << 0 << "- MPa";
    QTest::newRow("in mm") << "In" << mm << 0.0125 << 0.0 << 0.0 << "mm" << 0 << "0.0125 mm";
    QTest::newRow("in mm in inches") << "In" << in << 0.0125 << 0.0 << 0.0 << "mm" << 0 << "0.0004921 in";
    QTest::newRow("in a small displacement in inches")
        << "In" << in << 0.00238030258 << 0.0 << 0.0 << "mm" << 0 << "0.00009371 in";
    QTest::newRow("in a small displacement in mm") << "In" << mm << -0.000042 << 0.0 << 0.0 << "mm" << 0 << "-0.00004200 mm";
    // Three values share one unit at the end, and zeros after the decimal point are dropped: 1.5,
    // 0, -2.25 with three places allowed.
    QTest::newRow("in\u00B3 mm") << "In3" << mm << 1.5 << 0.0 << -2.25 << "mm" << 3 << "1.5, 0, -2.25 mm";
    QTest::newRow("in\u00B3 mm in inches") << "In3" << in << 25.4 << 0.0 << -50.8 << "mm" << 3 << "1, 0, -2 in";
    QTest::newRow("in\u00B3 a reaction in lbf") << "In3" << in << -2000.0 << 0.0 << 0.0 << "N" << 4
                                              << "-449.6, 0, 0 lbf";
    // Converted values follow four significant figures and not the number of places: 6.9812 mm is
    // 0.27485 in and reads 0.2749, although places is 3.
    QTest::newRow("in\u00B3 a place in inches") << "In3" << in << 149.4859 << 6.9812 << 14.8134 << "mm" << 3
                                              << "5.885, 0.2749, 0.5832 in";
    // A component that is not a number becomes a dash in its own position, and the other two are
    // still written, so the axes keep their order.
    QTest::newRow("in\u00B3 N in inches") << "In3" << in << 4.4482216152605 << 0.0 << nan << "N" << 4
                                     << "1, 0, - lbf";
    // Vector takes no unit and does not convert. The second row sets inches and expects the same
    // text.
    QTest::newRow("vector") << "Vector" << mm << 1.5 << 0.0 << -2.25 << "" << 3 << "1.5, 0, -2.25";
    QTest::newRow("vector in inches") << "Vector" << in << 1.5 << 0.0 << -2.25 << "" << 3 << "1.5, 0, -2.25";
    QTest::newRow("significant 0.5") << "Significant" << mm << 0.5 << 0.0 << 0.0 << "" << 0 << "0.5";
    QTest::newRow("significant 0.001234")
        << "Significant" << mm << 0.001234 << 0.0 << 0.0 << "" << 0 << "0.001234";
    QTest::newRow("significant tiny") << "Significant" << mm << 0.000012 << 0.0 << 0.0 << "" << 0 << "1.2e-5";
    // Significant keeps the fraction of 12,345.5 but rounds 1234567.8 to 1,234,568, so the digits
    // after the point go as the number grows.
    QTest::newRow("significant 12345.5")
        << "Significant" << mm << 12345.5 << 0.0 << 0.0 << "" << 0 << "12,345.5";
    QTest::newRow("significant 1234567.8")
        << "Significant" << in << 1234567.8 << 0.0 << 0.0 << "" << 0 << "1,234,568";
    // Count writes a whole number of this size without separators, unlike the figures above, and
    // keeps a fraction where there is one. At 1e15 the separators are back, and a value that is
    // not a number gives a dash.
    QTest::newRow("count whole") << "Count" << mm << 100000.0 << 0.0 << 0.0 << "" << 0 << "100000";
    QTest::newRow("count part") << "Count" << mm << 250.75 << 0.0 << 0.0 << "" << 0 << "250.75";
    QTest::newRow("count negative") << "Count" << mm << -3.0 << 0.0 << 0.0 << "" << 0 << "-3";
    QTest::newRow("count 1e15") << "Count" << mm << 1e15 << 0.0 << 0.0 << "" << 0 << "1,000,000,000,000,000";
    QTest::newRow("count NaN") << "Count" << mm << nan << 0.0 << 0.0 << "" << 0 << "-";
    QTest::newRow("plural one") << "Plural" << mm << 1.0 << 0.0 << 0.0 << "" << 0 << "1 note";
    // Zero takes the plural. The test passes the word "mismatches" for this case and "notes" for
    // the others, which shows that the plural is the word handed in and not the singular with a
    // letter added.
    QTest::newRow("plural none") << "Plural" << mm << 0.0 << 0.0 << 0.0 << "" << 0 << "0 mismatches";
    // The exponent has a sign and no leading zero, as JavaScript's toExponential writes it, where
    // C's printf would give "e+05". The places count the digits after the point: 1.23456 with 3 is
    // 1.235.
    QTest::newRow("js 123456") << "JsExponential" << mm << 123456.0 << 0.0 << 0.0 << "" << 3 << "1.235e+5";
    QTest::newRow("js 0.0001234") << "JsExponential" << mm << 0.0001234 << 0.0 << 0.0 << "" << 2 << "1.23e-4";
    QTest::newRow("js 1") << "JsExponential" << in << 1.0 << 0.0 << 0.0 << "" << 3 << "1.000e+0";
    // A negative number of places counts as none, and the tie is rounded away from zero: -25 is
    // -2.5e+1, and -2.5 becomes -3.
    QTest::newRow("js negative digits")
        << "JsExponential" << mm << -25.0 << 0.0 << 0.0 << "" << -2 << "-3e+1";
    QTest::newRow("js NaN") << "JsExponential" << mm << nan << 0.0 << 0.0 << "" << 3 << "-";
    QTest::newRow("faces none") << "NamedFacesText" << mm << 0.0 << 0.0 << 0.0 << "" << 0 << "-";
    // The name holds a placeholder of QString::arg. If the text were built by filling in the name
    // first and the other values after it, "%2" would be replaced by one of them; it has to come
    // out as written, in both faces.
    QTest::newRow("faces, a name with %2")
        << "NamedFacesText" << mm << 66.5 << 25.0 << 1.0 << "F%2" << 0
        << "F%2 Plane 66.5 mm\u00B2, 25 nodes, relocated by geometry; F%2 Plane 66.5 "
           "mm\u00B2, 25 nodes";
    QTest::newRow("faces in inches") << "NamedFacesText" << in << 645.16 << 3.0 << 0.0 << "Face1" << 0
                                     << "Face1 Plane 1 in\u00B2, 3 nodes; Face1 Plane 1 in\u00B2, 3 nodes";
  }
  void figures() {
    QFETCH(QString, call);
    QFETCH(int, system);
    QFETCH(double, a);
    QFETCH(double, b);
    QFETCH(double, c);
    QFETCH(QString, unit);
    QFETCH(int, places);
    QFETCH(QString, text);
    const KeskTest::UnitsBack units(static_cast<Figures::System>(system));
    // In and In3 take the unit as a C string, while FigureSheet takes a QString. The array is kept
    // in a variable so that the pointer from constData stays valid during the calls.
    const QByteArray latin = unit.toLatin1();
    // Stays empty if the call column holds a name that none of the branches knows, and the
    // comparison at the end then fails.
    QString got;
    if (call == "FigureSheet") got = FigureSheet(a, unit);
    if (call == "In") got = StudySheet::In(a, latin.constData());
    if (call == "In3") got = StudySheet::In3({a, b, c}, latin.constData(), places);
    if (call == "Vector") got = StudySheet::Vector({a, b, c}, places);
    if (call == "Significant") got = StudySheet::Significant(a);
    if (call == "Count") got = StudySheet::Count(a);
    if (call == "Plural") got = StudySheet::Plural(int(a), "note", a == 0 ? "mismatches" : "notes");
    if (call == "JsExponential") got = Figures::JsExponential(a, places);
    if (call == "NamedFacesText") {
      // An empty name leaves the list empty, which is the case that must read "-".
      QList<StudyNamedFace> faces;
      if (!unit.isEmpty()) {
        // The second face is the first, not relocated.
        faces = {{unit, c != 0, "Plane", a, int(b), 0}, {unit, false, "Plane", a, int(b), 0}};
      }
      got = StudySheet::NamedFacesText(faces);
    }
    QCOMPARE(got, text);
  }

  // The empty page, a refusal and a stop: each replaces what was there.
  void sayings() {
    // A sheet that has been given nothing already shows the empty page, and this is the same text
    // SayNoRecordYet has to bring back at the end of this test.
    StudySheet sheet;
    QCOMPARE(sheet.WhatItSays(), QString("No results\nSolve the study to see results."));
    QVERIFY(!sheet.HoldsResult());
    const QLabel* cue = sheet.body->findChild<QLabel*>("SheetCue");
    QVERIFY(cue);
    QCOMPARE(cue->text(), QString("No results"));
    QCOMPARE(cue->toolTip(), SheetRows::kRowCue);
    QCOMPARE(cue->styleSheet(), QString("background: transparent; color: #ffffff; font-weight: bold;"));

    // A real record is shown first, so that the refusal has something to replace and HoldsResult
    // has to fall back from true to false.
    sheet.Show(StudySheetRead(StudySheetMinimalWith({})), StudyConverge(), false, QString(), FieldRecord(),
               QString());
    QVERIFY(sheet.HoldsResult());
    // The reason itself contains double blanks, the same mark that parts the cells in WhatItSays.
    // It must come out unchanged, not split or closed up.
    sheet.SayRefused("Opening stress results", "x.cadstress.json  unopened  because  gone");
    QVERIFY(!sheet.HoldsResult());
    QVERIFY(sheet.rowNames.contains("refused"));
    QCOMPARE(sheet.WhatItSays(),
             QString("Opening stress results\nrefused  x.cadstress.json  unopened  because  gone\n"
                     "solved  nothing\nResults File  None"));
    QCOMPARE(sheet.InfoLine(), QString());

    // With no messages the row says "None". The second stop passes three: the row then gives the
    // count and each message follows on a line of its own, in the order passed. The second call
    // also has to clear the rows of the first.
    sheet.SayStopped("Study stopped", "stopped by the person", {});
    QCOMPARE(sheet.WhatItSays(),
             QString("Study stopped\nstopped  stopped by the person\nSolver Messages  None\n"
                     "Result  None"));
    sheet.SayStopped("This window stopped this study", "the time limit", {"one", "two", "three"});
    QCOMPARE(sheet.WhatItSays(), QString("This window stopped this study\nstopped  the time limit\n"
                                         "Solver Messages  3\none\ntwo\nthree\nResult  None"));
    // The row that says there is no result is written in the muted grey and not in the red of a
    // failure, and its tooltip explains which figures a stopped study lacks.
    QCOMPARE(StudySheetInk(sheet, "StudyNoResult"), QString("#8a8f98"));
    QCOMPARE(sheet.body->findChild<QWidget*>("StudyNoResult")->toolTip(),
             QString("A stopped study has no peak stress, factor of safety or verdict."));
    // Messages are rows without a name, and only named rows are kept by name.
    QCOMPARE(sheet.rowNames, (QSet<QString>{"stopped", "Solver Messages", "Result"}));
    // Going back to the empty page must also empty the set of row names, or a name from the
    // stopped study would still seem to be on the page.
    sheet.SayNoRecordYet();
    QCOMPARE(sheet.WhatItSays(), QString("No results\nSolve the study to see results."));
    QVERIFY(sheet.rowNames.isEmpty());

    // A long name wraps in its cell from 25 characters on.
    sheet.Row(QString(24, u'n'), "v", SheetRows::kPlain);
    sheet.Row(QString(25, u'n'), "v", SheetRows::kPlain);
    const QList<QLabel*> names = sheet.body->findChildren<QLabel*>();
    QStringList wrapping;
    for (const QLabel* label : names)
      if (label->property("sheetCell").toString() == "name")
        wrapping << (label->wordWrap() ? "wraps" : "one line");
    QCOMPARE(wrapping, (QStringList{"one line", "wraps"}));
  }

  // A record shown from its summary to its details: each row stands where its section
  // puts it, says its figures in the sheet's forms and takes its colour.
  void showsARecord_data() {
    // A row of this table can check three things about one page: the slice of text between from
    // and to, the ink of some rows and the tooltips of some rows. The inks and tips may belong to
    // rows outside the slice, since they are looked up on the whole page.
    QTest::addColumn<QJsonObject>("changes");  // members of the minimal record
    QTest::addColumn<QJsonValue>("series");    // the series read, or null
    QTest::addColumn<QString>("whyNoSeries");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("said");
    QTest::addColumn<QStringList>("inks");  // "row=#rrggbb", the row by its object name or its name
    QTest::addColumn<QStringList>("tips");  // "row name=its reason"
    // A null value is not an object, and that is how the test knows that no series was read.
    const QJsonValue none;

    // The first two frequencies are the rigid-body ones, both below the 0.01 Hz limit, so the
    // lowest real mode is the third at 12.5 Hz.
    const QJsonObject modes{{"frequenciesHz", QJsonArray{0.0001, 0.0002, 12.5, 80.25, 150, 1234.5678}},
                            {"rigidModes", 2},
                            {"rigidBelowHz", 0.01},
                            {"massKg", 1.25},
                            {"restraint", "the fixed base"}};
    // Null values take the load and the displacement out of the record, which leaves a study that
    // has modes and nothing that pushes the part.
    const QJsonObject modesOnly{{"load", QJsonValue()}, {"displacement", QJsonValue()}, {"modal", modes}};
    const QJsonObject convergence{
        {"record", "bracket.cadconverge.json"}, {"meshes", 3}, {"peak", "settled"}, {"singular", false}};
    // A copy of the settled convergence member with two values changed. The record, its file name
    // and the count of three meshes stay the same, so differences between the rows using them come
    // from the singular peak.
    QJsonObject singular = convergence;
    singular["singular"] = true;
    singular["peak"] = "singular";
    const QJsonObject threeMeshes = RecordTestKit::Fixture("study/three-meshes.cadconverge.json");

    // An empty to makes the slice run to the end, so this row fixes the order of all sections and
    // rows of a plain static study. The material's name holds markup and a placeholder and must be
    // shown letter by letter. The "2 Kesk notes" of the limits are the convergence and factor of
    // safety rows under Diagnostics; change one and the count has to follow.
    QTest::newRow("a static record")
        << QJsonObject{{"materials[0].material.name", "<b>%1</b>"}} << none << ""
        << "Summary"
        << ""
        << "Summary\n"
           "Peak Von Mises Stress (Element)  120.5 MPa\n"
           "Factor of Safety (Element)  None\n"
           "Load Case  100 N -Z on 0 nodes\n"
           "Model  Linear elastic, small deflections\n"
           "Limits  single mesh, not checked for convergence: 0 elements at 2.5 mm; 2 Kesk notes below\n"
           "Diagnostics\n"
           "Solver Notes  None from the solver\n"
           "Kesk Notes  2\n"
           "Convergence  single mesh at 2.5 mm, not checked for convergence  nothing finer than that mesh was "
           "solved, so nothing shows that this result holds as the mesh gets finer\n"
           "Factor of safety  none computed  no material in this study stated a yield, so none was computed at "
           "all\n"
           "Answer\n"
           "Peak Von Mises Stress (Element)  120.5 MPa   Location not available\n"
           "Factor of Safety, Element Peak  None   No yield strength defined\n"
           "Displacement  an elastic, small-strain deflection: the part springs back when the load comes "
           "off, and nothing here says it yields or stays bent\n"
           "Mean  0.01200 mm along the load at the loaded nodes, from 0 mm to 0 mm\n"
           "Equilibrium  Reaction - against Applied 100 N -Z, error 0 N\n"
           "Mesh\n"
           "Mesh  0 nodes, 0 elements, , 2.5 mm target, order 0\n"
           "field  -\n"
           "Bodies  0, Separate: no shared nodes\n"
           "Nodes  0 fixed in X, Y, Z, 0 loaded\n"
           "Materials:  1\n"
           "<b>%1</b>  E 210,000 MPa, Poisson 0.3, yield none given   |   0 elements, mesh volume 0 mm\u00B3 (its straight-sided elements, not the solid's), peak 120.5 MPa, "
           "mean 20.25 MPa over the body's nodes, FOS None: no yield strength\n"
           "Details\n"
           "Study  bracket, structural study of bracket\n"
           "Solver  kesk stress 0.9\n"
           "Solved  yes"
        << QStringList{"StudyPeak=#c0c0c0",           "StudySummaryLimits=#8a8f98",
                       "StudyEngineCaveats=#c0c0c0",  "Kesk Notes=#8a8f98",
                       "StudyFactorOfSafety=#8a8f98", "StudyDisplacementQualified=#c8c8c8",
                       "StudyBodies=#c0c0c0"}
        << QStringList{
               "StudySummaryLimits=This is one mesh's answer. Check Convergence on the study panel solves "
               "finer meshes and says whether the peak settles.",
               "StudyEngineCaveats=Mesh, solve and equilibrium checks passed. Convergence is not implied.",
               "StudyMaterial1=Single material for the whole part. The mesh volume is the elements' own: their faces cut across the part's curves or bow past them, so it differs a little from the solid's volume in Properties."};
    // Without a load the peak row says why there is no figure, and the lowest mode takes its place
    // as the answer. It reads 12.5 Hz because the two rigid-body modes before it are skipped.
    QTest::newRow("nothing pushes: the summary")
        << modesOnly << none << ""
        << "Summary"
        << "Diagnostics"
        << "Summary\n"
           "peak stress  none: nothing pushes this part\n"
           "Lowest Mode  12.5 Hz\n"
           "Load Case  none: nothing pushes the part\n"
           "Model  Linear elastic, small deflections\n"
           "Limits  single mesh, not checked for convergence: 0 elements at 2.5 mm; 2 Kesk notes below"
        << QStringList{} << QStringList{};
    // The same record, further down the page. Rigid-body modes are listed and numbered with the
    // others but in the muted grey, and frequencies are cut to three decimals: 1234.5678 reads
    // 1234.568. The limit in the tooltip is written with an exponent, 0.01 as 1.000e-2.
    QTest::newRow("nothing pushes: the modes")
        << modesOnly << none << ""
        << "Natural Frequencies"
        << "Mesh"
        << "Natural Frequencies  an undamped linear frequency of the part with no load on it: no damping, no "
           "load and so no stress stiffening. Nothing about amplitude at that frequency or what would excite "
           "it\n"
           "Mass  1.25 kg on the fixed base\n"
           "Mode 1  0.0001 Hz   Rigid-body mode\n"
           "Mode 2  0.0002 Hz   Rigid-body mode\n"
           "Mode 3  12.5 Hz\n"
           "Mode 4  80.25 Hz\n"
           "Mode 5  150 Hz\n"
           "Mode 6  1234.568 Hz"
        << QStringList{"StudyModal=#c8c8c8", "StudyModalMode1=#8a8f98", "StudyModalMode2=#8a8f98",
                       "StudyModalMode3=#c0c0c0", "StudyModalMode6=#c0c0c0"}
        << QStringList{
               "StudyModalMode2=Rigid-body mode at or below 1.000e-2 Hz: the part is not fully constrained "
               "in "
               "this direction.",
               "StudyModalMode3=Natural frequency of the unloaded part, with the fixed base."};
    // Both frequencies are rigid-body modes, so there is no lowest mode to name, and the summary
    // must leave that row out instead of giving 0.0001 Hz. The modes themselves are still on the
    // page, as the ink of the second one shows.
    QTest::newRow("only rigid-body modes")
        << QJsonObject{{"modal", QJsonObject{{"frequenciesHz", QJsonArray{0.0001, 0.0002}},
                                             {"rigidModes", 2},
                                             {"rigidBelowHz", 0.01},
                                             {"massKg", 1.25},
                                             {"restraint", "nothing"}}}}
        << none << ""
        << "Summary"
        << "Diagnostics"
        << "Summary\n"
           "Peak Von Mises Stress (Element)  120.5 MPa\n"
           "Factor of Safety (Element)  None\n"
           "Load Case  100 N -Z on 0 nodes\n"
           "Model  Linear elastic, small deflections\n"
           "Limits  single mesh, not checked for convergence: 0 elements at 2.5 mm; 2 Kesk notes below"
        << QStringList{"StudyModalMode2=#8a8f98"} << QStringList{};
    // A factor of exactly 1 is not below 1, so its summary row keeps the plain colour. In the
    // answer the same factor is red, because it was worked out from a peak that did not converge.
    // The peak is red in both places.
    QTest::newRow("a singular peak, a factor of exactly 1")
        << QJsonObject{{"convergence", singular}, {"stress.factorOfSafety", 1}} << none << ""
        << "Summary"
        << "Diagnostics"
        << "Summary\n"
           "Peak Von Mises Stress (Element)  120.5 MPa, singular: not converged\n"
           "Factor of Safety (Element)  1.00\n"
           "Load Case  100 N -Z on 0 nodes\n"
           "Model  Linear elastic, small deflections\n"
           "Limits  mesh convergence over 3 meshes: the peak grows with every refinement; 2 Kesk notes below"
        << QStringList{"StudySummaryPeak=#ef3535", "StudySummaryFactorOfSafety=#c0c0c0", "StudySummaryLimits=#8a8f98",
                       "StudyPeak=#ef3535", "StudyFactorOfSafety=#ef3535"}
        << QStringList{
               "StudySummaryLimits=Results are valid for this mesh. Notes below list further limits.",
               "StudyFactorOfSafety=Yield strength over peak von Mises stress. The peak is not converged, so "
               "neither is this value."};
    // Just under the boundary, the summary row turns to the muted grey while the answer's row
    // stays plain. Three significant figures are kept, so 0.99 reads 0.990 and cannot be taken for
    // 1.
    QTest::newRow("a factor below 1")
        << QJsonObject{{"stress.factorOfSafety", 0.99}} << none << ""
        << "Factor of Safety"
        << "Load Case"
        << "Factor of Safety (Element)  0.990" << QStringList{"StudySummaryFactorOfSafety=#8a8f98", "StudyFactorOfSafety=#c0c0c0"}
        // The nodal field of the same name has a smallest value of its own; the row says it is not that one.
        << QStringList{"StudySummaryFactorOfSafety=Yield strength over the element peak stress on this mesh, not "
                       "the nodal average shown on the legend."};
    // When the solve stood and the record has a time, the time replaces the "yes" of the plain
    // record.
    QTest::newRow("the time the engine wrote")
        << QJsonObject{{"recordedAt", "2027-01-02T12:55:01Z"}} << none << ""
        << "Solved"
        << "Not Shown"
        << "Solved  2027-01-02T12:55:01Z" << QStringList{} << QStringList{};
    // The same time with a solve that did not stand reads "no": the failure comes before the time,
    // which would otherwise look like a finished solve.
    QTest::newRow("the time of a solve that did not stand")
        << QJsonObject{{"solved", false}, {"recordedAt", "2027-01-02T12:55:01Z"}} << none << ""
        << "Solved"
        << "Not Shown"
        << "Solved  no" << QStringList{} << QStringList{};
    // The versions the engine ran are read, not named as a member the page leaves out.
    QTest::newRow("the tools the engine ran")
        << QJsonObject{{"ranOn", QJsonObject{{"versions", QJsonObject{{"ccx", "2.20"}, {"gmsh", "4.8.4"}}}}}}
        << none << ""
        << "Solver  "
        << "Requested"
        << "Solver  kesk stress 0.9\n"
           "Tools  CalculiX 2.20, gmsh 4.8.4\n"
           "Solved  yes"
        << QStringList{} << QStringList{};
    // The record may hold tools and members the page has no words for. They are left out of the
    // Tools row and named by their full path under Not Shown, "ranOn.versions.python" for a member
    // two levels down. No line begins with "Requested" here, so the slice runs to the end of the
    // page.
    QTest::newRow("a tool the page does not know")
        << QJsonObject{{"ranOn", QJsonObject{{"host", "far"}, {"versions", QJsonObject{{"ccx", "2.20"}, {"python", "3"}}}}}}
        << none << ""
        << "Tools"
        << "Requested"
        << "Tools  CalculiX 2.20\n"
           "Solved  yes\n"
           "Not Shown  ranOn.host, ranOn.versions.python"
        << QStringList{} << QStringList{};
    // The record names a series but none is handed to Show, so the text of whyNoSeries has to
    // appear in the row, in red. Without a reason on the page a reader could take the study for
    // one that was never refined.
    QTest::newRow("a series that was not read")
        << QJsonObject{{"convergence", convergence}} << none
        << "bracket.cadconverge.json could not be opened: No such file or directory"
        << "Convergence"
        << "Details"
        << "Convergence  Not available: bracket.cadconverge.json could not be opened: No such file or "
           "directory"
        << QStringList{"StudySeriesMissing=#ef3535"}
        << QStringList{"StudySeriesMissing=Convergence results could not be read."};
    // The record has no mismatches of its own, yet the page counts one: the failed solve is itself
    // a note, so the section does not say that there are none.
    QTest::newRow("a solve that did not stand")
        << QJsonObject{{"solved", false}} << none << ""
        << "Diagnostics"
        << "Kesk Notes"
        << "Diagnostics\n"
           "Solver Notes  1 mismatch, from study results\n"
           "the solve did not stand: the record says so itself"
        << QStringList{"StudyEngineCaveats=#8a8f98", "StudyEngineCaveat1=#8a8f98"}
        << QStringList{"StudyEngineCaveats=Solver notes, in solver order.",
                       "StudyEngineCaveat1=Solver message"};
    // A solve that did not stand gives no figure as an answer: its own words stand in
    // the summary, and the answer says there is none.
    const QJsonObject free{
        {"solved", false},
        {"mismatches", QJsonArray{"the supports hold x only, so the part is free to move in y and z: hold it in "
                                  "those too"}},
        {"modal", modes}};
    // The one mismatch of the record and the failed solve make the two solver notes counted under
    // Limits. The mismatch gives its words to the summary. The record also has modes, but no
    // lowest mode is shown, since nothing in such a record is to be read as an answer.
    QTest::newRow("a solve that did not stand: the summary")
        << free << none << ""
        << "Summary"
        << "Diagnostics"
        << "Summary\n"
           "Not solved  the supports hold x only, so the part is free to move in y and z: hold it in those too\n"
           "Load Case  100 N -Z on 0 nodes\n"
           "Model  Linear elastic, small deflections\n"
           "Limits  single mesh, not checked for convergence: 0 elements at 2.5 mm; 2 solver notes and 2 Kesk notes below"
        << QStringList{"StudySummaryNotSolved=#ef3535"}
        << QStringList{"StudySummaryNotSolved=None of this record's figures is an answer: the solve did not stand."};
    // The ink is asked for by the visible name. The summary has a row called "Not solved" as well,
    // and the lookup keeps the last one, so it is the answer's row whose colour is tested here.
    QTest::newRow("a solve that did not stand: the answer")
        << free << none << ""
        << "Answer"
        << "Mesh"
        << "Answer\n"
           "Not solved  no answer: the solve did not stand"
        << QStringList{"Not solved=#ef3535"} << QStringList{};
    // The sweep's force differs from the static one in size, 10 N against 100 N, and
    // sameLoadAsStatic says so. The first point has places for its peaks and the other two have
    // none, which covers both forms of the point's tooltip.
    const QJsonObject threePoints{{"dampingRatio", 0.02},
                                  {"forceN", QJsonArray{0, 0, -10}},
                                  {"staticForceN", QJsonArray{0, 0, -100}},
                                  {"sameLoadAsStatic", false},
                                  {"modesUsed", 1},
                                  {"firstNaturalHz", 150.5},
                                  {"resonantMagnification", 25},
                                  {"staticPeakDisplacementMm", 0.035},
                                  {"staticPeakVonMisesMPa", 120.5},
                                  {"peakAtHz", 150},
                                  {"peakDisplacementMm", 0.08},
                                  {"peakVonMisesAtHz", 150},
                                  {"peakVonMisesMPa", 300},
                                  {"points", QJsonArray{QJsonObject{{"hz", 100},
                                                                    {"peakDisplacementMm", 0.006},
                                                                    {"peakAtMm", QJsonArray{40, 0, 5}},
                                                                    {"peakVonMisesMPa", 20},
                                                                    {"vonMisesAtMm", QJsonArray{0, 0, 1}},
                                                                    {"overStaticDisplacement", 0.17},
                                                                    {"overStaticVonMises", 0.17},
                                                                    {"onePointMagnification", 1.8}},
                                                        QJsonObject{{"hz", 150},
                                                                    {"peakDisplacementMm", 0.08},
                                                                    {"peakVonMisesMPa", 300},
                                                                    {"overStaticDisplacement", 2.3},
                                                                    {"overStaticVonMises", 2.5},
                                                                    {"onePointMagnification", 24}},
                                                        QJsonObject{{"hz", 1000},
                                                                    {"peakDisplacementMm", 0.001},
                                                                    {"peakVonMisesMPa", 2},
                                                                    {"overStaticDisplacement", 0.03},
                                                                    {"overStaticVonMises", 0.02},
                                                                    {"onePointMagnification", 0.03}}}}};
    // Because the loads differ, the excitation row says "different vector" and is muted, and its
    // tooltip warns that the ratios are no magnifications. The plot appears in the text as one
    // line that gives its ranges, with figures padded to four digits, while the point rows drop
    // the zeros: 0.08000 and 0.08 mm.
    QTest::newRow("a harmonic sweep")
        << QJsonObject{{"harmonic", threePoints}} << none << ""
        << "Harmonic Response"
        << "Mesh"
        << "Harmonic Response  a linear steady state response built from the extracted modes. The viscous "
           "damping ratio is stated, not measured, and only the swept frequencies are solved; nothing "
           "yields, no joint slips, and no material card on the shelf carries damping at all\n"
           "Excitation  0, 0, -10 N at damping ratio 0.02   static load 0, 0, -100 N, different vector\n"
           "Modes Used  1 mode, first at 150.5 Hz   Single-DOF resonance 25\n"
           "Peak Response  0.08 mm at 150 Hz   von Mises 300 MPa at 150 Hz\n"
           "plot  3 points, 100.0 to 1000 Hz across, 0 to 0.08000 mm up, first natural frequency ruled at "
           "150.5 Hz\n"
           "100 Hz  0.006 mm, 20 MPa   0.17 x static peak, single-DOF 1.8\n"
           "150 Hz  0.08 mm, 300 MPa   2.3 x static peak, single-DOF 24\n"
           "1000 Hz  0.001 mm, 2 MPa   0.03 x static peak, single-DOF 0.03"
        << QStringList{"StudyHarmonicShaken=#8a8f98", "StudyHarmonicPoint2=#c0c0c0"}
        << QStringList{
               "StudyHarmonicPoint1=Peak displacement and von Mises stress over the cycle, displacement at "
               "40, "
               "0, 5 mm, stress near 0, 0, 1 mm.",
               "StudyHarmonicPoint2=Peak displacement and von Mises stress over the cycle.",
               "StudyHarmonicShaken=Excitation differs from the static load, so the ratios below are not "
               "magnifications."};
    // Factors keep more digits than loads: 20.1234567 reads 20.123457, while the critical load of
    // 2012.34567 N is cut to 2012 N. The modes carry no restraint of their own, so the tooltip
    // names the study's fixtures.
    QTest::newRow("buckling held by the study's fixtures")
        << QJsonObject{{"buckling",
                        QJsonObject{
                            {"appliedLoadN", 100},
                            {"modes", QJsonArray{QJsonObject{{"factor", 12.5}, {"criticalLoadN", 1250}},
                                                 QJsonObject{{"factor", 20.1234567},
                                                             {"criticalLoadN", 2012.34567}}}}}}}
        << none << ""
        << "Buckling"
        << "Mesh"
        << "Buckling  a linear eigenvalue against the load that was applied: the multiple of that load at "
           "which the straight shape stops being the only equilibrium. Nothing about the shape after that\n"
           "Applied Load  100 N\n"
           "Mode 1  Factor 12.5   Critical load 1250 N\n"
           "Mode 2  Factor 20.123457   Critical load 2012 N"
        << QStringList{"StudyBucklingMode2=#c0c0c0"}
        << QStringList{
               "StudyBucklingMode1=Buckling mode, in solver order; constrained by the study fixtures."};
    // A pair in which no node closed, without a friction coefficient. Node counts and stiffness
    // are shared with the closed pair made from it.
    const QJsonObject openPair{
        {"a", QJsonArray{0, 0, 0}}, {"b", QJsonArray{0, 0, 5}}, {"dependentNodes", 30},
        {"independentFaces", 20},   {"pairedNodes", 28},        {"closedNodes", 0},
        {"openNodes", 8},           {"peakPressureMPa", 0},     {"stiffnessMPaPerMm", 1e6}};
    // Copied from the open pair and changed in three members, so the two pairs differ in friction
    // and in which nodes touch, and in nothing else.
    QJsonObject closedPair = openPair;
    closedPair["frictionCoefficient"] = 0.2;
    closedPair["closedNodes"] = 20;
    closedPair["openNodes"] = 0;
    // The pair with no closed node has its node row muted, the one with 20 closed nodes does not.
    // A friction that was not given reads "-" and says so in the tooltip, which keeps it apart
    // from a coefficient of zero.
    QTest::newRow("contact, one pair open")
        << QJsonObject{{"contact", QJsonObject{{"pairs", QJsonArray{openPair, closedPair}}}}} << none << ""
        << "Contact"
        << "Mesh"
        << "Contact  small sliding on a linear pressure-overclosure penalty: the pressure at a node is that "
           "penalty spring's own, no surface wears, and no friction becomes heat\n"
           "Pair 1  Between 0, 0, 0 mm and 0, 0, 5 mm\n"
           "Friction -\n"
           "30 dependent, 28 paired, 0 closed, 8 open\n"
           "Max contact pressure 0 MPa\n"
           "Contact stiffness 1,000,000 MPa/mm\n"
           "Pair 2  Between 0, 0, 0 mm and 0, 0, 5 mm\n"
           "Friction 0.2\n"
           "30 dependent, 28 paired, 20 closed, 0 open\n"
           "Max contact pressure 0 MPa\n"
           "Contact stiffness 1,000,000 MPa/mm"
        << QStringList{"StudyContactNodes1=#8a8f98", "StudyContactNodes2=#c0c0c0"}
        << QStringList{"StudyContactFriction1=No friction coefficient defined.",
                       "StudyContactFriction2=Friction coefficient of the pair."};
    // Two mean stress methods with different ends: Goodman has a factor above 1 and a finite life,
    // Gerber a factor below 1 and a stress that counts as within the endurance limit. The
    // material's name is empty, which has to read "Unnamed".
    const QJsonObject fatigue{{"loadCase", "down"},
                              {"peakVonMisesMPa", 120.5},
                              {"loading", "fully-reversed"},
                              {"stressRatioR", -1},
                              {"cycles", 1000000},
                              {"alternatingMPa", 120.5},
                              {"meanMPa", 0},
                              {"material", ""},
                              {"ultimateTensileMPa", 360},
                              {"enduranceLimitMPa", 150},
                              {"fatigueStrengthMPa", 180},
                              {"fatigueStrengthFrom", "Basquin"},
                              {"goodman", QJsonObject{{"correctedAlternatingMPa", 142.7},
                                                      {"factorOfSafety", 1.2},
                                                      {"cyclesToFailure", 1250000}}},
                              {"gerber", QJsonObject{{"correctedAlternatingMPa", 130},
                                                     {"factorOfSafety", 0.99},
                                                     {"cyclesToFailure", 5e6},
                                                     {"beyondEnduranceLimit", true}}}};
    // For Gerber the record does hold 5e6 cycles, but beyondEnduranceLimit is set, so the row says
    // "infinite life" and the number is left out. Its factor of 0.99 mutes the row, and Goodman's
    // 1.2 leaves that one plain.
    QTest::newRow("fatigue by Goodman and Gerber, no S-N curve")
        << QJsonObject{{"fatigue", fatigue}} << none << ""
        << "Fatigue"
        << "Mesh"
        << "Fatigue  arithmetic on one peak von Mises stress, under a cycle that was stated rather than "
           "solved: "
           "proportional loading and the endurance limit as typed, with no surface, size, temperature or "
           "notch factor. No crack, no growth and no cumulative damage from mixed cycles\n"
           "Loading  fully-reversed, stress ratio R -1   1000000 cycles\n"
           "Stress Cycle  Alternating 120.5 MPa, mean 0 MPa   from the 120.5 MPa peak of case \"down\"\n"
           "Material  Unnamed   Ultimate tensile 360 MPa, endurance limit 150 MPa\n"
           "S-N Curve  -   No S-N curve: life not calculated\n"
           "Fatigue Strength  180 MPa at 1000000 cycles   from Basquin\n"
           "Goodman  Corrected alternating 142.7 MPa   Factor of safety 1.2   1,250,000 cycles to failure\n"
           "Gerber  Corrected alternating 130 MPa   Factor of safety 0.99   At or below the 150 MPa "
           "endurance limit: infinite life"
        << QStringList{"StudyFatigueGoodman=#c0c0c0", "StudyFatigueGerber=#8a8f98"}
        << QStringList{
               "StudyFatigueGoodman=sigma_a / (1 - sigma_m / Sut), modified Goodman, against the 180 MPa "
               "fatigue strength at 1000000 cycles. Compressive or zero mean stress is not corrected "
               "(goodman).",
               "StudyFatigueGerber=sigma_a / (1 - (sigma_m / Sut)^2), Gerber, against the 180 MPa fatigue "
               "strength at 1000000 cycles. Compressive or zero mean stress is not corrected (gerber).",
               "StudyFatigueSn=No S-N curve defined.",
               "StudyFatigueStrength=Endurance limit, valid for infinite life only."};
    // Starts from the fatigue record above, adds a curve through two points and takes the
    // endurance limit away, so that the strength has to be explained by the curve.
    QJsonObject withSn = fatigue;
    withSn["sn"] = QJsonObject{{"aMPa", 901.23456},
                               {"b", -0.0851},
                               {"pointsMPa", QJsonArray{QJsonArray{1000, 450}, QJsonArray{1e6, 180}}}};
    // The spelling matters. With "basquin" in lower case the tooltip speaks of the Basquin line;
    // the record above has "Basquin" and gets the sentence on the endurance limit, while the row's
    // own text repeats the word as it is given.
    withSn["fatigueStrengthFrom"] = "basquin";
    withSn.remove("enduranceLimitMPa");
    // The slice begins at the first line that starts with "Material". That is the fatigue row,
    // because the list headed "Materials:" comes after the mesh, further down the page. The
    // curve's constant is cut to 901.235.
    QTest::newRow("fatigue on its S-N curve")
        << QJsonObject{{"fatigue", withSn}} << none << ""
        << "Material"
        << "Goodman"
        << "Material  Unnamed   Ultimate tensile 360 MPa, endurance limit -\n"
           "S-N Curve  450 MPa at 1000 and 180 MPa at 1000000   S = 901.235 N^-0.0851\n"
           "Fatigue Strength  180 MPa at 1000000 cycles   from basquin"
        << QStringList{}
        << QStringList{"StudyFatigueMaterial=No endurance limit defined; the S-N curve is used.",
                       "StudyFatigueStrength=From the Basquin line at the requested cycles."};
    // The figures fit one another: pressure times radius over thickness is 1 x 50 / 2 = 25 MPa for
    // the hoop stress and half of it along the axis, and the ratio 25 lies above the limit of 10,
    // so the thin wall form applies. The ends are not given and read "-". The solved 22 MPa over
    // 21.65 MPa is the 1.016 of the record.
    QTest::newRow("a vessel without ends")
        << QJsonObject{{"vessel", QJsonObject{{"insideRadiusMm", 50},
                                              {"wallThicknessMm", 2},
                                              {"outsideRadiusMm", 52},
                                              {"pressureMPa", 1},
                                              {"radiusOverThickness", 25},
                                              {"applies", "thin wall"},
                                              {"thinWallAtOrAbove", 10},
                                              {"thinWall", QJsonObject{{"hoopMPa", 25},
                                                                       {"longitudinalMPa", 12.5},
                                                                       {"vonMisesMPa", 21.65}}},
                                              {"lame", QJsonObject{{"hoopAtInsideMPa", 25.5},
                                                                   {"hoopAtOutsideMPa", 24.5},
                                                                   {"radialAtInsideMPa", -1},
                                                                   {"longitudinalMPa", 12.25},
                                                                   {"vonMisesAtInsideMPa", 22.5}}},
                                              {"peakVonMisesMPa", 22},
                                              {"formulaVonMisesMPa", 21.65},
                                              {"peakOverFormula", 1.016}}}}
        << none << ""
        << "Pressure Vessel"
        << "Mesh"
        << "Pressure Vessel  a check of one solved peak against the closed form for a long cylinder under "
           "internal pressure: elastic, with no end cap, nozzle, weld or opening. No design code, allowable "
           "stress, joint efficiency or corrosion allowance\n"
           "Vessel  Inside radius 50 mm, wall 2 mm, pressure 1 MPa   Outside radius 52 mm, ends -\n"
           "Formula  thin wall   r/t 25, thin wall at 10 or above\n"
           "Thin Wall  Hoop 25 MPa, longitudinal 12.5 MPa   von Mises 21.65 MPa, radial neglected\n"
           "Lame  Hoop 25.5 MPa inside, 24.5 MPa outside   Radial -1 MPa inside, longitudinal 12.25 MPa, von "
           "Mises 22.5 MPa inside"
        << QStringList{"StudyVesselAgainstForm=#8a8f98"} << QStringList{};
    // A curve of a single point has no hardening, so the stress stays at 235 MPa once it is
    // reached. The strain of zero in a converged step means that this stress was not reached at
    // all.
    const QJsonObject plastic{
        {"curveFrom", "yield"},
        // One point in a list of its own: a braced copy of one array would flatten it.
        {"curve", QJsonArray() << QJsonArray{235, 0}},
        {"nlgeom", false},
        {"converged", true},
        {"peakEquivalentPlasticStrain", 0},
        {"increments", QJsonObject{{"initial", 0.1}, {"maximum", 0.25}, {"most", 100}, {"taken", 1}}}};
    // Zero plastic strain is written as 0.0000e+0 and explained as an elastic solution, so that
    // the row is not read as a figure that could not be found. The row for the first yield is
    // muted and has a dash. One increment takes the singular form.
    QTest::newRow("plasticity that never yields")
        << QJsonObject{{"plastic", plastic}} << none << ""
        << "Plasticity"
        << "Mesh"
        << "Plasticity  an incremental elastic-plastic solve on a von Mises yield surface with isotropic "
           "hardening, over one monotonic ramp of the load: no unloading or reversal, so no Bauschinger "
           "effect. "
           "No rate dependence, creep, damage or fracture criterion, so nothing here says the part breaks\n"
           "Load Step  1 increment, Converged   first 0.1 of the load, largest 0.25, limit 100\n"
           "Hardening Curve  235 MPa flat, from the yield strength   Perfectly plastic, one point, top of "
           "curve 235 MPa at 0 plastic strain\n"
           "Geometry  Small displacement\n"
           "Plastic Strain  0.0000e+0 peak equivalent   No yielding: elastic solution\n"
           "First Yield  -   No yielding"
        << QStringList{"StudyPlasticStep=#c0c0c0", "StudyPlasticStrain=#c0c0c0",
                       "StudyPlasticFirstYield=#8a8f98"}
        << QStringList{
               "StudyPlasticCurve=Perfectly plastic curve from the material yield strength. The material has "
               "no "
               "hardening curve."};
    // The same step marked as not converged, with a typed curve, so the tooltip on the yield
    // strength does not apply to it.
    QJsonObject unconverged = plastic;
    unconverged["converged"] = false;
    unconverged["curveFrom"] = "typed";
    // After a step that did not converge the sheet gives no curve, strain or first yield; one red
    // row says they are not available. The long prefix is needed to start in the answer, since the
    // summary has a factor of safety row of its own. The displacement's sentence changes too: the
    // part is not said to spring back.
    QTest::newRow("plasticity that did not converge")
        << QJsonObject{{"plastic", unconverged}, {"stress.factorOfSafety", 2}, {"convergence", singular}}
        << none << ""
        << "Factor of Safety, Element Peak"
        << "Mesh"
        << "Factor of Safety, Element Peak  2.00   Not converged: singular peak\n"
           "Displacement  an elastic-plastic deflection at the end of the load: the part does not spring "
           "fully back; the plastic strain in this record stays. The path was one monotonic ramp with no "
           "unloading\n"
           "Mean  0.01200 mm along the load at the loaded nodes, from 0 mm to 0 mm\n"
           "Equilibrium  Reaction - against Applied 100 N -Z, error 0 N\n"
           "Plasticity  an incremental elastic-plastic solve on a von Mises yield surface with isotropic "
           "hardening, over one monotonic ramp of the load: no unloading or reversal, so no Bauschinger "
           "effect. "
           "No rate dependence, creep, damage or fracture criterion, so nothing here says the part breaks\n"
           "Load Step  1 increment, Not converged   first 0.1 of the load, largest 0.25, limit 100\n"
           "Past Yield  Not available: the step did not converge"
        << QStringList{"StudyPlasticStep=#ef3535", "StudyPlasticRefused=#ef3535"}
        << QStringList{"StudyFactorOfSafety=" + StudyPlasticFactorOfSafetyIsBounded(),
                       "StudyDisplacementQualified=Displacement includes plastic deformation."};
    // The two blanks after Max keep the slice from starting at "Max Displacement" in the summary.
    // The error of 1.0001 N mutes the equilibrium row although it prints as 1 N, while a moment
    // error of exactly 1 leaves its row plain. A coupling without a fitted motion still gets its
    // displacement row, with a dash and the reason.
    QTest::newRow("loads as applied")
        << QJsonObject{{"load.pressure", QJsonObject{{"pressureMPa", 1.5},
                                                     {"faces", 12},
                                                     {"areaMm2", 66.5},
                                                     {"named", QJsonArray{QJsonObject{{"ref", "Face3"},
                                                                                      {"geometry", "Plane"},
                                                                                      {"areaMm2", 66.5},
                                                                                      {"nodes", 25}}}}}},
                       {"load.coupling", QJsonObject{{"refMm", QJsonArray{10, 0, 0}},
                                                     {"forceN", QJsonArray{0, 0, -100}},
                                                     {"momentNmm", QJsonArray{0, 500, 0}},
                                                     {"faces", 8}}},
                       {"displacement", QJsonObject{{"alongLoadMeanMm", 0.012}, {"peakMagnitudeMm", 0.035}}},
                       {"reactionForceN", QJsonArray{0, 0, 100}},
                       {"equilibriumOffN", 1.0001},
                       {"reactionMomentNmm", QJsonArray{0, -500, 0}},
                       {"momentEquilibriumOffNmm", 1}}
        << none << ""
        << "Max  "
        << "Mesh"
        << "Max  0.03500 mm magnitude at any node of the mesh   Location not available\n"
           "Equilibrium  Reaction 100 N +Z against Applied 100 N -Z, error 1 N\n"
           "Pressure  1.5 MPa on 12 element faces, 66.5 mm\u00B2   Face3 Plane 66.5 mm\u00B2, 25 nodes\n"
           "Remote Force  Force 0, 0, -100 N and moment 0, 500, 0 N mm at 10, 0, 0 mm, distributed over 8 "
           "element faces   -\n"
           "Remote Displacement  -   No rigid rotation fit\n"
           "Moment Equilibrium  Reaction 0, -500, 0 N mm about the reference point, error 1 N mm"
        << QStringList{"StudyEquilibrium=#8a8f98", "StudyMomentEquilibrium=#c0c0c0"}
        << QStringList{
               "StudyEquilibrium=Reaction at the fixed nodes against the applied force. A large error "
               "indicates "
               "an invalid solve."};
    // The peak's place is the node's coordinates as the record gives them, and only the
    // record says whether that node is a loaded one.
    const QJsonObject rodPeak{{"alongLoadMeanMm", 0.00201}, {"alongLoadMinMm", 0.001698}, {"alongLoadMaxMm", 0.00238},
                              {"peakMagnitudeMm", 0.00238}, {"peakAtMm", QJsonArray{157, 0, 0}}};
    // The record has the node's place but no word on the loaded faces, so the row ends at the
    // coordinates. The prefix "Mean  " starts the slice in the answer and takes in both
    // displacement rows.
    QTest::newRow("a peak the record does not place against the loaded faces")
        << QJsonObject{{"displacement", rodPeak}} << none << ""
        << "Mean  "
        << "Equilibrium"
        << "Mean  0.002010 mm along the load at the loaded nodes, from 0.001698 mm to 0.002380 mm\n"
           "Max  0.002380 mm magnitude at any node of the mesh   At the node at 157, 0, 0 mm"
        << QStringList{} << QStringList{};
    // One more member than the record above. The same node and the same figures now have to bring
    // the words "on a loaded face", which shows that the sheet goes by this member and does not
    // work it out from the coordinates.
    QJsonObject rodPeakLoaded = rodPeak;
    rodPeakLoaded["peakOnLoadPlane"] = true;
    QTest::newRow("a peak the record puts on a loaded face")
        << QJsonObject{{"displacement", rodPeakLoaded}} << none << ""
        << "Max  "
        << "Equilibrium"
        << "Max  0.002380 mm magnitude at any node of the mesh   At the node at 157, 0, 0 mm, on a loaded face"
        << QStringList{} << QStringList{};
    // Load and displacement are taken out and gravity is the one thing acting: 2 kg at 9.81 m/s2
    // is 19.62 N. The mean has no loaded nodes to be taken over, so it gives a dash with the
    // reason, and the equilibrium row is held against the body load instead of an applied force.
    // No direction was given for the acceleration, hence the dash at its end.
    QTest::newRow("body loads alone")
        << QJsonObject{{"load", QJsonValue()},
                       {"displacement", QJsonValue()},
                       {"bodyLoads",
                        QJsonObject{{"gravity", QJsonObject{{"gMs2", 9.81},
                                                            {"massKg", 2},
                                                            {"weightN", QJsonArray{0, 0, -19.62}}}}}},
                       {"equilibriumOffN", 1}}
        << none << ""
        << "Mean"
        << "Mesh"
        << "Mean  -   No load plane\n"
           "Equilibrium  Reaction - against 19.62 N -Z body load only, error 1 N\n"
           "Body Load  a static acceleration on the density the deck solved with: gravity is one direction "
           "over "
           "the whole part. A spin is the steady centrifugal field about one axis, with no Coriolis term, "
           "ramp or stress stiffening; a natural frequency in the same record carries neither\n"
           "Gravity  0, 0, -19.62 N   2 kg at 9.81 m/s2 along -"
        << QStringList{"StudyDisplacementMean=#8a8f98", "StudyEquilibrium=#c0c0c0"}
        << QStringList{
               "StudyEquilibrium=Reaction at the fixed nodes against all applied loads, including body "
               "loads."};
    // Two bodies that share no nodes do not pass load to each other, so the row is red, where the
    // plain record's is not. The restraint gives a count of nodes and nothing on where they lie,
    // and its tooltip then says that the whole plane is fixed.
    QTest::newRow("two bodies apart, a whole face held")
        << QJsonObject{{"mesh", QJsonObject{{"nodes", 4000},
                                            {"elements", 2000},
                                            {"elementType", "C3D10"},
                                            {"sizeMm", 2.5},
                                            {"order", 2},
                                            {"bodies", 2}}},
                       {"restraint", QJsonObject{{"nodeCount", 120}}},
                       {"load.nodeCount", 40}}
        << none << ""
        << "Mesh"
        << "Materials"
        << "Mesh\n"
           "Mesh  4000 nodes, 2000 elements, C3D10 (tetrahedra, 10 nodes each), 2.5 mm target, order 2\n"
           "field  -\n"
           "Bodies  2, Separate: no shared nodes\n"
           "Nodes  120 fixed in X, Y, Z, 40 loaded"
        << QStringList{"StudyBodies=#ef3535"}
        << QStringList{"StudyMesh=Target: the element size the mesher aims for. Order 2: each element has a node "
                       "midway along every edge as well as at its corners, so its edges can bend; order 1 has "
                       "corner nodes only, and reads stiffer.",
                       "StudyRestraintNodes=Whole plane fixed."};
    // A body held and pushed by nothing has a yield and no stress: its factor of safety
    // is not defined for that, not for a yield it has.
    QTest::newRow("a body that carries no stress")
        << QJsonObject{{"materials",
                        QJsonArray{QJsonObject{{"insideMm", QJsonArray{1, 2, 3}},
                                               {"material", QJsonObject{{"name", "Steel-S235"},
                                                                        {"youngsModulusMPa", 210000},
                                                                        {"poissonsRatio", 0.3},
                                                                        {"yieldMPa", 235}}},
                                               {"elements", 1200},
                                               {"volumeMm3", 5000.25},
                                               {"vonMisesMaxMPa", 0},
                                               {"vonMisesMeanMPa", 0}}}}}
        << none << ""
        << "Materials"
        << "Details"
        << "Materials:  1\n"
           "Steel S235  E 210,000 MPa, Poisson 0.3, yield 235 MPa   |   1200 elements, mesh volume 5000 mm\u00B3 (its "
           "straight-sided elements, not the solid's), peak 0 MPa, mean 0 MPa over the body's nodes, FOS not defined: "
           "this body carries no stress"
        << QStringList() << QStringList();
    // The first body is taken from the fixture and has no yield; the second has one, and 235 over
    // 120.5 gives its 1.95. With two bodies the tooltip tells them apart by a point inside. The
    // case without a load reads "Body load only", and its name with a placeholder must come out as
    // written. The envelope is muted, since no single load produces it.
    QTest::newRow("two materials, three cases and their envelope")
        << QJsonObject{{"materials",
                        QJsonArray{RecordTestKit::Fixture("study/minimal.cadstress.json")
                                       .value("materials")
                                       .toArray()
                                       .first(),
                                   QJsonObject{{"insideMm", QJsonArray{1, 2, 3}},
                                               {"material", QJsonObject{{"name", "Steel-S235"},
                                                                        {"youngsModulusMPa", 210000},
                                                                        {"poissonsRatio", 0.3},
                                                                        {"yieldMPa", 235}}},
                                               {"elements", 1200},
                                               {"volumeMm3", 5000.25},
                                               {"vonMisesMaxMPa", 120.5},
                                               {"vonMisesMeanMPa", 20.25},
                                               {"factorOfSafety", 1.95}}}},
                       {"cases",
                        QJsonArray{
                            QJsonObject{{"name", "down"},
                                        {"load", QJsonObject{{"nodeCount", 25},
                                                             {"askedForceN", QJsonArray{0, 0, -100}}}},
                                        {"equilibriumOffN", 0.001},
                                        {"displacement", QJsonObject{{"alongLoadMeanMm", 0.012}}},
                                        {"stress", QJsonObject{{"vonMisesMaxMPa", 120.5}}}},
                            QJsonObject{{"name", "%1 side"}, {"stress", QJsonObject{{"vonMisesMaxMPa", 80}}}},
                            QJsonObject{{"name", "up"},
                                        {"load", QJsonObject{{"nodeCount", 25},
                                                             {"askedForceN", QJsonArray{0, 0, 50}}}},
                                        {"stress", QJsonObject{{"vonMisesMaxMPa", 60}}}}}},
                       {"envelope",
                        QJsonObject{{"cases", 3}, {"worstCase", "down"}, {"vonMisesMeanMPa", 15}}}}
        << none << ""
        << "Materials"
        << "Details"
        << "Materials:  2\n"
           "Unnamed  E 210,000 MPa, Poisson 0.3, yield none given   |   0 elements, mesh volume 0 mm\u00B3 (its straight-sided elements, not the solid's), peak 120.5 MPa, "
           "mean 20.25 MPa over the body's nodes, FOS None: no yield strength\n"
           "Steel S235  E 210,000 MPa, Poisson 0.3, yield 235 MPa   |   1200 elements, mesh volume 5000 mm\u00B3 (its straight-sided elements, not the solid's), peak 120.5 "
           "MPa, mean 20.25 MPa over the body's nodes, FOS 1.95\n"
           "Load Cases:  3\n"
           "down  Force 100 N -Z on 25 nodes   |   peak 120.5 MPa, displacement 0.012 mm, equilibrium "
           "error 0.001 N\n"
           "%1 side  Body load only   |   peak 80 MPa, displacement 0 mm, equilibrium error 0 N\n"
           "up  Force 50 N +Z on 25 nodes   |   peak 60 MPa, displacement 0 mm, equilibrium error 0 N\n"
           "Envelope  Over 3 cases, mean 15 MPa, worst case down   no single load produces it"
        << QStringList{"StudyEnvelope=#8a8f98"}
        << QStringList{"StudyMaterial2=Body containing the point 1, 2, 3 mm. The mesh volume is the elements' own: their faces cut across the part's curves or bow past them, so it differs a little from the solid's volume in Properties.",
                       "StudyPeak=Envelope: the largest peak over all load cases."};
    // Gives the second quantity a sentence of its own on top of the fixture, which has to appear
    // beneath that quantity's row in the series.
    QJsonObject noted = threeMeshes;
    noted = RecordTestKit::With(noted, "quantities[1].says", "it kept growing");
    // The change is taken against the finest mesh: from 100 to 104 MPa is 4 over 104, or 3.85 %.
    // The series has one mismatch and one field that should have caused it, so the note is counted
    // and left to its own row instead of being printed twice. With the series read, the Kesk note
    // about a single mesh is gone and one remains.
    QTest::newRow("a series whose notes each have their row: diagnostics")
        << QJsonObject{{"convergence", convergence}} << QJsonValue(noted) << ""
        << "Summary"
        << "Answer"
        << "Summary\n"
           "Peak Von Mises Stress (Element)  120.5 MPa\n"
           "Factor of Safety (Element)  None\n"
           "Load Case  100 N -Z on 0 nodes\n"
           "Model  Linear elastic, small deflections\n"
           "Limits  mesh convergence over 3 meshes: settled; 1 solver note and 1 Kesk note below\n"
           "Convergence  converged: peak 104 MPa on 3 meshes, 3.85 % change from the previous mesh\n"
           "Diagnostics\n"
           "Solver Notes  1 mismatch, from study and convergence results; 1 convergence notes below\n"
           "Kesk Notes  1\n"
           "Factor of safety  none computed  no material in this study stated a yield, so none was computed at "
           "all"
        << QStringList{} << QStringList{"StudyEngineCaveats=Every convergence note is listed below."};
    // Each mesh is 1.5 times finer than the one before: 4, 2.67 and 1.78 mm. A settled quantity
    // stays plain and a growing one is red. The first mesh has a place for its peak and so a
    // distance to the fixed face in its tooltip; the second has none and says so.
    QTest::newRow("a series whose notes each have their row: the series")
        << QJsonObject{{"convergence", convergence}} << QJsonValue(noted) << ""
        << "Convergence Study"
        << "Details"
        << "Convergence Study:  kesk converge 0.9\n"
           "Plan  1\n"
           "three meshes, each 1.5 times finer\n"
           "4 mm  900 nodes, 450 elements, 3.5 s   |   peak 96 MPa around 0, 0, 1 mm, mean 18 MPa, "
           "displacement 0.011 mm\n"
           "2.67 mm  2600 nodes, 1300 elements, 0 s   |   peak 100 MPa, mean 0 MPa, displacement 0 mm\n"
           "1.78 mm  8000 nodes, 4000 elements, 0 s   |   peak 104 MPa, mean 0 MPa, displacement 0 mm\n"
           "peak von Mises  SETTLED   [96  ->  100  ->  104 MPa, coarse to fine]\n"
           "mean deflection  GROWING   [0.011  ->  0.012 mm, coarse to fine]\n"
           "it kept growing\n"
           "Peak  Not singular\n"
           "it changed less each time\n"
           "Limitations  1\n"
           "anything about the mean"
        << QStringList{"StudyQuantity1=#c0c0c0", "StudyQuantity2=#ef3535", "Peak=#c0c0c0"}
        << QStringList{
               "StudyMesh1=Peak is 1.5 mm from the fixed face and 40 mm from the load, element size 4 mm. "
               "Within "
               "one element of either, the peak is singular.",
               "StudyMesh2=Peak location not available.",
               "StudyQuantity1=the peak changed 3.85 % on the last refinement"};
    // The series' fields call for one mismatch and its list is emptied, so the counts are 1 and 0.
    // The sheet must say that the two do not fit instead of reporting that there is nothing to
    // note.
    QTest::newRow("a series with fewer notes than it should have")
        << QJsonObject{{"convergence", convergence}}
        << QJsonValue(RecordTestKit::With(threeMeshes, "mismatches", QJsonArray{})) << ""
        << "Diagnostics"
        << "Kesk Notes"
        << "Diagnostics\n"
           "Solver Notes  None from the solver or the convergence series\n"
           "Some convergence notes could not be matched: 1 of the series' fields say there should be a "
           "mismatch "
           "and it wrote 0, so the mapping in StudyRecord is out of date against cadconverge. All are listed "
           "below."
        << QStringList{} << QStringList{};
    // One mismatch is called for and two are there. The sheet cannot tell which of them already
    // has a row, so both are printed: a note shown twice does less harm than one that is lost.
    QTest::newRow("a series with more notes than rows")
        << QJsonObject{{"convergence", convergence}}
        << QJsonValue(RecordTestKit::With(threeMeshes, "mismatches", QJsonArray{"one", "two"})) << ""
        << "Diagnostics"
        << "Kesk Notes"
        << "Diagnostics\n"
           "Solver Notes  2 mismatches, from study and convergence results\n"
           "one\n"
           "two"
        << QStringList{}
        << QStringList{
               "StudyEngineCaveats=the series wrote 2 and 1 of them are fields this page draws as rows, so "
               "this "
               "window cannot tell which is which and prints every one"};
    // Marking the peak as singular calls for a second mismatch beside the one for the growing
    // mean, so two are written and the counts agree again. Were only one changed, this would turn
    // into one of the two rows above.
    QJsonObject singularSeries = RecordTestKit::With(threeMeshes, "peak.singular", true);
    singularSeries = RecordTestKit::With(singularSeries, "mismatches",
                                         QJsonArray{"the mean grew", "the peak is singular"});
    // The peak's notes are not repeated on the page, which points to the series' file instead.
    // Members the sheet does not know are listed by path, a nested one as "mesh.seed", and what
    // the study was asked for gets a count and a line for each entry.
    QTest::newRow("a singular peak's notes go with the series")
        << QJsonObject{{"convergence", singular},
                       {"askedFor", QJsonArray{"a static solve"}},
                       {"Zeta", 1},
                       {"mesh.seed", 7}}
        << QJsonValue(singularSeries) << ""
        << "Peak  Singular"
        << ""
        << "Peak  Singular: not converged\n"
           "it changed less each time\n"
           "Limitations  1\n"
           "anything about the mean\n"
           "Details\n"
           "Study  bracket, structural study of bracket\n"
           "Solver  kesk stress 0.9\n"
           "Solved  yes\n"
           "Not Shown  Zeta, mesh.seed\n"
           "Requested  1\n"
           "a static solve\n"
           "Notes on the peak are not shown here. See bracket.cadconverge.json."
        << QStringList{"Peak=#ef3535", "StudyPeakWhy1=#ef3535"} << QStringList{};
  }
  // Runs each row of the table on a new sheet, in three passes: the slice of text, then the inks,
  // then the tooltips. The field record is left unread throughout, so the pages here have "field
  // -" and no nodal peak.
  void showsARecord() {
    QFETCH(QJsonObject, changes);
    QFETCH(QJsonValue, series);
    QFETCH(QString, whyNoSeries);
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QString, said);
    QFETCH(QStringList, inks);
    QFETCH(QStringList, tips);
    // The expected texts of the table are all in millimetres, so the system is set here and not
    // left to whatever stands in the settings.
    const KeskTest::UnitsBack units(Figures::System::Millimetres);
    StudySheet sheet;
    // The flag and the series have to agree. Without an object an empty series is passed, and
    // whyNoSeries tells whether that is because there is none or because it could not be read.
    const bool haveSeries = series.isObject();
    sheet.Show(StudySheetRead(StudySheetMinimalWith(changes)),
               haveSeries ? StudySheetSeries(series.toObject()) : StudyConverge(), haveSeries, whyNoSeries,
               FieldRecord(), QString());
    QCOMPARE(StudySheetSlice(sheet.WhatItSays(), from, to), said);
    // The row's name is put in front of the colour that was found, so both sides have the form of
    // the table and a failure names the row. The lookup accepts an object name or the visible
    // name.
    for (const QString& ink : inks) {
      const QStringList parts = ink.split(u'=');
      QCOMPARE(parts.first() + "=" + StudySheetInk(sheet, parts.first()), ink);
    }
    // Cut at the first equals sign, since a tooltip may hold others, as a formula would. Unlike
    // the inks, these names must be object names: a visible name is not tried and would give "no
    // row".
    for (const QString& tip : tips) {
      const QString name = tip.section(u'=', 0, 0);
      const QWidget* row = sheet.body->findChild<QWidget*>(name);
      QCOMPARE(name + "=" + (row ? row->toolTip() : QString("no row")), tip);
    }
  }

  // The notes go to the info line only while a record with notes is shown; a row is
  // reached by its name while the page is on screen; the top row follows the scroll.
  void aRecordShownAgainIsReadFromItsSummary() {
    // Checks that showing a record puts the page back to its top, even if the same record is
    // already there and was scrolled to its end.
    StudySheet sheet;
    const StudyRecord record = StudySheetRead(StudySheetMinimalWith(QJsonObject()));
    sheet.Show(record, StudyConverge(), false, QString(), FieldRecord(), QString());
    // A low window, so that the rows do not fit and the page can be scrolled. The wait for a
    // positive maximum below depends on it.
    sheet.resize(700, 300);
    sheet.show();
    QVERIFY(QTest::qWaitForWindowExposed(&sheet));
    QScrollBar* bar = sheet.scroll->verticalScrollBar();
    // The scroll range is known once the layout has run, which may take a few turns of the event
    // loop after the window is exposed. Setting the bar earlier would leave it at 0 and the test
    // would show nothing.
    QTRY_VERIFY(bar->maximum() > 0);
    bar->setValue(bar->maximum());
    QVERIFY(sheet.TopRow() != QString("Summary"));
    sheet.Show(record, StudyConverge(), false, QString(), FieldRecord(), QString());
    // Waits again, as the new rows are laid out later than Show returns. The bar is compared after
    // that, when the top row has settled.
    QTRY_COMPARE(sheet.TopRow(), QString("Summary"));
    QCOMPARE(bar->value(), 0);
  }

  // Each row's name reads on one line, the longest of the stress names among them, and
  // the figures beside them still start in one column.
  void theNamesReadOnOneLine() {
    StudySheet sheet;
    const StudyRecord record = StudySheetRead(StudySheetMinimalWith(QJsonObject()));
    sheet.Show(record, StudyConverge(), false, QString(), FieldRecord(), QString());
    // The widths are read from the laid-out cells, so the sheet has to be shown at a fixed size
    // before they mean anything.
    sheet.resize(900, 400);
    sheet.show();
    QVERIFY(QTest::qWaitForWindowExposed(&sheet));
    QStringList seen;
    // Takes the width of the first name cell, and each later one must equal it. That is what makes
    // the figures beside them start at the same place.
    int column = -1;
    for (const QLabel* cell : sheet.findChildren<QLabel*>()) {
      // Messages and other rows without a name have an empty name cell; they say nothing about the
      // fit of a name and are passed over.
      if (cell->property("sheetCell").toString() != "name" || cell->text().isEmpty()) continue;
      seen << cell->text();
      // Compares the text's width on one line with the room inside the cell. A name that is wider
      // would have to wrap or be cut.
      QVERIFY2(cell->fontMetrics().horizontalAdvance(cell->text()) <= cell->contentsRect().width(),
               qPrintable(QString("%1 in %2 px").arg(cell->text()).arg(cell->contentsRect().width())));
      if (column < 0) column = cell->width();
      QCOMPARE(cell->width(), column);
    }
    // Makes sure the long names were among the cells looked at. Without this the loop would also
    // pass on a page with no name cells.
    QVERIFY2(seen.contains("Peak Von Mises Stress (Element)") && seen.contains("Factor of Safety, Element Peak"),
             qPrintable(seen.join(", ")));
  }

  void notesFocusAndTopRow() {
    StudySheet sheet;
    QString reason;
    // reason has two uses: on failure it says why there are no notes, and on success it holds the
    // notes themselves, as the comparison with InfoLine below shows.
    QVERIFY(!sheet.ShowNotes(reason));
    QCOMPARE(reason, QString("no study with notes is on this page"));
    // One mismatch is added to the record, so the notes are three: this one and the two the plain
    // record brings, on convergence and on the factor of safety.
    const StudyRecord record =
        StudySheetRead(StudySheetMinimalWith({{"mismatches", QJsonArray{"the load moved"}}}));
    sheet.Show(record, StudyConverge(), false, QString(), FieldRecord(), QString());
    QVERIFY(sheet.WhatItSays().startsWith("Summary\n"));
    // Asked for before the window is shown, when the rows have no positions yet. The notes reach
    // the info line at once, and the scrolling to them has to wait for the layout.
    QVERIFY2(sheet.ShowNotes(reason), qPrintable(reason));
    QVERIFY(reason.startsWith("the load moved  convergence single mesh at 2.5 mm"));
    QCOMPARE(sheet.InfoLine(), reason);
    QCOMPARE(sheet.notes.size(), 3);

    sheet.resize(700, 300);
    sheet.show();
    // Waits for an active window and not just an exposed one, because keyboard focus is given to a
    // row further down.
    QVERIFY(QTest::qWaitForWindowActive(&sheet));
    // The notes were scrolled into view once the page had its layout.
    QTRY_COMPARE(sheet.TopRow(), QString("Solver Notes"));
    sheet.scroll->verticalScrollBar()->setValue(0);
    QCOMPARE(sheet.TopRow(), QString("Summary"));
    // Gives the row the focus by its object name, and the row's tooltip is what fills the info
    // line. It replaces the notes that stood there.
    QVERIFY2(sheet.FocusControl("StudyBodies", reason), qPrintable(reason));
    QCOMPARE(reason, QString("Single body."));
    QCOMPARE(sheet.InfoLine(), QString("Single body."));
    QVERIFY(!sheet.FocusControl("StudyNowhere", reason));
    QCOMPARE(reason, QString("there is no row called StudyNowhere on the study sheet"));

    // A row whose top lies up to 2 pixels above the scroll position is still the top.
    QWidget* limits = sheet.body->findChild<QWidget*>("StudySummaryLimits");
    QScrollBar* bar = sheet.scroll->verticalScrollBar();
    // A scroll bar cuts a value to its range. If the page could not be scrolled 3 pixels past this
    // row, the two settings below would end at the same place and the boundary would not be
    // tested.
    QVERIFY(bar->maximum() > limits->y() + 3);
    bar->setValue(limits->y() + 2);
    QCOMPARE(sheet.TopRow(), QString("Limits"));
    // One pixel more and the row no longer counts as the top, so the next one does, the heading
    // Diagnostics.
    bar->setValue(limits->y() + 3);
    QCOMPARE(sheet.TopRow(), QString("Diagnostics"));

    // With the sheet hidden the same name that worked above is refused, and the reason differs
    // from that for an unknown row, so a caller can tell the two apart.
    sheet.hide();
    QVERIFY(!sheet.FocusControl("StudyBodies", reason));
    QCOMPARE(reason, QString("StudyBodies is not on screen, so the info line was not filled by it"));

    // The notes leave with the record.
    sheet.SayRefused("Opening stress results", "gone");
    QVERIFY(!sheet.ShowNotes(reason));
    QCOMPARE(reason, QString("no study with notes is on this page"));
    QCOMPARE(sheet.InfoLine(), QString());

    // Taken into the host's bar, the strip is two lines tall.
    const int line = sheet.info->fontMetrics().lineSpacing();
    QCOMPARE(sheet.stripScroll->height(), 4 * line + 6);
    QCOMPARE(sheet.TakeStrip(), sheet.strip);
    QCOMPARE(sheet.stripScroll->height(), 2 * line + 6);
  }

  // Out of date, the mark heads the page's rows and never stands over one of them: at
  // any scroll a heading in view shows whole. A result that goes out of date while the
  // page is scrolled down is shown from its top, mark first.
  void theOutOfDateMarkStandsClearOfTheHeadings() {
    StudySheet sheet;
    sheet.Show(StudySheetRead(StudySheetMinimalWith({})), StudyConverge(), false, QString(), FieldRecord(), QString());
    // Lower than in the other tests, which gives a longer way to scroll and more positions at
    // which a heading could meet the mark.
    sheet.resize(700, 240);
    sheet.show();
    QVERIFY(QTest::qWaitForWindowExposed(&sheet));
    // Looked up from the sheet and not from its body, so the label is found wherever it is placed.
    const QLabel* mark = sheet.findChild<QLabel*>("SheetOutOfDate");
    QVERIFY(mark);
    // Headings are recognised by the property that keeps them on screen with the row after them.
    // The mark is left out, in case it carries the property as well, because it would be compared
    // with itself.
    QList<const QLabel*> headings;
    for (const QLabel* label : sheet.body->findChildren<QLabel*>())
      if (label != mark && label->property(WholeRowsScroll::kKeptWithNext).toBool()) headings << label;
    QVERIFY(headings.size() >= 3);
    QScrollBar* bar = sheet.scroll->verticalScrollBar();
    // Brings a widget's rectangle into the sheet's coordinates. The headings, the mark and the
    // viewport have different parents, so their own positions could not be compared.
    const auto placed = [&sheet](const QWidget* widget) {
      return QRect(widget->mapTo(&sheet, QPoint(0, 0)), widget->size());
    };
    sheet.SetOutOfDate(true);
    // Lets the layout react to the mark before the scroll range is read; the mark takes room among
    // the rows and changes the maximum.
    QCoreApplication::processEvents();
    QVERIFY(bar->maximum() > 0);
    // Counts the headings that were in view. If none ever was, the loop would pass without having
    // compared anything, so the count is checked after it.
    int looked = 0;
    // Steps of 2 pixels go through the whole range, finer than any row is tall, so an overlap
    // cannot fall between two steps.
    for (int to = 0; to <= bar->maximum(); to += 2) {
      bar->setValue(to);
      const QRect view = placed(sheet.scroll->viewport());
      for (const QLabel* heading : headings) {
        if (!placed(heading).intersects(view)) continue;
        ++looked;
        // isVisible stays true for a label that is scrolled out of sight, so the overlap of the
        // two rectangles is what decides.
        if (mark->isVisible() && placed(heading).intersects(placed(mark)))
          QFAIL(qPrintable(QStringLiteral("scrolled to %1 the mark lies over \"%2\"").arg(to).arg(heading->text())));
      }
    }
    QVERIFY(looked > 0);

    // Takes the mark away, goes to the end of the page and sets it again, so that the jump to the
    // top is caused by the change to out of date and not by the position the loop left behind.
    sheet.SetOutOfDate(false);
    bar->setValue(bar->maximum());
    sheet.SetOutOfDate(true);
    QCoreApplication::processEvents();
    QVERIFY(mark->isVisible());
    QCOMPARE(bar->value(), 0);
    // The bar at 0 is not enough: the mark must also lie inside the part of the page that can be
    // seen.
    QVERIFY(placed(mark).bottom() <= placed(sheet.scroll->viewport()).bottom());
    // A new record shown keeps the mark at the head of its rows.
    sheet.Show(StudySheetRead(StudySheetMinimalWith({})), StudyConverge(), false, QString(), FieldRecord(), QString());
    // The same label is used after the rows were replaced, so Show has to keep the mark while it
    // clears the page and put it back at the first place of the layout. isHidden asks whether it
    // was hidden by a call, whatever the scroll position.
    QCOMPARE(sheet.body->layout()->indexOf(const_cast<QLabel*>(mark)), 0);
    QVERIFY(!mark->isHidden());
  }

  // A field row picked on the page asks for its column.
  void fieldRowsAskForTheirColumn() {
    // This test reads a field record from a fixture file, with its real columns, where the others
    // build theirs by hand.
    FieldRecord field;
    QString why;
    QVERIFY2(ReadFieldRecordFile(KESK_FIXTURES "/records/bracket.stress.field.json", field, why),
             qPrintable(why));
    StudySheet sheet;
    sheet.Show(StudySheetRead(StudySheetMinimalWith({{"field", "bracket.stress.field.json"}})),
               StudyConverge(), false, QString(), field, QString());
    // The spy is connected before the click, since it records only the signals sent after it was
    // made.
    QSignalSpy picked(&sheet, &StudySheet::FieldPicked);
    QWidget* second = sheet.body->findChild<QWidget*>("StudyField2");
    // The row has several labels. The one to click is the one with the fieldColumn property, which
    // marks the cell that answers to the mouse.
    QVERIFY(second);
    QLabel* value = nullptr;
    for (QLabel* cell : second->findChildren<QLabel*>())
      if (cell->property("fieldColumn").isValid()) value = cell;
    QVERIFY(value);
    QTest::mouseClick(value, Qt::LeftButton);
    QCOMPARE(picked.count(), 1);
    // Rows are numbered from 1 in their object names and columns from 0 in the signal, so
    // StudyField2 must send 1.
    QCOMPARE(picked.first().first().toInt(), 1);
  }

  // The chart of a sweep: a dot per point, the curve from the bottom of the plot, and
  // the first natural frequency ruled only within the swept range.
  void harmonicPlot_data() {
    // The dots are given as pixels and the ruled line as a column of pixels, so the expected
    // values depend on the size of 400 by 170 and on the margins of the plot.
    QTest::addColumn<QList<QPointF>>("sweep");  // hz, peak displacement in mm
    QTest::addColumn<double>("firstNaturalHz");
    QTest::addColumn<QList<QPoint>>("dots");
    QTest::addColumn<int>("ruledAt");  // the column of the ruled line, -1 for none
    // At 400 by 170 the plot runs from x 70 to 384 and from y 12 to 142.
    QTest::newRow("one point") << QList<QPointF>{{100, 0.5}} << 300.0 << QList<QPoint>{{70, 12}} << -1;
    // With a largest displacement of 0 there is no scale to divide by, and the dots must lie on
    // the bottom line. The ruled line is 5 Hz into a range of 20: 70 + 314 x 0.25 is 148.5, drawn
    // at 148.
    QTest::newRow("nothing moves") << QList<QPointF>{{10, 0}, {20, 0}, {30, 0}} << 15.0
                                   << QList<QPoint>{{70, 142}, {227, 142}, {384, 142}} << 148;
    // Heights are measured against the largest displacement: 0.01 of 0.04 over 130 pixels is 32.5,
    // so the first dot is at 142 - 32.5, or 109, and 0.02 comes to 77. The line at 150 Hz is a
    // quarter of the way across, at 148 again.
    QTest::newRow("a sweep") << QList<QPointF>{{100, 0.01}, {200, 0.04}, {300, 0.02}} << 150.0
                             << QList<QPoint>{{70, 109}, {227, 12}, {384, 77}} << 148;
    // The same sweep with 50 Hz, below its first point. The line is left out, not drawn at the
    // edge, and the dots stay where they were because the range does not stretch to take it in.
    QTest::newRow("a natural frequency below the sweep")
        << QList<QPointF>{{100, 0.01}, {200, 0.04}, {300, 0.02}} << 50.0
        << QList<QPoint>{{70, 109}, {227, 12}, {384, 77}} << -1;
  }
  void harmonicPlot() {
    QFETCH(QList<QPointF>, sweep);
    QFETCH(double, firstNaturalHz);
    QFETCH(QList<QPoint>, dots);
    QFETCH(int, ruledAt);
    QList<QPair<double, double>> points;
    for (const QPointF& point : sweep) points.append({point.x(), point.y()});
    HarmonicPlot plot(StudySheetSweep(points, firstNaturalHz), nullptr);
    // The widget and the image have the same size, so a pixel of the image is a pixel of the plot
    // and the table's coordinates can be used as they are.
    plot.resize(400, 170);
    QImage image(400, 170, QImage::Format_ARGB32);
    image.fill(Qt::white);
    plot.render(&image);
    // Compares the colour at the centre of each dot. It must be the plain focus colour, so
    // anything drawn over a dot afterwards would fail here.
    for (const QPoint& dot : dots) QCOMPARE(QColor(image.pixel(dot)), SheetRows::kFocus);
    // A ruled column is drawn over a good part of the plot's height; no other is.
    const QColor page = SheetRows::kPage;
    QList<int> ruled;
    // Looks for the ruled line without knowing where it should be: each column strictly inside the
    // plot is examined, leaving out the edges at 70 and 384 where the frame and the outer dots
    // lie.
    for (int x = 72; x < 383; ++x) {
      int drawn = 0;
      // Adds 1 for each pixel that differs from the page colour. The curve, the dots and any level
      // line give a column a few such pixels each.
      for (int y = 13; y < 142; ++y) drawn += QColor(image.pixel(x, y)) != page;
      // 130 / 4 is 32 in whole numbers, so a column counts as ruled from 33 of its 129 pixels on.
      // That leaves room for a dashed line and stays above what the curve puts into one column.
      if (drawn > 130 / 4) ruled.append(x);
    }
    // Compares the full list, so a second column, or a line two pixels wide, fails as well as one
    // in the wrong place.
    QCOMPARE(ruled, ruledAt < 0 ? QList<int>() : QList<int>{ruledAt});
  }
};

// The class has Q_OBJECT in a source file and not in a header, so the output of moc is included
// after it. QtTest finds the tests through that meta-object, as the private slots of the class.
KESK_TEST(StudySheetTest)
#include "StudySheetTest.moc"
