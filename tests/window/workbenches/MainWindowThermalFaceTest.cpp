#include "KeskTest.h"
#include "UnitsBack.h"
#include "BodiesTestKit.h"

#include "common/ElidedCombo.h"
#include "common/Figures.h"
#include "common/Preferences.h"
#include "studies/StudyPanel.h"
#include "studies/ThermalPanel.h"
#include "viewport/ViewportWidget.h"
#include "window/MainWindow.h"
#include "window/chrome/ToolRowsFamily.h"
#include "window/documents/DocumentsFamily.h"
#include "window/documents/ExportFamily.h"
#include "window/docks/PreferencesFamily.h"
#include "window/workbenches/StudyFamily.h"
#include "window/Workspaces.h"
#include "window/chrome/WorkspacesFamily.h"

#include <algorithm>
#include <cmath>

#include <QComboBox>
#include <QDockWidget>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QDateTime>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Shows the window and opens a 20 x 10 x 5 mm box named name, of the material given if
// any, written as name.cadspec.json in folder, as its part in hand; waits until the
// part's faces are known.
void ThermalFaceOpenBox(MainWindow& window, const QTemporaryDir& folder, const QString& name,
                        const QString& material = QString()) {
  window.show();
  QVERIFY(QTest::qWaitForWindowExposed(&window));
  QJsonObject spec{{"name", name}, {"solid", QJsonObject{{"kind", "box"}, {"sizeMm", QJsonArray{20, 10, 5}}}}};
  if (!material.isEmpty()) spec.insert("material", material);
  QVERIFY(BodiesKit::OpenPart(window, folder, spec, name));
  QTRY_VERIFY_WITH_TIMEOUT(!window.subshapes.isEmpty(), 60000);
}

}  // namespace

// The tool row's heat entries put the face picked in the viewport into the thermal
// study, once the part is exported and has become the panel's subject.
class MainWindowThermalFaceTest : public QObject {
  Q_OBJECT

 private slots:
  void aPickedFaceIsHeldAtATemperature() {
    QTemporaryDir folder;
    MainWindow window;
    ThermalFaceOpenBox(window, folder, "block");
    if (QTest::currentTestFailed()) return;
    QString face;
    for (const PartSubshape& each : window.subshapes)
      if (each.kind == "face" && each.index == 2) face = each.token;
    QVERIFY(!face.isEmpty());
    window.viewport->SelectFaces({2});
    QString why;
    QVERIFY2(window.toolRows().CallService("TakeFaceIntoThermal", {"hold"}, why), qPrintable(why));
    QCOMPARE(window.workspacesSide().CurrentWorkspace(), QString("Thermal"));
    QTRY_COMPARE_WITH_TIMEOUT(window.study().thermalPanel->PickedFor(0).token, face, 60000);
    QTRY_VERIFY_WITH_TIMEOUT(window.study().thermalPanel->Measured(), 60000);
    QCOMPARE(window.study().thermalPanel->SubjectPath(), window.openPath);
    QVERIFY2(window.lastMessage.startsWith("Face 2 (plane, ") &&
                 window.lastMessage.endsWith(QString::fromUtf8(" mm\u00B2) held at the temperature")) &&
                 !window.lastMessage.contains("  "),
             qPrintable(window.lastMessage));
    QCOMPARE(window.study().thermalPanel->FaceHeldFor("hold"), face);
    // A switch of units writes the face's area again, and one back leaves no inches.
    {
      const auto units = qScopeGuard([] { Figures::Now() = Figures::Setting{}; });
      Figures::Now().system = Figures::System::Inches;
      window.preferences().PreferencesGroupChanged(QStringLiteral("units"));
      QVERIFY2(window.lastMessage.endsWith(QString::fromUtf8(" in\u00B2) held at the temperature")),
               qPrintable(window.lastMessage));
      Figures::Now() = Figures::Setting{};
      window.preferences().PreferencesGroupChanged(QStringLiteral("units"));
      QVERIFY2(window.lastMessage.endsWith(QString::fromUtf8(" mm\u00B2) held at the temperature")),
               qPrintable(window.lastMessage));
    }
    // A face picked afterwards is offered in the lists of the roles that hold none, and a
    // pick cleared takes the offer back.
    auto* second = KeskTest::WithHandId<QComboBox>(window.study().thermalPanel.Get(), "thermal.boundary-2.on");
    QVERIFY(second);
    window.viewport->SelectFaces({3});
    emit window.viewport->FacePicked(3, 0);
    QCOMPARE(second->itemText(6), QString("Selected face, Face 3"));
    window.viewport->SelectFaces({});
    emit window.viewport->SelectionCleared();
    QCOMPARE(second->count(), 6);
  }

  // A round part has no face on its -x side: its first boundary starts on the first side
  // that has one, saying where, and a face picked before the study was first shown is
  // offered in its list.
  void aRoundPartIsHeldWhereItHasAFace() {
    QTemporaryDir folder;
    MainWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QJsonObject spec{
        {"name", "puck"}, {"solid", QJsonObject{{"kind", "cylinder"}, {"radiusMm", 20}, {"heightMm", 20}}}};
    QVERIFY(BodiesKit::OpenPart(window, folder, spec, "puck"));
    QTRY_VERIFY_WITH_TIMEOUT(!window.subshapes.isEmpty(), 60000);
    int top = 0;
    int bottom = 0;
    for (const PartSubshape& each : window.subshapes)
      for (const auto& [z, number] : {std::pair<double, int*>{20, &top}, {0, &bottom}})
        if (each.kind == "face" && std::abs(each.centreMm[2] - z) < 1e-6) *number = each.index;
    QVERIFY(top > 0 && bottom > 0);
    window.viewport->SelectFaces({top});
    emit window.viewport->FacePicked(top, 0);
    window.workspacesSide().workspaces->SwitchTo("Thermal");
    ThermalPanel* panel = window.study().thermalPanel.Get();
    // The part is studied once it stands as a STEP file of its own.
    bool exported = false;
    window.exporter().ExportHandPart([&exported](const QString&) { exported = true; });
    QTRY_VERIFY_WITH_TIMEOUT(exported && !panel->SubjectPath().isEmpty() && panel->Measured(), 60000);
    auto* first = KeskTest::WithHandId<QComboBox>(panel, "thermal.boundary-1.on");
    QVERIFY(first);
    // The side's face is named by its number, as the viewport and the report name it.
    QCOMPARE(first->currentText(), QString("the -z side, Face %1 at z = 0 mm").arg(bottom));
    QCOMPARE(first->itemData(4, ElidedCombo::kShortRole).toString(), QString("the -z side, Face %1").arg(bottom));
    QCOMPARE(first->itemText(0), QString("the -x side, no face"));
    QCOMPARE(first->itemText(6), QString("Selected face, Face %1").arg(top));
    QVERIFY2(panel->SideNotNamed().isEmpty(), qPrintable(panel->SideNotNamed()));
    // The picked face is the person's to choose, and the study then holds it.
    first->setCurrentIndex(6);
    QCOMPARE(panel->FaceHeldFor("hold"), first->itemData(6).toString());
    QVERIFY(!panel->FaceHeldFor("hold").isEmpty());
  }

  // A role's row names the faces picked for it, by their numbers, and names them anew
  // when other faces are picked for it.
  void theRowNamesTheFacesPicked_data() {
    QTest::addColumn<QList<int>>("before");  // faces taken first for the role, none for none
    QTest::addColumn<QList<int>>("picked");
    QTest::addColumn<QString>("role");
    QTest::addColumn<QString>("chooser");  // the hand id of the role's face chooser
    QTest::addColumn<QString>("shown");
    QTest::newRow("one face") << QList<int>{} << QList<int>{3} << "flux" << "thermal.flux-on" << "Selected face, Face 3";
    QTest::newRow("several faces") << QList<int>{} << QList<int>{6, 2, 3} << "flux" << "thermal.flux-on" << "Selected face, Faces 2, 3, 6";
    QTest::newRow("one face after all") << QList<int>{1, 2, 3, 4, 5, 6} << QList<int>{3} << "flux"
                                        << "thermal.flux-on" << "Selected face, Face 3";
    QTest::newRow("held") << QList<int>{} << QList<int>{5} << "hold" << "thermal.boundary-1.on" << "Selected face, Face 5";
    QTest::newRow("radiating, another face") << QList<int>{4} << QList<int>{5} << "radiate"
                                            << "thermal.radiates-on" << "Selected face, Face 5";
  }
  void theRowNamesTheFacesPicked() {
    QFETCH(QList<int>, before);
    QFETCH(QList<int>, picked);
    QFETCH(QString, role);
    QFETCH(QString, chooser);
    QFETCH(QString, shown);
    QTemporaryDir folder;
    MainWindow window;
    ThermalFaceOpenBox(window, folder, "block");
    if (QTest::currentTestFailed()) return;
    ThermalPanel* panel = window.study().thermalPanel.Get();
    const int index = ThermalPanel::RoleIndex(role);
    const auto take = [&window, panel, index, role](const QList<int>& faces) {
      QStringList tokens;
      for (const int number : faces)
        for (const PartSubshape& each : window.subshapes)
          if (each.kind == "face" && each.index == number) tokens << each.token;
      window.viewport->SelectFaces(faces);
      QString why;
      QVERIFY2(window.toolRows().CallService("TakeFaceIntoThermal", {role}, why), qPrintable(why));
      std::sort(tokens.begin(), tokens.end());
      const auto held = [panel, index] {
        QStringList taken = panel->PickedFor(index).token.split('\n', Qt::SkipEmptyParts);
        std::sort(taken.begin(), taken.end());
        return taken;
      };
      QTRY_COMPARE_WITH_TIMEOUT(held(), tokens, 60000);
    };
    if (!before.isEmpty()) take(before);
    if (QTest::currentTestFailed()) return;
    take(picked);
    if (QTest::currentTestFailed()) return;
    QTRY_VERIFY_WITH_TIMEOUT(panel->Measured(), 60000);
    QComboBox* row = KeskTest::WithHandId<QComboBox>(panel, chooser);
    QVERIFY(row);
    QTRY_COMPARE(row->currentIndex(), 6);
    QCOMPARE(row->currentText(), shown);
  }

  // A thermal study of a part that already has a material, set on the part or given by
  // its stress study, starts with it, as the stress study starts with the part's own; changed there, it is
  // the thermal study's own and the part and its stress study keep theirs.
  void aNewThermalStudyTakesThePartsMaterial_data() {
    QTest::addColumn<QString>("onPart");     // the part spec's material
    QTest::addColumn<QString>("byStress");   // the card the stress study is given
    QTest::addColumn<QString>("taken");      // the thermal study's card
    QTest::addColumn<QString>("name");
    // The stress study's card before it is given one, where its library lists the card.
    QTest::addColumn<QString>("stressStarts");
    QTest::newRow("set on the part") << "Aluminium-6061-T6" << "" << "Aluminium-6061-T6" << "plate"
                                     << "Aluminium-6061-T6";
    QTest::newRow("a steel grade on the part") << "S235JR" << "" << "S235JR" << "bar" << "-";
    QTest::newRow("from the stress study") << "" << "Aluminium-6061-T6" << "Aluminium-6061-T6" << "block" << "";
  }
  void aNewThermalStudyTakesThePartsMaterial() {
    QFETCH(QString, onPart);
    QFETCH(QString, byStress);
    QFETCH(QString, taken);
    QFETCH(QString, name);
    QFETCH(QString, stressStarts);
    QTemporaryDir folder;
    MainWindow window;
    ThermalFaceOpenBox(window, folder, name, onPart);
    if (QTest::currentTestFailed()) return;
    QString why;
    // The part is studied for strength first, as a person does before its heat.
    window.workspacesSide().workspaces->SwitchTo("Strength");
    StudyPanel* stress = window.study().studyPanel;
    QTRY_VERIFY_WITH_TIMEOUT(stress->Measured() && stress->LibraryAnswered(), 60000);
    // The stress study starts with the part's own material as well.
    const auto stressCard = [stress] {
      const StudyPlan plan = stress->PlanNow();
      return plan.materialFromCard ? plan.materialName : QString();
    };
    if (stressStarts != "-") QTRY_COMPARE_WITH_TIMEOUT(stressCard(), stressStarts, 60000);
    if (!byStress.isEmpty()) QVERIFY2(stress->SetBodyMaterial(QString(), byStress, why), qPrintable(why));
    window.workspacesSide().workspaces->SwitchTo("Thermal");
    ThermalPanel* panel = window.study().thermalPanel.Get();
    const auto card = [panel] {
      const ThermalPlan plan = panel->PlanNow();
      return plan.fromCard && !panel->ReadingCard() ? plan.card : QString();
    };
    QTRY_COMPARE_WITH_TIMEOUT(card(), taken, 60000);
    QVERIFY2(panel->SetControl("ThermalMaterialChoice", "Custom", why), qPrintable(why));
    QCOMPARE(card(), QString());
    QCOMPARE(window.partInHand.spec.value("material").toString(), onPart);
    if (!byStress.isEmpty()) QCOMPARE(stress->MaterialChosenName(), byStress);
  }

  // The held face and the heat of a thermal study are drawn on the part in the Thermal
  // workspace, each with its figure in the units chosen; they follow the set-up and go
  // with the workspace.
  void heldFacesAndHeatAreDrawnOnThePart() {
    const KeskTest::UnitsBack back;
    QTemporaryDir folder;
    MainWindow window;
    ThermalFaceOpenBox(window, folder, "slab");
    if (QTest::currentTestFailed()) return;
    window.workspacesSide().workspaces->SwitchTo("Strength");
    QTRY_VERIFY_WITH_TIMEOUT(window.study().studyPanel->Measured(), 60000);
    window.workspacesSide().workspaces->SwitchTo("Thermal");
    ThermalPanel* panel = window.study().thermalPanel.Get();
    QTRY_VERIFY_WITH_TIMEOUT(panel->Measured() && !panel->RestoringSetup(), 60000);
    const auto drawn = [&window] {
      QStringList glyphs;
      for (const StudyGlyph& glyph : window.viewport->StudyGlyphsDrawn())
        glyphs << QString("%1 %2").arg(glyph.kind).arg(glyph.label);
      glyphs.removeDuplicates();
      return glyphs;
    };
    QString why;
    QCOMPARE(drawn(), QStringList{"10 20 \u00B0C"});
    QVERIFY2(panel->SetControl("ThermalPower", "25", why), qPrintable(why));
    QVERIFY2(panel->SetControl("ThermalFlux", "2000", why), qPrintable(why));
    QCOMPARE(drawn(), (QStringList{"10 20 \u00B0C", "11 25 W", "12 2000 W/m\u00B2"}));
    QVERIFY(Preferences::The()->SetUnitSystem("in", why));
    QCOMPARE(drawn(), (QStringList{"10 68 \u00B0F", "11 25 W", "12 634 BTU/(hr\u00B7ft\u00B2)"}));
    QVERIFY(Preferences::The()->SetUnitSystem("mm", why));
    // The first boundary turned to a film is drawn as heat leaving the face.
    QVERIFY2(panel->SetControl("ThermalBoundary1Kind", "Convection", why), qPrintable(why));
    QCOMPARE(drawn(), (QStringList{"13 500 W/m\u00B2/K, 20 \u00B0C", "11 25 W", "12 2000 W/m\u00B2"}));
    window.workspacesSide().workspaces->SwitchTo("Strength");
    QCOMPARE(drawn(), QStringList());
    window.workspacesSide().workspaces->SwitchTo("Thermal");
    QCOMPARE(drawn().size(), 3);
    // A face a study spec names by its number ("Face2") is found on the part shown.
    QVERIFY2(panel->TakeFace("hold", "Face2", "Face 2", {0, 0, 0}, {0, 0, 1}, why), qPrintable(why));
    const QList<StudyGlyph> glyphs = window.viewport->StudyGlyphsDrawn();
    QVERIFY(!glyphs.isEmpty());
    QCOMPARE(glyphs.first().kind, 10);
    QCOMPARE(glyphs.first().face, 2);
  }

  // A study's glyphs come back with the part's tab after Home was in front, in the
  // Strength workspace as in the Thermal one.
  void theGlyphsComeBackWithTheTab_data() {
    QTest::addColumn<QString>("space");
    QTest::newRow("supports and loads") << "Strength";
    QTest::newRow("held faces and heat") << "Thermal";
  }
  void theGlyphsComeBackWithTheTab() {
    QFETCH(QString, space);
    QTemporaryDir folder;
    MainWindow window;
    ThermalFaceOpenBox(window, folder, "tabbed");
    if (QTest::currentTestFailed()) return;
    window.workspacesSide().workspaces->SwitchTo(space);
    QString why;
    if (space == "Strength") {
      StudyPanel* panel = window.study().studyPanel;
      QTRY_VERIFY_WITH_TIMEOUT(panel->Measured(), 60000);
      window.viewport->SelectFaces({2});
      QVERIFY2(window.study().TakeFaceIntoStudy("restraint", why, "fixed"), qPrintable(why));
      QTRY_COMPARE_WITH_TIMEOUT(panel->FacesOf("restraint").size(), qsizetype(1), 60000);
    } else {
      QTRY_VERIFY_WITH_TIMEOUT(window.study().thermalPanel->Measured(), 60000);
    }
    QTRY_VERIFY(!window.viewport->StudyGlyphsDrawn().isEmpty());
    const int kinds = int(window.viewport->StudyGlyphsDrawn().size());
    const int tab = window.docs().CurrentDocument();
    QVERIFY2(window.docs().SwitchToDocument(0, why), qPrintable(why));
    QVERIFY2(window.docs().SwitchToDocument(tab, why), qPrintable(why));
    QTRY_COMPARE_WITH_TIMEOUT(int(window.viewport->StudyGlyphsDrawn().size()), kinds, 60000);
  }

  // At 1366 x 768 the Thermal panel fits the column the Simulation panel is given, so
  // going from one study to the other does not widen the column and squeeze the view.
  void theThermalPanelFitsTheStudyColumn() {
    QTemporaryDir folder;
    MainWindow window;
    window.resize(1366, 740);
    ThermalFaceOpenBox(window, folder, "slab");
    if (QTest::currentTestFailed()) return;
    QDockWidget* tree = window.findChild<QDockWidget*>("OutlinerDock");
    window.workspacesSide().workspaces->SwitchTo("Strength");
    QTRY_VERIFY(window.findChild<QDockWidget*>("StudyDock")->isVisible());
    QTRY_COMPARE(tree->width(), window.findChild<QDockWidget*>("StudyDock")->width());
    const int stress = tree->width();
    window.workspacesSide().workspaces->SwitchTo("Thermal");
    QDockWidget* heat = window.findChild<QDockWidget*>("ThermalDock");
    QTRY_VERIFY(heat->isVisible());
    QTRY_COMPARE(heat->width(), tree->width());
    QVERIFY2(heat->minimumWidth() <= stress, qPrintable(QString("%1 over %2").arg(heat->minimumWidth()).arg(stress)));
    QVERIFY2(tree->width() <= stress, qPrintable(QString("%1 over %2").arg(tree->width()).arg(stress)));
  }

  // A heat load changed and not solved is written beside the part at once, so a window
  // closed without a question and started again finds it there.
  void aChangedHeatLoadIsKeptBesideThePart() {
    QTemporaryDir folder;
    QString part;
    QString kept;
    const auto keptWatts = [&kept] {
      QFile file(kept);
      if (!file.open(QIODevice::ReadOnly)) return -1.0;
      return QJsonDocument::fromJson(file.readAll()).object().value("power").toObject().value("powerW").toDouble(-1);
    };
    {
      MainWindow window;
      ThermalFaceOpenBox(window, folder, "block");
      if (QTest::currentTestFailed()) return;
      window.viewport->SelectFaces({2});
      QString why;
      QVERIFY2(window.toolRows().CallService("TakeFaceIntoThermal", {"hold"}, why), qPrintable(why));
      ThermalPanel* panel = window.study().thermalPanel.Get();
      QTRY_VERIFY_WITH_TIMEOUT(panel->Measured() && !panel->RestoringSetup(), 60000);
      part = panel->SubjectPath();
      QVERIFY2(panel->SetControl("ThermalMaterialChoice", "Custom", why), qPrintable(why));
      QVERIFY2(panel->SetControl("ThermalConductivity", "200", why), qPrintable(why));
      const auto unwritten = [panel] {
        ThermalPlan plan = panel->PlanNow();
        plan.of = QFileInfo(panel->SubjectPath()).fileName();
        return plan.WhyItCannotBeWritten();
      };
      QTRY_COMPARE_WITH_TIMEOUT(unwritten(), QString(), 60000);
      kept = QFileInfo(part).absoluteDir().filePath(panel->PlanNow().name + ".thermalstudy.json");
      QVERIFY2(panel->SetControl("ThermalPower", "25", why), qPrintable(why));
      // The heat goes on a side the held face is not on.
      for (QComboBox* chooser : panel->findChildren<QComboBox*>())
        if (KeskTest::HandIdOf(chooser) == "thermal.power-on") chooser->setCurrentIndex(2);
      QTRY_COMPARE_WITH_TIMEOUT(unwritten(), QString(), 5000);
      QTRY_COMPARE(keptWatts(), 25.0);
      QVERIFY2(panel->SetControl("ThermalPower", "40", why), qPrintable(why));
      QTRY_COMPARE(keptWatts(), 40.0);
      QCOMPARE(panel->OutcomeNow(), int(ThermalPanel::NotRun));
    }
    ThermalPanel again;
    again.SetSubject(part, QString());
    QTRY_VERIFY_WITH_TIMEOUT(again.Measured() && !again.RestoringSetup(), 60000);
    QCOMPARE(again.PlanNow().powerW, 40.0);
  }

  // A heat result reported after its heat load changed is of one set-up all through: the
  // picture's symbols carry the 25 W its temperatures were solved with, not the 40 W
  // being set, while the view goes on marking the set-up being made.
  void aReportOfAnEarlierHeatLoadDrawsThatLoad() {
    QTemporaryDir folder;
    MainWindow window;
    window.NobodyIsHere();
    ThermalFaceOpenBox(window, folder, "block");
    if (QTest::currentTestFailed()) return;
    window.viewport->SelectFaces({2});
    QString why;
    QVERIFY2(window.toolRows().CallService("TakeFaceIntoThermal", {"hold"}, why), qPrintable(why));
    ThermalPanel* panel = window.study().thermalPanel.Get();
    QTRY_VERIFY_WITH_TIMEOUT(panel->Measured() && !panel->RestoringSetup(), 60000);
    QVERIFY2(panel->SetControl("ThermalMaterialChoice", "Custom", why), qPrintable(why));
    QVERIFY2(panel->SetControl("ThermalConductivity", "200", why), qPrintable(why));
    QVERIFY2(panel->SetControl("ThermalPower", "25", why), qPrintable(why));
    for (QComboBox* chooser : panel->findChildren<QComboBox*>())
      if (KeskTest::HandIdOf(chooser) == "thermal.power-on") chooser->setCurrentIndex(2);
    QTRY_VERIFY_WITH_TIMEOUT(!panel->ReadingCard() && !panel->ReadingSubject(), 60000);
    QVERIFY2(panel->Start(why), qPrintable(why));
    QTRY_VERIFY_WITH_TIMEOUT(panel->OutcomeNow() != ThermalPanel::Solving, 120000);
    QVERIFY2(panel->OutcomeNow() == ThermalPanel::Solved, qPrintable(panel->LastSettlement().said));
    QTRY_VERIFY_WITH_TIMEOUT(window.viewport->FieldShown(), 60000);
    const auto marks = [&window] {
      QStringList said;
      for (const StudyGlyph& glyph : window.viewport->StudyGlyphsDrawn())
        said << QString("%1 on face %2: %3").arg(glyph.kind).arg(glyph.face).arg(glyph.label);
      said.sort();
      return said;
    };
    const QStringList solvedMarks = marks();
    QVERIFY2(solvedMarks.join('\n').contains(": 25 W"), qPrintable(solvedMarks.join('\n')));

    QVERIFY2(panel->SetControl("ThermalPower", "40", why), qPrintable(why));
    QTRY_VERIFY_WITH_TIMEOUT(panel->StepsView()->OutOfDate(), 60000);
    QTRY_VERIFY_WITH_TIMEOUT(marks().join('\n').contains(": 40 W"), 60000);
    QStringList pictured;
    const QMetaObject::Connection frames =
        connect(window.viewport, &ViewportWidget::FrameDrawn, &window, [&pictured, &marks] { pictured << marks(); });
    window.study().WriteStudyReport(folder.filePath("changed.pdf"));
    disconnect(frames);
    QTRY_VERIFY2_WITH_TIMEOUT(window.lastMessage != "Writing report...", qPrintable(window.lastMessage), 60000);
    QVERIFY2(window.study().reportWritten, qPrintable(window.lastMessage));
    QVERIFY2(window.study().lastReportLines.contains("Figure 1\tthe result as drawn in the viewport"),
             qPrintable(window.study().lastReportLines.join('\n')));
    pictured.removeDuplicates();
    QCOMPARE(pictured, solvedMarks);
    QVERIFY2(window.study().lastReportLines.contains("Solved\tyes, with the set-up before its last change"),
             qPrintable(window.study().lastReportLines.join('\n')));
    QVERIFY(marks().join('\n').contains(": 40 W"));
  }

  // A face held before any material is chosen is kept beside the part too, so a window
  // started again finds the face held and the material still to choose.
  void aHoldWithNoMaterialIsKeptBesideThePart() {
    QTemporaryDir folder;
    QString part;
    QStringList held;
    const auto heldOf = [](const ThermalPlan& plan) {
      return QStringList(plan.boundaries[0].faces) << plan.boundaries[0].face;
    };
    {
      MainWindow window;
      ThermalFaceOpenBox(window, folder, "block");
      if (QTest::currentTestFailed()) return;
      window.viewport->SelectFaces({2});
      QString why;
      QVERIFY2(window.toolRows().CallService("TakeFaceIntoThermal", {"hold"}, why), qPrintable(why));
      ThermalPanel* panel = window.study().thermalPanel.Get();
      QTRY_VERIFY_WITH_TIMEOUT(panel->Measured() && !panel->RestoringSetup() && panel->BoundarySet(0), 60000);
      part = panel->SubjectPath();
      held = heldOf(panel->PlanNow());
      QVERIFY(panel->PlanNow().card.isEmpty());
      const QString kept = QFileInfo(part).absoluteDir().filePath(panel->PlanNow().name + ".thermalstudy.json");
      QTRY_VERIFY(QFileInfo::exists(kept));
    }
    ThermalPanel again;
    again.SetSubject(part, QString());
    QTRY_VERIFY_WITH_TIMEOUT(again.Measured() && !again.RestoringSetup(), 60000);
    QVERIFY(again.BoundarySet(0));
    QCOMPARE(heldOf(again.PlanNow()), held);
    QVERIFY(again.PlanNow().card.isEmpty());
  }

  // A part written again (its build exported anew as a window starts) while the faces its
  // study was read back with are still being found on it keeps them: the held face and
  // the heated one come back on their faces, not on the lists' first sides with no face.
  void facesReadBackStayWhenThePartIsWrittenAgain() {
    QTemporaryDir folder;
    QString part;
    const char* const ids[2] = {"thermal.boundary-1.on", "thermal.power-on"};
    QString said[2];
    QString tokens[2];
    {
      MainWindow window;
      ThermalFaceOpenBox(window, folder, "block");
      if (QTest::currentTestFailed()) return;
      ThermalPanel* panel = window.study().thermalPanel.Get();
      QString why;
      for (const auto& [role, face] : {std::pair<QString, int>{"hold", 2}, {"power", 3}}) {
        window.viewport->SelectFaces({face});
        QVERIFY2(window.toolRows().CallService("TakeFaceIntoThermal", {role}, why), qPrintable(why));
        QTRY_VERIFY_WITH_TIMEOUT(!panel->PickedFor(ThermalPanel::RoleIndex(role)).token.isEmpty(), 60000);
      }
      QTRY_VERIFY_WITH_TIMEOUT(panel->Measured() && !panel->RestoringSetup() && !panel->Carrying(), 60000);
      QVERIFY2(panel->SetControl("ThermalPower", "25", why), qPrintable(why));
      part = panel->SubjectPath();
      const QString kept = QFileInfo(part).absoluteDir().filePath(panel->PlanNow().name + ".thermalstudy.json");
      for (int r = 0; r < 2; ++r) {
        said[r] = KeskTest::WithHandId<QComboBox>(panel, ids[r])->currentText();
        tokens[r] = panel->PickedFor(r == 0 ? 0 : 1).token;
        QVERIFY2(said[r].startsWith("Selected face"), qPrintable(said[r]));
      }
      QTRY_VERIFY(QFileInfo::exists(kept));
    }
    ThermalPanel again;
    again.SetSubject(part, QString());
    QTRY_VERIFY_WITH_TIMEOUT(again.Carrying(), 60000);
    // The same part written anew: another stamp on the same faces.
    {
      QFile file(part);
      QVERIFY(file.open(QIODevice::ReadWrite));
      QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(30), QFileDevice::FileModificationTime));
    }
    again.SetSubject(part, QString());
    QTRY_VERIFY_WITH_TIMEOUT(again.Measured() && !again.RestoringSetup() && !again.Carrying(), 60000);
    for (int r = 0; r < 2; ++r) {
      QTRY_COMPARE_WITH_TIMEOUT(KeskTest::WithHandId<QComboBox>(&again, ids[r])->currentText(), said[r], 60000);
      QCOMPARE(again.PickedFor(r == 0 ? 0 : 1).token, tokens[r]);
    }
  }

  // Mesh hands the engine the whole thermal spec, the panel's starting hold included;
  // the study kept beside the part holds only what was set, so the part studied again
  // has no held temperature nobody set. So too when the window is closed while the mesh
  // run is still going.
  void aMeshKeepsOnlyWhatWasSet_data() {
    QTest::addColumn<bool>("heat");       // a heat flow put on a side
    QTest::addColumn<QString>("ending");  // how the mesh run ends: "meshed", "stopped" or "closed"
    QTest::newRow("nothing set") << false << "meshed";
    QTest::newRow("a heat flow") << true << "meshed";
    QTest::newRow("a heat flow, stopped mid-mesh") << true << "stopped";
    QTest::newRow("nothing set, closed mid-mesh") << false << "closed";
    QTest::newRow("a heat flow, closed mid-mesh") << true << "closed";
  }
  void aMeshKeepsOnlyWhatWasSet() {
    QFETCH(bool, heat);
    QFETCH(QString, ending);
    const bool held = ending != "meshed";
    QTemporaryDir folder;
    QString part;
    {
      const KeskTest::RunGate gate("thermal-mesh-gate");
      const KeskTest::Env hold("KESK_STANDIN_RUN_HOLD", held ? gate.Name() : QByteArray());
      const KeskTest::Env only("KESK_STANDIN_RUN_ONLY", held ? QByteArray("cad mesh") : QByteArray());
      MainWindow window;
      window.NobodyIsHere();
      ThermalFaceOpenBox(window, folder, "block");
      if (QTest::currentTestFailed()) return;
      window.workspacesSide().workspaces->SwitchTo("Thermal");
      ThermalPanel* panel = window.study().thermalPanel.Get();
      // The part is studied once it stands as a STEP file of its own.
      bool exported = false;
      window.exporter().ExportHandPart([&exported](const QString&) { exported = true; });
      QTRY_VERIFY_WITH_TIMEOUT(exported && !panel->SubjectPath().isEmpty() && panel->Measured() &&
                                   !panel->RestoringSetup(),
                               60000);
      part = panel->SubjectPath();
      QString why;
      QVERIFY2(panel->SetControl("ThermalMaterialChoice", "Custom", why), qPrintable(why));
      QVERIFY2(panel->SetControl("ThermalConductivity", "200", why), qPrintable(why));
      if (heat) {
        QVERIFY2(panel->SetControl("ThermalPower", "25", why), qPrintable(why));
        for (QComboBox* chooser : panel->findChildren<QComboBox*>())
          if (KeskTest::HandIdOf(chooser) == "thermal.power-on") chooser->setCurrentIndex(2);
      }
      QVERIFY(!panel->BoundarySet(0));
      QSignalSpy made(panel, &ThermalPanel::MeshMade);
      QVERIFY2(window.study().ShowStudyMesh(true, why), qPrintable(why));
      if (held) QTRY_VERIFY_WITH_TIMEOUT(gate.Held(), 60000);
      if (ending == "closed") {
        QVERIFY(window.close());
      } else {
        if (ending == "stopped") panel->Stop();
        QVERIFY(made.wait(120000));
        QTRY_VERIFY_WITH_TIMEOUT(!panel->Meshing(), 60000);
      }
      const QStringList specs = QDir(folder.path()).entryList({"*.thermalstudy.json"}, QDir::Files);
      QCOMPARE(specs.size(), 1);
      QFile file(folder.filePath(specs.first()));
      QVERIFY(file.open(QIODevice::ReadOnly));
      const QJsonObject spec = QJsonDocument::fromJson(file.readAll()).object();
      QVERIFY(spec.contains("meshSizeMm"));
      QCOMPARE(spec.value("holds").toArray(), QJsonArray());
      QCOMPARE(spec.contains("power"), heat);
    }
    ThermalPanel again;
    again.SetSubject(part, QString());
    QTRY_VERIFY_WITH_TIMEOUT(again.Measured() && !again.RestoringSetup(), 60000);
    QVERIFY(!again.BoundarySet(0));
    QCOMPARE(again.PlanNow().powerW, heat ? 25.0 : 0.0);
    QCOMPARE(again.PlanNow().conductivityWmK, 200.0);
  }

  // The starting hold's symbol stands on the face its line names, however the part shown
  // numbers its faces: the study measures the part as its file reads back, and the view
  // may give the same face another number.
  void theStartingHoldStandsOnTheFaceItNames_data() {
    QTest::addColumn<QString>("shown");  // how the view's list differs from the part session's
    QTest::addColumn<int>("glyphs");
    QTest::newRow("numbered alike") << "alike" << 1;
    QTest::newRow("numbered otherwise") << "swapped" << 1;
    QTest::newRow("the face not shown") << "gone" << 0;
  }
  void theStartingHoldStandsOnTheFaceItNames() {
    QFETCH(QString, shown);
    QFETCH(int, glyphs);
    QTemporaryDir folder;
    MainWindow window;
    ThermalFaceOpenBox(window, folder, "block");
    if (QTest::currentTestFailed()) return;
    window.workspacesSide().workspaces->SwitchTo("Thermal");
    ThermalPanel* panel = window.study().thermalPanel.Get();
    bool exported = false;
    window.exporter().ExportHandPart([&exported](const QString&) { exported = true; });
    QTRY_VERIFY_WITH_TIMEOUT(exported && !panel->SubjectPath().isEmpty() && panel->Measured(), 60000);
    auto* first = KeskTest::WithHandId<QComboBox>(panel, "thermal.boundary-1.on");
    QVERIFY(first);
    QVERIFY2(first->currentText().startsWith("the -x side, Face "), qPrintable(first->currentText()));
    // The -x face and the top one trade numbers in the list the view draws from.
    QList<PartSubshape> faces = window.subshapes;
    int held = -1;
    int top = -1;
    for (int i = 0; i < faces.size(); ++i) {
      if (faces[i].kind != "face") continue;
      if (std::abs(faces[i].centreMm[0]) < 1e-6) held = i;
      if (std::abs(faces[i].centreMm[2] - 5) < 1e-6) top = i;
    }
    QVERIFY(held >= 0 && top >= 0);
    if (shown == "swapped") std::swap(faces[held].index, faces[top].index);
    const int heldFace = faces[held].index;
    // A part shown without the -x face, its number on the top one.
    if (shown == "gone") {
      faces[top].index = heldFace;
      faces.removeAt(held);
    }
    QList<StudyGlyph> drawn;
    for (const StudyGlyph& glyph : panel->Glyphs(faces))
      if (glyph.kind == 10) drawn << glyph;
    QCOMPARE(drawn.size(), glyphs);
    if (glyphs == 0) return;
    QCOMPARE(drawn.first().face, heldFace);
    QCOMPARE(drawn.first().centreMm[0], 0.0);
  }
};

KESK_GL_TEST(MainWindowThermalFaceTest)
#include "MainWindowThermalFaceTest.moc"
