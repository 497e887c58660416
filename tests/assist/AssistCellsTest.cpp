/*
 * Checks the small building blocks of the assist column: headings and value rows, folding
 * sections, chips, the texts for hosts and money, and the question asked before a source outside
 * the project is opened. The layout tests build cells into a bare widget and compare the labels
 * with the text lines collected beside them. The source tests put a catcher in place of the
 * desktop's URL handlers and answer the modal box from a timer, because OpenSource does not return
 * while its box is up. The last of these presses the same buttons through ModelHand, which must be
 * refused the Open button.
 */
#include "KeskTest.h"

#include "assist/AssistCells.h"
#include "common/ModelHand.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QFile>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QUrl>
#include <QEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidget>

namespace {

// Takes the seven characters after "color: ", the length of "#8a8f98". It reads the first match in
// the style sheet, and gives a null string when there is none.
QString CellsColourOf(const QLabel* label) {
  const QString style = label->styleSheet();
  const qsizetype at = style.indexOf(QLatin1String("color: "));
  return at < 0 ? QString() : style.mid(at + 7, 7);
}

// Takes the addresses the desktop would open, in place of the browser and file manager.
class CellsOpened : public QObject {
  Q_OBJECT

 public:
  QList<QUrl> urls;

 public slots:
  void Open(const QUrl& url) { urls << url; }
};

}  // namespace

class AssistCellsTest : public QObject {
  Q_OBJECT

 private slots:
  // Heading and Pairs each add widgets to the layout and one line to said, and return the last
  // label they made. That is why the first heading, which has no note, returns its title, and the
  // second returns its note.
  void headingsAndPairsSayWhatTheyShow() {
    QWidget column;
    auto* layout = new QVBoxLayout(&column);
    QStringList said;
    QLabel* title = AssistCells::Heading(&column, layout, said, QStringLiteral("Budget"), QString(), Qt::gray);
    QCOMPARE(title->text(), QStringLiteral("Budget"));
    QLabel* note = AssistCells::Heading(&column, layout, said, QStringLiteral("Cost"), QStringLiteral("estimated"),
                                        QColor(0x8a, 0x8f, 0x98));
    QCOMPARE(note->text(), QStringLiteral("estimated"));
    QCOMPARE(CellsColourOf(note), QStringLiteral("#8a8f98"));

    // Three values but two colours: the third falls back to #c0c0c0. The key is shown as the
    // caption "Sources", while the line in said keeps the plain key "ground".
    QLabel* last = AssistCells::Pairs(&column, layout, said, QStringLiteral("route"), QStringLiteral("ground"),
                                      {QStringLiteral("a"), QStringLiteral("-"), QStringLiteral("c")},
                                      {QColor(0xff, 0xff, 0xff), QColor(0xff, 0xff, 0xff)}, true);
    QCOMPARE(last->text(), QStringLiteral("c"));
    QCOMPARE(CellsColourOf(last), QStringLiteral("#c0c0c0"));
    QVERIFY(last->styleSheet().endsWith(QStringLiteral(" font-size: 11px;")));
    const QList<QLabel*> cells = last->parentWidget()->findChildren<QLabel*>();
    // One caption and three values. findChildren lists them in the order they were created, which
    // the indexes below depend on.
    QCOMPARE(cells.size(), 4);
    QCOMPARE(cells[0]->text(), QStringLiteral("Sources"));
    QCOMPARE(CellsColourOf(cells[1]), QStringLiteral("#ffffff"));
    QCOMPARE(CellsColourOf(cells[2]), QStringLiteral("#8a8f98"));  // a dash is always dim

    // With no values the caption is the last label and is returned, and the said line still ends
    // with the tab after the key.
    QLabel* keyOnly = AssistCells::Pairs(&column, layout, said, QStringLiteral("route"), QStringLiteral("route"), {},
                                         {}, false);
    QCOMPARE(keyOnly->text(), QStringLiteral("Model choice"));
    QCOMPARE(said, QStringList({"heading\tBudget", "heading\tCost\testimated", "route\tground\ta\t-\tc",
                                "route\troute\t"}));

    // A nested layout and a stretch are items without a widget, so Wipe is tested on those as well
    // as on labels.
    auto* nested = new QHBoxLayout;
    layout->addLayout(nested);
    layout->addStretch(1);
    AssistCells::Wipe(layout);
    QCOMPARE(layout->count(), 0);
    // Wipe hides a widget at once and leaves its deletion to the event loop. No loop runs here, so
    // the deferred deletes are sent by hand before the pointer is checked.
    QVERIFY(!title->isVisibleTo(&column));
    QPointer<QLabel> gone(title);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(gone.isNull());
    // A null layout is accepted and nothing happens.
    AssistCells::Wipe(nullptr);
  }

  void anExpanderFoldsItsBody() {
    QWidget column;
    auto* body = new QWidget(&column);
    QToolButton* button = AssistCells::Expander(&column, QStringLiteral("Cost"), body, false, QStringLiteral("x.cost"));
    // isVisible() is true only when the parents are shown too, so without this the opened body
    // would still count as hidden.
    column.show();
    QCOMPARE(KeskTest::HandIdOf(button), QStringLiteral("x.cost"));
    QCOMPARE(button->text(), QStringLiteral("Cost  \u203A"));
    QVERIFY(!body->isVisible());
    button->click();
    QCOMPARE(button->text(), QStringLiteral("Cost  \u2039"));
    QVERIFY(body->isVisible());
    button->click();
    QVERIFY(!body->isVisible());
    // An expander may start open and may have no body at all.
    QToolButton* open = AssistCells::Expander(&column, QStringLiteral("Why"), nullptr, true, QStringLiteral("x.why"));
    QVERIFY(open->isChecked());
    QCOMPARE(open->text(), QStringLiteral("Why  \u2039"));
  }

  void aChipFitsItsCaptionInItsColour() {
    QWidget parent;
    QPushButton* chip = AssistCells::Chip(&parent, QStringLiteral("wall.md"), QColor(0x8a, 0x8f, 0x98),
                                          QStringLiteral("x.ground.1"));
    QCOMPARE(KeskTest::HandIdOf(chip), QStringLiteral("x.ground.1"));
    QVERIFY(chip->isFlat());
    // The width is the caption's own width in the chip's font plus 18, so the text is not cut when
    // the layout gets tight.
    QCOMPARE(chip->minimumWidth(), QFontMetrics(chip->font()).horizontalAdvance(QStringLiteral("wall.md")) + 18);
    QVERIFY(chip->styleSheet().contains(QLatin1String("color: #8a8f98; border: 1px solid #8a8f98;")));
  }

  // "@" stands for the project folder, which holds "out", a link to a folder outside it.
  void aSourceOpensOnlyWhenAWebAddressIsAllowed_data() {
    QTest::addColumn<QString>("project");
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("asked");
    QTest::addColumn<QString>("informative");
    QTest::addColumn<QString>("opened");
    const QString outside = "The file lies outside the open project:\n";
    QTest::newRow("a file of the project opens at once")
        << "@" << "@/notes/wall.md" << "" << "" << "" << "file://@/notes/wall.md";
    QTest::newRow("a relative name is the project's") << "@" << "wall.md" << "" << "" << "" << "file://@/wall.md";
    QTest::newRow("a file outside the project, opened")
        << "@" << "/p/wall.md" << "open" << "Open wall.md outside the project?" << outside + "/p/wall.md"
        << "file:///p/wall.md";
    QTest::newRow("a file outside the project, cancelled")
        << "@" << "/p/wall.md" << "cancel" << "Open wall.md outside the project?" << outside + "/p/wall.md" << "";
    // The informative text is left empty here, which skips that comparison in the test; the
    // question itself is still compared.
    QTest::newRow("a way up out of the project")
        << "@" << "@/notes/../../wall.md" << "close" << "Open wall.md outside the project?" << "" << "";
    // The path begins with the project folder, but "out" leads elsewhere. Comparing the text of
    // the paths would take it for a project file, so links have to be followed.
    QTest::newRow("a link out of the project")
        << "@" << "@/out/wall.md" << "cancel" << "Open wall.md outside the project?" << outside + "@/out/wall.md"
        << "";
    QTest::newRow("no project open")
        << "" << "/p/wall.md" << "cancel" << "Open wall.md outside the project?" << outside + "/p/wall.md" << "";
    const QString model = "The address came from a model's answer:\n";
    QTest::newRow("a web address, opened")
        << "@" << "https://docs.example.test/a?b=1" << "open" << "Open docs.example.test in your browser?"
        << model + "https://docs.example.test/a?b=1" << "https://docs.example.test/a?b=1";
    QTest::newRow("a web address, cancelled") << "@" << "http://docs.example.test/a" << "cancel"
                                              << "Open docs.example.test in your browser?"
                                              << model + "http://docs.example.test/a" << "";
    QTest::newRow("a web address, closed") << "@" << "https://docs.example.test/a" << "close"
                                           << "Open docs.example.test in your browser?"
                                           << model + "https://docs.example.test/a" << "";
    QTest::newRow("no host") << "@" << "https:///a" << "cancel" << "Open this link in your browser?"
                             << model + "https:///a" << "";
    QTest::newRow("not a valid address") << "@" << "http://exa mple.test/" << "" << "" << "" << "";
    // An upper case scheme is not taken for a web address. The text becomes a file name inside the
    // project, where "//" shrinks to "/", and so it opens without a question.
    QTest::newRow("the prefix is exact") << "@" << "HTTPS://x.test" << "" << "" << "" << "file://@/HTTPS:/x.test";
  }
  void aSourceOpensOnlyWhenAWebAddressIsAllowed() {
    QFETCH(QString, project);
    QFETCH(QString, address);
    QFETCH(QString, answer);
    QFETCH(QString, informative);
    QFETCH(QString, opened);
    QTemporaryDir dir;
    QTemporaryDir elsewhere;
    QVERIFY(QFile::link(elsewhere.path(), dir.filePath("out")));
    const auto here = [&dir](QString text) { return text.replace(QLatin1String("@"), dir.path()); };
    CellsOpened catcher;
    // All three schemes are caught, so no row can start a real browser or file manager.
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &catcher, "Open");
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &catcher, "Open");
    QDesktopServices::setUrlHandler(QStringLiteral("http"), &catcher, "Open");
    QString asked;
    QString told;
    QString keptFromTheHand;
    QTimer answering;
    answering.setInterval(10);
    // OpenSource blocks inside the box's own event loop, where timers still fire. The timer keeps
    // polling until a box is up; if none comes, asked stays empty, as some rows expect.
    connect(&answering, &QTimer::timeout, &answering, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box) return;
      asked = box->text();
      told = box->informativeText();
      keptFromTheHand = box->button(QMessageBox::Open)->property("handRefuse").toString();
      if (answer == QLatin1String("open"))
        box->button(QMessageBox::Open)->click();
      else if (answer == QLatin1String("cancel"))
        box->button(QMessageBox::Cancel)->click();
      else
        box->close();
    });
    answering.start();
    QWidget parent;
    AssistCells::OpenSource(&parent, here(address), here(project));
    // The handlers are removed before the first comparison, since a failing comparison returns at
    // once and would leave them pointing at a destroyed catcher.
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
    QTEST(asked, "asked");
    if (!informative.isEmpty()) QCOMPARE(told, here(informative));
    // Only the person says yes: the hand is refused the Open of every question.
    if (!asked.isEmpty()) QCOMPARE(keptFromTheHand, AssistCells::OpenOutsideIsThePersons());
    QCOMPARE(catcher.urls.size(), opened.isEmpty() ? 0 : 1);
    if (!opened.isEmpty()) QCOMPARE(catcher.urls.at(0).toString(), here(opened));
  }

  // The model's hand pressing a source outside the project meets the question and
  // cannot say yes to it; its Cancel is its own to press.
  void theHandCannotOpenASourceOutsideTheProject() {
    QTemporaryDir dir;
    CellsOpened catcher;
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &catcher, "Open");
    QWidget window;
    window.resize(200, 100);
    auto* chip = AssistCells::Chip(&window, QStringLiteral("wall.md"), AssistCells::kGrey, QStringLiteral("x.ground.1"));
    connect(chip, &QPushButton::clicked, &window,
            [&window, &dir] { AssistCells::OpenSource(&window, QStringLiteral("/p/wall.md"), dir.path()); });
    window.show();
    ModelHand hand(&window);
    QJsonObject open;
    QJsonObject cancel;
    // Queued before the press, because the press does not come back until the box has closed; the
    // lambda runs inside the box's event loop.
    QTimer::singleShot(0, &window, [&] {
      open = hand.Answer(QJsonObject{{"op", "press"}, {"id", "dialog.open"}});
      cancel = hand.Answer(QJsonObject{{"op", "press"}, {"id", "dialog.cancel"}});
      // Closes a box that is still up, so a failed Cancel ends in a failed check and not in a
      // hang.
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) box->reject();
    });
    const QJsonObject pressed = hand.Answer(QJsonObject{{"op", "press"}, {"id", "x.ground.1"}});
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    QVERIFY(pressed.value("ok").toBool());
    // The default of true makes a reply without "ok" fail here instead of passing as a refusal.
    QCOMPARE(open.value("ok").toBool(true), false);
    QCOMPARE(open.value("refused").toString(), AssistCells::OpenOutsideIsThePersons());
    QVERIFY(cancel.value("ok").toBool());
    QVERIFY(catcher.urls.isEmpty());
  }

  // Decimals shrink as amounts grow: 1.5 gets four, 123456.7 gets three and 1e9 none. An amount of
  // 0.00007 switches to "7e-5", so it is not rounded up to 0.0001, while -0.00001 becomes a plain
  // zero without its sign. A host needs a scheme before it, or the result is empty.
  void hostsAndMoney_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("in");
    QTest::addColumn<QString>("out");
    QTest::newRow("host and port") << "host" << "http://127.0.0.1:11434/v1" << "127.0.0.1:11434";
    QTest::newRow("host alone") << "host" << "https://api.example.test/v1" << "api.example.test";
    QTest::newRow("no scheme") << "host" << "127.0.0.1:11434" << "";
    QTest::newRow("no address") << "host" << "not a url" << "";
    QTest::newRow("small") << "usd" << "0.0123" << "0.0123 USD";
    QTest::newRow("padded") << "usd" << "1.5" << "1.5000 USD";
    QTest::newRow("large") << "usd" << "123456.7" << "123456.700 USD";
    QTest::newRow("huge") << "usd" << "1e9" << "1000000000 USD";
    QTest::newRow("tiny") << "usd" << "0.00007" << "7e-5 USD";
    QTest::newRow("minus zero") << "usd" << "-0.00001" << "0.0000 USD";
    QTest::newRow("at least") << "floor" << "0.5" << "\u2265 0.5000 USD";
    QTest::newRow("not finite") << "usd" << "inf" << "- USD";
  }

  void hostsAndMoney() {
    QFETCH(QString, kind);
    QFETCH(QString, in);
    QFETCH(QString, out);
    if (kind == QLatin1String("host"))
      QCOMPARE(AssistCells::HostOf(in), out);
    else
      QCOMPARE(AssistCells::Usd(in.toDouble(), kind == QLatin1String("floor")), out);
  }
};

KESK_TEST(AssistCellsTest)
#include "AssistCellsTest.moc"
