/*
 * Tests the reader that turns the JSON record of a stress study into a StudyRecord. One fixture
 * fills the blocks and another holds the least that is accepted; the tests edit copies of them by
 * member path and read the result. Three things are covered: what an accepted record yields, the
 * exact sentence for each refusal, and how much of the record is left filled after a refusal. The
 * reader stops at its first fault, so the order of its checks shows both in the sentences and in
 * the blocks already read.
 */
#include "KeskTest.h"

#include "RecordTestKit.h"
#include "records/StudyRecord.h"

#include <QJsonArray>
#include <QTest>

using RecordTestKit::Fixture;
using RecordTestKit::With;
using RecordTestKit::Without;

namespace {

// The starting point for the refusal rows. It has to be accepted as it stands, or a row could be
// refused for something other than its own edit.
QJsonObject Full() {
  return Fixture(QStringLiteral("study/full.cadstress.json"));
}

QJsonObject MinimalStudyRecord() {
  return Fixture(QStringLiteral("study/minimal.cadstress.json"));
}

// Each key of edits is a member path; the text "<remove>" removes the member.
QJsonObject Edited(QJsonObject object, const QJsonObject& edits) {
  // QJsonObject hands out its keys in sorted order, so edits are applied by path and not in the
  // order a row lists them. Each works on the result of the one before. A null value is written as
  // null, which is not the same as removal.
  for (auto it = edits.begin(); it != edits.end(); ++it)
    object = it.value() == QJsonValue(QStringLiteral("<remove>")) ? Without(object, it.key())
                                                                  : With(object, it.key(), it.value());
  return object;
}

// Wraps the words of a row in the sentence shared by most refusals. The contact pair rows spell
// out their own text, because it ends differently.
QString Sentence(const QString& words) {
  return QStringLiteral("the study record carries no %1, so nothing on this page would be a measurement")
      .arg(words);
}

// The marker that Edited turns into a removal. It is plain text, so that exact string cannot be
// used as a member's value in an edit.
QJsonValue Gone() {
  return QStringLiteral("<remove>");
}

}  // namespace

class StudyRecordTest : public QObject {
  Q_OBJECT

 private slots:
  void ReadsEveryBlockOfAFullRecord() {
    StudyRecord r;
    // Seeded to prove that an accepted record leaves the reason as it was.
    QString why = QStringLiteral("untouched");
    QVERIFY2(ReadStudyRecord(Full(), r, why), qPrintable(why));
    QCOMPARE(why, QStringLiteral("untouched"));

    QCOMPARE(r.name, QStringLiteral("bracket"));
    QCOMPARE(r.specSha256, QStringLiteral("0a1b"));
    QCOMPARE(r.recordedAt, QStringLiteral("2026-12-17T10:00:00Z"));
    QCOMPARE(r.of.sha256, QStringLiteral("ffee"));
    QVERIFY(r.material.hasModulus && r.material.hasYield);
    QCOMPARE(r.material.yieldMPa, 235.0);

    QCOMPARE(r.materials.size(), 2);
    QVERIFY(r.materials[0].hasInsideMm);
    QCOMPARE(r.materials[0].insideMm, (StudyTriple{1, 2, 3}));
    QCOMPARE(r.materials[0].elements, 1200);
    QCOMPARE(r.materials[0].volumeMm3, 5000.5);
    QCOMPARE(r.materials[0].factorOfSafety, 1.95);
    // The second body has no point, yield or factor of safety, and its row is still accepted:
    // these are optional and each has its own flag.
    QVERIFY(!r.materials[1].hasInsideMm && !r.materials[1].material.hasYield &&
            !r.materials[1].hasFactorOfSafety);
    QCOMPARE(r.materials[1].material.name, QStringLiteral("Al-6061"));
    QCOMPARE(r.materials[1].vonMisesMeanMPa, 10.0);

    QCOMPARE(r.mesh.nodes, 4000);
    QCOMPARE(r.mesh.elementType, QStringLiteral("C3D10"));
    QCOMPARE(r.mesh.order, 2);
    QCOMPARE(r.mesh.bodies, 2);
    QCOMPARE(r.restraint.regions.size(), 1);
    QCOMPARE(r.restraint.regions[0].holds, (QStringList{"x", "y"}));
    QCOMPARE(r.restraint.regions[0].kind, QStringLiteral("fixed"));

    QVERIFY(r.hasLoad && r.load.hasPressure && r.load.hasCoupling);
    QCOMPARE(r.load.nodeCount, 25);
    QCOMPARE(r.load.askedForceN, (StudyTriple{0, 0, -100}));
    QCOMPARE(r.load.pressure.faces, 12);
    QCOMPARE(r.load.pressure.named.size(), 1);
    QCOMPARE(r.load.pressure.named[0].ref, QStringLiteral("Face3"));
    // The named face keeps its ref, and whether it was relocated is read as a separate flag beside
    // it.
    QVERIFY(r.load.pressure.named[0].relocated);
    QCOMPARE(r.load.pressure.named[0].surfaceFaces, 12);
    QCOMPARE(r.load.coupling.momentNmm, (StudyTriple{0, 500, 0}));
    QVERIFY(r.load.coupling.hasTranslationMm && r.load.coupling.hasRotationRad);
    QCOMPARE(r.load.coupling.named[0].nodes, 9);
    QCOMPARE(r.load.coupling.named[0].areaMm2, 0.0);

    QVERIFY(r.hasReactionMomentNmm && r.hasReactionForceN && r.solved);
    QCOMPARE(r.momentEquilibriumOffNmm, 0.002);
    QVERIFY(r.hasBodyLoads && r.bodyLoads.hasGravity && r.bodyLoads.hasSpin);
    QVERIFY(r.bodyLoads.gravity.hasWeightN && r.bodyLoads.spin.hasForceN);
    QCOMPARE(r.bodyLoads.spin.pullN, 12.5);

    QVERIFY(r.displacement.hasPeak && r.displacement.peakOnLoadPlane &&
            r.displacement.hasAlongLoadAtCentroidMm);
    QCOMPARE(r.displacement.alongLoadMaxMm, 0.03);
    QCOMPARE(r.displacement.loadCentroidOffMm, 0.2);
    QVERIFY(r.stress.hasPeakAtMm);
    QVERIFY(!r.stress.hasFactorOfSafety);
    // An absent factor reads as 0.0, so the flag above must be asked first; the number by itself
    // cannot tell absent from zero.
    QCOMPARE(r.stress.factorOfSafety, 0.0);
    QCOMPARE(r.stress.governedBy, QStringLiteral("Steel-S235"));

    QCOMPARE(r.cases.size(), 2);
    QVERIFY(r.cases[0].hasLoad && r.cases[0].stress.hasPeakAtMm);
    QCOMPARE(r.cases[0].reactionForceN, (StudyTriple{0, 0, 100}));
    QCOMPARE(r.cases[0].displacement.alongLoadMeanMm, 0.012);
    // A case may leave out its load. The refusal table shows that a load which is present must
    // state its force.
    QVERIFY(!r.cases[1].hasLoad);
    QCOMPARE(r.cases[1].stress.vonMisesMaxMPa, 80.0);
    QVERIFY(r.hasEnvelope && r.hasConvergence);
    QCOMPARE(r.envelope.worstCase, QStringLiteral("down"));
    QCOMPARE(r.convergence.meshes, 3);
    QCOMPARE(r.convergence.peak, QStringLiteral("settled"));

    QVERIFY(r.hasBuckling && r.hasModal && r.hasContact && r.hasFatigue && r.hasHarmonic && r.hasVessel &&
            r.hasPlastic);
    QCOMPARE(r.buckling.modes.size(), 2);
    QCOMPARE(r.buckling.modes[1].criticalLoadN, 2000.0);
    // The 0.001 Hz entry stays in the list next to a count of one rigid mode, so rigid modes are
    // counted and not filtered out.
    QCOMPARE(r.modal.frequenciesHz, (QList<double>{0.001, 150.5, 420}));
    QCOMPARE(r.modal.rigidModes, 1);
    QCOMPARE(r.contact.pairs[0].openNodes, 8);
    QVERIFY(r.contact.pairs[0].hasFrictionCoefficient);
    QVERIFY(r.fatigue.hasSn && r.fatigue.hasEnduranceLimitMPa && r.fatigue.hasPeakAtMm);
    QCOMPARE(r.fatigue.sn.pointsMPa.size(), 2);
    QCOMPARE(r.fatigue.sn.pointsMPa[1].stressMPa, 180.0);
    // The two lines are filled in opposite ways, one with a count of cycles and the other beyond
    // the endurance limit, so that swapping them while reading would be caught.
    QVERIFY(r.fatigue.goodman.hasCyclesToFailure && !r.fatigue.goodman.beyondEnduranceLimit);
    QVERIFY(!r.fatigue.gerber.hasCyclesToFailure && r.fatigue.gerber.beyondEnduranceLimit);
    QCOMPARE(r.harmonic.points.size(), 2);
    QVERIFY(r.harmonic.points[0].hasPeakAtMm && !r.harmonic.points[1].hasVonMisesAtMm);
    QCOMPARE(r.harmonic.modesUsed, 6);
    QCOMPARE(r.vessel.lame.vonMisesAtInsideMPa, 22.5);
    QCOMPARE(r.vessel.ends, QStringLiteral("closed"));
    QCOMPARE(r.plastic.curve.size(), 2);
    QCOMPARE(r.plastic.increments.taken, 14);
    QVERIFY(r.plastic.nlgeom && r.plastic.converged && r.plastic.hasLoadAtFirstYield);

    QVERIFY(r.hasField);
    QCOMPARE(r.field, QStringLiteral("bracket.stress.field.json"));
    QCOMPARE(r.askedFor, (QStringList{"a static solve", "six modes"}));
    // Only the count is compared, so a change in the wording of the fixture's mismatch does not
    // break this test.
    QCOMPARE(r.mismatches.size(), 1);
    // Upper case sorts before lower case; a "ranOn" that is no object of tool versions
    // is named, not read.
    QCOMPARE(r.unreadMembers, (QStringList{"Zeta", "ranOn"}));
    // A ranOn of another shape does not refuse the record; the version stays empty and the name
    // turns up in the list above.
    QCOMPARE(r.ranOn.ccx, QString());
    // Nothing inside materials rows, envelope or the analysis blocks other than modal
    // and harmonic; "meanMm", "minSizeMm", "sigma11" count as known.
    QCOMPARE(r.unreadInnerMembers,
             (QStringList{"harmonic.phase", "load.coupling.Extra", "mesh.seed", "modal.shapes"}));
  }

  void ReadsTheLeastRecord() {
    StudyRecord r;
    // The record is dirtied first. After the read both marks must be gone, which shows that the
    // reader resets what it is given and that a record can be reused.
    r.hasVessel = true;
    r.unreadMembers << "stale";
    QString why;
    QVERIFY2(ReadStudyRecord(MinimalStudyRecord(), r, why), qPrintable(why));
    QVERIFY(why.isEmpty());
    QVERIFY(r.hasLoad && r.solved && !r.hasVessel && !r.hasBodyLoads && !r.hasModal);
    QVERIFY(!r.material.hasModulus && !r.load.hasPressure && !r.displacement.hasPeak &&
            !r.stress.hasFactorOfSafety);
    QCOMPARE(r.mesh.sizeMm, 2.5);
    QCOMPARE(r.cases.size(), 1);
    // The single case of this fixture has no load of its own, although the record has one.
    QVERIFY(!r.cases[0].hasLoad);
    QVERIFY(!r.hasField && !r.hasEnvelope && !r.hasConvergence);
    QVERIFY(r.unreadMembers.isEmpty() && r.unreadInnerMembers.isEmpty());

    // Wrong types read as absent; whole numbers out of range read 0.
    QVERIFY(ReadStudyRecord(Edited(MinimalStudyRecord(), {{"mesh.elementType", 7},
                                               {"mesh.nodes", 1e300},
                                               {"mesh.elements", 2.5},
                                               {"stress.factorOfSafety", QJsonValue()},
                                               {"convergence", QJsonValue()},
                                               {"field", 3},
                                               {"buckling", QJsonArray{1}},
                                               {"plastic", 4}}),
                            r, why));
    // The number 7 is not text, so the type stays empty. For the counts, 1e300 does not fit an int
    // and 2.5 is not whole, so both read 0 instead of being cut down.
    QVERIFY(r.mesh.elementType.isEmpty());
    QCOMPARE(r.mesh.nodes, 0);
    QCOMPARE(r.mesh.elements, 0);
    // Null, a number or a list in place of an optional block means the block is absent. The record
    // is still accepted, so just a block that is an object gets checked.
    QVERIFY(!r.stress.hasFactorOfSafety && !r.hasConvergence && !r.hasField && !r.hasBuckling &&
            !r.hasPlastic);
  }

  // The versions of the tools the engine ran are read; what else it says of the run is
  // named as members the reader leaves, not dropped.
  void ReadsTheToolsTheEngineRan() {
    StudyRecord r;
    QString why;
    // Holds two members the reader has no place for, one beside the versions and one inside them,
    // so both depths of naming are tested.
    const QJsonObject ranOn{{"host", "far"},
                            {"versions", QJsonObject{{"ccx", "2.20"}, {"gmsh", "4.8.4"}, {"python", "3"}}}};
    QVERIFY2(ReadStudyRecord(Edited(MinimalStudyRecord(), {{"ranOn", ranOn}}), r, why), qPrintable(why));
    QCOMPARE(r.ranOn.ccx, QStringLiteral("2.20"));
    QCOMPARE(r.ranOn.gmsh, QStringLiteral("4.8.4"));
    // Here ranOn has the expected shape, so the member itself counts as read and just its
    // leftovers are listed, by full path.
    QCOMPARE(r.unreadMembers, QStringList{});
    QCOMPARE(r.unreadInnerMembers, (QStringList{"ranOn.host", "ranOn.versions.python"}));
  }

  void WhatPushesThePart_data() {
    QTest::addColumn<QJsonObject>("edits");
    QTest::addColumn<bool>("hasLoad");
    QTest::addColumn<bool>("hasGravity");
    QTest::addColumn<bool>("hasSpin");
    QTest::addColumn<bool>("hasModal");
    // A complete modal block. The zero for rigidModes is a stated count and is accepted; leaving
    // the member out is refused.
    const QJsonObject modal{{"frequenciesHz", QJsonArray{12.5}},
                            {"rigidModes", 0},
                            {"rigidBelowHz", 1},
                            {"massKg", 0.5},
                            {"restraint", "fixed"}};
    // The zero force is accepted beside a pull of 3: a balanced ring has no net resultant, so
    // presence is what is checked, not size.
    const QJsonObject spin{{"radPerS", 100}, {"pullN", 3}, {"forceN", QJsonArray{0, 0, 0}}};
    // With neither a load nor a displacement the record is still accepted, because the natural
    // modes give it something to report.
    QTest::newRow("natural modes only, no displacement")
        << QJsonObject{{"load", Gone()}, {"displacement", Gone()}, {"modal", modal}} << false << false
        << false << true;
    // A load written as null counts as no load, and the spin alone is enough to carry the record.
    QTest::newRow("spin only, load written as null")
        << QJsonObject{{"load", QJsonValue()}, {"bodyLoads", QJsonObject{{"spin", spin}}}} << false << false
        << true << false;
    QTest::newRow("load and spin") << QJsonObject{{"bodyLoads", QJsonObject{{"spin", spin}}}} << true << false
                                   << true << false;
  }
  void WhatPushesThePart() {
    QFETCH(QJsonObject, edits);
    QFETCH(bool, hasLoad);
    QFETCH(bool, hasGravity);
    QFETCH(bool, hasSpin);
    QFETCH(bool, hasModal);
    StudyRecord r;
    QString why;
    QVERIFY2(ReadStudyRecord(Edited(MinimalStudyRecord(), edits), r, why), qPrintable(why));
    QCOMPARE(r.hasLoad, hasLoad);
    // The block counts as present when it holds either of the two, so this flag needs no column of
    // its own.
    QCOMPARE(r.hasBodyLoads, hasGravity || hasSpin);
    QCOMPARE(r.bodyLoads.hasGravity, hasGravity);
    QCOMPARE(r.bodyLoads.hasSpin, hasSpin);
    QCOMPARE(r.hasModal, hasModal);
  }

  // Declared here because Qt finds the data function among the slots by its name; the body stands
  // below the class for its length.
  void Refusals_data();
  void Refusals() {
    QFETCH(QJsonObject, record);
    QFETCH(QString, reason);
    StudyRecord r;
    QString why;
    QVERIFY(!ReadStudyRecord(record, r, why));
    QCOMPARE(why, reason);
  }

  void ARefusedRecordKeepsWhatCameBefore() {
    StudyRecord r;
    QString why;
    // The fault sits in the fatigue block, so what was read earlier must be there and what comes
    // later must not.
    QVERIFY(!ReadStudyRecord(Without(Full(), "fatigue.goodman.factorOfSafety"), r, why));
    QCOMPARE(
        why,
        Sentence(
            "fatigue block's goodman line: it has no corrected alternating stress or no factor of safety"));
    // Blocks that were complete before the fault are kept, so after a refusal the record is
    // neither empty nor whole.
    QVERIFY(r.hasBuckling && r.hasModal && r.hasContact);
    QVERIFY(!r.hasFatigue && !r.hasHarmonic && !r.hasVessel && !r.hasPlastic && !r.hasField);
    // The refused block leaves nothing behind, not even the members that were read correctly
    // before the fault.
    QVERIFY(r.fatigue.loading.isEmpty());
    QCOMPARE(r.fatigue.peakVonMisesMPa, 0.0);
    // The lists of unread members are empty too, so after a refusal they say nothing about what
    // the record held.
    QVERIFY(r.askedFor.isEmpty() && r.mismatches.isEmpty() && r.unreadMembers.isEmpty() &&
            r.unreadInnerMembers.isEmpty());

    // The same record is used again, so blocks left from the first refusal would show here if the
    // reader did not reset it.
    QVERIFY(!ReadStudyRecord(Without(Full(), "load.coupling.forceN"), r, why));
    // Pressure is read before the coupling and stays. The coupling failed on its force, and the
    // reference point asked about below is back at zero with it.
    QVERIFY(r.hasLoad && r.load.hasPressure && !r.load.hasCoupling);
    QCOMPARE(r.load.pressure.pressureMPa, 1.5);
    QCOMPARE(r.load.coupling.refMm, (StudyTriple{0, 0, 0}));
    // Body loads and the solved flag come after the load, so they were not reached; the material
    // rows come before it and are kept.
    QVERIFY(!r.hasBodyLoads && !r.solved);
    QCOMPARE(r.materials.size(), 2);

    // A body-load group is moved in whole or not at all.
    QVERIFY(!ReadStudyRecord(Without(Full(), "bodyLoads.spin.forceN"), r, why));
    // Gravity was complete and the spin was not. Neither is kept, since one alone would understate
    // what acts on the part.
    QVERIFY(!r.hasBodyLoads && !r.bodyLoads.hasGravity);
    QCOMPARE(r.bodyLoads.gravity.gMs2, 0.0);

    // A material row that fails is not appended.
    QVERIFY(!ReadStudyRecord(Without(Full(), "materials[1].vonMisesMaxMPa"), r, why));
    // The second row fails, the first stays, and the mesh was not reached, so its size is still
    // 0.0.
    QCOMPARE(r.materials.size(), 1);
    QCOMPARE(r.mesh.sizeMm, 0.0);
  }
};

// Every refusal in reading order, each from the full record with one edit.
void StudyRecordTest::Refusals_data() {
  QTest::addColumn<QJsonObject>("record");
  QTest::addColumn<QString>("reason");
  const QJsonObject full = Full();
  // Takes just the words that differ between rows and lets Sentence build the full reason. Each
  // row edits its own copy, so the full record stays as it was loaded.
  auto row = [&](const char* name, const QJsonObject& edits, const QString& words) {
    QTest::newRow(name) << Edited(full, edits) << Sentence(words);
  };
  const QString materialRow = "complete material row: one of them has no modulus or no stress in it";
  const QString caseRow = "complete load case: one of them has no name or no load";
  // Here and in later rows an empty string counts as missing, so a required text has to hold
  // something.
  row("name", {{"name", ""}}, "name");
  row("engine", {{"engine", Gone()}}, "engine");
  // Plain text where an object is expected is refused as if the part were not there.
  row("part", {{"of", "bracket.step"}}, "part it was a study of");
  row("materials empty", {{"materials", QJsonArray()}}, "materials list");
  row("materials not a list", {{"materials", QJsonObject{{"a", 1}}}}, "materials list");
  row("row without Poisson's ratio", {{"materials[1].material.poissonsRatio", Gone()}}, materialRow);
  row("row with its mean as text", {{"materials[0].vonMisesMeanMPa", "20"}}, materialRow);
  // An empty mesh object is refused as a missing block, while a mesh that merely lacks its size
  // gets the sentence of the next row.
  row("mesh empty", {{"mesh", QJsonObject()}}, "mesh block");
  row("mesh size", {{"mesh.sizeMm", QJsonValue()}}, "element size the mesh was made at");
  // A force needs three numbers; a list of two is refused and not padded with a zero.
  row("load force", {{"load.askedForceN", QJsonArray{0, 0}}}, "force on the load it names");
  row("pressure faces", {{"load.pressure.faces", Gone()}},
      "pressure's MPa, faces or area on the load it names");
  row("pressure face ref", {{"load.pressure.named[0].ref", ""}},
      "ref or node count on a face its pressure named");
  row("coupling moment", {{"load.coupling.momentNmm", Gone()}},
      "coupling's reference point, force, moment or face count on the load it names");
  // Text that looks like a number is not converted, so "9" is as good as no node count.
  row("coupling face nodes", {{"load.coupling.named[0].nodes", "9"}},
      "ref or node count on a face its coupling named");
  // Gravity needs its acceleration, mass and weight, and spin its speed, pull and force. Each of
  // the six has a sentence of its own, so that the page can say which one is missing.
  row("gravity gMs2", {{"bodyLoads.gravity.gMs2", Gone()}},
      "body load's gravity gMs2: it asked for gravity and states no acceleration");
  row("gravity massKg", {{"bodyLoads.gravity.massKg", Gone()}},
      "body load's gravity massKg: a weight is a mass times an acceleration");
  row("gravity weightN", {{"bodyLoads.gravity.weightN", Gone()}},
      "body load's gravity weightN: it is the resultant the reaction is checked against");
  row("spin radPerS", {{"bodyLoads.spin.radPerS", Gone()}},
      "body load's spin radPerS: it asked for a spin and states no speed");
  row("spin pullN", {{"bodyLoads.spin.pullN", Gone()}},
      "body load's spin pullN, which is the figure a ring's own resultant cannot give");
  row("spin forceN", {{"bodyLoads.spin.forceN", Gone()}},
      "body load's spin forceN: it is the resultant the reaction is checked against");
  // A number in place of gravity is no gravity block. The words run on from "carries no", which is
  // why they begin in the middle of a phrase.
  row("body loads hold neither", {{"bodyLoads", QJsonObject{{"gravity", 1}}}},
      "gravity and no spin in the body load block it carries");
  // Three members have to go at once, because a body load or natural modes would excuse the
  // missing load.
  row("nothing pushes", {{"load", Gone()}, {"bodyLoads", Gone()}, {"modal", Gone()}},
      "load that was applied and no body load either");
  row("a load written as a list", {{"load", QJsonArray{1}}, {"bodyLoads", QJsonValue()}, {"modal", Gone()}},
      "load that was applied and no body load either");
  // Just a JSON true or false will do: 0 and the text "true" are both refused, so a flag is not
  // guessed from a lookalike.
  row("solved as 0", {{"solved", 0}}, "solved flag");
  row("solved as text", {{"solved", "true"}}, "solved flag");
  // Required here because the record has a load; the modes-only record above is accepted without
  // any displacement.
  row("displacement along the load", {{"displacement.alongLoadMeanMm", Gone()}},
      "displacement along the load");
  row("peak stress", {{"stress.vonMisesMaxMPa", Gone()}}, "peak von Mises stress");
  row("case without a name", {{"cases[1].name", ""}}, caseRow);
  // The full record leaves this case without a load, which is fine. Once a load is given it has to
  // state its force.
  row("case load without force", {{"cases[1].load", QJsonObject{{"nodeCount", 3}}}}, caseRow);
  row("case without a peak", {{"cases[0].stress", Gone()}}, caseRow);
  row("no cases", {{"cases", QJsonArray()}}, "load cases list");
  row("cases not a list", {{"cases", "down"}}, "load cases list");
  // An optional block is checked in full once it is there, since its presence means that the study
  // asked for it.
  row("buckling load", {{"buckling.appliedLoadN", Gone()}},
      "buckling block's applied load: it asked for buckling and carries no appliedLoadN");
  row("buckling mode", {{"buckling.modes[1].criticalLoadN", Gone()}},
      "complete buckling mode: one of them has no factor or no critical load");
  row("buckling modes", {{"buckling.modes", QJsonArray()}},
      "buckling modes list: it asked for buckling and named none");
  // Three different faults of one member follow, each with its own sentence: not a list, a list
  // with an entry that is no number, and an empty list.
  row("modal list", {{"modal.frequenciesHz", 12}},
      "modal block's frequenciesHz: it asked for modes and carries no list");
  // One bad entry refuses the whole list. Skipping it would shift the number of each mode after
  // it.
  row("modal entry", {{"modal.frequenciesHz", QJsonArray{1, "2"}}},
      "complete frequency list: one entry of frequenciesHz is not a number");
  row("modal empty", {{"modal.frequenciesHz", QJsonArray()}},
      "modal block's frequencies: it asked for natural modes and names none");
  // The mass is removed as well, to show that the count of rigid modes is checked first.
  row("modal rigid modes", {{"modal.rigidModes", Gone()}, {"modal.massKg", Gone()}},
      "modal block's rigidModes, and a count nobody states is not a count of none");
  row("modal rigid line", {{"modal.rigidBelowHz", Gone()}},
      "modal block's rigidBelowHz, which is the line its own modes were judged against");
  row("modal mass", {{"modal.massKg", Gone()}},
      "modal block's massKg, and a frequency is a stiffness over a mass");
  row("modal restraint", {{"modal.restraint", ""}},
      "modal block's restraint. A frequency against a fixed end and one against a pin describe different "
      "structures");
  // A copy of the first pair with two members gone, to be put second. Just openNodes is named in
  // the refusal.
  QJsonObject second = full.value("contact").toObject().value("pairs").toArray().at(0).toObject();
  second.remove("openNodes");
  second.remove("frictionCoefficient");
  // Pairs are numbered from 1 in the sentence, so the one at index 1 is called pair 2.
  QTest::newRow("second contact pair")
      << Edited(full, {{"contact.pairs", QJsonArray{full["contact"]["pairs"][0], second}}})
      << "contact pair 2 carries no openNodes, so nothing on this page would be a measurement about it";
  // Both edits break the first pair, and b is reported, so it is checked ahead of closedNodes.
  QTest::newRow("first contact pair")
      << Edited(full, {{"contact.pairs[0].b", QJsonArray{1, 2}}, {"contact.pairs[0].closedNodes", Gone()}})
      << "contact pair 1 carries no b, so nothing on this page would be a measurement about it";
  row("contact pairs", {{"contact.pairs", Gone()}},
      "contact pairs list: it named a contact and carries none");
  row("fatigue ultimate", {{"fatigue.ultimateTensileMPa", Gone()}},
      "fatigue block's ultimateTensileMPa: it asked for a fatigue life and carries none");
  // Two figures are missing and cycles is the one named, which pins the order in which the block's
  // numbers are read.
  row("fatigue first of several", {{"fatigue.fatigueStrengthMPa", Gone()}, {"fatigue.cycles", Gone()}},
      "fatigue block's cycles: it asked for a fatigue life and carries none");
  row("fatigue loading", {{"fatigue.loading", ""}}, "fatigue block's loading, so no cycle is named");
  row("fatigue strength from", {{"fatigue.fatigueStrengthFrom", Gone()}},
      "fatigue block's fatigueStrengthFrom, so which line the strength came off is unstated");
  row("Basquin b", {{"fatigue.sn.b", Gone()}},
      "fatigue block's Basquin line: it carries an sn block with no a or no b in it");
  // A point is exactly two numbers. A third one is refused instead of ignored, because it leaves
  // open which two were meant.
  row("S-N point of three", {{"fatigue.sn.pointsMPa[1]", QJsonArray{1, 2, 3}}},
      "complete S-N point: one of them is not [cycles, stressMPa]");
  row("S-N points", {{"fatigue.sn.pointsMPa", QJsonArray()}},
      "fatigue block's S-N points: it carries a line through none");
  row("Goodman line", {{"fatigue.goodman.factorOfSafety", Gone()}},
      "fatigue block's goodman line: it has no corrected alternating stress or no factor of safety");
  // Removing the whole line gives the same words as a line without its factor, with just the name
  // changed.
  row("Gerber line", {{"fatigue.gerber", Gone()}},
      "fatigue block's gerber line: it has no corrected alternating stress or no factor of safety");
  // One sentence covers all of the block's single numbers, so these rows differ in the edit and
  // not in the words.
  const QString harmonicNumbers =
      "harmonic block's damping, forces, modes, first natural frequency or worst point";
  row("harmonic modes used", {{"harmonic.modesUsed", "6"}}, harmonicNumbers);
  row("harmonic worst point", {{"harmonic.peakVonMisesMPa", Gone()}}, harmonicNumbers);
  const QString sameLoad =
      "harmonic block's sameLoadAsStatic, so whether its ratios are a magnification is unstated";
  // A missing flag and a 0 are refused alike; reading either as false would be a statement that
  // the record does not make.
  row("harmonic same load missing", {{"harmonic.sameLoadAsStatic", Gone()}}, sameLoad);
  row("harmonic same load as 0", {{"harmonic.sameLoadAsStatic", 0}}, sameLoad);
  row("harmonic point", {{"harmonic.points[1].hz", Gone()}},
      "complete harmonic point: one of them lacks its frequency or its response");
  row("harmonic points", {{"harmonic.points", QJsonArray()}},
      "harmonic points list: it asked for a sweep and carries none");
  // The radius is gone too, yet the flag is reported: which form applies is settled before any of
  // the figures is looked at.
  row("vessel applies before numbers", {{"vessel.applies", Gone()}, {"vessel.insideRadiusMm", Gone()}},
      "vessel block's applies, so which of the two forms the ratio picked is unstated");
  row("vessel radius", {{"vessel.outsideRadiusMm", Gone()}},
      "vessel block's outsideRadiusMm: it named a vessel and carries none");
  row("vessel thin wall", {{"vessel.thinWall.vonMisesMPa", Gone()}},
      "vessel thinWall block's vonMisesMPa: it named a vessel and carries none");
  // With the whole block gone, the sentence names the first figure expected inside it and not the
  // block itself.
  row("vessel without lame", {{"vessel.lame", Gone()}},
      "vessel lame block's hoopAtInsideMPa: it named a vessel and carries none");
  row("vessel ratio", {{"vessel.peakOverFormula", Gone()}},
      "vessel block's peakOverFormula: it named a vessel and carries none");
  row("plastic curve from", {{"plastic.curveFrom", ""}},
      "plastic block's curveFrom, so whether the curve was typed or made of the card's own yield is "
      "unstated");
  // A single number is half a point: the stress is there and the plastic strain is not.
  row("plastic point", {{"plastic.curve[0]", QJsonArray{235}}},
      "complete hardening curve point: one of them is not [trueStressMPa, plasticStrain]");
  row("plastic curve", {{"plastic.curve", Gone()}},
      "plastic block's hardening curve: it solved past yield along none");
  row("plastic nlgeom as 0", {{"plastic.nlgeom", 0}},
      "plastic block's nlgeom, so whether large displacement was asked for is unstated");
  row("plastic converged", {{"plastic.converged", Gone()}},
      "plastic block's converged flag, and a step nobody says stood is not an answer");
  row("plastic strain", {{"plastic.peakEquivalentPlasticStrain", Gone()}},
      "plastic block's peak equivalent plastic strain, which is the figure it exists for");
  // Last in the table and nested one level deeper: the count taken is required, in the same way as
  // the block's own figures.
  row("plastic increments", {{"plastic.increments.taken", Gone()}},
      "plastic block's increments: the step was allowed and took a count it does not carry");
}

KESK_TEST(StudyRecordTest)
#include "StudyRecordTest.moc"
