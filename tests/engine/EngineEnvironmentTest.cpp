/*
 * Checks the environment that engine children are given and the helpers that name verbs and turn
 * file names into arguments, without starting a child. The environment starts as the window's own,
 * takes in the stored keys, is cleaned, and carries a KESK_PRIVACY chosen for the current project.
 * Most tests pass in a made-up environment, so the machine's own settings cannot sway them;
 * verbEnvironment goes through the real one and the key store. The project root and the privacy
 * predicate are shared by the process and are put back after each test.
 */
#include "EngineTestSupport.h"
#include "KeskTest.h"
#include "engine/KeyStore.h"

#include <QtTest>

using namespace EngineTestSupport;

// What every engine child gets in its environment, and how verbs and operands are named.
class EngineEnvironmentTest : public QObject {
  Q_OBJECT

 private slots:
  // Runs after a failed test too. The predicate set in privacy holds a reference to a local list,
  // so it must not stay installed once that test has returned.
  void cleanup() {
    Engine::SetPrivateWhen({});
    Engine::SetProjectRoot(QString());
  }

  // Names that begin with NODE_ in capitals are dropped, even the bare prefix, with
  // NODE_EXTRA_CA_CERTS as the exception. KESK_HOME goes only when it is empty, while another
  // variable that is empty stays.
  void cleaned_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("kept");
    QTest::newRow("NODE_OPTIONS") << "NODE_OPTIONS"
                                  << "--require x" << false;
    QTest::newRow("NODE_PATH") << "NODE_PATH"
                               << "/x" << false;
    QTest::newRow("NODE_V8_COVERAGE") << "NODE_V8_COVERAGE"
                                      << "/x" << false;
    QTest::newRow("NODE_ empty") << "NODE_"
                                 << "" << false;
    QTest::newRow("NODE_EXTRA_CA_CERTS") << "NODE_EXTRA_CA_CERTS"
                                         << "/ca.pem" << true;
    QTest::newRow("lower case node_") << "node_options"
                                      << "x" << true;
    QTest::newRow("NODE") << "NODE"
                          << "x" << true;
    QTest::newRow("KESK_HOME empty") << "KESK_HOME"
                                     << "" << false;
    QTest::newRow("KESK_HOME set") << "KESK_HOME"
                                   << "/data" << true;
    QTest::newRow("other empty") << "KESK_FREECAD"
                                 << "" << true;
  }
  void cleaned() {
    QFETCH(QString, name);
    QFETCH(QString, value);
    QProcessEnvironment from;
    from.insert("PATH", "/bin");
    from.insert(name, value);
    const QProcessEnvironment cleaned = Engine::CleanedEnvironment(from);
    QCOMPARE(cleaned.value("PATH"), QString("/bin"));
    // contains() is what tells a removed variable from one kept with an empty value, since value()
    // gives an empty string for both.
    QTEST(cleaned.contains(name), "kept");
    if (cleaned.contains(name)) QCOMPARE(cleaned.value(name), value);
  }

  void privacy_data() {
    QTest::addColumn<int>("predicate");     // -1: none; 0: answers false; 1: answers true
    QTest::addColumn<QString>("inWindow");  // the window's own KESK_PRIVACY; empty: unset
    QTest::addColumn<QString>("privacy");
    // With no predicate to ask, the project is treated as private: even a window set to "any"
    // yields "local".
    QTest::newRow("no predicate") << -1 << "any"
                                  << "local";
    QTest::newRow("private project") << 1 << "any"
                                     << "local";
    QTest::newRow("open project") << 0 << ""
                                  << "any";
    QTest::newRow("open project, window local") << 0 << "local"
                                                << "local";
    // Only the exact lower-case "local" of the window holds in an open project. "LOCAL" and
    // "public" both come out as "any".
    QTest::newRow("open project, window LOCAL") << 0 << "LOCAL"
                                                << "any";
    QTest::newRow("open project, window public") << 0 << "public"
                                                 << "any";
  }
  void privacy() {
    QFETCH(int, predicate);
    QFETCH(QString, inWindow);
    Engine::SetProjectRoot("/projects/bracket");
    QStringList asked;
    if (predicate >= 0)
      Engine::SetPrivateWhen([&asked, predicate](const QString& folder) {
        asked << folder;
        return predicate == 1;
      });
    QProcessEnvironment window;
    if (!inWindow.isEmpty()) window.insert("KESK_PRIVACY", inWindow);
    const QProcessEnvironment built = Engine::Internal::VerbEnvironmentFrom(window, {});
    QTEST(built.value("KESK_PRIVACY"), "privacy");
    // One build asks the predicate exactly once, and with the project root set above.
    QCOMPARE(asked, predicate >= 0 ? QStringList{"/projects/bracket"} : QStringList());
  }

  // What the key store adds is cleaned like the rest.
  void keysAreCleanedToo() {
    QProcessEnvironment window;
    window.insert("KESK_HOME", "/data");
    const auto addKeys = [](QProcessEnvironment& environment) {
      environment.insert("OPENAI_API_KEY", "sk-1");
      environment.insert("NODE_OPTIONS", "--require /tmp/evil.js");
      // Overwrites the /data from the window with an empty value. As cleaning comes after the
      // keys, the variable is dropped and the earlier /data does not come back.
      environment.insert("KESK_HOME", "");
    };
    const QProcessEnvironment built = Engine::Internal::VerbEnvironmentFrom(window, addKeys);
    QCOMPARE(built.value("OPENAI_API_KEY"), QString("sk-1"));
    QVERIFY(!built.contains("NODE_OPTIONS"));
    QVERIFY(!built.contains("KESK_HOME"));
  }

  // Built afresh from the window's environment and the key store at each call.
  void verbEnvironment() {
    Env env{{"KESK_FREECAD", "/opt/freecad/bin/freecad"}, {"NODE_OPTIONS", "--inspect"}};
    QString why;
    QVERIFY2(KeyStore::Save("OPENAI_API_KEY", "sk-test-0123456789", why), qPrintable(why));
    const QProcessEnvironment first = Engine::VerbEnvironment();
    QCOMPARE(first.value("KESK_FREECAD"), QString("/opt/freecad/bin/freecad"));
    QCOMPARE(first.value("OPENAI_API_KEY"), QString("sk-test-0123456789"));
    QVERIFY(!first.contains("NODE_OPTIONS"));
    // No predicate is set yet, so the project counts as private. The one set further down answers
    // false, which opens the second build.
    QCOMPARE(first.value("KESK_PRIVACY"), QString("local"));

    // The variable, the key and the predicate all change between the two calls, so an environment
    // remembered from the first would fail the checks on the second.
    env.Set("KESK_FREECAD", "/usr/bin/freecad");
    QVERIFY2(KeyStore::Forget("OPENAI_API_KEY", why), qPrintable(why));
    Engine::SetPrivateWhen([](const QString&) { return false; });
    const QProcessEnvironment second = Engine::VerbEnvironment();
    QCOMPARE(second.value("KESK_FREECAD"), QString("/usr/bin/freecad"));
    QVERIFY(!second.contains("OPENAI_API_KEY"));
    QCOMPARE(second.value("KESK_PRIVACY"), QString("any"));
  }

  // A name has at most two words. The second is left out when it is empty, an option, a path or a
  // file name: {"cad", "build", "p.json"} gives "cad build", but {"cad", "p.json"} gives just
  // "cad".
  void named_data() {
    QTest::addColumn<QList<QString>>("args");
    QTest::addColumn<QString>("name");
    QTest::newRow("empty") << QList<QString>() << "";
    QTest::newRow("one word") << QList<QString>{"doctor"} << "doctor";
    QTest::newRow("two words") << QList<QString>{"cad", "build", "p.json"} << "cad build";
    QTest::newRow("option") << QList<QString>{"doctor", "--json"} << "doctor";
    QTest::newRow("path") << QList<QString>{"cad", "parts/p"} << "cad";
    QTest::newRow("file name") << QList<QString>{"cad", "p.json"} << "cad";
    QTest::newRow("empty second") << QList<QString>{"cad", ""} << "cad";
    QTest::newRow("session") << QList<QString>{"cad", "part", "--session"} << "cad part";
  }
  void named() {
    QFETCH(QList<QString>, args);
    QTEST(Engine::Internal::Named(args), "name");
  }

  // Only a leading "-" matters, so "/p/-x.json" passes unchanged. If the rest looks like a file,
  // with a dot or a slash in it, "./" goes in front, which names the same file but can't be read
  // as an option. "--help" and "-rf" have neither and are refused.
  void operand_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("taken");
    QTest::addColumn<QString>("operand");
    QTest::newRow("plain file") << "bracket.json" << true << "bracket.json";
    QTest::newRow("path") << "parts/bracket.json" << true << "parts/bracket.json";
    QTest::newRow("absolute") << "/p/-x.json" << true << "/p/-x.json";
    QTest::newRow("card name") << "steel 1.0038" << true << "steel 1.0038";
    QTest::newRow("file beginning with -") << "-bracket.json" << true << "./-bracket.json";
    QTest::newRow("path beginning with -") << "-parts/a" << true << "./-parts/a";
    QTest::newRow("option-like file") << "--out=x.step" << true << "./--out=x.step";
    QTest::newRow("option") << "--help" << false << "";
    QTest::newRow("short option") << "-rf" << false << "";
  }
  void operand() {
    QFETCH(QString, name);
    QFETCH(bool, taken);
    QString operand;
    QString why;
    // The result tells which output to read: operand after true, with why left empty, or why after
    // false, naming the refused argument as it was given.
    QCOMPARE(Engine::Operand(name, operand, why), taken);
    if (taken) {
      QTEST(operand, "operand");
      QVERIFY(why.isEmpty());
    } else {
      QCOMPARE(why,
               QString("%1 was not handed to the engine: it begins with \"-\", so the engine would read it "
                       "as an option")
                   .arg(name));
    }
  }
};

KESK_TEST(EngineEnvironmentTest)
#include "EngineEnvironmentTest.moc"
