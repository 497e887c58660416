#include "KeskTest.h"
#include "UnitsBack.h"

#include "StudiesTestKit.h"
#include "common/Preferences.h"
#include "engine/Engine.h"
#include "records/ThermalPlan.h"
#include "studies/ThermalPanel.h"
#include "viewport/ViewportWidget.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QFile>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The -z and +z faces of the stand-in's 20 x 10 x 5 mm box, as the part session names them.
const QString kThermalCarryBottom = QStringLiteral("face:Plane:200:10,5,0:0,0,-1:-:1");
const QString kThermalCarryTop = QStringLiteral("face:Plane:200:10,5,5:0,0,1:-:2");

// The part written as a box of those sizes, with a later stamp than before; without
// sizes, two points alone, a part whose sides the stand-in cannot name.
bool ThermalCarryPart(const QString& path, const QString& sizes) {
  const bool existed = QFile::exists(path);
  if (sizes.isEmpty()) {
    QFile points(path);
    if (!points.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        points.write("ISO-10303-21;\n#1=CARTESIAN_POINT('',(0.,0.,0.));\n#2=CARTESIAN_POINT('',(20.,10.,5.));\n") <= 0)
      return false;
  } else if (!StudiesKit::WriteBoxPart(path, sizes)) {
    return false;
  }
  if (!existed) return true;
  QFile file(path);
  return file.open(QIODevice::ReadWrite) &&
         file.setFileTime(QDateTime::currentDateTime().addSecs(qint64(sizes.size()) + 7), QFileDevice::FileModificationTime);
}

bool ThermalCarryMeasured(ThermalPanel& panel, const QString& part) {
  panel.SetSubject(part, QString());
  return QTest::qWaitFor([&panel] { return !panel.ReadingSubject(); }, 30000) && panel.Measured();
}

bool ThermalCarryRevised(ThermalPanel& panel, const QString& part, const QString& sizes) {
  return ThermalCarryPart(part, sizes) && ThermalCarryMeasured(panel, part) &&
         QTest::qWaitFor([&panel] { return !panel.Carrying(); }, 30000);
}

// A measured 20 x 10 x 5 block whose top face, picked, takes the heat flow.
bool ThermalCarryTopPowered(ThermalPanel& panel, const QString& part) {
  QString reason;
  return ThermalCarryPart(part, "20 x 10 x 5") && ThermalCarryMeasured(panel, part) &&
         panel.TakeFace("power", kThermalCarryTop, "Face2 Plane 200 mm2", {10, 5, 5}, {0, 0, 1}, reason);
}

QString ThermalAfterTheEdit(const ThermalPanel& panel) {
  return StudiesKit::ByHand<QLabel>(panel, "thermal.after-the-edit")->text();
}

QComboBox* ThermalCarryChooser(const ThermalPanel& panel, const char* id) {
  return StudiesKit::ByHand<QComboBox>(panel, QString::fromLatin1(id));
}

}  // namespace

// The thermal panel's conditions across a revision of the part file: picked faces kept,
// moved or lost, sides kept or lost, a refused listing, a listing for a subject given up
// or for an older revision dropped.
class ThermalPanelCarryTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { qputenv("KESK_STANDIN_FACES_TOKENS", "figures"); }
  void cleanup() { qunsetenv("KESK_STANDIN_FACES_TOKENS"); }

  // The symbols of a face taken by token stand on that face as the part shown has it
  // now: a part made taller since has its top higher, and the heat flow is drawn there.
  void theSymbolsStandOnTheFaceAsShownNow() {
    QTemporaryDir folder;
    ThermalPanel panel;
    QVERIFY(ThermalCarryTopPowered(panel, folder.filePath("plate.step")));
    QString reason;
    QVERIFY(panel.SetControl("ThermalPowerW", "10", reason));
    const auto heatAt = [&panel](const QList<PartSubshape>& shown) {
      for (const StudyGlyph& glyph : panel.Glyphs(shown))
        if (glyph.kind == 11) return QString("face %1 at z %2").arg(glyph.face).arg(glyph.centreMm[2]);
      return QString("no heat flow drawn");
    };
    QCOMPARE(heatAt({}), QString("face 2 at z 5"));
    PartSubshape top;
    top.kind = "face";
    top.index = 2;
    top.geometry = "Plane";
    top.centreMm = {10, 5, 7.5};
    top.hasAxis = true;
    top.axis = {0, 0, 1};
    top.token = "face:Plane:200:10,5,7.5:0,0,1:-:2";
    QCOMPARE(heatAt({top}), QString("face 2 at z 7.5"));
    // A face of that number that is another face now is no place for them: drawn by
    // that number they would stand on the wrong face, so they are not drawn.
    PartSubshape side = top;
    side.axis = {1, 0, 0};
    side.centreMm = {20, 5, 2.5};
    QCOMPARE(heatAt({side}), QString("no heat flow drawn"));
  }

  // While the picked faces are found again on a revised part the study waits on the
  // window, not on the person: Solve is held, and the line under it refuses nothing.
  void noRefusalWhileTheFacesAreFoundAgain() {
    QTemporaryDir folder;
    const QString part = folder.filePath("plate.step");
    ThermalPanel panel;
    QVERIFY(ThermalCarryTopPowered(panel, part));
    auto* line = StudiesKit::ByHand<QLabel>(panel, "thermal.cannot");
    // The line says nothing while the material library is still being read: what it
    // refuses is there once the panel waits on the person alone.
    QTRY_VERIFY_WITH_TIMEOUT(!line->text().isEmpty(), 60000);
    const QString before = line->text();
    const KeskTest::RunGate gate("thermal-faces-gate");
    {
      KeskTest::Env only("KESK_STANDIN_RUN_ONLY", "cad faces");
      KeskTest::Env hold("KESK_STANDIN_RUN_HOLD", gate.Name());
      QVERIFY(ThermalCarryPart(part, "20 x 10 x 7.5"));
      QVERIFY(ThermalCarryMeasured(panel, part));
      QVERIFY(panel.Carrying());
    }
    QTRY_VERIFY_WITH_TIMEOUT(gate.Held(), 60000);
    QString why;
    QVERIFY(!panel.Start(why));
    QCOMPARE(line->text(), QString());
    QVERIFY(gate.Release());
    QTRY_VERIFY_WITH_TIMEOUT(!panel.Carrying(), 60000);
    QCOMPARE(line->text(), before);
  }

  // No part and then the same unchanged file again: every face and chooser as it was,
  // without a listing.
  void theSameFileTakenAgain() {
    QTemporaryDir folder;
    const QString part = folder.filePath("block.step");
    QVERIFY(ThermalCarryPart(part, "20 x 10 x 5"));
    ThermalPanel panel;
    QVERIFY(ThermalCarryMeasured(panel, part));
    QString reason;
    QVERIFY2(panel.TakeFace("power", kThermalCarryTop, "Face2 Plane 200 mm2", {10, 5, 5}, {0, 0, 1}, reason),
             qPrintable(reason));
    ThermalCarryChooser(panel, "thermal.boundary-1.on")->setCurrentIndex(2);
    panel.SetSubject(QString(), QString());
    QVERIFY(ThermalCarryMeasured(panel, part));
    QVERIFY(!panel.Carrying());
    QCOMPARE(ThermalCarryChooser(panel, "thermal.power-on")->currentIndex(), 6);
    QCOMPARE(panel.PickedFor(1).token, kThermalCarryTop);
    QCOMPARE(ThermalCarryChooser(panel, "thermal.boundary-1.on")->currentIndex(), 2);
    QVERIFY(ThermalAfterTheEdit(panel).isEmpty());
  }

  // A face picked in the window is named by its number; the nearest face on the revised
  // part is that same face, grown with the part, and is said to be kept, not moved onto
  // itself.
  void theSameFaceShiftedIsKept() {
    QTemporaryDir folder;
    const QString part = folder.filePath("block.step");
    ThermalPanel panel;
    QString reason;
    QVERIFY(ThermalCarryPart(part, "20 x 10 x 5") && ThermalCarryMeasured(panel, part));
    QVERIFY2(panel.TakeFace("power", kThermalCarryTop, "Face 2", {10, 5, 5}, {0, 0, 1}, reason), qPrintable(reason));
    QVERIFY(ThermalCarryRevised(panel, part, "20 x 10 x 7.5"));
    const QStringList said = ThermalAfterTheEdit(panel).split('\n');
    QVERIFY2(said.contains("Heat Flow face: kept on the picked face, Face 2, Plane, 200.0 mm², its centre now 2.500 mm "
                           "from where it was"),
             qPrintable(said.join(" | ")));
    QCOMPARE(panel.PickedFor(1).token, QString("face:Plane:200:10,5,7.5:0,0,1:-:2"));
  }

  // Saved with the box taller: the heat flow face moved with the top, a cylinder the box
  // never had is lost and holds the run until a face is taken again.
  void facesMovedOrLost() {
    QTemporaryDir folder;
    const QString part = folder.filePath("block.step");
    ThermalPanel panel;
    QVERIFY(ThermalCarryTopPowered(panel, part));
    QString reason;
    QVERIFY(panel.TakeFace("flux", "face:Cylinder:31.4:10,5,2.5:0,0,1:1:-:7", "Face7 Cylinder 31.4 mm2", {10, 5, 2.5},
                           {0, 0, 1}, reason));
    QVERIFY(ThermalCarryRevised(panel, part, "20 x 10 x 7.5"));
    const QStringList said = ThermalAfterTheEdit(panel).split('\n');
    QVERIFY2(said.contains("Heat Flow face: moved from Face2 Plane 200 mm2 to Face 2, Plane, 200.0 mm², the nearest face "
                           "of that geometry and direction, its centre 2.500 mm from the old one"),
             qPrintable(said.join(" | ")));
    const QString lost = "Heat Flux face: could not be kept, the revised part has no face of the geometry and "
                         "direction of Face7 Cylinder 31.4 mm2; pick its face again";
    QVERIFY2(said.contains(lost), qPrintable(said.join(" | ")));
    QCOMPARE(panel.PickedFor(1).token, QString("face:Plane:200:10,5,7.5:0,0,1:-:2"));
    QCOMPARE(panel.PickedFor(1).point, (std::array<double, 3>{10, 5, 7.5}));
    QCOMPARE(ThermalCarryChooser(panel, "thermal.power-on")->currentIndex(), 6);
    QVERIFY(panel.PickedFor(2).token.isEmpty());
    QVERIFY(panel.Lost(2));
    QCOMPARE(panel.CarriedSentenceNow(), lost);
    QVERIFY(StudiesKit::ByHand<QLabel>(panel, "thermal.after-the-edit")->styleSheet().contains("#ef3535"));
    QString why;
    QVERIFY(!panel.Start(why));
    QCOMPARE(why, lost);
    QVERIFY(panel.TakeFace("flux", kThermalCarryBottom, "Face1 Plane 200 mm2", {10, 5, 0}, {0, 0, -1}, reason));
    QVERIFY(panel.CarriedSentenceNow().isEmpty());
  }

  void sidesKeptOrLost_data() {
    QTest::addColumn<QString>("revised");  // the box's sizes; empty: points alone, no sides named
    QTest::addColumn<QStringList>("said");
    QTest::addColumn<bool>("held");
    QTest::newRow("kept") << "20 x 10 x 7.5" << QStringList{"First boundary: kept on ", "Second boundary: kept on "}
                          << false;
    QTest::newRow("lost") << QString()
                          << QStringList{"First boundary: could not be kept, the revised part has no face on that side; "
                                         "choose one again",
                                         "Second boundary: could not be kept, the revised part has no face on that "
                                         "side; choose one again"}
                          << true;
  }

  // Conditions on sides stay while the revised part has faces there; a condition not
  // in use (radiation without an emissivity) says nothing and is never lost.
  void sidesKeptOrLost() {
    QFETCH(QString, revised);
    QFETCH(QStringList, said);
    QFETCH(bool, held);
    QTemporaryDir folder;
    const QString part = folder.filePath("block.step");
    QVERIFY(ThermalCarryPart(part, "20 x 10 x 5"));
    ThermalPanel panel;
    QVERIFY(ThermalCarryMeasured(panel, part));
    ThermalCarryChooser(panel, "thermal.boundary-1.on")->setCurrentIndex(4);
    ThermalCarryChooser(panel, "thermal.boundary-2.kind")->setCurrentIndex(2);
    ThermalCarryChooser(panel, "thermal.boundary-2.on")->setCurrentIndex(5);
    ThermalCarryChooser(panel, "thermal.radiates-on")->setCurrentIndex(1);
    QVERIFY(!ThermalCarryChooser(panel, "thermal.radiates-on")->isEnabled());
    QVERIFY(ThermalCarryRevised(panel, part, revised));
    const QStringList lines = ThermalAfterTheEdit(panel).split('\n');
    QCOMPARE(lines.size(), 2);
    for (int i = 0; i < 2; ++i) QVERIFY2(lines[i].startsWith(said[i]), qPrintable(lines[i]));
    QVERIFY(!panel.findChild<QWidget*>("ThermalCarried")->isHidden());
    QVERIFY(StudiesKit::ByHand<QLabel>(panel, "thermal.after-the-edit")->styleSheet().contains(held ? "#ef3535" : "#8a8f98"));
    QCOMPARE(panel.Lost(0), held);
    QCOMPARE(panel.Lost(4), held);
    QVERIFY(!panel.Lost(3));
    QCOMPARE(panel.CarriedSentenceNow(), held ? said.join("; ") : QString());
    if (!held) {
      QCOMPARE(lines[0], "First boundary: kept on " + ThermalCarryChooser(panel, "thermal.boundary-1.on")->itemText(4));
      QCOMPARE(ThermalCarryChooser(panel, "thermal.boundary-1.on")->currentIndex(), 4);
      QCOMPARE(ThermalCarryChooser(panel, "thermal.boundary-2.on")->currentIndex(), 5);
      return;
    }
    QString why;
    QVERIFY(!panel.Start(why));
    QCOMPARE(why, said.join("; "));
    // Each condition holds the run until a person chooses its side again.
    for (const char* id : {"thermal.boundary-1.on", "thermal.boundary-2.on"}) {
      QComboBox* chooser = ThermalCarryChooser(panel, id);
      QVERIFY(chooser->count() > 1);
      QCOMPARE(panel.CarriedSentenceNow(), said.join("; "));
      chooser->setCurrentIndex(chooser->currentIndex() == 0 ? 1 : 0);
    }
    QVERIFY(panel.CarriedSentenceNow().isEmpty());
    QVERIFY(!panel.Lost(0) && !panel.Lost(4));
  }

  void theSubjectChangedDuringAListing_data() {
    QTest::addColumn<bool>("another");
    QTest::newRow("another part") << true;
    QTest::newRow("no part") << false;
  }

  // The listing of a part that is no longer the subject carries nothing; with no part in
  // between, the same part taken again is carried from where its conditions stood.
  void theSubjectChangedDuringAListing() {
    QFETCH(bool, another);
    QTemporaryDir folder;
    const QString part = folder.filePath("block.step");
    ThermalPanel panel;
    QVERIFY(ThermalCarryTopPowered(panel, part));
    QString reason;
    // The listing of this revision is held until the test lets it go.
    const KeskTest::RunGate gate("faces-gate");
    {
      KeskTest::Env only("KESK_STANDIN_RUN_ONLY", "cad faces");
      KeskTest::Env hold("KESK_STANDIN_RUN_HOLD", gate.Name());
      QVERIFY(ThermalCarryPart(part, "20 x 10 x 7.5"));
      QVERIFY(ThermalCarryMeasured(panel, part));
      QVERIFY(panel.Carrying());
    }
    const QString saidBefore = ThermalAfterTheEdit(panel);
    if (another) {
      const QString other = folder.filePath("other.step");
      QVERIFY(ThermalCarryPart(other, "30 x 10 x 5"));
      QVERIFY(ThermalCarryMeasured(panel, other));
    } else {
      panel.SetSubject(QString(), QString());
    }
    QVERIFY(panel.Carrying());
    QTRY_VERIFY_WITH_TIMEOUT(gate.Held(), 60000);
    QVERIFY(gate.Release());
    QTRY_COMPARE_WITH_TIMEOUT(Engine::VerbsRunning(), 0, 60000);
    QVERIFY(!panel.Carrying());
    QVERIFY(panel.PickedFor(1).token.isEmpty());
    QVERIFY(!panel.Lost(1));
    QVERIFY(panel.CarriedSentenceNow().isEmpty());
    if (another) {
      // What was said of the other part's edit goes with it.
      QVERIFY(ThermalAfterTheEdit(panel).isEmpty());
      QVERIFY(panel.findChild<QWidget*>("ThermalCarried")->isHidden());
      return;
    }
    QCOMPARE(ThermalAfterTheEdit(panel), saidBefore);
    QVERIFY(ThermalCarryMeasured(panel, part));
    QVERIFY(QTest::qWaitFor([&panel] { return !panel.Carrying(); }, 30000));
    QCOMPARE(panel.PickedFor(1).token, QString("face:Plane:200:10,5,7.5:0,0,1:-:2"));
  }

  // A listing the engine refuses loses every picked face with the engine's sentence.
  void aRefusedListing() {
    QTemporaryDir folder;
    const QString part = folder.filePath("block.step");
    ThermalPanel panel;
    QVERIFY(ThermalCarryTopPowered(panel, part));
    QString reason;
    KeskTest::Env refuse("KESK_STANDIN_FACES_REFUSE", "the part is locked by another program");
    QVERIFY(ThermalCarryPart(part, "20 x 10 x 7.5"));
    QVERIFY(ThermalCarryMeasured(panel, part));
    QVERIFY(panel.Carrying());
    QCOMPARE(panel.CarriedSentenceNow(), QString("the picked faces are being found again on the revised block.step"));
    QString why;
    QVERIFY(!panel.Start(why));
    QCOMPARE(why, panel.CarriedSentenceNow());
    QTRY_VERIFY(!panel.Carrying());
    const QString said = "Heat Flow face: could not be found again, the engine said: the part is locked by another program";
    QVERIFY2(ThermalAfterTheEdit(panel).split('\n').contains(said), qPrintable(ThermalAfterTheEdit(panel)));
    QCOMPARE(panel.CarriedSentenceNow(), said);
    QVERIFY(panel.PickedFor(1).token.isEmpty());
  }

  // Two revisions in a row: the slower listing of the older one changes nothing.
  void anOlderListingIsDropped() {
    QTemporaryDir folder;
    const QString part = folder.filePath("block.step");
    ThermalPanel panel;
    QVERIFY(ThermalCarryTopPowered(panel, part));
    QString reason;
    // The listing of this revision is held until the test lets it go.
    const KeskTest::RunGate gate("faces-gate");
    {
      KeskTest::Env only("KESK_STANDIN_RUN_ONLY", "cad faces");
      KeskTest::Env hold("KESK_STANDIN_RUN_HOLD", gate.Name());
      QVERIFY(ThermalCarryPart(part, "20 x 10 x 7.5"));
      QVERIFY(ThermalCarryMeasured(panel, part));
      QVERIFY(panel.Carrying());
    }
    QVERIFY(ThermalCarryRevised(panel, part, "20 x 10 x 7.25"));
    QTRY_VERIFY_WITH_TIMEOUT(gate.Held(), 60000);
    QVERIFY(gate.Release());
    QTRY_COMPARE_WITH_TIMEOUT(Engine::VerbsRunning(), 0, 60000);
    QCOMPARE(panel.PickedFor(1).token, QString("face:Plane:200:10,5,7.25:0,0,1:-:2"));
    QVERIFY(!panel.Carrying());
  }
  // A project left for another takes its parts' set-ups with it: a part of the next one
  // that has no study of its own starts from the panel's first set-up, with no face of
  // the part left behind and none of its settings.
  void aSetupStaysWithTheProjectLeft() {
    QTemporaryDir first;
    QTemporaryDir next;
    ThermalPanel panel;
    QVERIFY(ThermalCarryTopPowered(panel, first.filePath("block.step")));
    QString why;
    QVERIFY2(panel.TakeFace("hold", kThermalCarryBottom, "Face1 Plane 200 mm2", {10, 5, 0}, {0, 0, -1}, why),
             qPrintable(why));
    for (const auto& [control, value] :
         {std::pair{"ThermalPower", "25"}, {"ThermalSeconds", "120"}, {"ThermalMeshSize", "3"}})
      QVERIFY2(panel.SetControl(control, value, why), qPrintable(QStringLiteral("%1: %2").arg(control, why)));
    for (const char* box : {"thermal.transient", "thermal.strain-it"})
      StudiesKit::ByHand<QCheckBox>(panel, QString::fromLatin1(box))->setChecked(true);
    panel.ForgetTheParts();
    const QString other = next.filePath("block.step");
    QVERIFY(ThermalCarryPart(other, "20 x 10 x 5"));
    QVERIFY(ThermalCarryMeasured(panel, other));
    for (int role = 0; role < 5; ++role) QCOMPARE(panel.PickedFor(role).token, QString());
    // Set up as a panel made afresh sets it up.
    ThermalPanel afresh;
    QVERIFY(ThermalCarryMeasured(afresh, other));
    QCOMPARE(panel.PlanNow().ToJson(), afresh.PlanNow().ToJson());
  }

  // A part whose study stands beside it, told again after another part or after the
  // project was left while its study was still being read: the set-up is the one beside
  // it, with none of the other part's size and never the panel's starting hold.
  void aPartToldAgainHasItsOwnSetup_data() {
    QTest::addColumn<bool>("leftWhileReading");
    QTest::newRow("another part studied between") << false;
    QTest::newRow("the project left while the study was read") << true;
  }
  void aPartToldAgainHasItsOwnSetup() {
    QFETCH(bool, leftWhileReading);
    QTemporaryDir project;
    QTemporaryDir sample;
    const QString part = project.filePath("block.step");
    QVERIFY(ThermalCarryPart(part, "20 x 10 x 5"));
    QString why;
    {
      ThermalPanel saved;
      QVERIFY(ThermalCarryMeasured(saved, part));
      for (const auto& [control, value] :
           {std::pair{"ThermalMaterialChoice", "Custom"}, {"ThermalConductivity", "200"},
            {"ThermalBoundary1Temperature", "80"}, {"ThermalPower", "10"}, {"ThermalPowerFace", "the +x"},
            {"ThermalMeshSize", "7"}})
        QVERIFY2(saved.SetControl(control, value, why), qPrintable(QStringLiteral("%1: %2").arg(control, why)));
      QString folder;
      QString fileName;
      QString operand;
      QVERIFY2(saved.WriteSpecBeside(folder, fileName, operand, why), qPrintable(why));
    }
    ThermalPanel panel;
    const QString rod = sample.filePath("rod.step");
    QVERIFY(ThermalCarryPart(rod, "200 x 40 x 20"));
    QVERIFY(ThermalCarryMeasured(panel, rod));
    panel.ForgetTheParts();
    if (leftWhileReading) {
      // The part is told, and the project left again before it is measured.
      panel.SetSubject(part, QString());
      panel.SetSubject(QString(), QString());
      panel.ForgetTheParts();
    } else {
      QVERIFY(ThermalCarryMeasured(panel, part));
      QTRY_VERIFY_WITH_TIMEOUT(!panel.RestoringSetup(), 60000);
      QVERIFY(ThermalCarryMeasured(panel, rod));
    }
    QVERIFY(ThermalCarryMeasured(panel, part));
    QTRY_VERIFY_WITH_TIMEOUT(!panel.RestoringSetup(), 60000);
    const ThermalPlan plan = panel.PlanNow();
    QCOMPARE(plan.boundaries[0].temperatureC, 80.0);
    QCOMPARE(plan.powerW, 10.0);
    QCOMPARE(plan.meshSizeMm, 7.0);
    QVERIFY(panel.BoundarySet(0));
  }

  // A study read back after its part changed (an edit made before the study was looked
  // at again, or while the window was closed): its picked faces are found on the part as
  // it is now, so a solve is given faces the part has; a face the part no longer has is
  // said, and holds Solve with that sentence, before anything is run.
  void facesReadBackOntoTheChangedPart_data() {
    QTest::addColumn<QString>("units");
    QTest::addColumn<QString>("revised");
    QTest::addColumn<QString>("firstFace");  // the first boundary's face when saved
    QTest::addColumn<QStringList>("tokens");  // the two boundaries' faces read back
    QTest::addColumn<QString>("lost");        // the sentence that holds Solve, if any
    QTest::addColumn<QStringList>("said");    // under "After the edit"
    const QString minusX = "face:Plane:50:0,5,2.5:-1,0,0:-:5";
    const QString plusX = "face:Plane:50:20,5,2.5:1,0,0:-:6";
    const QString taller[2] = {"face:Plane:75:0,5,3.75:-1,0,0:-:5", "face:Plane:75:20,5,3.75:1,0,0:-:6"};
    const QString gone = "First boundary: could not be kept, the revised part has no face of the geometry and "
                         "direction of Face 7; pick its face again";
    QTest::newRow("unchanged, mm") << "mm" << "20 x 10 x 5" << minusX << QStringList{minusX, plusX} << QString()
                                   << QStringList{""};
    QTest::newRow("taller, mm") << "mm" << "20 x 10 x 7.5" << minusX << QStringList{taller[0], taller[1]} << QString()
                                << QStringList{""};
    QTest::newRow("taller, inches") << "in" << "20 x 10 x 7.5" << minusX << QStringList{taller[0], taller[1]}
                                    << QString() << QStringList{""};
    QTest::newRow("a face gone, mm") << "mm" << "20 x 10 x 7.5" << "face:Plane:50:10,5,2.5:0.6,0,0.8:-:7"
                                     << QStringList{QString(), taller[1]} << gone
                                     << QStringList{gone, "Second boundary: kept on the picked face, Face 6, Plane, "
                                                          "75.00 mm\u00B2, its centre now 1.250 mm from where it was"};
    QTest::newRow("a face gone, inches") << "in" << "20 x 10 x 5" << "face:Plane:50:10,5,2.5:0.6,0,0.8:-:7"
                                         << QStringList{QString(), plusX} << gone
                                         << QStringList{gone, "Second boundary: kept on the picked face, Face 6, "
                                                              "Plane, 0.07750 in\u00B2"};
  }
  void facesReadBackOntoTheChangedPart() {
    QFETCH(QString, units);
    QFETCH(QString, revised);
    QFETCH(QString, firstFace);
    QFETCH(QStringList, tokens);
    QFETCH(QString, lost);
    QFETCH(QStringList, said);
    QString why;
    QVERIFY(Preferences::The()->SetUnitSystem(units, why));
    const KeskTest::UnitsBack millimetresAgain;
    QTemporaryDir project;
    const QString part = project.filePath("block.step");
    QVERIFY(ThermalCarryPart(part, "20 x 10 x 5"));
    {
      ThermalPanel saved;
      QVERIFY(ThermalCarryMeasured(saved, part));
      QVERIFY2(saved.TakeFace("hold", firstFace, "Face first", {0, 5, 2.5}, {-1, 0, 0}, why), qPrintable(why));
      QVERIFY2(saved.TakeFace("hold", "face:Plane:50:20,5,2.5:1,0,0:-:6", "Face 6", {20, 5, 2.5}, {1, 0, 0}, why),
               qPrintable(why));
      for (const auto& [control, value] : {std::pair{"ThermalMaterialChoice", "Custom"}, {"ThermalConductivity", "50"},
                                           {"ThermalBoundary2Temperature", "100"}})
        QVERIFY2(saved.SetControl(control, value, why), qPrintable(QStringLiteral("%1: %2").arg(control, why)));
      QString folder;
      QString fileName;
      QString operand;
      QVERIFY2(saved.WriteSpecBeside(folder, fileName, operand, why), qPrintable(why));
    }
    QVERIFY(ThermalCarryPart(part, revised));
    ThermalPanel panel;
    QVERIFY(ThermalCarryMeasured(panel, part));
    QTRY_VERIFY_WITH_TIMEOUT(!panel.RestoringSetup(), 60000);
    QCOMPARE((QStringList{panel.PickedFor(0).token, panel.PickedFor(4).token}), tokens);
    QCOMPARE(panel.Lost(0), !lost.isEmpty());
    QCOMPARE(ThermalAfterTheEdit(panel).split('\n'), said);
    QCOMPARE(panel.CarriedSentenceNow(), lost);
    auto* solve = StudiesKit::ByHand<QPushButton>(panel, "thermal.run");
    if (lost.isEmpty()) return;
    QVERIFY(!solve->isEnabled());
    QCOMPARE(StudiesKit::ByHand<QLabel>(panel, "thermal.cannot")->text(),
             QString("Cannot solve: a condition was not kept in the edit"));
    QCOMPARE(panel.findChild<QWidget*>("ThermalRun")->toolTip(), "Cannot solve: " + lost + ".");
    QVERIFY(!panel.Start(why));
    QCOMPARE(why, lost);
  }

  // Boundaries chosen on the -x and +x sides, read back after the part grew taller: the
  // faces the spec names are the sides' faces as they were, and the boundaries stay on
  // those sides, whose faces are the part's now.
  void sidesReadBackOntoTheChangedPart() {
    QTemporaryDir project;
    const QString part = project.filePath("block.step");
    QVERIFY(ThermalCarryPart(part, "20 x 10 x 5"));
    QString why;
    {
      ThermalPanel saved;
      QVERIFY(ThermalCarryMeasured(saved, part));
      for (const auto& [control, value] :
           {std::pair{"ThermalMaterialChoice", "Custom"}, {"ThermalConductivity", "50"},
            {"ThermalBoundary1Face", "the -x"}, {"ThermalBoundary2Face", "the +x"},
            {"ThermalBoundary2Temperature", "100"}})
        QVERIFY2(saved.SetControl(control, value, why), qPrintable(QStringLiteral("%1: %2").arg(control, why)));
      QString folder;
      QString fileName;
      QString operand;
      QVERIFY2(saved.WriteSpecBeside(folder, fileName, operand, why), qPrintable(why));
    }
    QVERIFY(ThermalCarryPart(part, "20 x 10 x 7.5"));
    ThermalPanel panel;
    panel.ReadSidesWith([](const QString&) { return QList<int>{0, 4}; });
    QVERIFY(ThermalCarryMeasured(panel, part));
    QTRY_VERIFY_WITH_TIMEOUT(!panel.RestoringSetup(), 60000);
    QCOMPARE(ThermalCarryChooser(panel, "thermal.boundary-1.on")->currentIndex(), 0);
    QCOMPARE(ThermalCarryChooser(panel, "thermal.boundary-2.on")->currentIndex(), 1);
    QVERIFY(panel.PickedFor(0).token.isEmpty());
    QVERIFY(panel.PickedFor(4).token.isEmpty());
    QCOMPARE(panel.CarriedSentenceNow(), QString());
  }
};

KESK_TEST(ThermalPanelCarryTest)
#include "ThermalPanelCarryTest.moc"
