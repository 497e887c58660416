/*
 * Checks how many facts about a window are reduced to one subject. Each resolve row writes its
 * facts as a short string of words, SubjectFactsFromWords turns them into a SubjectFacts, and
 * ResolveSubject picks the kind, name, detail, count and space that are compared. Many rows set
 * competing facts at once, so together they pin the order in which the rules are tried. The
 * remaining tests tie the kinds to their names and numbers in both directions.
 */
#include "KeskTest.h"

#include "commands/SubjectFacts.h"

#include <QtTest>

namespace {

// Facts from words: "ws:Strength", "sketch:3" (open, three picked), "strength" and
// "thermal" (solving), "result:Thermal", "picked" (since the result), "part", "body",
// "edge:4", "face:7", "plan", "scan", "empty" (a part open with nothing drawn).
SubjectFacts SubjectFactsFromWords(const QString& words) {
  SubjectFacts facts;
  for (const QString& word : words.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
    // The value is what follows the first colon, and is empty for a word without one. It cannot
    // hold a blank, since blanks part the words.
    const QString key = word.section(QLatin1Char(':'), 0, 0);
    const QString value = word.section(QLatin1Char(':'), 1);
    if (key == "ws") facts.workspace = value;
    if (key == "sketch") {
      facts.sketchOpen = true;
      // "sketch:0" is an open sketch with nothing picked: the count, not the flag, separates the
      // two sketch kinds.
      facts.sketchPicked = value.toInt();
      facts.sketchName = "Rib profile";
    }
    if (key == "strength") facts.strengthRunning = true;
    if (key == "thermal") facts.thermalRunning = true;
    if (key == "result") {
      facts.resultShown = true;
      facts.resultStudy = value;
      facts.resultDetail = "peak";
    }
    if (key == "picked") facts.pickedSinceResult = true;
    if (key == "part") {
      // Two parts are set, yet a Part subject is expected with count 0: the number of parts does
      // not reach the subject's count.
      facts.partCount = 2;
      facts.partName = "bracket";
    }
    // Only the name is set and partCount keeps its default, so the subject is Nothing but still
    // carries the name "Part1".
    if (key == "empty") facts.partName = "Part1";
    if (key == "body") facts.bodyAddress = "solid.b";
    if (key == "edge") {
      facts.edge = value.toInt();
      facts.edgeToken = "edge:Line:" + value;
    }
    // "face:0" still fills faceToken with "face:Plane:0", so the rows with face 0 show that the
    // number decides whether there is a pick, not the token.
    if (key == "face") {
      facts.face = value.toInt();
      facts.faceToken = "face:Plane:" + value;
    }
    if (key == "plan") facts.planStep = "Drill the holes";
    if (key == "scan") {
      facts.scanShown = true;
      facts.scanName = "knob.ply";
    }
  }
  return facts;
}

}  // namespace

// The subject of the window's facts, by the first rule that holds, with every field it
// sets; and the kinds' names.
class SubjectFactsTest : public QObject {
  Q_OBJECT

 private slots:
  void resolve_data() {
    QTest::addColumn<QString>("facts");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("detail");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("space");
    using K = SubjectKind;
    QTest::newRow("nothing") << "" << int(K::Nothing) << "" << "" << 0 << "";
    QTest::newRow("an empty part open") << "empty" << int(K::Nothing) << "Part1" << "" << 0 << "";
    QTest::newRow("a sketch with picks beats everything")
        << "ws:Strength sketch:3 strength face:7 part result:Strength" << int(K::SketchEntities) << "Rib profile" << ""
        << 3 << "";
    QTest::newRow("a sketch with nothing picked") << "ws:Media sketch:0 part" << int(K::SketchOpen) << "Rib profile"
                                                  << "" << 0 << "";
    QTest::newRow("a plan step beats a solve") << "plan strength" << int(K::PlanStep) << "Drill the holes" << ""
                                               << 0 << "";
    // The space names the study being solved, not the workspace: the window is in Strength while
    // Thermal runs.
    QTest::newRow("Strength, thermal alone solving") << "ws:Strength thermal part" << int(K::StudyRunning) << ""
                                                     << "" << 0 << "Thermal";
    // When both solve, the study of the open workspace is named; the next row turns the workspace
    // round and the answer with it.
    QTest::newRow("Strength, both solving") << "ws:Strength thermal strength" << int(K::StudyRunning) << "" << ""
                                            << 0 << "Strength";
    QTest::newRow("Thermal, both solving") << "ws:Thermal thermal strength" << int(K::StudyRunning) << "" << ""
                                           << 0 << "Thermal";
    QTest::newRow("Thermal, stress alone solving") << "ws:Thermal strength" << int(K::StudyRunning) << "" << ""
                                                   << 0 << "Strength";
    QTest::newRow("a solve in a study workspace hides the result")
        << "ws:Strength strength result:Strength" << int(K::StudyRunning) << "" << "" << 0 << "Strength";
    QTest::newRow("Model, stress solving") << "ws:Model strength thermal part" << int(K::StudyRunning) << "" << ""
                                           << 0 << "Strength";
    QTest::newRow("no workspace, thermal solving") << "thermal" << int(K::StudyRunning) << "" << "" << 0
                                                   << "Thermal";
    // Without a workspace a shown result comes before a running solve, the reverse of the order in
    // a study workspace above.
    QTest::newRow("no workspace, a result before the solve")
        << "strength result:Thermal" << int(K::StudyResult) << "" << "peak" << 0 << "Thermal";
    QTest::newRow("no workspace, a result") << "result:Thermal part face:7" << int(K::StudyResult) << "" << "peak"
                                            << 0 << "Thermal";
    // In Model and Assist a shown result is passed over, and the later rules go on to the part or
    // to Nothing.
    QTest::newRow("Model, a result is no subject") << "ws:Model result:Strength part" << int(K::Part) << "bracket"
                                                   << "" << 0 << "";
    QTest::newRow("Assist, a result is no subject") << "ws:Assist result:Strength" << int(K::Nothing) << "" << ""
                                                    << 0 << "";
    // A pick made since the result was shown takes over even in a study workspace. With no result
    // shown the workspace wins over the pick instead, as "a study workspace over a pick" tells.
    QTest::newRow("a pick on the result, the edge wins")
        << "ws:Strength result:Strength picked edge:4 face:7" << int(K::Edge) << "edge:Line:4" << "" << 1 << "";
    QTest::newRow("a face picked on the result in Test") << "ws:Test result:Strength picked face:7 part"
                                                         << int(K::Face) << "face:Plane:7" << "" << 1 << "";
    QTest::newRow("picked since the result, but face 0 counts as no pick")
        << "result:Strength picked face:0" << int(K::StudyResult) << "" << "peak" << 0 << "Strength";
    QTest::newRow("a study workspace over a pick") << "ws:Thermal part face:7 body" << int(K::StudySetup)
                                                   << "bracket" << "" << 0 << "Thermal";
    QTest::newRow("a study workspace with no part") << "ws:Strength" << int(K::StudySetup) << "" << "" << 0
                                                    << "Strength";
    // The picked edge loses to the workspace here, while in Test a face picked on a result wins
    // over it. Media below also outranks a pick, but leaves the part's name out.
    QTest::newRow("Assemble") << "ws:Assemble part edge:2" << int(K::Assembly) << "bracket" << "" << 0 << "";
    QTest::newRow("Test") << "ws:Test part" << int(K::Assembly) << "bracket" << "" << 0 << "";
    QTest::newRow("Media") << "ws:Media part face:3" << int(K::Media) << "" << "" << 0 << "";
    QTest::newRow("an edge over a face") << "ws:Model part edge:4 face:7 scan" << int(K::Edge) << "edge:Line:4" << ""
                                         << 1 << "";
    QTest::newRow("a face over a scan") << "part face:7 scan body" << int(K::Face) << "face:Plane:7" << "" << 1 << "";
    QTest::newRow("face 0 is no pick") << "ws:Model part face:0" << int(K::Part) << "bracket" << "" << 0 << "";
    QTest::newRow("a scan over a body") << "scan body part" << int(K::Scan) << "knob.ply" << "" << 0 << "";
    QTest::newRow("a body in hand over the part") << "ws:Model body part" << int(K::Body) << "solid.b" << "" << 0
                                                  << "";
    // A workspace that no other row names falls through to the part, as Model does.
    QTest::newRow("a saved layout with a part") << "ws:Desk part" << int(K::Part) << "bracket" << "" << 0 << "";
  }
  void resolve() {
    QFETCH(QString, facts);
    QFETCH(int, kind);
    QFETCH(QString, name);
    QFETCH(QString, detail);
    QFETCH(int, count);
    QFETCH(QString, space);
    const Subject subject = ResolveSubject(SubjectFactsFromWords(facts));
    // Comparing names instead of numbers makes a failure readable.
    QCOMPARE(SubjectKindName(subject.kind), SubjectKindNames().value(kind));
    QCOMPARE(subject.name, name);
    QCOMPARE(subject.detail, detail);
    QCOMPARE(subject.count, count);
    QCOMPARE(subject.space, space);
  }

  void kindNames_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("known");
    QTest::addColumn<int>("kind");
    // The numbers 0, 9 and 14 are pinned, so a kind inserted before one of them makes its row
    // fail.
    QTest::newRow("first") << "Nothing" << true << 0;
    QTest::newRow("in the middle") << "StudySetup" << true << 9;
    QTest::newRow("last") << "Scan" << true << 14;
    QTest::newRow("lower case") << "face" << false << -1;
    QTest::newRow("a blank before") << " Face" << false << -1;
    QTest::newRow("empty") << "" << false << -1;
  }
  void kindNames() {
    QFETCH(QString, text);
    QFETCH(bool, known);
    QFETCH(int, kind);
    // An unknown text leaves the kind as it was.
    SubjectKind read = SubjectKind::Media;
    // No row expects Media, so a successful read has to change the kind, and a failed read that
    // writes to it shows up.
    QCOMPARE(SubjectKindFromName(text, read), known);
    QCOMPARE(int(read), known ? kind : int(SubjectKind::Media));
    if (known) QCOMPARE(SubjectKindName(read), text);
  }

  void everyKindHasItsName() {
    const QStringList names = SubjectKindNames();
    QCOMPARE(names.size(), 15);
    for (int i = 0; i < names.size(); ++i) QCOMPARE(SubjectKindName(SubjectKind(i)), names[i]);
    // Positions 5, 6 and 7 are fixed by name, since the loop would also pass for another order
    // kept alike in the list and the lookup.
    QCOMPARE(names.mid(5, 3), (QStringList{"SketchOpen", "SketchEntities", "Assembly"}));
    // One past the last and one before the first both read as Nothing, so a number out of range
    // must not be used as an index.
    QCOMPARE(SubjectKindName(SubjectKind(15)), QStringLiteral("Nothing"));
    QCOMPARE(SubjectKindName(SubjectKind(-1)), QStringLiteral("Nothing"));
  }
};

KESK_TEST(SubjectFactsTest)
#include "SubjectFactsTest.moc"
