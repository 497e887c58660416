#include "KeskTest.h"
#include "UnitsBack.h"

#include "StudiesTestKit.h"
#include "common/Preferences.h"
#include "engine/Engine.h"
#include "studies/PanelControls.h"
#include "studies/StudyPanel.h"
#include "studies/StudyStepsView.h"
#include "studies/ThermalPanel.h"

#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

QString SubjectItems(const QComboBox* chooser) {
  QStringList items;
  for (int i = 0; i < chooser->count(); ++i) items.append(chooser->itemText(i) + "=" + chooser->itemData(i).toString());
  return items.join(" | ");
}

// An own card in the stand-in's data folder, read by its "materials list".
bool SubjectOwnCard(const QString& json) {
  const QString folder = QDir(qEnvironmentVariable("KESK_HOME")).filePath("materials");
  if (!QDir().mkpath(folder)) return false;
  const QString name = QJsonDocument::fromJson(json.toUtf8()).object().value("name").toString();
  QFile file(QDir(folder).filePath(name + ".json"));
  return file.open(QIODevice::WriteOnly) && file.write(json.toUtf8()) > 0;
}

void SubjectRead(StudyPanel& panel) {
  panel.AskTheMaterialLibrary();
  QTRY_VERIFY(panel.LibraryAnswered());
}

}  // namespace

// The stress panel's subject, measured by the stand-in engine, its bodies, and the
// material library offered in the chooser with the steels that can be added.
class StudyPanelSubjectTest : public QObject {
  Q_OBJECT

 private slots:
  void theStudyIsNamedAfterThePart_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("name");
    QTest::newRow("blanks and brackets") << "My part (v2).step" << "My-part-v2";
    QTest::newRow("underscores in front") << "__x.step" << "x";
    QTest::newRow("only hyphens") << "---.step" << "study";
    QTest::newRow("cut at 32, a hyphen at the cut kept")
        << "abcdefghijklmnopqrstuvwxyzabcde+fghijklm.step" << "abcdefghijklmnopqrstuvwxyzabcde-";
    QTest::newRow("a name in words, spelled as the part") << "Side bracket.step" << "Side bracket";
    QTest::newRow("the last suffix only") << "bracket.main.step" << "bracket-main";
  }
  void theStudyIsNamedAfterThePart() {
    QFETCH(QString, file);
    QFETCH(QString, name);
    QTemporaryDir folder;
    StudyPanel panel;
    panel.SetSubject(folder.filePath(file), QString());
    QCOMPARE(StudiesKit::ByHand<QLineEdit>(panel, "study.named")->text(), name);
  }

  // A box is measured: its size on the measured line, its sides in both face choosers,
  // and what the two default sides mean for the faces.
  void aBoxIsMeasured() {
    QTemporaryDir folder;
    const QString part = folder.filePath("plate.step");
    QVERIFY(StudiesKit::WriteBoxPart(part));
    StudyPanel panel;
    panel.SetSubject(part, QString());
    QVERIFY(panel.ReadingSubject());
    QCOMPARE(panel.findChild<QLabel*>("StudyMeasuredLine")->text(), QString("Measuring plate.step..."));
    QCOMPARE(panel.findChild<QLabel*>("StudyPartLine")->text(), QString("plate"));
    QCOMPARE(panel.CannotShort(), QString("the part is being measured"));
    QTRY_VERIFY(panel.Measured());
    QCOMPARE(panel.findChild<QLabel*>("StudyMeasuredLine")->text(), QString("20 x 10 x 5 mm, 1 solid"));
    QCOMPARE(panel.findChild<QLabel*>("StudyMeasuredLine")->toolTip(),
             QString("near corner at 0, 0, 0 mm, measured by Kesk stand-in engine 0.1.0"));
    auto* held = StudiesKit::ByHand<QComboBox>(panel, "study.held-on");
    auto* pushed = StudiesKit::ByHand<QComboBox>(panel, "study.pushed-on");
    QCOMPARE(held->count(), 6);
    QCOMPARE(held->itemText(0), QString("the -x side, 1 face at x = 0 mm"));
    QCOMPARE(held->itemData(5, Qt::UserRole + 2).toStringList(), QStringList{"face:f2"});
    QCOMPARE(held->currentIndex(), 0);
    QCOMPARE(pushed->currentText(), QString("the +x side, 1 face at x = 20 mm"));
    QCOMPARE(panel.findChild<QLabel*>("StudyFacesLine")->text(),
             QString("Fixed face (x = 0 mm) and load face (x = 20 mm) are opposite."));
    // The element size is fitted to the box while the person has typed none.
    QCOMPARE(StudiesKit::ByHand<QDoubleSpinBox>(panel, "study.element-size")->value(), 2.0);
    QCOMPARE(panel.CannotShort(), QString("Required: Material"));
  }

  // A part whose four round sides reach no face starts its restraint and its load on the
  // flat ends, one each, so Solve asks first for what the person has not chosen.
  void aRoundPartStartsOnItsFlatEnds() {
    QTemporaryDir folder;
    const QString part = folder.filePath("puck-round-sides.step");
    QVERIFY(StudiesKit::WriteBoxPart(part, "80 x 80 x 20"));
    StudyPanel panel;
    panel.SetSubject(part, QString());
    QTRY_VERIFY(panel.Measured());
    auto* held = StudiesKit::ByHand<QComboBox>(panel, "study.held-on");
    auto* pushed = StudiesKit::ByHand<QComboBox>(panel, "study.pushed-on");
    QCOMPARE(held->itemText(0), QString("the -x side, no face"));
    QCOMPARE(held->currentText(), QString("the -z side, 1 face at z = 0 mm"));
    QCOMPARE(pushed->currentText(), QString("the +z side, 1 face at z = 20 mm"));
    QCOMPARE(panel.SideNotNamed(), QString());
    QCOMPARE(panel.CannotShort(), QString("Required: Material"));
  }

  // The element size kept beside the part is read back as it was: the Mesh step and the
  // tree's Mesh row say the same words in a panel opened on the part again (a restart)
  // as in the one that kept it, the size fitted to the part its default, a typed one not.
  void theMeshRowReadsTheSameOnceKept_data() {
    QTest::addColumn<QList<double>>("typed");  // the sizes typed in turn, none for the fitted one
    QTest::addColumn<QString>("step");
    QTest::addColumn<QString>("row");
    QTest::addColumn<double>("size");
    QTest::newRow("the fitted size") << QList<double>{} << "5  Mesh  optional  Default, 2 mm elements, order 2"
                                     << "Mesh\tDefault, 2 mm elements" << 2.0;
    QTest::newRow("a typed size") << QList<double>{3} << "5  Mesh  optional  3 mm elements, order 2"
                                  << "Mesh\t3 mm elements" << 3.0;
    QTest::newRow("the fitted size typed again") << QList<double>{3, 2}
                                                 << "5  Mesh  optional  Default, 2 mm elements, order 2"
                                                 << "Mesh\tDefault, 2 mm elements" << 2.0;
  }
  void theMeshRowReadsTheSameOnceKept() {
    QFETCH(QList<double>, typed);
    QFETCH(QString, step);
    QFETCH(QString, row);
    QFETCH(double, size);
    QTemporaryDir folder;
    const QString part = folder.filePath("plate.step");
    QVERIFY(StudiesKit::WriteBoxPart(part));
    const auto said = [](const StudyPanel& panel) {
      const QStringList rows = panel.StepsView()->TreeSaid().filter(QRegularExpression("^Mesh\t"));
      return QStringList{panel.StepsView()->Said().value(4), rows.value(0)};
    };
    const QStringList expected{step, row};
    {
      StudyPanel panel;
      panel.SetSubject(part, QString());
      QTRY_VERIFY(panel.Measured() && !panel.ReadingSubject());
      for (double each : typed) StudiesKit::ByHand<QDoubleSpinBox>(panel, "study.element-size")->setValue(each);
      QCOMPARE(said(panel), expected);
      QString why;
      QVERIFY2(panel.WriteSetUpKept(why), qPrintable(why));
    }
    StudyPanel again;
    again.SetSubject(part, QString());
    QTRY_VERIFY(again.Measured() && !again.ReadingSubject());
    QCOMPARE(StudiesKit::ByHand<QDoubleSpinBox>(again, "study.element-size")->value(), size);
    QCOMPARE(said(again), expected);
  }

  // The same unchanged file is not measured again; a file written again is.
  void theSameStampIsNotMeasuredAgain() {
    const KeskTest::Env log("KESK_STANDIN_RUN_LOG", "runs.jsonl");
    QTemporaryDir folder;
    const QString part = folder.filePath("plate.step");
    QVERIFY(StudiesKit::WriteBoxPart(part));
    StudyPanel panel;
    panel.SetSubject(part, QString());
    panel.SetSubject(part, QString());
    QTRY_VERIFY(panel.Measured());
    panel.SetSubject(part, QString());
    QVERIFY(panel.Measured());
    QTRY_COMPARE(StudiesKit::RunsOf({"cad", "import"}), 1);
    QVERIFY(StudiesKit::WriteBoxPart(part, "40 x 10 x 5"));
    QFile(part).setFileTime(QDateTime::currentDateTime().addSecs(5), QFileDevice::FileModificationTime);
    panel.SetSubject(part, QString());
    QVERIFY(panel.ReadingSubject());
    QTRY_VERIFY(panel.Measured());
    QCOMPARE(panel.PartBox().sizeMm[0], 40.0);
    QCOMPARE(StudiesKit::RunsOf({"cad", "import"}), 2);
  }

  // A part measured while the window shows millimetres reads in inches once they are chosen,
  // and in millimetres again after; on both study panels.
  void theMeasuredSizeFollowsTheUnits_data() {
    QTest::addColumn<QString>("study");
    QTest::addColumn<QString>("line");
    QTest::newRow("stress") << "stress" << "StudyMeasuredLine";
    QTest::newRow("thermal") << "thermal" << "ThermalMeasuredLine";
  }
  void theMeasuredSizeFollowsTheUnits() {
    QFETCH(QString, study);
    QFETCH(QString, line);
    QTemporaryDir folder;
    const QString part = folder.filePath("plate.step");
    QVERIFY(StudiesKit::WriteBoxPart(part));
    std::unique_ptr<QWidget> panel;
    if (study == "stress") {
      auto* stress = new StudyPanel;
      panel.reset(stress);
      stress->SetSubject(part, QString());
      QTRY_VERIFY(stress->Measured());
    } else {
      auto* thermal = new ThermalPanel;
      panel.reset(thermal);
      thermal->SetSubject(part, QString());
      QTRY_VERIFY(thermal->Measured());
    }
    auto* measured = panel->findChild<QLabel*>(line);
    QVERIFY(measured);
    QCOMPARE(measured->text(), QString("20 x 10 x 5 mm, 1 solid"));
    QString reason;
    const KeskTest::UnitsBack inMillimetresAfter;
    QVERIFY(Preferences::The()->SetUnitSystem("in", reason));
    QCOMPARE(measured->text(), QString("0.7874 x 0.3937 x 0.1969 in, 1 solid"));
    QCOMPARE(measured->toolTip(), QString("near corner at 0, 0, 0 in, measured by Kesk stand-in engine 0.1.0"));
    QCOMPARE(StudiesKit::ByHand<QComboBox>(*panel, study == "stress" ? "study.pushed-on" : "thermal.power-on")->currentText(),
             QString("the +x side, 1 face at x = 0.7874 in"));
    QVERIFY(Preferences::The()->SetUnitSystem("mm", reason));
    QCOMPARE(measured->text(), QString("20 x 10 x 5 mm, 1 solid"));
    QCOMPARE(StudiesKit::ByHand<QComboBox>(*panel, study == "stress" ? "study.held-on" : "thermal.boundary-1.on")->itemText(1),
             QString("the +x side, 1 face at x = 20 mm"));
  }

  // The load in the steps reads in the units chosen, to the setting's four figures, and
  // its side as the side chooser now names it.
  void theLoadInTheStepsFollowsTheUnits() {
    QTemporaryDir folder;
    const QString part = folder.filePath("plate.step");
    QVERIFY(StudiesKit::WriteBoxPart(part));
    StudyPanel panel;
    panel.SetSubject(part, QString());
    QTRY_VERIFY(panel.Measured());
    QString why;
    QVERIFY2(panel.SetControl("StudyLoadFace", "the +x side", why), qPrintable(why));
    QVERIFY2(panel.SetControl("StudyCase1Fz", "-500", why), qPrintable(why));
    QCOMPARE(panel.StepsSaid().value(3), QString("4  Load  done  0, 0, -500 N on the +x side, 1 face at x = 20 mm"));
    const KeskTest::UnitsBack inMillimetresAfter;
    QVERIFY(Preferences::The()->SetUnitSystem("in", why));
    QCOMPARE(panel.StepsSaid().value(3),
             QString("4  Load  done  0, 0, -112.4 lbf on the +x side, 1 face at x = 0.7874 in"));
  }

  // An older measuring of the same path that answers last is not the part as it is now.
  void aStaleMeasuringIsIgnored() {
    QTemporaryDir folder;
    const QString part = folder.filePath("plate.step");
    QVERIFY(StudiesKit::WriteBoxPart(part));
    StudyPanel panel;
    {
      const KeskTest::Env late("KESK_STANDIN_IMPORT_MS", "1500");
      const KeskTest::Env sizeless("KESK_STANDIN_IMPORT_NO_SIZE", "1");
      panel.SetSubject(part, QString());
    }
    QVERIFY(StudiesKit::WriteBoxPart(part, "30 x 10 x 5"));
    QFile(part).setFileTime(QDateTime::currentDateTime().addSecs(5), QFileDevice::FileModificationTime);
    panel.SetSubject(part, QString());
    QTRY_VERIFY(panel.Measured());
    QCOMPARE(panel.PartBox().sizeMm[0], 30.0);
    // The late answer comes in and is dropped.
    QTRY_COMPARE(Engine::ChildrenHeld(), 0);
    QCoreApplication::processEvents();
    QVERIFY(panel.Measured());
    QCOMPARE(panel.findChild<QLabel*>("StudyMeasuredLine")->text(), QString("30 x 10 x 5 mm, 1 solid"));
  }

  // A part that is not measured: the engine's own reason is what Solve and every role of
  // the setup summary say, and no role reads ready on faces the part does not have.
  void aPartThatIsNotMeasured_data() {
    QTest::addColumn<QString>("part");  // "sizeless box", "drawn" or "missing"
    QTest::addColumn<QString>("failure");
    const QString noUnit = "the file declares no unit of length, so its lengths were taken as millimetres";
    QTest::newRow("an answer without a size")
        << "sizeless box"
        << "the engine could not measure plate.step, so it has no faces to hold and push on: " + noUnit;
    QTest::newRow("a drawn part the engine reads no solid of")
        << "drawn"
        << "the engine could not measure plate.step, so it has no faces to hold and push on: " + noUnit +
               "; no solid was read: the stand-in engine has no B-rep kernel";
    QTest::newRow("a refusal") << "missing" << "the part could not be measured: cad import cannot open %1: there is no such file";
  }
  void aPartThatIsNotMeasured() {
    QFETCH(QString, part);
    QFETCH(QString, failure);
    QTemporaryDir folder;
    const QString path = folder.filePath("plate.step");
    if (part == "sizeless box") QVERIFY(StudiesKit::WriteBoxPart(path));
    if (part == "drawn") {
      QFile drawn(path);
      QVERIFY(drawn.open(QIODevice::WriteOnly));
      drawn.write("ISO-10303-21;\nDATA;\n{\"solid\": {\"kind\": \"extrude\"}}\nENDSEC;\n");
    }
    failure = failure.arg("plate.step");
    const KeskTest::Env env("KESK_STANDIN_IMPORT_NO_SIZE", part == "sizeless box" ? "1" : "0");
    StudyPanel panel;
    panel.SetSubject(path, QString());
    QTRY_VERIFY(!panel.ReadingSubject());
    QVERIFY(!panel.Measured());
    // The reason travels as it is written; on its own line it reads as a sentence.
    QCOMPARE(panel.findChild<QLabel*>("StudyMeasuredLine")->text(), PanelControls::LineOnItsOwn(failure));
    QVERIFY(panel.findChild<QLabel*>("StudyMeasuredLine")->text().front().isUpper());
    QCOMPARE(panel.CannotShort(), QString("the part was not measured"));
    QCOMPARE(panel.CannotWhy(), failure);
    QCOMPARE(StudiesKit::ByHand<QComboBox>(panel, "study.held-on")->count(), 0);
    // Faces added from the view do not make a role ready on a part with no faces.
    StudyPanel::PickedFace face;
    face.token = "face:f1";
    face.name = "Face1";
    QString reason;
    QVERIFY(panel.AddFaces("restraint", {face}, reason));
    for (const QString& role : panel.SetupSaid().mid(panel.SetupSaid().size() - 4))
      QCOMPARE(role.section('\t', 1), "needs input: " + failure);
  }

  // A part of two solids lists its bodies; each is chosen and given its card.
  void twoBodiesAreListed() {
    QTemporaryDir folder;
    const QString part = folder.filePath("pair.step");
    QVERIFY(StudiesKit::WriteBoxPart(part, "20 x 10 x 5 mm and a box of 10 x 10 x 10"));
    StudyPanel panel;
    SubjectRead(panel);
    QSignalSpy listed(&panel, &StudyPanel::BodiesChanged);
    // The bodies are listed by "cad faces", held until the panel has been seen listing.
    const KeskTest::RunGate gate("bodies-gate");
    const KeskTest::Env only("KESK_STANDIN_RUN_ONLY", "cad faces");
    const KeskTest::Env hold("KESK_STANDIN_RUN_HOLD", gate.Name());
    panel.SetSubject(part, QString());
    QTRY_VERIFY(panel.Measured());
    QVERIFY(panel.ListingBodies());
    QCOMPARE(panel.SolidCount(), 2);
    QCOMPARE(panel.CannotWhy(), QString("the 2 bodies of pair.step are being listed"));
    QCOMPARE(panel.CannotShort(), QString("listing the bodies"));
    QVERIFY(gate.Release());
    QVERIFY(listed.wait(120000));
    QCOMPARE(panel.BodiesListed(), 2);
    QCOMPARE(panel.BodiesSaid(),
             (QStringList{"Solid1\tnot set\t10, 5, 2.5 mm", "Solid2\tnot set\t35, 5, 5 mm"}));
    QCOMPARE(panel.CannotWhy(), QString("Solid1 has no material"));
    QVERIFY(panel.SelectBodySolid(2));
    QCOMPARE(panel.BodyPicked(), 2);
    QVERIFY(!panel.SelectBodySolid(3));
    QString reason;
    QVERIFY(!panel.SetBodyMaterial("Body2", "Steel-S235", reason));
    QCOMPARE(reason, QString("Body2 is not a body name; a body is Solid<n>"));
    QSignalSpy assigned(&panel, &StudyPanel::MaterialAssigned);
    QVERIFY2(panel.SetBodyMaterial("Solid2", "Steel-S235", reason), qPrintable(reason));
    QCOMPARE(panel.BodiesSaid().at(1), QString("Solid2\tSteel-S235\t35, 5, 5 mm"));
    panel.MaterialForBody(0, "Aluminium-6061-T6");
    QCOMPARE(assigned.size(), 1);
    QCOMPARE(assigned[0], (QList<QVariant>{"Solid1", "Aluminium-6061-T6"}));
    // The Material step names each card as the material box shows it.
    QCOMPARE(panel.StepFactsNow(QString(), false).material, QString("Solid1 Aluminium 6061-T6, Solid2 Steel S235"));
    QCOMPARE(panel.PlanNow().materials.size(), 2);
  }

  void oneBodyListsNoBodies() {
    QTemporaryDir folder;
    const QString part = folder.filePath("plate.step");
    QVERIFY(StudiesKit::WriteBoxPart(part));
    StudyPanel panel;
    SubjectRead(panel);
    panel.SetSubject(part, QString());
    QTRY_VERIFY(panel.Measured());
    QVERIFY(!panel.ListingBodies());
    QCOMPARE(panel.BodyPicked(), 0);
    QVERIFY(!panel.SelectBodySolid(1));
    QString reason;
    QVERIFY(panel.SetBodyMaterial("whatever", "Steel-S235", reason));
    QVERIFY(panel.PlanNow().materials.isEmpty());
  }

  // The library read: Custom, the steels the library lacks (S235 is its own card), then the
  // cards that carry what a stress study needs; a card's figures fill the boxes, Custom
  // opens them, and figures typed under a name are listed by it.
  void theLibraryOnTheChooser() {
    QVERIFY(SubjectOwnCard(R"({"name": "Steel-S235", "densityKgM3": 7800, "youngsModulusMPa": 200000,
                               "poissonsRatio": 0.29, "yieldStrengthMPa": 240, "description": "mine",
                               "family": "Steel"})"));
    StudyPanel panel;
    auto* chooser = StudiesKit::ByHand<QComboBox>(panel, "study.material");
    panel.AskTheMaterialLibrary();
    QCOMPARE(panel.findChild<QLabel*>("StudyMaterialLine")->text(), QString("Reading materials..."));
    QTRY_VERIFY(panel.LibraryAnswered());
    QCOMPARE(SubjectItems(chooser),
             QString("Custom= | Steel S275JR (EN 10025-2)=std:S275JR | Steel "
                     "S355JR (EN 10025-2)=std:S355JR | Steel S235=Steel-S235 | Stainless 304=Stainless-304 | "
                     "Aluminium 6061-T6=Aluminium-6061-T6 | Titanium Ti6Al4V=Titanium-Ti6Al4V | ABS=ABS | PLA=PLA"));
    QCOMPARE(chooser->toolTip(),
             QString("6 materials shown; 1 left out: 1 lack a yield strength; Edit Material adds one"));
    QCOMPARE(chooser->itemData(3, Qt::ToolTipRole).toString(), QString("Steel; yield 240 MPa"));
    QCOMPARE(chooser->currentIndex(), -1);
    QCOMPARE(chooser->placeholderText(), QString("Select material..."));
    QVERIFY(panel.findChild<QLabel*>("StudyMaterialLine")->isHidden());

    // The own card's figures win over the shelf's card of that name.
    chooser->setCurrentIndex(3);
    auto* youngs = StudiesKit::ByHand<QDoubleSpinBox>(panel, "study.youngs");
    QCOMPARE(youngs->value(), 200000.0);
    QVERIFY(!youngs->isEnabled());
    QCOMPARE(StudiesKit::ByHand<QDoubleSpinBox>(panel, "study.yield")->value(), 240.0);
    QCOMPARE(panel.findChild<QLabel*>("StudyMaterialSource")->text(), QString("Source: mine"));
    QCOMPARE(panel.findChild<QWidget*>("StudyYoungs")->toolTip(),
             QString("off Steel-S235's card; choose (figures typed below) to type your own"));
    QCOMPARE(panel.MaterialChosenName(), QString("Steel-S235"));
    // The card's name reads as on every other line; the spec names the card by its id.
    QCOMPARE(StudiesKit::ByHand<QLineEdit>(panel, "study.material-name")->text(), QString("Steel S235"));
    QCOMPARE(panel.SpecNow().value("material").toObject().value("name").toString(), QString("Steel-S235"));
    QCOMPARE(chooser->itemText(0), QString("Custom"));
    chooser->setCurrentIndex(0);
    QVERIFY(youngs->isEnabled());
    QVERIFY(panel.findChild<QLabel*>("StudyMaterialSource")->isHidden());
    // The card's figures, now typed, are not the card.
    QCOMPARE(chooser->itemText(0), QString("Steel S235 (typed figures)"));
    StudiesKit::ByHand<QLineEdit>(panel, "study.material-name")->setText("Mine");
    QCOMPARE(panel.MaterialChosenName(), QString("Mine"));
    QCOMPARE(chooser->currentText(), QString("Mine"));
    QString asked;
    QVERIFY2(panel.SetControl("StudyMaterialChoice", "Custom", asked), qPrintable(asked));
    QCOMPARE(chooser->currentIndex(), 0);
    StudiesKit::ByHand<QLineEdit>(panel, "study.material-name")->clear();
    QCOMPARE(chooser->currentText(), QString("Custom"));
    chooser->setCurrentIndex(3);
    QCOMPARE(chooser->itemText(0), QString("Custom"));
    QVERIFY(panel.UsableMaterials().startsWith("std:S275JR"));
  }

  void aRefusedLibraryOffersCustomAlone() {
    const KeskTest::Env refuse("KESK_STANDIN_MATERIALS_LIST_FAIL", "the shelf is locked");
    StudyPanel panel;
    SubjectRead(panel);
    auto* chooser = StudiesKit::ByHand<QComboBox>(panel, "study.material");
    QCOMPARE(SubjectItems(chooser), QString("Custom="));
    QCOMPARE(chooser->currentIndex(), -1);
    QCOMPARE(panel.findChild<QLabel*>("StudyMaterialLine")->text(), QString("Materials not read: the shelf is locked"));
    QCOMPARE(panel.findChild<QWidget*>("StudyMaterialChoice")->toolTip(),
             QString("Materials not read: the shelf is locked"));
    QString reason;
    QVERIFY(!panel.SetBodyMaterial("Solid1", "Steel-S235", reason));
    QCOMPARE(reason, QString("Steel-S235 is not a structural material. Choose another material."));
  }

  // A grade given to the part reaches it as the card it is written as, once written, and
  // never as the chooser's key; a refused add gives it nothing.
  void aGradeIsGivenAsItsCard_data() {
    QTest::addColumn<bool>("refused");
    QTest::newRow("written") << false;
    QTest::newRow("refused") << true;
  }
  void aGradeIsGivenAsItsCard() {
    QFETCH(bool, refused);
    QVERIFY(QDir(QDir(qEnvironmentVariable("KESK_HOME")).filePath("materials")).removeRecursively());
    StudyPanel panel;
    SubjectRead(panel);
    std::unique_ptr<KeskTest::Env> fail;
    if (refused) fail = std::make_unique<KeskTest::Env>("KESK_STANDIN_MATERIALS_ADD_FAIL", "no room");
    QSignalSpy given(&panel, &StudyPanel::MaterialAssigned);
    panel.MaterialForBody(0, "std:S275JR");
    QCOMPARE(given.count(), 0);
    auto* status = panel.findChild<QLabel*>("StudyMaterialLine");
    QTRY_COMPARE(status->text(), refused ? QString("no room") : QString());
    QTRY_COMPARE(Engine::VerbsRunning(), 0);
    QCoreApplication::processEvents();
    if (refused) {
      QCOMPARE(given.count(), 0);
      return;
    }
    QTRY_COMPARE(given.count(), 1);
    QCOMPARE(given.at(0).at(0).toString(), QString());
    QCOMPARE(given.at(0).at(1).toString(), QString("S275JR"));
  }

  // A steel the library lacks is written as a card and chosen; a refused add keeps the
  // chooser where it is; a list that fails after the add keeps the cards there were.
  void aStandardSteelIsAdded_data() {
    QTest::addColumn<QByteArray>("failing");
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("line");
    QTest::newRow("added") << QByteArray() << "S275JR" << "";
    QTest::newRow("the add fails") << QByteArray("KESK_STANDIN_MATERIALS_ADD_FAIL") << "std:S275JR" << "no room";
    QTest::newRow("the list after it fails") << QByteArray("KESK_STANDIN_MATERIALS_LIST_FAIL") << "std:S275JR" << "";
  }
  void aStandardSteelIsAdded() {
    QFETCH(QByteArray, failing);
    QFETCH(QString, chosen);
    QFETCH(QString, line);
    // Each row starts from a shelf without the person's own cards.
    QVERIFY(QDir(QDir(qEnvironmentVariable("KESK_HOME")).filePath("materials")).removeRecursively());
    StudyPanel panel;
    SubjectRead(panel);
    auto* chooser = StudiesKit::ByHand<QComboBox>(panel, "study.material");
    auto* status = panel.findChild<QLabel*>("StudyMaterialLine");
    std::unique_ptr<KeskTest::Env> fail;
    if (!failing.isEmpty()) fail = std::make_unique<KeskTest::Env>(failing.constData(), "no room");
    chooser->setCurrentIndex(chooser->findData("std:S275JR"));
    QCOMPARE(status->text(), QString("Adding S275JR..."));
    QTRY_COMPARE(status->text(), line);
    QTRY_COMPARE(chooser->currentData().toString(), chosen);
    if (chosen != "S275JR") return;
    QCOMPARE(chooser->currentText(), QString("Steel S275JR (EN 10025-2)"));
    // The study's steps name the card as the chooser does.
    QCOMPARE(panel.StepFactsNow(QString(), false).material, QString("Steel S275JR (EN 10025-2)"));
    QCOMPARE(chooser->findData("std:S275JR"), -1);
    // The written card keeps the grade's place among the steels.
    QCOMPARE(SubjectItems(chooser).section(" | ", 0, 3),
             QString("Custom= | Steel S275JR (EN 10025-2)=S275JR | Steel S355JR "
                     "(EN 10025-2)=std:S355JR | Steel S235=Steel-S235"));
    QCOMPARE(StudiesKit::ByHand<QDoubleSpinBox>(panel, "study.yield")->value(), 275.0);
    QCOMPARE(chooser->itemData(chooser->currentIndex(), Qt::ToolTipRole).toString(), QString("Steel; yield 275 MPa"));
  }

  // With no part to study, either panel's Solve line gives the window's word on the tab
  // in front when the window says it is the reason (a record's tab says what it is and
  // where a study is solved); a note that only names the selection leaves it that
  // nothing is selected.
  void noPartSaysWhatIsInFront_data() {
    QTest::addColumn<bool>("thermal");
    QTest::addColumn<bool>("noteIsWhy");
    QTest::addColumn<QString>("said");
    const QString record = "rod.cadstress.json is a record: a study is set up and solved on its part's tab";
    for (const bool thermal : {false, true}) {
      const char* kind = thermal ? "heat" : "stress";
      QTest::addRow("%s, a record's tab", kind) << thermal << true << "Cannot solve: " + record;
      QTest::addRow("%s, a selection's note", kind) << thermal << false << "Cannot solve: nothing is selected";
    }
  }
  void noPartSaysWhatIsInFront() {
    QFETCH(bool, thermal);
    QFETCH(bool, noteIsWhy);
    QFETCH(QString, said);
    const QString note = "rod.cadstress.json is a record: a study is set up and solved on its part's tab";
    std::unique_ptr<QWidget> panel;
    if (thermal) {
      auto* heat = new ThermalPanel;
      panel.reset(heat);
      heat->SetSubject(QString(), note, noteIsWhy);
    } else {
      auto* stress = new StudyPanel;
      panel.reset(stress);
      stress->SetSubject(QString(), note, noteIsWhy);
    }
    QCOMPARE(StudiesKit::ByHand<QLabel>(*panel, thermal ? "thermal.cannot" : "study.cannot")->text(), said);
  }
};

KESK_TEST(StudyPanelSubjectTest)
#include "StudyPanelSubjectTest.moc"
