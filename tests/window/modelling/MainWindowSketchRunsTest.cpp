/*
 * Drives a window's sketch mode end to end: a drawing and its constraints go into the viewport's
 * SketchDoc, a solve, save or open is asked through w.sketch(), and the outcome is read back from
 * the window, the drawing and the project folder. The free functions turn short strings into
 * drawings, constraint acts and measured figures, so that table rows can hold whole cases as text.
 * Solves and saves answer after the call that starts them has returned, so the tests wait on
 * sketchSolving, a log's size or ProjectLoaded before reading results. Each test builds its own
 * temporary folder and window.
 */
#include "KeskTest.h"
#include "common/Sentences.h"
#include "SketchTestKit.h"

#include "commands/Feedback.h"
#include "engine/Engine.h"
#include "sketch/SketchPanel.h"
#include "window/documents/ProjectFamily.h"
#include "window/chrome/ToolRowsFamily.h"
#include "window/part/StepsFamily.h"
#include "window/part/TasksFamily.h"
#include "window/modelling/SketchFamily.h"

#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QLabel>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

namespace {

// A window with a plane sketch open, a project in folder and the sketch named name.
void SketchRunsOpen(MainWindow& w, const QString& folder, const QString& name) {
  // This sets the window's own root. Engine::ProjectRoot() is a separate value, which the save
  // test expects to stay as it was.
  w.projectRoot = folder;
  QString why;
  // A QVERIFY here would return from this helper and let the calling test run on without a sketch,
  // so a failure ends the whole run instead.
  if (!w.sketch().NewSketch("XY", why)) qFatal("no sketch: %s", qPrintable(why));
  w.sketch().sketchPanel->SetName(name);
}

// A file that will not open reads as empty, the same as an empty file. The save test then parses
// it to an object without a name, and its name comparison fails.
QByteArray SketchRunsRead(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Draws "L u1 v1 u2 v2", "C u v r" and "A u v r fromDeg toDeg" items, ";" between them.
void SketchRunsDraw(MainWindow& w, const QString& items) {
  // The reference matters: the items are added to the viewport's own drawing, not to a copy.
  SketchDoc& doc = w.viewport->SketchNow();
  for (const QString& item : items.split(';', Qt::SkipEmptyParts)) {
    // Simplifying drops the blank that follows a ";". Without it " L 0 5 10 8" would split into an
    // empty first field, match no letter and be skipped without a word.
    const QStringList f = item.simplified().split(' ');
    // A field that is missing or is not a number reads as 0, so a row with too few numbers still
    // draws something.
    const auto n = [&f](int i) { return f.value(i).toDouble(); };
    if (f[0] == "L") doc.AddLine({n(1), n(2)}, {n(3), n(4)});
    if (f[0] == "C") doc.AddCircle({n(1), n(2)}, n(3), false);
    if (f[0] == "A") doc.AddArc({n(1), n(2)}, n(3), n(4), n(5));
  }
  // Told once, after the last item, so the viewport hears of the drawing when it is whole.
  w.viewport->SketchTouched();
}

// A point of the drawing: an entity's number and "s" (start), "e" (end) or "c" (centre).
SketchPointMm SketchRunsPoint(const SketchDoc& doc, const QString& at) {
  // The last character picks the place and the rest is the entity's number: "2s" is the start of
  // entity 2. A last letter other than s or e means the centre.
  SketchPointMm p;
  doc.PointOf(at.chopped(1).toInt(), at.endsWith('s')   ? SketchAt::Start
                                     : at.endsWith('e') ? SketchAt::End
                                                        : SketchAt::Centre,
              p);
  return p;
}

// Turns a written pick into a constraint's reference: "1" is entity 1 as a whole, "1e" its end,
// and "origin" the reserved number -1. The text must not be empty, because its last character is
// read.
SketchRef SketchRunsRef(const QString& at) {
  // Tested first, because the letter rule below would read "origin" as the centre of entity 0.
  if (at == "origin") return SketchRef{-1, SketchAt::Whole};
  const QChar last = at.back();
  if (last.isDigit()) return SketchRef{at.toInt(), SketchAt::Whole};
  return SketchRef{at.chopped(1).toInt(), last == 's' ? SketchAt::Start : last == 'e' ? SketchAt::End : SketchAt::Centre};
}

// One act on the sketch: "picks|command|value" through the window's Constrain, or
// "refs|Coincident" added as a snap adds it; the picks and refs are blank-separated.
bool SketchRunsAct(MainWindow& w, const QString& act, QString& why) {
  // Empty parts are kept, so "1||60" gives pick 1, an empty command and the value 60, while
  // "1|Horizontal" has no third part and passes 0 as its value.
  const QStringList parts = act.split('|');
  const QStringList picked = parts[0].split(' ', Qt::SkipEmptyParts);
  // This branch goes round the window's picks and SketchConstrain, so it cannot be refused: it
  // returns true and leaves why alone.
  if (parts.value(1) == "Coincident") {
    SketchConstraint c{"", "Coincident", {}};
    for (const QString& ref : picked) c.refs.push_back(SketchRunsRef(ref));
    w.viewport->SketchNow().AddConstraint(c);
    w.viewport->SketchTouched();
    return true;
  }
  // The picks keep the order they are written in, and they name whole entities by number. Ends
  // such as "1e" would read as 0 here.
  QList<int> picks;
  for (const QString& pick : picked) picks << pick.toInt();
  w.viewport->SetSketchPicks(picks);
  return w.sketch().SketchConstrain(parts.value(1), parts.value(2).toDouble(), why);
}

// A figure of the drawing as solved: "length 1", "dx 1", "dy 1", "radius 1", "heading 1"
// (degrees from the x axis), "angle 1 2" (degrees from line 1 to line 2), "cross 1 2"
// and "dot 1 2" (of the two lines' unit directions), "lengthdiff 1 2", "radiusdiff 1 2",
// "touch 1 2" (line 1 and circle 2), "mirror 1 2" (line 1's ends about line 2),
// "centreon 1 2" (circle 1's centre off line 2), "gap 1e 2s" and "moved 1".
double SketchRunsFigure(const SketchDoc& doc, const SketchDoc& drawn, const QString& figure) {
  const QStringList f = figure.split(' ');
  // These lookups suit whole entities. In "gap 1e 2s" both fields convert to 0, and that branch
  // finds its points through SketchRunsPoint instead of a and b; figures of one entity likewise
  // leave b unused.
  const SketchEntity* a = doc.Find(f.value(1).toInt());
  const SketchEntity* b = doc.Find(f.value(2).toInt());
  const auto du = [](const SketchEntity* e) { return e->to.u - e->from.u; };
  const auto dv = [](const SketchEntity* e) { return e->to.v - e->from.v; };
  const auto length = [&](const SketchEntity* e) { return std::hypot(du(e), dv(e)); };
  const auto heading = [&](const SketchEntity* e) { return std::atan2(dv(e), du(e)) * 180 / M_PI; };
  // The cross product over the line's length gives the distance with a sign for the side. For the
  // point (10, 5) and the line (0, 0) to (20, 0) it is (10 * 0 - 5 * 20) / 20 = -5. A line without
  // length would divide by zero.
  const auto offLine = [&](const SketchPointMm& p, const SketchEntity* line) {
    return ((p.u - line->from.u) * dv(line) - (p.v - line->from.v) * du(line)) / length(line);
  };
  const QString what = f[0];
  if (what == "length") return length(a);
  if (what == "dx") return du(a);
  if (what == "dy") return dv(a);
  if (what == "radius") return a->radius;
  if (what == "heading") return heading(a);
  // Each heading lies between -180 and 180, so the difference can be negative. Adding 360 before
  // the remainder brings it into 0 to 360: headings of 170 and -170 give -340 + 360 = 20.
  if (what == "angle") return std::fmod(heading(b) - heading(a) + 360, 360);
  // Dividing by both lengths leaves the sine of the angle, and the cosine in the next figure, so
  // the caller's tolerance means the same for short and long lines.
  if (what == "cross") return (du(a) * dv(b) - dv(a) * du(b)) / (length(a) * length(b));
  if (what == "dot") return (du(a) * du(b) + dv(a) * dv(b)) / (length(a) * length(b));
  if (what == "lengthdiff") return length(a) - length(b);
  if (what == "radiusdiff") return a->radius - b->radius;
  // A circle keeps its centre in from. The figure is 0 when the centre lies one radius from the
  // line, on either side: 5 - 3 = 2 for the tangent row as drawn.
  if (what == "touch") return std::fabs(offLine(b->from, a)) - b->radius;
  if (what == "centreon") return offLine(a->from, b);
  if (what == "mirror") {
    const SketchPointMm middle{(a->from.u + a->to.u) / 2, (a->from.v + a->to.v) / 2};
    return std::fabs(offLine(middle, b)) + std::fabs((du(a) * du(b) + dv(a) * dv(b)) / length(b));
  }
  if (what == "gap") {
    const SketchPointMm p = SketchRunsPoint(doc, f[1]), q = SketchRunsPoint(doc, f[2]);
    return std::hypot(p.u - q.u, p.v - q.v);
  }
  // Adds up how far both ends went from the drawing taken before the acts, so a line that slid or
  // turned without changing its length still shows as moved.
  if (what == "moved") {
    const SketchEntity* before = drawn.Find(a->id);
    return std::hypot(a->from.u - before->from.u, a->from.v - before->from.v) +
           std::hypot(a->to.u - before->to.u, a->to.v - before->to.v);
  }
  // A misspelt figure gives a value that fails every comparison, so its row fails the tolerance
  // check instead of passing unmeasured.
  return std::nan("");
}

}  // namespace

// Qt Test runs the private slots as tests. A slot whose name ends in _data fills the table for the
// slot of the same name, which then runs once for each row.
class MainWindowSketchRunsTest : public QObject {
  Q_OBJECT

 private slots:
  // Qt Test calls this by name before each test and each data row, so Feedback::For(this) has run
  // before the test makes its window.
  void init() { Feedback::For(this); }

  // A solve writes the scratch file in a private folder of its own, which is gone after
  // the reply, and says what the solver found.
  // The line's constraints, first to last: level, its start on the origin (two
  // freedoms), 10 mm long.
  void SolveSaysTheOutcome_data() {
    // QFETCH finds these columns by name and type, so a column renamed or retyped here must change
    // in the test as well.
    QTest::addColumn<int>("lines");
    QTest::addColumn<int>("constraints");
    QTest::addColumn<bool>("redundant");
    QTest::addColumn<QString>("said");
    QTest::addColumn<int>("dof");
    // A free line has two ends with two coordinates each, which makes 4. Horizontal takes 1 and
    // the tie to the origin 2, leaving 1, and the length takes that last one.
    QTest::newRow("4 left") << 1 << 0 << false << "Under-defined: 4 degrees of freedom" << 4;
    QTest::newRow("1 left") << 1 << 2 << false << "Under-defined: 1 degree of freedom" << 1;
    QTest::newRow("none left") << 1 << 3 << false << "Fully defined" << 0;
    // The same three constraints as the row above, so the drawing is no different. The environment
    // value set by the test makes the outcome redundant, and that has to win over "Fully defined"
    // although no freedom is left.
    QTest::newRow("redundant") << 1 << 3 << true << "Over-defined: remove a conflicting constraint" << 0;
  }
  void SolveSaysTheOutcome() {
    QFETCH(int, lines);
    QFETCH(int, constraints);
    QFETCH(bool, redundant);
    QFETCH(QString, said);
    QFETCH(int, dof);
    // Locals are destroyed in reverse order, so the folder, declared first, outlives the window
    // and whatever it still holds there.
    QTemporaryDir dir;
    const QString log = dir.filePath("verb.log");
    SketchEnv logged("KESK_STANDIN_LOG", log.toUtf8());
    SketchEnv over("KESK_STANDIN_SKETCH_REDUNDANT", redundant ? "1" : "0");
    MainWindow w;
    SketchRunsOpen(w, dir.path(), "Bracket");
    // The line from (0, 0) to (10, 0) already meets all three constraints, so the rows differ in
    // what is counted and not in where the line ends up.
    for (int i = 0; i < lines; ++i) SketchDrawLine(w, 0, i, 10, i);
    SketchConstraint tenLong{"", "Distance", {SketchRef{1, SketchAt::Whole}}};
    // The value counts only together with this flag, so both are set for the length.
    tenLong.hasValue = true;
    tenLong.value = 10;
    const std::vector<SketchConstraint> line{SketchConstraint{"", "Horizontal", {SketchRef{1, SketchAt::Whole}}},
                                             SketchConstraint{"", "Coincident", {SketchRef{1, SketchAt::Start},
                                                                                 SketchRef{-1, SketchAt::Whole}}},
                                             tenLong};
    // Takes the constraints from the front of the list: a row with 2 gets Horizontal and
    // Coincident but no length. The list's order is therefore part of the table's meaning.
    for (int i = 0; i < constraints; ++i) w.viewport->SketchNow().AddConstraint(line[size_t(i)]);
    QString why;
    QVERIFY2(w.sketch().SolveSketch(why), qPrintable(why));
    // SolveSketch returns with the run still out. The wait on the next line turns the event loop,
    // which lets the answer arrive.
    QVERIFY(w.sketch().sketchSolving);
    QTRY_VERIFY_WITH_TIMEOUT(!w.sketch().sketchSolving, 60000);
    QCOMPARE(w.lastMessage, said);
    QCOMPARE(w.viewport->SketchSolutionNow().dof, dof);
    // The constraint was added without a name, and the solve gave it this one in the drawing
    // itself.
    if (constraints > 0) QCOMPARE(QString::fromStdString(w.viewport->SketchNow().constraints[0].name), QStringLiteral("c1"));

    const QList<QJsonObject> runs = SketchLogged(log);
    QCOMPARE(runs.size(), 1);
    // The verb gets a fixed relative file name, so the sketch's own name, Bracket, reaches neither
    // the command line nor the file's name field.
    QCOMPARE(runs[0].value("argv").toArray(), (QJsonArray{"cad", "sketch", "sketch.sketch.json", "--json"}));
    const QString cwd = runs[0].value("cwd").toString();
    // The run's working folder is neither the project folder nor still there once the answer has
    // been taken in.
    QVERIFY(QDir(cwd) != QDir(dir.path()));
    QVERIFY(!QFileInfo::exists(cwd));
    const QJsonObject file = runs[0].value("file").toObject();
    QCOMPARE(file.value("name").toString(), QStringLiteral("sketch"));
    // A solve asks for no pad, so the file it writes carries no solid.
    QVERIFY(!file.contains("solid"));
    QCOMPARE(file.value("entities").toArray().size(), lines);
  }

  // Each constraint and dimension the sketch panel offers moves the drawing until it
  // holds: a 71.32 mm line given a 60 mm dimension is 60 mm long once solved.
  void SolveMovesTheDrawingToItsConstraints_data() {
    // Every row starts with at least one figure off its wanted value, so a solve that moves
    // nothing fails. Entities are numbered from 1 in the order they are drawn.
    QTest::addColumn<QString>("drawn");
    QTest::addColumn<QStringList>("acts");
    QTest::addColumn<QStringList>("figures");
    QTest::addColumn<QList<double>>("wanted");
    // A value without a command leaves the kind of dimension to what is picked: the length for
    // this line, the radius for the circle and arc further down.
    QTest::newRow("a length") << "L 0 0 71.32 0" << QStringList{"1||60"} << QStringList{"length 1"}
                              << QList<double>{60};
    QTest::newRow("horizontal") << "L 0 0 10 3" << QStringList{"1|Horizontal"} << QStringList{"dy 1"}
                                << QList<double>{0};
    QTest::newRow("vertical") << "L 0 0 3 10" << QStringList{"1|Vertical"} << QStringList{"dx 1"}
                              << QList<double>{0};
    QTest::newRow("parallel") << "L 0 0 10 0; L 0 5 10 8" << QStringList{"1 2|Parallel"} << QStringList{"cross 1 2"}
                              << QList<double>{0};
    QTest::newRow("perpendicular") << "L 0 0 10 0; L 0 0 2 10" << QStringList{"1 2|Perpendicular"}
                                   << QStringList{"dot 1 2"} << QList<double>{0};
    QTest::newRow("tangent") << "L 0 0 20 0; C 10 5 3" << QStringList{"1 2|Tangent"} << QStringList{"touch 1 2"}
                             << QList<double>{0};
    QTest::newRow("equal lines") << "L 0 0 10 0; L 0 5 14 5" << QStringList{"1 2|Equal"}
                                 << QStringList{"lengthdiff 1 2"} << QList<double>{0};
    QTest::newRow("equal circles") << "C 0 0 3; C 10 0 5" << QStringList{"1 2|Equal"}
                                   << QStringList{"radiusdiff 1 2"} << QList<double>{0};
    QTest::newRow("symmetric") << "L -4 1 5 2; L 0 -10 0 10" << QStringList{"1 2|Symmetric"}
                               << QStringList{"mirror 1 2"} << QList<double>{0};
    QTest::newRow("point on object") << "C 3 4 1; L 0 0 10 0" << QStringList{"1 2|PointOnObject"}
                                     << QStringList{"centreon 1 2"} << QList<double>{0};
    QTest::newRow("coincident, as a snap ties ends") << "L 0 0 10 0; L 11 1 20 5" << QStringList{"1e 2s|Coincident"}
                                                     << QStringList{"gap 1e 2s"} << QList<double>{0};
    QTest::newRow("fix") << "L 0 0 10 0; L 10 0 12 8" << QStringList{"1|Block", "1e 2s|Coincident", "2|Vertical"}
                         << QStringList{"moved 1", "dx 2", "gap 1e 2s"} << QList<double>{0, 0, 0};
    QTest::newRow("radius") << "C 0 0 4" << QStringList{"1||6"} << QStringList{"radius 1"} << QList<double>{6};
    // The dimension is a diameter of 10 but the entity stores a radius, so 5 is wanted.
    QTest::newRow("diameter") << "C 0 0 4" << QStringList{"1|Diameter|10"} << QStringList{"radius 1"}
                              << QList<double>{5};
    QTest::newRow("arc radius") << "A 0 0 4 0 90" << QStringList{"1||7"} << QStringList{"radius 1"}
                                << QList<double>{7};
    QTest::newRow("horizontal distance") << "L 0 0 7 3" << QStringList{"1|DistanceX|12"} << QStringList{"dx 1"}
                                         << QList<double>{12};
    QTest::newRow("vertical distance") << "L 0 0 7 3" << QStringList{"1|DistanceY|9"} << QStringList{"dy 1"}
                                       << QList<double>{9};
    QTest::newRow("angle between lines") << "L 0 0 10 0; L 0 0 10 10" << QStringList{"1 2|Angle|30"}
                                         << QStringList{"angle 1 2"} << QList<double>{30};
    QTest::newRow("angle of a line") << "L 0 0 10 2" << QStringList{"1|Angle|45"} << QStringList{"heading 1"}
                                     << QList<double>{45};
  }
  void SolveMovesTheDrawingToItsConstraints() {
    QFETCH(QString, drawn);
    QFETCH(QStringList, acts);
    QFETCH(QStringList, figures);
    QFETCH(QList<double>, wanted);
    QTemporaryDir dir;
    MainWindow w;
    SketchRunsOpen(w, dir.path(), "Plate");
    SketchRunsDraw(w, drawn);
    // A copy taken before the acts and the solve, both of which change the viewport's drawing. The
    // "moved" figure is measured against it.
    const SketchDoc before = w.viewport->SketchNow();
    QString why;
    for (const QString& act : acts) QVERIFY2(SketchRunsAct(w, act, why), qPrintable(why));
    QVERIFY2(w.sketch().SolveSketch(why), qPrintable(why));
    QTRY_VERIFY_WITH_TIMEOUT(!w.sketch().sketchSolving, 60000);
    QVERIFY2(w.sketch().sketchSolverNote.isEmpty(), qPrintable(w.sketch().sketchSolverNote));
    QVERIFY(w.viewport->SketchSolutionNow().conflicting.isEmpty());
    // Figures and wanted values pair up by position, so a row needs as many of one as of the
    // other.
    for (qsizetype i = 0; i < figures.size(); ++i) {
      const double figure = SketchRunsFigure(w.viewport->SketchNow(), before, figures[i]);
      QVERIFY2(std::fabs(figure - wanted[i]) < 1e-6,
               qPrintable(QString("%1 is %2, not %3").arg(figures[i]).arg(figure, 0, 'g', 12).arg(wanted[i])));
    }
  }

  // Constraints that cannot all hold leave the drawing as it was and are named as the
  // conflict: a level line cannot be 80 mm across and 60 mm long.
  void ConstraintsThatCannotHoldAreNamed() {
    QTemporaryDir dir;
    MainWindow w;
    SketchRunsOpen(w, dir.path(), "Plate");
    SketchRunsDraw(w, "L 0 0 71.32 0");
    const SketchDoc before = w.viewport->SketchNow();
    QString why;
    // The order of the acts fixes the names the answer uses: c1 is Horizontal, c2 the 80 mm
    // distance and c3 the 60 mm length.
    for (const QString& act : QStringList{"1|Horizontal", "1|DistanceX|80", "1||60"})
      QVERIFY2(SketchRunsAct(w, act, why), qPrintable(why));
    // This still succeeds, because it reports that the run began. The conflict comes with the
    // answer.
    QVERIFY2(w.sketch().SolveSketch(why), qPrintable(why));
    QTRY_VERIFY_WITH_TIMEOUT(!w.sketch().sketchSolving, 60000);
    QCOMPARE(w.lastMessage, QStringLiteral("Over-defined: remove a conflicting constraint"));
    const SketchSolution solution = w.viewport->SketchSolutionNow();
    QCOMPARE(solution.conflicting, (QStringList{"c2", "c3"}));
    QVERIFY(!solution.fullyConstrained);
    QCOMPARE(solution.said, QStringLiteral("The solver cannot hold c2, c3 together with the other "
                                           "constraints, so the drawing is left as it was"));
    // Entities alone are compared, since the constraints were added after the copy was taken.
    QCOMPARE(w.viewport->SketchNow().entities, before.entities);
  }

  // One solve at a time: a second press is refused, and a solve-soon asked meanwhile
  // leads to one more solve after the answer.
  void OneSolveAtATime() {
    QTemporaryDir dir;
    const QString log = dir.filePath("verb.log");
    SketchEnv logged("KESK_STANDIN_LOG", log.toUtf8());
    MainWindow w;
    // One millisecond, so the solve asked for below follows the first answer at once.
    w.sketch().sketchSolveSoonMs = 1;
    SketchRunsOpen(w, dir.path(), "Bracket");
    w.viewport->SketchNow().AddLine(SketchPointMm{0, 0}, SketchPointMm{5, 0});
    QString why;
    QVERIFY(w.sketch().SolveSketch(why));
    QVERIFY(!w.sketch().SolveSketch(why));
    QCOMPARE(why, QStringLiteral("Solving sketch..."));
    w.sketch().AskSolveSoon();
    // A request made during a run is kept as a flag and not as a running timer, so the second
    // solve starts from the first one's answer and cannot overlap it.
    QVERIFY(w.sketch().sketchSolveAgain);
    QVERIFY(!w.sketch().sketchSolveTimer->isActive());
    // Two logged runs show that the second solve took place, but its answer may still be on the
    // way, so the next line waits for that too.
    QTRY_COMPARE_WITH_TIMEOUT(SketchLogged(log).size(), 2, 60000);
    QTRY_VERIFY_WITH_TIMEOUT(!w.sketch().sketchSolving, 60000);
    // The request was used up by the second solve and does not lead to a third.
    QVERIFY(!w.sketch().sketchSolveAgain);
  }

  // A drawing changed after its last solve, or while a solve ran, is never given that
  // solve's count: the panel says nothing is drawn, or that a solve is coming.
  void TheFreedomLineSpeaksOfTheSketchOnScreen_data() {
    QTest::addColumn<bool>("undone");
    QTest::addColumn<bool>("whileSolving");
    QTest::addColumn<int>("lines");
    QTest::addColumn<QString>("count");
    QTest::addColumn<QString>("says");
    QTest::newRow("undone while solving") << true << true << 0 << "-" << "No geometry";
    QTest::newRow("undone after the solve") << true << false << 0 << "-" << "No geometry";
    QTest::newRow("drawn on while solving") << false << true << 2 << "..." << "Solving...";
    QTest::newRow("drawn on after the solve") << false << false << 2 << "..." << "Solving...";
  }
  void TheFreedomLineSpeaksOfTheSketchOnScreen() {
    QFETCH(bool, undone);
    QFETCH(bool, whileSolving);
    QFETCH(int, lines);
    QFETCH(QString, count);
    QFETCH(QString, says);
    QTemporaryDir dir;
    MainWindow w;
    // The solve the change asks for stays asked while the panel is read.
    w.sketch().sketchSolveSoonMs = 600000;
    SketchRunsOpen(w, dir.path(), "Bracket");
    SketchDrawLine(w, 0, 0, 40, 0);
    QString why;
    QVERIFY2(w.sketch().SolveSketch(why), qPrintable(why));
    // Rows marked whileSolving skip this wait, so their change is made while the solve of the
    // one-line drawing is still out.
    if (!whileSolving) QTRY_VERIFY_WITH_TIMEOUT(!w.sketch().sketchSolving, 60000);
    if (undone)
      QVERIFY2(w.steps().UndoOne(why), qPrintable(why));
    else
      SketchDrawLine(w, 0, 10, 40, 10);
    // Waits in every row, so the answer to the old drawing has come in before the panel is read.
    // An answer that overwrote the panel would show up here.
    QTRY_VERIFY_WITH_TIMEOUT(!w.sketch().sketchSolving, 60000);
    QCOMPARE(w.viewport->SketchNow().entities.size(), size_t(lines));
    SketchPanel* panel = w.sketch().sketchPanel.Made();
    QVERIFY(panel);
    QCOMPARE(panel->findChild<QLabel*>("SketchDof")->text(), count);
    QCOMPARE(panel->findChild<QLabel*>("SketchDofSays")->text(), says);
  }

  // An act done after a solve is undone to the solved drawing: the constraints keep the
  // names the solver gave them and the pieces stay where it put them.
  void UndoGivesBackTheSolvedDrawing() {
    QTemporaryDir dir;
    MainWindow w;
    // Ten minutes is longer than the test waits, so a solve asked for by the later line cannot run
    // and change the drawing the undo is checked against.
    w.sketch().sketchSolveSoonMs = 600000;
    SketchRunsOpen(w, dir.path(), "Bracket");
    // The line rises 5 mm, so levelling it moves it. A line drawn level would not tell the solved
    // drawing from the drawn one.
    SketchDrawLine(w, 0, 0, 40, 5);
    w.viewport->SketchNow().AddConstraint(SketchConstraint{"", "Horizontal", {SketchRef{1, SketchAt::Whole}}});
    w.viewport->SketchTouched();
    QString why;
    QVERIFY2(w.sketch().SolveSketch(why), qPrintable(why));
    QTRY_VERIFY_WITH_TIMEOUT(!w.sketch().sketchSolving, 60000);
    // A copy, so it keeps the solver's names and positions while the viewport's drawing goes on
    // changing.
    const SketchDoc solved = w.viewport->SketchNow();
    QCOMPARE(QString::fromStdString(solved.constraints.at(0).name), QString("c1"));
    QCOMPARE(solved.entities.at(0).from.v, solved.entities.at(0).to.v);

    SketchDrawLine(w, 0, 10, 40, 10);
    // The line the undo takes away is picked, with the one it leaves.
    w.viewport->SetSketchPicks({1, 2});
    QVERIFY2(w.steps().UndoOne(why), qPrintable(why));
    QCOMPARE(w.viewport->SketchNow().entities, solved.entities);
    QCOMPARE(w.viewport->SketchNow().constraints, solved.constraints);
    QCOMPARE(w.viewport->SketchPicksNow(), QList<int>{1});
  }

  // A sketch on a face is solved through its session: without one nothing runs.
  void FaceSketchStartsNoVerb() {
    QTemporaryDir dir;
    const QString log = dir.filePath("verb.log");
    SketchEnv logged("KESK_STANDIN_LOG", log.toUtf8());
    MainWindow w;
    SketchRunsOpen(w, dir.path(), "Bracket");
    // Called on the viewport directly, which puts the sketch on a face without opening a session
    // for it.
    w.viewport->StartSketchOnFace(SketchFrame{}, "face:Plane:200:0,0,5:0,0,1:-:6", "Sketch1");
    w.viewport->SketchNow().AddLine(SketchPointMm{0, 0}, SketchPointMm{5, 0});
    QString why;
    QVERIFY(!w.sketch().SolveSketch(why));
    QCOMPARE(why, QStringLiteral("no sketch session is open in this window, so there is nothing to draw through"));
    QVERIFY(!w.sketch().sketchSolving);
    // The log file was not even created, so the refusal came before any run.
    QVERIFY(!QFileInfo::exists(log));
  }

  // A save writes the sketch file into the project, runs the verb there without
  // touching the engine's project root, records the item and opens the pad.
  void SaveWritesRecordsAndPads_data() {
    // The pad row follows the path through to the part, while the other stays in the sketch and
    // shows what the checks said.
    QTest::addColumn<bool>("pad");
    QTest::addColumn<QString>("mismatch");
    QTest::newRow("pad of 25 mm") << true << QString();
    QTest::newRow("no pad, a mismatch") << false << "the outline is open at (10, 10)";
  }
  void SaveWritesRecordsAndPads() {
    QFETCH(bool, pad);
    QFETCH(QString, mismatch);
    QTemporaryDir dir;
    SketchEnv checks("KESK_STANDIN_SKETCH_MISMATCHES", mismatch.toUtf8());
    MainWindow w;
    const QString rootBefore = Engine::ProjectRoot();
    SketchRunsOpen(w, dir.path(), "Bracket");
    // A closed square of 10 by 10 mm. With the 25 mm depth set below, the padded volume must be 10
    // * 10 * 25 = 2500.
    SketchDrawLine(w, 0, 0, 10, 0);
    SketchDrawLine(w, 10, 0, 10, 10);
    SketchDrawLine(w, 10, 10, 0, 10);
    SketchDrawLine(w, 0, 10, 0, 0);
    w.sketch().sketchPanel->SetPadForSave(pad);
    // Set in both rows, so the row without a pad also shows that a depth alone does not put a
    // solid into the file.
    w.sketch().sketchPanel->SetFeatureDepthMm(25);
    QString why;
    // The spy is made before the save, so a signal sent at any moment after the call is caught.
    QSignalSpy loaded(&w, &MainWindow::ProjectLoaded);
    QVERIFY2(w.sketch().SaveSketch(why), qPrintable(why));
    QCOMPARE(Engine::ProjectRoot(), rootBefore);
    QCOMPARE(w.lastMessage, QStringLiteral("writing Bracket.sketch.json through the sketch solver"));
    // Read before any waiting: the sketch file must be on disk by the time SaveSketch returns,
    // ahead of the solver's answer.
    const QJsonObject written = QJsonDocument::fromJson(SketchRunsRead(dir.filePath("Bracket.sketch.json"))).object();
    QCOMPARE(written.value("name").toString(), QStringLiteral("Bracket"));
    if (pad)
      QCOMPARE(written.value("solid").toObject(), (QJsonObject{{"kind", "pad"}, {"heightMm", 25}}));
    else
      QVERIFY(!written.contains("solid"));
    QVERIFY(loaded.wait(120000));
    QCOMPARE(Engine::ProjectRoot(), rootBefore);
    QVERIFY(QFileInfo::exists(dir.filePath("Bracket.cadsketch.json")));
    QCOMPARE(w.sketch().sketchFilePath, dir.filePath("Bracket.sketch.json"));
    QCOMPARE(w.sketch().sketchWrotePath, QStringLiteral("Bracket.sketch.json"));
    // Four lines with 4 freedoms each make 16. Corners that merely share coordinates are not tied,
    // so they take none away.
    const QString said = "The solver left 16 degrees of freedom; wrote Bracket.sketch.json";
    if (pad) {
      QCOMPARE(w.sketch().sketchStepPath, QStringLiteral("Bracket.sketch.step"));
      QCOMPARE(w.sketch().sketchVolumeMm3, 2500.0);
      QVERIFY(QFileInfo::exists(dir.filePath("Bracket.sketch.step")));
      // The pad opened the saved sketch on the part session, which closed sketch mode.
      QCOMPARE(w.partInHand.paddedSketch, QStringLiteral("Bracket"));
      QCOMPARE(w.partInHand.padHeightMm, 25.0);
      QVERIFY(!w.sketch().SketchOpen());
    } else {
      QCOMPARE(w.sketch().sketchStepPath, QString());
      // A volume of -1 stands for no solid, which keeps it apart from a measured one.
      QCOMPARE(w.sketch().sketchVolumeMm3, -1.0);
      QCOMPARE(w.lastMessage, said);
      QVERIFY(w.sketch().SketchOpen());
      bool checked = false;
      // Said alone in Messages, the engine's sentence opens with a capital.
      for (const Feedback::Entry& entry : Feedback::For(&w)->entries)
        checked |= entry.text.contains(Sentences::StandingAlone(mismatch));
      QVERIFY(checked);
    }
    bool recorded = false;
    for (const ProjectItem& item : w.project().workingSet.items)
      if (item.name == "Bracket" && item.kind == "sketch") {
        recorded = true;
        // Checks both ways: a padded save must record the solid's path, and one without a pad must
        // not.
        QCOMPARE(item.solid.endsWith("Bracket.sketch.step"), pad);
      }
    QVERIFY(recorded);
  }

  // A sketch begun with no part, as the start page begins one: its Extrude is offered
  // and opens its panel on a new part, with nothing made or written before OK, while
  // Extruded Cut has nothing to cut from.
  void ExtrudeOfASketchWithNoPartOpensThePanel() {
    QTemporaryDir dir;
    MainWindow w;
    SketchRunsOpen(w, dir.path(), "Plate");
    QVERIFY(!w.session);
    // With nothing drawn there is nothing to extrude. The same action is on once the outline below
    // is closed.
    QVERIFY(!w.toolRows().extrudeAction->isEnabled());
    SketchDrawLine(w, 0, 0, 30, 0);
    SketchDrawLine(w, 30, 0, 30, 20);
    SketchDrawLine(w, 30, 20, 0, 20);
    SketchDrawLine(w, 0, 20, 0, 0);
    QVERIFY(w.toolRows().extrudeAction->isEnabled());
    QVERIFY(!w.toolRows().extrudeCutAction->isEnabled());
    QCOMPARE(w.sketch().WhyNoExtrudeFromSketch(true),
             QString("No part is open. Start one with File > New Part (Ctrl+N), then Create Sketch."));
    w.toolRows().extrudeAction->trigger();
    QVERIFY(w.tasks().taskPanel && !w.tasks().taskPanel->isHidden());
    QCOMPARE(w.tasks().taskPanel->windowTitle(), QString("Extrude"));
    QVERIFY(!w.sketch().SketchOpen());
    QVERIFY(w.session && w.session->alive);
    // The panel is open but OK has not been pressed, so no sketch counts as padded and the folder
    // holds no file for it.
    QCOMPARE(w.partInHand.paddedSketch, QString());
    QCOMPARE(QDir(dir.path()).entryList({"Plate*"}, QDir::Files), QStringList());
  }

  // After a save, Finish leaves without asking; after one more edit it asks again.
  void FinishAfterASaveAndAnEdit() {
    QTemporaryDir dir;
    MainWindow w;
    SketchRunsOpen(w, dir.path(), "Bracket");
    // Saving with a pad would close sketch mode, and this test needs the sketch to stay open for
    // the next edit.
    w.sketch().sketchPanel->SetPadForSave(false);
    SketchDrawLine(w, 0, 0, 10, 0);
    QString why;
    QSignalSpy loaded(&w, &MainWindow::ProjectLoaded);
    QVERIFY(w.sketch().SaveSketch(why));
    QVERIFY(loaded.wait(120000));
    SketchDrawLine(w, 10, 0, 10, 10);
    SketchBoxSeen seen;
    // Set up ahead of FinishSketch, because seen is read as soon as that call returns.
    AnswerSketchBox("sketch.finish.cancel", &seen);
    w.sketch().FinishSketch();
    QVERIFY(seen.seen);
    QVERIFY(w.sketch().SketchOpen());
    // Taking the new line out again brings the drawing back to what was saved, and Finish then
    // closes it. What counts is how the drawing compares with the saved one, not that an edit took
    // place.
    w.viewport->SketchNow().entities.pop_back();
    w.sketch().FinishSketch();
    QVERIFY(!w.sketch().SketchOpen());
  }

  // Names are checked by the save itself: they become file names and an operand.
  void SaveRefusesNamesThatCannotBeFiles_data() {
    // Each name breaks one rule: the first two do not start with a letter, and the third is one
    // letter over the limit of sixty four.
    QTest::addColumn<QString>("name");
    QTest::newRow("up a folder") << "../x";
    QTest::newRow("an option") << "-x";
    QTest::newRow("65 letters") << QString(65, QLatin1Char('a'));
  }
  void SaveRefusesNamesThatCannotBeFiles() {
    QFETCH(QString, name);
    QTemporaryDir dir;
    MainWindow w;
    SketchRunsOpen(w, dir.path(), name);
    SketchDrawLine(w, 0, 0, 10, 0);
    QString why;
    QVERIFY(!w.sketch().SaveSketch(why));
    QCOMPARE(why, QStringLiteral("the engine takes a name that starts with a letter and holds letters, digits, "
                                 "dashes and underscores, up to sixty four; %1 is not one")
                      .arg(name));
    // Lists files and folders alike, so a refused name must leave nothing behind, not even an
    // empty folder.
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    QVERIFY(!w.sketch().sketchSolving);
  }

  // What lies at the file's path is left whole when it cannot be written.
  void SaveRefusesWhatCannotBeWritten() {
    QTemporaryDir dir;
    MainWindow w;
    SketchRunsOpen(w, dir.path(), "Bracket");
    SketchDrawLine(w, 0, 0, 10, 0);
    // A folder in the file's place makes opening it for writing fail.
    QVERIFY(QDir(dir.path()).mkdir("Bracket.sketch.json"));
    QString why;
    QVERIFY(!w.sketch().SaveSketch(why));
    // Only the start is compared, since the reason after the colon is the system's own wording.
    QVERIFY2(why.startsWith(dir.filePath("Bracket.sketch.json") + " would not open for writing: "), qPrintable(why));
    QVERIFY(QFileInfo(dir.filePath("Bracket.sketch.json")).isDir());
    QVERIFY(!w.sketch().sketchSolving);

    w.sketch().sketchPanel->SetName("Full");
    // On Linux, writes to /dev/full fail for lack of space. The save is refused earlier than that,
    // because the link leads out of the project folder.
    QVERIFY(QFile::link("/dev/full", dir.filePath("Full.sketch.json")));
    QVERIFY(!w.sketch().SaveSketch(why));
    QCOMPARE(why, dir.filePath("Full.sketch.json") + " would not open for writing: it leads outside the project folder");
    // The link still points where it did, so the save did not replace it with a file of its own.
    QCOMPARE(QFileInfo(dir.filePath("Full.sketch.json")).symLinkTarget(), QStringLiteral("/dev/full"));
    QVERIFY(!QFileInfo::exists(dir.filePath("Full.cadsketch.json")));
  }

  // A save waits for the sketch's run that is out.
  void SaveWaitsForARunningSolve() {
    QTemporaryDir dir;
    MainWindow w;
    SketchRunsOpen(w, dir.path(), "Bracket");
    SketchDrawLine(w, 0, 0, 10, 0);
    QString why;
    QVERIFY(w.sketch().SolveSketch(why));
    QVERIFY(!w.sketch().SaveSketch(why));
    QCOMPARE(why, QStringLiteral("the kernel is busy with this sketch now"));
    // The refusal comes before the sketch file is written, so the running solve and the folder are
    // both undisturbed.
    QVERIFY(!QFileInfo::exists(dir.filePath("Bracket.sketch.json")));
    // Lets the run finish before the window and the folder are destroyed.
    QTRY_VERIFY_WITH_TIMEOUT(!w.sketch().sketchSolving, 60000);
  }

  // Writes a sketch file by hand, opens it and checks the message, the drawing, the panel and the
  // saved state. A second file, which is not a sketch, must be refused with a reason.
  void OpenSketchFileSaysWhatItHolds() {
    QTemporaryDir dir;
    const QString path = dir.filePath("Bracket.sketch.json");
    SketchDoc doc;
    doc.AddLine(SketchPointMm{0, 0}, SketchPointMm{10, 0});
    // The same constraint three times over: opening counts what the file holds and neither solves
    // it nor drops repeats.
    for (int i = 0; i < 3; ++i) doc.AddConstraint(SketchConstraint{"", "Horizontal", {SketchRef{1, SketchAt::Whole}}});
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QJsonDocument(SketchToJson(doc, "Bracket", SketchSolid{true, 40})).toJson());
    file.close();
    MainWindow w;
    w.sketch().sketchPanel->SetPadForSave(false);
    QString why;
    QVERIFY2(w.sketch().OpenSketchFile(path, why), qPrintable(why));
    QCOMPARE(w.lastMessage, QStringLiteral("Opened Bracket: 1 piece of geometry and 3 constraints"));
    QVERIFY(w.sketch().SketchOpen());
    QCOMPARE(w.viewport->SketchNow().entities, doc.entities);
    QCOMPARE(w.sketch().sketchPanel->WantedName(), QStringLiteral("Bracket"));
    // The file was written with a 40 mm solid, yet the panel's pad choice stays off as set above.
    // Opening a file does not switch it on.
    QVERIFY(!w.sketch().sketchPanel->PadWanted());
    QVERIFY(!w.sketch().SketchUnsaved());
    // Closing what was opened asks nothing: the file holds it.
    w.sketch().FinishSketch();
    QVERIFY(!w.sketch().SketchOpen());

    const QString array = dir.filePath("List.sketch.json");
    QFile list(array);
    QVERIFY(list.open(QIODevice::WriteOnly));
    // This is well-formed JSON with an array at the top instead of an object. The parser finds no
    // error, so the refusal rests on the shape and carries the parser's "no error occurred" text.
    list.write("[1, 2]");
    list.close();
    QVERIFY(!w.sketch().OpenSketchFile(array, why));
    QCOMPARE(why, QStringLiteral("List.sketch.json did not read as a sketch: no error occurred"));
  }
};

// The class has Q_OBJECT and is defined in a .cpp file, so moc's output for it has to be included
// after the class, as the last line does.
KESK_TEST(MainWindowSketchRunsTest)
#include "MainWindowSketchRunsTest.moc"
