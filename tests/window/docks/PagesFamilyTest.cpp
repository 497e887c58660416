// The centre pages on a context of their own with no window: a bare stack in a column,
// no viewport, no dock; the families behind the record pages stop the test if reached.

#include "KeskTest.h"
#include "FamilyFakes.h"

#include "common/LazyPanel.h"
#include "window/CentreStack.h"
#include "window/docks/PagesContext.h"
#include "window/docks/PagesFamily.h"

#include <QFile>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QtTest>

#include <cstdlib>

namespace {

using KeskTest::HandIdOf;

// A column holding a stack of plain pages: 0 stands for Home, 1 for the viewport,
// then as many more as asked.
class FakePagesWindow final : public PagesContext {
 public:
  explicit FakePagesWindow(int pages = 4) {
    column = new QWidget(&host);
    layout = new QVBoxLayout(column);
    stack = new CentreStack(column);
    layout->addWidget(stack);
    for (int i = 0; i < pages; ++i) stack->addWidget(new QLabel(QStringLiteral("page %1").arg(i), stack));
    stack->setCurrentIndex(1);
  }

  QMainWindow host;
  QWidget* column = nullptr;
  QVBoxLayout* layout = nullptr;
  CentreStack* stack = nullptr;
  bool withStack = true;
  int hubLeft = 0;
  QStringList said;
  QStringList refused;
  RecordDoorList doors;
  LazyPanel<SectionView> sectionView;
  LazyPanel<RelationsSheet> relationsSheet;
  LazyPanel<MediaSheet> mediaSheet;

  QMainWindow& Host() override { return host; }
  void SayEngine(const QString& text, bool) override { said << text; }
  bool PartChangedSince(const QString&) const override { return false; }
  void SayRefused(const QString& what, const QString& reason) override { refused << what + ": " + reason; }
  ViewportWidget* Viewport() const override { return nullptr; }
  CentreStack* Centre() const override { return withStack ? stack : nullptr; }
  QWidget* CentreColumn() const override { return column; }
  QVBoxLayout* CentreLayout() const override { return layout; }
  RecordDock* ResultsDock() const override { return nullptr; }
  QString ProjectRoot() const override { return QString(); }
  QString CurrentWorkspace() const override { return QString(); }
  void LeaveSlmHub() override { ++hubLeft; }
  bool HoldAsideForHome(QDockWidget*, bool) override { return false; }
  RecordDoorList& PageDoors() override { return doors; }
  LazyPanel<SectionView>& SectionViewPanel() override { return sectionView; }
  LazyPanel<RelationsSheet>& RelationsSheetPanel() override { return relationsSheet; }
  LazyPanel<MediaSheet>& MediaSheetPanel() override { return mediaSheet; }
  RecordOpenersFamily& openers() override { Reached("the record openers"); }
  RecordDoorsFamily& recordDoors() override { Reached("the record doors"); }
  StudyFamily& study() override { Reached("the study"); }
  MeasureFamily& measure() override { Reached("the measure"); }
  ProjectFamily& project() override { Reached("the project"); }

 private:
  [[noreturn]] static void Reached(const char* what) {
    FamilyFakes::Reached("the pages", what);
  }
};

QPushButton* BackOf(QWidget* page) {
  const QList<QPushButton*> buttons = page->findChildren<QPushButton*>();
  return buttons.isEmpty() ? nullptr : buttons.first();
}

}  // namespace

class PagesFamilyTest : public QObject {
  Q_OBJECT

 private slots:
  // Steps on two pages a (index 2) and b (index 3), shown from the viewport (1):
  // "a+" shows a, "a+h" shows it leaving the SLM hub, "a-" leaves it. After each step,
  // the page in front; at the end, where a and b go back to and how often the hub was left.
  void aPageShownRemembersWhereItCameFromAndLeavingGoesBack_data() {
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QList<int>>("fronts");
    QTest::addColumn<int>("aBack");
    QTest::addColumn<int>("bBack");
    QTest::addColumn<int>("hubLeft");
    QTest::newRow("shown, then left") << "a+ a-" << QList<int>{2, 1} << 1 << 1 << 0;
    QTest::newRow("one over another, left in turn")
        << "a+ b+ b- a-" << QList<int>{2, 3, 2, 1} << 1 << 2 << 0;
    QTest::newRow("shown again in front keeps where it came from")
        << "a+ a+ a-" << QList<int>{2, 2, 1} << 1 << 1 << 0;
    QTest::newRow("leaving a page not in front changes nothing")
        << "a+ b+ a-" << QList<int>{2, 3, 3} << 1 << 2 << 0;
    QTest::newRow("the hub is left only when asked")
        << "a+h b+ b+h" << QList<int>{2, 3, 3} << 1 << 2 << 2;
  }

  void aPageShownRemembersWhereItCameFromAndLeavingGoesBack() {
    QFETCH(QString, steps);
    QFETCH(QList<int>, fronts);
    QFETCH(int, aBack);
    QFETCH(int, bBack);
    QFETCH(int, hubLeft);
    FakePagesWindow window;
    PagesFamily pages(window);
    CentrePage a{2, 1};
    CentrePage b{3, 1};
    const QStringList said = steps.split(QLatin1Char(' '));
    QCOMPARE(said.size(), fronts.size());
    for (int i = 0; i < said.size(); ++i) {
      const QString& step = said[i];
      CentrePage& page = step.startsWith(QLatin1Char('a')) ? a : b;
      pages.ShowPage(page, step[1] == QLatin1Char('+'), step.endsWith(QLatin1Char('h')));
      QCOMPARE(window.stack->currentIndex(), fronts[i]);
      QCOMPARE(pages.PageShowing(a), fronts[i] == 2);
    }
    QCOMPARE(a.back, aBack);
    QCOMPARE(b.back, bBack);
    QCOMPARE(window.hubLeft, hubLeft);
  }

  // A page not placed yet, or a window with no middle, is neither shown nor showing.
  void noPageIsShownWithoutAPlaceOrAStack() {
    FakePagesWindow window;
    PagesFamily pages(window);
    CentrePage unplaced;
    pages.ShowPage(unplaced, true, true);
    QCOMPARE(window.stack->currentIndex(), 1);
    QVERIFY(!pages.PageShowing(unplaced));
    QCOMPARE(window.hubLeft, 0);
    CentrePage placed{2, 1};
    window.withStack = false;
    pages.ShowPage(placed, true, true);
    QVERIFY(!pages.PageShowing(placed));
    QCOMPARE(window.stack->currentIndex(), 1);
    QCOMPARE(pages.CentreSaid(), QStringLiteral("nothing: this window has no middle"));
    QVERIFY(!pages.OnHomePage());
  }

  void theMiddleIsPutIntoWords_data() {
    QTest::addColumn<int>("front");
    QTest::addColumn<int>("firstRun");
    QTest::addColumn<QString>("said");
    QTest::addColumn<bool>("home");
    QTest::newRow("Home") << 0 << -1 << "the start page" << true;
    QTest::newRow("a record page") << 3 << -1 << "page 3 of the middle stack" << false;
    QTest::newRow("the first-run page") << 3 << 3 << "the first run page" << true;
    QTest::newRow("the first-run page elsewhere") << 2 << 3 << "page 2 of the middle stack" << false;
  }

  void theMiddleIsPutIntoWords() {
    QFETCH(int, front);
    QFETCH(int, firstRun);
    QFETCH(QString, said);
    QFETCH(bool, home);
    FakePagesWindow window;
    PagesFamily pages(window);
    pages.firstRunPage.index = firstRun;
    window.stack->setCurrentIndex(front);
    QCOMPARE(pages.CentreSaid(), said);
    QCOMPARE(pages.OnHomePage(), home);
  }

  // Home and the section sheet have places of their own (0 and 2); leaving either goes
  // to the viewport's place, and both leave the SLM hub.
  void homeAndTheSectionSheetStandAtTheirOwnPlaces() {
    FakePagesWindow window;
    PagesFamily pages(window);
    pages.ShowStartPage(true);
    QCOMPARE(window.stack->currentIndex(), 0);
    pages.ShowSectionSheet(true);
    QCOMPARE(window.stack->currentIndex(), 2);
    pages.ShowSectionSheet(false);
    QCOMPARE(window.stack->currentIndex(), 1);
    pages.ShowStartPage(true);
    pages.ShowStartPage(false);
    QCOMPARE(window.stack->currentIndex(), 1);
    QCOMPARE(window.hubLeft, 5);
    QVERIFY(window.layout->isEnabled());
  }

  // The verify and source pages are made on their first showing, once, at the end of
  // the stack; their Back button goes back to the page they were shown from.
  void aPageMadeOnDemandIsMadeOnceAndItsBackButtonGoesBack_data() {
    QTest::addColumn<bool>("source");
    QTest::addColumn<QString>("backName");
    QTest::addColumn<QString>("backId");
    QTest::addColumn<QString>("pageId");
    QTest::newRow("verify") << false << "VerifyBackButton" << "verify.back-to-the-viewport" << "verify-page";
    QTest::newRow("source") << true << "SourceBackButton" << "source.back" << "source-page";
  }

  void aPageMadeOnDemandIsMadeOnceAndItsBackButtonGoesBack() {
    QFETCH(bool, source);
    QFETCH(QString, backName);
    QFETCH(QString, backId);
    QFETCH(QString, pageId);
    FakePagesWindow window;
    PagesFamily pages(window);
    const auto show = [&](bool on) { source ? pages.ShowSourcePage(on) : pages.ShowVerifyPage(on); };
    const auto showing = [&] { return source ? pages.SourcePageShowing() : pages.VerifyPageShowing(); };
    const CentrePage& page = source ? pages.sourcePage : pages.verifyPage;
    show(false);
    QCOMPARE(window.stack->count(), 4);
    QCOMPARE(page.index, -1);
    window.stack->setCurrentIndex(3);
    show(true);
    QCOMPARE(window.stack->count(), 5);
    QCOMPARE(page.index, 4);
    QVERIFY(showing());
    show(true);
    QCOMPARE(window.stack->count(), 5);
    QWidget* holder = window.stack->widget(4);
    QCOMPARE(HandIdOf(holder->layout()->itemAt(0)->widget()), pageId);
    auto* back = holder->findChild<QPushButton*>(backName);
    QVERIFY(back);
    QCOMPARE(HandIdOf(back), backId);
    back->click();
    QVERIFY(!showing());
    QCOMPARE(window.stack->currentIndex(), 3);
  }

  void theSourceOfAFileIsShownOrRefused() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("plate.json"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("{\"solid\": {\"kind\": \"box\"}}\n");
    file.close();
    FakePagesWindow window;
    PagesFamily pages(window);
    pages.ShowSourceOf(path, QString());
    QVERIFY(pages.SourcePageShowing());
    QCOMPARE(window.said, QStringList{QStringLiteral("Opening plate.json as text")});
    QVERIFY(window.refused.isEmpty());
    pages.ShowSourceOf(dir.filePath(QStringLiteral("gone.json")), QString());
    QCOMPARE(window.said.size(), 1);
    QCOMPARE(window.refused.size(), 1);
    QVERIFY2(window.refused.first().startsWith(QStringLiteral("Opening as text: ")) &&
                 window.refused.first().size() > QStringLiteral("Opening as text: ").size(),
             qPrintable(window.refused.first()));
  }

  // A record page is filled where its place stands when its sheet was made in that bare
  // page; a sheet made elsewhere gets a page of its own at the end. No doors are asked.
  void aRecordPageIsFilledWhereItsPlaceStands() {
    FakePagesWindow window;
    PagesFamily pages(window);
    const int placed = window.stack->AddLater([](QWidget*) {});
    QWidget* bare = window.stack->widget(placed);
    auto* sheet = new QLabel(QStringLiteral("sheet"), bare);
    int left = 0;
    QCOMPARE(pages.AddRecordPage(sheet, QStringLiteral("PlateBackButton"), QStringLiteral("plate.back-to-the-viewport"),
                                 false, [&left] { ++left; }),
             placed);
    QCOMPARE(window.stack->count(), placed + 1);
    QCOMPARE(sheet->parentWidget(), bare);
    QPushButton* back = BackOf(bare);
    QVERIFY(back);
    QCOMPARE(back->objectName(), QStringLiteral("PlateBackButton"));
    QCOMPARE(HandIdOf(back), QStringLiteral("plate.back-to-the-viewport"));
    back->click();
    QCOMPARE(left, 1);

    // A bare page already holding a sheet is not filled twice.
    auto* another = new QLabel(QStringLiteral("another"), bare);
    const int added = pages.AddRecordPage(another, QString(), QStringLiteral("other.back"), false, [] {});
    QCOMPARE(added, placed + 1);
    QVERIFY(another->parentWidget() != bare);
    QCOMPARE(another->parentWidget()->parentWidget(), window.stack);
    QCOMPARE(window.doors.Made().size(), 0);
  }
};

KESK_TEST(PagesFamilyTest)
#include "PagesFamilyTest.moc"
