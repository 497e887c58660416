/*
 * Checks the short texts that tell the user what to do next, and the state of the three stages of
 * part, study and report. Every test but the one on tool names fills a NextStepFacts by hand and
 * compares what NextStep makes of it, so no window or engine is needed. Line gives the hint for
 * the current moment and may be empty, StepsOf gives the three states, and GuideLine gives a
 * sentence for the stage that is due. Many data rows set several facts at once on purpose, to pin
 * down which one wins.
 */
#include "KeskTest.h"

#include "project/NextStep.h"

#include <QtTest>

// The tests come in pairs: a slot ending in _data fills the table, and the slot of the same name
// runs once for each row of it.
class NextStepTest : public QObject {
  Q_OBJECT

 private slots:
  // Values in a row are matched to the columns by position, so a new column needs a value at the
  // same place in every row. Plain string literals are stored as QString, which is why the text
  // columns have that type.
  void Line_data() {
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("workspace");
    QTest::addColumn<bool>("placing");
    QTest::addColumn<bool>("sketching");
    QTest::addColumn<QString>("tool");
    QTest::addColumn<int>("clicks");
    QTest::addColumn<bool>("stroke");
    QTest::addColumn<QString>("task");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<bool>("reportReady");
    QTest::addColumn<QString>("line");
    // A study step is one line of number, name, state and detail, parted by two blanks. The rows
    // below depend on that spacing, because it is how the state is told from the name.
    const QStringList materialNeeded{"1  Part  done  one solid", "2  Material  needed  choose one"};
    // Every other fact is set to something that would give a hint elsewhere, which shows that the
    // page is decisive.
    QTest::newRow("home page says nothing whatever holds")
        << "home" << "Strength" << true << true << "Line" << 2 << true << "Extrude" << materialNeeded << false << "";
    QTest::newRow("placing wins over sketching") << "viewport" << "Model" << true << true << "Line" << 2 << false
                                                 << "" << QStringList() << false << "Click to place   Esc: cancel";
    // The select tool is given as an empty name, and the hint then speaks of the sketch as a
    // whole.
    QTest::newRow("sketch, select tool") << "viewport" << "Model" << false << true << "" << 0 << false << ""
                                         << QStringList() << false << "Editing sketch   Esc: leave sketch";
    // Three clicks alone do not lead to this wording: the centre arc below needs three as well and
    // asks for its centre.
    QTest::newRow("three-point arc before a point")
        << "viewport" << "Model" << false << true << "3-Point Arc" << 3 << false << "" << QStringList() << false
        << "3-Point Arc: three points   Esc: end tool";
    QTest::newRow("line before a point") << "viewport" << "Model" << false << true << "Line" << 2 << false << ""
                                         << QStringList() << false << "Line: first point   Esc: end tool";
    QTest::newRow("circle before its centre") << "viewport" << "Model" << false << true << "Circle" << 2 << false
                                              << "" << QStringList() << false << "Circle: centre   Esc: end tool";
    QTest::newRow("centre arc before its centre")
        << "viewport" << "Model" << false << true << "Centre Arc" << 3 << false << "" << QStringList() << false
        << "Centre Arc: centre   Esc: end tool";
    // Once a stroke is under way, the hint offers the next point along with the figure that can be
    // typed, and Esc ends the stroke rather than the tool. The rows that follow go through the
    // figures of the different tools.
    QTest::newRow("line after its first point")
        << "viewport" << "Model" << false << true << "Line" << 2 << true << "" << QStringList() << false
        << "Line: next point or type a length, Enter   Esc: end";
    QTest::newRow("circle after its centre: the diameter the box asks for")
        << "viewport" << "Model" << false << true << "Circle" << 2 << true << "" << QStringList() << false
        << "Circle: next point or type a diameter, Enter   Esc: end";
    QTest::newRow("rectangle after its corner: its width and height")
        << "viewport" << "Model" << false << true << "Rectangle" << 2 << true << "" << QStringList() << false
        << "Rectangle: next point or type a width and height, Enter   Esc: end";
    QTest::newRow("tangent arc after its start: its radius")
        << "viewport" << "Model" << false << true << "Tangent Arc" << 2 << true << "" << QStringList() << false
        << "Tangent Arc: next point or type a radius, Enter   Esc: end";
    // A tool without a figure to type must drop the whole offer, Enter included.
    QTest::newRow("slot after its start: no figure to type")
        << "viewport" << "Model" << false << true << "Slot" << 2 << true << "" << QStringList() << false
        << "Slot: next point   Esc: end";
    // The material is still needed here, yet an open task form comes first.
    QTest::newRow("task form wins over the study") << "viewport" << "Strength" << false << false << "" << 0 << false
                                                   << "Fillet" << materialNeeded << false
                                                   << "Fillet   Enter: OK   Esc: cancel";
    // The finished Part step is passed over, and the first one still to be done gives the hint.
    QTest::newRow("material needed after a done part")
        << "viewport" << "Strength" << false << false << "" << 0 << false << "" << materialNeeded << false
        << "Material: choose a material";
    // A line with only a number and a name has no state and is skipped, so the search goes on to
    // Load. The hint calls that step Force.
    QTest::newRow("a line of two parts is skipped")
        << "viewport" << "Strength" << false << false << "" << 0 << false << ""
        << QStringList{"1  Fixed", "2  Load  needed"} << false << "Force: select faces, then Force";
    // The detail after the state refines the hint: faces are already picked, so only the value is
    // asked for. The next row does the same for the direction.
    QTest::newRow("load faces without a value ask for the value")
        << "viewport" << "Strength" << false << false << "" << 0 << false << ""
        << QStringList{"4  Load  needed  No load value"} << false << "Force: set the load value";
    QTest::newRow("load faces without a direction ask for an axis")
        << "viewport" << "Strength" << false << false << "" << 0 << false << ""
        << QStringList{"4  Load  needed  No load direction"} << false << "Force: choose an axis";
    QTest::newRow("a report record silences the study")
        << "viewport" << "Strength" << false << false << "" << 0 << false << "" << materialNeeded << true << "";
    // For the Part step, ready is not enough to move on. Compare the Mesh step below, where ready
    // gives an empty hint.
    QTest::newRow("a ready part still lacks a solid")
        << "viewport" << "Strength" << false << false << "" << 0 << false << ""
        << QStringList{"1  Part  ready  x"} << false << "Simulation: no solid in the part";
    QTest::newRow("fixed needed") << "viewport" << "Strength" << false << false << "" << 0 << false << ""
                                  << QStringList{"3  Fixed  needed  -"} << false << "Fixed Support: select faces, then Fixed";
    // A running step is reported by name and state, and its progress is left out.
    QTest::newRow("running step") << "viewport" << "Strength" << false << false << "" << 0 << false << ""
                                  << QStringList{"5  Mesh  running  40 %"} << false << "Mesh running";
    // The search ends at the first step that is not done, even when that step has nothing to say.
    // Skipping on to Load would ask for something out of turn.
    QTest::newRow("first ready step decides, later needed ignored")
        << "viewport" << "Strength" << false << false << "" << 0 << false << ""
        << QStringList{"5  Mesh  ready  -", "6  Load  needed  -"} << false << "";
    // A state that is not recognised gives no hint, so the words in the step lines must keep their
    // exact spelling.
    QTest::newRow("state words are case-sensitive")
        << "viewport" << "Strength" << false << false << "" << 0 << false << ""
        << QStringList{"2  Material  Needed  -"} << false << "";
    QTest::newRow("study rules only in Strength")
        << "viewport" << "Model" << false << false << "" << 0 << false << "" << materialNeeded << false << "";
    QTest::newRow("study rules only on the viewport")
        << "" << "Strength" << false << false << "" << 0 << false << "" << materialNeeded << false << "";
  }

  void Line() {
    QFETCH(QString, page);
    QFETCH(QString, workspace);
    QFETCH(bool, placing);
    QFETCH(bool, sketching);
    QFETCH(QString, tool);
    QFETCH(int, clicks);
    QFETCH(bool, stroke);
    QFETCH(QString, task);
    QFETCH(QStringList, steps);
    QFETCH(bool, reportReady);
    QFETCH(QString, line);
    // The facts about the part are not set here and keep their defaults. The Part row in the table
    // therefore expects the same sentence as the row without a part in hand in
    // ThePartStepOfAStudy_data.
    NextStepFacts facts;
    facts.page = page;
    facts.workspace = workspace;
    facts.placing = placing;
    facts.sketching = sketching;
    facts.sketchTool = tool;
    facts.sketchToolClicks = clicks;
    facts.strokeUnderWay = stroke;
    facts.taskTitle = task;
    facts.studySteps = steps;
    facts.studyReportReady = reportReady;
    QCOMPARE(NextStep::Line(facts), line);
  }

  // The study's Part step still to be done says no solid only of a part that is not in
  // hand: a part with a solid, read again after a rebuild, has one whatever the step says
  // meanwhile, and an empty part is said so by the panel itself.
  void ThePartStepOfAStudy_data() {
    QTest::addColumn<bool>("sessionOpen");
    QTest::addColumn<bool>("empty");
    QTest::addColumn<QString>("line");
    QTest::newRow("no part in hand") << false << false << "Simulation: no solid in the part";
    // The step still says needed in this row and the next. An open session is what silences the
    // hint, whether the part is empty or not.
    QTest::newRow("an empty part") << true << true << "";
    QTest::newRow("a part with a solid") << true << false << "";
  }
  void ThePartStepOfAStudy() {
    QFETCH(bool, sessionOpen);
    QFETCH(bool, empty);
    QFETCH(QString, line);
    NextStepFacts facts;
    facts.page = QStringLiteral("viewport");
    facts.workspace = QStringLiteral("Strength");
    // The name is set in all three rows, so a name without an open session does not count as a
    // part in hand.
    facts.partName = QStringLiteral("Part2");
    facts.partSessionOpen = sessionOpen;
    facts.partEmpty = empty;
    facts.studySteps = {QStringLiteral("1  Part  needed  No part open"), QStringLiteral("2  Material  done  Steel")};
    QCOMPARE(NextStep::Line(facts), line);
  }

  // The three words stand for part, study and report, in that order. A part is done only when it
  // has a name, its session is open and its solid is more than a preview.
  void Steps_data() {
    QTest::addColumn<QString>("part");
    QTest::addColumn<bool>("sessionOpen");
    QTest::addColumn<bool>("reportReady");
    QTest::addColumn<bool>("reportWritten");
    QTest::addColumn<bool>("onTrial");
    QTest::addColumn<QString>("words");
    QTest::newRow("part in hand, nothing studied") << "Bracket" << true << false << false << false << "done,now,to do";
    QTest::newRow("no part") << "" << false << false << false << false << "now,to do,to do";
    QTest::newRow("named part, session closed") << "Bracket" << false << false << false << false << "now,to do,to do";
    // The stages are judged from their own facts and not strictly in sequence: a finished study
    // stays done without a part, and two stages can be now at the same time.
    QTest::newRow("study record, no part") << "" << false << true << false << false << "now,done,now";
    QTest::newRow("all through") << "Bracket" << true << true << true << false << "done,done,done";
    // A previewed solid may still be cancelled, so the part is not done and the study does not
    // start.
    QTest::newRow("a first solid only previewed") << "Bracket" << true << false << false << true << "now,to do,to do";
  }

  // The strip always says what to do: what the window waits for first, else what the
  // step that is now asks for, in the names of the controls that do it.
  void GuideLine_data() {
    QTest::addColumn<bool>("empty");
    QTest::addColumn<bool>("placing");
    QTest::addColumn<bool>("reportReady");
    QTest::addColumn<bool>("reportWritten");
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("kept");  // the finished sketch that waits for its extrude
    // The steps column is checked along with the sentence, so each row shows which stage the guide
    // speaks for.
    QTest::newRow("an empty part is the model to make")
        << true << false << false << false << "now,to do,to do"
        << "Part: Create Sketch on XY, draw a closed profile, then Extrude it" << "";
    QTest::newRow("a modelled part is the study's")
        << false << false << false << false << "done,now,to do"
        << "Study: in Simulation, pick a face for Fixed and one for Force, then Solve" << "";
    QTest::newRow("a solved study asks for its report")
        << false << false << true << false << "done,done,now"
        << "Report: press Report in Simulation to write the study report" << "";
    QTest::newRow("all through") << false << false << true << true << "done,done,done"
                                 << "Done: the part is modelled, studied and reported" << "";
    // This is the same text that Line gives while placing. It comes before the stage's own
    // sentence, although the part stage is now.
    QTest::newRow("what the viewport waits for comes first")
        << true << true << false << false << "now,to do,to do" << "Click to place   Esc: cancel" << "";
    // The facts match the first row except for the kept sketch, which turns the general advice
    // into one that names the sketch to extrude.
    QTest::newRow("a finished sketch is the next extrude")
        << true << false << false << false << "now,to do,to do" << "Part: Extrude Sketch1 to make the solid"
        << "Sketch1";
    // The sketch is still kept, but the part is no longer empty, so the advice moves on to the
    // study.
    QTest::newRow("a solid made from it is the study's")
        << false << false << false << false << "done,now,to do"
        << "Study: in Simulation, pick a face for Fixed and one for Force, then Solve" << "Sketch1";
  }

  void GuideLine() {
    QFETCH(bool, empty);
    QFETCH(bool, placing);
    QFETCH(bool, reportReady);
    QFETCH(bool, reportWritten);
    QFETCH(QString, steps);
    QFETCH(QString, line);
    QFETCH(QString, kept);
    NextStepFacts facts;
    facts.keptSketch = kept;
    facts.page = QStringLiteral("viewport");
    facts.workspace = QStringLiteral("Model");
    facts.partName = QStringLiteral("Part1");
    // The name and the open session are the same for all rows, which leaves partEmpty to decide
    // whether the part stage is done.
    facts.partSessionOpen = true;
    facts.partEmpty = empty;
    facts.placing = placing;
    facts.studyReportReady = reportReady;
    facts.reportWritten = reportWritten;
    QStringList said;
    for (NextStep::StepState state : NextStep::StepsOf(facts)) said << NextStep::StateWord(state);
    // The states are compared first. A failed QCOMPARE leaves the function, so a wrong sentence is
    // reported only when the states are right.
    QCOMPARE(said.join(QLatin1Char(',')), steps);
    QCOMPARE(NextStep::GuideLine(facts), line);
  }

  void Steps() {
    QFETCH(QString, part);
    QFETCH(bool, sessionOpen);
    QFETCH(bool, reportReady);
    QFETCH(bool, reportWritten);
    QFETCH(bool, onTrial);
    QFETCH(QString, words);
    // Page, workspace and partEmpty are left at their defaults, so the words rest on the five
    // facts set below.
    NextStepFacts facts;
    facts.partName = part;
    facts.partSessionOpen = sessionOpen;
    facts.studyReportReady = reportReady;
    facts.reportWritten = reportWritten;
    facts.solidOnTrial = onTrial;
    QStringList said;
    for (NextStep::StepState state : NextStep::StepsOf(facts)) said << NextStep::StateWord(state);
    QCOMPARE(said.join(QLatin1Char(',')), words);
  }

  // Tool numbers turn into the names that Line puts in front of its hints. The select tool and a
  // number past the last tool both give an empty name, and Line reads an empty name as no drawing
  // tool.
  void SketchToolNames() {
    QCOMPARE(NextStep::SketchToolSaid(1), QString());  // the select tool
    QCOMPARE(NextStep::SketchToolSaid(2), QStringLiteral("Line"));
    QCOMPARE(NextStep::SketchToolSaid(5), QStringLiteral("3-Point Arc"));
    QCOMPARE(NextStep::SketchToolSaid(6), QStringLiteral("Centre Arc"));
    QCOMPARE(NextStep::SketchToolSaid(9), QStringLiteral("Tangent Arc"));
    QCOMPARE(NextStep::SketchToolSaid(10), QString());
  }
};

// As the class lives in a source file, the moc output is included after it and must carry this
// file's name.
KESK_TEST(NextStepTest)
#include "NextStepTest.moc"
