/*
 * Drives the layer manager dialog of a real MainWindow and checks that its table, its message
 * line, the arrangement and the undo history agree. Most cases fill the arrangement first, open
 * the dialog through OpenLayerManager, then act on its widgets as a user would. Messages are
 * compared at once, while table contents that follow a change are mostly awaited with
 * QTRY_COMPARE, because the refill may come on a later turn of the event loop.
 */
#include "KeskTest.h"

#include "project/History.h"
#include "window/menus/MenuBarFamily.h"
#include "window/MainWindow.h"
#include "window/part/StepsFamily.h"
#include "window/part/LayersFamily.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>

namespace {

// Borrowed pointers into the dialog: they hold only while it lives, so a test keeps its MainWindow
// in scope for as long as it uses them.
struct LayerManagerParts {
  QDialog* window = nullptr;
  QTreeWidget* rows = nullptr;
  QLabel* message = nullptr;
  QLineEdit* colour = nullptr;
};

LayerManagerParts OpenLayerManager(MainWindow& w) {
  w.layers().ShowLayerManager();
  LayerManagerParts parts;
  parts.window = w.layers().layerManagerWindow;
  parts.rows = parts.window->findChild<QTreeWidget*>();
  // The message label is found by elimination: the last label whose text is not "Colour" wins.
  // Another label added to the dialog could be taken for it.
  for (auto* label : parts.window->findChildren<QLabel*>())
    if (label->text() != QLatin1String("Colour")) parts.message = label;
  parts.colour = parts.window->findChild<QLineEdit*>();
  return parts;
}

// Finds a button by its handId property, so a change of caption does not matter. An unknown id
// gives null, which the callers click without checking.
QPushButton* LayerManagerButton(const LayerManagerParts& parts, const QString& id) {
  for (auto* button : parts.window->findChildren<QPushButton*>())
    if (button->property("handId").toString() == id) return button;
  return nullptr;
}

// Flattens each row to name|shown|locked|colour|count|current so that a whole table compares as
// one list. A visible, unlocked layer holding two parts reads "Walls|shown|open|#e0823d|2|", with
// the last field empty because it is not current.
QStringList LayerManagerRows(const QTreeWidget* rows) {
  QStringList out;
  for (int i = 0; i < rows->topLevelItemCount(); ++i) {
    const QTreeWidgetItem* row = rows->topLevelItem(i);
    out << QStringLiteral("%1|%2|%3|%4|%5|%6")
               .arg(row->text(0), row->checkState(1) == Qt::Checked ? "shown" : "hidden",
                    row->checkState(2) == Qt::Checked ? "locked" : "open", row->text(3), row->text(4),
                    row->text(5));
  }
  return out;
}

}  // namespace

class LayerManagerTest : public QObject {
  Q_OBJECT

 private slots:
  void NextColourCycles() {
    QCOMPARE(LayersFamily::NextLayerColour(1).name(), QString("#4c9aff"));
    QCOMPARE(LayersFamily::NextLayerColour(2).name(), QString("#e0823d"));
    QCOMPARE(LayersFamily::NextLayerColour(6).name(), QString("#3dc9d9"));
    // Seven gives the same colour as one, so the palette repeats after six.
    QCOMPARE(LayersFamily::NextLayerColour(7).name(), QString("#4c9aff"));
  }

  void TableShowsLayersAndZeroIsNotRenamed() {
    MainWindow w;
    QString why;
    QVERIFY(w.arrangement.AddLayer("Walls", QColor("#e0823d"), why));
    QVERIFY(w.arrangement.Assign({"a", "b"}, "Walls", why));
    const LayerManagerParts parts = OpenLayerManager(w);
    // Layer 0 is there without being added, always in the first row here, so added layers start at
    // row 1.
    QCOMPARE(LayerManagerRows(parts.rows),
             (QStringList{"0|shown|open|#8a8f98|0|current", "Walls|shown|open|#e0823d|2|"}));
    QVERIFY(!(parts.rows->topLevelItem(0)->flags() & Qt::ItemIsEditable));
    QVERIFY(parts.rows->topLevelItem(1)->flags() & Qt::ItemIsEditable);
    w.layers().ShowLayerManager();
    // Showing the manager a second time must reuse the open dialog, not make another.
    QCOMPARE(w.layers().layerManagerWindow.data(), parts.window);
  }

  // A refused rename puts the old name back and shows the arrangement's reason.
  void RefusedRenameReverts() {
    MainWindow w;
    QString why;
    QVERIFY(w.arrangement.AddLayer("Walls", QColor(), why));
    QVERIFY(w.arrangement.AddLayer("Roof", QColor(), why));
    const LayerManagerParts parts = OpenLayerManager(w);
    // Setting the text of a row changes the item just as an edit in place does, which is what
    // starts the rename. Row 2 is Roof, after 0 and Walls.
    parts.rows->topLevelItem(2)->setText(0, "Walls");
    QCOMPARE(parts.message->text(), QString("there is already a layer called Walls"));
    QTRY_COMPARE(parts.rows->topLevelItem(2)->text(0), QString("Roof"));
    // Zero also shows that layers added straight to the arrangement leave no undo step, so a
    // refused rename would be the only source of one.
    QCOMPARE(w.history->UndoableCount(), 0);
    parts.rows->topLevelItem(2)->setText(0, "Attic");
    QCOMPARE(parts.message->text(), QString("renamed Attic"));
    QCOMPARE(w.arrangement.layers.at(2).name, QString("Attic"));
  }

  void BoxesSendOnAndOff_data() {
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("message");
    QTest::newRow("shown") << 1 << "layer Walls hidden";
    QTest::newRow("locked") << 2 << "layer Walls locked";
  }
  void BoxesSendOnAndOff() {
    QFETCH(int, column);
    QFETCH(QString, message);
    MainWindow w;
    QString why;
    QVERIFY(w.arrangement.AddLayer("Walls", QColor(), why));
    const LayerManagerParts parts = OpenLayerManager(w);
    QTreeWidgetItem* row = parts.rows->topLevelItem(1);
    row->setCheckState(column, row->checkState(column) == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    QCOMPARE(parts.message->text(), message);
    const Layer* walls = w.arrangement.FindLayer("Walls");
    // A new layer starts visible and unlocked, and only the flipped box may change: column 1 gives
    // visible false and locked false, column 2 gives both true.
    QCOMPARE(walls->visible, column != 1);
    QCOMPARE(walls->locked, column == 2);
    QCOMPARE(w.history->NextUndoTitle(), QString("Layer Walls"));
  }

  // New Layer proposes the next number, colours by it and chooses the new row; an undo
  // in the main window refills the table at once.
  void NewLayerThenUndo() {
    MainWindow w;
    QString proposed;
    // Stands in for the name prompt, which would otherwise wait for a user. On entry typed holds
    // the proposed name; the padded answer written back must come out trimmed, and true means
    // accepted.
    w.bar().menuAsk.text = [&proposed](const QString& title, const QString&, QString& typed) {
      proposed = title + "|" + typed;
      typed = " Walls ";
      return true;
    };
    const LayerManagerParts parts = OpenLayerManager(w);
    LayerManagerButton(parts, "layers.new-layer")->click();
    QCOMPARE(proposed, QString("New Layer|Layer 1"));
    QCOMPARE(parts.message->text(), QString("layer Walls made and current"));
    QTRY_COMPARE(LayerManagerRows(parts.rows),
                 (QStringList{"0|shown|open|#8a8f98|0|", "Walls|shown|open|#4c9aff|0|current"}));
    QCOMPARE(parts.rows->currentItem()->text(0), QString("Walls"));
    QString why;
    QVERIFY(w.steps().UndoOne(why));
    // Undoing the one step both removes Walls and makes layer 0 current again.
    QTRY_COMPARE(LayerManagerRows(parts.rows), QStringList{"0|shown|open|#8a8f98|0|current"});
  }

  void ButtonsWithNoRowAndColourBox() {
    MainWindow w;
    const LayerManagerParts parts = OpenLayerManager(w);
    parts.rows->setCurrentItem(nullptr);
    LayerManagerButton(parts, "layers.delete-layer")->click();
    // With no row chosen the layer's name is empty, hence the two spaces in the message.
    QCOMPARE(parts.message->text(), QString("Layer  not found."));
    parts.rows->setCurrentItem(parts.rows->topLevelItem(0));
    parts.colour->setText(" #123456 ");
    // setText alone does not emit returnPressed, so the signal is raised by hand to submit the
    // colour.
    QMetaObject::invokeMethod(parts.colour, "returnPressed");
    QCOMPARE(parts.message->text(), QString("layer 0 coloured #123456"));
    QTRY_COMPARE(parts.rows->topLevelItem(0)->text(3), QString("#123456"));
    LayerManagerButton(parts, "layers.delete-layer")->click();
    // The refusal names layer 0, not an empty name, so the chosen row has outlived the refill
    // after the colour change.
    QCOMPARE(parts.message->text(), QString("layer 0 is where a part on no other layer is, so it stays"));
  }
};

KESK_TEST(LayerManagerTest)
#include "LayerManagerTest.moc"
