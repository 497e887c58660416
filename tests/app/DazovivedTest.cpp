#include "KeskTest.h"

#include "common/ModelHand.h"
#include "projectfiles/Project.h"

#include <QDataStream>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <signal.h>

// The built program started as a child, as a person would start it.
class DazovivedTest : public QObject {
  Q_OBJECT

  static QString Program() { return QStringLiteral(KESK_BIN_DIR "/dazovived"); }

  // Starts the program with KESK_TIMING set and waits for its first paint; returns the
  // lines written on standard error until then.
  static QStringList StartUntilPainted(QProcess& child, const QString& program, const QStringList& args) {
    QProcessEnvironment environment =
        child.processEnvironment().isEmpty() ? QProcessEnvironment::systemEnvironment() : child.processEnvironment();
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

  // The environment of a person whose folders all lie in root: the data folder, the
  // usual configuration folder and the settings folder named by KESK_SETTINGS_DIR.
  static QProcessEnvironment Folders(const QString& root) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* sub : {"home", "kesk-home", "config", "settings"}) QDir(root).mkpath(QString::fromLatin1(sub));
    environment.insert(QStringLiteral("HOME"), root + QStringLiteral("/home"));
    environment.insert(QStringLiteral("KESK_HOME"), root + QStringLiteral("/kesk-home"));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), root + QStringLiteral("/config"));
    environment.insert(QStringLiteral("KESK_SETTINGS_DIR"), root + QStringLiteral("/settings"));
    environment.remove(QStringLiteral("KESK_PREFERENCES"));
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    return environment;
  }

  static bool FileHolds(const QString& path, const QString& text) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && QString::fromUtf8(file.readAll()).contains(text);
  }

  // The command line of a process, its arguments joined by blanks; empty once it is gone.
  static QString CommandOf(qint64 pid) {
    QFile file(QStringLiteral("/proc/%1/cmdline").arg(pid));
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromLocal8Bit(file.readAll()).replace(QChar(0), QChar(' ')).trimmed();
  }

  // The processes whose parent is pid.
  static QList<qint64> ChildrenOf(qint64 pid) {
    QList<qint64> children;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& entry : entries) {
      bool number = false;
      const qint64 id = entry.toLongLong(&number);
      if (!number) continue;
      QFile stat(QStringLiteral("/proc/%1/stat").arg(id));
      if (!stat.open(QIODevice::ReadOnly)) continue;
      const QByteArray line = stat.readAll();
      // The command name may hold blanks and brackets: the fields start after its last ')'.
      const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 1).simplified().split(' ');
      if (fields.size() > 1 && fields[1].toLongLong() == pid) children << id;
    }
    return children;
  }

  // The first child of pid whose command line holds the text; 0 when none.
  static qint64 ChildRunning(qint64 pid, const QString& command) {
    for (qint64 child : ChildrenOf(pid))
      if (CommandOf(child).contains(command)) return child;
    return 0;
  }

  // Gone, or dead and waiting to be reaped.
  static bool Ended(qint64 pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) return true;
    const QByteArray line = stat.readAll();
    return line.mid(line.lastIndexOf(')') + 2, 1) == "Z";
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

  void TheStartsStepsAndTheFirstPaint() {
    QProcess child;
    const QStringList lines = StartUntilPainted(child, Program(), {});
    const QStringList expected{
        "application-and-style", "navigation-and-privacy", "BuildViewport",      "BuildDocks",
        "BuildSketchDock",       "BuildRenderDocks",       "BuildSampleDocks",   "BuildMenus",
        "BuildMainToolbar",      "BuildToolHub",           "WirePreferences",    "NoteHomeChrome",
        "window-built",          "window-shown",           "opened-and-offered", "window-mapped",
        "event-loop-to-paint",   "first-window-paint"};
    QCOMPARE(Timings(lines), expected);
    Stop(child);
  }

  void CheckAloneStarts() {
    QProcess child;
    const QStringList lines = StartUntilPainted(child, Program(), {QStringLiteral("--check")});
    QVERIFY2(Timings(lines).contains(QStringLiteral("first-window-paint")), qPrintable(lines.join('\n')));
    Stop(child);
  }

  // With no path given the project open last comes back, "--check" alone being no path.
  // Without "--check" the preferences are opened before the settings folder is applied
  // and stay in the usual configuration folder; with it they follow the settings folder.
  void ReopensTheLastProject_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("preferences");
    QTest::newRow("check alone") << QStringList{"--check"} << "settings";
    QTest::newRow("no argument") << QStringList{} << "config";
  }
  void ReopensTheLastProject() {
    QFETCH(QStringList, args);
    QFETCH(QString, preferences);
    QTemporaryDir root;
    QVERIFY(root.isValid());
    const QProcessEnvironment environment = Folders(root.path());
    const QString folder = root.filePath(QStringLiteral("bracket"));
    QVERIFY(QDir().mkpath(folder));
    const QString file = QDir(folder).filePath(QStringLiteral("bracket.keskproj.json"));
    Project project;
    project.name = QStringLiteral("bracket");
    QString why;
    QVERIFY2(project.Write(file, QStringLiteral("test"), why), qPrintable(why));
    {
      QSettings layout(root.filePath(QStringLiteral("settings/Kesk/KeskLayout.ini")), QSettings::IniFormat);
      layout.setValue(QStringLiteral("Projects/last"), file);
    }
    QProcess child;
    child.setProcessEnvironment(environment);
    child.start(Program(), args);
    QVERIFY(child.waitForStarted(30000));
    // Opening the project puts it first among the recent ones, in the preferences.
    const QString kept = root.filePath(preferences + QStringLiteral("/Kesk/KeskPreferences.ini"));
    QTRY_VERIFY2_WITH_TIMEOUT(FileHolds(kept, file), qPrintable(QString::fromUtf8(child.readAllStandardError())), 120000);
    const QString other = preferences == QLatin1String("config") ? QStringLiteral("settings") : QStringLiteral("config");
    QVERIFY(!QFileInfo::exists(root.filePath(other + QStringLiteral("/Kesk/KeskPreferences.ini"))));
    Stop(child);
  }

  // A person who lets a model drive the window gets the hand on its socket; when another
  // window answers there already, one line says so and the window starts all the same.
  void ModelsHandAtStart_data() {
    QTest::addColumn<bool>("taken");
    QTest::newRow("socket free") << false;
    QTest::newRow("socket answered") << true;
  }
  void ModelsHandAtStart() {
    QFETCH(bool, taken);
    QTemporaryDir root;
    QVERIFY(root.isValid());
    QProcessEnvironment environment = Folders(root.path());
    const QString preferences = root.filePath(QStringLiteral("preferences.ini"));
    {
      QSettings store(preferences, QSettings::IniFormat);
      store.setValue(QStringLiteral("ai/assistantControl"), true);
    }
    environment.insert(QStringLiteral("KESK_PREFERENCES"), preferences);
    const QString socket = root.filePath(QStringLiteral("kesk-home/window.sock"));
    QLocalServer other;
    if (taken) QVERIFY(other.listen(socket));
    QProcess child;
    child.setProcessEnvironment(environment);
    const QStringList lines = StartUntilPainted(child, Program(), {});
    QVERIFY2(Timings(lines).contains(QStringLiteral("first-window-paint")), qPrintable(lines.join('\n')));
    const QString refused =
        QStringLiteral("a model's hand cannot reach this window: another Kesk window already answers on %1").arg(socket);
    QCOMPARE(lines.contains(refused), taken);
    QCOMPARE(QFileInfo::exists(ModelHand::TokenPathFor(socket)), !taken);
    if (!taken) {
      QLocalSocket probe;
      probe.connectToServer(socket);
      QVERIFY(probe.waitForConnected(10000));
    }
    Stop(child);
  }

  // One bare argument that names a mesh opens it as Open Part would: the model tree lists
  // it, as the model's hand reads the window.
  void ABareMeshPathOpensAtStart() {
    QTemporaryDir root;
    QVERIFY(root.isValid());
    QProcessEnvironment environment = Folders(root.path());
    const QString preferences = root.filePath(QStringLiteral("preferences.ini"));
    {
      QSettings store(preferences, QSettings::IniFormat);
      store.setValue(QStringLiteral("ai/assistantControl"), true);
      store.setValue(QStringLiteral("ai/setupDone"), true);
    }
    environment.insert(QStringLiteral("KESK_PREFERENCES"), preferences);
    const QString mesh = root.filePath(QStringLiteral("sphere.stl"));
    {
      QFile file(mesh);
      QVERIFY(file.open(QIODevice::WriteOnly));
      file.write("solid s\nfacet normal 0 0 1\nouter loop\nvertex 0 0 0\nvertex 10 0 0\nvertex 0 10 0\n"
                 "endloop\nendfacet\nendsolid s\n");
    }
    QProcess child;
    child.setProcessEnvironment(environment);
    child.start(Program(), {mesh});
    QVERIFY(child.waitForStarted(30000));
    const QString socket = root.filePath(QStringLiteral("kesk-home/window.sock"));
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(ModelHand::TokenPathFor(socket)), 120000);  // a sanitized start on a loaded machine is slow
    QLocalSocket hand;
    hand.connectToServer(socket);
    QVERIFY(hand.waitForConnected(10000));
    const QJsonObject ask = ModelHand::WithToken(
        QJsonObject{{QStringLiteral("op"), QStringLiteral("read")}, {QStringLiteral("id"), QStringLiteral("outliner.rows")}},
        socket);
    hand.write(QJsonDocument(ask).toJson(QJsonDocument::Compact) + '\n');
    QByteArray answer;
    while (!answer.contains('\n') && hand.waitForReadyRead(30000)) answer += hand.readAll();
    const QJsonObject read = QJsonDocument::fromJson(answer.trimmed()).object();
    QVERIFY2(read.value(QStringLiteral("ok")).toBool(), answer.constData());
    QCOMPARE(read.value(QStringLiteral("text")).toArray(), QJsonArray{QStringLiteral("sphere.stl\topened")});
    Stop(child);
  }

  // A mesh large enough to be read beside the window's start: the start says when the
  // window was first on screen and when the frame that drew the part reached it, after.
  void AMeshGivenAtStartSaysWhenItIsOnScreen() {
    QTemporaryDir root;
    QVERIFY(root.isValid());
    const QString mesh = root.filePath(QStringLiteral("strip.stl"));
    {
      QFile file(mesh);
      QVERIFY(file.open(QIODevice::WriteOnly));
      QDataStream out(&file);
      out.setByteOrder(QDataStream::LittleEndian);
      out.setFloatingPointPrecision(QDataStream::SinglePrecision);
      const quint32 facets = 100000;  // 5 MB, past the size read aside
      out.writeRawData(QByteArray(80, ' ').constData(), 80);
      out << facets;
      for (quint32 i = 0; i < facets; ++i)
        out << 0.0f << 0.0f << 1.0f << float(i) << 0.0f << 0.0f << float(i + 1) << 0.0f << 0.0f << float(i)
            << 1.0f << 0.0f << quint16(0);
    }
    QProcess child;
    child.setProcessEnvironment(Folders(root.path()));
    QStringList lines = StartUntilPainted(child, Program(), {mesh});
    QByteArray err = lines.join('\n').toUtf8() + '\n';
    while (!err.contains("part-on-screen") && child.waitForReadyRead(60000))
      err += child.readAllStandardError();
    lines = QString::fromUtf8(err).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    const QStringList said = Timings(lines);
    QVERIFY2(said.contains(QStringLiteral("part-on-screen")), err.constData());
    const auto at = [&lines](const char* milestone) {
      const QRegularExpression line(
          QStringLiteral("^KESK_TIMING %1 (\\d+) ms$").arg(QLatin1String(milestone)));
      for (const QString& l : lines)
        if (const QRegularExpressionMatch m = line.match(l); m.hasMatch()) return m.captured(1).toLongLong();
      return qlonglong(-1);
    };
    QVERIFY(at("window-mapped") >= 0);
    QVERIFY(at("part-on-screen") >= at("window-mapped"));
    Stop(child);
  }

  // Killed, the window takes its part session's engine with it: the engine reads the end
  // of its input, and one that reads on regardless is ended by the signal the system
  // sends when the window is gone. Its kernel goes with it.
  void AKilledWindowLeavesNoEngine_data() {
    QTest::addColumn<bool>("ignoresInput");
    QTest::newRow("the engine ends at the end of its input") << false;
    QTest::newRow("the engine reads on") << true;
  }
  void AKilledWindowLeavesNoEngine() {
    QFETCH(bool, ignoresInput);
    QTemporaryDir root;
    QVERIFY(root.isValid());
    QProcessEnvironment environment = Folders(root.path());
    if (ignoresInput) environment.insert(QStringLiteral("KESK_STANDIN_IGNORE_STOP"), QStringLiteral("1"));
    // A STEP file named at start opens on the part session, which stays up whether the
    // file loads or not.
    const QString step = root.filePath(QStringLiteral("plate.step"));
    {
      QFile made(step);
      QVERIFY(made.open(QIODevice::WriteOnly));
      made.write("ISO-10303-21;\nEND-ISO-10303-21;\n");
    }
    QProcess child;
    child.setProcessEnvironment(environment);
    child.start(Program(), {step});
    QVERIFY(child.waitForStarted(30000));
    const qint64 window = child.processId();
    qint64 engine = 0;
    qint64 kernel = 0;
    const auto reap = qScopeGuard([&] {
      for (qint64 left : {engine, kernel})
        if (left > 1 && !Ended(left) && CommandOf(left).contains(QStringLiteral("kesk"))) ::kill(pid_t(left), SIGKILL);
    });
    QTRY_VERIFY_WITH_TIMEOUT((engine = ChildRunning(window, QStringLiteral("cad part --session"))) > 1, 120000);
    QTRY_VERIFY_WITH_TIMEOUT((kernel = ChildRunning(engine, QStringLiteral("--standin-kernel"))) > 1, 30000);
    child.kill();
    QVERIFY(child.waitForFinished(30000));
    QTRY_VERIFY2_WITH_TIMEOUT(Ended(engine), qPrintable(CommandOf(engine)), 30000);
    QTRY_VERIFY2_WITH_TIMEOUT(Ended(kernel), qPrintable(CommandOf(kernel)), 30000);
  }

  // A window killed while it wrote its settings leaves their locks behind, empty; the
  // next start, a while later, sees that nobody holds them and goes on to its first paint.
  void ALeftSettingsLockHoldsNoStart() {
    QTemporaryDir root;
    QVERIFY(root.isValid());
    const QProcessEnvironment environment = Folders(root.path());
    const QString folder = root.filePath(QStringLiteral("bracket"));
    QVERIFY(QDir().mkpath(folder));
    const QString file = QDir(folder).filePath(QStringLiteral("bracket.keskproj.json"));
    Project project;
    project.name = QStringLiteral("bracket");
    QString why;
    QVERIFY2(project.Write(file, QStringLiteral("test"), why), qPrintable(why));
    // Without "--check" the preferences stay in the configuration folder; the layout
    // follows the settings folder. Opening the project writes both.
    const QStringList locks{root.filePath(QStringLiteral("config/Kesk/KeskPreferences.ini.lock")),
                            root.filePath(QStringLiteral("settings/Kesk/KeskLayout.ini.lock"))};
    for (const QString& lock : locks) {
      QVERIFY(QDir().mkpath(QFileInfo(lock).path()));
      QFile left(lock);
      QVERIFY(left.open(QIODevice::WriteOnly));
      QVERIFY(left.setFileTime(QDateTime::currentDateTime().addSecs(-60), QFileDevice::FileModificationTime));
    }
    QProcess child;
    child.setProcessEnvironment(environment);
    const QStringList lines = StartUntilPainted(child, Program(), {file});
    QVERIFY2(Timings(lines).contains(QStringLiteral("first-window-paint")), qPrintable(lines.join('\n')));
    // The project opened is first among the recent ones, written past the lock.
    QVERIFY(FileHolds(root.filePath(QStringLiteral("config/Kesk/KeskPreferences.ini")), file));
    for (const QString& lock : locks) QVERIFY2(!QFileInfo::exists(lock), qPrintable(lock));
    Stop(child);
  }

  // A platform that makes no OpenGL context cannot hold the viewport's widget: the
  // program says so and ends before any window is made, rather than dying in its first
  // paint. Without a display the offscreen platform has no OpenGL.
  void APlatformWithoutOpenGLIsRefusedInASentence() {
    QTemporaryDir root;
    QProcessEnvironment environment = Folders(root.path());
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    QProcess child;
    child.setProcessEnvironment(environment);
    child.start(Program(), {});
    QVERIFY(child.waitForFinished(30000));
    const QString err = QString::fromUtf8(child.readAllStandardError());
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    QCOMPARE(child.exitCode(), 1);
    const QString said = QStringLiteral(
        "Kesk cannot start on the platform \"offscreen\": it makes no OpenGL context, and the viewport is drawn "
        "with OpenGL. Start Kesk on an X11 or Wayland desktop, or under Xvfb (QT_QPA_PLATFORM=xcb).\n");
    QVERIFY2(err.endsWith(said), qPrintable(err));
    // Nothing of the window was begun: no settings written, no engine asked.
    QVERIFY2(!err.contains(QStringLiteral("QOpenGLWidget")), qPrintable(err));
    QVERIFY(!QFileInfo::exists(root.filePath(QStringLiteral("settings/Kesk/KeskLayout.ini"))));
  }

  // A window killed as it saved leaves the temporary of the file it was writing; the next
  // start takes away those of its own settings and of the project it opens, and nothing
  // of anyone else's.
  void ALeftTemporaryOfASaveGoesAtTheNextStart() {
    QTemporaryDir root;
    QVERIFY(root.isValid());
    const QProcessEnvironment environment = Folders(root.path());
    const QString folder = root.filePath(QStringLiteral("bracket"));
    QVERIFY(QDir().mkpath(folder));
    const QString file = QDir(folder).filePath(QStringLiteral("bracket.keskproj.json"));
    Project project;
    project.name = QStringLiteral("bracket");
    QString why;
    QVERIFY2(project.Write(file, QStringLiteral("test"), why), qPrintable(why));
    const QStringList left{root.filePath(QStringLiteral("settings/Kesk/KeskLayout.ini.TKAnuM")),
                           root.filePath(QStringLiteral("config/Kesk/KeskPreferences.ini.x7Yz3Q")),
                           QDir(folder).filePath(QStringLiteral("bracket.keskproj.json.Ab12Cd"))};
    const QStringList others{root.filePath(QStringLiteral("settings/Kesk/notes.txt.TKAnuM")),
                             QDir(folder).filePath(QStringLiteral("bracket.keskproj.json.backup"))};
    for (const QString& path : left + others) {
      QVERIFY(QDir().mkpath(QFileInfo(path).path()));
      QFile leftover(path);
      QVERIFY(leftover.open(QIODevice::WriteOnly));
      QVERIFY(leftover.setFileTime(QDateTime::currentDateTime().addSecs(-60), QFileDevice::FileModificationTime));
    }
    QProcess child;
    child.setProcessEnvironment(environment);
    const QStringList lines = StartUntilPainted(child, Program(), {file});
    QVERIFY2(Timings(lines).contains(QStringLiteral("first-window-paint")), qPrintable(lines.join('\n')));
    for (const QString& path : left) QTRY_VERIFY2(!QFileInfo::exists(path), qPrintable(path));
    for (const QString& path : others) QVERIFY2(QFileInfo::exists(path), qPrintable(path));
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
    QCOMPARE(Timings(lines).size(), 18);
    Stop(child);
  }
};

KESK_GL_TEST(DazovivedTest)
#include "DazovivedTest.moc"
