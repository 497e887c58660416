#include "RunAnswersTestKit.h"
#include "../engine/EngineTestSupport.h"

#include "engine/EngineSession.h"
#include "forms/SpecActions.h"
#include "sheets/DrawingSheetPage.h"
#include "viewport/ViewportWidget.h"
#include "window/MainWindow.h"
#include "window/docks/PagesFamily.h"
#include "window/chrome/VoiceFamily.h"
#include "window/workbenches/RunsFamily.h"
#include "window/documents/RecordOpenersFamily.h"
#include "window/documents/OpenNowFamily.h"
#include "window/part/PartSessionFamily.h"
#include "window/part/NodesFamily.h"
#include "window/SheetEdgeLight.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCryptographicHash>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QHeaderView>
#include <QJsonDocument>
#include <QAbstractSpinBox>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>

#include <algorithm>
#include <cmath>

using namespace RunAnswersKit;

namespace {

// A box as the stand-in writes it, whose faces verb lists its twelve edges.
QByteArray DrawSheetBox() {
  return "ISO-10303-21;\nHEADER;\nFILE_DESCRIPTION(('kesk stand-in: a box of 10 x 20 x 30 mm'),'2;1');\n"
         "ENDSEC;\nEND-ISO-10303-21;\n";
}

// A box part opened on the part session, its subshapes in.
bool DrawSheetOpenBox(MainWindow& window, const QTemporaryDir& folder) {
  const QString path = folder.filePath("plate.cadspec.json");
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return false;
  file.write(QJsonDocument(QJsonObject{{"name", "plate"},
                                       {"solid", QJsonObject{{"kind", "box"}, {"sizeMm", QJsonArray{20, 10, 5}}}}})
                 .toJson());
  file.close();
  QSignalSpy loaded(&window, &MainWindow::ProjectLoaded);
  window.partSession().HandmakePart(path);
  return loaded.wait(120000) && window.session && window.session->alive && !window.subshapes.isEmpty();
}

// The session's edges as the engine would list them for the sheet, the last one unknown
// to the session.
QList<SheetEdge> DrawSheetEdgesOf(const MainWindow& window) {
  QList<SheetEdge> edges;
  for (const PartSubshape& shape : window.subshapes) {
    if (shape.kind != QLatin1String("edge") || edges.size() == 2) continue;
    SheetEdge edge;
    edge.token = shape.token.isEmpty() ? QStringLiteral("edge:%1").arg(shape.index) : shape.token;
    edge.ref = QStringLiteral("Edge%1").arg(shape.index);
    edge.geometry = shape.geometry;
    edge.sizeMm = shape.sizeMm;
    edge.centreMm = shape.centreMm;
    edges << edge;
  }
  SheetEdge stray = edges.value(0);
  stray.token = QStringLiteral("edge:stray");
  stray.centreMm = {500, 500, 500};
  edges << stray;
  return edges;
}

// A 70 x 28 mm plate with a 20 mm hole in its middle, as a sketch file on XY.
QByteArray DrawSheetPlateSketch() {
  const QJsonArray entities = EngineTestSupport::PlateWithHoleEntities(70, 28, {35, 14}, 10);
  return QJsonDocument(QJsonObject{{"name", "plate"}, {"plane", "XY"}, {"entities", entities},
                                   {"constraints", QJsonArray()}})
      .toJson();
}

// The lines of one view of a drawing, seen ("visible") or hidden, each as its points; a
// circle as 32 points round it.
QList<QList<QPointF>> DrawSheetLines(const QByteArray& svg, const QString& view, const QString& kind) {
  QList<QList<QPointF>> lines;
  QXmlStreamReader xml(svg);
  QString inView, inKind;
  while (!xml.atEnd()) {
    xml.readNext();
    if (!xml.isStartElement()) continue;
    const QString id = xml.attributes().value("id").toString();
    const QString group = xml.attributes().value("class").toString();
    if (xml.name() == QLatin1String("g") && id.startsWith("view-")) inView = id.mid(5);
    if (xml.name() == QLatin1String("g") && !group.isEmpty()) inKind = group;
    if (inView != view || inKind != kind) continue;
    QList<QPointF> points;
    if (xml.name() == QLatin1String("circle")) {
      const QXmlStreamAttributes a = xml.attributes();
      const double cx = a.value("cx").toDouble(), cy = a.value("cy").toDouble(), r = a.value("r").toDouble();
      for (int i = 0; i < 32; ++i)
        points << QPointF(cx + r * std::cos(2 * M_PI * i / 32), cy + r * std::sin(2 * M_PI * i / 32));
      lines << points;
      continue;
    }
    if (xml.name() != QLatin1String("path")) continue;
    const QStringList words = xml.attributes().value("d").toString().split(' ', Qt::SkipEmptyParts);
    for (qsizetype i = 0; i + 1 < words.size(); i += 2) points << QPointF(words[i].mid(1).toDouble(), words[i + 1].toDouble());
    lines << points;
  }
  return lines;
}

const DrawingSheetView* DrawSheetView(const DrawingSheetRecord& record, const QString& name) {
  for (const DrawingSheetView& view : record.views)
    if (view.name == name) return &view;
  return nullptr;
}

// The straight lines of a view that run up the page at x, from its bottom edge to its top.
int DrawSheetUprights(const QList<QList<QPointF>>& lines, const DrawingSheetView& view, double x) {
  int count = 0;
  for (const QList<QPointF>& line : lines) {
    if (line.size() != 2) continue;
    const bool upright = std::fabs(line[0].x() - x) < 1e-3 && std::fabs(line[1].x() - x) < 1e-3;
    if (upright && std::fabs(std::fabs(line[0].y() - line[1].y()) - view.heightMm) < 1e-3) ++count;
  }
  return count;
}

}  // namespace

class DrawSheetAskTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { UseStandIn(); }
  void cleanup() {
    for (const char* name : {"KESK_STANDIN_RUN_LOG", "KESK_STANDIN_RUN_ONLY", "KESK_STANDIN_RUN_STDERR",
                             "KESK_STANDIN_RUN_EXIT"})
      qunsetenv(name);
    Engine::SetProjectRoot(QString());
  }

  // The faces question's answer opens the dialog, with the edges or with the refusal;
  // declined, nothing is drawn.
  void FacesAnswerOpensTheDialog_data() {
    QTest::addColumn<QByteArray>("refuse");  // the engine's refusal of the faces verb
    QTest::addColumn<QString>("said");
    QTest::addColumn<bool>("warning");
    QTest::addColumn<int>("edges");
    QTest::addColumn<QJsonObject>("offered");  // what the dialog is handed to start from
    QTest::newRow("edges listed") << QByteArray() << "a.step has 12 edges to dimension" << false << 12
                                  << QJsonObject{{"name", "a drawing"}, {"partSizeMm", QJsonArray{10, 20, 30}}};
    QTest::newRow("faces refused") << QByteArray("no faces in this file") << "no faces in this file" << true << 0
                                   << QJsonObject{{"name", "a drawing"}};
  }
  void FacesAnswerOpensTheDialog() {
    QFETCH(QByteArray, refuse);
    QFETCH(QString, said);
    QFETCH(bool, warning);
    QFETCH(int, edges);
    QFETCH(QJsonObject, offered);
    if (!refuse.isEmpty()) {
      qputenv("KESK_STANDIN_RUN_ONLY", "cad faces");
      qputenv("KESK_STANDIN_RUN_STDERR", refuse);
      qputenv("KESK_STANDIN_RUN_EXIT", "1");
    }
    QTemporaryDir root;
    WriteFileForRun(root.filePath("a.step"), DrawSheetBox());
    MainWindow w;
    w.nobodyHere = true;
    // What the window handed to the dialog it asked for.
    int askedTimes = 0;
    QString askedPart;
    qsizetype askedEdges = -1;
    QString askedRefused;
    QString messageWhenAsked;
    bool askedAsWindow = false;
    QJsonObject askedWith;
    w.askForDrawingSheet = [&](QWidget* parent, const QString& part, QJsonObject& spec, const QList<SheetEdge>& list,
                               const QString& refused) {
      ++askedTimes;
      askedPart = part;
      askedEdges = list.size();
      askedRefused = refused;
      messageWhenAsked = w.lastMessage;
      askedAsWindow = parent == &w;
      askedWith = spec;
      return false;
    };
    w.openPath = root.filePath("a.step");
    w.runs().DrawSheetDialog();
    QTRY_COMPARE(askedTimes, 1);
    QVERIFY(askedAsWindow);
    QCOMPARE(askedWith, offered);
    QCOMPARE(askedPart, root.filePath("a.step"));
    QCOMPARE(askedEdges, qsizetype(edges));
    QCOMPARE(askedRefused, refuse.isEmpty() ? QString() : said);
    QCOMPARE(messageWhenAsked, said);
    QCOMPARE(w.voice().lastWarning, warning);
    QCOMPARE(RunsOf("cad").size(), 1);
    QVERIFY(!QFile::exists(root.filePath("a sheet.sheet.json")));
  }

  // The dialog starts at the largest standard scale the views fit the sheet at, with the
  // chooser on "Fit to sheet" as the sentence beside it says; it follows the sheet and
  // the views until a custom scale is set by hand, and draws at what it shows. A scale it
  // offers says why beside it, one set by hand says nothing, and fitting to the sheet
  // again offers the scale the views fit once more.
  void TheDialogOffersTheScaleTheViewsFit_data() {
    QTest::addColumn<QJsonArray>("size");      // the part's, offered; empty when not known
    QTest::addColumn<QList<double>>("shown");  // on opening, on A4, with only the front view
    QTest::addColumn<double>("typed");         // a custom scale set by hand before A2; 0 for none
    QTest::addColumn<bool>("fitAgain");        // "Fit to sheet" chosen again after typing
    QTest::addColumn<QStringList>("chosen");   // the chooser on opening and at the end
    QTest::addColumn<QJsonValue>("drawn");     // in the spec
    QTest::addColumn<QStringList>("said");     // beside the scale on opening and at the end
    const QString why = "%1, the largest standard scale at which the %2 the %3 sheet";
    const QString opening = why.arg("1:2", "front, top and right views fit", "A3");
    const QStringList fit{"Fit to sheet", "Fit to sheet"};
    QTest::newRow("a long plate") << QJsonArray{400, 200, 50} << QList<double>{0.5, 0.2, 0.5} << 0.0 << false << fit
                                  << QJsonValue("fit") << QStringList{opening, why.arg("1:1", "front view fits", "A2")};
    QTest::newRow("a small part") << QJsonArray{2, 1, 1} << QList<double>{50, 20, 50} << 0.0 << false << fit
                                  << QJsonValue("fit")
                                  << QStringList{why.arg("50:1", "front, top and right views fit", "A3"),
                                                 why.arg("50:1", "front view fits", "A2")};
    QTest::newRow("typed by hand") << QJsonArray{400, 200, 50} << QList<double>{0.5, 0.2, 0.5} << 0.25 << false
                                   << QStringList{"Fit to sheet", "Custom"} << QJsonValue(0.25)
                                   << QStringList{opening, QString()};
    QTest::newRow("typed, then fitted again")
        << QJsonArray{400, 200, 50} << QList<double>{0.5, 0.2, 0.5} << 0.25 << true << fit << QJsonValue("fit")
        << QStringList{opening, why.arg("1:1", "front view fits", "A2")};
    QTest::newRow("size not known") << QJsonArray() << QList<double>{1, 1, 1} << 0.0 << false
                                    << QStringList{"Custom", "Custom"} << QJsonValue(1.0)
                                    << QStringList{QString(), QString()};
  }
  void TheDialogOffersTheScaleTheViewsFit() {
    QFETCH(QJsonArray, size);
    QFETCH(QList<double>, shown);
    QFETCH(double, typed);
    QFETCH(bool, fitAgain);
    QFETCH(QStringList, chosen);
    QFETCH(QJsonValue, drawn);
    QFETCH(QStringList, said);
    QTemporaryDir root;
    QList<double> seen;
    QStringList saidSeen;
    QStringList chosenSeen;
    QTimer::singleShot(0, [&] {
      auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      if (!dialog) return;
      auto* sheet = KeskTest::WithHandId<QComboBox>(dialog, "drawing-sheet.sheet");
      auto* scale = KeskTest::WithHandId<QComboBox>(dialog, "drawing-sheet.scale");
      auto* factor = KeskTest::WithHandId<QDoubleSpinBox>(dialog, "drawing-sheet.drawn-at");
      auto* beside = KeskTest::WithHandId<QLabel>(dialog, "drawing-sheet.scale-said");
      const auto read = [beside] {
        return !beside ? QString("no sentence beside the scale") : beside->isVisible() ? beside->text() : QString();
      };
      seen << factor->value();
      saidSeen << read();
      chosenSeen << scale->currentText();
      sheet->setCurrentText("A4");
      seen << factor->value();
      for (const char* view : {"drawing-sheet.view-top", "drawing-sheet.view-right"})
        KeskTest::WithHandId<QCheckBox>(dialog, view)->setChecked(false);
      seen << factor->value();
      if (typed > 0) {
        scale->setCurrentText("Custom");
        factor->setValue(typed);
      }
      if (fitAgain) scale->setCurrentText("Fit to sheet");
      sheet->setCurrentText("A2");
      saidSeen << read();
      chosenSeen << scale->currentText();
      dialog->accept();
    });
    QJsonObject spec{{"name", "asheet"}};
    if (!size.isEmpty()) spec.insert("partSizeMm", size);
    QVERIFY(AskForDrawingSheet(nullptr, root.filePath("a.step"), spec, {}, QString()));
    QCOMPARE(seen, shown);
    QCOMPARE(saidSeen, said);
    QCOMPARE(chosenSeen, chosen);
    QCOMPARE(spec.value("scale"), drawn);
    QCOMPARE(spec.value("sheet").toString(), QString("A2"));
    QVERIFY(!spec.contains("partSizeMm"));
  }

  // The line beside the scale says the scale the sheet is drawn at whatever order the
  // views are ticked in: a part that fits A3 at 2:1 in three views fits it only at 1:1
  // with the isometric view beside them, and the scale follows the last tick.
  void TheScaleSaidFollowsTheTicksInAnyOrder_data() {
    QTest::addColumn<QStringList>("ticks");  // each view's hand id toggled, in turn
    QTest::addColumn<double>("drawnAt");
    QTest::addColumn<QString>("said");
    const QString why = "%1, the largest standard scale at which the %2 views fit the A3 sheet";
    const QString four = why.arg("1:1", "front, top, right and isometric");
    const QString three = why.arg("2:1", "front, top and right");
    QTest::newRow("isometric ticked") << QStringList{"iso"} << 1.0 << four;
    QTest::newRow("ticked, unticked") << QStringList{"iso", "iso"} << 2.0 << three;
    QTest::newRow("ticked, unticked, ticked again") << QStringList{"iso", "iso", "iso"} << 1.0 << four;
    QTest::newRow("top off, isometric on, top on") << QStringList{"top", "iso", "top"} << 1.0 << four;
    QTest::newRow("isometric on, top off and on") << QStringList{"iso", "top", "top"} << 1.0 << four;
    QTest::newRow("isometric on, then off with top off and on")
        << QStringList{"iso", "top", "iso", "top"} << 2.0 << three;
    // The section and the detail stand where they are placed: the line does not promise
    // the views' scale for a sheet they may take smaller.
    const QString smaller = "; the %1, kept where %2 placed, may take the sheet smaller";
    QTest::newRow("the section ticked") << QStringList{"section"} << 2.0 << three + smaller.arg("section", "it is");
    QTest::newRow("the detail ticked") << QStringList{"detail"} << 2.0 << three + smaller.arg("detail", "it is");
    QTest::newRow("both ticked, isometric too") << QStringList{"section", "detail", "iso"} << 1.0
                                                << four + smaller.arg("section and the detail", "they are");
    QTest::newRow("the section ticked and unticked") << QStringList{"section", "section"} << 2.0 << three;
  }
  void TheScaleSaidFollowsTheTicksInAnyOrder() {
    QFETCH(QStringList, ticks);
    QFETCH(double, drawnAt);
    QFETCH(QString, said);
    QTemporaryDir root;
    double factorSeen = 0;
    QString saidSeen;
    QTimer::singleShot(0, [&] {
      auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      if (!dialog) return;
      for (const QString& view : ticks) {
        const bool cut = view == "section" || view == "detail";
        auto* box = KeskTest::WithHandId<QCheckBox>(dialog, qPrintable((cut ? "drawing-sheet." : "drawing-sheet.view-") +
                                                                       view));
        box->setChecked(!box->isChecked());
      }
      auto* beside = KeskTest::WithHandId<QLabel>(dialog, "drawing-sheet.scale-said");
      saidSeen = beside->isVisible() ? beside->text() : QString("nothing said");
      factorSeen = KeskTest::WithHandId<QDoubleSpinBox>(dialog, "drawing-sheet.drawn-at")->value();
      dialog->accept();
    });
    QJsonObject spec{{"name", "asheet"}, {"partSizeMm", QJsonArray{60, 40, 20}}};
    QVERIFY(AskForDrawingSheet(nullptr, root.filePath("a.step"), spec, {}, QString()));
    QCOMPARE(saidSeen, said);
    QCOMPARE(factorSeen, drawnAt);
    QCOMPARE(spec.value("scale"), QJsonValue("fit"));
  }

  // A dimension added widens the room between the views only when it stands in a row
  // beside its view: a disc 60 mm across fits A3 at 2:1 with its rim's radius or
  // diameter asked, as the engine then draws it; a length, or a second circle's leader
  // led out further, takes it to 1:1.
  void TheScaleSaidCountsTheRowsDimensionsTake_data() {
    QTest::addColumn<QStringList>("asked");  // each dimension added on the top view: its edge's ref and kind
    QTest::addColumn<double>("drawnAt");
    QTest::newRow("the rim's diameter") << QStringList{"Edge3 Diameter Dimension"} << 2.0;
    QTest::newRow("the rim's radius") << QStringList{"Edge3 Radius Dimension"} << 2.0;
    QTest::newRow("an upright's length") << QStringList{"Edge1 Linear Dimension"} << 1.0;
    QTest::newRow("the rim's and the bore's diameters")
        << QStringList{"Edge3 Diameter Dimension", "Edge5 Diameter Dimension"} << 1.0;
  }
  void TheScaleSaidCountsTheRowsDimensionsTake() {
    QFETCH(QStringList, asked);
    QFETCH(double, drawnAt);
    const auto edgeOf = [](const char* token, const char* ref, const char* geometry, double sizeMm, double radiusMm,
                           std::array<double, 3> centreMm) {
      SheetEdge edge;
      edge.token = token;
      edge.ref = ref;
      edge.geometry = geometry;
      edge.sizeMm = sizeMm;
      edge.hasRadius = radiusMm > 0;
      edge.radiusMm = radiusMm;
      edge.centreMm = centreMm;
      return edge;
    };
    const QList<SheetEdge> edges{
        edgeOf("edge:Line:20:30,0,10:0,0,1:-:1", "Edge1", "Line", 20, 0, {30, 0, 10}),
        edgeOf("edge:Circle:188.495559215:0,0,20:0,0,1:30:3", "Edge3", "Circle", 188.495559215, 30, {0, 0, 20}),
        edgeOf("edge:Circle:62.8318530718:0,0,20:0,0,1:10:5", "Edge5", "Circle", 62.8318530718, 10, {0, 0, 20})};
    QTemporaryDir root;
    double factorSeen = 0;
    QString saidSeen;
    QTimer::singleShot(0, [&] {
      auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      if (!dialog) return;
      for (const QString& one : asked) {
        KeskTest::WithHandId<QComboBox>(dialog, "drawing-sheet.dimension-view")->setCurrentText("top");
        auto* edge = KeskTest::WithHandId<QComboBox>(dialog, "drawing-sheet.dimension-edge");
        for (int i = 0; i < edge->count(); ++i)
          if (edge->itemText(i).startsWith(one.section(' ', 0, 0) + "  ")) edge->setCurrentIndex(i);
        KeskTest::WithHandId<QComboBox>(dialog, "drawing-sheet.dimension-as")->setCurrentText(one.section(' ', 1));
        KeskTest::WithHandId<QPushButton>(dialog, "drawing-sheet.add-dimension")->click();
      }
      auto* beside = KeskTest::WithHandId<QLabel>(dialog, "drawing-sheet.scale-said");
      saidSeen = beside->isVisible() ? beside->text() : QString("nothing said");
      factorSeen = KeskTest::WithHandId<QDoubleSpinBox>(dialog, "drawing-sheet.drawn-at")->value();
      dialog->accept();
    });
    QJsonObject spec{{"name", "asheet"}, {"partSizeMm", QJsonArray{60, 60, 20}}};
    QVERIFY(AskForDrawingSheet(nullptr, root.filePath("a.step"), spec, edges, QString()));
    // Each dimension reached the spec on the edge it was added on.
    QStringList sent, meant;
    for (const QJsonValue& dimension : spec.value("dimensions").toArray())
      sent << "Edge" + dimension.toObject().value("of").toString().section(':', -1);
    for (const QString& one : asked) meant << one.section(' ', 0, 0);
    QCOMPARE(sent, meant);
    QCOMPARE(factorSeen, drawnAt);
    QCOMPARE(saidSeen, QStringLiteral("%1, the largest standard scale at which the front, top and right views fit "
                                      "the A3 sheet")
                           .arg(drawnAt == 2.0 ? "2:1" : "1:1"));
    QCOMPARE(spec.value("scale"), QJsonValue("fit"));
  }

  // The dimensions a drawing drawn before holds open the dialog listed as the person
  // added them, an edge the part lists now by its name and one it no longer lists by the
  // ref kept; they count in the scale, and the person may remove one before drawing.
  void OfferedDimensionsAreListedAndKept() {
    SheetEdge rim;
    rim.token = "edge:Circle:188.495559215:0,0,20:0,0,1:30:3";
    rim.ref = "Edge3";
    rim.geometry = "Circle";
    rim.sizeMm = 188.495559215;
    rim.hasRadius = true;
    rim.radiusMm = 30;
    SheetEdge upright;
    upright.token = "edge:Line:20:30,0,10:0,0,1:-:1";
    upright.ref = "Edge1";
    upright.geometry = "Line";
    upright.sizeMm = 20;
    const QJsonArray kept{
        QJsonObject{{"view", "top"}, {"of", rim.token}, {"as", "diameter"}, {"thread", "M8"}},
        QJsonObject{{"view", "top"}, {"of", upright.token}, {"as", "length"}},
        QJsonObject{{"view", "front"}, {"of", "edge:gone"}, {"as", "position"}, {"b", rim.token}},
        QJsonObject{{"view", "front"}, {"of", rim.token}, {"as", "radius"}, {"atMm", QJsonArray{10, 20}}}};
    QTemporaryDir root;
    QStringList rows;
    double factor = 0;
    QTimer::singleShot(0, [&] {
      auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      if (!dialog) return;
      auto* list = KeskTest::WithHandId<QListWidget>(dialog, "drawing-sheet.dimensions");
      for (int i = 0; i < list->count(); ++i) rows << list->item(i)->text();
      factor = KeskTest::WithHandId<QDoubleSpinBox>(dialog, "drawing-sheet.drawn-at")->value();
      list->setCurrentRow(3);
      KeskTest::WithHandId<QPushButton>(dialog, "drawing-sheet.remove-dimension")->click();
      dialog->accept();
    });
    QJsonObject spec{{"name", "asheet"}, {"partSizeMm", QJsonArray{60, 60, 20}}, {"dimensions", kept}};
    QVERIFY(AskForDrawingSheet(nullptr, root.filePath("a.step"), spec, {upright, rim}, QString()));
    QCOMPARE(rows, (QStringList{"Diameter Dimension of Edge3 in top", "Linear Dimension of Edge1 in top", "Position Dimension of edge:gone from Edge3 in front",
                                "Radius Dimension of Edge3 in front"}));
    // The length takes a row beside the top view, as one added now would.
    QCOMPARE(factor, 1.0);
    QCOMPARE(spec.value("dimensions").toArray(), (QJsonArray{kept.at(0), kept.at(1), kept.at(2)}));
  }

  // Accepted, the spec is drawn beside the part and its record opened.
  void AcceptedSpecIsDrawn() {
    QTemporaryDir root;
    WriteFileForRun(root.filePath("a.step"), DrawSheetBox());
    MainWindow w;
    w.nobodyHere = true;
    w.askForDrawingSheet = [](QWidget*, const QString&, QJsonObject& spec, const QList<SheetEdge>&, const QString&) {
      spec = QJsonObject{{"name", "b1"}, {"of", "a.step"}, {"sheet", "A4"}, {"template", true}};
      return true;
    };
    QSignalSpy loaded(&w, &MainWindow::ProjectLoaded);
    w.openPath = root.filePath("a.step");
    w.runs().DrawSheetDialog();
    QVERIFY(loaded.wait(120000));
    QFile written(root.filePath("b1.sheet.json"));
    QVERIFY(written.open(QIODevice::ReadOnly));
    QCOMPARE(QJsonDocument::fromJson(written.readAll()).object().value("sheet").toString(), QString("A4"));
    QTRY_VERIFY(w.pages().DrawingSheetPageShowing());
    QVERIFY(QFile::exists(root.filePath("b1.caddrawsheet.json")));
    const QList<QStringList> runs = RunsOf("cad");
    QCOMPARE(runs.size(), 2);
    QCOMPARE(runs.at(1).mid(0, 3), (QStringList{"cad", "sheet", "b1.sheet.json"}));
  }

  // Each Drawing entry that names a choice opens the dialog with that choice ticked and a
  // first sheet's free name; the dialog starts afresh, none of a sheet drawn before with
  // every choice comes back.
  void DrawingEntriesOpenTheSheetWithTheirChoice_data() {
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QStringList>("ticked");  // the hand ids of the boxes ticked on opening
    QTest::newRow("Drawing Sheet...") << "part.drawing-sheet" << QStringList{};
    QTest::newRow("Centre Marks") << "drawing.center-marks" << QStringList{"drawing-sheet.center-marks"};
    QTest::newRow("Hidden Lines") << "drawing.hidden-lines" << QStringList{"drawing-sheet.hidden-lines"};
    QTest::newRow("Section View") << "drawing.section-view" << QStringList{"drawing-sheet.section"};
    QTest::newRow("Detail View") << "drawing.detail-view" << QStringList{"drawing-sheet.detail"};
  }
  void DrawingEntriesOpenTheSheetWithTheirChoice() {
    QFETCH(QString, entry);
    QFETCH(QStringList, ticked);
    QTemporaryDir root;
    WriteFileForRun(root.filePath("a.step"), DrawSheetBox());
    MainWindow w;
    w.nobodyHere = true;
    w.askForDrawingSheet = [](QWidget*, const QString&, QJsonObject& spec, const QList<SheetEdge>&, const QString&) {
      spec = QJsonObject{{"name", "b1"},          {"of", "a.step"},          {"sheet", "A2"},
                         {"views", QJsonArray{"front"}}, {"hiddenLines", true}, {"centreMarks", true},
                         {"section", QJsonObject{{"atMm", QJsonArray{1, 2, 3}}}},
                         {"detail", QJsonObject{{"view", "front"}}},
                         {"template", true}};
      return true;
    };
    QSignalSpy loaded(&w, &MainWindow::ProjectLoaded);
    // Opened as the window opens a part, so that its entries say so now rather than at
    // whichever later refresh of the menus comes first.
    w.openNow().NoteWhatIsOpen(root.filePath("a.step"), QString());
    w.runs().DrawSheetDialog();
    QVERIFY(loaded.wait(120000));
    QVERIFY(QFile::exists(root.filePath("b1.sheet.json")));

    // The real dialog, as the window would run it, read once it shows.
    bool opened = false;
    QString name;
    QString sheet;
    QStringList boxesTicked;
    w.askForDrawingSheet = [&](QWidget*, const QString& part, QJsonObject& spec, const QList<SheetEdge>& edges,
                               const QString& refused) {
      QTimer::singleShot(0, &w, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog) return;
        name = KeskTest::WithHandId<QLineEdit>(dialog, "drawing-sheet.name")->text();
        sheet = KeskTest::WithHandId<QComboBox>(dialog, "drawing-sheet.sheet")->currentText();
        for (const char* box : {"drawing-sheet.center-marks", "drawing-sheet.hidden-lines",
                                "drawing-sheet.section", "drawing-sheet.detail"})
          if (KeskTest::WithHandId<QCheckBox>(dialog, box)->isChecked()) boxesTicked << box;
        dialog->reject();
      });
      const bool drawn = AskForDrawingSheet(nullptr, part, spec, edges, refused);
      opened = true;
      return drawn;
    };
    QAction* action = w.Command(entry);
    QVERIFY(action && action->isEnabled());
    action->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(opened, 60000);
    QCOMPARE(name, QString("a drawing"));
    QCOMPARE(sheet, QString("A3"));
    QCOMPARE(boxesTicked, ticked);
  }

  // The menu's Drawing Sheet on a part in hand exports it first and asks the dialog for
  // the exported file, with its edges.
  void MenuEntryDrawsThePartInHand() {
    QTemporaryDir folder;
    MainWindow w;
    w.nobodyHere = true;
    QVERIFY(DrawSheetOpenBox(w, folder));
    QString askedPart;
    qsizetype askedEdges = -1;
    w.askForDrawingSheet = [&](QWidget*, const QString& part, QJsonObject&, const QList<SheetEdge>& edges,
                               const QString&) {
      askedPart = part;
      askedEdges = edges.size();
      return false;
    };
    QAction* entry = w.Command(QStringLiteral("part.drawing-sheet"));
    QVERIFY(entry && entry->isEnabled());
    entry->trigger();
    QTRY_VERIFY(!askedPart.isEmpty());
    QVERIFY2(askedPart.endsWith(".step") && QFileInfo(askedPart).isFile(), qPrintable(askedPart));
    QCOMPARE(askedEdges, qsizetype(12));
  }

  // With the window's light the dialog lights the chosen edge in the viewport and stands
  // over the window's middle; with another parent and no light it lights nothing.
  void EdgeLightFollowsTheChosenEdge() {
    QTemporaryDir folder;
    MainWindow w;
    w.nobodyHere = true;
    QVERIFY(DrawSheetOpenBox(w, folder));
    const QList<SheetEdge> edges = DrawSheetEdgesOf(w);
    const int first = SheetEdgeInSession(edges.at(0), w.subshapes);
    const int second = SheetEdgeInSession(edges.at(1), w.subshapes);
    QVERIFY(first >= 1 && second >= 1 && first != second);
    // Lit by a pick before the dialog opens, which the dialog's light must not leave behind.
    w.viewport->LightEdge(second, {first});
    w.move(100, 50);
    w.resize(1400, 900);

    QList<int> lit;
    QPoint at;
    QPoint middle;
    QTimer::singleShot(0, &w, [&] {
      auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      if (!dialog) return;
      // Centred over the window as far as the screen lets it be.
      QRect want(QPoint(0, 0), dialog->frameGeometry().size());
      want.moveCenter(w.frameGeometry().center());
      const QRect room = dialog->screen()->availableGeometry();
      want.moveLeft(std::clamp(want.left(), room.left(), std::max(room.left(), room.right() - want.width() + 1)));
      want.moveTop(std::clamp(want.top(), room.top(), std::max(room.top(), room.bottom() - want.height() + 1)));
      at = dialog->frameGeometry().topLeft();
      middle = want.topLeft();
      lit << w.viewport->LitEdge();
      auto* edge = dialog->findChild<QComboBox*>();
      for (QComboBox* combo : dialog->findChildren<QComboBox*>())
        if (KeskTest::HandIdOf(combo) == QLatin1String("drawing-sheet.dimension-edge")) edge = combo;
      for (int index : {1, 2}) {
        edge->setCurrentIndex(index);
        lit << w.viewport->LitEdge() << int(w.viewport->LitEdgesAlso().size());
      }
      dialog->reject();
    });
    QJsonObject spec{{"kept", true}};
    QVERIFY(
        !AskForDrawingSheet(&w, folder.filePath("plate.step"), spec, edges, QString(), SheetEdgeLight(&w)));
    QCOMPARE(lit, (QList<int>{first, second, 0, -1, 0}));
    // Cancelled, the viewport shows what it showed before the dialog lit anything.
    QCOMPARE(w.viewport->LitEdge(), second);
    QCOMPARE(w.viewport->LitEdgesAlso(), QList<int>{first});
    // Shown, the dialog stands over the middle of the window, give or take its frame's margin,
    // and inside the screen.
    QVERIFY2((at - middle).manhattanLength() <= 8, qPrintable(QStringLiteral("%1,%2 over %3,%4")
                                                                 .arg(at.x()).arg(at.y()).arg(middle.x()).arg(middle.y())));
    QCOMPARE(spec, (QJsonObject{{"kept", true}}));

    QWidget other;
    w.viewport->LightEdge(-1, {});
    int litElsewhere = 0;
    QTimer::singleShot(0, &w, [&] {
      auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      if (!dialog) return;
      litElsewhere = w.viewport->LitEdge();
      dialog->accept();
    });
    QVERIFY(AskForDrawingSheet(&other, folder.filePath("plate.step"), spec, edges, QString()));
    QCOMPARE(litElsewhere, -1);
    QCOMPARE(spec.value("of").toString(), QString("plate.step"));
    QCOMPARE(spec.value("template").toBool(), true);
  }

  // The plate with its hole, padded in the window and drawn from the Drawing menu: each
  // view is the plate's own size at the sheet's scale, placed as the projection method
  // puts it, the top view carries the hole's circle and the front and side views carry
  // the hole as hidden lines when they are asked for.
  void PlateIsDrawnWithItsHole_data() {
    QTest::addColumn<QString>("projection");
    QTest::addColumn<bool>("hiddenLines");
    QTest::addColumn<QJsonValue>("scale");
    QTest::addColumn<double>("drawnAt");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("refused");
    // On A4 the three views need 98 by 43 mm at 1:1 and three gaps of 20 mm each way,
    // room for their overall sizes and names; the room above the title block is 267 by
    // 150 mm, so 2:1 is the largest standard scale, and 5:1 would run off the page.
    QTest::newRow("first angle, fit") << "first-angle" << true << QJsonValue("fit") << 2.0 << "2:1" << QString();
    QTest::newRow("third angle at 1:1, no hidden lines")
        << "third-angle" << false << QJsonValue(1) << 1.0 << "1:1" << QString();
    QTest::newRow("a scale the sheet cannot hold")
        << "first-angle" << true << QJsonValue(5) << 5.0 << "5:1"
        << "cad sheet: at 5:1 the views need 550 by 275 mm and the A4 sheet has room for 267 by 150 mm, so nothing "
           "was drawn; 2:1 is the largest standard scale at which they fit";
  }
  void PlateIsDrawnWithItsHole() {
    QFETCH(QString, projection);
    QFETCH(bool, hiddenLines);
    QFETCH(QJsonValue, scale);
    QFETCH(double, drawnAt);
    QFETCH(QString, label);
    QFETCH(QString, refused);
    QTemporaryDir folder;
    WriteFileForRun(folder.filePath("plate.sketch.json"), DrawSheetPlateSketch());
    MainWindow w;
    w.nobodyHere = true;
    w.projectRoot = folder.path();
    QSignalSpy loaded(&w, &MainWindow::ProjectLoaded);
    w.partSession().OpenPaddedSketchOnKernel("plate", 15);
    QVERIFY(loaded.wait(120000));
    w.askForDrawingSheet = [&](QWidget*, const QString& part, QJsonObject& spec, const QList<SheetEdge>&,
                               const QString&) {
      spec = QJsonObject{{"name", "plate sheet"},
                         {"of", QFileInfo(part).fileName()},
                         {"sheet", "A4"},
                         {"scale", scale},
                         {"views", QJsonArray{"front", "top", "right"}},
                         {"projection", projection},
                         {"hiddenLines", hiddenLines},
                         {"title", QJsonObject{{"title", "Plate"}, {"material", "S355"}}}};
      return true;
    };
    QSignalSpy answered(&w, &MainWindow::ProjectLoaded);
    w.Command(QStringLiteral("part.drawing-sheet"))->trigger();
    if (!refused.isEmpty()) {
      // Nothing is drawn off the page: the sheet is refused with what would fit.
      QVERIFY(answered.wait(120000));
      QCOMPARE(w.lastMessage, refused);
      QVERIFY(!w.pages().DrawingSheetPageShowing());
      QVERIFY(!QFile::exists(folder.filePath("platesheet-sheet.svg")));
      return;
    }
    QTRY_VERIFY_WITH_TIMEOUT(w.pages().DrawingSheetPageShowing(), 60000);
    SheetPlanView* plan = w.openers().drawingSheet->DrawingView();
    QVERIFY(plan && plan->DrawingLoaded());
    const DrawingSheetRecord& record = plan->Record();
    QCOMPARE(record.scale, drawnAt);
    QCOMPARE(record.scaleLabel, label);
    QCOMPARE(record.scaleRule, scale.isString() ? QString("fit") : QString("as asked"));
    QCOMPARE(record.pageMm, (std::array<double, 2>{297, 210}));
    QCOMPARE(record.arrangement, projection == "first-angle" ? QString("first angle") : QString("third angle"));
    QVERIFY2(record.mismatches.isEmpty(), qPrintable(record.mismatches.join("; ")));
    QCOMPARE(record.sizeMm, (std::array<double, 3>{70, 28, 15}));
    QVERIFY(record.part == "Plate" && record.material == "S355" && !record.hasNumber);
    // The hole is located from the plate's edges: the top view carries only the plate's
    // depth beside it (its length is the front view's), so even at 2:1 on A4 there is room.
    QStringList located, unlocated;
    for (const DrawingSheetDimension& d : record.dimensions)
      if (d.of.startsWith("hole centre from")) located << QStringLiteral("%1 %2").arg(d.of).arg(d.valueMm);
    for (const DrawingSheetAbsent& a : record.absent)
      if (a.of == "hole centre") unlocated << a.why;
    QCOMPARE(located + unlocated, (QStringList{"hole centre from left edge 35", "hole centre from bottom edge 14"}));
    QFile drawn(folder.filePath(record.svgPath));
    QVERIFY(drawn.open(QIODevice::ReadOnly));
    const QByteArray svg = drawn.readAll();
    QCOMPARE(record.svgSha256, QString(QCryptographicHash::hash(svg, QCryptographicHash::Sha256).toHex()));

    // Each view the plate's own size at the scale, and the measured box's.
    const QMap<QString, QSizeF> plate{{"front", {70, 15}}, {"top", {70, 28}}, {"right", {28, 15}}};
    for (auto it = plate.cbegin(); it != plate.cend(); ++it) {
      const DrawingSheetView* view = DrawSheetView(record, it.key());
      QVERIFY2(view, qPrintable(it.key()));
      QCOMPARE(view->widthMm, it.value().width() * drawnAt);
      QCOMPARE(view->heightMm, it.value().height() * drawnAt);
      QCOMPARE(view->expectedMm, (std::array<double, 2>{it.value().width() * drawnAt, it.value().height() * drawnAt}));
    }
    const DrawingSheetView& front = *DrawSheetView(record, "front");
    const DrawingSheetView& top = *DrawSheetView(record, "top");
    const DrawingSheetView& right = *DrawSheetView(record, "right");
    QCOMPARE(front.direction, (std::array<double, 3>{0, -1, 0}));
    // First angle puts the top view below the front and the right view on its left;
    // third angle puts them above and on the right.
    const double side = projection == "first-angle" ? 1 : -1;
    QCOMPARE(top.atMm[0], front.atMm[0]);
    QVERIFY(side * (top.atMm[1] - front.atMm[1]) > 0);
    QCOMPARE(right.atMm[1], front.atMm[1]);
    QVERIFY(side * (front.atMm[0] - right.atMm[0]) > 0);

    // The top view sees the hole as its circle, 20 mm across at the scale, about the
    // middle of the plate; its outline is the plate's four sides.
    QList<QPointF> rim;
    for (const QList<QPointF>& line : DrawSheetLines(svg, "top", "visible"))
      if (line.size() > 2) rim << line;
    QVERIFY(rim.size() > 16);
    double low = 1e9, high = 0;
    for (const QPointF& at : rim) {
      const double r = std::hypot(at.x() - top.atMm[0], at.y() - top.atMm[1]);
      low = std::min(low, r);
      high = std::max(high, r);
    }
    QVERIFY2(std::fabs(low - 10 * drawnAt) < 0.02 && std::fabs(high - 10 * drawnAt) < 1e-3,
             qPrintable(QString("%1 to %2").arg(low).arg(high)));
    QCOMPARE(top.edgesVisible, 5);
    // The front and side views see the hole's sides as hidden lines, 10 mm either side
    // of the middle, the plate's thickness high; none when they are not asked for.
    for (const DrawingSheetView* view : {&front, &right}) {
      const QList<QList<QPointF>> hidden = DrawSheetLines(svg, view->name, "hidden");
      for (double off : {-10.0, 10.0})
        QCOMPARE(DrawSheetUprights(hidden, *view, view->atMm[0] + off * drawnAt), hiddenLines ? 1 : 0);
      QCOMPARE(DrawSheetUprights(DrawSheetLines(svg, view->name, "visible"), *view, view->atMm[0]), 0);
      QCOMPARE(view->edgesVisible, 4);
    }
  }

  // Drawn again from the first drawing's tab, the second sheet's title block carries the
  // part's material as the first's does, and the dialog offers the dimension the person
  // added to the first.
  void DrawnAgainTheSheetKeepsThePartsMaterial() {
    QTemporaryDir folder;
    WriteFileForRun(folder.filePath("plate.sketch.json"), DrawSheetPlateSketch());
    MainWindow w;
    w.nobodyHere = true;
    w.projectRoot = folder.path();
    QSignalSpy loaded(&w, &MainWindow::ProjectLoaded);
    w.partSession().OpenPaddedSketchOnKernel("plate", 15);
    QVERIFY(loaded.wait(120000));
    QString why;
    QVERIFY2(w.nodes().SetPartField("material", "Steel-S235", why), qPrintable(why));
    QTRY_COMPARE_WITH_TIMEOUT(w.partInHand.spec.value("material").toString(), QString("Steel-S235"), 60000);

    QStringList names;
    QStringList materials;
    QStringList offered;  // the dimensions each opening of the dialog starts with
    const QJsonArray added{QJsonObject{{"view", "front"}, {"of", "edge:edge1"}, {"as", "length"}}};
    w.askForDrawingSheet = [&](QWidget*, const QString& part, QJsonObject& spec, const QList<SheetEdge>&,
                               const QString&) {
      names << spec.value("name").toString();
      materials << spec.value("title").toObject().value("material").toString();
      offered << QString::fromUtf8(QJsonDocument(spec.value("dimensions").toArray()).toJson(QJsonDocument::Compact));
      spec.insert("of", QFileInfo(part).fileName());
      spec.insert("views", QJsonArray{"front"});
      if (names.size() == 1) spec.insert("dimensions", added);
      return true;
    };
    QAction* entry = w.Command(QStringLiteral("part.drawing-sheet"));
    QVERIFY(entry && entry->isEnabled());
    entry->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(w.pages().DrawingSheetPageShowing(), 60000);
    SheetPlanView* plan = w.openers().drawingSheet->DrawingView();
    QTRY_VERIFY_WITH_TIMEOUT(plan && plan->DrawingLoaded() && plan->Record().name == names.value(0), 60000);
    QCOMPARE(plan->Record().material, QString("Steel S235"));

    // Draw Again, with the first drawing's tab in front.
    QVERIFY(entry->isEnabled());
    entry->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(names.size(), qsizetype(2), 60000);
    QCOMPARE(names, (QStringList{"Part1 drawing", "Part1 drawing 2"}));
    QCOMPARE(materials, (QStringList{"Steel S235", "Steel S235"}));
    QCOMPARE(offered, (QStringList{"[]", QString::fromUtf8(QJsonDocument(added).toJson(QJsonDocument::Compact))}));
    QTRY_VERIFY_WITH_TIMEOUT((plan = w.openers().drawingSheet->DrawingView()) && plan->DrawingLoaded() &&
                                 plan->Record().name == names.value(1),
                             60000);
    QCOMPARE(plan->Record().material, QString("Steel S235"));

    // The drawing row's Draw Again draws the drawing in front again: under its own name,
    // into its own files and tab, the dialog starting from what it was drawn with.
    const qsizetype tabs = w.docs().documents.size();
    QAction* again = w.Command(QStringLiteral("drawing.draw-again"));
    QVERIFY(again && again->isEnabled());
    again->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(names.size(), qsizetype(3), 60000);
    QCOMPARE(names.value(2), QString("Part1 drawing 2"));
    QCOMPARE(materials.value(2), QString("Steel S235"));
    QCOMPARE(offered.value(2), offered.value(1));
    QTRY_VERIFY_WITH_TIMEOUT((plan = w.openers().drawingSheet->DrawingView()) && plan->DrawingLoaded() &&
                                 plan->Record().name == names.value(1),
                             60000);
    QCOMPARE(w.docs().documents.size(), tabs);
    QVERIFY(!QFileInfo::exists(folder.filePath("Part1 drawing 3.sheet.json")));
  }

  // Draw Again offers the dialog what the drawing in front was drawn with: the spec
  // beside it, and what its record keeps wherever that spec, from an older file, holds
  // less or is gone; under the drawing's own name each time.
  void DrawAgainOffersWhatTheDrawingWasDrawnWith_data() {
    QTest::addColumn<QString>("beside");  // what is left of the spec beside the record
    QTest::addColumn<QStringList>("kept");  // the members Draw Again offers as they were drawn
    const QStringList recorded{"sheet", "scale", "views", "projection", "title"};
    QTest::newRow("its spec") << "whole" << (recorded + QStringList{"hiddenLines", "revisions"});
    QTest::newRow("an older spec holding less") << "older" << (recorded + QStringList{"hiddenLines"});
    QTest::newRow("no spec beside the record") << "none" << recorded;
  }
  void DrawAgainOffersWhatTheDrawingWasDrawnWith() {
    QFETCH(QString, beside);
    QFETCH(QStringList, kept);
    QTemporaryDir folder;
    WriteFileForRun(folder.filePath("plate.sketch.json"), DrawSheetPlateSketch());
    MainWindow w;
    w.nobodyHere = true;
    w.projectRoot = folder.path();
    QSignalSpy loaded(&w, &MainWindow::ProjectLoaded);
    w.partSession().OpenPaddedSketchOnKernel("plate", 15);
    QVERIFY(loaded.wait(120000));

    // Drawn first as a person would fill the dialog: A3 at 1:2, three views, third angle.
    QJsonObject first;
    QList<QJsonObject> offered;
    w.askForDrawingSheet = [&](QWidget*, const QString& part, QJsonObject& spec, const QList<SheetEdge>&,
                               const QString&) {
      offered << spec;
      if (offered.size() > 1) return false;
      first = QJsonObject{{"name", spec.value("name")},
                          {"of", QFileInfo(part).fileName()},
                          {"sheet", "A3"},
                          {"scale", 0.5},
                          {"views", QJsonArray{"front", "top", "right"}},
                          {"projection", "third-angle"},
                          {"template", true},
                          {"title", QJsonObject{{"title", "Plate"}, {"number", "P-1"}, {"material", "S355"},
                                                {"createdBy", "Ann"}, {"issued", "2026-12-30"}, {"sheetOf", "1/1"}}},
                          {"revisions", QJsonArray{QJsonObject{{"rev", "A"}, {"date", ""}, {"description", "first"},
                                                               {"by", "Ann"}}}},
                          {"hiddenLines", true},
                          {"centreMarks", false}};
      spec = first;
      return true;
    };
    w.Command(QStringLiteral("part.drawing-sheet"))->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(w.pages().DrawingSheetPageShowing(), 60000);
    SheetPlanView* plan = w.openers().drawingSheet->DrawingView();
    QTRY_VERIFY_WITH_TIMEOUT(plan && plan->DrawingLoaded() && plan->Record().name == first.value("name").toString(),
                             60000);
    QCOMPARE(plan->Record().scaleLabel, QString("1:2"));

    const QString name = first.value("name").toString();
    const QString specPath = folder.filePath(name + ".sheet.json");
    QVERIFY(QFileInfo::exists(specPath));
    if (beside == "older") {
      // A spec as an older dialog wrote it: no sheet, scale, views, projection or title.
      QJsonObject older = first;
      for (const char* key : {"sheet", "scale", "views", "projection", "title", "revisions"}) older.remove(key);
      WriteFileForRun(specPath, QJsonDocument(older).toJson());
    }
    if (beside == "none") QVERIFY(QFile::remove(specPath));

    QAction* again = w.Command(QStringLiteral("drawing.draw-again"));
    QVERIFY(again && again->isEnabled());
    again->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(offered.size(), qsizetype(2), 60000);
    const QJsonObject& asked = offered.at(1);
    QCOMPARE(asked.value("name").toString(), name);
    QCOMPARE(asked.value("of").toString(), first.value("of").toString());
    for (const QString& key : kept)
      QVERIFY2(asked.value(key) == first.value(key),
               qPrintable(key + ": " + QJsonDocument(QJsonObject{{"is", asked.value(key)}}).toJson(QJsonDocument::Compact)));
    QVERIFY(asked.value("partSizeMm").toArray().size() == 3);
  }

  // The plate drawn as a person asks for it in the dialog: Center Marks ticked and four
  // dimensions added. The sheet carries the centre mark of the hole in the top view, the
  // length, width and hole diameter there and the thickness in the front view, each
  // measured twice, and no overall size again on any view, since those four give the
  // part's three sizes; what the views cannot carry is said
  // with its reason; the title block holds the part's material; the PDF holds all of it
  // as words, and the DXF the dimensions on a layer of their own.
  void PlateSheetCarriesWhatTheDialogAsks() {
    QTemporaryDir folder;
    WriteFileForRun(folder.filePath("plate.sketch.json"), DrawSheetPlateSketch());
    MainWindow w;
    w.nobodyHere = true;
    w.projectRoot = folder.path();
    QSignalSpy loaded(&w, &MainWindow::ProjectLoaded);
    w.partSession().OpenPaddedSketchOnKernel("plate", 15);
    QVERIFY(loaded.wait(120000));
    QString why;
    QVERIFY2(w.nodes().SetPartField("material", "Steel-S235", why), qPrintable(why));
    QTRY_COMPARE_WITH_TIMEOUT(w.partInHand.spec.value("material").toString(), QString("Steel-S235"), 60000);

    // The dialog as a person fills it, once its template has loaded.
    QString materialShown;
    QStringList added;
    QStringList refs;  // the edges chosen, by their references in the listing
    QTimer filler;
    filler.setInterval(20);
    connect(&filler, &QTimer::timeout, &w, [&] {
      auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      auto* said = dialog ? KeskTest::WithHandId<QLabel>(dialog, "drawing-sheet.template-said") : nullptr;
      if (!said || said->text().endsWith("...")) return;
      filler.stop();
      const auto control = [dialog](const QString& word) {
        return KeskTest::WithHandId<QWidget>(dialog, "drawing-sheet." + word);
      };
      materialShown = qobject_cast<QLineEdit*>(control("material"))->text();
      qobject_cast<QLineEdit*>(control("checked-by"))->setText("B. Checker");
      qobject_cast<QLineEdit*>(control("legal-owner"))->setText("Kesk Works");
      qobject_cast<QLineEdit*>(control("general-tolerances"))->setText("ISO 2768-m");
      qobject_cast<QComboBox*>(control("sheet"))->setCurrentText("A4");
      qobject_cast<QCheckBox*>(control("center-marks"))->setChecked(true);
      auto* view = qobject_cast<QComboBox*>(control("dimension-view"));
      auto* edge = qobject_cast<QComboBox*>(control("dimension-edge"));
      auto* as = qobject_cast<QComboBox*>(control("dimension-as"));
      // Each edge by its kind, size and centre in its token: the plate's front long edge
      // and its left short one at the bottom, the hole's top rim, a front upright, the
      // hole's bottom rim and the upright seam of the hole.
      const QList<std::array<QString, 3>> asked{{"top", ":Line:70:35,0,0:", "Linear Dimension"},
                                                {"top", ":Line:28:0,14,0:", "Linear Dimension"},
                                                {"top", ":Circle:62.8318530718:35,14,15:", "Diameter Dimension"},
                                                {"front", ":Line:15:0,0,7.5:", "Linear Dimension"},
                                                {"front", ":Circle:62.8318530718:35,14,0:", "Diameter Dimension"},
                                                {"front", ":Line:15:45,14,7.5:", "Linear Dimension"}};
      for (const std::array<QString, 3>& one : asked) {
        view->setCurrentText(one[0]);
        for (int i = 0; i < edge->count(); ++i)
          if (edge->itemData(i).toString().contains(one[1])) edge->setCurrentIndex(i);
        refs << edge->currentText().section("  ", 0, 0);
        as->setCurrentText(one[2]);
        qobject_cast<QPushButton*>(control("add-dimension"))->click();
      }
      auto* list = qobject_cast<QListWidget*>(control("dimensions"));
      for (int i = 0; i < list->count(); ++i) added << list->item(i)->text();
      dialog->accept();
    });
    filler.start();
    w.Command(QStringLiteral("part.drawing-sheet"))->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(w.pages().DrawingSheetPageShowing(), 60000);
    QCOMPARE(materialShown, QString("Steel S235"));
    QCOMPARE(refs.size(), 6);
    QCOMPARE(added, (QStringList{"Linear Dimension of %1 in top", "Linear Dimension of %2 in top",
                                 "Diameter Dimension of %3 in top", "Linear Dimension of %4 in front",
                                 "Diameter Dimension of %5 in front", "Linear Dimension of %6 in front"})
                        .replaceInStrings("%1", refs[0]).replaceInStrings("%2", refs[1]).replaceInStrings("%3", refs[2])
                        .replaceInStrings("%4", refs[3]).replaceInStrings("%5", refs[4]).replaceInStrings("%6", refs[5]));
    SheetPlanView* plan = w.openers().drawingSheet->DrawingView();
    QVERIFY(plan && plan->DrawingLoaded());
    const DrawingSheetRecord& record = plan->Record();
    QCOMPARE(record.material, QString("Steel S235"));
    // At 2:1 the A4 holds the views but not the figures that locate the hole, so fit
    // keeps to 1:1.
    QCOMPARE(record.scale, 1.0);
    const double at = record.scale;
    QVERIFY2(record.mismatches.isEmpty(), qPrintable(record.mismatches.join("; ")));
    QVERIFY2(record.askedFor.contains("centre marks at the centres of the round edges: 1 in the top view"),
             qPrintable(record.askedFor.join("; ")));
    const DrawingSheetView& top = *DrawSheetView(record, "top");

    // Each dimension measured on the kernel's edge and on the view, the same figure; its
    // line as long as the edge on the page, outside the view.
    QStringList placed;
    for (const DrawingSheetDimension& d : record.dimensions)
      placed << QStringLiteral("%1 %2 %3 %4 %5")
                    .arg(d.view, d.subshapeRef.isEmpty() || d.of.startsWith("hole") ? d.of : d.subshapeRef, d.kind,
                         QString::number(d.valueMm), QString::number(d.techDrawMm));
    // The hole sized by the dialog's own diameter is still located, from the plate's edges;
    // an overall size that an asked length gives already, on any view, is not printed again.
    QCOMPARE(placed, (QStringList{"top " + refs[0] + " length 70 70", "top " + refs[1] + " length 28 28",
                                  "top " + refs[2] + " diameter 20 20", "front " + refs[3] + " length 15 15",
                                  "top hole centre from left edge length 35 35",
                                  "top hole centre from bottom edge length 14 14"}));
    QVERIFY2(record.askedFor.contains("dimensions placed on the views: 4 of 6"),
             qPrintable(record.askedFor.join("; ")));
    const DrawingSheetDimension& length = record.dimensions.at(0);
    QCOMPARE(std::fabs(length.toMm[0] - length.fromMm[0]), 70.0 * at);
    QCOMPARE(length.fromMm[1], length.toMm[1]);
    QVERIFY(length.fromMm[1] > top.atMm[1] + top.heightMm / 2);
    // The plate's depth is the top view's overall height, on its right where that stands.
    const DrawingSheetDimension& width = record.dimensions.at(1);
    QCOMPARE(std::fabs(width.toMm[1] - width.fromMm[1]), 28.0 * at);
    QVERIFY(width.fromMm[0] > top.atMm[0] + top.widthMm / 2);
    const DrawingSheetDimension& hole = record.dimensions.at(2);
    QVERIFY2(std::fabs(std::hypot(hole.fromMm[0] - top.atMm[0], hole.fromMm[1] - top.atMm[1]) - 10 * at) < 1e-6,
             qPrintable(SheetDimensionWhereText(hole)));
    QVERIFY(hole.toMm[1] < top.atMm[1] - top.heightMm / 2);
    QCOMPARE(record.dimensions.at(3).view, QString("front"));
    QStringList absent;
    for (const DrawingSheetAbsent& a : record.absent) absent << a.why;
    QCOMPARE(absent, (QStringList{refs[4] + " is seen edge on in the front view, where its diameter does not show; "
                                            "dimension it in a view that looks along its axis",
                                  refs[5] + " lies hidden in the front view, which draws no hidden lines",
                                  "the front view's overall width is the length of " + refs[0] +
                                      ", dimensioned in the top view as asked",
                                  "the front view's overall height is the length of " + refs[3] +
                                      ", dimensioned there as asked",
                                  "the top view's overall width is the length of " + refs[0] +
                                      ", dimensioned there as asked",
                                  "the top view's overall height is the length of " + refs[1] +
                                      ", dimensioned there as asked",
                                  "the right view's overall width is the length of " + refs[1] +
                                      ", dimensioned in the top view as asked",
                                  "the right view's overall height is the length of " + refs[3] +
                                      ", dimensioned in the front view as asked"}));

    // On the SVG: the dimensions' groups with their figures, and one cross of centre
    // lines in the top view at the hole's centre, reaching past its rim.
    QFile drawn(folder.filePath(record.svgPath));
    QVERIFY(drawn.open(QIODevice::ReadOnly));
    const QByteArray svg = drawn.readAll();
    QStringList figures, marks;
    QXmlStreamReader xml(svg);
    QString group, view;
    while (!xml.atEnd()) {
      xml.readNext();
      if (!xml.isStartElement()) continue;
      const QString id = xml.attributes().value("id").toString();
      if (xml.name() == QLatin1String("g") && id.startsWith("view-")) view = id.mid(5);
      if (xml.name() == QLatin1String("g") && !id.isEmpty()) group = id;
      if (xml.name() == QLatin1String("g") && xml.attributes().value("class") == QLatin1String("centre-marks"))
        group = "marks in " + view;
      if (xml.name() == QLatin1String("text") && group.startsWith("dim")) figures << group + " " + xml.readElementText();
      if (xml.name() == QLatin1String("line") && group.startsWith("marks")) {
        const QXmlStreamAttributes a = xml.attributes();
        const auto mm = [](double v) { return QString::number(std::round(v * 1000) / 1000 + 0.0); };
        marks << QStringLiteral("%1 from %2,%3 by %4,%5")
                     .arg(group, mm(a.value("x1").toDouble() - top.atMm[0]), mm(a.value("y1").toDouble() - top.atMm[1]),
                          mm(a.value("x2").toDouble() - a.value("x1").toDouble()),
                          mm(a.value("y2").toDouble() - a.value("y1").toDouble()));
      }
    }
    QCOMPARE(figures, (QStringList{"dim1 70", "dim2 28", QString::fromUtf8("dim3 \u230020"), "dim4 15",
                                   "dim5 35", "dim6 14"}));
    // Each arm the hole's radius at the scale and 2.5 mm past it.
    const QString arm = QString::number(10 * at + 2.5);
    QCOMPARE(marks, (QStringList{"marks in top from 0,0 by %1,0", "marks in top from 0,0 by -%1,0",
                                 "marks in top from 0,0 by 0,%1", "marks in top from 0,0 by 0,-%1"})
                        .replaceInStrings("%1", arm));

    // The PDF of the sheet: its title block with every field typed, the material and the
    // figures are words.
    const QString pdf = folder.filePath("plate.pdf");
    QVERIFY2(plan->ExportDrawing(pdf, why), qPrintable(why));
    QProcess text;
    text.start("pdftotext", {pdf, "-"});
    QVERIFY2(text.waitForFinished(60000) && text.exitCode() == 0, "pdftotext did not read the sheet");
    const QStringList words = QString::fromUtf8(text.readAllStandardOutput()).split(QRegularExpression("\\s+"));
    for (const QString& word :
         QStringList{"Title", "Material", "Steel", "S235", "70", "28", "15", "1:1", QString::fromUtf8("\u230020"),
                     "Checker", "Works", "2768-m", "Drawing"})
      QVERIFY2(words.contains(word), qPrintable(word + " is not among " + words.join(' ')));

    // The DXF: the figures and the title block as TEXT, the centre lines on a centre
    // layer in a centre line type, apart from hidden edges (this sheet draws none).
    const QString dxfPath = folder.filePath("plate.dxf");
    QVERIFY2(plan->ExportDrawing(dxfPath, why), qPrintable(why));
    QFile dxfFile(dxfPath);
    QVERIFY(dxfFile.open(QIODevice::ReadOnly));
    const QString dxf = QString::fromUtf8(dxfFile.readAll());
    QStringList texts;
    for (const QString& entity : dxf.split("0\nTEXT\n").mid(1)) {
      // Every word is on the layer of words, a dimension's figure as the title block's.
      QVERIFY2(entity.startsWith("100\nAcDbEntity\n8\nANNOTATION\n"), qPrintable(entity.left(80)));
      texts << entity.section("\n1\n", 1, 1).section('\n', 0, 0);
    }
    for (const QString& word : QStringList{"Steel S235", "Material", "Top view"})
      QVERIFY2(texts.contains(word), qPrintable(word + " is not among " + texts.join('|')));
    // Every figure the record names is written, in the record's order, and its lines are
    // on the dimensions' layer: two extension lines, the dimension line and four arrow
    // strokes for a length; a leader, its shoulder and the two strokes of its arrowhead
    // for the diameter; the lines from the hole's centre break round the two figures they
    // would cross (the depth stands on the top view's right, where its overall height
    // does), each in one piece more.
    const QStringList asked{"70", "28", QString::fromUtf8("\u230020"), "15", "35", "14"};
    QStringList written;
    for (const QString& text : texts)
      if (asked.contains(text)) written << text;
    QCOMPARE(written, asked);
    QCOMPARE(dxf.count("0\nLINE\n100\nAcDbEntity\n8\nDIMENSIONS\n"), 5 * 7 + 4 + 2);
    QCOMPARE(dxf.count("0\nLINE\n100\nAcDbEntity\n8\nCENTER\n6\nCENTER\n"), 4);
    QCOMPARE(dxf.count("8\nHIDDEN\n"), 0);
    QVERIFY(dxf.contains("2\nCENTER\n70\n0\n3\nCentre line\n"));
  }
};

// The dialog's height needs a screen of a desktop's size, which the offscreen one is not.
class DrawSheetDialogScreenTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { UseStandIn(); }
  // Over the window, the dialog opens as tall as its page where the screen has the room,
  // and as tall as the nine tenths of the screen every dialog keeps to where it has not.
  void TheDialogOpensTallEnoughForItsPage() {
    QTemporaryDir root;
    QWidget parent;
    parent.resize(1600, 1000);
    parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&parent));
    int shown = 0;
    int wanted = 0;
    int height = 0;
    int most = 0;
    int screenTall = 0;
    QTimer::singleShot(0, [&] {
      auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      if (!dialog) return;
      auto* scroll = dialog->findChild<QScrollArea*>(QString(), Qt::FindDirectChildrenOnly);
      if (scroll && scroll->widget()) {
        shown = scroll->viewport()->height();
        wanted = scroll->widget()->sizeHint().height();
      }
      height = dialog->height();
      most = dialog->screen()->availableGeometry().height() * 9 / 10;
      screenTall = dialog->screen()->geometry().height();
      dialog->reject();
    });
    QJsonObject spec{{"name", "asheet"}};
    QVERIFY(!AskForDrawingSheet(&parent, root.filePath("a.step"), spec, {}, QString()));
    QVERIFY(wanted > 0);
    const QString said = QString("%1 of %2 px of the page shown in a dialog %3 px tall; the screen gives %4")
                             .arg(shown).arg(wanted).arg(height).arg(most);
    QVERIFY2(shown >= wanted || height >= most - 1, qPrintable(said));
    // A desktop's screen shows the whole page with a fifth of the screen to spare.
    if (screenTall >= 1080) QVERIFY2(shown >= wanted && height <= 1080 * 4 / 5, qPrintable(said));
  }

  // Every hint and the revision table's column heads read whole at the size the dialog
  // opens at: no placeholder cut ("latest in the revisio…"), no head scrolled off.
  void NoTextOfTheDialogIsCut() {
    QTemporaryDir root;
    QWidget parent;
    parent.resize(1366, 740);
    parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&parent));
    QStringList cut;
    bool looked = false;
    QTimer::singleShot(0, [&] {
      auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      if (!dialog) return;
      looked = true;
      for (QLineEdit* edit : dialog->findChildren<QLineEdit*>()) {
        if (edit->placeholderText().isEmpty() || qobject_cast<QAbstractSpinBox*>(edit->parentWidget())) continue;
        const int room = edit->contentsRect().width() - 4;
        if (edit->fontMetrics().horizontalAdvance(edit->placeholderText()) > room) cut << edit->placeholderText();
      }
      for (QTableWidget* table : dialog->findChildren<QTableWidget*>()) {
        if (table->property("handId").toString() != QLatin1String("drawing-sheet.revisions")) continue;
        QHeaderView* head = table->horizontalHeader();
        for (int column = 0; column < table->columnCount(); ++column)
          if (head->sectionSize(column) < head->sectionSizeHint(column) || head->sectionViewportPosition(column) +
                                                                                    head->sectionSize(column) >
                                                                                head->viewport()->width())
            cut << table->horizontalHeaderItem(column)->text();
      }
      dialog->reject();
    });
    QJsonObject spec{{"name", "asheet"}};
    QVERIFY(!AskForDrawingSheet(&parent, root.filePath("a.step"), spec, {}, QString()));
    QVERIFY(looked);
    QCOMPARE(cut, QStringList());
  }
};

KESK_TEST(DrawSheetAskTest)
KESK_GL_TEST(DrawSheetDialogScreenTest)
#include "DrawSheetAskTest.moc"
