#include "KeskTest.h"

#include "DocumentsTestKit.h"

#include "common/Sidecar.h"
#include "engine/Engine.h"
#include "engine/EngineInternal.h"
#include "records/CadBuildRecord.h"
#include "viewport/ViewportWidget.h"
#include "window/MainWindow.h"
#include "window/chrome/VoiceFamily.h"
#include "window/workbenches/RunsFamily.h"
#include "window/documents/DocumentsFamily.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

namespace {

const char* const kLog = "runs.log";

// Makes the missing parent folders first, and stops the program on a failed or short write, so a
// test does not go on to build a spec that is not there. The default box names no material.
void WriteSpec(const QString& path, const QByteArray& json = R"({"solid": {"kind": "box", "sizeMm": [10, 20, 30]}})") {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(json) != json.size()) qFatal("cannot write %s", qPrintable(path));
}

QStringList Args(const QJsonObject& run) {
  QStringList args;
  for (const QJsonValue& v : run.value("args").toArray()) args << v.toString();
  return args;
}

// The runs of one verb the stand-in logged, one {"args", "cwd"} object each; the
// window starts verbs of its own meanwhile.
QList<QJsonObject> Runs(const QString& verb) {
  QList<QJsonObject> runs;
  QFile file(QDir(qEnvironmentVariable("KESK_HOME")).filePath(QString::fromLatin1(kLog)));
  // No log yet means no runs, which is what the cancelled dialog test counts on.
  if (!file.open(QIODevice::ReadOnly)) return runs;
  // The piece after the last line break is empty and parses to an empty object; its verb matches
  // none asked for, so it drops out.
  for (const QByteArray& line : file.readAll().split('\n')) {
    const QJsonObject run = QJsonDocument::fromJson(line).object();
    // The window's own question of which formats the engine opens is no run of these tests.
    if (Args(run).value(2) == QLatin1String("ask.keskformats")) continue;
    if (Args(run).value(0) == verb) runs << run;
  }
  return runs;
}

}  // namespace

class BuildPartTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    Engine::Internal::SetProgramFolder(QStringLiteral(KESK_BIN_DIR));
    QDir(qEnvironmentVariable("KESK_HOME")).mkpath(QStringLiteral("."));
    QFile::remove(QDir(qEnvironmentVariable("KESK_HOME")).filePath(QString::fromLatin1(kLog)));
    qputenv("KESK_STANDIN_RUN_LOG", kLog);
  }
  void cleanup() {
    // The switches are cleared whichever test set them; one left behind would change the engine's
    // answers in the next test.
    for (const char* name : {"KESK_STANDIN_RUN_LOG", "KESK_STANDIN_RUN_SLEEP_MS", "KESK_STANDIN_BUILD_FAIL",
                             "KESK_STANDIN_BUILD_NO_MEASURED", "KESK_STANDIN_BUILD_STL_PATH"})
      qunsetenv(name);
    Engine::SetProjectRoot(QString());
  }

  void BuildsInTheSpecsFolder_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("operand");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("record");
    QTest::newRow("plain") << "c.json" << "c.json" << "c" << "c.cadbuild.json";
    QTest::newRow("two suffixes") << "a.b.json" << "a.b.json" << "a.b" << "a.b.cadbuild.json";
    // The operand gets ./ in front so the engine does not take the file for an option. The record
    // drops the leading dashes: --host=y.json is built as ./--host=y.json and recorded in
    // host=y.cadbuild.json.
    QTest::newRow("named like an option") << "-x.json" << "./-x.json" << "-x" << "x.cadbuild.json";
    QTest::newRow("named like a long option") << "--host=y.json" << "./--host=y.json" << "--host=y"
                                              << "host=y.cadbuild.json";
  }
  void BuildsInTheSpecsFolder() {
    QFETCH(QString, file);
    QFETCH(QString, operand);
    QFETCH(QString, title);
    QFETCH(QString, record);
    QTemporaryDir root;
    QTemporaryDir project;
    const QString folder = root.filePath(QStringLiteral("a/b"));
    WriteSpec(QDir(folder).filePath(file));
    Engine::SetProjectRoot(project.path());
    MainWindow w;
    w.nobodyHere = true;
    QSignalSpy loaded(&w, &MainWindow::ProjectLoaded);
    // Relative to the working folder, as a caller may hand it.
    const QString cwd = QDir::currentPath();
    // The working folder is put back as soon as BuildPart returns, so the relative path has to be
    // resolved within the call and not when the answer comes.
    QDir::setCurrent(root.path());
    w.runs().BuildPart(QStringLiteral("a/b/") + file);
    QDir::setCurrent(cwd);

    // The checks before the wait see the build just begun: the answer has not been handled yet and
    // the document is busy.
    QCOMPARE(w.lastMessage, QStringLiteral("Building %1").arg(file));
    const OpenDocument* document = w.docs().DocumentById(w.docs().beganDocument);
    QVERIFY(document);
    QCOMPARE(document->kind, QStringLiteral("part"));
    QCOMPARE(document->title, title);
    QCOMPARE(document->path, QStringLiteral("a/b/") + file);
    QVERIFY(document->busy);
    QCOMPARE(DocumentsTestKit::SaidShort(w), (QStringList{"Home", QStringLiteral("%1\tpart\tbusy: building").arg(title)}));
    QCOMPARE(Engine::ProjectRoot(), project.path());

    QTRY_COMPARE_WITH_TIMEOUT(w.runs().buildsAnswered, 1, 60000);
    QCOMPARE(loaded.count(), 1);
    QVERIFY(!w.docs().DocumentById(w.docs().beganDocument)->busy);
    QCOMPARE(DocumentsTestKit::SaidShort(w), (QStringList{"Home", QStringLiteral("%1\tpart").arg(title)}));
    QCOMPARE(Engine::ProjectRoot(), project.path());
    const QList<QJsonObject> runs = Runs(QStringLiteral("cad"));
    QCOMPARE(runs.size(), 1);
    QCOMPARE(Args(runs[0]), (QStringList{"cad", "build", operand, "--json"}));
    // The canonical path is compared because a temporary folder may be reached through a symbolic
    // link, while a process reports its real folder.
    QCOMPARE(runs[0].value("cwd").toString(), QFileInfo(folder).canonicalFilePath());
    QCOMPARE(w.lastMessage, QStringLiteral("Kesk stand-in engine"));
    QVERIFY(!w.voice().lastWarning);
    QVERIFY(!w.viewport->PartNameAt(0).isEmpty());

    QJsonObject json;
    QString why;
    QVERIFY2(Sidecar::OpenObject(QDir(folder).filePath(record), json, why), qPrintable(why));
    CadBuildRecord read;
    QVERIFY2(ReadCadBuildRecord(json, read, why), qPrintable(why));
    QCOMPARE(read.sizeMm, (std::array<double, 3>{10, 20, 30}));
    // The default spec names no material, so there is no density to work a mass from.
    QVERIFY(!read.hasMass);
    // A box has 6 faces of 2 triangles, which makes 12.
    QCOMPARE(TrianglesBesideTheRecord(QDir(folder).filePath(record), read.stlPath).triangles, 12);
  }

  void RecordCarriesMassAndConfiguration() {
    QTemporaryDir root;
    const QString spec = root.filePath(QStringLiteral("plate.json"));
    WriteSpec(spec, R"({"material": "Steel-S235", "solid": {"kind": "box", "sizeMm": [100, 10, 10]},
                        "configurations": {"long": {"lengthMm": 100, "label": "x"}, "short": {"lengthMm": 50}}})");
    MainWindow w;
    w.nobodyHere = true;
    w.runs().BuildPart(spec);
    QTRY_COMPARE_WITH_TIMEOUT(w.runs().buildsAnswered, 1, 60000);
    QJsonObject json;
    QString why;
    QVERIFY(Sidecar::OpenObject(root.filePath(QStringLiteral("plate.cadbuild.json")), json, why));
    CadBuildRecord read;
    QVERIFY2(ReadCadBuildRecord(json, read, why), qPrintable(why));
    QVERIFY(read.hasMass && read.hasInertia);
    // 100 x 10 x 10 mm is 10000 mm³, or 1e-5 m³; at 7850 kg/m³ that is 0.0785 kg.
    QCOMPARE(read.massKg, 7850 * 1e-5);
    QCOMPARE(CadBuildDensityText(read), QStringLiteral("7850 kg/m³    the stand-in's steel, 7850 kg/m3"));
    // About its long axis a box has m(b² + c²)/12: 10² + 10² = 200, so 0.0785 x 200 / 12 is about
    // 1.308 kg mm².
    QCOMPARE(read.inertiaKgMm2[0], 7850 * 1e-5 * 200 / 12);
    // Of the two configurations long is the one built, matching the solid's 100 mm; short is
    // listed as not built. The label does not show among the parameters.
    QCOMPARE(PartConfigurationNameText(read.configuration), QStringLiteral("long"));
    QCOMPARE(PartConfigurationParametersText(read.configuration), QStringLiteral("lengthMm 100"));
    QCOMPARE(PartConfigurationNotBuiltText(read.configuration), QStringLiteral("short"));
    QCOMPARE(read.unshown, QStringList());
    QCOMPARE(read.innerUnshown, QStringList());
  }

  void AnswersWithoutAPartAreCountedOnce_data() {
    QTest::addColumn<QByteArray>("variable");
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<QString>("said");
    QTest::addColumn<bool>("warning");
    QTest::addColumn<bool>("shown");
    // Exit 1 with the record printed: the record is found in the output all the same.
    QTest::newRow("exit 1, record printed") << QByteArray("KESK_STANDIN_BUILD_FAIL") << QByteArray("1")
                                            << "Kesk stand-in engine" << false << true;
    QTest::newRow("no measured member") << QByteArray("KESK_STANDIN_BUILD_NO_MEASURED") << QByteArray("1")
                                        << "built c: 10 x 20 x 30 mm" << true << false;
    QTest::newRow("mesh not there") << QByteArray("KESK_STANDIN_BUILD_STL_PATH") << QByteArray("gone.stl")
                                    << "Built. Mesh could not be read: " << true << false;
    QTest::newRow("mesh outside the folder") << QByteArray("KESK_STANDIN_BUILD_STL_PATH") << QByteArray("../c.stl")
                                             << "Built. Mesh could not be read: ../c.stl lies outside " << true
                                             << false;
    QTest::newRow("no mesh named") << QByteArray("KESK_STANDIN_BUILD_STL_PATH") << QByteArray()
                                   << "Built. Mesh could not be read: the record names no file here, so nothing was read"
                                   << true << false;
  }
  void AnswersWithoutAPartAreCountedOnce() {
    QFETCH(QByteArray, variable);
    QFETCH(QByteArray, value);
    QFETCH(QString, said);
    QFETCH(bool, warning);
    QFETCH(bool, shown);
    // Set before the build starts, since a child process takes its environment at launch.
    qputenv(variable.constData(), value);
    QTemporaryDir root;
    WriteSpec(root.filePath(QStringLiteral("c.json")));
    MainWindow w;
    w.nobodyHere = true;
    QSignalSpy loaded(&w, &MainWindow::ProjectLoaded);
    w.runs().BuildPart(root.filePath(QStringLiteral("c.json")));
    QTRY_COMPARE_WITH_TIMEOUT(w.runs().buildsAnswered, 1, 60000);
    QCOMPARE(loaded.count(), 1);
    QVERIFY2(w.lastMessage.startsWith(said) && (w.lastMessage.size() > said.size()) == said.endsWith(u' '),
             qPrintable(w.lastMessage));
    QCOMPARE(w.voice().lastWarning, warning);
    QCOMPARE(!w.viewport->PartNameAt(0).isEmpty(), shown);
    QVERIFY(!w.docs().DocumentById(w.docs().beganDocument)->busy);
    QCOMPARE(w.runs().buildsAnswered, 1);
  }

  void GuardRefusesOnlyTheSpecBeingRebuilt() {
    QTemporaryDir root;
    const QString hand = root.filePath(QStringLiteral("hand.json"));
    const QString other = root.filePath(QStringLiteral("other.json"));
    WriteSpec(hand);
    WriteSpec(other);
    MainWindow w;
    w.nobodyHere = true;
    // The refusal needs both: the flag up and this very spec in hand. The build of other.json
    // below goes ahead with the flag still up.
    w.partInHand.specFile = hand;
    w.partInHand.committing = true;
    w.runs().BuildPart(hand);
    // A refused build is counted as answered at once and opens no document, so a caller waiting on
    // the count is not left hanging.
    QCOMPARE(w.runs().buildsAnswered, 1);
    QCOMPARE(w.lastMessage, QStringLiteral("hand.json is still rebuilding. Build again when it finishes."));
    QVERIFY(w.voice().lastWarning);
    QVERIFY(w.docs().documents.isEmpty());

    // The flag alone refuses nothing else.
    w.runs().BuildPart(other);
    QCOMPARE(w.lastMessage, QStringLiteral("Building other.json"));
    QCOMPARE(w.docs().documents.size(), 1);
    QTRY_COMPARE_WITH_TIMEOUT(w.runs().buildsAnswered, 2, 60000);

    // Once the hand's rebuild has answered, its spec builds again.
    w.partInHand.committing = false;
    w.runs().BuildPart(hand);
    QTRY_COMPARE_WITH_TIMEOUT(w.runs().buildsAnswered, 3, 60000);
    const QList<QJsonObject> runs = Runs(QStringLiteral("cad"));
    // Three builds were answered but two reached the engine, as the refused one started no
    // process.
    QCOMPARE(runs.size(), 2);
    QCOMPARE(Args(runs[0]).value(2), QStringLiteral("other.json"));
    QCOMPARE(Args(runs[1]).value(2), QStringLiteral("hand.json"));
  }

  void OtherVerbsRunInTheProjectWhileABuildRuns() {
    // The delay keeps the build going while the project listing starts, so the two runs overlap.
    qputenv("KESK_STANDIN_RUN_SLEEP_MS", "400");
    QTemporaryDir root;
    QTemporaryDir project;
    WriteSpec(root.filePath(QStringLiteral("c.json")));
    Engine::SetProjectRoot(project.path());
    MainWindow w;
    w.nobodyHere = true;
    w.runs().BuildPart(root.filePath(QStringLiteral("c.json")));
    bool listed = false;
    w.runs().ReadProjectFolders([&listed] { listed = true; });
    QCOMPARE(w.lastMessage, QStringLiteral("Loading project"));
    QTRY_VERIFY_WITH_TIMEOUT(listed, 60000);
    QTRY_COMPARE_WITH_TIMEOUT(w.runs().buildsAnswered, 1, 60000);
    QCOMPARE(Engine::ProjectRoot(), project.path());
    const QList<QJsonObject> lists = Runs(QStringLiteral("bom"));
    const QList<QJsonObject> builds = Runs(QStringLiteral("cad"));
    QCOMPARE(lists.size(), 1);
    QCOMPARE(builds.size(), 1);
    QCOMPARE(Args(lists[0]), (QStringList{"bom", "--parts", "--json"}));
    // The two processes must not share a folder: the listing runs in the project, the build beside
    // its spec.
    QCOMPARE(lists[0].value("cwd").toString(), QFileInfo(project.path()).canonicalFilePath());
    QCOMPARE(builds[0].value("cwd").toString(), QFileInfo(root.path()).canonicalFilePath());
  }

  void ASecondBuildWaitsForTheBusyDocumentInFront() {
    qputenv("KESK_STANDIN_RUN_SLEEP_MS", "300");
    QTemporaryDir root;
    WriteSpec(root.filePath(QStringLiteral("a.json")));
    WriteSpec(root.filePath(QStringLiteral("b.json")));
    MainWindow w;
    w.nobodyHere = true;
    w.runs().BuildPart(root.filePath(QStringLiteral("a.json")));
    w.runs().BuildPart(root.filePath(QStringLiteral("b.json")));
    // b is refused because a, the document in front, is busy. The refusal makes the count 1, a's
    // own answer makes it 2, and the rebuild of a makes it 3.
    QCOMPARE(w.runs().buildsAnswered, 1);
    QCOMPARE(w.lastMessage, QStringLiteral("a is busy (building). Wait for it to finish."));
    QCOMPARE(w.docs().documents.size(), 1);
    QTRY_COMPARE_WITH_TIMEOUT(w.runs().buildsAnswered, 2, 60000);
    // Built again once free: the same document comes to the front, no second one.
    w.runs().BuildPart(root.filePath(QStringLiteral("a.json")));
    QCOMPARE(w.docs().documents.size(), 1);
    QVERIFY(w.docs().documents[0].busy);
    QTRY_COMPARE_WITH_TIMEOUT(w.runs().buildsAnswered, 3, 60000);
  }

  void AnsweredBuildIsCounted_data() {
    QTest::addColumn<bool>("withProject");
    QTest::newRow("no project") << false;
    QTest::newRow("a project") << true;
  }
  void AnsweredBuildIsCounted() {
    QFETCH(bool, withProject);
    QTemporaryDir project;
    MainWindow w;
    QSignalSpy loaded(&w, &MainWindow::ProjectLoaded);
    if (withProject) {
      w.projectRoot = project.path();
      Engine::SetProjectRoot(project.path());
    }
    w.runs().NoteBuildAnswered();
    // Without a project there are no folders to read again, so the count and the signal come
    // within the call.
    if (!withProject) {
      QCOMPARE(w.runs().buildsAnswered, 1);
      QCOMPARE(loaded.count(), 1);
      return;
    }
    // Counted only once the project's folders have been read again.
    QCOMPARE(w.runs().buildsAnswered, 0);
    QCOMPARE(w.lastMessage, QStringLiteral("Loading project"));
    QTRY_COMPARE_WITH_TIMEOUT(w.runs().buildsAnswered, 1, 60000);
    // value(0) gives an empty object when no run was logged, so the comparison fails instead of
    // reading past the list.
    QCOMPARE(Args(Runs(QStringLiteral("bom")).value(0)), (QStringList{"bom", "--parts", "--json"}));
  }

  void CancelledDialogDoesNothing() {
    MainWindow w;
    bool closed = false;
    // Queued before the dialog opens because BuildPartDialog blocks until it closes; the timer
    // fires inside the dialog's own event loop.
    QTimer::singleShot(0, &w, [&closed] {
      QTRY_VERIFY(QApplication::activeModalWidget());
      if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Build Part"));
        dialog->reject();
        closed = true;
      }
    });
    w.runs().BuildPartDialog();
    // Without this the test would also pass if no dialog had come up.
    QVERIFY(closed);
    QCOMPARE(w.runs().buildsAnswered, 0);
    QVERIFY(w.docs().documents.isEmpty());
    QVERIFY(Runs(QStringLiteral("cad")).isEmpty());
  }
};

KESK_GL_TEST(BuildPartTest)
#include "BuildPartTest.moc"
