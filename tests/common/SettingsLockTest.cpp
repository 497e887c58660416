#include "KeskTest.h"

#include "common/SettingsLock.h"

#include <QCoreApplication>
#include <QDateTime>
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

// Sets the file's times that many seconds back.
bool SettingsLockAge(const QString& path, int seconds) {
  const QDateTime then = QDateTime::currentDateTime().addSecs(-seconds);
  QFile file(path);
  return file.open(QIODevice::ReadWrite) && file.setFileTime(then, QFileDevice::FileModificationTime) &&
         file.setFileTime(then, QFileDevice::FileAccessTime);
}

}  // namespace

class SettingsLockTest : public QObject {
  Q_OBJECT

 private slots:
  // Left behind by a program that was killed, the lock goes; one a living process
  // holds, or that names another machine, stays. A lock that names no holder who has
  // ended may be one Qt has just made and not yet taken natively: it goes only once it
  // has stood a while.
  void leftLocksGoHeldOnesStay_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("ageSeconds");
    QTest::addColumn<bool>("natively");
    QTest::addColumn<bool>("removed");
    const QString here = QSysInfo::machineHostName();
    const QByteArray ended = SettingsLockNaming(SettingsLockDeadProcess(), here);
    const QByteArray living = SettingsLockNaming(QCoreApplication::applicationPid(), here);
    QTest::newRow("empty, just made") << QByteArray() << 0 << false << false;
    QTest::newRow("empty, left a minute") << QByteArray() << 60 << false << true;
    QTest::newRow("torn, just made") << QByteArray("12") << 0 << false << false;
    QTest::newRow("torn, left a minute") << QByteArray("12") << 60 << false << true;
    QTest::newRow("owner ended, just made") << ended << 0 << false << true;
    // An id handed on to another process names no holder once the lock has stood.
    QTest::newRow("owner's id runs, nothing holds it, just made") << living << 0 << false << false;
    QTest::newRow("owner's id runs, nothing holds it, left a minute") << living << 60 << false << true;
    QTest::newRow("empty, held natively, left a minute") << QByteArray() << 60 << true << false;
    QTest::newRow("owner ended, held natively") << ended << 60 << true << false;
    QTest::newRow("another machine, left a minute")
        << SettingsLockNaming(SettingsLockDeadProcess(), here + "-elsewhere") << 60 << false << false;
  }
  void leftLocksGoHeldOnesStay() {
    QFETCH(QByteArray, bytes);
    QFETCH(int, ageSeconds);
    QFETCH(bool, natively);
    QFETCH(bool, removed);
    QTemporaryDir folder;
    const QString settings = folder.filePath("KeskPreferences.ini");
    const QString lock = settings + ".lock";
    QVERIFY(SettingsLockWrite(lock, bytes));
    if (ageSeconds > 0) QVERIFY(SettingsLockAge(lock, ageSeconds));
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
    for (const char* name : {"KeskPreferences.ini.lock", "KeskLayout.ini.lock", "notes.txt.lock"}) {
      QVERIFY(SettingsLockWrite(folder.filePath(name), {}));
      QVERIFY(SettingsLockAge(folder.filePath(name), 60));
    }
    QLockFile taken(folder.filePath("DazoVived.ini.lock"));
    QVERIFY(taken.tryLock(0));
    QCOMPARE(ClearDeadSettingsLocksIn(folder.path()), 2);
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files), (QStringList{"DazoVived.ini.lock", "notes.txt.lock"}));
  }
};

KESK_TEST(SettingsLockTest)
#include "SettingsLockTest.moc"
