#include "KeskTest.h"

#include "StudiesTestKit.h"
#include "engine/Engine.h"
#include "studies/BodyMaterials.h"
#include "studies/StudyStepsView.h"
#include "studies/ThermalPanel.h"

#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The chooser's items, a greyed one marked "(off)", and the chosen one after "@".
QString MaterialsItems(const ThermalPanel& panel) {
  auto* chooser = StudiesKit::ByHand<QComboBox>(panel, "thermal.material");
  auto* model = qobject_cast<QStandardItemModel*>(chooser->model());
  QStringList items;
  for (int i = 0; i < chooser->count(); ++i)
    items.append(chooser->itemText(i) + (model && !model->item(i)->isEnabled() ? " (off)" : ""));
  return items.join(", ") + " @ " + chooser->currentText();
}

// An own card in the stand-in's data folder, which "materials list" reads.
bool MaterialsOwnCard(const QString& name, const QString& json) {
  const QString folder = QDir(qEnvironmentVariable("KESK_HOME")).filePath("materials");
  if (!QDir().mkpath(folder)) return false;
  QFile file(QDir(folder).filePath(name + ".json"));
  return file.open(QIODevice::WriteOnly) && file.write(json.toUtf8()) > 0;
}

}  // namespace

// The thermal panel's material: the library sorted for a heat study, a card's preview,
// and cards given body by body.
class ThermalPanelMaterialsTest : public QObject {
  Q_OBJECT

 private slots:
  void theLibraryOnTheChooser() {
    QVERIFY(MaterialsOwnCard("Felt", R"({"name": "Felt", "family": "Textile/Wool", "description": "mine"})"));
    ThermalPanel panel;
    panel.AskTheMaterialLibrary();
    QCOMPARE(MaterialsItems(panel), QString("Custom, (reading the material library...) (off) @ "));
    QCOMPARE(panel.findChild<QLabel*>("ThermalMaterialLine")->text(), QString("Reading materials..."));
    QVERIFY(panel.UsableMaterials().isEmpty());
    QTRY_VERIFY(panel.LibraryAnswered());
    QCOMPARE(MaterialsItems(panel), QString("Custom, Steel S275JR (EN 10025-2), Steel S355JR "
                                            "(EN 10025-2), Steel S235, Stainless 304, Aluminium 6061-T6, "
                                            "Titanium Ti6Al4V, ABS, PLA @ "));
    auto* chooser = StudiesKit::ByHand<QComboBox>(panel, "thermal.material");
    QCOMPARE(chooser->placeholderText(), QString("Select material..."));
    QCOMPARE(chooser->toolTip(), QString("6 materials shown; 2 left out: 1 hold no engineering data (Textile), 1 lack a "
                                         "conductivity; Edit Material adds one"));
    QCOMPARE(chooser->itemData(5, Qt::ToolTipRole).toString(), QString("conductivity 167 W/m/K, Aluminium"));
    QVERIFY(panel.findChild<QLabel*>("ThermalMaterialLine")->isHidden());
    QCOMPARE(panel.UsableMaterials().size(), 8);
  }

  // The stress study's EN 10025-2 steels are offered here too: one chosen is written as a
  // card, chosen by its grade, and its conductivity read off that card.
  void aStandardSteelIsAddedAndRead() {
    QVERIFY(QDir(QDir(qEnvironmentVariable("KESK_HOME")).filePath("materials")).removeRecursively());
    ThermalPanel panel;
    panel.AskTheMaterialLibrary();
    QTRY_VERIFY(panel.LibraryAnswered());
    auto* chooser = StudiesKit::ByHand<QComboBox>(panel, "thermal.material");
    chooser->setCurrentIndex(chooser->findData("std:S275JR"));
    QCOMPARE(panel.findChild<QLabel*>("ThermalMaterialLine")->text(), QString("Adding S275JR..."));
    QTRY_COMPARE(chooser->currentData().toString(), QString("S275JR"));
    QCOMPARE(chooser->currentText(), QString("Steel S275JR (EN 10025-2)"));
    QCOMPARE(chooser->findData("std:S275JR"), -1);
    // The written card keeps the grade's place, so the list reads in one order here and
    // in the stress study.
    QCOMPARE(MaterialsItems(panel), QString("Custom, Steel S275JR (EN 10025-2), Steel S355JR "
                                            "(EN 10025-2), Steel S235, Stainless 304, Aluminium 6061-T6, "
                                            "Titanium Ti6Al4V, ABS, PLA @ Steel S275JR (EN 10025-2)"));
    QTRY_VERIFY(!panel.ReadingCard());
    QCOMPARE(StudiesKit::ByHand<QDoubleSpinBox>(panel, "thermal.conductivity")->value(), 50.0);
    // The card's other figures fill their boxes too, not left empty beside its conductivity.
    QCOMPARE(StudiesKit::ByHand<QDoubleSpinBox>(panel, "thermal.density")->value(), 7850.0);
    QCOMPARE(StudiesKit::ByHand<QDoubleSpinBox>(panel, "thermal.youngs")->value(), 210000.0);
    QCOMPARE(StudiesKit::ByHand<QDoubleSpinBox>(panel, "thermal.poisson")->value(), 0.3);
    QCOMPARE(StudiesKit::ByHand<QLineEdit>(panel, "thermal.material-name")->text(), QString("Steel S275JR (EN 10025-2)"));
  }

  void aLibraryThatFails() {
    const KeskTest::Env fail("KESK_STANDIN_MATERIALS_LIST_FAIL", "the shelf is locked");
    ThermalPanel panel;
    panel.AskTheMaterialLibrary();
    QTRY_VERIFY(panel.LibraryAnswered());
    QCOMPARE(MaterialsItems(panel), QString("Custom, (no material library: the shelf is locked) (off) @ "));
    QCOMPARE(panel.findChild<QLabel*>("ThermalMaterialLine")->text(), QString("Materials not read: the shelf is locked"));
    QVERIFY(panel.UsableMaterials().isEmpty());
  }

  // A refused library is asked again on the next show, and by Ask Again beside its
  // sentence; read, the sentence and the button go.
  void aRefusedLibraryIsAskedAgain() {
    ThermalPanel panel;
    auto* line = panel.findChild<QLabel*>("ThermalMaterialLine");
    auto* again = StudiesKit::ByHand<QPushButton>(panel, "thermal.material-ask-again");
    QWidget* status = panel.findChild<QWidget*>("ThermalMaterialStatus");
    QVERIFY(line && again && status);
    const auto shown = [line, again, status] {
      return QString("%1 %2").arg(status->isHidden() || line->isHidden() ? "-" : line->text(),
                                  status->isHidden() || again->isHidden() ? "-" : again->text());
    };
    {
      const KeskTest::Env fail("KESK_STANDIN_MATERIALS_LIST_FAIL", "the shelf is locked");
      panel.show();
      QTRY_VERIFY(panel.LibraryAnswered());
      QCOMPARE(shown(), QString("Materials not read: the shelf is locked Ask Again"));
      panel.hide();
      panel.show();
      QVERIFY(!panel.LibraryAnswered());
      QCOMPARE(shown(), QString("Reading materials... -"));
      QTRY_VERIFY(panel.LibraryAnswered());
      QCOMPARE(shown(), QString("Materials not read: the shelf is locked Ask Again"));
    }
    again->click();
    QVERIFY(!panel.LibraryAnswered());
    QTRY_VERIFY(panel.LibraryAnswered());
    QCOMPARE(shown(), QString("- -"));
    QVERIFY(!panel.UsableMaterials().isEmpty());
  }

  // A card's conductivity read for the preview, a late answer for a card given up
  // dropped, and a card whose conductivity is no number.
  void theCardsPreview() {
    const KeskTest::Env text("KESK_STANDIN_MATERIALS_SHOW_TEXT", "ABS");
    ThermalPanel panel;
    panel.AskTheMaterialLibrary();
    QTRY_VERIFY(panel.LibraryAnswered());
    auto* chooser = StudiesKit::ByHand<QComboBox>(panel, "thermal.material");
    auto* conductivity = StudiesKit::ByHand<QDoubleSpinBox>(panel, "thermal.conductivity");
    auto* name = StudiesKit::ByHand<QLineEdit>(panel, "thermal.material-name");
    chooser->setCurrentIndex(0);
    conductivity->setValue(5);
    chooser->setCurrentIndex(chooser->findData("Aluminium-6061-T6"));
    QVERIFY(panel.ReadingCard());
    QVERIFY(!conductivity->isEnabled());
    QCOMPARE(name->text(), QString("Aluminium 6061-T6"));
    QTRY_VERIFY(!panel.ReadingCard());
    QCOMPARE(conductivity->value(), 167.0);
    // Picked, then given up for Custom before the card answers.
    chooser->setCurrentIndex(chooser->findData("Steel-S235"));
    chooser->setCurrentIndex(0);
    conductivity->setValue(5);
    QTRY_COMPARE(Engine::VerbsRunning(), 0);
    QCoreApplication::processEvents();
    QCOMPARE(conductivity->value(), 5.0);
    QVERIFY(conductivity->isEnabled());
    QCOMPARE(name->text(), QString());
    chooser->setCurrentIndex(chooser->findData("ABS"));
    QTRY_VERIFY(!panel.ReadingCard());
    QCOMPARE(conductivity->value(), 0.0);
    QCOMPARE(StudiesKit::ByHand<QLabel>(panel, "thermal.cannot")->text(), QString("Cannot solve: nothing is selected"));
    QCOMPARE(panel.StepFactsNow(QString(), false).material, QString());
  }

  // A part file and a card whose names begin with "-" never reach the engine where it
  // would read them as options: the file goes as "./-block.step", and the card, which no
  // folder can make safe, is refused without asking the engine.
  void namesThatWouldReadAsOptions() {
    const KeskTest::Env log("KESK_STANDIN_RUN_LOG", "runs.jsonl");
    QVERIFY(MaterialsOwnCard("Hot", R"({"name": "-hot", "family": "Metal/Steel", "description": "mine", )"
                                    R"("densityKgM3": 7800, "youngsModulusMPa": 200000, "poissonsRatio": 0.3, )"
                                    R"("thermalConductivityWmK": 40})"));
    QTemporaryDir folder;
    const QString part = folder.filePath("-block.step");
    QVERIFY(StudiesKit::WriteBoxPart(part));
    ThermalPanel panel;
    panel.SetSubject(part, QString());
    QTRY_VERIFY(panel.Measured() && panel.LibraryAnswered());
    QCOMPARE(StudiesKit::RunsOf({"cad", "import", "./-block.step"}), 1);
    QCOMPARE(StudiesKit::RunsOf({"cad", "import", "-block.step"}), 0);
    QString why;
    QVERIFY2(panel.SetControl("ThermalMaterialChoice", "-hot", why), qPrintable(why));
    QVERIFY(!panel.ReadingCard());
    const QString refused("-hot was not handed to the engine: it begins with \"-\", so the engine would read it as an "
                          "option");
    QVERIFY(!panel.Start(why));
    QCOMPARE(why, refused);
    QCOMPARE(StudiesKit::ByHand<QDoubleSpinBox>(panel, "thermal.conductivity")->value(), 0.0);
    QCOMPARE(StudiesKit::RunsOf({"materials", "show"}), 0);
  }

  // The body box of a part of one solid names the part and the material it is given.
  void theOneBodyAndItsMaterial_data() {
    QTest::addColumn<QString>("card");  // empty for typed values
    QTest::addColumn<QString>("shown");
    QTest::newRow("a card") << "PLA" << "block   PLA";
    QTest::newRow("a card by its name, not its id") << "Steel-S235" << "block   Steel S235";
    QTest::newRow("typed values") << "" << "block   Custom";
    QTest::newRow("a steel grade named in full on the chooser") << "std:S355JR" << "block   S355JR";
  }
  void theOneBodyAndItsMaterial() {
    QFETCH(QString, card);
    QFETCH(QString, shown);
    QTemporaryDir folder;
    const QString part = folder.filePath("block.step");
    QVERIFY(StudiesKit::WriteBoxPart(part));
    ThermalPanel panel;
    panel.SetSubject(part, QString());
    QTRY_VERIFY(panel.Measured() && panel.LibraryAnswered());
    auto* box = StudiesKit::ByHand<QComboBox>(panel, "thermal.material-body");
    QCOMPARE(box->currentText(), QString("block   no material chosen"));
    QString why;
    QVERIFY2(panel.SetBodyMaterial(QString(), card, why), qPrintable(why));
    // A steel grade is written as a card of its own first, then chosen.
    QTRY_COMPARE(box->currentText(), shown);
    QCOMPARE(box->count(), 1);
  }

  // Cards given to the bodies of a two-body part from outside the panel.
  void cardsForTwoBodies() {
    QTemporaryDir folder;
    const QString part = folder.filePath("pair.step");
    QVERIFY(StudiesKit::WriteBoxPart(part, "20 x 10 x 5 mm a box of 10 x 10 x 10"));
    ThermalPanel panel;
    panel.SetSubject(part, QString());
    QTRY_VERIFY(panel.Measured() && panel.LibraryAnswered() && !panel.ListingBodies());
    QCOMPARE(panel.SolidCount(), 2);
    QString why;
    QVERIFY(!panel.SetBodyMaterial("Solid2", "Oak", why));
    QCOMPARE(why, QString("Oak has no thermal conductivity. Choose another material."));
    QVERIFY(!panel.SetBodyMaterial("Body1", "PLA", why));
    QCOMPARE(why, QString("Body1 is not a body name; a body is Solid<n>"));
    QVERIFY2(panel.SetBodyMaterial("Solid2", "PLA", why), qPrintable(why));
    QVERIFY2(panel.SetBodyMaterial("Solid1", "ABS", why), qPrintable(why));
    QTRY_VERIFY(!panel.ReadingCard());
    QCOMPARE(panel.StepFactsNow(QString(), false).material, QString("Solid1 ABS, Solid2 PLA"));
    QCOMPARE(panel.findChild<QLabel*>("ThermalBodiesLine")->text(), QString("Solid1   ABS\nSolid2   PLA"));
    QVERIFY(panel.SetBodyMaterial("Solid2", "", why));
    QCOMPARE(StudiesKit::ByHand<QComboBox>(panel, "thermal.material")->currentText(), QString("Custom"));
    QCOMPARE(panel.StepFactsNow(QString(), false).material, QString());
  }

  // The Materials row of the steps says what is so while a card is given body by body:
  // the body still without one, and each body's card under it, never "Not set" over a
  // card already given.
  void theMaterialsRowSaysWhichBodyLacksACard() {
    QTemporaryDir folder;
    const QString part = folder.filePath("pair.step");
    QVERIFY(StudiesKit::WriteBoxPart(part, "20 x 10 x 5 mm a box of 10 x 10 x 10"));
    ThermalPanel panel;
    panel.SetSubject(part, QString());
    QTRY_VERIFY(panel.Measured() && panel.LibraryAnswered() && !panel.ListingBodies());
    const auto materialsRows = [&panel] {
      QStringList rows;
      const QStringList said = panel.StepsView()->TreeSaid();
      const qsizetype at = said.indexOf(QRegularExpression("^Materials\t.*"));
      for (qsizetype i = at; at >= 0 && i < said.size() && (i == at || said[i].startsWith("Solid")); ++i)
        rows.append(said[i]);
      return rows;
    };
    QCOMPARE(materialsRows(), QStringList{"Materials\tNot set"});
    QString why;
    QVERIFY2(panel.SetBodyMaterial("Solid1", "ABS", why), qPrintable(why));
    QTRY_VERIFY(!panel.ReadingCard());
    QCOMPARE(materialsRows(), (QStringList{"Materials\tSolid2 not set", "Solid1 ABS\t", "Solid2 not set\t"}));
    QVERIFY2(panel.SetBodyMaterial("Solid2", "PLA", why), qPrintable(why));
    QTRY_VERIFY(!panel.ReadingCard());
    QCOMPARE(materialsRows(), QStringList{"Materials\tSolid1 ABS, Solid2 PLA"});
  }
};

KESK_TEST(ThermalPanelMaterialsTest)
#include "ThermalPanelMaterialsTest.moc"
