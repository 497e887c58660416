#include "KeskTest.h"

#include "engine/Engine.h"
#include "help/Kernel.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Folders and files for one case, outside the class's home folder.
struct KernelPlaces {
  QTemporaryDir dir;
  QString folder = dir.filePath(QStringLiteral("a-folder"));
  QString fileA = dir.filePath(QStringLiteral("bin/freecadcmd"));
  QString fileB = dir.filePath(QStringLiteral("opt/FreeCADCmd"));
  QString missing = dir.filePath(QStringLiteral("nowhere/freecadcmd"));
  KernelPlaces() {
    QDir().mkpath(folder);
    for (const QString& file : {fileA, fileB}) {
      QDir().mkpath(QFileInfo(file).absolutePath());
      QFile made(file);
      made.open(QIODevice::WriteOnly);
    }
  }
  // "folder", "a", "b" and "missing" to their paths; anything else as it stands.
  QString At(const QString& word) const {
    if (word == QLatin1String("folder")) return folder;
    if (word == QLatin1String("a")) return fileA;
    if (word == QLatin1String("b")) return fileB;
    if (word == QLatin1String("missing")) return missing;
    return word;
  }
  QString Fill(QString text) const {
    return text.replace(QStringLiteral("@folder"), folder)
        .replace(QStringLiteral("@a"), fileA)
        .replace(QStringLiteral("@missing"), missing);
  }
};

}  // namespace

class KernelTest : public QObject {
  Q_OBJECT

 private slots:
  void cleanup() {
    qunsetenv("KESK_FREECAD");
    Kernel::Internal::SetPlaces({});
    Kernel::Internal::SetProgramFolder(QString());
    Engine::SetProjectRoot(QString());
  }

  // What the engine would decide, read off the variable and the places, and said as the
  // headline and paragraph, with each of the three tails about the kernel that ran.
  void TheNoteSaysWhatDecidesTheKernel_data() {
    QTest::addColumn<QByteArray>("pointed");
    QTest::addColumn<QStringList>("places");
    QTest::addColumn<QString>("tail");
    QTest::addColumn<QString>("headline");
    QTest::addColumn<QString>("say");
    const QString none = QStringLiteral(
        "No CAD kernel is set, and none was found where the engine looks. A CAD command here will say FreeCAD is not "
        "installed and build nothing.");
    const QString notFile = QStringLiteral(
        "KESK_FREECAD is set to %1, and that is not a file on this machine. The engine refuses a kernel path it "
        "cannot find and does not look elsewhere. CAD commands will say so and build nothing.");
    const QString noRun =
        QStringLiteral(" No CAD command has run in this window yet, so no kernel has said what it is.");
    const QString printed = QStringLiteral(" The last one that ran, cad open, wrote no record and said: FreeCAD 1.0.");
    const QString signed_ =
        QStringLiteral(" The last one that ran, cad build, signed its record bracket.cadpart.json with: FreeCAD 1.0.");
    QTest::newRow("unset, no places") << QByteArray() << QStringList{"missing"} << "none"
                                      << "CAD kernel: none found on this machine" << none + noRun;
    QTest::newRow("blanks count as unset") << QByteArray(" \t ") << QStringList{"missing"} << "printed"
                                           << "CAD kernel: none found on this machine" << none + printed;
    QTest::newRow("a folder at a place is no place") << QByteArray() << QStringList{"folder", "missing"} << "record"
                                                     << "CAD kernel: none found on this machine" << none + signed_;
    QTest::newRow("pointed at a folder")
        << QByteArray("@folder") << QStringList{"a"} << "none"
        << "CAD kernel: @folder, from KESK_FREECAD, and there is no file there" << notFile.arg("@folder") + noRun;
    QTest::newRow("pointed at nothing")
        << QByteArray("@missing") << QStringList{"missing"} << "record"
        << "CAD kernel: @missing, from KESK_FREECAD, and there is no file there" << notFile.arg("@missing") + signed_;
    QTest::newRow("pointed at a file, trimmed")
        << QByteArray("  @a \n") << QStringList{"b"} << "printed" << "CAD kernel: @a, from KESK_FREECAD"
        << "KESK_FREECAD is set in this window's environment, so every CAD command uses @a." + printed;
    QTest::newRow("two places here, the first named")
        << QByteArray() << QStringList{"missing", "a", "folder", "b"} << "none"
        << "CAD kernel: @a, found by the engine's own lookup"
        << "Nothing points this window at a CAD kernel, so the engine looks one up itself: freecadcmd on PATH "
           "first, then its own list, of which @a is on this machine." +
               noRun;
  }

  // With no FreeCAD here the parts are still built: once the part build has said what
  // built them, the headline names it instead of saying there is no kernel at all; the
  // words of a verb that builds no part name no kernel of parts.
  void TheHeadlineNamesWhatBuiltTheParts() {
    KernelNote note;
    QCOMPARE(note.Headline(QString()), QStringLiteral("CAD kernel: none found on this machine"));
    note.engineSaid = QStringLiteral("FreeCAD 1.0.2");
    note.byVerb = QStringLiteral("cad build");
    QCOMPARE(note.Headline(QString()), QStringLiteral("CAD kernel: FreeCAD 1.0.2, as the engine named it"));
    // A build record names the kernel of the part it was written for; the headline says which.
    note.fromRecord = QStringLiteral("/work/proj/Part1.cadbuild.json");
    QCOMPARE(note.Headline(QString()),
             QStringLiteral("CAD kernel: FreeCAD 1.0.2, as the build record Part1.cadbuild.json names it"));
    note.fromRecord.clear();
    note.byVerb = QStringLiteral("the part open on the kernel");
    QCOMPARE(note.Headline(QString()),
             QStringLiteral("CAD kernel: FreeCAD 1.0.2, as the engine named it when it opened the part"));
    // An engine that signs the part with its own name is not called its own kernel: it
    // builds on a kernel of its own.
    note.engineSaid = QStringLiteral("Kesk engine 0.1.0");
    QCOMPARE(note.Headline(QString()),
             QStringLiteral("CAD kernel: the engine's own, as the engine said when it opened the part"));
    note.fromRecord = QStringLiteral("/work/proj/Part1.cadbuild.json");
    note.byVerb = QStringLiteral("cad build");
    QCOMPARE(note.Headline(QString()),
             QStringLiteral("CAD kernel: the engine's own, as the build record Part1.cadbuild.json says"));
    note.fromRecord.clear();
    QCOMPARE(note.Headline(QString()), QStringLiteral("CAD kernel: the engine's own, as the engine said"));
    note.engineSaid = QStringLiteral("Kesk engine");
    note.byVerb = QStringLiteral("cad mill");
    QCOMPARE(note.Headline(QString()), QStringLiteral("CAD kernel: none found on this machine"));
    note.placesHere = QStringList{QStringLiteral("/usr/bin/freecadcmd")};
    QCOMPARE(note.Headline(QStringLiteral("/usr/bin/freecadcmd")),
             QStringLiteral("CAD kernel: /usr/bin/freecadcmd, found by the engine's own lookup"));
  }

  void TheNoteSaysWhatDecidesTheKernel() {
    QFETCH(QByteArray, pointed);
    QFETCH(QStringList, places);
    QFETCH(QString, tail);
    QFETCH(QString, headline);
    QFETCH(QString, say);
    KernelPlaces at;
    if (!pointed.isEmpty()) qputenv("KESK_FREECAD", at.Fill(QString::fromUtf8(pointed)).toUtf8());
    QStringList placed;
    for (const QString& word : places) placed << at.At(word);
    Kernel::Internal::SetPlaces(placed);

    KernelNote note = Kernel::Now();
    QCOMPARE(note.places, placed);
    QStringList here;
    for (const QString& place : note.places)
      if (place == at.fileA || place == at.fileB) here << place;
    QCOMPARE(note.placesHere, here);
    // The name the Engines window gives the headline: the pointed path, else the first place.
    const QString name = note.pointed ? note.pointedAt : note.placesHere.value(0);
    QCOMPARE(note.Headline(name), at.Fill(headline));
    // The tail reads the three texts the note copied; a note is filled here to say each.
    if (tail == QLatin1String("printed")) {
      note.engineSaid = QStringLiteral("FreeCAD 1.0");
      note.fromRecord.clear();
      note.byVerb = QStringLiteral("cad open");
    } else if (tail == QLatin1String("record")) {
      note.engineSaid = QStringLiteral("FreeCAD 1.0");
      note.fromRecord = QStringLiteral("/work/parts/bracket.cadpart.json");
      note.byVerb = QStringLiteral("cad build");
    } else {
      note.engineSaid.clear();
    }
    QCOMPARE(note.Say(), at.Fill(say));
  }

  // The note copies what the engine last said when it is made, and keeps its copy.
  void TheNoteCopiesTheLastAnswerOnce() {
    Kernel::NoteAnswer(QStringLiteral("  FreeCAD 0.21 \n"), QStringLiteral("/p/a.cadpart.json"), QString());
    const KernelNote before = Kernel::Now();
    QCOMPARE(before.engineSaid, QStringLiteral("FreeCAD 0.21"));
    QCOMPARE(before.fromRecord, QStringLiteral("/p/a.cadpart.json"));
    QCOMPARE(before.byVerb, QStringLiteral("a CAD command"));
    // A blank answer leaves the words, the record and the verb as they were.
    Kernel::NoteAnswer(QStringLiteral(" \n "), QStringLiteral("/p/b.cadpart.json"), QStringLiteral("cad build"));
    QCOMPARE(Kernel::Now().engineSaid, QStringLiteral("FreeCAD 0.21"));
    QCOMPARE(Kernel::Now().fromRecord, QStringLiteral("/p/a.cadpart.json"));
    QCOMPARE(Kernel::Now().byVerb, QStringLiteral("a CAD command"));
    Kernel::NoteAnswer(QStringLiteral("FreeCAD 1.0"), QString(), QStringLiteral("the part open on the kernel"));
    const KernelNote after = Kernel::Now();
    QCOMPARE(after.fromRecord, QString());
    QCOMPARE(after.byVerb, QStringLiteral("the part open on the kernel"));
    QCOMPARE(before.engineSaid, QStringLiteral("FreeCAD 0.21"));
    // A tool path made after the parts were built leaves the builder's words; the next
    // build's take their place.
    Kernel::NoteAnswer(QStringLiteral("Kesk engine"), QStringLiteral("/p/a.cadcam.json"), QStringLiteral("cad mill"));
    QCOMPARE(Kernel::Now().engineSaid, QStringLiteral("FreeCAD 1.0"));
    QCOMPARE(Kernel::Now().byVerb, QStringLiteral("the part open on the kernel"));
    Kernel::NoteAnswer(QStringLiteral("FreeCAD 1.1"), QStringLiteral("/p/c.cadpart.json"), QStringLiteral("cad build"));
    QCOMPARE(Kernel::Now().engineSaid, QStringLiteral("FreeCAD 1.1"));
    QCOMPARE(Kernel::Now().fromRecord, QStringLiteral("/p/c.cadpart.json"));
    // Only this platform's places are known.
    for (const QString& place : Kernel::kKnownPlaces)
      QVERIFY2(!place.startsWith(QLatin1String("/Applications/")) && !place.startsWith(QLatin1String("/opt/homebrew/")),
               qPrintable(place));
  }

  void TheDrawingTextsAreAlwaysWritten() {
    Kernel::NoteDrawing(QStringLiteral(" OpenGL asked for 3.3 core, granted 4.5 core\n"), QStringLiteral(" no draw "));
    QCOMPARE(Kernel::LastDrawing().said, QStringLiteral("OpenGL asked for 3.3 core, granted 4.5 core"));
    QCOMPARE(Kernel::LastDrawing().refusal, QStringLiteral("no draw"));
    Kernel::NoteDrawing(QString(), QString());
    QCOMPARE(Kernel::LastDrawing().said, QString());
    QCOMPARE(Kernel::LastDrawing().refusal, QString());
  }

  // Paths and texts as they may be shared. In the cases "@t" is a folder outside the
  // home folder, "@h" the home folder; the program folder and project root are below them.
  void EvidenceHidesTheHomeAndSourceTree_data() {
    QTest::addColumn<QString>("tree");     // the folder given "packages/cli"; empty for none
    QTest::addColumn<QString>("program");  // the folder the source tree is looked for from
    QTest::addColumn<QString>("root");     // the project root
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("shownPath");
    QTest::addColumn<QString>("shownText");  // of "see " + path
    QTest::newRow("empty") << "" << "@t/bin" << "" << "" << "none" << "see ";
    QTest::newRow("the project root itself") << "" << "@t/bin" << "@t/proj" << "@t/proj" << "@t/proj"
                                             << "see @t/proj";
    QTest::newRow("a file of the project") << "" << "@t/bin" << "@t/proj" << "@t/proj/parts/a.json"
                                           << "parts/a.json" << "see @t/proj/parts/a.json";
    QTest::newRow("a source tree above the program")
        << "@t/src" << "@t/src/build/bin" << "" << "@t/src/packages/cli/dist/index.js"
        << "<source tree>/packages/cli/dist/index.js" << "see <source tree>/packages/cli/dist/index.js";
    QTest::newRow("a source tree four levels up")
        << "@t/src" << "@t/src/a/b/c/d" << "" << "@t/src/x" << "<source tree>/x" << "see <source tree>/x";
    QTest::newRow("a source tree five levels up is not looked for")
        << "@t/src" << "@t/src/a/b/c/d/e" << "" << "@t/src/x" << "@t/src/x" << "see @t/src/x";
    QTest::newRow("the project wins over the source tree")
        << "@t/src" << "@t/src/bin" << "@t/src/proj" << "@t/src/proj/a.json" << "a.json" << "see <source tree>/proj/a.json";
    QTest::newRow("under the home folder") << "" << "@t/bin" << "" << "@h/Documents/deep/a.step"
                                           << "a.step (somewhere under this machine's home directory)"
                                           << "see <home>/Documents/deep/a.step";
    QTest::newRow("a sibling of the home folder") << "" << "@t/bin" << "" << "@h-other/a.step" << "@h-other/a.step"
                                                  << "see <home>-other/a.step";
    QTest::newRow("a source tree under the home folder")
        << "@h/checkout" << "@h/checkout/build" << "" << "@h/checkout/packages/cli/x.js"
        << "<source tree>/packages/cli/x.js" << "see <source tree>/packages/cli/x.js";
  }

  void EvidenceHidesTheHomeAndSourceTree() {
    QFETCH(QString, tree);
    QFETCH(QString, program);
    QFETCH(QString, root);
    QFETCH(QString, path);
    QFETCH(QString, shownPath);
    QFETCH(QString, shownText);
    QTemporaryDir outside;
    QVERIFY(!outside.path().startsWith(QDir::homePath()));
    const auto fill = [&](QString text) {
      return text.replace(QStringLiteral("@t"), outside.path()).replace(QStringLiteral("@h"), QDir::homePath());
    };
    if (!tree.isEmpty()) QDir().mkpath(fill(tree) + QStringLiteral("/packages/cli"));
    QDir().mkpath(fill(program));
    Kernel::Internal::SetProgramFolder(fill(program));
    Engine::SetProjectRoot(fill(root));
    QCOMPARE(PathForEvidence(fill(path)), fill(shownPath));
    QCOMPARE(TextForEvidence(QStringLiteral("see ") + fill(path)), fill(shownText));
    if (!tree.isEmpty()) QDir(fill(tree)).removeRecursively();
  }
};

KESK_TEST(KernelTest)

#include "KernelTest.moc"
