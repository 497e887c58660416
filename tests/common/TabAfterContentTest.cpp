#include "KeskTest.h"
#include "common/TabAfterContent.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <functional>

namespace {

// Fills a column with the named kinds of widget, each named after its place.
using Fill = std::function<void(QWidget*)>;

Fill Column(const QStringList& kinds) {
  return [kinds](QWidget* column) {
    auto* layout = new QVBoxLayout(column);
    for (qsizetype i = 0; i < kinds.size(); ++i) {
      QWidget* made = nullptr;
      if (kinds[i] == QLatin1String("button")) made = new QPushButton(QStringLiteral("Go"), column);
      if (kinds[i] == QLatin1String("label")) made = new QLabel(QStringLiteral("Said"), column);
      if (kinds[i] == QLatin1String("spin")) made = new QSpinBox(column);
      made->setObjectName(QStringLiteral("%1-%2").arg(kinds[i]).arg(i));
      layout->addWidget(made);
    }
  };
}

// The names of the widgets Tab stops at, in order, from the window's first.
QStringList Stops(QWidget* window) {
  QStringList names;
  for (QWidget* w = window->nextInFocusChain(); w != window; w = w->nextInFocusChain())
    if ((w->focusPolicy() & Qt::TabFocus) && !w->focusProxy()) names << w->objectName();
  return names;
}

// A window with a button, the scrolled column, and a button after it; the column is made
// first and handed to its area (moved), or made in the area's viewport.
QStringList StopsOf(const Fill& fill, bool inPlace) {
  QWidget window;
  auto* layout = new QVBoxLayout(&window);
  auto* before = new QPushButton(QStringLiteral("Before"), &window);
  before->setObjectName(QStringLiteral("before"));
  layout->addWidget(before);
  QScrollArea* area = nullptr;
  if (inPlace) {
    area = new QScrollArea(&window);
    auto* column = new QWidget(area->viewport());
    fill(column);
    area->setWidget(column);
    TabAfterContent(area);
  } else {
    auto* column = new QWidget(&window);
    fill(column);
    area = new QScrollArea(&window);
    area->setWidget(column);
  }
  area->setObjectName(QStringLiteral("area"));
  layout->addWidget(area);
  auto* after = new QPushButton(QStringLiteral("After"), &window);
  after->setObjectName(QStringLiteral("after"));
  layout->addWidget(after);
  return Stops(&window);
}

}  // namespace

// A scroll area made before its content stops in the Tab order where it stopped when it
// was made after it: past the content's last stop, before what follows.
class TabAfterContentTest : public QObject {
  Q_OBJECT

 private slots:
  void theAreaStopsWhereAMovedColumnLeftIt_data() {
    QTest::addColumn<QStringList>("kinds");
    QTest::newRow("buttons") << QStringList{"button", "label", "button"};
    QTest::newRow("a spin box last") << QStringList{"button", "spin"};
    QTest::newRow("no stops") << QStringList{"label", "label"};
    QTest::newRow("empty") << QStringList{};
  }
  void theAreaStopsWhereAMovedColumnLeftIt() {
    QFETCH(QStringList, kinds);
    const QStringList moved = StopsOf(Column(kinds), false);
    QVERIFY2(moved.contains(QStringLiteral("area")), qPrintable(moved.join(' ')));
    QCOMPARE(StopsOf(Column(kinds), true), moved);
  }
};

KESK_TEST(TabAfterContentTest)

#include "TabAfterContentTest.moc"
