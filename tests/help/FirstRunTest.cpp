/*
 * Checks when the first-run page opens, as kept in the per-user settings: a noted project or a
 * chosen workspace ends it, and forcing opens it even with a project noted. The cases share that
 * settings file and init clears it, but the forced flag lasts, so the forcing case runs last.
 */
#include "KeskTest.h"

#include "help/FirstRun.h"

#include <QSettings>
#include <QTest>

class FirstRunTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    QSettings settings(QSettings::IniFormat, QSettings::UserScope, "Kesk", "KeskLayout");
    settings.clear();
    settings.sync();
  }

  void theFirstRunLastsUntilAProjectOrAWorkspace() {
    QVERIFY(FirstRun::OpensHere());
    FirstRun::Note();
    QSettings settings(QSettings::IniFormat, QSettings::UserScope, "Kesk", "KeskLayout");
    QCOMPARE(settings.value("FirstRun/projectOpened").toString(), QStringLiteral("true"));
    QVERIFY(!FirstRun::OpensHere());
  }

  void aChosenWorkspaceEndsItToo() {
    QSettings settings(QSettings::IniFormat, QSettings::UserScope, "Kesk", "KeskLayout");
    settings.setValue("Workspaces/current", "Assemble");
    QVERIFY(!FirstRun::OpensHereIn(settings));
    settings.remove("Workspaces/current");
    QVERIFY(FirstRun::OpensHereIn(settings));
  }

  void aSecondNoteWritesNothing() {
    QSettings settings(QSettings::IniFormat, QSettings::UserScope, "Kesk", "KeskLayout");
    FirstRun::NoteIn(settings);
    // A value NoteIn would only ever write as a plain boolean stays as it was.
    settings.setValue("FirstRun/projectOpened", "TRUE");
    // Capitals tell a kept value from a rewritten one: a second write would give true.
    FirstRun::NoteIn(settings);
    QCOMPARE(settings.value("FirstRun/projectOpened").toString(), QStringLiteral("TRUE"));
  }

  // Last: forcing lasts for the rest of the process.
  void forcingOpensThePageAndStopsNoting() {
    QVERIFY(!FirstRun::Forced());
    FirstRun::Force();
    QVERIFY(FirstRun::Forced());
    FirstRun::Note();
    QSettings settings(QSettings::IniFormat, QSettings::UserScope, "Kesk", "KeskLayout");
    QVERIFY(!settings.contains("FirstRun/projectOpened"));
    settings.setValue("FirstRun/projectOpened", true);
    // Syncing writes the key out before OpensHere looks, so the page opens because of the forcing
    // and not for want of a key.
    settings.sync();
    QVERIFY(FirstRun::OpensHere());
  }
};

KESK_TEST(FirstRunTest)
#include "FirstRunTest.moc"
