#include "KeskTest.h"
#include "commands/Feedback.h"
#include "ResultsTestKit.h"
#include "common/Figures.h"

#include "common/Sidecar.h"
#include "records/StudyRecord.h"
#include "studies/ResultPanel.h"
#include "studies/StudyPanel.h"
#include "studies/StudyStepsView.h"
#include "studies/ThermalPanel.h"
#include "viewport/ViewportWidget.h"
#include "window/MainWindow.h"
#include "window/Workspaces.h"
#include "window/chrome/VoiceFamily.h"
#include "window/chrome/WorkspacesFamily.h"
#include "window/documents/DocumentsFamily.h"
#include "window/menus/MenuBarFamily.h"
#include "window/workbenches/ResultPanelFamily.h"
#include "window/workbenches/StudyFamily.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

// The study report commands: which record they report on, greyed with the reason when
// there is none, and the PDF written with the engine's template or without it.
class MainWindowStudyReportTest : public QObject {
  Q_OBJECT

  static QString CopyStudyFixture(const QTemporaryDir& folder, const QString& name) {
    const QString path = folder.filePath(name);
    return QFile::copy(QStringLiteral(KESK_FIXTURES "/studies/") + name, path) ? path : QString();
  }

 private slots:
  void whichRecord_data() {
    QTest::addColumn<QString>("workspace");
    QTest::addColumn<QString>("stress");   // "", "on disk" or "gone"
    QTest::addColumn<QString>("thermal");  // the same
    QTest::addColumn<int>("last");         // kind noted last, -1 none
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QString>("record");  // "stress", "thermal" or ""
    QTest::newRow("nothing yet") << "Model"
                                 << ""
                                 << "" << -1 << "No results. Solve a study or open a result file."
                                 << "";
    QTest::newRow("model follows the kind noted last") << "Model"
                                                       << "on disk"
                                                       << "on disk" << 1 << ""
                                                       << "thermal";
    QTest::newRow("strength with only a thermal record")
        << "Strength"
        << ""
        << "on disk" << 1 << "No stress results. Solve the study or open a result file."
        << "";
    QTest::newRow("thermal with only a stress record")
        << "Thermal"
        << "on disk"
        << "" << 0 << "No heat results. Solve the study or open a result file."
        << "";
    QTest::newRow("strength over the kind noted last") << "Strength"
                                                       << "on disk"
                                                       << "on disk" << 1 << ""
                                                       << "stress";
    QTest::newRow("record gone from disk")
        << "Strength"
        << "gone"
        << "" << 0 << "bracket.cadstress.json is not on disk now, so there is no record to report."
        << "";
  }

  void whichRecord() {
    QFETCH(QString, workspace);
    QFETCH(QString, stress);
    QFETCH(QString, thermal);
    QFETCH(int, last);
    QFETCH(QString, reason);
    QFETCH(QString, record);
    QTemporaryDir folder;
    const QString stressPath = CopyStudyFixture(folder, "bracket.cadstress.json");
    const QString thermalPath = CopyStudyFixture(folder, "plate.cadthermal.json");
    QVERIFY(!stressPath.isEmpty() && !thermalPath.isEmpty());
    MainWindow window;
    window.workspacesSide().workspaces->Start(QString());
    window.workspacesSide().SetWorkspace(workspace);
    // The kind noted last is noted last.
    const int first = last == 0 ? 1 : 0;
    for (const int kind : {first, last}) {
      const QString& state = kind == 0 ? stress : thermal;
      if (state.isEmpty()) continue;
      window.study().NoteStudyRecordOpen(kind, kind == 0 ? stressPath : thermalPath);
    }
    if (stress == "gone") QVERIFY(QFile::remove(stressPath));
    window.study().NoteStudyReport();
    QString why = "stale";
    const QString chosen = window.study().StudyReportRecord(why);
    QCOMPARE(why, reason);
    QCOMPARE(chosen, record == "stress" ? stressPath : record == "thermal" ? thermalPath : QString());
    for (QAction* action : {window.study().studyReportAction, window.study().studyReportPdfAction}) {
      QVERIFY(action);
      QCOMPARE(action->isEnabled(), reason.isEmpty());
      // An action without a tooltip of its own shows its label.
      if (!reason.isEmpty()) QCOMPARE(action->toolTip(), reason);
      QCOMPARE(action->statusTip(), reason);
    }
  }

  // Forgetting the result greys the commands again.
  void forgettingTheResultGreysTheCommands() {
    QTemporaryDir folder;
    const QString stressPath = CopyStudyFixture(folder, "bracket.cadstress.json");
    MainWindow window;
    window.study().NoteStudyRecordOpen(0, stressPath);
    QVERIFY(window.study().studyReportAction->isEnabled());
    window.study().ForgetTheResult("no result open: gone");
    QVERIFY(!window.study().studyReportAction->isEnabled());
    QCOMPARE(window.study().studyReportAction->toolTip(),
             QString("No stress results. Solve the study or open a result file."));
  }

  // A stress result solved on a part tab goes away with its tab and comes back with it:
  // the report commands come back with it, naming its record.
  void theCommandsFollowTheResultBackToItsTab() {
    QTemporaryDir folder;
    const QString stressPath = CopyStudyFixture(folder, "bracket.cadstress.json");
    QVERIFY(ResultsWriteTetraStl(folder.filePath("bracket.stl")));
    QVERIFY(ResultsCopyField(folder.filePath("b.field.json")));
    QJsonObject object;
    QString why;
    StudyRecord record;
    QVERIFY2(Sidecar::OpenObject(stressPath, object, why) && ReadStudyRecord(object, record, why),
             qPrintable(why));
    MainWindow window;
    window.workspacesSide().workspaces->Start(QString());
    window.workspacesSide().SetWorkspace("Strength");
    QVERIFY(window.docs().BeginDocument("part", "bracket", folder.filePath("bracket.step")));
    // What a settled solve leaves: the field drawn, the result panel on it, its record noted.
    window.study().shownStudyKind = "Strength";
    window.study().ReadFieldBeside(folder.path(), "bracket.step", true, "b.field.json");
    QVERIFY(window.viewport->FieldShown());
    window.resultPanels().resultPanel->ShowStudy(record, 0);
    window.study().NoteStudyRecordOpen(0, stressPath);
    QVERIFY(window.study().studyReportAction->isEnabled());

    QVERIFY(window.docs().BeginDocument("part", "gear", folder.filePath("gear.step")));
    QVERIFY(!window.study().studyReportAction->isEnabled());
    QVERIFY2(window.docs().SwitchToDocument(1, why), qPrintable(why));
    QVERIFY(window.viewport->FieldShown());
    QCOMPARE(window.study().StudyReportRecord(why), stressPath);
    QCOMPARE(why, QString());
    for (QAction* action : {window.study().studyReportAction, window.study().studyReportPdfAction}) {
      QVERIFY(action->isEnabled());
      QCOMPARE(action->statusTip(), QString());
    }
  }

  void refusedWithoutARecord() {
    MainWindow window;
    window.workspacesSide().workspaces->Start(QString());
    window.workspacesSide().SetWorkspace("Model");
    window.study().WriteStudyReport(QDir::temp().filePath("never.report.pdf"));
    QCOMPARE(window.lastMessage, QString("No results. Solve a study or open a result file."));
    QVERIFY(window.voice().lastWarning);
    QVERIFY(!window.study().reportWritten);
  }

  // The report of a stress record beside it, with the engine's template: a stress
  // front section, and the figure's place says why no picture was taken.
  void writesTheStressReportBesideItsRecord() {
    QTemporaryDir folder;
    const QString stressPath = CopyStudyFixture(folder, "bracket.cadstress.json");
    MainWindow window;
    window.NobodyIsHere();
    window.study().NoteStudyRecordOpen(0, stressPath);
    window.study().studyReportAction->trigger();
    QCOMPARE(window.lastMessage, QString("Writing report..."));
    QTRY_VERIFY2_WITH_TIMEOUT(window.lastMessage != "Writing report...", qPrintable(window.lastMessage),
                              60000);
    QVERIFY2(window.study().reportWritten, qPrintable(window.lastMessage));
    const QString pdf = folder.filePath("bracket.stress.report.pdf");
    QCOMPARE(window.study().lastReportPath, pdf);
    QFile written(pdf);
    QVERIFY(written.open(QIODevice::ReadOnly));
    QVERIFY(written.read(5) == "%PDF-");
    const QRegularExpressionMatch said =
        QRegularExpression("^Report saved: bracket\\.stress\\.report\\.pdf, (\\d+) page(s?)$")
            .match(window.lastMessage);
    QVERIFY2(said.hasMatch(), qPrintable(window.lastMessage));
    QCOMPARE(said.captured(2).isEmpty(), said.captured(1) == "1");
    QVERIFY(!window.voice().lastWarning);
    const QStringList& lines = window.study().lastReportLines;
    const qsizetype front = lines.indexOf("1  Static Stress: bracket");
    QVERIFY2(front >= 0, qPrintable(lines.join('\n')));
    QCOMPARE(lines.value(front + 1), QString("Study\tbracket (Static Stress)"));
    QVERIFY(lines.contains(
        "Figure 1\tno picture: the part on screen does not show this stress result; it is drawn "
        "on the Simulation workspace"));
    // The front section moves the part's materials to the second section, and the title
    // block says so in the written PDF.
    QVERIFY2(lines.contains("Material\t2 materials, see section 2"), qPrintable(lines.join('\n')));
    if (!QStandardPaths::findExecutable("pdftotext").isEmpty()) {
      QProcess text;
      text.start("pdftotext", {"-layout", pdf, "-"});
      QVERIFY(text.waitForFinished(60000));
      const QString said = QString::fromUtf8(text.readAllStandardOutput());
      QVERIFY2(said.contains("2 materials, see section 2") && !said.contains("see section 1"), qPrintable(said));
    }
  }

  // A result the window marks out of date is still reported as it was solved, but the
  // report says so in its first section, before any figure, and its trace says the solve
  // was of an earlier set-up; so does the line that says the report was saved, as a
  // warning. A current one does none of it.
  void aReportOfAResultOutOfDateSaysSo_data() {
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<bool>("outOfDate");
    QTest::addColumn<QStringList>("front");
    QTest::addColumn<QString>("solved");
    const QString mark = "Results\tOut of date - Solve again: the part or its set-up changed after this solve, so "
                         "the figures below are of the part as it was solved";
    const QString setup = "Setup\t100 N on 12,345 nodes; 1.5 MPa at Face3, Face9; fixed on 41 nodes; Steel S235";
    const QString earlier = "Solved\tyes, with the set-up before its last change";
    QTest::newRow("stress, out of date") << "bracket.cadstress.json" << true
                                         << QStringList{"1  Static Stress: bracket", "Study\tbracket (Static Stress)",
                                                        setup, mark, "2  Part and material"}
                                         << earlier;
    QTest::newRow("stress, current") << "bracket.cadstress.json" << false
                                     << QStringList{"1  Static Stress: bracket", "Study\tbracket (Static Stress)",
                                                    setup, "2  Part and material"}
                                     << "Solved\tyes";
    // A heat report opens with its study and set-up as a stress report does.
    const QString heat = "Setup\theld at 20 \u00B0C; 10 W in; film 25 W/m\u00B2/K to 22.5 \u00B0C; flux 100000 "
                         "W/m\u00B2; radiating to 20 \u00B0C; Al 6061, Copper";
    QTest::newRow("heat, out of date") << "plate.cadthermal.json" << true
                                       << QStringList{"1  Thermal: plate", "Study\tplate (Thermal)", heat, mark,
                                                      "2  Part and material"}
                                       << earlier;
    QTest::newRow("heat, current") << "plate.cadthermal.json" << false
                                   << QStringList{"1  Thermal: plate", "Study\tplate (Thermal)", heat,
                                                  "2  Part and material"}
                                   << "Solved\tyes";
  }
  void aReportOfAResultOutOfDateSaysSo() {
    QFETCH(QString, fixture);
    QFETCH(bool, outOfDate);
    QFETCH(QStringList, front);
    QFETCH(QString, solved);
    QTemporaryDir folder;
    const QString record = CopyStudyFixture(folder, fixture);
    const bool stress = fixture.endsWith(".cadstress.json");
    MainWindow window;
    window.NobodyIsHere();
    window.study().NoteStudyRecordOpen(stress ? 0 : 1, record);
    StudyStepsView* steps = stress ? window.study().studyPanel->StepsView() : window.study().thermalPanel->StepsView();
    QVERIFY(steps);
    steps->SetOutOfDate(outOfDate);
    window.study().WriteStudyReport(folder.filePath("out.pdf"));
    QTRY_VERIFY2_WITH_TIMEOUT(window.lastMessage != "Writing report...", qPrintable(window.lastMessage), 60000);
    QVERIFY2(window.study().reportWritten, qPrintable(window.lastMessage));
    const QStringList& lines = window.study().lastReportLines;
    const qsizetype first = lines.indexOf(front.first());
    QVERIFY2(first >= 0, qPrintable(lines.join('\n')));
    QCOMPARE(lines.mid(first, front.size()), front);
    QCOMPARE(lines.join('\n').contains("Out of date"), outOfDate);
    QCOMPARE(lines.filter(QRegularExpression("^Solved\t")), QStringList{solved});
    const QRegularExpressionMatch said =
        QRegularExpression("^Report saved: out\\.pdf, \\d+ pages?(.*)$").match(window.lastMessage);
    QVERIFY2(said.hasMatch(), qPrintable(window.lastMessage));
    QCOMPARE(said.captured(1), outOfDate ? QString(", of the solve before the set-up's last change") : QString());
    QCOMPARE(window.voice().lastWarning, outOfDate);
  }

  // The figure's place gives the reason that holds for each report made without a
  // picture: a result of the part before it changed shape is drawn on no workspace,
  // wherever the report is made and whatever else is drawn; made on another workspace,
  // it names the result's own; made on its own, it says its field is not open.
  void theNoPictureLineGivesTheTrueReason_data() {
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QString>("workspace");
    QTest::addColumn<QString>("shown");  // the kind of the result drawn last
    QTest::addColumn<bool>("reshaped");  // out of date: the part's shape is not the one solved
    QTest::addColumn<QString>("fieldWhy");
    QTest::addColumn<QString>("line");
    const QString reshaped = "Figure 1\tno picture: the result was solved on the part before it changed shape, so it "
                             "is not drawn on the part as it is";
    const QString notOpen = "Figure 1\tno picture: the record's field file is not open, so nothing is drawn on the part";
    const QString unread = "b.field.json does not read: line 1 is not JSON";
    for (const bool stress : {true, false}) {
      const QString fixture = stress ? "bracket.cadstress.json" : "plate.cadthermal.json";
      const QString own = stress ? "Strength" : "Thermal";
      const QString other = stress ? "Thermal" : "Strength";
      const QString kind = stress ? "stress" : "heat";
      const QString elsewhere =
          QString("Figure 1\tno picture: the part on screen does not show this %1 result; it is drawn on the %2 "
                  "workspace")
              .arg(kind, stress ? "Simulation" : "Thermal");
      QTest::addRow("%s, reshaped, on its workspace, the other drawn last", qPrintable(kind))
          << fixture << own << other << true << QString() << reshaped;
      QTest::addRow("%s, reshaped, on its workspace", qPrintable(kind))
          << fixture << own << own << true << QString() << reshaped;
      QTest::addRow("%s, reshaped, on the part's workspace", qPrintable(kind))
          << fixture << "Model" << own << true << QString() << reshaped;
      QTest::addRow("%s, on the part's workspace, the other drawn last", qPrintable(kind))
          << fixture << "Model" << other << false << QString() << elsewhere;
      QTest::addRow("%s, on its workspace, the other drawn last", qPrintable(kind))
          << fixture << own << other << false << QString() << notOpen;
      QTest::addRow("%s, on its workspace, no field", qPrintable(kind))
          << fixture << own << own << false << QString() << notOpen;
      QTest::addRow("%s, on its workspace, its field unread", qPrintable(kind))
          << fixture << own << own << false << unread << "Figure 1\tno picture: " + unread;
    }
  }
  void theNoPictureLineGivesTheTrueReason() {
    QFETCH(QString, fixture);
    QFETCH(QString, workspace);
    QFETCH(QString, shown);
    QFETCH(bool, reshaped);
    QFETCH(QString, fieldWhy);
    QFETCH(QString, line);
    QTemporaryDir folder;
    const QString record = CopyStudyFixture(folder, fixture);
    const bool stress = fixture.endsWith(".cadstress.json");
    MainWindow window;
    window.NobodyIsHere();
    // The workspace in front is kept for the next window: the one found is put back.
    const QString found = window.workspacesSide().workspaces->current;
    const auto putBack = qScopeGuard([&window, found] {
      if (!found.isEmpty()) window.workspacesSide().SetWorkspace(found);
    });
    window.workspacesSide().workspaces->Start(QString());
    QString why;
    QVERIFY2(window.docs().BeginDocument("part on the kernel", "bracket", folder.filePath("bracket.step"), why),
             qPrintable(why));
    window.workspacesSide().SetWorkspace(workspace);
    window.study().NoteStudyRecordOpen(stress ? 0 : 1, record);
    // The part as it was solved and as it is now.
    const QJsonObject solved{{"solid", QJsonObject{{"sizeMm", "80, 40, 20"}}}};
    const QJsonObject now{{"solid", QJsonObject{{"sizeMm", reshaped ? "80, 40, 30" : "80, 40, 20"}}}};
    window.partSpec = now;
    (stress ? window.study().shownResultSpec : window.study().thermalShownSpec) = solved;
    StudyStepsView* steps = stress ? window.study().studyPanel->StepsView() : window.study().thermalPanel->StepsView();
    QVERIFY(steps);
    steps->SetOutOfDate(reshaped);
    window.study().shownStudyKind = shown;
    window.study().fieldReason = fieldWhy;
    QVERIFY(!window.viewport->FieldShown());
    window.study().WriteStudyReport(folder.filePath("out.pdf"));
    QTRY_VERIFY2_WITH_TIMEOUT(window.lastMessage != "Writing report...", qPrintable(window.lastMessage), 60000);
    QVERIFY2(window.study().reportWritten, qPrintable(window.lastMessage));
    const QStringList figure = window.study().lastReportLines.filter(QRegularExpression("^Figure 1\t"));
    QCOMPARE(figure, QStringList{line});
    // The saved line says whose report it is: of the part before it changed shape.
    QCOMPARE(window.lastMessage.endsWith(", of the part before it changed shape"), reshaped);
  }

  // The stress and the thermal report of one part are two files, and a report already
  // there is replaced only when the person says so; with nobody to ask it is kept.
  void eachStudyKeepsItsReportAndAReplaceIsAsked() {
    QTemporaryDir folder;
    const QString stressPath = CopyStudyFixture(folder, "bracket.cadstress.json");
    const QString thermalPath = folder.filePath("bracket.cadthermal.json");
    QVERIFY(QFile::copy(QStringLiteral(KESK_FIXTURES "/studies/plate.cadthermal.json"), thermalPath));
    MainWindow window;
    window.NobodyIsHere();
    QStringList asked;
    QString answer;
    window.bar().menuAsk.item = [&asked, &answer](const QString& title, const QString& label, const QStringList& items,
                                            QString& chosen) {
      asked << QStringList{title, label, items.join(',')}.join('|');
      chosen = answer;
      return !answer.isEmpty();
    };
    const auto report = [&window](int kind, const QString& record) {
      window.study().NoteStudyRecordOpen(kind, record);
      window.study().reportWritten = false;
      window.lastMessage = "before";
      window.study().studyReportAction->trigger();
      if (window.lastMessage == "before") return;
      QTRY_VERIFY_WITH_TIMEOUT(window.lastMessage != "Writing report...", 60000);
    };
    report(0, stressPath);
    report(1, thermalPath);
    const QString stressPdf = folder.filePath("bracket.stress.report.pdf");
    const QString thermalPdf = folder.filePath("bracket.thermal.report.pdf");
    QVERIFY2(window.study().reportWritten, qPrintable(window.lastMessage));
    QCOMPARE(QDir(folder.path()).entryList({"*.pdf"}),
             (QStringList{"bracket.stress.report.pdf", "bracket.thermal.report.pdf"}));
    QVERIFY(asked.isEmpty());
    QFile thermal(thermalPdf);
    QVERIFY(thermal.open(QIODevice::ReadOnly));
    const QByteArray first = thermal.readAll();
    thermal.close();
    QVERIFY(first.startsWith("%PDF-"));
    // Kept: nothing is written or said.
    QVERIFY(QFile::resize(stressPdf, 7));
    answer = "Keep It";
    report(0, stressPath);
    QCOMPARE(asked, QStringList{"Replace Report|bracket.stress.report.pdf is there already, from an earlier report of "
                                "this study. Replace it with a new report?|Replace,Keep It"});
    QCOMPARE(window.lastMessage, QString("before"));
    QCOMPARE(QFileInfo(stressPdf).size(), 7);
    // Replaced.
    answer = "Replace";
    report(0, stressPath);
    QVERIFY2(window.study().reportWritten, qPrintable(window.lastMessage));
    QVERIFY(QFileInfo(stressPdf).size() > 7);
    // Nobody to ask: kept, and said why.
    window.bar().menuAsk.item = nullptr;
    QVERIFY(QFile::resize(thermalPdf, 7));
    report(1, thermalPath);
    QVERIFY(!window.study().reportWritten);
    QCOMPARE(QFileInfo(thermalPdf).size(), 7);
    QCOMPARE(window.lastMessage, QString("bracket.thermal.report.pdf is there already and nobody is at the window to "
                                         "say it may be replaced, so it was kept"));
  }

  // A thermal record that names no material is reported with the material of the spec
  // it was solved from, in its section and the title block, or says it names none.
  void aThermalReportSaysItsMaterial_data() {
    QTest::addColumn<QByteArray>("spec");  // beside the record; empty: none
    QTest::addColumn<int>("system");
    QTest::addColumn<QStringList>("rows");
    const int mm = int(Figures::System::Millimetres);
    QTest::newRow("a card") << QByteArray(R"({"name": "plate", "material": {"name": "Aluminium-6061-T6"}})") << mm
                            << QStringList{"Material\tAluminium 6061-T6",
                                           "Material source\tthe study's spec, plate.thermalstudy.json; the record "
                                           "names no material"};
    QTest::newRow("a card per body")
        << QByteArray(R"({"name": "plate", "materials": [{"insideMm": [1, 1, 1], "material": {"name": "Copper"}},
                       {"insideMm": [9, 1, 1], "material": {"name": "Al-6061"}}]})")
        << mm << QStringList{"Body 1 Material\tCopper", "Body 2 Material\tAl 6061", "Material\t2 bodies, see section 2"};
    QTest::newRow("typed") << QByteArray(R"({"name": "plate", "material": {"conductivityWmK": 167}})") << mm
                           << QStringList{"Material\ttyped in the spec, no card", "Conductivity\t167 W/m/K"};
    QTest::newRow("typed, in inches") << QByteArray(R"({"name": "plate", "material": {"conductivityWmK": 167}})")
                                      << int(Figures::System::Inches)
                                      << QStringList{"Conductivity\t96.49 BTU/(hr\u00B7ft\u00B7\u00B0F)"};
    QTest::newRow("no spec") << QByteArray() << mm << QStringList{"Material\tnot in the record: it names no material"};
  }
  void aThermalReportSaysItsMaterial() {
    QFETCH(QByteArray, spec);
    QFETCH(int, system);
    QFETCH(QStringList, rows);
    Figures::Now().system = Figures::System(system);
    QTemporaryDir folder;
    QFile fixture(QStringLiteral(KESK_FIXTURES "/studies/plate.cadthermal.json"));
    QVERIFY(fixture.open(QIODevice::ReadOnly));
    QJsonObject record = QJsonDocument::fromJson(fixture.readAll()).object();
    // As the stand-in writes it: no bodies and no material.
    record["bodies"] = QJsonArray();
    const QString recordPath = folder.filePath("plate.cadthermal.json");
    QFile written(recordPath);
    QVERIFY(written.open(QIODevice::WriteOnly));
    written.write(QJsonDocument(record).toJson());
    written.close();
    if (!spec.isEmpty()) {
      QFile specFile(folder.filePath("plate.thermalstudy.json"));
      QVERIFY(specFile.open(QIODevice::WriteOnly));
      specFile.write(spec);
    }
    MainWindow window;
    window.NobodyIsHere();
    window.study().NoteStudyRecordOpen(1, recordPath);
    window.study().WriteStudyReport(folder.filePath("out.pdf"));
    QTRY_VERIFY2_WITH_TIMEOUT(window.lastMessage != "Writing report...", qPrintable(window.lastMessage), 60000);
    QVERIFY2(window.study().reportWritten, qPrintable(window.lastMessage));
    const QString lines = window.study().lastReportLines.join('\n');
    Figures::Now() = Figures::Setting();
    for (const QString& row : rows) QVERIFY2(window.study().lastReportLines.contains(row), qPrintable(row + "\n" + lines));
  }

  // With someone at the window the report is opened in the desktop's viewer; when no
  // viewer opens it, the person is told it was saved and where it is, in one sentence
  // that says it once.
  void theViewerOpensTheReportOrItsPlaceIsSaid_data() {
    QTest::addColumn<bool>("opens");
    QTest::newRow("a viewer opens it") << true;
    QTest::newRow("no viewer opens it") << false;
  }
  void theViewerOpensTheReportOrItsPlaceIsSaid() {
    QFETCH(bool, opens);
    QTemporaryDir folder;
    const QString thermalPath = CopyStudyFixture(folder, "plate.cadthermal.json");
    MainWindow window;
    window.study().NoteStudyRecordOpen(1, thermalPath);
    QStringList viewed;
    window.bar().menuAsk.view = [&viewed, opens](const QString& path) {
      viewed << path;
      return opens;
    };
    // A folder below a home folder, whose whole path the info line would otherwise drop.
    const QString reports = folder.filePath("home/Documents/Kesk Projects/Puck");
    QVERIFY(QDir().mkpath(reports));
    const QString pdf = QDir(reports).filePath("Part1.thermal.report.pdf");
    window.study().WriteStudyReport(pdf);
    QTRY_VERIFY2_WITH_TIMEOUT(window.lastMessage != "Writing report...", qPrintable(window.lastMessage),
                              60000);
    QVERIFY2(window.study().reportWritten, qPrintable(window.lastMessage));
    QCOMPARE(viewed, QStringList{pdf});
    const QRegularExpressionMatch said =
        QRegularExpression("^Report saved: Part1\\.thermal\\.report\\.pdf, \\d+ pages?(.*)$",
                           QRegularExpression::DotMatchesEverythingOption)
            .match(window.lastMessage);
    QVERIFY2(said.hasMatch(), qPrintable(window.lastMessage));
    QCOMPARE(said.captured(1), opens ? QString() : QString("; no PDF viewer opened it; it is in %1").arg(reports));
    // Saved either way: no warning. Messages keeps the whole of where it is, as information.
    QVERIFY(!window.voice().lastWarning);
    if (!opens) {
      QCOMPARE(Feedback::For(&window)->entries.back().detail, window.lastMessage);
      QCOMPARE(Feedback::For(&window)->entries.back().level, Feedback::Info);
    }
    // The line as the person reads it says where the report is.
    QCOMPARE(window.voice().personText, window.lastMessage);
  }

  // A template run that fails still writes the report, and says why as a warning.
  void aRefusedTemplateStillWritesTheReport() {
    QTemporaryDir folder;
    const QString thermalPath = CopyStudyFixture(folder, "plate.cadthermal.json");
    MainWindow window;
    window.NobodyIsHere();
    window.study().NoteStudyRecordOpen(1, thermalPath);
    qputenv("KESK_STANDIN_TEMPLATE_REFUSE", "the company template is locked");
    window.study().WriteStudyReport(folder.filePath("out.pdf"));
    QTRY_VERIFY2_WITH_TIMEOUT(window.lastMessage != "Writing report...", qPrintable(window.lastMessage),
                              60000);
    qunsetenv("KESK_STANDIN_TEMPLATE_REFUSE");
    QVERIFY2(window.study().reportWritten, qPrintable(window.lastMessage));
    QVERIFY(QFile::exists(folder.filePath("out.pdf")));
    QVERIFY2(window.lastMessage.startsWith("Report saved: out.pdf, "), qPrintable(window.lastMessage));
    QVERIFY2(window.lastMessage.contains("; drawing template not read: ") &&
                 window.lastMessage.contains("the company template is locked"),
             qPrintable(window.lastMessage));
    QVERIFY(window.voice().lastWarning);
    // A thermal report has its own front section, no stress one, and its bodies move to
    // the second.
    QVERIFY(!window.study().lastReportLines.join('\n').contains("Static Stress"));
    QVERIFY(window.study().lastReportLines.contains("1  Thermal: plate"));
    QVERIFY(window.study().lastReportLines.contains("Material\t2 bodies, see section 2"));
  }

  // The export command asks where; cancelled, nothing is written or said.
  void exportAsksWhereAndACancelWritesNothing() {
    QTemporaryDir folder;
    const QString stressPath = CopyStudyFixture(folder, "bracket.cadstress.json");
    MainWindow window;
    window.NobodyIsHere();
    window.study().NoteStudyRecordOpen(0, stressPath);
    QString asked;
    window.bar().menuAsk.save = [&asked](const QString& title, const QString& start, const QString& filter) {
      asked = QStringList{title, start, filter}.join('|');
      return QString();
    };
    const QString before = window.lastMessage;
    window.study().studyReportPdfAction->trigger();
    QCOMPARE(asked, QString("Export Study Report|%1|PDF (*.pdf)").arg(folder.filePath("bracket.stress.report.pdf")));
    QCOMPARE(window.lastMessage, before);
    QVERIFY(QDir(folder.path()).entryList({"*.pdf"}).isEmpty());
  }
};

KESK_TEST(MainWindowStudyReportTest)
#include "MainWindowStudyReportTest.moc"
