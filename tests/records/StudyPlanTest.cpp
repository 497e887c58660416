/*
 * Checks the three things a StudyPlan decides about itself: the JSON spec it writes, whether it
 * asks for natural modes alone, and the reason it cannot be written. Small builders give a valid
 * plan, and each row changes a few fields of a fresh or reused copy. Specs are compared as compact
 * JSON text, with the expected side parsed and written again by the same Qt code. The refusal rows
 * also fix the order of the checks, because several of them break more than one rule at once.
 */
#include "KeskTest.h"

#include "records/StudyPlan.h"

#include <QJsonDocument>
#include <QTest>

#include <limits>

// Lets a StudyPlan travel through a test data column. It has to stand outside the unnamed
// namespace and ahead of the first addColumn that uses the type.
Q_DECLARE_METATYPE(StudyPlan)

namespace {

// A plan with a single force that passes every check, as the first refusal row shows. The other
// builders and most rows start from it, so a change here moves many expected specs.
StudyPlan Force() {
  StudyPlan plan;
  plan.name = QStringLiteral("bracket");
  plan.of = QStringLiteral("bracket.step");
  plan.restraintFace = QStringLiteral("Face1");
  plan.loadFace = QStringLiteral("Face3");
  // The case has no name, which is allowed as long as it is the only one.
  plan.loadCases << StudyLoadCase{QString(), {0, 0, -100}};
  return plan;
}

// Keeps one load case with zero force instead of an empty list, because a plan without cases is
// refused even when it asks for modes alone.
StudyPlan ModalOnly() {
  StudyPlan plan = Force();
  plan.loadCases = {StudyLoadCase{QStringLiteral("still"), {0, 0, 0}}};
  plan.modalModes = 6;
  return plan;
}

// The point is filled in whatever the flag says, so a row that clears hasInside shows that the
// flag decides and not the coordinates.
BodyMaterial Body(const QString& name, const QString& card, bool inside = true) {
  BodyMaterial body;
  body.name = name;
  body.card = card;
  body.hasInside = inside;
  body.insideMm = {1, 2, 3};
  return body;
}

StudyPlan Bodies() {
  StudyPlan plan = Force();
  // The blanks around the first card name are deliberate: the expected spec holds the trimmed
  // "Steel-S235".
  plan.materials = {Body("Solid1", " Steel-S235 "), Body("Solid2", "Al-6061")};
  return plan;
}

// QJsonObject keeps its keys sorted, so the order in which members were inserted does not reach
// this text. The order inside arrays does.
QByteArray Compact(const QJsonObject& object) {
  return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// Parsed and written again, so that both sides write their numbers alike.
QByteArray Golden(const char* text) {
  QJsonParseError error;
  const QJsonDocument document = QJsonDocument::fromJson(QByteArray(text), &error);
  // Stops the run on a typing slip in an expected text, which would otherwise turn into an empty
  // object and show up as a puzzling mismatch.
  if (error.error != QJsonParseError::NoError) qFatal("golden text does not parse: %s", text);
  return Compact(document.object());
}

}  // namespace

class StudyPlanTest : public QObject {
  Q_OBJECT

 private slots:
  void Defaults() {
    // The expected specs below lean on these values wherever a row leaves a field alone, so
    // changing a default breaks rows here and in the Spec table.
    const StudyPlan plan;
    QCOMPARE(plan.youngsModulusMPa, 210000.0);
    QCOMPARE(plan.restraintNormal, (StudyVector{1, 0, 0}));
    QCOMPARE(plan.meshSizeMm, 4.0);
    QCOMPARE(plan.elementOrder, 2);
    QCOMPARE(plan.budgetSeconds, 900);
    QCOMPARE(plan.aboutAxis, (StudyVector{0, 0, 1}));
    QCOMPARE(plan.loadKind, QStringLiteral("force"));
    QCOMPARE(plan.harmonicForceN, (StudyVector{0, 0, -10}));
    QCOMPARE(plan.loading, QStringLiteral("fully-reversed"));
    QCOMPARE(plan.cycles, 1000000.0);
    QCOMPARE(plan.snCycles, (std::array<double, 2>{1000, 1000000}));
    QCOMPARE(plan.ends, QStringLiteral("closed"));
    QCOMPARE(plan.dirMm, (StudyVector{0, 0, -1}));
  }

  void Spec_data() {
    QTest::addColumn<StudyPlan>("plan");
    QTest::addColumn<QByteArray>("spec");

    // One unnamed case is written as a "load" object; several become a "loadCases" list. A single
    // face still goes out as a list of one.
    QTest::newRow("single force") << Force() << Golden(R"({"name": "bracket", "of": "bracket.step",
        "material": {"youngsModulusMPa": 210000, "poissonsRatio": 0.3},
        "restraint": {"kind": "face", "faces": ["Face1"]},
        "load": {"kind": "face", "faces": ["Face3"], "forceN": [0, 0, -100]},
        "meshSizeMm": 4, "elementOrder": 2})");

    StudyPlan pressure = Force();
    // With no face named, the restraint falls back to a plane, written as a point, a normal and a
    // tolerance.
    pressure.restraintFace.clear();
    pressure.loadFace.clear();
    pressure.loadFaces = QStringList{"Face3", "Face4"};
    pressure.restraintToleranceMm = 0.05;
    // The kind picks the figure: pressureMPa is written, and the force of (0, 0, -100) still held
    // in the load case is left out.
    pressure.loadKind = QStringLiteral("pressure");
    pressure.pressureMPa = 1.5;
    pressure.holds = QStringList{"radial", "axial"};
    // The "about" block is written for this flag; its axis (0, 0, 1) is the default, since the row
    // sets just the point.
    pressure.about = true;
    pressure.aboutAtMm = {5, 0, 0};
    QTest::newRow("pressure on a face list, held on a plane about an axis") << pressure << Golden(R"({
        "name": "bracket", "of": "bracket.step",
        "material": {"youngsModulusMPa": 210000, "poissonsRatio": 0.3},
        "restraint": {"atMm": [0, 0, 0], "normal": [1, 0, 0], "toleranceMm": 0.05, "holds": ["radial", "axial"],
                      "about": {"atMm": [5, 0, 0], "axis": [0, 0, 1]}},
        "load": {"kind": "face", "faces": ["Face3", "Face4"], "pressureMPa": 1.5},
        "meshSizeMm": 4, "elementOrder": 2})");

    StudyPlan coupling = Force();
    coupling.loadFace.clear();
    coupling.loadFaces = QStringList{"Face9"};  // ignored: a single face wins
    coupling.loadFace = QStringLiteral("Face8");
    coupling.loadKind = QStringLiteral("coupling");
    coupling.refMm = {10, 0, 0};
    // A coupling takes its force from the load case and adds the moment and the reference point
    // from the plan.
    coupling.momentNmm = {0, 500, 0};
    QTest::newRow("coupling") << coupling << Golden(R"({"name": "bracket", "of": "bracket.step",
        "material": {"youngsModulusMPa": 210000, "poissonsRatio": 0.3},
        "restraint": {"kind": "face", "faces": ["Face1"]},
        "load": {"kind": "face", "faces": ["Face8"], "forceN": [0, 0, -100], "momentNmm": [0, 500, 0],
                 "coupling": {"refMm": [10, 0, 0]}},
        "meshSizeMm": 4, "elementOrder": 2})");

    StudyPlan two = Force();
    two.loadFace.clear();
    two.loadAtMm = {40, 0, 0};
    // Each case repeats the same plane, because the place of the load belongs to the plan and not
    // to the case. The leading blank in " side" is kept, unlike the blanks around a material name.
    two.loadCases = {StudyLoadCase{"down", {0, 0, -100}}, StudyLoadCase{" side", {50, 0, 0}}};
    // With no sizes listed, the series is written as a count of 3 and a refinement of 1.5. The row
    // for several bodies lists sizes, and these then replace both numbers.
    two.convergence = true;
    QTest::newRow("two cases on a plane, with a series")
        << two << Golden(R"({"name": "bracket", "of": "bracket.step",
        "material": {"youngsModulusMPa": 210000, "poissonsRatio": 0.3},
        "restraint": {"kind": "face", "faces": ["Face1"]},
        "loadCases": [
          {"name": "down", "atMm": [40, 0, 0], "normal": [1, 0, 0], "toleranceMm": 0.01, "forceN": [0, 0, -100]},
          {"name": " side", "atMm": [40, 0, 0], "normal": [1, 0, 0], "toleranceMm": 0.01, "forceN": [50, 0, 0]}],
        "meshSizeMm": 4, "elementOrder": 2,
        "convergence": {"meshes": 3, "refineBy": 1.5, "settledWithin": 0.01, "budgetSeconds": 900}})");

    StudyPlan modal = ModalOnly();
    // The load is left out because nothing pushes, yet the buckling block is still written: asking
    // for it does not bring the load back.
    modal.bucklingModes = 2;
    QTest::newRow("modal only") << modal << Golden(R"({"name": "bracket", "of": "bracket.step",
        "material": {"youngsModulusMPa": 210000, "poissonsRatio": 0.3},
        "restraint": {"kind": "face", "faces": ["Face1"]},
        "meshSizeMm": 4, "elementOrder": 2, "buckling": {"modes": 2}, "modal": {"modes": 6}})");

    StudyPlan gravity = ModalOnly();
    // With gravity on, the load is written although its force is zero. The same plan without
    // gravity has no "load" member.
    gravity.gMs2 = 9.81;
    gravity.meshSizeMm = 2.5;
    gravity.elementOrder = 1;
    QTest::newRow("gravity makes modes not the only ask") << gravity << Golden(R"({"name": "bracket",
        "of": "bracket.step", "material": {"youngsModulusMPa": 210000, "poissonsRatio": 0.3},
        "restraint": {"kind": "face", "faces": ["Face1"]},
        "load": {"kind": "face", "faces": ["Face3"], "forceN": [0, 0, 0]},
        "meshSizeMm": 2.5, "elementOrder": 1, "modal": {"modes": 6},
        "gravity": {"gMs2": 9.81, "dirMm": [0, 0, -1]}})");

    StudyPlan bodies = Bodies();
    // With a materials list, the spec names each body's card beside a point inside that body. The
    // yield typed here and the default modulus do not appear.
    bodies.yieldMPa = 235;
    bodies.fatigue = true;
    bodies.convergence = true;
    bodies.sizesMm = {4, 2};
    QTest::newRow("several bodies") << bodies << Golden(R"({"name": "bracket", "of": "bracket.step",
        "materials": [{"insideMm": [1, 2, 3], "material": {"name": "Steel-S235"}},
                      {"insideMm": [1, 2, 3], "material": {"name": "Al-6061"}}],
        "restraint": {"kind": "face", "faces": ["Face1"]},
        "load": {"kind": "face", "faces": ["Face3"], "forceN": [0, 0, -100]},
        "meshSizeMm": 4, "elementOrder": 2,
        "convergence": {"sizesMm": [4, 2], "settledWithin": 0.01, "budgetSeconds": 900},
        "fatigue": {"loading": "fully-reversed", "cycles": 1000000}})");

    StudyPlan card = Force();
    // A named card stands in for the typed elastic figures, and the yield and ultimate strength
    // are left out as well. The endurance limit still goes out beside the name.
    card.materialFromCard = true;
    card.materialName = QStringLiteral(" Steel-S235 ");
    card.yieldMPa = 235;
    card.fatigue = true;
    card.ultimateTensileMPa = 400;
    card.enduranceLimitMPa = 180;
    card.loading = QStringLiteral("ratio");
    // The ratio is written because the loading is "ratio"; the typed-material row sets one under
    // another loading and it stays out.
    card.stressRatioR = 0.1;
    card.cycles = 2e6;
    QTest::newRow("card with fatigue at a ratio")
        << card << Golden(R"({"name": "bracket", "of": "bracket.step",
        "material": {"name": "Steel-S235", "enduranceLimitMPa": 180},
        "restraint": {"kind": "face", "faces": ["Face1"]},
        "load": {"kind": "face", "faces": ["Face3"], "forceN": [0, 0, -100]},
        "meshSizeMm": 4, "elementOrder": 2,
        "fatigue": {"loading": "ratio", "stressRatioR": 0.1, "cycles": 2000000}})");

    StudyPlan blankCard = Force();
    blankCard.materialFromCard = true;
    // A card name of blanks counts as no name, so the typed modulus and Poisson's ratio are
    // written instead and no "name" member appears.
    blankCard.materialName = QStringLiteral("  ");
    blankCard.youngsModulusMPa = 70000;
    blankCard.poissonsRatio = 0.33;
    QTest::newRow("card without a name") << blankCard << Golden(R"({"name": "bracket", "of": "bracket.step",
        "material": {"youngsModulusMPa": 70000, "poissonsRatio": 0.33},
        "restraint": {"kind": "face", "faces": ["Face1"]},
        "load": {"kind": "face", "faces": ["Face3"], "forceN": [0, 0, -100]},
        "meshSizeMm": 4, "elementOrder": 2})");

    StudyPlan typed = Force();
    typed.materialName = QStringLiteral("My steel ");
    typed.yieldMPa = 250;
    typed.densityKgM3 = 7850;
    typed.fatigue = true;
    typed.stressRatioR = 0.5;  // not written: the loading is not "ratio"
    typed.ultimateTensileMPa = 400;
    typed.enduranceLimitMPa = 180;
    typed.snCurve = true;
    // Each stress is paired with the default cycle count at the same index: 450 goes with 1000 and
    // 180 with 1000000.
    typed.snStressMPa = {450, 180};
    typed.harmonic = true;
    QTest::newRow("typed material with fatigue, S-N and a sweep") << typed << Golden(R"({"name": "bracket",
        "of": "bracket.step",
        "material": {"youngsModulusMPa": 210000, "poissonsRatio": 0.3, "name": "My steel", "yieldMPa": 250,
                     "densityKgM3": 7850, "ultimateTensileMPa": 400, "enduranceLimitMPa": 180,
                     "snMPa": [[1000, 450], [1000000, 180]]},
        "restraint": {"kind": "face", "faces": ["Face1"]},
        "load": {"kind": "face", "faces": ["Face3"], "forceN": [0, 0, -100]},
        "meshSizeMm": 4, "elementOrder": 2,
        "harmonic": {"fromHz": 100, "toHz": 1000, "stepHz": 100, "dampingRatio": 0.02, "forceN": [0, 0, -10]},
        "fatigue": {"loading": "fully-reversed", "cycles": 1000000}})");

    StudyPlan plastic = Force();
    plastic.plastic = true;
    plastic.curve = {{235, 0}, {300, 0.05}};
    plastic.nlgeom = true;
    // Ends up nested as increments.most. The next row leaves it unset and has no increments
    // member.
    plastic.mostIncrements = 100;
    QTest::newRow("plastic") << plastic << Golden(R"({"name": "bracket", "of": "bracket.step",
        "material": {"youngsModulusMPa": 210000, "poissonsRatio": 0.3},
        "restraint": {"kind": "face", "faces": ["Face1"]},
        "load": {"kind": "face", "faces": ["Face3"], "forceN": [0, 0, -100]},
        "meshSizeMm": 4, "elementOrder": 2,
        "plastic": {"curve": [[235, 0], [300, 0.05]], "nlgeom": true, "increments": {"most": 100}}})");

    StudyPlan bare = Force();
    // An empty "plastic" object is still written, so the request itself is kept even when no
    // curve, flag or limit was typed.
    bare.plastic = true;
    bare.vessel = true;
    bare.insideRadiusMm = 50;
    bare.wallThicknessMm = 2;
    bare.vesselPressureMPa = 1;
    // A negative acceleration writes no gravity block, just as the untouched default does not.
    bare.gMs2 = -9.81;
    QTest::newRow("vessel, plastic with nothing typed")
        << bare << Golden(R"({"name": "bracket", "of": "bracket.step",
        "material": {"youngsModulusMPa": 210000, "poissonsRatio": 0.3},
        "restraint": {"kind": "face", "faces": ["Face1"]},
        "load": {"kind": "face", "faces": ["Face3"], "forceN": [0, 0, -100]},
        "meshSizeMm": 4, "elementOrder": 2, "plastic": {},
        "vessel": {"insideRadiusMm": 50, "wallThicknessMm": 2, "pressureMPa": 1, "ends": "closed"}})");
  }
  void Spec() {
    QFETCH(StudyPlan, plan);
    QFETCH(QByteArray, spec);
    // The text must match exactly, so a member too many fails the row just like a missing one.
    QCOMPARE(Compact(plan.ToJson()), spec);
  }

  void ModalOnlyNeedsNothingPushing() {
    QVERIFY(ModalOnly().ModalOnly());
    QVERIFY(!Force().ModalOnly());
    StudyPlan plan = ModalOnly();
    // NaN is not equal to zero, so it counts as a push. Taking it for zero would drop the load
    // from the spec without a word.
    plan.loadCases[0].forceN[1] = std::numeric_limits<double>::quiet_NaN();
    QVERIFY(!plan.ModalOnly());
    plan = ModalOnly();
    plan.momentNmm = {0, 0, 1};  // a moment pushes whatever the kind
    QVERIFY(!plan.ModalOnly());
    plan = ModalOnly();
    // For a pressure load the pressure figure decides: at 0 the plan is still modes only, at 0.1
    // it is not.
    plan.loadKind = QStringLiteral("pressure");
    QVERIFY(plan.ModalOnly());
    plan.pressureMPa = 0.1;
    QVERIFY(!plan.ModalOnly());
    plan = ModalOnly();
    plan.pressureMPa = 0.1;  // a pressure figure of a force load pushes nothing
    QVERIFY(plan.ModalOnly());
    // Without any modes asked for there is nothing left to solve, so a plan that pushes nothing
    // does not count as modes only.
    plan.modalModes = 0;
    QVERIFY(!plan.ModalOnly());
  }

  void WhyItCannotBeWritten_data() {
    QTest::addColumn<StudyPlan>("plan");
    QTest::addColumn<QString>("why");
    // The plan is copied into the table, so p can be changed and reused afterwards without
    // touching the rows already added.
    auto row = [](const char* name, const StudyPlan& plan, const QString& why) {
      QTest::newRow(name) << plan << why;
    };
    // An empty reason means the plan can be written.
    row("a whole force plan", Force(), "");
    StudyPlan p = Force();
    // Part and name are both cleared here; the missing part is the one reported, so it is checked
    // first.
    p.of.clear();
    p.name.clear();
    row("no part", p, "no part is selected, so there is nothing to study");
    p = Force();
    p.name.clear();
    row("no name", p, "the study has no name, and the record files are named after it");
    p = Bodies();
    // The second body loses both its point and its card, and the point is the one reported.
    p.materials[1].hasInside = false;
    p.materials[1].card.clear();
    row("a body without a point", p, "Solid2 has no point inside it to name it by");
    p = Bodies();
    p.materials[0].card = QStringLiteral("  ");
    row("a body without a card", p, "Solid1 has no material");
    p = Force();
    p.loadCases.clear();
    // Carries a refused curve as well, to show that the missing load case is reported ahead of it.
    p.plastic = true;
    p.plasticRefusal = QStringLiteral("the curve falls");
    row("no load case", p, "the study names no load at all");
    p = ModalOnly();
    p.loadCases.clear();
    row("modes only still need a case", p, "the study names no load at all");
    p = Force();
    p.plastic = true;
    // The text stored on the plan is handed back word for word, and just while plastic is on.
    p.plasticRefusal = QStringLiteral("the hardening curve falls after its second point");
    row("plastic curve refused", p, "the hardening curve falls after its second point");
    p.plastic = false;
    row("plastic off, its refusal unread", p, "");

    const QString lost = QStringLiteral(
        "the fatigue figures typed here would not reach the engine for a part of several bodies; clear them "
        "or study "
        "one body");
    // This group turns one figure on at a time. The refusal needs a materials list, fatigue on,
    // and an endurance limit, an S-N curve or an ultimate strength that was typed.
    p = Bodies();
    p.fatigue = true;
    row("bodies with fatigue and nothing typed", p, "");
    p.enduranceLimitMPa = 180;
    row("bodies with an endurance limit", p, lost);
    p.enduranceLimitMPa = 0;
    p.snCurve = true;
    row("bodies with an S-N curve", p, lost);
    p.snCurve = false;
    p.ultimateTensileMPa = 400;
    row("bodies with a typed ultimate strength", p, lost);
    // The same 400 MPa passes once the material comes from a card, because it then no longer
    // counts as typed.
    p.materialFromCard = true;
    row("bodies with a card's ultimate strength", p, "");
    p.materialFromCard = false;
    p.fatigue = false;
    row("bodies with fatigue off", p, "");
    p = ModalOnly();
    // A list of one body is enough for this refusal. It also comes before the point where a
    // modes-only plan is let through.
    p.materials = {Body("Solid1", "Steel")};
    p.fatigue = true;
    p.snCurve = true;
    row("the lost figures come before the modal exit", p, lost);

    const QString sameFace = QStringLiteral(
        "the Fixed Support and the load are on the same face, so every loaded node is held; pick another "
        "face for one "
        "of them");
    p = Force();
    p.restraintFace.clear();
    // One shared face is enough: Face3 is also the load's face, although Face1 is held as well.
    p.restraintFaces = QStringList{"Face1", "Face3"};
    row("a held face is loaded", p, sameFace);
    p.loadKind = QStringLiteral("pressure");
    p.pressureMPa = 2;
    row("a held face is loaded under pressure", p, sameFace);
    p = Force();
    p.restraintFace = QStringLiteral("face3");
    row("face tokens compare case by case", p, "");
    p = ModalOnly();
    // Nothing pushes in a modes-only plan, so holding the load's face does no harm and the check
    // is passed over.
    p.restraintFace = QStringLiteral("Face3");
    row("modes only skip the face check", p, "");
    p = Force();
    p.restraintFace = QStringLiteral("Face3");
    p.restraintFaces = QStringList{"Face1"};  // the single face wins
    p.loadFaces = QStringList{"Face7"};       // and so does the load's
    row("a single face wins over the list", p, sameFace);

    p = Force();
    p.loadKind = QStringLiteral("pressure");
    p.pressureMPa = 1;
    // Just the force kind may carry several cases; pressure and coupling are refused with the
    // count in the sentence.
    p.loadCases << StudyLoadCase{"side", {1, 0, 0}};
    row("a pressure of two cases", p, "a pressure is one load case here, and this study names 2");
    p.loadKind = QStringLiteral("coupling");
    row("a coupling of two cases", p,
        "a load through a coupling is one load case here, and this study names 2");
    p = Force();
    p.loadKind = QStringLiteral("pressure");
    p.pressureMPa = 0;
    // The force is zeroed too, so the pair of rows shows that the pressure alone decides: 0 is
    // refused and 0.5 passes.
    p.loadCases[0].forceN = {0, 0, 0};
    row("no pressure", p, "the pressure is 0 MPa, and a study of nothing pushing is not a study");
    p.pressureMPa = 0.5;
    row("a pressure with no force", p, "");
    p = Force();
    p.loadKind = QStringLiteral("coupling");
    p.loadCases[0].forceN = {0, 0, 0};
    row("a coupling with nothing", p,
        "the coupling carries no force and no moment, and a study of nothing pushing is not a study");
    // A moment is enough for a coupling, even though its force is still zero.
    p.momentNmm = {0, 0, 100};
    row("a coupling with a moment only", p, "");

    p = Force();
    p.loadKind = QStringLiteral("torque");
    row("an unknown kind", p, "the load is a torque, which this window does not write");
    p = Force();
    p.loadCases[0].forceN = {0, 0, 0};
    row("no force, no name", p,
        "the load pushes with no force at all, and a study of nothing pushing is not a study");
    p = Force();
    // Two of the three cases push nothing. The list is walked in order, so the unnamed second one
    // is reported, as "the load" for want of a name.
    p.loadCases = {StudyLoadCase{"down", {0, 0, -1}}, StudyLoadCase{"", {0, 0, 0}},
                   StudyLoadCase{"up", {0, 0, 0}}};
    row("the first case with no force", p,
        "the load pushes with no force at all, and a study of nothing pushing is not a study");
    p.loadCases[1].forceN = {1, 0, 0};
    row("a later case with no force", p,
        "up pushes with no force at all, and a study of nothing pushing is not a study");
    // Now each case pushes, and just then does the missing name come up: the check for force runs
    // over the whole list before the check for names.
    p.loadCases[2].forceN = {0, 1, 0};
    row("several cases, one unnamed", p,
        "a study with several load cases names each one, because \"case 2\" is only a position in a list");
    p.loadCases[1].name = QStringLiteral(" ");
    row("several cases, one blank", p,
        "a study with several load cases names each one, because \"case 2\" is only a position in a list");
    p.loadCases[1].name = QStringLiteral("side");
    row("several named cases", p, "");
  }
  void WhyItCannotBeWritten() {
    QFETCH(StudyPlan, plan);
    QFETCH(QString, why);
    QCOMPARE(plan.WhyItCannotBeWritten(), why);
  }
};

KESK_TEST(StudyPlanTest)
#include "StudyPlanTest.moc"
