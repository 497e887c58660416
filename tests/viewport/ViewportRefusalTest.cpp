#include "KeskTest.h"

#include "viewport/ViewportWidget.h"

#include <QCoreApplication>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QScreen>
#include <QSignalSpy>
#include <QSurfaceFormat>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

namespace {

bool Amber(const QColor& c) {
  return c.red() > 200 && c.green() > 120 && c.green() < 220 && c.blue() < 80;
}

int CountIn(const QImage& image, const QRect& area, bool (*test)(const QColor&)) {
  int count = 0;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x) count += test(image.pixelColor(x, y)) ? 1 : 0;
  return count;
}

// The amber title at the top left of a 640 x 400 refusal, and no amber below it.
bool RefusalTitleShown(QImage image) {
  if (image.isNull()) return false;
  image = image.scaled(640, 400);
  return CountIn(image, QRect(28, 28, 300, 30), Amber) > 50 && CountIn(image, QRect(0, 80, 640, 320), Amber) == 0;
}

// The refusal needs a process of its own: Mesa reads its version override once, and
// a check fault holds for the whole process.
class ViewportRefusalChild : public QObject {
  Q_OBJECT

 private slots:
  void drawOnce() {
    QByteArrayList words = qgetenv("KESK_TEST_GLFAULT_ARGS").split(' ');
    words.removeAll(QByteArray());
    words.prepend("dazovived");
    std::vector<char*> argv;
    for (QByteArray& word : words) argv.push_back(word.data());
    QSurfaceFormat format;
    format.setVersion(3, 3);
    format.setProfile(QSurfaceFormat::CoreProfile);
    format.setDepthBufferSize(24);
    format.setSamples(qEnvironmentVariableIntValue("KESK_TEST_REFUSAL_SAMPLES"));
    QString why;
    QVERIFY(ViewportWidget::TakeFaultFlag(int(argv.size()), argv.data(), format, why));
    QSurfaceFormat::setDefaultFormat(format);

    // The viewport in a window beside a widget that needs no context, as in the
    // workbench, where the window shows first with the viewport hidden behind a page.
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* rest = new QWidget;
    rest->setFixedSize(640, 40);
    rest->setAutoFillBackground(true);
    QPalette blue = rest->palette();
    blue.setColor(QPalette::Window, QColor(0, 90, 200));
    rest->setPalette(blue);
    column->addWidget(rest);
    auto* view = new ViewportWidget;
    view->setFixedSize(640, 400);
    view->hide();
    column->addWidget(view);
    QSignalSpy checked(view, &ViewportWidget::DrawingChecked);
    window.resize(640, 440);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const auto onScreen = [&window] { return window.screen()->grabWindow(window.winId()).toImage(); };
    QTRY_COMPARE(onScreen().pixelColor(rest->geometry().center()), QColor(0, 90, 200));

    view->show();
    QTRY_COMPARE(checked.count(), 1);
    QVERIFY(view->grab().save(qEnvironmentVariable("KESK_TEST_REFUSAL_IMAGE")));
    QJsonArray checks;
    for (const auto& [name, value] : view->verdict.checks) checks.append(QJsonArray{name, value});
    QJsonObject said{{"able", checked.at(0).at(0).toBool()}, {"canDraw", view->verdict.canDraw},
                     {"headline", view->verdict.headline}, {"detail", view->verdict.detail},
                     {"checks", checks}, {"toolTip", view->toolTip()}, {"drawingSaid", view->drawingSaid}};
    QFile out(qEnvironmentVariable("KESK_TEST_REFUSAL_JSON"));
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write(QJsonDocument(said).toJson());
    out.close();
    // What grab() gave reaches the screen too, and the rest of the window with it.
    QTRY_VERIFY(RefusalTitleShown(onScreen().copy(view->geometry())));
    QCOMPARE(onScreen().pixelColor(rest->geometry().center()), QColor(0, 90, 200));
  }
};

// Not a CTest test of its own: only ViewportRefusalTest starts it. It draws with OpenGL
// on the X server it is given, as every OpenGL class does.
static const KeskTest::Registration refusalChild(
    "ViewportRefusalChild", [] { return std::unique_ptr<QObject>(new ViewportRefusalChild); }, true);

}  // namespace

// A machine that cannot draw gets a refusal painted in place of the scene, with the
// verdict in the tool tip; the check faults make a machine that can draw refuse.
class ViewportRefusalTest : public QObject {
  Q_OBJECT

 private slots:
  void refusals_data() {
    QTest::addColumn<QString>("arguments");
    QTest::addColumn<QString>("mesaVersion");
    QTest::addColumn<int>("samples");
    QTest::addColumn<QString>("headlinePattern");
    QTest::addColumn<QString>("detailPattern");
    QTest::addColumn<QStringList>("checkNames");
    // Four samples is what the workbench asks for unless told otherwise.
    const QString threeZero = "^OpenGL (3\\.0 pre-profile|none), and this viewport needs 3\\.3 core$";
    const QStringList contextChecks{"asked for", "granted", "short of"};
    QTest::newRow("a driver that grants 3.0")
        << "" << "3.0" << 4 << threeZero << "cannot compile #version 330 core$" << contextChecks;
    QTest::newRow("a driver that grants 3.0, one sample")
        << "" << "3.0" << 0 << threeZero << "cannot compile #version 330 core$" << contextChecks;
    QTest::newRow("the shader fault") << "--glfault shader" << "" << 4
                                      << "^part shader program, vertex would not compile$" << "."
                                      << QStringList{"program", "stage", "driver said"};
    QTest::newRow("the version fault") << "--glfault version" << "" << 4
                                       << "^OpenGL .+, and this viewport needs 9\\.9 core$"
                                       << "(is below the 9\\.9 required here|cannot compile #version 330 core)$"
                                       << contextChecks;
  }

  void refusals() {
    QFETCH(QString, arguments);
    QFETCH(QString, mesaVersion);
    QFETCH(int, samples);
    QFETCH(QString, headlinePattern);
    QFETCH(QString, detailPattern);
    QFETCH(QStringList, checkNames);
    QTemporaryDir dir;
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("KESK_TEST_GLFAULT_ARGS", arguments);
    env.insert("KESK_TEST_REFUSAL_IMAGE", dir.filePath("refusal.png"));
    env.insert("KESK_TEST_REFUSAL_JSON", dir.filePath("refusal.json"));
    env.insert("KESK_TEST_REFUSAL_SAMPLES", QString::number(samples));
    if (!mesaVersion.isEmpty()) env.insert("MESA_GL_VERSION_OVERRIDE", mesaVersion);
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(), {"ViewportRefusalChild"});
    QVERIFY(child.waitForFinished(120000));
    QVERIFY2(child.exitCode() == 0, child.readAllStandardOutput().constData());

    QFile file(dir.filePath("refusal.json"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QJsonObject said = QJsonDocument::fromJson(file.readAll()).object();
    QCOMPARE(said["able"].toBool(), false);
    QCOMPARE(said["canDraw"].toBool(), false);
    const QString headline = said["headline"].toString();
    const QString detail = said["detail"].toString();
    QVERIFY2(QRegularExpression(headlinePattern).match(headline).hasMatch(), qPrintable(headline));
    QVERIFY2(QRegularExpression(detailPattern).match(detail).hasMatch(), qPrintable(detail));
    QCOMPARE(said["toolTip"].toString(), headline + "  -  " + detail);
    QStringList names;
    for (const QJsonValue& check : said["checks"].toArray()) names << check.toArray().at(0).toString();
    QCOMPARE(names, checkNames);

    // The refusal is painted: the amber title at the top left, on the dark clear colour.
    QImage image(dir.filePath("refusal.png"));
    QVERIFY(!image.isNull());
    QVERIFY(RefusalTitleShown(image));
    QCOMPARE(image.scaled(640, 400).pixelColor(5, 5), QColor(22, 22, 22));
  }
};

KESK_GL_ALONE_TEST(ViewportRefusalTest)

#include "ViewportRefusalTest.moc"
