/*
 * Checks the rows of the first-run page as plain data, without opening a window. The cases build a
 * DoctorReport or a FirstRunPlaces by hand, pass it with a read state and a kept sentence to
 * BuildFirstRunRows, and compare the ids, values, tones and reasons of the FirstRunRow list that
 * comes back. Program rows come first and the sample row last, with the two opening actions
 * between them, and the cases pick rows by that order or through FirstRunRowNamed. The last case
 * covers the sample cards, which SampleCardRows builds from the shared sample list.
 */
#include "KeskTest.h"

#include "help/FirstRunRows.h"
#include "common/Samples.h"

#include <QTest>

namespace {

// Only an installed program gets a path, and its name goes into that path as it stands: gmsh gives
// /opt/gmsh/bin/run. The version and the architectures keep their defaults, so a case that needs
// them sets them on the returned engine.
DoctorEngine FirstRunRowsEngine(const QString& name, bool installed, const QString& carries) {
  DoctorEngine engine;
  engine.name = name;
  engine.hasPath = installed;
  engine.path = installed ? QStringLiteral("/opt/%1/bin/run").arg(name) : QString();
  engine.carries = carries;
  return engine;
}

}  // namespace

// Qt Test runs a slot once for each row that the slot of the same name ending in _data adds, and
// QFETCH reads a column by name and type. A column added as one type and fetched as another fails
// an assertion, so the two must change together.
class FirstRunRowsTest : public QObject {
  Q_OBJECT

 private slots:
  // The programs listed are those the doctor names, each once, in the order first
  // named; until it is read, or when it names none, one row stands for them.
  void theProgramsTheDoctorNames_data() {
    // States travel as plain numbers and are cast back to SheetRows::ReadState in the test. In
    // these tables 0 is still asking, 1 is read, 2 is refused and 3 is unreadable.
    QTest::addColumn<int>("state");
    QTest::addColumn<QList<DoctorEngine>>("engines");
    QTest::addColumn<QStringList>("ids");
    const QStringList actions{"FirstRunOpenProject", "FirstRunOpenPart", "FirstRunSample"};
    QTest::newRow("asking") << 0 << QList<DoctorEngine>{} << QStringList{"FirstRunEngines"} + actions;
    // gmsh is given twice and makes one row, and the space in Open CASCADE becomes an underscore
    // in its id: four entries give three program rows before the three actions.
    QTest::newRow("the programs named")
        << 1
        << QList<DoctorEngine>{FirstRunRowsEngine("Blender", true, "renders"),
                               FirstRunRowsEngine("Open CASCADE", true, "parts"),
                               FirstRunRowsEngine("gmsh", true, "meshing"), FirstRunRowsEngine("gmsh", false, "again")}
        << QStringList{"FirstRunEngine_Blender", "FirstRunEngine_Open_CASCADE", "FirstRunEngine_gmsh"} + actions;
    QTest::newRow("none named") << 1 << QList<DoctorEngine>{} << QStringList{"FirstRunEngines"} + actions;
  }
  void theProgramsTheDoctorNames() {
    QFETCH(int, state);
    QFETCH(QList<DoctorEngine>, engines);
    QFETCH(QStringList, ids);
    DoctorReport report;
    report.engines = engines;
    QStringList built;
    for (const FirstRunRow& row : BuildFirstRunRows(static_cast<SheetRows::ReadState>(state), report, {}, {}))
      built << row.id;
    QCOMPARE(built, ids);
  }

  // The one row that stands for the programs while the doctor has not been read, or
  // when it named none, says why.
  void theProgramsRowWithoutAList_data() {
    QTest::addColumn<int>("state");
    QTest::addColumn<QString>("kept");
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("tone");
    QTest::addColumn<QString>("reason");
    QTest::newRow("asking") << 0 << "" << "-" << int(FirstRunRow::Waiting)
                            << "the child process is still running; nothing under this heading is an answer yet";
    // When a sentence was kept it is shown word for word; without one, as in the next row, the
    // state picks a general sentence.
    QTest::newRow("refused with its sentence")
        << 2 << "kesk was not found" << "-" << int(FirstRunRow::Missing) << "kesk was not found";
    QTest::newRow("unreadable without one")
        << 3 << "" << "-" << int(FirstRunRow::Missing)
        << "the verb answered, and this window could not read what it wrote; nothing under this heading is a "
           "measurement";
    QTest::newRow("read, none named")
        << 1 << "" << "none named" << int(FirstRunRow::Missing)
        << "Doctor answered and named no program that the engine drives, so there is none to list here.";
  }
  void theProgramsRowWithoutAList() {
    QFETCH(int, state);
    QFETCH(QString, kept);
    QFETCH(QString, value);
    QFETCH(int, tone);
    QFETCH(QString, reason);
    const FirstRunRow row = BuildFirstRunRows(static_cast<SheetRows::ReadState>(state), {}, kept, {}).first();
    QCOMPARE(row.name, QStringLiteral("programs"));
    QCOMPARE(row.value, value);
    QCOMPARE(row.tone, tone);
    QCOMPARE(row.reason, reason);
    QVERIFY(!row.acts);
    QVERIFY(!row.enabled);
  }

  void engineRowsFromAReadReport_data() {
    QTest::addColumn<QList<DoctorEngine>>("engines");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("reason");
    // archless leaves hasArchs alone and noneNamed sets it with an empty list. The reason tells
    // the two apart: Built for - when the report said nothing, Built for none named when it gave
    // an empty list.
    DoctorEngine archless = FirstRunRowsEngine("FreeCAD", true, "CAD");
    DoctorEngine noneNamed = archless;
    noneNamed.hasArchs = true;
    DoctorEngine physics = FirstRunRowsEngine("physics Python", true, "rigs");
    physics.hasArchs = true;
    physics.archs = QStringList({"x86_64"});
    // The doubled slash and the step up through .. check that the path is tidied before it is
    // shown, as /opt/py/bin/python.
    physics.path = QStringLiteral("/opt/py//bin/../bin/python");
    QTest::newRow("installed, no archs told")
        << QList<DoctorEngine>{archless} << 0 << "Installed"
        << "FreeCAD carries CAD. Built for -. Installed at /opt/FreeCAD/bin/run. Nothing here answers an engine's "
           "version: Doctor reports where the file is and its architectures. Nothing runs the engine to ask.";
    QTest::newRow("installed, empty archs")
        << QList<DoctorEngine>{noneNamed} << 0 << "Installed"
        << "FreeCAD carries CAD. Built for none named. Installed at /opt/FreeCAD/bin/run. Nothing here answers an "
           "engine's version: Doctor reports where the file is and its architectures. Nothing runs the engine to ask.";
    QTest::newRow("physics installed")
        << QList<DoctorEngine>{physics} << 0 << "Installed"
        << "physics Python carries rigs. Built for x86_64. Installed at /opt/py/bin/python. The physics engine inside "
           "this Python is MuJoCo, which is what Run Rig and a sweep step. Nothing here answers an engine's version: "
           "Doctor reports where the file is and its architectures. Nothing runs the engine to ask.";
    // The sentence about the physics engine stays when the program is missing, while the one about
    // versions goes.
    QTest::newRow("physics not installed")
        << QList<DoctorEngine>{FirstRunRowsEngine("physics Python", false, "rigs")} << 0 << "-"
        << "physics Python is not installed, so rigs cannot run. Install it, or set its path in Edit > "
           "Command Settings. The physics engine inside this Python is MuJoCo, which is what Run Rig and a sweep step.";
    // A path given as empty is a program looked for and not found.
    DoctorEngine lookedFor = FirstRunRowsEngine("gmsh", false, "meshing");
    lookedFor.hasPath = true;
    QTest::newRow("path given empty")
        << QList<DoctorEngine>{lookedFor} << 0 << "-"
        << "gmsh is not installed, so meshing cannot run. Install it, or set its path in Edit > Command Settings.";
    // A version told by the report replaces the sentences that say nothing answers for one.
    DoctorEngine told = FirstRunRowsEngine("gmsh", true, "meshing");
    told.version = QStringLiteral("gmsh 4.8.4");
    QTest::newRow("version told") << QList<DoctorEngine>{told} << 0 << "Installed"
                                  << "gmsh carries meshing. Built for -. Installed at /opt/gmsh/bin/run. This is gmsh "
                                     "4.8.4.";
    // Both value and reason come from the second entry: it is not installed and carries second, so
    // nothing of the first entry's path is left.
    QTest::newRow("the last of two entries wins")
        << QList<DoctorEngine>{FirstRunRowsEngine("gmsh", true, "first"), FirstRunRowsEngine("gmsh", false, "second")}
        << 0 << "-"
        << "gmsh is not installed, so second cannot run. Install it, or set its path in Edit > Command Settings.";
  }
  void engineRowsFromAReadReport() {
    QFETCH(QList<DoctorEngine>, engines);
    QFETCH(int, row);
    QFETCH(QString, value);
    QFETCH(QString, reason);
    DoctorReport report;
    report.engines = engines;
    report.read = true;
    const FirstRunRow built = BuildFirstRunRows(SheetRows::ReadState::Read, report, {}, {})[row];
    QCOMPARE(built.value, value);
    // The tone follows from the value in this table: Installed goes with Ready and the dash with
    // Missing, so no tone column is needed.
    QCOMPARE(built.tone, value == QLatin1String("Installed") ? int(FirstRunRow::Ready) : int(FirstRunRow::Missing));
    QCOMPARE(built.reason, reason);
  }

  void theSampleRow_data() {
    QTest::addColumn<bool>("sampleThere");
    QTest::addColumn<bool>("engineFound");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<QString>("reason");
    QTest::newRow("ready") << true << true << true
                           << "Three parts and two joints. Copied into a folder you choose, then opened.";
    QTest::newRow("no engine") << true << false << false
                               << "The engine was not found beside this window. A copied project could not be read "
                                  "or drawn.";
    QTest::newRow("missing sample is told first")
        << false << true << false
        << "The sample was not shipped beside this window: there is no gantry.keskproj.json at /opt/kesk/Content/"
           "Assembly, so there is nothing to copy.";
  }
  void theSampleRow() {
    QFETCH(bool, sampleThere);
    QFETCH(bool, engineFound);
    QFETCH(bool, enabled);
    QFETCH(QString, reason);
    FirstRunPlaces places;
    places.sampleThere = sampleThere;
    places.engineFound = engineFound;
    // The folder is only text here: sampleThere and engineFound decide the row, and the path shows
    // up in the reason for a missing sample.
    places.sampleDir = QStringLiteral("/opt/kesk/Content/Assembly");
    const QList<FirstRunRow> rows = BuildFirstRunRows(SheetRows::ReadState::Read, {}, {}, places);
    const FirstRunRow sample = rows.last();
    QCOMPARE(sample.value, QStringLiteral("Copy Sample..."));
    QCOMPARE(sample.enabled, enabled);
    QCOMPARE(sample.tone, enabled ? int(FirstRunRow::Ready) : int(FirstRunRow::Missing));
    QCOMPARE(sample.reason, reason);
    // The two opening actions never depend on the places or the report.
    QVERIFY(FirstRunRowNamed(rows, QStringLiteral("FirstRunOpenProject")).enabled);
    QVERIFY(FirstRunRowNamed(rows, QStringLiteral("FirstRunOpenPart")).enabled);
  }

  void aRowIsFoundByItsExactId() {
    const QList<FirstRunRow> rows = BuildFirstRunRows(SheetRows::ReadState::Asking, {}, {}, {});
    const FirstRunRow part = FirstRunRowNamed(rows, QStringLiteral("FirstRunOpenPart"));
    QCOMPARE(part.name, QStringLiteral("open a part"));
    QCOMPARE(part.value, QStringLiteral("Open Part..."));
    QCOMPARE(part.reason, QStringLiteral("Choose one mesh or one solid. An STL is read here; every other format is "
                                         "opened by the engine, which says why when it cannot open the file."));
    // The id differs from the real one in case alone. No match gives back a row with empty texts,
    // no action and tone 0, so a caller can tell by the empty id.
    const FirstRunRow none = FirstRunRowNamed(rows, QStringLiteral("firstrunopenpart"));
    QVERIFY(none.id.isEmpty() && none.name.isEmpty() && !none.acts && none.tone == 0);
  }

  // No sample ships beside the test program: every card is greyed and says which one.
  void cardsOfSamplesNotShipped() {
    const QList<FirstRunRow> cards = SampleCardRows(true, QStringLiteral("/nowhere"));
    // One card for each sample, and the list must not be empty, or cards[0] below would be out of
    // range.
    QCOMPARE(cards.size(), Samples::Shown().size());
    QVERIFY(!cards.isEmpty());
    const Sample first = Samples::Shown().first();
    QCOMPARE(cards[0].id, QStringLiteral("Sample_") + first.id);
    QCOMPARE(cards[0].value, QStringLiteral("Open"));
    QVERIFY(!cards[0].enabled);
    QCOMPARE(cards[0].tone, int(FirstRunRow::Missing));
    QCOMPARE(cards[0].reason, QStringLiteral("%1 sample not found. Reinstall Kesk.").arg(first.title));
  }
};

// The moc output is included after the class because Q_OBJECT stands in a .cpp file; without it
// the class would have no meta-object code to link.
KESK_TEST(FirstRunRowsTest)
#include "FirstRunRowsTest.moc"
