/*
 * Starts the engine program with one verb at a time through Engine::RunJson or Engine::Run, hands
 * the JSON it answers to a Read function, and compares the filled record with facts the test
 * gathers for itself. initTestCase seeds one data folder, named by KESK_HOME, and the tests of the
 * overrides, vault, bundle, takeout and self check expect exactly those contents. Tests that need
 * another folder point KESK_HOME at a temporary one through a local KeskTest::Env, so the seeded
 * folder stays as the others expect it. Qt Test runs the slots in the order they are declared, and
 * each _data slot feeds the test of the same name.
 */
#include "KeskTest.h"

#include "engine/Engine.h"
#include "engine/EngineInternal.h"
#include "engine/InstallRecord.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

namespace {

// The variable is read at each call, so the answer follows a KESK_HOME that a test has replaced.
// It must be set before initTestCase: an empty name makes the mkpath there fail.
QString InstallVerbsDataFolder() { return QString::fromLocal8Bit(qgetenv("KESK_HOME")); }

// Opening for writing truncates, so a file left from an earlier run is replaced. The folder has to
// exist already, and a short write counts as failure.
bool InstallVerbsPut(const QString& name, const QByteArray& bytes) {
  QFile file(QDir(InstallVerbsDataFolder()).filePath(name));
  return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A file that cannot be opened gives a marker text instead of empty bytes, so it differs from an
// empty file in a comparison and does not parse as JSON.
QByteArray InstallVerbsBytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(not there)");
}

}  // namespace

// The installation verbs of the stand-in, run as real children and read by the
// installation records' readers: what the stand-in writes beyond the records is listed,
// and nothing else.
class InstallVerbsTest : public QObject {
  Q_OBJECT

 private slots:
  // Qt Test calls this before the other slots and runs none of them if a check here fails, so the
  // tests can take the seeded files for granted.
  void initTestCase() {
    // KESK_BIN_DIR is a string literal given at compile time. The setting belongs to the whole
    // process, which is why cleanupTestCase puts it back to empty.
    Engine::Internal::SetProgramFolder(QStringLiteral(KESK_BIN_DIR));
    Engine::SetProjectRoot(QString());
    // A data folder with something of each kind the verbs look at.
    QVERIFY(QDir().mkpath(InstallVerbsDataFolder()));
    // One project entry and one session entry: the bundle test expects a count of 1 for each
    // scope, and the overrides test expects these two in this order. The second value is a JSON
    // number on purpose, to be read back as the text "0.5".
    QVERIFY(InstallVerbsPut("overrides.json", R"([
        {"scope": "project", "target": "/p/bracket", "key": "units", "value": "mm"},
        {"scope": "session", "target": "s1", "key": "mesh.size", "value": 0.5}])"));
    // The vault test expects the size of 32 bytes, and the bundle test searches its output for a
    // run of this letter, so size and letter are tied to those checks.
    QVERIFY(InstallVerbsPut("vault.key", QByteArray(32, 'k')));
    QVERIFY(InstallVerbsPut("events.jsonl", "{\"n\": 1}\nbroken\n{\"n\": 3}\n"));
    // A single checkpoint, which the bundle must count as 1. Being a folder, it stays out of the
    // self check test's list of files.
    QVERIFY(QDir(InstallVerbsDataFolder()).mkpath("checkpoints/one"));
  }
  void cleanupTestCase() { Engine::Internal::SetProgramFolder(QString()); }

  // The doctor states this machine as it is: its memory as the system counts it, and
  // Blender only where Blender is, never the stand-in in its place.
  void theDoctorStatesThisMachine() {
    QFile meminfo(QStringLiteral("/proc/meminfo"));
    QVERIFY(meminfo.open(QIODevice::ReadOnly));
    const QByteArray total = meminfo.readAll().split('\n').value(0);
    QVERIFY2(total.startsWith("MemTotal:"), total.constData());
    // The label "MemTotal:" is nine characters long, and the number after it is padded with spaces
    // and given in units of 1024 bytes. "MemTotal:    2048 kB" becomes "2048 kB", then 2048, then
    // 2097152 bytes.
    const qint64 bytes = total.mid(9).simplified().split(' ').value(0).toLongLong() * 1024;
    qunsetenv("KESK_STANDIN_BLENDER");
    // The temporary folder is removed as soon as this statement ends, so the path names a program
    // that cannot be there.
    KeskTest::Env named("KESK_BLENDER", QTemporaryDir().path().toUtf8() + "/no-blender");
    const EngineReply doctor = Engine::RunJson({"doctor"}, 30000);
    DoctorReport report;
    QString why;
    QVERIFY2(ReadDoctorReport(doctor.json.object(), report, why), qPrintable(why));
    QVERIFY(report.hasMemory);
    QCOMPARE(report.memoryBytes, bytes);
    // value(0) gives a default row when the list is empty, so an empty report fails the comparison
    // instead of reading past the end.
    QCOMPARE(report.engines.value(0).name, QStringLiteral("Blender"));
    QVERIFY(!report.engines.value(0).Found());
    QCOMPARE(report.checks.value(1).id, QStringLiteral("blender"));
    // A missing Blender is a warning, not a failure.
    QCOMPARE(report.checks.value(1).severity, QStringLiteral("warn"));
  }

  // The doctor names each tool the stand-in drives, where the system finds it and the
  // version the tool itself says, and no program it does not drive; a tool that is not
  // there has a row without a path, never the stand-in's own.
  void theDoctorNamesTheToolsItDrives_data() {
    QTest::addColumn<bool>("emptyPath");
    QTest::newRow("this machine's tools") << false;
    QTest::newRow("none on the path") << true;
  }
  void theDoctorNamesTheToolsItDrives() {
    QFETCH(bool, emptyPath);
    qunsetenv("KESK_STANDIN_BLENDER");
    KeskTest::Env noBlender("KESK_BLENDER", QByteArray());
    KeskTest::Env noFfmpeg("KESK_FFMPEG", QByteArray());
    KeskTest::Env noStandinFfmpeg("KESK_STANDIN_FFMPEG", QByteArray());
    // This folder stays empty and serves as the whole search path in the second row, so no tool
    // can be found there.
    QTemporaryDir nowhere;
    const QByteArray path = emptyPath ? nowhere.path().toUtf8() : qgetenv("PATH");
    KeskTest::Env searched("PATH", path);
    const EngineReply doctor = Engine::RunJson({"doctor"}, 30000);
    DoctorReport report;
    QString why;
    QVERIFY2(ReadDoctorReport(doctor.json.object(), report, why), qPrintable(why));
    QStringList names;
    for (const DoctorEngine& engine : report.engines) {
      names << engine.name;
      // The engine's own program can play Blender, so its path must not turn up in any row,
      // whichever tool the row names.
      QVERIFY2(engine.path != QFileInfo(Engine::Locate()).absoluteFilePath(), qPrintable(engine.name));
    }
    // This row depends on how the engine was built and has a test of its own. The names left are
    // compared in order, so a tool added, dropped or moved in the report fails here.
    names.removeAll(QStringLiteral("Open CASCADE"));
    QCOMPARE(names, (QStringList{"Blender", "gmsh", "CalculiX", "ffmpeg"}));
    // Each entry gives the report's name for a tool, the program to look for, the arguments that
    // make it tell its version, and a pattern whose first group is that version. Name and program
    // can differ, as with CalculiX and ccx.
    const struct {
      const char* name;
      const char* program;
      QStringList args;
      const char* pattern;
    } tools[] = {{"Blender", "blender", {"--version"}, "Blender ([0-9][^\\s]*)"},
                 {"gmsh", "gmsh", {"--version"}, "([0-9]+\\.[0-9]+[.0-9]*)"},
                 {"CalculiX", "ccx", {"-v"}, "Version ([0-9.]+)"},
                 {"ffmpeg", "ffmpeg", {"-version"}, "ffmpeg version (\\S+)"}};
    for (const auto& tool : tools) {
      // The pointer leads into report.engines, so the report must not be changed while row is in
      // use. A tool without any row leaves it null and fails the check below.
      const DoctorEngine* row = nullptr;
      for (const DoctorEngine& engine : report.engines)
        if (engine.name == QLatin1String(tool.name)) row = &engine;
      QVERIFY(row);
      // The expected path comes from Qt's own search of this process's PATH, so the test passes on
      // machines with any mix of the tools installed.
      const QString found = emptyPath ? QString() : QStandardPaths::findExecutable(QString::fromLatin1(tool.program));
      QCOMPARE(row->path, found);
      QCOMPARE(row->Found(), !found.isEmpty());
      // A tool that is not installed must have an empty version, and there is no program to ask.
      if (found.isEmpty()) {
        QCOMPARE(row->version, QString());
        continue;
      }
      QProcess asked;
      // Some tools print their version on the error channel, so both channels are read as one.
      asked.setProcessChannelMode(QProcess::MergedChannels);
      asked.start(found, tool.args);
      // This fails if the tool does not start or does not end in time. The exit code is not looked
      // at, only what the tool prints.
      QVERIFY(asked.waitForFinished(20000));
      const QString said =
          QRegularExpression(QString::fromLatin1(tool.pattern)).match(QString::fromUtf8(asked.readAll())).captured(1);
      QVERIFY(!said.isEmpty());
      // The report writes the name before the version: a gmsh that prints 4.12.1 must be listed as
      // "gmsh 4.12.1".
      QCOMPARE(row->version, QStringLiteral("%1 %2").arg(QLatin1String(tool.name), said));
    }
  }

  // Open CASCADE is named where it is on this machine, by its own kernel library, not by
  // the module of the engine's folder that links it.
  void theDoctorNamesOpenCascadeByItsOwnLibrary() {
    const EngineReply doctor = Engine::RunJson({"doctor"}, 30000);
    DoctorReport report;
    QString why;
    QVERIFY2(ReadDoctorReport(doctor.json.object(), report, why), qPrintable(why));
    const DoctorEngine* kernel = nullptr;
    for (const DoctorEngine& engine : report.engines)
      if (engine.name == QLatin1String("Open CASCADE")) kernel = &engine;
    // The row is optional, so its absence skips the test instead of failing it.
    if (!kernel) QSKIP("this engine was built without Open CASCADE");
    const QFileInfo library(kernel->path);
    QVERIFY2(library.isFile(), qPrintable(kernel->path));
    // Only the start of the name is compared, so a library file with a version after ".so" passes
    // too.
    QVERIFY2(library.fileName().startsWith(QLatin1String("libTKernel.so")), qPrintable(kernel->path));
    QVERIFY2(!kernel->path.startsWith(QFileInfo(Engine::Locate()).absolutePath()), qPrintable(kernel->path));
  }

  // The local models' judge of this computer tells the machine the doctor tells: its
  // memory as the system counts it and the free disk where the models are kept, and no
  // graphics card it never looked for.
  void theModelsJudgeThisMachine() {
    qunsetenv("KESK_STANDIN_MACHINE");
    const EngineReply doctor = Engine::RunJson({"doctor"}, 30000);
    const EngineReply local = Engine::RunJson({"models", "local"}, 30000);
    const QJsonObject doctorMachine = doctor.json.object().value("machine").toObject();
    const QJsonObject machine = local.json.object().value("machine").toObject();
    // Checked before the figures, because values missing from both answers would read as 0 and
    // compare equal. The check for more than 0 below guards the memory figure in the same way.
    QVERIFY2(!machine.isEmpty(), qPrintable(local.sentence()));
    QCOMPARE(machine.value("memoryBytes").toDouble(), doctorMachine.value("memoryBytes").toDouble());
    QVERIFY(machine.value("memoryBytes").toDouble() > 0);
    const double free = machine.value("freeDiskBytes").toDouble();
    const double freeHere = double(QStorageInfo(InstallVerbsDataFolder()).bytesAvailable());
    // Others write on the same disk meanwhile: the figure is this disk's to within a gigabyte.
    QVERIFY2(std::abs(free - freeHere) < 1e9, qPrintable(QString::number(free - freeHere)));
    QCOMPARE(machine.value("gpus").toArray(), QJsonArray());
    // The divisor is 1024 to the third power, and one decimal is kept: 17179869184 bytes give
    // "16.0", so each rung's reason must contain "16.0 GB".
    const QString has = QString::number(machine.value("memoryBytes").toDouble() / 1073741824.0, 'f', 1);
    for (const QJsonValue& rung : local.json.object().value("rungs").toArray())
      QVERIFY2(rung.toObject().value("why").toString().contains(has + " GB"), qPrintable(rung.toObject().value("why").toString()));
  }

  // The first-run card labels a size by its rung's letter, the AI models page by its row's
  // name: both pages offer the same size by one word ("Set Up Small", not "Set Up S").
  void aSizeIsNamedAlikeOnBothPages() {
    const EngineReply local = Engine::RunJson({"models", "local"}, 30000);
    const EngineReply tiers = Engine::RunJson({"models", "tiers"}, 30000);
    // Maps each tier to the name its row carries, so that the rungs, which come from the other
    // verb, can be looked up by tier.
    QHash<QString, QString> names;
    for (const QJsonValue& row : tiers.json.object().value("rows").toArray())
      names.insert(row.toObject().value("tier").toString(), row.toObject().value("name").toString());
    const QJsonArray rungs = local.json.object().value("rungs").toArray();
    // Without a rung the loop below would compare nothing and the test would pass unearned.
    QVERIFY2(!rungs.isEmpty(), qPrintable(local.sentence()));
    for (const QJsonValue& rung : rungs) {
      const QString tier = rung.toObject().value("tier").toString();
      QVERIFY2(names.contains(tier), qPrintable(tier));
      QCOMPARE(rung.toObject().value("letter").toString(), names.value(tier));
    }
    // The loop only proves that both answers agree, which they would also do if both said "S".
    // This pins the word itself.
    QCOMPARE(names.value("small"), QStringLiteral("Small"));
  }

  // Checks the readers from both sides: the fields they fill, and the unshown lists of keys they
  // met but have no place for.
  void doctorAndSelfCheckAreRead() {
    // The stand-in plays Blender only when asked to.
    KeskTest::Env blender("KESK_STANDIN_BLENDER", "standin");
    const EngineReply doctor = Engine::RunJson({"doctor"}, 30000);
    QCOMPARE(doctor.exitCode, 0);
    DoctorReport report;
    QString why;
    QVERIFY2(ReadDoctorReport(doctor.json.object(), report, why), qPrintable(why));
    QCOMPARE(report.unshown, QStringList({"name", "standin", "version", "withoutModel"}));
    QCOMPARE(report.findingUnshown, QStringList({"name"}));
    QCOMPARE(report.engineUnshown, QStringList());
    QVERIFY(report.hasFreeDisk);
    QVERIFY(report.freeDiskBytes > 0);
    QCOMPARE(report.checks.value(0).id, QStringLiteral("engine"));
    QVERIFY(!report.checks.value(0).area.isEmpty());
    QCOMPARE(report.engines.value(0).name, QStringLiteral("Blender"));
    QCOMPARE(report.engines.value(0).envVar, QStringLiteral("KESK_BLENDER"));
    QVERIFY(!report.engines.value(0).carries.isEmpty());
    QVERIFY(report.engines.value(0).hasArchs);
    QVERIFY(report.engines.value(0).Found());

    const EngineReply selfcheck = Engine::RunJson({"selfcheck"}, 30000);
    QCOMPARE(selfcheck.exitCode, 0);
    SelfCheckReport check;
    QVERIFY2(ReadSelfCheckReport(selfcheck.json.object(), check, why), qPrintable(why));
    QVERIFY(check.unshown.isEmpty());
    QVERIFY(check.rowUnshown.isEmpty());
    QVERIFY(check.hasBuild);
    QVERIFY(check.hasDiskFree);
    QVERIFY(!check.generated.isEmpty());
    QVERIFY(!check.counts.isEmpty());
    QStringList ids;
    for (const SelfCheckRow& row : check.checks) ids << row.id;
    // Pins the number and order of the rows, which the indexing below depends on and which the
    // states in theSelfCheckJudgesTheDataFolder follow.
    QCOMPARE(ids, QStringList({"data-folder", "data-folder-writable", "disk-free"}));
    QCOMPARE(check.checks[0].state, QStringLiteral("ok"));
    QCOMPARE(check.checks[1].state, QStringLiteral("ok"));
    // Each row must fall under exactly one of the four totals, so with three rows they add up to
    // 3.
    QCOMPARE(check.ok + check.warn + check.fail + check.skip, int(check.checks.size()));
    // The writable check leaves no file of its own behind.
    QCOMPARE(QDir(InstallVerbsDataFolder()).entryList(QDir::Files),
             QStringList({"events.jsonl", "overrides.json", "vault.key"}));
  }

  // A fresh install, whose data folder is made when something is first kept, passes;
  // a file where the folder should be fails; the probe leaves nothing behind.
  void theSelfCheckJudgesTheDataFolder_data() {
    QTest::addColumn<QString>("place");
    QTest::addColumn<QStringList>("states");
    // The states stand in the order of the self check's rows: data folder, data folder writable,
    // free disk.
    QTest::newRow("there") << "there" << QStringList{"ok", "ok", "ok"};
    QTest::newRow("not made yet") << "later" << QStringList{"ok", "ok", "ok"};
    QTest::newRow("not made yet, two deep") << "later/kesk" << QStringList{"ok", "ok", "ok"};
    // Free disk still passes here, since the volume can be measured although the folder cannot be
    // used.
    QTest::newRow("a file in its place") << "file" << QStringList{"fail", "fail", "ok"};
  }

  void theSelfCheckJudgesTheDataFolder() {
    QFETCH(QString, place);
    QFETCH(QStringList, states);
    QTemporaryDir root;
    // Only "there" is made. The "later" rows name folders that do not exist when the self check
    // runs.
    QVERIFY(QDir(root.path()).mkpath("there"));
    QFile file(root.filePath("file"));
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write("x") == 1);
    file.close();
    KeskTest::Env home("KESK_HOME", root.filePath(place).toLocal8Bit());
    const EngineReply selfcheck = Engine::RunJson({"selfcheck"}, 30000);
    SelfCheckReport check;
    QString why;
    QVERIFY2(ReadSelfCheckReport(selfcheck.json.object(), check, why), qPrintable(why));
    QStringList got;
    for (const SelfCheckRow& row : check.checks) got << row.state;
    QCOMPARE(got, states);
    QCOMPARE(check.warn, 0);
    // Hidden entries are listed too, so a probe file with a leading dot would be seen. That
    // "later" is absent shows that the self check judges a folder without making it.
    QCOMPARE(QDir(root.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList({"file", "there"}));
  }

  // The first run's model report and the self check tell one free disk: the volume that
  // holds the data folder, here one that is not the system's, in the same figure.
  void theModelReportAndTheSelfCheckTellOneDisk() {
    // On Linux /dev/shm is a file system held in memory, so its free space normally differs from
    // the disk's, and a figure taken from the wrong volume stands out.
    QTemporaryDir shm(QStringLiteral("/dev/shm/kesk-disk-XXXXXX"));
    QVERIFY(shm.isValid());
    // The folder "kesk" is not made beforehand, so both verbs have to find the volume from a path
    // that does not exist yet.
    KeskTest::Env home("KESK_HOME", shm.filePath("kesk").toLocal8Bit());
    const EngineReply local = Engine::RunJson({"models", "local"}, 60000);
    QCOMPARE(local.exitCode, 0);
    // A missing figure reads as -1, which is about 0 GB after the division and fails the
    // comparison on a volume with 0.2 GB or more free.
    const double reported =
        local.json.object().value("machine").toObject().value("freeDiskBytes").toDouble(-1) / 1073741824.0;
    const EngineReply selfcheck = Engine::RunJson({"selfcheck"}, 30000);
    SelfCheckReport check;
    QString why;
    QVERIFY2(ReadSelfCheckReport(selfcheck.json.object(), check, why), qPrintable(why));
    QVERIFY(check.hasDiskFree);
    const double volume = double(QStorageInfo(shm.path()).bytesAvailable()) / 1073741824.0;
    // Tenths of a gigabyte, as both windows write them; other programs may write to the
    // volume between the answers.
    QVERIFY2(std::abs(reported - volume) < 0.2, qPrintable(QString::number(reported)));
    // Rounding to tenths moves a figure by up to 0.05, which leaves about 0.15 GB for what others
    // write in between.
    QVERIFY2(std::abs(check.diskFreeGb - volume) < 0.2, qPrintable(QString::number(check.diskFreeGb)));
  }

  // The data folder's files and folders are counted at every depth, not at its top alone.
  void theSelfCheckCountsTheWholeDataFolder() {
    QTemporaryDir data;
    QVERIFY(QDir(data.path()).mkpath("projects/bracket/records"));
    QVERIFY(QDir(data.path()).mkpath("vault"));
    // One file at the top, one two folders down and one three folders down. Each is closed at the
    // end of its turn, before the engine counts.
    for (const char* name : {"config.yaml", "projects/bracket/a.json", "projects/bracket/records/b.json"}) {
      QFile file(data.filePath(name));
      QVERIFY(file.open(QIODevice::WriteOnly) && file.write("x") == 1);
    }
    KeskTest::Env home("KESK_HOME", data.path().toLocal8Bit());
    const EngineReply selfcheck = Engine::RunJson({"selfcheck"}, 30000);
    SelfCheckReport check;
    QString why;
    QVERIFY2(ReadSelfCheckReport(selfcheck.json.object(), check, why), qPrintable(why));
    QMap<QString, qint64> counts;
    for (const SelfCheckReport::Count& count : check.counts) counts.insert(count.name, count.value);
    // value() gives 0 for a name that was not reported, so a missing count fails as well.
    QCOMPARE(counts.value("files"), 3);
    // The four are projects, projects/bracket, projects/bracket/records and vault. The data folder
    // itself is not counted.
    QCOMPARE(counts.value("folders"), 4);
  }

  void overridesAndVaultAreRead() {
    QList<ConfigOverride> overrides;
    QString why;
    // This reader takes the whole JSON document, while the other readers here take its top object.
    QVERIFY2(ReadConfigOverrides(Engine::RunJson({"config", "overrides"}, 30000).json, overrides, why),
             qPrintable(why));
    QCOMPARE(overrides.size(), 2);
    QCOMPARE(overrides[0].key, QStringLiteral("units"));
    // The file holds the number 0.5, and the record keeps values as text.
    QCOMPARE(overrides[1].value, QStringLiteral("0.5"));
    QVERIFY(overrides[0].unshown.isEmpty() && overrides[1].unshown.isEmpty());

    VaultAtRest vault;
    QVERIFY2(ReadVaultAtRest(Engine::RunJson({"vault", "status"}, 30000).json.object(), vault, why),
             qPrintable(why));
    QVERIFY(vault.unshown.isEmpty());
    QCOMPARE(vault.keyFile, QDir(InstallVerbsDataFolder()).filePath("vault.key"));
    QVERIFY(vault.hasCreated);
    QVERIFY(vault.hasKeyFileBytes);
    QCOMPARE(vault.keyFileBytes, 32.0);
    // The key was seeded as plain bytes, so the vault must be told as not encrypted and yet
    // unlocked.
    QVERIFY(!vault.encrypted);
    QVERIFY(vault.unlocked);
  }

  void theBundleIsWrittenAndRead() {
    QTemporaryDir out;
    const QString file = out.filePath("bundle.json");
    // The answer on the output is a sentence naming the file, so Run is used here and the JSON is
    // read from the file itself.
    const EngineReply reply = Engine::Run({"diagnostics", "--out", file}, 30000);
    QCOMPARE(reply.exitCode, 0);
    QVERIFY2(reply.out.contains(file), qPrintable(reply.out));
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(InstallVerbsBytes(file), &error);
    QVERIFY2(document.isObject(), qPrintable(error.errorString()));
    DiagnosticsBundle bundle;
    // The path is filled in before the reader runs, and the comparison further down shows that the
    // reader leaves it alone.
    bundle.file = file;
    QString why;
    QVERIFY2(ReadDiagnosticsBundle(document.object(), bundle, why), qPrintable(why));
    QVERIFY(bundle.unshown.isEmpty());
    QCOMPARE(bundle.file, file);
    QCOMPARE(bundle.checkpoints, 1);
    QCOMPARE(bundle.projectScopes, 1);
    QCOMPARE(bundle.sessionScopes, 1);
    QCOMPARE(bundle.eventLogBytes, double(QFileInfo(QDir(InstallVerbsDataFolder()).filePath("events.jsonl")).size()));
    QVERIFY(bundle.hasRecord && bundle.hasCanReadAgents && bundle.hasMatching);
    QVERIFY(!bundle.intact);
    // The broken line counts as a line, and brokenAt counts from one: of the three seeded lines
    // the second is the bad one.
    QCOMPARE(bundle.lines, 3);
    QVERIFY(bundle.hasBrokenAt);
    QCOMPARE(bundle.brokenAt, 2);
    QVERIFY(!bundle.redactionNote.isEmpty());
    // The bundle holds counts, never what the key file holds.
    QVERIFY(!InstallVerbsBytes(file).contains("kkkk"));
  }

  // Each file reported as copied is compared with its source in bytes and in size, and the key is
  // checked twice: it is listed as skipped, and it is not on the disk.
  void theTakeoutCopiesAllButTheKey() {
    QTemporaryDir dest;
    const EngineReply reply = Engine::RunJson({"takeout", dest.path()}, 30000);
    QCOMPARE(reply.exitCode, 0);
    TakeoutCopy copy;
    QString why;
    QVERIFY2(ReadTakeoutCopy(reply.json.object(), copy, why), qPrintable(why));
    QVERIFY(copy.unshown.isEmpty());
    QCOMPARE(copy.dest, QDir(dest.path()).absolutePath());
    QStringList what;
    for (const TakeoutCopied& item : copy.copied) {
      what << item.what;
      QVERIFY(item.unshown.isEmpty());
      QCOMPARE(InstallVerbsBytes(dest.filePath(item.what)), InstallVerbsBytes(item.from));
      QCOMPARE(item.bytes, double(QFileInfo(item.from).size()));
    }
    // These are the seeded files without the key. The checkpoint folder, which holds no file, is
    // not listed.
    QCOMPARE(what, QStringList({"events.jsonl", "overrides.json"}));
    QVERIFY(copy.skipped.contains("vault.key"));
    QVERIFY(!QFile::exists(dest.filePath("vault.key")));
  }

  void aMissingFolderIsRefused_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("sentence");
    // %1 stands for the scratch folder, whose name is known only once the test runs. The folder
    // "none" below it is not made.
    QTest::newRow("bundle") << QStringList{"diagnostics", "--out", "%1/none/bundle.json"}
                            << "there is no folder %1/none to write the support bundle into";
    QTest::newRow("takeout") << QStringList{"takeout", "%1/none", "--json"}
                             << "there is no folder %1/none to copy the data into";
  }
  void aMissingFolderIsRefused() {
    QFETCH(QStringList, args);
    QFETCH(QString, sentence);
    QTemporaryDir scratch;
    // An argument without %1, such as "--out", comes back unchanged, though Qt prints a warning
    // about it.
    for (QString& arg : args) arg = arg.arg(scratch.path());
    const EngineReply reply = Engine::Run(args, 30000);
    QCOMPARE(reply.exitCode, 1);
    QCOMPARE(reply.sentence(), sentence.arg(scratch.path()));
    // A refused verb must not make the missing folder or leave a partial file.
    QVERIFY(QDir(scratch.path()).isEmpty());
  }

  // One verb is scripted by its leading words; every other run answers as it would.
  void oneVerbIsScripted_data() {
    QTest::addColumn<QByteArray>("only");
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<bool>("scripted");
    QTest::newRow("the verb named") << QByteArray("config overrides") << QStringList{"config", "overrides"} << true;
    QTest::newRow("another verb") << QByteArray("config overrides") << QStringList{"vault", "status"} << false;
    QTest::newRow("one word named") << QByteArray("doctor") << QStringList{"doctor"} << true;
    // The first word matches and the second does not, so all the words named must match. This row
    // runs unscripted on the shared data folder, which is a reason to keep this test after those
    // that pin the folder's files.
    QTest::newRow("a verb that begins alike") << QByteArray("config overrides")
                                              << QStringList{"config", "set", "privacy", "any"} << false;
    QTest::newRow("nothing named") << QByteArray() << QStringList{"selfcheck"} << true;
  }
  void oneVerbIsScripted() {
    QFETCH(QByteArray, only);
    QFETCH(QStringList, args);
    QFETCH(bool, scripted);
    // The child process inherits these three variables: which verb is scripted, what it prints and
    // how it exits. Exit code 3 differs from the 0 and 1 that the other tests expect, so a real
    // answer cannot pass for the scripted one.
    KeskTest::Env named("KESK_STANDIN_RUN_ONLY", only);
    KeskTest::Env out("KESK_STANDIN_RUN_STDOUT", "scripted answer");
    KeskTest::Env exit("KESK_STANDIN_RUN_EXIT", "3");
    const EngineReply reply = Engine::RunJson(args, 30000);
    if (scripted) {
      QCOMPARE(reply.exitCode, 3);
      QCOMPARE(reply.out.trimmed(), QStringLiteral("scripted answer"));
    } else {
      QCOMPARE(reply.exitCode, 0);
      QVERIFY(!reply.out.contains("scripted answer"));
      QVERIFY(!reply.json.isNull());
    }
  }
};

// The include after this line must stay: a Q_OBJECT class defined in a .cpp file gets its meta
// object from there, and Qt Test finds the slots through that.
KESK_TEST(InstallVerbsTest)
#include "InstallVerbsTest.moc"
