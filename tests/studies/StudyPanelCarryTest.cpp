#include "KeskTest.h"

#include "StudiesTestKit.h"
#include "engine/Engine.h"
#include "records/ConditionCarry.h"
#include "studies/StudyPanel.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The box faces as the part session names them: the -z and +z faces of 20 x 10 x 5 mm.
const QString kCarryBottom = QStringLiteral("face:Plane:200:10,5,0:0,0,-1:-:1");
const QString kCarryTop = QStringLiteral("face:Plane:200:10,5,5:0,0,1:-:2");

QJsonObject CarryListed(const QString& token, const QString& ref, double size) {
  return QJsonObject{{"kind", "face"}, {"token", token}, {"ref", ref}, {"geometry", "Plane"}, {"sizeMm", size}};
}

// A part file the stand-in reads as a box; points alone give a box with no sides named.
bool CarryPart(const QString& path, const QString& sizes) {
  if (!sizes.isEmpty()) return StudiesKit::WriteBoxPart(path, sizes);
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
  return file.write("ISO-10303-21;\n#1=CARTESIAN_POINT('',(0.,0.,0.));\n#2=CARTESIAN_POINT('',(20.,10.,5.));\n") > 0;
}

bool CarryMeasured(StudyPanel& panel, const QString& part) {
  panel.SetSubject(part, QString());
  return QTest::qWaitFor([&panel] { return !panel.ReadingSubject(); }, 20000) && panel.Measured();
}

// The revised file taken as the subject again, as the window does when the part is
// saved, and carried once its faces are listed.
bool CarryRevised(StudyPanel& panel, const QString& part, const QString& sizes) {
  return CarryPart(part, sizes) && CarryMeasured(panel, part) &&
         QTest::qWaitFor([&panel] { return !panel.Carrying(); }, 20000);
}

// A flat 200 mm2 face of the box as the viewport hands it over, at height z facing nz.
StudyPanel::PickedFace CarryFacePicked(const QString& token, const QString& name, double z, double nz) {
  StudyPanel::PickedFace picked;
  picked.token = token;
  picked.name = name;
  picked.geometry = "Plane";
  picked.size = 200;
  picked.centre = {10, 5, z};
  picked.planar = true;
  picked.normal = {0, 0, nz};
  return picked;
}

QComboBox* CarryChooser(const StudyPanel& panel, const char* id) {
  return StudiesKit::ByHand<QComboBox>(panel, QString::fromLatin1(id));
}

QString CarryBar(const StudyPanel& panel) {
  return StudiesKit::ByHand<QLabel>(panel, "study.after-the-edit")->styleSheet();
}

}  // namespace

// The two conditions of a stress study across a revision of the part file: sides
// chosen again, faces given by token found again in the engine's listing of the revised
// part, what became of each under "After the edit", and Solve held while one was lost.
class StudyPanelCarryTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { qputenv("KESK_STANDIN_FACES_TOKENS", "figures"); }
  void cleanup() { qunsetenv("KESK_STANDIN_FACES_TOKENS"); }

  void findingAFaceAgain_data() {
    QTest::addColumn<QString>("old");
    QTest::addColumn<QJsonArray>("listed");
    QTest::addColumn<int>("state");
    QTest::addColumn<QString>("token");
    QTest::addColumn<double>("distance");
    const QString raised = QStringLiteral("face:Plane:200:10,5,7.5:0,0,1:-:2");
    QTest::newRow("the same face, numbered anew")
        << kCarryTop << QJsonArray{CarryListed("face:Plane:200:10,5,5:0,0,1:-:7", "Face7", 200)} << 0
        << "face:Plane:200:10,5,5:0,0,1:-:7" << 0.0;
    QTest::newRow("moved along its normal") << kCarryTop << QJsonArray{CarryListed(raised, "Face2", 200)} << 1 << raised
                                            << 2.5;
    QTest::newRow("the nearest of two, the first on a tie")
        << kCarryTop
        << QJsonArray{CarryListed("face:Plane:50:10,5,9:0,0,1:-:3", "Face3", 50),
                      CarryListed("face:Plane:50:10,5,1:0,0,1:-:4", "Face4", 50),
                      CarryListed("face:Plane:50:10,5,8:0,0,1:-:5", "Face5", 50)}
        << 1 << "face:Plane:50:10,5,8:0,0,1:-:5" << 3.0;
    QTest::newRow("a tie keeps the first")
        << kCarryTop
        << QJsonArray{CarryListed("face:Plane:50:10,5,8:0,0,1:-:3", "Face3", 50),
                      CarryListed("face:Plane:50:10,5,2:0,0,1:-:4", "Face4", 50)}
        << 1 << "face:Plane:50:10,5,8:0,0,1:-:3" << 3.0;
    QTest::newRow("the same face after a nearer one")
        << kCarryTop
        << QJsonArray{CarryListed("face:Plane:200:10,5,5.001:0,0,1:-:3", "Face3", 200), CarryListed(kCarryTop, "Face2", 200)}
        << 0 << kCarryTop << 0.0;
    QTest::newRow("centres beyond measure are passed over")
        << kCarryTop
        << QJsonArray{CarryListed("face:Plane:200:nan,5,5:0,0,1:-:3", "Face3", 200),
                      CarryListed("face:Plane:200:1e308,5,-1e308:0,0,1:-:4", "Face4", 200), CarryListed(raised, "Face2", 200)}
        << 1 << raised << 2.5;
    QTest::newRow("an axis within a millionth")
        << kCarryTop << QJsonArray{CarryListed("face:Plane:200:10,5,6:0,0.001,0.9999995:-:2", "Face2", 200)} << 1
        << "face:Plane:200:10,5,6:0,0.001,0.9999995:-:2" << 1.0;
    QTest::newRow("an axis tilted further")
        << kCarryTop << QJsonArray{CarryListed("face:Plane:200:10,5,6:0,0.01,0.99995:-:2", "Face2", 200)} << 2
        << QString() << 0.0;
    QTest::newRow("no axis against an axis")
        << kCarryTop << QJsonArray{CarryListed("face:Plane:200:10,5,6:-:-:2", "Face2", 200)} << 2 << QString() << 0.0;
    QTest::newRow("listed as a face with an edge's token")
        << kCarryTop << QJsonArray{CarryListed("edge:Plane:200:10,5,5:0,0,1:-:2", "Edge2", 200)} << 2 << QString()
        << 0.0;
    QTest::newRow("facing the other way") << kCarryTop << QJsonArray{CarryListed(kCarryBottom, "Face1", 200)} << 2
                                          << QString() << 0.0;
    QTest::newRow("another geometry")
        << kCarryTop << QJsonArray{CarryListed("face:Cylinder:200:10,5,5:0,0,1:4:-:2", "Face2", 200)} << 2 << QString()
        << 0.0;
    QTest::newRow("an edge of the same figures")
        << kCarryTop
        << QJsonArray{QJsonObject{{"kind", "edge"}, {"token", "edge:Plane:200:10,5,5:0,0,1:-:2"}, {"ref", "Edge2"}}}
        << 2 << QString() << 0.0;
    QTest::newRow("two faces are no one face")
        << kCarryTop + "\n" + kCarryBottom << QJsonArray{CarryListed(kCarryTop, "Face2", 200)} << 2 << QString() << 0.0;
    QTest::newRow("a token that does not read") << "face:f2" << QJsonArray{CarryListed(kCarryTop, "Face2", 200)} << 2
                                                << QString() << 0.0;
    QTest::newRow("nothing listed") << kCarryTop << QJsonArray() << 2 << QString() << 0.0;
  }

  void findingAFaceAgain() {
    QFETCH(QString, old);
    QFETCH(QJsonArray, listed);
    QFETCH(int, state);
    QFETCH(QString, token);
    QFETCH(double, distance);
    const FaceCarried carried = CarryFace(old, listed);
    QCOMPARE(carried.state, state);
    QCOMPARE(carried.token, token);
    QCOMPARE(carried.distance, distance);
    QCOMPARE(carried.plane, state != FaceCarried::NotKept);
    if (state == FaceCarried::NotKept) QCOMPARE(carried.normal, (std::array<double, 3>{0, 0, 1}));
  }

  void whatBecameOfACondition() {
    FaceCarried carried = CarryFace(kCarryTop, {CarryListed("face:Plane:200:10,5,7.5:0,0,1:-:2", "Face2", 200)});
    QCOMPARE(carried.name, QString("Face 2, Plane, 200.0 mm²"));
    QCOMPARE(CarriedSentence("Force face", "Face2 Plane 200 mm2", carried),
             QString("Force face: moved from Face2 Plane 200 mm2 to Face 2, Plane, 200.0 mm², the nearest face of that "
                     "geometry and direction, its centre 2.500 mm from the old one"));
    carried.state = FaceCarried::Kept;
    QCOMPARE(CarriedSentence("Fixed", "Face1", carried), QString("Fixed: kept on the picked face, Face 2, Plane, 200.0 mm²"));
    carried.state = FaceCarried::NotKept;
    QCOMPARE(CarriedSentence("Fixed", "Face1", carried),
             QString("Fixed: could not be kept, the revised part has no face of the geometry and direction of Face1; "
                     "pick its face again"));
    QCOMPARE(SideCarriedSentence("Fixed", "the -z side", true), QString("Fixed: kept on the -z side"));
    QCOMPARE(SideCarriedSentence("Fixed", "the -z side", false),
             QString("Fixed: could not be kept, the revised part has no face on that side; choose one again"));
  }

  // The file did not change: the faces come back as they stood, with nothing listed
  // and nothing said.
  void anUnchangedFileIsNotListed() {
    QTemporaryDir folder;
    const QString part = folder.filePath("plate.step");
    QVERIFY(CarryPart(part, "20 x 10 x 5"));
    KeskTest::Env runs("KESK_STANDIN_RUN_LOG", "runs.jsonl");
    StudyPanel panel;
    QVERIFY(CarryMeasured(panel, part));
    QString reason;
    QVERIFY(panel.TakeFace("restraint", kCarryBottom, "Face1 Plane 200 mm2", {10, 5, 0}, reason));
    QVERIFY(panel.TakeFace("load", kCarryTop, "Face2 Plane 200 mm2", {10, 5, 5}, reason));
    panel.SetSubject(QString(), "Nothing is selected");
    QVERIFY(CarryMeasured(panel, part));
    QCOMPARE(CarryChooser(panel, "study.held-on")->currentIndex(), 6);
    QCOMPARE(CarryChooser(panel, "study.held-on")->currentData().toString(), kCarryBottom);
    QCOMPARE(CarryChooser(panel, "study.pushed-on")->currentData().toString(), kCarryTop);
    QVERIFY(panel.CarriedSentences().isEmpty());
    QVERIFY(panel.CarryNote().isEmpty());
    QCOMPARE(StudiesKit::RunsOf({"cad", "faces"}), 0);
  }

  // The sides a person chose, kept or lost with the revision, each said as the revised
  // part has it (the +x side has moved); a chooser left where it starts holds nothing,
  // and nothing is said of it or held for it.
  void sidesKeptOrLost_data() {
    QTest::addColumn<QString>("revised");  // the box's sizes; empty: points alone, no sides named
    QTest::addColumn<bool>("chosen");
    QTest::addColumn<QStringList>("said");
    QTest::addColumn<bool>("held");
    QTest::newRow("kept") << "25 x 10 x 7.5" << true
                          << QStringList{"Fixed: kept on the -z side, 1 face at z = 0 mm",
                                         "Force face: kept on the +x side, 1 face at x = 25 mm"}
                          << false;
    QTest::newRow("lost") << QString() << true
                          << QStringList{"Fixed: could not be kept, the revised part has no face on that side; choose "
                                         "one again",
                                         "Force face: could not be kept, the revised part has no face on that side; "
                                         "choose one again"}
                          << true;
    QTest::newRow("not chosen, then lost") << QString() << false << QStringList{} << false;
  }

  void sidesKeptOrLost() {
    QFETCH(QString, revised);
    QFETCH(bool, chosen);
    QFETCH(QStringList, said);
    QFETCH(bool, held);
    QTemporaryDir folder;
    const QString part = folder.filePath("plate.step");
    QVERIFY(CarryPart(part, "20 x 10 x 5"));
    StudyPanel panel;
    QVERIFY(CarryMeasured(panel, part));
    CarryChooser(panel, "study.held-on")->setCurrentIndex(4);
    if (chosen) {
      // The support on the -z side and the load on the +x side, where its chooser starts.
      emit CarryChooser(panel, "study.held-on")->activated(4);
      emit CarryChooser(panel, "study.pushed-on")->activated(1);
    }
    QVERIFY(CarryRevised(panel, part, revised));
    QCOMPARE(panel.CarriedSentences(), said);
    QCOMPARE(StudiesKit::ByHand<QLabel>(panel, "study.after-the-edit")->text(), said.join('\n'));
    if (said.isEmpty()) {
      QVERIFY(panel.findChild<QWidget*>("StudyCarried")->isHidden());
      QVERIFY(panel.CarryNote().isEmpty());
      return;
    }
    QVERIFY(!panel.findChild<QWidget*>("StudyCarried")->isHidden());
    QVERIFY(CarryBar(panel).contains(held ? "#ef3535" : "#8a8f98"));
    QCOMPARE(panel.CarryNote(), held ? said.join("; ") : QString());
    QCOMPARE(panel.WhatItSays().contains("after the edit: " + said.first() + "\nafter the edit: " + said.last()), true);
    if (!held) {
      QCOMPARE(CarryChooser(panel, "study.held-on")->currentIndex(), 4);
      return;
    }
    QString why;
    QVERIFY(!panel.Begin(why));
    QCOMPARE(why, said.join("; "));
    // Each condition is held until a person sets it again.
    panel.PersonSetRole(0);
    QCOMPARE(panel.CarryNote(), said.join("; "));
    panel.PersonSetRole(1);
    QVERIFY(panel.CarryNote().isEmpty());
    // The sentences stand until the next revision.
    QCOMPARE(panel.CarriedSentences(), said);
  }

  // Faces given by token: one the same face still, one moved with the load on it, one
  // of a geometry the revised part no longer has.
  void facesKeptMovedOrLost() {
    QTemporaryDir folder;
    const QString part = folder.filePath("plate.step");
    QVERIFY(CarryPart(part, "20 x 10 x 5"));
    StudyPanel panel;
    QVERIFY(CarryMeasured(panel, part));
    QString reason;
    QVERIFY(panel.TakeFace("restraint", kCarryBottom, "Face1 Plane 200 mm2", {10, 5, 0}, reason));
    QVERIFY(panel.TakeFace("load", kCarryTop, "Face2 Plane 200 mm2", {10, 5, 5}, reason));
    QVERIFY(CarryRevised(panel, part, "20 x 10 x 7.5"));
    QCOMPARE(panel.CarriedSentences(),
             (QStringList{"Fixed: kept on the picked face, Face 1, Plane, 200.0 mm²",
                          "Force face: moved from Face2 Plane 200 mm2 to Face 2, Plane, 200.0 mm², the nearest face of "
                          "that geometry and direction, its centre 2.500 mm from the old one"}));
    QVERIFY(panel.CarryNote().isEmpty());
    QVERIFY(CarryBar(panel).contains("#8a8f98"));
    QComboBox* pushed = CarryChooser(panel, "study.pushed-on");
    QCOMPARE(pushed->currentIndex(), 6);
    QCOMPARE(pushed->currentData().toString(), QString("face:Plane:200:10,5,7.5:0,0,1:-:2"));
    QCOMPARE(pushed->itemData(6, Qt::UserRole + 1).toList(), (QVariantList{10.0, 5.0, 7.5}));
    QCOMPARE(StudiesKit::ByHand<QDoubleSpinBox>(panel, "study.coupling-at-z")->value(), 7.5);
    QCOMPARE(CarryChooser(panel, "study.held-on")->currentData().toString(), kCarryBottom);

    // A face of a geometry the part no longer has: the picked item goes and Solve waits.
    QVERIFY(panel.TakeFace("restraint", "face:Cylinder:31.4:10,5,2.5:0,0,1:1:-:7", "Face7 Cylinder 31.4 mm2", {10, 5, 2.5},
                           reason));
    QVERIFY(CarryRevised(panel, part, "20 x 10 x 5"));
    QCOMPARE(panel.CarriedSentences().first(),
             QString("Fixed: could not be kept, the revised part has no face of the geometry and direction of Face7 "
                     "Cylinder 31.4 mm2; pick its face again"));
    QVERIFY(CarryBar(panel).contains("#ef3535"));
    QCOMPARE(CarryChooser(panel, "study.held-on")->count(), 6);
    QCOMPARE(panel.CarryNote(), panel.CarriedSentences().first());
    QString why;
    QVERIFY(!panel.Begin(why));
    QCOMPARE(why, panel.CarriedSentences().first());
    QVERIFY(panel.TakeFace("restraint", kCarryBottom, "Face1 Plane 200 mm2", {10, 5, 0}, reason));
    QVERIFY(panel.CarryNote().isEmpty());
  }

  // Faces taken into the roles' lists from the viewport: a revision that keeps them (a
  // new material rebuilds the part as it was) keeps the support and the load on them; a
  // face the revised part no longer has is said and holds Solve until it is picked again.
  // A part with a spec file of its own has no file holding it between the edit and its
  // rebuild, so the panel is left with no part for that while.
  void listedFacesKeptOrLost_data() {
    QTest::addColumn<bool>("noPartWhileRebuilt");
    QTest::newRow("file rewritten") << false;
    QTest::newRow("no part while rebuilt") << true;
  }

  void listedFacesKeptOrLost() {
    QFETCH(bool, noPartWhileRebuilt);
    const auto revise = [&](StudyPanel& panel, const QString& part, const QString& sizes) {
      if (noPartWhileRebuilt) panel.SetSubject(QString(), "export the part first: File > Export > Export STEP");
      return CarryRevised(panel, part, sizes);
    };
    QTemporaryDir folder;
    const QString part = folder.filePath("plate.step");
    QVERIFY(CarryPart(part, "20 x 10 x 5"));
    StudyPanel panel;
    QVERIFY(CarryMeasured(panel, part));
    QString reason;
    QVERIFY(panel.AddFaces("restraint", {CarryFacePicked(kCarryBottom, "Face1 Plane 200 mm2", 0, -1)}, reason));
    QVERIFY(panel.AddFaces("load", {CarryFacePicked(kCarryTop, "Face2 Plane 200 mm2", 5, 1)}, reason));
    QVERIFY2(panel.SetForceValue(100, 0, false, reason), qPrintable(reason));
    QVERIFY(panel.FixedChosen() && panel.LoadChosen());
    // The same box written again, as a new material leaves it.
    QVERIFY(revise(panel, part, "20 x 10 x 5.0"));
    QCOMPARE(panel.CarriedSentences(),
             (QStringList{"Fixed Support: kept on Face1 Plane 200 mm2", "Force: kept on Face2 Plane 200 mm2"}));
    QCOMPARE(panel.FacesOf("restraint").size(), 1);
    QCOMPARE(panel.FacesOf("load").size(), 1);
    QVERIFY(panel.FixedChosen() && panel.LoadChosen());
    QVERIFY(panel.CarryNote().isEmpty());
    QCOMPARE(CarryChooser(panel, "study.pushed-on")->currentData().toString(), kCarryTop);
    // A taller box still has its top face, numbered as before, higher up: the load
    // follows it.
    QVERIFY(revise(panel, part, "20 x 10 x 7.5"));
    QCOMPARE(panel.CarriedSentences(),
             (QStringList{"Fixed Support: kept on Face1 Plane 200 mm2", "Force: kept on Face2 Plane 200 mm2"}));
    QCOMPARE(panel.FacesOf("load").size(), 1);
    QCOMPARE(panel.FacesOf("load").first().token, QString("face:Plane:200:10,5,7.5:0,0,1:-:2"));
    QCOMPARE(panel.FacesOf("load").first().centre, (std::array<double, 3>{10, 5, 7.5}));
    QVERIFY(panel.CarryNote().isEmpty());
    // A part that has only its top face, which it numbers as it numbered the bottom: the
    // support is put on no face that faces the other way.
    qputenv("KESK_STANDIN_FACES_LONE", "1");
    const bool revised = revise(panel, part, "20 x 10 x 7.50");
    qunsetenv("KESK_STANDIN_FACES_LONE");
    QVERIFY(revised);
    const QString lost = "Fixed Support: could not be kept, the revised part no longer has Face1 Plane 200 mm2; pick "
                         "its face again";
    QCOMPARE(panel.CarriedSentences(), (QStringList{lost, "Force: kept on Face2 Plane 200 mm2"}));
    QVERIFY(panel.FacesOf("restraint").isEmpty());
    QCOMPARE(panel.FacesOf("load").size(), 1);
    QCOMPARE(panel.CarryNote(), lost);
    QString why;
    QVERIFY(!panel.Begin(why));
    QCOMPARE(why, lost);
    // Another part after a while with none starts with no faces and nothing said.
    panel.SetSubject(QString(), "Nothing is selected");
    const QString other = folder.filePath("other.step");
    QVERIFY(CarryPart(other, "20 x 10 x 5"));
    QVERIFY(CarryMeasured(panel, other));
    QVERIFY(panel.FacesOf("restraint").isEmpty() && panel.FacesOf("load").isEmpty());
    QVERIFY(panel.CarriedSentences().isEmpty());
  }

  // While the revised part is still being measured its faces wait aside, and the set-up
  // the controls hold then names no support or load: it is still being restored, so that
  // nothing keeps it over the file that names them (a save in that while lost both).
  void aRevisionBeingMeasuredIsStillRestoring_data() {
    QTest::addColumn<bool>("noPartWhileRebuilt");
    QTest::newRow("file rewritten") << false;
    QTest::newRow("no part while rebuilt") << true;
  }
  void aRevisionBeingMeasuredIsStillRestoring() {
    QFETCH(bool, noPartWhileRebuilt);
    QTemporaryDir folder;
    const QString part = folder.filePath("plate.step");
    QVERIFY(CarryPart(part, "20 x 10 x 5"));
    StudyPanel panel;
    QVERIFY(CarryMeasured(panel, part));
    QString reason;
    QVERIFY(panel.AddFaces("restraint", {CarryFacePicked(kCarryBottom, "Face1 Plane 200 mm2", 0, -1)}, reason));
    QVERIFY(panel.AddFaces("load", {CarryFacePicked(kCarryTop, "Face2 Plane 200 mm2", 5, 1)}, reason));
    QVERIFY2(panel.SetForceValue(100, 0, false, reason), qPrintable(reason));
    QVERIFY(!panel.RestoringSetup());
    QVERIFY(panel.SetUpKept().contains("restraint") && panel.SetUpKept().contains("load"));
    if (noPartWhileRebuilt) panel.SetSubject(QString(), "export the part first: File > Export > Export STEP");
    QVERIFY(CarryPart(part, "20 x 10 x 5.0"));
    {
      const KeskTest::Env late("KESK_STANDIN_IMPORT_MS", "1500");
      panel.SetSubject(part, QString());
    }
    QVERIFY(!panel.Measured());
    QVERIFY(panel.RestoringSetup());
    QTRY_VERIFY_WITH_TIMEOUT(panel.Measured() && !panel.RestoringSetup(), 60000);
    QVERIFY(panel.SetUpKept().contains("restraint") && panel.SetUpKept().contains("load"));
    QCOMPARE(panel.FacesOf("load").size(), 1);
  }

  // Faces picked while no file holds the part (between an edit and its rebuild) wait for
  // the rebuilt part as a pick on a standing part is taken: one of them held by another
  // role refuses them all, and none of them comes back on the rebuilt part.
  void aPickWhileRebuiltIsRefusedWhole() {
    QTemporaryDir folder;
    const QString part = folder.filePath("plate.step");
    QVERIFY(CarryPart(part, "20 x 10 x 5"));
    StudyPanel panel;
    QVERIFY(CarryMeasured(panel, part));
    const auto face = [](const QString& token, const QString& name) {
      StudyPanel::PickedFace picked;
      picked.token = token;
      picked.name = name;
      picked.geometry = "Plane";
      picked.planar = true;
      return picked;
    };
    const StudyPanel::PickedFace bottom = face(kCarryBottom, "Face 1 (Body 1)");
    const StudyPanel::PickedFace top = face(kCarryTop, "Face 2 (Body 1)");
    QString reason;
    QVERIFY(panel.AddFaces("restraint", {bottom}, reason));
    panel.SetSubject(QString(), "export the part first: File > Export > Export STEP");
    QVERIFY(!panel.AddFacesAcrossTheRebuild("load", {top, bottom}, reason));
    QCOMPARE(reason, QString("Face 1 (Body 1) is already a Fixed face. Select a different face."));
    QVERIFY(CarryRevised(panel, part, "20 x 10 x 5.0"));
    QCOMPARE(panel.CarriedSentences(), QStringList{"Fixed Support: kept on Face 1 (Body 1)"});
    QCOMPARE(panel.FacesOf("restraint").size(), 1);
    QVERIFY(panel.FacesOf("load").isEmpty());
  }

  // A spec beside the part may name its faces by label, as the engine's listing refs
  // them: a label the part has is that face, named with its body as a pick of it is on a
  // part of one body; one it lacks is said by the label.
  void facesOfASpecNamedByLabel_data() {
    QTest::addColumn<QString>("held");
    QTest::addColumn<QString>("heldToken");
    QTest::addColumn<QStringList>("said");
    QTest::newRow("a label the part has") << "Face1" << kCarryBottom << QStringList();
    QTest::newRow("a label the part lacks")
        << "Face99" << QString()
        << QStringList{"Fixed Support: could not be kept, the revised part no longer has Face99; pick its face again",
                       "Force: kept on Face 2 (Body 1)"};
    QTest::newRow("a token that reads as no face")
        << "face:Plane:200:10,5,-3:0,0,1:-:1" << QString()
        << QStringList{"Fixed Support: could not be kept, the revised part no longer has a face; pick its face again",
                       "Force: kept on Face 2 (Body 1)"};
  }

  void facesOfASpecNamedByLabel() {
    QFETCH(QString, held);
    QFETCH(QString, heldToken);
    QFETCH(QStringList, said);
    QTemporaryDir folder;
    const QString part = folder.filePath("plate.step");
    QVERIFY(CarryPart(part, "20 x 10 x 5"));
    QFile spec(folder.filePath("plate.study.json"));
    QVERIFY(spec.open(QIODevice::WriteOnly));
    spec.write(QStringLiteral(R"({"name":"plate","of":"plate.step",)"
                              R"("restraint":{"kind":"face","faces":["%1"]},)"
                              R"("load":{"kind":"face","faces":["Face2"],"forceN":[0,0,100]}})")
                   .arg(held)
                   .toUtf8());
    spec.close();
    StudyPanel panel;
    QVERIFY(CarryMeasured(panel, part));
    QVERIFY(QTest::qWaitFor([&panel] { return !panel.Carrying(); }, 20000));
    QCOMPARE(panel.CarriedSentences(), said);
    QCOMPARE(panel.FacesOf("load").size(), 1);
    QCOMPARE(panel.FacesOf("load").first().token, kCarryTop);
    QCOMPARE(panel.FacesOf("load").first().name, QString("Face 2 (Body 1)"));
    QCOMPARE(panel.FacesOf("load").first().solid, 1);
    const QList<StudyPanel::PickedFace> fixed = panel.FacesOf("restraint");
    QCOMPARE(fixed.size(), heldToken.isEmpty() ? 0 : 1);
    if (!heldToken.isEmpty()) {
      QCOMPARE(fixed.first().token, heldToken);
      QCOMPARE(fixed.first().name, QString("Face 1 (Body 1)"));
      QVERIFY(panel.FixedChosen());
      QVERIFY2(!panel.CannotWhy().contains("Fixed Support"), qPrintable(panel.CannotWhy()));
    }
  }

  // A study saved beside a part that was then built again with another height, opened
  // again: the support on the end face and the force on the top follow their faces, which
  // the part numbers as before though their figures changed; a face the part no longer
  // numbers is said on the row and its load is put on no other face.
  void aSpecOnARebuiltPart_data() {
    QTest::addColumn<QString>("pushed");
    QTest::addColumn<QString>("pushedAfter");
    QTest::addColumn<QStringList>("said");
    QTest::newRow("faces followed") << kCarryTop << "face:Plane:200:10,5,7.5:0,0,1:-:2" << QStringList();
    QTest::newRow("a face the part no longer numbers")
        << "face:Plane:200:10,5,5:0,0,1:-:9" << QString()
        << QStringList{"Fixed Support: kept on Face 5 (Body 1)",
                       "Force: could not be kept, the revised part no longer has a face; pick its face again"};
  }

  void aSpecOnARebuiltPart() {
    QFETCH(QString, pushed);
    QFETCH(QString, pushedAfter);
    QFETCH(QStringList, said);
    QTemporaryDir folder;
    const QString part = folder.filePath("plate.step");
    QFile spec(folder.filePath("plate.study.json"));
    QVERIFY(spec.open(QIODevice::WriteOnly));
    spec.write(QStringLiteral(R"({"name":"plate","of":"plate.step",)"
                              R"("restraint":{"kind":"face","faces":["face:Plane:50:0,5,2.5:-1,0,0:-:5"]},)"
                              R"("load":{"kind":"face","faces":["%1"],"forceN":[0,0,-100]}})")
                   .arg(pushed)
                   .toUtf8());
    spec.close();
    QVERIFY(CarryPart(part, "20 x 10 x 7.5"));
    StudyPanel panel;
    QVERIFY(CarryMeasured(panel, part));
    QVERIFY(QTest::qWaitFor([&panel] { return !panel.Carrying() && !panel.RestoringSetup(); }, 20000));
    QCOMPARE(panel.CarriedSentences(), said);
    const QList<StudyPanel::PickedFace> fixed = panel.FacesOf("restraint");
    QCOMPARE(fixed.size(), 1);
    QCOMPARE(fixed.first().token, QString("face:Plane:75:0,5,3.75:-1,0,0:-:5"));
    QCOMPARE(fixed.first().name, QString("Face 5 (Body 1)"));
    QVERIFY(panel.FixedChosen());
    const QList<StudyPanel::PickedFace> load = panel.FacesOf("load");
    if (pushedAfter.isEmpty()) {
      QVERIFY(load.isEmpty());
      QVERIFY(!panel.LoadChosen());
      QCOMPARE(panel.CarryNote(), said.last());
      QString why;
      QVERIFY(!panel.Begin(why));
      QCOMPARE(why, said.last());
      return;
    }
    QCOMPARE(load.size(), 1);
    QCOMPARE(load.first().token, pushedAfter);
    QCOMPARE(load.first().centre, (std::array<double, 3>{10, 5, 7.5}));
    QVERIFY(panel.LoadChosen());
    QVERIFY(panel.CarryNote().isEmpty());
    QCOMPARE(panel.SetupNow().value("load").toObject().value("forceN").toArray(), (QJsonArray{0, 0, -100}));
  }

  void aRefusedListing() {
    QTemporaryDir folder;
    const QString part = folder.filePath("plate.step");
    QVERIFY(CarryPart(part, "20 x 10 x 5"));
    StudyPanel panel;
    QVERIFY(CarryMeasured(panel, part));
    QString reason;
    QVERIFY(panel.TakeFace("restraint", kCarryBottom, "Face1 Plane 200 mm2", {10, 5, 0}, reason));
    QVERIFY(panel.TakeFace("load", kCarryTop, "Face2 Plane 200 mm2", {10, 5, 5}, reason));
    KeskTest::Env refuse("KESK_STANDIN_FACES_REFUSE", "the part is locked by another program");
    QVERIFY(CarryPart(part, "20 x 10 x 7.5"));
    QVERIFY(CarryMeasured(panel, part));
    QVERIFY(panel.Carrying());
    QCOMPARE(panel.CarryNote(), QString("the picked faces are being found again on the revised plate.step"));
    QString why;
    QVERIFY(!panel.Begin(why));
    QCOMPARE(why, panel.CarryNote());
    QTRY_VERIFY_WITH_TIMEOUT(!panel.Carrying(), 60000);
    const QStringList said{"Fixed: could not be found again, the engine said: the part is locked by another program",
                           "Force face: could not be found again, the engine said: the part is locked by another "
                           "program"};
    QCOMPARE(panel.CarriedSentences(), said);
    QCOMPARE(panel.CarryNote(), said.join("; "));
    // The tokens stay as they were.
    QCOMPARE(CarryChooser(panel, "study.pushed-on")->itemData(6).toString(), kCarryTop);
  }

  // While the picked faces are found again on a revised part the study waits on the
  // window, not on the person: Solve is held, and the line under it refuses nothing.
  void noRefusalWhileTheFacesAreFoundAgain() {
    QTemporaryDir folder;
    const QString part = folder.filePath("plate.step");
    QVERIFY(CarryPart(part, "20 x 10 x 5"));
    StudyPanel panel;
    QVERIFY(CarryMeasured(panel, part));
    QString reason;
    QVERIFY(panel.TakeFace("restraint", kCarryBottom, "Face1 Plane 200 mm2", {10, 5, 0}, reason));
    QVERIFY(panel.TakeFace("load", kCarryTop, "Face2 Plane 200 mm2", {10, 5, 5}, reason));
    QVERIFY(panel.SetControl("StudyMaterialName", "Steel, as typed", reason));
    QVERIFY(panel.SetControl("StudyCase1Fz", "-200", reason));
    auto* line = StudiesKit::ByHand<QLabel>(panel, "study.cannot");
    const QString before = line->text();
    QVERIFY(!before.isEmpty());
    const KeskTest::RunGate gate("faces-gate");
    {
      KeskTest::Env only("KESK_STANDIN_RUN_ONLY", "cad faces");
      KeskTest::Env hold("KESK_STANDIN_RUN_HOLD", gate.Name());
      QVERIFY(CarryPart(part, "20 x 10 x 7.5"));
      QVERIFY(CarryMeasured(panel, part));
      QVERIFY(panel.Carrying());
    }
    QTRY_VERIFY_WITH_TIMEOUT(gate.Held(), 60000);
    QCOMPARE(panel.CannotShort(), QString("finding the picked faces again"));
    QVERIFY(!panel.Begin(reason));
    QCOMPARE(line->text(), QString());
    QVERIFY(gate.Release());
    QTRY_VERIFY_WITH_TIMEOUT(!panel.Carrying(), 60000);
    QCOMPARE(line->text(), before);
  }

  // A listing asked for an older revision that answers after the newer one's is not
  // carried: one sentence for the study's one condition, from the latest listing alone.
  void anOlderListingIsDropped() {
    QTemporaryDir folder;
    const QString part = folder.filePath("plate.step");
    QVERIFY(CarryPart(part, "20 x 10 x 5"));
    StudyPanel panel;
    QVERIFY(CarryMeasured(panel, part));
    QString reason;
    QVERIFY(panel.TakeFace("load", kCarryTop, "Face2 Plane 200 mm2", {10, 5, 5}, reason));
    // The listing of this revision is held until the newer one has answered.
    const KeskTest::RunGate gate("faces-gate");
    {
      KeskTest::Env only("KESK_STANDIN_RUN_ONLY", "cad faces");
      KeskTest::Env hold("KESK_STANDIN_RUN_HOLD", gate.Name());
      QVERIFY(CarryPart(part, "20 x 10 x 7.5"));
      QVERIFY(CarryMeasured(panel, part));
      QVERIFY(panel.Carrying());
    }
    QVERIFY(CarryRevised(panel, part, "20 x 10 x 7.25"));
    QTRY_VERIFY_WITH_TIMEOUT(gate.Held(), 60000);
    QVERIFY(gate.Release());
    QTRY_COMPARE_WITH_TIMEOUT(Engine::VerbsRunning(), 0, 60000);
    QCOMPARE(panel.CarriedSentences(),
             QStringList{"Force face: moved from Face2 Plane 200 mm2 to Face 2, Plane, 200.0 mm², the nearest face of "
                         "that geometry and direction, its centre 2.250 mm from the old one"});
    QCOMPARE(CarryChooser(panel, "study.pushed-on")->currentData().toString(),
             QString("face:Plane:200:10,5,7.25:0,0,1:-:2"));
  }

  // A part come back in front, from a drawing of it, has its faces and its force put
  // back together: nothing that reads the set-up on the way sees the form's bare side or
  // the faces with no force, which a result solved with the force would be judged out of
  // date against.
  void aLoadComesBackWhole() {
    QTemporaryDir folder;
    const QString part = folder.filePath("plate.step");
    QVERIFY(CarryPart(part, "20 x 10 x 5"));
    StudyPanel panel;
    QVERIFY(CarryMeasured(panel, part));
    QString reason;
    QVERIFY(panel.TakeFace("restraint", kCarryBottom, "Face1 Plane 200 mm2", {10, 5, 0}, reason));
    StudyPanel::PickedFace top;
    top.token = kCarryTop;
    top.name = "Face2 Plane 200 mm2";
    top.geometry = "Plane";
    top.size = 200;
    top.centre = {10, 5, 5};
    top.planar = true;
    top.normal = {0, 0, 1};
    QVERIFY(panel.AddFaces("load", {top}, reason));
    QVERIFY2(panel.SetForceValue(500, 0, false, reason), qPrintable(reason));
    panel.NoteWhatCanBeRun();
    const QJsonObject set = panel.SetupNow().value("load").toObject();
    QStringList seen;
    connect(&panel, &StudyPanel::SetupChanged, &panel, [&panel, &seen] {
      if (panel.Measured())
        seen << QString::fromUtf8(QJsonDocument(panel.SetupNow().value("load").toObject()).toJson(QJsonDocument::Compact));
    });
    panel.SetSubject(QString(), "A drawing is in front");
    QVERIFY(CarryMeasured(panel, part));
    QVERIFY(QTest::qWaitFor([&panel] { return !panel.Carrying() && !panel.RestoringSetup(); }, 20000));
    const QString whole = QString::fromUtf8(QJsonDocument(set).toJson(QJsonDocument::Compact));
    QCOMPARE(seen, QStringList{whole});
  }
};

KESK_TEST(StudyPanelCarryTest)
#include "StudyPanelCarryTest.moc"
