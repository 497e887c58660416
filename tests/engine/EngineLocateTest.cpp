/*
 * Checks which engine Engine::Locate picks for a program folder, how long it keeps that choice,
 * and how a script engine is started. The search tests build a small tree with Place in a
 * temporary folder and point ProgramFolder at the program folder inside it before they call
 * Locate. Programs count only with their execute bit, while scripts need none. The cache test is
 * one sequence: each step depends on the files and the kept path that the step before left behind.
 */
#include "EngineTestSupport.h"
#include "KeskTest.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

using namespace EngineTestSupport;

namespace {

// Makes a file below root; executable ones get the owner's execute bit.
bool Place(const QString& root, const QString& name, bool executable) {
  const QString path = QDir(root).filePath(name);
  // Opening a file for writing does not make its folders, so they are made first.
  if (!QDir().mkpath(QFileInfo(path).path())) return false;
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return false;
  file.write("#!/bin/sh\n");
  file.close();
  // setPermissions replaces the whole set, so a file placed as plain has no execute bit for
  // anyone, whatever the umask was.
  QFile::Permissions permissions = QFile::ReadOwner | QFile::WriteOwner;
  if (executable) permissions |= QFile::ExeOwner;
  return file.setPermissions(permissions);
}

// Three folders up from bin is a, and four up is the temporary root itself, so this one path can
// test both sides of the limit of the upward search.
const QString kProgram = "a/b/c/bin";

}  // namespace

// Where the link finds the Kesk command line.
class EngineLocateTest : public QObject {
  Q_OBJECT

 private slots:
  void besideTheWindow() {
    QCOMPARE(Engine::Locate(), QString(KESK_BIN_DIR "/Engine/kesk"));
    QVERIFY(QFileInfo(Engine::Locate()).isExecutable());
  }

  void search_data() {
    QTest::addColumn<QStringList>("executables");
    QTest::addColumn<QStringList>("plainFiles");
    QTest::addColumn<QString>("found");  // below the temporary root; empty: nothing
    const QString bin = kProgram + "/";
    QTest::newRow("kesk first") << QStringList{bin + "kesk", bin + "kesk.exe", bin + "Engine/kesk"}
                                << QStringList() << bin + "kesk";
    QTest::newRow("kesk not executable") << QStringList{bin + "kesk.exe", bin + "Engine/kesk"}
                                         << QStringList{bin + "kesk"} << bin + "kesk.exe";
    QTest::newRow("Engine/kesk") << QStringList{bin + "Engine/kesk"}
                                 << QStringList{bin + "kesk", bin + "kesk.exe"} << bin + "Engine/kesk";
    QTest::newRow("program beats script")
        << QStringList{bin + "Engine/kesk"} << QStringList{bin + "packages/cli/dist/index.js"}
        << bin + "Engine/kesk";
    // The script is placed without an execute bit and is still found.
    QTest::newRow("script beside") << QStringList() << QStringList{bin + "packages/cli/dist/index.js"}
                                   << bin + "packages/cli/dist/index.js";
    QTest::newRow("script three folders up")
        << QStringList() << QStringList{"a/packages/cli/dist/index.js"} << "a/packages/cli/dist/index.js";
    // Both scripts are within reach: a/b is two folders up and a is three, so the closer one wins.
    QTest::newRow("nearest script") << QStringList()
                                    << QStringList{"a/packages/cli/dist/index.js",
                                                   "a/b/packages/cli/dist/index.js"}
                                    << "a/b/packages/cli/dist/index.js";
    QTest::newRow("script four folders up")
        << QStringList() << QStringList{"packages/cli/dist/index.js"} << "";
    QTest::newRow("nothing") << QStringList() << QStringList{bin + "kesk"} << "";
  }
  void search() {
    QFETCH(QStringList, executables);
    QFETCH(QStringList, plainFiles);
    QFETCH(QString, found);
    QTemporaryDir root;
    // Some rows place nothing in the program folder, so it has to be made here.
    QVERIFY(QDir().mkpath(root.filePath(kProgram)));
    for (const QString& name : executables) QVERIFY(Place(root.path(), name, true));
    for (const QString& name : plainFiles) QVERIFY(Place(root.path(), name, false));
    ProgramFolder seam(root.filePath(kProgram));
    // The empty case is kept apart because filePath of an empty name still gives a path in the
    // root, not an empty string.
    QCOMPARE(Engine::Locate(), found.isEmpty() ? QString() : root.filePath(found));
  }

  // Folders that carry an engine's name are passed over: only regular files are engines.
  void foldersAreNotEngines() {
    QTemporaryDir root;
    const QString bin = root.filePath(kProgram);
    // A folder normally has its execute bits set, so a test of executability alone would take
    // these three for programs.
    for (const char* name : {"kesk", "kesk.exe", "Engine/kesk"}) QVERIFY(QDir().mkpath(bin + "/" + name));
    QVERIFY(QDir().mkpath(root.filePath("a/b/packages/cli/dist/index.js")));
    QVERIFY(Place(root.path(), "a/packages/cli/dist/index.js", false));
    ProgramFolder seam(bin);
    QCOMPARE(Engine::Locate(), root.filePath("a/packages/cli/dist/index.js"));
  }

  void cache() {
    QTemporaryDir root;
    const QString bin = root.filePath(kProgram);
    QVERIFY(Place(bin, "Engine/kesk", true));
    ProgramFolder seam(bin);
    QCOMPARE(Engine::Locate(), bin + "/Engine/kesk");

    // A fresh search would prefer this kesk to Engine/kesk, so the unchanged answer shows that no
    // new search was made.
    QVERIFY(Place(bin, "kesk", true));  // appears after the first search
    QCOMPARE(Engine::Locate(), bin + "/Engine/kesk");
    {
      // With this value set, each call searches again: the answer follows kesk as it is added,
      // removed and added once more.
      Env env{{"KESK_TIMING", "baseline"}};
      QCOMPARE(Engine::Locate(), bin + "/kesk");
      QVERIFY(QFile::remove(bin + "/kesk"));
      QCOMPARE(Engine::Locate(), bin + "/Engine/kesk");
      QVERIFY(Place(bin, "kesk", true));
      QCOMPARE(Engine::Locate(), bin + "/kesk");
    }
    QVERIFY(QFile::remove(bin + "/Engine/kesk"));
    QCOMPARE(Engine::Locate(), bin + "/kesk");  // kept from the baseline search

    QVERIFY(QFile::setPermissions(bin + "/kesk", QFile::ReadOwner));
    QCOMPARE(Engine::Locate(), bin + "/kesk");  // the cache does not test executability
    // Once the kept file is gone the next call does search again. It finds nothing, and that empty
    // result is not kept, so the script placed next is found at once.
    QVERIFY(QFile::remove(bin + "/kesk"));
    QCOMPARE(Engine::Locate(), QString());
    QVERIFY(Place(root.path(), "a/packages/cli/dist/index.js", false));
    QCOMPARE(Engine::Locate(), root.filePath("a/packages/cli/dist/index.js"));
  }

  void isScript_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("script");
    QTest::newRow(".js") << "/x/packages/cli/dist/index.js" << true;
    QTest::newRow(".mjs") << "/x/cli.mjs" << true;
    // The suffix is compared with its case, so .JS is not a script.
    QTest::newRow(".JS") << "/x/INDEX.JS" << false;
    QTest::newRow(".cjs") << "/x/index.cjs" << false;
    QTest::newRow("js inside") << "/x/index.js.bak" << false;
    QTest::newRow("program") << "/x/kesk" << false;
  }
  void isScript() {
    QFETCH(QString, path);
    QTEST(Engine::IsScript(path), "script");
  }

  // A script engine runs through node, with its path before the verb's arguments.
  void scriptRunsThroughNode() {
    QTemporaryDir root;
    QVERIFY(Place(root.path(), "a/packages/cli/dist/index.js", false));
    QFile node(root.filePath("node"));
    QVERIFY(node.open(QIODevice::WriteOnly));
    node.write("#!/bin/sh\nfor a in \"$@\"; do echo \"$a\"; done\n");
    node.close();
    QVERIFY(node.setPermissions(node.permissions() | QFile::ExeOwner));
    QVERIFY(QDir().mkpath(root.filePath(kProgram)));
    ProgramFolder seam(root.filePath(kProgram));
    Env env;
    // The temporary root goes first in PATH, so its node is found ahead of an installed one.
    env.Set("PATH", QFile::encodeName(root.path()) + ":" + qgetenv("PATH"));
    QObject owner;
    Replies replies;
    Engine::RunReadableAsync(&owner, {"cad", "build", "p b.json"}, replies.Catch(), 30000);
    QTRY_COMPARE(replies.got.size(), 1);
    QVERIFY(replies.got.first().ran);
    QCOMPARE(replies.got.first().out,
             root.filePath("a/packages/cli/dist/index.js") + "\ncad\nbuild\np b.json\n");
  }
};

KESK_TEST(EngineLocateTest)
#include "EngineLocateTest.moc"
