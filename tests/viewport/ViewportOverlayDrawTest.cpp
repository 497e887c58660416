#include "KeskTest.h"
#include "ViewportFixtures.h"

#include "geometry/Pick.h"
#include "viewport/ViewportWidget.h"

#include <QDir>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QSignalSpy>
#include <QSurfaceFormat>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <functional>

using namespace ViewportFixtures;

namespace {

void OverlayAskForCore() {
  QSurfaceFormat format;
  format.setVersion(3, 3);
  format.setProfile(QSurfaceFormat::CoreProfile);
  format.setDepthBufferSize(24);
  format.setSamples(0);
  QSurfaceFormat::setDefaultFormat(format);
}

QColor OverlayPixel(const QImage& image, const ViewportWidget& view, const Vec3& world) {
  float x = 0, y = 0;
  if (!Pick::ToScreenPx(world, view.ViewProjectionNow(), float(view.width()), float(view.height()), x, y))
    return QColor();
  const qreal ratio = image.devicePixelRatio();
  return image.pixelColor(int(x * ratio), int(y * ratio));
}

// A line one pixel wide lands within a pixel of where its point projects.
bool OverlayInkNear(const QImage& image, const ViewportWidget& view, const Vec3& world, const QColor& ink) {
  float x = 0, y = 0;
  if (!Pick::ToScreenPx(world, view.ViewProjectionNow(), float(view.width()), float(view.height()), x, y))
    return false;
  const qreal ratio = image.devicePixelRatio();
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx) {
      const QColor c = image.pixelColor(int(x * ratio) + dx, int(y * ratio) + dy);
      if (std::abs(c.red() - ink.red()) <= 3 && std::abs(c.blue() - ink.blue()) <= 3) return true;
    }
  return false;
}

// Keeps a picture for a person to look at when KESK_SHOTS names a folder.
void Keep(const QImage& image, const QString& name) {
  const QString folder = qEnvironmentVariable("KESK_SHOTS");
  if (!folder.isEmpty()) image.save(QDir(folder).filePath(name + ".png"));
}

FieldColumn OverlayColumn(const QString& name, const QString& unit, const QList<double>& values) {
  FieldColumn c;
  c.name = name;
  c.unit = unit;
  c.values = values;
  c.min = *std::min_element(values.begin(), values.end());
  c.max = *std::max_element(values.begin(), values.end());
  c.mean = (c.min + c.max) / 2;
  return c;
}

// A 60 by 80 mm square at z = 0, low values on its left edge, high on its right.
FieldRecord OverlaySquare(double moveX = 0) {
  FieldRecord r;
  r.vertices = {0, 0, 0, 60, 0, 0, 60, 80, 0, 0, 80, 0};
  r.triangles = {0, 1, 2, 0, 2, 3};
  r.columns << OverlayColumn("vonMisesMPa", "MPa", {0, 100, 100, 0});
  if (moveX != 0)
    r.columns << OverlayColumn("displacementXMm", "mm", {0, moveX, moveX, 0}) << OverlayColumn("displacementYMm", "mm", {0, 0, 0, 0})
              << OverlayColumn("displacementZMm", "mm", {0, 0, 0, 0});
  r.read = true;
  return r;
}

void LookDown(ViewportWidget& view, const Vec3& target, float distance) {
  view.PutEyeOn({0, 0, 1});
  view.CameraNow().target = target;
  view.CameraNow().distance = distance;
}

}  // namespace

// Study fields, poses and toolpaths drawn under Mesa and read back.
class ViewportOverlayDrawTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { OverlayAskForCore(); }

  void aFieldIsDrawnWithItsLegend() {
    ViewportWidget view;
    view.resize(500, 400);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    view.showGrid = false;
    QString why;
    QVERIFY(view.ShowField(OverlaySquare(), 0, why));
    LookDown(view, {30, 40, 0}, 120);
    const QImage image = view.grabFramebuffer();
    Keep(image, "field");
    QCOMPARE(view.FieldVertexCount(), 6);
    QVERIFY(!view.FieldUploadNeeded());
    const FieldColumn& column = *view.FieldShown();
    const QColor low = OverlayPixel(image, view, {3, 40, 0});
    const QColor high = OverlayPixel(image, view, {57, 40, 0});
    const QColor lowWanted = FieldColourOf(column, 5);
    const QColor highWanted = FieldColourOf(column, 95);
    // The field's colour, a little shaded: the strongest channel is the scale's.
    QVERIFY2(low.blue() > low.red() + 60, qPrintable(low.name() + " " + lowWanted.name()));
    QVERIFY2(high.red() > high.blue() + 60, qPrintable(high.name() + " " + highWanted.name()));
    // The legend's bar is painted over the frame with the scale's own colours.
    const QRect legend = view.LegendRect();
    QVERIFY(!legend.isNull());
    QCOMPARE(legend.right(), 500 - 17);
    QFont font = view.font();
    font.setPixelSize(11);
    font.setWeight(QFont::Weight(600));
    const int h = QFontMetrics(font).height();
    const int barTop = legend.top() + 2 * h + 8;
    const int barLength = legend.bottom() - 3 * h + 1 - barTop;
    QCOMPARE(barLength, 200);
    const Style::FieldScale scale = FieldScaleOf(column);
    for (int row : {2, 100, 197}) {
      const QColor wanted = Style::FieldColourAt(1.0 - double(row) / (barLength - 1), scale);
      QCOMPARE(image.pixelColor(500 - 24, barTop + row).rgb(), wanted.rgb());
    }
    // Hiding the field brings the sky back where it stood.
    view.HideField();
    const QImage after = view.grabFramebuffer();
    QVERIFY(OverlayPixel(after, view, {57, 40, 0}) != high);
  }

  // The bar is kept between frames: showing a column of another scale at the same size
  // must paint the new scale's colours, and going back the first's again.
  void theLegendBarFollowsTheShownScale() {
    ViewportWidget view;
    view.resize(500, 400);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    view.showGrid = false;
    FieldRecord record = OverlaySquare();
    record.columns << OverlayColumn("temperatureC", "C", {20, 80, 80, 20});
    QFont font = view.font();
    font.setPixelSize(11);
    font.setWeight(QFont::Weight(600));
    const int h = QFontMetrics(font).height();
    QString why;
    for (int column : {0, 1, 0}) {
      QVERIFY(view.ShowField(record, column, why));
      const QImage image = view.grabFramebuffer();
      const QRect legend = view.LegendRect();
      const int barTop = legend.top() + 2 * h + 8;
      const int barLength = legend.bottom() - 3 * h + 1 - barTop;
      const Style::FieldScale scale = FieldScaleOf(*view.FieldShown());
      for (int row : {1, 60, 198}) {
        const QColor wanted = Style::FieldColourAt(1.0 - double(row) / (barLength - 1), scale);
        QCOMPARE(image.pixelColor(500 - 24, barTop + row).rgb(), wanted.rgb());
      }
    }
    QVERIFY(FieldScaleOf(record.columns[0]) != FieldScaleOf(record.columns[1]));
  }

  // A dock opened under the view leaves it short: the legend, set-up, status and the
  // deformation line under its bar, still stands whole inside it, its figures apart.
  void theLegendStandsWholeInAShortView_data() {
    QTest::addColumn<int>("height");
    QTest::newRow("roomy") << 420;
    QTest::newRow("a dock's worth shorter") << 260;
    QTest::newRow("as short as the walk saw") << 212;
    QTest::newRow("shorter still") << 180;
  }
  void theLegendStandsWholeInAShortView() {
    QFETCH(int, height);
    ViewportWidget view;
    view.resize(900, height);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    view.showGrid = false;
    // Where the window puts it: under the view cube, moved left of it when risen.
    view.SetLegendTop(120, 96);
    view.legendContext = QStringLiteral("500 N at Face 5; fixed at Face 3; Steel S355JR (EN 10025-2)");
    view.legendMark = QStringLiteral("Out of date - Solve again");
    QString why;
    QVERIFY(view.ShowField(OverlaySquare(0.1), 0, why));
    QVERIFY(!view.DeformationSaid().isEmpty());
    LookDown(view, {30, 40, 0}, 120);
    Keep(view.grabFramebuffer(), QStringLiteral("legend-short-%1").arg(height));
    const QRect legend = view.LegendRect();
    QVERIFY2(view.rect().contains(legend), qPrintable(QStringLiteral("%1, %2 to %3 in %4")
                                                          .arg(legend.top())
                                                          .arg(legend.bottom())
                                                          .arg(legend.right())
                                                          .arg(height)));
    QFont font = view.font();
    font.setPixelSize(11);
    font.setWeight(QFont::Weight(600));
    const int h = QFontMetrics(font).height();
    const int marked = int(view.legendLinesDrawn.size()) - 2;
    const int barTop = legend.top() + (2 + marked) * h + 8;
    const int barLength = legend.bottom() - 3 * h + 1 - barTop;
    QVERIFY2(barLength - 1 >= 5 * h, qPrintable(QString::number(barLength)));
    if (height >= 420) QVERIFY(legend.top() >= 120);
  }

  // The view's buttons at its foot, under the legend's strip in a narrow view: nothing the
  // legend draws stands on them (its deformation line touched them), in a roomy view or a
  // short one, and a view without them keeps its legend where it was.
  void theLegendKeepsOffTheViewButtons_data() {
    QTest::addColumn<int>("height");
    QTest::newRow("roomy") << 420;
    QTest::newRow("under a dock, as the laptop walk saw") << 290;
    QTest::newRow("shorter still") << 230;
  }
  void theLegendKeepsOffTheViewButtons() {
    QFETCH(int, height);
    ViewportWidget view;
    view.resize(990, height);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    view.showGrid = false;
    view.SetLegendTop(120, 96);
    view.legendContext = QStringLiteral("500 N at Face 7; fixed at Face 9, Face 3; Steel S275JR (EN 10025-2)");
    QString why;
    QVERIFY(view.ShowField(OverlaySquare(0.1), 0, why));
    QVERIFY(!view.DeformationSaid().isEmpty());
    LookDown(view, {30, 40, 0}, 120);
    view.grabFramebuffer();
    const QRect bare = view.LegendRect();
    // As the window places them: centred, 12 px above the foot, reaching under the strip.
    auto* buttons = new QWidget(&view);
    buttons->setGeometry(260, height - 12 - 28, 470 + 250, 28);
    buttons->show();
    Keep(view.grabFramebuffer(), QStringLiteral("legend-buttons-%1").arg(height));
    QVERIFY(!view.LegendInk().empty());
    for (const QRect& ink : view.LegendInk())
      QVERIFY2(!ink.intersects(buttons->geometry().adjusted(-2, -2, 2, 2)),
               qPrintable(QStringLiteral("ink %1,%2 to %3,%4 on the buttons at %5")
                              .arg(ink.left()).arg(ink.top()).arg(ink.right()).arg(ink.bottom())
                              .arg(buttons->y())));
    QVERIFY(view.rect().contains(view.LegendRect()));
    buttons->hide();
    view.grabFramebuffer();
    QCOMPARE(view.LegendRect(), bare);
  }

  // A set-up line longer than the legend is broad is broken within the legend, cut on
  // its last line when even three do not hold it; nothing of it is drawn over the part
  // left of the legend, in a narrow view or a wide one.
  void aLongSetUpLineStaysInTheLegend_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("context");
    QTest::addColumn<QString>("mark");
    QTest::addColumn<bool>("whole");
    const QString setUp = QStringLiteral("1200 N at Face 5; fixed at Face 3; Steel S275JR (EN 10025-2)");
    const QString heat = QStringLiteral("held at 68 \u00B0F; flux 1585 BTU/(hr\u00B7ft\u00B2); Steel S275JR (EN 10025-2)");
    QTest::newRow("narrow, a stress set-up") << 500 << setUp << QString() << true;
    QTest::newRow("narrow, a heat set-up out of date") << 500 << heat << QStringLiteral("Out of date - Solve again")
                                                       << true;
    QTest::newRow("wide, a stress set-up") << 990 << setUp << QString() << true;
    QTest::newRow("narrow, a set-up too long for three lines")
        << 400 << QStringList(10, setUp).join(QStringLiteral("; ")) << QString() << false;
  }
  void aLongSetUpLineStaysInTheLegend() {
    QFETCH(int, width);
    QFETCH(QString, context);
    QFETCH(QString, mark);
    QFETCH(bool, whole);
    ViewportWidget view;
    view.resize(width, 420);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    view.showGrid = false;
    view.SetFieldMarkers(false);
    QString why;
    QVERIFY(view.ShowField(OverlaySquare(), 0, why));
    LookDown(view, {30, 40, 0}, 120);
    const QImage bare = view.grabFramebuffer();
    const QRect bareLegend = view.LegendRect();
    view.legendContext = context;
    view.legendMark = mark;
    const QImage said = view.grabFramebuffer();
    Keep(said, "legend-" + QString::number(width));
    const QRect legend = view.LegendRect();
    QCOMPARE(legend.right(), width - 17);
    QFont font = view.font();
    font.setPixelSize(11);
    font.setWeight(QFont::Weight(600));
    const QFontMetrics metrics(font);
    // A third of the view at most, or the title's whole width where that is more.
    const QString title = view.legendLinesDrawn.value(0);
    QCOMPARE(title, QStringLiteral("Von Mises Stress (Nodal), MPa"));
    QVERIFY2(legend.width() <= std::max({118, std::min(260, width / 3), metrics.horizontalAdvance(title) + 4}),
             qPrintable(QString::number(legend.width())));
    for (const QString& line : view.legendLinesDrawn)
      QVERIFY2(metrics.horizontalAdvance(line) <= legend.width() - 2, qPrintable(line));
    // Every word is kept while three lines hold them, and the text is cut otherwise.
    const QStringList lines = view.legendLinesDrawn.mid(1);
    const QString joined = lines.join(u' ').simplified();
    const QString wanted = (context + u' ' + mark).simplified();
    if (whole)
      QCOMPARE(joined, wanted);
    else
      QVERIFY(joined.contains(QChar(0x2026)) && joined.size() < wanted.size());
    QVERIFY(lines.size() > 1);
    // Left of the legend the frame is the one drawn with no set-up line at all.
    const int left = std::min(legend.left(), bareLegend.left()) - 2;
    const qreal ratio = said.devicePixelRatio();
    for (int y = legend.top(); y <= legend.bottom(); ++y)
      for (int x = 0; x < left; ++x)
        if (said.pixel(int(x * ratio), int(y * ratio)) != bare.pixel(int(x * ratio), int(y * ratio)))
          QFAIL(qPrintable(QStringLiteral("set-up ink at %1, %2 left of the legend at %3")
                               .arg(x)
                               .arg(y)
                               .arg(legend.left())));
  }

  // A set-up line is broken between its clauses where a clause fits on a line: the
  // material's name stays whole ("Aluminium 6061-T6"), whatever width the legend has,
  // while every word is still kept. A clause too long for a line keeps a face with its
  // number and a figure with its unit.
  void aClauseOfTheSetUpLineStaysWhole_data() {
    QTest::addColumn<QString>("context");
    QTest::addColumn<QStringList>("together");
    QTest::newRow("a heat set-up") << QStringLiteral("held at 20 \u00B0C; flux 5000 W/m\u00B2; Aluminium 6061-T6")
                                   << QStringList{"20 \u00B0C;", "5000 W/m\u00B2;"};
    QTest::newRow("a heat set-up in inches")
        << QStringLiteral("held at 68 \u00B0F; flux 1585 BTU/(hr\u00B7ft\u00B2); Aluminium 6061-T6")
        << QStringList{"68 \u00B0F;", "1585 BTU/(hr\u00B7ft\u00B2);"};
    QTest::newRow("a stress set-up") << QStringLiteral("1200 N at Face 5; fixed at Face 3; Steel S275JR (EN 10025-2)")
                                     << QStringList{"1200 N", "Face 5;", "Face 3;"};
    QTest::newRow("a stress set-up solved, in pounds")
        << QStringLiteral("Solved with 179.8 lbf at Face 3; fixed at Face 6; Aluminium 6061-T6")
        << QStringList{"179.8 lbf", "Face 3;", "Face 6;"};
  }
  void aClauseOfTheSetUpLineStaysWhole() {
    QFETCH(QString, context);
    QFETCH(QStringList, together);
    ViewportWidget view;
    view.resize(400, 420);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    view.showGrid = false;
    view.SetFieldMarkers(false);
    QString why;
    QVERIFY(view.ShowField(OverlaySquare(), 0, why));
    LookDown(view, {30, 40, 0}, 120);
    view.legendContext = context;
    QFont font = view.font();
    font.setPixelSize(11);
    // Measured as the legend measures its lines, in the title's weight.
    font.setWeight(QFont::Weight(600));
    const QFontMetrics metrics(font);
    QStringList clauses = context.split(QStringLiteral("; "));
    for (qsizetype c = 0; c + 1 < clauses.size(); ++c) clauses[c] += u';';
    // From the narrowest legend to the broadest, each width breaking the line elsewhere.
    for (int width = 360; width <= 1300; width += 20) {
      view.resize(width, 420);
      view.grabFramebuffer();
      const QStringList lines = view.legendLinesDrawn.mid(1);
      const QString at = QStringLiteral("%1 px: %2").arg(width).arg(lines.join(" | "));
      QVERIFY2(lines.join(u' ').simplified() == context.simplified(), qPrintable(at));
      for (const QString& clause : clauses + together) {
        if (metrics.horizontalAdvance(clause) > view.LegendRect().width() - 2) continue;
        QVERIFY2(std::any_of(lines.begin(), lines.end(), [&clause](const QString& line) { return line.contains(clause); }),
                 qPrintable(clause + " broken at " + at));
      }
    }
  }

  // A field of an earlier set-up says so under its smallest and largest figures, beside
  // a load label that reads the set-up being made; a field of this one says nothing more.
  void theFiguresOfAnEarlierSetUpSaySo_data() {
    QTest::addColumn<bool>("outOfDate");
    QTest::addColumn<QString>("under");
    QTest::newRow("of this set-up") << false << QString();
    QTest::newRow("of an earlier set-up") << true << QStringLiteral("\nout of date");
  }
  void theFiguresOfAnEarlierSetUpSaySo() {
    QFETCH(bool, outOfDate);
    QFETCH(QString, under);
    ViewportWidget view;
    view.resize(500, 400);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QString why;
    QVERIFY(view.ShowField(OverlaySquare(), 0, why));
    LookDown(view, {30, 40, 0}, 120);
    view.fieldOutOfDate = outOfDate;
    Keep(view.grabFramebuffer(), QStringLiteral("marks-%1").arg(outOfDate));
    const FieldColumn& column = *view.FieldShown();
    QCOMPARE(view.fieldMarkTexts[0], QStringLiteral("min %1").arg(FieldValueFigure(column, column.min)) + under);
    QCOMPARE(view.fieldMarkTexts[1], QStringLiteral("max %1").arg(FieldValueFigure(column, column.max)) + under);
    QFont font = view.font();
    font.setPixelSize(11);
    const int h = QFontMetrics(font).height();
    for (const QRectF& label : view.fieldMarkLabels) {
      QCOMPARE(int(std::lround(label.height())), outOfDate ? 2 * h : h);
      QVERIFY(QRectF(view.rect()).contains(label));
      // Off what the legend drew; the sky inside its box, beside its right-aligned
      // lines, is free to a figure.
      QVERIFY(!view.LegendInk().empty());
      for (const QRect& ink : view.LegendInk()) QVERIFY(!label.toRect().intersects(ink));
    }
  }

  // A view that keeps its sky and ground between frames draws what a view drawing them
  // anew draws, frame after frame and after each change of what lies under the scene.
  void aKeptBackdropDrawsWhatAFreshOneDraws() {
    ViewportWidget kept;
    ViewportWidget fresh;
    QString why;
    for (ViewportWidget* view : {&kept, &fresh}) {
      view->resize(320, 240);
      view->show();
      QVERIFY(QTest::qWaitForWindowExposed(view));
      QVERIFY(view->ShowField(OverlaySquare(), 0, why));
      LookDown(*view, {30, 40, 0}, 120);
    }
    kept.KeepStillBackdrop(true);
    const QList<QPair<QString, std::function<void(ViewportWidget&)>>> steps{
        {"still", [](ViewportWidget&) {}},
        {"nearer", [](ViewportWidget& v) { v.CameraNow().distance = 60; }},
        {"turned", [](ViewportWidget& v) { v.PutEyeOn({1, -1, 1}); }},
        {"no grid", [](ViewportWidget& v) { v.showGrid = false; }},
        {"grid again", [](ViewportWidget& v) { v.showGrid = true; }},
        {"larger", [](ViewportWidget& v) { v.resize(360, 260); }}};
    for (const auto& step : steps) {
      step.second(kept);
      step.second(fresh);
      const QImage wanted = fresh.grabFramebuffer();
      for (int frame = 0; frame < 2; ++frame)
        QVERIFY2(kept.grabFramebuffer() == wanted, qPrintable(step.first + " frame " + QString::number(frame)));
    }
    QVERIFY(kept.StillBackdropKept());
    QVERIFY(!fresh.StillBackdropKept());
    kept.KeepStillBackdrop(false);
    QVERIFY(!kept.StillBackdropKept());
    QVERIFY(kept.grabFramebuffer() == fresh.grabFramebuffer());
  }

  void deformationMovesTheDrawnField() {
    ViewportWidget view;
    view.resize(400, 400);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    view.showGrid = false;
    QString why;
    // A 0.1 mm move on a 100 mm diagonal: Auto gives 80, the right edge moves 8 mm.
    QVERIFY(view.ShowField(OverlaySquare(0.1), 0, why));
    QCOMPARE(view.scale, 80.0);
    LookDown(view, {30, 40, 0}, 120);
    const QImage deformed = view.grabFramebuffer();
    Keep(deformed, "field-deformed");
    const QColor beyond = OverlayPixel(deformed, view, {64, 40, 0});
    QVERIFY(view.SetDeformation(0, why));
    const QImage actual = view.grabFramebuffer();
    const QColor sky = OverlayPixel(actual, view, {64, 40, 0});
    QVERIFY2(beyond.red() > beyond.blue() + 60, qPrintable(beyond.name()));
    QVERIFY2(sky != beyond && sky.red() < 120, qPrintable(sky.name()));
  }

  void thePosePlayerMovesItsBody() {
    ViewportWidget view;
    view.resize(400, 300);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    view.showGrid = false;
    PosesRecord track;
    track.frames = 2;
    PoseBody body;
    body.name = "block";
    body.box[0] = body.box[1] = body.box[2] = 20;
    track.bodies << body;
    track.track = {-40, 0, 0, 1, 0, 0, 0, 40, 0, 0, 1, 0, 0, 0};
    track.read = true;
    QVERIFY(view.PlayPoses(track, QString(), why_));
    LookDown(view, {0, 0, 0}, 100);
    const QImage first = view.grabFramebuffer();
    view.ShowPoseFrame(1);
    const QImage second = view.grabFramebuffer();
    Keep(second, "poses");
    const QColor leftThen = OverlayPixel(first, view, {-40, 0, 10});
    const QColor rightThen = OverlayPixel(first, view, {40, 0, 10});
    const QColor leftNow = OverlayPixel(second, view, {-40, 0, 10});
    const QColor rightNow = OverlayPixel(second, view, {40, 0, 10});
    QCOMPARE(leftThen, rightNow);
    QCOMPARE(rightThen, leftNow);
    QVERIFY(leftThen != rightThen);
    QCOMPARE(view.PoseDrawnAt(0), (Vec3{40, 0, 0}));
  }

  void aToolpathIsDrawnInBlue() {
    ViewportWidget view;
    view.resize(400, 300);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    view.showGrid = false;
    std::vector<ViewportWidget::ToolpathPiece> pieces;
    pieces.push_back({{-50, 0, 0}, {0, 0, 0}, false, 0});
    pieces.push_back({{0, 0, 0}, {0, 30, 0}, true, 1});
    pieces.push_back({{0, 30, 0}, {50, 30, 0}, false, 2});
    view.SetToolpath(pieces, 5);
    view.SetToolpathTool(1, {0, 30, 0});
    LookDown(view, {0, 15, 0}, 100);
    const QImage image = view.grabFramebuffer();
    Keep(image, "toolpath");
    bool blue = false, dimmed = false;
    float x = 0, y = 0;
    QVERIFY(Pick::ToScreenPx({-25, 0, 0}, view.ViewProjectionNow(), 400, 300, x, y));
    for (int dy = -2; dy <= 2; ++dy) {
      const QColor c = image.pixelColor(int(x), int(y) + dy);
      if (c.blue() > 200 && c.red() < 60) blue = true;
    }
    QVERIFY(Pick::ToScreenPx({25, 30, 0}, view.ViewProjectionNow(), 400, 300, x, y));
    for (int dy = -2; dy <= 2; ++dy) {
      const QColor c = image.pixelColor(int(x), int(y) + dy);
      if (std::abs(c.red() - 19) < 12 && std::abs(c.green() - 49) < 12 && std::abs(c.blue() - 80) < 12) dimmed = true;
    }
    QVERIFY(blue);
    QVERIFY(dimmed);
  }

  // A result's colour map is read alone: the toolpath of a milling job steps aside while
  // a field is drawn, and comes back with the part once the field goes.
  void aToolpathStepsAsideForAField() {
    ViewportWidget view;
    view.resize(500, 400);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    view.showGrid = false;
    QString why;
    QVERIFY(view.ShowField(OverlaySquare(), 0, why));
    view.SetToolpath({{{57, 10, 5}, {57, 70, 5}, false, 0}}, 1);
    LookDown(view, {30, 40, 0}, 120);
    const QColor onField = OverlayPixel(view.grabFramebuffer(), view, {57, 40, 5});
    QVERIFY2(onField.red() > onField.blue() + 60, qPrintable(onField.name()));
    view.HideField();
    const QImage after = view.grabFramebuffer();
    bool blue = false;
    float x = 0, y = 0;
    QVERIFY(Pick::ToScreenPx({57, 40, 5}, view.ViewProjectionNow(), 500, 400, x, y));
    for (int dx = -2; dx <= 2; ++dx) {
      const QColor c = after.pixelColor(int(x) + dx, int(y));
      if (c.blue() > 200 && c.red() < 60) blue = true;
    }
    QVERIFY(blue);
  }

  // A part with a sketch, datums, a load and a field beside it, as a person sees them.
  void aPartWithItsOverlays() {
    ViewportWidget view;
    view.resize(640, 480);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    ViewportPart part;
    part.name = "block";
    part.mesh = BoxMesh({0, 0, -20}, {60, 80, 0});
    part.fromMesh = true;
    part.hasBox = true;
    part.boxMin = part.mesh.boxMin;
    part.boxMax = part.mesh.boxMax;
    std::vector<ViewportPart> parts;
    parts.push_back(part);
    view.TakeParts(std::move(parts));
    QString why;
    QVERIFY(view.ShowField(OverlaySquare(0.1), 0, why));
    view.SetDatums(QJsonArray{
        QJsonObject{{"kind", "axis"}, {"name", "A1"}, {"originMm", QJsonArray{30, 40, 0}}, {"direction", QJsonArray{0, 0, 1}}},
        QJsonObject{{"kind", "point"}, {"name", "P1"}, {"atMm", QJsonArray{60, 80, 0}}}});
    view.StartSketch(SketchPlane::XY);
    const int line = view.SketchNow().AddLine({-40, 0}, {-10, 0});
    view.SketchNow().AddCircle({-25, 40}, 10, false);
    view.SketchNow().AddConstraint({"d1", "Distance", {{line, SketchAt::Whole}}, true, 30, false});
    view.CameraNow().target = {10, 40, 0};
    view.CameraNow().distance = 150;
    const QImage image = view.grabFramebuffer();
    Keep(image, "overlays");
    // The sketch's line, picked by nothing, is white on the dark ground, never the blue
    // of what is selected; the axis datum's name is written.
    const QColor sketchLine = OverlayPixel(image, view, {-25, 0, 0});
    QVERIFY2(sketchLine.red() > 200 && sketchLine.green() > 200 && sketchLine.blue() > 200, qPrintable(sketchLine.name()));
    QCOMPARE(view.SketchMarks().size(), 1);
    QVERIFY(!view.LegendRect().isNull());
  }

  // A sketch on XY is looked at square on, its plane grid in the ground's plane: each of
  // its lines shows in its own ink on both sides of each axis, and what lies between
  // them looks the same above the X axis as below, whatever the ground's step is.
  void theSketchGridIsEvenAboutItsAxes_data() {
    QTest::addColumn<float>("distance");
    QTest::newRow("ground step equal to the sketch's") << 100.0f;
    QTest::newRow("ground step half the sketch's") << 150.0f;
    QTest::newRow("ground step twice the sketch's") << 40.0f;
    QTest::newRow("ground step a fifth of the sketch's") << 25.0f;
  }

  void theSketchGridIsEvenAboutItsAxes() {
    QFETCH(float, distance);
    ViewportWidget view;
    view.resize(480, 480);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    view.StartSketch(SketchPlane::XY);
    LookDown(view, {0, 0, 0}, distance);
    view.grabFramebuffer();
    const float g = view.GridStepMm();
    QVERIFY(g > 0);
    const QImage image = view.grabFramebuffer();
    Keep(image, QString("sketch-grid-%1").arg(distance));
    const QColor ink = QColor::fromRgbF(0.18f, 0.18f, 0.18f);
    QStringList uneven;
    for (int k = 1; k <= 4; ++k) {
      for (int side : {1, -1}) {
        const float at = float(side * k) * g;
        if (!OverlayInkNear(image, view, {0.3f * g, at, 0}, ink)) uneven << QString("no line at v %1").arg(at);
        if (!OverlayInkNear(image, view, {at, 0.3f * g, 0}, ink)) uneven << QString("no line at u %1").arg(at);
      }
      const QColor above = OverlayPixel(image, view, {0.3f * g, (float(k) + 0.3f) * g, 0});
      const QColor below = OverlayPixel(image, view, {0.3f * g, -(float(k) + 0.3f) * g, 0});
      if (std::abs(above.red() - below.red()) > 2 || std::abs(above.blue() - below.blue()) > 2)
        uneven << QString("between lines %1: %2 above, %3 below").arg(k).arg(above.name(), below.name());
    }
    QVERIFY2(uneven.isEmpty(), qPrintable(uneven.join(", ")));
  }

 private:
  QString why_;
};

KESK_GL_TEST(ViewportOverlayDrawTest)

#include "ViewportOverlayDrawTest.moc"
