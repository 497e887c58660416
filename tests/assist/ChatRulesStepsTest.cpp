/*
 * Pins down how ChatRules turns an answer, a part spec, a design status or a study into readable
 * steps and engine requests. Inputs are mostly JSON literals read by StepsJson, and lists of steps
 * are flattened by StepsSaid or StepRowsSaid so that one comparison checks both wording and order.
 * A part spec goes through BuildSteps, which puts requests in build order and leaves rounded
 * corners as steps without a request; FilletOp turns such a step into one once the part's edges
 * are known. The slots share no state, so they can run alone or in any order.
 */
#include "KeskTest.h"

#include "assist/ChatRules.h"

#include <QJsonDocument>
#include <QTest>

namespace {

// Text that does not parse comes back as an empty object with no error. When a test that expects
// an empty result passes unexpectedly, check the literal first.
QJsonObject StepsJson(const char* text) {
  return QJsonDocument::fromJson(QByteArray(text)).object();
}

QStringList StepsSaid(const QList<ChatRules::BuildStep>& steps) {
  QStringList said;
  for (const ChatRules::BuildStep& step : steps) said << step.said;
  return said;
}

// An empty field still leaves its bar, so "Source|Large|" is a row without a feature and
// "|Stopped|" is a row without a word.
QStringList StepRowsSaid(const QList<ChatRules::StepRow>& rows) {
  QStringList said;
  for (const ChatRules::StepRow& row : rows) said << row.word + QLatin1Char('|') + row.text + QLatin1Char('|') + row.feature;
  return said;
}

// A 40 by 20 outline on XY with its four corners rounded by r 2 arcs, in this order:
// bottom right, top right, top left, bottom left.
QJsonObject StepsRoundedPad() {
  // Each line stops 2 mm short of the sharp corner, where an arc takes over. The bottom line ends
  // at 38, 0; the arc about 38, 2 starts there at 270 degrees and ends at 40, 2, where the right
  // line begins. The ninth entity is a construction arc that touches no line, there to show that
  // it survives when the corners are sharpened.
  return StepsJson(R"({"name": "plate", "solid": {"kind": "pad", "heightMm": 5, "sketch": {"plane": "XY", "entities": [
    {"kind": "line", "fromMm": [2, 0], "toMm": [38, 0]},
    {"kind": "arc", "centreMm": [38, 2], "radiusMm": 2, "fromDeg": 270, "toDeg": 360},
    {"kind": "line", "fromMm": [40, 2], "toMm": [40, 18]},
    {"kind": "arc", "centreMm": [38, 18], "radiusMm": 2, "fromDeg": 0, "toDeg": 90},
    {"kind": "line", "fromMm": [38, 20], "toMm": [2, 20]},
    {"kind": "arc", "centreMm": [2, 18], "radiusMm": 2, "fromDeg": 90, "toDeg": 180},
    {"kind": "line", "fromMm": [0, 18], "toMm": [0, 2]},
    {"kind": "arc", "centreMm": [2, 2], "radiusMm": 2, "fromDeg": 180, "toDeg": 270},
    {"kind": "arc", "centreMm": [20, 10], "radiusMm": 3, "fromDeg": 0, "toDeg": 90, "construction": true}
  ]}}})");
}

// The centre is the middle of the edge and not an end: an edge 5 mm long that rises from the
// sketch has 2.5 on the axis it runs along.
ChatRules::EdgeRow StepsEdge(const QString& token, const QString& geometry, double x, double y, double z,
                             double size) {
  ChatRules::EdgeRow edge;
  edge.token = token;
  edge.geometry = geometry;
  edge.centreMm = {x, y, z};
  edge.sizeMm = size;
  return edge;
}

}  // namespace

// Qt Test runs the private slots as tests. A slot ending in _data fills the table for the slot
// with the same name before it, so a pair must be renamed together.
class ChatRulesStepsTest : public QObject {
  Q_OBJECT

 private slots:
  // The expected rows also fix the order: who answered, escalation, what blocked it, what was
  // read, attachments with their cuts, the actions and last the check.
  void answerStepsListWhatHappened() {
    AskExchange exchange;
    exchange.provider = QStringLiteral("cloud");
    exchange.model = QStringLiteral("large");
    exchange.escalated = true;
    exchange.blocked = QStringLiteral("The money limit stopped it.");
    // A record is said by its name up to the first dot, so wall.thickness.json gives "wall". A
    // name that starts with a dot has nothing before it and gives no row. The attachment below
    // loses just its last suffix: plan.v2.pdf gives "plan.v2".
    exchange.grounds = QStringList{"/p/records/wall.thickness.json", "/p/.hidden"};
    AskAttachment attachment;
    attachment.name = QStringLiteral("plan.v2.pdf");
    attachment.cutSay = QStringLiteral("cut at page 3");
    exchange.attachments = {attachment};
    AskAction proposed;
    proposed.tool = QStringLiteral("fillet");
    // The first request names no feature, and that must not end the search: Fillet1 comes from the
    // address of the second. With no step text set, the row is worded from the tool.
    proposed.ops = QJsonArray{QJsonObject{{"op", "part.set"}}, QJsonObject{{"address", "solid.Fillet1.radiusMm"}}};
    // This action has neither step nor tool, so the row is the refusal alone. When there is a step
    // as well, as in the next action, the two are joined with a full stop.
    AskAction refused;
    refused.refused = QStringLiteral("no such edge");
    AskAction both;
    both.step = QStringLiteral("Thicken the wall");
    both.refused = QStringLiteral("too thin");
    both.ops = QJsonArray{QJsonObject{{"node", QJsonObject{{"kind", "pad"}}}}};
    exchange.actions = {proposed, refused, both};
    exchange.checked.present = true;
    exchange.checked.claims = 2;
    // The unconfirmed count is derived as claims less supported, here 2 - 1 = 1.
    exchange.checked.supported = 1;
    QCOMPARE(StepRowsSaid(ChatRules::StepsOf(exchange, {})),
             QStringList({"Source|Large|", "Escalated|Stronger model, after the first answer failed its check|",
                          "Not run|The money limit stopped it.|", "Read|wall|", "Read|plan.v2|",
                          "Note|cut at page 3|", "Proposed|Fillet|Fillet1", "Refused|no such edge|",
                          "Refused|Thicken the wall. too thin|Pad", "Checked|1 confirmed, 1 unconfirmed|"}));

    AskExchange acted;
    // Once the exchange has acted, ok decides between Applied and Not applied, in place of
    // Proposed and Refused. Provider and model are left unset, which is why no Source row is
    // expected.
    acted.acted = true;
    AskAction done;
    done.step = QStringLiteral("Round it");
    done.ok = true;
    AskAction failed = done;
    failed.ok = false;
    failed.refused = QStringLiteral("the part went");
    acted.actions = {done, failed};
    QCOMPARE(StepRowsSaid(ChatRules::StepsOf(acted, {})),
             QStringList({"Applied|Round it|", "Not applied|Round it. the part went|"}));

    // The engine's mock model is said as a model that is not installed, a word without
    // "/", which names no row: no Source row, whatever rows the picker holds.
    AskExchange mock;
    mock.model = QStringLiteral("mock");
    QCOMPARE(mock.Who(), QStringLiteral("A model that is not installed"));
    ChatRules::PickRow row;
    row.provider = QStringLiteral("mock");
    row.label = QStringLiteral("Mock, your key");
    QVERIFY(ChatRules::StepsOf(mock, {row}).isEmpty());
  }

  // The sources are tried in order: the node's name, then its kind with a capital, then the second
  // dotted part of the address. The "node kind" row has an address too, to show that the node
  // wins.
  void featureOfARequest_data() {
    QTest::addColumn<QString>("op");
    QTest::addColumn<QString>("feature");
    QTest::newRow("named node") << R"({"node": {"name": "Rib", "kind": "pad"}})" << "Rib";
    QTest::newRow("node kind") << R"({"node": {"kind": "pocket"}, "address": "a.b.c"})" << "Pocket";
    QTest::newRow("address") << R"({"address": "solid.Pad1.heightMm"})" << "Pad1";
    QTest::newRow("short address") << R"({"address": "solid"})" << "";
    // The address splits into "a", "" and "b". If empty parts were skipped, "b" would move up into
    // second place and be taken for the feature.
    QTest::newRow("empty parts kept") << R"({"address": "a..b"})" << "";
    QTest::newRow("nothing") << R"({"op": "part.load"})" << "";
  }

  void featureOfARequest() {
    QFETCH(QString, op);
    QFETCH(QString, feature);
    QCOMPARE(ChatRules::FeatureOf(StepsJson(op.toUtf8().constData())), feature);
  }

  // The spec nests from the outside in: a hole around a chamfer around the pad. BuildSteps has to
  // reverse that, loading the pad first and then wrapping the chamfer and the hole, with one
  // fillet step for each rounded corner at the end, in sketch order.
  void aRoundedPadIsBuiltSharpThenFilleted() {
    // A solid that is empty or absent gives no steps at all, not a load of an empty part.
    QVERIFY(ChatRules::BuildSteps(StepsJson(R"({"solid": {}})")).isEmpty());
    QVERIFY(ChatRules::BuildSteps(StepsJson(R"({"name": "x"})")).isEmpty());
    QJsonObject spec = StepsRoundedPad();
    QJsonObject top{{"kind", "hole"}, {"thread", "M6"}, {"diameterMm", 6.4},
                    {"of", QJsonObject{{"kind", "chamfer"}, {"sizeMm", 1}, {"of", spec.value("solid")}}}};
    spec.insert("solid", top);
    const QList<ChatRules::BuildStep> steps = ChatRules::BuildSteps(spec);
    QCOMPARE(StepsSaid(steps), QStringList({"Sketch, then Extrude 5 mm", "Chamfer 1 mm", "Hole M6 6.4 mm",
                                            "Fillet r2 mm", "Fillet r2 mm", "Fillet r2 mm", "Fillet r2 mm"}));
    const QJsonObject load = steps[0].op;
    QCOMPARE(load.value("op").toString(), QStringLiteral("part.load"));
    QCOMPARE(load.value("spec").toObject().value("name").toString(), QStringLiteral("plate"));
    const QJsonObject base = load.value("spec").toObject().value("solid").toObject();
    QCOMPARE(base.value("kind").toString(), QStringLiteral("pad"));
    // The loaded base must stand alone, with no inner solid left in it.
    QVERIFY(!base.contains("of"));
    const QJsonArray entities = base.value("sketch").toObject().value("entities").toArray();
    // Nine entities less the four corner arcs leaves four lines and the construction arc.
    QCOMPARE(entities.size(), 5);
    // A missing coordinate reads as -1, so it cannot pass for a real 0.
    const auto at = [&entities](int entity, const char* end, int axis) {
      return entities[entity].toObject().value(QLatin1String(end)).toArray().at(axis).toDouble(-1);
    };
    // QCOMPARE on doubles allows a relative error, which shrinks to nothing at zero. Adding 1 to
    // both sides gives the coordinates expected at 0 a usable tolerance. The bottom line has grown
    // from 2..38 to 0..40, so that it meets its neighbours.
    QCOMPARE(at(0, "fromMm", 0) + 1, 1.0);
    QCOMPARE(at(0, "fromMm", 1) + 1, 1.0);
    QCOMPARE(at(0, "toMm", 0), 40.0);
    QCOMPARE(at(0, "toMm", 1) + 1, 1.0);
    QCOMPARE(at(1, "fromMm", 0), 40.0);
    QCOMPARE(at(1, "toMm", 1), 20.0);
    QCOMPARE(at(3, "fromMm", 1), 20.0);
    QCOMPARE(at(3, "toMm", 0) + 1, 1.0);
    QVERIFY(entities[4].toObject().value("construction").toBool());
    QCOMPARE(steps[1].op.value("op").toString(), QStringLiteral("part.node"));
    QCOMPARE(steps[1].op.value("how").toString(), QStringLiteral("wrap"));
    QCOMPARE(steps[1].op.value("address").toString(), QStringLiteral("solid"));
    // The wrapped solid is not sent again: the $here marker takes its place under "of", and the
    // request carries just the new feature.
    QCOMPARE(steps[1].op.value("node").toObject().value("of").toObject(), QJsonObject({{"kind", "$here"}}));
    QCOMPARE(steps[2].op.value("node").toObject().value("kind").toString(), QStringLiteral("hole"));
    const ChatRules::BuildStep& fillet = steps[3];
    // A fillet step has no request yet, because the edge token it needs is not part of the spec.
    // It carries plane, corner, radius and height instead, and FilletOp searches the edges with
    // them.
    QVERIFY(fillet.fillet && fillet.op.isEmpty());
    QCOMPARE(fillet.plane, QStringLiteral("XY"));
    // The corner is where the two lengthened lines meet, 40, 0, and not the arc's centre at 38, 2.
    QCOMPARE(fillet.cornerXMm, 40.0);
    QCOMPARE(fillet.cornerYMm, 0.0);
    QCOMPARE(fillet.radiusMm, 2.0);
    QCOMPARE(fillet.heightMm, 5.0);
    // Step 6 is the fourth fillet, for the last corner arc in the sketch, at bottom left.
    QCOMPARE(steps[6].cornerXMm, 0.0);
    QCOMPARE(steps[6].cornerYMm, 0.0);
  }

  // An arc is replaced by a sharp corner just when an ordinary line meets it at both ends and
  // those lines cross when lengthened. Each row breaks one of these conditions.
  void arcsThatAreNoRoundedCornerStay_data() {
    QTest::addColumn<QString>("entities");
    QTest::newRow("one end only")
        << R"([{"kind": "line", "fromMm": [2, 0], "toMm": [38, 0]},
              {"kind": "arc", "centreMm": [38, 2], "radiusMm": 2, "fromDeg": 270, "toDeg": 360}])";
    // A half circle joins lines at y 2 and y -2. Both run along x, so they have no crossing point
    // to use as a corner.
    QTest::newRow("parallel lines")
        << R"([{"kind": "line", "fromMm": [0, 2], "toMm": [10, 2]},
              {"kind": "arc", "centreMm": [10, 0], "radiusMm": 2, "fromDeg": 90, "toDeg": 270},
              {"kind": "line", "fromMm": [10, -2], "toMm": [0, -2]}])";
    // This is the bottom right corner of the rounded pad again; the construction flag alone keeps
    // the arc in place.
    QTest::newRow("construction")
        << R"([{"kind": "line", "fromMm": [2, 0], "toMm": [38, 0]},
              {"kind": "arc", "centreMm": [38, 2], "radiusMm": 2, "fromDeg": 270, "toDeg": 360, "construction": true},
              {"kind": "line", "fromMm": [40, 2], "toMm": [40, 18]}])";
  }

  void arcsThatAreNoRoundedCornerStay() {
    QFETCH(QString, entities);
    const QJsonArray list = QJsonDocument::fromJson(entities.toUtf8()).array();
    const QJsonObject spec{
        {"solid", QJsonObject{{"kind", "pad"}, {"heightMm", 5}, {"sketch", QJsonObject{{"entities", list}}}}}};
    const QList<ChatRules::BuildStep> steps = ChatRules::BuildSteps(spec);
    // A single step means that no fillet was split off. The comparison after it shows that the
    // lines were not lengthened either.
    QCOMPARE(steps.size(), 1);
    QCOMPARE(steps[0].op.value("spec").toObject().value("solid").toObject().value("sketch").toObject().value("entities").toArray(),
             list);
  }

  // The sketch is the one that gives four fillets under a pad, so the kind alone makes the
  // difference. The base still holds heightMm 5, and the label must take 2.5 from depthMm.
  void aPocketBaseIsNotSharpened() {
    QJsonObject spec = StepsRoundedPad();
    QJsonObject base = spec.value("solid").toObject();
    base.insert("kind", "pocket");
    base.insert("depthMm", 2.5);
    spec.insert("solid", base);
    const QList<ChatRules::BuildStep> steps = ChatRules::BuildSteps(spec);
    QCOMPARE(StepsSaid(steps), QStringList({"Sketch, then Extruded Cut 2.5 mm"}));
    // With no sketch to mention, the step is said by the kind with a capital.
    const QJsonObject noSketch{{"solid", QJsonObject{{"kind", "box"}}}};
    QCOMPARE(StepsSaid(ChatRules::BuildSteps(noSketch)), QStringList({"Box"}));
  }

  // An edge has to be straight, stand at the corner within a small tolerance and be as long as the
  // extrude is high. Exactly one may match; otherwise the request is empty and the reason says
  // why.
  void filletFindsTheOneEdgeAtTheCorner() {
    ChatRules::BuildStep step;
    step.fillet = true;
    // On this plane the corner's second number is read on z, and the middle of the edge on y is
    // not compared with the corner.
    step.plane = QStringLiteral("xz");
    step.cornerXMm = 40;
    step.cornerYMm = 0;
    step.radiusMm = 2;
    step.heightMm = 5;
    QString reason;
    // The decoys each miss on one point: e2 is not a line, e3 is 0.0011 mm away and e4 is 7 mm
    // long instead of 5. As e1 passes at 0.001 mm, the tolerance is held between those two
    // distances.
    const QList<ChatRules::EdgeRow> edges{StepsEdge("e1", "Line", 40, 2.5, 0.001, 5),
                                          StepsEdge("e2", "Circle", 40, 2.5, 0, 5),
                                          StepsEdge("e3", "Line", 40, 2.5, 0.0011, 5),
                                          StepsEdge("e4", "Line", 40, 2.5, 0, 7)};
    const QJsonObject op = ChatRules::FilletOp(step, edges, reason);
    QVERIFY(reason.isEmpty());
    QCOMPARE(op, QJsonObject({{"op", "part.node"},
                              {"how", "wrap"},
                              {"address", "solid"},
                              {"node", QJsonObject{{"kind", "fillet"},
                                                   {"of", QJsonObject{{"kind", "$here"}}},
                                                   {"radiusMm", 2},
                                                   {"edges", QJsonArray{"e1"}}}}}));
    // Without a height the length is not compared, so e1 and e4 both match. An ambiguous corner is
    // refused and not settled by taking the first edge.
    step.heightMm = 0;
    QVERIFY(ChatRules::FilletOp(step, edges, reason).isEmpty());
    QCOMPARE(reason, QStringLiteral("2 edges stand at the rounded corner 40, 0 mm of the sketch, so it was not filleted"));
    step.cornerXMm = 12.5;
    QVERIFY(ChatRules::FilletOp(step, edges, reason).isEmpty());
    QCOMPARE(reason, QStringLiteral(
                         "no straight edge of the part stands at the rounded corner 12.5, 0 mm of the sketch, so it was "
                         "not filleted"));
  }

  // The sketch plane names the two global axes its corner is read on, in that order.
  void filletCornersAreReadOnTheSketchPlane_data() {
    // The edge under test sits at 1, 2, 3. With three different coordinates, a corner read on the
    // wrong pair of axes cannot match by chance.
    QTest::addColumn<QString>("plane");
    QTest::addColumn<double>("u");
    QTest::addColumn<double>("v");
    QTest::addColumn<bool>("found");
    QTest::newRow("XY") << "XY" << 1.0 << 2.0 << true;
    QTest::newRow("XZ") << "XZ" << 1.0 << 3.0 << true;
    QTest::newRow("YZ") << "YZ" << 2.0 << 3.0 << true;
    QTest::newRow("YZ the other way round") << "YZ" << 3.0 << 2.0 << false;
    QTest::newRow("XZ read as XY") << "XZ" << 1.0 << 2.0 << false;
    QTest::newRow("lower case") << "yz" << 2.0 << 3.0 << true;
    QTest::newRow("another plane is XY") << "Plane1" << 1.0 << 2.0 << true;
  }
  void filletCornersAreReadOnTheSketchPlane() {
    QFETCH(QString, plane);
    QFETCH(double, u);
    QFETCH(double, v);
    QFETCH(bool, found);
    ChatRules::BuildStep step;
    step.fillet = true;
    step.plane = plane;
    step.cornerXMm = u;
    step.cornerYMm = v;
    step.radiusMm = 1;
    QString reason;
    // The height keeps its default, so the edge's length of 9 does not rule it out and just the
    // position decides.
    const QJsonObject op = ChatRules::FilletOp(step, {StepsEdge("e1", "Line", 1, 2, 3, 9)}, reason);
    QCOMPARE(!op.isEmpty(), found);
    QCOMPARE(reason.isEmpty(), found);
  }

  // Intent 1 starts a new part, 2 changes the part in hand and 0 is neither. A leading "please" is
  // passed over, so these rows are decided by the words after it.
  void intentOfARequest_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("inHand");
    QTest::addColumn<int>("intent");
    QTest::newRow("please make a") << "Please make a bracket with two holes" << false << 1;
    // The text is the same in this row and the next. Wanting a change counts as 2 just while a
    // part is in hand, and as 1 when there is nothing to change.
    QTest::newRow("change in hand") << "please make it thicker" << true << 2;
    QTest::newRow("change, nothing in hand") << "please make it thicker" << false << 1;
    QTest::newRow("question mark") << "make?" << true << 0;
    QTest::newRow("question word") << "What is a fillet" << true << 0;
    QTest::newRow("fillet edges") << "fillet the top edges" << true << 2;
    QTest::newRow("new part") << "draw the new part" << true << 1;
    // A question mark or a question word normally gives 0, but the words "new part" are tested
    // ahead of both.
    QTest::newRow("new part beats question") << "can you make a new part?" << true << 1;
    QTest::newRow("no article") << "Design bracket" << true << 0;
    // The "a" has to follow the verb closely. Here it is the fourth word after "build", and "the"
    // does not stand in for it.
    QTest::newRow("article too far") << "build the big round a" << true << 0;
    QTest::newRow("blank") << "   " << true << 0;
    QTest::newRow("please alone") << "please" << true << 0;
  }

  void intentOfARequest() {
    QFETCH(QString, text);
    QFETCH(bool, inHand);
    QFETCH(int, intent);
    QCOMPARE(ChatRules::IntentOf(text, inHand), intent);
  }

  void designStatusIsRead() {
    // An idea and a list of runs are not enough for the status to count as present.
    QVERIFY(!ChatRules::ReadDesign(StepsJson(R"({"idea": "x", "runs": [{"id": "build-a", "code": 0}]})")).present);
    // With nothing awaited the phase is -1, a value that no phase in the strip has.
    QCOMPARE(ChatRules::ReadDesign(QJsonObject()).awaitingPhase, -1);
    const ChatRules::DesignStatus status = ChatRules::ReadDesign(StepsJson(R"({
      "idea": "a bracket", "status": "waiting", "phase": 3, "blocked": "",
      "awaiting": {"phase": 2, "kind": "answers"},
      "strip": [{"n": 1, "name": "brief", "state": "done", "record": {"by": {"provider": "cloud", "model": "large"}}},
                {"n": 2, "name": "concept", "state": "awaiting"},
                {"n": 3, "name": "geometry", "state": "current"},
                {"n": 4, "name": "review", "state": "queued"},
                {"n": 5, "name": "", "state": "blocked"},
                {"n": 6, "name": "proof", "state": "done"}],
      "runs": [{"id": "build-a", "code": 0, "files": ["a.json", 1]}, {"id": "geometry-b", "code": 1},
               {"id": "build-c", "code": 0}, {"id": "stress-s1", "code": 0}, {"id": "stress-s2", "code": 0},
               {"id": "stress-s3", "code": "0"}, {"id": "stress-s4"}],
      "questions": [{"id": "q1", "question": "How heavy?", "default": "5 kg"}, {"id": "q2", "question": "x", "answer": "y"},
                    {"id": "q3", "question": "Colour?"}],
      "trace": {"rows": [{"status": "proven"}, {"status": "open"}, {}]}
    })"));
    QVERIFY(status.present);
    QCOMPARE(status.phase, 3);
    QCOMPARE(status.awaitingPhase, 2);
    QCOMPARE(status.phases.size(), 6);
    QCOMPARE(status.phases[0].provider, QStringLiteral("cloud"));
    // The second entry of files is a number and is dropped, not turned into text.
    QCOMPARE(status.runs[0].files, QStringList({"a.json"}));
    // A run without a code reads as -1, so it cannot be mistaken for one that ended with 0.
    QCOMPARE(status.runs[6].code, -1);
    QCOMPARE(status.runs[6].phase, -1);
    // Questions that already have an answer are left out, here q2. One without a default keeps the
    // brackets with nothing in them.
    QCOMPARE(status.questions, QStringList({"q1  How heavy?  (default: 5 kg)", "q3  Colour?  (default: )"}));
    QCOMPARE(status.proven, 1);
    QCOMPARE(status.traced, 3);
    // geometry-b ended with code 1 and is passed over. Of the two build runs that ended with 0 the
    // later one counts, which gives "c".
    QCOMPARE(status.Part(), QStringLiteral("c"));
    // s3 has its code as the text "0", which is not a number, and s4 has none. The last study that
    // ended with 0 is therefore s2.
    QCOMPARE(status.StudyFile(), QStringLiteral("s2.stress.json"));
    // Six phases give five rows, because the queued one is left out. A phase without a name keeps
    // its row with an empty word, and an empty blocked text gives a bare "Stopped".
    QCOMPARE(StepRowsSaid(ChatRules::DesignSteps(status, {})),
             QStringList({"Brief|Done by Large|", "Concept|Waiting for your answers|", "Geometry|Running|",
                          "|Stopped|", "Proof|Done|"}));
    QCOMPARE(ChatRules::DesignBy(status, {}), QStringLiteral("Large"));

    ChatRules::DesignStatus built = status;
    // The geometry run goes in ahead of build-c and Part still answers "d". A geometry run is thus
    // preferred to a build run wherever it stands in the list.
    built.runs.insert(1, ChatRules::DesignRunRow{"geometry-d", {}, {}, {}, -1, 0, {}});
    QCOMPARE(built.Part(), QStringLiteral("d"));
    built.awaitingKind = QStringLiteral("approval");
    built.blocked = QStringLiteral("no material");
    QCOMPARE(ChatRules::DesignSteps(built, {})[1].text, QStringLiteral("Waiting for your approval"));
    // Row 3 belongs to the fifth phase, as the queued fourth has no row.
    QCOMPARE(ChatRules::DesignSteps(built, {})[3].text, QStringLiteral("Stopped: no material"));
  }

  // Conditions come first, one support request per face and then the force, followed by the export
  // and the run. Two faces therefore make 2 + 1 + 1 + 1 = 5 requests.
  void studyStepsSetUpTheStrengthPanel() {
    QString reason;
    const QJsonArray ops = ChatRules::StudyOps(StepsJson(R"({
      "restraint": {"faces": ["f1", "f2"]}, "load": {"face": "f3", "forceN": [0, 0, -100]},
      "material": {"name": "steel"}, "meshSizeMm": 2
    })"), reason);
    QVERIFY(reason.isEmpty());
    QCOMPARE(ops.size(), 5);
    QCOMPARE(ops[0].toObject(), QJsonObject({{"op", "study.condition"}, {"study", "strength"},
                                             {"condition", "Fixed Support"}, {"faces", QJsonArray{"f1"}}}));
    QCOMPARE(ops[1].toObject().value("faces").toArray(), QJsonArray({"f2"}));
    QCOMPARE(ops[2].toObject(), QJsonObject({{"op", "study.condition"}, {"study", "strength"}, {"condition", "Force"},
                                             {"faces", QJsonArray{"f3"}}, {"forceN", QJsonArray{0, 0, -100}}}));
    QCOMPARE(ops[3].toObject(), QJsonObject({{"op", "part.export"}}));
    // The run's spec keeps material and mesh size. Restraint and load are absent, as they have
    // already become conditions above.
    QCOMPARE(ops[4].toObject(), QJsonObject({{"op", "study.run"}, {"study", "strength"},
                                             {"spec", QJsonObject{{"material", QJsonObject{{"name", "steel"}}},
                                                                  {"meshSizeMm", 2}}}}));
    // This study uses the other accepted shape: a list under "restraints", each entry with a
    // single face. An empty forceN still counts as given, and with no material or mesh size the
    // run's spec is an empty object.
    const QJsonArray bare =
        ChatRules::StudyOps(StepsJson(R"({"restraints": [{"face": "f1"}], "load": {"face": "f3", "forceN": []}})"),
                            reason);
    QCOMPARE(bare.last().toObject().value("spec").toObject(), QJsonObject());
  }

  // Each row spoils one half of the study and keeps the other valid, so the reason can come from
  // one rule alone.
  void studyStepsRefuseWhatThePanelCannotTake_data() {
    QTest::addColumn<QString>("study");
    QTest::addColumn<QString>("reason");
    const QString plane = QStringLiteral(
        "a restraint of the design's study is a plane, not a face, and the Simulation panel holds a part by a face");
    const QString load = QStringLiteral(
        "the design's study does not load one face with a force, and the Simulation panel takes one face per load");
    QTest::newRow("no restraint") << R"({"load": {"face": "f", "forceN": [1]}})"
                                  << "the design's study names no restraint face, so the Simulation panel has nothing "
                                     "to hold the part by";
    // One plane refuses the whole study even though f1 next to it is usable; the part is never set
    // up with some of its restraints.
    QTest::newRow("a plane among faces")
        << R"({"restraints": [{"face": "f1"}, {"plane": "XY"}], "load": {"face": "f", "forceN": [1]}})" << plane;
    QTest::newRow("two loaded faces")
        << R"({"restraints": [{"face": "f1"}], "load": {"faces": ["a", "b"], "forceN": [1]}})" << load;
    QTest::newRow("no force") << R"({"restraints": [{"face": "f1"}], "load": {"face": "a"}})" << load;
  }

  void studyStepsRefuseWhatThePanelCannotTake() {
    QFETCH(QString, study);
    QFETCH(QString, reason);
    QString why;
    QVERIFY(ChatRules::StudyOps(StepsJson(study.toUtf8().constData()), why).isEmpty());
    QCOMPARE(why, reason);
  }

  // The normal is the fifth field between colons. Its largest component by size picks the axis and
  // that component's sign picks the side: in 0.1,-0.9,0.2 the -0.9 wins and gives -Y.
  void facesAreNamedByTheirNormal_data() {
    QTest::addColumn<QString>("token");
    QTest::addColumn<QString>("place");
    QTest::newRow("down") << "face:Plane:100:0,0,5:0,0,-1:-:3" << "the -Z face";
    // X and Y are equally large here. The earlier axis keeps the place, so a tie always names the
    // same face.
    QTest::newRow("tie goes to X") << "face:Plane:1:0,0,0:0.7071,0.7071,0:-:1" << "the +X face";
    QTest::newRow("Y") << "face:Plane:1:0,0,0:0.1,-0.9,0.2:-:1" << "the -Y face";
    // A dash in place of the normal, fewer than three numbers and a token that ends too soon all
    // give an empty name.
    QTest::newRow("no axis") << "face:Cylinder:1:0,0,0:-:2:1" << "";
    QTest::newRow("two numbers") << "face:Plane:1:0,0,0:0,1:-:1" << "";
    QTest::newRow("short") << "face:Plane:1:0,0,0" << "";
  }

  void facesAreNamedByTheirNormal() {
    QFETCH(QString, token);
    QFETCH(QString, place);
    QCOMPARE(ChatRules::FacePlace(token), place);
  }

  // An identical token is found directly. Otherwise the fields are compared with a tolerance and
  // the last one is ignored, as 7 against 9 shows.
  void theSameFaceIsFoundAgain() {
    const QString wanted = QStringLiteral("face:Plane:800:20,10,5:0,0,1:-:7");
    QCOMPARE(ChatRules::SameFace(wanted, {wanted}), wanted);
    // 800.05 against 800 and 5.0004 against 5 are close enough to count as the same face. The
    // other candidate lies at z 0 and faces down.
    const QString moved = QStringLiteral("face:Plane:800.05:20,10,5.0004:0,0,1:-:9");
    QCOMPARE(ChatRules::SameFace(wanted, {QStringLiteral("face:Plane:800:20,10,0:0,0,-1:-:1"), moved}), moved);
    const QString twin = QStringLiteral("face:Plane:800:20,10,5:0,0,1:-:12");
    // Two candidates fit equally well, so nothing is returned instead of a guess between them.
    QCOMPARE(ChatRules::SameFace(wanted, {moved, twin}), QString());
    // The refusals that follow are a candidate with no normal, one that is 0.1 away, and a wanted
    // token too short to compare.
    QCOMPARE(ChatRules::SameFace(wanted, {QStringLiteral("face:Plane:800:20,10,5:-:-:9")}), QString());
    QCOMPARE(ChatRules::SameFace(wanted, {QStringLiteral("face:Plane:800:20,10,5.1:0,0,1:-:9")}), QString());
    QCOMPARE(ChatRules::SameFace(QStringLiteral("face:Plane:800"), {moved}), QString());
  }
};

// The class is defined in a .cpp file, so the code moc generates for it has to be included after
// it; without that the Q_OBJECT members would have no definitions when linking.
KESK_TEST(ChatRulesStepsTest)
#include "ChatRulesStepsTest.moc"
