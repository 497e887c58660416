// New bodies on the part in hand: the one request that adds a body, and the routes
// that end in it (placing by a click, at a pixel, by numbers, from the open sketch),
// with the sentence said once a placed body is shown; and dropping one body onto another.

#include "window/MainWindow.h"

#include "engine/EngineSession.h"
#include "window/SelectionModel.h"

#include <QJsonArray>
#include <QPointer>

void MainWindow::AskPartAdd(const QJsonObject& node) {
  if (!session) return;
  // The window holds no spec until the answer brings one.
  handRefusal.clear();
  partInHand.spec = QJsonObject();
  QPointer<MainWindow> window(this);
  QPointer<EngineSession> asked(session);
  session->Ask(
      QJsonObject{{QStringLiteral("op"), QStringLiteral("part.node")},
                  {QStringLiteral("how"), QStringLiteral("add")},
                  {QStringLiteral("node"), node}},
      [window, asked, node](const EngineSession::Answer& answer) {
        if (!window || !window->session || window->session != asked) return;
        MainWindow* w = window;
        if (!answer.done) {
          w->TookHandRefusal(answer.reason);
          return;
        }
        w->TookHandAnswer(answer.answer);
        w->AskPartSpec([window, node] {
          if (!window) return;
          MainWindow* again = window;
          PartOnSession& hand = again->partInHand;
          // The new body is found again by its value: an engine that kept it in another
          // form leaves the first body in hand and the selection as it was.
          const QString address = AddressOfNode(hand.spec, node);
          hand.nodeAddress = address.isEmpty() ? FirstBodyAddress(hand.spec) : address;
          if (!address.isEmpty())
            SelectionModel::For(again)->Apply(SelectionRef::TreeItem(address), SelectionModel::Pick::Replace);
          again->AskPartPreview();
        });
      });
}
