/*
 * Checks how a control's reason reaches its tool tip and a shared info line, and how two style
 * sheet strings are built. Each Explain test builds its own page or bare widgets, attaches reasons
 * with Explain::For, then drives enter, leave, focus or key events and reads the line's text and
 * sheet back. Tests that depend on real focus or pointer movement show the window first; the
 * others send events straight to hidden widgets, so their results are there at once. The style
 * tests compare whole strings and need no window.
 */
#include "KeskTest.h"
#include "common/Explain.h"
#include "common/Style.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

namespace {

// Both sheets are compared as exact strings, so a change of spacing or letter case in what Explain
// sets fails the tests even if the colour is the same.
const QString kReasonSheet = QStringLiteral("color: #c8c8c8;");
const QString kIdleSheet = QStringLiteral("color: #8a8f98;");

// Counts direct children by object name alone, whatever their type, so an unrelated object with
// that name is counted too.
int ExplainChildren(QWidget* control) {
  int n = 0;
  for (QObject* child : control->children()) n += child->objectName() == QLatin1String("Explain") ? 1 : 0;
  return n;
}

// A page: a first field, a row (label and field) that takes the tab focus for its
// reason, a button, and the info line at the foot.
struct Page {
  // Must stay the first member: members are initialised in the order declared, and the ones below
  // take this window as their parent or ancestor. It owns them all, so the raw pointers are never
  // deleted by hand and go stale with the page.
  std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
  QLineEdit* first = new QLineEdit(window.get());
  QWidget* row = new QWidget(window.get());
  QLineEdit* rowField = new QLineEdit(row);
  QPushButton* button = new QPushButton(QStringLiteral("Build"), window.get());
  QLabel* info = new QLabel(window.get());

  Page() {
    auto* rowLayout = new QHBoxLayout(row);
    rowLayout->addWidget(new QLabel(QStringLiteral("Thickness"), row));
    rowLayout->addWidget(rowField);
    auto* layout = new QVBoxLayout(window.get());
    layout->addWidget(first);
    layout->addWidget(row);
    layout->addWidget(button);
    layout->addWidget(info);
    // The property holds the text the line goes back to when a control is left. Setting the text
    // alone would not be enough, since a reason overwrites it.
    info->setProperty("idle", QStringLiteral("Pick a face to begin."));
    info->setText(info->property("idle").toString());
  }

  // Keyboard focus needs an active window, so tests that move focus check this result first. It is
  // false if the window has not become active before the wait runs out.
  bool Show() {
    window->resize(300, 200);
    window->show();
    QApplication::setActiveWindow(window.get());
    return QTest::qWaitForWindowActive(window.get());
  }
};

// Delivers the event before returning, so a caller can check the line on its next statement. Enter
// has its own branch because Qt handles that type as a QEnterEvent, which carries positions a
// plain QEvent lacks.
void Send(QWidget* to, QEvent::Type type) {
  if (type == QEvent::Enter) {
    QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
    QApplication::sendEvent(to, &enter);
  } else {
    QEvent event(type);
    QApplication::sendEvent(to, &event);
  }
}

}  // namespace

class ExplainTest : public QObject {
  Q_OBJECT

 private slots:
  void secondCallReplacesReasonOnly() {
    Page page;
    QLabel other;
    Explain::For(page.button, page.info, QStringLiteral("A"));
    // The second call names another label, yet only the reason changes: the control keeps the info
    // line from its first call, and this label stays empty.
    Explain::For(page.button, &other, QStringLiteral("B"));
    QCOMPARE(ExplainChildren(page.button), 1);
    auto* explain = dynamic_cast<Explain*>(page.button->findChild<QObject*>(QStringLiteral("Explain")));
    QVERIFY(explain);
    QCOMPARE(explain->reason, QStringLiteral("B"));
    // Being the control's child, the Explain object is destroyed along with it.
    QCOMPARE(explain->parent(), page.button);
    QCOMPARE(page.button->toolTip(), QStringLiteral("B"));

    Send(page.button, QEvent::Enter);
    QCOMPARE(page.info->text(), QStringLiteral("B"));
    QCOMPARE(page.info->styleSheet(), kReasonSheet);
    QCOMPARE(other.text(), QString());
  }

  // A reason that changes while it is on the info line takes the old one's place there:
  // the line never keeps saying what no longer holds. Once the pointer has left, a new
  // reason waits for the next visit.
  void aNewReasonReplacesTheOneShown() {
    Page page;
    Explain::For(page.button, page.info, QStringLiteral("no film has been assembled in this window yet"));
    Send(page.button, QEvent::Enter);
    // Alone on the line the reason opens as a sentence; the tool tip keeps it as written.
    QCOMPARE(page.info->text(), QStringLiteral("No film has been assembled in this window yet"));
    QCOMPARE(page.button->toolTip(), QStringLiteral("no film has been assembled in this window yet"));
    // This reason starts with a digit, so opening it as a sentence changes nothing and the line
    // matches it exactly.
    Explain::For(page.button, page.info, QStringLiteral("12 frames, 0.5 s played"));
    QCOMPARE(page.info->text(), QStringLiteral("12 frames, 0.5 s played"));
    Send(page.button, QEvent::Leave);
    const QString idle = page.info->text();
    Explain::For(page.button, page.info, QStringLiteral("24 frames, 1 s played"));
    QCOMPARE(page.info->text(), idle);
    // Entered with no leave, as a control shown under a still pointer is, and something
    // else said on the line since: the new reason does not take the line back.
    Send(page.button, QEvent::Enter);
    page.info->setText(QStringLiteral("block rebuilt"));
    Explain::For(page.button, page.info, QStringLiteral("Not for a study. Switch to the Part workspace first."));
    QCOMPARE(page.info->text(), QStringLiteral("block rebuilt"));
  }

  // A reason that carries an engine's or a person's words shows them as written.
  void markupInAReasonStaysText() {
    Page page;
    Explain::For(page.button, page.info, QStringLiteral("the engine said <b>no</b>"));
    // A tool tip that looks like markup would be rendered as rich text, so the reason is escaped
    // and wrapped in a paragraph that keeps its white space. The stored reason stays unescaped.
    QCOMPARE(page.button->toolTip(), QStringLiteral("<p style='white-space:pre-wrap'>the engine said "
                                                    "&lt;b&gt;no&lt;/b&gt;</p>"));
    // Text with no tags comes back untouched: the ampersand does not become an entity, which a
    // plain text tip would show literally.
    QCOMPARE(PlainTip(QStringLiteral("plain & simple")), QStringLiteral("plain & simple"));
    auto* explain = dynamic_cast<Explain*>(page.button->findChild<QObject*>(QStringLiteral("Explain")));
    QCOMPARE(explain->reason, QStringLiteral("the engine said <b>no</b>"));
  }

  void tabIntoRowShowsReasonAndBorder() {
    Page page;
    TakesTabFocusForItsReason(page.row);
    Explain::For(page.row, page.info, QStringLiteral("The wall thickness of the shell."));
    QCOMPARE(page.row->focusPolicy(), Qt::TabFocus);
    QVERIFY(page.row->testAttribute(Qt::WA_StyledBackground));
    // The leading dot matches QWidget itself and not its subclasses, which keeps the border off
    // the QLabel and QLineEdit in the row. The colour is the one sampled below: 70 hex is 112 and
    // e0 hex is 224.
    QCOMPARE(page.row->styleSheet(), QStringLiteral(".QWidget:focus { border: 1px solid #0070e0; }"));
    QVERIFY(page.Show());

    page.first->setFocus();
    QTRY_VERIFY(page.first->hasFocus());
    // Tab order follows creation order here, first, row, rowField, so one Tab lands on the row and
    // the next on its field.
    QTest::keyClick(page.first, Qt::Key_Tab);
    QTRY_VERIFY(page.row->hasFocus());
    QCOMPARE(page.info->text(), QStringLiteral("The wall thickness of the shell."));
    QCOMPARE(page.info->styleSheet(), kReasonSheet);

    // The border is drawn on the row only, not on the label and field inside it.
    const QImage focused = page.row->grab().toImage();
    // Samples the middle of the left edge and then of the top edge, where a one pixel border must
    // show.
    QCOMPARE(focused.pixelColor(0, focused.height() / 2), QColor(0, 112, 224));
    QCOMPARE(focused.pixelColor(focused.width() / 2, 0), QColor(0, 112, 224));

    QTest::keyClick(page.row, Qt::Key_Tab);
    QTRY_VERIFY(page.rowField->hasFocus());
    QCOMPARE(page.info->text(), QStringLiteral("Pick a face to begin."));
    QCOMPARE(page.info->styleSheet(), kIdleSheet);
    const QImage unfocused = page.row->grab().toImage();
    QVERIFY(unfocused.pixelColor(0, unfocused.height() / 2) != QColor(0, 112, 224));
  }

  void pointerOverAnotherControlThenIdle() {
    Page page;
    Explain::For(page.button, page.info, QStringLiteral("Builds the part."));
    Explain::For(page.first, page.info, QStringLiteral("The part's name."));
    QVERIFY(page.Show());

    page.first->setFocus();
    QTRY_VERIFY(page.first->hasFocus());
    QCOMPARE(page.info->text(), QStringLiteral("The part's name."));

    // The button's geometry is in window coordinates, as the window is its parent, so its centre
    // can be used directly as the pointer position.
    QTest::mouseMove(page.window.get(), page.button->geometry().center());
    QTRY_COMPARE(page.info->text(), QStringLiteral("Builds the part."));
    QCOMPARE(page.info->styleSheet(), kReasonSheet);

    // The info line has no reason of its own. Leaving the button brings back the idle text, not
    // the reason of the field that still has focus.
    QTest::mouseMove(page.window.get(), page.info->geometry().center());
    QTRY_COMPARE(page.info->text(), QStringLiteral("Pick a face to begin."));
    QCOMPARE(page.info->styleSheet(), kIdleSheet);
    QVERIFY(page.first->hasFocus());
  }

  void otherEventsReachTheControlAndChangeNothing() {
    Page page;
    page.button->setFocusPolicy(Qt::NoFocus);
    // The window is never shown, so the size is set by hand to be sure the point (5, 5) lies
    // inside the button; a release outside it would not click.
    page.button->resize(80, 30);
    Explain::For(page.button, page.info, QStringLiteral("Builds the part."));
    Explain::For(page.first, page.info, QStringLiteral("The part's name."));
    // A colour Explain does not use serves as a marker: had any of these events touched the line,
    // its sheet would have been replaced.
    page.info->setStyleSheet(QStringLiteral("color: red;"));

    QSignalSpy clicked(page.button, &QPushButton::clicked);
    const QPointF at(5, 5);
    for (QEvent::Type type : {QEvent::HoverEnter, QEvent::HoverMove, QEvent::HoverLeave}) {
      QHoverEvent hover(type, at, at, at);
      QApplication::sendEvent(page.button, &hover);
    }
    QMouseEvent press(QEvent::MouseButtonPress, at, at, at, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(page.button, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, at, at, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(page.button, &release);
    QCOMPARE(clicked.count(), 1);
    QKeyEvent key(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
    QApplication::sendEvent(page.first, &key);
    QCOMPARE(page.first->text(), QStringLiteral("x"));

    QCOMPARE(page.info->text(), QStringLiteral("Pick a face to begin."));
    QCOMPARE(page.info->styleSheet(), QStringLiteral("color: red;"));
  }

  // A control with nothing to explain leaves the line to what the page says: a blank in
  // its place hid a refusal the window had just said.
  void aControlWithoutAReasonLeavesTheLineAsItIs() {
    Page page;
    // A null reason still goes through Explain::For, so this covers a control that is attached but
    // has nothing to say.
    Explain::For(page.button, page.info, QString());
    page.info->setText(QStringLiteral("corrupt.stl could not be read as a scan"));
    for (const QEvent::Type type : {QEvent::Enter, QEvent::FocusIn}) {
      Send(page.button, type);
      QCOMPARE(page.info->text(), QStringLiteral("corrupt.stl could not be read as a scan"));
    }
    QCOMPARE(page.button->toolTip(), QString());
  }

  void goneOrMissingInfoLine() {
    Page page;
    auto* gone = new QLabel;
    Explain::For(page.button, gone, QStringLiteral("Builds the part."));
    // The label goes while the button still refers to it. The enter and leave that follow must
    // cope with that, and the tool tip must survive.
    delete gone;
    Send(page.button, QEvent::Enter);
    Send(page.button, QEvent::Leave);
    QCOMPARE(page.button->toolTip(), QStringLiteral("Builds the part."));

    // With no info line at all, the reason is still given as the tool tip.
    Explain::For(page.first, nullptr, QStringLiteral("The part's name."));
    Send(page.first, QEvent::FocusIn);
    QCOMPARE(page.first->toolTip(), QStringLiteral("The part's name."));

    // This label has no idle property, so leaving the control empties it; the text it had before
    // is not restored.
    QLabel bare;
    bare.setText(QStringLiteral("before"));
    QPushButton control;
    Explain::For(&control, &bare, QStringLiteral("why"));
    Send(&control, QEvent::Enter);
    QCOMPARE(bare.text(), QStringLiteral("Why"));
    Send(&control, QEvent::Leave);
    QCOMPARE(bare.text(), QString());
    QCOMPARE(bare.styleSheet(), kIdleSheet);
  }

  void reasonIsNotTakenFromAForeignChildOfTheSameName() {
    QPushButton control;
    QLabel info;
    // A plain QObject bearing the name Explain looks for must not be taken for one. The count of 2
    // below is this object plus a single Explain, so the second call found and reused its own.
    auto* foreign = new QObject(&control);
    foreign->setObjectName(QStringLiteral("Explain"));
    Explain::For(&control, &info, QStringLiteral("first"));
    Explain::For(&control, &info, QStringLiteral("second"));
    QCOMPARE(ExplainChildren(&control), 2);
    Send(&control, QEvent::Enter);
    QCOMPARE(info.text(), QStringLiteral("Second"));
  }
};

class StyleTest : public QObject {
  Q_OBJECT

 private slots:
  void ink_data() {
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<QString>("sheet");
    // Each channel is written as two hex digits: 200 is c8 and 60 is 3c, giving #c83c3c.
    QTest::newRow("bold") << QColor(200, 60, 60) << true
                          << "background: transparent; color: #c83c3c; font-weight: bold;";
    QTest::newRow("plain") << QColor(0, 112, 224) << false << "background: transparent; color: #0070e0;";
    // The channels 10, 20 and 255 become 0a, 14 and ff, with the leading zero kept; the alpha of
    // 128 is dropped.
    QTest::newRow("alpha not written")
        << QColor(10, 20, 255, 128) << false << "background: transparent; color: #0a14ff;";
  }
  void ink() {
    QFETCH(QColor, colour);
    QFETCH(bool, bold);
    QFETCH(QString, sheet);
    QCOMPARE(Style::Ink(colour, bold), sheet);
  }

  // Only the left bar takes the colour given, 230, 160, 20 as #e6a014 with its alpha left out; the
  // text keeps a fixed grey.
  void barred() {
    QCOMPARE(
        Style::Barred(QColor(230, 160, 20, 90)),
        QStringLiteral("background: transparent; color: #c0c0c0; border: 0; border-left: 3px solid #e6a014; "
                       "padding-left: 6px;"));
  }
};

KESK_TEST(ExplainTest)
KESK_TEST(StyleTest)
#include "ExplainTest.moc"
