/*
 * Opens a window on a copied part, field and study record, writes the study report and checks the
 * lines the window says it put there. The field is read and its stress column picked first; each
 * data row then leaves that field drawn, drops its record or hides it. The study record is opened
 * after that, so the report has to match what it is about against what the viewport shows. Writing
 * ends some time after the call returns, so the lines are read once the info line has moved on.
 */
#include "KeskTest.h"
#include "ResultsTestKit.h"

#include "viewport/ViewportWidget.h"
#include "window/MainWindow.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

// The picture of the part in a study report: taken from the viewport with the drawn
// field's legend, or the reason there is none in the figure's place.
class MainWindowStudyReportPictureTest : public QObject {
  Q_OBJECT

 private slots:
  // The state column steers the setup in the test body, while figure is the whole expected line,
  // caption number and tab included.
  void pictureOrItsReason_data() {
    QTest::addColumn<QString>("record");
    QTest::addColumn<QString>("state");
    QTest::addColumn<QString>("figure");
    QTest::newRow("drawn") << "bracket.cadstress.json"
                           << "drawn"
                           << "Figure 1\tthe result as drawn in the viewport";
    // The heat record is opened while the stress field stays drawn, so a field on screen is not
    // enough: it has to belong to the record reported.
    QTest::newRow("the other kind drawn") << "plate.cadthermal.json"
                                          << "drawn"
                                          << "Figure 1\tno picture: the part on screen does not show this "
                                             "heat result; it is drawn on the Thermal "
                                             "workspace";
    QTest::newRow("field unread, its reason") << "bracket.cadstress.json"
                                              << "unread with a reason"
                                              << "Figure 1\tno picture: field  b.field.json  unopened";
    QTest::newRow("field unread")
        << "bracket.cadstress.json"
        << "unread"
        << "Figure 1\tno picture: the record's field file is not open, so nothing is drawn "
           "on the part";
    QTest::newRow("nothing drawn")
        << "bracket.cadstress.json"
        << "hidden"
        << "Figure 1\tno picture: no result is drawn on the part now; choose one under "
           "Results";
  }

  void pictureOrItsReason() {
    QFETCH(QString, record);
    QFETCH(QString, state);
    QFETCH(QString, figure);
    QTemporaryDir folder;
    QVERIFY(ResultsWriteTetraStl(folder.filePath("bracket.stl")));
    QVERIFY(ResultsCopyField(folder.filePath("b.field.json")));
    const QString recordPath = folder.filePath(record);
    QVERIFY(QFile::copy(QStringLiteral(KESK_FIXTURES "/studies/") + record, recordPath));
    MainWindow window;
    window.NobodyIsHere();
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.ReadFieldBeside(folder.path(), "bracket.step", true, "b.field.json");
    QVERIFY2(window.fieldRecord.read, qPrintable(window.fieldReason));
    QString reason;
    QVERIFY2(window.PickFieldNamed("vonMisesMPa", reason), qPrintable(reason));
    window.shownStudyKind = "Strength";
    // Both unread states start with the same word, so both lose the record here. The next line
    // gives a reason to one of them, and that reason then replaces the general sentence in the
    // figure line.
    if (state.startsWith("unread")) window.fieldRecord = FieldRecord();
    if (state == "unread with a reason") window.fieldReason = "field  b.field.json  unopened";
    // The record stays read and only its drawing goes, which sets this reason apart from the
    // unread ones.
    if (state == "hidden") window.viewport->HideField();
    window.NoteStudyRecordOpen(record.endsWith(".cadstress.json") ? 0 : 1, recordPath);
    const QStringList legend = window.viewport->FieldLegendSaid();
    window.WriteStudyReport(folder.filePath("r.pdf"));
    // The info line holds this progress text until the writing ends, well or badly; the check
    // after it tells which.
    QTRY_VERIFY2_WITH_TIMEOUT(window.lastMessage != "Writing report...", qPrintable(window.lastMessage),
                              30000);
    QVERIFY2(window.reportWritten, qPrintable(window.lastMessage));
    const QStringList& lines = window.lastReportLines;
    QVERIFY2(lines.contains(figure), qPrintable(lines.join('\n')));
    QStringList shownLegend;
    for (const QString& line : lines)
      if (line.startsWith("Legend\t")) shownLegend << line;
    // A legend without its picture would describe colours nobody sees, so the rows without a
    // picture must have no legend lines at all.
    if (state != "drawn" || record != "bracket.cadstress.json") {
      QVERIFY(shownLegend.isEmpty());
      return;
    }
    // The legend keeps the field, its unit and the three figures, named for people; the
    // steps between the ends are left out.
    QCOMPARE(legend.value(0), QString("field\tVon Mises Stress (Nodal)"));
    QCOMPARE(shownLegend,
             (QStringList{"Legend\tResult  Von Mises Stress (Nodal)", "Legend\tUnit  MPa",
                          "Legend\tMax  220.3 MPa", "Legend\tMin  -1.500 MPa", "Legend\tMean  80.00 MPa"}));
  }
};

KESK_GL_TEST(MainWindowStudyReportPictureTest)
#include "MainWindowStudyReportPictureTest.moc"
