/*
 * Calls ReadFieldBeside with a record's folder, a part path, whether the record has a field, and
 * the sidecar's name, then checks where the outcome shows: the window's fieldRecord, the study's
 * paths and reason, and the viewport's drawing. Picks by name or by column number then either
 * change the drawn column or hand back a reason. The files a test needs are written before the
 * call, as it reads them on the spot.
 */
#include "KeskTest.h"
#include "ResultsTestKit.h"

#include "common/FieldRecord.h"
#include "common/Sidecar.h"
#include "viewport/ViewportWidget.h"
#include "window/MainWindow.h"
#include "window/chrome/ToolRowsFamily.h"
#include "window/workbenches/StudyFamily.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

// The field sidecar beside a study record: read into the window, drawn on the part, and
// refused with a short reason when it cannot be.
class MainWindowFieldsTest : public QObject {
  Q_OBJECT

 private slots:
  // Column 0 is drawn at once, and the part's mesh beside it is opened in an empty
  // viewport.
  void fieldIsDrawnOnThePartMeshBesideIt() {
    QTemporaryDir folder;
    QVERIFY(QDir(folder.path()).mkdir("parts"));
    QVERIFY(ResultsWriteTetraStl(folder.filePath("parts/bracket.stl")));
    QVERIFY(ResultsCopyField(folder.filePath("bracket.stress.field.json")));
    MainWindow window;
    QVERIFY(window.viewport);
    // Starting from no parts, the single part counted further down can only have come from reading
    // the field.
    QVERIFY(window.viewport->Parts().empty());
    // No STEP file is written here. Its path only leads to the mesh: parts/bracket.step gives
    // parts/bracket.stl, beside the part and not beside the record.
    window.study().ReadFieldBeside(folder.path(), "parts/bracket.step", true, "bracket.stress.field.json");
    QVERIFY2(window.fieldRecord.read, qPrintable(window.study().fieldReason));
    QCOMPARE(window.study().fieldReason, QString());
    QCOMPARE(window.study().fieldPath, QFileInfo(folder.filePath("bracket.stress.field.json")).absoluteFilePath());
    QCOMPARE(window.study().fieldMeshPath, QFileInfo(folder.filePath("parts/bracket.stl")).absoluteFilePath());
    QCOMPARE(window.viewport->Parts().size(), size_t(1));
    QVERIFY(window.viewport->FieldShown());
    QCOMPARE(window.viewport->FieldShown()->name, QString("displacementMm"));
    QCOMPARE(window.fieldColumnShown, 0);

    QString reason;
    // A pick by name also moves the column number: displacementMm is column 0 and vonMisesMPa is
    // column 1.
    QVERIFY(window.study().PickFieldNamed("vonMisesMPa", reason));
    QCOMPARE(window.viewport->FieldShown()->name, QString("vonMisesMPa"));
    QCOMPARE(window.fieldColumnShown, 1);

    // A record without a field takes the one shown away.
    window.study().ReadFieldBeside(folder.path(), "parts/bracket.step", false, QString());
    QVERIFY(!window.fieldRecord.read);
    QVERIFY(!window.viewport->FieldShown());
    QVERIFY(!window.study().PickFieldColumn(0, reason));
    QCOMPARE(reason, QString("field  -"));
  }

  // Forgetting the result empties the window's field and its paths but leaves the
  // viewport's drawing to the callers that take it off.
  void forgettingTheResultKeepsTheDrawing() {
    QTemporaryDir folder;
    QVERIFY(ResultsWriteTetraStl(folder.filePath("bracket.stl")));
    QVERIFY(ResultsCopyField(folder.filePath("b.field.json")));
    MainWindow window;
    window.study().ReadFieldBeside(folder.path(), "bracket.step", true, "b.field.json");
    QVERIFY(window.fieldRecord.read);
    // These two are filled by hand so that forgetting has something to empty.
    window.study().shownStudyKind = "Strength";
    window.study().stressRecordPath = folder.filePath("bracket.cadstress.json");
    window.study().ForgetTheResult("Result closed.");
    QVERIFY(!window.fieldRecord.read);
    QCOMPARE(window.study().fieldPath, QString());
    QCOMPARE(window.study().fieldMeshPath, QString());
    QCOMPARE(window.study().shownStudyKind, QString());
    QCOMPARE(window.study().stressRecordPath, QString());
    QVERIFY(window.viewport->FieldShown());
    QString reason;
    // The pick goes by service name, with the column as text, and is refused although a field is
    // still drawn: the refusal follows the window's record, not the drawing.
    QVERIFY(!window.toolRows().CallService("PickFieldColumn", {"0"}, reason));
    QCOMPARE(reason, QString("field  -"));
  }

  // A sidecar that is missing, or named outside the record's folder, is kept as the
  // field's reason, which drawing hands back; the mesh is not opened for it.
  void unreadSidecarsGiveTheirSentence_data() {
    QTest::addColumn<QString>("named");
    QTest::newRow("missing") << "gone.field.json";
    QTest::newRow("leading out") << "../outside.field.json";
    QTest::newRow("absolute") << "/etc/hostname";
  }
  void unreadSidecarsGiveTheirSentence() {
    QFETCH(QString, named);
    QTemporaryDir top;
    QVERIFY(QDir(top.path()).mkdir("study"));
    const QString folder = top.filePath("study");
    QVERIFY(ResultsCopyField(top.filePath("outside.field.json")));
    QString expected;
    QString inside;
    // The expected sentence comes from the same two steps, first whether the name stays inside the
    // folder and then the read, so the test does not repeat their wording. For gone.field.json the
    // name may pass and the read then has to fail.
    if (Sidecar::Inside(folder, named, inside, expected)) {
      FieldRecord unread;
      QVERIFY(!ReadFieldRecordFile(inside, unread, expected));
    }
    QVERIFY(!expected.isEmpty());
    MainWindow window;
    window.study().ReadFieldBeside(folder, "bracket.step", true, named);
    QVERIFY(!window.fieldRecord.read);
    QCOMPARE(window.study().fieldReason, expected);
    QCOMPARE(window.study().fieldMeshPath, QString());
    QVERIFY(window.viewport->Parts().empty());
    QString reason;
    QVERIFY(!window.study().PickFieldColumn(0, reason));
    QCOMPARE(reason, expected);
  }

  // A row with a name picks by name and its -1 goes unused; a row with an empty name picks by
  // column. Column 5 is refused with the field's count, 2, in the reason.
  void pickRefusals_data() {
    QTest::addColumn<bool>("withField");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("reason");
    QTest::newRow("name the field lacks")
        << true << "temperatureC" << -1 << "field  temperatureC  fields  displacementMm, vonMisesMPa";
    QTest::newRow("no field read") << false << "vonMisesMPa" << -1 << "field  vonMisesMPa  fields  -";
    QTest::newRow("column out of range") << true << "" << 5 << "column  5  fields  2";
    QTest::newRow("column of no field") << false << "" << 0 << "field  -";
  }
  void pickRefusals() {
    QFETCH(bool, withField);
    QFETCH(QString, name);
    QFETCH(int, column);
    QFETCH(QString, reason);
    QTemporaryDir folder;
    // The sidecar is there for every row, so withField alone decides whether it is read.
    QVERIFY(ResultsCopyField(folder.filePath("f.field.json")));
    MainWindow window;
    window.study().ReadFieldBeside(folder.path(), "bracket.step", withField, "f.field.json");
    QString said;
    QVERIFY(!(name.isEmpty() ? window.study().PickFieldColumn(column, said) : window.study().PickFieldNamed(name, said)));
    QCOMPARE(said, reason);
  }
};

KESK_GL_TEST(MainWindowFieldsTest)
#include "MainWindowFieldsTest.moc"
