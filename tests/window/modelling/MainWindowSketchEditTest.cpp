/*
 * Drives a MainWindow through sketch edits and the dimension box, then checks the arguments sent
 * to the engine, the sentences said and the sketch left behind. An edit takes its input from the
 * viewport's picks and click point, is refused at once with a reason in why or sent, and is
 * answered later, so results are polled with a 60 second limit. The box tests build shapes
 * directly in the viewport's document, pick them, call NoteSketch and then open the box. Whatever
 * unit is shown or typed, lengths end up as constraint values in millimetres.
 */
#include "KeskTest.h"
#include "UnitsBack.h"
#include "InfoLineTrail.h"
#include "SketchTestKit.h"

#include "commands/Feedback.h"
#include "engine/Engine.h"
#include "common/Figures.h"
#include "common/Preferences.h"
#include "project/History.h"
#include "sketch/SketchPanel.h"
#include "window/menus/MenuBarFamily.h"
#include "window/modelling/DimensionBoxFamily.h"
#include "window/modelling/SketchFamily.h"

#include <QFile>
#include <QJsonArray>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

namespace {

// A plane sketch with two lines: 1 from (0, 0) to (10, 0), 2 from (10, 0) to (10, 10).
void EditSketchOpen(MainWindow& w) {
  QString why;
  // A QVERIFY here would return from this helper alone and let the test run on without a sketch,
  // so a failure ends the whole run instead.
  if (!w.sketch().NewSketch("XY", why)) qFatal("no sketch: %s", qPrintable(why));
  // The name comes back in the history titles, such as "Edit in Bracket".
  w.sketch().sketchPanel->SetName("Bracket");
  SketchDrawLine(w, 0, 0, 10, 0);
  SketchDrawLine(w, 10, 0, 10, 10);
}

// The arguments of the sketch verb's runs after the file, without "--json".
QList<QStringList> EditRuns(const QString& log) {
  QList<QStringList> runs;
  // Logged lines without an argv are other kinds of entry and are passed over, so index 0 of the
  // result is the first verb run.
  for (const QJsonObject& line : SketchLogged(log)) {
    if (!line.contains("argv")) continue;
    QStringList argv;
    for (const QJsonValue& v : line.value("argv").toArray()) argv << v.toString();
    // Drops three leading entries and the last one. With eight entries, mid(3, 4) keeps entries 3
    // to 6, for example --trim, 1, --at and 5,0.25.
    runs << argv.mid(3, argv.size() - 4);
  }
  return runs;
}

// The cast gives null if the box is absent or is not a line edit. The tests dereference the result
// directly, so they call this after OpenDimensionBox has succeeded.
QLineEdit* EditBox(MainWindow& w) { return qobject_cast<QLineEdit*>(w.dimensionBoxes().dimensionBox); }

}  // namespace

// Qt Test runs each private slot as a test, and a slot whose name ends in _data fills the table
// for the slot it is named after. Every test makes its own MainWindow, so no sketch, picks or
// history pass from one to the next.
class MainWindowSketchEditTest : public QObject {
  Q_OBJECT

 private slots:
  // The verb's flags of each command on a plane sketch.
  void VerbFlagsOfEachEdit_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<QList<int>>("picks");
    QTest::addColumn<QStringList>("flags");
    QTest::addColumn<QString>("said");
    QTest::newRow("trim at the click") << "trim" << QList<int>{1} << QStringList{"--trim", "1", "--at", "5,0.25"}
                                       << "the stand-in does not trim: entity 1 is left as it was";
    QTest::newRow("extend's tie goes to start") << "extend" << QList<int>{1}
                                                << QStringList{"--extend", "1", "--end", "start"}
                                                << "the stand-in does not extend: entity 1 is left as it was";
    // With nothing picked the --of flag is left out altogether rather than sent empty.
    QTest::newRow("offset of nothing picked") << "offset 3" << QList<int>{} << QStringList{"--offset", "3"}
                                              << "the stand-in does not offset: the sketch is left as it was";
    QTest::newRow("offset of the picks") << "offset 3" << QList<int>{1, 2}
                                         << QStringList{"--offset", "3", "--of", "1,2"}
                                         << "the stand-in does not offset: the sketch is left as it was";
    // The last pick is the mirror line and those before it are mirrored: picks 1, 2 become
    // --mirror 1 --about 2.
    QTest::newRow("mirror about 2") << "mirror" << QList<int>{1, 2} << QStringList{"--mirror", "1", "--about", "2"}
                                    << "mirrored 1 piece of geometry about 2";
    // The picks go out in the order they were made, so 2, 1 stays "2,1" and is not sorted.
    QTest::newRow("construction") << "construction" << QList<int>{2, 1}
                                  << QStringList{"--construction", "2,1"}
                                  << "made construction geometry of 2 pieces of geometry";
  }
  void VerbFlagsOfEachEdit() {
    QFETCH(QString, command);
    QFETCH(QList<int>, picks);
    QFETCH(QStringList, flags);
    QFETCH(QString, said);
    QTemporaryDir dir;
    const QString log = dir.filePath("verb.log");
    // Set before the window is made and the sketch drawn, so that the log is in place for the
    // first run.
    SketchEnv logged("KESK_STANDIN_LOG", log.toUtf8());
    // Runs answer late, so the edit's sentence stands while the solve after it runs.
    SketchEnv late("KESK_STANDIN_RUN_SLEEP_MS", "700");
    MainWindow w;
    EditSketchOpen(w);
    // The solve after the edit may say its own sentence before a slow machine polls
    // the info line: the trail keeps every sentence said.
    InfoLineTrail trail(&w);
    // Answers the question for the offset distance in place of a dialog, which would wait for a
    // person. Returning true accepts the typed "3".
    w.bar().menuAsk.text = [](const QString&, const QString&, QString& typed) {
      typed = "3";
      return true;
    };
    w.viewport->SetSketchPicks(picks);
    w.viewport->SetSketchClickPoint(command == "trim" ? SketchPointMm{5, 0.25} : SketchPointMm{5, 0});
    QString why;
    // Starts false, so a row whose command matches none of the branches below fails at the check
    // instead of passing untested.
    bool sent = false;
    if (command == "trim") sent = w.sketch().TrimSketch(why);
    if (command == "extend") sent = w.sketch().ExtendSketch(why);
    if (command == "offset 3") sent = w.sketch().OffsetSketch(why);
    if (command == "mirror") sent = w.sketch().MirrorSketch(why);
    if (command == "construction") sent = w.sketch().ToggleSketchConstruction(why);
    QVERIFY2(sent, qPrintable(why));
    // The sentence marks the edit's answer as arrived. The log and the sketch are read after it,
    // since the calls above return while the run is still out.
    QTRY_VERIFY2_WITH_TIMEOUT(trail.said.contains(said), qPrintable(trail.said.join(" | ")), 60000);
    // "3" is millimetres at once: the sketch verb is the only run.
    QCOMPARE(EditRuns(log).value(0), flags);
    if (command == "mirror") QCOMPARE(w.viewport->SketchNow().entities.size(), size_t(3));
    if (command == "construction") QVERIFY(w.viewport->SketchNow().entities[0].construction);
    // The edit is one act; undo puts the sketch before it back.
    QTRY_VERIFY_WITH_TIMEOUT(!w.sketch().sketchSolving, 60000);
    // Mirroring adds a line and is titled as one; the other commands are titled "Edit", even where
    // the answer left the geometry as it was.
    QCOMPARE(w.history->acts.last().title, QStringLiteral("%1 in Bracket").arg(command == "mirror" ? "Line" : "Edit"));
    QVERIFY(w.history->Undo());
    // For the mirror this goes from 3 entities back to 2; for construction the count never
    // changed, so the flag checked next is what shows the undo.
    QCOMPARE(w.viewport->SketchNow().entities.size(), size_t(2));
    QVERIFY(!w.viewport->SketchNow().entities[0].construction);
  }

  void EditRefusals_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<QList<int>>("picks");
    QTest::addColumn<QString>("reason");
    QTest::newRow("trim of nothing") << "trim" << QList<int>{} << "Select the line, arc or circle to edit first.";
    QTest::newRow("trim of two") << "trim" << QList<int>{1, 2} << "Select only one line, arc or circle.";
    // The pick alone is not enough for a trim: EditRefusals sets no click point, so the command
    // cannot tell which piece is meant.
    QTest::newRow("trim with no click") << "trim" << QList<int>{1} << "Click the piece to edit first.";
    QTest::newRow("fillet of one") << "fillet" << QList<int>{1}
                                   << "Select the two lines or the line and arc that meet at the corner.";
    QTest::newRow("mirror about the only pick") << "mirror 1" << QList<int>{1}
                                                << "Select the geometry to mirror, then the line to mirror it about.";
    QTest::newRow("construction of nothing") << "construction" << QList<int>{}
                                             << "Select the geometry to toggle first.";
    QTest::newRow("a drawing not on disk") << "dxf" << QList<int>{} << "/nowhere/a.dxf is not on disk.";
    QTest::newRow("while a solve is out") << "solving" << QList<int>{1, 2}
                                          << "The sketch is being solved; try again when it answers.";
  }
  void EditRefusals() {
    QFETCH(QString, command);
    QFETCH(QList<int>, picks);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    // The log's folder is new and empty, so the file's absence at the end shows that the refusal
    // came before any run was logged.
    const QString log = dir.filePath("verb.log");
    SketchEnv logged("KESK_STANDIN_LOG", log.toUtf8());
    MainWindow w;
    EditSketchOpen(w);
    w.viewport->SetSketchPicks(picks);
    QString why;
    // Starts true, the reverse of VerbFlagsOfEachEdit, so that a row matching no branch fails the
    // check for a refusal.
    bool sent = true;
    if (command == "trim") sent = w.sketch().TrimSketch(why);
    if (command == "fillet") sent = w.sketch().FilletSketch(why);
    if (command == "mirror 1") sent = w.sketch().MirrorSketchAbout("1", why);
    if (command == "construction") sent = w.sketch().ToggleSketchConstruction(why);
    if (command == "dxf") sent = w.sketch().ImportDxfFile("/nowhere/a.dxf", why);
    if (command == "solving") {
      // Setting the flag by hand gives the state of a solve in progress without the timing of a
      // real one. The refusal for it comes ahead of any complaint that "X" is no line.
      w.sketch().sketchSolving = true;
      sent = w.sketch().MirrorSketchAbout("X", why);
    }
    QVERIFY(!sent);
    QCOMPARE(why, reason);
    QVERIFY(!QFile::exists(log));
  }

  // A refused verb says its sentence under the command's name and keeps the sketch.
  void RefusedEditKeepsTheSketch() {
    MainWindow w;
    EditSketchOpen(w);
    // The drawing asked for a solve soon; on a slow machine it would start the moment
    // the refusal lands and write its own note over the refusal's.
    w.sketch().sketchSolveTimer->stop();
    w.viewport->SetSketchPicks({1, 2});
    QString why;
    QVERIFY(w.sketch().MirrorSketchAbout("7", why));
    QTRY_VERIFY_WITH_TIMEOUT(!w.sketch().sketchSolving, 60000);
    QCOMPARE(w.sketch().sketchSolverNote, QStringLiteral("cad sketch could not mirror: there is no line 7 to mirror about"));
    QCOMPARE(w.viewport->SketchNow().entities.size(), size_t(2));
  }

  // A drawing whose name reads as an option goes to the engine as a path.
  void DxfNamedLikeAnOption() {
    QTemporaryDir dir;
    const QString log = dir.filePath("verb.log");
    SketchEnv logged("KESK_STANDIN_LOG", log.toUtf8());
    const QString drawing = dir.filePath("-x.dxf");
    QFile file(drawing);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // DXF is pairs of a group code and a value. In the LINE, codes 10 and 20 hold the start, (0,
    // 20), and codes 11 and 21 the end, (30, 20), which are the points compared at the end.
    file.write("0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n10\n0\n20\n20\n11\n30\n21\n20\n0\nENDSEC\n0\nEOF\n");
    // Closing flushes the text to disk, so it is there before another process reads it.
    file.close();
    SketchEnv late("KESK_STANDIN_RUN_SLEEP_MS", "700");
    MainWindow w;
    EditSketchOpen(w);
    QString why;
    QVERIFY2(w.sketch().ImportDxfFile(drawing, why), qPrintable(why));
    QTRY_COMPARE_WITH_TIMEOUT(w.lastMessage, QStringLiteral("imported 1 line from -x.dxf"), 60000);
    // The leading ./ keeps the argument from beginning with a dash, where it would read as a flag
    // after --import.
    QCOMPARE(EditRuns(log).value(0), (QStringList{"--import", "./-x.dxf"}));
    // The imported line comes after the two drawn ones, so it is the last entity.
    const SketchEntity& line = w.viewport->SketchNow().entities.back();
    QCOMPARE(line.from, (SketchPointMm{0, 20}));
    QCOMPARE(line.to, (SketchPointMm{30, 20}));
  }

  // On a face the edit goes through the session, asks for the document after it, and
  // the sketch stays on its face.
  void FaceEditGoesThroughTheSession() {
    QTemporaryDir dir;
    const QString log = dir.filePath("requests.log");
    SketchEnv logged("KESK_STANDIN_LOG", log.toUtf8());
    MainWindow w;
    QString why;
    QVERIFY(w.sketch().NewSketch("XY", why));
    SketchFrame frame;
    frame.originMm = Vec3{0, 0, 20};
    w.viewport->StartSketchOnFace(frame, "face:Plane:400:0,0,20:0,0,1:-:6", "Sketch1");
    w.sketch().OpenSketchDoor("Sketch1");
    // Added straight to the document, so nothing has told the session of it; the explicit solve
    // that follows comes before the edit that names entity 1.
    w.viewport->SketchNow().AddLine(SketchPointMm{0, 0}, SketchPointMm{10, 0});
    QVERIFY(w.sketch().SolveSketch(why));
    // An edit asked for while a solve is out is refused, so the solve has to finish first.
    QTRY_VERIFY_WITH_TIMEOUT(!w.sketch().sketchSolving, 60000);
    w.viewport->SetSketchPicks({1});
    // The session answers late from here, so the edit's sentence stands a while.
    QVERIFY2(w.sketch().ToggleSketchConstruction(why), qPrintable(why));
    QTRY_COMPARE_WITH_TIMEOUT(w.viewport->SketchNow().entities[0].construction, true, 60000);
    const QStringList ops = SketchLoggedOps(log);
    // Takes the construction request and the one right after it, so a different request between
    // the two would fail the comparison.
    QCOMPARE(ops.mid(ops.indexOf("sketch.construction"), 2), (QStringList{"sketch.construction", "sketch.document"}));
    const SketchDoc& doc = w.viewport->SketchNow();
    QVERIFY(doc.onFace);
    QCOMPARE(doc.frame, frame);
    QVERIFY(doc.entities[0].construction);
    QCOMPARE(w.sketch().sketchSessionIds, (QSet<int>{1}));
    // While a solve was out, the import could be refused for that reason instead of for the face.
    QTRY_VERIFY_WITH_TIMEOUT(!w.sketch().sketchSolving, 60000);
    // The log is passed because it exists on disk; a missing path would be refused with a
    // different sentence.
    QVERIFY(!w.sketch().ImportDxfFile(log, why));
    QCOMPARE(why, QStringLiteral("Import DXF works on a sketch on a plane; this sketch stands on a face."));
  }

  // What the box shows for each kind and pick.
  void BoxShowsTheMeasure_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("shape");
    QTest::addColumn<QString>("text");
    // For a circle of radius 5, Length is the radius, 5.000 mm, and Diameter is twice that, 10.000
    // mm.
    QTest::newRow("circle for Length") << "Length" << "circle" << "5.000 mm";
    QTest::newRow("circle for Diameter") << "Diameter" << "circle" << "10.000 mm";
    // The direction counts: from (12.5, 0) to (0, 0) the line points along negative x, so it reads
    // 180 degrees and not 0.
    QTest::newRow("line right to left") << "Angle" << "leftward" << "180.000 deg";
    QTest::newRow("two lines") << "Angle" << "corner" << "90.000 deg";
    QTest::newRow("line for Length") << "Length" << "leftward" << "12.500 mm";
  }
  void BoxShowsTheMeasure() {
    QFETCH(QString, kind);
    QFETCH(QString, shape);
    QFETCH(QString, text);
    MainWindow w;
    QString why;
    QVERIFY(w.sketch().NewSketch("XY", why));
    SketchDoc& doc = w.viewport->SketchNow();
    if (shape == "circle") doc.AddCircle(SketchPointMm{0, 0}, 5, false);
    if (shape == "leftward") doc.AddLine(SketchPointMm{12.5, 0}, SketchPointMm{0, 0});
    if (shape == "corner") {
      doc.AddLine(SketchPointMm{0, 0}, SketchPointMm{10, 0});
      doc.AddLine(SketchPointMm{10, 0}, SketchPointMm{10, 10});
    }
    w.viewport->SetSketchPicks(shape == "corner" ? QList<int>{1, 2} : QList<int>{1});
    // The shapes and picks were set without a drawing command, so the sketch family is told of
    // them here, before the box is opened.
    w.sketch().NoteSketch();
    QVERIFY2(w.dimensionBoxes().OpenDimensionBox(kind, why), qPrintable(why));
    QCOMPARE(EditBox(w)->text(), text);
    // The part before the first space is selected, "5.000" of "5.000 mm", so typing replaces the
    // number and leaves the unit standing.
    QCOMPARE(EditBox(w)->selectedText(), text.section(' ', 0, 0));
    // The window is never shown in this test, so isVisible would be false. isVisibleTo asks
    // whether the box would show if the viewport did.
    QVERIFY(EditBox(w)->isVisibleTo(w.viewport));
    QCOMPARE(w.dimensionBoxes().DimensionBoxSaid(), QStringLiteral("dimension box  %1  holding %2  at %3, %4 in the viewport")
                                       .arg(kind, text)
                                       .arg(EditBox(w)->x())
                                       .arg(EditBox(w)->y()));
  }

  // An angle is never a length: a circle's Angle is greyed, and the box says why.
  void AngleOfACircleIsRefused() {
    MainWindow w;
    QString why;
    QVERIFY(w.sketch().NewSketch("XY", why));
    w.viewport->SketchNow().AddCircle(SketchPointMm{0, 0}, 5, false);
    w.viewport->SetSketchPicks({1});
    w.sketch().NoteSketch();
    QVERIFY(!w.dimensionBoxes().OpenDimensionBox("Angle", why));
    QWidget* holder = nullptr;
    // The control may sit inside a holder widget that carries the tooltip, so the holder is asked
    // first when there is one.
    QWidget* angle = w.sketch().sketchPanel->Control("Angle", &holder);
    QCOMPARE(why, (holder ? holder : angle)->toolTip());
    // Without this, an empty reason and an empty tooltip would count as a match.
    QVERIFY(!why.isEmpty());
  }

  // What is typed, with or without a unit, and what the box does with it.
  void BoxTakesWhatIsTyped_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("refused");
    // An empty refused column marks a row whose text is accepted; value is then the constraint
    // expected, in millimetres.
    QTest::newRow("12mm") << "12mm" << 12.0 << QString();
    QTest::newRow("1.2e1") << "1.2e1" << 12.0 << QString();
    QTest::newRow("1 in by the engine") << "1 in" << 25.4 << QString();
    QTest::newRow("not a number") << "12 apples" << 0.0 << "\"12 apples\" is not a length; write a number and a unit such as 2 mm or 1 in";
    QTest::newRow("out of range") << "0" << 0.0 << "0 is outside what this dimension holds, 0.001 to 100000 mm.";
  }
  void BoxTakesWhatIsTyped() {
    QFETCH(QString, typed);
    QFETCH(double, value);
    QFETCH(QString, refused);
    MainWindow w;
    QString why;
    QVERIFY(w.sketch().NewSketch("XY", why));
    w.viewport->SketchNow().AddLine(SketchPointMm{0, 0}, SketchPointMm{10, 0});
    w.viewport->SetSketchPicks({1});
    w.sketch().NoteSketch();
    QVERIFY2(w.dimensionBoxes().OpenDimensionBox("Length", why), qPrintable(why));
    // True means the box took the text, not that the text was good: "12 apples" and "0" pass here
    // too and are refused through lastMessage.
    QVERIFY(w.dimensionBoxes().TypeInDimensionBox(typed, why));
    const SketchDoc& doc = w.viewport->SketchNow();
    if (refused.isEmpty()) {
      // Text such as "1 in" is converted by the engine, so its constraint appears some time after
      // the call returned.
      QTRY_COMPARE_WITH_TIMEOUT(doc.constraints.size(), size_t(1), 60000);
      QCOMPARE(QString::fromStdString(doc.constraints[0].kind), QStringLiteral("Distance"));
      QVERIFY(std::abs(doc.constraints[0].value - value) < 1e-9);
    } else {
      QTRY_COMPARE_WITH_TIMEOUT(w.lastMessage, refused, 60000);
      QVERIFY(doc.constraints.empty());
    }
    // The box is hidden, not deleted, whether the text was accepted or refused, so it can still be
    // asked for its state.
    QVERIFY(EditBox(w)->isHidden());
    QVERIFY(!w.dimensionBoxes().TypeInDimensionBox("3", why));
    QCOMPARE(why, QStringLiteral("No dimension box open."));
  }

  // In inches the box shows the line in inches, and what is typed there is kept in
  // millimetres: a bare number in the box's unit, one with a unit in that unit.
  void InchBoxKeepsMillimetres_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("refused");
    QTest::newRow("bare number") << "1" << 25.4 << QString();
    // 2.5 times 25.4 gives 63.5.
    QTest::newRow("inches named, by the engine") << "2.5 in" << 63.5 << QString();
    QTest::newRow("millimetres named") << "12mm" << 12.0 << QString();
    QTest::newRow("metres named, by the engine") << "0.1 m" << 100.0 << QString();
    // The limits are the millimetre ones converted: 0.001 / 25.4 is about 0.0000394, shown as
    // 4e-5, and 100000 / 25.4 is 3937.00787.
    QTest::newRow("out of range") << "0" << 0.0
                                  << "0 is outside what this dimension holds, 4e-5 to 3937.00787 in.";
  }
  void InchBoxKeepsMillimetres() {
    QFETCH(QString, typed);
    QFETCH(double, value);
    QFETCH(QString, refused);
    MainWindow w;
    const KeskTest::UnitsBack back;
    // Switched before the box is opened, so the box starts out in inches.
    // OpenBoxFollowsANewUnitSystem covers a switch made while it is open.
    Figures::Now().system = Figures::System::Inches;
    QString why;
    QVERIFY(w.sketch().NewSketch("XY", why));
    w.viewport->SketchNow().AddLine(SketchPointMm{0, 0}, SketchPointMm{70, 0});
    w.viewport->SetSketchPicks({1});
    w.sketch().NoteSketch();
    QVERIFY2(w.dimensionBoxes().OpenDimensionBox("Length", why), qPrintable(why));
    // 70 / 25.4 is 2.755905..., shown to five decimals.
    QCOMPARE(EditBox(w)->text(), QStringLiteral("2.75591 in"));
    QCOMPARE(EditBox(w)->selectedText(), QStringLiteral("2.75591"));
    QVERIFY(w.dimensionBoxes().TypeInDimensionBox(typed, why));
    const SketchDoc& doc = w.viewport->SketchNow();
    if (refused.isEmpty()) {
      QTRY_COMPARE_WITH_TIMEOUT(doc.constraints.size(), size_t(1), 60000);
      QVERIFY2(std::abs(doc.constraints[0].value - value) < 1e-9,
               qPrintable(QString::number(doc.constraints[0].value)));
    } else {
      QTRY_COMPARE_WITH_TIMEOUT(w.lastMessage, refused, 60000);
      QVERIFY(doc.constraints.empty());
    }
  }

  // A unit system chosen while the box is open writes its length again at once: the
  // figure it opened with, or a bare number typed over it and read in the unit shown;
  // a figure typed with its own unit, and an angle, stay as they are.
  void OpenBoxFollowsANewUnitSystem_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("typed");  // empty: left as opened
    QTest::addColumn<QString>("opened");
    QTest::addColumn<QString>("inches");
    QTest::newRow("as opened") << "Length" << QString() << "70.000 mm" << "2.75591 in";
    // The bare 50.8 was typed while the box showed millimetres, so it means 50.8 mm, and 50.8 /
    // 25.4 gives 2.00000 in.
    QTest::newRow("bare number typed") << "Length" << "50.8" << "70.000 mm" << "2.00000 in";
    QTest::newRow("its own unit typed") << "Length" << "3 cm" << "70.000 mm" << "3 cm";
    // The line runs along positive x, so its angle is 0, and a change of length unit leaves it
    // alone.
    QTest::newRow("angle") << "Angle" << QString() << "0.000 deg" << "0.000 deg";
  }
  void OpenBoxFollowsANewUnitSystem() {
    QFETCH(QString, kind);
    QFETCH(QString, typed);
    QFETCH(QString, opened);
    QFETCH(QString, inches);
    MainWindow w;
    const KeskTest::UnitsBack back;
    QString why;
    QVERIFY(w.sketch().NewSketch("XY", why));
    w.viewport->SketchNow().AddLine(SketchPointMm{0, 0}, SketchPointMm{70, 0});
    w.viewport->SetSketchPicks({1});
    w.sketch().NoteSketch();
    QVERIFY2(w.dimensionBoxes().OpenDimensionBox(kind, why), qPrintable(why));
    QCOMPARE(EditBox(w)->text(), opened);
    // setText leaves the entry uncommitted, as when a person is still typing; TypeInDimensionBox
    // would hand it in.
    if (!typed.isEmpty()) EditBox(w)->setText(typed);
    QVERIFY(Preferences::The()->SetUnitSystem("in", why));
    QCOMPARE(EditBox(w)->text(), inches);
    // Rewriting the figure in another unit must not enter it as a dimension.
    QVERIFY(w.viewport->SketchNow().constraints.empty());
  }

  // The answer to both entries is checked without waiting: an angle is handled within the call,
  // with no conversion by the engine. The refused entry needs the box opened again before the next
  // one, and 45 degrees is stored as it was typed.
  void AngleBoxTakesNoOtherUnit() {
    MainWindow w;
    QString why;
    QVERIFY(w.sketch().NewSketch("XY", why));
    w.viewport->SketchNow().AddLine(SketchPointMm{0, 0}, SketchPointMm{10, 0});
    w.viewport->SketchNow().AddLine(SketchPointMm{10, 0}, SketchPointMm{10, 10});
    w.viewport->SetSketchPicks({1, 2});
    w.sketch().NoteSketch();
    QVERIFY2(w.dimensionBoxes().OpenDimensionBox("Angle", why), qPrintable(why));
    QVERIFY(w.dimensionBoxes().TypeInDimensionBox("45 rad", why));
    QCOMPARE(w.lastMessage, QStringLiteral("45 rad is not a number."));
    QVERIFY(w.dimensionBoxes().OpenDimensionBox("Angle", why));
    QVERIFY(w.dimensionBoxes().TypeInDimensionBox("45 deg", why));
    QCOMPARE(w.viewport->SketchNow().constraints.size(), size_t(1));
    QCOMPARE(w.viewport->SketchNow().constraints[0].value, 45.0);
  }

  // A conversion that answers after the box was opened again is dropped.
  void StaleConversionIsDropped() {
    MainWindow w;
    QString why;
    QVERIFY(w.sketch().NewSketch("XY", why));
    w.viewport->SketchNow().AddLine(SketchPointMm{0, 0}, SketchPointMm{10, 0});
    w.viewport->SetSketchPicks({1});
    w.sketch().NoteSketch();
    QVERIFY(w.dimensionBoxes().OpenDimensionBox("Length", why));
    QVERIFY(w.dimensionBoxes().TypeInDimensionBox("1 in", why));
    // The box stays up while its conversion is out, unlike after an answer.
    QVERIFY(!EditBox(w)->isHidden());
    // Opened again straight after typing, so the answer to "1 in" belongs to the earlier opening.
    QVERIFY(w.dimensionBoxes().OpenDimensionBox("Length", why));
    // Waits for the conversion to end; checking sooner would pass simply because no answer had
    // come yet.
    QTRY_COMPARE_WITH_TIMEOUT(Engine::VerbsRunning(), 0, 60000);
    // The box shows the line's own 10 mm and not 25.4, and no constraint was made from the late
    // answer.
    QCOMPARE(EditBox(w)->text(), QStringLiteral("10.000 mm"));
    QVERIFY(w.viewport->SketchNow().constraints.empty());
  }

  // Escape closes the box without entering its figure. The sketch therefore has no constraints,
  // which is also why asking for the box of figure 0 is refused at the end.
  void EscapePutsTheBoxAway() {
    MainWindow w;
    QString why;
    QVERIFY(w.sketch().NewSketch("XY", why));
    w.viewport->SketchNow().AddLine(SketchPointMm{0, 0}, SketchPointMm{10, 0});
    w.viewport->SetSketchPicks({1});
    w.sketch().NoteSketch();
    QVERIFY(w.dimensionBoxes().OpenDimensionBox("Length", why));
    QTest::keyClick(EditBox(w), Qt::Key_Escape);
    QVERIFY(EditBox(w)->isHidden());
    QVERIFY(w.viewport->SketchNow().constraints.empty());
    QCOMPARE(w.dimensionBoxes().DimensionBoxSaid(), QStringLiteral("dimension box  not open"));
    QVERIFY(!w.dimensionBoxes().OpenFigureBox(0, why));
    QCOMPARE(why, QStringLiteral("Dimension no longer exists."));
  }
};

// The class is declared in a .cpp with Q_OBJECT, so its moc output has to be included after it for
// the meta-object code to be built.
KESK_TEST(MainWindowSketchEditTest)
#include "MainWindowSketchEditTest.moc"
