/*
 * Checks two things side by side: how a part spec is read as a list of build steps, and how the
 * acts of a session appear in the History window. The spec tests turn JSON text into objects and
 * compare what HistoryOf, ReplacedAtPath and Plain return with tables of expected values. The
 * window tests record acts in a History, open the window with ShowHistoryWindow and read its
 * labels, rows and colours back from the widgets. Each test builds its own parent and History, so
 * none depends on another having run.
 */
#include "KeskTest.h"

#include "project/History.h"
#include "project/HistoryWindow.h"
#include "project/OutlinerPanel.h"
#include "window/MainWindowPartHistory.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

namespace {

// Text that does not parse gives an empty object and no error, so a typo in a table row shows up
// as missing steps, not as a parse failure.
QJsonObject PartHistoryJson(const char* text) { return QJsonDocument::fromJson(text).object(); }

// address|label|chain for each step, in walk order.
QStringList PartHistoryRows(const QJsonObject& spec) {
  QStringList rows;
  // The three values go into one arg call, so a percent sign inside a label would not be taken for
  // a placeholder.
  for (const TimelineStep& step : HistoryOf(spec))
    rows << QStringLiteral("%1|%2|%3").arg(step.address, step.label, step.onMainLine ? "chain" : "side");
  return rows;
}

}  // namespace

// Qt Test calls the private slots. A slot whose name ends in _data fills the table for the slot of
// the same name without it, which then runs once per row. QFETCH finds a column by its name and
// type, so both must match addColumn.
class MainWindowPartHistoryTest : public QObject {
  Q_OBJECT

 private slots:
  // The rows fix the order of the walk: the operands come before the step that uses them, and a
  // sketch comes after the step under "of" but before its own step. Here the pad's sketch is
  // Sketch1 and the pocket's is Sketch2, because the pad lies deeper.
  void WalksTheSpecInBuildOrder_data() {
    QTest::addColumn<QString>("spec");
    QTest::addColumn<QStringList>("rows");
    QTest::newRow("fillet of a cut of an extrusion, with sketches")
        << R"({"solid":{"kind":"fillet","of":{"kind":"pocket","sketch":{},"of":{"kind":"pad","sketch":{}}}}})"
        << QStringList{"solid.of.of.sketch|Sketch1|side", "solid.of.of|Extrude1|chain", "solid.of.sketch|Sketch2|side",
                       "solid.of|Extruded Cut1|chain", "solid|Fillet1|chain"};
    // With no "of" the chain goes on through "a", so the box is on it and the cylinder is a side
    // step.
    QTest::newRow("fuse of a box and a cylinder")
        << R"({"solid":{"kind":"fuse","a":{"kind":"box"},"b":{"kind":"cylinder"}}})"
        << QStringList{"solid.a|Box1|chain", "solid.b|Cylinder1|side", "solid|Fuse1|chain"};
    // Once "of" is there it takes the chain, and "a" drops to the side although it is still
    // walked.
    QTest::newRow("of and a both walked, the chain follows of")
        << R"({"solid":{"kind":"cut","of":{"kind":"box"},"a":{"kind":"sphere"}}})"
        << QStringList{"solid.of|Box1|chain", "solid.a|Sphere1|side", "solid|Cut1|chain"};
    QTest::newRow("a chain under b stays a side branch")
        << R"({"solid":{"kind":"fuse","a":{"kind":"box"},"b":{"kind":"fillet","of":{"kind":"box"}}}})"
        << QStringList{"solid.a|Box1|chain", "solid.b.of|Box2|side", "solid.b|Fillet1|side", "solid|Fuse1|chain"};
    // The text "solid.a" is not looked up as an address, and "at" gives no step even though it
    // holds an object. Only the fillet itself is left.
    QTest::newRow("operands that are not objects are not followed")
        << R"({"solid":{"kind":"fillet","of":"solid.a","a":3,"b":null,"at":{"kind":"box"}}})"
        << QStringList{"solid|Fillet1|chain"};
    // "pad" and "Pad" both count as Extrude, giving Extrude1 and Extrude2, while the pocket starts
    // its own count at 1.
    QTest::newRow("letter case shares a noun, each noun counts alone")
        << R"({"solid":{"kind":"pocket","of":{"kind":"pad","of":{"kind":"Pad"}}}})"
        << QStringList{"solid.of.of|Extrude1|chain", "solid.of|Extrude2|chain", "solid|Extruded Cut1|chain"};
    // Numbers follow the walk and not the chain. The fuse under "a" is Fuse1, the side one under
    // "b" is Fuse2, and the root, reached last, is Fuse3 although it ends the chain.
    QTest::newRow("a side branch first in the walk takes the lower number")
        << R"({"solid":{"kind":"fuse","a":{"kind":"fuse","a":{"kind":"box"},"b":{"kind":"box"}},"b":{"kind":"fuse","a":{"kind":"box"},"b":{"kind":"box"}}}})"
        << QStringList{"solid.a.a|Box1|chain", "solid.a.b|Box2|side", "solid.a|Fuse1|chain", "solid.b.a|Box3|side",
                       "solid.b.b|Box4|side", "solid.b|Fuse2|side", "solid|Fuse3|chain"};
    QTest::newRow("no solid") << R"({"name":"empty"})" << QStringList{};
    QTest::newRow("solid not an object") << R"({"solid":"box"})" << QStringList{};
  }
  void WalksTheSpecInBuildOrder() {
    QFETCH(QString, spec);
    QFETCH(QStringList, rows);
    QCOMPARE(PartHistoryRows(PartHistoryJson(spec.toUtf8().constData())), rows);
  }

  // The step's kind, its row name moved to the note, and the sketch step's own fields.
  void FillsEveryMemberOfAStep() {
    const QList<TimelineStep> steps =
        HistoryOf(PartHistoryJson(R"({"solid":{"kind":"pad","heightMm":10,"sketch":{"lines":[]}}})"));
    // QCOMPARE leaves the test when it fails, so the indexing below is reached only with two steps
    // in the list.
    QCOMPARE(steps.size(), 2);
    // The sketch in the spec has no "kind" of its own, so this word comes from the walk.
    QCOMPARE(steps[0].kind, QString("sketch"));
    QCOMPARE(steps[0].note, QString());
    // A sketch step wears the sketch's glyph, not the Body one a kind without a drawing gets.
    const QImage sketchGlyph = steps[0].icon.pixmap(20).toImage();
    QCOMPARE(sketchGlyph, SketchStepGlyph().pixmap(20).toImage());
    QVERIFY(sketchGlyph != OutlinerPanel::KindGlyph("sketch", 20).pixmap(20).toImage());
    QCOMPARE(steps[1].kind, QString("pad"));
    QVERIFY(!steps[1].note.isEmpty());
    QVERIFY(steps[1].note != steps[1].label);
    // A kind that is a number still makes a step, with an empty kind; the solid is not dropped.
    const QList<TimelineStep> kindless = HistoryOf(PartHistoryJson(R"({"solid":{"kind":7}})"));
    QCOMPARE(kindless.size(), 1);
    QCOMPARE(kindless[0].kind, QString());
  }

  void ReplacesTheMemberAtAPath_data() {
    QTest::addColumn<QString>("object");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("result");
    QTest::newRow("root of a spec") << R"({"name":"p","solid":{"kind":"box"}})" << "solid"
                                    << R"({"name":"p","solid":{"kind":"new"}})";
    QTest::newRow("deep, siblings kept") << R"({"solid":{"kind":"fuse","a":{"kind":"box"},"b":{"kind":"cone"}}})"
                                         << "solid.b" << R"({"solid":{"kind":"fuse","a":{"kind":"box"},"b":{"kind":"new"}}})";
    // Two levels are involved: "of" is created inside the box, then "a" inside "of", and the box
    // keeps its own kind.
    QTest::newRow("absent members become objects") << R"({"solid":{"kind":"box"}})" << "solid.of.a"
                                                   << R"({"solid":{"kind":"box","of":{"a":{"kind":"new"}}}})";
    // The text "x" cannot hold a member, so it is lost when the object takes its place.
    QTest::newRow("a text on the way becomes an object") << R"({"solid":{"of":"x"}})" << "solid.of.b"
                                                         << R"({"solid":{"of":{"b":{"kind":"new"}}}})";
  }
  void ReplacesTheMemberAtAPath() {
    QFETCH(QString, object);
    QFETCH(QString, path);
    QFETCH(QString, result);
    const QJsonObject replaced = ReplacedAtPath(PartHistoryJson(object.toUtf8().constData()), path.split('.'), 0,
                                                QJsonObject{{"kind", "new"}});
    // Objects are compared by their members, so the order and spacing of the expected text do not
    // matter.
    QCOMPARE(replaced, PartHistoryJson(result.toUtf8().constData()));
  }

  void PlainTextOfAValue_data() {
    QTest::addColumn<QJsonValue>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("list of numbers") << QJsonValue(QJsonArray{80, 40, 8}) << "80, 40, 8";
    QTest::newRow("no rounding noise") << QJsonValue(0.1) << "0.1";
    // Twelve significant digits are kept. The same limit makes 0.1 print as "0.1" without the tail
    // of its binary value.
    QTest::newRow("twelve digits") << QJsonValue(1.0 / 3.0) << "0.333333333333";
    QTest::newRow("large") << QJsonValue(1e20) << "1e+20";
    QTest::newRow("true") << QJsonValue(true) << "yes";
    QTest::newRow("false") << QJsonValue(false) << "no";
    QTest::newRow("string") << QJsonValue("M6") << "M6";
    QTest::newRow("mixed list") << QJsonValue(QJsonArray{1.5, "x"}) << "1.5, x";
    // One element without a plain text empties the whole list: the 1 before it is not shown alone.
    QTest::newRow("list with an object") << QJsonValue(QJsonArray{1, QJsonObject{}}) << "";
    QTest::newRow("list with a list") << QJsonValue(QJsonArray{1, QJsonArray{2}}) << "";
    QTest::newRow("null") << QJsonValue() << "";
    QTest::newRow("object") << QJsonValue(QJsonObject{{"a", 1}}) << "";
  }
  void PlainTextOfAValue() {
    QFETCH(QJsonValue, value);
    QFETCH(QString, text);
    QCOMPARE(Plain(value), text);
  }

  // Newest first; who did it and whether it can be taken back, with the filter. The
  // head counts what Undo can still reach: neither the act undone nor the one for good.
  void HistoryWindowListsTheActs() {
    QWidget parent;
    History history(&parent);
    // The callbacks do nothing and return true, so only the bookkeeping of the acts is tested.
    history.Did("Extrude", "pad 10 mm", [] { return true; }, [] { return true; });
    history.Did("", "only a detail", [] { return true; }, [] { return true; });
    history.by = "model";
    history.DidPermanently("Export", "", "the file was written");
    // Export is the newest act but is for good, so Undo passes over it and takes back "only a
    // detail". That leaves Extrude as the one act still to be undone, out of three.
    QVERIFY(history.Undo());

    // The pointer clears itself when the window is deleted, which is how the test sees that
    // closing destroys it.
    QPointer<QWidget> shown = ShowHistoryWindow(&parent, &history, QString());
    QVERIFY(shown);
    QCOMPARE(shown->objectName(), QString("HistoryWindow"));
    QCOMPARE(shown->windowTitle(), QString("Kesk  -  History"));
    QVERIFY(shown->isWindow());
    // No name is given, so this takes the first label found; a label placed ahead of the counts
    // would break the test.
    auto* counts = shown->findChild<QLabel*>();
    QCOMPARE(counts->text(), QString("Actions this session  3        can be undone  1"));
    auto* list = shown->findChild<QTreeWidget*>("HistoryList");
    QCOMPARE(list->topLevelItemCount(), 3);
    const auto row = [list](int i) {
      QTreeWidgetItem* item = list->topLevelItem(i);
      return QStringList{item->text(0), item->text(2), item->text(3), item->toolTip(0), item->toolTip(3)};
    };
    // The doer is the one set when the act was recorded: Export came after "by" changed, and the
    // two older acts still say "You".
    QCOMPARE(row(0), (QStringList{"Export", "Assist", "No", "", "the file was written"}));
    // An act without a title shows its detail in the title column, and keeps it as the tooltip
    // too.
    QCOMPARE(row(1), (QStringList{"only a detail", "You", "Undone", "only a detail", ""}));
    QCOMPARE(row(2), (QStringList{"Extrude", "You", "Yes", "pad 10 mm", ""}));
    QCOMPARE(list->topLevelItem(0)->foreground(2).color(), QColor(0, 112, 224));
    QCOMPARE(list->topLevelItem(1)->foreground(3).color(), QColor(138, 143, 152));
    shown->close();
    // The deletion may wait for the event loop, so the check is repeated for a while instead of
    // made once.
    QTRY_VERIFY(!shown);

    // The filter keeps the count of all acts but lists only the doer's.
    QWidget* filtered = ShowHistoryWindow(&parent, &history, "model");
    QCOMPARE(filtered->findChild<QTreeWidget*>("HistoryList")->topLevelItemCount(), 1);
    QCOMPARE(filtered->findChild<QLabel*>()->text(), QString("Actions this session  3        can be undone  1"));

    // A new act throws the undone one's redo away: it is listed and counted no more.
    history.by = "person";
    // "only a detail" is dropped and Fillet added, so the total stays 3, while Extrude and Fillet
    // make 2 that can be undone.
    history.Did("Fillet", "", [] { return true; }, [] { return true; });
    RefillHistoryWindow(filtered);
    QCOMPARE(filtered->findChild<QLabel*>()->text(), QString("Actions this session  3        can be undone  2"));
    shown = ShowHistoryWindow(&parent, &history, QString());
    list = shown->findChild<QTreeWidget*>("HistoryList");
    QStringList titles;
    for (int i = 0; i < list->topLevelItemCount(); ++i) titles << list->topLevelItem(i)->text(0);
    // Sorted so that only which acts are listed is compared here, not their order.
    titles.sort();
    QCOMPARE(titles, (QStringList{"Export", "Extrude", "Fillet"}));
  }

  // The window opens over the centre of the one it belongs to, not at the screen's
  // corner over the panels, and leaves by its Close button or by Escape.
  void HistoryWindowOpensOverItsWindowAndCloses_data() {
    QTest::addColumn<bool>("byEscape");
    QTest::newRow("Close") << false;
    QTest::newRow("Escape") << true;
  }
  void HistoryWindowOpensOverItsWindowAndCloses() {
    QFETCH(bool, byEscape);
    QWidget parent;
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // Only the left and top edges move in, which puts the parent's middle away from the screen's.
    // On a screen 1920 wide the left edge is at 240 and the middle near 1080 instead of 960, so a
    // window centred on the screen would miss the 4 pixel tolerance.
    parent.setGeometry(screen.adjusted(screen.width() / 8, screen.height() / 8, 0, 0));
    parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&parent));
    History history(&parent);
    QPointer<QWidget> shown = ShowHistoryWindow(&parent, &history, QString());
    // The frame's place is read next, and it is settled only once the window is on screen.
    QVERIFY(QTest::qWaitForWindowExposed(shown));
    // Along each side the screen has room for, the window's middle is the parent's (up
    // to the frame, not known before it shows); along one it has not, it starts at the
    // screen's edge.
    const QRect placed = shown->frameGeometry();
    const QPoint middle = parent.frameGeometry().center();
    if (placed.width() <= screen.width())
      QVERIFY2(qAbs(placed.center().x() - middle.x()) <= 4, qPrintable(QString::number(placed.center().x())));
    else
      QCOMPARE(placed.left(), screen.left());
    if (placed.height() <= screen.height())
      QVERIFY2(qAbs(placed.center().y() - middle.y()) <= 4, qPrintable(QString::number(placed.center().y())));
    else
      QCOMPARE(placed.top(), screen.top());
    // Found by its handId and not by its text, so the text can be checked separately; it stays
    // null if no button matches.
    QPushButton* close = nullptr;
    for (QPushButton* button : shown->findChildren<QPushButton*>())
      if (button->property("handId").toString() == QLatin1String("history.close")) close = button;
    QVERIFY(close);
    QCOMPARE(close->text(), QStringLiteral("Close"));
    if (byEscape) {
      shown->activateWindow();
      QVERIFY(QTest::qWaitForWindowActive(shown));
      // The key is sent to the list and not to the window, so Escape has to work from inside the
      // list as well.
      QTest::keyClick(shown->findChild<QTreeWidget*>("HistoryList"), Qt::Key_Escape);
    } else {
      close->click();
    }
    QTRY_VERIFY(!shown);
  }

  void HistoryWindowWithNothingShown() {
    QWidget parent;
    History history(&parent);
    // The history is not empty: its one act has another doer than the filter asks for. The window
    // then shows a single grey line of text in place of an empty list.
    history.Did("Extrude", "", [] { return true; }, [] { return true; });
    QWidget* shown = ShowHistoryWindow(&parent, &history, "model");
    auto* list = shown->findChild<QTreeWidget*>("HistoryList");
    QCOMPARE(list->topLevelItemCount(), 1);
    QCOMPARE(list->topLevelItem(0)->text(0), QString("No actions yet."));
    QCOMPARE(list->topLevelItem(0)->foreground(0).color(), QColor(138, 143, 152));
  }
};

KESK_TEST(MainWindowPartHistoryTest)
#include "MainWindowPartHistoryTest.moc"
