/*
 * Checks the text that turns the engine's command-line wording into the names a window uses.
 * WindowWords rewords a message, WindowWordsInUnits also puts its figures into the chosen unit
 * system, and SaysACommandLine tells whether a text still speaks of commands or options. The table
 * test makes sure that each row's example is changed at all, while the data rows pin the exact
 * wording, including text that must pass through as it is. The units test changes a setting shared
 * by the whole process and has to put it back.
 */
#include "KeskTest.h"
#include "common/EngineWords.h"
#include "common/Figures.h"

#include <QTest>

class WindowWordsTest : public QObject {
  Q_OBJECT

 private slots:
  void tableExamplesAreReworded() {
    const QList<EngineWordsRow>& rows = EngineWordsTable();
    // Adding or removing a table row means changing this number too, and is a reminder to give the
    // new row its wording in rewords_data.
    QCOMPARE(rows.size(), 32);
    // Compares addresses, not contents: each call has to hand back the same list, not one built
    // afresh.
    QCOMPARE(&rows, &EngineWordsTable());
    for (const EngineWordsRow& row : rows) {
      const QString example = QString::fromUtf8(row.example);
      // Shows only that the example changes, not into what. The example itself is the failure
      // message, so the row at fault can be found.
      QVERIFY2(WindowWords(example) != example, row.example);
    }
  }

  void rewords_data() {
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QString>("window");

    // The size letter is small in the command and a capital in the window: pull l becomes Set Up
    // L.
    QTest::newRow("nothing downloaded") << "no model size is downloaded yet; L fits this computer (about 5.2 "
                                           "GB download), and kesk models local "
                                           "pull l downloads it."
                                        << "No model is downloaded yet; L fits this computer (about 5.2 GB "
                                           "download), and Set Up L downloads it.";
    // The download size in brackets may be absent, and words after the command, here in a minute,
    // are kept.
    QTest::newRow("nothing downloaded, capital, no size, tail")
        << "No model size is downloaded yet; M fits this computer, and kesk models local pull m downloads it "
           "in "
           "a minute."
        << "No model is downloaded yet; M fits this computer, and Set Up M downloads it in a minute.";
    QTest::newRow("registered")
        << "qwen3:8b is on this machine and registered with provider \"local\", so kesk "
           "ask uses it now."
        << "qwen3:8b is on this machine and set up as a local model, so Ask uses it now.";
    // Here the words after the command are reworded with it; the bare pull command further down
    // gives just Set Up.
    QTest::newRow("registers")
        << "L is on this computer; kesk models local pull l registers L."
        << "L is on this computer; Set Up L sets it up for Ask, with nothing to download.";
    // Only the system's name changes; not registered stays, since the longer phrase about the
    // provider is not there.
    QTest::newRow("darwin")
        << "L (qwen3:8b) is here and not registered: needs 7.0 GB of memory and 5.23 GB of "
           "disk; the memory figure was not measured on darwin."
        << "L (qwen3:8b) is here and not registered: needs 7.0 GB of memory and 5.23 GB of "
           "disk; the memory figure was not measured on a Mac.";
    QTest::newRow("blender missing") << "Blender not found. Unavailable: kesk render and kesk mesh."
                                     << "Blender not found. Unavailable: Render Picture and Edit Mesh.";
    // The version and the address are carried over from the message; only the advice about the
    // variable is replaced.
    QTest::newRow("install blender")
        << "install Blender 4.2 or later from https://www.blender.org/download/, or point KESK_BLENDER at it"
        << "install Blender 4.2 or later from https://www.blender.org/download/, then press Check Again";
    QTest::newRow("install blender, one")
        << "install Blender 4.5 or later from example.org/b, or point "
           "KESK_BLENDER at one"
        << "install Blender 4.5 or later from example.org/b, then press Check Again";
    QTest::newRow("mesh made") << "mesh done: 125 nodes" << "Mesh made: 125 nodes";
    // The spec's key is the engine's word; the person typed an element size.
    QTest::newRow("a size too fine")
        << "meshSizeMm 7 mm would mesh Part1.step into about 220,000 nodes, more than the 150,000 a mesh may have "
           "here (the setting compute.maxMeshNodes); meshSizeMm 8.1 mm or more fits"
        << "Element size 7 mm would mesh Part1.step into about 220,000 nodes, more than the 150,000 a mesh may have "
           "here (the engine's own limit); an element size of 8.1 mm or more fits";
    QTest::newRow("a size that meshed too fine")
        << "meshSizeMm 2 mm meshed a.step into 160,200 nodes, more than the 150,000 a mesh may have here (the "
           "setting compute.maxMeshNodes); meshSizeMm 2.1 mm or more fits"
        << "Element size 2 mm meshed a.step into 160,200 nodes, more than the 150,000 a mesh may have here (the "
           "engine's own limit); an element size of 2.1 mm or more fits";
    // This key needs words of its own, or the reader would look for the fault in the element size
    // and not in the convergence check.
    QTest::newRow("a convergence size too fine")
        << "convergence.sizesMm 2 mm meshed a.step into 160,200 nodes, more than the 150,000 a mesh may have here "
           "(the setting compute.maxMeshNodes); convergence.sizesMm 2.1 mm or more fits"
        << "The convergence check's size 2 mm meshed a.step into 160,200 nodes, more than the 150,000 a mesh may "
           "have here (the engine's own limit); a size of 2.1 mm or more fits";
    // The second mention turns into it, so the sentence does not name the element size a third
    // time.
    QTest::newRow("no size")
        << "meshSizeMm is 0 mm, and a mesh needs an element size above 0 mm: give meshSizeMm a size, such as 4 mm"
        << "Element size is 0 mm, and a mesh needs an element size above 0 mm: give it a size, such as 4 mm";
    // The longer command has to win over kesk models, which would otherwise leave Models prices
    // --refresh. The same holds for the local, pull and add rows below.
    QTest::newRow("prices") << "kesk models prices --refresh"
                            << "Refresh Prices";
    // The size letter is swallowed with the command, as the l after add is below.
    QTest::newRow("pull") << "kesk models local pull l"
                          << "Set Up";
    QTest::newRow("local") << "kesk models local"
                           << "Local Models";
    QTest::newRow("add") << "kesk models add l"
                         << "Add Model";
    QTest::newRow("models") << "kesk models"
                            << "Models";
    QTest::newRow("route explain") << "kesk route explain"
                                   << "Model Choice";
    // The word ask belongs to the command and goes with it; a model named after it stays, as in
    // Pin gpt. below.
    QTest::newRow("pin") << "kesk route set ask"
                         << "Pin";
    QTest::newRow("unpin") << "kesk route unset ask"
                           << "Unpin";
    QTest::newRow("route") << "kesk route"
                           << "Model Choice";
    QTest::newRow("read source") << "kesk source read"
                                 << "Read Source";
    QTest::newRow("sources") << "kesk source list"
                             << "Sources";
    QTest::newRow("drop source") << "kesk source drop"
                                 << "Remove Source";
    // The option is taken along with the command; left behind, it would still read as a command
    // line.
    QTest::newRow("ask json") << "kesk ask --json"
                              << "Ask";
    QTest::newRow("ask") << "kesk ask"
                         << "Ask";
    QTest::newRow("reviewed") << "kesk review read[]"
                              << "Reviewed source";
    QTest::newRow("review") << "kesk review"
                            << "Review";
    QTest::newRow("budget") << "kesk budget"
                            << "Budget";
    QTest::newRow("spend") << "kesk spend"
                           << "Spending";
    QTest::newRow("estimate") << "kesk estimate"
                              << "Cost Estimate";
    QTest::newRow("edit plan") << "kesk goal edit"
                               << "Edit Plan";
    QTest::newRow("run step") << "kesk goal step"
                              << "Run Step";

    // Each command in a text is replaced, not just the first, and the comma, the full stop and the
    // words between them stay.
    QTest::newRow("several in one sentence") << "run kesk budget, then kesk spend and kesk route set ask gpt."
                                             << "run Budget, then Spending and Pin gpt.";
    QTest::newRow("review read then punctuation") << "kesk review read[]: 3 pages"
                                                  << "Reviewed source: 3 pages";
    // With a letter right after the brackets the longer phrase no longer matches, so the shorter
    // kesk review is reworded and read[]x is left over.
    QTest::newRow("review read then a letter") << "kesk review read[]x"
                                               << "Review read[]x";
    // A hyphen counts as the word going on, just as a letter does; the colon in the row above does
    // not.
    QTest::newRow("review read followed by a word letter") << "kesk review read[]-a"
                                                           << "Review read[]-a";
    // Matching minds the case: Kesk with a capital is not taken for the command.
    QTest::newRow("capital K") << "Kesk models local"
                               << "Kesk models local";
    QTest::newRow("glued to a letter") << "xkesk budget"
                                       << "xkesk budget";
    // A command has to end where its word ends, or this would become Budgets.
    QTest::newRow("command word goes on") << "kesk budgets"
                                          << "kesk budgets";
    QTest::newRow("no engine words") << "The solve finished in 3 s."
                                     << "The solve finished in 3 s.";
    QTest::newRow("empty") << ""
                           << "";
    // Percent marks in a message are plain text here: %1 and %2 must not be filled in or dropped
    // while the command between them is replaced.
    QTest::newRow("percent stays") << "part %1 needs kesk estimate %2"
                                   << "part %1 needs Cost Estimate %2";
    // This row matches only from the start of the text. Neither kesk render nor kesk mesh is
    // reworded by itself, so with Note: in front nothing changes.
    QTest::newRow("anchored row mid text")
        << "Note: Blender not found. Unavailable: kesk render and kesk mesh."
        << "Note: Blender not found. Unavailable: kesk render and kesk mesh.";
    // A line feed at the end does not stop the match, and it is kept.
    QTest::newRow("final line feed") << "Blender not found. Unavailable: kesk render and kesk mesh.\n"
                                     << "Blender not found. Unavailable: Render Picture and Edit Mesh.\n";
  }
  void rewords() {
    QFETCH(QString, engine);
    QFETCH(QString, window);
    QCOMPARE(WindowWords(engine), window);
  }

  // The engine's progress lines as the study panels show them: every figure with a
  // millimetre-based unit in the person's system, nothing else touched.
  void figuresInThePersonsUnits_data() {
    QTest::addColumn<int>("system");
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QString>("window");
    const int inches = int(Figures::System::Inches);
    const int metres = int(Figures::System::Metres);
    const int millimetres = int(Figures::System::Millimetres);
    // 4 / 25.4 is 0.15748, shown to four significant digits as 0.1575.
    QTest::newRow("mesh size in inches") << inches << "Meshing at 4 mm"
                                         << "Meshing at 0.1575 in";
    // 8 / 25.4 is 0.31496, which rounds to 0.3150; the closing zero stays because it is one of the
    // four digits.
    QTest::newRow("mesh size whose rounding keeps a zero") << inches << "Meshing at 8 mm"
                                                           << "Meshing at 0.3150 in";
    // 1.5 / 25.4 is 0.059055. Zeros after the point do not count as digits, so five decimals are
    // shown.
    QTest::newRow("a file name before it") << inches << "Meshing hangbox.step at 1.5 mm"
                                           << "Meshing hangbox.step at 0.05906 in";
    // 645.16 is 25.4 squared, so the area is exactly 1 and gets no zeros after it; 20 °C is 20 * 9
    // / 5 + 32 = 68 °F.
    QTest::newRow("force, temperature and area") << inches << "500 N on 645.16 mm² at 20 °C"
                                                 << "112.4 lbf on 1 in² at 68 °F";
    // The mm in mm/s and the N in Nm are parts of other units and must not be converted alone.
    // With more text after the count, mesh done is not reworded either.
    QTest::newRow("counts and other units stay") << inches << "mesh done: 125 nodes, 300 mm/s, 5 Nm"
                                                 << "mesh done: 125 nodes, 300 mm/s, 5 Nm";
    // The rewording runs here as well as the units, and a count of five digits gets its comma; the
    // four digits in the next row do not.
    QTest::newRow("a large mesh, its count grouped") << millimetres << "mesh done: 12345 nodes"
                                                     << "Mesh made: 12,345 nodes";
    QTest::newRow("a count of four digits as it is") << millimetres << "1234 elements of 4 mm"
                                                     << "1234 elements of 4 mm";
    QTest::newRow("mesh size in metres") << metres << "Solving the mesh at 4 mm"
                                         << "Solving the mesh at 0.004 m";
    QTest::newRow("millimetres as written") << millimetres << "The mesh at 4 mm is solved, 20 °C"
                                            << "The mesh at 4 mm is solved, 20 °C";
  }
  void figuresInThePersonsUnits() {
    QFETCH(int, system);
    QFETCH(QString, engine);
    QFETCH(QString, window);
    // A copy, taken before the shared setting is changed through the reference that Now() returns.
    const Figures::Setting before = Figures::Now();
    Figures::Now().system = static_cast<Figures::System>(system);
    const QString shown = WindowWordsInUnits(engine);
    // Put back before the comparison, because a failing QCOMPARE leaves the function at once and
    // the tests after it would run in this row's units.
    Figures::Now() = before;
    QCOMPARE(shown, window);
  }

  void saysACommandLine_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("says");
    QTest::newRow("command") << "run kesk doctor first" << true;
    QTest::newRow("long option first") << "--json was not given" << true;
    QTest::newRow("long option after space") << "try again with --dry-run" << true;
    // The program's name needs a word after it to count as a command.
    QTest::newRow("word alone") << "kesk" << false;
    QTest::newRow("capital K") << "Kesk doctor" << false;
    QTest::newRow("one hyphen") << "-j was not given" << false;
    // Two hyphens count at the start of the text or after a space, not in the middle of a word.
    QTest::newRow("option glued") << "a--json" << false;
    // Ties the two functions together: the text becomes use Local Models to see them, in which no
    // command may be found.
    QTest::newRow("reworded") << WindowWords("use kesk models local to see them") << false;
  }
  void saysACommandLine() {
    QFETCH(QString, text);
    QFETCH(bool, says);
    QCOMPARE(SaysACommandLine(text), says);
  }
};

KESK_TEST(WindowWordsTest)
#include "WindowWordsTest.moc"
