#pragma once

// What the tests of the model's hand share: a small main window with a few named
// controls and a modal dialog one of them opens, a hand over it whose said function
// reports a line the test sets, and a peer on the hand's socket that keeps every reply.

#include "KeskTest.h"

#include "common/HandId.h"
#include "common/ModelHand.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QLocalSocket>
#include <QMainWindow>
#include <QPushButton>
#include <QSignalSpy>
#include <QStringList>
#include <QVBoxLayout>

#include <functional>
#include <memory>

namespace HandTestKit {

// A main window of three buttons and a field; "test.ask" opens the modal dialog
// "Confirm the plate" with OK and Cancel ("confirm.ok", "confirm.cancel"). The hand's
// state says the line the test keeps in line.
struct Window {
  QMainWindow main;
  QWidget* page = new QWidget(&main);
  QPushButton* poke = new QPushButton(QStringLiteral("&Poke"), page);
  QPushButton* ask = new QPushButton(QStringLiteral("Ask..."), page);
  QPushButton* greyed = new QPushButton(QStringLiteral("Greyed"), page);
  QLineEdit* width = new QLineEdit(page);
  QString line = QStringLiteral("Ready");
  int pokes = 0;
  QStringList pokedBy;  // the hand's actor at each poke
  std::unique_ptr<ModelHand> hand;
  QPointer<QDialog> dialog;

  Window() {
    auto* layout = new QVBoxLayout(page);
    for (QWidget* control : std::initializer_list<QWidget*>{poke, ask, greyed, width}) layout->addWidget(control);
    main.setCentralWidget(page);
    main.setWindowTitle(QStringLiteral("Kesk"));
    HandId(poke, QStringLiteral("test.poke"));
    HandId(ask, QStringLiteral("test.ask"));
    HandId(greyed, QStringLiteral("test.greyed"));
    HandId(width, QStringLiteral("test.width"));
    greyed->setEnabled(false);
    hand = std::make_unique<ModelHand>(
        &main, [this] { return QJsonObject{{"line", line}, {"whole", line}, {"next", QString()}}; },
        [this] { return main.grab().toImage(); });
    QObject::connect(poke, &QPushButton::clicked, [this] {
      ++pokes;
      pokedBy << hand->who;
      line = QStringLiteral("Poked %1").arg(pokes);
    });
    QObject::connect(ask, &QPushButton::clicked, [this] {
      QDialog confirm(&main);
      dialog = &confirm;
      confirm.setWindowTitle(QStringLiteral("Confirm the plate"));
      auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &confirm);
      (new QVBoxLayout(&confirm))->addWidget(buttons);
      HandIdButtons(buttons, QStringLiteral("confirm"));
      QObject::connect(buttons, &QDialogButtonBox::accepted, &confirm, &QDialog::accept);
      QObject::connect(buttons, &QDialogButtonBox::rejected, &confirm, &QDialog::reject);
      line = confirm.exec() == QDialog::Accepted ? QStringLiteral("Confirmed") : QStringLiteral("Not confirmed");
    });
    main.resize(400, 300);
    main.show();
  }

  QJsonObject Said() const { return QJsonObject{{"line", line}, {"whole", line}, {"next", QString()}}; }
};

// One peer on a socket: every reply it reads, in order, as raw lines and as objects;
// onReply runs for each as it comes, so that a test can answer a reply from inside a
// dialog's own event loop.
struct Peer {
  QLocalSocket socket;
  QList<QByteArray> lines;
  QList<QJsonObject> replies;
  std::function<void(const QJsonObject&)> onReply;

  explicit Peer(const QString& path) {
    QObject::connect(&socket, &QLocalSocket::readyRead, [this] {
      while (socket.canReadLine()) {
        const QByteArray line = socket.readLine();
        lines << line;
        replies << QJsonDocument::fromJson(line).object();
        if (onReply) onReply(replies.last());
      }
    });
    socket.connectToServer(path);
  }

  void Send(const QByteArray& text) {
    socket.write(text);
    socket.flush();
  }
  // One request with the hand's token, as one line.
  void Ask(ModelHand& hand, QJsonObject request) {
    request.insert("token", QString::fromLatin1(hand.token));
    Send(QJsonDocument(request).toJson(QJsonDocument::Compact) + '\n');
  }
  // Waits until count replies have come.
  bool Heard(int count) {
    for (int turn = 0; replies.size() < count && turn < 300; ++turn) {
      QSignalSpy more(&socket, &QLocalSocket::readyRead);
      if (replies.size() < count) more.wait(100);
    }
    return replies.size() >= count;
  }
};

}  // namespace HandTestKit
