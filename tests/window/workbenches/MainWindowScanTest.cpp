#include "RunAnswersTestKit.h"
#include "window/menus/MenuBook.h"
#include "ScanTestKit.h"
#include "UnitsBack.h"
#include "MenusTestKit.h"

#include "commands/ToolRow.h"
#include "common/Figures.h"
#include "common/Preferences.h"
#include "geometry/Pick.h"
#include "records/ScanModel.h"
#include "scan/ScanPanel.h"
#include "sheets/SectionView.h"
#include "viewport/ViewportScan.h"
#include "viewport/ViewportWidget.h"
#include "window/MainWindow.h"
#include "window/documents/ProjectFamily.h"
#include "window/documents/ProjectLifeFamily.h"
#include "window/chrome/VoiceFamily.h"
#include "window/chrome/ToolRowsFamily.h"
#include "window/documents/DocumentTabs.h"
#include "window/documents/DocumentsFamily.h"
#include "window/workbenches/AnswersFamily.h"
#include "window/workbenches/ScanFamily.h"
#include "window/workbenches/AnswersFamily.h"
#include "window/Workspaces.h"
#include "window/chrome/WorkspacesFamily.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QListWidget>
#include <QMouseEvent>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QToolButton>
#include <QTreeWidget>
#include <QTemporaryDir>
#include <QtTest>

using namespace RunAnswersKit;

namespace {

// The open tabs' kinds and titles, in the strip's order.
QStringList DocumentTitles(const MainWindow& w) {
  QStringList titles;
  for (const OpenDocument& document : w.docs().documents) titles << document.kind + " " + document.title;
  return titles;
}

// A refusal as the info line says it: the reason from a capital.
QString FromACapital(QString text) {
  if (!text.isEmpty()) text[0] = text.at(0).toUpper();
  return text;
}

// The Properties' top rows as label, tab, value.
QStringList TopRowsOf(QTreeWidget* tree) {
  QStringList rows;
  for (int i = 0; i < tree->topLevelItemCount(); ++i)
    rows << tree->topLevelItem(i)->text(0) + QLatin1Char('\t') + tree->topLevelItem(i)->text(1);
  return rows;
}

// A flat square scan of two triangles, 40 mm a side, at height 0.
QString WriteScanVerbSquare(const QTemporaryDir& dir, const QString& name) {
  const QString path = dir.filePath(name);
  WriteFileForRun(path,
                  "solid square\n"
                  "facet normal 0 0 1\nouter loop\nvertex 0 0 0\nvertex 40 0 0\nvertex 40 40 0\nendloop\nendfacet\n"
                  "facet normal 0 0 1\nouter loop\nvertex 0 0 0\nvertex 40 40 0\nvertex 0 40 0\nendloop\nendfacet\n"
                  "endsolid square\n");
  return path;
}

// The requests the stand-in read, one object a line.
QList<QJsonObject> ScanVerbRequests() {
  QList<QJsonObject> requests;
  QFile file(QDir(qEnvironmentVariable("KESK_HOME")).filePath("scan-requests.log"));
  if (!file.open(QIODevice::ReadOnly)) return requests;
  for (const QByteArray& line : file.readAll().split('\n'))
    if (!line.isEmpty()) requests << QJsonDocument::fromJson(line).object();
  return requests;
}

// Three strips of scan side by side across y, 10, 40 and 15 mm wide, each 40 mm long in x.
QString WriteScanVerbStrips(const QTemporaryDir& dir) {
  const QString path = dir.filePath("strips.obj");
  QByteArray text;
  int first = 1;
  for (const auto& [y0, y1] : {std::pair{0, 10}, std::pair{20, 60}, std::pair{70, 85}}) {
    text += QStringLiteral("v 0 %1 0\nv 40 %1 0\nv 40 %2 0\nv 0 %2 0\nf %3 %4 %5\nf %3 %5 %6\n")
                .arg(y0)
                .arg(y1)
                .arg(first)
                .arg(first + 1)
                .arg(first + 2)
                .arg(first + 3)
                .toUtf8();
    first += 4;
  }
  WriteFileForRun(path, text);
  return path;
}

// A left-button press and release on the view at the pixel of a world point, as the
// viewport takes them for Curve on Scan.
void ScanVerbPickAt(ViewportWidget& view, const Vec3& world) {
  float x = -1, y = -1;
  Pick::ToScreenPx(world, view.ViewProjectionNow(), float(view.width()), float(view.height()), x, y);
  const QPointF at(x, y);
  QMouseEvent press(QEvent::MouseButtonPress, at, view.mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  view.ScanPress(&press);
  QMouseEvent release(QEvent::MouseButtonRelease, at, view.mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
  view.ScanRelease(&release);
}

QJsonObject ScanVerbCurveRequest() {
  QJsonArray points;
  for (int i = 0; i < 6; ++i) points.append(QJsonArray{2.0 * i, 10.0, 0.0});
  return QJsonObject{{"op", "curve"}, {"name", "curve-1"}, {"pointsMm", points}, {"toleranceMm", 0.1}};
}

// A window with the square scan open and a scan panel over its viewport.
struct ScanVerbWindow {
  QTemporaryDir dir;
  MainWindow w;
  ScanVerbWindow() {
    w.nobodyHere = true;
    QString why;
    if (!w.viewport->LoadScan(WriteScanVerbSquare(dir, "square.stl"), why)) qFatal("%s", qPrintable(why));
    if (!w.scan().scanPanel) qFatal("the window built no scan panel");
  }
  ScanDoc* Doc() { return w.viewport->ScanDocNow(); }
  // Runs the request and takes its answer as the commands do.
  void Run(const QJsonObject& request, const QString& label, int index = -1) {
    const QString op = request.value("op").toString();
    MainWindow* window = &w;
    w.scan().RunScanVerb(request, label, false, [window, op, label, index](const QJsonObject& answer) {
      if (op == QLatin1String("curve"))
        window->scan().TakeScanCurve(answer, label);
      else
        window->scan().TakeScanSurface(answer, label, index);
    });
  }
};

}  // namespace

class MainWindowScanTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    UseStandIn();
    qputenv("KESK_STANDIN_SCAN_LOG", "scan-requests.log");
    QFile::remove(QDir(qEnvironmentVariable("KESK_HOME")).filePath("scan-requests.log"));
  }
  void cleanup() {
    for (const char* name : {"KESK_STANDIN_RUN_LOG", "KESK_STANDIN_SCAN_LOG", "KESK_STANDIN_SCAN_SHORT_POLE",
                             "KESK_STANDIN_SCAN_ARRAY", "KESK_STANDIN_SCAN_SAMPLES_OFF", "KESK_STANDIN_RUN_STDERR", "KESK_STANDIN_RUN_EXIT",
                             "KESK_STANDIN_RUN_ONLY", "KESK_STANDIN_RUN_SLEEP_MS"})
      qunsetenv(name);
  }

  // A curve request goes as it was asked, from a private folder that is gone after the
  // reply, and its answer becomes the scan's first curve.
  void ACurveAnswerBecomesTheScansCurve() {
    ScanVerbWindow s;
    const QJsonObject request = ScanVerbCurveRequest();
    s.Run(request, "Curve on Scan");
    QCOMPARE(s.w.scan().scanRunsInFlight, 1);
    QCOMPARE(s.w.scan().scanPanel->Said(), QStringLiteral("Curve on Scan  asking the kernel"));
    QTRY_COMPARE_WITH_TIMEOUT(s.w.scan().scanRunsInFlight, 0, 60000);

    QCOMPARE(ScanVerbRequests(), QList<QJsonObject>{request});
    const QList<QStringList> runs = RunsOf("cad");
    QCOMPARE(runs.size(), 1);
    QCOMPARE(runs.first().mid(0, 2), (QStringList{"cad", "scan"}));
    const QString requestFile = runs.first().value(2);
    QVERIFY(QFileInfo(requestFile).isAbsolute());
    QCOMPARE(QFileInfo(requestFile).fileName(), QStringLiteral("scan.json"));
    QCOMPARE(runs.first().mid(3), QStringList{"--json"});
    QVERIFY(!QFileInfo::exists(QFileInfo(requestFile).absolutePath()));

    QCOMPARE(s.Doc()->curves.size(), 1);
    const ScanCurve& curve = s.Doc()->curves.first();
    QCOMPARE(curve.name, QStringLiteral("Curve 1"));
    QCOMPARE(s.Doc()->nextCurve, 2);
    QCOMPARE(curve.madeBy, QStringLiteral("Curve on Scan"));
    QVERIFY(curve.ticked);
    QCOMPARE(curve.nurbs.poles.size(), size_t(6));
    QVERIFY(curve.kernelGapMm >= 0 && curve.kernelGapMm < 1e-9);
    QCOMPARE(s.w.scan().scanPanel->Said(), QStringLiteral("Curve on Scan  Curve 1  6 control points  %1  max %2  tol 0.100 mm met")
                                        .arg(Figure(10, "mm", 4), Figure(0, "mm", 4)));
    QCOMPARE(s.w.scan().scanPanel->CurveRows(), QStringList{"ticked Curve 1"});
  }

  // A fit that lies further from the scan than asked is said so where the person reads
  // that it was made, not as a plain success.
  void AFitOutsideItsToleranceIsSaidSo() {
    ScanVerbWindow s;
    // A bump in the middle of a flat patch, which four control points cannot follow.
    QJsonArray points;
    for (int i = 0; i < 16; ++i) {
      const int u = i % 4;
      const int v = i / 4;
      points.append(QJsonArray{double(u) * 10, double(v) * 10, (u == 1 || u == 2) && (v == 1 || v == 2) ? 5.0 : 0.0});
    }
    s.Run(QJsonObject{{"op", "fit"}, {"name", "surface-1"}, {"pointsMm", points}, {"toleranceMm", 0.1}},
          "Fit Surface");
    QTRY_COMPARE_WITH_TIMEOUT(s.w.scan().scanRunsInFlight, 0, 60000);
    QCOMPARE(s.Doc()->surfaces.size(), 1);
    const ScanFit& fit = s.Doc()->surfaces.first().fit;
    QVERIFY(fit.present && !fit.met);
    QCOMPARE(s.w.lastMessage,
             QStringLiteral("Surface 1 made (Fit Surface), not within its tolerance: it lies up to %1 from the scan, "
                            "where 0.100 mm was asked")
                 .arg(Figure(fit.maxDeviationMm, "mm", 4)));
    // Kept and ticked as the engine gave it, it is listed as missing its tolerance, in
    // the panel and in the model tree, and a fit that meets it is listed plainly.
    const QString missed = QStringLiteral("not within its tolerance: it lies up to %1 from the scan, where 0.100 mm was asked")
                               .arg(Figure(fit.maxDeviationMm, "mm", 4));
    QCOMPARE(s.w.scan().scanPanel->SurfaceRows(), QStringList{"ticked Surface 1 not met"});
    QListWidget* surfacesList = nullptr;
    for (QListWidget* each : s.w.scan().scanPanel->findChildren<QListWidget*>())
      if (each->count() == 1) surfacesList = each;
    QVERIFY(surfacesList);
    QVERIFY2(surfacesList->item(0)->toolTip().contains(missed), qPrintable(surfacesList->item(0)->toolTip()));
    QTreeWidgetItem* scanRow = nullptr;
    for (int i = 0; i < s.w.outliner->topLevelItemCount(); ++i)
      if (s.w.outliner->topLevelItem(i)->data(0, Qt::UserRole + 42).toBool()) scanRow = s.w.outliner->topLevelItem(i);
    QVERIFY(scanRow);
    QTreeWidgetItem* surfaceRow = scanRow->child(scanRow->childCount() - 1);
    QCOMPARE(surfaceRow->text(0), QStringLiteral("Surface 1 not met"));
    QVERIFY2(surfaceRow->data(1, Qt::UserRole + 7).toString().endsWith(missed),
             qPrintable(surfaceRow->data(1, Qt::UserRole + 7).toString()));

    QJsonArray flat;
    for (int i = 0; i < 16; ++i) flat.append(QJsonArray{double(i % 4) * 10, double(i / 4) * 10, 0.0});
    s.Run(QJsonObject{{"op", "fit"}, {"name", "surface-2"}, {"pointsMm", flat}, {"toleranceMm", 0.1}}, "Fit Surface");
    QTRY_COMPARE_WITH_TIMEOUT(s.w.scan().scanRunsInFlight, 0, 60000);
    QCOMPARE(s.w.scan().scanPanel->SurfaceRows(), (QStringList{"ticked Surface 1 not met", "ticked Surface 2"}));
  }

  // The lines the panel and the info line say of what was made write their figures
  // again in the units chosen afterwards; the words, and the engine's own, stay.
  void TheMadeLinesFollowAChangeOfUnits_data() {
    QTest::addColumn<bool>("surface");
    QTest::newRow("a curve") << false;
    QTest::newRow("a fit outside its tolerance") << true;
  }
  void TheMadeLinesFollowAChangeOfUnits() {
    QFETCH(bool, surface);
    ScanVerbWindow s;
    if (surface) {
      QJsonArray points;
      for (int i = 0; i < 16; ++i) {
        const int u = i % 4;
        const int v = i / 4;
        points.append(QJsonArray{double(u) * 10, double(v) * 10, (u == 1 || u == 2) && (v == 1 || v == 2) ? 5.0 : 0.0});
      }
      s.Run(QJsonObject{{"op", "fit"}, {"name", "surface-1"}, {"pointsMm", points}, {"toleranceMm", 0.1}},
            "Fit Surface");
    } else {
      s.Run(ScanVerbCurveRequest(), "Curve on Scan");
    }
    QTRY_COMPARE_WITH_TIMEOUT(s.w.scan().scanRunsInFlight, 0, 60000);
    const QString said = s.w.scan().scanPanel->Said();
    const QString info = s.w.lastMessage;
    QVERIFY2(said.contains(QStringLiteral("tol 0.100 mm")), qPrintable(said));
    const KeskTest::UnitsBack putBack;
    QString why;
    QVERIFY(Preferences::The()->SetUnitSystem(QStringLiteral("in"), why));
    const QString inInches = s.w.scan().scanPanel->Said();
    QVERIFY2(inInches.contains(QStringLiteral("tol 0.003937 in")) && !inInches.contains(QStringLiteral(" mm")),
             qPrintable(inInches));
    if (surface) {
      const ScanFit& fit = s.Doc()->surfaces.first().fit;
      QVERIFY(!fit.met);
      QVERIFY2(inInches.endsWith(QStringLiteral("not met  G2 inside the one patch")), qPrintable(inInches));
      QCOMPARE(s.w.lastMessage,
               QStringLiteral("Surface 1 made (Fit Surface), not within its tolerance: it lies up to %1 from the scan, "
                              "where 0.003937 in was asked")
                   .arg(Figure(fit.maxDeviationMm, "mm", 4)));
      QVERIFY(s.w.lastMessage.contains(QStringLiteral(" in from the scan")));
    } else {
      QCOMPARE(s.w.lastMessage, info);
    }
    QVERIFY(Preferences::The()->SetUnitSystem(QStringLiteral("mm"), why));
    QCOMPARE(s.w.scan().scanPanel->Said(), said);
    QCOMPARE(s.w.lastMessage, info);
  }

  // Surfaces: a new one is numbered and appended, a rebuild keeps the name and tick of
  // the one it replaces, and the outcome line holds only the parts the answer gives.
  void SurfaceAnswersAreAddedOrPutInPlace_data() {
    QTest::addColumn<QString>("op");
    QTest::addColumn<QString>("label");
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("surfaces");  // after the answer
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("tail");  // what follows the area
    QTest::addColumn<QString>("line");  // the info line after the answer
    QTest::newRow("fit") << "fit" << "Fit Surface" << -1 << 2 << "Surface 2"
                         << QStringLiteral("  max %1  mean %1  tol 0.100 mm met  G2 inside the one patch").arg(Figure(0, "mm", 4))
                         << "Surface 2 made (Fit Surface)";
    QTest::newRow("loft") << "loft" << "Loft" << -1 << 2 << "Surface 2" << "" << "Surface 2 made (Loft)";
    QTest::newRow("rebuild in place") << "rebuild" << "Increase Control Points" << 0 << 1 << "Surface 1"
                                      << QStringLiteral("  max %1  mean %1  tol 0.100 mm met  moved %1").arg(Figure(0, "mm", 4))
                                      << "Surface 1 rebuilt";
    QTest::newRow("rebuild past the list") << "rebuild" << "Increase Control Points" << 7 << 2 << "Surface 2"
                                           << QStringLiteral("  max %1  mean %1  tol 0.100 mm met  moved %1").arg(Figure(0, "mm", 4))
                                           << "Surface 2 made (Increase Control Points)";
  }
  void SurfaceAnswersAreAddedOrPutInPlace() {
    QFETCH(QString, op);
    QFETCH(QString, label);
    QFETCH(int, index);
    QFETCH(int, surfaces);
    QFETCH(QString, name);
    QFETCH(QString, tail);
    QFETCH(QString, line);
    ScanVerbWindow s;
    // A first surface, unticked, to fit over and to rebuild.
    QJsonArray points;
    for (int i = 0; i < 16; ++i) points.append(QJsonArray{double(i % 4) * 10, double(i / 4) * 10, 0.0});
    s.Run(QJsonObject{{"op", "fit"}, {"name", "surface-1"}, {"pointsMm", points}, {"toleranceMm", 0.1}},
          "Fit Surface");
    QTRY_COMPARE_WITH_TIMEOUT(s.w.scan().scanRunsInFlight, 0, 60000);
    QCOMPARE(s.Doc()->surfaces.size(), 1);
    s.Doc()->surfaces[0].ticked = false;
    // What was said before the answer no longer holds once it is in.
    s.w.SayEngine(QStringLiteral("Curve 2 made (Section Curve)"), false);

    QJsonObject request{{"op", op}, {"name", "surface-2"}};
    if (op == "fit") request.insert("pointsMm", points);
    if (op == "fit" || op == "rebuild") request.insert("toleranceMm", 0.1);
    if (op == "loft")
      request.insert("curves", QJsonArray{QJsonObject{{"poles", QJsonArray{QJsonArray{0, 0, 0}, QJsonArray{30, 0, 0}}}},
                                          QJsonObject{{"poles", QJsonArray{QJsonArray{0, 30, 0}, QJsonArray{30, 30, 0}}}}});
    if (op == "rebuild") {
      request.insert("surface", ScanModel::SurfaceToJson(s.Doc()->surfaces[0].nurbs));
      request.insert("change", "increase");
    }
    s.Run(request, label, index);
    QTRY_COMPARE_WITH_TIMEOUT(s.w.scan().scanRunsInFlight, 0, 60000);
    QCOMPARE(int(s.Doc()->surfaces.size()), surfaces);
    const int at = index == 0 ? 0 : surfaces - 1;
    const ScanSurface& made = s.Doc()->surfaces.at(at);
    QCOMPARE(made.name, name);
    QCOMPARE(made.madeBy, label);
    QCOMPARE(made.ticked, index != 0);
    QCOMPARE(s.w.viewport->ScanCurrent(), at);
    QVERIFY(made.kernelGapMm >= 0 && made.kernelGapMm < 1e-9);
    const int each = op == "rebuild" ? 3 : 2;
    QCOMPARE(made.nurbs.uCount, each);
    QCOMPARE(s.Doc()->nextSurface, surfaces + 1);
    QCOMPARE(s.w.scan().scanPanel->Said(), QStringLiteral("%1  %2  %3x%3 control points  area %4")
                                            .arg(label, name, QString::number(each), Figure(900, "mm2", 4)) +
                                        tail);
    QCOMPARE(s.w.lastMessage, line);
  }

  // The two ways the engine refuses, and a curve that cannot be read: said under the
  // command, with nothing added and no number used.
  void RefusedAnswersAddNothing_data() {
    QTest::addColumn<QByteArray>("variables");  // NAME=value;...
    QTest::addColumn<QString>("said");
    QTest::newRow("exit 2 with a sentence")
        << QByteArray("KESK_STANDIN_RUN_ONLY=cad scan;KESK_STANDIN_RUN_STDERR=the points lie on one line;"
                      "KESK_STANDIN_RUN_EXIT=2")
        << "Curve on Scan  refused: the points lie on one line";
    QTest::newRow("an array") << QByteArray("KESK_STANDIN_SCAN_ARRAY=1")
                              << "Curve on Scan  refused: cad scan answered with something that is not an object";
    QTest::newRow("a pole of two numbers")
        << QByteArray("KESK_STANDIN_SCAN_SHORT_POLE=1")
        << "Curve on Scan  a control point of the curve is not three numbers";
  }
  void RefusedAnswersAddNothing() {
    QFETCH(QByteArray, variables);
    QFETCH(QString, said);
    for (const QByteArray& each : variables.split(';'))
      qputenv(each.left(each.indexOf('=')).constData(), each.mid(each.indexOf('=') + 1));
    ScanVerbWindow s;
    s.Run(ScanVerbCurveRequest(), "Curve on Scan");
    QTRY_COMPARE_WITH_TIMEOUT(s.w.scan().scanRunsInFlight, 0, 60000);
    QCOMPARE(s.w.scan().scanPanel->Said(), said);
    QVERIFY(s.Doc()->curves.isEmpty());
    QCOMPARE(s.Doc()->nextCurve, 1);
    // The info line says the refusal too, whatever was said before the answer.
    QCOMPARE(s.w.lastMessage,
             FromACapital(said.contains("refused: ") ? said.section("refused: ", 1) : said.section("  ", 1)));
    QVERIFY(s.w.voice().lastWarning);
    QCOMPARE(s.w.sectionView->Title(), QStringLiteral("Curve on Scan"));
  }

  void NoFolderNoRun() {
    QTemporaryDir dir;
    WriteFileForRun(dir.filePath("not-a-folder"), "x");
    ScanVerbWindow s;
    const QByteArray kept = qgetenv("TMPDIR");
    qputenv("TMPDIR", dir.filePath("not-a-folder").toUtf8());
    s.Run(ScanVerbCurveRequest(), "Curve on Scan");
    qputenv("TMPDIR", kept);
    QCOMPARE(s.w.lastMessage, QStringLiteral("This window could not make a folder for the request"));
    QCOMPARE(s.w.sectionView->Title(), QStringLiteral("Curve on Scan"));
    QCOMPARE(s.w.scan().scanRunsInFlight, 0);
    QVERIFY(RunsOf("cad").isEmpty());
  }

  void TwoRunsAreCountedUntilBothAreAnswered() {
    ScanVerbWindow s;
    QList<int> countsAtAnswers;
    MainWindow* window = &s.w;
    for (int run = 0; run < 2; ++run)
      s.w.scan().RunScanVerb(ScanVerbCurveRequest(), "Curve on Scan", false, [window, &countsAtAnswers](const QJsonObject&) {
        countsAtAnswers << window->scan().scanRunsInFlight;
      });
    QCOMPARE(s.w.scan().scanRunsInFlight, 2);
    QTRY_COMPARE_WITH_TIMEOUT(countsAtAnswers.size(), 2, 60000);
    QCOMPARE(countsAtAnswers, (QList<int>{1, 0}));
  }

  // An answer asked for one scan is never put into another: closed, or replaced by a
  // new import of the same file, the scan takes nothing and nothing is said.
  void AnAnswerForAScanNoLongerOpenIsDropped_data() {
    QTest::addColumn<bool>("reopen");
    QTest::newRow("closed") << false;
    QTest::newRow("replaced by another import") << true;
  }
  void AnAnswerForAScanNoLongerOpenIsDropped() {
    QFETCH(bool, reopen);
    qputenv("KESK_STANDIN_RUN_SLEEP_MS", "400");
    ScanVerbWindow s;
    s.Run(ScanVerbCurveRequest(), "Curve on Scan");
    s.w.viewport->CloseScan();
    QString why;
    if (reopen) QVERIFY(s.w.viewport->LoadScan(s.dir.filePath("square.stl"), why));
    s.w.lastMessage.clear();
    QTRY_COMPARE_WITH_TIMEOUT(s.w.scan().scanRunsInFlight, 0, 60000);
    QCOMPARE(s.w.scan().scanPanel->Said(), QStringLiteral("Curve on Scan  asking the kernel"));
    QCOMPARE(s.w.lastMessage, QString());
    if (reopen) {
      QVERIFY(s.Doc()->curves.isEmpty());
      QCOMPARE(s.Doc()->nextCurve, 1);
    } else {
      QVERIFY(!s.Doc());
    }
  }

  // The picks are joined by points laid on the scan at most 2 mm apart, and a long
  // curve is thinned to 4000 points, the first pick kept.
  void CurveOnScanLaysThePicksOntoTheScan_data() {
    QTest::addColumn<double>("side");  // of the square scan sheet, mm
    QTest::addColumn<double>("from");  // x of the first pick along y = side / 2
    QTest::addColumn<double>("to");
    QTest::addColumn<int>("points");
    QTest::newRow("two picks 9.9 mm apart") << 40.0 << 15.0 << 24.9 << 6;
    QTest::newRow("two picks 9 m apart") << 10000.0 << 500.0 << 9500.0 << 4000;
  }
  void CurveOnScanLaysThePicksOntoTheScan() {
    QFETCH(double, side);
    QFETCH(double, from);
    QFETCH(double, to);
    QFETCH(int, points);
    ScanVerbWindow s;
    const QString sheet = s.dir.filePath("sheet.obj");
    QVERIFY(ScanTestKit::WriteScanSheet(sheet, 0, 0, side, side, 0));
    QString why;
    QVERIFY2(s.w.viewport->LoadScan(sheet, why), qPrintable(why));
    s.w.viewport->resize(400, 300);
    s.w.viewport->PutEyeOn({0, 0, 1});
    s.w.viewport->FrameAll();
    s.w.viewport->SetScanTool(ViewportWidget::ScanTool::CurveOnScan);
    ScanVerbPickAt(*s.w.viewport, {float(from), float(side / 2), 0});
    ScanVerbPickAt(*s.w.viewport, {float(to), float(side / 2), 0});
    const QList<Vec3> picks = s.w.viewport->ScanPicks();
    QCOMPARE(picks.size(), 2);
    QVERIFY(std::abs((picks[1] - picks[0]).length() - (to - from)) < 1e-2 * std::max(1.0, side / 1000));
    s.w.scan().FinishCurveOnScan();
    QVERIFY(s.w.viewport->ScanPicks().isEmpty());
    QTRY_COMPARE_WITH_TIMEOUT(s.w.scan().scanRunsInFlight, 0, 60000);
    const QJsonArray sent = ScanVerbRequests().value(0).value("pointsMm").toArray();
    QCOMPARE(int(sent.size()), points);
    QVERIFY(std::abs(sent.first().toArray().at(0).toDouble() - double(picks[0].x)) < 1e-3);
    for (const QJsonValue& point : sent) QVERIFY(std::abs(point.toArray().at(2).toDouble()) < 1e-3);
    QCOMPARE(s.Doc()->curves.size(), 1);
  }

  // Curve on Scan takes the picks away first, so a refused one loses them.
  void CurveOnScanNeedsTwoPicks() {
    ScanVerbWindow s;
    s.w.viewport->SetScanTool(ViewportWidget::ScanTool::CurveOnScan);
    s.w.scan().FinishCurveOnScan();
    QCOMPARE(s.w.scan().scanPanel->Said(), QStringLiteral("Curve on Scan  0 points picked; a curve takes two or more"));
    QCOMPARE(s.w.viewport->ScanToolNow(), ViewportWidget::ScanTool::None);
    QCOMPARE(s.w.scan().scanRunsInFlight, 0);
    QVERIFY(RunsOf("cad").isEmpty());
  }

  // A section through the scan sends its longest polyline; one that misses is refused
  // with the axis in lower case.
  // A section that misses, then one that cuts: the curve made takes the info line, so
  // the miss is no longer said once a curve stands on the scan.
  void ACurveMadeTakesTheMissesPlace() {
    ScanVerbWindow s;
    auto* axis = s.w.scan().scanPanel->findChild<QComboBox*>();
    QVERIFY(axis);
    axis->setCurrentText("X");
    QDoubleSpinBox* offset = nullptr;
    for (QDoubleSpinBox* box : s.w.scan().scanPanel->findChildren<QDoubleSpinBox*>())
      if (box->suffix() == QLatin1String(" mm") && box->decimals() == 2) offset = box;
    QVERIFY(offset);
    offset->setValue(100);
    s.w.scan().SectionCurveNow();
    QVERIFY(s.w.lastMessage.endsWith(QLatin1String("does not cut the scan")));
    offset->setValue(20);
    s.w.scan().SectionCurveNow();
    QTRY_COMPARE_WITH_TIMEOUT(s.w.scan().scanRunsInFlight, 0, 60000);
    QCOMPARE(s.Doc()->curves.size(), 1);
    QCOMPARE(s.w.lastMessage, QStringLiteral("Curve 1 made (Section Curve)"));
  }

  void SectionCurveCutsTheScanOrSaysItMisses_data() {
    QTest::addColumn<bool>("strips");  // the three strips in place of the square
    QTest::addColumn<double>("offset");
    QTest::addColumn<QString>("said");  // empty: sent
    QTest::newRow("through the scan") << false << 20.0 << "";
    QTest::newRow("through three strips") << true << 20.0 << "";
    QTest::newRow("past the scan") << false << 100.0
                                   << QStringLiteral("Section Curve  the plane x = %1 does not cut the scan")
                                          .arg(Figure(100, "mm", 4));
  }
  void SectionCurveCutsTheScanOrSaysItMisses() {
    QFETCH(bool, strips);
    QFETCH(double, offset);
    QFETCH(QString, said);
    ScanVerbWindow s;
    QString why;
    if (strips) QVERIFY2(s.w.viewport->LoadScan(WriteScanVerbStrips(s.dir), why), qPrintable(why));
    auto* axis = s.w.scan().scanPanel->findChild<QComboBox*>();
    QVERIFY(axis);
    axis->setCurrentText("X");
    QCOMPARE(s.w.scan().scanPanel->SectionAxis(), QStringLiteral("X"));
    for (QDoubleSpinBox* box : s.w.scan().scanPanel->findChildren<QDoubleSpinBox*>())
      if (box->suffix() == QLatin1String(" mm") && box->decimals() == 2) box->setValue(offset);
    QCOMPARE(s.w.scan().scanPanel->SectionOffsetMm(), offset);
    s.w.scan().SectionCurveNow();
    if (!said.isEmpty()) {
      QCOMPARE(s.w.scan().scanPanel->Said(), said);
      QCOMPARE(s.w.lastMessage, FromACapital(said.section("  ", 1)));
      QVERIFY(RunsOf("cad").isEmpty());
      return;
    }
    QTRY_COMPARE_WITH_TIMEOUT(s.w.scan().scanRunsInFlight, 0, 60000);
    const QList<QJsonObject> requests = ScanVerbRequests();
    QCOMPARE(requests.size(), 1);
    QCOMPARE(requests.first().value("name").toString(), QStringLiteral("curve-1"));
    // Only the longest polyline goes: with the strips, the one across the widest strip.
    double low = 1e9, high = -1e9;
    for (const QJsonValue& point : requests.first().value("pointsMm").toArray()) {
      QCOMPARE(point.toArray().at(0).toDouble(), 20.0);
      low = std::min(low, point.toArray().at(1).toDouble());
      high = std::max(high, point.toArray().at(1).toDouble());
    }
    QCOMPARE(low, strips ? 20.0 : 0.0);
    QCOMPARE(high, strips ? 60.0 : 40.0);
    QCOMPARE(s.Doc()->curves.size(), 1);
    QCOMPARE(s.Doc()->curves.first().madeBy, QStringLiteral("Section Curve"));
  }

  void AFitRectangleWithFewPointsIsRefused() {
    ScanVerbWindow s;
    s.w.viewport->SetScanTool(ViewportWidget::ScanTool::FitSurface);
    const QRect everything(-100000, -100000, 200000, 200000);
    const int inside = int(s.w.viewport->ScanPointsInRect(everything).size());
    QVERIFY(inside <= 15);
    s.w.scan().FitRegion(everything);
    const QString reason =
        QStringLiteral("the rectangle holds %1 points of the scan, and a surface is fitted to 16 or more").arg(inside);
    QCOMPARE(s.w.scan().scanPanel->Said(), QStringLiteral("Fit Surface  ") + reason);
    QCOMPARE(s.w.lastMessage, FromACapital(reason));
    QCOMPARE(s.w.viewport->ScanToolNow(), ViewportWidget::ScanTool::None);
    QVERIFY(RunsOf("cad").isEmpty());
  }

  // Loft and Fit Surface from curves send the ticked curves in list order; only the fit
  // carries a tolerance.
  void TickedCurvesAreSentInListOrder_data() {
    QTest::addColumn<bool>("loft");
    QTest::newRow("loft") << true;
    QTest::newRow("fit") << false;
  }
  void TickedCurvesAreSentInListOrder() {
    QFETCH(bool, loft);
    ScanVerbWindow s;
    for (int i = 0; i < 5; ++i) {
      ScanCurve curve;
      curve.name = QStringLiteral("Curve %1").arg(i + 1);
      curve.nurbs.degree = 1;
      curve.nurbs.poles = {P3{0, 10.0 * i, 0}, P3{30, 10.0 * i, 0}};
      curve.nurbs.knots = {0, 1};
      curve.nurbs.mults = {2, 2};
      curve.ticked = i != 1 && i != 3;
      s.Doc()->curves.append(curve);
    }
    if (loft)
      s.w.scan().LoftTickedCurves();
    else
      s.w.scan().FitTickedCurves();
    QTRY_COMPARE_WITH_TIMEOUT(s.w.scan().scanRunsInFlight, 0, 60000);
    const QJsonObject request = ScanVerbRequests().value(0);
    QCOMPARE(request.value("op").toString(), loft ? QStringLiteral("loft") : QStringLiteral("fit"));
    QCOMPARE(request.value("name").toString(), QStringLiteral("surface-1"));
    QCOMPARE(request.contains("toleranceMm"), !loft);
    QJsonArray wanted;
    for (int i : {0, 2, 4}) wanted.append(ScanModel::CurveToJson(s.Doc()->curves.at(i).nurbs));
    QCOMPARE(request.value("curves").toArray(), wanted);
    QCOMPARE(s.Doc()->surfaces.size(), 1);
    QCOMPARE(s.Doc()->surfaces.first().madeBy, loft ? QStringLiteral("Loft") : QStringLiteral("Fit Surface"));
  }

  // A rebuild is sent by the surface's name as the engine knows it and put back where
  // it was; the moved net's answer only checks the net.
  void RebuildAndMovedNet() {
    ScanVerbWindow s;
    QJsonArray points;
    for (int i = 0; i < 16; ++i) points.append(QJsonArray{double(i % 4) * 10, double(i / 4) * 10, 0.0});
    s.Run(QJsonObject{{"op", "fit"}, {"name", "surface-1"}, {"pointsMm", points}, {"toleranceMm", 0.1}},
          "Fit Surface");
    QTRY_COMPARE_WITH_TIMEOUT(s.w.scan().scanRunsInFlight, 0, 60000);
    s.Doc()->surfaces[0].name = QStringLiteral("Surface 12");
    s.w.viewport->SetScanCurrent(-1);
    s.w.scan().RebuildCurrent(true);
    QCOMPARE(s.w.scan().scanRunsInFlight, 0);
    s.w.viewport->SetScanCurrent(0);
    s.w.scan().RebuildCurrent(true);
    QTRY_COMPARE_WITH_TIMEOUT(s.w.scan().scanRunsInFlight, 0, 60000);
    QJsonObject sent = ScanVerbRequests().last();
    QCOMPARE(sent.value("name").toString(), QStringLiteral("surface-12"));
    QCOMPARE(sent.value("change").toString(), QStringLiteral("increase"));
    QCOMPARE(s.Doc()->surfaces.size(), 1);
    QCOMPARE(s.Doc()->surfaces[0].name, QStringLiteral("Surface 12"));
    QCOMPARE(s.Doc()->surfaces[0].madeBy, QStringLiteral("Rebuild"));
    QCOMPARE(s.Doc()->surfaces[0].nurbs.uCount, 3);

    // A control point lifted by hand stays lifted whatever the engine answers.
    s.Doc()->surfaces[0].nurbs.poles[4].z = 5;
    s.Doc()->surfaces[0].areaMm2 = 1;
    s.w.scan().SendMovedNet(0);
    QTRY_COMPARE_WITH_TIMEOUT(s.w.scan().scanRunsInFlight, 0, 60000);
    sent = ScanVerbRequests().last();
    QCOMPARE(sent.value("op").toString(), QStringLiteral("poles"));
    QCOMPARE(sent.value("name").toString(), QStringLiteral("surface-12"));
    const ScanSurface& moved = s.Doc()->surfaces[0];
    QCOMPARE(moved.nurbs.poles[4].z, 5.0);
    QCOMPARE(moved.areaMm2, 900.0);
    QVERIFY(moved.kernelGapMm > 0);
    QCOMPARE(s.w.scan().scanPanel->Said(), QStringLiteral("Control Points  Surface 12  valid face  area %1  kernel gap %2")
                                        .arg(Figure(900, "mm2", 4), Figure(moved.kernelGapMm, "mm", 3)));
    QCOMPARE(s.w.lastMessage, QStringLiteral("Surface 12 checked: its control points make a valid face"));
  }

  // Sew body names: characters a file name should not hold become "-", a taken name
  // moves on to the next number, and the number always shows within 32 characters.
  void SewBodyNames_data() {
    QTest::addColumn<QString>("scan");
    QTest::addColumn<QStringList>("taken");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("number");
    QTest::newRow("blanks and brackets") << "part A (rev).stl" << QStringList() << "part-A--rev--body-1" << 1;
    QTest::newRow("taken by a step") << "part A (rev).stl" << QStringList{"part-A--rev--body-1.sewn.step"}
                                     << "part-A--rev--body-2" << 2;
    QTest::newRow("taken by a record") << "p.stl" << QStringList{"p-body-1.cadscan.json", "p-body-2.sewn.step"}
                                       << "p-body-3" << 3;
    QTest::newRow("forty letters") << QString(40, QLatin1Char('a')) + ".stl" << QStringList()
                                   << QString(25, QLatin1Char('a')) + "-body-1" << 1;
    QTest::newRow("a base that fills the name")
        << QString(26, QLatin1Char('b')) + ".ply" << QStringList{QString(25, QLatin1Char('b')) + "-body-1.sewn.step"}
        << QString(25, QLatin1Char('b')) + "-body-2" << 2;
  }
  void SewBodyNames() {
    QFETCH(QString, scan);
    QFETCH(QStringList, taken);
    QFETCH(QString, name);
    QFETCH(int, number);
    QTemporaryDir folder;
    for (const QString& file : taken) WriteFileForRun(folder.filePath(file), "x");
    MainWindow w;
    QCOMPARE(w.scan().SewBodyName(scan, folder.path()), name);
    QVERIFY(name.size() <= 32);
    QCOMPARE(w.scan().sewNumber, number);
  }

  void SewWritesTheBodyInTheFolderForNewThings() {
    ScanVerbWindow s;
    QTemporaryDir project;
    s.w.projectRoot = project.path();
    QJsonArray points;
    for (int i = 0; i < 16; ++i) points.append(QJsonArray{double(i % 4) * 10, double(i / 4) * 10, 0.0});
    s.Run(QJsonObject{{"op", "fit"}, {"name", "surface-1"}, {"pointsMm", points}, {"toleranceMm", 0.1}},
          "Fit Surface");
    QTRY_COMPARE_WITH_TIMEOUT(s.w.scan().scanRunsInFlight, 0, 60000);
    s.w.scan().SewTickedSurfaces();
    QTRY_COMPARE_WITH_TIMEOUT(s.w.scan().scanRunsInFlight, 0, 60000);
    const QJsonObject sent = ScanVerbRequests().last();
    QCOMPARE(sent.value("name").toString(), QStringLiteral("square-body-1"));
    QCOMPARE(sent.value("surfaces").toArray().size(), 1);
    QVERIFY(QFileInfo(project.filePath("square-body-1.sewn.step")).isFile());
    QVERIFY(QFileInfo(project.filePath("square-body-1.cadscan.json")).isFile());
    QVERIFY(s.Doc()->sewn);
    QCOMPARE(s.Doc()->sewnStepPath, project.filePath("square-body-1.sewn.step"));
    QCOMPARE(s.w.scan().scanPanel->Said(), QStringLiteral("Sew  1 faces  1 shell  4 free edges  open, no solid  STEP "
                                                   "square-body-1.sewn.step"));
    QCOMPARE(s.w.lastMessage, QStringLiteral("Sewn into square-body-1.sewn.step, an open shell and no solid"));
  }

  // The reasons of the greyed commands, the first that applies winning.
  void NotingThePanelGivesEachCommandItsReason_data() {
    QTest::addColumn<QString>("setup");  // words: scan, curves=N (ticked), surfaces=N (3x3 poles of degree 1),
                                         // tight (2x2 poles), current=N, busy
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("reason");
    const QString noScan = "no scan is in the window; Import Scan reads one from a .stl, .obj or .ply file";
    const QString busy = "the kernel is still answering the last request";
    const QString noSurface = "there is no surface yet; Fit Surface or Loft makes one";
    QTest::newRow("import without a scan") << "" << "Import Scan" << "";
    QTest::newRow("close without a scan") << "" << "Close Scan" << noScan;
    QTest::newRow("curve without a scan") << "" << "Curve on Scan" << noScan;
    QTest::newRow("curve") << "scan" << "Curve on Scan" << "";
    QTest::newRow("curve while busy") << "scan busy" << "Curve on Scan" << busy;
    QTest::newRow("import while busy") << "scan busy" << "Import Scan" << "";
    QTest::newRow("loft with none") << "scan" << "Loft"
                                    << "Loft runs through two or more ticked curves, and 0 are ticked";
    QTest::newRow("loft with one") << "scan curves=1" << "Loft"
                                   << "Loft runs through two or more ticked curves, and 1 is ticked";
    QTest::newRow("loft while busy") << "scan curves=2 busy" << "Loft" << busy;
    QTest::newRow("sew with none") << "scan" << "Sew" << "Sew joins the ticked surfaces, and none is ticked";
    QTest::newRow("control points with none") << "scan" << "Control Points" << noSurface;
    QTest::newRow("control points while busy") << "scan surfaces=1 busy" << "Control Points" << "";
    QTest::newRow("zebra with none") << "scan" << "Zebra" << noSurface;
    QTest::newRow("increase with none current") << "scan surfaces=2" << "Increase Control Points"
                                                << "no surface is current; click one in the Surfaces list";
    QTest::newRow("increase while busy") << "scan surfaces=2 current=1 busy" << "Increase Control Points" << busy;
    QTest::newRow("decrease at the fewest")
        << "scan surfaces=1 tight current=0" << "Decrease Control Points"
        << "Surface 1 has 2 by 2 control points, the fewest a degree 1 by 1 surface can have";
    QTest::newRow("decrease above the fewest") << "scan surfaces=1 current=0" << "Decrease Control Points" << "";
  }
  void NotingThePanelGivesEachCommandItsReason() {
    QFETCH(QString, setup);
    QFETCH(QString, command);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    MainWindow w;
    const QStringList words = setup.split(' ', Qt::SkipEmptyParts);
    QString why;
    if (words.contains("scan")) QVERIFY(w.viewport->LoadScan(WriteScanVerbSquare(dir, "square.stl"), why));
    for (const QString& word : words) {
      const int n = word.section('=', 1).toInt();
      if (word.startsWith("curves="))
        for (int i = 0; i < n; ++i) w.viewport->ScanDocNow()->curves.append(ScanCurve());
      if (word.startsWith("surfaces="))
        for (int i = 0; i < n; ++i) {
          ScanSurface surface;
          surface.name = QStringLiteral("Surface %1").arg(i + 1);
          surface.nurbs.uDegree = surface.nurbs.vDegree = 1;
          surface.nurbs.uCount = surface.nurbs.vCount = words.contains("tight") ? 2 : 3;
          w.viewport->ScanDocNow()->surfaces.append(surface);
        }
      if (word.startsWith("current=")) w.viewport->SetScanCurrent(n);
    }
    if (words.contains("busy")) w.scan().scanRunsInFlight = 1;
    w.scan().NoteScanPanel();
    QCOMPARE(w.scan().scanPanel->CanAct(command), reason.isEmpty());
    QCOMPARE(w.scan().scanPanel->ReasonOf(command), reason);
    QCOMPARE(w.scan().scanPanel->isHidden(), !words.contains("scan"));
    // The Surface menu greys its entry with the same reason, and a press by name gives it.
    QString pressed;
    if (!reason.isEmpty()) {
      QVERIFY(!w.scan().PressScan(command, pressed));
      QCOMPARE(pressed, reason);
    }
  }

  void PressingByNameNeedsACommandOfThePanel() {
    MainWindow w;
    QString why;
    QVERIFY(!w.scan().PressScan("Extrude", why));
    QCOMPARE(why, QStringLiteral("the scan panel has no Extrude"));
    QAction* entry = w.Command(QStringLiteral("surface.sew"));
    QVERIFY(entry);
    w.menus().NoteCommands();
    QVERIFY(!entry->isEnabled());
    QCOMPARE(entry->statusTip(),
             QStringLiteral("no scan is in the window; Import Scan reads one from a .stl, .obj or .ply file"));
  }

  // The panel over the viewport waits for a scan: until then the tool row's mirrors and
  // the Surface menu say what its buttons would, and the import that opens a scan makes
  // it, shown, with the row bound to its buttons.
  // File > Import of a mesh while a scan is in front opens it as Import Scan does: a scan
  // tab of its own with the scan in the view and the panel over it, and no engine import.
  void FileImportOfAScanOpensItAsAScan() {
    QTemporaryDir dir;
    MainWindow w;
    w.nobodyHere = true;
    QString why;
    QVERIFY2(w.scan().ImportScanFile(WriteScanVerbSquare(dir, "square.stl"), why), qPrintable(why));
    const QString dome = dir.filePath("dome.obj");
    QVERIFY(QFile::copy(QStringLiteral(KESK_FIXTURES "/scan/dome.obj"), dome));
    w.answers().ImportFile(dome);
    for (const OpenDocument& document : w.docs().documents) QVERIFY(document.kind != QLatin1String("import"));
    QVERIFY(w.docs().DocumentInFront());
    QCOMPARE(w.docs().DocumentInFront()->kind, QString("scan"));
    QCOMPARE(w.docs().DocumentInFront()->path, dome);
    QVERIFY(w.viewport->ScanDocNow());
    QCOMPARE(w.viewport->ScanDocNow()->name, QString("dome.obj"));
    QVERIFY2(w.scan().ScanSaid().startsWith("dome.obj  "), qPrintable(w.scan().ScanSaid()));
  }

  // One mesh file is one document however it is asked for: File > Import of an OBJ from a
  // part opens it as a scan, the Scan panel's Import Scan of a file open already brings
  // its tab forward, and an STL the import road opened gives its tab up to the scan.
  void OneFileImportedTwiceIsOneDocument_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("first");   // "menu" (File > Import) or "panel" (Import Scan)
    QTest::addColumn<QString>("second");  // the same, or empty for none
    QTest::addColumn<bool>("inProject");
    QTest::newRow("an OBJ by the menu, from a part") << "dome.obj" << "menu" << "" << false;
    QTest::newRow("an OBJ by the menu, then the panel") << "dome.obj" << "menu" << "panel" << false;
    QTest::newRow("an OBJ by the panel twice") << "dome.obj" << "panel" << "panel" << false;
    QTest::newRow("an OBJ by the panel twice, copied into the project") << "dome.obj" << "panel" << "panel" << true;
    QTest::newRow("an OBJ by the panel, then the menu") << "dome.obj" << "panel" << "menu" << false;
    QTest::newRow("an STL by the menu, then the panel") << "square.stl" << "menu" << "panel" << false;
  }
  void OneFileImportedTwiceIsOneDocument() {
    QFETCH(QString, name);
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(bool, inProject);
    QTemporaryDir dir;
    QVERIFY(QDir().mkpath(dir.filePath("bench")));
    QString file = dir.filePath(name);
    if (name.endsWith(".obj"))
      QVERIFY(QFile::copy(QStringLiteral(KESK_FIXTURES "/scan/dome.obj"), file));
    else
      file = WriteScanVerbSquare(dir, name);
    MainWindow w;
    w.nobodyHere = true;
    if (inProject) w.projectLife().LoadProject(dir.filePath("bench"));
    // A part in front, with the Scan dock not shown.
    QString why;
    const QString plate = WriteScanVerbSquare(dir, "bench/plate.stl");
    QVERIFY2(w.projectLife().OpenPart(plate, why), qPrintable(why));
    QSignalSpy loaded(&w, &MainWindow::ProjectLoaded);
    const auto import = [&](const QString& road) {
      if (road == QLatin1String("panel")) {
        QVERIFY2(w.scan().ImportScanFile(file, why), qPrintable(why));
        return;
      }
      loaded.clear();
      w.answers().ImportFile(file);
      QTRY_VERIFY_WITH_TIMEOUT(!loaded.isEmpty(), 60000);
    };
    import(first);
    if (!second.isEmpty()) import(second);
    const QString base = QFileInfo(file).completeBaseName();
    QStringList ofTheFile;
    for (const QString& title : DocumentTitles(w))
      if (title.contains(base)) ofTheFile << title.section(' ', 0, 0);
    QCOMPARE(ofTheFile, QStringList{"scan"});
    QCOMPARE(w.docs().DocumentInFront()->kind, QStringLiteral("scan"));
    QVERIFY(w.viewport->ScanDocNow());
    QCOMPARE(w.viewport->ScanDocNow()->name, name);
    QVERIFY(!w.scan().scanPanel->isHidden());
    if (!second.isEmpty() && !(name.endsWith(".stl") && first == QLatin1String("menu")))
      QCOMPARE(w.lastMessage, QStringLiteral("%1 is open already: its tab is in front.").arg(name));
  }

  void PanelMadeWhenAScanOpens() {
    QTemporaryDir dir;
    MainWindow w;
    w.nobodyHere = true;
    ToolRow* row = w.toolRows().toolRow;
    QVERIFY(row);
    QVERIFY(!w.scan().scanPanel.Made() && !w.viewport->findChild<ScanPanel*>());
    const QString noScan =
        QStringLiteral("no scan is in the window; Import Scan reads one from a .stl, .obj or .ply file");
    w.scan().NoteScanPanel();
    w.menus().NoteCommands();
    QVERIFY(!row->Find("Scan/Loft")->ready);
    QCOMPARE(row->Find("Scan/Loft")->why, noScan);
    QVERIFY(!row->Find("Scan/Increase Control Points")->ready);
    QCOMPARE(row->Find("Scan/Increase Control Points")->why, noScan);
    QVERIFY(row->Find("Scan/Import Scan")->ready);
    QVERIFY(row->Find("Scan/Import Into")->ready);
    QCOMPARE(row->Find("Scan/Rebuild")->members,
             (QStringList{"Scan/Increase Control Points", "Scan/Decrease Control Points"}));
    QAction* sew = w.Command(QStringLiteral("surface.sew"));
    QVERIFY(sew && !sew->isEnabled());
    QCOMPARE(sew->statusTip(), noScan);
    QCOMPARE(w.scan().ScanSaid(), QString());
    QVERIFY(!w.scan().scanPanel.Made());

    QString why;
    QVERIFY2(w.scan().ImportScanFile(WriteScanVerbSquare(dir, "square.stl"), why), qPrintable(why));
    ScanPanel* panel = w.scan().scanPanel.Made();
    // It docks beside the view as the window's other panels do, and shows with the scan.
    QVERIFY(panel && panel->parentWidget() == w.scan().scanDock);
    QCOMPARE(w.scan().scanDock->objectName(), QStringLiteral("ScanDock"));
    QCOMPARE(w.dockWidgetArea(w.scan().scanDock), Qt::RightDockWidgetArea);
    QVERIFY(!panel->isHidden());
    QVERIFY(!w.scan().scanDock->isHidden());
    QCOMPARE(w.scan().ScanSaid(), QStringLiteral("square.stl  2 triangles"));
    for (const QString& name : ScanPanel::Commands())
      QCOMPARE(row->Find(QStringLiteral("Scan/%1").arg(name))->sourceButton.data(),
               static_cast<QAbstractButton*>(panel->ButtonOf(name)));
    QCOMPARE(row->Find("Scan/Import Into")->sourceButton.data(),
             static_cast<QAbstractButton*>(panel->ButtonOf("Import Scan")));
    QCOMPARE(row->Find("Scan/Loft")->why, QStringLiteral("Loft runs through two or more ticked curves, and 0 are ticked"));
    QVERIFY(row->Find("Scan/Curve on Scan")->ready);
    // A rebuild chosen from its group presses the panel's own button.
    QSignalSpy pressed(panel, &ScanPanel::Pressed);
    panel->Note("Increase Control Points", true, QString());
    row->NoteMirrors();
    row->Find("Scan/Increase Control Points")->item->trigger();
    QCOMPARE(pressed.count(), 1);
    QCOMPARE(pressed.at(0).at(0).toString(), QStringLiteral("Increase Control Points"));
  }

  // With no scan opened, the panel is made hidden once the loop turns, its buttons
  // noted as the row's mirrors were.
  void PanelMadeOnceTheLoopTurns() {
    MainWindow w;
    QVERIFY(!w.scan().scanPanel.Made());
    QTRY_VERIFY(w.scan().scanPanel.Made());
    ScanPanel* panel = w.scan().scanPanel.Made();
    QVERIFY(panel->isHidden());
    QVERIFY(panel->CanAct("Import Scan"));
    QVERIFY(!panel->CanAct("Sew"));
    QCOMPARE(panel->ReasonOf("Sew"), w.toolRows().toolRow->Find("Scan/Sew")->why);
    QCOMPARE(w.toolRows().toolRow->Find("Scan/Sew")->sourceButton.data(), static_cast<QAbstractButton*>(panel->ButtonOf("Sew")));
  }

  // A scan in front is named as what it is on the info line, not "No part", and on the
  // workspace row, alone and checked: the workspaces' tabs (the Part workspace's still
  // reads Part) stand aside, as none of them works on a scan, through a refill of the
  // row, and until the scan closes.
  void TheWindowNamesTheScanInFront() {
    QTemporaryDir dir;
    MainWindow w;
    w.nobodyHere = true;
    const auto tab = [&w] {
      for (const QAction* action : w.workspacesSide().workspaceBar->actions())
        if (action->property("workspace").toString() == QLatin1String("Model")) return action->text();
      return QString();
    };
    const auto summary = [&w] {
      w.lastMessage.clear();
      w.RefreshStatus();
      return w.voice().StatusInfoSaid();
    };
    // The tabs checked, and those shown to be pressed.
    const auto checked = [&w] {
      QStringList names;
      for (const QAction* action : w.workspacesSide().workspaceBar->actions())
        if (action->isVisible() && action->isChecked()) names << action->text();
      return names;
    };
    const auto pressable = [&w] {
      QStringList names;
      for (const QAction* action : w.workspacesSide().workspaceBar->actions())
        if (action->isVisible() && action->isEnabled()) names << action->text();
      return names;
    };
    const QStringList workspaces{"Part", "Assembly", "Motion", "Simulation", "Thermal", "Render"};
    QCOMPARE(tab(), QStringLiteral("Part"));
    QString why;
    QVERIFY2(w.scan().ImportScanFile(WriteScanVerbSquare(dir, "square.stl"), why), qPrintable(why));
    QCOMPARE(tab(), QStringLiteral("Part"));
    QCOMPARE(checked(), QStringList{"Scan"});
    QCOMPARE(pressable(), QStringList{"Scan"});
    QCOMPARE(summary(), QStringLiteral("square.stl"));
    // A refill of the row, as a layout saved under a new name makes.
    QVERIFY2(w.workspacesSide().workspaces->SaveAs(QStringLiteral("Mine"), why), qPrintable(why));
    QCOMPARE(tab(), QStringLiteral("Part"));
    QCOMPARE(checked(), QStringList{"Scan"});
    QCOMPARE(pressable(), QStringList{"Scan"});
    w.scan().ScanPressed(QStringLiteral("Close Scan"));
    QCOMPARE(tab(), QStringLiteral("Part"));
    QCOMPARE(summary(), QStringLiteral("No part"));
    QVERIFY(!checked().contains(QStringLiteral("Scan")));
    QCOMPARE(pressable(), workspaces);
  }

  // Close Scan closes the scan's tab with it: the tab before comes forward with its own
  // scan, and after the last scan Home is in front with no tab of a scan left.
  void ClosingTheScanClosesItsTab() {
    QTemporaryDir dir;
    MainWindow w;
    w.nobodyHere = true;
    QString why;
    const QString dome = dir.filePath("dome.obj");
    QVERIFY(QFile::copy(QStringLiteral(KESK_FIXTURES "/scan/dome.obj"), dome));
    QVERIFY2(w.scan().ImportScanFile(WriteScanVerbSquare(dir, "square.stl"), why), qPrintable(why));
    QVERIFY2(w.scan().ImportScanFile(dome, why), qPrintable(why));
    DocumentsFamily& docs = w.docs();
    QCOMPARE(docs.DocumentCount(), 3);
    QCOMPARE(docs.documentTabs->Title(docs.CurrentDocument()), QStringLiteral("dome.obj"));

    w.scan().ScanPressed(QStringLiteral("Close Scan"));
    QCOMPARE(docs.DocumentCount(), 2);
    QCOMPARE(docs.CurrentDocument(), 1);
    QCOMPARE(docs.documentTabs->Title(1), QStringLiteral("square.stl"));
    QVERIFY(w.viewport->ScanDocNow());
    QCOMPARE(w.viewport->ScanDocNow()->name, QStringLiteral("square.stl"));
    QVERIFY(!w.scan().scanPanel->isHidden());

    w.scan().ScanPressed(QStringLiteral("Close Scan"));
    QCOMPARE(docs.DocumentCount(), 1);
    QCOMPARE(docs.CurrentDocument(), 0);
    QVERIFY(!w.viewport->ScanDocNow());
    QVERIFY(w.scan().scanPanel->isHidden());
  }

  // An import opens the scan on a page of its own with every mode unpressed; a folder
  // is refused.
  void ImportingAScan() {
    QTemporaryDir dir;
    MainWindow w;
    w.nobodyHere = true;
    QString why;
    QVERIFY(!w.scan().ImportScanFile(dir.path(), why));
    QCOMPARE(why, QStringLiteral("%1 is not a file this window can read").arg(dir.path()));
    const QString path = WriteScanVerbSquare(dir, "square.stl");
    QVERIFY2(w.scan().ImportScanFile(path, why), qPrintable(why));
    QCOMPARE(w.scan().ScanSaid(), QStringLiteral("square.stl  2 triangles"));
    // The status bar says what was opened, and the refresh after a frame leaves it there.
    w.RefreshStatus();
    QCOMPARE(w.voice().StatusInfoSaid(), QStringLiteral("Import Scan  square.stl"));
    QVERIFY(!w.scan().scanPanel->isHidden());
    QVERIFY(w.scan().scanPanel->CanAct("Curve on Scan"));
    // A mode pressed on the first scan is let go, without its command running.
    w.scan().scanPanel->Click("Curve on Scan");
    QCOMPARE(w.viewport->ScanToolNow(), ViewportWidget::ScanTool::CurveOnScan);
    QVERIFY2(w.scan().ImportScanFile(WriteScanVerbSquare(dir, "other.stl"), why), qPrintable(why));
    QCOMPARE(w.scan().ScanSaid(), QStringLiteral("other.stl  2 triangles"));
    QVERIFY(RunsOf("cad").isEmpty());
  }

  // A scan opened in a project is its file as it was: its tab reads without the unsaved
  // mark, with the scan word once, while the project naming it anew marks the title.
  void AScanOpenedIsNotMarkedChanged_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("tab");
    QTest::newRow("a scan of its own name") << "scanbox.stl" << "scanbox scan";
    QTest::newRow("a file named a scan") << "scan.stl" << "scan";
  }
  void AScanOpenedIsNotMarkedChanged() {
    QFETCH(QString, name);
    QFETCH(QString, tab);
    QTemporaryDir dir;
    QVERIFY(QDir().mkpath(dir.filePath("bench")));
    MainWindow w;
    w.nobodyHere = true;
    w.projectLife().LoadProject(dir.filePath("bench"));
    QString why;
    QVERIFY2(w.scan().ImportScanFile(WriteScanVerbSquare(dir, name), why), qPrintable(why));
    QCOMPARE(w.docs().DocumentInFront()->kind, QStringLiteral("scan"));
    QStringList tabs;
    for (const QToolButton* button : w.docs().documentTabs->findChildren<QToolButton*>())
      if (button->property("role").toString() != QLatin1String("close")) tabs << button->text();
    QVERIFY2(tabs.contains(tab), qPrintable(tabs.join(" | ")));
    QVERIFY(!w.docs().documentTabs->Unsaved(w.docs().CurrentDocument()));
    QCOMPARE(w.isWindowModified(), w.project().unsaved);
  }

  // Choosing the scan or its mesh in the model tree shows what the scan is in the
  // Properties: its file, its triangles and its size.
  void ChoosingAScanRowShowsTheScan_data() {
    QTest::addColumn<bool>("mesh");
    QTest::newRow("the scan row") << false;
    QTest::newRow("its mesh row") << true;
  }
  void ChoosingAScanRowShowsTheScan() {
    QFETCH(bool, mesh);
    QTemporaryDir dir;
    MainWindow w;
    w.nobodyHere = true;
    QString why;
    const QString path = dir.filePath("dome.obj");
    QVERIFY(QFile::copy(QStringLiteral(KESK_FIXTURES "/scan/dome.obj"), path));
    QVERIFY2(w.scan().ImportScanFile(path, why), qPrintable(why));
    QTreeWidget* tree = w.outliner;
    QVERIFY(tree);
    QTreeWidgetItem* scan = nullptr;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
      if (tree->topLevelItem(i)->text(0) == QLatin1String("Scan")) scan = tree->topLevelItem(i);
    QVERIFY(scan && scan->childCount() == 1);
    tree->setCurrentItem(mesh ? scan->child(0) : scan);
    const QStringList shown{"File\tdome.obj", "Triangles\t128", "Overall size\t80, 80, 4 mm"};
    QTRY_COMPARE(TopRowsOf(w.details), shown);
    QCOMPARE(w.details->topLevelItem(0)->toolTip(1), QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()));
    // A closed scan leaves no rows of its own behind.
    w.scan().ScanPressed(QStringLiteral("Close Scan"));
    QTRY_VERIFY(!TopRowsOf(w.details).contains(shown.first()));
  }

  // A file that does not read as a scan, asked for from the Surface menu, opens no tab:
  // the part in front stays in front with its rows, nothing is copied into the project's
  // folder, and the reason, one sentence naming the person's file, is on the info line
  // and in Messages.
  void AScanThatDoesNotReadOpensNoTab_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("said");
    QFile fixture(QStringLiteral(KESK_FIXTURES "/geometry/face-past-the-end.obj"));
    QVERIFY(fixture.open(QIODevice::ReadOnly));
    QTest::newRow("a face past the end")
        << "face-past-the-end.obj" << fixture.readAll()
        << "face-past-the-end.obj could not be read as a scan: a face names a vertex the file does not have";
    // A binary STL that promises 12 facets and holds 3.
    QByteArray torn(80, ' ');
    const quint32 count = 12;
    torn.append(reinterpret_cast<const char*>(&count), 4);
    torn.append(QByteArray(3 * 50, '\0'));
    QTest::newRow("a truncated STL") << "broken scan.stl" << torn
                                     << "broken scan.stl could not be read as a scan: its header promises 12 "
                                        "triangles, but its 234 bytes hold at most 3, so the file is cut short or is "
                                        "not an STL file";
    // Bytes of no STL at all: the count its header reads as is the bytes', not a mesh's.
    QByteArray noise;
    for (int i = 0; i < 300; ++i) noise.append(char((i * 73 + 41) % 251));
    const quint32 noiseCount = 642169276;
    noise.replace(80, 4, QByteArray(reinterpret_cast<const char*>(&noiseCount), 4));
    QTest::newRow("random bytes") << "bad.stl" << noise
                                  << "bad.stl could not be read as a scan: its header promises 642,169,276 triangles, "
                                     "but its 300 bytes hold at most 4, so the file is cut short or is not an STL "
                                     "file";
    // The right facet count, and floats no part holds.
    QByteArray garbage(80, ' ');
    garbage.append(reinterpret_cast<const char*>(&count), 4);
    for (quint32 f = 0; f < count; ++f) {
      for (int k = 0; k < 12; ++k) {
        const float value = (k % 2 ? -3.5e24f : 7.25e22f) * float(k + 1);
        garbage.append(reinterpret_cast<const char*>(&value), 4);
      }
      garbage.append(2, '\0');
    }
    QTest::newRow("garbage floats") << "garbage.stl" << garbage
                                    << "garbage.stl does not read as a mesh: binary STL facet 1 of 12 has a corner "
                                       "more than 1e+12 units out";
  }
  void AScanThatDoesNotReadOpensNoTab() {
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, said);
    QTemporaryDir dir;
    const QString folder = dir.filePath("bench");
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(QDir().mkpath(dir.filePath("scans")));
    const QString bad = dir.filePath("scans/" + name);
    WriteFileForRun(bad, bytes);
    MainWindow w;
    w.nobodyHere = true;
    w.projectLife().LoadProject(folder);
    QString why;
    QVERIFY2(w.projectLife().OpenPart(WriteScanVerbSquare(dir, "bench/plate.stl"), why), qPrintable(why));
    const QStringList tabs = DocumentTitles(w);
    const int front = w.docs().CurrentDocument();
    const auto rows = [&w] {
      QStringList said;
      for (int i = 0; i < w.ModelTree()->topLevelItemCount(); ++i) said << w.ModelTree()->topLevelItem(i)->text(0);
      return said;
    };
    const QStringList before = rows();
    QVERIFY(!before.isEmpty());
    w.bar().menuAsk.open = [&bad](const QString&, const QString&, const QString&) { return bad; };
    QAction* entry = MenusTestKit::EntryById(&w, QStringLiteral("surface.import-scan"));
    QVERIFY(entry);
    entry->trigger();
    QCOMPARE(w.lastMessage, said);
    QCOMPARE(DocumentTitles(w), tabs);
    QCOMPARE(w.docs().CurrentDocument(), front);
    QCOMPARE(rows(), before);
    QVERIFY(!w.viewport->ScanDocNow());
    QVERIFY(!QFileInfo::exists(QDir(folder).filePath(name)));
    w.RefreshStatus();
    QCOMPARE(w.voice().StatusInfoSaid(), said);
  }

  // The footer speaks of the scan in front: each scan's tab brings back the line last
  // said of it, and a scan not spoken of since it opened is named with its triangles.
  void TheFooterNamesTheScanInFront() {
    QTemporaryDir dir;
    MainWindow w;
    w.nobodyHere = true;
    QString why;
    QVERIFY2(w.scan().ImportScanFile(WriteScanVerbSquare(dir, "scan.stl"), why), qPrintable(why));
    w.scan().scanPanel->Click("Curve on Scan");
    const QString picking = w.scan().ScanSaid();
    QVERIFY2(picking.startsWith("Curve on Scan  "), qPrintable(picking));
    QVERIFY2(w.scan().ImportScanFile(WriteScanVerbSquare(dir, "scan2.stl"), why), qPrintable(why));
    QCOMPARE(w.scan().ScanSaid(), QStringLiteral("scan2.stl  2 triangles"));
    const struct {
      int tab;
      QString said;
    } walk[] = {{1, picking}, {2, QStringLiteral("scan2.stl  2 triangles")}, {0, QString()}, {1, picking}};
    for (const auto& step : walk) {
      QVERIFY2(w.docs().SwitchToDocument(step.tab, why), qPrintable(why));
      QCOMPARE(w.scan().ScanSaid(), step.said);
    }
  }

  // A line with figures kept for a scan behind another tab comes back in the units
  // chosen while it was away.
  void TheFooterOfAScanBehindComesBackInTheUnitsChosen() {
    QTemporaryDir dir;
    MainWindow w;
    w.nobodyHere = true;
    QString why;
    QVERIFY2(w.scan().ImportScanFile(WriteScanVerbSquare(dir, "scan.stl"), why), qPrintable(why));
    ScanPanel* panel = w.scan().scanPanel.Get();
    for (QDoubleSpinBox* box : panel->findChildren<QDoubleSpinBox*>())
      if (box->property("handId").toString() == QLatin1String("scan-panel.section-offset")) box->setValue(254);
    w.scan().SectionCurveNow();
    QCOMPARE(w.scan().ScanSaid(), QStringLiteral("Section Curve  the plane x = 254.0 mm does not cut the scan"));
    QVERIFY2(w.scan().ImportScanFile(WriteScanVerbSquare(dir, "scan2.stl"), why), qPrintable(why));
    const KeskTest::UnitsBack putBack;
    QVERIFY(Preferences::The()->SetUnitSystem(QStringLiteral("in"), why));
    QVERIFY2(w.docs().SwitchToDocument(1, why), qPrintable(why));
    QCOMPARE(w.scan().ScanSaid(), QStringLiteral("Section Curve  the plane x = 10.00 in does not cut the scan"));
  }

  // A scan imported into a project is one of its items: the project file keeps it, and
  // the project opened again opens its tab again, whether it was the one in front or
  // not, with no new act for the opening.
  void AScanIsKeptWithItsProjectAndReopened_data() {
    QTest::addColumn<bool>("inFront");
    QTest::newRow("the scan in front") << true;
    QTest::newRow("a part in front") << false;
  }
  void AScanIsKeptWithItsProjectAndReopened() {
    QFETCH(bool, inFront);
    QTemporaryDir dir;
    const QString folder = dir.filePath("bench");
    QVERIFY(QDir().mkpath(folder));
    // The project names the files of its folder, the scan among them.
    const QString scan = WriteScanVerbSquare(dir, "bench/square.stl");
    const QString file = QDir(folder).filePath("bench.keskproj.json");
    {
      MainWindow w;
      w.nobodyHere = true;
      w.projectLife().LoadProject(folder);
      QString why;
      QVERIFY2(w.scan().ImportScanFile(scan, why), qPrintable(why));
      QVERIFY(w.project().unsaved);
      QVERIFY(w.project().workingSet.Find("scan:square"));
      if (!inFront) {
        const QString mesh = QDir(folder).filePath("plate.stl");
        QFile::copy(scan, mesh);
        w.project().RememberProduced("plate", "mesh", mesh, "", "", "", "opened", "", "", "");
      }
      QVERIFY2(w.projectLife().SaveProject(why), qPrintable(why));
    }
    MainWindow again;
    again.nobodyHere = true;
    QString why;
    QVERIFY2(again.projectLife().OpenProjectFile(file, why), qPrintable(why));
    QStringList scans;
    for (const OpenDocument& document : again.docs().documents)
      if (document.kind == QLatin1String("scan")) scans << document.title;
    QCOMPARE(scans, QStringList{"square.stl"});
    QVERIFY(!again.project().unsaved);
    QCOMPARE(again.project().workingSet.items.size(), inFront ? 1 : 2);
  }

  // A scan opened from outside the project's folder is copied into it, the person is told
  // so, and the project opened again brings it back; a file of the same name already in
  // the folder with other bytes is never written over.
  void AScanFromOutsideTheFolderIsCopiedIn_data() {
    QTest::addColumn<bool>("nameTaken");
    QTest::addColumn<QString>("keptAs");
    QTest::newRow("name free") << false << QStringLiteral("bracket-scan.stl");
    QTest::newRow("name taken by other bytes") << true << QStringLiteral("bracket-scan-2.stl");
  }
  void AScanFromOutsideTheFolderIsCopiedIn() {
    QFETCH(bool, nameTaken);
    QFETCH(QString, keptAs);
    QTemporaryDir dir;
    const QString folder = dir.filePath("bench");
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(QDir().mkpath(dir.filePath("scans")));
    const QString scan = WriteScanVerbSquare(dir, "scans/bracket-scan.stl");
    if (nameTaken) {
      QFile other(QDir(folder).filePath("bracket-scan.stl"));
      QVERIFY(other.open(QIODevice::WriteOnly));
      other.write("solid other\nendsolid other\n");
    }
    const QString file = QDir(folder).filePath("bench.keskproj.json");
    {
      MainWindow w;
      w.nobodyHere = true;
      w.projectLife().LoadProject(folder);
      QString why;
      // A file that does not read as a scan leaves no copy of itself in the folder.
      WriteFileForRun(dir.filePath("scans/torn.stl"), "solid torn\nfacet normal 0 0 1\n");
      QVERIFY(!w.scan().ImportScanFile(dir.filePath("scans/torn.stl"), why));
      QVERIFY(!QFileInfo::exists(QDir(folder).filePath("torn.stl")));
      QVERIFY2(w.scan().ImportScanFile(scan, why), qPrintable(why));
      QCOMPARE(w.voice().infoLineSaid,
               QStringLiteral("bracket-scan.stl is outside the project folder bench, so it was copied into the "
                              "folder as %1 to come back with the project")
                   .arg(keptAs));
      const ProjectItem* item = w.project().workingSet.Find("scan:" + QFileInfo(keptAs).completeBaseName());
      QVERIFY(item);
      QCOMPARE(QFileInfo(item->path).fileName(), keptAs);
      QVERIFY2(w.projectLife().SaveProject(why), qPrintable(why));
    }
    if (nameTaken) {
      QFile other(QDir(folder).filePath("bracket-scan.stl"));
      QVERIFY(other.open(QIODevice::ReadOnly));
      QCOMPARE(other.readAll(), QByteArray("solid other\nendsolid other\n"));
    }
    MainWindow again;
    again.nobodyHere = true;
    QString why;
    QVERIFY2(again.projectLife().OpenProjectFile(file, why), qPrintable(why));
    QStringList scans;
    for (const OpenDocument& document : again.docs().documents)
      if (document.kind == QLatin1String("scan")) scans << document.title;
    QCOMPARE(scans, QStringList{keptAs});
  }

  // A scan's tab waits for the kernel's answer about its scan: it is not left until the
  // curve is in, and it comes back with the curve.
  // File > Import of a scan the project holds brings the scan's tab forward, wherever
  // the scan was first opened from and whichever tab is in front: no second tab opens
  // for it and the project lists it once.
  void ImportingAScanTheProjectHoldsShowsItsTab_data() {
    QTest::addColumn<QString>("from");
    QTest::addColumn<bool>("partInFront");
    QTest::addColumn<bool>("tabClosed");
    QTest::newRow("copied in from outside") << "scans/scan.stl" << false << false;
    QTest::newRow("in the folder") << "bench/scan.stl" << false << false;
    QTest::newRow("a part in front") << "scans/scan.stl" << true << false;
    QTest::newRow("its tab closed") << "scans/scan.stl" << true << true;
  }
  void ImportingAScanTheProjectHoldsShowsItsTab() {
    QFETCH(QString, from);
    QFETCH(bool, partInFront);
    QFETCH(bool, tabClosed);
    QTemporaryDir dir;
    const QString folder = dir.filePath("bench");
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(QDir().mkpath(dir.filePath("scans")));
    const QString scan = WriteScanVerbSquare(dir, from);
    MainWindow w;
    w.nobodyHere = true;
    w.projectLife().LoadProject(folder);
    QString why;
    QVERIFY2(w.scan().ImportScanFile(scan, why), qPrintable(why));
    if (partInFront) {
      const QString plate = WriteScanVerbSquare(dir, "bench/plate.stl");
      QVERIFY2(w.projectLife().OpenPart(plate, why), qPrintable(why));
    }
    QStringList tabs = DocumentTitles(w);
    if (tabClosed) {
      QVERIFY2(w.docs().CloseDocument(1, why, true), qPrintable(why));
      tabs.move(0, 1);
    }
    QSignalSpy loaded(&w, &MainWindow::ProjectLoaded);
    w.answers().ImportFile(QDir(folder).filePath("scan.stl"));
    if (loaded.isEmpty()) QVERIFY(loaded.wait(120000));
    QCOMPARE(DocumentTitles(w), tabs);
    QCOMPARE(w.docs().DocumentInFront()->kind, QStringLiteral("scan"));
    if (!tabClosed) QCOMPARE(w.lastMessage, QStringLiteral("scan.stl is open already: its tab is in front."));
    QStringList kinds;
    for (const ProjectItem& item : w.project().workingSet.items) kinds << item.key();
    QCOMPARE(kinds.filter("scan").join(" "), QStringLiteral("scan:scan"));
    QVERIFY(kinds.filter("import").isEmpty());
  }

  void TheScansTabWaitsForItsAnswer() {
    qputenv("KESK_STANDIN_RUN_SLEEP_MS", "400");
    QTemporaryDir dir;
    MainWindow w;
    w.nobodyHere = true;
    QString why;
    QVERIFY2(w.scan().ImportScanFile(WriteScanVerbSquare(dir, "square.stl"), why), qPrintable(why));
    MainWindow* window = &w;
    w.scan().RunScanVerb(ScanVerbCurveRequest(), "Curve on Scan", false,
                  [window](const QJsonObject& answer) { window->scan().TakeScanCurve(answer, "Curve on Scan"); });
    QVERIFY(!w.docs().SwitchToDocument(0, why));
    // Named as its tab reads, not by the file the tab was opened from.
    QCOMPARE(why, QStringLiteral("square scan is busy (the kernel is answering about the scan). Wait for it to finish."));
    QTRY_COMPARE_WITH_TIMEOUT(w.scan().scanRunsInFlight, 0, 60000);
    QVERIFY2(w.docs().SwitchToDocument(0, why), qPrintable(why));
    QVERIFY(!w.viewport->ScanDocNow());
    QVERIFY2(w.docs().SwitchToDocument(1, why), qPrintable(why));
    QCOMPARE(w.viewport->ScanDocNow()->curves.size(), 1);
  }

  // The model tree holds the scan's rows, marked to be found again, and gets them back
  // once after the tree refills itself.
  void TheScanRowsStandInTheModelTree() {
    ScanVerbWindow s;
    QTreeWidget* tree = s.w.outliner;
    QVERIFY(tree);
    ScanCurve curve;
    curve.name = "Curve 1";
    curve.madeBy = "Curve on Scan";
    curve.nurbs.degree = 1;
    curve.nurbs.poles = {P3{0, 0, 0}, P3{10, 0, 0}};
    curve.lengthMm = 10;
    s.Doc()->curves.append(curve);
    s.w.scan().PutScanRows();
    s.w.scan().PutScanRows();
    QList<QTreeWidgetItem*> scans;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
      if (tree->topLevelItem(i)->data(0, Qt::UserRole + 42).toBool()) scans << tree->topLevelItem(i);
    QCOMPARE(scans.size(), 1);
    QTreeWidgetItem* scan = scans.first();
    QCOMPARE(scan->text(0), QStringLiteral("Scan"));
    QCOMPARE(scan->data(1, Qt::UserRole + 7).toString(),
             QStringLiteral("reference, not editable: square.stl, 2 triangles"));
    QVERIFY(scan->isExpanded());
    QCOMPARE(scan->childCount(), 2);
    QCOMPARE(scan->child(0)->data(3, Qt::UserRole + 20).toString(), QStringLiteral("Mesh"));
    QCOMPARE(scan->child(0)->data(1, Qt::UserRole + 7).toString(),
             QStringLiteral("2 triangles, %1").arg(FigureJoined3(40, 40, 0, " x ", "mm", 3, Figures::Zeros::Trim)));
    QCOMPARE(scan->child(1)->data(1, Qt::UserRole + 7).toString(),
             QStringLiteral("Curve on Scan: B-spline, degree 1, 2 control points, %1").arg(Figure(10, "mm", 4)));

    tree->clear();
    QTRY_VERIFY_WITH_TIMEOUT(tree->topLevelItemCount() == 1, 5000);
    QVERIFY(tree->topLevelItem(0)->data(0, Qt::UserRole + 42).toBool());
    // Lengths put again follow a change of units.
    Figures::Now().system = Figures::System::Inches;
    s.w.scan().PutScanRows();
    const QString inInches = tree->topLevelItem(0)->child(1)->data(1, Qt::UserRole + 7).toString();
    const QString wanted = QStringLiteral("Curve on Scan: B-spline, degree 1, 2 control points, %1").arg(Figure(10, "mm", 4));
    Figures::Now().system = Figures::System::Millimetres;
    QCOMPARE(inInches, wanted);
    QVERIFY(inInches.endsWith(" in"));
    s.w.viewport->CloseScan();
    s.w.scan().PutScanRows();
    QCOMPARE(tree->topLevelItemCount(), 0);
  }

  // Modes: Fit Surface with three ticked curves fits through them at once and lets go;
  // a look lets the other looks go and shows its legend.
  void TogglesOfThePanel() {
    ScanVerbWindow s;
    for (int i = 0; i < 3; ++i) {
      ScanCurve curve;
      curve.name = QStringLiteral("Curve %1").arg(i + 1);
      curve.nurbs.degree = 1;
      curve.nurbs.poles = {P3{0, 10.0 * i, 0}, P3{30, 10.0 * i, 0}};
      curve.nurbs.knots = {0, 1};
      curve.nurbs.mults = {2, 2};
      s.Doc()->curves.append(curve);
    }
    s.w.scan().NoteScanPanel();
    s.w.scan().scanPanel->Click("Fit Surface");
    QCOMPARE(s.w.scan().scanRunsInFlight, 1);
    QCOMPARE(s.w.viewport->ScanToolNow(), ViewportWidget::ScanTool::None);
    QTRY_COMPARE_WITH_TIMEOUT(s.w.scan().scanRunsInFlight, 0, 60000);
    QCOMPARE(ScanVerbRequests().last().value("curves").toArray().size(), 3);
    QCOMPARE(s.Doc()->surfaces.size(), 1);

    s.w.scan().NoteScanPanel();
    s.w.scan().scanPanel->Click("Deviation");
    s.w.scan().scanPanel->Click("Zebra");
    QCOMPARE(s.w.viewport->ScanLookNow(), ViewportWidget::ScanLook::Zebra);
    QStringList legend;
    for (const QString& line : s.w.viewport->ScanLegendSaid()) legend << QString(line).replace('\t', ' ');
    QCOMPARE(s.w.scan().ScanSaid(), legend.join("  "));
    s.w.scan().scanPanel->Click("Zebra");
    QCOMPARE(s.w.viewport->ScanLookNow(), ViewportWidget::ScanLook::Plain);
    QCOMPARE(s.w.scan().ScanSaid(), QString());
  }

  // The tool row's scan entries mirror the panel's buttons and follow their state.
  void TheToolRowMirrorsThePanel() {
    ScanVerbWindow s;
    ToolRow* row = s.w.toolRows().toolRow;
    QVERIFY(row);
    for (const QString& name : ScanPanel::Commands()) {
      const QString id = QStringLiteral("Scan/%1").arg(name);
      const ToolRowButton* entry = row->Find(id);
      QVERIFY2(entry, qPrintable(id));
      QCOMPARE(entry->label, name);
      QCOMPARE(entry->sourceButton.data(), static_cast<QAbstractButton*>(s.w.scan().scanPanel->ButtonOf(name)));
    }
    QCOMPARE(row->Find("Scan/Increase Control Points")->group, QStringLiteral("Scan/Rebuild"));
    QVERIFY(row->Find("Scan/Rebuild")->split);
    QCOMPARE(row->Find("Scan/Rebuild")->members,
             (QStringList{"Scan/Increase Control Points", "Scan/Decrease Control Points"}));
    QVERIFY(row->Find("Scan/Close Scan")->listOnly);
    const ToolRowButton* into = row->Find("Scan/Import Into");
    QVERIFY(into && into->listOnly);
    QCOMPARE(into->kinds, (QList<SubjectKind>{SubjectKind::Nothing, SubjectKind::Part, SubjectKind::Body}));
    QCOMPARE(row->Find("Scan/Loft")->kinds, QList<SubjectKind>{SubjectKind::Scan});
    // The row takes the panel's state: Loft greyed with its reason, Curve on Scan open.
    s.w.scan().NoteScanPanel();
    QVERIFY(!row->Find("Scan/Loft")->ready);
    QCOMPARE(row->Find("Scan/Loft")->why, QStringLiteral("Loft runs through two or more ticked curves, and 0 are ticked"));
    QVERIFY(row->Find("Scan/Curve on Scan")->ready);
  }


  // Import Scan never stands on the row beside Import (nor Open Part with a part in
  // hand, nor inside a workspace), yet the INSERT panel's list offers
  // it wherever Import stands, greyed as Import is by the selection; chosen there, it asks
  // for the scan and opens it as the scan panel's own button does.
  void TheInsertListOffersImportScan_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QStringList>("list");
    QTest::addColumn<QString>("why");
    QTest::newRow("nothing open") << int(SubjectKind::Nothing) << QStringList{"Import", "Open Part", "Import Scan"} << "";
    QTest::newRow("a part") << int(SubjectKind::Part) << QStringList{"Import", "Open Part", "Import Scan"} << "";
    QTest::newRow("a face picked") << int(SubjectKind::Face) << QStringList{"Import", "Open Part", "Import Scan"}
                                   << "Clear the face or edge selection first.";
  }
  void TheInsertListOffersImportScan() {
    QFETCH(int, kind);
    QFETCH(QStringList, list);
    QFETCH(QString, why);
    MainWindow w;
    w.nobodyHere = true;
    ToolRow* row = w.toolRows().toolRow;
    QVERIFY(row);
    Subject subject;
    subject.kind = SubjectKind(kind);
    row->Follow(false, QStringLiteral("Model"), subject);
    QCOMPARE(row->PanelListSaid("INSERT"), list);
    const ToolRowButton* into = row->Find("Scan/Import Into");
    QVERIFY(into && into->box && into->box->isHidden());
    QAction* listed = nullptr;
    for (const ToolRow::Panel& panel : std::as_const(row->panels))
      if (panel.name == QLatin1String("INSERT"))
        for (QAction* action : panel.title->menu()->actions())
          if (action->text() == QLatin1String("Import Scan")) listed = action;
    QVERIFY(listed);
    QCOMPARE(listed->isEnabled(), why.isEmpty());
    QCOMPARE(listed->statusTip(), why);
    QCOMPARE(listed->property("handId").toString(), QStringLiteral("tool-row.panel.insert.scan-import-into"));
    if (!why.isEmpty()) return;
    const QString fixture = QStringLiteral(KESK_FIXTURES "/scan/dome.obj");
    QStringList asked;
    w.bar().menuAsk.open = [fixture, &asked](const QString& title, const QString&, const QString& filter) {
      asked << title << filter;
      return fixture;
    };
    listed->trigger();
    QCOMPARE(asked, (QStringList{"Import Scan", "Scans (*.stl *.obj *.ply)"}));
    QCOMPARE(w.scan().ScanSaid(), QStringLiteral("dome.obj  128 triangles"));
    // With the scan the subject, Close Scan is offered by the SCAN list alone as well.
    Subject scan;
    scan.kind = SubjectKind::Scan;
    row->Follow(false, QStringLiteral("Model"), scan);
    QCOMPARE(row->PanelListSaid("SCAN"), (QStringList{"Import Scan", "Close Scan"}));
    QVERIFY(row->Find("Scan/Close Scan")->box->isHidden());
    QVERIFY(!row->Find("Scan/Import Scan")->box->isHidden());
  }

  void ACurveTheKernelSamplesOffItShowsTheGap() {
    qputenv("KESK_STANDIN_SCAN_SAMPLES_OFF", "1");
    ScanVerbWindow s;
    s.Run(ScanVerbCurveRequest(), "Curve on Scan");
    QTRY_COMPARE_WITH_TIMEOUT(s.w.scan().scanRunsInFlight, 0, 60000);
    QCOMPARE(s.Doc()->curves.size(), 1);
    QVERIFY(std::abs(s.Doc()->curves.first().kernelGapMm - 0.5) < 1e-9);
  }
};

KESK_TEST(MainWindowScanTest)
#include "MainWindowScanTest.moc"
