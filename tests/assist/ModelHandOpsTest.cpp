/*
 * Drives a ModelHand with JSON requests against small Qt windows built afresh in the tests, and
 * checks the reply, the events or signals the controls received, and what the hand announced.
 * Controls get their ids through HandId, and most tests make the hand after the window is shown.
 * HandOpsPad turns raw events into lines of text that can be compared, HandOpsNamePoints gives a
 * pad named points, and HandOpsHeard records the announcements. Tests of file choosers queue their
 * requests on a timer before the press, since the press does not return while the chooser is open.
 */
#include "KeskTest.h"
#include "UnitsBack.h"

#include "common/FigureBox.h"
#include "common/Figures.h"
#include "common/HandId.h"
#include "common/ModelHand.h"

#include <QAbstractScrollArea>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileDialog>
#include <QJsonArray>
#include <QJsonDocument>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSlider>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <QtTest>

#include <cmath>

namespace {

// Writes the held modifiers in the fixed order shift, ctrl, alt, whatever order a request named
// them in, so expected lines can be plain text. No modifier gives "-", which keeps the column
// filled. Other modifiers, such as the keypad flag, are left out of the text.
QString HandOpsModifiers(Qt::KeyboardModifiers modifiers) {
  QStringList held;
  if (modifiers & Qt::ShiftModifier) held << QStringLiteral("shift");
  if (modifiers & Qt::ControlModifier) held << QStringLiteral("ctrl");
  if (modifiers & Qt::AltModifier) held << QStringLiteral("alt");
  return held.isEmpty() ? QStringLiteral("-") : held.join(QLatin1Char('+'));
}

// Serves both for the single button that caused an event and for the set still held after it. A
// left press therefore reads "left left", its release "left -", and a move during a drag "- left".
// Buttons beyond these three would read as "-".
QString HandOpsButtons(Qt::MouseButtons buttons) {
  QStringList held;
  if (buttons & Qt::LeftButton) held << QStringLiteral("left");
  if (buttons & Qt::RightButton) held << QStringLiteral("right");
  if (buttons & Qt::MiddleButton) held << QStringLiteral("middle");
  return held.isEmpty() ? QStringLiteral("-") : held.join(QLatin1Char('+'));
}

// A pad of 200 x 100 pixels that writes down every mouse, wheel and key event it gets,
// and takes the shortcut override of one chord when told to.
class HandOpsPad : public QWidget {
 public:
  // Mouse tracking is needed because Qt gives a widget moves without a held button only when it is
  // on, and hover, click and wheel all begin with such a move. Strong focus lets the key tests
  // find the pad focused. The size of 200 x 100 is quoted in the refusals about points outside, so
  // it cannot change alone.
  explicit HandOpsPad(QWidget* parent) : QWidget(parent) {
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setGeometry(10, 10, 200, 100);
  }
  // One line per event in order of arrival. It grows over the pad's whole life, so a test that
  // makes several requests has to clear it before it compares again.
  QStringList log;
  QKeySequence takes;         // the chord whose override (and key) this pad takes
  // Holds the value of Qt::AA_DontUseNativeDialogs as it stood during the last press. It stays
  // false when no press arrives, as with hover.
  bool nativeDuring = false;  // the toolkit's own choosers were asked for at the last press

 protected:
  // Overrides event() instead of the single handlers, so that mouse, wheel and key events pass one
  // place and their order is kept in one log. Mouse and wheel events return true here and never
  // reach QWidget's own handling. Shortcut overrides are answered but not logged, so a log shows
  // only keys that were really delivered.
  bool event(QEvent* e) override {
    switch (e->type()) {
      case QEvent::MouseMove:
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick: {
        // The four mouse kinds share one event class, so one cast serves them. The table is static
        // and is built at the first mouse event.
        const auto* m = static_cast<QMouseEvent*>(e);
        static const QHash<int, QString> kinds{{QEvent::MouseMove, QStringLiteral("move")},
                                               {QEvent::MouseButtonPress, QStringLiteral("press")},
                                               {QEvent::MouseButtonRelease, QStringLiteral("release")},
                                               {QEvent::MouseButtonDblClick, QStringLiteral("double")}};
        // The attribute is read while the press is being handled, because the tests expect it to
        // be set only for that time: after the request it has to be false again, and a later look
        // would miss it.
        if (e->type() == QEvent::MouseButtonPress)
          nativeDuring = QCoreApplication::testAttribute(Qt::AA_DontUseNativeDialogs);
        // The columns are kind, position, causing button, held buttons and modifiers, as in "press
        // 5.5,6 right right shift+ctrl+alt". Positions are written from the floating point value,
        // so a half pixel that was rounded on the way shows up as a different number.
        log << QStringLiteral("%1 %2,%3 %4 %5 %6")
                   .arg(kinds.value(e->type()), QString::number(m->position().x()),
                        QString::number(m->position().y()), HandOpsButtons(m->button()),
                        HandOpsButtons(m->buttons()), HandOpsModifiers(m->modifiers()));
        return true;
      }
      case QEvent::Wheel: {
        const auto* w = static_cast<QWheelEvent*>(e);
        // Both deltas are written, so a test sees that a turn came as an angle and not also as
        // pixels. The phase is the number of Qt's enum, where 0 is Qt::NoScrollPhase. All nine
        // values go into one arg() call, which fills the places in a single pass.
        log << QStringLiteral("wheel %1,%2 angle %3,%4 pixels %5,%6 %7 %8 phase %9")
                   .arg(QString::number(w->position().x()), QString::number(w->position().y()),
                        QString::number(w->angleDelta().x()), QString::number(w->angleDelta().y()),
                        QString::number(w->pixelDelta().x()), QString::number(w->pixelDelta().y()),
                        HandOpsButtons(w->buttons()), HandOpsModifiers(w->modifiers()),
                        QString::number(w->phase()));
        return true;
      }
      case QEvent::ShortcutOverride: {
        auto* k = static_cast<QKeyEvent*>(e);
        // Accepting the override is how a focused widget in Qt claims a chord before window
        // shortcuts get it. The test for an empty sequence keeps a pad with no chord set from
        // claiming anything.
        if (!takes.isEmpty() && QKeySequence(k->keyCombination()) == takes) {
          k->accept();
          return true;
        }
        // An override that is not claimed goes on to QWidget::event, so the chord stays free for a
        // window shortcut.
        break;
      }
      case QEvent::KeyPress:
      case QEvent::KeyRelease: {
        auto* k = static_cast<QKeyEvent*>(e);
        // The key's name and its text are separate columns, because they differ: "a" alone gives
        // key A with text "a", Ctrl+A gives key A with no text. All values go into one arg() call,
        // so a typed percent sign in the text is not taken for a place to fill.
        log << QStringLiteral("%1 %2 \"%3\" %4")
                   .arg(e->type() == QEvent::KeyPress ? QStringLiteral("key") : QStringLiteral("up"),
                        QKeySequence(k->key()).toString(QKeySequence::PortableText), k->text(),
                        HandOpsModifiers(k->modifiers()));
        // The claimed chord returns with the event not ignored, and any other key is ignored after
        // it was logged. That difference is what the key tests read back as "handled" true or
        // false.
        if (!takes.isEmpty() && QKeySequence(k->keyCombination()) == takes) return true;
        e->ignore();
        return true;
      }
      default:
        break;
    }
    return QWidget::event(e);
  }
};

// Names two points for the hand: "spot" [n] at (n, n), refused below 0, and "pair" [n]
// at (2n, n); what it shows is how often it was asked.
void HandOpsNamePoints(QWidget* widget, int* asked) {
  HandPointer pointer;
  pointer.names = QStringList{QStringLiteral("spot"), QStringLiteral("pair")};
  // Runs once for each point the hand asks about and counts before it checks, so refused points
  // count too. The counter is held by pointer, so it has to live as long as the hand may ask; the
  // tests declare it before the hand.
  pointer.point = [asked](const QString& name, const QJsonArray& value, QPointF& point, QString& reason) {
    ++*asked;
    // A missing or non-numeric first element becomes -1 and is refused by the same test as a
    // negative number. With [7] n is 7 and "spot" gives (7, 7); with [150] "pair" gives (300,
    // 150), which is a valid answer here and is left for the hand to find outside the pad.
    const double n = value.at(0).toDouble(-1);
    if (n < 0) {
      reason = QStringLiteral("needs  a spot as [n], n from 0");
      return false;
    }
    point = name == QLatin1String("spot") ? QPointF(n, n) : QPointF(2 * n, n);
    return true;
  };
  // The count is read when the hand asks for it, not when the pointer is set up, so a reply that
  // reports it after the events includes the lookups of its own request.
  pointer.shows = [asked] { return QJsonObject{{QStringLiteral("asked"), *asked}}; };
  HandPointerOn(widget, pointer);
}

// Text that is not a JSON object gives an empty object and no error. A slip in a request literal
// thus shows up as a request without an op, refused by the hand, not as a parse failure.
QJsonObject HandOpsJson(const char* text) {
  return QJsonDocument::fromJson(QByteArray(text)).object();
}

// An array is written as an array, and anything else is treated as an object, so a plain number, a
// text or a missing value comes out as "{}". In the failure messages it prints whole replies.
QString HandOpsCompact(const QJsonValue& value) {
  if (value.isArray())
    return QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact));
  return QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
}

// Each op that a test carries out, in the order the hand announced them.
struct HandOpsHeard {
  // Both lists hold lines of the form "op id ok", or "op id" followed by the refusal sentence.
  // They are kept apart because one request can be announced as carried out in Acted and still
  // arrive as refused in Came.
  QStringList acted;
  QStringList came;
  // The connections capture this object, so it must stay where it was made: it may not be copied
  // or moved, and the hand must announce nothing after it is gone. They are made here, so only
  // requests answered after its construction are recorded.
  explicit HandOpsHeard(ModelHand& hand) {
    QObject::connect(&hand, &ModelHand::Acted, &hand, [this](const HandAct& act) {
      acted << QStringLiteral("%1 %2 %3").arg(act.op, act.id, act.ok ? QStringLiteral("ok") : act.refused);
    });
    QObject::connect(&hand, &ModelHand::Came, &hand, [this](const HandAct& act) {
      came << QStringLiteral("%1 %2 %3").arg(act.op, act.id, act.ok ? QStringLiteral("ok") : act.refused);
    });
  }
};

// Writes a small file; empty when it could not.
QString HandOpsFile(const QString& path) {
  // Returns its own path on success, so a caller can create the file and keep its name in one
  // line, then check for emptiness. The bytes matter: the save test reads them back to show that a
  // file was not written over. The file is closed, and so flushed, when the function returns.
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return QString();
  file.write("solid part\nendsolid part\n");
  return path;
}

// Rejects the chooser that is still open once a test's requests were made, so that a
// failing test never leaves its press waiting.
void HandOpsShutChooser() {
  // Does nothing when no dialog is open or the open one is not a file chooser, since the cast then
  // gives null. Rejecting ends the chooser's own event loop, which lets the press that opened it
  // return.
  if (auto* chooser = qobject_cast<QFileDialog*>(ModelHand::OpenDialog())) chooser->reject();
}

}  // namespace

// Qt Test runs each private slot as a test, and runs one with a matching _data slot once per row.
// The windows, controls and hands are locals of the test, so rows do not share them.
// Application-wide state, such as the native dialog attribute and the unit system, does outlive a
// row.
class ModelHandOpsTest : public QObject {
  Q_OBJECT

 private slots:
  // The events of click, drag and hover, exactly as they reach the control, and the
  // points each reply names.
  void PointerDeliversItsEvents_data() {
    // The request is kept as JSON text, so a row shows exactly what a caller would send. "pixels"
    // is compared as compact JSON: a list with one point for click and hover and two for a drag.
    QTest::addColumn<QString>("request");
    QTest::addColumn<QStringList>("events");
    QTest::addColumn<QString>("pixels");
    QTest::newRow("x and y before at")
        << R"({"op":"click","id":"pad","x":10,"y":20,"at":[1,2]})"
        << QStringList{"move 10,20 - - -", "press 10,20 left left -", "release 10,20 left - -"}
        << "[[10,20]]";
    QTest::newRow("at, right button, modifiers")
        << R"({"op":"click","id":"pad","at":[5.5,6],"button":"right","shift":true,"ctrl":true,"alt":true})"
        << QStringList{"move 5.5,6 - - shift+ctrl+alt", "press 5.5,6 right right shift+ctrl+alt",
                       "release 5.5,6 right - shift+ctrl+alt"}
        << "[[5.5,6]]";
    QTest::newRow("middle button") << R"({"op":"click","id":"pad","at":[1,1],"button":"middle"})"
                                   << QStringList{"move 1,1 - - -", "press 1,1 middle middle -",
                                                  "release 1,1 middle - -"}
                                   << "[[1,1]]";
    // The move keeps the asked position and the Shift key, but the press and double events come at
    // a whole pixel, 10.5 becoming 11, with the left button and no modifiers, although the request
    // asked for the right button and Shift. The reply still names the pixel as asked, 10.5.
    QTest::newRow("double click is the left button, no modifiers")
        << R"({"op":"click","id":"pad","at":[10.5,3],"double":true,"button":"right","shift":true})"
        << QStringList{"move 10.5,3 - - shift", "press 11,3 left left -", "release 11,3 left - -",
                       "double 11,3 left left -", "release 11,3 left - -"}
        << "[[10.5,3]]";
    // The path is cut into four equal steps, here 25 by 10 pixels each, and the release repeats
    // the last position. No move comes before the press, unlike in a click. The held button and
    // Alt have to be present on every step.
    QTest::newRow("drag in quarters")
        << R"({"op":"drag","id":"pad","from":[0,0],"to":[100,40],"alt":true})"
        << QStringList{"press 0,0 left left alt", "move 25,10 - left alt",  "move 50,20 - left alt",
                       "move 75,30 - left alt",   "move 100,40 - left alt", "release 100,40 left - alt"}
        << "[[0,0],[100,40]]";
    // The point (200, 100) is the pad's full width and height, and it counts as inside: the bounds
    // include their far edge.
    QTest::newRow("hover") << R"({"op":"hover","id":"pad","at":[200,100],"ctrl":true})"
                           << QStringList{"move 200,100 - - ctrl"} << "[[200,100]]";
    QTest::newRow("a named point") << R"({"op":"click","id":"pad","spot":[7]})"
                                   << QStringList{"move 7,7 - - -", "press 7,7 left left -",
                                                  "release 7,7 left - -"}
                                   << "[[7,7]]";
    // A drag takes a list of two values for one name, and each is turned into a point on its own.
    // [10] gives (20, 10) and [20] gives (40, 20), so a quarter step is 5 by 2.5 pixels.
    QTest::newRow("a named pair for a drag")
        << R"({"op":"drag","id":"pad","pair":[[10],[20]],"button":"right"})"
        << QStringList{"press 20,10 right right -", "move 25,12.5 - right -", "move 30,15 - right -",
                       "move 35,17.5 - right -",    "move 40,20 - right -",   "release 40,20 right - -"}
        << "[[20,10],[40,20]]";
  }

  void PointerDeliversItsEvents() {
    QFETCH(QString, request);
    QFETCH(QStringList, events);
    QFETCH(QString, pixels);
    QWidget window;
    window.resize(300, 200);
    auto* pad = new HandOpsPad(&window);
    HandId(pad, QStringLiteral("pad"));
    int asked = 0;
    HandOpsNamePoints(pad, &asked);
    window.show();
    ModelHand hand(&window);
    HandOpsHeard heard(hand);
    // HandOpsHeard keeps only text, so this second connection copies the whole act for the checks
    // on its point, path and rectangle.
    HandAct announced;
    QObject::connect(&hand, &ModelHand::Acted, &hand, [&announced](const HandAct& act) { announced = act; });
    // The attribute belongs to the application and may have been left set before this row. It is
    // cleared so that a true value seen during the press, and false afterwards, can only come from
    // this request.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs, false);
    const QJsonObject asking = QJsonDocument::fromJson(request.toUtf8()).object();
    const QJsonObject reply = hand.Answer(asking);
    QVERIFY2(reply.value("ok").toBool(), qPrintable(HandOpsCompact(reply)));
    QCOMPARE(pad->log, events);
    QCOMPARE(HandOpsCompact(reply.value("pixels")), pixels);
    // A hover answers with "hovered", while click and drag both answer with "pressed". The two
    // keys exclude each other, and both sides are checked.
    const QString op = asking.value("op").toString();
    QCOMPARE(reply.value(op == "hover" ? "hovered" : "pressed"), QJsonValue(true));
    QVERIFY(!reply.contains(op == "hover" ? "pressed" : "hovered"));
    // The surface says what it shows after the events.
    QCOMPARE(reply.value("shows").toObject().value("asked").toInt(), asked);
    // The pointer is the first point on the screen; a drag's path holds both.
    const QJsonArray first = reply.value("pixels").toArray().at(0).toArray();
    // The floating point overload of mapToGlobal is used, so half pixels survive and the
    // comparison with the hand's pointer is exact.
    const QPointF onScreen = pad->mapToGlobal(QPointF(first.at(0).toDouble(), first.at(1).toDouble()));
    QCOMPARE(hand.at, onScreen);
    QCOMPARE(hand.pointerPath.size(), reply.value("pixels").toArray().size());
    // The act announced carries the points, and no rectangle of the control.
    QCOMPARE(announced.at, onScreen);
    QCOMPARE(announced.path, hand.pointerPath);
    QVERIFY(announced.rect.isNull());
    QCOMPARE(heard.acted, QStringList{op + " pad ok"});
    // A hover sends no press, so the pad never looks at the attribute and the flag would still be
    // false.
    if (op != "hover") QVERIFY(pad->nativeDuring);
    QCOMPARE(QCoreApplication::testAttribute(Qt::AA_DontUseNativeDialogs), false);
  }

  // Every refusal of the pointer, before any event reaches the control.
  void PointerRefusesWithoutActing_data() {
    QTest::addColumn<QString>("request");
    QTest::addColumn<QString>("refused");
    // The sentences are compared letter by letter, including the two spaces after "needs". The
    // second one is built from the first, because a control with named points adds its names, in
    // the order HandOpsNamePoints lists them, to the ways a point can be given.
    const QString plainOne = "needs  one point, given as \"x\" and \"y\" or \"at\":[x,y] in pixels";
    const QString namedOne = plainOne + " or \"spot\" or \"pair\"";
    QTest::newRow("x as text") << R"({"op":"click","id":"plain","x":"10","y":20})" << plainOne;
    QTest::newRow("at of three") << R"({"op":"click","id":"plain","at":[1,2,3]})" << plainOne;
    QTest::newRow("a text in at") << R"({"op":"hover","id":"plain","at":[1,"2"]})" << plainOne;
    QTest::newRow("from and to for a click")
        << R"({"op":"click","id":"plain","from":[1,2],"to":[3,4]})" << plainOne;
    // The two ops do not borrow each other's keys: "at" is not read as the end of a drag, and
    // "from" with "to" is not read as a click.
    QTest::newRow("at for a drag") << R"({"op":"drag","id":"plain","at":[1,2]})"
                                   << "needs  two points, given as \"from\" and \"to\" in pixels";
    QTest::newRow("from without to") << R"({"op":"drag","id":"plain","from":[1,2]})"
                                     << "needs  two points, given as \"from\" and \"to\" in pixels";
    QTest::newRow("no point on a surface") << R"({"op":"click","id":"pad"})" << namedOne;
    QTest::newRow("at for a drag on a surface")
        << R"({"op":"drag","id":"pad","at":[1,2]})"
        << "needs  two points, given as \"from\" and \"to\" in pixels, or a pair in \"spot\" or \"pair\"";
    QTest::newRow("one named point for a drag")
        << R"({"op":"drag","id":"pad","spot":[3]})"
        << "needs  two points, given as \"from\" and \"to\" in pixels, or a pair in \"spot\" or \"pair\"";
    // The sentence is the one the pad's own point function wrote, passed on unchanged.
    QTest::newRow("a named point refused") << R"({"op":"click","id":"pad","spot":[-1]})"
                                           << "needs  a spot as [n], n from 0";
    // The first end, [2], is a good point and the second is not. One bad end refuses the whole
    // drag, so no press goes out that would never be released.
    QTest::newRow("one end of a named drag refused") << R"({"op":"drag","id":"pad","spot":[[2],[-4]]})"
                                                     << "needs  a spot as [n], n from 0";
    // Half a pixel past the width is already outside, next to the accepted 200 of the hover row in
    // the test above. The sentence quotes the point with its fraction.
    QTest::newRow("beyond the right edge")
        << R"({"op":"click","id":"pad","x":200.5,"y":5})"
        << "needs  a point on it, and 200.5, 5 is outside its 200 x 100 pixels";
    QTest::newRow("above the top") << R"({"op":"hover","id":"pad","at":[0,-1]})"
                                   << "needs  a point on it, and 0, -1 is outside its 200 x 100 pixels";
    // Only y is wrong here, 101 against a height of 100, and only at the second end. Both ends are
    // checked before the press, as the empty log shows.
    QTest::newRow("a drag's end outside")
        << R"({"op":"drag","id":"pad","from":[0,0],"to":[50,101]})"
        << "needs  a point on it, and 50, 101 is outside its 200 x 100 pixels";
    QTest::newRow("a named point outside")
        << R"({"op":"click","id":"pad","pair":[150]})"
        << "needs  a point on it, and 300, 150 is outside its 200 x 100 pixels";
    QTest::newRow("a menu row") << R"({"op":"hover","id":"row","at":[1,1]})"
                                << "this control is a menu row; use {\"op\":\"press\"}";
    QTest::newRow("no such control")
        << R"({"op":"click","id":"nothing","at":[1,1]})"
        << "no control in this window is named nothing now; {\"op\":\"list\"} says which are";
  }

  void PointerRefusesWithoutActing() {
    QFETCH(QString, request);
    QFETCH(QString, refused);
    QWidget window;
    window.resize(300, 200);
    auto* pad = new HandOpsPad(&window);
    HandId(pad, QStringLiteral("pad"));
    int asked = 0;
    HandOpsNamePoints(pad, &asked);
    // The second pad is given no named points, so its refusals list only pixels. It is moved below
    // the first, which ends at y 110, so the two do not overlap.
    auto* plain = new HandOpsPad(&window);
    plain->move(10, 120);
    HandId(plain, QStringLiteral("plain"));
    // An action has an id but no area, so a request for a pixel on it can only be refused. It
    // stands for a menu row although it sits directly on the window.
    auto* row = new QAction(QStringLiteral("Row"), &window);
    window.addAction(row);
    HandId(row, QStringLiteral("row"));
    window.show();
    ModelHand hand(&window);
    HandOpsHeard heard(hand);
    const QJsonObject reply = hand.Answer(QJsonDocument::fromJson(request.toUtf8()).object());
    QCOMPARE(reply.value("ok"), QJsonValue(false));
    QCOMPARE(reply.value("refused").toString(), refused);
    QVERIFY(pad->log.isEmpty() && plain->log.isEmpty());
    // Announced once, by the bookkeeping, as refused.
    QCOMPARE(heard.acted.size(), 1);
    // The recorded line starts with the op and the id, for example "click plain", so only its end
    // is compared with the sentence.
    QVERIFY2(heard.acted.first().endsWith(refused), qPrintable(heard.acted.first()));
  }

  // Press by kind: a check box and a checkable row already in the state asked for are
  // left alone; a context menu's row is pressed with its menu put away; Return in a line
  // edit, with and without a text; a double click on a named row, the second of two.
  void PressActsByKind() {
    QWidget window;
    window.resize(400, 400);
    auto* box = new QCheckBox(QStringLiteral("&Snap"), &window);
    box->setGeometry(0, 0, 100, 20);
    // Starts checked, so the first request asks for the state the box already has and the second
    // for the other one.
    box->setChecked(true);
    HandId(box, QStringLiteral("snap"));
    auto* name = new QLineEdit(QStringLiteral("bolt"), &window);
    name->setGeometry(0, 30, 100, 20);
    HandId(name, QStringLiteral("name"));
    auto* list = new QListWidget(&window);
    list->setGeometry(0, 60, 200, 200);
    // Two rows share the text "Bolt", at rows 1 and 2, to show that "nth" counts from 0 among the
    // rows of that text: "nth" 1 is row 2, and "nth" 2 finds nothing.
    list->addItems({QStringLiteral("Plate"), QStringLiteral("Bolt"), QStringLiteral("Bolt")});
    HandId(list, QStringLiteral("parts"));
    auto* spin = new QSpinBox(&window);
    spin->setGeometry(0, 270, 100, 20);
    HandId(spin, QStringLiteral("count"));
    window.show();
    ModelHand hand(&window);

    // A request for the present state succeeds without a press: "pressed" is false and "already"
    // is true. The caller can thus repeat a request without toggling the box back.
    QJsonObject reply = hand.Answer(HandOpsJson(R"({"op":"press","id":"snap","checked":true})"));
    QCOMPARE(reply.value("pressed"), QJsonValue(false));
    QCOMPARE(reply.value("already"), QJsonValue(true));
    QCOMPARE(reply.value("state").toObject().value("checked"), QJsonValue(true));
    QVERIFY(box->isChecked());
    reply = hand.Answer(HandOpsJson(R"({"op":"press","id":"snap","checked":false})"));
    QCOMPARE(reply.value("pressed"), QJsonValue(true));
    QVERIFY(!reply.contains("already"));
    QCOMPARE(reply.value("state").toObject().value("label").toString(), QStringLiteral("Snap"));
    QVERIFY(!box->isChecked());

    // The counter is never reset, so the expected numbers 1, 2 and 3 below are running totals, one
    // Return for each request.
    QSignalSpy returned(name, &QLineEdit::returnPressed);
    reply = hand.Answer(HandOpsJson(R"({"op":"press","id":"name"})"));
    QCOMPARE(returned.count(), 1);
    QCOMPARE(name->text(), QStringLiteral("bolt"));
    // An empty text is still a text: it clears the field before Return is sent. Leaving "text"
    // out, as in the request before, keeps "bolt".
    reply = hand.Answer(HandOpsJson(R"({"op":"press","id":"name","text":""})"));
    QCOMPARE(returned.count(), 2);
    QCOMPARE(name->text(), QString());
    QCOMPARE(reply.value("state").toObject().value("value").toString(), QString());
    hand.Answer(HandOpsJson(R"({"op":"press","id":"name","text":"nut"})"));
    QCOMPARE(name->text(), QStringLiteral("nut"));
    QCOMPARE(returned.count(), 3);

    // Stores row numbers instead of texts, since the text "Bolt" could not tell the two rows
    // apart.
    QList<int> doubled;
    connect(list, &QListWidget::itemDoubleClicked, list,
            [&](QListWidgetItem* item) { doubled << list->row(item); });
    reply = hand.Answer(HandOpsJson(R"({"op":"press","id":"parts","row":"Bolt","nth":1})"));
    QVERIFY2(reply.value("ok").toBool(), qPrintable(HandOpsCompact(reply)));
    QCOMPARE(doubled, QList<int>{2});
    // An unknown row and a count past the last match give the same sentence. It lists the rows as
    // shown, repeated texts included, so the caller can see that a count is needed.
    reply = hand.Answer(HandOpsJson(R"({"op":"press","id":"parts","row":"Nut"})"));
    QCOMPARE(reply.value("refused").toString(), QStringLiteral("needs  a row, one of: Plate, Bolt, Bolt"));
    reply = hand.Answer(HandOpsJson(R"({"op":"press","id":"parts","row":"Bolt","nth":2})"));
    QCOMPARE(reply.value("refused").toString(), QStringLiteral("needs  a row, one of: Plate, Bolt, Bolt"));
    QCOMPARE(doubled, QList<int>{2});

    // A spin box has no single meaning for a press, so the refusal names the op that fits it
    // instead of guessing one.
    reply = hand.Answer(HandOpsJson(R"({"op":"press","id":"count"})"));
    QCOMPARE(reply.value("refused").toString(),
             QStringLiteral("this control is typed into, not pressed; use {\"op\":\"type\"}"));
  }

  void PressOnMenuRows() {
    QWidget window;
    window.resize(300, 200);
    window.show();
    auto* menu = new QMenu(&window);
    QAction* hide = menu->addAction(QStringLiteral("&Hide Others"));
    hide->setCheckable(true);
    QAction* forget = menu->addAction(QStringLiteral("Forget Me"));
    // Starts true, so the later check fails both when the menu is still up during the trigger and
    // when the trigger never ran.
    bool shownDuring = true;
    connect(hide, &QAction::triggered, menu, [&] { shownDuring = menu->isVisible(); });
    // The action dies inside its own triggered signal. Whatever the hand still reports about it
    // afterwards must not be read through the old pointer.
    connect(forget, &QAction::triggered, menu, [forget] { delete forget; });
    // popup() returns at once, while exec() would block, so the hand can be used with the menu
    // open. Visibility is waited for, not assumed.
    menu->popup(window.mapToGlobal(QPoint(20, 20)));
    QTRY_VERIFY(menu->isVisible());
    ModelHand hand(&window);

    // Without "checked" the row toggles; the menu is put away before it acts.
    QJsonObject reply = hand.Answer(HandOpsJson(R"({"op":"press","id":"context.hide-others"})"));
    QVERIFY2(reply.value("ok").toBool(), qPrintable(HandOpsCompact(reply)));
    QVERIFY(hide->isChecked());
    QVERIFY(!shownDuring);
    QVERIFY(!menu->isVisible());
    QCOMPARE(reply.value("state").toObject().value("kind").toString(), QStringLiteral("menu item"));

    // The same row, shown again, already in the state asked for.
    menu->popup(window.mapToGlobal(QPoint(20, 20)));
    QTRY_VERIFY(menu->isVisible());
    // The menu is not popped up again before the press on Forget Me, so that request finds it in
    // whatever state this one leaves it.
    reply = hand.Answer(HandOpsJson(R"({"op":"press","id":"context.hide-others","checked":true})"));
    QCOMPARE(reply.value("pressed"), QJsonValue(false));
    QCOMPARE(reply.value("already"), QJsonValue(true));
    QVERIFY(hide->isChecked());

    // A row that its own trigger deletes answers with what it was.
    reply = hand.Answer(HandOpsJson(R"({"op":"press","id":"context.forget-me"})"));
    QVERIFY2(reply.value("ok").toBool(), qPrintable(HandOpsCompact(reply)));
    QCOMPARE(reply.value("state").toObject().value("label").toString(), QStringLiteral("Forget Me"));
    // Only Hide Others is left, which proves that the action was really deleted while its label
    // was still being reported.
    QCOMPARE(menu->actions().size(), 1);
  }

  // Select clicks the row's centre once, with Control to add; the cell click aims at one
  // column, named by number or by header, the eye column by its icon.
  void SelectAndClickCells() {
    QWidget window;
    window.resize(500, 500);
    auto* list = new QListWidget(&window);
    list->setGeometry(0, 0, 200, 150);
    // Extended selection makes a plain click replace the selection and a click with Control add to
    // it. In single selection the "add" request could not be told from a plain one.
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list->addItems({QStringLiteral("Plate"), QStringLiteral("Bolt"), QStringLiteral("Nut")});
    HandId(list, QStringLiteral("parts"));
    auto* tree = new QTreeWidget(&window);
    tree->setGeometry(0, 160, 400, 300);
    tree->setColumnCount(3);
    tree->setHeaderLabels({QStringLiteral("Name"), QStringLiteral("Size"), QString()});
    // The third header has no text, only an icon, so "eye" can be matched to column 2 by nothing
    // but that icon.
    tree->headerItem()->setIcon(2, QIcon(QPixmap(8, 8)));
    auto* top = new QTreeWidgetItem(tree, {QStringLiteral("Body"), QStringLiteral("25 mm"), QString()});
    // Forty fillers follow Body, so they are the top items 1 to 40. Deep hangs under item 40, the
    // last one, inside a collapsed branch and far below the 300 pixels the tree shows.
    for (int i = 0; i < 40; ++i) new QTreeWidgetItem(tree, {QStringLiteral("Filler %1").arg(i)});
    auto* deep =
        new QTreeWidgetItem(tree->topLevelItem(40), {QStringLiteral("Deep"), QStringLiteral("1 mm")});
    tree->collapseAll();
    HandId(tree, QStringLiteral("tree"));
    auto* button = new QPushButton(QStringLiteral("Go"), &window);
    button->setGeometry(210, 0, 80, 30);
    HandId(button, QStringLiteral("go"));
    window.show();
    ModelHand hand(&window);

    QJsonObject reply = hand.Answer(HandOpsJson(R"({"op":"select","id":"parts","row":"Bolt"})"));
    QCOMPARE(reply.value("selected").toString(), QStringLiteral("Bolt"));
    QCOMPARE(reply.value("state").toObject().value("kind").toString(), QStringLiteral("rows"));
    QCOMPARE(list->currentRow(), 1);
    hand.Answer(HandOpsJson(R"({"op":"select","id":"parts","row":"Nut","add":true})"));
    QCOMPARE(list->selectedItems().size(), 2);
    // Without "add" the two rows chosen before are dropped and Plate alone remains.
    hand.Answer(HandOpsJson(R"({"op":"select","id":"parts","row":"Plate"})"));
    QCOMPARE(list->selectedItems(), QList<QListWidgetItem*>{list->item(0)});

    QList<int> clicked;
    // Packs item and column into one number: Body counts 0, Deep 1 and any other item -1, times
    // ten, plus the column. The three clicks below give 2 for Body's eye, 1 for Body's size and 11
    // for Deep's column 1, while a click on a filler would give a negative number.
    connect(tree, &QTreeWidget::itemClicked, tree, [&](QTreeWidgetItem* item, int column) {
      clicked << (item == top ? 0 : item == deep ? 1 : -1) * 10 + column;
    });
    reply = hand.Answer(HandOpsJson(R"({"op":"click","id":"tree","row":"Body","column":"eye"})"));
    QVERIFY2(reply.value("ok").toBool(), qPrintable(HandOpsCompact(reply)));
    QCOMPARE(reply.value("column").toInt(), 2);
    QCOMPARE(reply.value("row").toString(), QStringLiteral("Body"));
    // Header names are matched without regard to case: "SIZE" finds "Size". The reply gives the
    // column as a number, however it was named.
    reply = hand.Answer(HandOpsJson(R"({"op":"click","id":"tree","row":"Body","column":"SIZE"})"));
    QCOMPARE(reply.value("column").toInt(), 1);
    // A row in a collapsed branch far down is opened and scrolled to.
    reply = hand.Answer(HandOpsJson(R"({"op":"click","id":"tree","row":"Deep","column":1})"));
    QVERIFY2(reply.value("ok").toBool(), qPrintable(HandOpsCompact(reply)));
    QVERIFY(tree->topLevelItem(40)->isExpanded());
    QCOMPARE(clicked, (QList<int>{2, 1, 11}));
  }

  void SelectAndCellRefusals_data() {
    QTest::addColumn<QString>("request");
    QTest::addColumn<QString>("refused");
    QTest::newRow("select on a button") << R"({"op":"select","id":"go","row":"Plate"})"
                                        << "this control has no rows to choose; use {\"op\":\"press\"}";
    QTest::newRow("select no such row") << R"({"op":"select","id":"parts","row":"Washer"})"
                                        << "needs  a row, one of: Plate, Bolt";
    QTest::newRow("cell on a button") << R"({"op":"click","id":"go","row":"Plate"})"
                                      << "this control has no rows; {\"row\"} needs a tree or a list";
    // A plain list has no header, so no name can match, not even "eye".
    QTest::newRow("named column on a list") << R"({"op":"click","id":"parts","row":"Plate","column":"eye"})"
                                            << "needs  a column of this control, and none is named eye";
    QTest::newRow("no such column") << R"({"op":"click","id":"tree","row":"Body","column":"Mass"})"
                                    << "needs  a column of this control, and none is named Mass";
    // The tree "flat" carries an icon in column 0 and still has no eye column: an icon in the
    // first column does not count as one.
    QTest::newRow("eye in the first column only")
        << R"({"op":"click","id":"flat","row":"Body","column":"eye"})"
        << "needs  a column of this control, and none is named eye";
    QTest::newRow("no such cell row") << R"({"op":"click","id":"tree","row":"Head"})"
                                      << "needs  a row, one of: Body";
  }

  void SelectAndCellRefusals() {
    QFETCH(QString, request);
    QFETCH(QString, refused);
    QWidget window;
    window.resize(500, 500);
    auto* list = new QListWidget(&window);
    list->setGeometry(0, 0, 200, 100);
    list->addItems({QStringLiteral("Plate"), QStringLiteral("Bolt")});
    HandId(list, QStringLiteral("parts"));
    auto* tree = new QTreeWidget(&window);
    tree->setGeometry(0, 110, 300, 100);
    tree->setHeaderLabels({QStringLiteral("Name"), QStringLiteral("Size")});
    new QTreeWidgetItem(tree, {QStringLiteral("Body")});
    HandId(tree, QStringLiteral("tree"));
    auto* flat = new QTreeWidget(&window);
    flat->setGeometry(0, 220, 300, 100);
    // An empty first header with an icon looks just like the eye column of the test above, apart
    // from its place.
    flat->setHeaderLabels({QString(), QStringLiteral("Size")});
    flat->headerItem()->setIcon(0, QIcon(QPixmap(8, 8)));
    new QTreeWidgetItem(flat, {QStringLiteral("Body")});
    HandId(flat, QStringLiteral("flat"));
    auto* button = new QPushButton(QStringLiteral("Go"), &window);
    button->setGeometry(310, 0, 80, 30);
    HandId(button, QStringLiteral("go"));
    window.show();
    ModelHand hand(&window);
    // One counter for each kind of control a row aims at. Their sum has to be 0, so a refusal that
    // clicked first and complained afterwards would be caught.
    QSignalSpy pressed(button, &QPushButton::clicked);
    QSignalSpy listed(list, &QListWidget::itemClicked);
    QSignalSpy treed(tree, &QTreeWidget::itemClicked);
    const QJsonObject reply = hand.Answer(QJsonDocument::fromJson(request.toUtf8()).object());
    QCOMPARE(reply.value("ok"), QJsonValue(false));
    QCOMPARE(reply.value("refused").toString(), refused);
    QCOMPARE(pressed.count() + listed.count() + treed.count(), 0);
  }

  // "file" fills the toolkit's chooser that a press opened, and takes no path that the
  // chooser would read as another file, nor waits on a question the chooser asks.
  void ChoosesFilesInTheChooserAPressOpened() {
    QTemporaryDir dir;
    const QString part = HandOpsFile(QDir(dir.path()).filePath("part.stl"));
    // Qt's chooser reads quotes as marks around single file names, so the path a"b"c could be
    // taken as the file b. That file exists here, so such a misreading would succeed and be
    // noticed.
    const QString b = HandOpsFile(QDir(dir.path()).filePath("b"));
    QVERIFY(!part.isEmpty() && !b.isEmpty());
    QWidget window;
    window.resize(300, 200);
    auto* open = new QPushButton(QStringLiteral("Open"), &window);
    open->setGeometry(0, 0, 80, 30);
    HandId(open, QStringLiteral("open"));
    // A cancelled chooser gives an empty text, so a different start value keeps "never opened"
    // apart from "cancelled".
    QString opened = QStringLiteral("(not yet)");
    connect(open, &QPushButton::clicked, &window, [&] {
      // This call blocks in an event loop of its own until the chooser closes, and the press that
      // caused the click is still being answered meanwhile.
      opened = QFileDialog::getOpenFileName(&window, QStringLiteral("Open Part"), dir.path(),
                                            QStringLiteral("Parts (*.stl);;All (*)"));
    });
    window.show();
    ModelHand hand(&window);

    // No chooser is open yet, whatever the path.
    QJsonObject reply = hand.Answer(HandOpsJson(R"({"op":"file","path":"relative.stl"})"));
    QCOMPARE(reply.value("id").toString(), QStringLiteral("file"));
    QCOMPARE(reply.value("refused").toString(), QStringLiteral("needs  a file chooser open, and none is"));

    QStringList answers;
    bool chooserInFront = false;
    // Queued before the press and fired by the chooser's event loop, so these requests reach the
    // hand while its answer to the press is still pending.
    QTimer::singleShot(0, &window, [&] {
      // All six paths go to the same chooser. The good one has to be last, since it closes the
      // chooser and anything after it would find none open.
      const QStringList paths{QStringLiteral("relative.stl"),
                              QString(),
                              QDir(dir.path()).filePath("missing.stl"),
                              QDir(dir.path()).filePath("a\"b\"c"),
                              QDir(dir.path()).filePath("no-such-folder/part.stl"),
                              part};
      for (const QString& path : paths) {
        const QJsonObject answer = hand.Answer(QJsonObject{{"op", "file"}, {"path", path}});
        answers << (answer.value("ok").toBool()
                        ? QStringLiteral("chose %1 in %2")
                              .arg(answer.value("chose").toString(), answer.value("in").toString())
                        : answer.value("refused").toString());
        // Looked at after the last refused path. If the chooser had put up a message box about the
        // missing folder, that box would be the active modal widget and the cast would give null.
        if (path == QDir(dir.path()).filePath("no-such-folder/part.stl"))
          chooserInFront = qobject_cast<QFileDialog*>(QApplication::activeModalWidget()) != nullptr;
      }
      HandOpsShutChooser();
    });
    // Returns only when the chooser is closed, so the answers are complete when they are compared.
    reply = hand.Answer(HandOpsJson(R"({"op":"press","id":"open"})"));
    QVERIFY2(reply.value("ok").toBool(), qPrintable(HandOpsCompact(reply)));
    const QString shown = QStringLiteral("the Open Part chooser did not take %1 and is still open");
    QCOMPARE(answers, (QStringList{"needs  an absolute path, and relative.stl is not one",
                                   "needs  an absolute path, and  is not one",
                                   shown.arg(QDir(dir.path()).filePath("missing.stl")),
                                   shown.arg(QDir(dir.path()).filePath("a\"b\"c")),
                                   shown.arg(QDir(dir.path()).filePath("no-such-folder/part.stl")),
                                   QStringLiteral("chose %1 in Open Part").arg(part)}));
    // The refusals left the chooser itself in front, with no question over it.
    QVERIFY(chooserInFront);
    QCOMPARE(opened, part);
    QCOMPARE(QCoreApplication::testAttribute(Qt::AA_DontUseNativeDialogs), false);
  }

  // A save chooser writes only inside the open project or the shots folder, whoever
  // fills it, and followed links count; a file it would replace is kept, the answer
  // says so and the chooser is closed as by a Cancel.
  void SaveChooserWritesOnlyWhereItMay() {
    QTemporaryDir dir;
    QTemporaryDir elsewhere;
    const QString kept = HandOpsFile(QDir(dir.path()).filePath("report.pdf"));
    QVERIFY(!kept.isEmpty());
    // The link lies inside the project but leads out of it. A check on the text of the path alone
    // would let link/out.pdf through.
    QVERIFY(QFile::link(elsewhere.path(), QDir(dir.path()).filePath("link")));
    const QString shots = ModelHand::ShotsFolder();
    // mkpath also succeeds when the folder is already there, so the test does not depend on
    // earlier runs.
    QVERIFY(QDir().mkpath(shots));
    QWidget window;
    window.resize(300, 200);
    auto* save = new QPushButton(QStringLiteral("Save"), &window);
    save->setGeometry(0, 0, 80, 30);
    HandId(save, QStringLiteral("save"));
    QString saved = QStringLiteral("(not yet)");
    connect(save, &QPushButton::clicked, &window, [&] {
      // The dialog is built by hand because the test needs its default suffix. Anything but an
      // accepted dialog gives an empty text, which is how a refusal that closes it shows up.
      QFileDialog chooser(&window, QStringLiteral("Export Report"), dir.path(),
                          QStringLiteral("PDF (*.pdf)"));
      chooser.setAcceptMode(QFileDialog::AcceptSave);
      chooser.setDefaultSuffix(QStringLiteral("pdf"));
      saved = chooser.exec() == QDialog::Accepted ? chooser.selectedFiles().value(0) : QString();
    });
    window.show();
    ModelHand hand(&window);
    const QString outside = QDir(elsewhere.path()).filePath("out.pdf");
    const QString linked = QDir(dir.path()).filePath("link/out.pdf");
    QStringList answers;
    const auto answer = [&](const QString& path) {
      const QJsonObject reply = hand.Answer(QJsonObject{{"op", "file"}, {"path", path}});
      answers << (reply.value("ok").toBool() ? QStringLiteral("chose %1").arg(reply.value("chose").toString())
                                             : reply.value("refused").toString());
    };
    // The first request runs before projectFolder is set, so even a file in the later project is
    // refused and the sentence names only the shots folder. Setting the function halfway, with the
    // chooser still open, shows that the hand asks for the folder at each request.
    QTimer::singleShot(0, &window, [&] {
      answer(kept);  // no project open yet
      hand.projectFolder = [&dir] { return dir.path(); };
      // The existing file comes last because its refusal also closes the chooser. "(still open)"
      // would be added to the answers if it did not.
      for (const QString& path : {outside, linked, kept}) answer(path);
      if (ModelHand::OpenDialog()) answers << QStringLiteral("(still open)");
      HandOpsShutChooser();
    });
    hand.Answer(HandOpsJson(R"({"op":"press","id":"save"})"));
    QCOMPARE(saved, QString());
    // A second press with a chooser of its own, since the first one was closed. The name has no
    // ending, so the reply gives the path as typed while the dialog itself adds ".pdf".
    QTimer::singleShot(0, &window, [&] {
      answer(QDir(dir.path()).filePath("fresh"));
      HandOpsShutChooser();
    });
    hand.Answer(HandOpsJson(R"({"op":"press","id":"save"})"));
    const QString where = QStringLiteral("needs  a path inside %1 or %2, where the Export Report chooser may write, "
                                         "and %3 is outside them");
    QCOMPARE(answers,
             (QStringList{QStringLiteral("needs  a path inside %1, where the Export Report chooser may write while no "
                                         "project is open, and %2 is outside it")
                              .arg(shots, kept),
                          where.arg(dir.path(), shots, outside), where.arg(dir.path(), shots, linked),
                          QStringLiteral("%1 exists and was not replaced: the hand never saves over a file, so the "
                                         "Export Report chooser was closed without saving")
                              .arg(kept),
                          QStringLiteral("chose %1").arg(QDir(dir.path()).filePath("fresh"))}));
    // Compares the bytes HandOpsFile wrote, which shows the content was kept and not just the
    // file's name.
    QFile untouched(kept);
    QVERIFY(untouched.open(QIODevice::ReadOnly));
    QCOMPARE(untouched.readAll(), QByteArray("solid part\nendsolid part\n"));
    // The chooser's own suffix joins the name, as it would for a person's typing.
    QCOMPARE(saved, QDir(dir.path()).filePath("fresh.pdf"));
    QVERIFY(!QFileInfo::exists(outside));
  }

  // A macro chooses files only inside the open project, in a chooser that opens files
  // too; anyone else's choice is the chooser's own matter.
  void AMacroChoosesOnlyInsideTheProject() {
    QTemporaryDir dir;
    QTemporaryDir elsewhere;
    const QString part = HandOpsFile(QDir(dir.path()).filePath("part.stl"));
    const QString foreign = HandOpsFile(QDir(elsewhere.path()).filePath("foreign.stl"));
    QVERIFY(!part.isEmpty() && !foreign.isEmpty());
    QWidget window;
    window.resize(300, 200);
    auto* open = new QPushButton(QStringLiteral("Open"), &window);
    HandId(open, QStringLiteral("open"));
    QStringList opened;
    // Collects one result for each chooser. The two refused choices leave an empty text, because
    // the chooser is then rejected, so the list also shows the order.
    connect(open, &QPushButton::clicked, &window, [&] {
      opened << QFileDialog::getOpenFileName(&window, QStringLiteral("Open Part"), dir.path());
    });
    window.show();
    ModelHand hand(&window);
    QStringList answers;
    // The timer is set before the press, and the press blocks until the chooser closes. Each call
    // is therefore finished, its answer stored, before the next one begins. The same caller name
    // is used for both the press and the choice.
    const auto chooseAs = [&](const QString& who, const QString& path) {
      QTimer::singleShot(0, &window, [&, who, path] {
        const QJsonObject reply = hand.AnswerAs(who, QJsonObject{{"op", "file"}, {"path", path}});
        answers << (reply.value("ok").toBool() ? QStringLiteral("chose %1").arg(reply.value("chose").toString())
                                               : reply.value("refused").toString());
        HandOpsShutChooser();
      });
      hand.AnswerAs(who, HandOpsJson(R"({"op":"press","id":"open"})"));
    };
    // Made before projectFolder is set, so the macro is refused with a file that the same macro
    // may choose two calls later.
    chooseAs(QStringLiteral("macro"), part);
    hand.projectFolder = [&dir] { return dir.path(); };
    chooseAs(QStringLiteral("macro"), foreign);
    chooseAs(QStringLiteral("macro"), part);
    // The same outside file that was refused to the macro is taken from another caller while the
    // project is open.
    chooseAs(QStringLiteral("socket peer 1"), foreign);
    QCOMPARE(answers,
             (QStringList{"needs  an open project, inside whose folder a macro may choose files, and none is open",
                          QStringLiteral("needs  a path inside the open project folder %1, where a macro may choose "
                                         "files, and %2 is outside it")
                              .arg(dir.path(), foreign),
                          QStringLiteral("chose %1").arg(part), QStringLiteral("chose %1").arg(foreign)}));
    QCOMPARE(opened, (QStringList{QString(), QString(), part, foreign}));
  }

  // Nothing kept for the person is pressed on the way: a chord whose shortcut is the
  // person's, and Return in a field that would press a dialog's default button of the
  // person's, are refused with its sentence, and nothing acts. Return in a dialog whose
  // default button is anyone's presses it.
  void PersonsControlsAreNotReachedOnTheWay_data() {
    // "front" names the window to activate. An empty "refused" means the request is expected to
    // succeed.
    QTest::addColumn<QString>("front");
    QTest::addColumn<QString>("request");
    QTest::addColumn<QString>("refused");
    QTest::newRow("a chord of an action that refuses the hand")
        << "window" << R"({"op":"key","id":"pad","keys":"Ctrl+R"})" << "Only you can run the study.";
    QTest::newRow("a chord of an action whose id is the person's")
        << "window" << R"({"op":"key","id":"pad","keys":"Ctrl+P"})" << ModelHand::PickIsThePersons();
    // The request also brings a text. The field must still read "plate" afterwards, so the refusal
    // has to come before anything is typed.
    QTest::newRow("a press on the field sends Return")
        << "approve" << R"({"op":"press","id":"approve-field","text":"bolt"})" << ModelHand::ApproveIsThePersons();
    QTest::newRow("Return as a chord") << "approve" << R"({"op":"key","id":"approve-field","keys":"Return"})"
                                       << ModelHand::ApproveIsThePersons();
    // Qt has two keys for this, Key_Return and Key_Enter, and both press a dialog's default
    // button. Guarding only one would leave a way around the rule.
    QTest::newRow("Enter as a chord") << "approve" << R"({"op":"key","id":"approve-field","keys":"Enter"})"
                                      << ModelHand::ApproveIsThePersons();
    QTest::newRow("a default button of anyone's") << "other" << R"({"op":"press","id":"other-field"})" << "";
  }

  void PersonsControlsAreNotReachedOnTheWay() {
    QFETCH(QString, front);
    QFETCH(QString, request);
    QFETCH(QString, refused);
    QWidget window;
    window.resize(300, 200);
    auto* pad = new HandOpsPad(&window);
    HandId(pad, QStringLiteral("pad"));
    auto* run = new QAction(QStringLiteral("&Run Study"), &window);
    run->setShortcut(QKeySequence(QStringLiteral("Ctrl+R")));
    // This action is refused through its property, with a sentence of its own. The other one,
    // goal.pick, has no such property and is recognised by its id alone.
    run->setProperty("handRefuse", QStringLiteral("Only you can run the study."));
    window.addAction(run);
    auto* pick = new QAction(QStringLiteral("Pick"), &window);
    pick->setShortcut(QKeySequence(QStringLiteral("Ctrl+P")));
    HandId(pick, QStringLiteral("goal.pick"));
    window.addAction(pick);
    QSignalSpy ran(run, &QAction::triggered);
    QSignalSpy picked(pick, &QAction::triggered);

    // Builds a dialog whose default button accepts it, so Return in the field goes to that button.
    // The field's id comes from the name, as in "approve-field". The field and the button are
    // handed back because the caller marks one button as refusing and watches it.
    const auto dialogOf = [&window](const QString& name, QLineEdit*& field, QPushButton*& button) {
      auto* dialog = new QDialog(&window);
      dialog->setWindowTitle(name);
      field = new QLineEdit(QStringLiteral("plate"), dialog);
      HandId(field, name + QStringLiteral("-field"));
      button = new QPushButton(QStringLiteral("OK"), dialog);
      button->setDefault(true);
      auto* layout = new QVBoxLayout(dialog);
      layout->addWidget(field);
      layout->addWidget(button);
      QObject::connect(button, &QPushButton::clicked, dialog, &QDialog::accept);
      return dialog;
    };
    QLineEdit* approveField = nullptr;
    QPushButton* approveButton = nullptr;
    QDialog* approve = dialogOf(QStringLiteral("approve"), approveField, approveButton);
    approveButton->setProperty("handRefuse", ModelHand::ApproveIsThePersons());
    QLineEdit* otherField = nullptr;
    QPushButton* otherButton = nullptr;
    QDialog* other = dialogOf(QStringLiteral("other"), otherField, otherButton);
    window.show();
    approve->show();
    other->show();
    // Shortcuts and default buttons depend on which window is active, so the right one is brought
    // forward and waited for before the hand is made.
    QWidget* inFront = front == QLatin1String("approve") ? approve : front == QLatin1String("other") ? other : &window;
    inFront->activateWindow();
    QTRY_VERIFY(inFront->isActiveWindow());
    QSignalSpy approved(approveButton, &QPushButton::clicked);
    QSignalSpy returned(approveField, &QLineEdit::returnPressed);
    QSignalSpy accepted(other, &QDialog::accepted);

    ModelHand hand(&window);
    const QJsonObject reply = hand.Answer(QJsonDocument::fromJson(request.toUtf8()).object());
    QCOMPARE(reply.value("refused").toString(), refused);
    QCOMPARE(reply.value("ok").toBool(), refused.isEmpty());
    // Covers the actions, the approving button and the Return signal of its field together. The
    // signals are watched besides the reply, so a refusal that came after the act would still
    // fail.
    QCOMPARE(ran.count() + picked.count() + approved.count() + returned.count(), 0);
    QCOMPARE(approveField->text(), QStringLiteral("plate"));
    QVERIFY(pad->log.isEmpty());
    // The "other" dialog is accepted exactly once in the row without a refusal, and never in the
    // rest.
    QCOMPARE(accepted.count(), refused.isEmpty() ? 1 : 0);
  }

  // A number box that shows another unit than it keeps takes the number in the unit it
  // shows, and the hand says so; a refusal names its ends in that unit.
  void TypesIntoAFigureBoxInTheUnitShown_data() {
    // The last column is the value the box keeps, in millimetres whatever unit is shown. Refused
    // rows expect 25.4, the value it was given at the start.
    QTest::addColumn<int>("system");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("said");  // "holds" when typed, the sentence when refused
    QTest::addColumn<double>("millimetres");
    // The enum is turned into a number for the table's int column, and back again when the test
    // sets the system.
    const int mm = int(Figures::System::Millimetres), in = int(Figures::System::Inches);
    QTest::newRow("millimetres") << mm << "12.5" << true << "12.500 mm" << 12.5;
    QTest::newRow("inches") << in << "2" << true << "2.00000 in" << 50.8;
    // Shows that display and value part ways: the box shows 2.00000 in but keeps 2.000001 x 25.4 =
    // 50.8000254 mm, not the 50.8 its shown text would give.
    QTest::newRow("inches, past the places shown") << in << "2.000001" << true << "2.00000 in" << 50.8000254;
    // The range of 0 to 100 mm is named in inches, 100 / 25.4 = 3.93701. Typing 5 would mean 127
    // mm, so the box stays at 25.4 mm, shown as 1.00000 in.
    QTest::newRow("inches, above its range")
        << in << "5" << false
        << "needs  a number from 0.00000 to 3.93701 in, and after 5 was typed the box holds 1.00000 in" << 25.4;
    QTest::newRow("millimetres typed under inches") << in << "12.7 mm" << true << "0.50000 in" << 12.7;
    QTest::newRow("a unit of another kind")
        << in << "5 N" << false << "\"5 N\" is a force, and this box takes a length (mm, cm, m, in, ft)" << 25.4;
  }
  void TypesIntoAFigureBoxInTheUnitShown() {
    QFETCH(int, system);
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(QString, said);
    QFETCH(double, millimetres);
    const KeskTest::UnitsBack back;
    // Set before the box is made, so the box is built, filled and typed into under the same unit
    // system.
    Figures::Now().system = Figures::System(system);
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* box = new FigureBox(QStringLiteral("mm"));
    box->SetPlaces(3);
    box->setRange(0, 100);
    box->SetUnitAfter(true);
    box->setValue(25.4);
    layout->addWidget(box);
    HandId(box, QStringLiteral("length"));
    window.show();
    ModelHand hand(&window);
    const QJsonObject reply = hand.Answer(QJsonObject{{"op", "type"}, {"id", "length"}, {"text", text}});
    QCOMPARE(reply.value("ok").toBool(), ok);
    QCOMPARE(reply.value(ok ? "holds" : "refused").toString(), said);
    // The tolerance is far below the 0.0000254 mm between the two inch rows, so a value rounded to
    // the places shown would fail.
    QVERIFY2(std::fabs(box->value() - millimetres) < 1e-9, qPrintable(QString::number(box->value(), 'g', 17)));
  }

  // Typing into each kind of control, and the refusals that name what the control holds.
  void TypesIntoFields_data() {
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("said");  // "holds" when typed, the sentence when refused
    QTest::newRow("decimal box") << "length"
                                 << "12.5" << true << "12.50";
    // The box keeps two decimals, Qt's default. 12.503 becomes 12.50, a difference of 0.003 that
    // is less than half of the last place and counts as taken.
    QTest::newRow("decimal box, within half a unit") << "length"
                                                     << "12.503" << true << "12.50";
    // The box is left holding 50.00, neither the 500 typed nor the 0 it began with, and the
    // sentence reports what it holds. A refused type can thus have changed the control.
    QTest::newRow("decimal box, above its range")
        << "length"
        << "500" << false << "needs  a number from 0 to 100, and after 500 was typed the box holds 50.00";
    QTest::newRow("decimal box, fractional range")
        << "fine"
        << "abc" << false << "needs  a number from 0.25 to 1.5, and after abc was typed the box holds 0.50";
    QTest::newRow("whole box") << "count"
                               << "7" << true << "7";
    // The typed text looks like a place that arg() fills. It has to come back unchanged inside the
    // sentence, with the box's 1 in its own place after it.
    QTest::newRow("whole box, letters")
        << "count"
        << "x%1" << false << "needs  a number from 0 to 10, and after x%1 was typed the box holds 1";
    // A slider has no text of its own, so the reply carries no "holds" and the expected text is
    // empty.
    QTest::newRow("slider") << "level"
                            << "7" << true << "";
    QTest::newRow("slider, a fraction")
        << "level"
        << "7.5" << false << "needs  a whole number from 0 to 10, and 7.5 is not one";
    QTest::newRow("slider, above") << "level"
                                   << "11" << false
                                   << "needs  a whole number from 0 to 10, and 11 is not one";
    QTest::newRow("box of items") << "stuff"
                                  << "Oak" << true << "";
    QTest::newRow("box of items, case counts") << "stuff"
                                               << "oak" << false << "needs  one of: Steel, Oak, Glass, Tin";
    // The item's tool tip serves as the reason. The next row has a greyed item without a tool tip
    // and gets the general sentence.
    QTest::newRow("greyed item with its reason") << "stuff"
                                                 << "Glass" << false << "Glass is not stocked";
    QTest::newRow("greyed item without one") << "stuff"
                                             << "Tin" << false << "greyed, and it carries no reason";
    // An editable box accepts a text that is not among its items, where a plain one refuses and
    // lists them.
    QTest::newRow("editable box, a new text") << "grade"
                                              << "S355" << true << "";
    QTest::newRow("read-only line edit")
        << "fixed"
        << "x" << false << "needs  a field a person can type into, and this one is read only";
    QTest::newRow("read-only text area")
        << "notes-shut"
        << "x" << false << "needs  a field a person can type into, and this one is read only";
    QTest::newRow("a button") << "go"
                              << "x" << false
                              << "this control is pressed, not typed into; use {\"op\":\"press\"}";
  }

  void TypesIntoFields() {
    QFETCH(QString, id);
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(QString, said);
    QWidget window;
    window.resize(400, 400);
    auto* layout = new QVBoxLayout(&window);
    auto* length = new QDoubleSpinBox;
    length->setRange(0, 100);
    auto* fine = new QDoubleSpinBox;
    fine->setRange(0.25, 1.5);
    fine->setValue(0.5);
    auto* count = new QSpinBox;
    count->setRange(0, 10);
    count->setValue(1);
    auto* level = new QSlider(Qt::Horizontal);
    level->setRange(0, 10);
    auto* stuff = new QComboBox;
    stuff->addItems(
        {QStringLiteral("Steel"), QStringLiteral("Oak"), QStringLiteral("Glass"), QStringLiteral("Tin")});
    // A QComboBox filled with addItems uses a QStandardItemModel by default, and only through it
    // can single items be greyed and given a tool tip.
    auto* items = qobject_cast<QStandardItemModel*>(stuff->model());
    items->item(2)->setEnabled(false);
    items->item(2)->setToolTip(QStringLiteral("Glass is not stocked"));
    items->item(3)->setEnabled(false);
    auto* grade = new QComboBox;
    grade->setEditable(true);
    grade->addItems({QStringLiteral("S235")});
    auto* fixed = new QLineEdit(QStringLiteral("kept"));
    fixed->setReadOnly(true);
    auto* shut = new QPlainTextEdit(QStringLiteral("kept"));
    shut->setReadOnly(true);
    auto* go = new QPushButton(QStringLiteral("Go"));
    const QList<QPair<QWidget*, QString>> named{{length, "length"}, {fine, "fine"},       {count, "count"},
                                                {level, "level"},   {stuff, "stuff"},     {grade, "grade"},
                                                {fixed, "fixed"},   {shut, "notes-shut"}, {go, "go"}};
    // The widgets were made without a parent; adding them to the layout gives them to the window,
    // which then deletes them. All nine are built for every row, so a refusal can also be checked
    // against controls it did not name.
    for (const auto& [widget, name] : named) {
      layout->addWidget(widget);
      HandId(widget, name);
    }
    window.show();
    ModelHand hand(&window);
    HandOpsHeard heard(hand);
    // setValue() alone does not send sliderMoved or sliderReleased. Waiting for them shows that
    // the hand moves the slider as a drag would, so code that listens only to those signals still
    // runs.
    QSignalSpy moved(level, &QSlider::sliderMoved);
    QSignalSpy released(level, &QSlider::sliderReleased);
    QSignalSpy activated(stuff, &QComboBox::activated);
    QSignalSpy textActivated(stuff, &QComboBox::textActivated);
    const QJsonObject reply = hand.Answer(QJsonObject{{"op", "type"}, {"id", id}, {"text", text}});
    QCOMPARE(reply.value("ok").toBool(), ok);
    // The same start values are checked in every refused row, whichever control it named: the
    // read-only fields keep their text, the box its first item and the slider its 0.
    if (!ok) {
      QCOMPARE(reply.value("refused").toString(), said);
      QCOMPARE(fixed->text(), QStringLiteral("kept"));
      QCOMPARE(shut->toPlainText(), QStringLiteral("kept"));
      QCOMPARE(stuff->currentIndex(), 0);
      QCOMPARE(level->value(), 0);
      // Announced as carried out, it came as refused.
      QCOMPARE(heard.came, QStringList{QStringLiteral("type %1 %2").arg(id, said)});
      return;
    }
    QCOMPARE(reply.value("typed"), QJsonValue(true));
    QCOMPARE(reply.value("holds").toString(), said);
    QVERIFY(reply.value("state").toObject().contains("kind"));
    if (id == "level") {
      QCOMPARE(level->value(), 7);
      QCOMPARE(moved.count(), 1);
      QCOMPARE(released.count(), 1);
    }
    if (id == "stuff") {
      QCOMPARE(stuff->currentText(), QStringLiteral("Oak"));
      QCOMPARE(activated.count(), 1);
      // value(0) gives an empty entry when nothing was recorded, so a missing signal fails the
      // comparison and does not crash the test.
      QCOMPARE(textActivated.value(0).value(0).toString(), QStringLiteral("Oak"));
    }
    if (id == "grade") QCOMPARE(grade->currentText(), QStringLiteral("S355"));
    // What the act holds: the box's text, else the typed text.
    QCOMPARE(heard.came, QStringList{QStringLiteral("type %1 ok").arg(id)});
  }

  // Boxes that show a person's words for the engine's (a CAM post, a drawing's detail
  // view) take a pick by either, so a macro recorded before the words changed still plays.
  void ChoosesByShownTextOrEngineWord_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("index");
    QTest::newRow("post by its shown name") << "LinuxCNC" << 0;
    QTest::newRow("post by the engine's word") << "linuxcnc" << 0;
    QTest::newRow("second post by the engine's word") << "grbl" << 1;
    QTest::newRow("view by its shown name") << "Top" << 3;
    QTest::newRow("view by the engine's word") << "top" << 3;
    // "front" is both the shown text of item 4 and the engine's word of item 2. The shown texts
    // are tried first, so 4 is expected.
    QTest::newRow("shown text first") << "front" << 4;
    QTest::newRow("neither") << "mach3" << -1;
  }
  void ChoosesByShownTextOrEngineWord() {
    QFETCH(QString, text);
    QFETCH(int, index);
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* box = new QComboBox;
    // The shown text and the engine's word are stored together, the word as the item's user data.
    box->addItem(QStringLiteral("LinuxCNC"), QStringLiteral("linuxcnc"));
    box->addItem(QStringLiteral("Grbl"), QStringLiteral("grbl"));
    box->addItem(QStringLiteral("Front"), QStringLiteral("front"));
    box->addItem(QStringLiteral("Top"), QStringLiteral("top"));
    // An item whose shown text is another item's engine word is taken by its text.
    box->addItem(QStringLiteral("front"), QStringLiteral("back"));
    // Starts at item 1, so each other match has to move the box and a refusal has to leave it
    // there. The row for "grbl" picks the item already shown and still expects the signal once.
    box->setCurrentIndex(1);
    layout->addWidget(box);
    HandId(box, QStringLiteral("post"));
    window.show();
    ModelHand hand(&window);
    QSignalSpy activated(box, &QComboBox::activated);
    const QJsonObject reply = hand.Answer(QJsonObject{{"op", "choose"}, {"id", "post"}, {"item", text}});
    if (index < 0) {
      // The refusal lists the shown texts only, not the engine's words, although those are
      // accepted too.
      QCOMPARE(reply.value("refused").toString(),
               QStringLiteral("needs  one of: LinuxCNC, Grbl, Front, Top, front"));
      QCOMPARE(box->currentIndex(), 1);
      QCOMPARE(activated.count(), 0);
      return;
    }
    QVERIFY2(reply.value("ok").toBool(), qPrintable(HandOpsCompact(reply)));
    QCOMPARE(box->currentIndex(), index);
    QCOMPARE(activated.count(), 1);
    QCOMPARE(activated.value(0).value(0).toInt(), index);
  }

  // A line edit takes the text without committing it; a text area is replaced; a
  // drawing surface gets the characters as keys.
  void TypesTextAndKeys() {
    QWidget window;
    window.resize(400, 400);
    auto* name = new QLineEdit(QStringLiteral("old"), &window);
    name->setGeometry(0, 0, 100, 20);
    HandId(name, QStringLiteral("name"));
    auto* notes = new QPlainTextEdit(QStringLiteral("old"), &window);
    notes->setGeometry(0, 30, 100, 50);
    HandId(notes, QStringLiteral("notes"));
    auto* pad = new HandOpsPad(&window);
    pad->move(0, 100);
    HandId(pad, QStringLiteral("pad"));
    int asked = 0;
    HandOpsNamePoints(pad, &asked);
    window.show();
    ModelHand hand(&window);
    HandOpsHeard heard(hand);
    // editingFinished comes with Return or with the loss of focus. Both counters staying at 0
    // shows that typing leaves the field open, without committing the text.
    QSignalSpy finished(name, &QLineEdit::editingFinished);
    QSignalSpy returned(name, &QLineEdit::returnPressed);

    QJsonObject reply = hand.Answer(HandOpsJson(R"({"op":"type","id":"name","text":"new"})"));
    QCOMPARE(name->text(), QStringLiteral("new"));
    QCOMPARE(finished.count() + returned.count(), 0);
    QVERIFY(!reply.contains("holds"));
    hand.Answer(HandOpsJson(R"({"op":"type","id":"notes","text":"one\ntwo"})"));
    QCOMPARE(notes->toPlainText(), QStringLiteral("one\ntwo"));
    reply = hand.Answer(HandOpsJson(R"({"op":"type","id":"pad","text":"Ab"})"));
    QCOMPARE(reply.value("keys").toString(), QStringLiteral("Ab"));
    // Each character becomes a key down and a key up. The capital A carries no Shift; only the
    // text column tells it from a small letter.
    QCOMPARE(pad->log, (QStringList{"key A \"A\" -", "up A \"A\" -", "key B \"b\" -", "up B \"b\" -"}));
    // A type whose reply holds nothing keeps the typed text as what the control holds.
    QList<HandAct> came;
    // Connected after the earlier requests, so the first act stored here belongs to the request
    // that follows.
    connect(&hand, &ModelHand::Came, &hand, [&](const HandAct& act) { came << act; });
    hand.Answer(HandOpsJson(R"({"op":"type","id":"name","text":"bolt"})"));
    QCOMPARE(came.value(0).holds, QStringLiteral("bolt"));
  }

  // A cell takes a typed value only when it shows it afterwards.
  void TypesIntoCells() {
    QWidget window;
    window.resize(500, 400);
    auto* tree = new QTreeWidget(&window);
    tree->setGeometry(0, 0, 400, 300);
    tree->setHeaderLabels({QStringLiteral("Name"), QStringLiteral("Value")});
    auto* width = new QTreeWidgetItem(tree, {QStringLiteral("Width"), QStringLiteral("4 mm")});
    width->setFlags(width->flags() | Qt::ItemIsEditable);
    auto* shut = new QTreeWidgetItem(tree, {QStringLiteral("Mass"), QStringLiteral("2 g")});
    shut->setFlags(shut->flags() & ~Qt::ItemIsEditable);
    HandId(tree, QStringLiteral("rows"));
    // A second tree whose delegate writes what it was given in capitals.
    struct Shouting : QStyledItemDelegate {
      using QStyledItemDelegate::QStyledItemDelegate;
      // Stands in for a cell whose own code changes what was typed. The cast fits because Qt's
      // default editor for text is a line edit.
      void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
        model->setData(index, qobject_cast<QLineEdit*>(editor)->text().toUpper());
      }
    };
    auto* loud = new QTreeWidget(&window);
    loud->setGeometry(0, 310, 400, 80);
    loud->setItemDelegate(new Shouting(loud));
    loud->setHeaderLabels({QStringLiteral("Name"), QStringLiteral("Thread")});
    auto* thread = new QTreeWidgetItem(loud, {QStringLiteral("Hole"), QStringLiteral("M5")});
    thread->setFlags(thread->flags() | Qt::ItemIsEditable);
    HandId(loud, QStringLiteral("loud"));
    window.show();
    ModelHand hand(&window);

    // No column is given, and the text lands in column 1, the value, and leaves the name in column
    // 0 alone.
    QJsonObject reply = hand.Answer(HandOpsJson(R"({"op":"type","id":"rows","row":"Width","text":"5 mm"})"));
    QVERIFY2(reply.value("ok").toBool(), qPrintable(HandOpsCompact(reply)));
    QCOMPARE(reply.value("row").toString(), QStringLiteral("Width"));
    QCOMPARE(reply.value("holds").toString(), QStringLiteral("5 mm"));
    QCOMPARE(width->text(1), QStringLiteral("5 mm"));
    QCOMPARE(width->text(0), QStringLiteral("Width"));
    // Column 0 has to be asked for by number. It renames the row, which is why the refusal below
    // lists Depth and not Width.
    reply = hand.Answer(HandOpsJson(R"({"op":"type","id":"rows","row":"Width","column":0,"text":"Depth"})"));
    QCOMPARE(width->text(0), QStringLiteral("Depth"));
    reply = hand.Answer(HandOpsJson(R"({"op":"type","id":"rows","row":"Mass","text":"3 g"})"));
    QCOMPARE(reply.value("refused").toString(),
             QStringLiteral("needs  a cell a person can type into, and Mass is read only"));
    reply = hand.Answer(HandOpsJson(R"({"op":"type","id":"rows","row":"Height","text":"3"})"));
    QCOMPARE(reply.value("refused").toString(), QStringLiteral("needs  a row, one of: Depth, Mass"));
    // The cell ends up as M6, which is not the m6 that was typed, so the request is refused
    // although the cell did change. The sentence names what it now holds.
    reply = hand.Answer(HandOpsJson(R"({"op":"type","id":"loud","row":"Hole","text":"m6"})"));
    QCOMPARE(reply.value("refused").toString(),
             QStringLiteral("needs  the cell to take what was typed, and after m6 was typed Hole holds M6"));
    QCOMPARE(thread->text(1), QStringLiteral("M6"));
  }

  // "choose" is a type on a box with items, announced as one, and answered as a choice.
  void ChoosesItems() {
    QWidget window;
    window.resize(300, 200);
    auto* layout = new QVBoxLayout(&window);
    auto* stuff = new QComboBox;
    stuff->addItems({QStringLiteral("Steel"), QStringLiteral("Oak")});
    HandId(stuff, QStringLiteral("stuff"));
    auto* name = new QLineEdit;
    HandId(name, QStringLiteral("name"));
    layout->addWidget(stuff);
    layout->addWidget(name);
    window.show();
    ModelHand hand(&window);
    HandOpsHeard heard(hand);

    QJsonObject reply = hand.Answer(HandOpsJson(R"({"op":"choose","id":"stuff","item":"Oak"})"));
    QCOMPARE(reply.value("ok"), QJsonValue(true));
    QCOMPARE(reply.value("chose").toString(), QStringLiteral("Oak"));
    QVERIFY(!reply.contains("typed"));
    QCOMPARE(reply.value("state").toObject().value("value").toString(), QStringLiteral("Oak"));
    QCOMPARE(stuff->currentText(), QStringLiteral("Oak"));
    // Compared before the refusals below, which would add entries of their own.
    QCOMPARE(heard.acted, QStringList{"type stuff ok"});

    const QString needsItem = QStringLiteral("needs  \"item\": the text of the item to choose");
    // No control has this id, yet the sentence is about the missing "item": the request's own
    // shape is checked before the control is looked up. A number in place of a text gets the same
    // answer.
    reply = hand.Answer(HandOpsJson(R"({"op":"choose","id":"nothing.here"})"));
    QCOMPARE(reply.value("refused").toString(), needsItem);
    reply = hand.Answer(HandOpsJson(R"({"op":"choose","id":"stuff","item":2})"));
    QCOMPARE(reply.value("refused").toString(), needsItem);
    reply = hand.Answer(HandOpsJson(R"({"op":"choose","id":"name","item":"Oak"})"));
    QCOMPARE(reply.value("refused").toString(),
             QStringLiteral("needs  a box with items, and this control is not one; use {\"op\":\"type\"} or "
                            "{\"op\":\"press\"}"));
    reply = hand.Answer(HandOpsJson(R"({"op":"choose","id":"stuff","item":"Ash"})"));
    QCOMPARE(reply.value("refused").toString(), QStringLiteral("needs  one of: Steel, Oak"));
    QCOMPARE(name->text(), QString());
  }

  // A chord goes first to the control's override, then to a window shortcut that reaches
  // it, then to the control as a key.
  void KeyChordsFindTheirTaker() {
    QWidget window;
    window.resize(400, 300);
    auto* pad = new HandOpsPad(&window);
    HandId(pad, QStringLiteral("pad"));
    auto* other = new QWidget(&window);
    other->setGeometry(250, 10, 50, 50);
    auto* undo = new QAction(QStringLiteral("&Undo"), &window);
    undo->setShortcut(QKeySequence(QStringLiteral("Ctrl+Z")));
    window.addAction(undo);
    // Two actions share Ctrl+K and the first is greyed. The chord has to pass over it to the
    // second, and neither stop at the greyed one nor count the pair as unclear.
    auto* first = new QAction(QStringLiteral("First"), &window);
    first->setShortcut(QKeySequence(QStringLiteral("Ctrl+K")));
    first->setEnabled(false);
    window.addAction(first);
    auto* second = new QAction(QStringLiteral("Sec&ond"), &window);
    second->setShortcut(QKeySequence(QStringLiteral("Ctrl+K")));
    window.addAction(second);
    auto* elsewhere = new QAction(QStringLiteral("Elsewhere"), &window);
    elsewhere->setShortcut(QKeySequence(QStringLiteral("Ctrl+J")));
    // With this context a shortcut works only while its own widget has the focus. It sits beside
    // the pad, so Ctrl+J does not reach it from there and arrives at the pad as a plain key.
    elsewhere->setShortcutContext(Qt::WidgetShortcut);
    other->addAction(elsewhere);
    window.show();
    window.activateWindow();
    // Window shortcuts need an active window. The long limit is only an upper bound; the wait ends
    // as soon as the window is active.
    QVERIFY(QTest::qWaitForWindowActive(&window, 60000));
    ModelHand hand(&window);
    HandOpsHeard heard(hand);
    QSignalSpy undone(undo, &QAction::triggered);
    QSignalSpy firsts(first, &QAction::triggered);
    QSignalSpy seconds(second, &QAction::triggered);
    QSignalSpy elsewheres(elsewhere, &QAction::triggered);

    // The blanks around the chord are dropped in the reply, and the action is named by its label
    // without the mnemonic mark. A chord that went to a shortcut carries no "handled".
    QJsonObject reply = hand.Answer(HandOpsJson(R"({"op":"key","id":"pad","keys":" Ctrl+Z "})"));
    QCOMPARE(reply.value("keys").toString(), QStringLiteral("Ctrl+Z"));
    QCOMPARE(reply.value("via").toString(), QStringLiteral("shortcut Undo"));
    QVERIFY(!reply.contains("handled"));
    QCOMPARE(undone.count(), 1);
    QVERIFY(pad->log.isEmpty());
    QVERIFY(pad->hasFocus());

    reply = hand.Answer(HandOpsJson(R"({"op":"key","id":"pad","keys":"Ctrl+K"})"));
    QCOMPARE(reply.value("via").toString(), QStringLiteral("shortcut Second"));
    QCOMPARE(firsts.count(), 0);
    QCOMPARE(seconds.count(), 1);

    reply = hand.Answer(HandOpsJson(R"({"op":"key","id":"pad","keys":"Ctrl+J"})"));
    QCOMPARE(reply.value("via").toString(), QStringLiteral("widget"));
    // The pad ignores keys it was not told to take, so the chord was delivered but not used. The
    // request itself still counts as ok.
    QCOMPARE(reply.value("handled"), QJsonValue(false));
    QCOMPARE(elsewheres.count(), 0);
    QCOMPARE(pad->log, (QStringList{"key J \"\" ctrl", "up J \"\" ctrl"}));
    QVERIFY(pad->hasFocus());

    // The control that takes the chord in its override gets it, the window's Undo not.
    pad->log.clear();
    // The same chord as at the start, now claimed by the pad. The count for Undo has to stay at 1,
    // where a wrong order would make it 2.
    pad->takes = QKeySequence(QStringLiteral("Ctrl+Z"));
    reply = hand.Answer(HandOpsJson(R"({"op":"key","id":"pad","keys":"Ctrl+Z"})"));
    QCOMPARE(reply.value("via").toString(), QStringLiteral("widget"));
    QCOMPARE(reply.value("handled"), QJsonValue(true));
    QCOMPARE(undone.count(), 1);
    QCOMPARE(pad->log, (QStringList{"key Z \"\" ctrl", "up Z \"\" ctrl"}));
    QCOMPARE(heard.acted, (QStringList{"key pad ok", "key pad ok", "key pad ok", "key pad ok"}));
  }

  void KeyChordTexts_data() {
    // "delivered" is the pad's line for the key down. Only the first line is compared, and the
    // second has to be the key up.
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("delivered");
    QTest::newRow("a") << "a"
                       << "key A \"a\" -";
    QTest::newRow("Shift+A") << "Shift+A"
                             << "key A \"A\" shift";
    QTest::newRow("Ctrl+A") << "Ctrl+A"
                            << "key A \"\" ctrl";
    QTest::newRow("F5") << "F5"
                        << "key F5 \"\" -";
    // The name asked for and the name logged differ, since Qt writes this key as "Esc" in its
    // portable text.
    QTest::newRow("Escape") << "Escape"
                            << "key Esc \"\" -";
    // The plus sign also joins the parts of a chord, so alone it has to be read as the key itself.
    QTest::newRow("plus") << "+"
                          << "key + \"+\" -";
  }

  void KeyChordTexts() {
    QFETCH(QString, keys);
    QFETCH(QString, delivered);
    QWidget window;
    window.resize(300, 200);
    auto* pad = new HandOpsPad(&window);
    HandId(pad, QStringLiteral("pad"));
    window.show();
    ModelHand hand(&window);
    const QJsonObject reply = hand.Answer(QJsonObject{{"op", "key"}, {"id", "pad"}, {"keys", keys}});
    QCOMPARE(reply.value("via").toString(), QStringLiteral("widget"));
    QCOMPARE(pad->log.value(0), delivered);
    QCOMPARE(pad->log.size(), 2);
  }

  void KeyChordRefusals_data() {
    QTest::addColumn<QString>("request");
    QTest::addColumn<QString>("refused");
    // The place is filled with the chord as it was sent, so the caller sees which text was not
    // understood.
    const QString oneChord = "needs  one key chord such as F, Escape or Ctrl+Shift+Z, and %1 is not one";
    QTest::newRow("blanks") << R"({"op":"key","id":"pad","keys":"   "})"
                            << "needs  \"keys\": a chord such as F, Escape or Ctrl+Z";
    QTest::newRow("no keys") << R"({"op":"key","id":"pad"})"
                             << "needs  \"keys\": a chord such as F, Escape or Ctrl+Z";
    // Qt reads this text as one sequence of two chords, so it is not a spelling error. It is
    // refused because an op sends one chord.
    QTest::newRow("two chords") << R"({"op":"key","id":"pad","keys":"Ctrl+Z, Ctrl+Y"})"
                                << oneChord.arg("Ctrl+Z, Ctrl+Y");
    QTest::newRow("no such key") << R"({"op":"key","id":"pad","keys":"Ctrl+Spoon"})"
                                 << oneChord.arg("Ctrl+Spoon");
    QTest::newRow("a modifier alone") << R"({"op":"key","id":"pad","keys":"Ctrl+"})" << oneChord.arg("Ctrl+");
    QTest::newRow("a menu row") << R"({"op":"key","id":"row","keys":"F"})"
                                << "this control is a menu row; use {\"op\":\"press\"}";
  }

  void KeyChordRefusals() {
    QFETCH(QString, request);
    QFETCH(QString, refused);
    QWidget window;
    window.resize(300, 200);
    auto* pad = new HandOpsPad(&window);
    HandId(pad, QStringLiteral("pad"));
    auto* row = new QAction(QStringLiteral("Row"), &window);
    window.addAction(row);
    HandId(row, QStringLiteral("row"));
    window.show();
    ModelHand hand(&window);
    const QJsonObject reply = hand.Answer(QJsonDocument::fromJson(request.toUtf8()).object());
    QCOMPARE(reply.value("refused").toString(), refused);
    QVERIFY(pad->log.isEmpty());
  }

  // The wheel: one move and one wheel event at the pixel, with the modifiers held.
  void WheelTurnsOverAPixel() {
    QWidget window;
    window.resize(300, 200);
    auto* pad = new HandOpsPad(&window);
    HandId(pad, QStringLiteral("pad"));
    window.show();
    ModelHand hand(&window);
    HandOpsHeard heard(hand);
    // A delta of -240 is two notches of 120. The point has a half pixel and two modifiers are
    // held, so the one request covers all that the wheel event carries.
    const QJsonObject reply = hand.Answer(
        HandOpsJson(R"({"op":"wheel","id":"pad","at":[30,40.5],"delta":-240,"ctrl":true,"shift":true})"));
    QVERIFY2(reply.value("ok").toBool(), qPrintable(HandOpsCompact(reply)));
    QCOMPARE(reply.value("delta"), QJsonValue(-240));
    // The wheel answers with one bare point, not with a list of points as click and drag do.
    QCOMPARE(HandOpsCompact(reply.value("pixels")), QStringLiteral("[30,40.5]"));
    QCOMPARE(pad->log, (QStringList{"move 30,40.5 - - shift+ctrl",
                                    "wheel 30,40.5 angle 0,-240 pixels 0,0 - shift+ctrl phase 0"}));
    QCOMPARE(hand.at, pad->mapToGlobal(QPointF(30, 40.5)));
    QCOMPARE(heard.acted, QStringList{"wheel pad ok"});
  }

  void WheelRefusals_data() {
    QTest::addColumn<QString>("request");
    QTest::addColumn<QString>("refused");
    const QString delta = "needs  \"delta\": a number of wheel units, 120 to a notch, positive to zoom in";
    const QString at = "needs  \"at\":[x,y], the pixel the pointer is over";
    // Zero turns nothing, a fraction is no whole wheel unit and a text is no number. All of them
    // get the one sentence that explains "delta".
    QTest::newRow("delta 0") << R"({"op":"wheel","id":"pad","at":[1,1],"delta":0})" << delta;
    QTest::newRow("delta 60.5") << R"({"op":"wheel","id":"pad","at":[1,1],"delta":60.5})" << delta;
    QTest::newRow("delta as text") << R"({"op":"wheel","id":"pad","at":[1,1],"delta":"120"})" << delta;
    QTest::newRow("delta missing") << R"({"op":"wheel","id":"pad","at":[1,1]})" << delta;
    // Wheel deltas in Qt are whole numbers of int size, which 1e12 does not fit, so it is refused
    // instead of cut down.
    QTest::newRow("delta beyond the event")
        << R"({"op":"wheel","id":"pad","at":[1,1],"delta":1e12})" << delta;
    // Both parts are wrong here, and the sentence about "at" has to win: the point is checked
    // before the delta.
    QTest::newRow("at of three, before delta") << R"({"op":"wheel","id":"pad","at":[1,1,1],"delta":0})" << at;
    QTest::newRow("at with a text") << R"({"op":"wheel","id":"pad","at":[1,"1"],"delta":120})" << at;
    QTest::newRow("at missing") << R"({"op":"wheel","id":"pad","delta":120})" << at;
    QTest::newRow("outside") << R"({"op":"wheel","id":"pad","at":[201,1],"delta":120})"
                             << "needs  a point on it, and 201, 1 is outside its 200 x 100 pixels";
    QTest::newRow("a menu row") << R"({"op":"wheel","id":"row","at":[1,1],"delta":120})"
                                << "this control is a menu row; use {\"op\":\"press\"}";
  }

  void WheelRefusals() {
    QFETCH(QString, request);
    QFETCH(QString, refused);
    QWidget window;
    window.resize(300, 200);
    auto* pad = new HandOpsPad(&window);
    HandId(pad, QStringLiteral("pad"));
    auto* row = new QAction(QStringLiteral("Row"), &window);
    window.addAction(row);
    HandId(row, QStringLiteral("row"));
    window.show();
    ModelHand hand(&window);
    HandOpsHeard heard(hand);
    const QJsonObject reply = hand.Answer(QJsonDocument::fromJson(request.toUtf8()).object());
    QCOMPARE(reply.value("refused").toString(), refused);
    QVERIFY(pad->log.isEmpty());
    // A refused request is still announced, and exactly once.
    QCOMPARE(heard.acted.size(), 1);
  }

  // "scroll" sets the bar of the area the control is, holds, or sits in.
  void ScrollsTheAreaAroundAControl_data() {
    // "to" is a share of the bar's range, and "at" and "of" are the bar's value and maximum in the
    // reply. "moved" names the area whose bar is read, and is empty when there is none to compare.
    QTest::addColumn<QString>("id");
    QTest::addColumn<QJsonValue>("to");
    QTest::addColumn<int>("at");
    QTest::addColumn<int>("of");
    QTest::addColumn<QString>("moved");
    // 0.5 x 301 = 150.5, which rounds to 151. The odd maximum is there to make this half.
    QTest::newRow("half, halves away from zero") << "list" << QJsonValue(0.5) << 151 << 301 << "list";
    // Shares above 1 and below 0 are pulled back to the ends instead of being refused, and a text
    // counts as 0.
    QTest::newRow("beyond the end") << "list" << QJsonValue(2) << 301 << 301 << "list";
    QTest::newRow("before the start") << "list" << QJsonValue(-1) << 0 << 301 << "list";
    QTest::newRow("a text") << "list" << QJsonValue("half") << 0 << 301 << "list";
    QTest::newRow("a button in a page") << "inner" << QJsonValue(1) << 400 << 400 << "page";
    // The area is chosen by its height on the screen, not by how far it can scroll: "tall" is 150
    // pixels high with a range of 50, while "low" is 80 high with a range of 90. Half of 50 gives
    // 25.
    QTest::newRow("the taller of two lists") << "pair" << QJsonValue(0.5) << 25 << 50 << "tall";
    QTest::newRow("an area that cannot scroll") << "still" << QJsonValue(1) << 0 << 0 << "";
    // The share applies to the span between the ends: 10 + 0.25 x (110 - 10) = 35. Taking it from
    // the maximum alone would give 27.5.
    QTest::newRow("a range that starts above 0") << "offset" << QJsonValue(0.25) << 35 << 110 << "offset";
  }

  void ScrollsTheAreaAroundAControl() {
    QFETCH(QString, id);
    QFETCH(QJsonValue, to);
    QFETCH(int, at);
    QFETCH(int, of);
    QFETCH(QString, moved);
    QWidget window;
    window.resize(600, 600);
    // Bare scroll areas keep the ranges they are given.
    const auto area = [](QWidget* parent, const QRect& geometry, int maximum) {
      auto* made = new QAbstractScrollArea(parent);
      made->setGeometry(geometry);
      made->verticalScrollBar()->setRange(0, maximum);
      return made;
    };
    QAbstractScrollArea* list = area(&window, QRect(0, 0, 100, 100), 301);
    // Starts away from 0, so the rows that expect 0 have to move the bar.
    list->verticalScrollBar()->setValue(7);
    HandId(list, QStringLiteral("list"));
    QAbstractScrollArea* still = area(&window, QRect(0, 110, 100, 50), 0);
    HandId(still, QStringLiteral("still"));
    QAbstractScrollArea* offset = area(&window, QRect(0, 170, 100, 50), 110);
    offset->verticalScrollBar()->setMinimum(10);
    HandId(offset, QStringLiteral("offset"));
    auto* pair = new QWidget(&window);
    pair->setGeometry(110, 0, 300, 300);
    HandId(pair, QStringLiteral("pair"));
    QAbstractScrollArea* low = area(pair, QRect(0, 0, 100, 80), 90);
    QAbstractScrollArea* tall = area(pair, QRect(0, 90, 100, 150), 50);
    auto* page = new QScrollArea(&window);
    page->setGeometry(0, 400, 200, 100);
    auto* content = new QWidget;
    // 500 pixels of content in a page 100 high leave exactly 400 to scroll. The frame and the
    // horizontal bar are switched off below because they would take space from the page and change
    // that number.
    content->setFixedSize(180, 100 + 400);
    auto* inner = new QPushButton(QStringLiteral("Inner"), content);
    HandId(inner, QStringLiteral("inner"));
    page->setWidget(content);
    page->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    page->setFrameShape(QFrame::NoFrame);
    window.show();
    // The page sets its range only once it has been laid out, so the test waits for it before the
    // hand is asked to scroll.
    QTRY_COMPARE(page->verticalScrollBar()->maximum(), 400);
    ModelHand hand(&window);
    HandOpsHeard heard(hand);
    const QHash<QString, QAbstractScrollArea*> areas{
        {"list", list}, {"tall", tall}, {"page", page}, {"offset", offset}};
    const QJsonObject reply = hand.Answer(QJsonObject{{"op", "scroll"}, {"id", id}, {"to", to}});
    QVERIFY2(reply.value("ok").toBool(), qPrintable(HandOpsCompact(reply)));
    QCOMPARE(reply.value("at").toInt(), at);
    QCOMPARE(reply.value("of").toInt(), of);
    if (!moved.isEmpty()) QCOMPARE(areas.value(moved)->verticalScrollBar()->value(), at);
    // Checked in every row: the lower list next to "tall" must never move, whichever control was
    // named.
    QCOMPARE(low->verticalScrollBar()->value(), 0);
    // Scrolling is no act.
    QVERIFY(heard.acted.isEmpty() && heard.came.isEmpty());
  }

  void ScrollRefusals() {
    QWidget window;
    window.resize(300, 200);
    auto* button = new QPushButton(QStringLiteral("Alone"), &window);
    HandId(button, QStringLiteral("alone"));
    auto* row = new QAction(QStringLiteral("Row"), &window);
    window.addAction(row);
    HandId(row, QStringLiteral("row"));
    window.show();
    ModelHand hand(&window);
    // The button sits straight on a plain window, so there is no scroll area in it or around it.
    // The menu row is refused with its own sentence, though its request has no "to" at all.
    QCOMPARE(hand.Answer(HandOpsJson(R"({"op":"scroll","id":"alone","to":1})")).value("refused").toString(),
             QStringLiteral("nothing around this control scrolls"));
    QCOMPARE(hand.Answer(HandOpsJson(R"({"op":"scroll","id":"row"})")).value("refused").toString(),
             QStringLiteral("this control is a menu row and has nothing to scroll"));
  }
};

KESK_TEST(ModelHandOpsTest)
#include "ModelHandOpsTest.moc"
