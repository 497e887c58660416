#include "KeskTest.h"

#include "assist/LocalModelSetup.h"
#include "assist/ModelConnection.h"
#include "assist/SlmState.h"
#include "engine/Engine.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace {

// Searches all descendants of type T, so the right id with the wrong T also gives null. Callers
// that use the result at once rely on the id being there.
template <typename T>
T* ConnectionControl(QDialog* dialog, const QString& id) {
  for (T* child : dialog->findChildren<T*>())
    if (KeskTest::HandIdOf(child) == id) return child;
  return nullptr;
}

// The bracketed text stands in for a missing label, so that a comparison fails with readable words
// instead of a null pointer.
QString ConnectionMessage(QDialog* dialog) {
  auto* label = dialog->findChild<QLabel*>(QStringLiteral("ModelConnectionMessage"));
  return label ? label->text() : QStringLiteral("(no message label)");
}

QString ConnectionKeyState(QDialog* dialog) {
  auto* label = dialog->findChild<QLabel*>(QStringLiteral("ModelConnectionKeyState"));
  return label ? label->text() : QStringLiteral("(no key label)");
}

// Every run the stand-in logged, as its arguments.
QList<QStringList> ConnectionRuns() {
  QList<QStringList> runs;
  QFile file(QDir(qEnvironmentVariable("KESK_HOME")).filePath(QStringLiteral("connect-runs.log")));
  // No file means no run: init removes the log, so an empty list is what the refusal tests look
  // for.
  if (!file.open(QIODevice::ReadOnly)) return runs;
  // The log holds one JSON object per line. The newline after the last one leaves an empty piece,
  // which is skipped, so {"args":["models","add"]} and a newline give one run of two strings.
  for (const QByteArray& line : file.readAll().split('\n')) {
    if (line.isEmpty()) continue;
    QStringList args;
    // Only args is read. A line that does not parse gives an empty argument list, which still
    // counts as a run.
    for (const QJsonValue& arg : QJsonDocument::fromJson(line).object().value("args").toArray()) args << arg.toString();
    runs << args;
  }
  return runs;
}

}  // namespace

class ModelConnectionTest : public QObject {
  Q_OBJECT

  QWidget* parent = nullptr;
  // A child of parent, so deleting parent in cleanup frees it; it must not be deleted on its own.
  SlmState* state = nullptr;

  // Finds the new dialog as the last QDialog under parent, since children are listed in the order
  // they were added. A closed dialog can still be in the list until the event loop deletes it, as
  // when eachModeShowsItsElements opens its second one, so the first entry would be the wrong one.
  QDialog* OpenDialog(bool anotherComputer) {
    ModelConnection::Open(parent, state, anotherComputer);
    QList<QDialog*> dialogs = parent->findChildren<QDialog*>();
    return dialogs.isEmpty() ? nullptr : dialogs.last();
  }

 private slots:
  void init() {
    // ConnectionRuns reads this same name under KESK_HOME; the two must stay equal.
    qputenv("KESK_STANDIN_RUN_LOG", "connect-runs.log");
    // QtTest calls init before each data row too. A log left by an earlier row would break the
    // checks for no run and those on the first run.
    QFile::remove(QDir(qEnvironmentVariable("KESK_HOME")).filePath(QStringLiteral("connect-runs.log")));
    parent = new QWidget;
    state = new SlmState(parent);
  }
  void cleanup() {
    // Takes the state and any dialog still open with it.
    delete parent;
    parent = nullptr;
    qunsetenv("KESK_STANDIN_RUN_LOG");
  }

  // Each mode shows its own elements: a service has the chooser, the key and the paste.
  void eachModeShowsItsElements() {
    QDialog* service = OpenDialog(false);
    QVERIFY(service);
    // Other tests depend on this attribute: they hold the dialog in a QPointer and take its
    // turning null as the sign that it closed.
    QVERIFY(service->testAttribute(Qt::WA_DeleteOnClose));
    QCOMPARE(service->windowModality(), Qt::WindowModal);
    QCOMPARE(service->windowTitle(), QStringLiteral("API Connection"));
    auto* chooser = ConnectionControl<QComboBox>(service, "assist.connect.service");
    // isHidden asks whether the control itself was hidden, so the answer does not depend on its
    // parents being on screen.
    QVERIFY(chooser && !chooser->isHidden());
    // The order of the items matters as well as their count: later tests choose a service by its
    // index, 0 to 3.
    QCOMPARE(chooser->count(), 4);
    QCOMPARE(chooser->itemText(2), QStringLiteral("OpenRouter"));
    QCOMPARE(ConnectionControl<QLineEdit>(service, "assist.connect.address")->placeholderText(),
             QStringLiteral("Model name"));
    QCOMPARE(ConnectionKeyState(service), QStringLiteral("Key Missing"));
    QCOMPARE(ConnectionControl<QPushButton>(service, "assist.connect.confirm")->text(), QStringLiteral("Connect Model"));
    service->close();

    QDialog* remote = OpenDialog(true);
    QVERIFY(remote);
    QCOMPARE(remote->windowTitle(), QStringLiteral("Another Computer"));
    QVERIFY(ConnectionControl<QComboBox>(remote, "assist.connect.service")->isHidden());
    QVERIFY(ConnectionControl<QPushButton>(remote, "assist.connect.paste-key")->isHidden());
    QCOMPARE(ConnectionControl<QLineEdit>(remote, "assist.connect.address")->placeholderText(),
             QStringLiteral("ssh://name@computer"));
    QCOMPARE(ConnectionControl<QPushButton>(remote, "assist.connect.confirm")->text(), QStringLiteral("Use Computer"));
  }

  // What the dialog says before anything runs: blank fields, no key, a blank paste, and
  // a name or address that the engine would read as an option.
  void refusalsRunNoVerb_data() {
    QTest::addColumn<bool>("anotherComputer");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QString>("keyState");
    QTest::addColumn<QString>("message");
    const QString serviceWords = QStringLiteral("Choose a service, enter a model name and paste your key.");
    // The rows for another computer leave keyState empty, since the test pastes and compares it
    // only for a service.
    QTest::newRow("blank address") << true << "   " << "" << "" << "Enter the computer address, starting with ssh://.";
    QTest::newRow("blank model") << false << "  " << "sk-1" << "Key Ready" << serviceWords;
    QTest::newRow("no key") << false << "gpt-4o" << "" << "Key Missing" << serviceWords;
    QTest::newRow("blank key") << false << "gpt-4o" << " \t\n " << "Key Missing" << serviceWords;
    // The leading blank is gone from the expected message, so the text is trimmed before its first
    // character is looked at. Otherwise the blank would hide the dash.
    QTest::newRow("address as an option")
        << true << " -oProxyCommand=touch" << "" << ""
        << "-oProxyCommand=touch was not handed to the engine: it begins with \"-\", so the engine would read it as an option";
    QTest::newRow("address with a dot as an option")
        << true << "-oProxyCommand=x.sh" << "" << ""
        << "-oProxyCommand=x.sh was not handed to the engine: it begins with \"-\", so the engine would read it as an option";
    // The key is ready here, so the model name alone causes the refusal.
    QTest::newRow("model as an option")
        << false << "--endpoint" << "sk-1" << "Key Ready"
        << "--endpoint was not handed to the engine: it begins with \"-\", so the engine would read it as an option";
  }
  void refusalsRunNoVerb() {
    QFETCH(bool, anotherComputer);
    QFETCH(QString, text);
    QFETCH(QString, clipboard);
    QFETCH(QString, keyState);
    QFETCH(QString, message);
    QDialog* dialog = OpenDialog(anotherComputer);
    QVERIFY(dialog);
    if (!anotherComputer) {
      // Set even when the row's text is empty, so that nothing from an earlier row is pasted.
      QApplication::clipboard()->setText(clipboard);
      ConnectionControl<QPushButton>(dialog, "assist.connect.paste-key")->click();
      QCOMPARE(ConnectionKeyState(dialog), keyState);
    }
    ConnectionControl<QLineEdit>(dialog, "assist.connect.address")->setText(text);
    auto* confirm = ConnectionControl<QPushButton>(dialog, "assist.connect.confirm");
    confirm->click();
    // Compared straight after the click with no waiting: a refusal has to be given within the
    // click itself.
    QCOMPARE(ConnectionMessage(dialog), message);
    QVERIFY(confirm->isEnabled());
    // The count matters beside the log, because a child that has just started may not have written
    // its line yet.
    QCOMPARE(Engine::VerbsRunning(), 0);
    QVERIFY(ConnectionRuns().isEmpty());
  }

  // A key then white space leaves the buffer empty again; the key is never shown.
  void pastingBlankAfterAKeyEmptiesTheBuffer() {
    QDialog* dialog = OpenDialog(false);
    QApplication::clipboard()->setText(QStringLiteral("  sk-secret  "));
    auto* paste = ConnectionControl<QPushButton>(dialog, "assist.connect.paste-key");
    paste->click();
    QCOMPARE(ConnectionKeyState(dialog), QStringLiteral("Key Ready"));
    for (QLabel* label : dialog->findChildren<QLabel*>()) QVERIFY(!label->text().contains("sk-secret"));
    QApplication::clipboard()->setText(QStringLiteral("   "));
    paste->click();
    QCOMPARE(ConnectionKeyState(dialog), QStringLiteral("Key Missing"));
    // With a model name filled in and a service chosen by default, only the emptied key is left to
    // cause this message.
    ConnectionControl<QLineEdit>(dialog, "assist.connect.address")->setText(QStringLiteral("gpt-4o"));
    ConnectionControl<QPushButton>(dialog, "assist.connect.confirm")->click();
    QCOMPARE(ConnectionMessage(dialog), QStringLiteral("Choose a service, enter a model name and paste your key."));
  }

  // The verb of each service, made from its item: OpenRouter alone names an endpoint,
  // and a model name keeps its inner blanks. No key reaches the command line.
  void eachServiceSavesItsConnection_data() {
    // place is the index in the chooser, and args is the whole expected command line, in order.
    QTest::addColumn<int>("place");
    QTest::addColumn<QString>("model");
    QTest::addColumn<QStringList>("args");
    // What follows --key is the name of an environment variable, not the key itself.
    QTest::newRow("OpenAI") << 0 << "gpt-4o"
                            << QStringList{"models", "add", "openai", "--id", "assist-openai", "--model", "gpt-4o",
                                           "--key", "KESK_ASSIST_OPENAI_KEY"};
    // The outer blanks go and the inner ones stay, and the name remains one argument: "  claude
    // sonnet 4  " becomes "claude sonnet 4".
    QTest::newRow("Anthropic") << 1 << "  claude sonnet 4  "
                               << QStringList{"models", "add", "anthropic", "--id", "assist-anthropic", "--model",
                                              "claude sonnet 4", "--key", "KESK_ASSIST_ANTHROPIC_KEY"};
    QTest::newRow("OpenRouter") << 2 << "meta/llama 3"
                                << QStringList{"models", "add", "openai-compat", "--id", "assist-openrouter", "--model",
                                               "meta/llama 3", "--key", "KESK_ASSIST_OPENROUTER_KEY", "--endpoint",
                                               "https://openrouter.ai/api/v1"};
    QTest::newRow("DeepSeek") << 3 << "deepseek-chat"
                              << QStringList{"models", "add", "deepseek", "--id", "assist-deepseek", "--model",
                                             "deepseek-chat", "--key", "KESK_ASSIST_DEEPSEEK_KEY"};
  }
  void eachServiceSavesItsConnection() {
    QFETCH(int, place);
    QFETCH(QString, model);
    QFETCH(QStringList, args);
    QPointer<QDialog> dialog = OpenDialog(false);
    ConnectionControl<QComboBox>(dialog, "assist.connect.service")->setCurrentIndex(place);
    // Each row has its own key, sk-0-key to sk-3-key, so the search below looks for the one pasted
    // in this row.
    QApplication::clipboard()->setText(QStringLiteral("sk-%1-key").arg(place));
    ConnectionControl<QPushButton>(dialog, "assist.connect.paste-key")->click();
    ConnectionControl<QLineEdit>(dialog, "assist.connect.address")->setText(model);
    auto* confirm = ConnectionControl<QPushButton>(dialog, "assist.connect.confirm");
    confirm->click();
    // Checked before the event loop runs again: the button has to be off as soon as the click
    // returns, so that a second press cannot start another save.
    QVERIFY(!confirm->isEnabled());
    QCOMPARE(confirm->toolTip(), QStringLiteral("Saving the connection."));
    // The dialog deletes itself after a successful save, and confirm goes with it; neither may be
    // used below this line.
    QTRY_VERIFY(dialog.isNull());
    const QList<QStringList> runs = ConnectionRuns();
    QVERIFY(!runs.isEmpty());
    // The save has to be the first run. Others may follow it, so only the first is compared, while
    // the key is looked for in all of them.
    QCOMPARE(runs.first(), args);
    for (const QStringList& run : runs) QVERIFY(!run.join(' ').contains(QStringLiteral("sk-%1-key").arg(place)));
  }

  // After a save the key reaches the next engine child, which lists the provider with
  // its key present, and no other child of the window.
  void theKeyReachesEngineChildrenOnly() {
    QPointer<QDialog> dialog = OpenDialog(false);
    QApplication::clipboard()->setText(QStringLiteral("sk-only-for-the-engine"));
    ConnectionControl<QPushButton>(dialog, "assist.connect.paste-key")->click();
    ConnectionControl<QLineEdit>(dialog, "assist.connect.address")->setText(QStringLiteral("gpt-4o"));
    // Set up before the click, so that a signal sent early is counted as well.
    QSignalSpy read(state, &SlmState::ProvidersRead);
    ConnectionControl<QPushButton>(dialog, "assist.connect.confirm")->click();
    QTRY_VERIFY(dialog.isNull());
    QTRY_VERIFY(read.count() >= 1);
    bool present = false;
    // No service was chosen, so the chooser's first item, OpenAI, applies. present stays false if
    // the provider is not listed at all.
    for (const SlmProvider& provider : state->Providers())
      if (provider.id == QLatin1String("assist-openai")) present = provider.keyPresent && provider.models == QStringList{"gpt-4o"};
    QVERIFY(present);
    QCOMPARE(Engine::VerbEnvironment().value(QStringLiteral("KESK_ASSIST_OPENAI_KEY")), QStringLiteral("sk-only-for-the-engine"));
    // A variable set in this process would be inherited by each child started without an
    // environment of its own. The key may therefore live only in the environment made for engine
    // verbs.
    QVERIFY(!qEnvironmentVariableIsSet("KESK_ASSIST_OPENAI_KEY"));
    // env without arguments prints the environment it was given, which for this QProcess is the
    // one inherited from the test.
    QProcess env;
    env.start(QStringLiteral("env"), {});
    QVERIFY(env.waitForFinished(30000));
    QVERIFY(!env.readAllStandardOutput().contains("sk-only-for-the-engine"));
  }

  // A refused save keeps the fields and the key: pressing again needs no new paste.
  void aRefusedSaveKeepsTheKey() {
    KeskTest::Env only("KESK_STANDIN_RUN_ONLY", "models add");
    KeskTest::Env says("KESK_STANDIN_RUN_STDERR", "the engine could not reach the service");
    // Held by pointer so that it can end midway, before the second click; the two above last until
    // the test returns.
    auto exit = std::make_unique<KeskTest::Env>("KESK_STANDIN_RUN_EXIT", "2");
    QPointer<QDialog> dialog = OpenDialog(false);
    ConnectionControl<QComboBox>(dialog, "assist.connect.service")->setCurrentIndex(1);
    QApplication::clipboard()->setText(QStringLiteral("sk-kept"));
    ConnectionControl<QPushButton>(dialog, "assist.connect.paste-key")->click();
    ConnectionControl<QLineEdit>(dialog, "assist.connect.address")->setText(QStringLiteral("claude"));
    auto* confirm = ConnectionControl<QPushButton>(dialog, "assist.connect.confirm");
    confirm->click();
    // The button coming back on marks the end of the refused run; only then is the message final.
    QTRY_VERIFY(confirm->isEnabled());
    QVERIFY(!dialog.isNull());
    QCOMPARE(ConnectionMessage(dialog), QStringLiteral("the engine could not reach the service"));
    QCOMPARE(confirm->toolTip(), QString());
    QCOMPARE(ConnectionKeyState(dialog), QStringLiteral("Key Ready"));
    QCOMPARE(ConnectionControl<QLineEdit>(dialog, "assist.connect.address")->text(), QStringLiteral("claude"));
    exit.reset();
    // With the clipboard empty, the second save can succeed only with the key the dialog kept.
    QApplication::clipboard()->clear();
    confirm->click();
    QTRY_VERIFY(dialog.isNull());
    QCOMPARE(Engine::VerbEnvironment().value(QStringLiteral("KESK_ASSIST_ANTHROPIC_KEY")), QStringLiteral("sk-kept"));
  }

  // Another computer: the address goes as typed, no key is kept, and the local model
  // report is read again; a refusal stays on the message line.
  void anotherComputerSetsTheHost() {
    {
      // Lives only in this block, so the second opening below is not refused.
      KeskTest::Env refuse("KESK_STANDIN_CONFIG_REFUSE", "models.host");
      QPointer<QDialog> dialog = OpenDialog(true);
      ConnectionControl<QLineEdit>(dialog, "assist.connect.address")->setText(QStringLiteral("name@box"));
      auto* confirm = ConnectionControl<QPushButton>(dialog, "assist.connect.confirm");
      confirm->click();
      QTRY_VERIFY(confirm->isEnabled());
      QCOMPARE(ConnectionMessage(dialog), QStringLiteral("models.host: nothing was set, the stand-in does not take that value"));
      dialog->close();
    }
    // The refused attempt may have logged the same config set line. Removing the log makes the
    // line found below belong to the second attempt.
    QFile::remove(QDir(qEnvironmentVariable("KESK_HOME")).filePath(QStringLiteral("connect-runs.log")));
    QSignalSpy changed(LocalModelSetup::Instance(), &LocalModelSetup::Changed);
    QPointer<QDialog> dialog = OpenDialog(true);
    // The blanks around the address are trimmed: the run below has name@box.
    ConnectionControl<QLineEdit>(dialog, "assist.connect.address")->setText(QStringLiteral(" name@box "));
    ConnectionControl<QPushButton>(dialog, "assist.connect.confirm")->click();
    QTRY_VERIFY(dialog.isNull());
    QTRY_VERIFY(changed.count() >= 1);
    // Waits until no verb is running, so that the log is complete before it is read.
    QTRY_COMPARE(Engine::VerbsRunning(), 0);
    const QList<QStringList> runs = ConnectionRuns();
    QVERIFY(runs.contains(QStringList{"config", "set", "models.host", "name@box"}));
    QVERIFY(runs.contains(QStringList{"models", "local", "--json"}));
  }
};

// The class has Q_OBJECT inside a .cpp, so its moc output has to be included below it.
KESK_TEST(ModelConnectionTest)
#include "ModelConnectionTest.moc"
