#include "KeskTest.h"
#include "DirectTestKit.h"
#include "ResultsTestKit.h"
#include "SketchTestKit.h"

#include "commands/ToolRow.h"
#include "forms/ExtrudeDialog.h"
#include "studies/ResultPanel.h"
#include "studies/StudyPanel.h"
#include "studies/StudySheet.h"
#include "viewport/ViewportWidget.h"
#include "window/MainWindow.h"
#include "window/documents/ExportFamily.h"
#include "window/modelling/BodiesFamily.h"
#include "window/chrome/ToolRowsFamily.h"
#include "window/part/PartSessionFamily.h"
#include "window/workbenches/ResultPanelFamily.h"
#include "window/workbenches/StudyFamily.h"
#include "window/modelling/SketchFamily.h"
#include "window/part/TasksFamily.h"
#include "window/Workspaces.h"
#include "window/chrome/WorkspacesFamily.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QDockWidget>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

namespace {

template <typename Control>
Control* ReportByHand(const QWidget& panel, const QString& id) {
  for (Control* each : panel.findChildren<Control*>())
    if (KeskTest::HandIdOf(each) == id) return each;
  return nullptr;
}

}  // namespace

// The picture of the part in a study report: taken from the viewport with the drawn
// field's legend, or the reason there is none in the figure's place; and the whole road
// to such a report from a sketch, on the real tools.
class MainWindowStudyReportPictureTest : public QObject {
  Q_OBJECT

 private slots:
  void pictureOrItsReason_data() {
    QTest::addColumn<QString>("record");
    QTest::addColumn<QString>("state");
    QTest::addColumn<QString>("figure");
    QTest::newRow("drawn") << "bracket.cadstress.json"
                           << "drawn"
                           << "Figure 1\tthe result as drawn in the viewport";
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
    window.study().ReadFieldBeside(folder.path(), "bracket.step", true, "b.field.json");
    QVERIFY2(window.fieldRecord.read, qPrintable(window.study().fieldReason));
    QString reason;
    QVERIFY2(window.study().PickFieldNamed("vonMisesMPa", reason), qPrintable(reason));
    window.study().shownStudyKind = "Strength";
    if (state.startsWith("unread")) window.fieldRecord = FieldRecord();
    if (state == "unread with a reason") window.study().fieldReason = "field  b.field.json  unopened";
    if (state == "hidden") window.viewport->HideField();
    window.study().NoteStudyRecordOpen(record.endsWith(".cadstress.json") ? 0 : 1, recordPath);
    const QStringList legend = window.viewport->FieldLegendSaid();
    window.study().WriteStudyReport(folder.filePath("r.pdf"));
    QTRY_VERIFY2_WITH_TIMEOUT(window.lastMessage != "Writing report...", qPrintable(window.lastMessage),
                              60000);
    QVERIFY2(window.study().reportWritten, qPrintable(window.lastMessage));
    const QStringList& lines = window.study().lastReportLines;
    QVERIFY2(lines.contains(figure), qPrintable(lines.join('\n')));
    // The figure the result summary leads with, the nodal peak of the open field, stands
    // just before the record's element peak; with no field of this result open there is
    // none to give.
    const qsizetype nodal = lines.indexOf(QRegularExpression(QStringLiteral("^Peak von Mises stress \\(nodal\\)\t.*")));
    if (record == "bracket.cadstress.json" && !state.startsWith("unread")) {
      QVERIFY2(nodal >= 0, qPrintable(lines.join('\n')));
      QCOMPARE(lines.at(nodal),
               QString("Peak von Mises stress (nodal)\t220.3 MPa, averaged at the nodes, as the colours show it"));
      QVERIFY2(lines.value(nodal + 1).startsWith("Peak von Mises stress (element)\t"), qPrintable(lines.join('\n')));
    } else {
      QVERIFY2(nodal < 0, qPrintable(lines.join('\n')));
    }
    // The legend's block: its first line labelled, the lines under it not.
    QStringList shownLegend;
    const qsizetype first = lines.indexOf(QRegularExpression(QStringLiteral("^Legend\t.*")));
    for (qsizetype i = first; first >= 0 && i < lines.size(); ++i) {
      if (i > first && !lines.at(i).startsWith(u'\t')) break;
      shownLegend << lines.at(i);
    }
    if (state != "drawn" || record != "bracket.cadstress.json") {
      QVERIFY(shownLegend.isEmpty());
      return;
    }
    // The legend keeps the field, its unit and the three figures, named for people; the
    // steps between the ends are left out. The result goes by the name the picture's
    // heading gives it.
    QCOMPARE(legend.value(0), QString("field\tVon Mises Stress (Nodal)"));
    QCOMPARE(shownLegend,
             (QStringList{"Legend\tResult  Von Mises Stress (Nodal)", "\tUnit  MPa", "\tMax  220.3 MPa",
                          "\tMin  -1.500 MPa", "\tMean over the surface's nodes  80.00 MPa"}));
  }

  // A new user's road with the real tools: a plate sketched with a hole, extruded,
  // studied in aluminium held at one end and pushed at the other, solved, drawn on the
  // part and reported with the mesh's node count and the card's modulus.
  void aSketchedPlateIsStudiedAndReported() {
    // The workspaces' own layouts, not those the tests before left.
    LayoutStore().clear();
    QTemporaryDir folder;
    MainWindow w;
    w.NobodyIsHere();
    w.show();
    w.bodies().extrudePreviewWaitMs = 1;
    w.partSession().OpenEmptySession(folder.path(), "Plate");
    QTRY_VERIFY_WITH_TIMEOUT(w.session && w.session->alive, 60000);
    QString why;
    QVERIFY2(w.sketch().NewSketch("XY", why), qPrintable(why));
    SketchDrawLine(w, 0, 0, 70, 0);
    SketchDrawLine(w, 70, 0, 70, 28);
    SketchDrawLine(w, 70, 28, 0, 28);
    SketchDrawLine(w, 0, 28, 0, 0);
    w.viewport->SketchNow().AddCircle(SketchPointMm{35, 14}, 10, false);
    w.viewport->SketchTouched();
    QVERIFY2(w.sketch().ExtrudeFromSketch(false, why), qPrintable(why));
    auto* extrude = qobject_cast<ExtrudeDialog*>(w.tasks().taskPanel->widget());
    QVERIFY(extrude);
    extrude->distance->setValue(15);
    extrude->ok->click();
    QTRY_COMPARE_WITH_TIMEOUT(w.partInHand.lastAnswer.value("measured").toObject().value("sizeMm").toArray(),
                              (QJsonArray{70, 28, 15}), 60000);
    // The session done with the extrusion, as a person's next click finds it.
    QVERIFY(DirectTestKit::Settled(w));
    const double volume = w.partInHand.lastAnswer.value("measured").toObject().value("volumeMm3").toDouble();
    QVERIFY2(std::abs(volume - (70 * 28 - M_PI * 100) * 15) < 1e-3, qPrintable(QString::number(volume)));

    // The Simulation workspace, from the tool row's Study menu: the part as it stands is
    // exported first, and the study measures it before anything else is set.
    emit w.toolRows().toolRow->Chose("Strength");
    QTRY_VERIFY_WITH_TIMEOUT(
        !w.exporter().exportedStep.isEmpty() && w.workspacesSide().CurrentWorkspace() == "Strength", 60000);
    QCOMPARE(w.openPath, w.exporter().exportedStep);
    StudyPanel* panel = w.study().studyPanel;
    QTRY_VERIFY2_WITH_TIMEOUT(panel->Measured() && !panel->ReadingSubject(),
                              qPrintable(panel->StepsSaid().join('\n') + " / " + w.lastMessage), 60000);
    auto* material = ReportByHand<QComboBox>(*panel, "study.material");
    const auto* materialLine = panel->findChild<QLabel*>("StudyMaterialLine");
    QTRY_VERIFY2_WITH_TIMEOUT(material->findData("Aluminium-6061-T6") >= 0, qPrintable(materialLine->text()),
                              60000);
    // As a person picks it from the list.
    const int aluminium = material->findData("Aluminium-6061-T6");
    material->setCurrentIndex(aluminium);
    emit material->activated(aluminium);
    // The plate's two end faces: held at x = 0, pushed at x = 70.
    int left = -1;
    int right = -1;
    const auto ends = [&w, &left, &right] {
      for (const PartSubshape& face : w.subshapes) {
        if (face.kind != "face" || face.geometry != "Plane" || !face.hasAxis) continue;
        if (std::abs(face.centreMm[0]) < 1e-6 && std::abs(face.axis[0] + 1) < 1e-6) left = face.index;
        if (std::abs(face.centreMm[0] - 70) < 1e-6 && std::abs(face.axis[0] - 1) < 1e-6) right = face.index;
      }
      return left >= 1 && right >= 1;
    };
    QTRY_VERIFY_WITH_TIMEOUT(ends(), 60000);
    const auto give = [&w, panel](const QString& command, const QString& group, int face) {
      w.toolRows().ToolRowCommand(command);
      w.viewport->SelectFaces({face});
      auto* add = ReportByHand<QPushButton>(*panel, "study." + group + ".add");
      QTRY_VERIFY_WITH_TIMEOUT(add && add->isEnabled(), 60000);
      add->click();
    };
    give("Fixed Support", "fixed", left);
    QTRY_VERIFY2_WITH_TIMEOUT(panel->SetupSaid().join('\n').contains("Fixed Support\tready"),
                              qPrintable(panel->SetupSaid().join('\n')), 60000);
    give("Force", "force", right);
    QTRY_VERIFY2_WITH_TIMEOUT(panel->SetupSaid().join('\n').contains("Force\tneeds input"),
                              qPrintable(panel->SetupSaid().join('\n')), 60000);
    auto* force = ReportByHand<QDoubleSpinBox>(*panel, "study.force-value");
    QVERIFY(force);
    force->setValue(100);
    auto* direction = ReportByHand<QComboBox>(*panel, "study.force-direction");
    direction->setCurrentText("-Z");
    QTRY_VERIFY2_WITH_TIMEOUT(panel->SetupSaid().join('\n').contains("Force\tready"),
                              qPrintable(panel->SetupSaid().join('\n')), 60000);
    // The set-up is kept beside the part as it is made, with no solve to keep it.
    const QString specBeside =
        QFileInfo(panel->SubjectPath()).absoluteDir().filePath(panel->StudyName() + ".study.json");
    const auto keptForce = [&specBeside] {
      QFile file(specBeside);
      if (!file.open(QIODevice::ReadOnly)) return QJsonArray();
      return QJsonDocument::fromJson(file.readAll()).object().value("load").toObject().value("forceN").toArray();
    };
    QTRY_COMPARE(keptForce(), (QJsonArray{0, 0, -100}));

    auto* solve = ReportByHand<QPushButton>(*panel, "study.run");
    QTRY_VERIFY2_WITH_TIMEOUT(solve->isEnabled(), qPrintable(panel->StepsSaid().join('\n')), 60000);
    solve->click();
    QTRY_VERIFY_WITH_TIMEOUT(
        panel->OutcomeNow() != StudyPanel::Running && panel->OutcomeNow() != StudyPanel::NotRun, 120000);
    QVERIFY2(panel->OutcomeNow() == StudyPanel::Solved, qPrintable(panel->OutcomeText()));
    const StudyRecord& record = panel->LastSettlement().record;
    QVERIFY(record.mesh.nodes > 0);
    QFile written(w.study().stressRecordPath);
    QVERIFY2(written.open(QIODevice::ReadOnly), qPrintable(w.study().stressRecordPath));
    QCOMPARE(
        QJsonDocument::fromJson(written.readAll()).object().value("mesh").toObject().value("nodes").toInt(),
        record.mesh.nodes);
    // The colour map is on the part.
    QTRY_VERIFY_WITH_TIMEOUT(w.viewport->FieldShown(), 60000);
    QVERIFY(!w.viewport->FieldShown()->values.isEmpty());
    // The row's result entries act on the map drawn, as the solve left it: none stays
    // greyed as it was while the solve ran.
    QStringList resultEntries;
    for (const char* id : {"Result", "Deformation", "Probe", "Min/Max"}) {
      const ToolRowButton* entry = w.toolRows().toolRow->Find(id);
      resultEntries << QString("%1 %2").arg(id, entry && entry->button && entry->button->isEnabled() ? "on" : "off");
    }
    QCOMPARE(resultEntries, (QStringList{"Result on", "Deformation on", "Probe on", "Min/Max on"}));
    // The results sheet states the mesh's own nodes.
    const QString sheet = w.study().studySheet->WhatItSays();
    QVERIFY2(
        sheet.contains(QString("%1 nodes, %2 elements").arg(record.mesh.nodes).arg(record.mesh.elements)),
        qPrintable(sheet));

    w.study().reportWritten = false;
    w.study().studyReportAction->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(w.study().reportWritten, 60000);
    QVERIFY2(w.study().lastReportLines.contains(QString("Nodes\t%1").arg(record.mesh.nodes)),
             qPrintable(w.study().lastReportLines.join('\n')));
    QVERIFY2(w.study().lastReportLines.contains("Figure 1\tthe result as drawn in the viewport"),
             qPrintable(w.study().lastReportLines.join('\n')));
    // The report gives the figure the result summary leads with, beside the element peak,
    // and names the engine once.
    QString headline;
    for (const QString& line : w.resultPanels().resultPanel.Made()->WhatItSays())
      if (line.startsWith("Max Von Mises Stress (Nodal)  ")) headline = line.section("  ", 1);
    QVERIFY2(!headline.isEmpty(), qPrintable(w.resultPanels().resultPanel.Made()->WhatItSays().join('\n')));
    const QStringList& reported = w.study().lastReportLines;
    const qsizetype nodal = reported.indexOf(
        QString("Peak von Mises stress (nodal)\t%1, averaged at the nodes, as the colours show it").arg(headline));
    QVERIFY2(nodal >= 0, qPrintable(headline + '\n' + reported.join('\n')));
    QVERIFY2(reported.value(nodal + 1).startsWith("Peak von Mises stress (element)\t"), qPrintable(reported.join('\n')));
    // The stand-in names itself one, so the report does not pass it off as the engine.
    QVERIFY2(reported.contains("Engine\tKesk stand-in, which ran the mesher and the solver above"),
             qPrintable(reported.join('\n')));
    QProcess text;
    text.start("pdftotext", {"-layout", w.study().lastReportPath, "-"});
    QVERIFY(text.waitForFinished(60000));
    const QString laidOut = QString::fromUtf8(text.readAllStandardOutput());
    // Each label on one line: the element peak's bracket stays with its words.
    QVERIFY2(laidOut.contains(QRegularExpression("Peak von Mises stress \\(element\\) +\\S")), qPrintable(laidOut));
    QVERIFY2(!laidOut.contains(QRegularExpression("^\\s*\\(element\\)\\s*$", QRegularExpression::MultilineOption)),
             qPrintable(laidOut));
    const QString said = laidOut.simplified();
    QVERIFY2(said.contains(QString("Nodes %1").arg(record.mesh.nodes)), qPrintable(said));
    QVERIFY2(said.contains("Material Aluminium 6061-T6") && !said.contains("Aluminium-6061-T6") &&
                 said.contains("68900 MPa") && !said.contains("210000"),
             qPrintable(said));

    // The figure has the page's shape, whatever shape the docks leave the view: a strip
    // of a view gave a thin band with a tiny part in it.
    QProcess images;
    images.start("pdfimages", {"-list", w.study().lastReportPath});
    QVERIFY(images.waitForFinished(60000));
    const QStringList rows = QString::fromUtf8(images.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    QVERIFY2(rows.size() >= 3, qPrintable(rows.join('\n')));
    const QStringList image = rows.at(2).simplified().split(' ');
    const double shape = image.value(3).toDouble() / std::max(1.0, image.value(4).toDouble());
    QVERIFY2(shape > 172.0 / 92 / 1.16 && shape < 172.0 / 92 * 1.16,
             qPrintable(QString("view %1 x %2; %3").arg(w.viewport->width()).arg(w.viewport->height()).arg(rows.join('\n'))));

    // The supports and loads the view marked as the result was solved.
    const auto marks = [&w] {
      QStringList said;
      for (const StudyGlyph& glyph : w.viewport->StudyGlyphsDrawn())
        said << QString("%1 on face %2: %3").arg(glyph.kind).arg(glyph.face).arg(glyph.label);
      return said;
    };
    const QStringList solvedMarks = marks();
    QCOMPARE(solvedMarks, (QStringList{QString("0 on face %1: Fixed").arg(left), QString("1 on face %1: 100 N").arg(right)}));

    // A force changed after the solve and not solved again is in the file at once: the
    // window has nothing unsaved to show or ask about for it.
    force->setValue(200);
    QTRY_COMPARE(keptForce(), (QJsonArray{0, 0, -200}));
    QVERIFY(panel->OutcomeNow() == StudyPanel::Solved);

    // Reported now, the result is of one set-up all through: the picture's arrows carry
    // the 100 N its colours were solved at, not the 200 N being set, and its trace says
    // the solve was of the set-up before. The view keeps marking the set-up being made.
    QTRY_VERIFY_WITH_TIMEOUT(panel->StepsView()->OutOfDate(), 60000);
    QTRY_VERIFY_WITH_TIMEOUT(marks().join('\n').contains("200 N"), 60000);
    QStringList pictured;
    const QMetaObject::Connection frames =
        connect(w.viewport, &ViewportWidget::FrameDrawn, &w, [&pictured, &marks] { pictured << marks(); });
    w.study().reportWritten = false;
    w.study().WriteStudyReport(folder.filePath("changed.pdf"));
    disconnect(frames);
    QTRY_VERIFY_WITH_TIMEOUT(w.study().reportWritten, 60000);
    pictured.removeDuplicates();
    QCOMPARE(pictured, solvedMarks);
    QVERIFY2(w.study().lastReportLines.contains("Solved\tyes, with the set-up before its last change"),
             qPrintable(w.study().lastReportLines.join('\n')));
    QCOMPARE(marks(), (QStringList{QString("0 on face %1: Fixed").arg(left), QString("1 on face %1: 200 N").arg(right)}));
  }
};

KESK_GL_TEST(MainWindowStudyReportPictureTest)
#include "MainWindowStudyReportPictureTest.moc"
