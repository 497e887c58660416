/*
 * Checks KeyStore in process: which store the environment picks, which names and values Save
 * takes, and how saved keys reach an environment. QTest calls initTestCase first, and its choice
 * of the memory store holds for every test except storeChoice, which changes it and puts it back.
 * The saved keys outlive a single call, so tests that save also forget, leaving the next row or
 * test an empty store. Refusals are compared word for word, so a changed message in the engine has
 * to change here too.
 */
#include "engine/KeyStore.h"

#include "KeskTest.h"

#include <QDirIterator>
#include <QFile>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QString kNotAName = QStringLiteral("%1 is not a variable name the engine reads.");
const QString kNoSpaces = QStringLiteral("A key has no spaces or line breaks. Paste only the key.");
const QString kNoStore = QStringLiteral(
    "No key store found. Install secret-tool (package libsecret-tools), or set the variable before starting "
    "Kesk.");

// Puts an environment variable back as it was when the test ends, passed or not.
class KeepVariable {
 public:
  // had_ is kept apart from was_ because qgetenv gives an empty array both for an unset variable
  // and for one set to nothing. The name is held as a pointer, not copied, so it must outlive the
  // object; the literals passed here do.
  explicit KeepVariable(const char* name)
      : name_(name), had_(qEnvironmentVariableIsSet(name)), was_(qgetenv(name)) {}
  // QCOMPARE and QVERIFY return from the test function on failure, so only a destructor is sure to
  // put the variable back.
  ~KeepVariable() {
    if (had_)
      qputenv(name_, was_);
    else
      qunsetenv(name_);
  }

 private:
  const char* name_;
  bool had_;
  QByteArray was_;
};

QStringList FilesUnder(const QString& folder) {
  QStringList files;
  // Hidden files are asked for as well, so a dot file written under the folder would also show up
  // in the list.
  QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
  while (it.hasNext()) files << it.next();
  return files;
}

}  // namespace

class KeyStoreTest : public QObject {
  Q_OBJECT

 private slots:
  // Keeps the tests off the desktop's real key store.
  void initTestCase() { qputenv("KESK_KEYSTORE", "memory"); }

  void storeChoice_data() {
    QTest::addColumn<QByteArray>("keystore");
    QTest::addColumn<QString>("storeName");
    QTest::newRow("memory") << QByteArray("memory") << "memory";
    // The match is exact: a capital, a trailing space or an extra character each lead to the
    // Secret Service, as an empty value does.
    QTest::newRow("other case") << QByteArray("Memory") << "Secret Service";
    QTest::newRow("trailing space") << QByteArray("memory ") << "Secret Service";
    QTest::newRow("longer") << QByteArray("memory2") << "Secret Service";
    QTest::newRow("empty") << QByteArray("") << "Secret Service";
  }

  // The store is chosen at every call; without secret-tool only memory is usable.
  void storeChoice() {
    QFETCH(QByteArray, keystore);
    QFETCH(QString, storeName);
    QTemporaryDir noTools;
    QVERIFY(noTools.isValid());
    KeepVariable path("PATH");
    KeepVariable store("KESK_KEYSTORE");
    // PATH becomes one empty folder, so secret-tool can't be found even on a machine that has it.
    // That makes the expected refusal the same everywhere.
    qputenv("PATH", QFile::encodeName(noTools.path()));
    qputenv("KESK_KEYSTORE", keystore);

    QCOMPARE(KeyStore::StoreName(), storeName);
    QString reason;
    const bool memory = storeName == "memory";
    QCOMPARE(KeyStore::Available(reason), memory);
    QCOMPARE(reason, memory ? QString() : kNoStore);
  }

  void keysLiveInMemoryOnly() {
    // A secret-tool that marks that it ran: the memory store must never call it.
    QTemporaryDir tools;
    QVERIFY(tools.isValid());
    const QString tool = tools.filePath("secret-tool");
    {
      // The inner block closes the file before it is made executable, so the script is fully
      // written and no longer open for writing if something runs it.
      QFile script(tool);
      QVERIFY(script.open(QIODevice::WriteOnly));
      // $0 is the script's own path, so a run leaves secret-tool.ran beside it, which the end of
      // the test looks for.
      script.write("#!/bin/sh\ntouch \"$0.ran\"\n");
    }
    QVERIFY(QFile::setPermissions(tool, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    KeepVariable path("PATH");
    // The folder goes in front, so this script is found before an installed secret-tool. The old
    // PATH stays behind it because the script itself needs touch.
    qputenv("PATH", QFile::encodeName(tools.path()) + ':' + qgetenv("PATH"));

    QString reason;
    QVERIFY(KeyStore::Available(reason));
    QVERIFY(reason.isEmpty());
    QVERIFY(KeyStore::Names().isEmpty());
    // Both the name and the empty value are unacceptable; the reason speaks of the name, so the
    // name is checked first.
    QVERIFY(!KeyStore::Save("1BAD", "", reason));
    QCOMPARE(reason, kNotAName.arg("1BAD"));

    QVERIFY(KeyStore::Save("OPENAI_API_KEY", "sk-first-0123456789", reason));
    QVERIFY(KeyStore::Save("ANTHROPIC_API_KEY", "ant-0123456789", reason));
    // A second save under the same name replaces the value but keeps the name's place. Names come
    // in the order first saved, not by alphabet, which would put ANTHROPIC_API_KEY first.
    QVERIFY(KeyStore::Save("OPENAI_API_KEY", "sk-second-0123456789", reason));
    QCOMPARE(KeyStore::Names(), QStringList({"OPENAI_API_KEY", "ANTHROPIC_API_KEY"}));
    QVERIFY(KeyStore::Has("OPENAI_API_KEY"));
    QVERIFY(!KeyStore::Has("openai_api_key"));
    QVERIFY(!KeyStore::Has("MISTRAL_API_KEY"));

    QProcessEnvironment environment;
    environment.insert("OPENAI_API_KEY", "stale");
    environment.insert("KESK_HOME", "/somewhere");
    // A saved key overwrites a value already in the environment, and other variables stay. The two
    // saved keys and KESK_HOME make the three counted below.
    KeyStore::AddTo(environment);
    QCOMPARE(environment.value("OPENAI_API_KEY"), "sk-second-0123456789");
    QCOMPARE(environment.value("ANTHROPIC_API_KEY"), "ant-0123456789");
    QCOMPARE(environment.value("KESK_HOME"), "/somewhere");
    QCOMPARE(environment.keys().size(), 3);

    QVERIFY(KeyStore::Forget("OPENAI_API_KEY", reason));
    // Forgetting a name that was never saved counts as success.
    QVERIFY(KeyStore::Forget("NEVER_SAVED_KEY", reason));
    QCOMPARE(KeyStore::Names(), QStringList({"ANTHROPIC_API_KEY"}));
    QProcessEnvironment later;
    KeyStore::AddTo(later);
    QCOMPARE(later.keys(), QStringList({"ANTHROPIC_API_KEY"}));

    QVERIFY(KeyStore::Forget("ANTHROPIC_API_KEY", reason));
    QVERIFY(KeyStore::Names().isEmpty());
    QVERIFY(!QFile::exists(tool + ".ran"));
    QCOMPARE(FilesUnder(KeskTest::Home() + "/settings"), QStringList());
  }

  void nameRefusals_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("accepted");
    // 64 characters is the longest name accepted.
    QTest::newRow("64 characters") << QString(64, 'K') << true;
    QTest::newRow("65 characters") << QString(65, 'K') << false;
    QTest::newRow("one underscore") << "_" << true;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("leading digit") << "1PASSWORD_KEY" << false;
    QTest::newRow("hyphen") << "OPENAI-API-KEY" << false;
    QTest::newRow("trailing line feed") << "OPENAI_API_KEY\n" << false;
    QTest::newRow("NODE_OPTIONS") << "NODE_OPTIONS" << false;
    QTest::newRow("NODE_EXTRA_CA_CERTS") << "NODE_EXTRA_CA_CERTS" << false;
    QTest::newRow("LD_PRELOAD") << "LD_PRELOAD" << false;
    QTest::newRow("PATH") << "PATH" << false;
    QTest::newRow("HOME") << "HOME" << false;
    QTest::newRow("KESK_HOME") << "KESK_HOME" << false;
    QTest::newRow("KESK_PRIVACY") << "KESK_PRIVACY" << false;
    // Accepted although KESK_HOME and KESK_PRIVACY are refused, so the KESK_ beginning alone does
    // not rule a name out.
    QTest::newRow("assistant key") << "KESK_ASSIST_OPENROUTER_KEY" << true;
    QTest::newRow("provider key") << "OPENAI_API_KEY" << true;
    // This row and the two after it mark where the refusals stop: LD without its underscore, PATH
    // as a mere beginning, and node_ in lower case are all accepted.
    QTest::newRow("begins LD without underscore") << "LDAP_KEY" << true;
    QTest::newRow("begins PATH") << "PATH_KEY" << true;
    QTest::newRow("lower-case node_") << "node_key" << true;
  }

  void nameRefusals() {
    QFETCH(QString, name);
    QFETCH(bool, accepted);
    QCOMPARE(KeyStore::NameIsValid(name), accepted);
    QString reason;
    QCOMPARE(KeyStore::Save(name, "sk-0123456789", reason), accepted);
    QCOMPARE(reason, accepted ? QString() : kNotAName.arg(name));
    QCOMPARE(KeyStore::Has(name), accepted);
    // A refused name was never stored, so only accepted rows have something to remove.
    if (accepted) QVERIFY(KeyStore::Forget(name, reason));
  }

  void valueRefusals_data() {
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("refusal");
    QTest::newRow("empty") << ""
                           << "Paste the key first.";
    QTest::newRow("7 characters") << "sk-1234"
                                  << "That is too short to be a key.";
    // Accepted lengths run from 8 to 512 characters, both ends included; an empty refusal means
    // the value is accepted.
    QTest::newRow("8 characters") << "sk-12345"
                                  << "";
    QTest::newRow("512 characters") << QString(512, 'k') << "";
    QTest::newRow("513 characters") << QString(513, 'k') << "That is too long to be a key.";
    QTest::newRow("trailing line feed") << "sk-0123456789\n" << kNoSpaces;
    // Three characters is also too short, yet the answer is about spaces: that check comes before
    // the length checks. The 601-character row below shows the same for the upper limit.
    QTest::newRow("short with line feed") << "sk\n" << kNoSpaces;
    QTest::newRow("long with a space") << QString(300, 'k') + ' ' + QString(300, 'k') << kNoSpaces;
    QTest::newRow("tab") << "sk-0123\t456789" << kNoSpaces;
    // Spaces outside ASCII are refused like plain ones, and so is the control character below.
    QTest::newRow("no-break space") << QString("sk-0123") + QChar(0x00A0) + "456789" << kNoSpaces;
    QTest::newRow("ideographic space") << QString("sk-0123") + QChar(0x3000) + "456789" << kNoSpaces;
    QTest::newRow("control character") << QString("sk-0123") + QChar(0x0007) + "456789" << kNoSpaces;
  }

  void valueRefusals() {
    QFETCH(QString, value);
    QFETCH(QString, refusal);
    QCOMPARE(KeyStore::ValueRefusal(value), refusal);
    QString reason;
    QCOMPARE(KeyStore::Save("VALUE_CHECK_KEY", value, reason), refusal.isEmpty());
    QCOMPARE(reason, refusal);
    QCOMPARE(KeyStore::Has("VALUE_CHECK_KEY"), refusal.isEmpty());
    // Runs for refused rows too, where nothing was stored, since forgetting an absent name
    // succeeds.
    QVERIFY(KeyStore::Forget("VALUE_CHECK_KEY", reason));
  }
};

KESK_TEST(KeyStoreTest)

#include "KeyStoreTest.moc"
