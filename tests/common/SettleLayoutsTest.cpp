#include "KeskTest.h"
#include "common/SettleLayouts.h"

#include <QLabel>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

class SettleLayoutsTest : public QObject {
  Q_OBJECT

 private slots:
  // A label that grows deep inside nested layouts: each level it grows lays out the level
  // around it in turn, and all of them are laid out before the call returns, with no turn
  // of the event loop between.
  void aCascadeOfLayoutsIsLaidOutAtOnce() {
    QWidget top;
    auto* outer = new QVBoxLayout(&top);
    QWidget* level = &top;
    QLabel* label = nullptr;
    QList<QWidget*> levels;
    for (int depth = 0; depth < 4; ++depth) {
      auto* inner = new QWidget(level);
      level->layout()->addWidget(inner);
      new QVBoxLayout(inner);
      levels << inner;
      level = inner;
    }
    label = new QLabel(QStringLiteral("one line"), level);
    level->layout()->addWidget(label);
    outer->addStretch();
    top.resize(300, 600);
    top.show();
    QVERIFY(QTest::qWaitForWindowExposed(&top));
    const int before = label->height();
    label->setText(QStringLiteral("one\ntwo\nthree\nfour\nfive"));
    SettleLayouts();
    QVERIFY(label->height() > before);
    QCOMPARE(label->height(), label->sizeHint().height());
    for (QWidget* widget : std::as_const(levels)) QCOMPARE(widget->height(), widget->sizeHint().height());
  }
};

KESK_TEST(SettleLayoutsTest)
#include "SettleLayoutsTest.moc"
