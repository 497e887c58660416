#include "KeskTest.h"

#include "common/SettingsLock.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

// The id of a process that has ended and been reaped.
qint64 SettingsLockDeadProcess() {
  QProcess p;
  p.start("true", {});
  if (!p.waitForStarted()) return -1;
  const qint64 id = p.processId();
  p.waitForFinished();
  return id;
}

// What a lock file holds: its owner's id, program and machine, one a line.
QByteArray SettingsLockNaming(qint64 pid, const QString& host) {
  return QByteArray::number(pid) + "\nKesk\n" + host.toUtf8() + "\n";
}

bool SettingsLockWrite(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

}  // namespace

class SettingsLockTest : public QObject {
  Q_OBJECT

 private slots:
  // Left behind by a program that was killed, the lock goes; one a living process
  // holds, or that names another machine, stays.
  void leftLocksGoHeldOnesStay_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("natively");
    QTest::addColumn<bool>("removed");
    const QString here = QSysInfo::machineHostName();
    QTest::newRow("empty") << QByteArray() << false << true;
    QTest::newRow("torn") << QByteArray("12") << false << true;
    QTest::newRow("owner ended") << SettingsLockNaming(SettingsLockDeadProcess(), here) << false << true;
    // An id handed on to another process names no holder: the native lock is free.
    QTest::newRow("owner's id runs, nothing holds it")
        << SettingsLockNaming(QCoreApplication::applicationPid(), here) << false << true;
    QTest::newRow("empty, held natively") << QByteArray() << true << false;
    QTest::newRow("another machine") << SettingsLockNaming(SettingsLockDeadProcess(), here + "-elsewhere")
                                     << false << false;
  }
  void leftLocksGoHeldOnesStay() {
    QFETCH(QByteArray, bytes);
    QFETCH(bool, natively);
    QFETCH(bool, removed);
    QTemporaryDir folder;
    const QString settings = folder.filePath("KeskPreferences.ini");
    const QString lock = settings + ".lock";
    QVERIFY(SettingsLockWrite(lock, bytes));
    int holder = -1;
    if (natively) {
      holder = ::open(QFile::encodeName(lock).constData(), O_RDONLY | O_CLOEXEC);
      QVERIFY(holder >= 0);
      QCOMPARE(::flock(holder, LOCK_EX | LOCK_NB), 0);
    }
    QCOMPARE(ClearDeadSettingsLock(settings), removed);
    QCOMPARE(QFileInfo::exists(lock), !removed);
    if (holder >= 0) ::close(holder);
  }

  // The lock QSettings itself takes, while it is taken, and no lock at all.
  void aTakenLockAndNoLock() {
    QTemporaryDir folder;
    const QString settings = folder.filePath("KeskLayout.ini");
    QVERIFY(!ClearDeadSettingsLock(settings));
    QLockFile taken(settings + ".lock");
    QVERIFY(taken.tryLock(0));
    QVERIFY(!ClearDeadSettingsLock(settings));
    QVERIFY(QFileInfo::exists(settings + ".lock"));
    taken.unlock();
    QVERIFY(!QFileInfo::exists(settings + ".lock"));
  }

  void everyLeftLockOfAFolder() {
    QTemporaryDir folder;
    QVERIFY(SettingsLockWrite(folder.filePath("KeskPreferences.ini.lock"), {}));
    QVERIFY(SettingsLockWrite(folder.filePath("KeskLayout.ini.lock"), {}));
    QVERIFY(SettingsLockWrite(folder.filePath("notes.txt.lock"), {}));
    QLockFile taken(folder.filePath("DazoVived.ini.lock"));
    QVERIFY(taken.tryLock(0));
    QCOMPARE(ClearDeadSettingsLocksIn(folder.path()), 2);
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files), (QStringList{"DazoVived.ini.lock", "notes.txt.lock"}));
  }
};

KESK_TEST(SettingsLockTest)
#include "SettingsLockTest.moc"
