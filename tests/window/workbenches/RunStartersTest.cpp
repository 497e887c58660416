#include "KeskTest.h"

#include "DocumentsTestKit.h"
#include "InfoLineTrail.h"
#include "assist/SlmState.h"

#include "common/FileNames.h"
#include "common/Sidecar.h"
#include "engine/Engine.h"
#include "engine/EngineInternal.h"
#include "drawings/SheetEdges.h"
#include "records/AssemblyRecord.h"
#include "records/CadSectionRecord.h"
#include "records/PartBuildRecord.h"
#include "sheets/SectionView.h"
#include "engine/EngineSession.h"
#include "window/MainWindow.h"
#include "window/docks/PagesFamily.h"
#include "window/chrome/VoiceFamily.h"
#include "window/workbenches/RunsFamily.h"
#include "window/documents/DocumentsFamily.h"
#include "window/documents/ProjectFamily.h"
#include "window/documents/ProjectLifeFamily.h"

#include <QDir>
#include <QEvent>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

#include <algorithm>

namespace {

const char* const kStarterLog = "starters.log";

void WriteStarterFile(const QString& path, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
    qFatal("cannot write %s", qPrintable(path));
}

// A STEP file as the stand-in writes it for a box, which its section, pattern and
// faces verbs read back.
QByteArray BoxStep(int x, int y, int z) {
  return QStringLiteral(
             "ISO-10303-21;\nHEADER;\nFILE_DESCRIPTION(('kesk stand-in: a box of %1 x %2 x %3 mm'),'2;1');\n"
             "ENDSEC;\nEND-ISO-10303-21;\n")
      .arg(x)
      .arg(y)
      .arg(z)
      .toUtf8();
}

// The runs the stand-in logged whose arguments begin with first, one {"args", "cwd"}
// each; the window starts verbs of its own meanwhile.
QList<QJsonObject> StarterRuns(const QString& first) {
  QList<QJsonObject> runs;
  QFile file(QDir(qEnvironmentVariable("KESK_HOME")).filePath(QString::fromLatin1(kStarterLog)));
  if (!file.open(QIODevice::ReadOnly)) return runs;
  for (const QByteArray& line : file.readAll().split('\n')) {
    const QJsonObject run = QJsonDocument::fromJson(line).object();
    // The window's own question of which formats the engine opens is no run of these tests.
    if (run.value("args").toArray().at(2).toString() == QLatin1String("ask.keskformats")) continue;
    if (run.value("args").toArray().at(0).toString() == first) runs << run;
  }
  return runs;
}

QStringList ArgsOf(const QJsonObject& run) {
  QStringList args;
  for (const QJsonValue& v : run.value("args").toArray()) args << v.toString();
  return args;
}


}  // namespace

class RunStartersTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    Engine::Internal::SetProgramFolder(QStringLiteral(KESK_BIN_DIR));
    QDir(qEnvironmentVariable("KESK_HOME")).mkpath(QStringLiteral("."));
    QFile::remove(QDir(qEnvironmentVariable("KESK_HOME")).filePath(QString::fromLatin1(kStarterLog)));
    qputenv("KESK_STANDIN_RUN_LOG", kStarterLog);
  }
  void cleanup() {
    for (const char* name : {"KESK_STANDIN_RUN_LOG", "KESK_STANDIN_RUN_SLEEP_MS", "KESK_STANDIN_RUN_EXIT",
                             "KESK_STANDIN_SIMULATE_SKIP", "KESK_STANDIN_RUNS_REFUSE"})
      qunsetenv(name);
    Engine::SetProjectRoot(QString());
  }

  void StartsInItsFolder_data() {
    QTest::addColumn<QString>("starter");
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("said");
    QTest::addColumn<QString>("document");  // "kind\ttitle\tbusy: what", empty for none
    QTest::addColumn<QString>("answered");  // the last sentence once the answer is in
    QTest::addColumn<QString>("record");    // the record the stand-in wrote, read back
    QTest::newRow("standard part") << "standard" << QStringList{"parts", "build",  "M6x20",     "--out",
                                                                ".",     "--name", "cap-screw", "--json"}
                                   << "Building M6x20"
                                   << "cap-screw\tpart\tbusy: building"
                                   << "cap-screw"
                                   << "cap-screw.partbuild.json";
    QTest::newRow("section of a part named like an option")
        << "section"
        << QStringList{"cad", "section", "./-x.step", "--plane", "z=5", "--name", "cut", "--json"}
        << "Sectioning -x.step" << QString() << "Kesk stand-in engine"
        << "cut.cadsection.json";
    QTest::newRow("pattern") << "pattern" << QStringList{"cad", "pattern", "a.step", "--count", "3", "--json"}
                             << "Patterning a.step" << QString()
                             << "Kesk stand-in engine"
                             << "a-pattern.cadpattern.json";
    QTest::newRow("assembly with its rig")
        << "assemble" << QStringList{"cad", "assemble", "top.json", "--rig", "--json"}
        << "Assembling top.json"
        << "top\tassembly\tbusy: assembling"
        << "Kesk stand-in engine"
        << "top.cadasm.json";
    QTest::newRow("rig on this machine")
        << "rig" << QStringList{"simulate", "drop.json", "--host", "local", "--json"} << "running drop.json"
        << "drop\trig run\tbusy: running the rig"
        << "drop ran on Kesk stand-in engine: 1000 steps, 1.000 s simulated; it stayed up." << QString();
    QTest::newRow("faces for a drawing sheet")
        << "faces" << QStringList{"cad", "faces", "--of", "a.step", "--json"} << "Finding faces of a.step"
        << QString() << "a.step has 12 edges to dimension" << QString();
  }
  void StartsInItsFolder() {
    QFETCH(QString, starter);
    QFETCH(QStringList, args);
    QFETCH(QString, said);
    QFETCH(QString, document);
    QFETCH(QString, answered);
    QFETCH(QString, record);
    QTemporaryDir root;
    QTemporaryDir elsewhere;
    const QString folder = root.filePath(QStringLiteral("p"));
    WriteStarterFile(QDir(folder).filePath("a.step"), BoxStep(10, 20, 30));
    WriteStarterFile(QDir(folder).filePath("-x.step"), BoxStep(4, 5, 6));
    WriteStarterFile(QDir(folder).filePath("drop.json"), R"({"bodies": []})");
    WriteStarterFile(QDir(folder).filePath("top.json"),
                     R"({"parts": [{"name": "base", "path": "a.step"}, {"name": "lid", "path": "-x.step",
                         "atMm": [0, 0, 30]}], "joints": [{"id": "j1", "kind": "fixed", "a": "base", "b": "lid"}]})");
    Engine::SetProjectRoot(elsewhere.path());
    MainWindow w;
    w.nobodyHere = true;
    w.projectRoot = folder;
    InfoLineTrail trail(&w);

    if (starter == "standard") w.runs().BuildStandardPart("M6x20", "cap-screw");
    if (starter == "section")
      w.runs().SectionPart(QDir(folder).filePath("-x.step"), {"--plane", "z=5", "--name", "cut"});
    if (starter == "pattern") w.runs().PatternPart(QDir(folder).filePath("a.step"), {"--count", "3"});
    if (starter == "assemble") w.runs().Assemble(QDir(folder).filePath("top.json"), true);
    if (starter == "rig") w.runs().RunRig(QDir(folder).filePath("drop.json"), true);
    int sheetAsked = 0;
    if (starter == "faces") {
      // The dialog opens with the box's twelve edges and no refusal; declined here.
      w.askForDrawingSheet = [&sheetAsked](QWidget*, const QString&, QJsonObject&, const QList<SheetEdge>& edges,
                                           const QString& refused) {
        if (edges.size() == 12 && refused.isEmpty()) ++sheetAsked;
        return false;
      };
      w.openPath = QDir(folder).filePath("a.step");
      w.runs().DrawSheetDialog();
    }

    QCOMPARE(w.lastMessage, said);
    QCOMPARE(w.voice().lastWarning, false);
    const QStringList documents = document.isEmpty() ? QStringList{"Home"} : QStringList{"Home", document};
    QCOMPARE(DocumentsTestKit::SaidShort(w), documents);
    if (!document.isEmpty()) QCOMPARE(w.docs().DocumentById(w.docs().beganDocument)->path.section('/', 0, -2), folder);

    // A standard part is a new part, open for editing from its STEP once built.
    if (starter == "standard")
      QTRY_VERIFY_WITH_TIMEOUT(w.session && w.session->alive && !w.partInHand.spec.isEmpty(), 60000);
    if (starter == "standard")
      QCOMPARE(w.partInHand.name, answered);
    else
      QTRY_COMPARE_WITH_TIMEOUT(w.lastMessage, answered, 60000);
    // The assembly is the one run the assistant's log notes, begun as the person asked it.
    if (starter == "assemble") {
      QCOMPARE(w.slm->Acts().size(), 1);
      const SlmAct& act = w.slm->Acts().first();
      QCOMPARE(act.words, (QStringList{"cad", "assemble", "top.json"}));
      QCOMPARE(act.who, QString("you"));
      QVERIFY(act.ended);
    } else {
      QCOMPARE(w.slm->Acts().size(), 0);
    }
    // The document is freed and the engine's project root was never swapped.
    QStringList freed = documents;
    freed.replaceInStrings(QRegularExpression("\tbusy: .*$"), QString());
    // The standard part's session took over the tab its build began.
    if (starter == "standard") freed = QStringList{"Home", "cap-screw\tpart on the kernel\thistory 1, saved at 1"};
    QCOMPARE(DocumentsTestKit::SaidShort(w), freed);
    QCOMPARE(Engine::ProjectRoot(), elsewhere.path());
    const QList<QJsonObject> runs = StarterRuns(args.first());
    QCOMPARE(runs.size(), 1);
    QCOMPARE(ArgsOf(runs[0]), args);
    QCOMPARE(runs[0].value("cwd").toString(), QFileInfo(folder).canonicalFilePath());
    if (starter == "standard") QCOMPARE(w.runs().buildsAnswered, 1);
    if (starter == "faces") QCOMPARE(sheetAsked, 1);

    // What the stand-in wrote reads with the window's own readers.
    if (record.isEmpty()) return;
    QJsonObject json;
    QString why;
    QVERIFY2(Sidecar::OpenObject(QDir(folder).filePath(record), json, why), qPrintable(why));
    if (record.endsWith(".partbuild.json")) {
      PartBuildRecord read;
      QVERIFY2(ReadPartBuildRecord(json, read, why), qPrintable(why));
      QCOMPARE(read.designation, QStringLiteral("M6x20"));
      QCOMPARE(read.sizeMm, (std::array<double, 3>{6, 6, 20}));
    } else if (record.endsWith(".cadsection.json")) {
      CadSectionRecord read;
      QVERIFY2(ReadCadSectionRecord(json, read, why), qPrintable(why));
      QCOMPARE(read.perimeterMm, 18.0);
      // The outline beside it draws on the section sheet.
      SectionView view(nullptr);
      QVERIFY2(view.Show(json, folder, why), qPrintable(why));
      QCOMPARE(view.PointsDrawn(), 4);
    } else if (record.endsWith(".cadasm.json")) {
      AssemblyRecord read;
      QVERIFY2(ReadAssemblyRecord(json, read, why), qPrintable(why));
      QCOMPARE(read.parts.size(), 2);
      QCOMPARE(read.joints.at(0).kind, QStringLiteral("fixed"));
      QCOMPARE(read.volumeMm3, 6000.0 + 120.0);
      QCOMPARE(read.unshown, (QStringList{"rig", "rigLeftOut"}));
      // The engine's lines came on the info line in the order it wrote them.
      const QStringList expected{"Assembling top.json", "placing 1 of 2: base", "placing 2 of 2: lid",
                                 "solved 1 joints", answered};
      QStringList seen;
      for (const QString& line : trail.said)
        if (expected.contains(line)) seen << line;
      QVERIFY2(seen == expected, qPrintable(trail.said.join(" | ")));
    } else {
      QCOMPARE(json.value("copies").toArray().size(), 3);
    }
  }

  void NamesThatBecomeFilesAreChecked_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("up a folder") << "../up";
    QTest::newRow("hidden") << ".hidden";
    QTest::newRow("an option") << "-rf";
    QTest::newRow("a folder") << "a/b";
  }
  void NamesThatBecomeFilesAreChecked() {
    QFETCH(QString, name);
    QTemporaryDir root;
    WriteStarterFile(root.filePath("a.step"), BoxStep(1, 2, 3));
    QString rule;
    QVERIFY(!FileNameIsSafe(name, rule));
    MainWindow w;
    w.nobodyHere = true;
    w.projectRoot = root.path();
    w.runs().BuildStandardPart("M6x20", name);
    QCOMPARE(w.lastMessage, rule);
    QVERIFY(w.voice().lastWarning);
    QCOMPARE(w.runs().buildsAnswered, 1);
    w.runs().SectionPart(root.filePath("a.step"), {"--plane", "z=1", "--name", name});
    QCOMPARE(w.lastMessage, rule);
    w.runs().PatternPart(root.filePath("a.step"), {"--count", "2", "--name", name});
    QCOMPARE(w.lastMessage, rule);
    QCOMPARE(DocumentsTestKit::SaidShort(w), QStringList{"Home"});
    QVERIFY(StarterRuns("parts").isEmpty());
    QVERIFY(StarterRuns("cad").isEmpty());
  }

  void WithoutAProjectOrAPart() {
    MainWindow w;
    w.nobodyHere = true;
    w.runs().BuildStandardPart("M6x20", "cap-screw");
    QCOMPARE(w.lastMessage, QStringLiteral("No project open. Use File > Open Project."));
    QVERIFY(w.voice().lastWarning);
    // Nothing is counted for want of a project, nor for an empty designation or name.
    w.projectRoot = QDir::tempPath();
    w.runs().BuildStandardPart(QString(), "cap-screw");
    w.runs().BuildStandardPart("M6x20", QString());
    QCOMPARE(w.runs().buildsAnswered, 0);
    w.lastMessage.clear();
    w.runs().SectionDialog();
    w.runs().PatternDialog();
    w.runs().DrawSheetDialog();
    QCOMPARE(w.lastMessage, QString());
    QCOMPARE(DocumentsTestKit::SaidShort(w), QStringList{"Home"});
    QVERIFY(StarterRuns("parts").isEmpty());
    QVERIFY(StarterRuns("cad").isEmpty());
  }

  void OneAssemblyAtATime() {
    QTemporaryDir root;
    WriteStarterFile(root.filePath("a.step"), BoxStep(1, 2, 3));
    WriteStarterFile(root.filePath("one.json"), R"({"parts": [{"name": "a", "path": "a.step"}]})");
    WriteStarterFile(root.filePath("two.json"), R"({"parts": [{"name": "a", "path": "a.step"}]})");
    qputenv("KESK_STANDIN_RUN_SLEEP_MS", "60000");
    MainWindow w;
    w.nobodyHere = true;
    QSignalSpy loaded(&w, &MainWindow::ProjectLoaded);
    w.runs().Assemble(root.filePath("one.json"), false);
    // Running: the child has started and logged its arguments before it sleeps.
    QTRY_COMPARE_WITH_TIMEOUT(StarterRuns("cad").size(), 1, 60000);
    w.runs().Assemble(root.filePath("two.json"), true);
    QCOMPARE(w.lastMessage,
             QStringLiteral("Assembly is being solved. Use Assembly > Stop Assembling first."));
    QVERIFY(w.voice().lastWarning);
    QCOMPARE(DocumentsTestKit::SaidShort(w), (QStringList{"Home", "one\tassembly\tbusy: assembling"}));
    QVERIFY(w.runs().assemblyRun.Alive());

    // Stopped, the first frees its document and the next may start.
    w.runs().assemblyRun.Stop();
    QVERIFY(loaded.wait(120000));
    QCOMPARE(DocumentsTestKit::SaidShort(w), (QStringList{"Home", "one\tassembly"}));
    QVERIFY(!w.runs().assemblyRun.Alive());
    qunsetenv("KESK_STANDIN_RUN_SLEEP_MS");
    w.runs().Assemble(root.filePath("two.json"), false);
    QTRY_COMPARE_WITH_TIMEOUT(w.lastMessage,
                              QStringLiteral("Kesk stand-in engine"), 60000);
    QCOMPARE(StarterRuns("cad").size(), 2);
  }

  // An assembly is a job of its tab, which stays busy while it is solved: another
  // project does not open over it, and its answer comes in as the project's own. A
  // project left all the same while it runs has the run go on in its spec's folder and
  // said of that project alone: its end goes to Messages under the project's name, and
  // the Properties, the info line and the next project's list take nothing of it.
  void AnAssemblyOfAProjectLeftIsSaidOfThatProjectAlone_data() {
    QTest::addColumn<bool>("leftAllTheSame");
    QTest::addColumn<QByteArray>("spec");
    QTest::addColumn<QString>("ended");  // what Messages says of it under the project's name
    const QByteArray two = R"({"parts": [{"name": "base", "path": "a.step"}, {"name": "lid", "path": "a.step",
                               "atMm": [0, 0, 30]}], "joints": [{"id": "j1", "kind": "fixed", "a": "base", "b": "lid"}]})";
    QTest::newRow("another project opened") << false << two << QString();
    QTest::newRow("left all the same") << true << two << "cad assemble wrote top.step and top.cadasm.json";
    QTest::newRow("left all the same, refused") << true << QByteArray(R"({"parts": []})")
                                                << "top.json places no parts";
  }
  void AnAssemblyOfAProjectLeftIsSaidOfThatProjectAlone() {
    QFETCH(bool, leftAllTheSame);
    QFETCH(QByteArray, spec);
    QFETCH(QString, ended);
    const KeskTest::RunGate gate("assemble-gate");
    KeskTest::Env hold("KESK_STANDIN_RUN_HOLD", gate.Name());
    KeskTest::Env only("KESK_STANDIN_RUN_ONLY", "cad assemble");
    QTemporaryDir dir;
    const QString plate = dir.filePath("plate");
    const QString next = dir.filePath("con-rod");
    QVERIFY(QDir().mkpath(plate) && QDir().mkpath(next));
    WriteStarterFile(QDir(plate).filePath("a.step"), BoxStep(10, 20, 30));
    WriteStarterFile(QDir(plate).filePath("top.json"), spec);
    MainWindow w;
    w.nobodyHere = true;
    w.projectLife().LoadProject(plate);
    w.runs().Assemble(QDir(plate).filePath("top.json"), false);
    QTRY_VERIFY_WITH_TIMEOUT(gate.Held(), 60000);
    const auto assembling = [&w] {
      for (const SlmAct& act : w.slm->Acts())
        if (act.words.value(1) == QLatin1String("assemble")) return act;
      return SlmAct();
    };
    QCOMPARE(assembling().words, (QStringList{"cad", "assemble", "top.json"}));
    if (leftAllTheSame) {
      w.projectLife().LeaveTheLastProject(next);
    } else {
      w.projectLife().LoadProject(next);
      QCOMPARE(w.lastMessage, QStringLiteral("top is busy (assembling). Wait for it to finish."));
      QCOMPARE(QDir(w.projectRoot).absolutePath(), QDir(plate).absolutePath());
    }
    const QString saidBefore = w.lastMessage;
    QVERIFY(gate.Release());
    QTRY_VERIFY_WITH_TIMEOUT(assembling().ended, 120000);
    QVERIFY(!w.runs().assemblyRun.Alive());

    const QStringList messages = MessagesOf(w);
    const QString left = QStringLiteral("Project plate, left before this ended: ");
    const qsizetype saidOfIt = std::count_if(messages.cbegin(), messages.cend(),
                                             [&left](const QString& line) { return line.startsWith(left); });
    bool listed = false;
    for (const ProjectItem& item : w.project().workingSet.items) listed = listed || item.name == QLatin1String("top");
    QTreeWidget* properties = w.PropertiesTree();
    const bool shownInProperties = properties && !properties->findItems("joints", Qt::MatchExactly).isEmpty();
    const bool accepted = !spec.contains(R"("parts": [])");
    QCOMPARE(assembling().ok, accepted);
    if (leftAllTheSame) {
      QVERIFY2(messages.contains(left + ended), qPrintable(messages.join('\n')));
      QCOMPARE(saidOfIt, qsizetype(1));
      QVERIFY2(!listed, "the next project lists the assembly of the project left");
      QVERIFY2(!shownInProperties, "the Properties show the assembly of the project left");
      // The info line says what it said before the run ended.
      QCOMPARE(w.lastMessage, saidBefore);
    } else {
      QCOMPARE(saidOfIt, qsizetype(0));
      QCOMPARE(w.lastMessage, QStringLiteral("Kesk stand-in engine"));
      QVERIFY(listed);
      QVERIFY(shownInProperties);
    }
    // The run wrote in the folder it was asked in, and nothing in the next one's.
    QCOMPARE(QFileInfo::exists(QDir(plate).filePath("top.cadasm.json")), accepted);
    const QStringList inNext = QDir(next).entryList({"top*"}, QDir::Files);
    QVERIFY2(inNext.isEmpty(), qPrintable(inNext.join(", ")));
  }

  void EngineRefusalsAreSaid_data() {
    QTest::addColumn<QString>("starter");
    QTest::addColumn<QString>("variable");  // NAME=value for the stand-in, or empty
    QTest::addColumn<QString>("said");
    QTest::addColumn<QStringList>("documents");
    QTest::newRow("assembly of no parts")
        << "assemble" << QString() << "empty.json places no parts" << QStringList{"Home", "empty\tassembly"};
    QTest::newRow("rig skipped on a remote host")
        << "rig"
        << "KESK_STANDIN_SIMULATE_SKIP=1"
        << "the compute host ssh://rig.example did not answer, so the run was skipped"
        << QStringList{"Home", "empty\trig run"};
    QTest::newRow("section of no solid")
        << "section" << QString() << "empty.json holds no solid the stand-in can section"
        << QStringList{"Home"};
    QTest::newRow("standard part refused") << "standard"
                                           << "KESK_STANDIN_RUNS_REFUSE=no such designation"
                                           << "no such designation" << QStringList{"Home", "bolt\tpart"};
  }
  void EngineRefusalsAreSaid() {
    QFETCH(QString, starter);
    QFETCH(QString, variable);
    QFETCH(QString, said);
    QFETCH(QStringList, documents);
    QTemporaryDir root;
    WriteStarterFile(root.filePath("empty.json"), R"({"parts": []})");
    if (!variable.isEmpty())
      qputenv(qPrintable(variable.section('=', 0, 0)), variable.section('=', 1).toUtf8());
    MainWindow w;
    w.nobodyHere = true;
    w.projectRoot = root.path();
    QSignalSpy loaded(&w, &MainWindow::ProjectLoaded);
    if (starter == "assemble") w.runs().Assemble(root.filePath("empty.json"), false);
    if (starter == "rig") w.runs().RunRig(root.filePath("empty.json"), false);
    if (starter == "section") w.runs().SectionPart(root.filePath("empty.json"), {});
    if (starter == "standard") w.runs().BuildStandardPart("M99", "bolt");
    QVERIFY(loaded.wait(120000));
    if (!variable.isEmpty()) qunsetenv(qPrintable(variable.section('=', 0, 0)));
    QCOMPARE(w.lastMessage, said);
    QVERIFY(w.voice().lastWarning);
    QCOMPARE(DocumentsTestKit::SaidShort(w), documents);
    QCOMPARE(w.runs().buildsAnswered, starter == "standard" ? 1 : 0);
  }

  void MaterialNamesAskedOnce() {
    MainWindow w;
    w.nobodyHere = true;
    // The materials page asks for the library of its own when it is made, the first time
    // it comes to the front; shown again, it does not ask again.
    w.pages().ShowMaterialsSheet(true);
    w.pages().ShowViewportPage();
    w.pages().ShowMaterialsSheet(true);
    QTRY_COMPARE_WITH_TIMEOUT(StarterRuns("materials").size(), 1, 60000);
    // A failed answer leaves the names as they were and lets the next call ask again.
    qputenv("KESK_STANDIN_RUN_EXIT", "1");
    w.runs().AskMaterialNames();
    QVERIFY(w.runs().materialNamesAsked);
    QTRY_VERIFY_WITH_TIMEOUT(!w.runs().materialNamesAsked, 60000);
    QVERIFY(w.runs().materialNames.isEmpty());
    QCOMPARE(StarterRuns("materials").size(), 2);
    qunsetenv("KESK_STANDIN_RUN_EXIT");

    w.runs().AskMaterialNames();
    w.runs().AskMaterialNames();
    QTRY_VERIFY_WITH_TIMEOUT(!w.runs().materialNames.isEmpty(), 60000);
    QCOMPARE(StarterRuns("materials").size(), 3);
    QVERIFY(w.runs().materialNamesAsked);
    QStringList sorted = w.runs().materialNames;
    std::sort(sorted.begin(), sorted.end(),
              [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    QCOMPARE(w.runs().materialNames, sorted);
    QCOMPARE(w.runs().materialNames.removeDuplicates(), 0);
    QCOMPARE(ArgsOf(StarterRuns("materials").at(2)), (QStringList{"materials", "list", "--json"}));
  }
};

KESK_TEST(RunStartersTest)
#include "RunStartersTest.moc"
