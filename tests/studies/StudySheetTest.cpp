#include "KeskTest.h"

#include "studies/StudyResultFigures.h"
#include "studies/StudySheet.h"

#include <QtTest>

// The results pages: whether they hold a result, and the stress page's notes.
class StudySheetTest : public QObject {
  Q_OBJECT

  static StudyRecord Noted() {
    StudyRecord record;
    record.name = "bracket";
    record.solved = true;
    record.mismatches = {"the load moved", "two faces merged"};
    return record;
  }

 private slots:
  // Only a shown record is held; every other state of the page holds none.
  void holdsOnlyAShownRecord() {
    StudySheet sheet;
    QVERIFY(!sheet.HoldsResult());
    sheet.Show(Noted(), StudyConverge(), false, QString(), FieldRecord(), QString());
    QVERIFY(sheet.HoldsResult());
    sheet.SayRefused("Solve failed", "no mesh");
    QVERIFY(!sheet.HoldsResult());
    sheet.Show(Noted(), StudyConverge(), false, QString(), FieldRecord(), QString());
    sheet.SayStopped("Study stopped", "stopped", {});
    QVERIFY(!sheet.HoldsResult());
    sheet.Show(Noted(), StudyConverge(), false, QString(), FieldRecord(), QString());
    sheet.SayNoRecordYet();
    QVERIFY(!sheet.HoldsResult());
    ThermalSheet thermal;
    QVERIFY(!thermal.HoldsResult());
    thermal.Show(ThermalRecord(), FieldRecord(), QString());
    QVERIFY(thermal.HoldsResult());
    thermal.SayRefused("Solve failed", "x");
    QVERIFY(!thermal.HoldsResult());
  }

  void showsItsNotesOnTheInfoLine() {
    StudySheet sheet;
    QString reason;
    QVERIFY(!sheet.ShowNotes(reason));
    QCOMPARE(reason, QString("no study with notes is on this page"));
    sheet.Show(Noted(), StudyConverge(), false, QString(), FieldRecord(), QString());
    // The engine's notes first, then the window's qualifications of the record.
    const QStringList notes = NotesOf(Noted(), StudyConverge(), false);
    QVERIFY(notes.size() > 2);
    QCOMPARE(sheet.Notes(), notes);
    QCOMPARE(sheet.Lines().last(), QString("Engine notes  %1").arg(notes.size()));
    QCOMPARE(sheet.InfoLine(), QString());
    QVERIFY(sheet.ShowNotes(reason));
    QCOMPARE(reason, notes.join("  "));
    QVERIFY(reason.startsWith("the load moved  two faces merged  "));
    QCOMPARE(sheet.InfoLine(), reason);
    // A refusal right after takes the notes away with the record.
    sheet.SayRefused("Results could not be read", "bad");
    QCOMPARE(sheet.InfoLine(), QString());
    QVERIFY(!sheet.ShowNotes(reason));
    QCOMPARE(reason, QString("no study with notes is on this page"));
  }
};

KESK_TEST(StudySheetTest)
#include "StudySheetTest.moc"
