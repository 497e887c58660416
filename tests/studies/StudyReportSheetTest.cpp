/*
 * Follows a report's title cells from a JSON answer to the sheet: ReadReportTemplate turns the
 * answer into a ReportTemplate, and TitleCells joins that with a date and a record path in a
 * StudyReportSheet. One test feeds hand-written JSON, another takes it from engine runs, where
 * what one call sets the next reads back. The last test covers the picture fields, which
 * ReportPicture fills apart from the title cells.
 */
#include "KeskTest.h"

#include "engine/Engine.h"
#include "records/StudyReportSheet.h"

#include <QJsonArray>
#include <QTest>

Q_DECLARE_METATYPE(ReportTemplate)

class StudyReportSheetTest : public QObject {
  Q_OBJECT

 private slots:
  void ReadsTheTemplate_data() {
    QTest::addColumn<QJsonObject>("answer");
    QTest::addColumn<QStringList>("cells");  // owner, created, checked, approved, type
    // The type the sheet ends with. It differs from the fifth cell when that is empty, as
    // TitleCells then puts "Report".
    QTest::addColumn<QString>("documentType");
    QTest::newRow("all five") << QJsonObject{{"template", QJsonObject{{"legalOwner", "Kesk Works"},
                                                                      {"createdBy", "A"},
                                                                      {"checkedBy", "B"},
                                                                      {"approvedBy", "C"},
                                                                      {"documentType", "RPT"},
                                                                      {"finish", "none"}}}}
                              << QStringList{"Kesk Works", "A", "B", "C", "RPT"} << "RPT";
    // An owner outside the "template" object is not picked up.
    QTest::newRow("no template") << QJsonObject{{"legalOwner", "outside"}} << QStringList{"", "", "", "", ""}
                                 << "Report";
    QTest::newRow("template not an object")
        << QJsonObject{{"template", QJsonArray{1}}} << QStringList{"", "", "", "", ""} << "Report";
    // Values that are not strings read as empty: 5 does not become "5".
    QTest::newRow("numbers")
        << QJsonObject{{"template", QJsonObject{{"legalOwner", 5}, {"createdBy", true}, {"documentType", 3}}}}
        << QStringList{"", "", "", "", ""} << "Report";
    // A single space is not trimmed and counts as a stated type, so "Report" does not replace it.
    QTest::newRow("one blank type") << QJsonObject{{"template", QJsonObject{{"documentType", " "}}}}
                                    << QStringList{"", "", "", "", " "} << " ";
  }

  void ReadsTheTemplate() {
    QFETCH(QJsonObject, answer);
    QFETCH(QStringList, cells);
    QFETCH(QString, documentType);
    const ReportTemplate read = ReadReportTemplate(answer);
    QCOMPARE(
        QStringList({read.legalOwner, read.createdBy, read.checkedBy, read.approvedBy, read.documentType}),
        cells);

    StudyReportSheet sheet;
    TitleCells(read, QStringLiteral("2026-12-17"), QStringLiteral("/work/p/bracket.cadstress.json"), sheet);
    QCOMPARE(sheet.documentType, documentType);
    QCOMPARE(QStringList({sheet.legalOwner, sheet.createdBy, sheet.checkedBy, sheet.approvedBy}),
             cells.mid(0, 4));
    QCOMPARE(sheet.dateOfIssue, QStringLiteral("2026-12-17"));
    // Only the file name is kept from the path, for the record file and the source alike.
    QCOMPARE(sheet.recordFile, QStringLiteral("bracket.cadstress.json"));
    QCOMPARE(sheet.source, QStringLiteral("bracket.cadstress.json"));
    QVERIFY(sheet.identificationNumber.isEmpty() && sheet.partVersion.isEmpty() && sheet.revision.isEmpty());
  }

  void ReadsTheStandInsTemplate() {
    EngineReply reply = Engine::RunJson({"cad", "sheet", "--template"}, 30000);
    QCOMPARE(reply.exitCode, 0);
    ReportTemplate read = ReadReportTemplate(reply.json.object());
    // Expects a template nobody has filled yet, so this must come before the call with --set.
    QCOMPARE(read.legalOwner, QString());
    QCOMPARE(read.documentType, QString());

    reply = Engine::RunJson({"cad", "sheet", "--template", "--set", "legalOwner=Kesk Works & Sons", "--set",
                             "documentType=RPT", "--set", "approvedBy=C. Approver"},
                            30000);
    QCOMPARE(reply.exitCode, 0);
    // A fresh call reads the values back, which shows they outlast the call that set them.
    reply = Engine::RunJson({"cad", "sheet", "--template"}, 30000);
    read = ReadReportTemplate(reply.json.object());
    QCOMPARE(read.legalOwner, QStringLiteral("Kesk Works & Sons"));
    QCOMPARE(read.documentType, QStringLiteral("RPT"));
    QCOMPARE(read.approvedBy, QStringLiteral("C. Approver"));
    QCOMPARE(read.createdBy, QString());

    // Removed again before the checks: a failing QCOMPARE returns from the test at once and would
    // leave the refusal on for later tests.
    qputenv("KESK_STANDIN_TEMPLATE_REFUSE", "the company template is locked");
    reply = Engine::RunJson({"cad", "sheet", "--template"}, 30000);
    qunsetenv("KESK_STANDIN_TEMPLATE_REFUSE");
    QCOMPARE(reply.exitCode, 1);
    QVERIFY2(reply.err.contains(QStringLiteral("the company template is locked")), qPrintable(reply.err));
  }

  void TakesThePictureFacts() {
    StudyReportSheet sheet;
    const QStringList legend{"von Mises\tMPa", "120.5", "0"};
    ReportPicture(sheet, false, legend, QStringLiteral("the viewport shows no result"));
    QVERIFY(!sheet.hasPicture);
    QCOMPARE(sheet.legend, QStringList());
    QCOMPARE(sheet.noPicture, QStringLiteral("the viewport shows no result"));
    // The same sheet is used again, so this call must also clear the reason left by the first one.
    ReportPicture(sheet, true, legend, QStringLiteral("ignored"));
    QVERIFY(sheet.hasPicture);
    QCOMPARE(sheet.legend, legend);
    QCOMPARE(sheet.noPicture, QString());
  }
};

KESK_TEST(StudyReportSheetTest)
#include "StudyReportSheetTest.moc"
