#include "KeskTest.h"

#include "engine/Engine.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

namespace {

// The mode bits of a file or folder, -1 when it is not there.
int DataFolderModeOf(const QString& path) {
  struct stat facts {};
  if (::stat(QFile::encodeName(path).constData(), &facts) != 0) return -1;
  return int(facts.st_mode & 07777);
}

// Runs the stand-in with the data folder given, to its end; its standard error when it
// failed.
QString DataFolderRun(const QString& home, const QStringList& args) {
  QProcess engine;
  QProcessEnvironment environment = Engine::VerbEnvironment();
  environment.insert(QStringLiteral("KESK_HOME"), home);
  engine.setProcessEnvironment(environment);
  engine.start(Engine::Locate(), args);
  if (!engine.waitForFinished(60000)) return QStringLiteral("the stand-in did not end: %1").arg(engine.errorString());
  if (engine.exitStatus() != QProcess::NormalExit || engine.exitCode() != 0)
    return QString::fromUtf8(engine.readAllStandardError()).trimmed();
  return QString();
}

}  // namespace

// The data folder holds the person's settings, keys and downloads: the stand-in makes it,
// and every file it keeps there, for the owner alone, as the window does.
class StandinDataFolderTest : public QObject {
  Q_OBJECT

 private slots:
  void theDataFolderAndItsFilesAreTheOwnersAlone_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("file");
    QTest::newRow("a setting") << QStringList{"config", "set", "privacy", "any"} << "config.yaml";
    QTest::newRow("the release list") << QStringList{"updates", "--check", "--json"} << "releases.json";
    QTest::newRow("a sheet template") << QStringList{"cad", "sheet", "--template", "--set", "createdBy=Ann"}
                                      << "sheet-template.json";
  }
  void theDataFolderAndItsFilesAreTheOwnersAlone() {
    QFETCH(QStringList, args);
    QFETCH(QString, file);
    QTemporaryDir root;
    const QString home = root.filePath(QStringLiteral("person/.kesk"));
    const QString said = DataFolderRun(home, args);
    QVERIFY2(said.isEmpty(), qPrintable(said));
    QCOMPARE(DataFolderModeOf(root.filePath(QStringLiteral("person"))), 0700);
    QCOMPARE(DataFolderModeOf(home), 0700);
    QCOMPARE(DataFolderModeOf(QDir(home).filePath(file)), 0600);

    // A file an earlier engine left open to all is the owner's alone once written again;
    // the folder the person keeps as it is stays so.
    QVERIFY(QFile::setPermissions(QDir(home).filePath(file), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                                 QFileDevice::ReadGroup | QFileDevice::ReadOther));
    QVERIFY(QFile::setPermissions(home, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                            QFileDevice::ReadGroup | QFileDevice::ExeGroup));
    const QString again = DataFolderRun(home, args);
    QVERIFY2(again.isEmpty(), qPrintable(again));
    QCOMPARE(DataFolderModeOf(QDir(home).filePath(file)), 0600);
    QCOMPARE(DataFolderModeOf(home), 0750);
  }
};

KESK_TEST(StandinDataFolderTest)
#include "StandinDataFolderTest.moc"
