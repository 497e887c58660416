#include "KeskTest.h"

#include "common/KeptFile.h"
#include "common/LayoutStore.h"
#include "common/Preferences.h"
#include "projectfiles/Project.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

const char* const kKeptFileTraceFolder = "KESK_KEPT_FILE_TRACE";

bool KeptFilePut(const QString& path, int ageSeconds) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write("kept\n") != 5 || !file.flush()) return false;
  return file.setFileTime(QDateTime::currentDateTime().addSecs(-ageSeconds), QFileDevice::FileModificationTime);
}

// The calls that name or sync files, of this program run under strace for the writes
// alone; empty with the reason when there are none, untraceable set when the machine
// lets no program be traced.
QStringList KeptFileTraceOfWrites(const QString& folder, QString& why, bool& untraceable) {
  untraceable = false;
  const QString strace = QStandardPaths::findExecutable(QStringLiteral("strace"));
  if (strace.isEmpty()) {
    why = QStringLiteral("strace is not installed");
    return {};
  }
  const QString traced = QDir(folder).filePath(QStringLiteral("calls.txt"));
  QProcess child;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QString::fromLatin1(kKeptFileTraceFolder), folder);
  environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  // A sanitizer's leak check stops every thread through ptrace, which a traced program
  // cannot: in the sanitizer build the traced run leaves leaks to the untraced ones.
  const QString sanitizer = environment.value(QStringLiteral("ASAN_OPTIONS"));
  environment.insert(QStringLiteral("ASAN_OPTIONS"),
                     sanitizer.isEmpty() ? QStringLiteral("detect_leaks=0") : sanitizer + QStringLiteral(":detect_leaks=0"));
  child.setProcessEnvironment(environment);
  child.start(strace, {QStringLiteral("-f"), QStringLiteral("-y"), QStringLiteral("-o"), traced, QStringLiteral("-e"),
                       QStringLiteral("trace=fsync,fdatasync,rename,renameat,renameat2,link,linkat"),
                       QCoreApplication::applicationFilePath(), QStringLiteral("KeptFileTest"),
                       QStringLiteral("writesUnderTrace")});
  if (!child.waitForFinished(120000) || child.exitCode() != 0) {
    const QString err = QString::fromUtf8(child.readAllStandardError());
    untraceable = err.contains(QLatin1String("ptrace")) && err.contains(QLatin1String("Operation not permitted"));
    why = QStringLiteral("the traced writes did not end well: %1 %2")
              .arg(QString::fromUtf8(child.readAllStandardOutput()), err);
    return {};
  }
  QFile calls(traced);
  if (!calls.open(QIODevice::ReadOnly)) {
    why = QStringLiteral("strace wrote no trace");
    return {};
  }
  return QString::fromUtf8(calls.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

}  // namespace

// Files people keep take their names by a rename, which is the folder's to keep: the
// folder is synced after it, or a lost machine may come back with the file before.
class KeptFileTest : public QObject {
  Q_OBJECT

 private slots:
  void aFileTakesItsNameAndThenItsFolderIsSynced_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("a project") << "bench.keskproj.json";
    QTest::newRow("the preferences") << "preferences.ini";
    QTest::newRow("the layout") << "KeskLayout.ini";
  }
  void aFileTakesItsNameAndThenItsFolderIsSynced() {
    QFETCH(QString, name);
    QTemporaryDir folder;
    QString why;
    bool untraceable = false;
    const QStringList calls = KeptFileTraceOfWrites(folder.path(), why, untraceable);
    if (untraceable) QSKIP("this machine lets no program be traced");
    QVERIFY2(!calls.isEmpty(), qPrintable(why));
    // The call that gives the file its name (over the one before, or new), then a sync
    // of the folder it lies in.
    const QRegularExpression named(QStringLiteral("\\b(rename(at2?)?|link(at)?)\\(.*\"([^\"]*)/%1\".*\\) = 0$")
                                       .arg(QRegularExpression::escape(name)));
    qsizetype namedAt = -1;
    QString place;
    for (qsizetype i = 0; i < calls.size(); ++i) {
      const QRegularExpressionMatch match = named.match(calls[i]);
      if (!match.hasMatch()) continue;
      namedAt = i;
      place = match.captured(4);
    }
    QVERIFY2(namedAt >= 0, qPrintable(calls.join('\n')));
    const QRegularExpression synced(
        QStringLiteral("\\b(fsync|fdatasync)\\(\\d+<%1>\\)").arg(QRegularExpression::escape(QDir::cleanPath(place))));
    bool folderSynced = false;
    for (qsizetype i = namedAt + 1; i < calls.size(); ++i)
      folderSynced = folderSynced || synced.match(calls[i]).hasMatch();
    QVERIFY2(folderSynced, qPrintable(calls.join('\n')));
  }

  // Run by the test above, under strace: a project written twice, so that the second
  // write replaces the first, and the settings written.
  void writesUnderTrace() {
    const QString folder = qEnvironmentVariable(kKeptFileTraceFolder);
    if (folder.isEmpty()) QSKIP("run under strace by aFileTakesItsNameAndThenItsFolderIsSynced");
    Project project;
    project.name = QStringLiteral("bench");
    QString why;
    for (int i = 0; i < 2; ++i)
      QVERIFY2(project.Write(QDir(folder).filePath(QStringLiteral("bench.keskproj.json")), "test", why), qPrintable(why));
    QString unset;
    QVERIFY2(Preferences::The()->SetUnitSystem(QStringLiteral("m"), unset), qPrintable(unset));
    LayoutStore().setValue(QStringLiteral("Projects/last"), folder);
    KeptFile::SyncSettings(LayoutStore());
  }

  // The temporaries of saves a killed window left go at the next start: its own names
  // only, and only those from before it started.
  void leftTemporariesOfOwnFilesGo_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("ageSeconds");
    QTest::addColumn<bool>("removed");
    QTest::newRow("the layout's") << "KeskLayout.ini.TKAnuM" << 60 << true;
    QTest::newRow("a project's") << "bench.keskproj.json.a1B2c3" << 60 << true;
    QTest::newRow("an autosave's") << ".bench.keskproj.autosave.json.Q9w8E7" << 60 << true;
    QTest::newRow("written since the start") << "KeskLayout.ini.TKAnuM" << -60 << false;
    QTest::newRow("a word of the person's") << "bench.keskproj.json.backup" << 60 << false;
    QTest::newRow("another program's file") << "notes.txt.TKAnuM" << 60 << false;
    QTest::newRow("another settings file") << "OtherKeskLayout.ini.TKAnuM" << 60 << false;
    QTest::newRow("five letters") << "KeskLayout.ini.TKAnu" << 60 << false;
    QTest::newRow("no name before the ending") << ".keskproj.json.a1B2c3" << 60 << false;
    QTest::newRow("the file itself") << "KeskLayout.ini" << 60 << false;
  }
  void leftTemporariesOfOwnFilesGo() {
    QFETCH(QString, name);
    QFETCH(int, ageSeconds);
    QFETCH(bool, removed);
    QTemporaryDir folder;
    const QString path = folder.filePath(name);
    QVERIFY(KeptFilePut(path, ageSeconds));
    const QStringList endings{"KeskLayout.ini", ".keskproj.json", ".keskproj.autosave.json"};
    QCOMPARE(KeptFile::RemoveLeftovers(folder.path(), endings, QDateTime::currentDateTimeUtc()), removed ? 1 : 0);
    QCOMPARE(QFileInfo::exists(path), !removed);
  }
};

KESK_TEST(KeptFileTest)
#include "KeptFileTest.moc"
