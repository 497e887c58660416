/*
 * Checks two things about a thermal plan: the JSON text that ToJson gives for it, and the sentence
 * WhyItCannotBeWritten gives when the plan is not fit to be written. Both tests are table driven:
 * a _data slot builds plans as variations on one writable plan, and the slot of the same name runs
 * once per row. The expected JSON also pins the plan's default values, because most rows set just
 * a few fields. An empty reason means the plan can be written.
 */
#include "KeskTest.h"

#include "records/ThermalPlan.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

// QTest::addColumn and QFETCH carry a plan through the meta-type system, which has to know the
// type before either is used with it.
Q_DECLARE_METATYPE(ThermalPlan)

namespace {

// A plan that can be written: a typed conductivity and a held first boundary.
ThermalPlan ThermalHeld() {
  ThermalPlan plan;
  plan.name = QStringLiteral("plate");
  plan.of = QStringLiteral("plate.step");
  plan.conductivityWmK = 45;
  plan.boundaries[0].kind = 1;
  plan.boundaries[0].face = QStringLiteral("face:f1");
  return plan;
}

}  // namespace

// The thermal study spec the engine's thermal and mesh verbs read.
class ThermalPlanTest : public QObject {
  Q_OBJECT

 private slots:
  // Qt Test finds the rows by name: the slot whatIsWritten with _data added. Renaming one of the
  // two without the other cuts the test off from its rows.
  void whatIsWritten_data() {
    QTest::addColumn<ThermalPlan>("plan");
    QTest::addColumn<QString>("json");
    ThermalPlan plan = ThermalHeld();
    QTest::newRow("one hold, typed conductivity")
        << plan
        << R"({"elementOrder":2,"holds":[{"faces":["face:f1"],"temperatureC":20}],"material":{"conductivityWmK":45},)"
           R"("meshSizeMm":4,"name":"plate","of":"plate.step"})";
    // With fromCard set, the material is written as the trimmed card name alone: the typed 45 and
    // the specific heat of 900 both stay out of the JSON. Kind 2 turns the boundary into a film,
    // and holds is still written, as an empty array.
    plan = ThermalHeld();
    plan.fromCard = true;
    plan.card = QStringLiteral("  Steel 1.4301 ");
    plan.specificHeatJkgK = 900;
    plan.boundaries[0].kind = 2;
    plan.boundaries[0].face.clear();
    plan.boundaries[0].faces = QStringList{"face:f2", "face:f3"};
    QTest::newRow("a card trimmed, a film by faces")
        << plan
        << R"({"elementOrder":2,"films":[{"ambientC":20,"faces":["face:f2","face:f3"],"filmWm2K":500}],)"
           R"("holds":[],"material":{"name":"Steel 1.4301"},"meshSizeMm":4,"name":"plate","of":"plate.step"})";
    // With no face named, a hold is written by plane, so the untouched first boundary shows the
    // defaults [0,0,0] and [1,0,0]. For power, the single face f6 wins over the list holding f7. A
    // density of -1 and an emissivity of -0.5 are left out, while a power of -2 is written.
    plan = ThermalHeld();
    plan.specificHeatJkgK = 900;
    plan.densityKgM3 = -1;
    plan.boundaries[0].face.clear();
    plan.boundaries[1].kind = 1;
    plan.boundaries[1].atMm = {0, 0, 5};
    plan.boundaries[1].normal = {0, 0, 1};
    plan.powerW = -2;
    plan.powerOn.face = QStringLiteral("face:f6");
    plan.powerOn.faces = QStringList{"face:f7"};
    plan.emissivity = -0.5;
    plan.elementOrder = 1;
    plan.meshSizeMm = 2.5;
    QTest::newRow("two holds by plane, a negative power, no radiation")
        << plan
        << R"({"elementOrder":1,"holds":[{"atMm":[0,0,0],"normal":[1,0,0],"temperatureC":20,"toleranceMm":0.01},)"
           R"({"atMm":[0,0,5],"normal":[0,0,1],"temperatureC":20,"toleranceMm":0.01}],)"
           R"("material":{"conductivityWmK":45,"specificHeatJkgK":900},"meshSizeMm":2.5,"name":"plate",)"
           R"("of":"plate.step","power":{"faces":["face:f6"],"powerW":-2}})";
    plan = ThermalHeld();
    plan.thermalStress = true;
    plan.restraintOn.face = QStringLiteral("face:f2");
    plan.load = QStringLiteral("pressure");
    plan.loadOn.face = QStringLiteral("face:f4");
    plan.pressureMPa = 1.5;
    plan.transient = true;
    plan.fluxWm2 = 300;
    plan.fluxOn.face = QStringLiteral("face:f5");
    QTest::newRow("stress with a pressure, transient without instants, a flux")
        << plan
        << R"({"elementOrder":2,"fluxes":[{"faces":["face:f5"],"fluxWm2":300}],)"
           R"("holds":[{"faces":["face:f1"],"temperatureC":20}],"load":{"faces":["face:f4"],"pressureMPa":1.5},)"
           R"("material":{"conductivityWmK":45},"meshSizeMm":4,"name":"plate","of":"plate.step",)"
           R"("restraints":[{"faces":["face:f2"],"fixes":"normal"}],"stressFreeC":20,)"
           R"("transient":{"initialC":20,"seconds":60,"stepSeconds":1}})";
  }

  void whatIsWritten() {
    QFETCH(ThermalPlan, plan);
    QFETCH(QString, json);
    // QJsonObject keeps its keys sorted, so the compact text is the same on every run and can be
    // compared whole. A new key belongs at its alphabetical place in the expected strings.
    QCOMPARE(QString::fromUtf8(QJsonDocument(plan.ToJson()).toJson(QJsonDocument::Compact)), json);
  }

  void whyNotWritten_data() {
    QTest::addColumn<ThermalPlan>("plan");
    QTest::addColumn<QString>("why");
    ThermalPlan plan = ThermalHeld();
    QTest::newRow("can be written") << plan << QString();
    plan.of.clear();
    QTest::newRow("no part") << plan << "no part is selected, so there is nothing to study";
    plan = ThermalHeld();
    plan.name.clear();
    QTest::newRow("no name") << plan << "the study has no name, and the record file is named after it";
    plan = ThermalHeld();
    plan.fromCard = true;
    plan.card = QStringLiteral("   ");
    QTest::newRow("a card of blanks")
        << plan << "no material is chosen, so the study has no conductivity to work with";
    plan = ThermalHeld();
    plan.conductivityWmK = 0;
    QTest::newRow("no conductivity")
        << plan << "no conductivity is stated; pick a card that carries one or type one by hand";
    // Once the plan lists a body, that body needs a material of its own: the typed conductivity of
    // 45 does not stand in for it, and the reason names the body.
    plan = ThermalHeld();
    BodyMaterial body;
    body.name = QStringLiteral("Solid2");
    body.hasInside = true;
    plan.bodies = {body};
    QTest::newRow("a body without a card") << plan << "Solid2 has no material";
    plan = ThermalHeld();
    plan.boundaries[0].kind = 0;
    plan.powerW = 5;
    QTest::newRow("first boundary none")
        << plan << "the first boundary names neither a held temperature nor a film, so nothing drives the field";
    // The text in stressAtSWhyNot counts just for a transient plan, where it is returned word for
    // word. The same plan, when steady, can be written.
    plan = ThermalHeld();
    plan.stressAtSWhyNot = QStringLiteral("the instants to strain at read \"x\", which is not a number of seconds");
    QTest::newRow("bad instants, steady") << plan << QString();
    plan.transient = true;
    QTest::newRow("bad instants, transient") << plan << plan.stressAtSWhyNot;
    plan = ThermalHeld();
    plan.powerW = 5;
    // The hold is on face:f1, so the clash is with the second entry of the list: more than the
    // first face has to be compared. The comparison minds letter case, as the FACE:F1 row shows.
    plan.powerOn.faces = QStringList{"face:f9", "face:f1"};
    QTest::newRow("power on a held face")
        << plan
        << "the Heat Flow is on a face held at a Temperature, and a held temperature discards the heat put on it; "
           "pick another face for one of them";
    plan.powerOn.faces = QStringList{"FACE:F1"};
    QTest::newRow("held face in another case") << plan << QString();
  }

  void whyNotWritten() {
    QFETCH(ThermalPlan, plan);
    QFETCH(QString, why);
    QCOMPARE(plan.WhyItCannotBeWritten(), why);
  }
};

KESK_TEST(ThermalPlanTest)
#include "ThermalPlanTest.moc"
