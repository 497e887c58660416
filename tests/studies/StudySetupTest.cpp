#include "KeskTest.h"

#include "StudiesTestKit.h"
#include "common/Figures.h"
#include "common/Preferences.h"
#include "studies/StudyPanel.h"
#include "studies/StudySetup.h"
#include "studies/StudyStageBox.h"
#include "studies/StudyStepsView.h"

#include <QAction>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLayout>
#include <QVBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QtTest>

#include <algorithm>

namespace {

enum SetupPanelAt {
  SetupNoPart,
  SetupOneBody,
  SetupPressure,
  SetupForceNoValue,
  SetupForceAskew,
  SetupSolving,
  SetupForceSet,
  SetupPressureSet,
  SetupHeldAndForce
};

StudyPanel::PickedFace SetupFace(const QString& token, const std::array<double, 3>& normal) {
  StudyPanel::PickedFace face;
  face.token = token;
  face.name = QStringLiteral("Face%1").arg(token.right(1));
  face.geometry = QStringLiteral("Plane");
  face.size = 200.4;
  face.planar = true;
  face.normal = normal;
  face.index = token.right(1).toInt();
  return face;
}

bool SetupPanelTo(StudyPanel& panel, const QString& part, int at) {
  if (at == SetupNoPart) return true;
  panel.SetSubject(part, QString());
  panel.SetPickState(true, QString());
  QString reason;
  if (at == SetupPressure || at == SetupSolving) return panel.AddFaces("pressure", {SetupFace("face:f2", {0, 0, 1})}, reason);
  if (at == SetupForceNoValue) return panel.AddFaces("load", {SetupFace("face:f2", {0, 0, 1})}, reason);
  if (at == SetupForceSet)
    return panel.AddFaces("load", {SetupFace("face:f2", {0, 0, 1})}, reason) &&
           panel.SetForceValue(100, 0, false, reason);
  if (at == SetupHeldAndForce)
    return panel.AddFaces("restraint", {SetupFace("face:f1", {0, 0, -1})}, reason) &&
           panel.AddFaces("load", {SetupFace("face:f2", {0, 0, 1})}, reason) &&
           panel.SetForceValue(100, 0, false, reason);
  if (at == SetupPressureSet)
    return panel.AddFaces("pressure", {SetupFace("face:f2", {0, 0, 1})}, reason) && panel.SetPressureValue(2, reason);
  if (at == SetupForceAskew) {
    return panel.AddFaces("load", {SetupFace("face:f2", {0, 0, 1}), SetupFace("face:f6", {1, 0, 0})}, reason) &&
           panel.SetForceValue(100, 0, false, reason);
  }
  return true;
}

QPushButton* SetupButton(const QWidget& setup, const QString& id) {
  return StudiesKit::ByHand<QPushButton>(setup, id);
}

StudySetup::Snapshot SetupTwoBodies() {
  StudySetup::Snapshot snapshot;
  snapshot.bodies = {{"Solid1", "Oak"}, {"Solid2", QString()}};
  snapshot.currentBody = 1;
  snapshot.materialReady = false;
  snapshot.materialMissing = "Solid2 has no material";
  snapshot.materialNames = {"Steel S235 (EN 10025-2)", "Aluminium 6061", "Oak"};
  snapshot.materialIds = {"std:S235JR", "Al-6061", "Oak"};
  return snapshot;
}

// A study panel on a box part, inside a dock of the given size the way the window's
// study dock holds it: shown and measured. The panel is left null where that fails.
void SetupPanelInDock(QScrollArea& dock, const QString& part, const QSize& size, StudyPanel*& panel) {
  panel = nullptr;
  QVERIFY(StudiesKit::WriteBoxPart(part));
  dock.setWidgetResizable(true);
  dock.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  auto* shown = new StudyPanel(dock.viewport());
  dock.setWidget(shown);
  dock.resize(size);
  dock.show();
  QVERIFY(QTest::qWaitForWindowExposed(&dock));
  shown->SetSubject(part, QString());
  QTRY_VERIFY(shown->Measured());
  panel = shown;
}

// Lets the layouts the last change asked for run out, as the window's own turns would.
void SetupSettleLayouts() {
  for (int turn = 0; turn < 3; ++turn) {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
  }
}

}  // namespace

// The setup summary under the steps list: what the panel gathers into it, and how it
// shows a snapshot, filters its material choosers and names the stage.
class StudySetupTest : public QObject {
  Q_OBJECT

 private slots:
  void theSummaryOfAPanel_data() {
    QTest::addColumn<int>("at");
    QTest::addColumn<QStringList>("said");
    QTest::addColumn<QStringList>("addTips");  // Fixed Support, Force, Pressure; "" for enabled
    const QString add = "Add the faces picked in the view";
    const QString faceMissing = "needs input: Face";
    // Before a load has a face, the pressure is the other way to push, not an input the
    // study lacks beside a force to come.
    const QString pressureInstead =
        "Pressure\tinstead of a force: The study pushes with a force or with a pressure: faces added here push with a "
        "pressure in place of a force";
    QTest::newRow("no part") << int(SetupNoPart)
                             << QStringList{"Material\tneeds input: No part open", "Fixed Support\t" + faceMissing,
                                            "Force\t" + faceMissing, pressureInstead}
                             << QStringList{"", "", ""};
    QTest::newRow("one body, no material")
        << int(SetupOneBody)
        << QStringList{"Body\tplate\tnot set", "Material\tneeds input: Material", "Fixed Support\t" + faceMissing,
                       "Force\t" + faceMissing, pressureInstead}
        << QStringList{add, add, add};
    QTest::newRow("a pressure face") << int(SetupPressure)
                                     << QStringList{"Body\tplate\tnot set", "Material\tneeds input: Material",
                                                    "Fixed Support\t" + faceMissing,
                                                    "Force\tnot used: The study has a pressure",
                                                    "Pressure\tneeds input: Value"}
                                     << QStringList{add, "The study has a pressure", add};
    QTest::newRow("a force face without a value")
        << int(SetupForceNoValue)
        << QStringList{"Body\tplate\tnot set", "Material\tneeds input: Material", "Fixed Support\t" + faceMissing,
                       "Force\tneeds input: Value", "Pressure\tnot used: The study has a force"}
        << QStringList{add, add, "The study has a force"};
    QTest::newRow("a force along two normals")
        << int(SetupForceAskew)
        << QStringList{"Body\tplate\tnot set", "Material\tneeds input: Material", "Fixed Support\t" + faceMissing,
                       "Force\tneeds input: The faces are not parallel. Choose an axis.",
                       "Pressure\tnot used: The study has a force"}
        << QStringList{add, add, "The study has a force"};
    // A study needs one load: once one kind has a face, the other asks for nothing.
    QTest::newRow("a force set") << int(SetupForceSet)
                                 << QStringList{"Body\tplate\tnot set", "Material\tneeds input: Material",
                                                "Fixed Support\t" + faceMissing, "Force\tready",
                                                "Pressure\tnot used: The study has a force"}
                                 << QStringList{add, add, "The study has a force"};
    QTest::newRow("a pressure set") << int(SetupPressureSet)
                                    << QStringList{"Body\tplate\tnot set", "Material\tneeds input: Material",
                                                   "Fixed Support\t" + faceMissing,
                                                   "Force\tnot used: The study has a pressure", "Pressure\tready"}
                                    << QStringList{add, "The study has a pressure", add};
    QTest::newRow("a solve running") << int(SetupSolving)
                                     << QStringList{"Body\tplate\tnot set", "Material\tneeds input: Material",
                                                    "Fixed Support\t" + faceMissing,
                                                    "Force\tnot used: The study has a pressure",
                                                    "Pressure\tneeds input: Value"}
                                     << QStringList{"A study is running", "The study has a pressure",
                                                    "A study is running"};
  }

  // With nothing picked, a group that holds its faces is not told to pick one first.
  // What the pick lacks is said once under the buttons, beside the group last given
  // faces (else the first), and stays the tooltip of every button it greys.
  void withNothingPickedAGroupWithFacesAsksForNone_data() {
    QTest::addColumn<int>("at");
    QTest::addColumn<QStringList>("addTips");  // Fixed Support, Force, Pressure
    QTest::addColumn<QStringList>("lines");    // under each group's button
    const QString first = "Select a face first.";
    const QString another = "Select a face in the view to add another.";
    QTest::newRow("no faces yet") << int(SetupOneBody) << QStringList{first, first, first} << QStringList{first, "", ""};
    QTest::newRow("a force set") << int(SetupForceSet) << QStringList{first, another, "The study has a force"}
                                 << QStringList{first, another, "The study has a force"};
    QTest::newRow("a pressure face") << int(SetupPressure) << QStringList{first, "The study has a pressure", another}
                                     << QStringList{first, "The study has a pressure", another};
    QTest::newRow("held, then loaded") << int(SetupHeldAndForce)
                                       << QStringList{another, another, "The study has a force"}
                                       << QStringList{"", another, "The study has a force"};
  }
  void withNothingPickedAGroupWithFacesAsksForNone() {
    QFETCH(int, at);
    QFETCH(QStringList, addTips);
    QFETCH(QStringList, lines);
    QTemporaryDir folder;
    const QString part = folder.filePath("plate.step");
    QVERIFY(StudiesKit::WriteBoxPart(part));
    StudyPanel panel;
    QVERIFY(SetupPanelTo(panel, part, at));
    panel.SetPickState(false, "Select a face first.");
    const char* const words[3] = {"fixed", "force", "pressure"};
    for (int role = 0; role < 3; ++role) {
      QPushButton* adds = SetupButton(*panel.Setup(), QStringLiteral("study.%1.add").arg(words[role]));
      QVERIFY(adds);
      QCOMPARE(adds->toolTip(), addTips[role]);
      // The line is the label that follows the button in its group.
      const QVBoxLayout* group = qobject_cast<QVBoxLayout*>(adds->parentWidget()->layout());
      QVERIFY(group);
      const int at = group->indexOf(adds);
      const auto* line = at >= 0 && at + 1 < group->count() ? qobject_cast<QLabel*>(group->itemAt(at + 1)->widget()) : nullptr;
      QVERIFY(line);
      QCOMPARE(line->text(), lines[role]);
    }
  }

  // A side chosen for the force lists its face as a face taken for it is listed, with its
  // remove button; taken off, the force stands on no face. (The box's faces here go by
  // the engine's names for them.)
  void aSidesFaceIsARowLikeAPickedOne() {
    QTemporaryDir folder;
    const QString part = folder.filePath("plate.step");
    QVERIFY(StudiesKit::WriteBoxPart(part));
    StudyPanel panel;
    panel.SetSubject(part, QString());
    QTRY_VERIFY_WITH_TIMEOUT(panel.Measured(), 60000);
    panel.SetPickState(true, QString());
    QString why;
    QVERIFY2(panel.SetControl("StudyLoadFace", "the -x side", why), qPrintable(why));
    QVERIFY2(panel.SetForceValue(500, 0, false, why), qPrintable(why));
    QCOMPARE(panel.PlanNow().loadCases.value(0).forceN, (StudyVector{500, 0, 0}));
    QPushButton* remove = SetupButton(*panel.Setup(), "study.force.remove-1");
    QVERIFY(remove);
    const QString face = remove->toolTip().mid(QString("Remove ").size());
    QVERIFY2(face.startsWith("face:"), qPrintable(face));
    remove->click();
    QCOMPARE(panel.PlanNow().loadCases.value(0).forceN, (StudyVector{0, 0, 0}));
    QVERIFY(!SetupButton(*panel.Setup(), "study.force.remove-1"));
    QVERIFY(panel.Glyphs().isEmpty());
  }

  void theSummaryOfAPanel() {
    QFETCH(int, at);
    QFETCH(QStringList, said);
    QFETCH(QStringList, addTips);
    QTemporaryDir folder;
    const QString part = folder.filePath("plate.step");
    QVERIFY(StudiesKit::WriteBoxPart(part));
    StudyPanel panel;
    QVERIFY(SetupPanelTo(panel, part, at));
    if (at == SetupSolving) {
      StudyPanel::Settlement running;
      running.outcome = StudyPanel::Running;
      panel.Settle(running);
      panel.SetPickState(false, "Pick a face");
      panel.SetPickState(true, QString());
    }
    QCOMPARE(panel.SetupSaid(), said);
    StudySetup* setup = panel.Setup();
    QVERIFY(setup);
    const char* const words[3] = {"fixed", "force", "pressure"};
    for (int role = 0; role < 3; ++role) {
      QPushButton* adds = SetupButton(*setup, QStringLiteral("study.%1.add").arg(words[role]));
      QVERIFY(adds);
      QCOMPARE(adds->toolTip(), addTips[role]);
      QCOMPARE(adds->isEnabled(), addTips[role] == "Add the faces picked in the view");
    }
    auto* material = setup->findChild<QLabel*>("study-setup-material-state");
    QCOMPARE(material->text(), QString("Needs input"));
    QCOMPARE(material->toolTip(), at == SetupNoPart ? QString("No part open") : QString("Material"));
    if (at != SetupNoPart) {
      // One body: named after the part, its chooser showing the placeholder.
      auto* chooser = StudiesKit::ByHand<QComboBox>(*setup, "study.body-1.material");
      QVERIFY(chooser);
      QCOMPARE(chooser->currentIndex(), -1);
      QCOMPARE(SetupButton(*setup, "study.body-1")->text(), QString("plate"));
    }
    if (at == SetupOneBody) {
      QCOMPARE(setup->findChild<QLabel*>("study-setup-force-state")->text(), QString("Needs input"));
      QCOMPARE(setup->findChild<QLabel*>("study-setup-pressure-state")->text(), QString("Instead of a force"));
    }
    if (at == SetupForceSet) {
      auto* pressure = setup->findChild<QLabel*>("study-setup-pressure-state");
      QCOMPARE(pressure->text(), QString("Not used"));
      QCOMPARE(pressure->toolTip(), QString("The study has a force"));
    }
    if (at == SetupPressure || at == SetupSolving || at == SetupPressureSet) {
      // The force group says under its button why it cannot take faces.
      QStringList notes;
      for (QLabel* label : setup->findChild<QWidget*>("study-setup-force")->findChildren<QLabel*>())
        if (label->wordWrap()) notes << label->text();
      QCOMPARE(notes, QStringList{"The study has a pressure"});
    }
    auto* direction = StudiesKit::ByHand<QComboBox>(*setup, "study.force-direction");
    QCOMPARE(direction->itemData(0, Qt::ToolTipRole).toString(),
             at == SetupForceAskew ? QString("The faces are not parallel. Choose an axis.") : QString());
  }

  // A support and a load set on the form's own choosers (More Settings, the Analysis
  // menu's rows) make their roles ready as faces added from the view do.
  void theChoosersMakeTheRolesReady() {
    QTemporaryDir folder;
    const QString part = folder.filePath("plate.step");
    QVERIFY(StudiesKit::WriteBoxPart(part));
    StudyPanel panel;
    panel.SetSubject(part, QString());
    QTRY_VERIFY(panel.Measured());
    QString reason;
    QVERIFY2(panel.SetControl("StudyRestraintFace", "the -z side", reason), qPrintable(reason));
    QCOMPARE(panel.SetupSaid().at(2), QString("Fixed Support\tready"));
    QVERIFY2(panel.SetControl("StudyLoadFace", "the +z side", reason), qPrintable(reason));
    QCOMPARE(panel.SetupSaid().mid(3), (QStringList{"Force\tready", "Pressure\tnot used: The study has a force"}));
    QVERIFY2(panel.SetControl("StudyLoadKind", "a pressure", reason), qPrintable(reason));
    QCOMPARE(panel.SetupSaid().mid(3),
             (QStringList{"Force\tnot used: The study has a pressure", "Pressure\tready"}));
  }

  // A face row's area follows the unit system, as every figure the window shows.
  void faceRowAreaFollowsTheUnits() {
    QTemporaryDir folder;
    const QString part = folder.filePath("plate.step");
    QVERIFY(StudiesKit::WriteBoxPart(part));
    Figures::Now().system = Figures::System::Inches;
    StudyPanel panel;
    panel.SetSubject(part, QString());
    panel.SetPickState(true, QString());
    QString reason;
    const bool added = panel.AddFaces("restraint", {SetupFace("face:f3", {0, -1, 0})}, reason);
    QPushButton* first = SetupButton(*panel.Setup(), "study.fixed.remove-1");
    const QString tip = first ? first->toolTip() : QString();
    Figures::Now() = Figures::Setting();
    QVERIFY2(added, qPrintable(reason));
    QCOMPARE(tip, QString("Remove Face3, Plane, 0.3106 in\u00B2"));
  }

  // The face rows of a group, with their remove buttons, and the requests they send.
  void faceRowsAndTheirRequests() {
    QTemporaryDir folder;
    const QString part = folder.filePath("plate.step");
    QVERIFY(StudiesKit::WriteBoxPart(part));
    StudyPanel panel;
    panel.SetSubject(part, QString());
    panel.SetPickState(true, QString());
    QString reason;
    QVERIFY(panel.AddFaces("restraint", {SetupFace("face:f1", {0, 0, -1}), SetupFace("face:f3", {0, -1, 0})}, reason));
    StudySetup* setup = panel.Setup();
    QPushButton* second = SetupButton(*setup, "study.fixed.remove-2");
    QVERIFY(second);
    QCOMPARE(second->toolTip(), QString("Remove Face3, Plane, 200.4 mm\u00B2"));
    QSignalSpy wanted(&panel, &StudyPanel::FacesWanted);
    SetupButton(*setup, "study.pressure.add")->click();
    QCOMPARE(wanted.count(), 1);
    QCOMPARE(wanted.first().first().toString(), QString("pressure"));
    second->click();
    QCOMPARE(panel.FacesOf("restraint").size(), 1);
    QCOMPARE(panel.FacesOf("restraint").first().token, QString("face:f1"));
    QTRY_VERIFY(!SetupButton(*setup, "study.fixed.remove-2"));
    QCOMPARE(panel.SetupSaid().at(2), QString("Fixed Support\tready"));
  }

  void theSameSnapshotRebuildsNothing() {
    StudySetup setup;
    const StudySetup::Snapshot snapshot = SetupTwoBodies();
    setup.Show(snapshot);
    QPushButton* first = SetupButton(setup, "study.body-1");
    const QStringList said = setup.Said();
    QCOMPARE(said.mid(0, 3), (QStringList{"Body\tSolid1\tOak", "Body\tSolid2\tnot set",
                                          "Material\tneeds input: Solid2 has no material"}));
    setup.Show(snapshot);
    QCOMPARE(SetupButton(setup, "study.body-1"), first);
    QCOMPARE(setup.Said(), said);
    // Only the body chosen among two is marked.
    QVERIFY(!first->styleSheet().contains("#2a3a4f"));
    QVERIFY(SetupButton(setup, "study.body-2")->styleSheet().contains("background: #2a3a4f;"));
    QSignalSpy chosen(&setup, &StudySetup::BodyChosen);
    first->click();
    QCOMPARE(chosen.count(), 1);
    QCOMPARE(chosen.first().first().toInt(), 0);
  }

  // A list of bodies begun in the view's sight shows every body's row once rebuilt: with a
  // line above it grown, the second body's row stood under the view's foot, out of sight
  // while that body was the one lit, and came back only once the panel changed again.
  // With three bodies the list is shown whole too.
  void everyBodysRowShows_data() {
    QTest::addColumn<int>("bodies");
    QTest::newRow("two solids") << 2;
    QTest::newRow("three solids") << 3;
  }
  void everyBodysRowShows() {
    QFETCH(int, bodies);
    StudySetup::Snapshot snapshot = SetupTwoBodies();
    if (bodies == 3) snapshot.bodies.append({"Solid3", QString()});
    QScrollArea area;
    area.setWidgetResizable(true);
    auto* setup = new StudySetup(area.viewport());
    area.setWidget(setup);
    area.resize(320, 600);
    setup->Show(snapshot);
    area.show();
    QVERIFY(QTest::qWaitForWindowExposed(&area));
    SetupSettleLayouts();
    const auto row = [setup](int n) { return SetupButton(*setup, QStringLiteral("study.body-%1").arg(n))->parentWidget(); };
    const auto whole = [&area](QWidget* line) {
      const int top = line->mapTo(area.viewport(), QPoint(0, 0)).y();
      return top >= 0 && top + line->height() <= area.viewport()->height();
    };
    // The view ends a little under the first row's foot, as a taller line above it left it.
    const int firstFoot = row(1)->mapTo(setup, QPoint(0, row(1)->height())).y();
    area.resize(320, firstFoot + 4 + (bodies - 2) * row(1)->height());
    area.verticalScrollBar()->setValue(0);
    SetupSettleLayouts();
    QVERIFY(whole(row(1)));
    QVERIFY(!whole(row(bodies)));
    // Solid2 is given its material: the summary is rebuilt.
    snapshot.bodies[1].material = QStringLiteral("Oak");
    setup->Show(snapshot);
    for (int n = 1; n <= bodies; ++n) QTRY_VERIFY2(whole(row(n)), qPrintable(QString("Solid%1's row").arg(n)));
  }

  // Typing in the filter keeps the entries whose names hold the text in any case, and
  // every chooser its own material whatever it reads.
  void theMaterialFilter() {
    StudySetup setup;
    setup.Show(SetupTwoBodies());
    auto* filter = StudiesKit::ByHand<QLineEdit>(setup, "study.material-filter");
    QVERIFY(filter);
    filter->setText("sTEEL");
    const auto items = [&setup](int body) {
      QStringList texts;
      auto* chooser = StudiesKit::ByHand<QComboBox>(setup, QStringLiteral("study.body-%1.material").arg(body));
      for (int i = 0; i < chooser->count(); ++i) texts << chooser->itemText(i);
      return QStringList{chooser->currentText()} + texts;
    };
    QCOMPARE(items(1), (QStringList{"Oak", "Steel S235 (EN 10025-2)", "Oak"}));
    QCOMPARE(items(2), (QStringList{"", "Steel S235 (EN 10025-2)"}));
    QSignalSpy chosen(&setup, &StudySetup::MaterialChosen);
    auto* second = StudiesKit::ByHand<QComboBox>(setup, "study.body-2.material");
    second->activated(0);
    QCOMPARE(chosen.count(), 1);
    QCOMPARE(chosen.first().at(0).toInt(), 1);
    QCOMPARE(chosen.first().at(1).toString(), QString("std:S235JR"));
    StudySetup::Snapshot unread = SetupTwoBodies();
    unread.materialNames.clear();
    unread.materialIds.clear();
    setup.Show(unread);
    QCOMPARE(StudiesKit::ByHand<QComboBox>(setup, "study.body-1.material")->toolTip(),
             QString("The material library has not been read"));
  }

  // A body's card the library does not list as it is named still reads in its row: as
  // the grade it is written from, or by its name with why; a filter keeps it.
  void aBodysCardNotListedStillReads_data() {
    QTest::addColumn<QString>("card");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("shown");
    QTest::newRow("its grade offered") << "S235JR" << "" << "Steel S235 (EN 10025-2)";
    QTest::newRow("its grade offered, filtered out") << "S235JR" << "oak" << "Steel S235 (EN 10025-2)";
    QTest::newRow("not in the library")
        << "S275JR" << "" << "Steel S275JR (EN 10025-2) (not in the materials library)";
  }
  void aBodysCardNotListedStillReads() {
    QFETCH(QString, card);
    QFETCH(QString, filter);
    QFETCH(QString, shown);
    StudySetup setup;
    StudiesKit::ByHand<QLineEdit>(setup, "study.material-filter")->setText(filter);
    StudySetup::Snapshot snapshot = SetupTwoBodies();
    snapshot.bodies[1].material = card;
    setup.Show(snapshot);
    auto* chooser = StudiesKit::ByHand<QComboBox>(setup, "study.body-2.material");
    QVERIFY(chooser);
    QCOMPARE(chooser->currentText(), shown);
  }

  // Figures typed in place of a card are the part's material: the set-up's chooser shows
  // them by their name (or as Custom), and choosing them again assigns no card.
  void typedFiguresStandInTheChooser_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("shown");
    QTest::newRow("named") << "Steel" << "Steel";
    QTest::newRow("unnamed") << "" << "Custom";
  }
  void typedFiguresStandInTheChooser() {
    QFETCH(QString, name);
    QFETCH(QString, shown);
    QTemporaryDir folder;
    const QString part = folder.filePath("plate.step");
    QVERIFY(StudiesKit::WriteBoxPart(part));
    StudyPanel panel;
    QVERIFY(SetupPanelTo(panel, part, SetupOneBody));
    QString reason;
    QVERIFY2(panel.SetControl("StudyMaterialChoice", "Custom", reason), qPrintable(reason));
    QVERIFY2(panel.SetControl("StudyMaterialName", name, reason), qPrintable(reason));
    QVERIFY2(panel.SetControl("StudyYoungs", "210000", reason), qPrintable(reason));
    auto* chooser = StudiesKit::ByHand<QComboBox>(*panel.Setup(), "study.body-1.material");
    QVERIFY(chooser);
    QCOMPARE(chooser->currentText(), shown);
    QCOMPARE(chooser->itemText(0), shown);
    QCOMPARE(panel.Setup()->findChild<QLabel*>("study-setup-material-state")->text(), QString("Ready"));
    QSignalSpy assigned(&panel, &StudyPanel::MaterialAssigned);
    chooser->activated(0);
    QCOMPARE(assigned.count(), 0);
    QCOMPARE(chooser->currentText(), shown);
  }

  // Showing a snapshot never speaks for a person; a person's change of an input does.
  void theInputsSpeakForAPersonOnly() {
    StudySetup setup;
    QSignalSpy force(&setup, &StudySetup::ForceEdited);
    QSignalSpy pressure(&setup, &StudySetup::PressureEdited);
    StudySetup::Snapshot snapshot;
    snapshot.forceValue = 250;
    snapshot.forceDirection = 6;
    snapshot.forceReversed = true;
    snapshot.pressureValue = 1.5;
    setup.Show(snapshot);
    QCOMPARE(force.count(), 0);
    QCOMPARE(pressure.count(), 0);
    auto* value = StudiesKit::ByHand<QDoubleSpinBox>(setup, "study.force-value");
    QCOMPARE(value->value(), 250.0);
    QCOMPARE(StudiesKit::ByHand<QComboBox>(setup, "study.force-direction")->currentText(), QString("-Z"));
    value->setValue(300);
    QCOMPARE(force.count(), 1);
    QCOMPARE(force.first(), (QList<QVariant>{300.0, 6, true}));
    StudiesKit::ByHand<QDoubleSpinBox>(setup, "study.pressure-value")->setValue(2);
    QCOMPARE(pressure.first().first().toDouble(), 2.0);
  }

  // A figure typed into the force or pressure box and entered is a step of the set-up:
  // Ctrl+Z, the focus still in the box, is the window's Undo. Typing not yet entered is
  // the box's own to take back, and the window's Undo is not run for it.
  void ctrlZInABoxIsTheWindowsUndoOnceEntered_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");
    QTest::newRow("force") << "study.force-value" << "2000";
    QTest::newRow("pressure") << "study.pressure-value" << "3";
  }
  void ctrlZInABoxIsTheWindowsUndoOnceEntered() {
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QWidget host;
    auto* undo = new QAction(&host);
    undo->setShortcut(QKeySequence::Undo);
    host.addAction(undo);
    QSignalSpy undone(undo, &QAction::triggered);
    auto* setup = new StudySetup(&host);
    (new QVBoxLayout(&host))->addWidget(setup);
    StudySetup::Snapshot snapshot;
    snapshot.forceValue = 1000;
    snapshot.pressureValue = 1;
    setup->Show(snapshot);
    host.show();
    QVERIFY(QTest::qWaitForWindowActive(&host));
    auto* value = StudiesKit::ByHand<QDoubleSpinBox>(*setup, box);
    value->setFocus();
    QTRY_VERIFY(value->hasFocus());
    value->selectAll();
    QTest::keyClicks(value, typed);
    const QString shownTyped = value->text();
    QTest::keyClick(value, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(undone.count(), 0);
    QVERIFY(value->text() != shownTyped);
    value->selectAll();
    QTest::keyClicks(value, typed);
    QTest::keyClick(value, Qt::Key_Return);
    QCOMPARE(value->value(), typed.toDouble());
    QTest::keyClick(value, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(undone.count(), 1);
  }

  // A face taken for one role fills the room its empty list kept: the add buttons of the
  // groups below stay where they stood, so the next click lands on the button aimed at.
  void aFaceTakenMovesNoButtonBelow_data() {
    QTest::addColumn<QString>("role");
    QTest::addColumn<QString>("below");
    QTest::newRow("a support, the force's button") << "restraint" << "study.force.add";
    QTest::newRow("a support, the pressure's button") << "restraint" << "study.pressure.add";
    QTest::newRow("a force, the pressure's button") << "load" << "study.pressure.add";
  }
  void aFaceTakenMovesNoButtonBelow() {
    QFETCH(QString, role);
    QFETCH(QString, below);
    QTemporaryDir folder;
    QScrollArea dock;
    StudyPanel* panel = nullptr;
    SetupPanelInDock(dock, folder.filePath("plate.step"), QSize(340, 1000), panel);
    QVERIFY(panel);
    panel->SetPickState(true, QString());
    QTRY_VERIFY(panel->Setup()->isVisible());
    SetupSettleLayouts();
    const auto placed = [panel, &below] {
      QWidget* button = StudiesKit::ByHand<QPushButton>(*panel->Setup(), below);
      return button && button->isVisible() ? button->mapTo(panel->Setup(), QPoint(0, 0)).y() : -1;
    };
    const int before = placed();
    QVERIFY(before > 0);
    QString reason;
    QVERIFY2(panel->AddFaces(role, {SetupFace("face:f2", {0, 0, 1})}, reason), qPrintable(reason));
    SetupSettleLayouts();
    QCOMPARE(placed(), before);
    // The face is listed where the empty list's line stood.
    const char* group = role == "restraint" ? "study-setup-fixed" : "study-setup-force";
    QVERIFY(!panel->Setup()->findChild<QWidget*>(group)->findChild<QWidget*>("study-setup-no-faces"));
  }

  // A panel in a short dock, scrolled to its top: once faces are taken for a load, the
  // inputs the person sets next stand in view from top to bottom, through every scroll
  // area round them.
  void theLoadsInputsComeIntoView_data() {
    QTest::addColumn<QString>("role");
    QTest::addColumn<QStringList>("inputs");
    QTest::newRow("a force") << "load"
                             << QStringList{"study.force-value", "study.force-direction", "study.force-reverse"};
    QTest::newRow("a pressure") << "pressure" << QStringList{"study.pressure-value"};
  }
  void theLoadsInputsComeIntoView() {
    QFETCH(QString, role);
    QFETCH(QStringList, inputs);
    QTemporaryDir folder;
    QScrollArea dock;
    StudyPanel* panel = nullptr;
    SetupPanelInDock(dock, folder.filePath("plate.step"), QSize(340, 380), panel);
    QVERIFY(panel);
    panel->SetPickState(true, QString());
    QString reason;
    QVERIFY(panel->AddFaces("restraint", {SetupFace("face:f1", {0, 0, -1})}, reason));
    const auto shownWhole = [panel](const QString& id) {
      QWidget* input = StudiesKit::ByHand<QWidget>(*panel, id);
      if (!input || !input->isVisible()) return false;
      for (QWidget* up = input->parentWidget(); up; up = up->parentWidget()) {
        auto* around = qobject_cast<QScrollArea*>(up);
        if (!around) continue;
        const int top = input->mapTo(around->viewport(), QPoint(0, 0)).y();
        if (top < 0 || top + input->height() > around->viewport()->height()) return false;
      }
      return true;
    };
    const auto toTheTop = [panel, &dock] {
      for (QScrollArea* each : panel->findChildren<QScrollArea*>()) each->verticalScrollBar()->setValue(0);
      dock.verticalScrollBar()->setValue(0);
    };
    QTRY_VERIFY(panel->Setup()->isVisible());
    toTheTop();
    QTRY_VERIFY(!shownWhole(inputs.last()));
    QVERIFY(panel->AddFaces(role, {SetupFace("face:f2", {0, 0, 1})}, reason));
    for (const QString& id : inputs) QTRY_VERIFY2(shownWhole(id), qPrintable(id));
  }

  // A load's figure typed and entered rebuilds the summary round it: the box keeps the
  // keyboard and stays whole in the view, where it was unless the rows under it changed
  // height (the pressure's box stands at the end of the panel, over its bottom bar).
  void aFigureEnteredKeepsItsBoxInView_data() {
    QTest::addColumn<QString>("role");
    QTest::addColumn<QString>("input");
    QTest::addColumn<double>("typed");
    QTest::addColumn<bool>("samePlace");
    QTest::newRow("a force") << "load" << "study.force-value" << 1000.0 << true;
    QTest::newRow("a pressure") << "pressure" << "study.pressure-value" << 2.5 << false;
  }
  void aFigureEnteredKeepsItsBoxInView() {
    QFETCH(QString, role);
    QFETCH(QString, input);
    QFETCH(double, typed);
    QFETCH(bool, samePlace);
    QTemporaryDir folder;
    QScrollArea dock;
    StudyPanel* panel = nullptr;
    SetupPanelInDock(dock, folder.filePath("plate.step"), QSize(340, 420), panel);
    QVERIFY(panel);
    panel->SetPickState(true, QString());
    QString reason;
    QVERIFY(panel->AddFaces("restraint", {SetupFace("face:f1", {0, 0, -1})}, reason));
    QVERIFY(panel->AddFaces(role, {SetupFace("face:f2", {0, 0, 1})}, reason));
    SetupSettleLayouts();
    auto* box = StudiesKit::ByHand<QDoubleSpinBox>(*panel, input);
    QVERIFY(box);
    QTRY_VERIFY(box->isVisible());
    auto* area = panel->findChild<QScrollArea*>("StudySetupArea");
    QVERIFY(area);
    area->ensureWidgetVisible(box);
    SetupSettleLayouts();
    QVERIFY(area->verticalScrollBar()->value() > 0);
    const int at = box->mapTo(area->viewport(), QPoint(0, 0)).y();
    box->setFocus(Qt::OtherFocusReason);
    QTRY_VERIFY(box->hasFocus());
    box->selectAll();
    QTest::keyClicks(box, QLocale().toString(typed));
    QTest::keyClick(box, Qt::Key_Return);
    SetupSettleLayouts();
    box = StudiesKit::ByHand<QDoubleSpinBox>(*panel, input);
    QVERIFY(box);
    QCOMPARE(box->value(), typed);
    QTRY_VERIFY(box->hasFocus());
    const auto top = [box, area] { return box->mapTo(area->viewport(), QPoint(0, 0)).y(); };
    QTRY_VERIFY2(top() >= 0 && top() + box->height() <= area->viewport()->height(),
                 qPrintable(QStringLiteral("%1..%2 in %3").arg(top()).arg(top() + box->height()).arg(area->viewport()->height())));
    if (samePlace) QCOMPARE(top(), at);
  }

  // Add Selected Faces under the Fixed Support rebuilds the summary round the button
  // pressed: the panel stays scrolled where it was, and the face takes the room its empty
  // list kept, so the button stands where it was clicked and the next click lands where
  // it is aimed.
  void anAddedSupportFaceKeepsTheButtonInPlace_data() {
    QTest::addColumn<int>("dockHeight");
    QTest::newRow("a laptop's dock") << 300;
    QTest::newRow("a desktop's dock") << 380;
  }
  void anAddedSupportFaceKeepsTheButtonInPlace() {
    QFETCH(int, dockHeight);
    QTemporaryDir folder;
    QScrollArea dock;
    StudyPanel* panel = nullptr;
    SetupPanelInDock(dock, folder.filePath("plate.step"), QSize(340, dockHeight), panel);
    QVERIFY(panel);
    panel->SetPickState(true, QString());
    QTRY_VERIFY(panel->Setup()->isVisible());
    connect(panel, &StudyPanel::FacesWanted, panel, [panel](const QString& role) {
      QString why;
      QVERIFY2(panel->AddFaces(role, {SetupFace("face:f1", {0, 0, -1})}, why), qPrintable(why));
    });
    SetupSettleLayouts();
    auto* add = StudiesKit::ByHand<QPushButton>(*panel, "study.fixed.add");
    QVERIFY(add && add->isEnabled());
    auto* area = panel->findChild<QScrollArea*>("StudySetupArea");
    QVERIFY(area);
    area->ensureWidgetVisible(add);
    SetupSettleLayouts();
    QVERIFY2(area->verticalScrollBar()->value() > 0, "the set-up is not scrolled");
    const auto at = [panel, &dock] {
      const QWidget* button = StudiesKit::ByHand<QWidget>(*panel, "study.fixed.add");
      return button ? button->mapTo(dock.viewport(), QPoint(0, 0)).y() : -1;
    };
    const int before = at();
    const int scrolled = area->verticalScrollBar()->value();
    const int outer = dock.verticalScrollBar()->value();
    dock.activateWindow();
    QTest::mouseClick(add, Qt::LeftButton, {}, add->rect().center());
    QTRY_VERIFY(StudiesKit::ByHand<QPushButton>(*panel, "study.fixed.remove-1"));
    SetupSettleLayouts();
    QCOMPARE(area->verticalScrollBar()->value(), scrolled);
    QCOMPARE(dock.verticalScrollBar()->value(), outer);
    QCOMPARE(at(), before);
  }

  // Picking a face, or putting it out, moves no row of the panel: the next click lands
  // on the control that was under the pointer, in a dock that shows the whole panel and
  // in one short enough to scroll it.
  void aPickMovesNoRow_data() {
    QTest::addColumn<int>("dockHeight");
    QTest::newRow("the whole panel shown") << 1000;
    QTest::newRow("a dock that scrolls") << 420;
  }
  void aPickMovesNoRow() {
    QFETCH(int, dockHeight);
    QTemporaryDir folder;
    QScrollArea dock;
    StudyPanel* panel = nullptr;
    SetupPanelInDock(dock, folder.filePath("plate.step"), QSize(300, dockHeight), panel);
    QVERIFY(panel);
    panel->SetPickState(false, "Select a face first.");
    QTRY_VERIFY(panel->Setup()->isVisible());
    const QStringList ids{"study.tree", "study.body-1.material", "study.fixed.add", "study.force.add",
                          "study.force-value", "study.pressure.add"};
    const auto places = [panel, &dock, &ids] {
      QStringList at;
      for (const QString& id : ids) {
        QWidget* row = StudiesKit::ByHand<QWidget>(*panel, id);
        at << (row ? QStringLiteral("%1 %2").arg(id).arg(row->mapTo(dock.viewport(), QPoint(0, 0)).y()) : id);
      }
      return at;
    };
    SetupSettleLayouts();
    const QStringList before = places();
    for (const bool ready : {true, false}) {
      panel->SetPickState(ready, ready ? QString() : QStringLiteral("Select a face first."));
      QTRY_COMPARE(StudiesKit::ByHand<QPushButton>(*panel->Setup(), "study.fixed.add")->isEnabled(), ready);
      SetupSettleLayouts();
      QCOMPARE(places(), before);
    }
  }

  // However tall the dock, the setup's view above the Solve bar ends where a row ends:
  // each row is shown whole or is out of sight, to be scrolled to, never cut. A section's
  // own rows are rows of their own, so a tall section shows its first rows.
  void theSetupRowsAreNeverCut_data() {
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::newRow("a laptop's dock") << 300 << 460;
    QTest::newRow("a desktop's dock") << 460 << 640;
  }
  void theSetupRowsAreNeverCut() {
    QFETCH(int, from);
    QFETCH(int, to);
    QTemporaryDir folder;
    QScrollArea dock;
    StudyPanel* panel = nullptr;
    SetupPanelInDock(dock, folder.filePath("plate.step"), QSize(300, from), panel);
    QVERIFY(panel);
    panel->SetPickState(false, "Select a face first.");
    QTRY_VERIFY(panel->Setup()->isVisible());
    auto* area = panel->findChild<QScrollArea*>("StudySetupArea");
    QVERIFY(area);
    for (int height = from; height <= to; height += 8) {
      dock.resize(300, height);
      SetupSettleLayouts();
      const int room = area->viewport()->height();
      QList<const QWidget*> rows;
      const QLayout* column = panel->Setup()->layout();
      for (int i = 0; i < column->count(); ++i) {
        const QWidget* row = column->itemAt(i)->widget();
        const QLayout* section = row && row->objectName().startsWith("study-setup-") ? row->layout() : nullptr;
        for (int k = 0; section && k < section->count(); ++k) rows.append(section->itemAt(k)->widget());
        if (!section) rows.append(row);
      }
      for (qsizetype i = 0; i < rows.size(); ++i) {
        const QWidget* row = rows[i];
        if (!row || row->isHidden() || row->height() > room) continue;
        const int top = row->mapTo(area->viewport(), QPoint(0, 0)).y();
        const int bottom = top + row->height();
        const bool whole = top >= 0 && bottom <= room;
        const bool away = bottom <= 0 || top >= room;
        QVERIFY2(whole || away, qPrintable(QStringLiteral("dock %1: row %2 at %3..%4 in %5")
                                               .arg(height)
                                               .arg(i)
                                               .arg(top)
                                               .arg(bottom)
                                               .arg(room)));
      }
    }
  }

  // With More Settings shown a section's heading stands only with rows under it: the
  // view never ends under a heading whose first row waits below, whatever the dock's
  // height and wherever it is scrolled to.
  void aHeadingNeverEndsTheView() {
    QTemporaryDir folder;
    QScrollArea dock;
    StudyPanel* panel = nullptr;
    SetupPanelInDock(dock, folder.filePath("plate.step"), QSize(300, 300), panel);
    QVERIFY(panel);
    panel->ShowMoreSettings(true);
    auto* area = panel->findChild<QScrollArea*>("StudySetupArea");
    QVERIFY(area);
    const QWidget* meshSize = panel->findChild<QWidget*>("StudyMeshSize");
    QVERIFY(meshSize && meshSize->parentWidget() && meshSize->parentWidget()->layout());
    const QLayout* form = meshSize->parentWidget()->layout();
    const QStringList headings{"Part",    "Restraint and Load", "Mesh",        "Also Solved", "Fatigue",
                               "Past Yield", "Closed Form",     "Convergence", "Cost"};
    for (int height = 300; height <= 640; height += 8) {
      dock.resize(300, height);
      SetupSettleLayouts();
      QScrollBar* bar = area->verticalScrollBar();
      for (int value = 0; value <= bar->maximum(); value += 23) {
        bar->setValue(value);
        SetupSettleLayouts();
        const int room = area->viewport()->height();
        const QWidget* lastWhole = nullptr;
        const QWidget* next = nullptr;
        for (int i = 0; i < form->count(); ++i) {
          const QWidget* row = form->itemAt(i)->widget();
          if (!row || row->isHidden()) continue;
          const int top = row->mapTo(area->viewport(), QPoint(0, 0)).y();
          if (top >= 0 && top + row->height() <= room) {
            lastWhole = row;
            next = nullptr;
          } else if (lastWhole && !next) {
            next = row;
          }
        }
        const auto* label = qobject_cast<const QLabel*>(lastWhole);
        if (!label || !headings.contains(label->text()) || !next || next->height() > room) continue;
        QFAIL(qPrintable(QStringLiteral("dock %1 scrolled to %2: the view ends under the heading %3")
                             .arg(height)
                             .arg(bar->value())
                             .arg(label->text())));
      }
    }
  }

  // The steps tree is one widget of many rows: the view ends under one of its rows too,
  // never through a result row, whether More Settings takes room under it or not.
  void theStepsRowsAreNeverCut_data() {
    QTest::addColumn<bool>("more");
    QTest::newRow("the setup alone") << false;
    QTest::newRow("with More Settings") << true;
  }
  void theStepsRowsAreNeverCut() {
    QFETCH(bool, more);
    QTemporaryDir folder;
    QScrollArea dock;
    StudyPanel* panel = nullptr;
    SetupPanelInDock(dock, folder.filePath("plate.step"), QSize(300, 300), panel);
    QVERIFY(panel);
    panel->StepsView()->SetResults({"Von Mises Stress (Nodal)\tmax 8.187 MPa",
                                    "Peak Von Mises Stress (Element)\tpeak 8.187 MPa", "Factor of Safety (Element)\tmin 33.7",
                                    "Max Displacement\t0.03558 mm", "Reaction Force\t200.0 N"});
    panel->ShowMoreSettings(more);
    auto* area = panel->findChild<QScrollArea*>("StudySetupArea");
    QVERIFY(area);
    QTreeWidget* tree = panel->StepsView()->Tree();
    int cutAtSome = 0;
    for (int height = 300; height <= 640; height += 8) {
      dock.resize(300, height);
      SetupSettleLayouts();
      // Under More Settings' rows the tree stands at the view's top whole: scrolled half
      // way it leaves the view, a row at a time.
      if (more) {
        area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum() / 2);
        SetupSettleLayouts();
      }
      // Under More Settings' rows the tree stands at the view's top whole: scrolled half
      // way it leaves the view, a row at a time.
      if (more) {
        area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum() / 2);
        SetupSettleLayouts();
      }
      const int room = area->viewport()->height();
      for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        const QRect rect = tree->visualItemRect(*it);
        const int top = tree->viewport()->mapTo(area->viewport(), rect.topLeft()).y();
        const int bottom = top + rect.height();
        const bool whole = top >= 0 && bottom <= room;
        const bool away = bottom <= 0 || top >= room;
        if (away) ++cutAtSome;
        QVERIFY2(whole || away, qPrintable(QStringLiteral("dock %1: %2 at %3..%4 in %5")
                                               .arg(height)
                                               .arg((*it)->text(0))
                                               .arg(top)
                                               .arg(bottom)
                                               .arg(room)));
      }
    }
    // Some heights leave rows of the tree below the view, or nothing was tried.
    QVERIFY(cutAtSome > 0);
  }

  // More Settings' Body chooser of a part of one solid names the part and the material
  // the whole part is given, and changes with it.
  void theOneBodyChooserNamesThePart() {
    QTemporaryDir folder;
    const QString part = folder.filePath("plate.step");
    QVERIFY(StudiesKit::WriteBoxPart(part));
    StudyPanel panel;
    panel.SetSubject(part, QString());
    QTRY_VERIFY(panel.Measured());
    auto* body = StudiesKit::ByHand<QComboBox>(panel, "study.material-body");
    QVERIFY(body);
    QCOMPARE(body->count(), 1);
    QCOMPARE(body->currentText(), QString("plate   no material chosen"));
    QVERIFY(!body->isEnabled());
  }

  // A person working in inches who types a force in newtons means newtons: the box
  // shows it in pounds-force and the study's file holds the newtons typed.
  void aForceTypedInNewtonsUnderInches() {
    QTemporaryDir folder;
    const QString part = folder.filePath("plate.step");
    QVERIFY(StudiesKit::WriteBoxPart(part));
    StudyPanel panel;
    panel.SetSubject(part, QString());
    QTRY_VERIFY(panel.Measured());
    QVERIFY(SetupPanelTo(panel, part, SetupForceNoValue));
    QString reason;
    QVERIFY(Preferences::The()->SetUnitSystem("in", reason));
    auto* value = StudiesKit::ByHand<QDoubleSpinBox>(panel, "study.force-value");
    value->selectAll();
    QTest::keyClicks(value, "500 N");
    QTest::keyClick(value, Qt::Key_Return);
    const QString shown = value->text();
    const QList<StudyGlyph> glyphs = panel.Glyphs();
    QString there, fileName, operand, why;
    const bool written = panel.WriteSpecBeside(there, fileName, operand, why);
    QVERIFY(Preferences::The()->SetUnitSystem("mm", reason));
    // The box writes the force as its glyph does, in four significant figures.
    QCOMPARE(shown, QString("112.4 lbf"));
    QVERIFY(!glyphs.isEmpty());
    QCOMPARE(glyphs.last().label, QString("112.4 lbf"));
    QVERIFY2(written, qPrintable(why));
    QFile file(QDir(there).filePath(fileName));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QJsonObject spec = QJsonDocument::fromJson(file.readAll()).object();
    QCOMPARE(spec.value("load").toObject().value("forceN").toArray(), QJsonArray({0, 0, -500}));
  }

  void theStageBox() {
    StudySetup setup;
    QVERIFY(setup.Stage().isEmpty());
    QVERIFY(!setup.BusyShown());
    setup.SetStage("Meshing");
    QCOMPARE(setup.Stage(), QString("Meshing"));
    QVERIFY(setup.BusyShown());
    QCOMPARE(setup.StageBox()->objectName(), QString("study-stage"));
    setup.SetStage(QString());
    QVERIFY(setup.StageBox()->isHidden());
    QVERIFY(setup.Stage().isEmpty());
    QVERIFY(!setup.BusyShown());
  }
};

KESK_TEST(StudySetupTest)
#include "StudySetupTest.moc"
