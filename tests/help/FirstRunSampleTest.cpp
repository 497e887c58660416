/*
 * Checks the copying of the sample project into a folder that a person chose. CopyFirstRunSample
 * makes a gantry folder inside the given parent and reports through a bool and two strings: the
 * new folder on success, the reason on refusal. The cases cover a missing sample, a bad or taken
 * target, the choice of files and a parent without write permission. The program folder is
 * process-wide, so init sets it and cleanup clears it around each case.
 */
#include "KeskTest.h"

#include "help/FirstRun.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

namespace {

// QVERIFY here returns from this helper only, so a caller runs on after a failed open. The file is
// closed, and its bytes flushed, when the function ends.
void FirstRunSampleWrite(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly));
  file.write(bytes);
}

}  // namespace

// The shipped sample lies beside the program, so each case lays out its own sample
// beside a program folder of its own, inside its temporary folder, and takes it away
// again; the sample shipped beside the test program is never touched.
class FirstRunSampleTest : public QObject {
  Q_OBJECT

  QTemporaryDir dir;
  QString program;

 private slots:
  void init() {
    program = dir.filePath("app/bin");
    QVERIFY(QDir().mkpath(program));
    // This must come before the calls to FirstRunSampleDir, which work from the program folder:
    // app/bin leads to app/Content/Assembly beside it.
    FirstRun::Internal::SetProgramFolder(program);
    QCOMPARE(QDir::cleanPath(FirstRunSampleDir()), dir.filePath("app/Content/Assembly"));
    QVERIFY(QDir().mkpath(FirstRunSampleDir()));
  }
  void cleanup() {
    QDir(dir.filePath("app")).removeRecursively();
    FirstRun::Internal::SetProgramFolder(QString());
  }

  void withoutTheProjectFileNothingIsCopied() {
    FirstRunSampleWrite(QDir(FirstRunSampleDir()).filePath("base.step"), "s");
    QVERIFY(!FirstRunSampleIsThere());
    QTemporaryDir parent;
    // A refusal must leave the folder string as it was, which a filled string shows and an empty
    // one would not. This local hides the member of the same name.
    QString dir = QStringLiteral("untouched");
    QString why;
    QVERIFY(!CopyFirstRunSample(parent.path(), dir, why));
    QCOMPARE(dir, QStringLiteral("untouched"));
    QVERIFY(!why.contains(QStringLiteral("..")));
    QCOMPARE(why, QStringLiteral("the sample was not found beside this window, at %1, so nothing was copied")
                      .arg(QDir::cleanPath(program + "/../Content/Assembly")));
    QVERIFY(!QFileInfo::exists(QDir(parent.path()).filePath("gantry")));
  }

  void refusalsBeforeAnythingIsWritten() {
    FirstRunSampleWrite(QDir(FirstRunSampleDir()).filePath("gantry.keskproj.json"), "{}");
    QTemporaryDir parent;
    QString dir;
    QString why;
    const QString missing = parent.path() + "/not/here/";
    QVERIFY(!CopyFirstRunSample(missing, dir, why));
    QCOMPARE(why, QStringLiteral("%1 is not a directory that exists, so nothing was copied").arg(missing));

    // A plain file called gantry is enough to block the copy, and its content must survive.
    FirstRunSampleWrite(QDir(parent.path()).filePath("gantry"), "mine");
    QVERIFY(!CopyFirstRunSample(parent.path() + "/", dir, why));
    QCOMPARE(why, QStringLiteral("%1/gantry already exists, so nothing was copied; choose another directory or move "
                                 "that one aside")
                      .arg(parent.path()));
    QFile kept(QDir(parent.path()).filePath("gantry"));
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), QByteArray("mine"));
    QVERIFY(dir.isEmpty());
  }

  void onlyThePlainFilesAreCopied() {
    const QDir sample(FirstRunSampleDir());
    FirstRunSampleWrite(sample.filePath("gantry.keskproj.json"), "{\"name\":\"gantry\"}");
    FirstRunSampleWrite(sample.filePath("beam.step"), "beam");
    // Two entries that must stay behind: a hidden file and a subfolder with a file in it.
    FirstRunSampleWrite(sample.filePath(".hidden"), "h");
    QVERIFY(sample.mkpath("records"));
    FirstRunSampleWrite(sample.filePath("records/a.json"), "a");
    QTemporaryDir parent;
    QString dir;
    QString why = QStringLiteral("untouched");
    QVERIFY(CopyFirstRunSample(parent.path(), dir, why));
    QCOMPARE(why, QStringLiteral("untouched"));
    QCOMPARE(dir, QDir::cleanPath(parent.path() + "/gantry"));
    QCOMPARE(QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name),
             QStringList({"beam.step", "gantry.keskproj.json"}));
    QFile copied(QDir(dir).filePath("gantry.keskproj.json"));
    QVERIFY(copied.open(QIODevice::ReadOnly));
    QCOMPARE(copied.readAll(), QByteArray("{\"name\":\"gantry\"}"));
  }

  void aFolderThatCannotBeWrittenTo() {
    if (geteuid() == 0) QSKIP("the superuser writes anywhere");
    FirstRunSampleWrite(QDir(FirstRunSampleDir()).filePath("gantry.keskproj.json"), "{}");
    QTemporaryDir parent;
    QVERIFY(QFile::setPermissions(parent.path(), QFile::ReadOwner | QFile::ExeOwner));
    QString dir;
    QString why;
    QVERIFY(!CopyFirstRunSample(parent.path(), dir, why));
    // Permissions are given back before the compare, since a failed QCOMPARE leaves the function
    // at once.
    QFile::setPermissions(parent.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QCOMPARE(why, QStringLiteral("%1/gantry could not be created, so nothing was copied").arg(parent.path()));
  }
};

KESK_TEST(FirstRunSampleTest)
#include "FirstRunSampleTest.moc"
