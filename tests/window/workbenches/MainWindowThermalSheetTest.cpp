#include "KeskTest.h"
#include "ResultsTestKit.h"
#include "RenderTestKit.h"

#include "common/Sidecar.h"
#include "records/StudyRecord.h"
#include "records/StudySentences.h"
#include "records/ThermalRecord.h"
#include "sheets/ThermalSheet.h"
#include "studies/RecordDock.h"
#include "studies/ResultPanel.h"
#include "studies/StudyPanel.h"
#include "studies/StudyStepsView.h"
#include "studies/ThermalPanel.h"
#include "viewport/ViewportWidget.h"
#include "window/MainWindow.h"
#include "window/Workspaces.h"
#include "window/chrome/VoiceFamily.h"
#include "window/chrome/WorkspacesFamily.h"
#include "window/docks/PagesFamily.h"
#include "window/documents/RecordOpenersFamily.h"
#include "window/workbenches/ResultPanelFamily.h"
#include "window/workbenches/StudyFamily.h"

#include <QFile>
#include <QHBoxLayout>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QtTest>

// The thermal results sheet in the window: its page and strip in the Results dock, the
// record file opener, and a clicked field row colouring the part.

namespace {

bool ThermalWindowSheetForward(const MainWindow& window) {
  return window.resultsDock && !window.resultsDock->isHidden() &&
         window.resultsDock->CurrentPage() == window.study().thermalSheetPage;
}

// The plate record beside the field fixture, in folder; its path.
QString ThermalWindowWritePlate(const QTemporaryDir& folder) {
  QFile source(QStringLiteral(KESK_FIXTURES "/studies/plate.cadthermal.json"));
  if (!source.open(QIODevice::ReadOnly)) return QString();
  QJsonObject json = QJsonDocument::fromJson(source.readAll()).object();
  json[QStringLiteral("field")] = QStringLiteral("plate.field.json");
  const QString path = folder.filePath(QStringLiteral("plate.cadthermal.json"));
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(QJsonDocument(json).toJson()) < 0) return QString();
  if (!ResultsCopyField(folder.filePath(QStringLiteral("plate.field.json")))) return QString();
  return path;
}

bool ThermalWindowWrite(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

}  // namespace

class MainWindowThermalSheetTest : public QObject {
  Q_OBJECT

 private slots:
  // The sheet sits on its own Results page with its info strip in a row below it, and
  // the hand finds it as "thermal-sheet".
  void TheSheetHasItsPageAndStrip() {
    MainWindow window;
    QVERIFY(window.study().thermalSheet);
    QCOMPARE(KeskTest::HandIdOf(window.study().thermalSheet), QString("thermal-sheet"));
    auto* info = window.findChild<QLabel*>("ThermalSheetInfo");
    QVERIFY(info);
    QWidget* strip = info->parentWidget();
    QWidget* bar = strip->parentWidget();
    QVERIFY(bar && bar != window.study().thermalSheet && !window.study().thermalSheet->isAncestorOf(strip));
    auto* row = qobject_cast<QHBoxLayout*>(bar->layout());
    QVERIFY(row);
    QCOMPARE(row->contentsMargins(), QMargins(0, 0, 0, 0));
    QCOMPARE(row->indexOf(strip), 0);
    QCOMPARE(row->stretch(0), 1);
    QCOMPARE(bar->parentWidget(), window.study().thermalSheet->parentWidget());
    QVERIFY(info->minimumHeight() >= 2 * info->fontMetrics().lineSpacing());
  }

  void OpensARecordWithItsField() {
    QTemporaryDir folder;
    const QString path = ThermalWindowWritePlate(folder);
    QVERIFY(!path.isEmpty());
    MainWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.openers().OpenThermalRecordFile(path);
    QVERIFY(ThermalWindowSheetForward(window));
    QVERIFY(window.study().thermalSheet->recordShown);
    QCOMPARE(window.study().shownStudyKind, QString("Thermal"));
    QCOMPARE(window.study().thermalRecordPath, QFileInfo(path).absoluteFilePath());
    QVERIFY(window.fieldRecord.read);
    const QStringList said = window.study().thermalSheet->WhatItSays().split(u'\n');
    QCOMPARE(said.first(), QString("Summary"));
    QVERIFY(said.contains("field  " + FieldRowText(window.fieldRecord.columns[0])));
    QCOMPARE(window.lastMessage, QString("Opened plate: Thermal"));
    QVERIFY(!window.voice().lastWarning);
    // The panel's steps beside it tell what the record was solved with and its result,
    // not a set-up left to fill in on no part: the study by the record's name, each
    // condition on the faces the record names where it names them, its radiating face too.
    QCOMPARE(window.study().thermalPanel->StepsView()->TreeSaid(),
             (QStringList{"plate (Thermal)\t", "Materials\tAl 6061, Copper", "Constraints\t2 boundaries",
                          "Temperature 20 \u00B0C on 1234 nodes\t",
                          "Convection: ambient temperature 22.5 \u00B0C, heat transfer coefficient 25 W/m\u00B2/K, on 3 "
                          "faces\t",
                          "Loads\t3 loads", "10 W into 1 node\t", "100000 W/m\u00B2 through Face2\t",
                          "Radiation: emissivity 0.85, ambient temperature 20 \u00B0C, on 2 faces\t",
                          "Mesh\tDefault, 4 mm elements", "Results\t", "Max Temperature\t95.50 \u00B0C",
                          "Min Temperature\t20.00 \u00B0C"}));

    // A clicked field row colours the part by its column.
    auto* second = window.study().thermalSheet->findChild<QWidget*>("ThermalField2");
    QVERIFY(second);
    emit window.study().thermalSheet->FieldPicked(1);
    QVERIFY(window.viewport->FieldShown());
    QCOMPARE(window.fieldColumnShown, 1);
    QCOMPARE(window.viewport->FieldShown()->name, window.fieldRecord.columns[1].name);
    // A column the field does not have is refused as a warning.
    window.lastMessage.clear();
    emit window.study().thermalSheet->FieldPicked(7);
    QVERIFY(window.voice().lastWarning);
    QVERIFY(!window.lastMessage.isEmpty());
    QCOMPARE(window.fieldColumnShown, 1);
  }

  // A saved result opened into an empty view draws its part's mesh under the field, not
  // picked: no selection's box stands round the part.
  void ASavedResultsPartIsDrawnUnpicked() {
    QTemporaryDir folder;
    const QString path = ThermalWindowWritePlate(folder);
    QVERIFY(!path.isEmpty());
    QVERIFY(QDir(folder.path()).mkpath("parts"));
    QVERIFY(RenderTestKit::WriteCubeStl(folder.filePath("parts/plate.stl")));
    MainWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.pages().ShowViewportPage();
    window.workspacesSide().workspaces->Start(QString());
    const auto back = qScopeGuard([&window] { window.workspacesSide().SetWorkspace(QStringLiteral("Model")); });
    window.workspacesSide().SetWorkspace(QStringLiteral("Thermal"));
    QVERIFY(window.viewport->Parts().empty());
    window.openers().OpenThermalRecordFile(path);
    QVERIFY(window.viewport->FieldShown());
    QCOMPARE(int(window.viewport->Parts().size()), 1);
    QCOMPARE(window.viewport->SelectedPart(), -1);
  }

  // A record opened while the stress study's workspace is in front is drawn on its own
  // workspace only, and comes back there.
  void ARecordIsDrawnOnItsOwnWorkspace_data() {
    QTest::addColumn<QString>("workspace");
    QTest::addColumn<bool>("drawn");
    QTest::newRow("its own") << "Thermal" << true;
    QTest::newRow("the stress study's") << "Strength" << false;
  }
  void ARecordIsDrawnOnItsOwnWorkspace() {
    QFETCH(QString, workspace);
    QFETCH(bool, drawn);
    QTemporaryDir folder;
    const QString path = ThermalWindowWritePlate(folder);
    QVERIFY(!path.isEmpty());
    MainWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.pages().ShowViewportPage();
    window.workspacesSide().workspaces->Start(QString());
    // The workspace chosen is kept in the layout settings: the tests after this one start
    // where the window starts.
    const auto back = qScopeGuard([&window] { window.workspacesSide().SetWorkspace(QStringLiteral("Model")); });
    window.workspacesSide().SetWorkspace(workspace);
    window.openers().OpenThermalRecordFile(path);
    QCOMPARE(window.viewport->FieldShown() != nullptr, drawn);
    QCOMPARE(ThermalWindowSheetForward(window), drawn);
    window.workspacesSide().SetWorkspace(QStringLiteral("Thermal"));
    QVERIFY(window.viewport->FieldShown());
    QVERIFY(ThermalWindowSheetForward(window));
  }

  // A result is headed, in the result panel and under the legend, with what its own
  // record studied: the stress panel's picks head neither a thermal result nor a stress
  // record opened from a file, and opening another result replaces the line.
  void ResultsAreHeadedByTheirOwnRecords() {
    QTemporaryDir folder;
    const QString thermal = ThermalWindowWritePlate(folder);
    const QString stress = folder.filePath("bracket.cadstress.json");
    QVERIFY(!thermal.isEmpty() && QFile::copy(QStringLiteral(KESK_FIXTURES "/studies/bracket.cadstress.json"), stress));
    QJsonObject object;
    QString why;
    ThermalRecord heat;
    StudyRecord strength;
    QVERIFY(Sidecar::OpenObject(thermal, object, why) && ReadCadThermalRecord(object, heat, why));
    QVERIFY(Sidecar::OpenObject(stress, object, why) && ReadStudyRecord(object, strength, why));
    const QString heatSaid = ThermalContextSaid(heat);
    const QString strengthSaid = StudyContextSaid(strength);
    QVERIFY(!heatSaid.isEmpty() && !strengthSaid.isEmpty());

    MainWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The stress panel holds picks of a study of its own.
    StudyPanel* panel = window.study().studyPanel;
    QVERIFY(panel);
    panel->SetSubject(folder.filePath("plate.step"), QString());
    const auto face = [](int index) {
      StudyPanel::PickedFace picked;
      picked.token = QStringLiteral("face:Plane:10:%1").arg(index);
      picked.name = QStringLiteral("Face %1 (Body 1)").arg(index);
      picked.geometry = QStringLiteral("Plane");
      picked.index = index;
      picked.planar = true;
      picked.normal = {0, 0, 1};
      picked.size = 10;
      return picked;
    };
    QVERIFY(panel->AddFaces("restraint", {face(3)}, why));
    QVERIFY(panel->AddFaces("load", {face(5)}, why));
    QVERIFY(panel->SetForceValue(500, 6, false, why));
    auto* material = panel->findChild<QLineEdit*>();
    for (QLineEdit* edit : panel->findChildren<QLineEdit*>())
      if (KeskTest::HandIdOf(edit) == QLatin1String("study.material-name")) material = edit;
    QVERIFY(material);
    material->setText(QStringLiteral("S235JR"));
    QCOMPARE(panel->ContextLine(), QStringLiteral("500 N at Face 5 (Body 1), fixed at Face 3 (Body 1), S235JR"));

    ResultPanel* result = window.resultPanels().resultPanel;
    const QList<QPair<QString, QString>> opened{{thermal, heatSaid}, {stress, strengthSaid}, {thermal, heatSaid}};
    for (const auto& [path, said] : opened) {
      if (path == thermal)
        window.openers().OpenThermalRecordFile(path);
      else
        window.openers().OpenStudyRecordFile(path);
      QCOMPARE(result->ContextSaid(), said);
      // A record of another set-up than the panel's is out of date there, and its legend
      // says it was solved with its own.
      QCOMPARE(window.viewport->legendContext,
               window.viewport->fieldOutOfDate ? QStringLiteral("Solved with %1").arg(said) : said);
    }
  }

  // Each record's tab shows its own study's steps: a stress record's tab brought back
  // after a heat record was opened shows none of the heat record's facts, and the heat
  // record's tab none of the stress record's, whichever study's workspace is in front
  // and so whichever study's panel stands beside it; each tab shows its own again.
  void EachRecordsTabShowsItsOwnSteps_data() {
    QTest::addColumn<QString>("workspace");
    QTest::newRow("heat") << "Thermal";
    QTest::newRow("strength") << "Strength";
  }
  void EachRecordsTabShowsItsOwnSteps() {
    QFETCH(QString, workspace);
    QTemporaryDir folder;
    const QString heat = ThermalWindowWritePlate(folder);
    QVERIFY(!heat.isEmpty());
    const QString stress = folder.filePath("bracket.cadstress.json");
    QFile source(QStringLiteral(KESK_FIXTURES "/studies/bracket.cadstress.json"));
    QVERIFY(source.open(QIODevice::ReadOnly));
    QJsonObject json = QJsonDocument::fromJson(source.readAll()).object();
    json[QStringLiteral("field")] = QStringLiteral("bracket.field.json");
    QVERIFY(ThermalWindowWrite(stress, QJsonDocument(json).toJson()));
    QVERIFY(ResultsCopyField(folder.filePath("bracket.field.json")));
    MainWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.workspacesSide().workspaces->SwitchTo(workspace);
    const StudyStepsView* heatSteps = window.study().thermalPanel->StepsView();
    const StudyStepsView* stressSteps = window.study().studyPanel->StepsView();
    const QStringList noStressStudy{"Study1 (Static Stress)\t",     "Materials\tNot set",
                                    "Constraints\tNot set",         "Loads\tNot set",
                                    "Mesh\tDefault, 4 mm elements", "Results\tNot solved"};
    QCOMPARE(stressSteps->TreeSaid(), noStressStudy);
    window.openers().OpenStudyRecordFile(stress);
    const int stressTab = window.docs().CurrentDocument();
    const QStringList stressOwn = stressSteps->TreeSaid();
    QCOMPARE(stressOwn.first(), QStringLiteral("bracket (Static Stress)\t"));
    const QStringList noHeatStudy{"Study1 (Thermal)\t",           "Materials\tNot set",
                                  "Constraints\tNot set",         "Loads\tNot set",
                                  "Mesh\tDefault, 4 mm elements", "Results\tNot solved"};
    QCOMPARE(heatSteps->TreeSaid(), noHeatStudy);

    window.openers().OpenThermalRecordFile(heat);
    const int heatTab = window.docs().CurrentDocument();
    const QStringList heatOwn = heatSteps->TreeSaid();
    QCOMPARE(heatOwn.mid(0, 2), (QStringList{"plate (Thermal)\t", "Materials\tAl 6061, Copper"}));
    QCOMPARE(stressSteps->TreeSaid(), noStressStudy);

    QString why;
    QVERIFY2(window.docs().SwitchToDocument(stressTab, why), qPrintable(why));
    QCOMPARE(heatSteps->TreeSaid(), noHeatStudy);
    QCOMPARE(stressSteps->TreeSaid(), stressOwn);
    QVERIFY2(window.docs().SwitchToDocument(heatTab, why), qPrintable(why));
    QCOMPARE(heatSteps->TreeSaid(), heatOwn);
    QCOMPARE(stressSteps->TreeSaid(), noStressStudy);
  }

  // What does not read is said on the sheet, brought forward, with nothing of the record
  // shown before it left on the page.
  void RefusesWhatDoesNotRead_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("said");
    QTest::newRow("not an object") << QByteArray("[1, 2]")
                                   << "Opening thermal results\nSolve Failed  bad.cadthermal.json  not JSON  because  "
                                      "no error occurred";
    QTest::newRow("a record without its members")
        << QByteArray(R"({"name": "bad"})")
        << "Opening thermal results\nSolve Failed  the thermal record is missing of, bodies, mesh, temperature, which "
           "every record cadthermal.ts writes carries";
  }
  void RefusesWhatDoesNotRead() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, said);
    QTemporaryDir folder;
    const QString good = ThermalWindowWritePlate(folder);
    const QString bad = folder.filePath("bad.cadthermal.json");
    QVERIFY(!good.isEmpty() && ThermalWindowWrite(bad, bytes));
    MainWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.openers().OpenThermalRecordFile(good);
    QVERIFY(window.study().thermalSheet->recordShown);
    const QStringList panel = window.resultPanels().resultPanel->WhatItSays();
    window.study().ShowStudySheet(true);
    QVERIFY(!ThermalWindowSheetForward(window));

    window.openers().OpenThermalRecordFile(bad);
    QVERIFY(ThermalWindowSheetForward(window));
    QVERIFY(!window.study().thermalSheet->recordShown);
    QCOMPARE(window.study().thermalSheet->WhatItSays(), said);
    QCOMPARE(window.resultPanels().resultPanel->WhatItSays(), panel);
    QCOMPARE(window.study().thermalRecordPath, QFileInfo(good).absoluteFilePath());
  }
};

// The strip follows the pointer: the pointer is moved on an X server of this class's own,
// where no other test's window stands over the one under test.
class MainWindowThermalSheetPointerTest : public QObject {
  Q_OBJECT

 private slots:
  // The strip under the rows shows only while a reason may be read on it: the rows run
  // to the page's foot while the pointer is elsewhere, and a row pointed at gives its
  // reason under them.
  void TheStripShowsWhileAReasonIsRead() {
    QTemporaryDir folder;
    const QString path = ThermalWindowWritePlate(folder);
    QVERIFY(!path.isEmpty());
    MainWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.openers().OpenThermalRecordFile(path);
    QVERIFY(ThermalWindowSheetForward(window));
    ThermalSheet* sheet = window.study().thermalSheet;
    QWidget* page = sheet->parentWidget();
    QWidget* strip = window.findChild<QLabel*>("ThermalSheetInfo")->parentWidget();
    window.setFocus();
    QTest::mouseMove(window.viewport.data(), window.viewport->rect().center());
    QTRY_VERIFY(strip->isHidden());
    KeskTest::SettleLayout(window);
    QCOMPARE(sheet->geometry().bottom(), page->height() - 1);
    QWidget* peak = sheet->findChild<QWidget*>("ThermalSummaryPeak");
    QVERIFY(peak && !peak->visibleRegion().isEmpty());
    QTest::mouseMove(peak, QPoint(20, peak->height() / 2));
    QTRY_VERIFY(strip->isVisible());
    QVERIFY(!sheet->InfoLine().isEmpty());
    KeskTest::SettleLayout(window);
    QCOMPARE(sheet->geometry().bottom(), strip->parentWidget()->geometry().top() - 1);
    QTest::mouseMove(window.viewport.data(), window.viewport->rect().center());
    QTRY_VERIFY(strip->isHidden());
  }

  // Scrolled to the rows' end with the pointer elsewhere, the strip that comes with a
  // row pointed at stands under the last row, not over it; the rows stay where they were.
  void TheStripHidesNoRowAtTheRowsEnd_data() {
    QTest::addColumn<QSize>("size");
    QTest::newRow("1920 x 1080") << QSize(1920, 1080);
    QTest::newRow("1366 x 768") << QSize(1366, 768);
  }
  void TheStripHidesNoRowAtTheRowsEnd() {
    QFETCH(QSize, size);
    QTemporaryDir folder;
    const QString path = ThermalWindowWritePlate(folder);
    QVERIFY(!path.isEmpty());
    MainWindow window;
    window.setGeometry(0, 0, size.width(), size.height());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.openers().OpenThermalRecordFile(path);
    QVERIFY(ThermalWindowSheetForward(window));
    ThermalSheet* sheet = window.study().thermalSheet;
    QWidget* strip = window.findChild<QLabel*>("ThermalSheetInfo")->parentWidget();
    window.setFocus();
    QTest::mouseMove(window.viewport.data(), window.viewport->rect().center());
    QTRY_VERIFY(strip->isHidden());
    KeskTest::SettleLayout(window);
    auto* scroll = sheet->findChild<QScrollArea*>();
    QVERIFY(scroll && scroll->widget() && scroll->widget()->isAncestorOf(sheet->findChild<QWidget*>("ThermalUnshown")));
    QScrollBar* bar = scroll->verticalScrollBar();
    QVERIFY2(bar->maximum() > 0, "the rows fit the dock whole");
    bar->setValue(bar->maximum());
    KeskTest::SettleLayout(window);
    QWidget* last = sheet->findChild<QWidget*>("ThermalUnshown");
    QVERIFY(last && !last->visibleRegion().isEmpty());
    const int lastTop = last->mapTo(&window, QPoint(0, 0)).y();
    QTest::mouseMove(last, QPoint(20, last->height() / 2));
    QTRY_VERIFY(strip->isVisible());
    KeskTest::SettleLayout(window);
    QCOMPARE(last->mapTo(&window, QPoint(0, 0)).y(), lastTop);
    const int viewEnd = scroll->viewport()->mapTo(&window, QPoint(0, scroll->viewport()->height())).y();
    QVERIFY2(last->mapTo(&window, QPoint(0, last->height())).y() <= viewEnd,
             qPrintable(QStringLiteral("the last row ends at %1, the view at %2")
                            .arg(last->mapTo(&window, QPoint(0, last->height())).y())
                            .arg(viewEnd)));
    QVERIFY(viewEnd <= strip->mapTo(&window, QPoint(0, 0)).y());
    QVERIFY(!last->visibleRegion().isEmpty());
  }
};

KESK_GL_TEST(MainWindowThermalSheetTest)
KESK_GL_ALONE_TEST(MainWindowThermalSheetPointerTest)
#include "MainWindowThermalSheetTest.moc"
