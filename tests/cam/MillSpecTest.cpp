/*
 * Checks how Cam::MillSpec turns a MillAsk into the JSON spec of a milling job, and which asks it
 * turns down with a sentence. Each table row carries a small function that edits a fresh default
 * ask, next to the JSON or the sentence expected of it, so a row states just what differs from the
 * defaults. The test slot makes the ask, applies the change and compares. Two slots without tables
 * check the helpers around it: which tool kind runs which operation, and the names and word lists
 * for operations, origins, units and posts.
 */
#include "KeskTest.h"

#include "records/CamJob.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include <functional>

namespace {

// Sets the name and the part and leaves the rest at MillAsk's own defaults. The golden texts spell
// those defaults out (6 mm tool, linuxcnc, 2.5 mm step down), so changing a default there breaks
// rows here.
Cam::MillAsk MillSpecAsk() {
  Cam::MillAsk ask;
  ask.name = QStringLiteral("plate-profile");
  ask.of = QStringLiteral("plate.step");
  return ask;
}

using MillSpecChange = std::function<void(Cam::MillAsk&)>;

// The default ask's spec, with the operation and job members a row expects; the
// golden texts are compared parsed, so member order and spacing do not matter.
QJsonObject MillSpecGolden(const char* cut, const char* operation = nullptr, const char* job = nullptr) {
  // This head is fixed, so a row that changes the name, the tool or the post cannot use this
  // helper and builds its object by hand, as the last row of WritesTheSpec_data does.
  QByteArray text = "{\"name\":\"plate-profile\",\"of\":\"plate.step\",\"tool\":{\"diameterMm\":6},\"post\":\"linuxcnc\","
                    "\"cut\":";
  text += cut;
  // A null pointer leaves the member out altogether, which is how a row says that the spec must
  // not mention it.
  if (operation) text += QByteArray(",\"operation\":") + operation;
  if (job) text += QByteArray(",\"job\":") + job;
  text += "}";
  QJsonParseError error{};
  const QJsonDocument document = QJsonDocument::fromJson(text, &error);
  // A slip in a golden text ends the run here; otherwise the row would compare against an empty
  // object and the fault would seem to be MillSpec's.
  if (error.error != QJsonParseError::NoError) qFatal("golden spec is not JSON: %s", text.constData());
  return document.object();
}

const char* const kMillCut =
    "{\"stepDownMm\":2.5,\"feedMmPerMin\":600,\"plungeMmPerMin\":200,\"spindleRpm\":12000,\"rapidMmPerMin\":3000}";
// A drilling has no step down, so its cut must come without stepDownMm even though the ask still
// holds the default 2.5.
const char* const kMillDrillCut =
    "{\"feedMmPerMin\":600,\"plungeMmPerMin\":200,\"spindleRpm\":12000,\"rapidMmPerMin\":3000}";

const QString kMillBall = QStringLiteral(
    "a ball end mill cannot be used yet: the milling cuts with a flat end mill, and Drilling with a drill");
// The %1 takes the operation's shown name, such as "Pocket Shape", not the word the spec uses for
// it.
const QString kMillDrill = QStringLiteral("a drill only plunges; the engine's %1 cuts sideways with an end mill");

}  // namespace

// The test table stores its columns by metatype. The macro specialises a Qt template, so it has to
// stand at global scope, outside the anonymous namespace.
Q_DECLARE_METATYPE(MillSpecChange)

class MillSpecTest : public QObject {
  Q_OBJECT

 private slots:
  void WritesTheSpec_data() {
    QTest::addColumn<MillSpecChange>("change");
    QTest::addColumn<QJsonObject>("spec");
    QTest::newRow("plain profile") << MillSpecChange([](Cam::MillAsk&) {}) << MillSpecGolden(kMillCut);
    // Picking an edge is enough to bring the operation member in; side and direction are still at
    // their defaults and stay out of it.
    QTest::newRow("profile with one edge")
        << MillSpecChange([](Cam::MillAsk& a) { a.edges = QStringList{"Edge3"}; })
        << MillSpecGolden(kMillCut, "{\"kind\":\"profile\",\"edges\":[\"Edge3\"]}");
    QTest::newRow("inside conventional profile on a face")
        << MillSpecChange([](Cam::MillAsk& a) {
             a.side = "inside";
             a.direction = "conventional";
             a.faces = QStringList{"Face1"};
           })
        << MillSpecGolden(kMillCut,
                          "{\"kind\":\"profile\",\"side\":\"inside\",\"direction\":\"conventional\",\"faces\":[\"Face1\"]}");
    // A null side differs from the default "outside", so it is written, as an empty string, rather
    // than taken to mean the default.
    QTest::newRow("null side is not outside")
        << MillSpecChange([](Cam::MillAsk& a) { a.side = QString(); })
        << MillSpecGolden(kMillCut, "{\"kind\":\"profile\",\"side\":\"\"}");
    QTest::newRow("side compared case-sensitively")
        << MillSpecChange([](Cam::MillAsk& a) { a.side = "Outside"; })
        << MillSpecGolden(kMillCut, "{\"kind\":\"profile\",\"side\":\"Outside\"}");
    QTest::newRow("pocket")
        << MillSpecChange([](Cam::MillAsk& a) {
             a.op = Cam::OpKind::PocketShape;
             a.faces = QStringList{"Face7"};
             a.stepOverPercent = 40;
             a.direction = "conventional";
           })
        << MillSpecGolden(
               kMillCut,
               "{\"kind\":\"pocket\",\"faces\":[\"Face7\"],\"stepOverPercent\":40,\"direction\":\"conventional\"}");
    // A face operation may run with no face picked: the faces member is left out, while the step
    // over is written even at its default of 50.
    QTest::newRow("face with no faces")
        << MillSpecChange([](Cam::MillAsk& a) { a.op = Cam::OpKind::Face; })
        << MillSpecGolden(kMillCut, "{\"kind\":\"face\",\"stepOverPercent\":50}");
    // By diameter is the default way to drill, and it makes the picked faces irrelevant: Face2
    // must not reach the spec. The tool is still the default end mill, which is allowed to drill.
    QTest::newRow("drilling by diameter with faces picked")
        << MillSpecChange([](Cam::MillAsk& a) {
             a.op = Cam::OpKind::Drilling;
             a.faces = QStringList{"Face2"};
             a.holeDiameterMm = 6.5;
           })
        << MillSpecGolden(kMillDrillCut, "{\"kind\":\"drill\",\"holeDiameterMm\":6.5}");
    // The other way round: the faces are written and the hole diameter is not. The peck depth
    // appears because peck is set along with it.
    QTest::newRow("drilling picked holes, pecking")
        << MillSpecChange([](Cam::MillAsk& a) {
             a.op = Cam::OpKind::Drilling;
             a.byDiameter = false;
             a.faces = QStringList{"Face2", "Face4"};
             a.peck = true;
             a.peckMm = 1.5;
           })
        << MillSpecGolden(kMillDrillCut, "{\"kind\":\"drill\",\"faces\":[\"Face2\",\"Face4\"],\"peckMm\":1.5}");
    // The depth of 3 is dropped without complaint while stopShort is false, so the result equals
    // the plain profile.
    QTest::newRow("final depth only when stopping short")
        << MillSpecChange([](Cam::MillAsk& a) { a.finalDepthMm = 3; }) << MillSpecGolden(kMillCut);
    QTest::newRow("stop short")
        << MillSpecChange([](Cam::MillAsk& a) {
             a.stopShort = true;
             a.finalDepthMm = 3;
           })
        << MillSpecGolden("{\"stepDownMm\":2.5,\"feedMmPerMin\":600,\"plungeMmPerMin\":200,\"spindleRpm\":12000,"
                          "\"rapidMmPerMin\":3000,\"finalDepthMm\":3}");
    // The stock margin is still at its default of 1 and so does not appear beside the two members
    // that were changed.
    QTest::newRow("origin and units, margin 1")
        << MillSpecChange([](Cam::MillAsk& a) {
             a.origin = "stock-centre";
             a.units = "inch";
           })
        << MillSpecGolden(kMillCut, nullptr, "{\"origin\":\"stock-centre\",\"units\":\"inch\"}");
    // A margin off by 0.0000001 already counts as changed and is written with its digits intact;
    // rounding before the comparison would lose it.
    QTest::newRow("margin a hair off 1")
        << MillSpecChange([](Cam::MillAsk& a) { a.stockMarginMm = 1.0000001; })
        << MillSpecGolden(kMillCut, nullptr, "{\"stockMarginMm\":1.0000001}");
    // An empty name, a step down of 0 and a margin of 0 all pass through as given. MillSpec writes
    // figures without judging them, so a caller must not take a written spec as proof that its
    // values make sense.
    QTest::newRow("tool and run figures, nothing checked")
        << MillSpecChange([](Cam::MillAsk& a) {
             a.name.clear();
             a.tool.diameterMm = 3.175;
             a.tool.feedMmPerMin = 450;
             a.tool.plungeMmPerMin = 90;
             a.tool.spindleRpm = 18000;
             a.stepDownMm = 0;
             a.rapidMmPerMin = 5000;
             a.post = "grbl";
             a.stockMarginMm = 0;
           })
        << QJsonObject{{"name", ""},
                       {"of", "plate.step"},
                       {"tool", QJsonObject{{"diameterMm", 3.175}}},
                       {"post", "grbl"},
                       {"cut", QJsonObject{{"stepDownMm", 0},
                                           {"feedMmPerMin", 450},
                                           {"plungeMmPerMin", 90},
                                           {"spindleRpm", 18000},
                                           {"rapidMmPerMin", 5000}}},
                       {"job", QJsonObject{{"stockMarginMm", 0}}}};
  }

  void WritesTheSpec() {
    QFETCH(MillSpecChange, change);
    QFETCH(QJsonObject, spec);
    Cam::MillAsk ask = MillSpecAsk();
    change(ask);
    // Starts with a leftover text so that the check at the end proves a success clears the reason,
    // and does not merely leave it alone.
    QString reason = QStringLiteral("earlier");
    const QJsonObject written = Cam::MillSpec(ask, reason);
    // Comparing the compact text makes a failing row print both specs. QJsonObject keeps its keys
    // sorted, so equal objects give equal text.
    QCOMPARE(QString::fromUtf8(QJsonDocument(written).toJson(QJsonDocument::Compact)),
             QString::fromUtf8(QJsonDocument(spec).toJson(QJsonDocument::Compact)));
    QCOMPARE(reason, QString());
  }

  void RefusesAnAskThatCannotRun_data() {
    QTest::addColumn<MillSpecChange>("change");
    QTest::addColumn<QString>("reason");
    QTest::newRow("ball on a profile") << MillSpecChange([](Cam::MillAsk& a) { a.tool.kind = Cam::ToolKind::Ball; })
                                       << kMillBall;
    // This ask has two faults, a drill that cannot mill sideways and a pocket without a floor. The
    // sentence expected is the tool's, which fixes the order of the checks.
    QTest::newRow("drill on a pocket, before its floor")
        << MillSpecChange([](Cam::MillAsk& a) {
             a.tool.kind = Cam::ToolKind::Drill;
             a.op = Cam::OpKind::PocketShape;
           })
        << kMillDrill.arg("Pocket Shape");
    QTest::newRow("pocket with no floor")
        << MillSpecChange([](Cam::MillAsk& a) { a.op = Cam::OpKind::PocketShape; })
        << QStringLiteral("the pocket names no floor. Pick the pocket's floor face in the viewport and add it");
    // A drill suits this operation, so the refusal comes from the empty face list alone. By
    // diameter the same empty list would be accepted.
    QTest::newRow("drilling picked holes with none picked")
        << MillSpecChange([](Cam::MillAsk& a) {
             a.tool.kind = Cam::ToolKind::Drill;
             a.op = Cam::OpKind::Drilling;
             a.byDiameter = false;
           })
        << QStringLiteral(
               "the drilling names no hole. Pick a hole's face in the viewport and add it, or drill by diameter");
  }

  void RefusesAnAskThatCannotRun() {
    QFETCH(MillSpecChange, change);
    QFETCH(QString, reason);
    Cam::MillAsk ask = MillSpecAsk();
    change(ask);
    QString why;
    // An empty object is the sign of a refusal; the sentence goes out through the second argument.
    QVERIFY(Cam::MillSpec(ask, why).isEmpty());
    QCOMPARE(why, reason);
  }

  void SaysWhichKindRunsWhich() {
    using Cam::OpKind;
    using Cam::ToolKind;
    const OpKind ops[] = {OpKind::Profile, OpKind::PocketShape, OpKind::Face, OpKind::Drilling};
    const char* const names[] = {"Profile", "Pocket Shape", "Face", "Drilling"};
    // The two arrays are read by the same index and must stay in step. Each operation is tried
    // with each of the three kinds, 12 answers in all, and the drill is accepted by Drilling
    // alone.
    for (int i = 0; i < 4; ++i) {
      QCOMPARE(Cam::WhyKindCannotRun(ToolKind::EndMill, ops[i]), QString());
      QCOMPARE(Cam::WhyKindCannotRun(ToolKind::Ball, ops[i]), kMillBall);
      QCOMPARE(Cam::WhyKindCannotRun(ToolKind::Drill, ops[i]),
               ops[i] == OpKind::Drilling ? QString() : kMillDrill.arg(QLatin1String(names[i])));
    }
    // A kind cast from 9 falls to the ball's sentence, even for Drilling, rather than being let
    // through.
    QCOMPARE(Cam::WhyKindCannotRun(ToolKind(9), OpKind::Drilling), kMillBall);
  }

  void NamesOperationsAndChoices() {
    // Starts at Face so that the failed lookup can be seen to leave the output alone. Names are
    // matched with their case: "pocket shape" finds nothing, "Pocket Shape" does.
    Cam::OpKind op = Cam::OpKind::Face;
    QVERIFY(!Cam::OpFromName(QStringLiteral("pocket shape"), op));
    QCOMPARE(op, Cam::OpKind::Face);
    QVERIFY(Cam::OpFromName(QStringLiteral("Pocket Shape"), op));
    QCOMPARE(op, Cam::OpKind::PocketShape);
    QCOMPARE(Cam::OpWord(Cam::OpKind::Drilling), QStringLiteral("drill"));
    // Numbers that stand for no operation, 4 and -1, give an empty text for both the name and the
    // word.
    QCOMPARE(Cam::OpName(Cam::OpKind(4)), QString());
    QCOMPARE(Cam::OpWord(Cam::OpKind(-1)), QString());
    QCOMPARE(Cam::Origins(), (QStringList{"part", "stock-corner", "stock-centre"}));
    QCOMPARE(Cam::Units(), (QStringList{"mm", "inch"}));
    QCOMPARE(Cam::Posts(), (QStringList{"linuxcnc", "grbl"}));
    // A controller is shown by its own name; a post with none known keeps its word.
    QCOMPARE(Cam::PostLabel("linuxcnc"), QString("LinuxCNC"));
    QCOMPARE(Cam::PostLabel("grbl"), QString("Grbl"));
    QCOMPARE(Cam::PostLabel("fanuc"), QString("fanuc"));
  }
};

KESK_TEST(MillSpecTest)
#include "MillSpecTest.moc"
