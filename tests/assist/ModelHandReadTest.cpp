/*
 * Builds small panels of widgets in a test window, asks the hand to read them by id, and compares
 * the lines that come back. Requests go in-process through AnswerAs, so no socket or token takes
 * part. The helpers put a panel on the page, fill it, send the "read" request and unpack the
 * reply's "text" array. Every test makes its own Window, so no ids or widgets carry over between
 * tests or data rows.
 */
#include "HandTestKit.h"

#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QStandardItemModel>
#include <QTableView>
#include <QTreeWidget>
#include <QtTest>

using HandTestKit::Window;

namespace {

// A named panel added to the kit's window, shown.
QWidget* HandReadPanel(Window& w, const QString& id) {
  auto* panel = new QWidget(w.page);
  // The layout installs itself on the panel; HandReadAdd relies on finding it there.
  new QVBoxLayout(panel);
  w.page->layout()->addWidget(panel);
  HandId(panel, id);
  // Shown by hand because a layout shows a newly added child only later, from the event loop, and
  // the read comes before that.
  panel->show();
  return panel;
}

// Hands the control over to the panel, which then owns it, and returns it as its own type so a
// caller can go on with calls such as setEchoMode. The panel must already have a layout.
template <typename Control>
Control* HandReadAdd(QWidget* panel, Control* control) {
  control->setParent(panel);
  panel->layout()->addWidget(control);
  // Has to follow setParent, which hides a widget even when it was visible before.
  control->show();
  return control;
}

QJsonObject HandReadOf(Window& w, const QString& id, const QJsonValue& cap = QJsonValue(QJsonValue::Undefined)) {
  QJsonObject request{{"op", "read"}, {"id", id}};
  // An undefined cap leaves the key out altogether, which is how a test asks for the default
  // limit; any other value, of whatever JSON type, is sent as it is.
  if (!cap.isUndefined()) request.insert("cap", cap);
  return w.hand->AnswerAs(QStringLiteral("assistant"), request);
}

// A reply without "text", such as a refusal, comes out as an empty list, while an empty field
// comes out as an empty string in the list.
QStringList HandReadLines(const QJsonObject& reply) {
  QStringList lines;
  for (const QJsonValue& line : reply.value("text").toArray()) lines << line.toString();
  return lines;
}

}  // namespace

class ModelHandReadTest : public QObject {
  Q_OBJECT

 private slots:
  // A panel reads as its labels, fields and buttons in the order they were added; an
  // empty field still gives its line, an empty label none, a password field nothing; a
  // caption's word joiners are not read.
  void APanelReadsInOrder() {
    Window w;
    QWidget* panel = HandReadPanel(w, "test.panel");
    HandReadAdd(panel, new QLabel(QStringLiteral("  Width  ")));
    HandReadAdd(panel, new QLabel(QStringLiteral("Conductivity, W/\u2060m/\u2060K")));
    HandReadAdd(panel, new QLineEdit(QStringLiteral("12")));
    HandReadAdd(panel, new QLineEdit(QStringLiteral("sk-secret-123")))->setEchoMode(QLineEdit::Password);
    HandReadAdd(panel, new QLineEdit);
    HandReadAdd(panel, new QLabel);
    HandReadAdd(panel, new QLabel(QStringLiteral("<b>Bold</b> and plain")));
    auto* shown = HandReadAdd(panel, new QLabel(QStringLiteral("<b>as written</b>")));
    // Without this the label would detect the tags as rich text and read like the one before it.
    shown->setTextFormat(Qt::PlainText);
    HandReadAdd(panel, new QPushButton(QStringLiteral("&Apply")));
    HandReadAdd(panel, new QPushButton)->setIcon(QIcon());
    const QJsonObject reply = HandReadOf(w, "test.panel");
    QCOMPARE(reply.value("ok").toBool(), true);
    QCOMPARE(reply.value("id").toString(), QStringLiteral("test.panel"));
    // Ten controls give seven lines: the password field, the empty label and the button without a
    // caption drop out. Outer spaces and the button's mnemonic mark go too, and a button's caption
    // stands in brackets.
    QCOMPARE(HandReadLines(reply),
             (QStringList{"Width", "Conductivity, W/m/K", "12", "", "Bold and plain", "<b>as written</b>", "[Apply]"}));
    QVERIFY(!reply.contains("shows"));
    QCOMPARE(reply.value("said").toObject(), w.Said());
  }

  // Tree rows read with their depth and all their columns; hidden rows and what is
  // under them are left out; table cells are not read, widgets inside a table are.
  void TreesAndTables() {
    Window w;
    QWidget* panel = HandReadPanel(w, "test.rows");
    auto* tree = HandReadAdd(panel, new QTreeWidget);
    tree->setColumnCount(2);
    auto* part = new QTreeWidgetItem(tree, QStringList{QStringLiteral("Part"), QString()});
    // One level down gives two spaces and a tab parts the columns, hence "  Hole\t4 mm"; the empty
    // second column of "Part" leaves no trailing tab.
    new QTreeWidgetItem(part, QStringList{QStringLiteral("Hole"), QStringLiteral("4 mm")});
    auto* hidden = new QTreeWidgetItem(part, QStringList{QStringLiteral("Hidden"), QStringLiteral("x")});
    // This row is not hidden itself, so it stays out only if the reader stops at its hidden
    // parent.
    new QTreeWidgetItem(hidden, QStringList{QStringLiteral("Under hidden")});
    hidden->setHidden(true);
    new QTreeWidgetItem(tree, QStringList{QStringLiteral("Study")});
    auto* table = HandReadAdd(panel, new QTableView);
    QStandardItemModel model(2, 2);
    model.setItem(0, 0, new QStandardItem(QStringLiteral("cell")));
    table->setModel(&model);
    // Comes after setModel, since the index must belong to the view's current model. The view
    // takes ownership of the label.
    table->setIndexWidget(model.index(1, 1), new QLabel(QStringLiteral("inside")));
    QCOMPARE(HandReadLines(HandReadOf(w, "test.rows")), (QStringList{"Part", "  Hole\t4 mm", "Study", "inside"}));
  }

  // "cap" bounds the lines; without it at most 400 come.
  void CapsTheLines_data() {
    QTest::addColumn<QJsonValue>("cap");
    QTest::addColumn<int>("lines");
    QTest::newRow("one") << QJsonValue(1) << 1;
    QTest::newRow("none given") << QJsonValue(QJsonValue::Undefined) << 400;
    // A cap that is no whole number is not refused; the default of 400 applies.
    QTest::newRow("a text") << QJsonValue("3") << 400;
    QTest::newRow("a fraction") << QJsonValue(2.5) << 400;
    // A given cap may go beyond 400, so all 1000 lines come.
    QTest::newRow("more than there are") << QJsonValue(5000) << 1000;
  }
  void CapsTheLines() {
    QFETCH(QJsonValue, cap);
    QFETCH(int, lines);
    Window w;
    QStringList text;
    for (int i = 0; i < 1000; ++i) text << QStringLiteral("line %1").arg(i);
    auto* editor = HandReadAdd(HandReadPanel(w, "test.notes"), new QPlainTextEdit(text.join('\n')));
    // The id sits on the editor itself, so the read starts at a single control and not at a panel.
    HandId(editor, "test.editor");
    const QStringList read = HandReadLines(HandReadOf(w, "test.editor", cap));
    QCOMPARE(read.size(), lines);
    QCOMPARE(read.first(), QStringLiteral("line 0"));
  }

  // What cannot be read is refused: an id nobody carries, a menu entry, a hidden panel.
  void WhatCannotBeRead_data() {
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("refused");
    QTest::newRow("nobody") << "test.nobody"
                            << "no control in this window is named test.nobody now; {\"op\":\"list\"} says which are";
    QTest::newRow("menu entry") << "view.grid" << "needs  it on screen, and it is put away";
    QTest::newRow("hidden panel") << "test.hidden" << "needs  it on screen, and it is put away";
  }
  void WhatCannotBeRead() {
    QFETCH(QString, id);
    QFETCH(QString, refused);
    Window w;
    HandId(w.main.menuBar()->addMenu(QStringLiteral("View"))->addAction(QStringLiteral("Grid")), "view.grid");
    HandReadPanel(w, "test.hidden")->hide();
    const QJsonObject reply = HandReadOf(w, id);
    // Comparing the whole object also proves that a refusal carries no "text".
    QCOMPARE(reply, (QJsonObject{{"ok", false}, {"id", id}, {"refused", refused}, {"said", w.Said()}}));
  }

  // A surface that says what it shows adds that to the lines.
  void ASurfaceSaysWhatItShows() {
    Window w;
    QWidget* view = HandReadPanel(w, "test.view");
    HandPointerOn(view, HandPointer{{}, {}, [] { return QJsonObject{{"tabs", QJsonArray{"Home", "plate"}}}; }});
    QCOMPARE(HandReadOf(w, "test.view").value("shows").toObject(),
             (QJsonObject{{"tabs", QJsonArray{"Home", "plate"}}}));
    QWidget* strip = HandReadPanel(w, "test.strip");
    // A pointer with no function for what it shows must leave "shows" out of the reply, not give
    // it empty.
    HandPointerOn(strip, HandPointer{[](const QString&, const QJsonArray&, QPointF&, QString&) { return false; },
                                     {QStringLiteral("step")}, {}});
    QVERIFY(!HandReadOf(w, "test.strip").contains("shows"));
  }
};

KESK_TEST(ModelHandReadTest)
#include "ModelHandReadTest.moc"
