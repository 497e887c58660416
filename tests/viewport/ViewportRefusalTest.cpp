#include "KeskTest.h"

#include "viewport/ViewportWidget.h"

#include <QCoreApplication>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QSignalSpy>
#include <QSurfaceFormat>
#include <QTemporaryDir>
#include <QTest>

namespace {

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
    QString why;
    QVERIFY(ViewportWidget::TakeFaultFlag(int(argv.size()), argv.data(), format, why));
    QSurfaceFormat::setDefaultFormat(format);

    ViewportWidget view;
    view.resize(640, 400);
    QSignalSpy checked(&view, &ViewportWidget::DrawingChecked);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QTRY_COMPARE(checked.count(), 1);
    const QImage image = view.grabFramebuffer();
    QVERIFY(image.save(qEnvironmentVariable("KESK_TEST_REFUSAL_IMAGE")));
    QJsonArray checks;
    for (const auto& [name, value] : view.verdict.checks) checks.append(QJsonArray{name, value});
    QJsonObject said{{"able", checked.at(0).at(0).toBool()}, {"canDraw", view.verdict.canDraw},
                     {"headline", view.verdict.headline}, {"detail", view.verdict.detail},
                     {"checks", checks}, {"toolTip", view.toolTip()}, {"drawingSaid", view.drawingSaid}};
    QFile out(qEnvironmentVariable("KESK_TEST_REFUSAL_JSON"));
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write(QJsonDocument(said).toJson());
  }
};

// Not a CTest test of its own: only ViewportRefusalTest starts it.
static const KeskTest::Registration refusalChild("ViewportRefusalChild",
                                                 [] { return std::unique_ptr<QObject>(new ViewportRefusalChild); });

bool Amber(const QColor& c) {
  return c.red() > 200 && c.green() > 120 && c.green() < 220 && c.blue() < 80;
}

int CountIn(const QImage& image, const QRect& area, bool (*test)(const QColor&)) {
  int count = 0;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x) count += test(image.pixelColor(x, y)) ? 1 : 0;
  return count;
}

}  // namespace

// A machine that cannot draw gets a refusal painted in place of the scene, with the
// verdict in the tool tip; the check faults make a machine that can draw refuse.
class ViewportRefusalTest : public QObject {
  Q_OBJECT

 private slots:
  void refusals_data() {
    QTest::addColumn<QString>("arguments");
    QTest::addColumn<QString>("mesaVersion");
    QTest::addColumn<QString>("headlinePattern");
    QTest::addColumn<QString>("detailPattern");
    QTest::addColumn<QStringList>("checkNames");
    QTest::newRow("a driver that grants 3.0")
        << "" << "3.0" << "^OpenGL (3\\.0 pre-profile|none), and this viewport needs 3\\.3 core$"
        << "cannot compile #version 330 core$" << QStringList{"asked for", "granted", "short of"};
    QTest::newRow("the shader fault") << "--glfault shader" << "" << "^part shader program, vertex would not compile$"
                                      << "." << QStringList{"program", "stage", "driver said"};
    QTest::newRow("the version fault") << "--glfault version" << ""
                                       << "^OpenGL .+, and this viewport needs 9\\.9 core$"
                                       << "(is below the 9\\.9 required here|cannot compile #version 330 core)$"
                                       << QStringList{"asked for", "granted", "short of"};
  }

  void refusals() {
    QFETCH(QString, arguments);
    QFETCH(QString, mesaVersion);
    QFETCH(QString, headlinePattern);
    QFETCH(QString, detailPattern);
    QFETCH(QStringList, checkNames);
    QTemporaryDir dir;
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("KESK_TEST_GLFAULT_ARGS", arguments);
    env.insert("KESK_TEST_REFUSAL_IMAGE", dir.filePath("refusal.png"));
    env.insert("KESK_TEST_REFUSAL_JSON", dir.filePath("refusal.json"));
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
    image = image.scaled(640, 400);
    QVERIFY(CountIn(image, QRect(28, 28, 300, 30), Amber) > 50);
    QCOMPARE(CountIn(image, QRect(0, 80, 640, 320), Amber), 0);
    QCOMPARE(image.pixelColor(5, 5), QColor(22, 22, 22));
  }
};

KESK_GL_TEST(ViewportRefusalTest)

#include "ViewportRefusalTest.moc"
