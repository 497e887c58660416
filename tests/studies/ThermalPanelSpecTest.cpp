/*
 * Drives a real ThermalPanel over a box part written to a temporary folder and checks the study
 * file it writes there. The data rows pair setting strings with JSON fragments; ThermalSpecSet
 * turns each string into a control change or a panel call, and the fragment is laid over a spec
 * shared by the rows before the two are compared. A second test gives the panel names it must
 * refuse and checks that no file appears. Both tests let the panel finish measuring the part
 * before they touch its form.
 */
#include "KeskTest.h"

#include "StudiesTestKit.h"
#include "studies/ThermalPanel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

namespace {

// One setting of the form: "hand.id=value" sets the control by its kind (a number box's
// value, a chooser's index, a check box, a line's text); "take:role=token" takes a face
// for the role at its token's centre, facing up; "body:SolidN=card" gives a body a card.
bool ThermalSpecSet(ThermalPanel& panel, const QString& setting, QString& why) {
  // Only the first "=" splits, so a value may hold more of them. A setting without one gives -1,
  // which makes both key and value the whole string.
  const qsizetype equals = setting.indexOf(QLatin1Char('='));
  const QString key = setting.left(equals);
  const QString value = setting.mid(equals + 1);
  // Both prefixes are five characters long, hence mid(5): "take:power=face:f" gives the role
  // "power". The token's own colons do no harm, as they lie after the "=".
  if (key.startsWith(QLatin1String("take:")))
    return panel.TakeFace(key.mid(5), value, QStringLiteral("Face2 Plane 200 mm2"), {10, 5, 5}, {0, 0, 1}, why);
  if (key.startsWith(QLatin1String("body:"))) return panel.SetBodyMaterial(key.mid(5), value, why);
  // A missing control comes back through the casts as null and ends in the last branch, so a
  // mistyped id fails the row by name.
  QWidget* control = StudiesKit::ByHand<QWidget>(panel, key);
  if (auto* box = qobject_cast<QDoubleSpinBox*>(control)) {
    // The box applies its own range and decimals to the number, and text that is no number becomes
    // 0.
    box->setValue(value.toDouble());
  } else if (auto* chooser = qobject_cast<QComboBox*>(control)) {
    // Rows choose by position, so reordering a chooser's entries changes what they mean without
    // any error here.
    chooser->setCurrentIndex(value.toInt());
  } else if (auto* check = qobject_cast<QCheckBox*>(control)) {
    check->setChecked(value == QLatin1String("on"));
  } else if (auto* line = qobject_cast<QLineEdit*>(control)) {
    line->setText(value);
  } else {
    why = QStringLiteral("%1 is no control the test can set").arg(key);
    return false;
  }
  return true;
}

}  // namespace

// The thermal study spec the panel writes beside the part, compared whole with what the
// engine is to read for each kind of condition.
class ThermalPanelSpecTest : public QObject {
  Q_OBJECT

 private slots:
  void theSpecWritten_data() {
    QTest::addColumn<QString>("sizes");
    QTest::addColumn<QStringList>("settings");
    // The fragment is JSON members without the outer braces, so that rows can append to
    // heldOnMinusX with a leading comma.
    QTest::addColumn<QString>("golden");  // what the spec holds besides its name, part, mesh and typed material
    const QString box = QStringLiteral("20 x 10 x 5");
    const QString typed = QStringLiteral("thermal.conductivity=50");
    // The hold the form writes without being asked. Rows that leave the boundaries alone must
    // expect it too.
    const QString heldOnMinusX = QStringLiteral(R"("holds": [{"faces": ["face:f5"], "temperatureC": 20}])");
    QTest::newRow("the form as it starts") << box << QStringList{typed} << heldOnMinusX;
    // Kind 0 ends up under "holds" and kind 2 under "films". The held-within value must leave no
    // trace in the spec, since an extra member would fail the comparison.
    QTest::newRow("both boundaries")
        << box
        << QStringList{typed, "thermal.boundary-1.kind=0", "thermal.boundary-1.on=4", "thermal.boundary-1.held-at=80",
                       "thermal.boundary-1.held-within=0.05", "thermal.boundary-2.kind=2", "thermal.boundary-2.on=5",
                       "thermal.boundary-2.film=25", "thermal.boundary-2.ambient=22"}
        << R"("holds": [{"faces": ["face:f1"], "temperatureC": 80}],
              "films": [{"faces": ["face:f2"], "filmWm2K": 25, "ambientC": 22}])";
    // The side choosers give indexes, not face numbers: across these rows 0 is written as f5, 1 as
    // f6, 3 as f4, 4 as f1 and 5 as f2.
    QTest::newRow("heat flow on a side")
        << box << QStringList{typed, "thermal.power=12.5", "thermal.power-on=1"}
        << heldOnMinusX + R"(, "power": {"faces": ["face:f6"], "powerW": 12.5})";
    QTest::newRow("heat flow on a picked face")
        << box << QStringList{typed, "take:power=face:Plane:200:10,5,5:0,0,1:-:2", "thermal.power=3"}
        << heldOnMinusX + R"(, "power": {"faces": ["face:Plane:200:10,5,5:0,0,1:-:2"], "powerW": 3})";
    // One take carries both tokens, parted by a newline, and they must come out as two entries in
    // the same order.
    QTest::newRow("heat flow on two picked faces")
        << box
        << QStringList{typed, "take:power=face:Plane:200:10,5,5:0,0,1:-:2\nface:Plane:200:10,5,0:0,0,-1:-:1",
                       "thermal.power=3"}
        << heldOnMinusX + R"(, "power": {"faces": ["face:Plane:200:10,5,5:0,0,1:-:2",
                                                    "face:Plane:200:10,5,0:0,0,-1:-:1"], "powerW": 3})";
    QTest::newRow("flux") << box << QStringList{typed, "thermal.flux=1500", "thermal.flux-on=3"}
                          << heldOnMinusX + R"(, "fluxes": [{"faces": ["face:f4"], "fluxWm2": 1500}])";
    QTest::newRow("radiation")
        << box << QStringList{typed, "thermal.emissivity=0.8", "thermal.surround=-10", "thermal.radiates-on=5"}
        << heldOnMinusX + R"(, "radiations": [{"faces": ["face:f2"], "emissivity": 0.8, "surroundC": -10}])";
    // The material is repeated in full because a golden member replaces the shared one whole. The
    // trailing comma in "10, 60," must not add a third instant.
    QTest::newRow("transient with instants")
        << box
        << QStringList{typed, "thermal.density=7850", "thermal.specific-heat=460", "thermal.transient=on",
                       "thermal.seconds=120", "thermal.step-seconds=0.5", "thermal.starts-at=25",
                       "thermal.strained-at=10, 60,"}
        << heldOnMinusX + R"(, "material": {"conductivityWmK": 50, "densityKgM3": 7850, "specificHeatJkgK": 460},
                              "transient": {"seconds": 120, "stepSeconds": 0.5, "initialC": 25, "stressAtS": [10, 60]})";
    // Instants without the transient box checked must not reach the spec.
    QTest::newRow("instants of a steady study") << box << QStringList{typed, "thermal.strained-at=10"} << heldOnMinusX;
    // The y force is never set and is still expected, as 0.
    QTest::newRow("thermal stress with a force")
        << box
        << QStringList{typed, "thermal.strain-it=on", "thermal.held-on=0", "thermal.fixes=1", "thermal.stress-free-at=18",
                       "thermal.load-kind=1", "thermal.pushed-on=1", "thermal.load-fx=10", "thermal.load-fz=-250"}
        << heldOnMinusX + R"(, "restraints": [{"faces": ["face:f5"], "fixes": "all"}], "stressFreeC": 18,
                              "load": {"faces": ["face:f6"], "forceN": [10, 0, -250]})";
    // Neither the fixing nor the stress-free temperature is set here, so "normal" and 20 are what
    // the form starts with.
    QTest::newRow("thermal stress with a pressure")
        << box
        << QStringList{typed, "thermal.strain-it=on", "thermal.held-on=4", "thermal.load-kind=2", "thermal.pushed-on=5",
                       "thermal.load-pressure=0.75"}
        << heldOnMinusX + R"(, "restraints": [{"faces": ["face:f1"], "fixes": "normal"}], "stressFreeC": 20,
                              "load": {"faces": ["face:f2"], "pressureMPa": 0.75})";
    // Each body's card in place of the part's one material.
    QTest::newRow("two bodies")
        << "20 x 10 x 5 mm a box of 10 x 10 x 10" << QStringList{"body:Solid1=ABS", "body:Solid2=PLA"}
        << heldOnMinusX + R"(, "material": null, "meshSizeMm": 3,
                              "materials": [{"insideMm": [10, 5, 2.5], "material": {"name": "ABS"}},
                                            {"insideMm": [35, 5, 5], "material": {"name": "PLA"}}])";
  }

  void theSpecWritten() {
    QFETCH(QString, sizes);
    QFETCH(QStringList, settings);
    QFETCH(QString, golden);
    QTemporaryDir folder;
    const QString part = folder.filePath("block.step");
    QVERIFY(StudiesKit::WriteBoxPart(part, sizes));
    ThermalPanel panel;
    panel.SetSubject(part, QString());
    // The panel gets its answers while the event loop runs, so the test polls for the measured
    // part, the library and the list of bodies before setting anything.
    QTRY_VERIFY_WITH_TIMEOUT(panel.Measured() && panel.LibraryAnswered() && !panel.ListingBodies(), 60000);
    QString why;
    // Custom, the typed material, unless a setting gives a card.
    QVERIFY(ThermalSpecSet(panel, "thermal.material=0", why));
    // Settings run in row order, after the material is put on Custom, so a body's card is given
    // last and stands.
    for (const QString& setting : settings) QVERIFY2(ThermalSpecSet(panel, setting, why), qPrintable(setting + ": " + why));
    // Giving a card can start a read, and the spec is written only once that has ended.
    QTRY_VERIFY(!panel.ReadingCard());
    QString there;
    QString fileName;
    QString operand;
    QVERIFY2(panel.WriteSpecBeside(there, fileName, operand, why), qPrintable(why));
    QCOMPARE(fileName, QString("block.thermalstudy.json"));
    QFile written(folder.filePath(fileName));
    QVERIFY(written.open(QIODevice::ReadOnly));
    const QJsonObject spec = QJsonDocument::fromJson(written.readAll()).object();
    // The golden members over the spec every row shares; a null member is one not written.
    QJsonParseError error;
    // A slip in a fragment would parse to an empty object and pass for "nothing besides the shared
    // spec", so the parse error is checked first.
    const QJsonObject given = QJsonDocument::fromJson("{" + golden.toUtf8() + "}", &error).object();
    QVERIFY2(error.error == QJsonParseError::NoError, qPrintable(error.errorString()));
    QJsonObject expected{{"name", "block"},     {"of", "block.step"},   {"material", QJsonObject{{"conductivityWmK", 50}}},
                         {"meshSizeMm", 2}, {"elementOrder", 2}};
    // The two-body row shows all three cases: "material": null removes the shared member,
    // "meshSizeMm": 3 replaces 2, and "materials" is added.
    for (auto it = given.begin(); it != given.end(); ++it) {
      if (it.value().isNull())
        expected.remove(it.key());
      else
        expected.insert(it.key(), it.value());
    }
    // Equality of whole objects also catches members nobody expected; key order does not matter,
    // array order does. On failure the written spec is printed.
    QVERIFY2(spec == expected, QJsonDocument(spec).toJson(QJsonDocument::Compact).constData());
  }

  void namesThatCannotBeFiles_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("up a folder") << "../x";
    QTest::newRow("a path") << "/tmp/x";
    QTest::newRow("an option") << "-x";
    QTest::newRow("hidden") << ".x";
  }

  // A study name that cannot be a file name beside the part writes nothing, anywhere.
  void namesThatCannotBeFiles() {
    QFETCH(QString, name);
    QTemporaryDir folder;
    const QString part = folder.filePath("block.step");
    QVERIFY(StudiesKit::WriteBoxPart(part));
    ThermalPanel panel;
    panel.SetSubject(part, QString());
    QTRY_VERIFY_WITH_TIMEOUT(panel.Measured(), 60000);
    // With a valid material typed in, the name is what remains for the panel to refuse.
    StudiesKit::ByHand<QComboBox>(panel, "thermal.material")->setCurrentIndex(0);  // Custom: typed values
    StudiesKit::ByHand<QDoubleSpinBox>(panel, "thermal.conductivity")->setValue(50);
    StudiesKit::ByHand<QLineEdit>(panel, "thermal.named")->setText(name);
    QString there;
    QString fileName;
    QString operand;
    QString why;
    QVERIFY(!panel.WriteSpecBeside(there, fileName, operand, why));
    QCOMPARE(why, QString("\"%1\" cannot be a file name: a name is one part of a path, not empty, not \".\" or "
                          "\"..\", holds no \"/\" or \"\\\" and begins with neither \"-\" nor \".\"")
                      .arg(name));
    // This listing leaves out hidden files, so on Unix it would miss ".x.thermalstudy.json"; the
    // next check looks for that path itself.
    QCOMPARE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"block.step"});
    // absoluteFilePath resolves "../x" against the folder and keeps "/tmp/x" as it is, so this
    // also looks outside the folder.
    QVERIFY(!QFile::exists(QDir(folder.path()).absoluteFilePath(name + ".thermalstudy.json")));
  }
};

KESK_TEST(ThermalPanelSpecTest)
#include "ThermalPanelSpecTest.moc"
