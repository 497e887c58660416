#include "KeskTest.h"
#include "common/ElidedButton.h"
#include "common/ElidedCombo.h"
#include "common/FileDialogFit.h"
#include "common/FlowLayout.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QHelpEvent>
#include <QStyleOptionComboBox>
#include <QTemporaryDir>
#include <QToolButton>
#include <QToolTip>
#include <QTreeView>
#include <QtTest>

#include <memory>

namespace {

// A row holding one button beside a fixed neighbour, width wide.
struct ElidedRow {
  std::unique_ptr<QWidget> row = std::make_unique<QWidget>();
  ElidedButton* button = new ElidedButton(row.get());

  ElidedRow(const QString& text, int width) {
    auto* layout = new QHBoxLayout(row.get());
    button->setText(text);
    button->setToolTip(QStringLiteral("Chooses the model that answers"));
    auto* neighbour = new QWidget(row.get());
    neighbour->setFixedWidth(60);
    layout->addWidget(neighbour);
    layout->addWidget(button, 1);
    row->resize(width, 40);
    row->show();
    layout->activate();
  }
};

QWidget* FlowTile(QWidget* parent, int width, int height) {
  auto* tile = new QWidget(parent);
  tile->setFixedSize(width, height);
  return tile;
}

}  // namespace

class RoomyWidgetsTest : public QObject {
  Q_OBJECT

 private slots:
  // A long name in a short room is cut with an ellipsis; the text itself stays whole and
  // leads the tool tip, escaped, so a name that looks like markup reads as it is.
  void ElidedButtonCutsOnlyWhatItShows() {
    const QString name = QStringLiteral("Auto <b>(this machine only)</b>, the local router");
    ElidedRow narrow(name, 200);
    QCOMPARE(narrow.button->text(), name);
    QVERIFY(narrow.button->minimumSizeHint().width() < narrow.button->sizeHint().width());
    QVERIFY(narrow.button->width() < narrow.button->sizeHint().width());
    const QString shown = narrow.button->ShownText();
    QVERIFY2(shown.endsWith(QChar(0x2026)) && name.startsWith(shown.chopped(1)), qPrintable(shown));
    QHelpEvent help(QEvent::ToolTip, QPoint(4, 4), narrow.button->mapToGlobal(QPoint(4, 4)));
    QVERIFY(QApplication::sendEvent(narrow.button, &help));
    QTRY_VERIFY(QToolTip::isVisible());
    QCOMPARE(QToolTip::text(),
             QStringLiteral("<qt>Auto &lt;b&gt;(this machine only)&lt;/b&gt;, the local router<br>Chooses the model that answers"));
    QToolTip::hideText();

    // With room for it the whole name shows and the tool tip is the button's own.
    ElidedRow wide(QStringLiteral("Auto"), 600);
    QCOMPARE(wide.button->ShownText(), QStringLiteral("Auto"));
    QCOMPARE(wide.button->minimumSizeHint(), wide.button->sizeHint());
  }

  // A value wider than its box is cut at a whole character with an ellipsis that fits
  // the field, and the whole value leads the tool tip; a value with room shows whole
  // and the tool tip is the box's own.
  void ElidedComboCutsItsValueWhole_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("cut");
    QTest::newRow("a narrow column") << 140 << true;
    QTest::newRow("room for it") << 600 << false;
  }
  void ElidedComboCutsItsValueWhole() {
    QFETCH(int, width);
    QFETCH(bool, cut);
    const QString name = QStringLiteral("Steel S235JR (EN 10025-2)");
    ElidedCombo box;
    box.addItems({QStringLiteral("Not set"), name});
    box.setCurrentIndex(1);
    box.setToolTip(QStringLiteral("Material of the body; sets its mass"));
    box.resize(width, box.sizeHint().height());
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    const QString shown = box.ShownText();
    QCOMPARE(box.currentText(), name);
    QCOMPARE(shown.endsWith(QChar(0x2026)), cut);
    QVERIFY2(name.startsWith(cut ? shown.chopped(1) : shown) && shown.size() > (cut ? 4 : 0), qPrintable(shown));
    QStyleOptionComboBox option;
    option.initFrom(&box);
    const QRect field = box.style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, &box);
    QVERIFY(box.fontMetrics().horizontalAdvance(shown) <= field.width());
    QHelpEvent help(QEvent::ToolTip, QPoint(4, 4), box.mapToGlobal(QPoint(4, 4)));
    QApplication::sendEvent(&box, &help);
    if (cut) {
      QTRY_VERIFY(QToolTip::isVisible());
      QCOMPARE(QToolTip::text(), QStringLiteral("<qt>Steel S235JR (EN 10025-2)<br>Material of the body; sets its mass"));
      QToolTip::hideText();
    }
  }

  // A box that may take two lines shows both only once it stands as tall as both: held
  // at one line's height (its row has not grown) it cuts the value with an ellipsis and
  // gives the whole in its tool tip, never the first word alone, which reads as another
  // material.
  void ElidedComboOnTwoLinesOnlyWhenTall_data() {
    QTest::addColumn<bool>("tall");
    QTest::newRow("held at one line") << false;
    QTest::newRow("as tall as both") << true;
  }
  void ElidedComboOnTwoLinesOnlyWhenTall() {
    QFETCH(bool, tall);
    const QString name = QStringLiteral("Steel S235");
    ElidedCombo box;
    box.addItems({QStringLiteral("Not set"), name});
    box.setCurrentIndex(1);
    box.SetTwoLines(true);
    const int oneLine = QComboBox().sizeHint().height();
    const int width = box.fontMetrics().horizontalAdvance(QStringLiteral("Steel")) + 40;
    box.resize(width, oneLine);
    if (tall) box.resize(width, box.sizeHint().height());
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    QVERIFY(box.sizeHint().height() > oneLine);  // it asks for both lines
    if (tall) {
      QCOMPARE(box.ShownLines(), (QStringList{"Steel", "S235"}));
      return;
    }
    QCOMPARE(box.ShownLines(), QStringList());
    const QString shown = box.ShownText();
    QVERIFY2(shown.endsWith(QChar(0x2026)) && name.startsWith(shown.chopped(1)), qPrintable(shown));
    QHelpEvent help(QEvent::ToolTip, QPoint(4, 4), box.mapToGlobal(QPoint(4, 4)));
    QApplication::sendEvent(&box, &help);
    QTRY_VERIFY(QToolTip::isVisible());
    QCOMPARE(QToolTip::text(), QStringLiteral("<qt>Steel S235"));
    QToolTip::hideText();
  }

  void FlowLayoutWrapsTilesWithinItsWidth_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("perRow");
    // Six tiles 256 wide with 12 between them.
    QTest::newRow("all on one row") << 1700 << 6;
    QTest::newRow("four fit") << 1060 << 4;
    QTest::newRow("one short of four") << 1059 << 3;
    QTest::newRow("narrower than one: one a row") << 200 << 1;
  }
  void FlowLayoutWrapsTilesWithinItsWidth() {
    QFETCH(int, width);
    QFETCH(int, perRow);
    QWidget page;
    auto* flow = new FlowLayout(&page, 12);
    QList<QWidget*> tiles;
    for (int i = 0; i < 6; ++i) {
      tiles << FlowTile(&page, 256, 196);
      flow->addWidget(tiles.last());
    }
    const int rows = (6 + perRow - 1) / perRow;
    QCOMPARE(flow->heightForWidth(width), rows * 196 + (rows - 1) * 12);
    flow->setGeometry(QRect(0, 0, width, flow->heightForWidth(width)));
    for (int i = 0; i < 6; ++i) {
      QCOMPARE(tiles[i]->geometry().topLeft(), QPoint((i % perRow) * 268, (i / perRow) * 208));
      if (perRow > 1) QVERIFY(tiles[i]->geometry().right() < width);
    }
    // As narrow as one tile; all on one row when asked its wish.
    QCOMPARE(flow->minimumSize(), QSize(256, 196));
    QCOMPARE(flow->sizeHint(), QSize(6 * 256 + 5 * 12, 196));
    QVERIFY(flow->hasHeightForWidth());
    // A hidden tile takes no place.
    tiles[0]->hide();
    flow->setGeometry(QRect(0, 0, width, flow->heightForWidth(width)));
    QCOMPARE(tiles[1]->geometry().topLeft(), QPoint(0, 0));
  }

  // Qt's own dialog opens with room for whole dates, a name column that takes what is
  // left and buttons that show their icons; a dialog once fitted is left as it is.
  void FileDialogsOpenWithWholeColumns() {
    QTemporaryDir folder;
    for (const char* name : {"bracket.stl", "a part with a long name of its own.step"}) {
      QFile file(folder.filePath(QString::fromLatin1(name)));
      QVERIFY(file.open(QIODevice::WriteOnly));
      file.write("solid\n");
    }
    FileDialogFit fit(qApp);
    qApp->installEventFilter(&fit);
    QFileDialog dialog(nullptr, QStringLiteral("Open Part"), folder.path());
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setViewMode(QFileDialog::Detail);
    dialog.resize(500, 300);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    const QRect available = dialog.screen()->availableGeometry();
    QCOMPARE(dialog.width(), std::min(960, available.width() * 9 / 10));
    QCOMPARE(dialog.height(), std::min(600, available.height() * 9 / 10));
    auto* view = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    QVERIFY(view);
    QCOMPARE(view->header()->sectionResizeMode(0), QHeaderView::Stretch);
    auto* files = dialog.findChild<QFileSystemModel*>();
    QVERIFY(files);
    const QModelIndex root = files->index(folder.path());
    QTRY_COMPARE(files->rowCount(root), 2);
    for (int row = 0; row < 2; ++row) {
      const QString date = files->index(row, 3, root).data().toString();
      QVERIFY(!date.isEmpty());
      QTRY_VERIFY2(view->columnWidth(3) >= view->fontMetrics().horizontalAdvance(date), qPrintable(date));
    }
    for (QToolButton* button : dialog.findChildren<QToolButton*>())
      QCOMPARE(button->styleSheet(), QStringLiteral("QToolButton { padding: 2px; }"));
    dialog.hide();
    dialog.resize(520, 320);
    dialog.show();
    QCOMPARE(dialog.size(), QSize(520, 320));
    qApp->removeEventFilter(&fit);
  }
};

KESK_TEST(RoomyWidgetsTest)
#include "RoomyWidgetsTest.moc"
