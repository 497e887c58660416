/*
 * Checks how program paths move between the preferences, the store's file, the process environment
 * and the environment the engine is given. Small script files in the test folder serve as the
 * programs, and each test gets a fresh store before it runs. A refused path has to leave no trace,
 * while an accepted one replaces the variable's value until it is cleared or its group is reset,
 * which brings back what the variable held before.
 */
#include "KeskTest.h"

#include "PreferencesFixture.h"
#include "common/Preferences.h"
#include "engine/Engine.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// QObject has to stay the first base, because moc builds the meta-object on it; dir, prefs, File()
// and the opening and closing of the store come from the fixture.
class PreferencesEnginesTest : public QObject, public PreferencesFixture {
  Q_OBJECT

  QString Program(const QString& name, QFile::Permissions permissions) {
    const QString path = dir->filePath(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write("#!/bin/sh\n") < 0) return QString();
    f.close();
    // Set once the file exists, since a new file gets no execute bit of its own; the bits given
    // here are all that tells a runnable program from a plain file.
    f.setPermissions(permissions);
    return path;
  }

  QString Runnable(const QString& name) {
    return Program(name, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  }

 private slots:
  void init() { QVERIFY(OpenFreshStore()); }
  void cleanup() { CloseStore(); }

  void refusals_data() {
    QTest::addColumn<QString>("variable");
    QTest::addColumn<QString>("path");  // "@" stands for the test folder
    QTest::addColumn<QString>("reason");
    QTest::newRow("no prefix") << "FREECAD"
                               << "@/tool"
                               << "FREECAD is not a variable the engine reads for a program";
    QTest::newRow("prefix in lower case") << "kesk_FREECAD"
                                          << "@/tool"
                                          << "kesk_FREECAD is not a variable the engine reads for a program";
    QTest::newRow("relative")
        << "KESK_FREECAD"
        << "bin/freecadcmd"
        << "the path has to be absolute, because the engine runs in the project's folder, "
           "not this one";
    // The tilde is a shell's shorthand and no root of a path, so this counts as relative.
    QTest::newRow("home shorthand")
        << "KESK_FREECAD"
        << "~/bin/freecadcmd"
        << "the path has to be absolute, because the engine runs in the project's "
           "folder, not this one";
    QTest::newRow("missing") << "KESK_FREECAD"
                             << "@/none"
                             << "there is no file at @/none";
    // Folders commonly carry the execute bit too, so that bit alone would not turn this one away.
    QTest::newRow("folder") << "KESK_FREECAD"
                            << "@/folder"
                            << "@/folder is not a program this machine can run";
    QTest::newRow("not executable") << "KESK_FREECAD"
                                    << "@/plain"
                                    << "@/plain is not a program this machine can run";
  }
  void refusals() {
    QFETCH(QString, variable);
    QFETCH(QString, path);
    QFETCH(QString, reason);
    QVERIFY(QDir(dir->path()).mkpath("folder"));
    QVERIFY(!Runnable("tool").isEmpty());
    QVERIFY(!Program("plain", QFile::ReadOwner | QFile::WriteOwner).isEmpty());
    QSignalSpy changed(prefs.get(), &Preferences::Changed);
    QString why;
    // The rows are built without knowing the test folder, so its path goes in for "@" here, in the
    // argument and in the expected reason alike.
    QVERIFY(!prefs->SetEnginePath(variable, path.replace("@", dir->path()), why));
    QCOMPARE(why, reason.replace("@", dir->path()));
    QCOMPARE(changed.count(), 0);
    QVERIFY(prefs->EnginesSet().isEmpty());
  }

  void pathsReachTheEnvironmentAndGiveBackItsValue() {
    // One variable has a value from outside and the other has none, because giving back means two
    // things: restoring the old text, or removing the variable.
    qputenv("KESK_TEST_GIVEN", "from-outside");
    qunsetenv("KESK_TEST_UNSET");
    const QString tool = Runnable("tool");
    QSignalSpy changed(prefs.get(), &Preferences::Changed);
    QString why;

    QVERIFY(prefs->SetEnginePath("KESK_TEST_GIVEN", "  " + tool + " ", why));
    QVERIFY(prefs->SetEnginePath("KESK_TEST_UNSET", tool, why));
    QCOMPARE(prefs->EnginePath("KESK_TEST_GIVEN"), tool);
    QCOMPARE(qEnvironmentVariable("KESK_TEST_GIVEN"), tool);
    QCOMPARE(qEnvironmentVariable("KESK_TEST_UNSET"), tool);
    QCOMPARE(Engine::VerbEnvironment().value("KESK_TEST_GIVEN"), tool);
    QCOMPARE(changed.count(), 2);
    QCOMPARE(changed.last().at(0).toString(), QString("engines"));

    // The same path again is accepted but changes nothing, so the count of signals stays at 2.
    QVERIFY(prefs->SetEnginePath("KESK_TEST_GIVEN", tool, why));
    QCOMPARE(changed.count(), 2);

    // The time limit is stored in the engines group as well, yet it names no program and must not
    // turn up among the engines set.
    prefs->SetSolverTimeLimitSeconds(60);
    QCOMPARE(prefs->EnginesSet(), QStringList({"KESK_TEST_GIVEN", "KESK_TEST_UNSET"}));

    QVERIFY(prefs->SetEnginePath("KESK_TEST_GIVEN", "", why));
    // A path of blanks alone is trimmed to nothing and clears the setting just as an empty one
    // does.
    QVERIFY(prefs->SetEnginePath("KESK_TEST_UNSET", " ", why));
    QCOMPARE(qEnvironmentVariable("KESK_TEST_GIVEN"), QString("from-outside"));
    QVERIFY(!qEnvironmentVariableIsSet("KESK_TEST_UNSET"));
    QCOMPARE(Engine::VerbEnvironment().value("KESK_TEST_GIVEN"), QString("from-outside"));
    QVERIFY(!QSettings(File(), QSettings::IniFormat).contains("engines/KESK_TEST_GIVEN"));
    QCOMPARE(prefs->EnginesSet(), QStringList());
  }

  void storedPathsAreAppliedWhenTheStoreOpens() {
    qputenv("KESK_TEST_START", "before");
    const QString tool = Runnable("tool");
    {
      QSettings written(File(), QSettings::IniFormat);
      written.setValue("engines/KESK_TEST_START", tool);
      written.setValue("engines/solverTimeLimit", 60);
      written.sync();
    }
    // The file was written and synced before this, so the path can only have come from the store;
    // opening it has to note "before" ahead of replacing it, or the reset below could not bring it
    // back.
    auto opened = Preferences::OpenSeparate(File());
    QCOMPARE(qEnvironmentVariable("KESK_TEST_START"), tool);
    // Neither the bare key nor the key with its group may become a variable, though it lies beside
    // the program paths.
    QVERIFY(!qEnvironmentVariableIsSet("solverTimeLimit"));
    QVERIFY(!qEnvironmentVariableIsSet("engines/solverTimeLimit"));

    opened->Reset("engines");
    QCOMPARE(qEnvironmentVariable("KESK_TEST_START"), QString("before"));
    QCOMPARE(opened->SolverTimeLimitSeconds(), 900);
  }
};

KESK_TEST(PreferencesEnginesTest)
#include "PreferencesEnginesTest.moc"
