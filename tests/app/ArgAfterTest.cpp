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
#include <QToolBar>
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
    for (QString text : texts) held.push_back(text.replace(QLatin1Char('@'), folder).toLocal8Bit());
    for (QByteArray& bytes : held) pointers.push_back(bytes.data());
  }
  int argc() const { return int(pointers.size()); }
  char** argv() { return pointers.data(); }

 private:
  std::vector<QByteArray> held;
  std::vector<char*> pointers;
};

}  // namespace

class ArgAfterTest : public QObject {
  Q_OBJECT

  QTemporaryDir folder;

 private slots:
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
    QTest::newRow("join of two words") << QStringList{"--open", "@/a", "b", "c"} << "--open" << "@/a b";
    QTest::newRow("nothing exists") << QStringList{"--open", "x", "y"} << "--open" << "x";
    QTest::newRow("a folder stands") << QStringList{"--open", "@/folder"} << "--open" << "@/folder";
    QTest::newRow("an existing file is not joined")
        << QStringList{"--open", "@/one", "more"} << "--open" << "@/one";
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
    QCOMPARE(ArgAfter(line.argc(), line.argv(), name.constData()), expected.replace(QLatin1Char('@'), folder.path()));
  }

  void StartupPath_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("expected");
    QTest::newRow("openproject wins") << QStringList{"--project", "x", "--openproject", "y"} << "y";
    QTest::newRow("assembly before open") << QStringList{"--open", "x", "--assembly", "y"} << "y";
    QTest::newRow("one bare argument") << QStringList{"part.keskproj.json"} << "part.keskproj.json";
    QTest::newRow("check alone is no path") << QStringList{"--check"} << "";
    QTest::newRow("bare with another") << QStringList{"part", "--check"} << "";
    QTest::newRow("nothing") << QStringList{} << "";
  }
  void StartupPath() {
    QFETCH(QStringList, args);
    QFETCH(QString, expected);
    Args line(args, folder.path());
    QCOMPARE(::StartupPath(line.argc(), line.argv()), expected);
  }

  void ExtensionButtonIsWide() {
    WideExtensionStyle style(QStyleFactory::create(QStringLiteral("Fusion")));
    QCOMPARE(style.pixelMetric(QStyle::PM_ToolBarExtensionExtent, nullptr, nullptr), 32);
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
    QApplication::setStyle(new WideExtensionStyle(QStyleFactory::create(QStringLiteral("Fusion"))));
    qApp->setStyleSheet(Style::Sheet());
    QWidget holder;
    QAbstractButton* box = radio ? static_cast<QAbstractButton*>(new QRadioButton(QStringLiteral("Mirror"), &holder))
                                 : new QCheckBox(QStringLiteral("Mirror"), &holder);
    box->setEnabled(enabled);
    box->resize(box->sizeHint());
    const QImage picture = box->grab().toImage();
    QStyleOptionButton option;
    option.initFrom(box);
    const QRect mark = box->style()->subElementRect(
        radio ? QStyle::SE_RadioButtonIndicator : QStyle::SE_CheckBoxIndicator, &option, box);
    const QColor window = picture.pixelColor(picture.width() - 1, picture.height() / 2);
    int widest = 0;
    for (int y = mark.top(); y <= mark.bottom(); ++y)
      for (int x = mark.left(); x <= mark.right(); ++x)
        widest = std::max(widest, std::abs(picture.pixelColor(x, y).lightness() - window.lightness()));
    qApp->setStyleSheet(QString());
    QVERIFY2(widest >= (enabled ? 90 : 50), qPrintable(QString::number(widest)));
  }
};

KESK_TEST(ArgAfterTest)
#include "ArgAfterTest.moc"
