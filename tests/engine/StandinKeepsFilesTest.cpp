#include "KeskTest.h"

#include "engine/Engine.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The system calls of a part session that loads a box and exports it in the folder,
// one a line as strace writes them; empty with the reason when there are none, and
// untraceable set when the machine lets no program be traced.
QStringList KeptFilesTraceOfExport(const QString& folder, QString& why, bool& untraceable) {
  untraceable = false;
  const QString strace = QStandardPaths::findExecutable(QStringLiteral("strace"));
  if (strace.isEmpty()) {
    why = QStringLiteral("strace is not installed");
    return {};
  }
  const QString traced = QDir(folder).filePath(QStringLiteral("calls.txt"));
  QProcess engine;
  engine.setWorkingDirectory(folder);
  engine.setProcessEnvironment(Engine::VerbEnvironment());
  engine.start(strace, {QStringLiteral("-f"), QStringLiteral("-y"), QStringLiteral("-o"), traced,
                        QStringLiteral("-e"), QStringLiteral("trace=fsync,fdatasync,rename,renameat,renameat2,unlink,unlinkat"),
                        Engine::Locate(), QStringLiteral("cad"), QStringLiteral("part"), QStringLiteral("--session")});
  if (!engine.waitForStarted(30000)) {
    why = engine.errorString();
    return {};
  }
  engine.write(R"({"id":1,"op":"part.load","spec":{"name":"box","solid":{"kind":"box","sizeMm":[10,10,10]}}})"
               "\n"
               R"({"id":2,"op":"part.export"})"
               "\n");
  QByteArray said;
  while (!said.contains("\"id\":2") && engine.waitForReadyRead(60000)) said += engine.readAllStandardOutput();
  engine.closeWriteChannel();
  engine.waitForFinished(60000);
  said += engine.readAllStandardOutput();
  if (!said.contains("\"id\":2")) {
    const QString err = QString::fromUtf8(engine.readAllStandardError());
    untraceable = err.contains(QLatin1String("ptrace")) && err.contains(QLatin1String("Operation not permitted"));
    why = QStringLiteral("the session did not answer the export: %1 %2").arg(QString::fromUtf8(said), err);
    return {};
  }
  QFile calls(traced);
  if (!calls.open(QIODevice::ReadOnly)) {
    why = QStringLiteral("strace wrote no trace: %1").arg(QString::fromUtf8(engine.readAllStandardError()));
    return {};
  }
  return QString::fromUtf8(calls.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

}  // namespace

// Files people keep, as the stand-in writes them: whole on the disk before they take
// their name, in one step over the file that was there, so that neither a killed
// program nor a lost machine leaves an empty file or none.
class StandinKeepsFilesTest : public QObject {
  Q_OBJECT

 private slots:
  void anExportedStepIsOnTheDiskBeforeItTakesItsName() {
    QTemporaryDir folder;
    const QString step = folder.filePath(QStringLiteral("box.step"));
    {
      QFile before(step);
      QVERIFY(before.open(QIODevice::WriteOnly));
      before.write("an earlier export\n");
    }
    QString why;
    bool untraceable = false;
    const QStringList calls = KeptFilesTraceOfExport(folder.path(), why, untraceable);
    if (untraceable) QSKIP("this machine lets no program be traced");
    QVERIFY2(!calls.isEmpty(), qPrintable(why));

    const QString scratch = QRegularExpression::escape(QStringLiteral("box.step.writing>"));
    const QRegularExpression flushed(QStringLiteral("\\b(fsync|fdatasync)\\(\\d+<[^>]*%1").arg(scratch));
    const QRegularExpression moved(QStringLiteral("\\brename(at2?)?\\(.*box\\.step\\.writing\".*box\\.step\""));
    const QRegularExpression dropped(QStringLiteral("\\bunlink(at)?\\(.*box\\.step\""));
    qsizetype flushedAt = -1;
    qsizetype movedAt = -1;
    for (qsizetype i = 0; i < calls.size(); ++i) {
      if (flushedAt < 0 && flushed.match(calls[i]).hasMatch()) flushedAt = i;
      if (movedAt < 0 && moved.match(calls[i]).hasMatch()) movedAt = i;
      // The file that was there stands until the new one takes its place.
      QVERIFY2(!dropped.match(calls[i]).hasMatch(), qPrintable(calls[i]));
    }
    QVERIFY2(movedAt >= 0, qPrintable(calls.join('\n')));
    QVERIFY2(flushedAt >= 0 && flushedAt < movedAt, qPrintable(calls.join('\n')));
    QFile after(step);
    QVERIFY(after.open(QIODevice::ReadOnly));
    QVERIFY(after.readAll().startsWith("ISO-10303-21;"));
    QVERIFY(!QFile::exists(step + QStringLiteral(".writing")));
  }
};

KESK_TEST(StandinKeepsFilesTest)
#include "StandinKeepsFilesTest.moc"
