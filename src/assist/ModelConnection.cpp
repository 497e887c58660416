#include "assist/ModelConnection.h"

#include "assist/LocalModelSetup.h"
#include "assist/SlmState.h"
#include "common/EngineWords.h"
#include "common/HandId.h"
#include "common/Sentences.h"
#include "engine/Engine.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

namespace {

// Where the OpenRouter service takes its OpenAI-shaped requests.
constexpr const char* kOpenRouterEndpoint = "https://openrouter.ai/api/v1";

constexpr int kSaveTimeoutMs = 30000;

const char* const kServiceWords = "Choose a service, enter a model name and paste your key.";

// The pasted key: the paste button, the confirm button and the reply's handler share
// it, so it lives as long as the last of them. It is zero-filled whenever it is let go.
struct ModelConnectionKey {
  QByteArray bytes;
  void Wipe() {
    bytes.fill('\0');
    bytes.clear();
  }
  ~ModelConnectionKey() { Wipe(); }
};

}  // namespace

namespace ModelConnection {

void Open(QWidget* parent, SlmState* state, bool anotherComputer) {
  auto* dialog = new QDialog(parent);
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->setWindowTitle(anotherComputer ? QStringLiteral("Another Computer") : QStringLiteral("API Connection"));
  dialog->setMinimumWidth(420);
  auto* layout = new QVBoxLayout(dialog);

  auto* explanation = new QLabel(
      anotherComputer
          ? QStringLiteral("Uses Ollama on your own server over SSH. Install the models there first.")
          : QStringLiteral("The service sees your questions and files, and may charge. The key is kept until Kesk closes."),
      dialog);
  explanation->setWordWrap(true);
  layout->addWidget(explanation);

  auto* service = new QComboBox(dialog);
  service->setObjectName(QStringLiteral("ModelConnectionService"));
  HandId(service, QStringLiteral("assist.connect.service"));
  service->addItems({QStringLiteral("OpenAI"), QStringLiteral("Anthropic"), QStringLiteral("OpenRouter"),
                     QStringLiteral("DeepSeek")});
  service->setCurrentIndex(0);
  service->setVisible(!anotherComputer);
  layout->addWidget(service);

  auto* field = new QLineEdit(dialog);
  field->setObjectName(QStringLiteral("ModelConnectionAddress"));
  HandId(field, QStringLiteral("assist.connect.address"));
  field->setPlaceholderText(anotherComputer ? QStringLiteral("ssh://name@computer") : QStringLiteral("Model name"));
  layout->addWidget(field);

  auto* keyState = new QLabel(QStringLiteral("Key Missing"), dialog);
  keyState->setObjectName(QStringLiteral("ModelConnectionKeyState"));
  keyState->setVisible(!anotherComputer);
  layout->addWidget(keyState);

  auto* paste = new QPushButton(QStringLiteral("Paste Key"), dialog);
  HandId(paste, QStringLiteral("assist.connect.paste-key"));
  paste->setVisible(!anotherComputer);
  layout->addWidget(paste);

  auto* message = new QLabel(dialog);
  message->setObjectName(QStringLiteral("ModelConnectionMessage"));
  message->setWordWrap(true);
  message->setTextFormat(Qt::PlainText);
  layout->addWidget(message);

  auto* confirm = new QPushButton(anotherComputer ? QStringLiteral("Use Computer") : QStringLiteral("Connect Model"),
                                  dialog);
  HandId(confirm, QStringLiteral("assist.connect.confirm"));
  layout->addWidget(confirm);

  auto key = std::make_shared<ModelConnectionKey>();
  // A dialog closed while its save runs frees the key with it: the reply is not
  // handled once the dialog is gone.
  QObject::connect(dialog, &QObject::destroyed, dialog, [key] { key->Wipe(); });

  QObject::connect(paste, &QPushButton::clicked, dialog, [key, keyState] {
    const QString pasted = QApplication::clipboard()->text().trimmed();
    key->Wipe();
    key->bytes = pasted.toUtf8();
    keyState->setText(key->bytes.isEmpty() ? QStringLiteral("Key Missing") : QStringLiteral("Key Ready"));
  });

  QPointer<SlmState> shared(state);
  QObject::connect(confirm, &QPushButton::clicked, dialog,
                   [dialog, key, service, field, message, confirm, shared, anotherComputer] {
    const QString text = field->text().trimmed();
    if (text.isEmpty()) {
      message->setText(anotherComputer ? QStringLiteral("Enter the computer address, starting with ssh://.")
                                       : QString::fromLatin1(kServiceWords));
      return;
    }
    if (!anotherComputer && key->bytes.isEmpty()) {
      message->setText(QString::fromLatin1(kServiceWords));
      return;
    }
    // The address and the model name are typed here or by the model's hand: neither may
    // read as an option of the engine.
    QString operand;
    QString why;
    // An address is no file, so the "./" that would keep a file name safe is refused too.
    if (!Engine::Operand(text, operand, why) || operand != text) {
      if (why.isEmpty())
        why = QStringLiteral("%1 was not handed to the engine: it begins with \"-\", so the engine would read it as an option")
                  .arg(text);
      message->setText(Sentences::StandingAlone(why));
      return;
    }
    QList<QString> args;
    QString variable;
    if (anotherComputer) {
      args = {QStringLiteral("config"), QStringLiteral("set"), QStringLiteral("models.host"), text};
    } else {
      const int place = service->currentIndex();
      const QString item = service->currentText();
      const QString kind = place == 2 ? QStringLiteral("openai-compat") : item.toLower();
      variable = QString::fromLatin1(QStringLiteral("KESK_ASSIST_%1_KEY").arg(item.toUpper()).toLatin1());
      args = {QStringLiteral("models"), QStringLiteral("add"), kind,
              QStringLiteral("--id"), QStringLiteral("assist-") + item.toLower(),
              QStringLiteral("--model"), text, QStringLiteral("--key"), variable};
      if (place == 2) args << QStringLiteral("--endpoint") << QString::fromLatin1(kOpenRouterEndpoint);
    }
    confirm->setEnabled(false);
    confirm->setToolTip(QStringLiteral("Saving the connection."));
    Engine::RunReadableAsync(
        dialog, args,
        [dialog, key, message, confirm, shared, anotherComputer, variable](const EngineReply& reply) {
          confirm->setEnabled(true);
          confirm->setToolTip(QString());
          if (!reply.ran || reply.exitCode != 0) {
            message->setText(WindowWords(reply.sentence()));
            return;
          }
          // The key goes to engine children only, before they are asked for the
          // providers again; the dialog's copy is wiped at once.
          if (!anotherComputer) Engine::KeepSessionKey(variable, key->bytes);
          key->Wipe();
          if (shared) shared->ReadProviders();
          if (anotherComputer) LocalModelSetup::Instance()->Again();
          dialog->accept();
        },
        kSaveTimeoutMs);
  });

  dialog->open();
}

}  // namespace ModelConnection
