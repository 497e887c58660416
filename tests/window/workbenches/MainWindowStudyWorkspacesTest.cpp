#include "BodiesTestKit.h"
#include "InfoLineTrail.h"
#include "KeskTest.h"
#include "ResultsTestKit.h"

#include "common/FieldRecord.h"
#include "common/LayoutStore.h"
#include "common/Sidecar.h"
#include "records/StudyRecord.h"
#include "records/ThermalRecord.h"
#include "studies/RecordDock.h"
#include "studies/ResultPanel.h"
#include "studies/StudyPanel.h"
#include "studies/ThermalPanel.h"
#include "viewport/ViewportWidget.h"
#include "window/part/HandChainFamily.h"
#include "window/MainWindow.h"
#include "window/documents/DocumentTabs.h"
#include "window/documents/DocumentsFamily.h"
#include "window/documents/ProjectLifeFamily.h"
#include "window/documents/RevisionsFamily.h"
#include "window/workbenches/ResultPanelFamily.h"
#include "window/docks/PagesFamily.h"
#include "window/chrome/VoiceFamily.h"
#include "window/workbenches/StudyFamily.h"
#include "window/chrome/ToolRowsFamily.h"
#include "window/Workspaces.h"
#include "window/chrome/WorkspacesFamily.h"

#include <QAction>
#include <QComboBox>
#include <QFileInfo>
#include <QHash>
#include <QJsonObject>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>

// A study's result stays on its own workspace: arriving at the other study's workspace
// puts it aside, and arriving back brings the same field, column and sheet again.

namespace {

// Makes name the current workspace and announces it applied, as a switch does.
void StudyWorkspacesArriveAt(MainWindow& window, const QString& name) {
  window.workspacesSide().workspaces->current = name;
  emit window.workspacesSide().workspaces->Applied(0);
}

// The record page of that word.
CentrePage& StudyWorkspacesPage(PagesFamily& pages, const QString& word) {
  const QHash<QString, CentrePage PagesFamily::*> pageOf{
      {"media", &PagesFamily::mediaPage},       {"drawing", &PagesFamily::drawingSheetPage},
      {"cam", &PagesFamily::cadCamPage},        {"measure", &PagesFamily::measurePage},
      {"physics", &PagesFamily::physicsPage},   {"sensitivity", &PagesFamily::sensitivityPage},
      {"relations", &PagesFamily::relationsPage}};
  if (!pageOf.contains(word)) qFatal("no record page is called %s", qPrintable(word));
  return pages.*pageOf.value(word);
}

// Reads the field fixture into the window as study's result, drawn at column, with its
// results sheet showing and solved on spec.
bool StudyWorkspacesShowResult(MainWindow& window, const QTemporaryDir& folder, const QString& study, int column,
                               const QByteArray& spec) {
  if (!ResultsWriteTetraStl(folder.filePath("bracket.stl")) || !ResultsCopyField(folder.filePath("b.field.json")))
    return false;
  window.study().ReadFieldBeside(folder.path(), "bracket.step", true, "b.field.json");
  QString reason;
  if (!window.fieldRecord.read || !window.study().PickFieldColumn(column, reason)) return false;
  window.study().shownStudyKind = study;
  window.study().fieldSpecStamp = spec;
  if (study == QLatin1String("Strength")) {
    window.study().ShowStudySheet(true);
    return window.pages().StudySheetShowing();
  }
  window.study().ShowThermalSheet(true);
  return window.pages().ThermalSheetShowing();
}

// The plate's thermal record put on the result panel, so that the panel has a thermal
// result to show again.
bool StudyWorkspacesPanelShowsHeat(MainWindow& window) {
  QJsonObject json;
  QString why;
  ThermalRecord record;
  if (!Sidecar::OpenObject(KESK_FIXTURES "/studies/plate.cadthermal.json", json, why) ||
      !ReadCadThermalRecord(json, record, why))
    return false;
  window.resultPanels().resultPanel->ShowThermal(record);
  return true;
}

// The bracket's stress record put on the result panel, as its solve shows it.
bool StudyWorkspacesPanelShowsStress(MainWindow& window) {
  QJsonObject json;
  QString why;
  StudyRecord record;
  if (!Sidecar::OpenObject(KESK_FIXTURES "/studies/bracket.cadstress.json", json, why) ||
      !ReadStudyRecord(json, record, why))
    return false;
  window.resultPanels().resultPanel->ShowStudy(record, 0);
  return true;
}

bool StudyWorkspacesSheetShowing(const MainWindow& window, const QString& study) {
  return study == QLatin1String("Strength") ? window.pages().StudySheetShowing() : window.pages().ThermalSheetShowing();
}

// The value of the Properties row with this label, or nothing when there is none.
QString StudyWorkspacesPropertiesRow(const MainWindow& window, const QString& label) {
  const QTreeWidget* tree = window.PropertiesTree();
  const QList<QTreeWidgetItem*> rows =
      tree ? tree->findItems(label, Qt::MatchExactly | Qt::MatchRecursive) : QList<QTreeWidgetItem*>();
  return rows.isEmpty() ? QString() : rows.first()->text(1);
}

// The next window starts on workspace: the store's current workspace and the built-ins
// it offered are put back once the window has gone, for the windows of the tests after.
// A store that offered only Assist so far is given the other built-ins, Model among
// them, whatever the tests before left in it.
class StudyWorkspacesStartOn {
 public:
  explicit StudyWorkspacesStartOn(const QString& workspace) {
    LayoutStore().setValue("Workspaces/current", workspace);
    LayoutStore().setValue("Workspaces/offered", QStringList{"Assist"});
  }
  ~StudyWorkspacesStartOn() {
    LayoutStore().setValue("Workspaces/current", was);
    LayoutStore().setValue("Workspaces/offered", offered);
  }
  StudyWorkspacesStartOn(const StudyWorkspacesStartOn&) = delete;
  StudyWorkspacesStartOn& operator=(const StudyWorkspacesStartOn&) = delete;

 private:
  QVariant was = LayoutStore().value("Workspaces/current");
  QVariant offered = LayoutStore().value("Workspaces/offered");
};

}  // namespace

class MainWindowStudyWorkspacesTest : public QObject {
  Q_OBJECT

 private slots:
  void resultGoesAsideAndComesBack_data() {
    QTest::addColumn<QString>("study");
    QTest::addColumn<QString>("elsewhere");
    QTest::addColumn<QString>("said");
    QTest::newRow("stress aside on Thermal")
        << "Strength" << "Thermal" << "no heat result open here: the stress answer is kept on the Simulation workspace";
    QTest::newRow("heat aside on Strength")
        << "Thermal" << "Strength" << "no stress result open here: the heat answer is kept on the Thermal workspace";
  }
  void resultGoesAsideAndComesBack() {
    QFETCH(QString, study);
    QFETCH(QString, elsewhere);
    QFETCH(QString, said);
    QTemporaryDir folder;
    MainWindow window;
    window.show();
    QVERIFY(window.workspacesSide().workspaces && window.viewport && window.resultPanels().resultPanel);
    StudyWorkspacesArriveAt(window, study);
    QVERIFY(StudyWorkspacesShowResult(window, folder, study, 1, "spec-A"));
    const QString path = window.study().fieldPath;
    QVERIFY(!path.isEmpty());

    StudyWorkspacesArriveAt(window, elsewhere);
    QVERIFY(!window.viewport->FieldShown());
    QVERIFY(!window.fieldRecord.read);
    QCOMPARE(window.study().fieldPath, QString());
    QCOMPARE(window.study().shownStudyKind, QString());
    QCOMPARE(window.study().fieldSpecStamp, QByteArray("spec-A"));
    QVERIFY(!StudyWorkspacesSheetShowing(window, study));
    QCOMPARE(window.resultPanels().resultPanel->WhatItSays().mid(0, 2), QStringList({"Result", said}));
    const StudyFamily::ParkedStudy& kept = study == "Strength" ? window.study().parkedStrength : window.study().parkedThermal;
    QVERIFY(kept.parked && kept.fieldShown && kept.sheetShown);
    QCOMPARE(kept.column, 1);
    QCOMPARE(kept.fieldPath, path);
    QCOMPARE(kept.field.columns.size(), 2);

    // A second arrival finds nothing of the other study on show and keeps the record.
    StudyWorkspacesArriveAt(window, elsewhere);
    QVERIFY(kept.parked);

    StudyWorkspacesArriveAt(window, study);
    QVERIFY(window.viewport->FieldShown());
    QCOMPARE(window.viewport->FieldShown()->name, QString("vonMisesMPa"));
    QCOMPARE(window.fieldColumnShown, 1);
    QCOMPARE(window.study().shownStudyKind, study);
    QCOMPARE(window.study().fieldPath, path);
    QCOMPARE(window.study().fieldSpecStamp, QByteArray("spec-A"));
    QVERIFY(StudyWorkspacesSheetShowing(window, study));
    QVERIFY(!kept.parked && !kept.fieldShown && !kept.sheetShown);
    QCOMPARE(kept.column, -1);
    QVERIFY(kept.field.columns.isEmpty());
    QCOMPARE(kept.specBytes, QByteArray());
  }

  // Only the two study workspaces move results between them; on its own workspace a
  // drawn result and an earlier kept one both stay as they are. A workspace that shows the
  // part itself takes the field off the part and keeps the result as it was.
  void resultStaysPut_data() {
    QTest::addColumn<QString>("workspace");
    QTest::addColumn<bool>("drawn");
    QTest::newRow("Assemble") << "Assemble" << false;
    QTest::newRow("no workspace name") << "" << true;
    QTest::newRow("own workspace") << "Strength" << true;
  }
  void resultStaysPut() {
    QFETCH(QString, workspace);
    QFETCH(bool, drawn);
    QTemporaryDir folder;
    MainWindow window;
    window.show();
    QVERIFY(window.workspacesSide().workspaces && window.viewport && window.resultPanels().resultPanel);
    QVERIFY(StudyWorkspacesShowResult(window, folder, "Strength", 1, "spec-A"));
    window.study().parkedStrength.parked = true;
    window.study().parkedStrength.fieldShown = true;
    window.study().parkedStrength.column = 0;
    const QStringList said = window.resultPanels().resultPanel->WhatItSays();

    StudyWorkspacesArriveAt(window, workspace);
    QCOMPARE(window.viewport->FieldShown() != nullptr, drawn);
    if (drawn) QCOMPARE(window.viewport->FieldShown()->name, QString("vonMisesMPa"));
    QCOMPARE(window.study().shownStudyKind, QString("Strength"));
    QVERIFY(window.fieldRecord.read);
    QVERIFY(window.pages().StudySheetShowing());
    QCOMPARE(window.resultPanels().resultPanel->WhatItSays(), said);
    QVERIFY(window.study().parkedStrength.parked);
    QCOMPARE(window.study().parkedStrength.column, 0);
    QVERIFY(!window.study().parkedThermal.parked);
  }

  // The summary heads each study workspace with that workspace's own study, also when
  // the other study's result was left on it with no field or sheet to put aside (a part
  // edit took its field off): its own last result comes back, or the line that it has
  // none here.
  void theSummaryShowsTheWorkspacesOwnStudy_data() {
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QString>("arriveAt");
    QTest::addColumn<QStringList>("heads");
    QTest::newRow("heat left on Simulation, no stress result")
        << QStringList{"heat"} << "Strength"
        << QStringList{"Result", "no stress result open here: the heat answer is kept on the Thermal workspace"};
    QTest::newRow("stress left on Thermal, no heat result")
        << QStringList{"stress"} << "Thermal"
        << QStringList{"Result", "no heat result open here: the stress answer is kept on the Simulation workspace"};
    QTest::newRow("heat left on Simulation after a stress solve")
        << QStringList{"stress", "heat"} << "Strength" << QStringList{"bracket: Static Stress", "Peak Von Mises Stress (Element)  120.5 MPa"};
    QTest::newRow("stress left on Thermal after a heat solve")
        << QStringList{"heat", "stress"} << "Thermal" << QStringList{"plate: Thermal", "Max Temperature  95.50 \u00B0C"};
  }
  void theSummaryShowsTheWorkspacesOwnStudy() {
    QFETCH(QStringList, shown);
    QFETCH(QString, arriveAt);
    QFETCH(QStringList, heads);
    MainWindow window;
    window.show();
    QVERIFY(window.workspacesSide().workspaces && window.viewport && window.resultPanels().resultPanel);
    StudyWorkspacesArriveAt(window, arriveAt == "Strength" ? "Thermal" : "Strength");
    for (const QString& each : shown)
      QVERIFY(each == "heat" ? StudyWorkspacesPanelShowsHeat(window) : StudyWorkspacesPanelShowsStress(window));
    QVERIFY(!window.viewport->FieldShown());
    StudyWorkspacesArriveAt(window, arriveAt);
    QCOMPARE(window.resultPanels().resultPanel->WhatItSays().mid(0, 2), heads);
  }

  // The viewport refusing to draw the kept field again is said as a warning; the sheet
  // and the result panel come back all the same.
  void refusedRedrawStillBringsBackSheetAndPanel() {
    QTemporaryDir folder;
    MainWindow window;
    window.show();
    QVERIFY(window.workspacesSide().workspaces && window.viewport && window.resultPanels().resultPanel);
    StudyWorkspacesArriveAt(window, "Thermal");
    QVERIFY(StudyWorkspacesShowResult(window, folder, "Thermal", 1, "spec-A"));
    QVERIFY(StudyWorkspacesPanelShowsHeat(window));
    const QStringList said = window.resultPanels().resultPanel->WhatItSays();
    StudyWorkspacesArriveAt(window, "Strength");
    QVERIFY(window.study().parkedThermal.parked);
    window.study().parkedThermal.column = 5;
    window.lastMessage.clear();
    window.voice().lastWarning = false;

    StudyWorkspacesArriveAt(window, "Thermal");
    QVERIFY(window.voice().lastWarning);
    QCOMPARE(window.lastMessage, QString("column  5  fields  2"));
    QVERIFY(!window.viewport->FieldShown());
    QVERIFY(window.pages().ThermalSheetShowing());
    QCOMPARE(window.resultPanels().resultPanel->WhatItSays(), said);
    QVERIFY(!window.study().parkedThermal.parked);
  }

  // Without a viewport only the sheet and the result panel go aside and come back.
  void withoutAViewportTheSheetAndPanelMove() {
    MainWindow window;
    window.show();
    QVERIFY(window.workspacesSide().workspaces && window.resultPanels().resultPanel);
    delete window.viewport.data();
    QVERIFY(!window.viewport);
    StudyWorkspacesArriveAt(window, "Thermal");
    window.study().ShowThermalSheet(true);
    QVERIFY(StudyWorkspacesPanelShowsHeat(window));
    const QStringList said = window.resultPanels().resultPanel->WhatItSays();

    StudyWorkspacesArriveAt(window, "Strength");
    const StudyFamily::ParkedStudy& kept = window.study().parkedThermal;
    QVERIFY(kept.parked && kept.sheetShown && !kept.fieldShown);
    QCOMPARE(kept.column, -1);
    QVERIFY(!window.pages().ThermalSheetShowing());
    QCOMPARE(window.resultPanels().resultPanel->WhatItSays().value(1),
             QString("no stress result open here: the heat answer is kept on the Thermal workspace"));

    StudyWorkspacesArriveAt(window, "Thermal");
    QVERIFY(window.pages().ThermalSheetShowing());
    QCOMPARE(window.resultPanels().resultPanel->WhatItSays(), said);
    QVERIFY(!kept.parked);
  }

  // With nothing to put aside or bring back a study workspace only refreshes what hangs
  // on the shown result; any other workspace does not even that.
  void nothingToMoveOnlyRefreshes_data() {
    QTest::addColumn<QString>("workspace");
    QTest::addColumn<bool>("refreshed");
    QTest::newRow("Thermal") << "Thermal" << true;
    QTest::newRow("Strength") << "Strength" << true;
    QTest::newRow("Assemble") << "Assemble" << false;
    QTest::newRow("Model") << "Model" << false;
  }
  void nothingToMoveOnlyRefreshes() {
    QFETCH(QString, workspace);
    QFETCH(bool, refreshed);
    QTemporaryDir folder;
    MainWindow window;
    window.show();
    QVERIFY(window.workspacesSide().workspaces && window.viewport && window.resultPanels().resultPanel);
    QVERIFY(ResultsCopyField(folder.filePath("b.field.json")));
    QString why;
    FieldRecord field;
    QVERIFY(ReadFieldRecordFile(folder.filePath("b.field.json"), field, why));
    // Taken in without the refreshes, so that only a refresh lists its columns.
    window.fieldRecord = field;
    QVERIFY(window.toolRows().resultColumns.isEmpty());
    const QStringList said = window.resultPanels().resultPanel->WhatItSays();
    window.workspacesSide().workspaces->current = workspace;
    window.study().KeepEachStudyToItsWorkspace();
    QCOMPARE(!window.toolRows().resultColumns.isEmpty(), refreshed);
    QVERIFY(!window.study().parkedStrength.parked && !window.study().parkedThermal.parked);
    QCOMPARE(window.resultPanels().resultPanel->WhatItSays(), said);
    QVERIFY(window.fieldRecord.read);
  }

  // Modelling shows the part itself: arriving at Model puts a drawn field away and keeps
  // its column; the result's own workspace draws that column again, unless the part was
  // changed in between. The sheet, the panel and a record kept by the other study's
  // workspace are not Model's business.
  void modelPutsTheFieldAwayUntilItsWorkspaceComesBack_data() {
    QTest::addColumn<QString>("back");
    QTest::addColumn<QByteArray>("readOn");
    QTest::addColumn<bool>("drawn");
    const QByteArray bracket = HandChainFamily::SpecBytes(QJsonObject{{"name", "bracket"}});
    QTest::newRow("own workspace, same part") << "Strength" << bracket << true;
    QTest::newRow("own workspace, part edited")
        << "Strength" << HandChainFamily::SpecBytes(QJsonObject{{"name", "older"}}) << false;
    QTest::newRow("another workspace") << "Assemble" << bracket << false;
  }
  void modelPutsTheFieldAwayUntilItsWorkspaceComesBack() {
    QFETCH(QString, back);
    QFETCH(QByteArray, readOn);
    QFETCH(bool, drawn);
    QTemporaryDir folder;
    MainWindow window;
    window.show();
    QVERIFY(window.workspacesSide().workspaces && window.viewport && window.resultPanels().resultPanel);
    StudyWorkspacesArriveAt(window, "Strength");
    QVERIFY(StudyWorkspacesShowResult(window, folder, "Strength", 1, readOn));
    window.partInHand.spec = QJsonObject{{"name", "bracket"}};
    window.study().parkedThermal.parked = true;
    const QStringList said = window.resultPanels().resultPanel->WhatItSays();

    StudyWorkspacesArriveAt(window, "Model");
    QVERIFY(!window.viewport->FieldShown());
    QCOMPARE(window.workspacesSide().parkedFieldColumn, 1);
    QVERIFY(window.fieldRecord.read);
    QCOMPARE(window.study().shownStudyKind, QString("Strength"));
    QVERIFY(window.pages().StudySheetShowing());
    QCOMPARE(window.resultPanels().resultPanel->WhatItSays(), said);
    QVERIFY(window.study().parkedThermal.parked);

    StudyWorkspacesArriveAt(window, back);
    QCOMPARE(window.viewport->FieldShown() != nullptr, drawn);
    if (drawn) {
      QCOMPARE(window.viewport->FieldShown()->name, QString("vonMisesMPa"));
      QCOMPARE(window.fieldColumnShown, 1);
    }
    // Drawn or not, the column is let go once its workspace is back; elsewhere it waits.
    QCOMPARE(window.workspacesSide().parkedFieldColumn, back == QLatin1String("Strength") ? -1 : 1);
  }

  // A result read while a workspace that shows the part itself is in front (a sample's
  // answer opened from the Part workspace) is put away at once, as one drawn before
  // would be, and its study's workspace draws it.
  void aResultReadAwayFromItsWorkspaceWaitsForIt_data() {
    QTest::addColumn<QString>("readOn");
    QTest::addColumn<bool>("drawnThere");
    QTest::newRow("Model") << "Model" << false;
    QTest::newRow("Media") << "Media" << false;
    QTest::newRow("Strength") << "Strength" << true;
  }
  void aResultReadAwayFromItsWorkspaceWaitsForIt() {
    QFETCH(QString, readOn);
    QFETCH(bool, drawnThere);
    QTemporaryDir folder;
    MainWindow window;
    window.show();
    QVERIFY(window.workspacesSide().workspaces && window.viewport);
    StudyWorkspacesArriveAt(window, readOn);
    QVERIFY(ResultsWriteTetraStl(folder.filePath("bracket.stl")) && ResultsCopyField(folder.filePath("b.field.json")));
    window.study().shownStudyKind = QStringLiteral("Strength");
    window.study().ReadFieldBeside(folder.path(), "bracket.step", true, "b.field.json");
    QVERIFY(window.fieldRecord.read);
    QCOMPARE(window.viewport->FieldShown() != nullptr, drawnThere);
    QCOMPARE(window.workspacesSide().parkedFieldColumn, drawnThere ? -1 : 0);
    StudyWorkspacesArriveAt(window, "Strength");
    QVERIFY(window.viewport->FieldShown());
    QCOMPARE(window.viewport->FieldShown()->name, window.fieldRecord.columns.first().name);
  }

  // Rendering shows the part in its own colours as modelling does: a drawn field goes
  // with its column kept, and the result's own workspace draws it again.
  void renderingPutsTheFieldAwayUntilItsWorkspaceComesBack() {
    QTemporaryDir folder;
    MainWindow window;
    window.show();
    QVERIFY(window.workspacesSide().workspaces && window.viewport && window.resultPanels().resultPanel);
    StudyWorkspacesArriveAt(window, "Strength");
    const QByteArray bracket = HandChainFamily::SpecBytes(QJsonObject{{"name", "bracket"}});
    QVERIFY(StudyWorkspacesShowResult(window, folder, "Strength", 1, bracket));
    window.partInHand.spec = QJsonObject{{"name", "bracket"}};
    QVERIFY(window.viewport->FieldShown());
    StudyWorkspacesArriveAt(window, "Media");
    QVERIFY(!window.viewport->FieldShown());
    QCOMPARE(window.workspacesSide().parkedFieldColumn, 1);
    StudyWorkspacesArriveAt(window, "Strength");
    QVERIFY(window.viewport->FieldShown());
    QCOMPARE(window.workspacesSide().parkedFieldColumn, -1);
  }

  // A workspace shows its own page: each record page in the middle is the work of one
  // workspace (a media page Media's, a drawing sheet or a milling record Model's, a rig
  // run Motion's, measuring both Part's and Assembly's), so arriving anywhere else brings
  // the view back; their own workspace keeps them in front, and so does every workspace a
  // page of no one workspace's work.
  void aWorkspaceShowsItsOwnPage_data() {
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("workspace");
    QTest::addColumn<bool>("kept");
    QTest::newRow("media page, Strength") << "media" << "Strength" << false;
    QTest::newRow("media page, Model") << "media" << "Model" << false;
    QTest::newRow("media page, Media") << "media" << "Media" << true;
    QTest::newRow("drawing sheet, Thermal") << "drawing" << "Thermal" << false;
    QTest::newRow("drawing sheet, Media") << "drawing" << "Media" << false;
    QTest::newRow("drawing sheet, Model") << "drawing" << "Model" << true;
    QTest::newRow("milling record, Media") << "cam" << "Media" << false;
    QTest::newRow("milling record, Strength") << "cam" << "Strength" << false;
    QTest::newRow("milling record, Model") << "cam" << "Model" << true;
    QTest::newRow("measurement, Assemble") << "measure" << "Assemble" << true;
    QTest::newRow("measurement, Thermal") << "measure" << "Thermal" << false;
    QTest::newRow("rig run, Test") << "physics" << "Test" << true;
    QTest::newRow("rig run, Model") << "physics" << "Model" << false;
    QTest::newRow("sensitivity, Strength") << "sensitivity" << "Strength" << true;
    QTest::newRow("sensitivity, Thermal") << "sensitivity" << "Thermal" << false;
    QTest::newRow("connections, Media") << "relations" << "Media" << true;
  }
  void aWorkspaceShowsItsOwnPage() {
    QFETCH(QString, page);
    QFETCH(QString, workspace);
    QFETCH(bool, kept);
    MainWindow window;
    window.show();
    QVERIFY(window.workspacesSide().workspaces && window.viewport);
    CentrePage& shown = StudyWorkspacesPage(window.pages(), page);
    window.pages().ShowPage(shown, true, true);
    QVERIFY(window.pages().PageShowing(shown));
    StudyWorkspacesArriveAt(window, workspace);
    QCOMPARE(window.pages().PageShowing(shown), kept);
    if (!kept) QCOMPARE(window.pages().CentreSaid(), QStringLiteral("the viewport"));
  }

  // A part's tab left on its milling record comes back on it under the Part workspace;
  // brought back under another, it shows the view, as switching there would have.
  void aTabLeftOnARecordComesBackOnItUnderItsWorkspace_data() {
    QTest::addColumn<QString>("workspace");
    QTest::addColumn<bool>("kept");
    QTest::newRow("Model") << "Model" << true;
    QTest::newRow("Media") << "Media" << false;
  }
  void aTabLeftOnARecordComesBackOnItUnderItsWorkspace() {
    QFETCH(QString, workspace);
    QFETCH(bool, kept);
    MainWindow window;
    window.nobodyHere = true;
    window.show();
    QVERIFY(window.workspacesSide().workspaces && window.viewport);
    StudyWorkspacesArriveAt(window, "Model");
    DocumentsFamily& docs = window.docs();
    QVERIFY(docs.BeginDocument("part", "a", "/p/a"));
    const int first = docs.CurrentDocument();
    window.pages().ShowCadCamSheet(true);
    QVERIFY(window.pages().CadCamSheetShowing());
    // The second part opens on its view.
    QVERIFY(docs.BeginDocument("part", "b", "/p/b"));
    window.pages().ShowViewportPage();
    StudyWorkspacesArriveAt(window, workspace);
    QString why;
    QVERIFY2(docs.SwitchToDocument(first, why), qPrintable(why));
    QCOMPARE(window.pages().CadCamSheetShowing(), kept);
    if (!kept) QCOMPARE(window.pages().CentreSaid(), QStringLiteral("the viewport"));
  }

  // The Window menu's Results opens the dock at the page of the study whose workspace is
  // in front, whichever page was on top when the dock was last closed.
  void windowMenuResultsOpensTheStudyOfTheWorkspace_data() {
    QTest::addColumn<QString>("workspace");
    QTest::addColumn<bool>("lastThermal");
    QTest::newRow("Thermal after the stress page") << "Thermal" << false;
    QTest::newRow("Strength after the thermal page") << "Strength" << true;
  }
  void windowMenuResultsOpensTheStudyOfTheWorkspace() {
    QFETCH(QString, workspace);
    QFETCH(bool, lastThermal);
    MainWindow window;
    window.show();
    QVERIFY(window.workspacesSide().workspaces && window.resultsDock);
    if (lastThermal) {
      window.study().ShowThermalSheet(true);
      window.study().ShowThermalSheet(false);
    } else {
      window.study().ShowStudySheet(true);
      window.study().ShowStudySheet(false);
    }
    QVERIFY(window.resultsDock->isHidden());
    StudyWorkspacesArriveAt(window, workspace);
    QAction* results = window.Command("window.results");
    QVERIFY(results);
    results->trigger();
    QVERIFY(window.resultsDock->isVisible());
    QCOMPARE(window.pages().ThermalSheetShowing(), workspace == QLatin1String("Thermal"));
    QCOMPARE(window.pages().StudySheetShowing(), workspace == QLatin1String("Strength"));
  }

  // Switching between the two studies' workspaces, the Results dock stands on each as it
  // was left there, and open it shows that workspace's own study, never the other's.
  void theResultsDockIsAsEachStudyWorkspaceWasLeft_data() {
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<bool>("openOnSecond");
    QTest::newRow("stress open, heat closed") << "Strength" << "Thermal" << false;
    QTest::newRow("heat open, stress closed") << "Thermal" << "Strength" << false;
    QTest::newRow("both open, from Strength") << "Strength" << "Thermal" << true;
    QTest::newRow("both open, from Thermal") << "Thermal" << "Strength" << true;
  }
  void theResultsDockIsAsEachStudyWorkspaceWasLeft() {
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(bool, openOnSecond);
    const StudyWorkspacesStartOn startOn(first);
    MainWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    Workspaces* workspaces = window.workspacesSide().workspaces;
    QVERIFY(workspaces && window.resultsDock);
    QTRY_VERIFY_WITH_TIMEOUT(workspaces->started, 60000);
    if (workspaces->current != first) workspaces->SwitchTo(first);
    QCOMPARE(workspaces->current, first);
    const auto open = [&window](const QString& study) {
      if (study == QLatin1String("Strength")) {
        window.study().ShowStudySheet(true);
      } else {
        window.study().ShowThermalSheet(true);
      }
    };
    // The first study's result drawn and on its page, as its solve leaves it.
    QTemporaryDir folder;
    QVERIFY(StudyWorkspacesShowResult(window, folder, first, 1, "spec-A"));
    QVERIFY(first == QLatin1String("Strength") ? StudyWorkspacesPanelShowsStress(window)
                                               : StudyWorkspacesPanelShowsHeat(window));

    workspaces->SwitchTo(second);
    QVERIFY(!StudyWorkspacesSheetShowing(window, first));
    if (openOnSecond) {
      open(second);
    } else {
      window.resultsDock->hide();
    }

    workspaces->SwitchTo(first);
    QTRY_VERIFY_WITH_TIMEOUT(StudyWorkspacesSheetShowing(window, first), 60000);
    QVERIFY(!StudyWorkspacesSheetShowing(window, second));
    QVERIFY(window.resultsDock->toggleViewAction()->isChecked());

    workspaces->SwitchTo(second);
    QTRY_COMPARE_WITH_TIMEOUT(StudyWorkspacesSheetShowing(window, second), openOnSecond, 60000);
    QVERIFY(!StudyWorkspacesSheetShowing(window, first));
    QCOMPARE(window.resultsDock->isHidden(), !openOnSecond);
    QCOMPARE(window.resultsDock->toggleViewAction()->isChecked(), openOnSecond);
  }

  // The solver mesh drawn for a study goes too; a Model with nothing drawn parks nothing.
  void modelPutsTheSolverMeshAway() {
    QTemporaryDir folder;
    MainWindow window;
    window.show();
    QVERIFY(ResultsCopyField(folder.filePath("b.field.json")));
    window.study().ReadFieldBeside(folder.path(), "bracket.step", true, "b.field.json");
    QVERIFY(window.fieldRecord.read);
    window.viewport->HideField();
    window.viewport->ShowSolverMesh(window.fieldRecord);
    QVERIFY(!window.viewport->SolverMeshLines().empty());
    StudyWorkspacesArriveAt(window, "Model");
    QVERIFY(window.viewport->SolverMeshLines().empty());
    QCOMPARE(window.workspacesSide().parkedFieldColumn, -1);
  }

  // A window started where the last one was left, on a study's workspace, measures the
  // part opened in it as arriving there does: Properties gives its size and volume, the
  // study its measured box. An edit made there is not written out for the study.
  void aPartOpenedOnAStudyWorkspaceIsMeasured_data() {
    QTest::addColumn<QString>("workspace");
    QTest::addColumn<QString>("line");
    // Where the window stands as the part opens: on the study's workspace, or on Model
    // with the study's workspace entered after.
    QTest::addColumn<QString>("openedOn");
    QTest::newRow("Strength") << "Strength" << "StudyMeasuredLine" << "Strength";
    QTest::newRow("Thermal") << "Thermal" << "ThermalMeasuredLine" << "Thermal";
    QTest::newRow("Strength entered from Model") << "Strength" << "StudyMeasuredLine" << "Model";
    QTest::newRow("Thermal entered from Model") << "Thermal" << "ThermalMeasuredLine" << "Model";
  }
  void aPartOpenedOnAStudyWorkspaceIsMeasured() {
    QFETCH(QString, workspace);
    QFETCH(QString, line);
    QFETCH(QString, openedOn);
    QTemporaryDir folder;
    const StudyWorkspacesStartOn kept(openedOn);
    MainWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(window.workspacesSide().workspaces->current, openedOn);
    const QJsonObject spec{{"name", "block"}, {"solid", QJsonObject{{"kind", "box"}, {"sizeMm", QJsonArray{80, 40, 20}}}}};
    QVERIFY(BodiesKit::OpenPart(window, folder, spec, "block"));
    if (openedOn != workspace) {
      QVERIFY(BodiesKit::Settled(window));
      window.workspacesSide().workspaces->SwitchTo(workspace);
    }
    const auto* measured = window.findChild<QLabel*>(line);
    QVERIFY(measured);
    QTRY_COMPARE_WITH_TIMEOUT(measured->text(), QString("80 x 40 x 20 mm, 1 solid"), 60000);
    QCOMPARE(StudyWorkspacesPropertiesRow(window, "Overall size"), QString("80, 40, 20 mm"));
    QCOMPARE(StudyWorkspacesPropertiesRow(window, "Volume"), QString("64,000 mm³"));
    QVERIFY(BodiesKit::Settled(window));
    // The file written for the study is no edit of the person's: nothing reads unsaved
    // and the way out asks nothing.
    const DocumentTabs* tabs = window.docs().documentTabs;
    QVERIFY(tabs);
    const int tab = window.docs().CurrentDocument();
    QCOMPARE(tabs->tabs.at(tab).button->text(), QString("block"));
    QVERIFY(!window.isWindowModified());
    QStringList asked;
    auto* poll = new QTimer(&window);
    connect(poll, &QTimer::timeout, poll, [&asked] {
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()); box && box->isVisible()) {
        asked << box->text();
        box->reject();
      }
    });
    poll->start(10);
    QVERIFY(window.projectLife().KeepWorkFirst());
    QCOMPARE(asked, QStringList());
    poll->stop();

    InfoLineTrail trail(&window);
    QPointer<MainWindow> guard(&window);
    window.handChain().AskHandEdit(
        QJsonObject{{"op", "part.set"}, {"address", "solid.sizeMm"}, {"value", "80, 40, 30"}},
        [guard](const QJsonObject&) {
          if (guard) guard->handChain().AskPartSpec([guard] {
              if (guard) guard->handChain().AskPartPreview();
            });
        });
    QTRY_COMPARE_WITH_TIMEOUT(StudyWorkspacesPropertiesRow(window, "Overall size"), QString("80, 40, 30 mm"), 60000);
    QVERIFY(BodiesKit::Settled(window));
    QVERIFY2(!trail.said.contains("exporting block so the " + workspace.toLower() + " study has a solid to mesh"),
             qPrintable(trail.said.join(" | ")));
    // The person's edit still reads unsaved.
    QCOMPARE(tabs->tabs.at(tab).button->text(), QString("block*"));
    QVERIFY(window.isWindowModified());
  }

  // With two parts open on the stress study's workspace, the tab brought forward is the
  // part the study measures and sets up, and taking it up is no edit of the person's:
  // whether the study had that part before, or the tab's part was opened on Model and
  // has no file written for a study yet.
  void aPartTabBroughtForwardOnStrengthIsTheStudysPart_data() {
    QTest::addColumn<QString>("openedOn");
    QTest::newRow("both opened on Strength") << "Strength";
    QTest::newRow("both opened on Model, then Strength") << "Model";
  }
  void aPartTabBroughtForwardOnStrengthIsTheStudysPart() {
    QFETCH(QString, openedOn);
    QTemporaryDir folder;
    const StudyWorkspacesStartOn kept(openedOn);
    MainWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(window.workspacesSide().workspaces->current, openedOn);
    const QJsonObject block{{"name", "block"}, {"solid", QJsonObject{{"kind", "box"}, {"sizeMm", QJsonArray{80, 40, 20}}}}};
    QVERIFY(BodiesKit::OpenPart(window, folder, block, "block"));
    QVERIFY(BodiesKit::Settled(window));
    const QJsonObject rod{{"name", "rod"},
                          {"solid", QJsonObject{{"kind", "cylinder"}, {"radiusMm", 5}, {"heightMm", 30}}}};
    QVERIFY(BodiesKit::OpenPart(window, folder, rod, "rod"));
    QVERIFY(BodiesKit::Settled(window));
    if (openedOn != QLatin1String("Strength")) window.workspacesSide().workspaces->SwitchTo("Strength");
    StudyPanel* panel = window.study().studyPanel;
    QVERIFY(panel);
    const auto* part = panel->findChild<QLabel*>("StudyPartLine");
    const auto* measured = panel->findChild<QLabel*>("StudyMeasuredLine");
    const QComboBox* heldOn = nullptr;
    for (const QComboBox* box : panel->findChildren<QComboBox*>())
      if (box->property("handId").toString() == "study.held-on") heldOn = box;
    QVERIFY(part && measured && heldOn);
    const auto faces = [heldOn] {
      QStringList items;
      for (int i = 0; i < heldOn->count(); ++i) items << heldOn->itemText(i);
      return items.join(", ");
    };
    QTRY_COMPARE_WITH_TIMEOUT(measured->text(), QString("10 x 10 x 30 mm, 1 solid"), 60000);
    QVERIFY(BodiesKit::Settled(window));
    QCOMPARE(part->text(), QString("rod"));
    QCOMPARE(faces(), QString("the -x side, no face, the +x side, no face, the -y side, no face, the +y side, no face, "
                             "the -z side, 1 face at z = 0 mm, the +z side, 1 face at z = 30 mm"));

    const DocumentTabs* tabs = window.docs().documentTabs;
    QVERIFY(tabs);
    QCOMPARE(tabs->Count(), 3);
    QString why;
    QVERIFY2(window.docs().SwitchToDocument(1, why), qPrintable(why));
    QTRY_COMPARE_WITH_TIMEOUT(measured->text(), QString("80 x 40 x 20 mm, 1 solid"), 60000);
    // What the study kept of the part comes back once its faces are found again on it.
    QTRY_VERIFY_WITH_TIMEOUT(!panel->Carrying() && !panel->RestoringSetup(), 60000);
    QVERIFY(BodiesKit::Settled(window));
    QCOMPARE(part->text(), QString("block"));
    QCOMPARE(QFileInfo(panel->SubjectPath()).completeBaseName(), QString("block"));
    QCOMPARE(faces(), QString("the -x side, 1 face at x = 0 mm, the +x side, 1 face at x = 80 mm, the -y side, 1 face "
                             "at y = 0 mm, the +y side, 1 face at y = 40 mm, the -z side, 1 face at z = 0 mm, the +z "
                             "side, 1 face at z = 20 mm"));
    QCOMPARE(tabs->tabs.at(1).button->text(), QString("block"));
    QCOMPARE(tabs->tabs.at(2).button->text(), QString("rod"));
    QVERIFY(!window.isWindowModified());
  }

  // A kept result solved on another spec than the one in hand no longer fits and is
  // forgotten; one without spec bytes, or with no spec in hand, is left kept.
  void keptResultOnAnOlderSpecIsForgotten_data() {
    QTest::addColumn<QByteArray>("keptOn");
    QTest::addColumn<bool>("specInHand");
    QTest::addColumn<bool>("stillKept");
    QTest::newRow("older spec") << QByteArray(R"({"name":"old"})") << true << false;
    QTest::newRow("same spec") << QByteArray(R"({"name":"bracket"})") << true << true;
    QTest::newRow("no spec bytes kept") << QByteArray() << true << true;
    QTest::newRow("no spec in hand") << QByteArray(R"({"name":"old"})") << false << true;
  }
  void keptResultOnAnOlderSpecIsForgotten() {
    QFETCH(QByteArray, keptOn);
    QFETCH(bool, specInHand);
    QFETCH(bool, stillKept);
    MainWindow window;
    if (specInHand) window.partInHand.spec = QJsonObject{{"name", "bracket"}};
    QCOMPARE(HandChainFamily::SpecBytes(QJsonObject{{"name", "bracket"}}),
             QByteArray(R"({"name":"bracket"})"));
    for (StudyFamily::ParkedStudy* kept : {&window.study().parkedStrength, &window.study().parkedThermal}) {
      kept->parked = true;
      kept->sheetShown = true;
      kept->fieldPath = "/tmp/b.field.json";
      kept->specBytes = keptOn;
    }
    window.revisions().FieldStillFits();
    for (const StudyFamily::ParkedStudy* kept : {&window.study().parkedStrength, &window.study().parkedThermal}) {
      QCOMPARE(kept->parked, stillKept);
      QCOMPARE(kept->sheetShown, stillKept);
      QCOMPARE(kept->fieldPath, stillKept ? QString("/tmp/b.field.json") : QString());
      QCOMPARE(kept->specBytes, stillKept ? keptOn : QByteArray());
    }
  }
};

KESK_GL_TEST(MainWindowStudyWorkspacesTest)
#include "MainWindowStudyWorkspacesTest.moc"
