/*
 * Checks the settings table that a SettingsTree window carries in its sections field, without
 * opening a page or running a command. Each test builds a fresh window with no parent and reads
 * the sections and their rows straight from it. One test pins the totals, one walks the whole
 * table for rules that hold between fields, and the data-driven ones compare chosen rows and
 * sections field by field. Totals and samples work together: a row added to the table changes the
 * counts even when no sample names it, so the expectations have to move with the table.
 */
#include "KeskTest.h"
#include "SettingsTreeTestKit.h"

#include "settings/SettingsTree.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

namespace {

using TableRow = SettingsTree::Row;
using TableSection = SettingsTree::Section;
using TableKind = SettingsTree::RowKind;
using TableOrigin = SettingsTree::RowOrigin;

// Counts of the rows by a property, keyed by the property's number.
template <typename Of>
QHash<int, int> TableCountBy(const SettingsTree& window, Of of) {
  // The index operator puts in a zero for a number met the first time, so counting needs no setup.
  // A number that no row has gets no entry at all, which is why the expected hashes list no zeros,
  // and why a new enum value fails the comparison as soon as one row uses it.
  QHash<int, int> counts;
  for (const TableSection& section : window.sections)
    for (const TableRow& row : section.rows) ++counts[of(row)];
  return counts;
}

}  // namespace

// Qt Test runs the private slots one after another. A slot ending in _data is called first to fill
// the data rows for the slot of the same name without that ending. The slots share no member, so
// none depends on what an earlier one did.
class SettingsTreeTableTest : public QObject {
  Q_OBJECT

 private slots:
  void theTableHoldsItsSectionsAndRowsByKindAndOrigin() {
    const SettingsTree window(nullptr);
    QCOMPARE(window.sections.size(), 35);

    // A row with a note is counted as noted and left at the continue, so flagged and positional
    // speak of rows without a note alone. The figures close: 161 rows less 66 noted leaves 95, and
    // 94 with a flag plus 1 positional is 95 again. So a row without a note has one way to reach
    // its command, by flag or by position.
    int rows = 0, noted = 0, flagged = 0, positional = 0, notedVerbOnly = 0;
    QStringList rowless;
    for (const TableSection& section : window.sections) {
      if (section.rows.isEmpty()) rowless << section.id;
      for (const TableRow& row : section.rows) {
        ++rows;
        if (!row.note.isEmpty()) {
          ++noted;
          // A row of a verb's own command line may not carry a note. The settable figure of the
          // About page rests on this: 95 rows without a note, less all 43 of these, gives its 52.
          if (row.origin == TableOrigin::VerbOnlyFlag) ++notedVerbOnly;
          continue;
        }
        if (!row.flag.isEmpty()) ++flagged;
        if (row.positional) ++positional;
      }
    }
    QCOMPARE(rows, 161);
    QCOMPARE(noted, 66);
    QCOMPARE(rows - noted, 95);
    QCOMPARE(flagged, 94);
    QCOMPARE(positional, 1);
    QCOMPARE(notedVerbOnly, 0);
    // These pages show something other than table rows, such as the models page. The names come in
    // table order, so moving a section can change this list too.
    QCOMPARE(rowless, QStringList({"viewport.navigation", "models", "render.server", "about"}));

    // The hash is keyed by the enum's number, so reordering RowKind breaks this expectation even
    // when no row has changed. The five counts add up to the 161 rows, as do the four counts by
    // origin.
    const QHash<int, int> kinds =
        TableCountBy(window, [](const TableRow& row) { return static_cast<int>(row.kind); });
    QCOMPARE(kinds, (QHash<int, int>{{0, 90}, {1, 28}, {2, 22}, {3, 16}, {4, 5}}));
    const QHash<int, int> origins =
        TableCountBy(window, [](const TableRow& row) { return static_cast<int>(row.origin); });
    // The About page gives the same figures: 66 + 33 = 99 settings, 43 typed only and 19 fixed.
    QCOMPARE(origins, (QHash<int, int>{{0, 66}, {1, 33}, {2, 43}, {3, 19}}));
  }

  // What the window relies on of every row: its key finds it and its section, a value
  // it may send is one its editor can hold, and a time-out's note names its default.
  void everyRowKeepsTheRulesTheWindowReliesOn() {
    const SettingsTree window(nullptr);
    // Both sets live through the whole walk, so a key is compared with the keys of all earlier
    // sections and not just with those of its own.
    QSet<QString> ids, keys;
    // The pattern is tied to the start of the note but open at its end, because a note may go on
    // after this sentence, as the one of the strength study does. The captured figure is in whole
    // seconds.
    const QRegularExpression timeoutFigure(QStringLiteral("^Fixed: a run that takes longer than (\\d+) s is stopped\\."));
    int timeouts = 0;
    for (const TableSection& section : window.sections) {
      QVERIFY2(!ids.contains(section.id), qPrintable(section.id));
      ids.insert(section.id);
      // Comparing two truths checks both directions: Measure must have a flag for its argument,
      // and no other section may. Measure's command reads "kesk cad measure --of plate.step",
      // where Build's has the file straight after the verb.
      QVERIFY2(section.argumentFlag.isEmpty() == (section.id != QLatin1String("cad.measure")),
               qPrintable(section.id));
      for (const TableRow& row : section.rows) {
        // QVERIFY2 takes a plain char pointer, so the key's bytes are held in a local that
        // outlives the checks. Each failure below then names its row.
        const QByteArray said = row.key.toUtf8();
        // A key is the section's id, a slash and a name that may not be empty: "cad.build/out" has
        // 13 characters, more than 9 + 1. The same key names the stored value and the editor on
        // the page, so a wrong prefix would tie a row to another section.
        QVERIFY2(row.key.startsWith(section.id + '/') && row.key.size() > section.id.size() + 1, said);
        QVERIFY2(!keys.contains(row.key), said);
        keys.insert(row.key);
        QVERIFY2(!row.label.isEmpty(), said);
        // Choices and the Choice kind go together both ways: a Choice without choices fails, and
        // so does a Text row that lists some.
        QVERIFY2(row.choices.isEmpty() == (row.kind != TableKind::Choice), said);
        // This holds for rows with a note as well. A Choice cannot leave its default empty unless
        // the empty text is one of its choices; the mesh algorithm has the entry "not given" for
        // that case.
        if (row.kind == TableKind::Choice) QVERIFY2(row.choices.contains(row.defaultValue), said);
        // A negated flag turns something off, so it fits just a switch that starts on. With a
        // default of "true", unchecking the box is what sends --no-register.
        QVERIFY2(!row.negated || (row.kind == TableKind::Switch && row.defaultValue == "true"), said);
        // A positional value is put on the command line bare, as "other.step" is in "kesk cad
        // compare plate.step other.step", so it has no use for a flag.
        QVERIFY2(!row.positional || row.flag.isEmpty(), said);
        // A constant of an engine cannot be set from the window, so its row owes the reader a
        // note.
        if (row.origin == TableOrigin::EngineConstant) QVERIFY2(!row.note.isEmpty(), said);

        if (row.maximum > row.minimum) {
          QVERIFY2(row.kind == TableKind::Integer || row.kind == TableKind::Decimal, said);
          bool number = false;
          const double value = row.defaultValue.toDouble(&number);
          QVERIFY2(number && value >= row.minimum && value <= row.maximum, said);
        } else {
          // Rows without a range must have zero at both ends. This also catches a range written
          // the wrong way round, such as 10 to 5, and one whose ends are the same figure other
          // than zero.
          QVERIFY2(row.minimum == 0 && row.maximum == 0, said);
        }
        // Rows with a note are let off, because their default may be words: a Switch may say
        // "false, unless a plastic study asks for it". An empty default means none is given and is
        // let off too.
        if (row.note.isEmpty() && !row.defaultValue.isEmpty()) {
          bool number = false;
          // The conversions are called for the success flag alone and their results are dropped.
          // toInt accepts no fraction, so an Integer row with the default "2.5" fails.
          if (row.kind == TableKind::Integer) row.defaultValue.toInt(&number);
          if (row.kind == TableKind::Decimal) row.defaultValue.toDouble(&number);
          if (row.kind == TableKind::Switch)
            number = row.defaultValue == "true" || row.defaultValue == "false";
          if (row.kind == TableKind::Integer || row.kind == TableKind::Decimal ||
              row.kind == TableKind::Switch)
            QVERIFY2(number, said);
        }

        // Note and key have to agree in both directions: a key ending in /timeout must open its
        // note with the sentence, and a row with another key may not use it.
        const QRegularExpressionMatch figure = timeoutFigure.match(row.note);
        if (row.key.endsWith(QLatin1String("/timeout"))) {
          ++timeouts;
          QVERIFY2(figure.hasMatch(), said);
          // The note counts seconds and the default milliseconds: 120 in the note gives 120 * 1000
          // = 120000, which must equal the default's text. QCOMPARE takes no message, so the key
          // is put on both sides to name the row when they differ.
          QCOMPARE(row.key + ' ' + QString::number(figure.captured(1).toInt() * 1000), row.key + ' ' + row.defaultValue);
        } else {
          QVERIFY2(!figure.hasMatch(), said);
        }
      }
    }
    // Without this count the check above would pass in silence if the keys lost their /timeout
    // ending.
    QCOMPARE(timeouts, 12);
  }

  // The kernel's own limit reads as the kernel's on every page that runs the kernel, not
  // as a limit of the whole run.
  void theKernelsLimitIsNamedAsTheKernels_data() {
    QTest::addColumn<QString>("key");
    // The key serves as the name of the data row too, so a failure tells which page has the wrong
    // label.
    for (const char* key : {"cad.build/timeout", "cad.assemble/timeout", "cad.draw/timeout",
                            "cad.section/timeout", "cad.pattern/timeout", "cad.measuresolids/timeout"})
      QTest::newRow(key) << QString::fromLatin1(key);
  }
  void theKernelsLimitIsNamedAsTheKernels() {
    QFETCH(QString, key);
    const SettingsTree window(nullptr);
    // All matches are gathered rather than the first one, so the comparison with a list of one
    // label fails both for a key that is absent and for one that appears twice.
    QStringList labels;
    for (const TableSection& section : window.sections)
      for (const TableRow& row : section.rows)
        if (row.key == key) labels << row.label;
    QCOMPARE(labels, QStringList{"Kernel timeout, ms"});
  }

  void rowsCarryTheirTexts_data() {
    QTest::addColumn<TableRow>("expected");
    // A field left out of the braces keeps the default that Row gives it, and the test compares it
    // all the same, so leaving a field out is an expectation too. C++ wants the named fields in
    // the order in which Row declares them.
    auto add = [](const TableRow& row) { QTest::newRow(row.key.toUtf8().constData()) << row; };

    add({.key = "cad.build/out",
         .label = "Export directory",
         .kind = TableKind::Text,
         .origin = TableOrigin::SeamOption,
         .flag = "--out"});
    // The time-out has a default and a note but no flag: the figure is shown and never reaches the
    // command line.
    add({.key = "cad.build/timeout",
         .label = "Kernel timeout, ms",
         .kind = TableKind::Integer,
         .origin = TableOrigin::SeamOption,
         .defaultValue = "120000",
         .note = "Fixed: a run that takes longer than 120 s is stopped."});
    // The label says what happens when the box is checked, the flag what to send when it is not.
    // Checked adds nothing to the command, unchecked adds --no-register.
    add({.key = "cad.assemble/register",
         .label = "Record in the project graph",
         .kind = TableKind::Switch,
         .origin = TableOrigin::VerbOnlyFlag,
         .defaultValue = "true",
         .flag = "--no-register",
         .negated = true});
    add({.key = "cad.draw/sheet",
         .label = "Sheet",
         .kind = TableKind::Choice,
         .origin = TableOrigin::SpecField,
         .defaultValue = "A3",
         .choices = {"A4", "A3", "A2", "A1", "A0"},
         .flag = "--sheet"});
    // alwaysSent puts the flag on the line even at its default: with nothing stored, Measure's
    // command still ends in "--what distance". Other rows stay off the line at their default.
    add({.key = "cad.measure/what",
         .label = "Measurement",
         .kind = TableKind::Choice,
         .origin = TableOrigin::VerbOnlyFlag,
         .defaultValue = "distance",
         .choices = {"distance", "angle", "radius", "area", "length"},
         .flag = "--what",
         .alwaysSent = true});
    add({.key = "cad.measure/record",
         .label = "Write the record beside the part",
         .kind = TableKind::Switch,
         .origin = TableOrigin::VerbOnlyFlag,
         .defaultValue = "true",
         .flag = "--no-record",
         .negated = true});
    // This is the table's one positional row. It has no flag, and its value follows the first
    // solid.
    add({.key = "cad.compare/b",
         .label = "Second solid",
         .kind = TableKind::Text,
         .origin = TableOrigin::VerbOnlyFlag,
         .positional = true});
    // The angle is a Text row though it is a figure, so the number and range rules do not touch
    // it.
    add({.key = "cad.pattern/stepdeg",
         .label = "Turn from copy to copy, degrees",
         .kind = TableKind::Text,
         .origin = TableOrigin::SpecField,
         .flag = "--step-deg"});
    add({.key = "cad.measuresolids/whenasked",
         .label = "Measure sources on read",
         .kind = TableKind::Switch,
         .origin = TableOrigin::SeamOption,
         .defaultValue = "false",
         .note = "Whether sources are measured on read is decided when the engine starts, not "
                 "by an option or flag, so it cannot be set from this window."});
    // With no default given, the note's last word, "Required.", tells that the study spec must
    // supply the figure; the page shows "required" as the hint in the empty box.
    add({.key = "cad.stress/mesh",
         .label = "Mesh element size, mm",
         .kind = TableKind::Decimal,
         .origin = TableOrigin::SpecField,
         .note = "Set in the study spec. Required."});
    add({.key = "cad.stress/E",
         .label = "Young's modulus, MPa",
         .kind = TableKind::Decimal,
         .origin = TableOrigin::SpecField,
         .note = "Set in the study spec."});
    // The default stands twice, as a bare figure and with its unit inside the note. Both have to
    // change together, since the page shows the note under the box.
    add({.key = "cad.stress/restraint",
         .label = "Restraint plane tolerance, mm",
         .kind = TableKind::Decimal,
         .origin = TableOrigin::SpecField,
         .defaultValue = "0.01",
         .note = "Set in the study spec. The default is 0.01 mm."});
    add({.key = "cad.stress/gmsh",
         .label = "gmsh executable",
         .kind = TableKind::Text,
         .origin = TableOrigin::SeamOption,
         .note = "Found by the engine. See Engines."});
    // The engine's fixed limit per mesh and per solve, told apart from the study's own.
    add({.key = "cad.stress/timeout",
         .label = "Meshing and solving time limit, ms",
         .kind = TableKind::Integer,
         .origin = TableOrigin::SeamOption,
         .defaultValue = "300000",
         .note = "Fixed: a run that takes longer than 300 s is stopped. The engine gives meshing 300 s and then "
                 "solving 300 s, so one solve ends within 600 s. The Solver time limit on the Simulation page of "
                 "Preferences is this window's own clock on the whole study, and whichever comes first ends it: a "
                 "limit above 600 s is reached only by a convergence series of several meshes."});
    // The lower end is written out although it is zero already. It is the maximum of 1000 that
    // makes this a row with a range.
    add({.key = "cad.stress/minsize",
         .label = "Smallest element size, mm",
         .kind = TableKind::Decimal,
         .origin = TableOrigin::SpecField,
         .defaultValue = "0",
         .minimum = 0,
         .maximum = 1000,
         .flag = "--min-size"});
    // Eleven choices: "not given" and the ten algorithms that eng.gmsh/algo counts as "10 of 12".
    // At "not given" no --algo is sent, so the choice of algorithm is left to gmsh.
    add({.key = "cad.stress/algo",
         .label = "Mesh algorithm",
         .kind = TableKind::Choice,
         .origin = TableOrigin::SpecField,
         .defaultValue = "not given",
         .choices = {"not given", "auto", "meshadapt", "del2d", "front2d", "initial2d", "del3d", "front3d",
                     "mmg3d", "hxt", "initial3d"},
         .flag = "--algo"});
    add({.key = "cad.stress/analysis",
         .label = "Analysis type",
         .kind = TableKind::Text,
         .origin = TableOrigin::EngineConstant,
         .defaultValue = "Static, plus buckling and natural modes where asked",
         .note = "Every study solves the part under its loads as they stand. Buckling modes add the "
                 "loads at which the part buckles, and natural modes its natural frequencies; the "
                 "Simulation panel sets both as counts, and natural modes need the material's "
                 "density. A frequency sweep under a shaking load is added only by a study file. No "
                 "study follows the part through time. The elements are four-node tetrahedra at "
                 "element order 1 and ten-node ones at order 2."});
    // The lower end is 0.001 and not zero, so a simulation of no length cannot be entered within
    // the range.
    add({.key = "phys.simulate/seconds",
         .label = "Length, s",
         .kind = TableKind::Decimal,
         .origin = TableOrigin::SpecField,
         .defaultValue = "1",
         .minimum = 0.001,
         .maximum = 60,
         .flag = "--seconds"});
    add({.key = "phys.simulate/timeout",
         .label = "Time limit, ms",
         .kind = TableKind::Integer,
         .origin = TableOrigin::SeamOption,
         .defaultValue = "120000",
         .note = "Fixed: a run that takes longer than 120 s is stopped. A run is given the rig and "
                 "its folder and nothing else."});
    // Raw strings let the quotation marks of the note stand without backslashes. The two pieces
    // are joined as they are, so the space at the end of the first keeps "on" and "every" apart.
    add({.key = "phys.simulate/friction",
         .label = "Friction",
         .kind = TableKind::Text,
         .origin = TableOrigin::EngineConstant,
         .defaultValue = "1 0.005 0.0001",
         .note = R"(Sliding, torsional and rolling friction are fixed at "1 0.005 0.0001" on )"
                 R"(every part geom and the ground plane. No spec field and no flag reaches them.)"});
    // The upper end is the largest 32-bit signed int. A range is needed for the lower end of 32,
    // and this one leaves the width open upwards.
    add({.key = "phys.film/width",
         .label = "Width, px",
         .kind = TableKind::Integer,
         .origin = TableOrigin::SeamOption,
         .defaultValue = "640",
         .minimum = 32,
         .maximum = 2147483647,
         .flag = "--width"});
    add({.key = "phys.sweep/over",
         .label = "Sweep over",
         .kind = TableKind::Choice,
         .origin = TableOrigin::SpecField,
         .defaultValue = "seed",
         .choices = {"seed", "jitterMs", "slopeDeg"},
         .note = "Set in the sweep spec."});
    // The note opens with "Fixed:" as a time-out's does, but the words after it differ, so the
    // pattern for time-outs does not match it.
    add({.key = "media.video/ffmpeg",
         .label = "ffmpeg executable",
         .kind = TableKind::Text,
         .origin = TableOrigin::SeamOption,
         .note = "Fixed: Kesk sets this itself. Kesk uses the ffmpeg it finds on this machine's "
                 "program path (PATH), and no other."});
    add({.key = "media.speech/swvers",
         .label = "sw_vers executable",
         .kind = TableKind::Text,
         .origin = TableOrigin::SeamOption,
         .note = "Fixed: Kesk sets this itself."});
    add({.key = "media.timelapse/timeout",
         .label = "Video time limit, ms",
         .kind = TableKind::Integer,
         .origin = TableOrigin::SeamOption,
         .defaultValue = "300000",
         .note = "Fixed: a run that takes longer than 300 s is stopped."});
    // Twelve names stand in the note, and leaving out delquad and quadqs gives the ten. The two
    // line feeds split the note into paragraphs and are part of the compared text.
    add({.key = "eng.gmsh/algo",
         .label = "Meshing algorithm",
         .kind = TableKind::Text,
         .origin = TableOrigin::EngineConstant,
         .defaultValue = "10 of 12",
         .note = "gmsh has twelve meshing algorithms: auto, meshadapt, del2d, front2d, delquad, "
                 "quadqs, initial2d, del3d, front3d, mmg3d, hxt and initial3d. The Simulation panel "
                 "offers ten of them. delquad and quadqs are left out: they make quads and "
                 "pyramids beside the tetrahedra, and the solver would be left a mesh with holes."
                 "\n\nWhen no algorithm is chosen, gmsh uses front2d, and the study then records "
                 "no algorithm rather than that one."});
    // A Switch whose default is a sentence. It passes the rules because the row has a note, and
    // the check for "true" or "false" covers rows without one.
    add({.key = "eng.ccx/nlgeom",
         .label = "Geometric nonlinearity",
         .kind = TableKind::Switch,
         .origin = TableOrigin::EngineConstant,
         .defaultValue = "false, unless a plastic study asks for it",
         .note = "A study that stays elastic is solved for small deflections, on the part's "
                 "unloaded shape. A study loaded past yield is solved in steps, and follows the "
                 "part's change of shape when its plastic settings ask for it. The study's record "
                 "says which was done."});
    // The figures hang together: eleven makers are named, and 27 - 11 leaves the 16 of the last
    // paragraph. Adding a maker means changing the default, the list and that remainder.
    add({.key = "eng.freecad/makers",
         .label = "Shape constructors offered",
         .kind = TableKind::Text,
         .origin = TableOrigin::EngineConstant,
         .defaultValue = "11 of 27",
         .note = "FreeCAD offers 27 basic shape makers, and Kesk builds parts with 11 of them: box, circle, "
                 "cone, cylinder, helix, loft, polygon, solid, sphere, torus and wedge. A part can hold 17 "
                 "kinds of feature; revolves, sweeps and coils are made by FreeCAD's own revolve and pipe "
                 "tools instead of these makers.\n\nThe other 16, such as thread, shell from wires, split "
                 "shape and text, are not used by Kesk."});
    // The default "2" is the number of attributes that the note names, angle and autolimits.
    add({.key = "eng.mujoco/compiler",
         .label = "Attributes written on <compiler>",
         .kind = TableKind::Text,
         .origin = TableOrigin::EngineConstant,
         .defaultValue = "2",
         .note = R"(angle="radian" and autolimits="true", both literals.)"});
  }

  // Each field is compared by itself, so a failure names the field as well as the row. The check
  // for null has to come first, as the comparisons read through the pointer.
  void rowsCarryTheirTexts() {
    QFETCH(TableRow, expected);
    const SettingsTree window(nullptr);
    const TableRow* row = SettingsTreeTestKit::RowOf(window, expected.key);
    QVERIFY(row);
    QCOMPARE(row->label, expected.label);
    QCOMPARE(row->kind, expected.kind);
    QCOMPARE(row->origin, expected.origin);
    QCOMPARE(row->defaultValue, expected.defaultValue);
    QCOMPARE(row->choices, expected.choices);
    QCOMPARE(row->minimum, expected.minimum);
    QCOMPARE(row->maximum, expected.maximum);
    QCOMPARE(row->flag, expected.flag);
    QCOMPARE(row->positional, expected.positional);
    QCOMPARE(row->alwaysSent, expected.alwaysSent);
    QCOMPARE(row->negated, expected.negated);
    QCOMPARE(row->note, expected.note);
  }

  void sectionsCarryTheirTexts_data() {
    // The rows of an expected section are left out and never compared; the second column gives
    // just how many there must be.
    QTest::addColumn<TableSection>("expected");
    QTest::addColumn<int>("rows");
    auto add = [](const TableSection& section, int rows) {
      QTest::newRow(section.id.toUtf8().constData()) << section << rows;
    };
    add({.id = "cad.build",
         .group = "Project",
         .area = "Part",
         .title = "Build",
         .blurb = "Builds a part spec into a STEP solid and an STL mesh, and measures it.",
         .verb = {"cad", "build"},
         .tool = "FreeCAD",
         .argument = "Part spec",
         .example = "Content/Assembly/arm.json"},
        4);
    // The one section with an argumentFlag. Its solid goes after --of instead of standing bare
    // behind the verb.
    add({.id = "cad.measure",
         .group = "Project",
         .area = "Part",
         .title = "Measure",
         .blurb = "Measures a distance, angle, radius, area or length between named faces and "
                  "edges.",
         .verb = {"cad", "measure"},
         .tool = "FreeCAD",
         .argument = "Solid",
         .example = "plate.step",
         .argumentFlag = "--of"},
        8);
    add({.id = "cad.stress",
         .group = "Project",
         .area = "Test",
         .title = "Strength",
         .blurb = "Mesh settings for the stress study: element order, size, algorithm and "
                  "elements per curve.",
         .verb = {"cad", "stress"},
         .tool = "gmsh and CalculiX",
         .argument = "Study spec"},
        15);
    // No verb and no argument: the page shows values of a measurement that other commands make,
    // and has nothing to run by itself.
    add({.id = "cad.measuresolids",
         .group = "Project",
         .area = "Part",
         .title = "Kernel Measurement",
         .blurb = "The measurement inside Build, Assemble and Drawing. Read only.",
         .tool = "FreeCAD"},
        3);
    // The verb need not follow the id: cad.materials runs "materials list", and phys.sweep below
    // runs the single word "sweep".
    add({.id = "cad.materials",
         .group = "Project",
         .area = "Part",
         .title = "Material",
         .blurb = "The FreeCAD material library.",
         .verb = {"materials", "list"}},
        1);
    add({.id = "phys.sweep",
         .group = "Project",
         .area = "Test",
         .title = "Sweep",
         .blurb = "Runs a rig across a range of values.",
         .verb = {"sweep"},
         .tool = "MuJoCo",
         .argument = "Sweep spec"},
        5);
    add({.id = "media.transcribe",
         .group = "Project",
         .area = "Show",
         .title = "Transcribe",
         .blurb = "Transcribes a recording. Unsure passages are marked [? ].",
         .verb = {"speech", "transcribe"},
         .tool = "the speech engines macOS has",
         .argument = "Audio file",
         .example = "note.m4a"},
        3);
    add({.id = "rec.line",
         .group = "Project",
         .area = "Record",
         .title = "Line question",
         .blurb = "Answers what happened to one line of one file.",
         .verb = {"ask"},
         .argument = "File and line",
         .example = "src/app/main:37"},
        2);
    add({.id = "eng.ccx",
         .group = "Kesk",
         .area = "Engines",
         .title = "CalculiX",
         .blurb = "Solves stress and heat studies.",
         .tool = "CalculiX"},
        4);
    // A section with no rows, one of the four that the first test lists as rowless.
    add({.id = "about",
         .group = "Kesk",
         .area = "General",
         .title = "About",
         .blurb = "How many settings each command has. Paths show with the macro recorder on "
                  "(Preferences > General)."},
        0);
  }

  void sectionsCarryTheirTexts() {
    QFETCH(TableSection, expected);
    QFETCH(int, rows);
    const SettingsTree window(nullptr);
    const TableSection* section = SettingsTreeTestKit::SectionOf(window, expected.id);
    QVERIFY(section);
    QCOMPARE(section->group, expected.group);
    QCOMPARE(section->area, expected.area);
    QCOMPARE(section->title, expected.title);
    QCOMPARE(section->blurb, expected.blurb);
    QCOMPARE(section->verb, expected.verb);
    QCOMPARE(section->tool, expected.tool);
    QCOMPARE(section->argument, expected.argument);
    QCOMPARE(section->example, expected.example);
    QCOMPARE(section->argumentFlag, expected.argumentFlag);
    QCOMPARE(section->rows.size(), rows);
  }

  // The tree shows groups and areas in the order of their first section, and a group's
  // sections together.
  void sectionsComeInTheTreesOrder() {
    const SettingsTree window(nullptr);
    QStringList ids, groups, areas, runningNothing;
    for (const TableSection& section : window.sections) {
      ids << section.id;
      // Comparing with the last group alone is what proves that a group's sections stand together:
      // a Project section after the Kesk ones would give Project, Kesk, Project. Areas are looked
      // up in the whole list instead, because an area may come back later: cad.materials is in
      // Part though it follows cad.stress in Test.
      if (groups.isEmpty() || groups.last() != section.group) groups << section.group;
      if (!areas.contains(section.area)) areas << section.area;
      if (section.verb.isEmpty()) runningNothing << section.id;
    }
    QCOMPARE(
        ids,
        QStringList(
            {"cad.build",   "cad.assemble",        "cad.draw",         "cad.section",   "cad.faces",
             "cad.measure", "cad.compare",         "cad.bom",          "cad.edit",      "cad.route",
             "cad.pattern", "cad.measuresolids",   "cad.stress",       "cad.materials", "phys.simulate",
             "phys.film",   "phys.stack",          "phys.sweep",       "media.video",   "media.still",
             "media.cut",   "media.speech",        "media.transcribe", "media.speak",   "media.timelapse",
             "rec.line",    "eng.freecad",         "eng.gmsh",         "eng.ccx",       "eng.mujoco",
             "eng.ffmpeg",  "viewport.navigation", "models",           "render.server", "about"}));
    QCOMPARE(groups, QStringList({"Project", "Kesk"}));
    QCOMPARE(areas, QStringList({"Part", "Assembly", "Test", "Show", "Record", "Engines", "Viewport",
                                 "Models", "Render", "General"}));
    // A section without a verb has no command, so its page offers nothing to run. All sections of
    // the Kesk group are among these.
    QCOMPARE(runningNothing, QStringList({"cad.measuresolids", "media.timelapse", "eng.freecad", "eng.gmsh",
                                          "eng.ccx", "eng.mujoco", "eng.ffmpeg", "viewport.navigation",
                                          "models", "render.server", "about"}));
  }

  // Each window holds its own table: one window's copy never reaches another's.
  void eachWindowHoldsItsOwnTable() {
    // The second window is made after the first has been changed, so a table shared between
    // windows would show the new default or 34 sections. The first row, cad.build/out, has an
    // empty default, which is what the last comparison expects.
    SettingsTree first(nullptr);
    first.sections.first().rows.first().defaultValue = QStringLiteral("changed");
    first.sections.removeLast();
    const SettingsTree second(nullptr);
    QCOMPARE(second.sections.size(), 35);
    QCOMPARE(second.sections.first().rows.first().defaultValue, QString());
  }
};

// The class with Q_OBJECT is declared in a .cpp file, so the code that moc makes for it is
// included after the class, where its declaration is known.
KESK_TEST(SettingsTreeTableTest)
#include "SettingsTreeTableTest.moc"
