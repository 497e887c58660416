#include "EngineTestSupport.h"
#include "KeskTest.h"

#include "drawings/DrawingSheetDxf.h"
#include "drawings/DrawingSheetWords.h"
#include "drawings/SheetScale.h"
#include "engine/Engine.h"
#include "records/DrawingSheetRecord.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLineF>
#include <QPainter>
#include <QProcess>
#include <QRectF>
#include <QTemporaryDir>
#include <QVector3D>
#include <QXmlStreamReader>
#include <QtTest>

#include <algorithm>
#include <cmath>

using namespace EngineTestSupport;

namespace {

// The plate 70 x 28 x 15 mm with a 20 mm hole through it at (35, 14), as a part spec.
QJsonObject SheetRunPlate() {
  const QJsonArray entities = EngineTestSupport::PlateWithHoleEntities(70, 28, {35, 14}, 10);
  return QJsonObject{
      {"name", "plate"},
      {"solid",
       QJsonObject{{"kind", "pad"}, {"heightMm", 15}, {"sketch", QJsonObject{{"entities", entities}}}}}};
}

bool SheetRunWrite(const QString& path, const QJsonObject& object) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(QJsonDocument(object).toJson()) > 0;
}

// cad sheet on the plate with the spec's views and projection: the record read as the
// window reads it, and the SVG it names.
// Runs cad sheet on the sheet spec in folder and reads the record it wrote.
bool SheetRunRecord(const QTemporaryDir& folder, const QString& spec, const QString& recordFile,
                    DrawingSheetRecord& record, QString& why) {
  QObject owner;
  Replies replies;
  Engine::RunJsonAsyncIn(&owner, folder.path(), {"cad", "sheet", spec}, replies.Catch(), 30000);
  if (!QTest::qWaitFor([&replies] { return !replies.got.isEmpty(); }, 30000)) {
    why = "cad sheet gave no answer";
    return false;
  }
  if (replies.got.first().exitCode != 0) {
    why = replies.got.first().sentence();
    return false;
  }
  QFile file(folder.filePath(recordFile));
  if (!file.open(QIODevice::ReadOnly)) {
    why = "no record was written";
    return false;
  }
  return ReadDrawingSheetRecord(QJsonDocument::fromJson(file.readAll()).object(), record, why);
}

// cad sheet on part, its files named after the part: the record and its SVG.
bool SheetRunSheet(const QTemporaryDir& folder, const QJsonObject& part, const QJsonArray& views, double scale,
                   const QString& projection, const QJsonArray& dimensions, DrawingSheetRecord& record,
                   QByteArray& svg, QString& why, const QJsonObject& title = {}, bool centreMarks = false) {
  const QString name = part.value("name").toString();
  QJsonObject spec{{"name", name},         {"of", name + ".json"},        {"sheet", "A3"},
                   {"scale", scale},       {"views", views},              {"projection", projection},
                   {"hiddenLines", false}, {"dimensions", dimensions}};
  if (centreMarks) spec.insert("centreMarks", true);
  if (!title.isEmpty()) spec.insert("title", title);
  if (!SheetRunWrite(folder.filePath(name + ".json"), part) || !SheetRunWrite(folder.filePath(name + ".sheet.json"), spec)) {
    why = "the part and its sheet spec could not be written";
    return false;
  }
  if (!SheetRunRecord(folder, name + ".sheet.json", name + ".caddrawsheet.json", record, why)) return false;
  QFile drawn(folder.filePath(record.svgPath));
  if (!drawn.open(QIODevice::ReadOnly)) {
    why = "the record's SVG is not there";
    return false;
  }
  svg = drawn.readAll();
  return true;
}

bool SheetRunDraw(const QTemporaryDir& folder, const QJsonArray& views, const QString& projection,
                  DrawingSheetRecord& record, QByteArray& svg, QString& why,
                  const QJsonObject& part = SheetRunPlate(), const QJsonArray& dimensions = {}) {
  return SheetRunSheet(folder, part, views, 1, projection, dimensions, record, svg, why);
}

// What the SVG holds that a reader of the sheet reads: each dimension group's figure by
// its id, the views' names with the page height they stand at, and the projection
// symbol's method with the centres of its cone's outline and of its circles across.
struct SheetRunSvg {
  QMap<QString, QString> figures;
  QStringList labels;
  QMap<QString, double> labelY;
  QString symbol;
  double coneX = 0, circlesX = 0;
};

SheetRunSvg SheetRunRead(const QByteArray& svg) {
  SheetRunSvg read;
  QXmlStreamReader xml(svg);
  QString group;
  while (!xml.atEnd()) {
    xml.readNext();
    if (!xml.isStartElement()) continue;
    const QXmlStreamAttributes a = xml.attributes();
    if (xml.name() == QLatin1String("g") && a.hasAttribute("id")) group = a.value("id").toString();
    if (group == "projection-symbol" && xml.name() == QLatin1String("g") && a.hasAttribute("id"))
      read.symbol = a.value("class").toString();
    if (group == "projection-symbol" && xml.name() == QLatin1String("path") && read.coneX == 0) {
      const QStringList words = a.value("d").toString().split(' ', Qt::SkipEmptyParts);
      read.coneX = (words.value(0).mid(1).toDouble() + words.value(2).mid(1).toDouble()) / 2;
    }
    if (group == "projection-symbol" && xml.name() == QLatin1String("circle"))
      read.circlesX = a.value("cx").toDouble();
    if (xml.name() != QLatin1String("text")) continue;
    const double y = a.value("y").toDouble();
    const QString text = xml.readElementText();
    if (group.startsWith("dim")) read.figures.insert(group, text);
    if (group == "view-labels") {
      read.labels << text;
      read.labelY.insert(text, y);
    }
  }
  return read;
}

// A plate 10 mm thick with a 40 mm hole in its middle: the one of a designer's day is
// 160.3 x 80.16 mm, too large for A3 at 1:1 with its four views.
QJsonObject SheetRunLargePlate(double width, double depth) {
  const QJsonArray entities = EngineTestSupport::PlateWithHoleEntities(width, depth, {width / 2, depth / 2}, 20);
  return QJsonObject{
      {"name", "Part2"},
      {"solid",
       QJsonObject{{"kind", "pad"}, {"heightMm", 10}, {"sketch", QJsonObject{{"entities", entities}}}}}};
}

// The large plate above with two steps of stepMm in its front edge, at a third of its
// width each: its lengths along the front are three, at three depths.
QJsonObject SheetRunSteppedPlate(double width, double depth, double stepMm) {
  const QList<QPointF> corners{{0, 0},
                               {width / 3, 0},
                               {width / 3, stepMm},
                               {2 * width / 3, stepMm},
                               {2 * width / 3, 2 * stepMm},
                               {width, 2 * stepMm},
                               {width, depth},
                               {0, depth}};
  QJsonArray entities;
  for (int i = 0; i < 8; ++i)
    entities.append(QJsonObject{{"id", i + 1},
                                {"kind", "line"},
                                {"fromMm", QJsonArray{corners[i].x(), corners[i].y()}},
                                {"toMm", QJsonArray{corners[(i + 1) % 8].x(), corners[(i + 1) % 8].y()}}});
  entities.append(QJsonObject{
      {"id", 9}, {"kind", "circle"}, {"centreMm", QJsonArray{width / 2, depth / 2}}, {"radiusMm", 20}});
  return QJsonObject{
      {"name", "Part2"},
      {"solid", QJsonObject{{"kind", "pad"}, {"heightMm", 10}, {"sketch", QJsonObject{{"entities", entities}}}}}};
}

// A plate 20 mm thick with round holes through it, each at x, y with its radius (z).
QJsonObject SheetRunHoledPlate(double width, double depth, const QList<QVector3D>& holes) {
  QJsonArray entities = RectangleEntities(width, depth);
  for (const QVector3D& hole : holes)
    entities.append(QJsonObject{{"id", int(entities.size()) + 1},
                                {"kind", "circle"},
                                {"centreMm", QJsonArray{hole.x(), hole.y()}},
                                {"radiusMm", hole.z()}});
  return QJsonObject{
      {"name", "holed"},
      {"solid", QJsonObject{{"kind", "pad"}, {"heightMm", 20}, {"sketch", QJsonObject{{"entities", entities}}}}}};
}

// The box a figure of the sheet takes on the page, as wide as its letters at 3.5 mm.
QRectF SheetRunFigureBox(const DrawingSheetDimension& d, const QString& figure, const QByteArray& svg) {
  const double width = double(figure.size()) * 3.5 * 0.6;
  // The anchor of the figure as the SVG sets it.
  const int at = int(svg.indexOf(QStringLiteral(R"(id="%1")").arg(d.svgId).toUtf8()));
  const int anchorAt = int(svg.indexOf("text-anchor=\"", at)) + 13;
  const QByteArray anchor = svg.mid(anchorAt, svg.indexOf('"', anchorAt) - anchorAt);
  const double left = anchor == "start" ? d.atMm[0] : anchor == "end" ? d.atMm[0] - width : d.atMm[0] - width / 2;
  return QRectF(QPointF(left, d.atMm[1] - 3.5), QPointF(left + width, d.atMm[1] + 1.05));
}

// Every point the SVG draws in its views, dimensions and view names (path and polyline
// points, text baselines), and the frame and the title block as the SVG itself sets them.
struct SheetRunPage {
  QList<QPointF> points;
  QRectF frame, titleBlock;
};

SheetRunPage SheetRunPageOf(const QByteArray& svg) {
  SheetRunPage page;
  QXmlStreamReader xml(svg);
  QStringList groups;
  const auto drawn = [&groups] {
    for (const QString& id : groups)
      if (id.startsWith("view-") || id.startsWith("dim")) return true;
    return false;
  };
  while (!xml.atEnd()) {
    xml.readNext();
    if (xml.isEndElement() && xml.name() == QLatin1String("g")) groups.removeLast();
    if (!xml.isStartElement()) continue;
    const QXmlStreamAttributes a = xml.attributes();
    if (xml.name() == QLatin1String("g")) groups << a.value("id").toString();
    const QRectF rect(a.value("x").toDouble(), a.value("y").toDouble(), a.value("width").toDouble(),
                      a.value("height").toDouble());
    if (xml.name() == QLatin1String("rect") && a.value("id") == QLatin1String("frame")) page.frame = rect;
    if (xml.name() == QLatin1String("rect") && groups.value(groups.size() - 1) == "title-block" &&
        page.titleBlock.isNull())
      page.titleBlock = rect;
    if (!drawn()) continue;
    if (xml.name() == QLatin1String("path")) {
      // Moves and lines give their point; an arc its radii, its flags and then its end.
      const QStringList words = a.value("d").toString().split(' ', Qt::SkipEmptyParts);
      for (qsizetype i = 0; i + 1 < words.size();) {
        const qsizetype end = words[i].startsWith('A') ? i + 5 : i;
        if (end + 1 >= words.size()) break;
        page.points << QPointF(end == i ? words[i].mid(1).toDouble() : words[end].toDouble(), words[end + 1].toDouble());
        i = end + 2;
      }
    }
    if (xml.name() == QLatin1String("polyline"))
      for (const QString& pair : a.value("points").toString().split(' ', Qt::SkipEmptyParts))
        page.points << QPointF(pair.section(',', 0, 0).toDouble(), pair.section(',', 1, 1).toDouble());
    if (xml.name() == QLatin1String("text")) page.points << QPointF(a.value("x").toDouble(), a.value("y").toDouble());
  }
  return page;
}

// The block 40 x 20 x 10 mm with a hole of the diameter given through it at (x, y).
QJsonObject SheetRunBlock(double x = 20, double y = 10, double diameter = 8) {
  return QJsonObject{{"name", "block"},
                     {"solid", QJsonObject{{"kind", "pad"},
                                           {"heightMm", 10},
                                           {"sketch", QJsonObject{{"entities", EngineTestSupport::PlateWithHoleEntities(
                                                                                   40, 20, {x, y}, diameter / 2)}}}}}};
}

// cad sheet on part at a scale: the record and its SVG.
bool SheetRunAtScale(const QTemporaryDir& folder, const QJsonObject& part, double scale, const QString& projection,
                     const QJsonArray& dimensions, DrawingSheetRecord& record, QByteArray& svg, QString& why) {
  return SheetRunSheet(folder, part, QJsonArray{"front", "top", "right"}, scale, projection, dimensions, record, svg,
                       why);
}

// A DXF as a CAD program reads it: the header's unit, the entities of model space and
// those of each block, each with its group codes in order.
struct SheetDxfEntity {
  QString type;
  QMultiMap<int, QString> codes;
  QString Text(int code) const { return codes.value(code); }
  double Num(int code) const { return codes.value(code).toDouble(); }
  double Length() const { return std::hypot(Num(11) - Num(10), Num(21) - Num(20)); }
};
struct SheetDxf {
  QString insUnits;
  QList<SheetDxfEntity> model;
  QMap<QString, QList<SheetDxfEntity>> blocks;
};
SheetDxf SheetDxfRead(const QByteArray& bytes) {
  SheetDxf dxf;
  const QStringList lines = QString::fromUtf8(bytes).split(u'\n');
  QString section, variable, block;
  QList<SheetDxfEntity>* into = nullptr;
  for (qsizetype i = 0; i + 1 < lines.size(); i += 2) {
    const int code = lines[i].trimmed().toInt();
    const QString value = lines[i + 1];
    if (code == 0) {
      into = nullptr;
      if (value == "SECTION" || value == "ENDSEC" || value == "EOF" || value == "ENDBLK" || value == "TABLE" ||
          value == "ENDTAB")
        continue;
      if (section == "ENTITIES") into = &dxf.model;
      if (section == "BLOCKS" && value != "BLOCK") into = &dxf.blocks[block];
      if (section == "BLOCKS" && value == "BLOCK") block = QString();
      if (into) into->append(SheetDxfEntity{value, {}});
      continue;
    }
    if (code == 2 && i >= 2 && lines[i - 1] == "SECTION") section = value;
    if (section == "BLOCKS" && code == 2 && !into) block = value;
    if (code == 9) variable = value;
    if (section == "HEADER" && code == 70 && variable == "$INSUNITS") dxf.insUnits = value;
    if (into) into->last().codes.insert(code, value);
  }
  return dxf;
}

// The title block's cells as a reader reads them: each cell's small label and the text
// under it, in the order the block draws them.
QStringList SheetRunTitleCells(const QByteArray& svg) {
  QStringList cells;
  QXmlStreamReader xml(svg);
  QString group;
  QString label;
  while (!xml.atEnd()) {
    xml.readNext();
    if (!xml.isStartElement()) continue;
    if (xml.name() == QLatin1String("g") && xml.attributes().hasAttribute("id"))
      group = xml.attributes().value("id").toString();
    if (group != "title-block" || xml.name() != QLatin1String("text")) continue;
    const bool small = xml.attributes().value("font-size").toDouble() < 2;
    const QString text = xml.readElementText();
    if (small) label = text;
    else cells << QStringLiteral("%1: %2").arg(label, text);
  }
  return cells;
}

}  // namespace

// cad sheet draws what its record says a sheet holds: each size of the part once, on the
// first view square to it that shows it, the width below the view and the height on its
// right, measured on the kernel's box and on the view's lines; a later view that shows
// the same size, or a pictorial view, left without it with the reason; each view's name
// under it; and the projection method's symbol.
class StandinDrawSheetTest : public QObject {
  Q_OBJECT

 private slots:
  void SheetCarriesItsViewsSizesNamesAndSymbol_data() {
    QTest::addColumn<QJsonArray>("views");
    QTest::addColumn<QString>("projection");
    QTest::addColumn<QStringList>("dimensions");  // view, of, kernel's and the view's figures
    QTest::addColumn<QStringList>("labels");
    QTest::addColumn<QStringList>("absent");  // overall sizes left out: view, size and why
    const QString pictorial = "the iso view is pictorial and shows no length true to size, so the part's overall "
                              "sizes are dimensioned in the views square to it";
    const QString once = "the %1 view's overall %2 is the size of the part dimensioned on the %3 view already";
    QTest::newRow("first angle, three views")
        << QJsonArray{"front", "top", "right"} << "first-angle"
        << QStringList{"front overall width 70 70", "front overall height 15 15", "top overall height 28 28",
                       "top hole centre from left edge 35 35", "top hole centre from bottom edge 14 14",
                       "top hole diameter 20 20"}
        << QStringList{"Front view", "Top view", "Right view"}
        << QStringList{"top overall width: " + once.arg("top", "width", "front"),
                       "right overall width: " + once.arg("right", "width", "top"),
                       "right overall height: " + once.arg("right", "height", "front")};
    QTest::newRow("top first, then front")
        << QJsonArray{"top", "front"} << "first-angle"
        << QStringList{"top overall width 70 70", "top overall height 28 28", "front overall height 15 15",
                       "top hole centre from left edge 35 35", "top hole centre from bottom edge 14 14",
                       "top hole diameter 20 20"}
        << QStringList{"Top view", "Front view"} << QStringList{"front overall width: " + once.arg("front", "width", "top")};
    QTest::newRow("third angle, front and iso")
        << QJsonArray{"front", "iso"} << "third-angle"
        << QStringList{"front overall width 70 70", "front overall height 15 15"}
        << QStringList{"Front view", "Isometric view"}
        << QStringList{"iso overall width: " + pictorial, "iso overall height: " + pictorial};
  }
  // A link 60 by 20 mm, its left end rounded about the hole there: the hole is located
  // by the kernel's figures, from the end the rounding reaches and from the straight
  // side, not by where the drawn runs of the rounded end stop.
  void AHoleInARoundedEndIsLocatedFromItsEnd() {
    const QJsonArray entities{
        QJsonObject{{"id", 1}, {"kind", "line"}, {"fromMm", QJsonArray{0, 0}}, {"toMm", QJsonArray{60, 0}}},
        QJsonObject{{"id", 2}, {"kind", "line"}, {"fromMm", QJsonArray{60, 0}}, {"toMm", QJsonArray{60, 20}}},
        QJsonObject{{"id", 3}, {"kind", "line"}, {"fromMm", QJsonArray{60, 20}}, {"toMm", QJsonArray{0, 20}}},
        QJsonObject{{"id", 4}, {"kind", "arc"}, {"centreMm", QJsonArray{0, 10}}, {"radiusMm", 10},
                    {"fromDeg", 90}, {"toDeg", 270}},
        QJsonObject{{"id", 5}, {"kind", "circle"}, {"centreMm", QJsonArray{0, 10}}, {"radiusMm", 4}}};
    const QJsonObject link{
        {"name", "link"},
        {"solid", QJsonObject{{"kind", "pad"}, {"heightMm", 8}, {"sketch", QJsonObject{{"entities", entities}}}}}};
    QTemporaryDir folder;
    DrawingSheetRecord record;
    QByteArray svg;
    QString why;
    QVERIFY2(SheetRunDraw(folder, QJsonArray{"top"}, "first-angle", record, svg, why, link), qPrintable(why));
    QStringList located;
    for (const DrawingSheetDimension& d : record.dimensions) {
      if (!d.of.startsWith("hole centre from")) continue;
      located << QStringLiteral("%1 %2").arg(d.of).arg(d.valueMm);
      QVERIFY2(std::fabs(d.techDrawMm - d.valueMm) < 0.02, qPrintable(QString::number(d.techDrawMm)));
    }
    QCOMPARE(located, (QStringList{"hole centre from left edge 10", "hole centre from bottom edge 10"}));
  }

  // Every hole is located from the same two edges, the view's left and bottom ones, where
  // it lies past the middle as where it lies short of it: two datums never mix.
  void HolesAreLocatedFromTheSameEdges_data() {
    QTest::addColumn<QPointF>("hole");
    QTest::addColumn<QStringList>("located");
    QTest::newRow("short of the middle")
        << QPointF(12, 6) << QStringList{"hole centre from left edge 12", "hole centre from bottom edge 6"};
    QTest::newRow("past the middle both ways")
        << QPointF(30, 14) << QStringList{"hole centre from left edge 30", "hole centre from bottom edge 14"};
    QTest::newRow("a little past the middle up the view")
        << QPointF(19.97, 10.27) << QStringList{"hole centre from left edge 19.97", "hole centre from bottom edge 10.27"};
  }
  void HolesAreLocatedFromTheSameEdges() {
    QFETCH(QPointF, hole);
    QFETCH(QStringList, located);
    const QJsonObject plate{
        {"name", "plate"},
        {"solid", QJsonObject{{"kind", "pad"},
                              {"heightMm", 10},
                              {"sketch", QJsonObject{{"entities", EngineTestSupport::PlateWithHoleEntities(40, 20, hole, 4)}}}}}};
    QTemporaryDir folder;
    DrawingSheetRecord record;
    QByteArray svg;
    QString why;
    QVERIFY2(SheetRunDraw(folder, QJsonArray{"top"}, "first-angle", record, svg, why, plate), qPrintable(why));
    QStringList said;
    for (const DrawingSheetDimension& d : record.dimensions)
      if (d.of.startsWith("hole centre from"))
        said << QStringLiteral("%1 %2").arg(d.of).arg(std::round(d.valueMm * 100) / 100);
    QCOMPARE(said, located);
  }

  // A part the top view sees round is sized there by one diameter, with its sign, in
  // place of a width and a height that both print the same figure; a hole on its axis
  // gets its diameter and no location; a square plate with a round hole keeps its sizes.
  void ARoundPartReadsItsDiameterOnce_data() {
    QTest::addColumn<QJsonArray>("entities");
    QTest::addColumn<QStringList>("top");  // the top view's figures: what each measures and its text
    const QJsonObject rim{{"id", 1}, {"kind", "circle"}, {"centreMm", QJsonArray{0, 0}}, {"radiusMm", 20}};
    const QJsonObject bore{{"id", 2}, {"kind", "circle"}, {"centreMm", QJsonArray{0, 0}}, {"radiusMm", 10}};
    QTest::newRow("a puck 40 mm across")
        << QJsonArray{rim} << QStringList{QString::fromUtf8("overall diameter \u230040")};
    QTest::newRow("a ring with a 20 mm bore")
        << QJsonArray{rim, bore}
        << QStringList{QString::fromUtf8("hole diameter \u230020"), QString::fromUtf8("overall diameter \u230040")};
    QTest::newRow("a plate with a 40 mm hole")
        << EngineTestSupport::PlateWithHoleEntities(100, 80, {50, 40}, 20)
        << QStringList{"overall height 80", "hole centre from left edge 50",
                       "hole centre from bottom edge 40", QString::fromUtf8("hole diameter \u230040")};
  }
  void ARoundPartReadsItsDiameterOnce() {
    QFETCH(QJsonArray, entities);
    QFETCH(QStringList, top);
    const QJsonObject part{
        {"name", "round"},
        {"solid", QJsonObject{{"kind", "pad"}, {"heightMm", 20}, {"sketch", QJsonObject{{"entities", entities}}}}}};
    QTemporaryDir folder;
    DrawingSheetRecord record;
    QByteArray svg;
    QString why;
    QVERIFY2(SheetRunDraw(folder, QJsonArray{"front", "top", "right"}, "first-angle", record, svg, why, part),
             qPrintable(why));
    const SheetRunSvg read = SheetRunRead(svg);
    QStringList shown;
    for (const DrawingSheetDimension& d : record.dimensions)
      if (d.view == "top") shown << QStringLiteral("%1 %2").arg(d.of, read.figures.value(d.svgId));
    QCOMPARE(shown, top);
    // What is left out is only a size given on another view.
    for (const DrawingSheetAbsent& a : record.absent)
      QVERIFY2(a.of.startsWith("overall ") && a.why.endsWith(" view already"), qPrintable(a.why));
  }

  // A circle the spec sizes is sized once on its view, and the first leader that sizes a
  // circle there takes no row between the views: a disc 60 mm across whose three views fit
  // A3 at 2:1 keeps 2:1 with its rim's size asked, with that figure in place of the
  // outline's own; an edge seen on a circle sized already is said absent rather than
  // printed again; a second circle's leader, led out further, takes a row.
  void AnAskedCircleIsSizedOnceAndTakesNoRow_data() {
    QTest::addColumn<QJsonArray>("entities");
    QTest::addColumn<QJsonArray>("asked");
    QTest::addColumn<QStringList>("top");     // the top view's figures: what each measures and its text
    QTest::addColumn<QStringList>("absent");  // the top view's dimensions said absent, by what they measure
    QTest::addColumn<double>("scale");
    const QJsonObject rim{{"id", 1}, {"kind", "circle"}, {"centreMm", QJsonArray{0, 0}}, {"radiusMm", 30}};
    const QJsonObject bore{{"id", 2}, {"kind", "circle"}, {"centreMm", QJsonArray{0, 0}}, {"radiusMm", 10}};
    const auto onTop = [](const char* edge, const char* as) {
      return QJsonObject{{"view", "top"}, {"of", edge}, {"as", as}};
    };
    const QString across = QString::fromUtf8("\u2300");
    // The disc's rims are Edge2 (below) and Edge3 (above), the ring's bore rims Edge4 and
    // Edge5, the plate's hole rims Edge12 and Edge14.
    QTest::newRow("the disc, nothing asked")
        << QJsonArray{rim} << QJsonArray() << QStringList{"overall diameter " + across + "60"} << QStringList() << 2.0;
    QTest::newRow("the disc's rim diameter asked")
        << QJsonArray{rim} << QJsonArray{onTop("Edge3", "diameter")} << QStringList{"Edge3 " + across + "60"}
        << QStringList{"overall diameter"} << 2.0;
    QTest::newRow("the disc's rim radius asked")
        << QJsonArray{rim} << QJsonArray{onTop("Edge3", "radius")} << QStringList{"Edge3 R30"}
        << QStringList{"overall diameter"} << 2.0;
    QTest::newRow("both rims of the disc asked")
        << QJsonArray{rim} << QJsonArray{onTop("Edge3", "diameter"), onTop("Edge2", "diameter")}
        << QStringList{"Edge3 " + across + "60"} << QStringList{"Edge2", "overall diameter"} << 1.0;
    QTest::newRow("a ring's rim and bore asked")
        << QJsonArray{rim, bore} << QJsonArray{onTop("Edge3", "diameter"), onTop("Edge5", "diameter")}
        << QStringList{"Edge3 " + across + "60", "Edge5 " + across + "20"} << QStringList{"overall diameter"} << 1.0;
    QTest::newRow("both rims of a plate's hole asked")
        << EngineTestSupport::PlateWithHoleEntities(70, 28, {35, 14}, 10)
        << QJsonArray{onTop("Edge14", "diameter"), onTop("Edge12", "diameter")}
        << QStringList{"Edge14 " + across + "20", "overall height 28", "hole centre from left edge 35",
                       "hole centre from bottom edge 14"}
        << QStringList{"Edge12", "overall width"} << 2.0;
  }
  void AnAskedCircleIsSizedOnceAndTakesNoRow() {
    QFETCH(QJsonArray, entities);
    QFETCH(QJsonArray, asked);
    QFETCH(QStringList, top);
    QFETCH(QStringList, absent);
    QFETCH(double, scale);
    const QJsonObject part{
        {"name", "round"},
        {"solid", QJsonObject{{"kind", "pad"}, {"heightMm", 20}, {"sketch", QJsonObject{{"entities", entities}}}}}};
    QTemporaryDir folder;
    QVERIFY(SheetRunWrite(folder.filePath("round.json"), part));
    const QJsonObject spec{{"name", "round"},        {"of", "round.json"},
                           {"sheet", "A3"},          {"scale", "fit"},
                           {"hiddenLines", false},   {"views", QJsonArray{"front", "top", "right"}},
                           {"dimensions", asked}};
    QVERIFY(SheetRunWrite(folder.filePath("round.sheet.json"), spec));
    DrawingSheetRecord record;
    QString why;
    QVERIFY2(SheetRunRecord(folder, "round.sheet.json", "round.caddrawsheet.json", record, why), qPrintable(why));
    QFile drawn(folder.filePath(record.svgPath));
    QVERIFY(drawn.open(QIODevice::ReadOnly));
    const SheetRunSvg read = SheetRunRead(drawn.readAll());
    QStringList shown;
    for (const DrawingSheetDimension& d : record.dimensions)
      if (d.view == "top") shown << QStringLiteral("%1 %2").arg(d.of, read.figures.value(d.svgId));
    QCOMPARE(shown, top);
    QStringList said;
    for (const DrawingSheetAbsent& a : record.absent)
      if (a.view == "top") said << a.of;
    QCOMPARE(said, absent);
    QCOMPARE(record.scale, scale);
    QCOMPARE(SheetScaleText(record), QStringLiteral("%1, the largest standard scale that fits the sheet")
                                         .arg(scale == 2.0 ? "2:1" : "1:1"));
  }

  // A length shows once on a view and every figure reads alone: the edges a person asks
  // on the front of a 100 x 60 x 30 box give its 100 and its 30 there, which the overall
  // sizes then do not print again on any view, nor the edges behind them; and no figure
  // stands on another's, even the heights of two views facing each other across the gap.
  void AFigureShowsOnceAndAlone_data() {
    QTest::addColumn<QJsonArray>("asked");
    QTest::addColumn<QStringList>("front");  // the figures of the front view, sorted
    QTest::addColumn<int>("absent");
    QJsonArray every;
    for (int edge = 1; edge <= 12; ++edge)
      every.append(QJsonObject{{"view", "front"}, {"of", QStringLiteral("Edge%1").arg(edge)}, {"as", "length"}});
    // The top view's width and the right view's sizes are the front's again.
    QTest::newRow("no dimension asked") << QJsonArray() << QStringList{"100", "30"} << 3;
    // The top edge and the left one: the left height faces the right view's across the gap.
    QTest::newRow("the top and the left edge asked on the front")
        << QJsonArray{QJsonObject{{"view", "front"}, {"of", "Edge4"}, {"as", "length"}},
                      QJsonObject{{"view", "front"}, {"of", "Edge1"}, {"as", "length"}}}
        << QStringList{"100", "30"} << 5;
    // Four edges run along the line of sight, four lie behind the ones seen and the
    // overall width and height are the two asked.
    QTest::newRow("every edge asked on the front") << every << QStringList{"100", "100", "30", "30"} << 13;
  }
  void AFigureShowsOnceAndAlone() {
    QFETCH(QJsonArray, asked);
    QFETCH(QStringList, front);
    QFETCH(int, absent);
    const QJsonObject box{
        {"name", "box"},
        {"solid", QJsonObject{{"kind", "pad"},
                              {"heightMm", 30},
                              {"sketch", QJsonObject{{"entities", RectangleEntities(100, 60)}}}}}};
    QTemporaryDir folder;
    DrawingSheetRecord record;
    QByteArray svg;
    QString why;
    QVERIFY2(SheetRunDraw(folder, QJsonArray{"front", "top", "right"}, "first-angle", record, svg, why, box, asked),
             qPrintable(why));
    const SheetRunSvg read = SheetRunRead(svg);
    QMap<QString, QStringList> shown;
    QList<std::pair<QString, QRectF>> figures;
    for (const DrawingSheetDimension& d : record.dimensions) {
      const QString figure = read.figures.value(d.svgId);
      shown[d.view] << figure;
      // Letters run a little wider than the box counted for them.
      figures.append({QStringLiteral("%1 %2 (%3)").arg(d.view, figure, d.of),
                      SheetRunFigureBox(d, figure, svg).adjusted(-0.5, -0.5, 0.5, 0.5)});
    }
    for (qsizetype i = 0; i < figures.size(); ++i) {
      for (qsizetype j = i + 1; j < figures.size(); ++j)
        QVERIFY2(!figures[i].second.intersects(figures[j].second),
                 qPrintable(figures[i].first + " stands on " + figures[j].first));
      for (const DrawingSheetView& view : record.views) {
        const QRectF drawn(view.atMm[0] - view.widthMm / 2, view.atMm[1] - view.heightMm / 2, view.widthMm,
                           view.heightMm);
        QVERIFY2(!figures[i].second.intersects(drawn), qPrintable(figures[i].first + " stands on the " + view.name));
      }
    }
    for (QStringList& figuresOfView : shown) figuresOfView.sort();
    QCOMPARE(shown.value("front"), front);
    // Each size once on the sheet: the depth on the top view, nothing again on the right.
    QCOMPARE(shown.value("top"), (QStringList{"60"}));
    QCOMPARE(shown.value("right"), QStringList());
    QCOMPARE(record.absent.size(), absent);
  }

  // The section A-A and the detail B stand where the spec places them: the section is the
  // kernel's cut seen square on, hatched on the cut walls only, with its cutting plane
  // marked A on the view that sees it edge on; the detail is the circle of its view drawn
  // larger, with its circle and letter on that view. The template offers both.
  void ASectionAndADetailAreDrawnWhereTheSpecPlacesThem() {
    const QJsonArray entities{
        QJsonObject{{"id", 1}, {"kind", "circle"}, {"centreMm", QJsonArray{0, 0}}, {"radiusMm", 20}},
        QJsonObject{{"id", 2}, {"kind", "circle"}, {"centreMm", QJsonArray{0, 0}}, {"radiusMm", 10}}};
    QTemporaryDir folder;
    QVERIFY(SheetRunWrite(folder.filePath("ring.json"),
                          QJsonObject{{"name", "ring"},
                                      {"solid", QJsonObject{{"kind", "pad"},
                                                            {"heightMm", 20},
                                                            {"sketch", QJsonObject{{"entities", entities}}}}}}));
    QVERIFY(SheetRunWrite(
        folder.filePath("ring.sheet.json"),
        QJsonObject{{"name", "ring"},
                    {"of", "ring.json"},
                    {"sheet", "A3"},
                    {"scale", 1},
                    {"views", QJsonArray{"front", "top", "right"}},
                    {"projection", "first-angle"},
                    {"section", QJsonObject{{"atMm", QJsonArray{0, 0, 10}},
                                            {"normal", QJsonArray{0, 1, 0}},
                                            {"pageAtMm", QJsonArray{340, 70}}}},
                    {"detail", QJsonObject{{"view", "top"},
                                           {"centreMm", QJsonArray{10, 0}},
                                           {"radiusMm", 6},
                                           {"magnification", 2},
                                           {"pageAtMm", QJsonArray{340, 180}}}}}));
    DrawingSheetRecord record;
    QString why;
    QVERIFY2(SheetRunRecord(folder, "ring.sheet.json", "ring.caddrawsheet.json", record, why), qPrintable(why));
    QCOMPARE(record.mismatches, QStringList());
    QStringList views;
    for (const DrawingSheetView& view : record.views)
      views << QStringLiteral("%1 at %2, %3: %4 x %5")
                   .arg(view.name)
                   .arg(view.atMm[0])
                   .arg(view.atMm[1])
                   .arg(view.widthMm)
                   .arg(view.heightMm);
    QCOMPARE(views.mid(3), (QStringList{"section A-A at 340, 70: 40 x 20", "detail B at 340, 180: 24 x 24"}));
    QVERIFY(record.askedFor.contains("the section A-A, its cut face hatched and its cutting plane marked on the top "
                                     "view"));

    QFile drawn(folder.filePath(record.svgPath));
    QVERIFY(drawn.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(drawn.readAll());
    QStringList groups, texts;
    int hatches = 0, detailLines = 0, planeLines = 0;
    while (!xml.atEnd()) {
      xml.readNext();
      if (xml.isEndElement() && xml.name() == QLatin1String("g")) groups.removeLast();
      if (!xml.isStartElement()) continue;
      const QXmlStreamAttributes a = xml.attributes();
      if (xml.name() == QLatin1String("g")) groups << (a.hasAttribute("id") ? a.value("id") : a.value("class")).toString();
      if (xml.name() == QLatin1String("text") && (groups.contains("view-section-A") || groups.contains("view-detail-B") ||
                                                  groups.contains("section-plane-A") || groups.contains("detail-circle-B")))
        texts << xml.readElementText();
      if (xml.name() != QLatin1String("path")) continue;
      const QStringList words = a.value("d").toString().remove('M').remove('L').split(' ', Qt::SkipEmptyParts);
      if (groups.contains("view-section-A") && groups.contains("hatch")) {
        ++hatches;
        // The walls of the cut run 10 to 20 mm either side of the axis, page x 340: the
        // bore between them is left clear.
        for (qsizetype i = 0; i + 1 < words.size(); i += 2) {
          const double x = std::fabs(words[i].toDouble() - 340);
          QVERIFY2(x > 10 - 0.01 && x < 20 + 0.01, qPrintable(a.value("d").toString()));
        }
      }
      if (groups.contains("view-detail-B")) {
        ++detailLines;
        for (qsizetype i = 0; i + 1 < words.size(); i += 2)
          QVERIFY(std::hypot(words[i].toDouble() - 340, words[i + 1].toDouble() - 180) < 12 + 0.01);
      }
      if (groups.contains("section-plane-A")) ++planeLines;
    }
    QVERIFY2(hatches > 8, qPrintable(QString::number(hatches)));
    QVERIFY(detailLines > 0);
    QVERIFY(planeLines > 0);
    QCOMPARE(texts, (QStringList{"Section A-A", "A", "A", "Detail B (2:1)", "B"}));

    // The dialog is offered both: the template names neither as not drawn.
    QObject owner;
    Replies asked;
    Engine::RunJsonAsyncIn(&owner, folder.path(), {"cad", "sheet", "--template"}, asked.Catch(), 30000);
    QTRY_VERIFY_WITH_TIMEOUT(!asked.got.isEmpty(), 30000);
    const QJsonObject notDrawn = asked.got.first().json.object().value("notDrawn").toObject();
    QVERIFY(!notDrawn.isEmpty());
    QVERIFY(!notDrawn.contains("section"));
    QVERIFY(!notDrawn.contains("detail"));
  }

  // The section and the detail at the places the Drawing Sheet dialog offers stand there,
  // inside the frame and off the title block, and the standard views are set out clear of
  // both, at whatever scale the sheet fits; a scale at which a cut runs off the sheet is
  // no scale the sheet holds.
  void TheViewsStandClearOfTheSectionAndTheDetail_data() {
    QTest::addColumn<QJsonValue>("scale");
    QTest::addColumn<QJsonArray>("views");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("refused");
    const QJsonArray three{"front", "top", "right"};
    QTest::newRow("four views, fit") << QJsonValue("fit") << QJsonArray{"front", "top", "right", "iso"} << "1:2"
                                     << QString();
    QTest::newRow("three views, fit") << QJsonValue("fit") << three << "1:1" << QString();
    QTest::newRow("three views, 1:1") << QJsonValue(1) << three << "1:1" << QString();
    // At 2:1 the section, 160 mm wide about x 70 mm, would begin 10 mm off the page.
    QTest::newRow("three views, 2:1 is refused")
        << QJsonValue(2) << three << QString()
        << "cad sheet: at 2:1 the section or the detail, where the spec places it, runs past the frame of the A3 "
           "sheet or over its title block, so nothing was drawn; 1:1 is the largest standard scale at which they fit";
  }
  void TheViewsStandClearOfTheSectionAndTheDetail() {
    QFETCH(QJsonValue, scale);
    QFETCH(QJsonArray, views);
    QFETCH(QString, label);
    QFETCH(QString, refused);
    QTemporaryDir folder;
    // A block 80 x 40 x 20 mm with a hole through it: at 2:1 its views, set in the
    // middle of an A3 sheet, reach down past the places the dialog offers.
    const QJsonArray entities = EngineTestSupport::PlateWithHoleEntities(80, 40, {40, 20}, 5);
    QVERIFY(SheetRunWrite(folder.filePath("plate.json"),
                          QJsonObject{{"name", "plate"},
                                      {"solid", QJsonObject{{"kind", "pad"},
                                                            {"heightMm", 20},
                                                            {"sketch", QJsonObject{{"entities", entities}}}}}}));
    QVERIFY(SheetRunWrite(
        folder.filePath("plate.sheet.json"),
        QJsonObject{{"name", "plate"},
                    {"of", "plate.json"},
                    {"sheet", "A3"},
                    {"scale", scale},
                    {"views", views},
                    {"projection", "first-angle"},
                    {"section", QJsonObject{{"atMm", QJsonArray{40, 20, 10}},
                                            {"normal", QJsonArray{0, 1, 0}},
                                            {"pageAtMm", QJsonArray{70, 220}}}},
                    {"detail", QJsonObject{{"view", "top"},
                                           {"centreMm", QJsonArray{40, 20}},
                                           {"radiusMm", 10},
                                           {"magnification", 2},
                                           {"pageAtMm", QJsonArray{200, 220}}}}}));
    DrawingSheetRecord record;
    QString why;
    const bool drawn = SheetRunRecord(folder, "plate.sheet.json", "plate.caddrawsheet.json", record, why);
    if (!refused.isEmpty()) {
      QVERIFY(!drawn);
      QCOMPARE(why, refused);
      QVERIFY(!QFile::exists(folder.filePath("plate.caddrawsheet.json")));
      return;
    }
    QVERIFY2(drawn, qPrintable(why));
    QCOMPARE(record.scaleLabel, label);
    QCOMPARE(record.mismatches, QStringList());
    const int standard = int(views.size());
    QCOMPARE(record.views.size(), standard + 2);
    QCOMPARE(record.views[standard].name, QString("section A-A"));
    QCOMPARE(record.views[standard].atMm, (std::array<double, 2>{70, 220}));
    QCOMPARE(record.views[standard + 1].name, QString("detail B"));
    QCOMPARE(record.views[standard + 1].atMm, (std::array<double, 2>{200, 220}));
    const auto box = [](const DrawingSheetView& view, double w, double h) {
      return QRectF(view.atMm[0] - w / 2, view.atMm[1] - h / 2, w, h);
    };
    for (int cut = standard; cut < standard + 2; ++cut) {
      const QRectF cutBox = box(record.views[cut], record.views[cut].widthMm, record.views[cut].heightMm);
      for (int view = 0; view < standard; ++view) {
        const QRectF cell = box(record.views[view], record.views[view].cellMm[0], record.views[view].cellMm[1]);
        QVERIFY2(!cutBox.intersects(cell), qPrintable(QStringLiteral("%1 over the %2 view").arg(
                                               record.views[cut].name, record.views[view].name)));
      }
      // Inside the A3 frame, 20 mm in from the left and 10 mm from the other edges.
      QVERIFY2(QRectF(20, 10, 390, 277).contains(cutBox), qPrintable(record.views[cut].name));
    }
  }

  // Every figure reads whole: no line of the sheet's dimensions, its own or another's, nor
  // a line from a hole's centre, runs through it. The plate of a designer's day has its
  // hole in the middle, so the hole's location lines run across the overall sizes'
  // figures: those stand off the line from the centre, not in a gap broken in it.
  void FiguresStandClearOfEveryLine_data() {
    QTest::addColumn<QJsonObject>("part");
    QTest::newRow("the plate of a designer's day") << SheetRunLargePlate(173.3, 86.66);
    QTest::newRow("a small plate") << SheetRunPlate();
  }
  void FiguresStandClearOfEveryLine() {
    QFETCH(QJsonObject, part);
    QTemporaryDir folder;
    DrawingSheetRecord record;
    QByteArray svg;
    QString why;
    QVERIFY2(SheetRunDraw(folder, QJsonArray{"front", "top", "right"}, "first-angle", record, svg, why, part),
             qPrintable(why));
    QList<QLineF> lines;
    QXmlStreamReader xml(svg);
    QStringList groups;
    while (!xml.atEnd()) {
      xml.readNext();
      if (xml.isEndElement() && xml.name() == QLatin1String("g")) groups.removeLast();
      if (!xml.isStartElement()) continue;
      const QXmlStreamAttributes a = xml.attributes();
      if (xml.name() == QLatin1String("g")) groups << a.value("id").toString();
      if (xml.name() == QLatin1String("line") &&
          std::any_of(groups.begin(), groups.end(), [](const QString& id) { return id.startsWith("dim"); }))
        lines << QLineF(a.value("x1").toDouble(), a.value("y1").toDouble(), a.value("x2").toDouble(),
                        a.value("y2").toDouble());
    }
    const SheetRunSvg read = SheetRunRead(svg);
    int located = 0;
    for (const DrawingSheetDimension& d : record.dimensions) {
      located += d.of.startsWith("hole centre from") ? 1 : 0;
      const QString figure = read.figures.value(d.svgId);
      const QRectF box = SheetRunFigureBox(d, figure, svg).adjusted(0.02, 0.02, -0.02, -0.02);
      const auto top = std::find_if(record.views.begin(), record.views.end(),
                                    [](const DrawingSheetView& view) { return view.name == "top"; });
      QVERIFY(top != record.views.end());
      if (d.view == "top" && d.of == "overall height")
        QVERIFY2(box.top() > top->atMm[1] || box.bottom() < top->atMm[1],
                 qPrintable(figure + " stands on the centre's line"));
      if (d.view == "top" && d.of == "overall width")
        QVERIFY2(box.left() > top->atMm[0] || box.right() < top->atMm[0],
                 qPrintable(figure + " stands on the centre's line"));
      for (const QLineF& line : lines) {
        const int steps = std::max(1, int(line.length() / 0.1));
        for (int i = 0; i <= steps; ++i)
          QVERIFY2(!box.contains(line.pointAt(double(i) / steps)),
                   qPrintable(QStringLiteral("%1 (%2) is crossed by the line %3, %4 to %5, %6")
                                  .arg(figure, d.of)
                                  .arg(line.x1()).arg(line.y1()).arg(line.x2()).arg(line.y2())));
      }
    }
    QCOMPARE(located, 2);
  }

  void SheetCarriesItsViewsSizesNamesAndSymbol() {
    QFETCH(QJsonArray, views);
    QFETCH(QString, projection);
    QFETCH(QStringList, dimensions);
    QFETCH(QStringList, labels);
    QFETCH(QStringList, absent);
    QTemporaryDir folder;
    DrawingSheetRecord record;
    QByteArray svg;
    QString why;
    QVERIFY2(SheetRunDraw(folder, views, projection, record, svg, why), qPrintable(why));
    QVERIFY2(record.mismatches.isEmpty(), qPrintable(record.mismatches.join("; ")));
    QCOMPARE(record.scale, 1.0);

    QStringList placed;
    for (const DrawingSheetDimension& d : record.dimensions)
      placed << QStringLiteral("%1 %2 %3 %4")
                    .arg(d.view, d.of, QString::number(d.valueMm), QString::number(d.techDrawMm));
    QCOMPARE(placed, dimensions);
    const SheetRunSvg read = SheetRunRead(svg);
    QCOMPARE(read.figures.size(), record.dimensions.size());
    for (const DrawingSheetDimension& d : record.dimensions) {
      if (d.of == "hole diameter") {
        // The hole's wall named, its figure with the diameter sign, and the leader from
        // the circle (10 mm about 35, 14 at 1:1) out past the top view's lines.
        QCOMPARE(d.kind, QString("diameter"));
        QCOMPARE(d.subshapeGeometry, QString("Cylinder"));
        QCOMPARE(d.subshapeRadiusMm, 10.0);
        QCOMPARE(read.figures.value(d.svgId), QString::fromUtf8("\u2300" "20"));
        const auto top = std::find_if(record.views.begin(), record.views.end(),
                                      [](const DrawingSheetView& view) { return view.name == "top"; });
        QVERIFY(top != record.views.end());
        const QPointF centre(top->atMm[0], top->atMm[1]);
        QVERIFY(std::fabs(std::hypot(d.fromMm[0] - centre.x(), d.fromMm[1] - centre.y()) - 10) < 1e-6);
        QVERIFY(std::fabs(d.toMm[1] - top->atMm[1]) > top->heightMm / 2);
        QVERIFY(d.toMm[0] > d.fromMm[0]);
        continue;
      }
      QCOMPARE(d.kind, QString("length"));
      QCOMPARE(read.figures.value(d.svgId), QString::number(d.valueMm));
      const DrawingSheetView* view = nullptr;
      for (const DrawingSheetView& each : record.views)
        if (each.name == d.view) view = &each;
      QVERIFY(view);
      if (d.of.startsWith("hole centre from")) {
        // From the view's edge to the hole's centre (the middle of the top view at 1:1),
        // a row past the overall size on that side where the view carries one: below it
        // across, on its right upward.
        const bool across = d.of.endsWith("left edge");
        const int along = across ? 0 : 1;
        const int out = across ? 1 : 0;
        const double edge = view->atMm[size_t(along)] + (across ? -view->widthMm : view->heightMm) / 2;
        QCOMPARE(d.subshapeGeometry, QString("Cylinder"));
        QCOMPARE(std::fabs(d.toMm[size_t(along)] - d.fromMm[size_t(along)]), d.valueMm);
        QCOMPARE(std::min(d.fromMm[size_t(along)], d.toMm[size_t(along)]), std::min(edge, view->atMm[size_t(along)]));
        QCOMPARE(std::max(d.fromMm[size_t(along)], d.toMm[size_t(along)]), std::max(edge, view->atMm[size_t(along)]));
        QCOMPARE(d.fromMm[size_t(out)], d.toMm[size_t(out)]);
        const bool sizedThere = std::any_of(record.dimensions.begin(), record.dimensions.end(), [&](const auto& e) {
          return e.view == d.view && e.of == (across ? "overall width" : "overall height");
        });
        QCOMPARE(d.fromMm[size_t(out)],
                 view->atMm[size_t(out)] + (across ? view->heightMm : view->widthMm) / 2 + (sizedThere ? 16 : 8));
        continue;
      }
      // The line as long as the view on the page, between its outermost points, outside
      // the view on its side; the width's figure over its line, the height's beside it.
      const bool width = d.of == "overall width";
      const int along = width ? 0 : 1;
      const int across = width ? 1 : 0;
      const double edge = view->atMm[size_t(across)] + (width ? view->heightMm : view->widthMm) / 2;
      QCOMPARE(std::fabs(d.toMm[size_t(along)] - d.fromMm[size_t(along)]),
               width ? view->widthMm : view->heightMm);
      QCOMPARE(d.fromMm[size_t(across)], d.toMm[size_t(across)]);
      QCOMPARE(d.fromMm[size_t(across)], edge + 8);
      QCOMPARE(std::fabs(d.fromMm[size_t(along)] + d.toMm[size_t(along)]) / 2, view->atMm[size_t(along)]);
      QVERIFY(width ? d.atMm[1] < d.fromMm[1] : d.atMm[0] > d.fromMm[0]);
      // Each name stands under its view's width.
      const QString label =
          d.view == "iso" ? "Isometric view" : d.view.left(1).toUpper() + d.view.mid(1) + " view";
      if (width) QVERIFY2(read.labelY.value(label) > d.fromMm[1] + 3.5, qPrintable(label));
    }
    QCOMPARE(read.labels, labels);

    QStringList left;
    for (const DrawingSheetAbsent& a : record.absent) left << QStringLiteral("%1 %2: %3").arg(a.view, a.of, a.why);
    QCOMPARE(left, absent);

    // The symbol's end view stands right of its cone in first angle, left of it in third.
    QCOMPARE(read.symbol, projection);
    QVERIFY(read.coneX > 0 && read.circlesX > 0);
    QCOMPARE(read.circlesX > read.coneX, projection == "first-angle");
  }

  // A reader of the paper finds which part it shows by the part's name and the unit its
  // figures are in on the block itself, since the window may show another unit.
  // "cad draw" draws the solid's projected views from its flags as a sheet spec would
  // ask them, written where the verb runs; what it cannot draw is refused, nothing written.
  void DrawProjectsTheSolidFromItsFlags_data() {
    QTest::addColumn<QStringList>("flags");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("said");
    QTest::newRow("two views at 2:1, named")
        << QStringList{"--views", "front,top", "--scale", "2:1", "--name", "flat"} << 0
        << "Drew %1/flat-sheet.svg: 2 views of plate.json on A3 at 2:1";
    QTest::newRow("the defaults") << QStringList{} << 0 << "Drew %1/plate-sheet.svg: 4 views of plate.json on A3 at 1:1";
    QTest::newRow("a scale that is no ratio") << QStringList{"--scale", "big"} << 2
                                              << "cad draw: the scale big is not one like 1:2, 2:1 or fit";
    QTest::newRow("a view there is none of") << QStringList{"--views", "front,under"} << 1
                                             << "cad draw: there is no view named \"under\"; a sheet draws front, "
                                                "back, top, bottom, left, right and iso";
  }
  void DrawProjectsTheSolidFromItsFlags() {
    QFETCH(QStringList, flags);
    QFETCH(int, exitCode);
    QFETCH(QString, said);
    QTemporaryDir folder;
    QVERIFY(SheetRunWrite(folder.filePath("plate.json"), SheetRunPlate()));
    QProcess engine;
    engine.setWorkingDirectory(folder.path());
    engine.start(Engine::Locate(), QStringList{"cad", "draw", "plate.json"} + flags);
    QVERIFY(engine.waitForFinished(60000));
    QCOMPARE(engine.exitCode(), exitCode);
    const QString out = QString::fromUtf8(engine.readAllStandardOutput()).trimmed();
    const QString err = QString::fromUtf8(engine.readAllStandardError()).trimmed();
    const QStringList written = QDir(folder.path()).entryList({"*.svg"}, QDir::Files);
    if (exitCode != 0) {
      QCOMPARE(err, said);
      QVERIFY(written.isEmpty());
      return;
    }
    QCOMPARE(out.split('\n').first(), said.arg(QDir(folder.path()).canonicalPath()));
    QCOMPARE(written.size(), 1);
    QFile svg(folder.filePath(written.first()));
    QVERIFY(svg.open(QIODevice::ReadOnly));
    const SheetRunSvg read = SheetRunRead(svg.readAll());
    QCOMPARE(read.labels.size(), flags.isEmpty() ? 4 : 2);
  }

  // The designer's block at 5:1 exported as DXF is the A3 sheet as it is drawn: the frame
  // at the paper's size and the title block on a layer of their own, the part's lines at
  // five times their size, its hole a circle, its centre marks on the centre layer, the
  // dimension's line as long as it stands on the paper with its figure beside it, and
  // every word, the views' titles among them, on the layer of words.
  void TheDxfIsTheSheetAsDrawn() {
    QTemporaryDir folder;
    DrawingSheetRecord record;
    QByteArray svg;
    QString why;
    QVERIFY2(SheetRunSheet(folder, SheetRunBlock(), QJsonArray{"front", "top", "right"}, 5, "first-angle",
                           QJsonArray{QJsonObject{{"view", "front"}, {"of", "Edge4"}, {"as", "length"}}}, record, svg,
                           why, {}, true),
             qPrintable(why));
    QCOMPARE(record.scale, 5.0);
    QStringList dimensionIds, viewNames;
    for (const DrawingSheetDimension& d : record.dimensions) dimensionIds << d.svgId;
    for (const DrawingSheetView& view : record.views) viewNames << view.name;
    QByteArray bytes;
    QVERIFY2(DimensionedDrawingAsDxf(
                 svg, dimensionIds,
                 // As the sheet's export paints it: the words as words.
                 [](const QByteArray& piece, QPainter& painter, const QRectF& page) {
                   PaintDrawingWithWords(piece, painter, page);
                 },
                 record.pageMm[0], record.pageMm[1], bytes, why, ViewGroupIds(viewNames)),
             qPrintable(why));
    const SheetDxf dxf = SheetDxfRead(bytes);
    QCOMPARE(dxf.insUnits, QString("4"));
    QVERIFY(dxf.blocks.isEmpty());

    QStringList layers, circles, lengths, words, wordLayers;
    QRectF frameBox;
    int centreLines = 0;
    for (const SheetDxfEntity& e : dxf.model) {
      layers << e.Text(8);
      QVERIFY2(e.type != "INSERT", "the sheet is drawn whole, not inserted");
      if (e.type == "CIRCLE" && e.Text(8) != "FRAME")
        circles << QStringLiteral("%1 %2").arg(e.Text(8), QString::number(e.Num(40), 'f', 3));
      if (e.type == "LINE" && e.Text(8) == "DRAWING") lengths << QString::number(e.Length(), 'f', 3);
      if (e.type == "LINE" && e.Text(8) == "CENTER" && e.Text(6) == "CENTER") ++centreLines;
      if (e.type == "TEXT") {
        words << e.Text(1);
        wordLayers << e.Text(8);
      }
      if (e.type == "LINE" && e.Text(8) == "FRAME")
        frameBox |= QRectF(QPointF(e.Num(10), e.Num(20)), QPointF(e.Num(11), e.Num(21))).normalized();
    }
    // The hole's rim in the top view at the sheet's scale, said as the circle it is.
    QCOMPARE(circles, (QStringList{"DRAWING 20.000"}));
    lengths.removeDuplicates();
    lengths.sort();
    QCOMPARE(lengths, (QStringList{"100.000", "200.000", "50.000"}));
    QVERIFY2(centreLines >= 2, qPrintable(QString::number(centreLines)));
    QVERIFY2(words.contains("40"), qPrintable(words.join(" | ")));
    QVERIFY2(words.contains("Front view") && words.contains("Top view") && words.contains("Right view"),
             qPrintable(words.join(" | ")));
    wordLayers.removeDuplicates();
    QCOMPARE(wordLayers, QStringList{"ANNOTATION"});
    bool measured = false;
    for (const SheetDxfEntity& e : dxf.model)
      measured = measured || (e.type == "LINE" && e.Text(8) == "DIMENSIONS" && std::fabs(e.Length() - 200) < 1e-3);
    QVERIFY(measured);
    // The frame stands where the paper has it, A3 and all, with the title block's words.
    const QRectF frame = SheetRunPageOf(svg).frame;
    QVERIFY(!frame.isNull());
    QCOMPARE(QString::number(frameBox.width(), 'f', 3), QString::number(frame.width(), 'f', 3));
    QCOMPARE(QString::number(frameBox.height(), 'f', 3), QString::number(frame.height(), 'f', 3));
    QCOMPARE(QString::number(frameBox.left(), 'f', 3), QString::number(frame.left(), 'f', 3));
    QCOMPARE(QString::number(frameBox.bottom(), 'f', 3), QString::number(297 - frame.top(), 'f', 3));
    QVERIFY2(words.contains("5:1"), qPrintable(words.join(" | ")));
  }

  // A length asked that is a view's overall width or height stands where the overall
  // size would have, in its row: the views keep their places and no row is added.
  void AnAskedOverallSizeTakesTheOverallPlace_data() {
    QTest::addColumn<QString>("edge");
    QTest::addColumn<QString>("overall");
    QTest::newRow("the top edge, the width") << "Edge4" << "overall width";
    QTest::newRow("the left edge, the height") << "Edge1" << "overall height";
  }
  void AnAskedOverallSizeTakesTheOverallPlace() {
    QFETCH(QString, edge);
    QFETCH(QString, overall);
    QTemporaryDir plain, asked;
    DrawingSheetRecord without, with;
    QByteArray svg;
    QString why;
    QVERIFY2(SheetRunAtScale(plain, SheetRunBlock(), 5, "first-angle", {}, without, svg, why), qPrintable(why));
    QVERIFY2(SheetRunAtScale(asked, SheetRunBlock(), 5, "first-angle",
                             QJsonArray{QJsonObject{{"view", "front"}, {"of", edge}, {"as", "length"}}}, with, svg, why),
             qPrintable(why));
    QCOMPARE(with.views.size(), without.views.size());
    for (qsizetype i = 0; i < with.views.size(); ++i) {
      QCOMPARE(with.views[i].atMm, without.views[i].atMm);
      QCOMPARE(with.views[i].cellMm, without.views[i].cellMm);
    }
    const auto on = [](const DrawingSheetRecord& record, const QString& of) {
      for (const DrawingSheetDimension& d : record.dimensions)
        if (d.view == "front" && d.of == of) return d;
      return DrawingSheetDimension{};
    };
    const DrawingSheetDimension automatic = on(without, overall);
    const DrawingSheetDimension placed = on(with, edge);
    QVERIFY(!automatic.of.isEmpty());
    QCOMPARE(placed.valueMm, automatic.valueMm);
    QCOMPARE(placed.fromMm, automatic.fromMm);
    QCOMPARE(placed.toMm, automatic.toMm);
    QCOMPARE(on(with, overall).of, QString());
  }

  // An asked diameter's leader and its shoulder cross no other figure and no view's name.
  void AnAskedLeaderCrossesNoLabel_data() {
    QTest::addColumn<QJsonObject>("part");
    QTest::addColumn<QString>("projection");
    QTest::newRow("the hole in the middle") << SheetRunBlock() << "first-angle";
    QTest::newRow("a small hole by the far edge, left of the middle") << SheetRunBlock(17, 17, 3) << "first-angle";
    QTest::newRow("a small hole by the far edge, right of the middle") << SheetRunBlock(23, 17, 3) << "first-angle";
    QTest::newRow("third angle") << SheetRunBlock(17, 17, 3) << "third-angle";
  }
  void AnAskedLeaderCrossesNoLabel() {
    QFETCH(QJsonObject, part);
    QFETCH(QString, projection);
    QTemporaryDir folder;
    DrawingSheetRecord record;
    QByteArray svg;
    QString why;
    QVERIFY2(SheetRunAtScale(folder, part, 5, projection,
                             QJsonArray{QJsonObject{{"view", "top"}, {"of", "Edge14"}, {"as", "diameter"}},
                                        QJsonObject{{"view", "front"}, {"of", "Edge4"}, {"as", "length"}}},
                             record, svg, why),
             qPrintable(why));
    const SheetRunSvg read = SheetRunRead(svg);
    QList<std::pair<QString, QRectF>> labels;
    for (const DrawingSheetDimension& d : record.dimensions)
      if (d.of != "Edge14") labels.append({d.of, SheetRunFigureBox(d, read.figures.value(d.svgId), svg)});
    // The views' names stand centred under their views, at the height the SVG gives.
    for (const DrawingSheetView& view : record.views) {
      const QString name = view.name.left(1).toUpper() + view.name.mid(1) + " view";
      if (!read.labelY.contains(name)) continue;
      const double width = double(name.size()) * 3.5 * 0.6;
      labels.append({name, QRectF(QPointF(view.atMm[0] - width / 2, read.labelY.value(name) - 3.5),
                                  QPointF(view.atMm[0] + width / 2, read.labelY.value(name) + 1.05))});
    }
    const auto leader = std::find_if(record.dimensions.begin(), record.dimensions.end(),
                                     [](const DrawingSheetDimension& d) { return d.of == "Edge14"; });
    QVERIFY(leader != record.dimensions.end());
    const QPointF from(leader->fromMm[0], leader->fromMm[1]), to(leader->toMm[0], leader->toMm[1]);
    const QRectF own = SheetRunFigureBox(*leader, read.figures.value(leader->svgId), svg);
    const QLineF shoulder(to, QPointF(own.center().x() < to.x() ? own.left() : own.right(), to.y()));
    for (const auto& [what, box] : labels) {
      for (const QLineF& line : {QLineF(from, to), shoulder}) {
        for (int i = 0; i <= 40; ++i)
          QVERIFY2(!box.contains(line.pointAt(i / 40.0)),
                   qPrintable(QStringLiteral("the leader crosses %1").arg(what)));
      }
      QVERIFY2(!own.intersects(box), qPrintable(QStringLiteral("the diameter's figure stands on %1").arg(what)));
    }
  }

  void TitleBlockNamesThePartAndItsUnit() {
    QTemporaryDir folder;
    DrawingSheetRecord record;
    QByteArray svg;
    QString why;
    QVERIFY2(SheetRunDraw(folder, QJsonArray{"front"}, "first-angle", record, svg, why), qPrintable(why));
    const QStringList cells = SheetRunTitleCells(svg);
    QVERIFY2(cells.contains("Of: plate"), qPrintable(cells.join(" | ")));
    QVERIFY2(cells.contains("Units: Dimensions in mm"), qPrintable(cells.join(" | ")));
    // The cells go by the words the Drawing Sheet dialog asks them with.
    for (const char* label : {"Identification no.:", "Created by:"})
      QVERIFY2(std::any_of(cells.begin(), cells.end(), [label](const QString& cell) { return cell.startsWith(label); }),
               qPrintable(cells.join(" | ")));
    for (const char* label : {"Number:", "Drawn by:"})
      QVERIFY2(std::none_of(cells.begin(), cells.end(), [label](const QString& cell) { return cell.startsWith(label); }),
               qPrintable(cells.join(" | ")));
    QCOMPARE(record.titleUnits, QString("mm"));
    QCOMPARE(record.titleOf, QString("plate.json"));
  }

  // A value longer than its cell holds at the block's lettering is lettered smaller and
  // stands whole: the material by the one name the window gives it, not cut short.
  void TitleBlockHoldsTheMaterialsWholeName() {
    QTemporaryDir folder;
    DrawingSheetRecord record;
    QByteArray svg;
    QString why;
    QVERIFY2(SheetRunSheet(folder, SheetRunPlate(), QJsonArray{"front"}, 1, "first-angle", {}, record, svg, why,
                           QJsonObject{{"material", "Steel S355JR (EN 10025-2)"}, {"finish", "zinc plated"}}),
             qPrintable(why));
    const QStringList cells = SheetRunTitleCells(svg);
    QVERIFY2(cells.contains("Material: Steel S355JR (EN 10025-2)"), qPrintable(cells.join(" | ")));
    QVERIFY2(cells.contains("Finish: zinc plated"), qPrintable(cells.join(" | ")));
    QCOMPARE(record.material, QString("Steel S355JR (EN 10025-2)"));
  }

  // The plate that needs 490.5 by 276.5 mm at 1:1 with its four views on A3: a scale the
  // spec names is drawn only when the sheet holds every view at it, else refused with what
  // would fit and nothing written; fit takes the largest standard scale the sheet holds,
  // said in the record and the title block. Whatever is drawn lies inside the frame and
  // off the title block.
  void SheetStaysOnItsPage_data() {
    QTest::addColumn<QSizeF>("plate");
    QTest::addColumn<QJsonArray>("views");
    // A length asked on each of the plate's edges in the top view, two steps in its front
    // edge giving three lengths along it.
    QTest::addColumn<bool>("dimensioned");
    QTest::addColumn<QString>("sheet");
    QTest::addColumn<QJsonValue>("scale");
    QTest::addColumn<QString>("refused");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("rule");
    const QSizeF day(160.3, 80.16);
    const QJsonArray four{"front", "top", "right", "iso"};
    QTest::newRow("1:1 on A3 is refused")
        << day << four << false << "A3" << QJsonValue(1)
        << "cad sheet: at 1:1 the views need 490.5 by 276.5 mm and the A3 sheet has room for 390 by 237 mm, so "
           "nothing was drawn; 1:2 is the largest standard scale at which they fit"
        << QString() << QString();
    QTest::newRow("fit on A3") << day << four << false << "A3" << QJsonValue("fit") << QString() << "1:2" << "fit";
    QTest::newRow("1:2 on A3") << day << four << false << "A3" << QJsonValue(0.5) << QString() << "1:2"
                               << "as asked";
    QTest::newRow("fit on A4") << day << four << false << "A4" << QJsonValue("fit") << QString() << "1:5" << "fit";
    // At 1:1 the three views of a 160 x 142 mm plate stepped along its front fit A3 with the room between them,
    // but the rows of lengths under the top view and its name would stand on the title
    // block and those on its right past the frame.
    const QSizeF square(160, 142);
    const QJsonArray three{"front", "top", "right"};
    QTest::newRow("dimensions at 1:1 on A3 are refused")
        << square << three << true << "A3" << QJsonValue(1)
        << "cad sheet: at 1:1 the dimensions and names about the views run past the room the A3 sheet leaves "
           "inside its frame and above its title block, 390 by 237 mm, so nothing was drawn; 1:2 is the largest "
           "standard scale at which they fit"
        << QString() << QString();
    QTest::newRow("dimensions fit on A3") << square << three << true << "A3" << QJsonValue("fit") << QString()
                                          << "1:2" << "fit";
  }
  void SheetStaysOnItsPage() {
    QFETCH(QSizeF, plate);
    QFETCH(QJsonArray, views);
    QFETCH(bool, dimensioned);
    QFETCH(QString, sheet);
    QFETCH(QJsonValue, scale);
    QFETCH(QString, refused);
    QFETCH(QString, label);
    QFETCH(QString, rule);
    QTemporaryDir folder;
    QVERIFY(SheetRunWrite(folder.filePath("Part2.json"), dimensioned
                                                             ? SheetRunSteppedPlate(plate.width(), plate.height(), 10)
                                                             : SheetRunLargePlate(plate.width(), plate.height())));
    QJsonArray dimensions;
    for (int edge = 1; dimensioned && edge <= 26; ++edge)
      dimensions.append(QJsonObject{{"view", "top"}, {"of", QStringLiteral("Edge%1").arg(edge)}, {"as", "length"}});
    QVERIFY(SheetRunWrite(folder.filePath("Part2.sheet.json"), QJsonObject{{"name", "Part2sheet"},
                                                                           {"of", "Part2.json"},
                                                                           {"sheet", sheet},
                                                                           {"scale", scale},
                                                                           {"views", views},
                                                                           {"projection", "first-angle"},
                                                                           {"hiddenLines", false},
                                                                           {"centreMarks", true},
                                                                           {"dimensions", dimensions}}));
    QObject owner;
    Replies replies;
    Engine::RunJsonAsyncIn(&owner, folder.path(), {"cad", "sheet", "Part2.sheet.json"}, replies.Catch(), 30000);
    QTRY_VERIFY_WITH_TIMEOUT(!replies.got.isEmpty(), 30000);
    const EngineReply& reply = replies.got.first();
    if (!refused.isEmpty()) {
      QCOMPARE(reply.exitCode, 1);
      QCOMPARE(reply.err.trimmed(), refused);
      QVERIFY(!QFile::exists(folder.filePath("Part2sheet.caddrawsheet.json")));
      QVERIFY(!QFile::exists(folder.filePath("Part2sheet-sheet.svg")));
      return;
    }
    QCOMPARE(reply.exitCode, 0);
    QFile file(folder.filePath("Part2sheet.caddrawsheet.json"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    DrawingSheetRecord record;
    QString why;
    QVERIFY2(ReadDrawingSheetRecord(QJsonDocument::fromJson(file.readAll()).object(), record, why), qPrintable(why));
    QCOMPARE(record.scaleLabel, label);
    QCOMPARE(record.titleScale, label);
    QCOMPARE(record.scaleRule, rule);
    QVERIFY2(record.mismatches.isEmpty(), qPrintable(record.mismatches.join("; ")));
    QFile drawn(folder.filePath(record.svgPath));
    QVERIFY(drawn.open(QIODevice::ReadOnly));
    const QByteArray svg = drawn.readAll();
    QVERIFY(svg.contains(">" + label.toUtf8() + "</text>"));
    const SheetRunPage page = SheetRunPageOf(svg);
    QVERIFY(!page.frame.isNull() && !page.titleBlock.isNull());
    QVERIFY(page.points.size() > 40);
    for (const QPointF& at : page.points) {
      const QString where = QStringLiteral("%1, %2").arg(at.x()).arg(at.y());
      QVERIFY2(page.frame.contains(at), qPrintable(where + " is outside the frame"));
      QVERIFY2(!page.titleBlock.adjusted(-1, -1, 0, 0).contains(at), qPrintable(where + " is on the title block"));
    }
  }

  // Each hole's diameter stands with the diameter sign on the view that shows the hole
  // round, its leader out of the view and its figure on no other dimension's lines or
  // figure and on no view: a hole by the edge of the view where the view's height is
  // dimensioned too.
  void HoleDiametersStandClearOfTheRest_data() {
    QTest::addColumn<QList<QVector3D>>("holes");
    QTest::addColumn<QString>("projection");
    QTest::addColumn<QStringList>("figures");
    const QList<QVector3D> rod{{24, 24, 12}, {176, 24, 7}};
    QTest::newRow("two bores, first angle") << rod << "first-angle" << QStringList{"\u2300" "24", "\u2300" "14"};
    QTest::newRow("two bores, third angle") << rod << "third-angle" << QStringList{"\u2300" "24", "\u2300" "14"};
    QTest::newRow("a hole by the right edge") << QList<QVector3D>{{180, 30, 4}} << "first-angle"
                                              << QStringList{"\u2300" "8"};
    QTest::newRow("a hole by the top edge") << QList<QVector3D>{{94, 42, 3}} << "first-angle"
                                            << QStringList{"\u2300" "6"};
  }
  void HoleDiametersStandClearOfTheRest() {
    QFETCH(QList<QVector3D>, holes);
    QFETCH(QString, projection);
    QFETCH(QStringList, figures);
    QTemporaryDir folder;
    QVERIFY(SheetRunWrite(folder.filePath("holed.json"), SheetRunHoledPlate(188, 48, holes)));
    QVERIFY(SheetRunWrite(folder.filePath("holed.sheet.json"), QJsonObject{{"name", "holed"},
                                                                           {"of", "holed.json"},
                                                                           {"sheet", "A4"},
                                                                           {"scale", "fit"},
                                                                           {"views", QJsonArray{"front", "top", "right"}},
                                                                           {"projection", projection},
                                                                           {"hiddenLines", false}}));
    DrawingSheetRecord record;
    QString why;
    QVERIFY2(SheetRunRecord(folder, "holed.sheet.json", "holed.caddrawsheet.json", record, why), qPrintable(why));
    QCOMPARE(record.scaleLabel, QString("1:2"));
    QFile drawn(folder.filePath(record.svgPath));
    QVERIFY(drawn.open(QIODevice::ReadOnly));
    const QByteArray svg = drawn.readAll();
    const SheetRunSvg read = SheetRunRead(svg);

    QList<QRectF> taken;
    for (const DrawingSheetView& view : record.views)
      taken << QRectF(view.atMm[0] - view.widthMm / 2, view.atMm[1] - view.heightMm / 2, view.widthMm, view.heightMm);
    QStringList shown;
    QList<const DrawingSheetDimension*> holesDrawn;
    for (const DrawingSheetDimension& d : record.dimensions) {
      if (d.of == "hole diameter") {
        QCOMPARE(d.view, QString("top"));
        shown << read.figures.value(d.svgId);
        holesDrawn << &d;
        continue;
      }
      const QPointF from(d.fromMm[0], d.fromMm[1]), to(d.toMm[0], d.toMm[1]);
      taken << QRectF(from, to).normalized().adjusted(-0.5, -0.5, 0.5, 0.5)
            << SheetRunFigureBox(d, read.figures.value(d.svgId), svg);
    }
    QCOMPARE(shown, figures);
    const DrawingSheetView* top = nullptr;
    for (const DrawingSheetView& view : record.views)
      if (view.name == "top") top = &view;
    QVERIFY(top);
    const QRectF topBox(top->atMm[0] - top->widthMm / 2, top->atMm[1] - top->heightMm / 2, top->widthMm, top->heightMm);
    for (const DrawingSheetDimension* d : holesDrawn) {
      const QRectF figure = SheetRunFigureBox(*d, read.figures.value(d->svgId), svg);
      for (const QRectF& box : taken)
        QVERIFY2(!figure.intersects(box), qPrintable(QStringLiteral("%1 at %2, %3 meets %4, %5 to %6, %7")
                                                         .arg(read.figures.value(d->svgId))
                                                         .arg(figure.left()).arg(figure.top())
                                                         .arg(box.left()).arg(box.top()).arg(box.right())
                                                         .arg(box.bottom())));
      QVERIFY(!topBox.contains(QPointF(d->toMm[0], d->toMm[1])));
      // Each figure clear of the other holes' figures too.
      for (const DrawingSheetDimension* other : holesDrawn)
        if (other != d)
          QVERIFY(!figure.intersects(SheetRunFigureBox(*other, read.figures.value(other->svgId), svg)));
    }
  }

  // A hole's diameter stands by the view that shows the hole round: its figure and the
  // end of its leader nearer that view than any other, not in the gap beside the next
  // view's dimensions with a long leader back across it. The plate of a designer's day
  // (97.57 x 81.32 x 10 with a 36.59 mm hole about its middle) led its figure up beside
  // the front view's thickness.
  void AHoleCalloutStandsByItsOwnView_data() {
    QTest::addColumn<QString>("projection");
    QTest::addColumn<QString>("sheet");
    QTest::newRow("first angle on A3") << "first-angle" << "A3";
    QTest::newRow("third angle on A3") << "third-angle" << "A3";
    QTest::newRow("first angle on A4") << "first-angle" << "A4";
  }
  void AHoleCalloutStandsByItsOwnView() {
    QFETCH(QString, projection);
    QFETCH(QString, sheet);
    QTemporaryDir folder;
    const QJsonObject plate{
        {"name", "Part1"},
        {"solid", QJsonObject{{"kind", "pad"},
                              {"heightMm", 10},
                              {"sketch", QJsonObject{{"entities", EngineTestSupport::PlateWithHoleEntities(
                                                                      97.572, 81.3225, {48.786, 40.8645}, 18.2959)}}}}}};
    QVERIFY(SheetRunWrite(folder.filePath("Part1.json"), plate));
    QVERIFY(SheetRunWrite(folder.filePath("Part1.sheet.json"),
                          QJsonObject{{"name", "Part1 drawing"},
                                      {"of", "Part1.json"},
                                      {"sheet", sheet},
                                      {"scale", "fit"},
                                      {"views", QJsonArray{"front", "top", "right"}},
                                      {"projection", projection},
                                      {"hiddenLines", false},
                                      {"template", true}}));
    DrawingSheetRecord record;
    QString why;
    QVERIFY2(SheetRunRecord(folder, "Part1.sheet.json", "Part1 drawing.caddrawsheet.json", record, why),
             qPrintable(why));
    QFile drawn(folder.filePath(record.svgPath));
    QVERIFY(drawn.open(QIODevice::ReadOnly));
    const QByteArray svg = drawn.readAll();
    const SheetRunSvg read = SheetRunRead(svg);
    QMap<QString, QRectF> boxes;
    for (const DrawingSheetView& view : record.views)
      boxes.insert(view.name, QRectF(view.atMm[0] - view.widthMm / 2, view.atMm[1] - view.heightMm / 2, view.widthMm,
                                     view.heightMm));
    // How far a box stands from a view's outline; 0 when they meet.
    const auto apart = [](const QRectF& a, const QRectF& b) {
      const double dx = std::max({0.0, b.left() - a.right(), a.left() - b.right()});
      const double dy = std::max({0.0, b.top() - a.bottom(), a.top() - b.bottom()});
      return std::hypot(dx, dy);
    };
    int callouts = 0;
    for (const DrawingSheetDimension& d : record.dimensions) {
      if (d.of != "hole diameter") continue;
      ++callouts;
      QCOMPARE(d.view, QString("top"));
      QCOMPARE(read.figures.value(d.svgId), QString("\u2300" "36.59"));
      const QRectF figure = SheetRunFigureBox(d, read.figures.value(d.svgId), svg);
      const QRectF end(QPointF(d.toMm[0], d.toMm[1]), QSizeF(0, 0));
      for (const QString& other : boxes.keys()) {
        if (other == d.view) continue;
        QVERIFY2(apart(figure, boxes[d.view]) < apart(figure, boxes[other]),
                 qPrintable(QString("the figure at %1, %2 stands %3 mm from the top view and %4 mm from the %5 view")
                                .arg(figure.left()).arg(figure.top())
                                .arg(apart(figure, boxes[d.view])).arg(apart(figure, boxes[other])).arg(other)));
        QVERIFY(apart(end, boxes[d.view]) < apart(end, boxes[other]));
      }
      QVERIFY(!boxes[d.view].contains(QPointF(d.toMm[0], d.toMm[1])));
    }
    QCOMPARE(callouts, 1);
  }

  // The scale the dialog offers, worked out from the engine's listing of the part's
  // edges, is the one the engine's own fit takes for the same views on the same sheet.
  void TheOfferedScaleIsTheOneTheSheetFits_data() {
    QTest::addColumn<QSizeF>("plate");
    QTest::addColumn<QJsonArray>("views");
    QTest::addColumn<QString>("projection");
    QTest::addColumn<QString>("sheet");
    QTest::addColumn<double>("scale");
    const QSizeF day(160.3, 80.16);
    const QJsonArray three{"front", "top", "right"};
    const QJsonArray four{"front", "top", "right", "iso"};
    QTest::newRow("three views on A3") << day << three << "first-angle" << "A3" << 1.0;
    QTest::newRow("four views on A3") << day << four << "first-angle" << "A3" << 0.5;
    QTest::newRow("four views on A4") << day << four << "first-angle" << "A4" << 0.2;
    QTest::newRow("third angle on A4") << day << four << "third-angle" << "A4" << 0.5;
    QTest::newRow("a long plate on A3") << QSizeF(900, 120) << three << "first-angle" << "A3" << 0.2;
    QTest::newRow("a small plate at 2:1 on A3") << QSizeF(55, 45) << three << "first-angle" << "A3" << 2.0;
    QTest::newRow("the small plate with its isometric view") << QSizeF(55, 45) << four << "first-angle" << "A3" << 1.0;
    QTest::newRow("a small plate on A4") << QSizeF(50, 42) << QJsonArray{"front", "top"} << "first-angle" << "A4" << 1.0;
  }
  void TheOfferedScaleIsTheOneTheSheetFits() {
    QFETCH(QSizeF, plate);
    QFETCH(QJsonArray, views);
    QFETCH(QString, projection);
    QFETCH(QString, sheet);
    QFETCH(double, scale);
    QTemporaryDir folder;
    QVERIFY(SheetRunWrite(folder.filePath("Part2.json"), SheetRunLargePlate(plate.width(), plate.height())));
    QObject owner;
    Replies faces;
    Engine::RunJsonAsyncIn(&owner, folder.path(), {"cad", "faces", "--of", "Part2.json"}, faces.Catch(), 30000);
    QTRY_VERIFY_WITH_TIMEOUT(!faces.got.isEmpty(), 30000);
    QCOMPARE(faces.got.first().exitCode, 0);
    std::array<double, 3> sizeMm{};
    QVERIFY(SheetPartSizeFrom(faces.got.first().json.object(), sizeMm));
    QVERIFY(std::fabs(sizeMm[0] - plate.width()) < 1e-6 && std::fabs(sizeMm[1] - plate.height()) < 1e-6 &&
            std::fabs(sizeMm[2] - 10) < 1e-6);
    QStringList names;
    for (const QJsonValue& view : views) names << view.toString();
    QCOMPARE(LargestSheetScale(sizeMm, sheet, names, projection == "third-angle", 0), scale);

    QVERIFY(SheetRunWrite(folder.filePath("Part2.sheet.json"), QJsonObject{{"name", "Part2sheet"},
                                                                           {"of", "Part2.json"},
                                                                           {"sheet", sheet},
                                                                           {"scale", "fit"},
                                                                           {"views", views},
                                                                           {"projection", projection}}));
    Replies drawn;
    Engine::RunJsonAsyncIn(&owner, folder.path(), {"cad", "sheet", "Part2.sheet.json"}, drawn.Catch(), 30000);
    QTRY_VERIFY_WITH_TIMEOUT(!drawn.got.isEmpty(), 30000);
    QCOMPARE(drawn.got.first().exitCode, 0);
    QFile file(folder.filePath("Part2sheet.caddrawsheet.json"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    DrawingSheetRecord record;
    QString why;
    QVERIFY2(ReadDrawingSheetRecord(QJsonDocument::fromJson(file.readAll()).object(), record, why), qPrintable(why));
    QCOMPARE(record.scale, scale);
  }
};

KESK_TEST(StandinDrawSheetTest)

#include "StandinDrawSheetTest.moc"
