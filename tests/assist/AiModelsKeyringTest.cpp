#include "KeskTest.h"

#include "AiModelsTestKit.h"
#include "assist/AiModelsPage.h"
#include "engine/Engine.h"
#include "engine/EngineInternal.h"
#include "engine/KeyStore.h"

#include <QDialog>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

// These classes run inside a private D-Bus session with its own unlocked
// gnome-keyring (tests/support/with-keyring.sh), never against a person's keyring.

using AiModelsTestKit::Control;

namespace {

const char* const kAiKeyringKey = "sk-ant-kesk-keyring-0123456789abcdef";

// Found before any test takes secret-tool off the search path.
const QString kAiKeyringTool = QStandardPaths::findExecutable(QStringLiteral("secret-tool"));

// What the real keyring holds under the variable, asked past the key store; empty
// when it holds nothing.
QString AiKeyringLookup(const QString& name) {
  QProcess tool;
  tool.start(kAiKeyringTool, {"lookup", "service", "Kesk", "variable", name});
  if (!tool.waitForStarted(5000) || !tool.waitForFinished(15000)) return QStringLiteral("<secret-tool hung>");
  return tool.exitCode() == 0 ? QString::fromUtf8(tool.readAllStandardOutput()).trimmed() : QString();
}

// Every file under the test's home (settings, preferences, the data folder with the
// stand-in's own files) that holds the text.
QStringList AiKeyringFilesHolding(const QByteArray& text) {
  QStringList holding;
  QDirIterator files(KeskTest::Home(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
  while (files.hasNext()) {
    QFile file(files.next());
    if (file.open(QIODevice::ReadOnly) && file.readAll().contains(text)) holding << file.fileName();
  }
  return holding;
}

QList<QStringList> AiKeyringRuns(const QString& log) {
  QList<QStringList> runs;
  QFile file(QDir(qEnvironmentVariable("KESK_HOME")).filePath(log));
  if (!file.open(QIODevice::ReadOnly)) return runs;
  for (const QByteArray& line : file.readAll().split('\n'))
    if (!line.isEmpty()) runs << QJsonDocument::fromJson(line).object().value("args").toVariant().toStringList();
  return runs;
}

QString AiKeyringRowLine(const AiModelsPage& page, const QString& start) {
  for (const QString& line : page.WhatItSays())
    if (line.startsWith(start)) return line;
  return QString();
}

QStringList aiKeyringMessages;

void AiKeyringCatch(QtMsgType, const QMessageLogContext&, const QString& message) { aiKeyringMessages << message; }

AiModelRow AiKeyringApiRow() {
  AiModelRow row;
  row.part = QStringLiteral("api");
  row.id = QStringLiteral("api-anthropic");
  row.name = QStringLiteral("Anthropic");
  row.cloud = true;
  row.keyEnv = QStringLiteral("ANTHROPIC_API_KEY");
  return row;
}

}  // namespace

class AiModelsKeyringTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    qunsetenv("KESK_KEYSTORE");
    QVERIFY(!kAiKeyringTool.isEmpty());
    Engine::Internal::SetProgramFolder(QStringLiteral(KESK_BIN_DIR));
  }

  void init() {
    KeyStore::ResetLoaded();
    QString ignored;
    KeyStore::Forget(QStringLiteral("ANTHROPIC_API_KEY"), ignored);
  }

  // A key pasted and saved reaches the system keyring and the engine's children, and
  // nothing else: not the command line, the page's words, a file or a message.
  void AKeyGoesOnlyToTheKeyring() {
    const KeskTest::Env log("KESK_STANDIN_RUN_LOG", "keyring.log");
    aiKeyringMessages.clear();
    const QtMessageHandler before = qInstallMessageHandler(AiKeyringCatch);
    AiModelsPage page(nullptr);
    page.show();
    page.Refresh();
    QTRY_VERIFY(AiModelsTestKit::Read(page));
    QVERIFY(AiKeyringRowLine(page, "api  Anthropic  ").startsWith(QLatin1String("api  Anthropic  No key  ")));
    QCOMPARE(Control<QPushButton>("ai-models.api-anthropic.key")->text(), QStringLiteral("Set Key..."));
    QCOMPARE(Control<QPushButton>("ai-models.api-anthropic.key")->toolTip(),
             QStringLiteral("Paste a key; it is kept in the system keyring"));

    Control<QPushButton>("ai-models.api-anthropic.key")->click();
    QPointer<QDialog> dialog = Control<QDialog>("ai-models.api-anthropic.key-dialog");
    QVERIFY(dialog);
    QCOMPARE(dialog->findChild<QLabel*>()->text(),
             QStringLiteral("Paste your Anthropic API key. It is kept in the system keyring and given only to Kesk's "
                            "engine."));
    QLineEdit* field = Control<QLineEdit>("ai-models.api-anthropic.key-dialog.field");
    QCOMPARE(field->echoMode(), QLineEdit::Password);
    field->setText(QString::fromLatin1(kAiKeyringKey));
    // Save runs secret-tool to its end before it returns.
    Control<QPushButton>("ai-models.api-anthropic.key-dialog.save")->click();
    QCOMPARE(field->text(), QString());
    QTRY_VERIFY(dialog.isNull());
    QCOMPARE(AiKeyringLookup("ANTHROPIC_API_KEY"), QString::fromLatin1(kAiKeyringKey));
    // The add verb names the variable; the engine's child finds the key in its environment.
    QCOMPARE(page.said.value("api-anthropic"), QStringLiteral("Key saved. Adding..."));
    QTRY_COMPARE(page.said.value("api-anthropic"), QStringLiteral("Key saved and added."));
    QTRY_VERIFY(AiModelsTestKit::Read(page));
    QTRY_COMPARE(Engine::VerbsRunning(), 0);
    QVERIFY2(AiKeyringRowLine(page, "api  Anthropic  ")
                 .startsWith(QLatin1String("api  Anthropic  Key saved in the system keyring | 2 models  used for off")),
             qPrintable(AiKeyringRowLine(page, "api  Anthropic  ")));
    QCOMPARE(Control<QPushButton>("ai-models.api-anthropic.key")->text(), QStringLiteral("Change Key..."));

    const QList<QStringList> runs = AiKeyringRuns(QStringLiteral("keyring.log"));
    QVERIFY(runs.contains(QStringList{"models", "add", "anthropic", "--key", "ANTHROPIC_API_KEY"}));
    for (const QStringList& run : runs) QVERIFY2(!run.join(u' ').contains(QLatin1String(kAiKeyringKey)), qPrintable(run.join(u' ')));
    QCOMPARE(AiKeyringFilesHolding(kAiKeyringKey), QStringList());
    QVERIFY(!page.WhatItSays().join(u'\n').contains(QLatin1String(kAiKeyringKey)));
    for (const QString& said : page.said) QVERIFY(!said.contains(QLatin1String(kAiKeyringKey)));

    Control<QPushButton>("ai-models.api-anthropic.key")->click();
    dialog = Control<QDialog>("ai-models.api-anthropic.key-dialog");
    QVERIFY(dialog);
    Control<QPushButton>("ai-models.api-anthropic.key-dialog.remove")->click();
    QTRY_VERIFY(dialog.isNull());
    QCOMPARE(page.said.value("api-anthropic"), QStringLiteral("Key removed."));
    QCOMPARE(AiKeyringLookup("ANTHROPIC_API_KEY"), QString());
    QVERIFY(!KeyStore::Has(QStringLiteral("ANTHROPIC_API_KEY")));
    QTRY_VERIFY(AiModelsTestKit::Read(page));
    QTRY_COMPARE(Engine::VerbsRunning(), 0);
    qInstallMessageHandler(before);
    for (const QString& message : aiKeyringMessages) QVERIFY(!message.contains(QLatin1String(kAiKeyringKey)));
  }

  // What the key store refuses shows in the dialog in its words and keeps nothing.
  void TheStoresRefusals_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("noTool");
    QTest::addColumn<QString>("refused");
    QTest::newRow("blanks only") << "   " << false << "Paste the key first.";
    QTest::newRow("a key with a space") << "sk-ant 0123456789" << false
                                        << "A key has no spaces or line breaks. Paste only the key.";
    QTest::newRow("seven characters") << "sk-1234" << false << "That is too short to be a key.";
    QTest::newRow("no secret-tool on the path")
        << QString::fromLatin1(kAiKeyringKey) << true
        << "No key store found. Install secret-tool (package libsecret-tools), or set the variable before starting "
           "Kesk.";
  }

  void TheStoresRefusals() {
    QFETCH(QString, typed);
    QFETCH(bool, noTool);
    QFETCH(QString, refused);
    QTemporaryDir emptyPath;
    const QByteArray path = qgetenv("PATH");
    if (noTool) qputenv("PATH", emptyPath.path().toUtf8());
    AiModelsPage page(nullptr);
    page.show();
    page.AskKey(AiKeyringApiRow());
    QPointer<QDialog> dialog = Control<QDialog>("ai-models.api-anthropic.key-dialog");
    QVERIFY(dialog);
    auto* field = Control<QLineEdit>("ai-models.api-anthropic.key-dialog.field");
    auto* save = Control<QPushButton>("ai-models.api-anthropic.key-dialog.save");
    auto* label = Control<QLabel>("ai-models.api-anthropic.key-dialog.refused");
    field->setText(typed);
    if (noTool) {
      // Known before anything is typed, and Save never enables.
      QVERIFY(!save->isEnabled());
      QCOMPARE(save->property("handWhy").toString(), refused);
    } else {
      QVERIFY(save->isEnabled());
      save->click();
      QCOMPARE(field->text(), QString());
    }
    QVERIFY(!label->isHidden());
    QCOMPARE(label->text(), refused);
    QVERIFY(dialog->isVisible());
    QVERIFY(!KeyStore::Has(QStringLiteral("ANTHROPIC_API_KEY")));
    QVERIFY(!page.said.contains(QStringLiteral("api-anthropic")));
    qputenv("PATH", path);
    QCOMPARE(AiKeyringLookup("ANTHROPIC_API_KEY"), QString());
  }
};

KESK_KEYRING_TEST(AiModelsKeyringTest)
#include "AiModelsKeyringTest.moc"
