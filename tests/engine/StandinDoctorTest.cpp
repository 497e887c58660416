#include "KeskTest.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QSysInfo>
#include <QtTest>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// The stand-in's doctor answer, the stand-in run by the command in before (taskset, say)
// or, with none, by itself.
QJsonObject DoctorAnswered(const QStringList& before, const QByteArray& blender) {
  QProcess child;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("KESK_STANDIN_BLENDER"), QString::fromLatin1(blender));
  child.setProcessEnvironment(environment);
  const QStringList command =
      before + QStringList{QDir(QStringLiteral(KESK_BIN_DIR)).filePath("Engine/kesk"), "doctor", "--json"};
  child.start(command.first(), command.mid(1));
  if (!child.waitForFinished(120000)) return {};
  return QJsonDocument::fromJson(child.readAllStandardOutput()).object();
}

QString DoctorEngineMessage(const QJsonObject& answer) {
  for (const QJsonValue& check : answer.value("checks").toArray())
    if (check.toObject().value("id").toString() == QLatin1String("engine"))
      return check.toObject().value("message").toString();
  return {};
}

QString DoctorCpuName() {
  QFile file("/proc/cpuinfo");
  if (file.open(QIODevice::ReadOnly))
    for (const QByteArray& line : file.readAll().split('\n'))
      if (line.startsWith("model name") && line.contains(':'))
        return QString::fromUtf8(line.mid(line.indexOf(':') + 1).trimmed());
  return QSysInfo::currentCpuArchitecture();
}

// The stand-in's JSON answer to a verb, with Ollama in the state named.
QJsonObject OllamaAnswered(const QStringList& verb, const QString& state) {
  QProcess child;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("KESK_STANDIN_OLLAMA"), state);
  child.setProcessEnvironment(environment);
  child.start(QDir(QStringLiteral(KESK_BIN_DIR)).filePath("Engine/kesk"), verb + QStringList{"--json"});
  if (!child.waitForFinished(120000)) return {};
  return QJsonDocument::fromJson(child.readAllStandardOutput()).object();
}

// Whether the stand-in, told nothing of Ollama, says it answers on this machine.
bool DoctorSaysOllamaAnswers() {
  QProcess child;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.remove(QStringLiteral("KESK_STANDIN_OLLAMA"));
  child.setProcessEnvironment(environment);
  child.start(QDir(QStringLiteral(KESK_BIN_DIR)).filePath("Engine/kesk"), {"models", "local", "--json"});
  if (!child.waitForFinished(120000)) return false;
  const QJsonObject answer = QJsonDocument::fromJson(child.readAllStandardOutput()).object();
  return answer.value("ollama").toObject().value("answering").toBool();
}

}  // namespace

// What the stand-in's doctor says of the machine and of itself is so.
class StandinDoctorTest : public QObject {
  Q_OBJECT

 private slots:
  // The local model server is said to answer only while something listens at its port
  // on this machine.
  void TheLocalModelServerIsWhatTheMachineRuns() {
    const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    QVERIFY(listener >= 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(11434);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
      ::close(listener);
      QSKIP("another program holds the local model server's port on this machine");
    }
    QCOMPARE(::listen(listener, 4), 0);
    QVERIFY(DoctorSaysOllamaAnswers());
    ::close(listener);
    QVERIFY(!DoctorSaysOllamaAnswers());
  }

  // The local report (the Home page's Ollama row) and the survey (AI Setup's row of this
  // computer) tell one state of Ollama: installed or not, answering or not, in the same
  // sentence, and a path only for an Ollama that is there.
  void OneStateOfOllama_data() {
    QTest::addColumn<QString>("state");  // KESK_STANDIN_OLLAMA
    QTest::addColumn<bool>("installed");
    QTest::addColumn<bool>("answering");
    QTest::addColumn<QString>("said");
    QTest::newRow("not installed") << "absent" << false << false << "Ollama is not installed on this computer.";
    QTest::newRow("installed, not running")
        << "stopped" << true << false << "Ollama is installed but does not answer. Start it, then check again.";
    QTest::newRow("running") << "running" << true << true << "Ollama answers at http://127.0.0.1:11434.";
  }
  void OneStateOfOllama() {
    QFETCH(QString, state);
    QFETCH(bool, installed);
    QFETCH(bool, answering);
    QFETCH(QString, said);
    const QJsonObject local = OllamaAnswered({"models", "local"}, state);
    const QJsonObject survey = OllamaAnswered({"models", "survey"}, state);
    const QJsonObject ollama = local.value("ollama").toObject();
    const QJsonObject here = survey.value("localModels").toArray().first().toObject();
    QCOMPARE(!ollama.value("path").toString().isEmpty(), installed);
    QCOMPARE(ollama.value("answering").toBool(), answering);
    QCOMPARE(here.value("reachable").toBool(), answering);
    QCOMPARE(local.value("says").toArray().at(1).toString(), said);
    QCOMPARE(here.value("detail").toString(), said);
  }

  // The engine's own finding says what it renders with when it has a Blender, and that
  // it renders nothing only when it has none.
  void TheFindingSaysWhatRendersWith_data() {
    QTest::addColumn<QByteArray>("blender");
    QTest::addColumn<QString>("ending");
    QTest::newRow("a Blender") << QByteArray("standin") << ", and renders on this machine";
    QTest::newRow("no Blender") << QByteArray("missing") << " renders nothing";
  }
  void TheFindingSaysWhatRendersWith() {
    QFETCH(QByteArray, blender);
    QFETCH(QString, ending);
    const QString message = DoctorEngineMessage(DoctorAnswered({}, blender));
    QVERIFY2(message.endsWith(ending), qPrintable(message));
    QCOMPARE(message.count(QStringLiteral("render")), 1);
    // Read as what keeps Blender from rendering, were it named.
    QVERIFY(!message.contains(QStringLiteral("Blender")));
    // Told in a designer's words: the engine, that it is the stand-in, and what does its
    // work.
    QVERIFY2(message.startsWith(QStringLiteral("The Kesk stand-in engine ")), qPrintable(message));
    QCOMPARE(message.count(QStringLiteral("stand-in")), 1);
  }

  // A run held to one processor says so beside the machine's count, and names the
  // processor rather than its architecture.
  void TheMachineIsToldAsItIs() {
    const QString taskset = QStandardPaths::findExecutable(QStringLiteral("taskset"));
    if (taskset.isEmpty()) QSKIP("taskset is not on this machine");
    const QJsonObject machine =
        DoctorAnswered({taskset, QStringLiteral("-c"), QStringLiteral("0")}, "standin").value("machine").toObject();
    QCOMPARE(machine.value("cores").toInt(), 1);
    QCOMPARE(machine.value("machineCores").toInt(), int(sysconf(_SC_NPROCESSORS_ONLN)));
    QCOMPARE(machine.value("cpu").toString(), DoctorCpuName());
  }
};

KESK_TEST(StandinDoctorTest)

#include "StandinDoctorTest.moc"
