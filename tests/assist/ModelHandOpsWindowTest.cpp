/*
 * Drives a real MainWindow through JSON requests passed to its hand's Answer, then checks both the
 * JSON reply and the widget, action or camera that the request should have changed. Each test gets
 * a fresh window from init and drops it in cleanup, so workspace, field and camera changes do not
 * carry over. The helpers at the top build requests, print replies on failure and find controls by
 * their handId property. Within a test the order matters: the page or workspace is shown first,
 * the old state is read, the request is sent, and then the result is compared.
 */
#include "KeskTest.h"

#include "common/ModelHand.h"
#include "viewport/ViewportWidget.h"
#include "window/MainWindow.h"
#include "window/docks/PagesFamily.h"
#include "window/workbenches/StudyFamily.h"
#include "window/Workspaces.h"
#include "window/chrome/WorkspacesFamily.h"

#include <QAction>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QtTest>

#include <cmath>

namespace {

// Text that does not parse, or whose top level is not an object, gives an empty object here rather
// than an error.
QJsonObject HandWindowOpsJson(const char* text) {
  return QJsonDocument::fromJson(QByteArray(text)).object();
}

QString HandWindowOpsCompact(const QJsonObject& reply) {
  return QString::fromUtf8(QJsonDocument(reply).toJson(QJsonDocument::Compact));
}

// Searches all descendants of root, not just direct children, and returns the first match or
// nullptr, so callers verify the pointer before use. An object without a handId reads as an empty
// string, so an empty id would match the first such object.
template <typename T>
T* HandWindowOpsControl(QObject* root, const QString& id) {
  for (T* found : root->findChildren<T*>())
    if (found->property("handId").toString() == id) return found;
  return nullptr;
}

}  // namespace

// The act ops on the window itself: its menus, its panels' fields and its 3D view.
class ModelHandOpsWindowTest : public QObject {
  Q_OBJECT

  MainWindow* w = nullptr;

 private slots:
  void init() {
    w = new MainWindow;
    w->resize(1280, 860);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    w->activateWindow();
    // Qt reports keyboard focus only in the active window, so the hasFocus check after the
    // shortcut depends on this wait.
    QVERIFY(QTest::qWaitForWindowActive(w));
    QVERIFY(w->hand);
  }

  void cleanup() {
    delete w;
    w = nullptr;
  }

  // A menu bar row is pressed through its action, and left alone when already as asked;
  // a chord bound to a menu row acts through it, one bound to nothing reaches the view.
  void PressesMenuRowsAndKeys() {
    auto* shows = HandWindowOpsControl<QAction>(w, QStringLiteral("view.show-the-model-s-hand"));
    QVERIFY(shows && shows->isCheckable());
    // The test works from whatever state the row starts in: if it was checked, the press must
    // leave it unchecked, and the other way round.
    const bool was = shows->isChecked();
    QJsonObject reply =
        w->hand->Answer(HandWindowOpsJson(R"({"op":"press","id":"view.show-the-model-s-hand"})"));
    QVERIFY2(reply.value("ok").toBool(), qPrintable(HandWindowOpsCompact(reply)));
    QCOMPARE(reply.value("pressed"), QJsonValue(true));
    QCOMPARE(shows->isChecked(), !was);
    QCOMPARE(reply.value("state").toObject().value("label").toString(),
             QStringLiteral("Show Assistant Actions"));
    QCOMPARE(reply.value("state").toObject().value("checked").toBool(), !was);
    // Asks for the state the first press already produced, so the reply must say nothing was
    // pressed and the row must not flip back.
    reply = w->hand->Answer(
        QJsonObject{{"op", "press"}, {"id", "view.show-the-model-s-hand"}, {"checked", !was}});
    QCOMPARE(reply.value("pressed"), QJsonValue(false));
    QCOMPARE(reply.value("already"), QJsonValue(!was));
    QCOMPARE(shows->isChecked(), !was);

    w->pages().ShowViewportPage();
    QVERIFY(w->viewport->isVisible());
    // A workspace's number switches to it through its Window menu row.
    const int strength = int(w->workspacesSide().workspaces->Names().indexOf(QStringLiteral("Strength")));
    // Shortcut numbers start at 1 while the index starts at 0: index 2 is sent as Ctrl+3. The
    // bound keeps the number a single digit, and also catches the -1 that indexOf gives for an
    // absent name.
    QVERIFY(strength >= 0 && strength < 9);
    reply = w->hand->Answer(QJsonObject{
        {"op", "key"}, {"id", "viewport"}, {"keys", QStringLiteral("Ctrl+%1").arg(strength + 1)}});
    QVERIFY2(reply.value("ok").toBool(), qPrintable(HandWindowOpsCompact(reply)));
    QCOMPARE(reply.value("via").toString(), QStringLiteral("shortcut Simulation"));
    QCOMPARE(w->workspacesSide().CurrentWorkspace(), QStringLiteral("Strength"));
    QVERIFY(w->viewport->hasFocus());
    // With nothing picked Frame Selection is greyed, so its F goes to the view itself.
    w->workspacesSide().workspaces->SwitchTo(QStringLiteral("Model"));
    auto* frame = HandWindowOpsControl<QAction>(w, QStringLiteral("view.frame-selection"));
    QVERIFY(frame);
    // The spy has to exist before the key is sent, since it counts only signals emitted after its
    // creation.
    QSignalSpy framed(frame, &QAction::triggered);
    reply = w->hand->Answer(HandWindowOpsJson(R"({"op":"key","id":"viewport","keys":"F"})"));
    QCOMPARE(reply.value("via").toString(), QStringLiteral("widget"));
    QCOMPARE(reply.value("handled"), QJsonValue(true));
    QVERIFY(!frame->isEnabled());
    QCOMPARE(framed.count(), 0);
  }

  // The Strength panel's element size takes a typed number only as the box shows it,
  // and its element order is chosen by the item's text.
  void TypesAndChoosesInAPanel() {
    w->pages().ShowViewportPage();
    w->workspacesSide().workspaces->SwitchTo(QStringLiteral("Strength"));
    auto* size = HandWindowOpsControl<QDoubleSpinBox>(w, QStringLiteral("study.element-size"));
    auto* order = HandWindowOpsControl<QComboBox>(w, QStringLiteral("study.element-order"));
    QVERIFY(size && order);
    // The mesh rows are under More Settings.
    w->study().studyPanel->ShowMoreSettings(true);
    // Waits through the event loop, as the row may not be visible the moment the settings are
    // opened.
    QTRY_VERIFY(size->isVisible());
    QJsonObject reply =
        w->hand->Answer(HandWindowOpsJson(R"({"op":"type","id":"study.element-size","text":"2.5"})"));
    QVERIFY2(reply.value("ok").toBool(), qPrintable(HandWindowOpsCompact(reply)));
    QCOMPARE(reply.value("holds").toString(), QStringLiteral("2.500"));
    QCOMPARE(size->value(), 2.5);
    // 2.0004 has more decimals than the box shows; it is accepted, and the reply reports what the
    // box holds, 2.000, rather than what was typed.
    reply = w->hand->Answer(HandWindowOpsJson(R"({"op":"type","id":"study.element-size","text":"2.0004"})"));
    QVERIFY2(reply.value("ok").toBool(), qPrintable(HandWindowOpsCompact(reply)));
    QCOMPARE(reply.value("holds").toString(), QStringLiteral("2.000"));
    // -3 lies below the 0.01 minimum. The expected text takes its last part from the box after the
    // attempt, so the message must quote the field's actual content.
    reply = w->hand->Answer(HandWindowOpsJson(R"({"op":"type","id":"study.element-size","text":"-3"})"));
    QCOMPARE(reply.value("refused").toString(),
             QStringLiteral("needs  a number from 0.01 to 1000, and after -3 was typed the box holds %1")
                 .arg(size->text()));

    // One change is expected, which also requires the box to start on an item other than 1:
    // choosing the current index again emits no signal.
    QSignalSpy changed(order, &QComboBox::currentIndexChanged);
    reply = w->hand->Answer(HandWindowOpsJson(R"({"op":"choose","id":"study.element-order","item":"1"})"));
    QVERIFY2(reply.value("ok").toBool(), qPrintable(HandWindowOpsCompact(reply)));
    QCOMPARE(reply.value("chose").toString(), QStringLiteral("1"));
    QCOMPARE(order->currentText(), QStringLiteral("1"));
    QCOMPARE(changed.count(), 1);
    reply = w->hand->Answer(HandWindowOpsJson(R"({"op":"choose","id":"study.element-order","item":"3"})"));
    QCOMPARE(reply.value("refused").toString(), QStringLiteral("needs  one of: 1, 2"));
  }

  // The 3D view zooms a notch for each 120 wheel units, orbits under a left drag, and
  // names its own points when a click gives none.
  void WheelsAndDragsTheView() {
    w->pages().ShowViewportPage();
    ViewportWidget* view = w->viewport;
    // The camera checks wait until the view reports that it can draw; on a timeout the view's own
    // explanation is printed.
    QTRY_VERIFY2(view->verdict.canDraw, qPrintable(view->drawingSaid));
    const QPoint centre(view->width() / 2, view->height() / 2);
    const float before = view->CameraNow().distance;
    const QJsonArray at{centre.x(), centre.y()};
    QJsonObject reply =
        w->hand->Answer(QJsonObject{{"op", "wheel"}, {"id", "viewport"}, {"at", at}, {"delta", 120}});
    QVERIFY2(reply.value("ok").toBool(), qPrintable(HandWindowOpsCompact(reply)));
    QCOMPARE(reply.value("pixels").toArray(), at);
    // The zoom is animated, so the distance is read only once the glide has ended; an earlier
    // reading would catch a value partway.
    QTRY_VERIFY(!view->GlideRunning());
    const float zoomedIn = view->CameraNow().distance;
    // At least 5% closer is required: from a distance of 100, one notch must end below 95.
    QVERIFY2(zoomedIn < before * 0.95f, qPrintable(QStringLiteral("%1 then %2").arg(before).arg(zoomedIn)));
    w->hand->Answer(QJsonObject{{"op", "wheel"}, {"id", "viewport"}, {"at", at}, {"delta", -120}});
    QTRY_VERIFY(!view->GlideRunning());
    // The opposite notch at the same point must undo the first, within a thousandth of the start:
    // 100 may return as 99.95 but not as 99.8.
    QVERIFY2(std::abs(view->CameraNow().distance - before) < before * 1e-3f,
             qPrintable(QStringLiteral("%1 back to %2").arg(before).arg(view->CameraNow().distance)));

    const float yaw = view->CameraNow().yaw;
    const float pitch = view->CameraNow().pitch;
    // The drag moves 80 pixels sideways at constant height, so yaw must change while pitch stays
    // put.
    reply = w->hand->Answer(QJsonObject{
        {"op", "drag"}, {"id", "viewport"}, {"from", at}, {"to", QJsonArray{centre.x() + 80, centre.y()}}});
    QVERIFY2(reply.value("ok").toBool(), qPrintable(HandWindowOpsCompact(reply)));
    QVERIFY(view->CameraNow().yaw != yaw);
    QCOMPARE(view->CameraNow().pitch, pitch);
    // What the view shows comes with the reply: no drag under way any more.
    QCOMPARE(reply.value("shows").toObject().value("dragging"), QJsonValue(false));

    reply = w->hand->Answer(HandWindowOpsJson(R"({"op":"click","id":"viewport"})"));
    QCOMPARE(reply.value("refused").toString(),
             QStringLiteral(
                 "needs  one point, given as \"x\" and \"y\" or \"at\":[x,y] in pixels or \"sketch\" or "
                 "\"ground\" or \"glyph\" or \"pole\" or \"pole-axis\""));
    // A sketch point is an accepted way to give the place, but with no sketch open the refusal
    // concerns that state instead of the missing point.
    reply = w->hand->Answer(HandWindowOpsJson(R"({"op":"click","id":"viewport","sketch":[3,4]})"));
    QCOMPARE(reply.value("refused").toString(), QStringLiteral("Open a sketch first."));
    reply = w->hand->Answer(HandWindowOpsJson(R"({"op":"press","id":"viewport"})"));
    QCOMPARE(reply.value("refused").toString(),
             QStringLiteral("this control is typed into, not pressed; use {\"op\":\"type\"}"));
  }
};

KESK_GL_ALONE_TEST(ModelHandOpsWindowTest)
#include "ModelHandOpsWindowTest.moc"
