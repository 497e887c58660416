/*
 * Builds small study and field records in memory and follows a stress figure through the window's
 * calculations, with no engine run. The helpers fix the peak at 200 MPa, so each expected yield or
 * factor can be worked out by hand. A yield found by StudyYieldMPa goes straight into
 * ProbeWithSafety, while the column tests pass their own yield of 100. The peak test goes through
 * a real ResultPanel and reads back the text it would show.
 */
#include "KeskTest.h"

#include "common/FieldRecord.h"
#include "records/StudyRecord.h"
#include "records/StudySentences.h"
#include "studies/ResultPanel.h"
#include "studies/StudyResultFigures.h"
#include "window/docks/FieldProbe.h"

#include <QtTest>

namespace {

// A stress result of peak 200 MPa with the asked material rows and factor of safety.
StudyRecord FiguresStudy(int materialRows, bool statesFactor, double factor) {
  StudyRecord record;
  record.name = QStringLiteral("bracket-study");
  record.of.path = QStringLiteral("/p/bracket.step");
  record.hasLoad = true;
  record.stress.vonMisesMaxMPa = 200;
  record.stress.hasFactorOfSafety = statesFactor;
  record.stress.factorOfSafety = factor;
  // The rows stay at their defaults, as the tests vary only how many there are.
  for (int i = 0; i < materialRows; ++i) record.materials.append(StudyMaterialRow());
  return record;
}

FieldColumn FiguresColumn(const QString& name, const QString& caseName, double max, const QList<double>& values) {
  FieldColumn column;
  column.name = name;
  // An empty case name stands for a column of no load case.
  column.hasCase = !caseName.isEmpty();
  column.caseName = caseName;
  column.max = max;
  column.values = values;
  return column;
}

// Gives an empty string when the panel has no such line, so an expected "" in twoPeaks means the
// line is absent.
QString NodalLine(const ResultPanel& panel) {
  for (const QString& line : panel.WhatItSays())
    if (line.startsWith(QLatin1String("Max Von Mises Stress (Nodal)"))) return line;
  return QString();
}

}  // namespace

// The yield a stress result gives the window, the factor-of-safety column made from it,
// the result panel's notes and its two peaks.
class StudyResultFiguresTest : public QObject {
  Q_OBJECT

 private slots:
  // One yield for probing and for the column: a second material row or no stated
  // factor of safety leaves it unknown, and probing then says nothing more.
  void yieldAndProbe_data() {
    QTest::addColumn<int>("rows");
    QTest::addColumn<bool>("states");
    QTest::addColumn<QString>("column");
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("yield");
    QTest::addColumn<QString>("probed");
    // The yield is the peak times its factor, 200 * 1.25 = 250, and the probed factor is 250 / 100
    // = 2.50.
    QTest::newRow("one material row") << 1 << true << "vonMisesMPa" << 100.0 << 250.0
                                      << "node 4, factor of safety 2.50";
    // No row at all still gives a yield. 250 / 300 reads 0.833, so the factor is written in three
    // significant figures, not two decimals.
    QTest::newRow("no material row") << 0 << true << "vonMisesMPa" << 300.0 << 250.0
                                     << "node 4, factor of safety 0.833";
    // A yield of 0 stands for unknown.
    QTest::newRow("two material rows") << 2 << true << "vonMisesMPa" << 100.0 << 0.0 << "node 4";
    QTest::newRow("no factor of safety") << 1 << false << "vonMisesMPa" << 100.0 << 0.0 << "node 4";
    // The yield is known here, but a stress of 0 has no quotient, so the probe text stays as it
    // was.
    QTest::newRow("zero stress") << 1 << true << "vonMisesMPa" << 0.0 << 250.0 << "node 4";
    QTest::newRow("another column") << 1 << true << "displacementMm" << 0.5 << 250.0 << "node 4";
  }
  void yieldAndProbe() {
    QFETCH(int, rows);
    QFETCH(bool, states);
    QFETCH(QString, column);
    QFETCH(double, value);
    QFETCH(double, yield);
    QFETCH(QString, probed);
    const double got = StudyYieldMPa(FiguresStudy(rows, states, 1.25));
    QCOMPARE(got, yield);
    // Uses the yield just computed, not the expected one, so both functions are tried as a chain.
    QCOMPARE(ProbeWithSafety(QStringLiteral("node 4"), column, value, got), probed);
  }

  void factorColumnValues_data() {
    QTest::addColumn<QList<double>>("stress");
    QTest::addColumn<QList<double>>("factors");
    QTest::addColumn<double>("min");
    QTest::addColumn<double>("max");
    QTest::addColumn<double>("mean");
    QTest::newRow("zero and negative are 15") << QList<double>{0, -4} << QList<double>{15, 15} << 15.0 << 15.0 << 15.0;
    // With the yield of 100 used below, 100 / 1 is cut to 15 and 100 / 20 is 5. The mean of 10 is
    // taken after the cut.
    QTest::newRow("capped at 15") << QList<double>{1, 20} << QList<double>{15, 5} << 5.0 << 15.0 << 10.0;
    // The mean is that of the factors, (2 + 0.5) / 2 = 1.25, not the yield over the mean stress,
    // which would be 0.8.
    QTest::newRow("plain quotients") << QList<double>{50, 200} << QList<double>{2, 0.5} << 0.5 << 2.0 << 1.25;
    // With no values the minimum stays at the cap of 15, and the mean is 0 rather than a division
    // by zero.
    QTest::newRow("empty") << QList<double>{} << QList<double>{} << 15.0 << 0.0 << 0.0;
  }
  void factorColumnValues() {
    QFETCH(QList<double>, stress);
    QFETCH(QList<double>, factors);
    QFETCH(double, min);
    QFETCH(double, max);
    QFETCH(double, mean);
    const FieldColumn column = FactorOfSafetyColumn(stress, 100);
    QCOMPARE(column.name, QString("factorOfSafety"));
    QCOMPARE(column.values, factors);
    QCOMPARE(column.min, min);
    QCOMPARE(column.max, max);
    QCOMPARE(column.mean, mean);
    QVERIFY(column.unit.isEmpty());
    QVERIFY(!column.hasCase);
  }

  // Made from the last von Mises column, once; never with an unknown yield.
  void factorColumnIsAddedOnce() {
    FieldRecord field;
    field.read = true;
    field.columns = {FiguresColumn("vonMisesMPa", "", 10, {10}), FiguresColumn("vonMisesMPa", "case-2", 40, {40})};
    QVERIFY(!AddFactorOfSafetyColumn(field, 0));
    QCOMPARE(field.columns.size(), 2);
    QVERIFY(AddFactorOfSafetyColumn(field, 100));
    QCOMPARE(field.columns.size(), 3);
    // 100 / 40 from the case-2 column; the first column would have given 10.
    QCOMPARE(field.columns.at(2).values, QList<double>{2.5});
    QVERIFY(!AddFactorOfSafetyColumn(field, 100));
    QCOMPARE(field.columns.size(), 3);
    // The copy loses its factor column as well, so the refusal can come only from read being false
    // and not from a column already there.
    FieldRecord unread = field;
    unread.read = false;
    unread.columns.removeLast();
    QVERIFY(!AddFactorOfSafetyColumn(unread, 100));
  }

  // The nodal peak comes from the last von Mises column of no load case; a field whose
  // von Mises columns all belong to cases pins no peak.
  void twoPeaks_data() {
    QTest::addColumn<bool>("read");
    QTest::addColumn<QStringList>("cases");
    QTest::addColumn<QString>("nodal");
    // The columns get maxima of 20, 30 and 40. The last belongs to a case, so the second one's 30
    // is the peak.
    QTest::newRow("last of no case") << true << QStringList{"", "", "c-3"} << "Max Von Mises Stress (Nodal)  30.00 MPa";
    QTest::newRow("every column in a case") << true << QStringList{"c-1", "c-2"} << "";
    QTest::newRow("field not read") << false << QStringList{""} << "";
  }
  void twoPeaks() {
    QFETCH(bool, read);
    QFETCH(QStringList, cases);
    QFETCH(QString, nodal);
    FieldRecord field;
    field.read = read;
    for (int i = 0; i < cases.size(); ++i)
      field.columns.append(FiguresColumn("vonMisesMPa", cases.at(i), 10.0 * (i + 2), {}));
    ResultPanel panel(nullptr);
    // A stale peak set beforehand: the rows expecting no line pass only if PinTwoPeaks takes it
    // away.
    panel.SetNodalTop(true, 999);
    PinTwoPeaks(FiguresStudy(1, true, 2), field, &panel, nullptr);
    panel.ShowStudy(FiguresStudy(1, true, 2), 0);
    QCOMPARE(NodalLine(panel), nodal);
  }

  // The engine's caveats first, then each window qualification as "topic answer: why".
  void notesJoinQualifications() {
    // Two material rows and no factor of safety give the window something to qualify, which the
    // check for an empty list below relies on.
    const StudyRecord record = FiguresStudy(2, false, 0);
    const QStringList notes = NotesOf(record, StudyConverge(), false);
    const QStringList caveats = EngineCaveats(record, StudyConverge(), false);
    const QStringList lines = WindowQualifications(record);
    QVERIFY(!lines.isEmpty());
    QCOMPARE(notes.size(), caveats.size() + lines.size());
    QCOMPARE(notes.mid(0, caveats.size()), caveats);
    // A qualification is laid out as topic, tab, answer, newline, why: "a\tb\nc" must come out as
    // the note "a b: c".
    const QStringList first = lines.first().section(QLatin1Char('\n'), 0, 0).split(QLatin1Char('\t'));
    QCOMPARE(notes.at(caveats.size()), QStringLiteral("%1 %2: %3")
                                           .arg(first.at(0), first.at(1), lines.first().section(QLatin1Char('\n'), 1)));
  }
};

KESK_TEST(StudyResultFiguresTest)
#include "StudyResultFiguresTest.moc"
