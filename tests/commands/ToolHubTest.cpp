/*
 * Checks a movable column of tool buttons: where it sits in its parent, how it is dragged, what it
 * remembers and how its buttons explain themselves. A place asked for through PlaceAt is kept in
 * spot as asked, while the real position is held 8 pixels inside the parent. The end of a drag and
 * the wish to be shown are written to a QSettings store, which init empties so that no test reads
 * what another has left. Note greys or frees a button, and its tips and the lines of Said follow
 * from that.
 */
#include "KeskTest.h"

#include "commands/ToolHub.h"

#include <QMenu>
#include <QMouseEvent>
#include <QSettings>
#include <QSignalSpy>
#include <QToolButton>
#include <QtTest>

namespace {

// QSettings cannot be copied; returning the unnamed object works because C++17 builds it in place
// at the caller. Objects opened on the same store share their values within a process, so a check
// sees at once what the hub wrote.
QSettings ToolHubTestShell() {
  return QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Kesk"), QStringLiteral("DazoVived"));
}

// A shown parent of the given size holding a hub of a known size.
struct ToolHubScene {
  // Must stay declared before hub, which is built on its address. The parent deletes the hub as
  // its child.
  QWidget parent;
  ToolHub* hub;
  ToolHubScene(int width, int height) : hub(new ToolHub(&parent)) {
    parent.resize(width, height);
    hub->Add(QStringLiteral("hub.box"), QStringLiteral("Box"), QIcon());
    // Set after Add, since adding buttons makes the column grow; the numbers in the placing and
    // drag tests rest on 34 by 70.
    hub->resize(34, 70);
    parent.show();
  }
};

// A mouse event at a point in the hub's own coordinates.
void ToolHubMouse(ToolHub* hub, QEvent::Type type, const QPoint& at, Qt::MouseButton button, Qt::MouseButtons held) {
  // The global point is worked out from where the hub is now, so after a move the same local point
  // means another place on screen.
  QMouseEvent event(type, QPointF(at), QPointF(hub->mapToGlobal(at)), button, held, Qt::NoModifier);
  QApplication::sendEvent(hub, &event);
}

}  // namespace

class ToolHubTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { ToolHubTestShell().clear(); }

  void PlacingKeepsTheMargin_data() {
    QTest::addColumn<QSize>("parent");
    QTest::addColumn<QPoint>("asked");
    QTest::addColumn<QPoint>("placed");
    // The hub is 34 by 70: the largest edges in a 400 by 300 parent are 358 and 222.
    QTest::newRow("inside") << QSize(400, 300) << QPoint(12, 52) << QPoint(12, 52);
    // Each side keeps 8 pixels free: 400 - 34 - 8 = 358 and 300 - 70 - 8 = 222.
    QTest::newRow("past the right and bottom") << QSize(400, 300) << QPoint(900, 500) << QPoint(358, 222);
    QTest::newRow("above and left of the parent") << QSize(400, 300) << QPoint(-40, 3) << QPoint(8, 8);
    QTest::newRow("exactly the largest edges") << QSize(400, 300) << QPoint(358, 222) << QPoint(358, 222);
    QTest::newRow("no wider than the hub and 16") << QSize(50, 300) << QPoint(30, 100) << QPoint(8, 100);
    QTest::newRow("no taller than the hub and 16") << QSize(400, 86) << QPoint(100, 60) << QPoint(100, 8);
    // 20 - 34 - 8 = -22 lies below the smallest edge 8, and the smallest edge wins: the hub sticks
    // out at the right and bottom, never at the left and top.
    QTest::newRow("narrower than the hub") << QSize(20, 20) << QPoint(5, 5) << QPoint(8, 8);
  }
  void PlacingKeepsTheMargin() {
    QFETCH(QSize, parent);
    QFETCH(QPoint, asked);
    QFETCH(QPoint, placed);
    ToolHubScene scene(parent.width(), parent.height());
    // A start that no row expects, taken before the spy listens, so the one signal counted comes
    // from PlaceAt.
    scene.hub->move(0, 0);
    QSignalSpy moved(scene.hub, &ToolHub::Moved);
    scene.hub->PlaceAt(asked);
    QCOMPARE(scene.hub->pos(), placed);
    // The unclamped wish is kept, which lets the hub return to it when the parent grows.
    QCOMPARE(scene.hub->spot, asked);
    QCOMPARE(moved.size(), 1);
    QCOMPARE(moved.first().first().toPoint(), placed);
    // Asking for the place it already has moves nothing and says nothing.
    scene.hub->PlaceAt(placed);
    QCOMPARE(moved.size(), 1);
  }

  void TheHubFollowsItsParentBackToItsSpot() {
    ToolHubScene scene(400, 300);
    scene.hub->PlaceAt(QPoint(300, 200));
    QCOMPARE(scene.hub->pos(), QPoint(300, 200));
    scene.parent.resize(200, 150);
    // 200 - 34 - 8 = 158 and 150 - 70 - 8 = 72. The macro keeps the event loop turning until the
    // value fits or time runs out. The spot is still (300, 200), so the larger parent below brings
    // the hub back there.
    QTRY_COMPARE(scene.hub->pos(), QPoint(158, 72));
    scene.parent.resize(500, 400);
    QTRY_COMPARE(scene.hub->pos(), QPoint(300, 200));
  }

  void ADragPastTheEdgeKeepsTheClampedPlace() {
    ToolHubScene scene(400, 300);
    scene.hub->PlaceAt(QPoint(100, 100));
    // The grip, above the buttons.
    const QPoint grip(17, 5);
    ToolHubMouse(scene.hub, QEvent::MouseButtonPress, grip, Qt::LeftButton, Qt::LeftButton);
    QVERIFY(scene.hub->dragging);
    QCOMPARE(scene.hub->cursor().shape(), Qt::ClosedHandCursor);
    ToolHubMouse(scene.hub, QEvent::MouseMove, grip + QPoint(50, 20), Qt::NoButton, Qt::LeftButton);
    QCOMPARE(scene.hub->pos(), QPoint(150, 120));
    // Nothing is kept while the drag lasts.
    QVERIFY(!ToolHubTestShell().contains(QStringLiteral("toolHub/spot")));
    // The hub now stands at (150, 120), so this asks for x = 1150 and is held at 358, while y
    // stays 120.
    ToolHubMouse(scene.hub, QEvent::MouseMove, grip + QPoint(1000, 0), Qt::NoButton, Qt::LeftButton);
    QCOMPARE(scene.hub->pos(), QPoint(358, 120));
    ToolHubMouse(scene.hub, QEvent::MouseButtonRelease, grip + QPoint(1000, 0), Qt::LeftButton, Qt::NoButton);
    QVERIFY(!scene.hub->dragging);
    QCOMPARE(scene.hub->cursor().shape(), Qt::OpenHandCursor);
    // The release stores the clamped place, not the 1150 the pointer asked for.
    QCOMPARE(ToolHubTestShell().value(QStringLiteral("toolHub/spot")).toPoint(), QPoint(358, 120));
    bool found = false;
    QCOMPARE(ToolHub::KeptSpot(found), QPoint(358, 120));
    QVERIFY(found);

    // A right press starts no drag, and a move without one moves nothing.
    ToolHubMouse(scene.hub, QEvent::MouseButtonPress, grip, Qt::RightButton, Qt::RightButton);
    QVERIFY(!scene.hub->dragging);
    ToolHubMouse(scene.hub, QEvent::MouseMove, grip + QPoint(-100, 0), Qt::NoButton, Qt::RightButton);
    QCOMPARE(scene.hub->pos(), QPoint(358, 120));
  }

  void TheWishIsKept() {
    // Starting from true proves that KeptSpot writes false. The flag is needed because the
    // QPoint() returned for nothing kept could also be read as the place (0, 0).
    bool found = true;
    QCOMPARE(ToolHub::KeptSpot(found), QPoint());
    QVERIFY(!found);
    // A first run reads as wanted.
    QVERIFY(ToolHub::KeptWanted());
    ToolHubScene scene(400, 300);
    scene.hub->SetWanted(false);
    QVERIFY(scene.hub->isHidden());
    QVERIFY(!scene.hub->wanted);
    QVERIFY(!ToolHub::KeptWanted());
    QCOMPARE(ToolHubTestShell().value(QStringLiteral("toolHub/shown")).toBool(), false);
    scene.hub->SetWanted(true);
    // isVisible also needs a shown parent, which the scene provides.
    QVERIFY(scene.hub->isVisible());
    QVERIFY(ToolHub::KeptWanted());
  }

  void ButtonsAreMadeAlike() {
    QWidget parent;
    auto* hub = new ToolHub(&parent);
    QCOMPARE(KeskTest::HandIdOf(hub), QStringLiteral("hub"));
    QCOMPARE(hub->objectName(), QStringLiteral("ToolHub"));
    auto* menu = new QMenu(hub);
    QToolButton* plain = hub->Add(QStringLiteral("hub.box"), QStringLiteral("Box"), QIcon());
    hub->AddRule();
    QToolButton* menuButton = hub->Add(QStringLiteral("hub.colour"), QStringLiteral("Colour"), QIcon(), menu);
    QCOMPARE(hub->Button(QStringLiteral("hub.box")), plain);
    QCOMPARE(hub->Button(QStringLiteral("hub.colour")), menuButton);
    // Ids match whole: the shared beginning "hub" finds no button.
    QCOMPARE(hub->Button(QStringLiteral("hub")), nullptr);
    QCOMPARE(plain->size(), QSize(28, 28));
    QCOMPARE(plain->iconSize(), QSize(20, 20));
    QCOMPARE(plain->toolTip(), QStringLiteral("Box"));
    QCOMPARE(plain->toolButtonStyle(), Qt::ToolButtonIconOnly);
    QCOMPARE(plain->menu(), nullptr);
    QCOMPARE(menuButton->menu(), menu);
    QCOMPARE(menuButton->popupMode(), QToolButton::InstantPopup);
    // The column grew to hold both buttons and the rule.
    QVERIFY(hub->height() >= 12 + 28 + 1 + 5 + 1 + 28 + 3);
  }

  void NoteSetsTheTips_data() {
    QTest::addColumn<bool>("on");
    QTest::addColumn<QString>("why");
    QTest::addColumn<QString>("tip");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("said");
    QTest::newRow("greyed") << false << "Select a body first." << "Box: Select a body first."
                            << "Select a body first." << "Box  greyed: Select a body first.";
    // A reason that already begins with "Box: " does not get the name again in the tip; the next
    // row shows that case matters. Said adds the name regardless.
    QTest::newRow("greyed, naming the button") << false << "Box: no room" << "Box: no room" << "Box: no room"
                                               << "Box  greyed: Box: no room";
    QTest::newRow("greyed, naming it in another case") << false << "box: no room" << "Box: box: no room"
                                                       << "box: no room" << "Box  greyed: box: no room";
    QTest::newRow("greyed without a reason") << false << "" << "Box" << "" << "Box  greyed: ";
    // A live button drops the reason it is given, so nothing stale stays in its tips.
    QTest::newRow("live with a reason") << true << "stale reason" << "Box" << "" << "Box  live";
  }
  void NoteSetsTheTips() {
    QFETCH(bool, on);
    QFETCH(QString, why);
    QFETCH(QString, tip);
    QFETCH(QString, status);
    QFETCH(QString, said);
    QWidget parent;
    auto* hub = new ToolHub(&parent);
    QToolButton* box = hub->Add(QStringLiteral("hub.box"), QStringLiteral("Box"), QIcon());
    hub->Add(QStringLiteral("hub.cone"), QStringLiteral("Cone"), QIcon());
    // Leaves a greyed button with an old reason, so the second call has to replace the text and,
    // in the live row, enable the button again.
    hub->Note(QStringLiteral("hub.box"), false, QStringLiteral("first"));
    hub->Note(QStringLiteral("hub.box"), on, why);
    QCOMPARE(box->isEnabled(), on);
    QCOMPARE(box->toolTip(), tip);
    QCOMPARE(box->statusTip(), status);
    // Cone was never noted and reads as live; the lines follow the order in which the buttons were
    // added.
    QCOMPARE(hub->Said(), (QStringList{said, QStringLiteral("Cone  live")}));
  }

  void NoteLeavesOtherButtonsAndMarkupAlone() {
    QWidget parent;
    auto* hub = new ToolHub(&parent);
    QToolButton* box = hub->Add(QStringLiteral("hub.box"), QStringLiteral("Box"), QIcon());
    QToolButton* cone = hub->Add(QStringLiteral("hub.cone"), QStringLiteral("Cone"), QIcon());
    hub->Note(QStringLiteral("hub.nothing"), false, QStringLiteral("no such button"));
    QVERIFY(box->isEnabled());
    QCOMPARE(box->toolTip(), QStringLiteral("Box"));
    // A reason from elsewhere is shown as text, never drawn as markup.
    hub->Note(QStringLiteral("hub.cone"), false, QStringLiteral("<b>engine</b> said no"));
    // Qt draws a tool tip that looks like markup as rich text, so the tip has to be escaped, while
    // the status tip keeps the raw text. The check by contains() allows other text around it.
    QVERIFY(cone->toolTip().contains(QStringLiteral("Cone: &lt;b&gt;engine&lt;/b&gt; said no")));
    QCOMPARE(cone->statusTip(), QStringLiteral("<b>engine</b> said no"));
    // A button that is gone is skipped.
    delete box;
    // The button was deleted from outside, so the hub has to notice that itself: Said leaves its
    // line out and Button gives null for its id.
    QCOMPARE(hub->Said(), QStringList{QStringLiteral("Cone  greyed: <b>engine</b> said no")});
    QCOMPARE(hub->Button(QStringLiteral("hub.box")), nullptr);
  }
};

KESK_TEST(ToolHubTest)
#include "ToolHubTest.moc"
