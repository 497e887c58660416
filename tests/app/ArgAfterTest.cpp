/*
 * Tests the start-up helpers: reading a flag's value or a start-up path from the command line, and
 * the style that widens the toolbar extension button. The argument tests are table-driven, with
 * each row turned into an argc and argv pair whose paths point into one temporary folder filled by
 * initTestCase. The drawing tests install the style on the whole application, grab widgets into
 * pictures without showing them, and judge either the pixels or the palettes the base style was
 * handed.
 */
#include "KeskTest.h"

#include "app/ArgAfter.h"
#include "common/PlatformReducesMotion.h"
#include "app/WideExtensionStyle.h"
#include "common/Style.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QStyleFactory>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QTemporaryDir>
#include <QMenu>
#include <QProxyStyle>
#include <QSet>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

// argv as main gets it, from texts with "@" standing for the test's folder.
class Args {
 public:
  Args(const QStringList& texts, const QString& folder) {
    held.push_back("dazovived");
    // Each text is taken by value because replace changes it in place, and the row's own list must
    // stay as it was.
    for (QString text : texts) held.push_back(text.replace(QLatin1Char('@'), folder).toLocal8Bit());
    // The loop goes by reference so that each pointer leads into the bytes kept in held; data() on
    // a copy would detach it and leave the pointer dangling. No closing null pointer is added, so
    // a reader of argv must stop at argc.
    for (QByteArray& bytes : held) pointers.push_back(bytes.data());
  }
  // Counts the program name too: {"--check"} gives 2, and an empty list gives 1.
  int argc() const { return int(pointers.size()); }
  char** argv() { return pointers.data(); }

 private:
  std::vector<QByteArray> held;
  std::vector<char*> pointers;
};

// Fusion as the base, noting the palette each arrow is handed: the pixmap cache names
// the arrow's picture after that palette's identity.
class ArgAfterArrowKeys : public QProxyStyle {
 public:
  ArgAfterArrowKeys() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}
  void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
    if (element == PE_IndicatorArrowDown) {
      ++drawn;
      // Equal keys fall together in the set, so its size is the number of different palette
      // identities seen, however many arrows were drawn.
      keys.insert(option->palette.cacheKey());
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
  }
  // Both records are mutable because drawPrimitive is const and still has to write to them.
  mutable int drawn = 0;
  mutable QSet<qint64> keys;
};

}  // namespace

class ArgAfterTest : public QObject {
  Q_OBJECT

  QTemporaryDir folder;

 private slots:
  // The files stay empty, since the rows turn only on which paths exist. "My" is made as a folder
  // beside "My Part.json" so that the first row shows that an existing folder does not end the
  // joining.
  void initTestCase() {
    QVERIFY(folder.isValid());
    for (const char* name : {"My Part.json", "one", "a b"}) {
      QFile file(folder.filePath(QString::fromLatin1(name)));
      QVERIFY(file.open(QIODevice::WriteOnly));
    }
    QVERIFY(QDir(folder.path()).mkpath(QStringLiteral("folder")));
    QVERIFY(QDir(folder.path()).mkpath(QStringLiteral("My")));
  }

  void Value_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("flag");
    QTest::addColumn<QString>("expected");
    QTest::newRow("split name joined") << QStringList{"--open", "@/My", "Part.json"} << "--open" << "@/My Part.json";
    QTest::newRow("join stops at an option")
        << QStringList{"--open", "@/a", "--nav", "b"} << "--open" << "@/a";
    // Joining ends at the first name that exists: "a" is missing, "a b" is a file, so "c" is left
    // out.
    QTest::newRow("join of two words") << QStringList{"--open", "@/a", "b", "c"} << "--open" << "@/a b";
    // When no joined name exists either, the first word comes back alone, not "x y".
    QTest::newRow("nothing exists") << QStringList{"--open", "x", "y"} << "--open" << "x";
    QTest::newRow("a folder stands") << QStringList{"--open", "@/folder"} << "--open" << "@/folder";
    QTest::newRow("an existing file is not joined")
        << QStringList{"--open", "@/one", "more"} << "--open" << "@/one";
    // A flag with nothing after it gives an empty string, the same answer as an absent flag.
    QTest::newRow("last argument") << QStringList{"--x", "--nav"} << "--nav" << "";
    QTest::newRow("case matters") << QStringList{"--Open", "@/one"} << "--open" << "";
    QTest::newRow("first occurrence") << QStringList{"--nav", "kesk", "--nav", "blender"} << "--nav" << "kesk";
    QTest::newRow("absent") << QStringList{"--check"} << "--nav" << "";
  }
  void Value() {
    QFETCH(QStringList, args);
    QFETCH(QString, flag);
    QFETCH(QString, expected);
    Args line(args, folder.path());
    const QByteArray name = flag.toUtf8();
    // The expected text gets the same folder in place of "@" as the arguments did, so both sides
    // hold full paths.
    QCOMPARE(ArgAfter(line.argc(), line.argv(), name.constData()), expected.replace(QLatin1Char('@'), folder.path()));
  }

  void StartupPath_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("expected");
    // The flag's rank decides, not its place on the line: --project comes first here and still
    // loses.
    QTest::newRow("openproject wins") << QStringList{"--project", "x", "--openproject", "y"} << "y";
    QTest::newRow("assembly before open") << QStringList{"--open", "x", "--assembly", "y"} << "y";
    QTest::newRow("one bare argument") << QStringList{"part.keskproj.json"} << "part.keskproj.json";
    QTest::newRow("check alone is no path") << QStringList{"--check"} << "";
    // A bare word counts as a path only when it is the sole argument.
    QTest::newRow("bare with another") << QStringList{"part", "--check"} << "";
    QTest::newRow("nothing") << QStringList{} << "";
  }
  void StartupPath() {
    QFETCH(QStringList, args);
    QFETCH(QString, expected);
    Args line(args, folder.path());
    // The leading colons are needed because the test method of the same name hides the free
    // function.
    QCOMPARE(::StartupPath(line.argc(), line.argv()), expected);
  }

  void ExtensionButtonIsWide() {
    WideExtensionStyle style(QStyleFactory::create(QStringLiteral("Fusion")));
    QCOMPARE(style.pixelMetric(QStyle::PM_ToolBarExtensionExtent, nullptr, nullptr), 32);
    // A second, plain Fusion gives the reference value for a metric the wide style must pass
    // through unchanged. No proxy owns it, so it is deleted by hand.
    QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion"));
    QCOMPARE(style.pixelMetric(QStyle::PM_ToolBarIconSize, nullptr, nullptr),
             fusion->pixelMetric(QStyle::PM_ToolBarIconSize, nullptr, nullptr));
    delete fusion;
    QVERIFY(!PlatformReducesMotion());
  }

  // An empty check box or radio button on the dark sheet shows a rim a person can see:
  // some pixel of its box stands well apart from the window behind it.
  void EmptyBoxesStandOutOfTheDarkSheet_data() {
    QTest::addColumn<bool>("radio");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("check box") << false << true;
    QTest::newRow("radio button") << true << true;
    QTest::newRow("greyed check box") << false << false;
  }
  void EmptyBoxesStandOutOfTheDarkSheet() {
    QFETCH(bool, radio);
    QFETCH(bool, enabled);
    // The application takes ownership of the style and deletes the one it held before.
    QApplication::setStyle(new WideExtensionStyle(QStyleFactory::create(QStringLiteral("Fusion"))));
    qApp->setStyleSheet(Style::Sheet());
    QWidget holder;
    QAbstractButton* box = radio ? static_cast<QAbstractButton*>(new QRadioButton(QStringLiteral("Mirror"), &holder))
                                 : new QCheckBox(QStringLiteral("Mirror"), &holder);
    box->setEnabled(enabled);
    box->resize(box->sizeHint());
    // The grab paints the widget into a picture at once, with no window shown.
    const QImage picture = box->grab().toImage();
    QStyleOptionButton option;
    option.initFrom(box);
    const QRect mark = box->style()->subElementRect(
        radio ? QStyle::SE_RadioButtonIndicator : QStyle::SE_CheckBoxIndicator, &option, box);
    // The background is sampled at the right edge, halfway down, away from the indicator.
    const QColor window = picture.pixelColor(picture.width() - 1, picture.height() / 2);
    // Holds the largest lightness difference in either direction, on a scale of 0 to 255: a rim at
    // 140 on a window at 40 gives 100.
    int widest = 0;
    for (int y = mark.top(); y <= mark.bottom(); ++y)
      for (int x = mark.left(); x <= mark.right(); ++x)
        widest = std::max(widest, std::abs(picture.pixelColor(x, y).lightness() - window.lightness()));
    // The sheet is cleared before the check, because a failing QVERIFY2 returns at once and would
    // leave it on for the following tests.
    qApp->setStyleSheet(QString());
    // A greyed box may be fainter: a difference of 60 passes for it but fails for an enabled one.
    QVERIFY2(widest >= (enabled ? 90 : 50), qPrintable(QString::number(widest)));
  }
  // A tool button with a menu under a sheet that gives it a background is handed a
  // palette copied afresh for each paint; its arrow must still be drawn under one
  // identity, or each paint leaves a name in the pixmap cache that is never asked for again.
  void ArrowsKeepOnePaletteAcrossPaints_data() {
    QTest::addColumn<QString>("sheet");
    QTest::addColumn<bool>("split");
    QTest::addColumn<bool>("checked");
    QTest::newRow("split tool, clear background")
        << QStringLiteral("QToolButton { background: transparent; color: #c0c0c0; border: none; }") << true
        << false;
    QTest::newRow("menu tool, clear background")
        << QStringLiteral("QToolButton { background: transparent; border: none; }") << false << false;
    QTest::newRow("checked tool, coloured background")
        << QStringLiteral("QToolButton { border: none; } QToolButton:checked { background: #2a3a4f; }") << true
        << true;
  }
  void ArrowsKeepOnePaletteAcrossPaints() {
    QFETCH(QString, sheet);
    QFETCH(bool, split);
    QFETCH(bool, checked);
    // The pointer is kept only for reading the records; the proxy owns this style and the
    // application owns the proxy, so it stays valid until another style is set.
    auto* noted = new ArgAfterArrowKeys;
    QApplication::setStyle(new WideExtensionStyle(noted));
    QWidget holder;
    // Set on the holder, the sheet reaches the tool button as its child and ends with the holder.
    holder.setStyleSheet(sheet);
    auto* tool = new QToolButton(&holder);
    tool->setText(QStringLiteral("Extrude"));
    tool->setMenu(new QMenu(tool));
    // The two modes cover a button with a separate arrow part and one that opens its menu wherever
    // it is pressed.
    tool->setPopupMode(split ? QToolButton::MenuButtonPopup : QToolButton::InstantPopup);
    tool->setCheckable(checked);
    tool->setChecked(checked);
    tool->resize(tool->sizeHint());
    for (int paint = 0; paint < 3; ++paint) tool->grab();
    // Each grab must draw one arrow; with fewer than two drawn, a single key would prove nothing.
    QCOMPARE(noted->drawn, 3);
    // A fresh identity for each paint would give 3 keys here.
    QCOMPARE(noted->keys.size(), 1);
  }
};

KESK_TEST(ArgAfterTest)
#include "ArgAfterTest.moc"
