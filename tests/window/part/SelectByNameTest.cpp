/*
 * Drives the select-by-name window of a real MainWindow: the members it offers, its search, its
 * counts and what its select button does. FillByNameWindow writes parts, subshapes, spec and
 * layers straight into the main window, so no file is loaded. The tests then open the dialog
 * through layers() and reach its widgets with findChild. Filling has to come before
 * ShowSelectByName, as the expected rows and counts are those of the filled window.
 */
#include "KeskTest.h"

#include "viewport/ViewportWidget.h"
#include "window/MainWindow.h"
#include "window/part/LayersFamily.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>

#include <vector>

namespace {

// The order of the names sets the part indexes: with plate and bolt, plate is 0, which
// SelectedPart is later compared with.
void GiveByNameParts(ViewportWidget& viewport, const QStringList& names) {
  std::vector<ViewportPart> parts;
  for (const QString& name : names) {
    ViewportPart part;
    part.name = name;
    parts.push_back(std::move(part));
  }
  viewport.TakeParts(std::move(parts));
}

// The token joins kind, geometry and index, as in "face:Plane:1". The index is turned into a
// string first because this form of arg takes strings and fills all places in one pass.
PartSubshape ByNameShape(const QString& kind, int index, const QString& geometry, double size) {
  PartSubshape shape;
  shape.kind = kind;
  shape.index = index;
  shape.geometry = geometry;
  shape.sizeMm = size;
  shape.token = QStringLiteral("%1:%2:%3").arg(kind, geometry, QString::number(index));
  return shape;
}

// Two parts, one on a locked layer; a part in hand with two faces, an edge and a spec
// of a cut of two boxes.
void FillByNameWindow(MainWindow& w) {
  GiveByNameParts(*w.viewport, {"plate", "bolt"});
  // The edge sits between the two faces on purpose of order: face 2 is the third entry, so a
  // face's number cannot be taken for its place in the list.
  w.partInHand.subshapes = {ByNameShape("face", 1, "Plane", 200), ByNameShape("edge", 1, "Line", 10),
                            ByNameShape("face", 2, "Cylinder", 31.4159)};
  w.partInHand.faceRuns = {{1, 0, 2}, {2, 2, 2}};
  w.viewport->TakeFaceRuns(w.partInHand.faceRuns);
  // This tree gives the addresses solid, solid.a and solid.b. Its cylinder shares a word with the
  // geometry of face 2, so one search can hit both a face and a node.
  w.partInHand.spec = QJsonObject{{"solid", QJsonObject{{"kind", "cut"},
                                                        {"a", QJsonObject{{"kind", "box"}}},
                                                        {"b", QJsonObject{{"kind", "cylinder"}}}}}};
  QString why;
  // The layer has to exist before a part is assigned to it or it is locked, and ApplyArrangement
  // comes last so that it works on the finished arrangement.
  QVERIFY(w.arrangement.AddLayer("Fixings", QColor(), why));
  QVERIFY(w.arrangement.Assign({"bolt"}, "Fixings", why));
  QVERIFY(w.arrangement.SetLocked("Fixings", true, why));
  w.layers().ApplyArrangement();
}

// Joins the three columns of each row that is not hidden, as "name|kind|detail", so one comparison
// covers both which rows are left and what they say.
QStringList ByNameRowsShown(const QTreeWidget* rows) {
  QStringList shown;
  for (int i = 0; i < rows->topLevelItemCount(); ++i) {
    const QTreeWidgetItem* row = rows->topLevelItem(i);
    if (!row->isHidden()) shown << QStringLiteral("%1|%2|%3").arg(row->text(0), row->text(1), row->text(2));
  }
  return shown;
}

}  // namespace

class SelectByNameTest : public QObject {
  Q_OBJECT

 private slots:
  void MembersInOrder() {
    MainWindow w;
    FillByNameWindow(w);
    // Parts come first, then faces, then nodes. The locked bolt is still listed, while the edge is
    // not.
    QCOMPARE(w.layers().SelectableMembers(), (QList<QString>{"part:plate", "part:bolt", "face:1", "face:2",
                                                    "node:solid", "node:solid.a", "node:solid.b"}));
  }

  // The search keeps rows whose Name or Detail holds the text, ignoring case; Kind is
  // never searched; the counts cover every row.
  void FilterAndCounts_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("shown");
    // The spaces around the typed text are dropped before the search.
    QTest::newRow("layer in detail") << " FIXINGS " << QStringList{"bolt|Part|layer Fixings, locked"};
    QTest::newRow("geometry") << "cylinder"
                              << QStringList{"Face 2|Face|31.42 mm²  Cylinder", "solid.b|Node|cylinder"};
    // "Node" is the Kind text of three rows but is in no Name or Detail, so no row is left.
    QTest::newRow("kind never") << "Node" << QStringList{};
  }
  void FilterAndCounts() {
    QFETCH(QString, typed);
    QFETCH(QStringList, shown);
    MainWindow w;
    FillByNameWindow(w);
    w.layers().ShowSelectByName();
    QDialog* window = w.layers().selectByNameWindow;
    QVERIFY(window);
    auto* rows = window->findChild<QTreeWidget*>();
    auto* count = window->findChild<QLabel*>();
    // Two parts, two faces and three nodes make 7; the edge has no row.
    QCOMPARE(rows->topLevelItemCount(), 7);
    QCOMPARE(count->text(), QString("2 parts, 2 faces, 3 nodes"));
    QCOMPARE(count->toolTip(), QString());
    // setText emits textChanged without any key press or Enter, and the filter must already have
    // run when the rows are read on the next line.
    window->findChild<QLineEdit*>()->setText(typed);
    QCOMPARE(ByNameRowsShown(rows), shown);
    QCOMPARE(count->text(), QString("2 parts, 2 faces, 3 nodes"));
  }

  void LockedPartCannotBeChosenAndSelectSelects() {
    MainWindow w;
    FillByNameWindow(w);
    w.layers().ShowSelectByName();
    QDialog* window = w.layers().selectByNameWindow;
    auto* rows = window->findChild<QTreeWidget*>();
    auto* count = window->findChild<QLabel*>();
    QPushButton* select = nullptr;
    // The button is found by its handId property, so its caption may change without breaking the
    // test.
    for (auto* button : window->findChildren<QPushButton*>())
      if (button->property("handId").toString() == "select-by-name.select") select = button;
    QVERIFY(select);
    // Row 1 is the bolt, whose layer is locked.
    QVERIFY(!(rows->topLevelItem(1)->flags() & Qt::ItemIsSelectable));
    select->click();
    QCOMPARE(count->text(), QString("None chosen"));
    // Rows 0 and 3 are plate and face 2, after bolt and face 1 at 1 and 2.
    rows->topLevelItem(0)->setSelected(true);
    rows->topLevelItem(3)->setSelected(true);
    select->click();
    QCOMPARE(count->text(), QString("Selected part:plate, face:2"));
    // The part is told by its index from 0, the face by its own number, so plate gives 0 and face
    // 2 gives 2.
    QCOMPARE(w.viewport->SelectedPart(), 0);
    QCOMPARE(w.viewport->LitFace(), 2);
  }

  void NothingOpenAndOneWindow() {
    MainWindow w;
    w.layers().ShowSelectByName();
    QDialog* first = w.layers().selectByNameWindow;
    auto* count = first->findChild<QLabel*>();
    QCOMPARE(count->text(), QString("0 parts, 0 faces, 0 nodes"));
    QCOMPARE(count->toolTip(), QString("Nothing is open, so there is no name to choose from."));
    // A second call must reuse the open dialog: the pointer stays the same, and the dialog is
    // still a child of the main window.
    w.layers().ShowSelectByName();
    QCOMPARE(w.layers().selectByNameWindow.data(), first);
    QCOMPARE(w.findChildren<QDialog*>().count(first), 1);
  }
};

KESK_TEST(SelectByNameTest)
#include "SelectByNameTest.moc"
