#include "KeskTest.h"

#include "render/WholeRowsScroll.h"

#include <QLabel>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <QtTest>

namespace {

// A panel as a dock holds one: a scrolled form of rows over a footer, taller at its least
// than the dock can be.
struct WholeRowsPanel {
  WholeRowsScroll outer;
  QWidget* form = nullptr;
  QScrollArea* inner = nullptr;

  explicit WholeRowsPanel(int rowHeight) {
    auto* panel = new QWidget;
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    inner = new QScrollArea(panel);
    inner->setWidgetResizable(true);
    inner->setFrameShape(QFrame::NoFrame);
    form = new QWidget(inner);
    auto* rows = new QVBoxLayout(form);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(4);
    for (int i = 0; i < 12; ++i) {
      auto* row = new QLabel(QStringLiteral("row %1").arg(i), form);
      row->setObjectName(row->text());
      row->setFixedHeight(rowHeight);
      if (i % 4 == 0) row->setProperty(WholeRowsScroll::kKeptWithNext, true);
      rows->addWidget(row);
    }
    inner->setWidget(form);
    layout->addWidget(inner, 1);
    auto* footer = new QLabel(QStringLiteral("footer"), panel);
    footer->setFixedHeight(120);
    layout->addWidget(footer);
    panel->setMinimumHeight(420);
    outer.setWidgetResizable(true);
    outer.setFrameShape(QFrame::NoFrame);
    outer.setWidget(panel);
    outer.SetRowsHolder(form);
  }
};

// A column whose least height is always the other of two heights than the one it has:
// no size the area gives it is the size it asks for.
class RestlessColumn : public QWidget {
 public:
  using QWidget::QWidget;
  QSize minimumSizeHint() const override { return QSize(10, height() == 300 ? 400 : 300); }
  QSize sizeHint() const override { return minimumSizeHint(); }
};

}  // namespace

class WholeRowsScrollTest : public QObject {
  Q_OBJECT

 private slots:
  // A dock shorter than its panel ends its view at a whole row of the panel's own form:
  // no row shows cut at the dock's foot, and a heading never ends the view.
  void TheDockEndsAtAWholeRowOfTheForm_data() {
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("rowHeight");
    QTest::addColumn<double>("scrolled");  // the share of the way down the dock
    QTest::newRow("short dock") << 112 << 26 << 0.0;
    QTest::newRow("short dock, tall rows") << 150 << 40 << 0.0;
    QTest::newRow("short dock, scrolled") << 130 << 26 << 0.5;
    QTest::newRow("a third of a laptop") << 188 << 26 << 0.0;
  }
  void TheDockEndsAtAWholeRowOfTheForm() {
    QFETCH(int, height);
    QFETCH(int, rowHeight);
    QFETCH(double, scrolled);
    WholeRowsPanel panel(rowHeight);
    panel.outer.resize(300, height);
    panel.outer.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel.outer));
    QScrollBar* bar = panel.outer.verticalScrollBar();
    QVERIFY(bar->maximum() > 0);
    bar->setValue(int(bar->maximum() * scrolled));
    QCoreApplication::processEvents();
    const QWidget* view = panel.outer.viewport();
    const QLabel* lastWhole = nullptr;
    bool below = false;
    for (const QLabel* row : panel.form->findChildren<QLabel*>()) {
      const QRect placed(row->mapTo(view, QPoint(0, 0)), row->size());
      if (placed.bottom() < 0) continue;
      if (placed.top() >= view->height()) {
        below = true;
        continue;
      }
      QVERIFY2(placed.bottom() < view->height(), qPrintable(row->text() + " is cut at the dock's foot"));
      lastWhole = row;
    }
    QVERIFY(lastWhole);
    QVERIFY(below);
    QVERIFY2(!lastWhole->property(WholeRowsScroll::kKeptWithNext).toBool(),
             qPrintable(lastWhole->text() + " ends the view without its rows"));
  }

  // Scrolled anywhere, down or back up, the view begins where a row begins: no row shows
  // its lower half at the top of the view, under what stands above the area, the rows'
  // end too, where the last row still shows whole. A head given to the area stands in a
  // band of its own over the view, across its width, and hides no row.
  void TheViewBeginsOnARow_data() {
    QTest::addColumn<bool>("headed");
    QTest::newRow("bare") << false;
    QTest::newRow("under a head") << true;
  }
  void TheViewBeginsOnARow() {
    QFETCH(bool, headed);
    WholeRowsScroll area;
    area.SetBeginsOnARow(true);
    auto* head = headed ? new QLabel(QStringLiteral("head"), &area) : nullptr;
    if (head) {
      head->setFixedHeight(30);
      area.SetHead(head);
    }
    area.setWidgetResizable(true);
    auto* body = new QWidget(&area);
    auto* rows = new QVBoxLayout(body);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(4);
    for (int i = 0; i < 12; ++i) {
      auto* row = new QLabel(QStringLiteral("row %1").arg(i), body);
      row->setFixedHeight(26);
      rows->addWidget(row);
    }
    area.setWidget(body);
    area.resize(300, 112);
    area.show();
    QVERIFY(QTest::qWaitForWindowExposed(&area));
    QScrollBar* bar = area.verticalScrollBar();
    QVERIFY(bar->maximum() > 0);
    if (head) {
      QTRY_COMPARE(head->geometry(), QRect(area.viewport()->x(), area.viewport()->y() - 30, area.viewport()->width(), 30));
      QVERIFY(head->isVisible());
    }
    for (const int step : {5, -3}) {
      for (int at = step > 0 ? 0 : bar->maximum(); at >= 0 && at <= bar->maximum(); at += step) {
        bar->setValue(at);
        QCoreApplication::processEvents();
        for (const QLabel* row : body->findChildren<QLabel*>()) {
          const int top = row->mapTo(area.viewport(), QPoint(0, 0)).y();
          QVERIFY2(top >= 0 || top + row->height() <= 0,
                   qPrintable(QString("%1 at %2 scrolled to %3 of %4").arg(row->text()).arg(top).arg(at).arg(bar->maximum())));
        }
      }
    }
    bar->setValue(bar->maximum());
    QCoreApplication::processEvents();
    const QLabel* last = body->findChildren<QLabel*>().last();
    QVERIFY(last->mapTo(area.viewport(), QPoint(0, last->height())).y() <= area.viewport()->height());
  }

  // Scrolled to the rows' end, the view keeps the last row in sight when the area grows
  // a little shorter (a line under it taking a second line): kept at its top, the last
  // row no longer fitted whole and went out of sight, a box gone from under the pointer.
  // Scrolled elsewhere, the view keeps its top.
  void AViewAtTheEndKeepsItsLastRowAsItShrinks_data() {
    QTest::addColumn<bool>("atEnd");
    QTest::addColumn<int>("shorter");
    QTest::newRow("at the end, a line shorter") << true << 14;
    QTest::newRow("at the end, half a row shorter") << true << 12;
    QTest::newRow("part way down") << false << 14;
  }
  void AViewAtTheEndKeepsItsLastRowAsItShrinks() {
    QFETCH(bool, atEnd);
    QFETCH(int, shorter);
    WholeRowsScroll area;
    area.SetBeginsOnARow(true);
    area.setWidgetResizable(true);
    area.setFrameShape(QFrame::NoFrame);
    auto* body = new QWidget(&area);
    auto* rows = new QVBoxLayout(body);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(4);
    for (int i = 0; i < 12; ++i) {
      auto* row = new QLabel(QStringLiteral("row %1").arg(i), body);
      row->setFixedHeight(22);
      rows->addWidget(row);
    }
    area.setWidget(body);
    area.SetRowsHolder(body);
    area.resize(300, 160);
    area.show();
    QVERIFY(QTest::qWaitForWindowExposed(&area));
    QScrollBar* bar = area.verticalScrollBar();
    QVERIFY(bar->maximum() > 0);
    bar->setValue(atEnd ? bar->maximum() : bar->maximum() / 2);
    QCoreApplication::processEvents();
    const int before = bar->value();
    const QLabel* last = body->findChildren<QLabel*>().last();
    const auto lastWhole = [&] {
      const int top = last->mapTo(area.viewport(), QPoint(0, 0)).y();
      return top >= 0 && top + last->height() <= area.viewport()->height();
    };
    if (atEnd) QVERIFY(lastWhole());
    area.resize(300, 160 - shorter);
    QCoreApplication::processEvents();
    if (atEnd) {
      QVERIFY2(lastWhole(), qPrintable(QStringLiteral("the last row at %1 in a view %2 high")
                                           .arg(last->mapTo(area.viewport(), QPoint(0, 0)).y())
                                           .arg(area.viewport()->height())));
      QCOMPARE(bar->value(), bar->maximum());
    } else {
      QCOMPARE(bar->value(), before);
    }
  }

  // The band under the last whole row scrolls the rows when the wheel is turned over it,
  // as the rows themselves do, and not only when the scroll bar is dragged.
  void TheBandUnderTheRowsScrollsThem() {
    WholeRowsPanel panel(26);
    panel.outer.resize(300, 112);
    panel.outer.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel.outer));
    QCoreApplication::processEvents();
    const int viewFoot = panel.outer.viewport()->geometry().bottom();
    QVERIFY2(viewFoot + 1 < panel.outer.height(), "the view of this dock ends at its foot");
    const QPointF at(20, (viewFoot + panel.outer.height()) / 2.0);
    QWheelEvent turned(at, panel.outer.mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                       Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(&panel.outer, &turned);
    QVERIFY(panel.outer.verticalScrollBar()->value() > 0);
  }

  // A scrolled widget that never settles on the size the area gives it is sized once for
  // each resize of it, and the bars reach the size given: the area and the widget took
  // turns resizing it, each inside the other's resize, until the stack ran out.
  void AWidgetThatNeverSettlesIsSizedOnce() {
    WholeRowsScroll area;
    area.setWidgetResizable(true);
    area.setFrameShape(QFrame::NoFrame);
    area.resize(200, 150);
    auto* column = new RestlessColumn;
    area.setWidget(column);
    area.show();
    QVERIFY(QTest::qWaitForWindowExposed(&area));
    column->resize(column->width(), 250);
    QCOMPARE(column->height(), 300);
    QCOMPARE(area.verticalScrollBar()->maximum(), 300 - area.viewport()->height());
  }
};

KESK_TEST(WholeRowsScrollTest)
#include "WholeRowsScrollTest.moc"
