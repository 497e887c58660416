#include "KeskTest.h"

#include "HandTestKit.h"
#include "assist/ActsColumn.h"
#include "project/History.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <memory>

namespace {

HandAct ActsAct(const QString& op, bool ok, const QString& holds, const QString& line, const QString& refused) {
  HandAct act;
  act.op = op;
  act.id = QStringLiteral("part.wall");
  act.label = QStringLiteral("Wall");
  act.ok = ok;
  act.refused = refused;
  act.who = QStringLiteral("socket peer 1");
  act.line = line;
  act.whole = line.isEmpty() ? QString() : line + QStringLiteral(" (whole)");
  act.holds = holds;
  return act;
}

QDateTime ActsAt(int second) { return QDateTime(QDate(2026, 3, 1), QTime(10, 0, second)); }

// The column's label of that name from its last drawing.
QLabel* ActsLabel(QWidget* column, const QString& name) {
  for (QLabel* label : column->findChildren<QLabel*>(name))
    if (!label->isHidden()) return label;
  return nullptr;
}

// The widgets in the column's layout, top down.
QList<QWidget*> ActsStack(const ActsColumn& column) {
  QList<QWidget*> stack;
  for (int i = 0; i < column.layout->count(); ++i)
    if (QWidget* widget = column.layout->itemAt(i)->widget()) stack << widget;
  return stack;
}

// A kit window whose hand listens on a socket in a folder of its own.
struct ActsListening {
  QTemporaryDir dir;
  HandTestKit::Window w;
  QString path = QDir(dir.path()).filePath(QStringLiteral("window.sock"));
  bool listening = false;
  QString why;
  ActsListening() { listening = w.hand->Listen(path, why); }
};

}  // namespace

class ActsColumnTest : public QObject {
  Q_OBJECT

 private slots:
  void aFreshColumn() {
    QLabel info;
    ActsColumn column(&info, nullptr);
    QCOMPARE(column.objectName(), QStringLiteral("AssistActs"));
    QCOMPARE(KeskTest::HandIdOf(&column), QStringLiteral("assist.acts.rows"));
    QCOMPARE(column.said, (QStringList{"heading\tActivity\tThis session", "acts\t\tnothing done",
                                       "door\tOpen Log\tgreyed"}));
    QVERIFY(column.noneRow);
    QCOMPARE(column.noneRow->objectName(), QStringLiteral("AssistActsNone"));
    QCOMPARE(column.noneRow->toolTip(), QStringLiteral("No model can act in this window: it is not set up to take one."));
    QCOMPARE(column.headingTag->text(), QStringLiteral("This session"));
    QVERIFY(column.headingTag->styleSheet().contains(QStringLiteral("#8a8f98")));
    auto* openLog = column.findChild<QPushButton*>();
    QCOMPARE(KeskTest::HandIdOf(openLog), QStringLiteral("assist.acts.open-log"));
    QVERIFY(!openLog->isEnabled());
    QCOMPARE(openLog->toolTip(), QStringLiteral("Nothing has run yet."));
    QCOMPARE(openLog->parentWidget()->objectName(), QStringLiteral("AssistActsDoors"));
  }

  void actsOfEachKind_data() {
    QTest::addColumn<QString>("op");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("holds");
    QTest::addColumn<QString>("stateLine");
    QTest::addColumn<QString>("refused");
    QTest::addColumn<QString>("verb");
    QTest::addColumn<QString>("verbColour");
    QTest::addColumn<QString>("outcome");
    QTest::addColumn<QString>("outcomeColour");
    QTest::addColumn<QString>("tip");
    QTest::addColumn<QString>("line");
    QTest::newRow("typed, holding the text")
        << "type" << true << "12.5" << "Wall set" << "" << "typed" << "#c0c0c0" << "12.5" << "#c0c0c0"
        << "Wall set (whole)" << "act\t10:00:07\tmodel\ttyped\tWall\t12.5";
    QTest::newRow("pressed, holding nothing")
        << "press" << true << "" << "Built" << "" << "pressed" << "#c0c0c0" << "Built" << "#c0c0c0"
        << "Built (whole)" << "act\t10:00:07\tmodel\tpressed\tWall\tBuilt";
    QTest::newRow("refused") << "press" << false << "" << "" << "Wall is greyed: open a part first" << "refused"
                             << "#8a8f98" << "Wall is greyed: open a part first" << "#c0c0c0"
                             << "Wall is greyed: open a part first"
                             << "act\t10:00:07\tmodel\trefused\tWall\tWall is greyed: open a part first";
    QTest::newRow("nothing came of it") << "click" << true << "" << "" << "" << "clicked" << "#c0c0c0" << "-"
                                        << "#8a8f98" << "" << "act\t10:00:07\tmodel\tclicked\tWall\t";
  }
  void actsOfEachKind() {
    QFETCH(QString, op);
    QFETCH(bool, ok);
    QFETCH(QString, holds);
    QFETCH(QString, stateLine);
    QFETCH(QString, refused);
    const HandAct act = ActsAct(op, ok, holds, stateLine, refused);
    QLabel info;
    ActsColumn column(&info, nullptr);
    column.Add(act, ActsAt(7));
    QVERIFY(!column.noneRow);
    QCOMPARE(column.rows.size(), 1);
    QWidget* row = column.findChild<QWidget*>(QStringLiteral("AssistAct_1"));
    QVERIFY(row);
    const QList<QLabel*> cells = row->findChildren<QLabel*>();
    QCOMPARE(cells.at(0)->text(), QStringLiteral("10:00:07"));
    QCOMPARE(cells.at(1)->text(), QStringLiteral("model"));
    QTEST(cells.at(2)->text(), "verb");
    QFETCH(QString, verbColour);
    QVERIFY(cells.at(2)->styleSheet().contains(verbColour));
    QCOMPARE(cells.at(3)->text(), QStringLiteral("Wall"));
    QCOMPARE(cells.at(3)->toolTip(), QStringLiteral("part.wall"));
    QLabel* came = ActsLabel(&column, QStringLiteral("AssistActCame_1"));
    QTEST(came->text(), "outcome");
    QFETCH(QString, outcomeColour);
    QCOMPARE(came->styleSheet(),
             QStringLiteral("background: transparent; color: %1; font-size: 11px;").arg(outcomeColour));
    QCOMPARE(came->contentsMargins(), QMargins(90, 0, 0, 2));
    QFETCH(QString, tip);
    QCOMPARE(came->toolTip(), tip.isEmpty() ? QString() : tip);
    QFETCH(QString, line);
    QCOMPARE(column.said, (QStringList{"heading\tActivity\tThis session", line, "door\tOpen Log\tgreyed"}));
  }

  void theNewestStandsUnderTheHeadingAndFiftyAreKept() {
    QLabel info;
    ActsColumn column(&info, nullptr);
    for (int i = 0; i < ActsColumn::kRowsKept + 1; ++i)
      column.Add(ActsAct(QStringLiteral("press"), true, QStringLiteral("n%1").arg(i), QString(), QString()), ActsAt(i));
    QCOMPARE(column.rows.size(), 50);
    QCOMPARE(column.rowWidgets.size(), 50);
    QCOMPARE(column.rows.first().act.holds, QStringLiteral("n1"));  // the first act is gone
    QCOMPARE(column.said.size(), 52);
    QCOMPARE(column.said.at(1), QStringLiteral("act\t10:00:50\tmodel\tpressed\tWall\tn50"));
    QCOMPARE(column.said.at(50), QStringLiteral("act\t10:00:01\tmodel\tpressed\tWall\tn1"));
    QList<QWidget*> stack = ActsStack(column);
    QCOMPARE(stack.size(), 1 + 50 + 1);
    QCOMPARE(stack.at(1), column.rowWidgets.last());
    QCOMPARE(stack.at(50), column.rowWidgets.first());
    QStringList shown;
    for (QWidget* row : column.rowWidgets) shown << row->findChildren<QLabel*>().last()->text();
    QVERIFY(!shown.contains(QStringLiteral("n0")));
    // A redraw draws the same, newest on top.
    column.Redraw();
    stack = ActsStack(column);
    QCOMPARE(stack.size(), 1 + 50 + 1);
    QCOMPARE(stack.at(1)->findChildren<QLabel*>().last()->text(), QStringLiteral("n50"));
    QCOMPARE(column.said.at(1), QStringLiteral("act\t10:00:50\tmodel\tpressed\tWall\tn50"));
  }

  void boundToAHandOnItsSocket() {
    ActsListening s;
    QVERIFY2(s.listening, qPrintable(s.why));
    QLabel info;
    ActsColumn column(&info, nullptr);
    column.Bind(s.w.hand.get(), nullptr);
    QCOMPARE(column.noneRow->toolTip(),
             QStringLiteral("No model has acted in this window yet; a model reaches it through %1.")
                 .arg(s.w.hand->socketPath));
    QVERIFY(s.w.hand->socketPath.endsWith(QStringLiteral("window.sock")));
    QList<bool> tags;
    connect(s.w.hand.get(), &ModelHand::Acting, this, [&column, &tags](bool) {
      tags << (column.headingTag->text() == QLatin1String("acting"));
    });
    s.w.width->setEchoMode(QLineEdit::Password);
    HandTestKit::Peer peer(s.path);
    peer.Ask(*s.w.hand, {{"op", "press"}, {"id", "test.poke"}});
    QVERIFY(peer.Heard(1));
    peer.Ask(*s.w.hand, {{"op", "type"}, {"id", "test.width"}, {"text", "s3cret"}});
    QVERIFY(peer.Heard(2));
    QTRY_COMPARE(column.rows.size(), 2);
    QVERIFY(tags.contains(true));
    QTRY_COMPARE(column.headingTag->text(), QStringLiteral("This session"));
    QCOMPARE(column.rows.at(0).act.id, QStringLiteral("test.poke"));
    QCOMPARE(column.rows.at(0).act.line, QStringLiteral("Poked 1"));
    QCOMPARE(s.w.width->text(), QStringLiteral("s3cret"));
    for (const QString& line : column.said) QVERIFY2(!line.contains(QStringLiteral("s3cret")), qPrintable(line));
    for (QLabel* label : column.findChildren<QLabel*>()) {
      QVERIFY(!label->text().contains(QStringLiteral("s3cret")));
      QVERIFY(!label->toolTip().contains(QStringLiteral("s3cret")));
    }
    // The hand gone: nothing bound, and the column says so.
    s.w.hand.reset();
    column.rows.clear();
    column.Redraw();
    QCOMPARE(column.noneRow->toolTip(), QStringLiteral("No model can act in this window: it is not set up to take one."));
  }

  void aNewBindDropsTheOldHand() {
    HandTestKit::Window w;
    QLabel info;
    ActsColumn column(&info, nullptr);
    column.Bind(w.hand.get(), nullptr);
    QCOMPARE(column.noneRow->toolTip(),
             QStringLiteral("No model has acted in this window yet, and none can reach it now."));  // not listening
    QVERIFY(w.hand->AnswerAs("plan", {{"op", "press"}, {"id", "test.poke"}}).value("ok").toBool());
    QCOMPARE(column.rows.size(), 1);
    QCOMPARE(column.said.at(1).section(u'\t', 2, 2), QStringLiteral("plan"));
    column.Bind(nullptr, nullptr);
    QVERIFY(w.hand->AnswerAs("plan", {{"op", "press"}, {"id", "test.poke"}}).value("ok").toBool());
    QCOMPARE(column.rows.size(), 1);  // kept, and no more heard
    QCOMPARE(ActsStack(column).size(), 3);
  }

  void openLogListsOnlyTheModelsActs() {
    QWidget top;
    QLabel info;
    auto* column = new ActsColumn(&info, &top);
    History history(nullptr);
    history.by = QStringLiteral("model");
    history.DidPermanently(QStringLiteral("Set wall"), QStringLiteral("wall 3 mm"), QStringLiteral("kept"));
    history.by = QStringLiteral("person");
    history.DidPermanently(QStringLiteral("Renamed part"), QStringLiteral("bracket"), QStringLiteral("kept"));
    column->Bind(nullptr, &history);
    QCOMPARE(column->said.last(), QStringLiteral("door\tOpen Log\table"));
    auto* openLog = column->findChildren<QPushButton*>().last();
    QVERIFY(openLog->isEnabled());
    QCOMPARE(openLog->toolTip(), QStringLiteral("Show everything the model did."));
    openLog->click();
    auto* window = top.findChild<QWidget*>(QStringLiteral("HistoryWindow"));
    QVERIFY(window && window->isVisible());
    auto* list = window->findChild<QTreeWidget*>(QStringLiteral("HistoryList"));
    QCOMPARE(list->topLevelItemCount(), 1);
    QCOMPARE(list->topLevelItem(0)->text(0), QStringLiteral("Set wall"));
    window->close();
  }
};

KESK_TEST(ActsColumnTest)
#include "ActsColumnTest.moc"
