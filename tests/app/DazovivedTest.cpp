#include "KeskTest.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

// The built program started as a child, as a person would start it.
class DazovivedTest : public QObject {
  Q_OBJECT

  static QString Program() { return QStringLiteral(KESK_BIN_DIR "/dazovived"); }

  // Starts the program with KESK_TIMING set and waits for its first paint; returns the
  // lines written on standard error until then.
  static QStringList StartUntilPainted(QProcess& child, const QString& program, const QStringList& args) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("KESK_TIMING"), QStringLiteral("1"));
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    child.setProcessEnvironment(environment);
    child.setReadChannel(QProcess::StandardError);
    child.start(program, args);
    QByteArray err;
    while (!err.contains("first-window-paint") && child.waitForReadyRead(30000)) err += child.readAllStandardError();
    return QString::fromUtf8(err).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  }

  static QStringList Timings(const QStringList& lines) {
    QStringList steps;
    static const QRegularExpression timing(QStringLiteral("^KESK_TIMING (\\S+) (\\d+) ms$"));
    for (const QString& line : lines) {
      const QRegularExpressionMatch match = timing.match(line);
      if (match.hasMatch()) steps << match.captured(1);
    }
    return steps;
  }

  static void Stop(QProcess& child) {
    QCOMPARE(child.state(), QProcess::Running);
    child.kill();
    child.waitForFinished(10000);
  }

 private slots:
  void UnknownPresetEndsBeforeAnyWindow() {
    QProcess child;
    child.start(Program(), {QStringLiteral("--nav"), QStringLiteral("bogus")});
    QVERIFY(child.waitForFinished(30000));
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    QCOMPARE(child.exitCode(), 22);
    const QString err = QString::fromUtf8(child.readAllStandardError());
    const QRegularExpression said(
        QStringLiteral("(^|\\n)there is no navigation preset called bogus; this window has kesk, [a-z, ]+\\n$"));
    QVERIFY2(said.match(err).hasMatch(), qPrintable(err));
  }

  void NineTimingLinesAndTheFirstPaint() {
    QProcess child;
    const QStringList lines = StartUntilPainted(child, Program(), {});
    const QStringList expected{"BuildViewport", "BuildDocks",       "BuildSketchDock", "BuildRenderDocks",
                               "BuildSampleDocks", "BuildMenus",   "BuildMainToolbar", "BuildToolHub",
                               "WirePreferences", "first-window-paint"};
    QCOMPARE(Timings(lines), expected);
    Stop(child);
  }

  void CheckAloneStarts() {
    QProcess child;
    const QStringList lines = StartUntilPainted(child, Program(), {QStringLiteral("--check")});
    QVERIFY2(Timings(lines).contains(QStringLiteral("first-window-paint")), qPrintable(lines.join('\n')));
    Stop(child);
  }

  // Copied away from the stand-in, the program finds no engine and still starts.
  void StartsWithoutTheStandIn() {
    QTemporaryDir alone;
    QVERIFY(alone.isValid());
    const QString copy = QDir(alone.path()).filePath(QStringLiteral("dazovived"));
    QVERIFY(QFile::copy(Program(), copy));
    QVERIFY(!QFile::exists(QDir(alone.path()).filePath(QStringLiteral("Engine/kesk"))));
    QProcess child;
    const QStringList lines = StartUntilPainted(child, copy, {});
    QCOMPARE(Timings(lines).size(), 10);
    Stop(child);
  }
};

KESK_GL_TEST(DazovivedTest)
#include "DazovivedTest.moc"
